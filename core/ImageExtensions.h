// Alpha of an interface element, keeping its red, green and blue.
#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

class ImageExtensions {
public:
    static void SetAlpha(engine::Image* element, float value);
    static void SetAlpha(engine::RawImage* element, float value);
    static void SetAlpha(engine::Text* element, float value);
};
