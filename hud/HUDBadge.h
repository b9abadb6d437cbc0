// The killed-by card: who killed the local player, with which weapon or weapon skin, and the frags
// and damage of the two against each other. The card is a copy of the template "prefabs/ui/Badge"
// under the "Canvas" root, made on first use and reused until `Clear`; it unfolds sideways and
// hides itself 5 s after each `Show`. One scene component; `cs` is set on its first frame.
#pragma once

#include <string>

#include "core/EngineNames.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class HUDBadge : public Component {
public:
    static HUDBadge* cs;

    Ref<GameObject> goBadge;
    Ref<engine::Image> imgIcon, imgWeapon;
    Ref<engine::RectTransform> rtWeapon;
    Ref<engine::Text> tName, tID, tHeader, tWeaponname;
    Ref<engine::Text> tDeathScore0, tDeathText0, tDeathScore1, tDeathText1;
    Ref<engine::Text> tDamageScore0, tDamageText0, tDamageScore1, tDamageText1;

    void Start() override { cs = this; }
    void OnDestroy() override;

    // Fills and opens the card; dropped while the "Canvas" root is hidden. A skin id below 1 means
    // none; a player id of 0 empties the id line.
    void Show(int avatar, const std::string& playername, int playerid, int wid, int skinid, int ufrags,
              int efrags, int udamage, int edamage);
    // Hides the card and cancels its unfold and pending hide.
    void Hide();
    // Destroys the card with its unfold and pending hide; the next Show makes a new one.
    void Clear();
    // Waits 5 s, then hides the card.
    Routine cHide();

    // The card exists and is shown (the centre message moves up for it).
    static bool IsShown();

private:
    bool Make();
};
