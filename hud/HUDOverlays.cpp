// The HUD's transient overlays: the power-up badge, the haste and warm-up banners, the statistics
// line, and what leaving a match puts back. Each is a copy of a built-in template placed under the
// main canvas; the timed ones are destroyed by the effect clean-up.
#include <fmt/format.h>

#include "combat/GOC.h"
#include "combat/Misc.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "hud/HUD.h"
#include "hud/HUDWeapon.h"
#include "hud/UIPowerup.h"
#include "match/Controll.h"

using engine::Ease;
using engine::Texture2D;
using engine::Tween;

namespace {

// Indexed by power-up id, so the order of the paths matters and the valid ids are 0 to 4.
constexpr std::array<const char*, 5> kPowerupIcons = {"UI/qvc_armorup_ongui", "UI/qvc_damageup_ongui",
                                                      "UI/qvc_healthup_ongui", "UI/qvc_reloadup_ongui",
                                                      "UI/qvc_speedup_ongui"};

// A copy of the template under the main canvas, named prefix + its instance number.
GameObject* Place(const std::shared_ptr<Template>& t, const char* prefix) {
    if (!t || !Main::goCanvas) return nullptr;
    GameObject* go = engine::Instantiate(*t, Main::goCanvas->transform());
    go->name = fmt::format("{}{}", prefix, go->GetInstanceID());
    return go;
}

// Grows from a flat line to full size.
void PopIn(GameObject* go, float seconds) {
    go->transform()->SetLocalScale(Vector3(0, 0.01f, 0));
    Tween::Scale(go->transform(), Vector3(1, 1, 1), seconds).SetEase(Ease::InOutElastic);
}

void DestroyShown(Ref<GameObject>& go) {
    if (go) Object::Destroy(go.get());
    go.reset();
}

}  // namespace

void HUD::IntiVoxel() {
    // A filled list ends the call, so the icons are loaded once. SetPowerup needs them ready in
    // voxel mode, where it loads no icon itself.
    if (!sPowerup.empty()) return;
    sPowerup.resize(kPowerupIcons.size());
    for (size_t i = 0; i < kPowerupIcons.size(); ++i) sPowerup[i] = Texture2D::Load(kPowerupIcons[i]);
}

// Shows one badge at a time. The old one goes before the id is checked, so an unknown id leaves no
// badge at all, and the id and end time are recorded only once a new badge is placed.
void HUD::SetPowerup(int powerupid, int duration) {
    HUD* h = cs;
    if (!h) return;
    if (!h->pgoPowerup) h->pgoPowerup = Template::Load("Prefabs/Powerup");
    DestroyShown(h->goPowerup);
    const bool known = powerupid >= 0 && powerupid < static_cast<int>(kPowerupIcons.size());
    if (Controll::voxelplayer) {
        if (sPowerup.empty() || !known || powerupid >= static_cast<int>(sPowerup.size()) ||
            !sPowerup[static_cast<size_t>(powerupid)])
            return;
    } else {
        // Outside voxel mode an icon is loaded when its power-up is shown; the list gets its full
        // size first so that the id can index it.
        if (sPowerup.empty()) sPowerup.resize(kPowerupIcons.size());
        if (!known) return;
        sPowerup[static_cast<size_t>(powerupid)] =
            Texture2D::Load(kPowerupIcons[static_cast<size_t>(powerupid)]);
    }
    GameObject* go = Place(h->pgoPowerup, "uipowerup_");
    if (!go) return;
    h->goPowerup = go;
    PopIn(go, 0.25f);
    auto* badge = go->AddComponent<UIPowerup>();
    badge->powerupid = powerupid;
    badge->duration = static_cast<float>(duration);
    badge->icon = sPowerup[static_cast<size_t>(powerupid)];
    // The duration is in seconds and sets both the badge's clean-up and the end time recorded
    // below, so the two fall together.
    GOC::Add(go, static_cast<float>(duration), 0);
    iPowerupID = powerupid;
    tPowerupEnd = Time::time() + static_cast<float>(duration);
    Misc::PlayPowerupPick();
}

// The argument is not used. The banner is not kept in a member, so a second call within its 3 s
// adds another one, and the flags below are set even when no banner could be placed.
void HUD::SetHastePhase(int) {
    if (!cs) return;
    if (GameObject* go = Place(Template::Load("Prefabs/Haste"), "uihaste_")) {
        PopIn(go, 0.5f);
        GOC::Add(go, 3.0f, 0);
    }
    // The voxel presets are offered again, from the haste lists, at the next opening.
    if (HUDWeapon* w = HUDWeapon::cs) {
        w->bGenerated = false;
        w->bHaste = true;
    }
}

// Each call removes the current banner and only 1 puts up a new one, so any other value hides it.
// Without such a call the banner goes after 60 s.
void HUD::SetWarmup(int val) {
    HUD* h = cs;
    if (!h) return;
    DestroyShown(h->goWarmup);
    if (val != 1) return;
    GameObject* go = Place(Template::Load("prefabs/hudui/Warmup"), "warmup_");
    if (!go) return;
    h->goWarmup = go;
    if (auto* text = go->GetComponentInChildren<engine::Text>(true)) text->text = Lang::GetString("WARMUP");
    GOC::Add(go, 60.0f, 0);
}

// The line has no timer and stays until a call with false. A second call with true keeps the one
// there is, so no copies pile up.
void HUD::AddStats(bool val) {
    HUD* h = cs;
    if (!h) return;
    if (!val) {
        DestroyShown(h->goStats);
        h->tStats.reset();
        return;
    }
    if (h->goStats) return;
    GameObject* go = Place(Template::Load("Prefabs/ui/Stats"), "stats_");
    if (!go) return;
    h->goStats = go;
    h->tStats = go->GetComponentInChildren<engine::Text>(true);
}

// Does nothing while tStats is empty, so it can be called whether or not the line is shown.
void HUD::UpdateStats(int fps, int ping) {
    HUD* h = cs;
    if (h && h->tStats) h->tStats->text = fmt::format("FPS {}\nPING {}", fps, ping);
}

// Of the overlays only the warm-up banner is removed here; the badge and the statistics line stay.
// The chat text is emptied and its selector goes back to team_chat 0, with label and colours to
// match.
void HUD::Clear() {
    DestroyShown(goWarmup);
    team_chat = 0;
    if (textChat) textChat->text = "";
    if (textChatSel) textChatSel->text = "TEAM";
    if (imgChat) imgChat->color = Color(1, 1, 1, 120 / 255.0f);
    if (imgChatSel) imgChatSel->color = Color(120 / 255.0f, 1, 120 / 255.0f, 120 / 255.0f);
}
