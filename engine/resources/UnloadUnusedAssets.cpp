#include "engine/resources/UnloadUnusedAssets.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace engine {

void UnloadUnusedAssets() {
    // Materials first: a material let go may be what still held a texture.
    Material::UnloadUnused();
    Texture2D::UnloadUnused();
    AudioClip::UnloadUnused();
}

}  // namespace engine
