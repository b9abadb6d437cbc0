#include "hud/HUD.h"

#include <fmt/format.h>

#include "match/Controll.h"

int HUD::moneytype = 0;
engine::Color HUD::color_yellow{1.0f, 0.85f, 0.0f, 1.0f};
int HUD::score0 = 0;
int HUD::score1 = 0;
int HUD::timer = 0;
bool HUD::buyzone = false;
bool HUD::warmup = false;
std::string HUD::moneylabel;
std::vector<HUD::MoneyChange> HUD::moneychanges;

int HUD::frag = -1;
int HUD::fragclears = 0;
int HUD::fragresets = 0;
int HUD::health = 0;
int HUD::armor = 0;
int HUD::refreshtop = 0;

int HUD::iPowerupID = -1;
float HUD::tPowerupEnd = 0.0f;

void HUD::ResetStatic() {
    moneytype = 0;
    iPowerupID = -1;
    tPowerupEnd = 0.0f;
    color_yellow = engine::Color(1.0f, 0.85f, 0.0f, 1.0f);
    score0 = score1 = 0;
    timer = 0;
    buyzone = warmup = false;
    moneylabel.clear();
    moneychanges.clear();
    frag = -1;
    fragclears = fragresets = 0;
    health = armor = 0;
    refreshtop = 0;
    touch = {};
    zeromove = false;
}

// The power-up sprite table is filled here once sprites can be loaded.
void HUD::IntiVoxel() {}

// The statistics label comes with the HUD's widgets; there is nothing to write into yet.
void HUD::UpdateStats(int, int) {}

// The overlay, the bar, the icons and the labels come with the HUD's widgets.
void HUD::AddStats(bool) {}
void HUD::SetFadeBar(const engine::Color&, float, float) {}
void HUD::SetFrag(int hitbox) {
    frag = hitbox;
}
void HUD::ClearFrag() {
    frag = -1;
    ++fragclears;
}
void HUD::ResetFrag() {
    ++fragresets;
}
void HUD::SetHealth(int h, int a) {
    health = h;
    armor = a;
}
void HUD::RefreshTop() {
    ++refreshtop;
}
void HUD::SetScore(int team0, int team1) {
    score0 = team0;
    score1 = team1;
}

void HUD::SetTimer(int seconds) {
    timer = seconds;
}

void HUD::SetBuyZone(int inside) {
    buyzone = inside > 0;
}

void HUD::SetWarmup(int on) {
    warmup = on == 1;
}

void HUD::FinallyUpdateMoney(int) {
    moneylabel =
        moneytype == 1 ? fmt::format("{} PTS", Controll::Money) : fmt::format("{}$", Controll::Money);
}

void HUD::SetMoney(int kind, int value) {
    if (kind != 1 && kind != 2) return;
    moneychanges.push_back({kind, value});
}
// The badge and the banner come with the HUD's widgets.
void HUD::SetPowerup(int, int) {}
void HUD::SetHastePhase(int) {}
