// Scene content helper: joins the box pieces authored under a level object ("solid_group_world")
// into one mesh with one sub-mesh per material, drawn by the level object's own display and used
// as its collision. Pieces keep their objects; their own displays go. Texture coordinates follow
// the world axes (one texture every `tile` metres), so scaled boxes are not stretched.
#pragma once

#include "core/EngineNames.h"

class MeshGroup : public Component {
public:
    float tile = 2.0f;

    void Awake() override;
};
