/*
 * Typed overloads that hand their element to one helper, which writes alpha through the common
 * Graphic base.
 */
#include "core/ImageExtensions.h"

#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace {
void SetGraphicAlpha(engine::Graphic* g, float value) {
    // A null element is skipped; value is stored without clamping.
    if (g) g->color.a = value;
}
}  // namespace

void ImageExtensions::SetAlpha(engine::Image* element, float value) {
    SetGraphicAlpha(element, value);
}
void ImageExtensions::SetAlpha(engine::RawImage* element, float value) {
    SetGraphicAlpha(element, value);
}
void ImageExtensions::SetAlpha(engine::Text* element, float value) {
    SetGraphicAlpha(element, value);
}
