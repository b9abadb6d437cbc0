// The scene component that starts a voxel map when its scene starts: it hands "qvmap " + its map name
// to the console (in the battle-royale mode "battlemap " + name, "null" when map loading is skipped),
// and keeps the block atlas preview. Static m_Instance is the component of the running scene, set at
// creation and cleared when it goes.
#pragma once

#include <memory>
#include <string>

#include "core/EngineNames.h"
#include "engine/render/Texture.h"

class MapAutoload : public Component {
public:
    static MapAutoload* m_Instance;

    // Scene settings.
    std::string m_MapName;
    bool m_SkipMapLoading = false;

    // The picture the atlas preview shows; none until the atlas hands one over.
    std::shared_ptr<engine::Texture> m_AtlasTexture;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The ambient light of a loaded map.
    void OnMapLoaded();

    // Shows the texture in the preview of the running instance; nothing without one.
    static void SetAtlasPreview(std::shared_ptr<engine::Texture> texture);
};
