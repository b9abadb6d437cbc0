// Rows of the scoreboard, of the end-of-match table and of the rating tables. Each screen owns its
// rows; the widgets are non-owning handles.
#pragma once

#include <string>

#include "core/EngineNames.h"
#include "engine/ui/Text.h"

namespace GameClass {

class PlayerScore {
public:
    Ref<GameObject> goPanel;
    Ref<engine::Text> nick, f, a, d, m, id;  // name, kills, assists, deaths, money, slot
    Ref<GameObject> goID;
    Ref<Transform> rtPanel;  // the row's rect transform
    bool dirty = false;      // the row must be rewritten
};

class PlayerScoreGameEnd {
public:
    bool localplayer = false;
    int idAvatar = 0;
    std::string nick;
    int f = 0, a = 0, d = 0;
    int team = 0;
    int skin = 0;
    int pos = 0;
    int prime = 0;
    int wid = -1;  // weapon held; -1 = the default weapon of the winning team
    int skinid = 0, scopeid = 0, muzzleid = 0, foregripid = 0, stockid = 0, magazineid = 0;
    Ref<GameObject> goInfo;
    Ref<GameObject> goChar;
};

// One row of a rating table with its display texts.
class TopPlayer {
public:
    TopPlayer(int pos, std::string n, int exp, int f, int d, int a, int h, Ref<GameObject> go);

    int gid = 0;
    std::string n;
    int pos = 0;  // 0-based place
    int exp = 0, f = 0, d = 0, a = 0, h = 0;
    std::string sPos, sKD, sF, sD, sA, sH, sEXP, sLV;
    Ref<GameObject> go;
};

}  // namespace GameClass
