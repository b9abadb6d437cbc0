// The end of a match: the banner in the match world, and on the menu map the podium, the camera
// flight and the screens of the end canvas. The reward panel's steps are in GameEndReward.cpp.
#include <fmt/format.h>

#include "combat/GOC.h"
#include "core/Game.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "core/SceneLookup.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiTween.h"
#include "hud/HUDWeapon.h"
#include "hud/HudHooks.h"
#include "hud/MatchScreens.h"
#include "hud/UIGameEnd.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "world/Map.h"

using engine::Ease;
using engine::RectTransform;
using engine::Text;
using engine::Tween;
using engine::UiTween;
using GameClass::PlayerData;

// The live screen: set in Awake, cleared in OnDestroy.
GameEnd* GameEnd::cs = nullptr;
// The final table, filled by SetData and read later by the podium and the score panel. It is
// static, so it does not depend on a GameEnd component being alive.
std::unique_ptr<GameEnd::Rows> GameEnd::ps;
int GameEnd::started = 0;
const std::array<Color, 2> GameEnd::teamcolor = {Color(0, 82 / 255.0f, 182 / 255.0f, 1),
                                                 Color(182 / 255.0f, 82 / 255.0f, 0, 1)};
const std::array<const char*, 10> GameEnd::teamplayer = {
    "player_w_sas_prefab", "player_w_ter_prefab", "player_w_spe_prefab", "player_w_gho_prefab",
    "player_w_gsg_prefab", "player_w_grl_prefab", "player_w_mae_prefab", "player_w_arc_prefab",
    "player_w_ava_prefab", "player_w_mil_prefab"};
// Entries 0 to 4 are the podium places. Entry 5 is the spot for a local player who is not on the
// podium, and entry 6 is no position: its y, -75, is the turn used at that spot.
const std::array<Vector3, 7> GameEnd::pos2 = {
    Vector3(1, 0, 2),     Vector3(1.5f, 0, 3.3f),       Vector3(2, 0, 0.7f), Vector3(2.5f, 0, 4.6f),
    Vector3(3, 0, -0.6f), Vector3(5.36f, 2.44f, -8.2f), Vector3(0, -75, 0)};

static engine::ComponentType<GameEnd> kGameEndType("GameEnd");

namespace {

constexpr int kPreviewUid = 777;

void SetShown(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

std::string ScoreText(bool first) {
    if (!HUDScore::cs) return "";
    const Ref<Text>& t = first ? HUDScore::cs->score0_text : HUDScore::cs->score1_text;
    return t ? t->text : "";
}

// The default weapon of the winners: the first team's rifle, else the second's.
int DefaultWeapon() {
    // A draw (2) also gets weapon 1, since only team 0 is tested.
    return Game::winteam == 0 ? 33 : 1;
}

}  // namespace

void GameEnd::ResetStatic() {
    cs = nullptr;
    ps.reset();
    started = 0;
}

// Copies what the end screens need out of the player table, so they can be built without it. Info
// panels of an earlier table are destroyed first, because replacing the rows drops the references
// to them.
void GameEnd::SetData() {
    if (ps)
        for (auto& row : *ps)
            if (row && row->goInfo) Object::Destroy(row->goInfo.get());
    ps = std::make_unique<Rows>();
    for (int i = 0; i < 10; ++i) {
        // A bad id or an empty player slot leaves its row null instead of closing the gap, so each
        // loop over the rows has to test for null. Row order is the scoreboard's order, which
        // later decides the podium places and score lines.
        const int id = HUDScore::sorted[static_cast<size_t>(i)];
        if (id < 0 || id >= PLH::kSlots) continue;
        const PlayerData* p = PLH::player[static_cast<size_t>(id)].get();
        if (!p) continue;
        auto& slot = (*ps)[static_cast<size_t>(i)];
        slot = std::make_unique<PlayerScoreGameEnd>();
        PlayerScoreGameEnd& row = *slot;
        row.nick = p->playername;
        row.f = p->frags;
        row.a = p->assists;
        row.d = p->deaths;
        row.team = p->team;
        row.skin = p->skin;
        row.localplayer = p->localplayer;
        row.idAvatar = p->avatar;
        row.prime = p->prime;
        // Without a weapon in slot 0 the row keeps its initial ids; AddRowWeapon later replaces a
        // negative weapon id with the default.
        if (const auto& w = p->wpn[0]) {
            row.wid = w->itemid;
            row.skinid = w->skinid;
            row.scopeid = w->scopeid;
            row.muzzleid = w->muzzleid;
            row.foregripid = w->foregripid;
            row.stockid = w->stockid;
            row.magazineid = w->magazineid;
        }
    }
}

// Shows the result banner if the match canvas is active. Stopping the players and starting the
// delayed end happen either way, so a missing canvas or template does not hold the match up.
void GameEnd::StartGameEnd() {
    ++started;
    if (Main::goCanvas && Main::goCanvas->activeInHierarchy()) {
        // Static, so the template is loaded once for all matches; a failed load is tried again at
        // the next call.
        static std::shared_ptr<Template> banner;
        if (!banner) banner = Template::Load("prefabs/ui/gameend");
        if (banner) {
            GameObject* go = engine::Instantiate(*banner, Main::goCanvas->transform());
            go->name = fmt::format("gameend_{}", go->GetInstanceID());
            if (auto* rt = go->GetComponent<RectTransform>()) {
                rt->anchoredPosition = Vector2(0, 100);
                rt->sizeDelta = Vector2(0, 200);
            }
            // The banner starts with no width and almost no height, and springs to full size in
            // half a second.
            go->transform()->SetLocalScale(Vector3(0, 0.01f, 0));
            Tween::Scale(go->transform(), Vector3(1, 1, 1), 0.5f).SetEase(Ease::InOutElastic);

            if (Controll::inBuy) HUDWeapon::Show(false);
            GOC::Clear(2);
            GOC::Add(go, 6, 3);

            const PlayerData* local = PLH::Get(Controll::localid);
            // Without a local player the team is -1, which matches neither winner, so the text is
            // defeat unless the match was drawn.
            const int localteam = local ? local->team : -1;
            if (Text* t = SceneLookup::FindComponentBelow<Text>(go, "Text")) {
                Color to = Color::white();
                // The draw is tested before the teams are compared, and its text keeps white as
                // the target colour.
                if (Game::winteam == 2) {
                    t->text = Lang::GetString("GAMEEND_DRAW");
                } else if (localteam == Game::winteam) {
                    t->text = Lang::GetString("GAMEEND_VICTORY");
                    to = Color(1, 200 / 255.0f, 0, 1);
                } else {
                    t->text = Lang::GetString("GAMEEND_DEFEAT");
                    to = Color(1, 75 / 255.0f, 0, 1);
                }
                UiTween::Color(t, to, 1);
            }
            const Color grey(0.5f, 0.5f, 0.5f, 1);
            // Marks one side as the loser: its back is hidden and its icon and text fade to grey
            // within a second. Parts the template lacks are passed over.
            auto dim = [&](const char* back, const char* icon, const char* text) {
                if (Transform* b = go->transform()->Find(back)) b->gameObject()->SetActive(false);
                if (auto* g = SceneLookup::FindComponentBelow<engine::Graphic>(go, icon))
                    UiTween::Color(g, grey, 1);
                if (auto* g = SceneLookup::FindComponentBelow<engine::Graphic>(go, text))
                    UiTween::Color(g, grey, 1);
            };
            if (Game::winteam == 0) {
                dim("back1", "Icon1", "Text1");
            } else if (Game::winteam == 1) {
                dim("back0", "Icon0", "Text0");
            } else {
                // In a draw both backs go, but neither side is greyed.
                for (const char* b : {"back0", "back1"})
                    if (Transform* t = go->transform()->Find(b)) t->gameObject()->SetActive(false);
            }
            if (Text* t = SceneLookup::FindComponentBelow<Text>(go, "Text0")) t->text = ScoreText(true);
            if (Text* t = SceneLookup::FindComponentBelow<Text>(go, "Text1")) t->text = ScoreText(false);
            // The call runs five seconds later, when the banner may already be destroyed, so the
            // reference is tested before the banner is squeezed flat.
            Ref<GameObject> keep(go);
            Tween::DelayedCall(go, 5, [keep] {
                if (keep) Tween::Scale(keep->transform(), Vector3(1, 0, 1), 0.25f).SetEase(Ease::Linear);
            });
        } else {
            Debug::LogWarning("game end: no template prefabs/ui/gameend");
        }
    }
    // Clears the movement input so that nobody keeps walking behind the banner.
    for (const auto& p : PLH::player)
        if (p) p->move = {0, 0};
    HudHooks::delayGameEnd(10);
}

bool GameEnd::SeasonalMap() {
    return Map::mapname == kSeasonalMenuMap;
}

// Builds the whole end screen in one go, and the order matters. The canvas and the pose sets must
// exist before BuildPodium, which reads the poses and hangs info cards on the canvas.
void GameEnd::Awake() {
    cs = this;
    HUDScore::SetActive(false);
    ControllTouch::active = false;

    static std::shared_ptr<Template> canvas;
    if (!canvas) canvas = Template::Load("prefabs/ui/Game_End");
    if (canvas) {
        GameObject* go = engine::Instantiate(*canvas, transform());
        go->name = "CanvasGameEnd";
        goCanvasGameEnd = go;
        uiEnd = go->GetComponent<UIGameEnd>();
    } else {
        Debug::LogWarning("game end: no template prefabs/ui/Game_End");
    }
    if (uiEnd) uiEnd->Build();

    // Each set holds five pose numbers, then five turns in degrees, one pair per podium place.
    // BuildPodium adds 1 to the pose and CreatePreviewPlayer adds 90 to the turn, so the first
    // pair, 2 and 180, plays pose_3 at 270 degrees.
    ppose[0] = {{2, 1, 3, 0, 4}, {180, 140, 180, 150, 180}};
    ppose[1] = {{1, 2, 3, 4, 0}, {180, 224, 180, 180, 87}};
    ppose[2] = {{3, 2, 1, 0, 4}, {180, 244, 150, 154, 160}};
    ppose[3] = {{4, 3, 2, 4, 0}, {180, 200, 227, 180, 76}};

    if (HudHooks::padLayout() && uiEnd && uiEnd->goInfoScale)
        uiEnd->goInfoScale->transform()->SetLocalScale(Vector3(0.7f, 0.7f, 1));

    BuildPodium();
    PlaceCamera();

    SetupRewardLabels();
    if (uiEnd) {
        const std::string cont = Lang::GetString("GAME_CONTINUE");
        if (uiEnd->tContinue) uiEnd->tContinue->text = cont;
        if (uiEnd->tContinueExit) uiEnd->tContinueExit->text = cont;
        if (uiEnd->tBack) uiEnd->tBack->text = Lang::GetString("GAME_BACK");
        if (uiEnd->bContinue) {
            // This button changes its action as the screens advance, so its listeners are replaced
            // and not added to; otherwise one click would run two steps.
            uiEnd->bContinue->onClick.RemoveAllListeners();
            uiEnd->bContinue->onClick.AddListener([this] { ButtonContinueReward(); });
        }
        if (uiEnd->bContinueExit) uiEnd->bContinueExit->onClick.AddListener([this] { ButtonContinueExit(); });
        if (uiEnd->bBack) uiEnd->bBack->onClick.AddListener([this] { ButtonBack(); });
        if (uiEnd->bPrime) uiEnd->bPrime->onClick.AddListener([this] { GetPrime(); });
    }
}

void GameEnd::Start() {
    // The menu map put its own sky up after this screen was made; the winner's colour shows only
    // without it (the next menu load brings it back).
    if (Game::winteam == 0 || Game::winteam == 1) engine::RenderSettings::skybox.reset();
}

void GameEnd::OnDestroy() {
    // A newer screen may have taken cs over already, and its pointer must stay.
    if (cs == this) cs = nullptr;
}

// Loads a skin's template on first use and keeps it in this component. A skin outside the table
// gives null, and the caller then leaves that player out.
const Template* GameEnd::CharTemplate(int skin) {
    if (skin < 0 || skin >= static_cast<int>(teamplayer.size())) return nullptr;
    auto& t = tplayer[static_cast<size_t>(skin)];
    if (!t) t = Template::Load(std::string("player/prefab/") + teamplayer[static_cast<size_t>(skin)]);
    return t.get();
}

// Arms a preview with the weapon and attachments from its row. The holder must have been filled by
// CreatePreviewPlayer. The row keeps the player data until ButtonContinueExit releases it.
void GameEnd::AddRowWeapon(PlayerScoreGameEnd& row, GameClass::PlayerDataContainer& holder) {
    if (row.wid < 0) row.wid = DefaultWeapon();
    row.pd = holder.p;
    PLH::AddPlayerWeapon(holder.p.get(), 0, row.wid, kPreviewUid, row.skinid, row.muzzleid, row.foregripid,
                         row.magazineid, row.scopeid, row.stockid, 1);
}

// Puts up to five winners on the podium in table order, and the local player at a separate spot if
// the podium did not take them. Then it sets the result text and hides the match canvases.
void GameEnd::BuildPodium() {
    poseset = engine::Random::Range(0, 4);
    const Pose& set = ppose[static_cast<size_t>(poseset)];
    bool placed = false;
    int k = 0;
    if (ps) {
        for (auto& entry : *ps) {
            // There are five places, and k indexes the position, pose, turn and card arrays
            // together.
            if (k >= 5) break;
            if (!entry) continue;
            PlayerScoreGameEnd& row = *entry;
            // After a draw winteam is 2, which no row with team 0 or 1 can match, so the podium
            // stays empty.
            if ((row.team != 0 && row.team != 1) || row.team != Game::winteam) continue;
            // Noted before the template test: a local winner whose model fails to load is not
            // tried again at the separate spot.
            if (row.localplayer) {
                PlayerTeam = row.team;
                placed = true;
            }
            const Template* t = CharTemplate(row.skin);
            // k has not moved on yet, so the next winner takes this place and no gap is left.
            if (!t) continue;
            GameClass::PlayerDataContainer holder;
            // Weapon -2 means empty hands here, because AddRowWeapon adds the row's own weapon
            // with its attachments right after.
            row.goChar =
                CreatePreviewPlayer(k, 0, t, pos2[static_cast<size_t>(k)], set.y[static_cast<size_t>(k)],
                                    set.p[static_cast<size_t>(k)] + 1, -2, &holder);
            AddRowWeapon(row, holder);
            CreateHudInfo(canvaspos[static_cast<size_t>(k)], &row);
            ++k;
        }
        // Reached by a loser, by either side after a draw, and by a local winner for whom the five
        // places were already full.
        if (!placed) {
            for (auto& entry : *ps) {
                if (!entry || !entry->localplayer) continue;
                PlayerScoreGameEnd& row = *entry;
                PlayerTeam = row.team;
                const Template* t = CharTemplate(row.skin);
                if (!t) break;
                Vector3 pos = pos2[5];
                // ClearPlayer lowers the camera by the same amount on this map, so the two shifts
                // have to stay equal.
                if (SeasonalMap()) pos = pos - Vector3(kSeasonalDrop, kSeasonalDrop, kSeasonalDrop);
                GameClass::PlayerDataContainer holder;
                // The turn is -75 + 90 = 15 degrees and the pose is 2 + 1, so pose_3.
                row.goChar = CreatePreviewPlayer(0, 0, t, pos, pos2[6].y, ppose[0].p[0] + 1, -2, &holder);
                AddRowWeapon(row, holder);
                // The card waits far off to the left until ClearPlayer moves it to canvaspos[1].
                CreateHudInfo(-2000, &row);
                break;
            }
        }
    }

    if (uiEnd && uiEnd->WinStateText) {
        const char* key = Game::winteam == 2            ? "GAMEEND_DRAW"
                          : Game::winteam == PlayerTeam ? "GAMEEND_VICTORY"
                                                        : "GAMEEND_DEFEAT";
        uiEnd->WinStateText->text = Lang::GetString(key);
    }
    // For a local player of team 0 the result picture takes that team's badge; otherwise the
    // picture from the template stays.
    if (PlayerTeam == 0 && uiEnd && uiEnd->WinStateImg && uiEnd->score0ctimg) {
        uiEnd->WinStateImg->sprite = uiEnd->score0ctimg->sprite;
        uiEnd->WinStateImg->color = uiEnd->score0ctimg->color;
    }
    SetShown(Main::goCanvas.get(), false);
    SetShown(Main::goCanvasCrosshair.get(), false);
    SetShown(Main::goCanvasMenu.get(), false);
    HudHooks::setMenuShown(false);
}

// Tints the background and fog in the winner's colour and starts the camera flight. With linear
// fog from 10 to 30, something 20 away is half covered. A draw leaves the map's own colours and
// fog.
void GameEnd::PlaceCamera() {
    if (Game::winteam == 0 || Game::winteam == 1) {
        const Color& c = teamcolor[static_cast<size_t>(Game::winteam)];
        if (Main::camMenuCamera) Main::camMenuCamera->backgroundColor = c;
        engine::RenderSettings::fogColor = c;
        engine::RenderSettings::fog = true;
        engine::RenderSettings::fogMode = engine::FogMode::Linear;
        engine::RenderSettings::fogStartDistance = 10;
        engine::RenderSettings::fogEndDistance = 30;
    }
    // The end screen's buttons need the event system for clicks; ButtonContinueExit switches it
    // off again.
    SetShown(Main::goEventSystem.get(), true);
    if (Main::goMenuCamera) {
        Transform* t = Main::goMenuCamera->transform();
        t->SetPosition(cam_def_pos);
        t->SetEulerAngles(cam_def_rot);
        // The flight lasts two seconds, and a quick click can come before it ends, so ClearPlayer
        // and ButtonContinueExit kill it.
        Tween::Move(t, cam_win_pos, 2).SetEase(Ease::OutCubic);
    }
}

// Makes a posed character with player data of its own, handed back through playerdata when given.
// For wid, -1 picks the default weapon, a positive id that weapon, and 0 or any other negative
// none. A negative playpose gives empty hands whatever wid says. Returns null without a template.
GameObject* GameEnd::CreatePreviewPlayer(int i, int, const Template* tmpl, Vector3 pos, float y, int playpose,
                                         int wid, GameClass::PlayerDataContainer* playerdata) {
    if (!tmpl) return nullptr;
    GameObject* go = engine::Instantiate(*tmpl);
    // The instance id makes the name unique. The hand, spine and hip are looked up by this name
    // below, so it must be set before them and not be shared with another character.
    go->name = fmt::format("gohar_{}_{}", i, go->GetInstanceID());
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(Vector3(0, y + 90, 0));
    if (auto* anim = go->GetComponent<engine::Animator>()) {
        anim->Play(playpose >= 0 ? fmt::format("pose_{}", playpose) : std::string("None"), 0, 1);
        anim->SetLayerWeight(1, 0);
    }
    auto pd = std::make_shared<PlayerData>();
    pd->po = std::make_shared<GameClass::PlayerObject>();
    pd->po->pdata = pd;
    pd->po->go = go;
    pd->po->tr = go->transform();
    pd->po->goHand_R = PLHUtil::FindHand_R(go->name);
    pd->po->goSpine1 = PLHUtil::FindSpine1(go->name);
    pd->po->goHip_R = PLHUtil::FindHip_R(go->name);
    // Filled before the early return, so the caller gets the data for an unposed character too.
    if (playerdata) playerdata->p = pd;
    if (playpose < 0) return go;
    if (wid == -1) wid = DefaultWeapon();
    if (wid > 0) PLH::AddPlayerWeapon(pd.get(), 0, wid, kPreviewUid, 0, 0, 0, 0, 0, 0, 1);
    return go;
}

// Clones the model card under goInfoScale, so the pad layout's scaling and ShowScorePanel's hiding
// act on all cards through that parent. Does nothing if the canvas lacks either object.
void GameEnd::CreateHudInfo(float x, PlayerScoreGameEnd* row) {
    if (!row || !uiEnd || !uiEnd->goInfo || !uiEnd->goInfoScale) return;
    GameObject* go = engine::Instantiate(uiEnd->goInfo.get(), uiEnd->goInfoScale->transform());
    go->name = fmt::format("info_{}", go->GetInstanceID());
    go->SetActive(true);
    if (auto* rt = go->GetComponent<RectTransform>()) rt->anchoredPosition = Vector2(x, 0);
    // The nick is a player's own text, so it is escaped to keep markup in it from being applied.
    if (Text* t = SceneLookup::FindComponentBelow<Text>(go, "Nick/Text"))
        t->text = PLH::EscapeRich(row->nick);
    if (Text* t = SceneLookup::FindComponentBelow<Text>(go, "F/Text")) t->text = std::to_string(row->f);
    if (Text* t = SceneLookup::FindComponentBelow<Text>(go, "D/Text")) t->text = std::to_string(row->d);
    if (Text* t = SceneLookup::FindComponentBelow<Text>(go, "A/Text")) t->text = std::to_string(row->a);
    row->goInfo = go;
}

// Swaps the reward and score panels by sliding, not by switching them off: with the score in view
// the reward sits at x 560, otherwise the score sits at y 720. The info cards show only without
// the score panel.
void GameEnd::ShowScorePanel(bool val) {
    if (!uiEnd) return;
    if (uiEnd->rtReward) uiEnd->rtReward->anchoredPosition.x = val ? 560.0f : 0.0f;
    if (uiEnd->rtScore) uiEnd->rtScore->anchoredPosition.y = val ? 0.0f : 720.0f;
    SetShown(uiEnd->goInfoScale.get(), !val);
}

// First step of the continue button: from the podium to the reward. The button's next click then
// leads to the score.
void GameEnd::ButtonContinueReward() {
    HudHooks::playStatsMusic();
    ClearPlayer();
    ShowScorePanel(false);
    SetActiveReward();
    if (uiEnd && uiEnd->bContinue) {
        uiEnd->bContinue->onClick.RemoveAllListeners();
        uiEnd->bContinue->onClick.AddListener([this] { ButtonContinueScore(); });
    }
}

// Clears the podium down to the local player and frames that player for the reward panel.
void GameEnd::ClearPlayer() {
    if (!ps) return;
    for (auto& entry : *ps) {
        if (!entry) continue;
        PlayerScoreGameEnd& row = *entry;
        if (!row.localplayer) {
            if (row.goChar) Object::Destroy(row.goChar.get());
            if (row.goInfo) Object::Destroy(row.goInfo.get());
            // Cleared so that ButtonContinueExit does not destroy the same objects a second time.
            row.goChar = nullptr;
            row.goInfo = nullptr;
            continue;
        }
        Transform* cam = Main::goMenuCamera ? Main::goMenuCamera->transform() : nullptr;
        if (row.team == Game::winteam) {
            if (cam) {
                // A running flight would overwrite the position set next, so it is stopped first.
                Tween::Kill(cam);
                cam->SetPosition(cam_win_pos);
            }
            if (row.goChar) row.goChar->transform()->SetLocalPosition(Vector3(0, 0, 3));
        } else if (cam) {
            // A team 0 or 1 player comes here after a draw as well as a defeat. The character
            // stays at its separate spot and the camera goes to it, where a winner is moved in
            // front of the camera instead.
            Tween::Kill(cam);
            Vector3 p = cam_los_pos;
            if (SeasonalMap()) p = p - Vector3(kSeasonalDrop, kSeasonalDrop, kSeasonalDrop);
            cam->SetPosition(p);
            cam->SetEulerAngles(cam_los_rot);
        }
        if (row.goInfo)
            if (auto* rt = row.goInfo->GetComponent<RectTransform>()) rt->anchoredPosition.x = canvaspos[1];
    }
}

// Second step: the score lines are filled before the panel slides in, and the exit button takes
// the place of the continue button.
void GameEnd::ButtonContinueScore() {
    CalcScore();
    ShowScorePanel(true);
    if (uiEnd) {
        SetShown(uiEnd->goContinue.get(), false);
        SetShown(uiEnd->goContinueExit.get(), true);
    }
}

// Returns from the score to the reward. The continue button keeps its second action, so the next
// click opens the score again.
void GameEnd::ButtonBack() {
    ShowScorePanel(false);
    if (uiEnd) {
        SetShown(uiEnd->goContinue.get(), true);
        SetShown(uiEnd->goContinueExit.get(), false);
    }
}

// Takes the end screen apart before going to the menu. Characters and cards are separate
// references in the rows, so they are released one by one, and the camera flight is stopped so
// that it does not run on in the menu.
void GameEnd::ButtonContinueExit() {
    SetShown(Main::goEventSystem.get(), false);
    HUDScore::SetActive(false);
    if (ps)
        for (auto& row : *ps) {
            if (!row) continue;
            if (row->goChar) Object::Destroy(row->goChar.get());
            if (row->goInfo) Object::Destroy(row->goInfo.get());
            row->goChar = nullptr;
            row->goInfo = nullptr;
            row->pd.reset();
        }
    if (goCanvasGameEnd) Object::Destroy(goCanvasGameEnd.get());
    goCanvasGameEnd = nullptr;
    if (Main::goMenuCamera) Tween::Kill(Main::goMenuCamera->transform());
    HudHooks::exitToMenu();
}

void GameEnd::GetPrime() {
    ButtonContinueExit();
    // The premium offer preview opens 0.5 s later once the shop has one.
}

void GameEnd::CalcScore() {
    if (!uiEnd) return;
    uiEnd->Build();
    if (uiEnd->score0ct) uiEnd->score0ct->text = ScoreText(true);
    if (uiEnd->score1tt) uiEnd->score1tt->text = ScoreText(false);
    if (!ps) return;
    std::array<int, 2> next = {0, 5};
    for (const auto& entry : *ps) {
        if (!entry) continue;
        const PlayerScoreGameEnd& row = *entry;
        if (row.team != 0 && row.team != 1) continue;
        int& line = next[static_cast<size_t>(row.team)];
        // A sixth player of a team is left out; for team 0 that line would be 5, the other team's
        // first.
        if (line >= (row.team == 0 ? 5 : 10)) continue;
        uiEnd->ScoreLine[static_cast<size_t>(line++)].SetData(row.nick, row.f, row.d, row.a, row.idAvatar,
                                                              row.localplayer, row.prime);
    }
}
