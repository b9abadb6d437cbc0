// The weapon level track of the weapon preview, a panel the preview adds to its canvas and starts
// one frame after opening; present only while the preview is open. So far the weapon it is built
// for; the strip and its purchases come with the track's own screen.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "core/InvItem.h"

class GUIPrevProgress : public Component {
public:
    static GUIPrevProgress* cs;
    static std::shared_ptr<GameClass::InvItem> stored_item;  // the weapon the track is built for
    bool show = true;                                        // SetActive does nothing while false

    void Awake() override;
    void OnDestroy() override;

    // Waits `frameskip` ends of frame, then SetActive(val, item).
    Routine cSetActive(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip);
    void SetActiveDelay(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip);
    // Builds the track for `item` (val != 0), or forgets it (val 0).
    void SetActive(int val, std::shared_ptr<GameClass::InvItem> item);

    // Removes the screen's screenshot capture and blur.
    void ReturnAttach();
};
