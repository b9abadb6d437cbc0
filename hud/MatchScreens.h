// The in-match screens that the game-end message drives: the scoreboard (HUDScore) and the
// end-of-match sequence (GameEnd, with its screens in UIGameEnd). The team choice has its own file.
//
// The scoreboard is a snapshot: it is rebuilt from the player table each time it is shown, and
// its ranking (`sorted`) stays as the last showing left it, which is what the end of match reads.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/EngineNames.h"
#include "engine/render/Texture2D.h"
#include "hud/GUITeam.h"

namespace engine {
class Image;
class RawImage;
class Text;
class RectTransform;
class Slider;
}  // namespace engine

namespace GameClass {
class PlayerData;
class PlayerDataContainer;
}  // namespace GameClass

// One row of the scoreboard.
struct PlayerScore {
    Ref<GameObject> goPanel;
    Ref<engine::Text> nick, f, a, d, m, id;
    Ref<GameObject> goID;
    Ref<engine::RectTransform> rtPanel;
    bool dirty = false;
};

class HUDScore : public Component {
public:
    static HUDScore* cs;
    static bool show;

    std::array<std::unique_ptr<PlayerScore>, 10> ps;
    Ref<GameObject> goCanvas, goPanelScore, pgoPanel;
    Ref<engine::Text> score0_text, score1_text;
    Ref<engine::Text> tGamePanNick0, tGamePanMoney0, tGamePanFrag0, tGamePanAssi0, tGamePanDead0;
    Ref<engine::Text> tGamePanNick1, tGamePanMoney1, tGamePanFrag1, tGamePanAssi1, tGamePanDead1;
    Color self = Color(1, 1, 1, 0.25f);

    static Ref<GameObject> goBar;
    static int c;
    static std::array<int, 10> sorted;

    void Awake() override;
    void OnDestroy() override;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // Shows the board with fresh rows, or hides it (and drops the next-map bar).
    static void SetActive(bool val);
    static void SetActiveForce(bool val) { SetActive(val); }
    void Refresh();
    // Ranks the player table by frags, highest first; equal frags keep slot order.
    static void SortPlayers();
    // The row of the player gets its numbers rewritten at the next showing.
    static void UpdateStats(int id);
    static void SetScore(int s0, int s1);
    // The next-map bar, shrinking over `seconds`; only while the board is shown.
    static void AddLoadingBar(float seconds);
    static void DeletePlayerPanel(int id);
    // Destroys every row.
    static void Clear();
    // Avatar picture `avaid` (0-63) into the image, tinted white; other ids change nothing. A
    // picture is loaded once; while it is missing the image is left alone and the next call tries
    // again.
    static void SetAvatar(engine::Image* image, int avaid);
    static void SetAvatar(engine::RawImage* image, int avaid);
    static std::array<std::shared_ptr<engine::Texture2D>, 64> avatars;

private:
    static void DropBar();
    void CreateRow(int slot, const GameClass::PlayerData& p);
};

// One player of the ended match, in scoreboard order.
struct PlayerScoreGameEnd {
    bool localplayer = false;
    int idAvatar = 0;
    std::string nick;
    int f = 0, a = 0, d = 0;
    int team = 0;
    int skin = 0;
    int prime = 0;
    int wid = -1;
    int skinid = 0, scopeid = 0, muzzleid = 0, foregripid = 0, stockid = 0, magazineid = 0;
    Ref<GameObject> goInfo;
    Ref<GameObject> goChar;
    std::shared_ptr<GameClass::PlayerData> pd;  // the model's player record (its weapon)
};

class UIGameEnd;

// The end of a match on the menu map: the podium of posed winners with their info panels, the
// camera flight, and the reward, score-table and exit screens. Added to the menu map's level object
// after a match; the statics carry the match's ranking from the match world to it.
class GameEnd : public Component {
public:
    struct Pose {
        std::array<int, 5> p{};
        std::array<float, 5> y{};
    };

    static GameEnd* cs;
    // Ten rows, an empty one where the ranking had no player; none before the first match end.
    using Rows = std::array<std::unique_ptr<PlayerScoreGameEnd>, 10>;
    static std::unique_ptr<Rows> ps;
    static const std::array<Color, 2> teamcolor;
    // End sequences started in this run.
    static int started;

    Ref<GameObject> goCanvasGameEnd;
    Ref<UIGameEnd> uiEnd;
    static const std::array<const char*, 10> teamplayer;
    std::array<std::shared_ptr<Template>, 10> tplayer;  // loaded character templates by skin
    std::array<Pose, 4> ppose;
    static const std::array<Vector3, 7> pos2;
    static constexpr std::array<float, 5> canvaspos = {0, -230, 230, -460, 460};
    static inline const Vector3 cam_def_pos{-6.5f, 2, 2}, cam_def_rot{0, 90, 0};
    static inline const Vector3 cam_win_pos{-6, 1.25f, 2};
    static inline const Vector3 cam_los_pos{2.84f, 3.23f, -2.14f}, cam_los_rot{0, 167, 0};
    static constexpr const char* kSeasonalMenuMap = "map_vornmenuhw22";
    static constexpr float kSeasonalDrop = 2.44f;
    int PlayerTeam = -1;
    int poseset = 0;  // the pose set of this podium

    // Experience shown by the reward panel.
    int lvl = 0, expActualFull = 0, expNextLvFull = 0, expActual = 0, expNextLv = 0;
    std::string sProgress, slvl;
    bool cacheApplied = false;  // the first filling is done; later ones continue a level-up
    bool continuing = false;    // filling the rest of a reward into the next level

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // Copies the scoreboard's ranking into `ps`.
    static void SetData();
    // The in-match banner, the bodies brought to rest and the menu's end sequence started.
    static void StartGameEnd();
    static GameObject* CreatePreviewPlayer(int i, int pose, const Template* tmpl, Vector3 pos, float y,
                                           int playpose, int wid, GameClass::PlayerDataContainer* playerdata);
    void CreateHudInfo(float x, PlayerScoreGameEnd* row);

    void ButtonContinueReward();
    void ButtonContinueScore();
    void ButtonBack();
    void ButtonContinueExit();
    void GetPrime();
    void ShowScorePanel(bool val);
    void ClearPlayer();
    // Fills the score table from `ps`.
    void CalcScore();

    // The reward panel.
    void SetupRewardLabels();
    void SetActiveReward();
    void CalcProgress(int up);
    void addReward(int t, int value);
    void UpdateExpLine(int val);
    Routine smoothVal(float from, float to, float timer, Ref<engine::Slider> target);

private:
    void BuildPodium();
    void PlaceCamera();
    const Template* CharTemplate(int skin);
    void AddRowWeapon(PlayerScoreGameEnd& row, GameClass::PlayerDataContainer& holder);
    static bool SeasonalMap();
};
