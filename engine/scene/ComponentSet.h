// A set of the components of one kind, for the facilities that look for them every frame (the
// root canvases, the current event system) instead of walking every component of the world. A
// component joins through a Member field of its class, for as long as it exists.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {

class ComponentSet {
public:
    class Member {
    public:
        Member(ComponentSet& set, Component* owner) : m_set(set), m_owner(owner) {
            set.m_items.push_back(owner);
        }
        ~Member() {
            auto& v = m_set.m_items;
            v.erase(std::remove(v.begin(), v.end(), m_owner), v.end());
        }
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

    private:
        ComponentSet& m_set;
        Component* m_owner;
    };

    // The live members (World::IsLive) in creation order. `fn` must not make or destroy members.
    template <typename Fn>
    void ForEachLive(Fn&& fn) {
        // Members join when made, before the world gives them their place; sort as late as this.
        auto before = [](const Component* a, const Component* b) {
            return World::CreationOrder(*a) < World::CreationOrder(*b);
        };
        if (!std::is_sorted(m_items.begin(), m_items.end(), before))
            std::stable_sort(m_items.begin(), m_items.end(), before);
        for (Component* c : m_items)
            if (World::IsLive(*c)) fn(*c);
    }

private:
    std::vector<Component*> m_items;
};

}  // namespace engine
