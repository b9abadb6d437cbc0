// Small test components a developer drops into a scene by hand: an animator driven by the input
// axes, a texture-read timing, an object shown and hidden by a key, and a few that only check their
// set-up. Nothing in the client creates them.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "engine/anim/Animator.h"
#include "engine/render/Texture2D.h"

// Feeds the input axes and the pointer's height to the animator below it.
class Controller : public Component {
public:
    void Start() override;
    void Update() override;

    engine::Animator* animator = nullptr;
};

// Times reading a texture pixel by pixel against reading a copy of its pixels.
class TextureVsArrayTestSpeed : public Component {
public:
    void Start() override;

    std::shared_ptr<engine::Texture2D> tex;
};

// H shows and hides `_go`.
class ToggleObjectEnable : public Component {
public:
    void Update() override;

    Ref<GameObject> _go;
    bool _enabled = true;
};

class VCamTargetAssigner : public Component {
public:
    void Start() override;

    Ref<GameObject> target;
};

// Loads the block colour palette with its colour lookup cube.
class RGBtoIntTest : public Component {
public:
    void Start() override;
};

class BackgroundTasks : public Component {};
class BaseBot : public Component {};
