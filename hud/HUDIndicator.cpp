#include "hud/HUDIndicator.h"

#include "core/EngineNames.h"
#include "core/Lang.h"
#include "core/PlayerData.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "net/DemoRec.h"

std::array<HUDIndicator::ChatLine, 5> HUDIndicator::chat;
int HUDIndicator::chatnext = 0;
std::array<HUDIndicator::DeathRow, 5> HUDIndicator::deathmsg;
int HUDIndicator::deathnext = 0;
std::string HUDIndicator::fragmsg;
int HUDIndicator::shield = 0;
int HUDIndicator::buytime = 0;
int HUDIndicator::defuse = 4;
HUDIndicator::DmgCount HUDIndicator::dmgcount;
int HUDIndicator::damagefrom = -1;
engine::Vector3 HUDIndicator::damagepos;
float HUDCrosshair::shieldmark = 0.0f;
int HUDCrosshair::hitmarks = 0;
int HUDCrosshair::killmarks = 0;
int HUDCrosshair::crosshair_type = 0;
int HUDCrosshair::crosshair_static = 0;
int HUDCrosshair::crosshair_line_height = 4;
int HUDCrosshair::crosshair_line_width = 20;
int HUDCrosshair::crosshair_line_offset = 20;
int HUDCrosshair::crosshair_line_outline = 0;
int HUDCrosshair::crosshair_color_int = 0;
engine::Color HUDCrosshair::crosshair_color{1, 1, 1, 1};
int HUDCrosshair::crosshair_color_alpha = 100;
int HUDCrosshair::offsetupdates = 0;

void HUDIndicator::ResetStatic() {
    chat = {};
    chatnext = 0;
    deathmsg = {};
    deathnext = 0;
    fragmsg.clear();
    shield = buytime = 0;
    defuse = 4;
    dmgcount = {};
    HUDCrosshair::shieldmark = 0.0f;
    damagefrom = -1;
    damagepos = engine::Vector3();
    HUDCrosshair::hitmarks = HUDCrosshair::killmarks = 0;
    HUDCrosshair::crosshair_type = HUDCrosshair::crosshair_static = 0;
    HUDCrosshair::crosshair_line_height = 4;
    HUDCrosshair::crosshair_line_width = HUDCrosshair::crosshair_line_offset = 20;
    HUDCrosshair::crosshair_line_outline = HUDCrosshair::crosshair_color_int = 0;
    HUDCrosshair::crosshair_color = {1, 1, 1, 1};
    HUDCrosshair::crosshair_color_alpha = 100;
    HUDCrosshair::offsetupdates = 0;
}

void HUDIndicator::Clear() {
    chat = {};
    deathmsg = {};
    fragmsg.clear();
    dmgcount = {};
    damagefrom = -1;
}

void HUDIndicator::SetChatMsg(int sender, int teamflag, const std::string& text) {
    chat[chatnext] = {sender, teamflag, text};
    chatnext = (chatnext + 1) % static_cast<int>(chat.size());
}

void HUDIndicator::SetDeathMsg(int killer, int victim, int hitbox, int weapon) {
    deathmsg[deathnext] = {killer, victim, hitbox, weapon};
    deathnext = (deathnext + 1) % static_cast<int>(deathmsg.size());
}

void HUDIndicator::SetFragMsg(int killer, int victim, int) {
    if (DemoRec::play || killer != Controll::localid) return;
    const GameClass::PlayerData* p = PLH::Get(victim);
    if (!p) return;
    fragmsg = Lang::GetString("GAME_KILL") + " " + p->playername;
}

void HUDIndicator::SetFragMsgInfo(const std::string& text) {
    fragmsg = text;
}

void HUDIndicator::SetShield(int seconds) {
    shield = seconds;
}

void HUDIndicator::SetBuytime(int seconds) {
    buytime = seconds;
}

void HUDIndicator::SetDmgCount(int damage, bool headshot, bool kill) {
    if (DemoRec::play) return;
    dmgcount = {damage, headshot, kill};
}

void HUDIndicator::SetDefuse(int state) {
    if (state == 1) return;
    defuse = state;
}

void HUDCrosshair::HitmarkShield() {
    shieldmark = Time::time() + 0.25f;
}
