/*
 * Draws the team screen in immediate mode from state that is prepared outside the drawing pass.
 * SetActive loads the pictures and texts, OnResize works out the rectangles, and Update turns the
 * player table into count strings. OnGUI reads all of these and passes a click through ChooseTeam
 * to SelectTeam. From there the messages go out in a fixed order, with the join request last, so
 * the inventory data is sent before it. A click leaves the show flag set, so hiding the screen is
 * up to a caller of SetActive.
 */
#include "hud/GUITeam.h"

#include "core/BaseItemInfo.h"
#include "core/GUIM.h"
#include "core/InvItem.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/TEX.h"
#include "engine/gui/GUI.h"
#include "engine/render/Screen.h"
#include "hud/HUDWeapon.h"
#include "hud/HudHooks.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "net/Client.h"

using engine::GUI;

bool GUITeam::show = false;
std::array<std::shared_ptr<engine::Texture2D>, 2> GUITeam::tTeam;
// No count can be -1, so the first Update after a reset sees a change in each entry and writes all
// three strings.
std::array<int, 3> GUITeam::iteamcount = {-1, -1, -1};
std::string GUITeam::sTeamBlue, GUITeam::sTeamRed, GUITeam::sExit;

static engine::ComponentType<GUITeam> kGUITeamType("GUITeam");

namespace {

constexpr int kCentre = 4;
constexpr int kStandardKnives[] = {14, 31};
// Tried in this order when no knife was ever bought.
constexpr int kKnifeOrder[] = {69, 3, 68, 72, 76, 73};

float Y(float v) {
    return GUIM::YRES(v);
}

// The owned weapon or skin entry of a knife, and the weapon id its data goes under.
std::shared_ptr<GameClass::InvItem> FindKnife(int wid) {
    if (auto it = HudHooks::ownedWeapon(0, wid)) return it;
    return HudHooks::ownedWeapon(1, wid);
}

}  // namespace

GUITeam::GUITeam() {
    // The rectangles are set in OnResize alone, so the message has to arrive before the first
    // draw.
    AnswerMessage("OnResize", [this] { OnResize(); });
}

void GUITeam::ResetStatic() {
    show = false;
    for (auto& t : tTeam) t.reset();
    iteamcount = {-1, -1, -1};
    sTeamBlue.clear();
    sTeamRed.clear();
    sExit.clear();
}

void GUITeam::SetActive(int val) {
    show = val != 0;
    // Loading comes before the early return, so a call with 0 also brings the pictures in. They
    // are then kept until ResetStatic.
    if (!tTeam[0]) tTeam[0] = engine::Texture2D::Load("gui/team_blue");
    if (!tTeam[1]) tTeam[1] = engine::Texture2D::Load("gui/team_red");
    if (!show) return;
    iteamcount = {-1, -1, -1};
    sTeamBlue = Lang::GetString("IRONHAWK");
    sTeamRed = Lang::GetString("STORMJAYS");
    sExit = Lang::GetString("GAME_BACK");
}

void GUITeam::OnResize() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    rBack = Rect(0, Y(100), w, Y(520));
    // The left tile runs from 420 to 50 units left of the centre, the right one from 20 to 390
    // units right of it. Each header ends where its tile begins, so OnResize sets the tiles first.
    rTeam[0] = Rect(w * 0.5f - Y(420), Y(200), Y(370), Y(370));
    rTeam[1] = Rect(w * 0.5f + Y(20), Y(200), Y(370), Y(370));
    for (int i = 0; i < 2; ++i) rTeamHeader[i] = Rect(rTeam[i].x, rTeam[i].y - Y(32), rTeam[i].width, Y(32));
    rExit = Rect(Y(20), h - Y(80), Y(200), Y(60));
}

std::array<int, 3> GUITeam::CountTeams() {
    std::array<int, 3> n{};
    // Empty slots are skipped. Players with teams 0, 1, 1 and 5 give {1, 2, 1}.
    for (const auto& p : PLH::player) {
        if (!p) continue;
        ++n[p->team == 0 ? 0 : p->team == 1 ? 1 : 2];
    }
    return n;
}

void GUITeam::Update() {
    if (!show) return;
    const auto n = CountTeams();
    for (size_t i = 0; i < n.size(); ++i) {
        // A string is rebuilt only when its count changed, not on every frame.
        if (n[i] == iteamcount[i]) continue;
        iteamcount[i] = n[i];
        teamcount[i] = std::to_string(n[i]);
    }
}

int GUITeam::ChooseTeam(bool left, bool right) {
    return right ? 1 : left ? 0 : -1;
}

void GUITeam::OnGUI() {
    if (!show || Controll::localid < 0) return;
    if (auto back = HudHooks::menuBackground()) GUI::DrawTexture(GUIM::rScreen, back);
    if (TEX::tBlack50) GUI::DrawTexture(rBack, TEX::tBlack50);
    for (int i = 0; i < 2; ++i)
        if (tTeam[i]) GUI::DrawTexture(rTeam[i], tTeam[i]);
    for (int i = 0; i < 2; ++i)
        if (TEX::tBlack) GUI::DrawTexture(rTeamHeader[i], TEX::tBlack);
    GUIM::DrawText(rTeamHeader[0], sTeamBlue, kCentre, BaseColor::White, 0, 26, false);
    GUIM::DrawText(rTeamHeader[1], sTeamRed, kCentre, BaseColor::White, 0, 26, false);
    // GUI::color is shared by later drawing, so the see-through tint for the large counts is put
    // back to white before the buttons and the exit box.
    GUI::color = c_tr;
    GUIM::DrawText(rTeam[0], teamcount[0], kCentre, BaseColor::White, 0, 96, true);
    GUIM::DrawText(rTeam[1], teamcount[1], kCentre, BaseColor::White, 0, 96, true);
    GUI::color = Color::white();

    // Both buttons are evaluated in every pass.
    const bool left = GUIM::HideButton(rTeam[0]);
    const bool right = GUIM::HideButton(rTeam[1]);
    if (const int team = ChooseTeam(left, right); team >= 0) {
        // Bundles and extra data go first, because SelectTeam ends with the join request.
        HudHooks::sendBundles();
        if (Client::cs) Client::cs->send_extradata();
        SelectTeam(team);
    }

    if (TEX::tBlack) GUI::DrawTexture(rExit, TEX::tBlack);
    GUIM::DrawText(rExit, sExit, kCentre, BaseColor::White, 0, 26, false);
    if (GUIM::HideButton(rExit)) HudHooks::exitToMenu();
}

void GUITeam::SelectTeam(int team) {
    for (int wid : {51, 5, 33, 10, 1}) HUDWeapon::SendWeaponFullData(wid);

    // A stored id above 0 is looked up alone: if it is 69 and no longer owned, both standard
    // knives are sent and kKnifeOrder is not tried. The default -1 walks that order and stops at
    // the first owned knife. A stored 0 skips both searches and goes straight to the standard
    // knives.
    const int stored = Prefs::GetInt("qvx_buy_knife_wid", -1);
    std::shared_ptr<GameClass::InvItem> knife;
    if (stored > 0) {
        knife = FindKnife(stored);
    } else if (stored == -1) {
        for (int wid : kKnifeOrder)
            if ((knife = FindKnife(wid))) break;
    }
    if (knife) {
        // An entry of category 1 has an id of its own, so the weapon id comes from its info.
        const int wid = knife->cat == 1 && knife->info ? knife->info->id : knife->id;
        HUDWeapon::SendWeaponFullData(wid);
    } else {
        for (int wid : kStandardKnives) HUDWeapon::SendWeaponFullData(wid);
    }
    if (Client::cs) Client::cs->send_selectteam(team);
}
