/*
 * Resolves the parts of one slider bar by child path at construction, and recolours and enables or
 * disables them on request. A lookup that misses leaves an empty handle, and SetActive checks each
 * handle before use, so a bar with parts missing still works with the rest. Construction does not
 * apply a look: the colours stay as found until the first SetActive.
 */
#include "core/BarSlider.h"

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace GameClass {

namespace {
template <typename T>
T* Part(GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

void Tint(engine::Graphic* g, const Color& c) {
    if (g) g->color = c;
}
}  // namespace

BarSlider::BarSlider(const std::string& barname) {
    GameObject* bar = GameObject::Find(barname, true);
    go = bar;
    // Without a bar all the handles stay empty, and SetActive then changes only the active flag.
    if (!bar) return;
    if (Transform* t = bar->transform()->Find("Slider")) goSlider = t->gameObject();
    mSlider = slider = Part<engine::Slider>(bar, "Slider");
    tSlider = Part<engine::Text>(bar, "Input/Text");
    tSliderDefault = holder = Part<engine::Text>(bar, "Input/Placeholder");
    mInput = input = Part<engine::InputField>(bar, "Input");
    label = Part<engine::Text>(bar, "Text");
    imgCircle = Part<engine::Image>(bar, "Slider/Handle Slide Area/Handle");
    imgFill = Part<engine::Image>(bar, "Slider/Fill Area/Fill");
    imgBackground = Part<engine::Image>(bar, "Slider/Background");
}

void BarSlider::SetActive(bool val) {
    active = val;
    const Color& text = val ? kTextOn : kTextOff;
    Tint(label.get(), text);
    Tint(holder.get(), text);
    // The slider's handle takes the text colour; only the fill and the background have colours of
    // their own.
    Tint(imgCircle.get(), text);
    Tint(imgFill.get(), val ? kFillOn : kFillOff);
    Tint(imgBackground.get(), val ? kBackgroundOn : kBackgroundOff);
    if (slider) slider->SetEnabled(val);
    if (input) input->SetEnabled(val);
}

}  // namespace GameClass
