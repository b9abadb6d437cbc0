/*
 * Turns a status code into the badge's text, picture and tint. MasterStatus prepares all three in
 * locals and writes them to the widgets only at the end, so an unknown code returns before
 * anything on screen changes.
 */
#include "menus/UIMasterStatus.h"

#include <fmt/format.h>

#include "engine/ui/RectTransform.h"
#include "menus/GUIHome.h"

static engine::ComponentType<UIMasterStatus> kUIMasterStatusType(
    "UIMasterStatus", {
                          engine::Field("tStatus", &UIMasterStatus::tStatus),
                          engine::Field("iconStatus", &UIMasterStatus::iconStatus),
                          engine::Field("iconConnect", &UIMasterStatus::iconConnect),
                          engine::Field("iconDisconnect", &UIMasterStatus::iconDisconnect),
                      });

void UIMasterStatus::Start() {
    gameObject()->name = fmt::format("masterstatus_{}", GetInstanceID());
    if (auto* rt = gameObject()->GetComponent<engine::RectTransform>())
        rt->anchoredPosition = Vector2(170, 28);
}

void UIMasterStatus::MasterStatus(int val, std::string_view s) {
    std::string text(s);
    std::shared_ptr<engine::Texture2D> icon;
    Color colour;
    switch (val) {
        case 0:
            // Codes 0 and 1 share this picture, so the icon differs between them only by its tint.
            icon = iconConnect;
            colour = Color::yellow();
            break;
        case 1:
            // A negative count adds nothing, while zero is shown: "Online" becomes "Online (0)".
            if (GUIHome::playercount >= 0) text += fmt::format(" ({})", GUIHome::playercount);
            icon = iconConnect;
            colour = Color::white();
            break;
        case 2:
            icon = iconDisconnect;
            colour = Color::red();
            break;
        default:
            return;
    }
    // Each widget is checked separately, so a missing text still lets the icon update.
    if (auto* t = tStatus.get()) t->text = text;
    if (auto* image = iconStatus.get()) {
        image->sprite = icon;
        image->color = colour;
    }
}
