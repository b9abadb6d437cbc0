// Shared by the GUI pass tests: a component whose OnGUI runs a test's function, and the event
// types it saw.
#pragma once

#include <functional>
#include <vector>

#include "engine/gui/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace guitest {

class GuiHook : public engine::Component {
public:
    std::function<void()> draw;
    std::vector<engine::EventType> seen;
    void OnGUI() override {
        seen.push_back(engine::Event::current().type);
        if (draw) draw();
    }
    int Count(engine::EventType t) const {
        int n = 0;
        for (auto s : seen) n += s == t;
        return n;
    }
};

inline GuiHook* MakeHook(const char* name, std::function<void()> draw) {
    auto* go = engine::GameObject::Create(name);
    auto* hook = go->AddComponent<GuiHook>();
    hook->draw = std::move(draw);
    return hook;
}

}  // namespace guitest
