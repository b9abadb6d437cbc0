// Tweens of UI values on top of Tween::To: a rect's anchored position (both, x or y) and size delta,
// and the colour or alpha of one graphic or of every graphic under an object (each from its own
// colour when the tween begins). The tween's target is the rect, the graphic or the object, so
// Tween::Kill on it (or on its object) ends them, and they end quietly when it is destroyed.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Tween.h"

namespace engine {

class GameObject;
class Graphic;
class RectTransform;

class UiTween {
public:
    static TweenHandle AnchorPos(RectTransform* rt, Vector2 end, float duration);
    static TweenHandle AnchorPosX(RectTransform* rt, float end, float duration);
    static TweenHandle AnchorPosY(RectTransform* rt, float end, float duration);
    static TweenHandle SizeDelta(RectTransform* rt, Vector2 end, float duration);
    static TweenHandle Color(Graphic* g, const engine::Color& end, float duration);
    static TweenHandle Fade(Graphic* g, float alpha, float duration);
    // Every graphic under `go`, inactive ones included, itself too.
    static TweenHandle Color(GameObject* go, const engine::Color& end, float duration);
    static TweenHandle Fade(GameObject* go, float alpha, float duration);
};

}  // namespace engine
