// The scene component that loads a map on its scene's start. For now it only keeps the atlas
// preview: the block atlas hands it the picture once the atlas is made. Static m_Instance is the
// component of the running scene, set at creation and cleared when it goes.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "engine/Texture.h"

class MapAutoload : public Component {
public:
    static MapAutoload* m_Instance;

    // The picture the atlas preview shows; none until the atlas hands one over.
    std::shared_ptr<engine::Texture> m_AtlasTexture;

    void Awake() override;
    void OnDestroy() override;

    // Shows the texture in the preview of the running instance; nothing without one.
    static void SetAtlasPreview(std::shared_ptr<engine::Texture> texture);
};
