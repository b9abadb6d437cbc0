/*
 * Flips a stored flag on a click and mirrors it onto the graphic's enabled switch.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    if (Graphic* g = graphic.get()) g->SetEnabled(on);
}

void Toggle::SetIsOn(bool on) {
    // Compared before the store below, which would make every call look unchanged.
    bool changed = on != isOn;
    SetIsOnWithoutNotify(on);
    if (changed) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

// clang-format off
static ComponentType<Toggle> kToggleType("Toggle", detail::SelectableFields<Toggle>({
    Field("isOn", &Toggle::isOn),
    Field("graphic", &Toggle::graphic),
}));
// clang-format on

}  // namespace engine
