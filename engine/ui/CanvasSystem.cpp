/*
 * Gathers the graphics under the root canvases into sorted batches, turns them into clipped quads
 * and hands those to the GUI renderer. Draw runs UpdateCanvases and then Collect, which walks each
 * root's tree; CollectDrawOrder does the same walk without making quads. Both refill the one
 * shared draw-order list, while only Draw refills the quad list. Placement has to come before
 * collecting, because clips are computed from world rects.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include "engine/render/GUIRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Shared by Draw and LastPaint. The reference stays good between frames, but the next Draw
// replaces the contents.
std::vector<detail::GUIQuad>& LastQuads() {
    static std::vector<detail::GUIQuad> quads;
    return quads;
}

// One unit of sorting: a root canvas, or a nested canvas that overrides sorting. seq is the order
// of discovery and settles ties between equal sorting orders.
struct Batch {
    int order = 0;
    int seq = 0;
    std::vector<detail::GUIQuad> quads;
    std::vector<CanvasSystem::Drawn> graphics;
};

std::vector<CanvasSystem::Drawn>& Order() {
    static std::vector<CanvasSystem::Drawn> order;
    return order;
}

// Cuts `q` to `clip` (GUI pixels), moving its UVs along; false when nothing is left.
bool ClipQuad(detail::GUIQuad& q, const Rect& clip) {
    // A quad spanning x 0 to 100 under a clip of 50 to 200 gives x0 50 and x1 100, so u0 is 0.5
    // and u1 is 1: the right half of the image stays.
    float x0 = std::max(q.rect.x, clip.x), x1 = std::min(q.rect.xMax(), clip.xMax());
    float y0 = std::max(q.rect.y, clip.y), y1 = std::min(q.rect.yMax(), clip.yMax());
    if (x1 <= x0 || y1 <= y0) return false;
    if (q.rect.width <= 0 || q.rect.height <= 0) return false;
    float u0 = (x0 - q.rect.x) / q.rect.width, u1 = (x1 - q.rect.x) / q.rect.width;
    // GUI y runs down, UV y up: the quad's top is uv.yMax.
    float v0 = (y0 - q.rect.y) / q.rect.height, v1 = (y1 - q.rect.y) / q.rect.height;
    Rect uv = q.uv;
    // Cutting a quarter off the top gives v0 0.25 and v1 1, so uv.y stays and the UV height
    // shrinks to 0.75, dropping the upper part of the image.
    q.uv =
        Rect(uv.x + uv.width * u0, uv.y + uv.height * (1 - v1), uv.width * (u1 - u0), uv.height * (v1 - v0));
    q.rect = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

struct Walker {
    std::vector<Batch> batches;
    int seq = 0;
    bool populate = true;

    void Walk(GameObject* go, size_t batch, const Rect* clip) {
        // Stopping here hides the whole subtree, since the children are visited further down.
        if (!go->activeSelf()) return;
        if (auto* c = go->GetComponent<Canvas>();
            c && c->enabled() && c->overrideSorting && !c->isRootCanvas()) {
            // Adding a batch can move the vector's storage, which is why batches are passed down
            // by index and not by reference.
            batches.push_back(Batch{c->sortingOrder, ++seq, {}, {}});
            batch = batches.size() - 1;
        }
        // clip may point at this local, so it has to outlive the recursion into the children
        // below.
        Rect own;
        if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled()) {
            if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
                Rect w = rt->WorldRect();
                // World y runs up and GUI y down: on a 720 pixel high screen, a mask whose top is
                // at 700 starts at GUI y 20.
                own = Rect(w.x, static_cast<float>(Screen::height()) - w.yMax(), w.width, w.height);
                if (clip) {
                    float x0 = std::max(own.x, clip->x), y0 = std::max(own.y, clip->y);
                    // Nested masks intersect. Masks that do not overlap end up with zero size
                    // instead of a negative one, and ClipQuad then drops everything under them.
                    own = Rect(x0, y0, std::max(0.0f, std::min(own.xMax(), clip->xMax()) - x0),
                               std::max(0.0f, std::min(own.yMax(), clip->yMax()) - y0));
                }
                clip = &own;
            }
        }
        // The clip is already set, so a mask also cuts graphics on its own object. They are added
        // before the children, which therefore draw on top within the same batch.
        for (auto* g : go->GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            batches[batch].graphics.push_back(CanvasSystem::Drawn{g, clip != nullptr, clip ? *clip : Rect()});
            if (!populate) continue;
            auto& out = batches[batch].quads;
            size_t first = out.size();
            g->Populate(out, g->stateTint);
            if (clip) {
                // Surviving quads are packed down in place from first, so quads of earlier
                // graphics in the batch are untouched.
                size_t keep = first;
                for (size_t i = first; i < out.size(); ++i)
                    if (ClipQuad(out[i], *clip)) out[keep++] = out[i];
                out.resize(keep);
            }
        }
        for (Transform* child : go->transform()->children()) Walk(child->gameObject(), batch, clip);
    }
};

// Parents are placed before their children. Plain transforms are passed through, so rect
// transforms below them are still reached.
void PlaceTree(Transform* t) {
    if (auto* rt = dynamic_cast<RectTransform*>(t)) rt->SyncPlacement();
    for (Transform* c : t->children()) PlaceTree(c);
}

}  // namespace

void CanvasSystem::Install(Engine& engine) {
    // Both lists are static and would otherwise carry entries over from an earlier engine.
    LastQuads().clear();
    Order().clear();
    engine.AddHook(FramePhase::Render, [] { Draw(); });
}

ComponentSet& Canvas::All() {
    static ComponentSet set;
    return set;
}

std::vector<Canvas*> CanvasSystem::RootCanvases() {
    std::vector<Canvas*> out;
    Canvas::All().ForEachLive([&](Component& c) {
        if (auto* canvas = static_cast<Canvas*>(&c); canvas->isRootCanvas()) out.push_back(canvas);
    });
    // The stable sort keeps canvases of equal sorting order in the order the set gave them.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void CanvasSystem::UpdateCanvases() {
    for (Canvas* c : RootCanvases()) {
        if (auto* scaler = c->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Handle();
        if (auto* rt = dynamic_cast<RectTransform*>(c->transform())) {
            rt->SyncPlacement();
            LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
        }
        // Runs after the layout rebuild so that the whole tree is placed from what the layout left
        // behind.
        PlaceTree(c->transform());
    }
}

const std::vector<detail::GUIQuad>& CanvasSystem::LastPaint() {
    return LastQuads();
}

namespace {

// Root A (order 0) holding a nested canvas of order 5, followed by root B (order 0), get seq 1, 2
// and 3 and are drawn A, B, nested: an overriding canvas sorts against all batches, not only
// inside its root.
Walker Collect(bool populate) {
    Walker w;
    w.populate = populate;
    for (Canvas* c : CanvasSystem::RootCanvases()) {
        w.batches.push_back(Batch{c->sortingOrder, ++w.seq, {}, {}});
        w.Walk(c->gameObject(), w.batches.size() - 1, nullptr);
    }
    std::stable_sort(w.batches.begin(), w.batches.end(), [](const Batch& a, const Batch& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    auto& order = Order();
    order.clear();
    for (auto& b : w.batches) order.insert(order.end(), b.graphics.begin(), b.graphics.end());
    return w;
}

}  // namespace

const std::vector<CanvasSystem::Drawn>& CanvasSystem::DrawOrder() {
    return Order();
}

void CanvasSystem::CollectDrawOrder() {
    // The returned walker is dropped; refilling the shared order is the point of the call.
    Collect(false);
}

void CanvasSystem::Draw() {
    UpdateCanvases();
    Walker w = Collect(true);
    auto& all = LastQuads();
    all.clear();
    for (auto& b : w.batches) all.insert(all.end(), b.quads.begin(), b.quads.end());
    render::GUIRenderer::Draw(all);
}

}  // namespace engine
