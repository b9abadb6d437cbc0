// The team choice shown after a match map has loaded and before the local player first spawns: two
// tiles with the teams' names and player counts, and a back button, drawn in the GUI pass. A click
// on a tile gives the game server the inventory data it needs for the match and then asks to join
// that team; the screen stays until the server spawns the local player. One component on a
// persistent root that receives "OnResize"; callers reach it through the static SetActive.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/EngineNames.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

class GUITeam : public Component {
public:
    using Rect = engine::Rect;

    static bool show;
    static std::array<std::shared_ptr<engine::Texture2D>, 2> tTeam;
    static std::array<int, 3> iteamcount;
    static std::string sTeamBlue, sTeamRed, sExit;

    std::array<std::string, 3> teamcount;
    Rect rBack, rExit;
    std::array<Rect, 2> rTeam, rTeamHeader;
    Color c_tr = Color(1, 1, 1, 0.75f);

    GUITeam();
    void Update() override;
    void OnGUI() override;
    void OnResize();

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static void SetActive(int val);
    // The team a pass's clicks choose: the right tile wins over the left one; -1 for none.
    static int ChooseTeam(bool left, bool right);
    // Sends the weapon data of the match's standard weapons and the knife, then the join request.
    static void SelectTeam(int team);
    // Counts the player table's slots by team: 0, 1 and any other value.
    static std::array<int, 3> CountTeams();
};
