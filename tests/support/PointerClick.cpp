/*
 * Works out what a press at a screen point would hit and whether that is the widget a test means.
 * WidgetPoint turns a widget and a fraction into a point, PressTarget finds the handler there, and
 * PressReaches joins the two and words the failure with PathOf.
 */
#include "tests/support/PointerClick.h"

#include <fmt/format.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

std::string PathOf(const engine::GameObject* go) {
    if (!go) return "nothing";
    std::vector<std::string> names;
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        names.push_back(t->gameObject()->name);
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
    return out;
}

// Gives (0, 0) for a null widget or one without a rect, which a caller cannot tell from a real
// corner point; PressReaches rules out both cases beforehand.
engine::Vector2 WidgetPoint(engine::GameObject* widget, engine::Vector2 at) {
    if (!widget) return {};
    engine::CanvasSystem::UpdateCanvases();
    auto* rt = dynamic_cast<engine::RectTransform*>(widget->transform());
    if (!rt) return {};
    const engine::Rect r = rt->WorldRect();
    // A rect at (100, 50) of 200 by 40 gives (200, 70) for the fraction (0.5, 0.5).
    return {r.x + r.width * at.x, r.y + r.height * at.y};
}

engine::GameObject* PressTarget(engine::Vector2 screen) {
    // The same picture of the canvases as the event system takes before it handles a press.
    engine::CanvasSystem::UpdateCanvases();
    engine::CanvasSystem::CollectDrawOrder();
    const auto hits = engine::EventSystem::RaycastAll(screen);
    if (hits.empty()) return nullptr;
    // Only the top-most hit counts, so a cover with no handler of its own still blocks the widget
    // beneath it.
    engine::GameObject* top = hits[0]->gameObject();
    // A press handler wins over a click handler, even if the click handler is nearer to the hit
    // object.
    if (auto* press = engine::FindHandler<engine::IPointerDownHandler>(top)) return press;
    return engine::FindHandler<engine::IPointerClickHandler>(top);
}

::testing::AssertionResult PressReaches(engine::GameObject* widget, engine::Vector2 at) {
    if (!widget) return ::testing::AssertionFailure() << "no widget to press";
    const std::string name = PathOf(widget);
    if (!widget->activeInHierarchy()) return ::testing::AssertionFailure() << name << " is not shown";
    if (!engine::EventSystem::current())
        return ::testing::AssertionFailure()
               << "no active event system: a press on " << name << " reaches nothing";
    if (!dynamic_cast<engine::RectTransform*>(widget->transform()))
        return ::testing::AssertionFailure() << name << " is no widget (it has no rect)";
    const engine::Vector2 p = WidgetPoint(widget, at);
    engine::GameObject* target = PressTarget(p);
    if (target == widget) return ::testing::AssertionSuccess();
    // Cast again only to name the top-most object in the message; PressTarget has just brought the
    // canvases up to date.
    const auto hits = engine::EventSystem::RaycastAll(p);
    const std::string where = fmt::format("({:.0f}, {:.0f})", p.x, p.y);
    if (!target)
        return ::testing::AssertionFailure()
               << "a press on " << name << " at " << where << " reaches no handler (top-most target: "
               << (hits.empty() ? std::string("none") : PathOf(hits[0]->gameObject())) << ")";
    return ::testing::AssertionFailure()
           << "a press on " << name << " at " << where << " reaches " << PathOf(target) << " instead";
}

}  // namespace testsupport
