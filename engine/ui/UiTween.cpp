/*
 * Builds a getter and setter pair for each UI value and hands it to Tween::To, which reads the
 * start when the tween begins and calls the setter each frame. Tweens of one widget capture its
 * raw pointer and also pass it as the target, so they depend on the tween ending once that widget
 * is destroyed. Tweens of a whole object go through AllGraphics, which animates a single progress
 * number and blends every graphic from its own saved colour.
 */
#include "engine/ui/UiTween.h"

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Drives every graphic under `go` from its colour at the start to `end`, per channel where `mask`.
TweenHandle AllGraphics(GameObject* go, const engine::Color& end, bool alphaOnly, float duration) {
    // Shared between the two lambdas: the getter fills it and the setter reads it, so both must
    // hold the same instance however often the functions are copied.
    struct Run {
        std::vector<std::pair<Ref<Graphic>, engine::Color>> from;
        bool started = false;
    };
    auto run = std::make_shared<Run>();
    Ref<GameObject> ref(go);
    return Tween::To<float>(
        go,
        [run, ref] {
            // The tween begins: each graphic's own start colour.
            run->from.clear();
            // The graphics are gathered once, at the start, so one added under the object later
            // isn't tinted.
            if (GameObject* o = ref.get())
                for (Graphic* g : o->GetComponentsInChildren<Graphic>(true))
                    run->from.emplace_back(g, g->color);
            return 0.0f;
        },
        [run, end, alphaOnly](const float& t) {
            for (auto& [g, start] : run->from) {
                Graphic* gr = g.get();
                // A graphic destroyed during the tween is skipped while the rest carry on.
                if (!gr) continue;
                // For a fade the target repeats the start's red, green and blue, so only alpha
                // moves: from 1 towards 0.2, halfway gives 0.6.
                engine::Color target = alphaOnly ? engine::Color(start.r, start.g, start.b, end.a) : end;
                gr->color = start + (target - start) * t;
            }
        },
        1.0f, duration);
}

}  // namespace

TweenHandle UiTween::AnchorPos(RectTransform* rt, Vector2 end, float duration) {
    return Tween::To<Vector2>(
        rt, [rt] { return rt->anchoredPosition; }, [rt](const Vector2& v) { rt->anchoredPosition = v; }, end,
        duration);
}

// Writes x alone, so it can run beside an AnchorPosY tween, whereas AnchorPos overwrites both axes
// each frame.
TweenHandle UiTween::AnchorPosX(RectTransform* rt, float end, float duration) {
    return Tween::To<float>(
        rt, [rt] { return rt->anchoredPosition.x; }, [rt](const float& v) { rt->anchoredPosition.x = v; },
        end, duration);
}

TweenHandle UiTween::AnchorPosY(RectTransform* rt, float end, float duration) {
    return Tween::To<float>(
        rt, [rt] { return rt->anchoredPosition.y; }, [rt](const float& v) { rt->anchoredPosition.y = v; },
        end, duration);
}

TweenHandle UiTween::SizeDelta(RectTransform* rt, Vector2 end, float duration) {
    return Tween::To<Vector2>(
        rt, [rt] { return rt->sizeDelta; }, [rt](const Vector2& v) { rt->sizeDelta = v; }, end, duration);
}

TweenHandle UiTween::Color(Graphic* g, const engine::Color& end, float duration) {
    return Tween::To<engine::Color>(
        g, [g] { return g->color; }, [g](const engine::Color& c) { g->color = c; }, end, duration);
}

TweenHandle UiTween::Fade(Graphic* g, float alpha, float duration) {
    return Tween::To<float>(
        g, [g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, alpha, duration);
}

TweenHandle UiTween::Color(GameObject* go, const engine::Color& end, float duration) {
    return AllGraphics(go, end, false, duration);
}

// The zeros are fillers: with alphaOnly set, only the alpha of this colour is used.
TweenHandle UiTween::Fade(GameObject* go, float alpha, float duration) {
    return AllGraphics(go, engine::Color(0, 0, 0, alpha), true, duration);
}

}  // namespace engine
