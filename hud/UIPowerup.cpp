/*
 * Start walks down from its own transform, matches child objects by name to dress the badge, and
 * keeps the clock time and the bar image. Update works from those two; when no object named "Bar"
 * was found it returns at once, so the end sound is not played either.
 */
#include "hud/UIPowerup.h"

#include <array>

#include "combat/Misc.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

static engine::ComponentType<UIPowerup> kUIPowerupType("UIPowerup");

namespace {

constexpr float kBarSeconds = 10.0f;

struct Look {
    const char* label;
    Color back;
};
constexpr float k255 = 1.0f / 255.0f;
// Indexed by `powerupid`, so the order is fixed: 0 is ARMOR, 4 is SPEED.
const std::array<Look, 5> kLooks = {{
    {"ARMOR", Color(69 * k255, 179 * k255, 255 * k255, 200 * k255)},
    {"DAMAGE", Color(237 * k255, 41 * k255, 41 * k255, 200 * k255)},
    {"HEALTH", Color(63 * k255, 244 * k255, 81 * k255, 200 * k255)},
    {"RELOAD", Color(230 * k255, 200 * k255, 83 * k255, 200 * k255)},
    {"SPEED", Color(238 * k255, 240 * k255, 50 * k255, 200 * k255)},
}};

}  // namespace

void UIPowerup::Start() {
    starttime = Time::time();
    // An id outside the table leaves `look` null: label and colour stay as they were, while icon
    // and bar are still handled.
    const Look* look =
        powerupid >= 0 && powerupid < static_cast<int>(kLooks.size()) ? &kLooks[powerupid] : nullptr;
    // The lambda receives itself as `self`, because it can't name itself to recurse.
    auto visit = [&](auto& self, Transform* t) -> void {
        GameObject* go = t->gameObject();
        if (go->name == "Icon") {
            if (auto* img = go->GetComponent<engine::Image>()) img->sprite = icon;
        } else if (go->name == "Text") {
            if (auto* text = go->GetComponent<engine::Text>(); text && look) text->text = look->label;
        } else if (go->name == "Back") {
            if (auto* img = go->GetComponent<engine::Image>(); img && look) img->color = look->back;
        } else if (go->name == "Bar") {
            bar = go->GetComponent<engine::Image>();
        }
        // An inactive child is skipped with everything below it.
        for (int i = 0; i < t->childCount(); ++i)
            if (Transform* c = t->GetChild(i); c->gameObject()->activeSelf()) self(self, c);
    };
    visit(visit, transform());
}

void UIPowerup::Update() {
    if (!bar) return;
    float fill = Mathf::Clamp01(1.0f - (Time::time() - starttime) / kBarSeconds);
    // With 10 s this is reached after 9.5 s; the flag keeps later frames from playing the sound
    // again.
    if (fill < 0.05f && !playsound) {
        playsound = true;
        Misc::PlayPowerupEnd();
    }
    bar->fillAmount = fill;
}
