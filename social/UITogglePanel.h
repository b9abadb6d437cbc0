// Two small widgets of the friends screen. The toggle panel opens and closes a panel of buttons at a
// click on its own graphic, tinting that graphic by state; its starting state comes from the
// template. The toggle bar switches on one of its toggles, the first when it is made.
#pragma once

#include <vector>

#include "core/EngineNames.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

class UITogglePanel : public Component, public engine::IPointerClickHandler {
public:
    Ref<engine::Image> _sourceImage;
    Color _activeColor = Color::white();
    Color _inactiveColor = Color::white();
    Ref<GameObject> _content;
    bool _active = false;

    void Awake() override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void SetActive(bool on);
};

class UIToggleBar : public Component {
public:
    std::vector<Ref<engine::Toggle>> _toggles;

    void Awake() override;
    void SetSelected(int index);
};
