// The short-lived match notices on the damage canvas "CanvasDamage": arrows towards whoever just
// hurt the local player, the kill feed, the chat lines, the ring timer of spawn protection and buy
// time, the dealt-damage counter, the centre message, the defuse bar and a debug line. One instance
// (`cs`) finds its widgets and templates at creation; arrows, kill rows and chat lines are copies of
// the templates, made on first use and reused, never destroyed. Everything is timed by game time and
// advanced once a frame. The setters are static and act on `cs`; without one they do nothing.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/EngineNames.h"
#include "hud/HUDCrosshair.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace GameClass {
class PlayerData;
}

class HUDIndicator : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static HUDIndicator* cs;

    static constexpr float deathtime = 7.0f;  // seconds a kill row stays
    static constexpr float chattime = 15.0f;  // seconds a chat line stays
    static constexpr int kArrows = 10;
    static constexpr int kRows = 5;

    struct DamageIndicator {
        bool show = false;
        float time = 0;  // game time at which it expires
        Vector3 pos;     // the world point it points at
        Ref<GameObject> go;
        Ref<Transform> tr;
    };
    struct DeathMsg {
        static int uidcount;
        bool show = false;
        float time = 0;
        Ref<engine::Text> textA, textV;
        Ref<engine::Image> riIcon;
        Ref<engine::RectTransform> rtIcon;
        Ref<GameObject> go;
        Ref<Transform> tr;
        Ref<engine::RectTransform> rt;
        Ref<engine::Image> imgBack;
        Ref<engine::RectTransform> rtWeapon;
        Ref<GameObject> goWeapon, goA, goV, goIconHS, goIconW;
        int uid = 0;  // place in the order of kills
    };
    struct ChatMsg {
        static int uidcount;
        bool show = false;
        float time = 0;
        Ref<engine::Text> textname, textmsg;
        Ref<GameObject> go, goMsg;
        Ref<Transform> tr;
        Ref<engine::RectTransform> rt;
        int uid = 0;
        Ref<engine::Image> back;
    };

    // --- calls -------------------------------------------------------------------------------
    // The arrow of attacker slot `id` (0..9) points at world point `p` for 2.5 s.
    static void Set(int id, Vector3 p);
    // The timer ring for `sec` seconds with the protection or the buy-time icon; 0 hides it all.
    static void SetShield(float sec);
    static void SetBuytime(float sec);
    // The ring and the buy-time icon at the top (true) or the bottom.
    static void BuytimeIconTop(bool val);
    // A kill-feed row: killer and victim slots, the hit box of the killing hit (3 the head), the
    // weapon's item id.
    static void SetDeathMsg(int aid, int vid, int hitbox, int wid);
    // The centre message of a kill by the local player; `v` is not read.
    static void SetFragMsg(int id, int vid, int v);
    // The centre message with a text of the caller's (which may hold the client's own markup).
    static void SetFragMsgInfo(const std::string& t);
    // A chat line of slot `id`; team 1 marks a team-only line.
    static void SetChatMsg(int id, int team, const std::string& text);
    static void SetDmgCount(int dmg, bool hs, bool kill);
    // 0 start, 2 interrupted, 3 defused, 4 hidden; anything else changes nothing.
    static void SetDefuse(int state);
    // Hides the arrows, kill rows and chat lines and moves the ring down.
    static void Clear();
    static void SetDebugWeapon(const std::string& msg);
    // The arrow pass of the per-frame update alone.
    void UpdateInd();

    // Width in canvas units of `word` as the widget `t` shows it (its font, size, markup).
    static float GetSizeOfWord(const engine::Text* t, const std::string& word);
    // Signed angle in degrees from v1 to v2 about n.
    static float AngleSigned(Vector3 v1, Vector3 v2, Vector3 n);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // --- widgets -----------------------------------------------------------------------------
    Ref<GameObject> pgoIndicator;
    Ref<GameObject> goShieldBack;
    Ref<engine::Image> imgShieldBack;
    Ref<engine::RectTransform> rtBack;
    Ref<GameObject> goShieldIcon, goBuytimeIcon;
    Ref<engine::RectTransform> rtBuyIcon;
    Ref<GameObject> pgoDeathMsg, pgoChatMsg;
    Ref<GameObject> goChatZone;
    Ref<Transform> trChatZone;
    Ref<engine::RectTransform> rtChatZone;
    Ref<GameObject> goDmgCount;
    Ref<engine::Text> dmgCount0, dmgCount1;
    Ref<Transform> trDmg;
    Ref<engine::Image> dmgIcon;
    Ref<GameObject> goFragMessage;
    Ref<engine::RectTransform> rtFragMessage;
    Ref<engine::Text> txtFragMessage;
    Ref<GameObject> goDefuse;
    Ref<engine::RectTransform> rtDefuse;
    Ref<GameObject> goDefuseBar;
    Ref<engine::Image> imgDefuseBar;
    Ref<GameObject> goDefuseIcon;
    Ref<engine::RectTransform> rtDefuseIcon;
    Ref<GameObject> goNetError;

    // --- state -------------------------------------------------------------------------------
    std::array<std::unique_ptr<DamageIndicator>, kArrows> di;
    bool dishow = false;
    Vector3 vscale{1, 1, 1};
    std::array<std::unique_ptr<DeathMsg>, kRows> dm;
    std::array<std::unique_ptr<ChatMsg>, kRows> cm;
    bool shieldshow = false;
    float tSec = 0, tSecEnd = 0;
    bool dmgcountshow = false;
    float tDmgCount = 0;
    Color cdmg0, cdmg1, cdmg2;
    Vector3 vDmg;
    bool bFragMsg = false;
    float tFragMsg = 0;
    float tDefuseStart = 0, tDefuseEnd = 0;
    bool bDefuseHide = false;
    float tDefuseHide = 0;
    Ref<GameObject> goDebugWeapon;
    Ref<engine::Text> tDebugWeapon;

    Color c0{0, 0, 0, 100 / 255.0f};
    Color c1{0, 96 / 255.0f, 0, 100 / 255.0f};
    Vector3 frag_default{0, -140, 0};
    Vector3 frag_offset{0, -80, 0};
    Vector3 postop{0, 200, 0};
    Vector3 posbottom{0, -200, 0};

private:
    void DrawInd(int i);
    void UpdateShield();
    void UpdateDeathMsg();
    void UpdateChatMsg();
    void UpdateDmgCount();
    void UpdateFragMsg();
    void UpdateDefuse();
    void UpdateDeathMsgOrder();
    DeathMsg* FindNextDeathMsg(int uid);
    void UpdateChatMsgOrder();
    ChatMsg* FindNextChatMsg(int uid);
    ChatMsg* GetFreeMsg();
    void ChatSetData(ChatMsg* c, const GameClass::PlayerData* p, int team, const std::string& text);
    DeathMsg* GetFreeDeathMsg();
    void SetTimerRing(float sec, const Ref<GameObject>& icon);
    void ShowFragMsg(const std::string& t, float scale, float tween);
};
