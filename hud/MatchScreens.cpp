/*
 * Runs the match scoreboard: one row per occupied player slot in two team columns ordered by
 * frags, the team scores, a shrinking loading bar and a cache of avatar pictures. Awake finds the
 * canvas parts and hides the board; showing it calls Refresh, which matches the rows to the player
 * table, sorts, places and fills them. Changed stats only mark a row dirty, and the next Refresh
 * writes them. The static functions reach the board through cs, so until Awake has run they leave
 * it alone, while the avatar cache works without a component.
 */
#include "hud/MatchScreens.h"

#include <fmt/format.h>

#include "core/Lang.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/SceneLookup.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "hud/HUD.h"
#include "match/PLH.h"

using engine::RectTransform;
using engine::Text;
using SceneLookup::FindComponent;
using SceneLookup::FindObject;

HUDScore* HUDScore::cs = nullptr;
bool HUDScore::show = false;
Ref<GameObject> HUDScore::goBar;
int HUDScore::c = 0;
// Player ids in display order: the first c entries are valid and the rest are -1. SortPlayers
// fills it without a bound check, so PLH::kSlots must not exceed its ten places.
std::array<int, 10> HUDScore::sorted = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
std::array<std::shared_ptr<engine::Texture2D>, 64> HUDScore::avatars;

static engine::ComponentType<HUDScore> kHUDScoreType("HUDScore");

namespace {

constexpr const char* kCanvas = "CanvasScore";

void SetText(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace

// Only lets go of references and destroys no object. The avatar cache is emptied too, so each
// picture is loaded again on its next use.
void HUDScore::ResetStatic() {
    cs = nullptr;
    show = false;
    goBar = nullptr;
    c = 0;
    sorted.fill(-1);
    avatars = {};
}

void HUDScore::Awake() {
    cs = this;
    const std::string root = kCanvas;
    goCanvas = FindObject(root);
    goPanelScore = FindObject(root + "/Panel_score");
    score0_text = FindComponent<Text>(root + "/Panel_main/Score0");
    score1_text = FindComponent<Text>(root + "/Panel_main/Score1");
    const std::string info0 = root + "/Panel_score/Panel_info0/", info1 = root + "/Panel_score/Panel_info1/";
    tGamePanNick0 = FindComponent<Text>(info0 + "Nick");
    tGamePanMoney0 = FindComponent<Text>(info0 + "Money");
    tGamePanFrag0 = FindComponent<Text>(info0 + "F");
    tGamePanAssi0 = FindComponent<Text>(info0 + "A");
    tGamePanDead0 = FindComponent<Text>(info0 + "D");
    tGamePanNick1 = FindComponent<Text>(info1 + "Nick");
    tGamePanMoney1 = FindComponent<Text>(info1 + "Money");
    tGamePanFrag1 = FindComponent<Text>(info1 + "F");
    tGamePanAssi1 = FindComponent<Text>(info1 + "A");
    tGamePanDead1 = FindComponent<Text>(info1 + "D");
    pgoPanel = FindObject(root + "/Panel_score/Panel_player");
    // This panel is the template that CreateRow copies, so it must not show up as a row itself.
    if (pgoPanel) pgoPanel->SetActive(false);
    // The board lives as long as this component: kept across loads when its own root is.
    if (!goCanvas)
        Debug::LogWarningf("scoreboard: no canvas '{}'", root);
    else if (gameObject()->transform()->root()->gameObject()->scene() ==
             &engine::World::Get().persistentScene())
        Object::DontDestroyOnLoad(goCanvas.get());
    // Goes through SetActive and not straight to the canvas, so that the show flag starts out in
    // agreement with it.
    SetActive(false);
}

void HUDScore::OnDestroy() {
    // A newer component may already have put itself in cs; clearing it regardless would cut that
    // one off.
    if (cs == this) cs = nullptr;
}

void HUDScore::SetActive(bool val) {
    if (cs && cs->goCanvas) {
        cs->goCanvas->SetActive(val);
        if (val)
            cs->Refresh();
        else
            DropBar();
    }
    // Recorded even without a component or canvas, so the flag tells what was last asked for, not
    // what is on screen.
    show = val;
}

void HUDScore::DropBar() {
    if (!goBar) return;
    engine::Tween::Kill(goBar.get());
    Object::Destroy(goBar.get());
    goBar = nullptr;
}

// Name, name colour, avatar and background are written only here, once per row; Refresh later
// touches just the numbers, the ID and the place. A slot that changes hands therefore needs a new
// row.
void HUDScore::CreateRow(int slot, const GameClass::PlayerData& p) {
    GameObject* go = engine::Instantiate(pgoPanel.get(), goPanelScore->transform());
    // The texts below are looked up by path, so the copy needs a name of its own; with a shared
    // name the lookup could return another row's texts.
    go->name = fmt::format("playerscore_{}", go->GetInstanceID());
    auto row = std::make_unique<PlayerScore>();
    row->goPanel = go;
    const std::string base = std::string(kCanvas) + "/Panel_score/" + go->name;
    row->nick = FindComponent<Text>(base + "/Nick");
    row->f = FindComponent<Text>(base + "/F");
    row->a = FindComponent<Text>(base + "/A");
    row->d = FindComponent<Text>(base + "/D");
    row->m = FindComponent<Text>(base + "/Money");
    row->id = FindComponent<Text>(base + "/ID");
    row->goID = FindObject(base + "/ID");
    row->rtPanel = go->GetComponent<RectTransform>();
    if (row->goID) row->goID->SetActive(false);
    if (row->nick) {
        row->nick->text = PLH::EscapeRich(p.playername);
        if (p.prime > 0) row->nick->color = HUD::color_yellow;
    }
    SetAvatar(FindComponent<engine::Image>(base + "/Icon"), p.avatar);
    // Makes the first Refresh fill in the numbers, which are still the template's.
    row->dirty = true;
    if (p.localplayer)
        if (auto* bg = go->GetComponent<engine::Image>()) bg->color = self;
    // Stays hidden until Refresh has given it a place in a team column.
    go->SetActive(false);
    ps[static_cast<size_t>(slot)] = std::move(row);
}

void HUDScore::Refresh() {
    const bool pts = HUD::moneytype == 1;
    // Headings are written at each Refresh, so a change of language or money type shows the next
    // time the board opens.
    for (const auto& t : {tGamePanNick0, tGamePanNick1}) SetText(t, Lang::GetString("GAME_NICK"));
    for (const auto& t : {tGamePanMoney0, tGamePanMoney1})
        SetText(t, Lang::GetString(pts ? "GAME_PTS" : "GAME_MONE"));
    for (const auto& t : {tGamePanFrag0, tGamePanFrag1}) SetText(t, Lang::GetString("GAME_FRAG"));
    for (const auto& t : {tGamePanAssi0, tGamePanAssi1}) SetText(t, Lang::GetString("GAME_ASSI"));
    for (const auto& t : {tGamePanDead0, tGamePanDead1}) SetText(t, Lang::GetString("GAME_DEAD"));

    for (int i = 0; i < PLH::kSlots; ++i) {
        const GameClass::PlayerData* p = PLH::player[static_cast<size_t>(i)].get();
        auto& row = ps[static_cast<size_t>(i)];
        if (p && !row) {
            if (pgoPanel && goPanelScore) CreateRow(i, *p);
        } else if (!p && row) {
            if (row->goPanel) Object::Destroy(row->goPanel.get());
            row.reset();
        }
    }

    SortPlayers();

    std::array<int, 2> count{};
    for (int id : sorted) {
        if (id < 0 || id >= PLH::kSlots) continue;
        const GameClass::PlayerData* p = PLH::player[static_cast<size_t>(id)].get();
        PlayerScore* row = ps[static_cast<size_t>(id)].get();
        // Skipped players do not raise the team's count, so they leave no gap in the column.
        if (!p || !row || !row->goPanel || p->team > 1 || p->team < 0) continue;
        const int team = p->team;
        row->goPanel->SetActive(true);
        // The count is the number of rows already placed for that team: the third listed player of
        // team 1 has count 2 and lands at (514, -160).
        if (row->rtPanel)
            row->rtPanel->anchoredPosition = Vector2(
                team == 0 ? -8.0f : 514.0f, -80.0f * static_cast<float>(count[static_cast<size_t>(team)]));
        row->goPanel->transform()->SetLocalScale(Vector3(1, 1, 1));
        if (row->dirty) {
            SetText(row->f, std::to_string(p->frags));
            SetText(row->a, std::to_string(p->assists));
            SetText(row->d, std::to_string(p->deaths));
            SetText(row->m, fmt::format("{}{}", p->money, HUD::moneytype == 0 ? "$" : " PTS"));
            // IDs appear only when the local player's own gid is at least 1. A player without one
            // gets a random number marked with #, drawn anew each time the row is rewritten.
            if (Main::gid >= 1) {
                SetText(row->id, p->gid >= 1 ? fmt::format("ID:{}", p->gid)
                                             : fmt::format("ID:#{}", engine::Random::Range(0, 1000000)));
                if (row->goID) row->goID->SetActive(true);
            }
            row->dirty = false;
        }
        ++count[static_cast<size_t>(team)];
    }
}

// Collects the occupied slots in rising id order, then bubble-sorts them by frags, highest first.
// With frags 3, 5, 5 for ids 0, 1, 2 the result is 1, 2, 0.
void HUDScore::SortPlayers() {
    c = 0;
    sorted.fill(-1);
    for (int i = 0; i < PLH::kSlots; ++i)
        if (PLH::player[static_cast<size_t>(i)]) sorted[static_cast<size_t>(c++)] = i;
    if (c < 2) return;
    auto frags = [](int id) { return PLH::player[static_cast<size_t>(id)]->frags; };
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 1; i < c; ++i) {
            auto& lo = sorted[static_cast<size_t>(i - 1)];
            auto& hi = sorted[static_cast<size_t>(i)];
            // The strict comparison keeps equal players in id order and lets the loop end;
            // swapping equals would repeat forever.
            if (frags(lo) < frags(hi)) {
                std::swap(lo, hi);
                swapped = true;
            }
        }
    }
}

void HUDScore::UpdateStats(int id) {
    if (!cs || id < 0 || id >= static_cast<int>(cs->ps.size())) return;
    if (auto& row = cs->ps[static_cast<size_t>(id)]) row->dirty = true;
}

void HUDScore::SetScore(int s0, int s1) {
    if (!cs) return;
    SetText(cs->score0_text, std::to_string(s0));
    SetText(cs->score1_text, std::to_string(s1));
}

// Does nothing unless the board is visible. A bar already running is replaced, so there is at most
// one.
void HUDScore::AddLoadingBar(float seconds) {
    if (!cs || !cs->goCanvas || !cs->goCanvas->activeInHierarchy()) return;
    DropBar();
    static std::shared_ptr<Template> bar;
    // The template is kept after the first successful load; a failed load leaves it null and is
    // tried again on the next call.
    if (!bar) bar = Template::Load("prefabs/ui/Score_loading");
    if (!bar) {
        Debug::LogWarning("scoreboard: no template prefabs/ui/Score_loading");
        return;
    }
    GameObject* go = engine::Instantiate(*bar, cs->goCanvas->transform());
    go->name = fmt::format("bar_{}", go->GetInstanceID());
    go->transform()->SetLocalScale(Vector3(1, 1, 1));
    if (auto* rt = go->GetComponent<RectTransform>()) rt->anchoredPosition = Vector2(0, -266);
    // Linear easing makes the width follow the time left: halfway through, the bar is at 0.505 of
    // its full width.
    engine::Tween::Scale(go->transform(), Vector3(0.01f, 1, 1), seconds).SetEase(engine::Ease::Linear);
    goBar = go;
}

// Needed when a slot empties: Refresh builds a row only where there is none, so a newcomer in the
// same slot would otherwise inherit the old name and avatar.
void HUDScore::DeletePlayerPanel(int id) {
    if (!cs || id < 0 || id >= static_cast<int>(cs->ps.size())) return;
    auto& row = cs->ps[static_cast<size_t>(id)];
    if (!row) return;
    if (row->goPanel) Object::Destroy(row->goPanel.get());
    row.reset();
}

// The player table is left as it is, so the next Refresh builds new rows for those still in it.
void HUDScore::Clear() {
    if (!cs) return;
    for (int i = 0; i < static_cast<int>(cs->ps.size()); ++i) DeletePlayerPanel(i);
}

namespace {

// The cached picture of an avatar id, loaded on first use; none for an id outside the cache or a
// picture that does not load (tried again next time).
std::shared_ptr<engine::Texture2D> AvatarPicture(int avaid) {
    if (avaid < 0 || avaid >= static_cast<int>(HUDScore::avatars.size())) return nullptr;
    auto& slot = HUDScore::avatars[static_cast<size_t>(avaid)];
    if (!slot) slot = engine::Texture2D::Load(fmt::format("gui/avatars/vorn_ava_{}", avaid));
    return slot;
}

}  // namespace

// If the picture is missing, the image keeps what it showed before. White removes any tint the
// image had.
void HUDScore::SetAvatar(engine::Image* image, int avaid) {
    auto picture = AvatarPicture(avaid);
    if (!picture || !image) return;
    // Moves the local copy of the pointer; the cache keeps its own.
    image->sprite = std::move(picture);
    image->color = Color::white();
}

void HUDScore::SetAvatar(engine::RawImage* image, int avaid) {
    auto picture = AvatarPicture(avaid);
    if (!picture || !image) return;
    image->texture = std::move(picture);
    image->color = Color::white();
}
