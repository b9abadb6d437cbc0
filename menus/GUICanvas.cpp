#include "menus/GUICanvas.h"

#include <cctype>
#include <string>

#include "core/Main.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/HUD.h"
#include "match/ControllTouch.h"

std::shared_ptr<engine::Texture2D> GUICanvas::tEyeHide;
std::shared_ptr<engine::Texture2D> GUICanvas::sRound;

namespace {

// Widget names of the fixed keys by index (none: the key has no widget) and of the bars.
constexpr const char* kKeyWidgets[12] = {"Button_shootzone", "Move_back",   nullptr,       "Menu_bar",
                                         "Button_shoot",     "Button_zoom", "Button_jump", "Weapon_icon",
                                         "Menu_score",       "Menu_chat",   nullptr,       nullptr};
constexpr const char* kBarWidgets[3] = {"HealthArmor_bar", "Ammo_bar", "ChatZone"};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

GameObject* Find(std::string_view name) {
    if (!Main::goCanvas) return nullptr;
    Transform* t = Main::goCanvas->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

std::shared_ptr<engine::Texture2D> Sprite(std::string_view name) {
    return engine::Texture2D::Load(name);
}

}  // namespace

void GUICanvas::ResetStatic() {
    tEyeHide.reset();
    sRound.reset();
}

void GUICanvas::InitTextures() {
    if (!tEyeHide) tEyeHide = Sprite("gui/eyehide");
    if (!sRound) sRound = Sprite("gui/ui_back");
}

GameObject* GUICanvas::FindWidget(const GameClass::ButtonData& b) {
    if (b.bar) {
        if (b.idx < 0 || b.idx >= 3) return nullptr;
        if (GameObject* go = HUD::goBarUI[static_cast<size_t>(b.idx)].get()) return go;
        return Find(kBarWidgets[b.idx]);
    }
    if (b.idx >= 0 && b.idx < 12) {
        if (GameObject* go = HUD::goButtonUI[static_cast<size_t>(b.idx)].get()) return go;
        return kKeyWidgets[b.idx] ? Find(kKeyWidgets[b.idx]) : nullptr;
    }
    return b.keyname.empty() ? nullptr : Find("Button_" + Lower(b.keyname));
}

void GUICanvas::UpdateButtons() {
    const bool shown = Main::goCanvas && Main::goCanvas->activeSelf();
    if (Main::goCanvas) Main::goCanvas->SetActive(true);
    for (const auto& b : ControllTouch::fKey) UpdateButton(b, FindWidget(b));
    for (const auto& b : ControllTouch::fBar) UpdateButton(b, FindWidget(b));
    if (Main::goCanvas) Main::goCanvas->SetActive(shown);
}

void GUICanvas::UpdateButton(const GameClass::ButtonData& b, GameObject* go) {
    if (!go) return;
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    if (!rt) return;
    const int w2 = b.w / 2, h2 = b.h / 2;
    // The anchor kind names the corner the position counts from; the widget is centred on it.
    auto corner = [rt](float x, float y) {
        rt->anchorMin = rt->anchorMax = Vector2(x, y);
        rt->pivot = Vector2(0.5f, 0.5f);
    };
    switch (b.anchor) {
        case 1:
            corner(1, 1);
            break;
        case 4:
            corner(0.5f, 0);
            break;
        case 7:
        case 17:
            corner(0, 1);
            break;
        default:
            break;
    }
    switch (b.anchor) {
        case 1:
            rt->anchoredPosition = Vector2(static_cast<float>(w2 - b.x), static_cast<float>(-h2 - b.y));
            break;
        case 4:
        case 7:
            rt->anchoredPosition = Vector2(static_cast<float>(b.x + w2), static_cast<float>(-h2 - b.y));
            break;
        case 9:
            rt->sizeDelta = Vector2(1000.0f, static_cast<float>(b.h));
            break;
        case 17:
            rt->anchoredPosition = Vector2(static_cast<float>(b.x), static_cast<float>(-b.y));
            break;
        default:
            rt->anchoredPosition = Vector2(static_cast<float>(b.x), static_cast<float>(b.y));
            break;
    }
    if (b.size >= 0)
        rt->sizeDelta = Vector2(static_cast<float>(b.size) / 100.0f * static_cast<float>(b.dw),
                                static_cast<float>(b.size) / 100.0f * static_cast<float>(b.dh));
    UpdateAlpha(go, b.alpha);
    UpdateStyle(go, b.style);
    UpdateBack(go, b.back);
}

void GUICanvas::UpdateAlpha(GameObject* go, int val) {
    if (!go || val < 0) return;
    const std::string& n = go->name;
    auto set = [val](engine::Image* img) {
        if (img) img->color = Color(1, 1, 1, static_cast<float>(val) / 100.0f);
    };
    if (n == "Button_shoot" || n == "Button_zoom" || n == "Button_jump" || n == "Button_block") {
        set(go->GetComponent<engine::Image>());
    } else if (n == "Weapon_icon") {
        // An icon without a picture (no weapon in hand) stays as the HUD left it.
        if (Transform* icon = go->transform()->Find("icon"))
            if (auto* img = icon->gameObject()->GetComponent<engine::Image>(); img && img->sprite) set(img);
    }
}

void GUICanvas::UpdateStyle(GameObject* go, int val) {
    if (!go || val < 0 || val > 2) return;
    auto* img = go->GetComponent<engine::Image>();
    if (!img) return;
    const std::string& n = go->name;
    if (val == 0) {
        const char* sprite = nullptr;
        if (n == "Weapon_icon" || n == "Ammo_bar") sprite = "gui/bar_ammo";
        if (n == "HealthArmor_bar") sprite = "gui/bar_health";
        if (n == "Menu_bar") sprite = "gui/bar_menu";
        if (n == "Menu_score" || n == "Menu_chat") sprite = "gui/bar_menu_center";
        img->sprite = sprite ? Sprite(sprite) : nullptr;
        img->type = engine::ImageType::Simple;
    } else if (val == 1) {
        img->sprite = sRound;
        img->type = engine::ImageType::Sliced;
    } else {
        img->sprite = nullptr;
        img->type = engine::ImageType::Simple;
    }
}

void GUICanvas::UpdateBack(GameObject* go, int val) {
    if (!go || val < 0) return;
    if (auto* img = go->GetComponent<engine::Image>())
        img->color = Color(0, 0, 0, static_cast<float>(val) / 100.0f);
}
