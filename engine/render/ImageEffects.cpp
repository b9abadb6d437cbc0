/*
 * Registers two camera effects and runs their passes through Graphics::Blit. Each effect makes its
 * material the first time it runs and keeps it, then copies its public field into the material
 * before drawing, so a changed field shows in the next picture.
 */
#include "engine/render/ImageEffects.h"

#include <algorithm>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// clang-format off
static ComponentType<BlurEffect> kBlurEffectType("BlurEffect",
    {
    Field("iterations", &BlurEffect::iterations),
    Field("blurSize", &BlurEffect::blurSize),
});
// clang-format on

// clang-format off
static ComponentType<ColorCorrectionEffect> kColorCorrectionEffectType(
    "ColorCorrectionEffect", {
    Field("saturation", &ColorCorrectionEffect::saturation),
});
// clang-format on

void BlurEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    if (!m_material) m_material = Material::Create("Hidden/BoxBlur");
    m_material->SetFloat("_BlurSize", blurSize);
    // The field is public and can hold anything: -3 becomes 0 and 40 becomes 16, which bounds the
    // cost per picture.
    int n = std::clamp(iterations, 0, kMaxIterations);
    // With no passes the picture is still copied, or the destination would stay unwritten.
    if (n == 0) {
        Graphics::Blit(&source, &destination);
        return;
    }
    // Ping-pong between the destination and one temporary so the last pass lands in the destination.
    auto temp = RenderTexture::GetTemporary(source.width(), source.height(), 0);
    RenderTexture* from = &source;
    for (int i = 0; i < n; ++i) {
        // Counts back from the last pass: n = 3 writes destination, temp, destination; n = 2
        // writes temp, destination. No pass reads the texture it writes.
        RenderTexture* to = ((n - 1 - i) % 2 == 0) ? &destination : temp.get();
        Graphics::Blit(from, to, m_material.get());
        from = to;
    }
    RenderTexture::ReleaseTemporary(temp);
}

void ColorCorrectionEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    if (!m_material) m_material = Material::Create("Hidden/ColorCorrection");
    m_material->SetFloat("_Saturation", saturation);
    Graphics::Blit(&source, &destination, m_material.get());
}

}  // namespace engine
