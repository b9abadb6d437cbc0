// Registers the UI widgets with the component registry so scenes and templates can name them.
#include "engine/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace engine {

// clang-format off
static ComponentType<Canvas> kCanvasType("Canvas", {
    Field("scaleFactor", &Canvas::scaleFactor),
});
static ComponentType<Image> kImageType("Image", {
    Field("color", &Image::color),
    Field("sprite", &Image::sprite),
});
static ComponentType<RawImage> kRawImageType("RawImage", {
    Field("color", &RawImage::color),
    Field("texture", &RawImage::texture),
});
static ComponentType<Text> kTextType("Text", {
    Field("color", &Text::color),
    Field("text", &Text::text),
});
static ComponentType<Slider> kSliderType("Slider", {
    Field("value", &Slider::value),
    Field("minValue", &Slider::minValue),
    Field("maxValue", &Slider::maxValue),
    Field("wholeNumbers", &Slider::wholeNumbers),
});
static ComponentType<InputField> kInputFieldType("InputField", {
    Field("text", &InputField::text),
});
// clang-format on

}  // namespace engine
