// Full-screen passes: copy a texture into a render texture (or the screen) through a material,
// the building block of the camera effects. The material's shader decides what the pass does
// ("Hidden/BlitCopy", "Hidden/BoxBlur", "Hidden/ColorCorrection", or any surface shader, which
// then draws a screen-filling quad); the source is bound as its "_MainTex".
#pragma once

namespace engine {

class Material;
class Texture;
class RenderTexture;

class Graphics {
public:
    // Into the whole of `dest` (none: the screen). No material: a plain copy.
    static void Blit(Texture* source, RenderTexture* dest, const Material* material = nullptr);
};

}  // namespace engine
