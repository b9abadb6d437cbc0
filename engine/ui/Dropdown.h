// A drop-down: a caption showing the chosen option and, when clicked, a list built from its
// template (an inactive object holding one item with a Toggle and a label Text) with one item per
// option. Picking an item sets the value (the handler fires only on a change) and closes the
// list; a click anywhere else closes it too. The list and the blocker behind it draw above the
// rest of the canvas.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Texture2D> image;
    };
    std::vector<OptionData> options;
    Ref<RectTransform> templateRect;  // the list's template, kept inactive
    Ref<Text> captionText;
    Ref<Text> itemText;  // the label inside the template's item
    int value = 0;       // read; set through SetValue
    UiEvent<int> onValueChanged;

    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();
    void Show();
    void Hide();
    bool IsExpanded() const { return m_list.get() != nullptr; }

    void Start() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override;

private:
    Ref<GameObject> m_list;
    Ref<GameObject> m_blocker;
};

}  // namespace engine
