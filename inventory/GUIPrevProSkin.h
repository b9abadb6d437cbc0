// The weapon skin panel of the weapon preview, a panel the preview adds to its canvas and starts
// three frames after opening (after the level track and the attachment editor, whose widgets it
// uses). So far the stored skin choice the preview hands it and the weapon it is open for; the skin
// list and its buttons come with the panel's own screen.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "core/InvItem.h"

class GUIPrevProSkin : public Component {
public:
    static GUIPrevProSkin* cs;
    static std::shared_ptr<GameClass::InvItem> stored_item;  // the previewed weapon while open
    int prefSkinId = 0;  // the stored skin of the weapon, 0 for the plain look; set before the start

    void Awake() override;
    void OnDestroy() override;

    // Waits `frameskip` ends of frame, then SetActive(val, item).
    Routine cSetActive(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip);
    void SetActiveDelay(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip);
    // Builds the panel for `item` (val != 0), or removes it (val 0).
    void SetActive(int val, std::shared_ptr<GameClass::InvItem> item);
};
