// A breakable glass pane. Panes carry the tag kTag; a bullet sends them kShatter with where and in
// which direction they were struck, and they hide and throw a few pieces along the shot. The pieces
// go through the timed clean-up list.
#pragma once

#include "core/EngineNames.h"

class GlassPane : public Component {
public:
    static constexpr const char* kTag = "BreakableGlass";
    static constexpr const char* kShatter = "Shatter";
    static constexpr int kPieces = 4;
    struct Shatter {
        Vector3 point, direction;
    };

    void Awake() override;
    void OnShatter(const Shatter& s);
};
