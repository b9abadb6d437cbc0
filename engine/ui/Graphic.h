// What is drawn on a canvas: the base of images, raw images and texts (tint colour, raycast
// target). Graphics fill a list of screen quads from their rect transform each frame; the canvas
// system draws the lists.
#pragma once

#include <memory>
#include <vector>

#include "engine/gui/GUIState.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Multiplies the colour as drawn (a widget's state colour); not saved.
    Color stateTint = Color::white();

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Fills `out` with this graphic's quads in screen GUI pixels (y down), tinted by `tint`.
    virtual void Populate(std::vector<detail::GUIQuad>& out, const Color& tint);
    // The screen rectangle in GUI pixels (origin upper left); of a turned rect, its bounding box.
    Rect ScreenRect() const;
    // The rect as drawn: its screen rectangle before the turn, and the turn in degrees
    // (anticlockwise; 0 for an unturned or mirrored rect, whose rectangle is ScreenRect()).
    Rect ScreenRectTurned(float& angle) const;
    // Screen pixels per canvas unit of this graphic, its ancestors' scales included.
    float DrawScale() const;
    // The canvas's pixels per canvas unit.
    float PixelScale() const;

protected:
    // Adds a quad unless it is empty or fully transparent.
    static void PushQuad(std::vector<detail::GUIQuad>& out, const Rect& r, const Rect& uv,
                         const std::shared_ptr<Texture>& texture, const Color& c);
    // Turns the quads from `first` on by `angle` about the centre of `r`.
    static void Turn(std::vector<detail::GUIQuad>& out, size_t first, const Rect& r, float angle);
};

}  // namespace engine
