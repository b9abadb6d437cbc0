#include "engine/ui/Button.h"

#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

// clang-format off
static ComponentType<Button> kButtonType("Button", detail::SelectableFields<Button>({}));
// clang-format on

}  // namespace engine
