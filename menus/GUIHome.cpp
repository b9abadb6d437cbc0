/*
 * Runs the profile tab of the main menu: name block, login panel, statistics, currency, server
 * status and reward pop-ups. Awake finds the fixed widgets and builds the login panel, while the
 * currency block, status line and version text are built from templates when first needed. Static
 * methods such as SetActive and SetNotification reach the component through cs and skip what is
 * missing. The show flag decides whether a reward is shown at once or waits in cnlist, which the
 * next SetActive empties. Rewards and increments add to the totals kept here, and UpdateMoney
 * draws them.
 */
#include "menus/GUIHome.h"

#include <fmt/format.h>

#include <cmath>

#include "combat/GOC.h"
#include "core/Console.h"
#include "core/DataPack.h"
#include "core/DataUtil.h"
#include "core/Lang.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "engine/io/Application.h"
#include "engine/io/KeyStore.h"
#include "engine/io/SystemInfo.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "menus/GUIChangeAvatar.h"
#include "menus/GUIChangeName.h"
#include "menus/GUIMain.h"
#include "menus/GUIPlay.h"
#include "menus/MenusHooks.h"
#include "menus/UIHomeMoneyStats.h"
#include "menus/UIHomeWidgets.h"
#include "net/MasterClient.h"

using engine::Ease;
using engine::LoopType;
using engine::RectTransform;
using engine::Tween;
using engine::UiTween;
using SceneLookup::FindBelow;
using SceneLookup::FindComponent;
using SceneLookup::FindComponentBelow;
using SceneLookup::FindObject;

GUIHome* GUIHome::cs = nullptr;
bool GUIHome::stopauth = false;
// -1 means no count is known yet; SetMasterStatus adds the count to its log line only from 0 up.
int GUIHome::playercount = -1;
int GUIHome::client_hard = 0;
bool GUIHome::show = false;
std::string GUIHome::version;
Ref<GameObject> GUIHome::goDevInfo;
Ref<GameObject> GUIHome::goMasterStatus;
// Rewards that came while the tab was closed, oldest first, at most kMaxWaiting of them.
std::vector<GameClass::CachedNotification> GUIHome::cnlist;

void GUIHome::ResetStatic() {
    cs = nullptr;
    stopauth = false;
    playercount = -1;
    client_hard = 0;
    show = false;
    version.clear();
    goDevInfo.reset();
    goMasterStatus.reset();
    cnlist.clear();
}

static engine::ComponentType<GUIHome> kGUIHomeType("GUIHome");

namespace {

engine::Button* ButtonOf(GameObject* go) {
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(engine::Text* t, std::string_view s) {
    if (t) t->text = std::string(s);
}

// An icon's pulse: up to 1.25 in 0.1 s, then back to 1 in 0.1 s.
void Pulse(GameObject* icon) {
    if (!icon) return;
    Transform* t = icon->transform();
    Tween::Scale(t, 1.25f, 0.1f).SetEase(Ease::Linear);
    // The icon may be destroyed within the 0.1 s, so the second half tests its reference.
    Tween::DelayedCall(t, 0.1f, [ref = Ref<Transform>(t)] {
        if (ref) Tween::Scale(ref.get(), 1.0f, 0.1f).SetEase(Ease::Linear);
    });
}

}  // namespace

GUIHome::GUIHome() {
    // Texts that depend on the language are set when this message arrives; LangUpdateText passes
    // over widgets not found yet.
    AnswerMessage("LangUpdateText", [this] { LangUpdateText(); });
}

void GUIHome::Awake() {
    cs = this;
    goMenuActive = FindObject("CanvasMenu/Menu/Profile/ActiveLine");
    goPlayerName = FindObject("CanvasMenu/Profile/Home_PlayerName");
    if (goPlayerName) Playername = goPlayerName->GetComponent<UIHomePlayername>();
    if (!goPlayerName) {
        Debug::LogWarning("home screen: name block CanvasMenu/Profile/Home_PlayerName not found");
    } else if (!Playername) {
        Debug::LogWarning("home screen: the name block has no UIHomePlayername");
    }
    // Without the name block there are no buttons to wire, and the rest of the tab is still set
    // up.
    if (UIHomePlayername* p = Playername.get()) {
        if (auto* b = p->AvatarButton.get()) b->onClick.AddListener([this] { ChangeAvatar(); });
        if (auto* b = p->PlayerNameButton.get()) b->onClick.AddListener([this] { ChangeName(); });
    }
    CreateAuth();
    FindStats();
    // This object is the template the pop-ups are copied from; it stays hidden and each copy is
    // switched on.
    pgoNPopup = FindObject("CanvasMenu/NPopup");
    Show(pgoNPopup.get(), false);
    // The profile is hidden last and stays so until SetActive(true).
    Show(Main::goProfile.get(), false);
}

void GUIHome::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void GUIHome::CreateAuth() {
    // For this player StartAuth returns at once, though the panel below is still built.
    if (Controll::voxelplayer) stopauth = true;
    auto t = Template::Load("prefabs/ui/Home_Auth");
    if (!t || !Main::goProfile) return;
    // As a child of the profile, the panel shows and hides with the tab.
    GameObject* go = engine::Instantiate(*t, Main::goProfile->transform());
    if (!go) return;
    go->name = fmt::format("Auth{}", go->GetInstanceID());
    auth = go->GetComponent<UIHomeAuth>();
    if (!auth) return;
    Show(auth->goBase.get(), true);
    if (auto* b = auth->goButton.get()) b->onClick.AddListener([] { StartAuth(); });
}

// Every path here lies below one root, so moving the block in the scene means changing kStats
// only. Parts that are not found stay empty and the setters skip them.
void GUIHome::FindStats() {
    static constexpr const char* kStats = "CanvasMenu/Profile/Stats";
    auto path = [](std::string_view rest) { return fmt::format("{}/{}", kStats, rest); };
    goStats = FindObject(kStats);
    tProfStats = FindComponent<engine::Text>(path("Header"));
    tKDHeader = FindComponent<engine::Text>(path("kdbar/header"));
    tKD = FindComponent<engine::Text>(path("kdbar/value"));
    tF = FindComponent<engine::Text>(path("F/Text"));
    tD = FindComponent<engine::Text>(path("D/Text"));
    tA = FindComponent<engine::Text>(path("A/Text"));
    tKDRate = FindComponent<engine::Text>(path("kdbar/skill"));
    imgBarValue = FindComponent<engine::Image>(path("kdbar/bar/barvalue"));
    goGStats = FindObject(path("gstats"));
    tGStats = FindComponent<engine::Text>(path("gstats/Text"));
    imgGStatsIcon = FindComponent<engine::RawImage>(path("gstats/Icon"));
    constexpr const char* kEntries[4] = {"modeall", "mode0", "mode1", "mode2"};
    // Names and labels run in parallel, so both arrays must keep the same order.
    Ref<engine::Text>* labels[4] = {&tModeA, &tMode0, &tMode1, &tMode2};
    for (int i = 0; i < 4; ++i) {
        goStatsGamemode[i] = FindObject(path(fmt::format("gstats/{}", kEntries[i])));
        *labels[i] = FindComponent<engine::Text>(path(fmt::format("gstats/{}/Text", kEntries[i])));
        // The handler's value is the index less one: "modeall" gives -1, which GetGStats takes as
        // the overall statistics, and "mode0" to "mode2" give 0 to 2.
        if (auto* b = ButtonOf(goStatsGamemode[i].get()))
            b->onClick.AddListener([this, v = i - 1] { GetGStats(v, true); });
        Show(goStatsGamemode[i].get(), false);
    }
    // With false this works as a toggle: a tap opens the mode list, the next closes it.
    if (auto* b = ButtonOf(goGStats.get())) b->onClick.AddListener([this] { OpenGStats(false); });
    Show(goStats.get(), false);
    tRating = FindComponent<engine::Text>(path("Rating/Text"));
    if (auto* b = ButtonOf(FindObject(path("Rating")))) b->onClick.AddListener([this] { OpenRating(); });
    if (Controll::voxelplayer) Show(goGStats.get(), false);
}

// Opens or closes the tab. The show flag is set first because ReleaseWaiting at the end depends on
// it: when opening, the waiting rewards become pop-ups, when closing they are dropped.
void GUIHome::SetActive(bool val) {
    show = val;
    if (cs) cs->showReward = val;
    GUIHome* self = cs;
    if (val) {
        if (self && self->goMenuActive) {
            Transform* t = self->goMenuActive->transform();
            t->SetLocalScale(Vector3(1, 1.5f, 1));
            // Ends a stretch still running from the last opening, so two animations do not write
            // the same scale.
            Tween::Kill(t);
            Tween::Scale(t, Vector3(1, 1, 1), 0.5f).SetEase(Ease::OutBack);
        }
        // The version line is built once, and only while the menu canvas is active; goDevInfo then
        // blocks a second copy.
        if (Main::goCanvasMenu && Main::goCanvasMenu->activeInHierarchy() && !goDevInfo) {
            const std::string& v = engine::Application::version();
            version = "GRIMSTAKE MOBILE [QVX] <color=orange>BETA</color> V" + v;
            // Later tests win: with both flags set, the text of Main::lumo is the one shown.
            if (Controll::voxelplayer) version = "GRIMSTAKE MOBILE SPECIAL VERSION V" + v;
            if (Main::lumo) version = "GRIMSTAKE V" + v;
            if (auto tpl = Template::Load("prefabs/ui/DefText"))
                if (GameObject* go = engine::Instantiate(*tpl, Main::goCanvasMenu->transform())) {
                    goDevInfo = go;
                    if (auto* rt = go->GetComponent<RectTransform>()) rt->anchoredPosition = Vector2(0, -340);
                    SetText(go->GetComponentInChildren<engine::Text>(true), version);
                }
        }
    }
    if (Main::goProfile) {
        Main::goProfile->SetActive(val);
        if (self) Show(self->goMenuActive.get(), val);
    }
    Show(Main::goEventSystem.get(), val);
    ReleaseWaiting();
}

void GUIHome::ReleaseWaiting() {
    // Taken out first: a release on a hide drops each entry, and nothing is held back twice.
    std::vector<GameClass::CachedNotification> waiting;
    waiting.swap(cnlist);
    // The text is passed empty because only type 255 uses it, and that type never waits. With
    // false as the last argument an entry is shown or dropped, not queued again.
    for (const auto& n : waiting) SetNotification(n.t, n.v, "", false);
}

void GUIHome::ChangeName() {
    if (Main::gid == 0) return;
    // The tab is closed before the dialog opens because both switch the same event system: the
    // close turns it off, the dialog turns it on again. The other way round the dialog would be
    // left without input.
    SetActive(false);
    GUIChangeName::SetActive(true);
}

void GUIHome::ChangeAvatar() {
    // Same rule as for the name: no account, no dialog, and the tab closes before the dialog
    // opens.
    if (Main::gid == 0) return;
    SetActive(false);
    GUIChangeAvatar::SetActive(true);
}

// ---- name block ----

void GUIHome::UpdatePlayerName(std::string_view playername, int gid) {
    // Sets the name and number; without a component or name block nothing happens.
    UIHomePlayername* p = cs ? cs->Playername.get() : nullptr;
    if (!p) return;
    // Labels read markup, as the colour tag in the version line shows, so a player's own text goes
    // through EscapeRich first.
    SetText(p->tPlayerName.get(), PLH::EscapeRich(std::string(playername)));
    // Without an account number the ID line is emptied and the block does not slide in.
    if (gid <= 0) {
        SetText(p->tPlayerID.get(), "");
        return;
    }
    SetText(p->tPlayerID.get(), fmt::format("ID {}", gid));
    if (RectTransform* rt = p->goRt.get()) {
        // The anchors go first because anchoredPosition is measured from them. Pinned to the top
        // left, the block starts 100 above the parent's top edge and slides to 24 below it.
        rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0, 1);
        rt->anchoredPosition = Vector2(40, 100);
        UiTween::AnchorPosY(rt, -24, 0.25f).SetEase(Ease::InOutSine);
    }
}

void GUIHome::UpdatePlayerNameColor(const Color& c) {
    if (Playername && Playername->tPlayerName) Playername->tPlayerName->color = c;
}

void GUIHome::UpdatePlayerAvatarDev() {
    if (Main::gid < 1) return;
    const std::string key = fmt::format("qvx_avatar_{}", Main::gid);
    // Uses the number GUIChangeAvatar stored for this account. Without one a random picture is
    // taken and not stored, so another call may pick a different one.
    Main::avatar = Prefs::HasKey(key) ? Prefs::GetInt(key) : engine::Random::Range(1, 3);
    UIHomePlayername* p = cs ? cs->Playername.get() : nullptr;
    if (p && p->AvatarRaw)
        p->AvatarRaw->texture = engine::Texture2D::Load(fmt::format("gui/avatars/vorn_ava_{}", Main::avatar));
}

// ---- currency ----

void GUIHome::UpdateMoney(int hard, int soft) {
    // The block is built on the first call only, or again if it has since gone; later calls just
    // refresh the values.
    if (!MoneyStats) {
        auto t = Template::Load("prefabs/ui/Home_StatusGroup");
        GameObject* go =
            t ? engine::Instantiate(*t, Main::goProfile ? Main::goProfile->transform() : nullptr) : nullptr;
        if (go) {
            go->name = fmt::format("StatusGroup{}", go->GetInstanceID());
            goMoney = go;
            MoneyStats = go->GetComponent<UIHomeMoneyStats>();
        }
        if (UIHomeMoneyStats* m = MoneyStats.get()) {
            // In this mode the hard currency is hidden, so its two buttons get no handlers.
            if (Main::lumo) {
                Show(m->HardGo.get(), false);
            } else {
                if (auto* b = m->HardAddButton.get()) b->onClick.AddListener([this] { BuyMoney(); });
                if (auto* b = m->HardInfoButton.get()) b->onClick.AddListener([this] { InfoHard(); });
            }
            if (auto* b = m->SoftInfoButton.get()) b->onClick.AddListener([this] { InfoSoft(); });
            if (auto* rt = go->GetComponent<RectTransform>()) {
                // Slides in from the right, and only when newly built, so a mere change of value
                // does not move the block.
                rt->anchoredPosition = Vector2(1000, -20);
                UiTween::AnchorPosX(rt, -24, 0.25f).SetEase(Ease::InOutSine);
            }
        }
    }
    // The totals are kept even when the block could not be built, so later increments still add to
    // the right sum.
    client_hard = hard;
    client_soft = soft;
    if (UIHomeMoneyStats* m = MoneyStats.get()) {
        SetText(m->HardTextValue.get(), std::to_string(hard));
        SetText(m->SoftTextValue.get(), std::to_string(soft));
        // Both icons pulse on each call, whichever amount changed.
        Pulse(m->HardGoIcon.get());
        Pulse(m->SoftGoIcon.get());
    }
}

// Adds gains to the totals. With soft at 100 and a gain of 50, UpdateMoney gets 150 and stores
// that same total again, so nothing is counted twice.
void GUIHome::UpdateMoneyInc(int hard, int soft, int gear) {
    client_hard += hard;
    client_soft += soft;
    client_gear += gear;
    if (hard > 0 || soft > 0) UpdateMoney(client_hard, client_soft);
    // Comes after UpdateMoney, which may just have built the block. AddGear gets the new total,
    // not the gain; gear won while there is no block is still counted and appears with a later
    // gain.
    if (gear > 0 && MoneyStats) MoneyStats->AddGear(client_gear);
}

void GUIHome::BuyMoney() {
    if (MasterClient::cs) MasterClient::cs->send_openpurchase(1);
}

void GUIHome::InfoSoft() {
    Log::Add("Show info Soft");
}

void GUIHome::InfoHard() {
    Log::Add("Show info Hard");
}

// ---- statistics ----

std::string GUIHome::FormatKD(float kd) {
    // fmt ignores the locale unless asked ("L"); the replacement keeps the point in any case.
    std::string s = fmt::format("{:.2f}", kd);
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}

// Fills the statistics block, and with full also the level and experience in the name block. The
// unnamed parameters are not used. A result for a single game mode can therefore be shown without
// touching the level.
void GUIHome::UpdatePlayerStats(int exp, int f, int d, int a, int, int, int level, std::string_view,
                                bool full) {
    // On a tablet the blocks take the menu's scale and the statistics rest at -90 instead of -120.
    const bool tablet = GUIMain::cs && GUIMain::cs->iPad;
    const float base = tablet ? GUIMain::cs->baseScale : 1.0f;
    const Vector3 s(base, base, 1);
    if (goPlayerName) goPlayerName->transform()->SetLocalScale(s);
    SetText(tProfStats.get(), Lang::GetString("PROFILE_STATS"));
    SetText(tKDHeader.get(), Lang::GetString("PROFILE_KD"));
    // Without deaths the ratio is shown as 0.00 rather than divided by zero; 30 kills and 20
    // deaths give 1.50.
    const float kd = d != 0 ? static_cast<float>(f) / static_cast<float>(d) : 0.0f;
    SetText(tKD.get(), FormatKD(kd));
    SetText(tF.get(), std::to_string(f));
    SetText(tD.get(), std::to_string(d));
    SetText(tA.get(), std::to_string(a));
    // A rating needs more than 100 kills and at least one death. The tests run from low to high,
    // so each one relies on the earlier ones having failed. At a ratio of 2.0, 400 kills and 200
    // deaths give skilled, because under 500 kills nothing higher is reached, while 600 and 300
    // give master.
    if (f > 100 && d > 0) {
        std::string label;
        Color colour;
        auto rgb = [](int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); };
        if (kd < 0.95f) {
            label = Lang::GetString("PROFILE_LOW");
            colour = rgb(255, 75, 0);
        } else if (kd < 1.35f) {
            label = Lang::GetString("PROFILE_AVERAGE");
            colour = rgb(255, 225, 0);
        } else if (kd < 1.75f || f < 500) {
            label = Lang::GetString("PROFILE_SKILLED");
            colour = rgb(75, 225, 75);
        } else if (f >= 500 && kd < 2.25f) {
            label = Lang::GetString("PROFILE_MASTER");
            colour = rgb(75, 200, 255);
        } else if (f >= 1000) {
            label = "- " + Lang::GetString("PROFILE_PRO") + " -";
            colour = rgb(150, 75, 255);
        }
        if (!label.empty() && tKDRate) {
            tKDRate->text = label;
            tKDRate->color = colour;
        }
    }
    if (goStats) {
        goStats->SetActive(true);
        if (auto* rt = goStats->GetComponent<RectTransform>()) {
            // Put far above the screen first, so the block slides in again on every update.
            rt->anchoredPosition = Vector2(40, 1000);
            goStats->transform()->SetLocalScale(s);
            UiTween::AnchorPosY(rt, tablet ? -90.0f : -120.0f, 0.25f).SetEase(Ease::InOutSine);
        }
    }
    // The bar shows kills as a share of kills and deaths, which stays between 0 and 1 where the
    // ratio does not: 30 and 20 fill 0.6. With neither, it is empty.
    if (imgBarValue)
        imgBarValue->fillAmount = f + d > 0 ? static_cast<float>(f) / static_cast<float>(f + d) : 0;
    if (!full) return;
    UIHomePlayername* p = Playername.get();
    if (!p) return;
    // The experience total is turned into progress within the level, and both numbers feed the
    // text and the line below.
    const int cur = DataUtil::CalcCurrExp(exp);
    const int need = DataUtil::CalcNeedExp(exp);
    Show(p->goProgress.get(), true);
    Show(p->goLVL.get(), true);
    SetText(p->tLVLValueInt.get(), std::to_string(level));
    SetText(p->tProgressValue.get(), fmt::format("{}/{} XP", cur, need));
    if (RectTransform* bar = p->rtLineValue.get()) {
        // The line restarts at a width of 2 and grows to its share of 224: 50 of 200 XP ends at
        // 56. The test on need avoids a division by zero.
        bar->sizeDelta = Vector2(2, 16);
        const float share = need > 0 ? static_cast<float>(cur) / static_cast<float>(need) : 0.0f;
        UiTween::SizeDelta(bar, Vector2(share * 224.0f, 16), 0.75f);
    }
}

// Shows the statistics of one mode, or the overall ones for a negative value. The mode list is
// closed first in either case; without request only the caption changes.
void GUIHome::GetGStats(int val, bool request) {
    OpenGStats(true);
    if (val >= 0) {
        SetText(tGStats.get(), Lang::GetString(fmt::format("GAME_MODE{}", val)));
        // A mode's numbers are asked from the master, unlike the overall ones below, which are
        // already held in DataPack.
        if (request && MasterClient::cs) MasterClient::cs->send_gamemodestats(val);
        return;
    }
    SetText(tGStats.get(), tModeA ? tModeA->text : std::string());
    if (request)
        UpdatePlayerStats(DataPack::exp, DataPack::f, DataPack::d, DataPack::a, DataPack::h, DataPack::pts,
                          DataPack::level, DataPack::hash, true);
}

void GUIHome::OpenGStats(bool forceclose) {
    // The list has no flag of its own: its first entry being active stands for the whole list, so
    // the four entries must be switched together.
    const bool open = goStatsGamemode[0] && goStatsGamemode[0]->activeSelf();
    const bool close = open || forceclose;
    for (auto& e : goStatsGamemode) Show(e.get(), !close);
    // Friends and daily panels give way while the list is open and return when it closes, but only
    // for a signed-in player.
    if (Main::gid > 0) {
        UIHomeFriends::SetActive(close);
        UIHomeDaily::SetActive(close);
    }
}

// The rating and reward screens are not part of this client yet: the buttons set up the preview
// backdrop they open over.
void GUIHome::OpenRating() {
    MenusHooks::openPreviewBackdrop(true);
}

void GUIHome::OpenRewardCase() {
    MenusHooks::openPreviewBackdrop(false);
}

// ---- quick play ----

void GUIHome::QuickPlay() {
    // Set before the menu changes, so that QuickPlayContinue finds it even if it is called during
    // SelectMenu.
    inQuickPlay = true;
    if (GUIMain::cs) GUIMain::cs->SelectMenu(1);
}

void GUIHome::QuickPlayContinue() {
    if (!inQuickPlay) return;
    // The flag is used up here, so a later ordinary visit to the play menu does not start a mode
    // by itself.
    inQuickPlay = false;
    GUIPlay::SelectMode(nullptr, 0);
}

void GUIHome::LangUpdateText() {
    SetText(tProfStats.get(), Lang::GetString("PROFILE_STATS"));
    SetText(tKDHeader.get(), Lang::GetString("PROFILE_KD"));
    // Must be set before the caption below, which copies it. A language change therefore puts the
    // caption back to the overall statistics.
    SetText(tModeA.get(), Lang::GetString("GAME_MODEA"));
    SetText(tGStats.get(), tModeA ? tModeA->text : std::string());
    SetText(tMode0.get(), Lang::GetString("GAME_MODE0"));
    SetText(tMode1.get(), Lang::GetString("GAME_MODE1"));
    SetText(tMode2.get(), Lang::GetString("GAME_MODE2"));
    SetText(tRating.get(), Lang::GetString("GAME_RATING"));
    if (Playername) SetText(Playername->tLVLLabel.get(), Lang::GetString("PROFILE_LEVEL"));
    if (auth) SetText(auth->tBaseHint.get(), Lang::GetString("AUTH_HINT"));
}

// ---- login start ----

void GUIHome::StartAuth() {
    // Starts a login: the panel changes from its lock to the waiting sign, then a stored login is
    // tried, and only if there is none does the platform's own sign-in start.
    if (stopauth) return;
    Log::Add("<color=blue> start auth </color>");
    Console::LogMessage("start auth");
    if (cs && cs->auth) {
        Show(cs->auth->goBaseLock.get(), false);
        if (GameObject* wait = cs->auth->goBaseWait.get()) {
            wait->SetActive(true);
            // The scale is set outright so the pulse starts from 0.5 on every attempt.
            wait->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
            Tween::Scale(wait->transform(), 0.6f, 0.5f).SetEase(Ease::Linear).SetLoops(10, LoopType::Yoyo);
        }
    }
    if (LoginFromCache()) return;
    MenusHooks::startAuth();
}

// Returns true as soon as a stored login has been taken up, before any answer from the master; the
// callers then start no other login.
bool GUIHome::LoginFromCache() {
    if (!DataUtil::isAuthData()) return false;
    // A sealed key that does not open (damaged, or from another installation) is no cached login.
    auto key = engine::KeyStore::GetProtectedString("qvx_auth_key");
    if (!key) return false;
    // The id and key are in place in Main before send_auth2, which is handed neither.
    Main::gameid = Prefs::GetString("qvx_auth_id", "0");
    Main::gamekey = *key;
    if (MasterClient::cs) MasterClient::cs->send_auth2();
    Log::Add("> AUTH FROM CACHE");
    Console::LogMessage("auth from store");
    // The login panel is no longer needed, so it goes without delay.
    DestroyAuth(0.0f);
    return true;
}

void GUIHome::StartLocalAuth() {
    // Same order as StartAuth, but the fallback is a login by device instead of the platform's
    // sign-in.
    if (!LoginFromCache()) LocalAuth();
}

std::string GUIHome::DeviceKey() {
    const auto seconds = static_cast<int32_t>(Time::UnixSeconds());
    // The result has two parts joined by a point, the hash of the device's id and name and the
    // current time in seconds, so it changes from one second to the next.
    return DataUtil::Md5Sum(SystemInfo::deviceUniqueIdentifier() + "." + SystemInfo::deviceName()) + "." +
           std::to_string(seconds);
}

void GUIHome::LocalAuth() {
    if (MasterClient::cs) MasterClient::cs->send_authgoogle("localauth", DeviceKey());
}

void GUIHome::DestroyAuth(float t) {
    // The panel exists only when its template loaded, and may already have been destroyed by an
    // earlier call.
    if (!cs || !cs->auth) return;
    Object::Destroy(cs->auth->gameObject(), t);
}

void GUIHome::SetMasterStatus(int val, std::string_view s) {
    if (val >= 0 && val <= 2) {
        // The player count goes into the log line only; the widget gets the text as it came.
        std::string shown(s);
        if (val == 1 && playercount >= 0) shown += fmt::format(" ({})", playercount);
        Debug::Logf("master status {}: {}", val, shown);
    }
    // Built once, and only while the menu canvas is active; a status that comes earlier is logged
    // and a later one builds the line.
    if (!goMasterStatus && Main::goCanvasMenu && Main::goCanvasMenu->activeInHierarchy())
        if (auto t = Template::Load("prefabs/ui/MasterStatus"))
            if (GameObject* go = engine::Instantiate(*t, Main::goCanvasMenu->transform())) {
                goMasterStatus = go;
                if (cs) cs->srvStatsus = go->GetComponent<UIMasterStatus>();
            }
    if (!cs) return;
    // The status object is static while this reference belongs to the component, so a new
    // component picks up the line that already exists.
    if (!cs->srvStatsus && goMasterStatus) cs->srvStatsus = goMasterStatus->GetComponent<UIMasterStatus>();
    if (!cs->srvStatsus) return;
    cs->srvStatsus->MasterStatus(val, s);
    // The info button is added once, at the first status 1 that finds a signed-in player.
    if (val == 1 && !cs->InfoButton && Main::gid > 0)
        if (auto t = Template::Load("prefabs/ui/Home_InfoButton"))
            if (GameObject* go =
                    engine::Instantiate(*t, Main::goProfile ? Main::goProfile->transform() : nullptr)) {
                go->name = fmt::format("Home_InfoButton{}", go->GetInstanceID());
                cs->InfoButton = go->GetComponent<UIHomeInfoButton>();
            }
}

// ---- pop-ups ----

void GUIHome::SetNotification(int t, int value, std::string_view msg, bool cachemsg) {
    Debug::Logf("notification {} ({}{}): {}", t, value, cachemsg ? ", cached" : "", msg);
    // Type 255 carries its own text and is shown even while the tab is closed. Other types wait if
    // caching was asked for and are dropped otherwise.
    if (t != 255 && !show) {
        if (cachemsg) {
            // A full queue loses its oldest entry, so the newest rewards are kept.
            if (cnlist.size() >= kMaxWaiting) cnlist.erase(cnlist.begin());
            cnlist.emplace_back(t, value);
        }
        return;
    }
    if (cs) cs->ShowNotification(t, value, msg);
}

// Copies the pop-up template, fills it by type and lets it rise, stay and shrink. With no free
// place the call ends before anything is added to the currency.
void GUIHome::ShowNotification(int t, int value, std::string_view msg) {
    int n = 0;
    int place = -1;
    for (int i = 0; i < kPopupPlaces; ++i) {
        // A pop-up already marked for destruction counts as gone, so its place can be taken at
        // once. n counts the living ones and sets the height; place ends as the highest free
        // index.
        if (npopup_arr[i] && !npopup_arr[i]->IsDestroyPending())
            ++n;
        else
            place = i;
    }
    if (place < 0 || !pgoNPopup) return;
    GameObject* go = engine::Instantiate(pgoNPopup.get(),
                                         Main::goCanvasDamage ? Main::goCanvasDamage->transform() : nullptr);
    if (!go) return;
    float x = 0;
    if (Main::lumo) {
        // Here the pop-up gets a canvas of its own with its own sorting order, and sits 220
        // further left.
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = 1;
        x = -220;
    }
    auto* rt = go->GetComponent<RectTransform>();
    // Both start positions lie below the resting heights, so the pop-up rises into view.
    if (rt)
        rt->anchoredPosition = Vector2(x, -400);
    else
        go->transform()->SetLocalPosition(Vector3(x, -400, 0));
    go->name = fmt::format("popup_{}", go->GetInstanceID());
    go->SetActive(true);

    auto text = [go](const char* child) { return FindComponentBelow<engine::Text>(go, child); };
    GameObject* goText = FindBelow(go, "Text");
    GameObject* goBonus = FindBelow(go, "Bonus");
    GameObject* iconSoft = FindBelow(go, "IconSoft");
    GameObject* iconExp = FindBelow(go, "IconExp");
    GameObject* iconReward = FindBelow(go, "IconReward");
    GameObject* iconInfo = FindBelow(go, "IconInfo");
    // The copy may carry the template's icons switched on, so they are cleared and the type below
    // turns on its own.
    Show(iconSoft, false);
    Show(iconExp, false);
    Show(iconInfo, false);
    switch (t) {
        case 0:
        case 2:
            Show(iconSoft, true);
            // The reward is added to the total here, when it is shown, and UpdateMoney then
            // redraws the block with it.
            client_soft += value;
            UpdateMoney(client_hard, client_soft);
            if (t == 2) {
                SetText(text("TextInfo"), Lang::GetString("REWARD_VIEW"));
                Show(goBonus, false);
            } else {
                SetText(text("TextInfo"), Lang::GetString("REWARD_FIGHT"));
                if (auto* b = ButtonOf(goBonus))
                    b->onClick.AddListener([this, ref = Ref<GameObject>(goBonus)] { GetBonus(ref.get()); });
                // The advert SDK reports no rewarded video in this client, so the bonus stays hidden.
                Show(goBonus, false);
            }
            break;
        case 255:
            SetText(text("TextInfo"), msg);
            Show(iconReward, false);
            Show(iconInfo, true);
            Show(goBonus, false);
            // The number is meaningless for a plain message, so its label is hidden; the value
            // written after the switch stays unseen.
            Show(goText, false);
            break;
        case 1:
            SetText(text("TextInfo"), Lang::GetString("REWARD_FIGHT"));
            Show(iconExp, true);
            // The value on the pop-up is only for display; the new experience and level are asked
            // from the master.
            if (MasterClient::cs) MasterClient::cs->send_fullstats();
            Show(goBonus, false);
            break;
        default:
            break;
    }
    SetText(text("Text"), std::to_string(value));
    // Takes the place only now, after the copy was made, so a failed copy does not occupy one.
    npopup_arr[place] = go;
    // Each pop-up still alive lifts the new one by 90: the first rests at -300, the second at
    // -210, the third at -120.
    const float y = static_cast<float>(n) * 90.0f - 300.0f;
    if (rt)
        UiTween::AnchorPosY(rt, y, 0.5f).SetEase(Ease::OutBack);
    else
        Tween::LocalMove(go->transform(), Vector3(x, y, 0), 0.5f).SetEase(Ease::OutBack);
    // After 10 s the pop-up shrinks for 0.2 s. The 10.2 handed to GOC below is the sum of both, so
    // the three times must be changed together.
    Tween::DelayedCall(go, 10.0f, [ref = Ref<GameObject>(go)] {
        if (ref) Tween::Scale(ref->transform(), 0.01f, 0.2f).SetEase(Ease::Linear);
    });
    GOC::Add(go, 10.2f, 1);
    // The pop-ups hang under this canvas, and without an enabled raycaster a canvas passes no taps
    // to its buttons.
    if (Main::goCanvasDamage)
        if (auto* ray = Main::goCanvasDamage->GetComponent<engine::GraphicRaycaster>()) ray->SetEnabled(true);
}

void GUIHome::GetBonus(GameObject* goBonus) {
    // Hidden before the advert is requested, so a second tap cannot ask for another.
    Show(goBonus, false);
    MenusHooks::showRewardedAd();
}
