// Keyframe animations of a first-person weapon: an animation (`Anim`) of tracks (`AnimLine`) of
// keys (`AnimFrame`), with sound and action keys stored at the index of their frame. The
// animation loader owns them; a key's `line` points back at its track without owning it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "engine/math/Rect.h"

namespace GameClass {

class AnimFrame {
public:
    int id = 0;  // frame number
    Vector3 v;
    std::weak_ptr<AnimLine> line;
};

class AnimLine {
public:
    static constexpr int kFrames = 150;

    bool hide = false;  // folded in the developer editor
    std::weak_ptr<AnimLine> parent;
    int t = 0;  // value kind: 0 position, 1 rotation, 2 scale, 3 parent
    int framecount = 0;
    engine::Rect r, rText, rTransform, rTransformText;
    std::array<engine::Rect, kFrames> rScale{};             // key marks of the developer editor
    Ref<GameObject> go;                                     // the object the track moves
    std::array<std::shared_ptr<AnimFrame>, kFrames> frame;  // by frame number; empty without a key
};

class AnimSound {
public:
    std::shared_ptr<engine::AudioClip> s;
    bool played = false;
};

class AnimAction {
public:
    std::string a;  // action name, such as a shell ejection
    bool played = false;
};

class Anim {
public:
    static constexpr int kKeys = 150;

    std::string animname;
    std::vector<std::shared_ptr<AnimLine>> line;  // the loader makes 16
    int maxframe = 0;                             // last key frame
    float tmaxframe = 0;                          // its time
    // Rest placements taken from the weapon when loading.
    Vector3 vMagazinePos, vMagazineRot, vWeaponPos, vWeaponRot, vWeaponScl, vStockPos, vStockRot;
    std::array<std::shared_ptr<AnimSound>, kKeys> soundframe;
    int soundframecount = 0;
    std::array<std::shared_ptr<AnimAction>, kKeys> ActionFrame;
    int ActionFrameCount = 0;
};

}  // namespace GameClass
