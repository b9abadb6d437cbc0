/*
 * Builds the in-match HUD for tests from the start scene's own JSON and reads back what it shows.
 * MakeHud picks the needed root objects, builds them and fills Main's handles, and RemakeHud
 * destroys those roots first. The readers go through HUD::cs and HUDScore::cs and give an empty
 * string or false when the instance or a widget is missing, so they can be called with no HUD
 * built.
 */
#include "tests/support/HudCanvas.h"

#include "core/Main.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/HUD.h"
#include "hud/MatchScreens.h"

namespace testsupport {

HUD* MakeHud() {
    auto text = engine::Resources::LoadText("scenes/start");
    if (!text) return nullptr;
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    // is_object is false for that too, so one check covers bad JSON and a wrong top level.
    auto scene = engine::Json::parse(*text, nullptr, false);
    if (!scene.is_object()) return nullptr;
    engine::Json roots = engine::Json::array();
    for (const auto& o : scene["objects"]) {
        std::string name = o.value("name", "");
        if (name == "Canvas" || name == "CanvasDamage" || name == "CanvasCrosshair" ||
            name == "CanvasScore" || name == "HUD" || name == "EventSystem")
            roots.push_back(o);
    }
    // The buy menu comes with its weapon canvas (the buy tests make both), not with the HUD.
    for (auto& o : roots) {
        if (o.value("name", "") != "HUD" || !o.contains("components")) continue;
        auto& comps = o["components"];
        // Counts down so that an erase shifts only entries already visited. The index is unsigned,
        // and testing before the decrement also ends the loop correctly for an empty list.
        for (size_t i = comps.size(); i-- > 0;)
            if (comps[i].value("type", "") == "HUDWeapon") comps.erase(i);
    }
    engine::LoadContext ctx;
    auto built = engine::BuildObjects(roots, nullptr, &engine::World::Get().activeScene(), ctx);
    for (GameObject* go : built) Object::DontDestroyOnLoad(go);
    Main::goCanvas = GameObject::Find("Canvas", true);
    Main::goCanvasDamage = GameObject::Find("CanvasDamage", true);
    Main::goCanvasCrosshair = GameObject::Find("CanvasCrosshair", true);
    Main::goEventSystem = GameObject::Find("EventSystem", true);
    return HUD::cs;
}

// The inner loop repeats because a name can occur on several roots, for example after two calls of
// MakeHud. It ends only because DestroyImmediate removes the object at once, so that Find stops
// returning it.
HUD* RemakeHud() {
    for (const char* root :
         {"HUD", "Canvas", "CanvasDamage", "CanvasCrosshair", "CanvasScore", "EventSystem"})
        while (GameObject* go = GameObject::Find(root, true)) Object::DestroyImmediate(go);
    return MakeHud();
}

std::string HudMoneyText() {
    return HUD::cs && HUD::cs->tMoney ? HUD::cs->tMoney->text : "";
}

std::string HudScores() {
    if (!HUD::cs || !HUD::cs->score0_text || !HUD::cs->score1_text) return "";
    return HUD::cs->score0_text->text + ":" + HUD::cs->score1_text->text;
}

std::string HudClock() {
    return HUD::cs && HUD::cs->timer_text ? HUD::cs->timer_text->text : "";
}

std::string BoardScores() {
    if (!HUDScore::cs || !HUDScore::cs->score0_text || !HUDScore::cs->score1_text) return "";
    return HUDScore::cs->score0_text->text + ":" + HUDScore::cs->score1_text->text;
}

// The range check comes before the cast, which would turn an id of -1 into a huge index.
bool BoardRowDirty(int id) {
    return HUDScore::cs && id >= 0 && id < 10 && HUDScore::cs->ps[static_cast<size_t>(id)] &&
           HUDScore::cs->ps[static_cast<size_t>(id)]->dirty;
}

bool HudKillIconShown() {
    return HUD::cs && HUD::cs->goKI && HUD::cs->goKI->activeSelf();
}

// Compares the sprite only; whether the icon is up is HudKillIconShown's answer.
bool HudHeadshotIcon() {
    return HUD::cs && HUD::cs->riKIFrag && HUD::cs->riKIFrag->sprite == HUD::cs->tFragHeadshot;
}

bool HudBuyShown() {
    return HUD::cs && HUD::cs->goBuy && HUD::cs->goBuy->activeSelf();
}

}  // namespace testsupport
