// The first widgets of the retained-mode UI toolkit: the base of everything drawn on a canvas
// (`Graphic`, with its tint colour) and the image, raw image and text on top of it. They hold only
// what the game's records touch so far; the UI toolkit completes them (layout, drawing, raycasts).
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Texture2D.h"
#include "engine/math/Color.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::white();
};

// A sprite is a texture here until the toolkit has sprite sheets.
class Image : public Graphic {
public:
    std::shared_ptr<Texture2D> sprite;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
};

class Text : public Graphic {
public:
    std::string text;
};

}  // namespace engine
