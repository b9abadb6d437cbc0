/*
 * Draws a line as an image stretched and turned between two transforms. Create builds the objects
 * and places them once; after that UpdateLine recomputes position, angle and length from wherever
 * the two ends are now. Create does not register the line, so a caller that wants it to follow its
 * ends passes it to AddToList, and UpdateList then refreshes the shared `lolist`. SetLineData and
 * the two dot setters restyle a line that already exists.
 */
#include "inventory/UILine.h"

#include <fmt/format.h>

#include <cmath>

#include "core/Main.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// Null means that no list exists yet; Awake and AddToList create it on demand.
std::unique_ptr<std::vector<std::shared_ptr<GameClass::LineObject>>> UILine::lolist;

static engine::ComponentType<UILine> kUILineType("UILine");

namespace {

engine::RectTransform* RectOf(const Ref<Transform>& t) {
    return dynamic_cast<engine::RectTransform*>(t.get());
}

// The dot is a child of the line, anchored at its left end (0) or right end (1) and halfway up. It
// therefore follows when the line is stretched or turned, without any position of its own. `tex`
// may be null, as in Awake, which leaves only the colour.
Ref<GameObject> MakeDot(const std::shared_ptr<GameClass::LineObject>& lo, const char* prefix, float anchorX,
                        std::shared_ptr<engine::Texture2D> tex, int size, Color c) {
    GameObject* dot = GameObject::Create("dot");
    dot->name = fmt::format("{}{}", prefix, dot->GetInstanceID());
    auto* rt = dot->AddComponent<engine::RectTransform>();
    rt->SetParent(lo->go->transform(), false);
    rt->anchorMin = rt->anchorMax = Vector2(anchorX, 0.5f);
    rt->pivot = Vector2(0.5f, 0.5f);
    rt->anchoredPosition = Vector2(0, 0);
    rt->sizeDelta = Vector2(static_cast<float>(size), static_cast<float>(size));
    dot->layer = lo->go->layer;
    auto* img = dot->AddComponent<engine::Image>();
    img->sprite = std::move(tex);
    img->color = c;
    // Lines and dots take no pointer hits, so the widgets beneath them stay clickable.
    img->raycastTarget = false;
    return dot;
}

}  // namespace

void UILine::ResetStatic() {
    // Only drops the list; unlike ClearList it does not destroy the lines' objects.
    lolist.reset();
}

void UILine::Awake() {
    if (!lolist) lolist = std::make_unique<std::vector<std::shared_ptr<LineObject>>>();
    GameObject* name = GameObject::Find("CanvasMenu/Profile/Playername");
    GameObject* hint = GameObject::Find("CanvasMenu/Profile/Hint");
    // Without the profile widgets or the menu canvas there is nothing to join, and the component
    // stays idle apart from refreshing the list.
    if (!name || !hint || !Main::goCanvasMenu) return;
    Transform* canvas = Main::goCanvasMenu->transform();
    auto demo = Create(name->transform(), hint->transform(), true, true, canvas);
    SetLineData(demo, 5, Color(0, 1, 1, 1));
    SetLineStart(demo, nullptr, 8, Color(0, 1, 0, 1));
    SetLineEnd(demo, nullptr, 16, Color(1, 0.92f, 0.016f, 1));
    AddToList(demo);
    if (GameObject* test = GameObject::Find("testobject")) {
        // This start is a world point, hence the false flag, while the end is still a widget.
        auto red = Create(test->transform(), hint->transform(), false, true, canvas);
        SetLineData(red, 5, Color(1, 0, 0, 1));
        AddToList(red);
    }
}

void UILine::Update() {
    UpdateList();
}

std::shared_ptr<GameClass::LineObject> UILine::Create(Transform* trStart, Transform* trEnd,
                                                      bool useCanvasStart, bool useCanvasEnd,
                                                      Transform* parent) {
    auto lo = std::make_shared<LineObject>();
    GameObject* go = GameObject::Create("line");
    go->name = fmt::format("Line_{}", go->GetInstanceID());
    auto* rt = go->AddComponent<engine::RectTransform>();
    if (parent) {
        rt->SetParent(parent, false);
        go->layer = parent->gameObject()->layer;
    }
    // Placed from the parent's lower left corner, turning about its start.
    rt->anchorMin = rt->anchorMax = Vector2(0, 0);
    rt->pivot = Vector2(0, 0.5f);
    auto* img = go->AddComponent<engine::Image>();
    img->raycastTarget = false;
    lo->go = go;
    lo->rt = rt;
    lo->img = img;
    lo->trStart = trStart;
    lo->trEnd = trEnd;
    lo->cStart = useCanvasStart;
    lo->cEnd = useCanvasEnd;
    lo->height = 4;
    lo->color = Color(1, 1, 1, 1);
    img->color = lo->color;
    // Placed at once, so the line is right before the first refresh of the list.
    UpdateLine(lo);
    return lo;
}

void UILine::SetLineData(const std::shared_ptr<LineObject>& lo, int height, Color c) {
    if (!lo || !lo->go) return;
    lo->height = height;
    lo->color = c;
    if (lo->img) lo->img->color = c;
    // The new thickness reaches the rectangle only through UpdateLine, whereas the colour was set
    // directly above.
    UpdateLine(lo);
}

void UILine::SetLineStart(const std::shared_ptr<LineObject>& lo, std::shared_ptr<engine::Texture2D> tex,
                          int size, Color c) {
    if (!lo || !lo->go) return;
    lo->goDotStart = MakeDot(lo, "DotStart_", 0, std::move(tex), size, c);
}

void UILine::SetLineEnd(const std::shared_ptr<LineObject>& lo, std::shared_ptr<engine::Texture2D> tex,
                        int size, Color c) {
    if (!lo || !lo->go) return;
    lo->goDotEnd = MakeDot(lo, "DotEnd_", 1, std::move(tex), size, c);
}

float UILine::AngleBetweenVector2(Vector2 a, Vector2 b) {
    const float la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
    // A vector without length has no direction; 0 avoids the division by zero.
    if (la <= 0 || lb <= 0) return 0;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const float cosv = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
    const float deg = std::acos(cosv) * 57.29578f;
    // acos gives only 0 to 180 degrees, so the sign comes from the cross product. From (1, 0) to
    // (0, -2) the cosine is 0, giving 90, and the cross product is -2, so the result is -90.
    // Opposite vectors have a cross product of 0 and give +180.
    return a.x * b.y - a.y * b.x < 0 ? -deg : deg;
}

void UILine::AddToList(const std::shared_ptr<LineObject>& lo) {
    if (!lolist) lolist = std::make_unique<std::vector<std::shared_ptr<LineObject>>>();
    lolist->push_back(lo);
}

void UILine::ClearList() {
    if (!lolist) return;
    for (const auto& lo : *lolist) {
        if (!lo) continue;
        if (lo->goDotStart) Object::Destroy(lo->goDotStart.get());
        if (lo->goDotEnd) Object::Destroy(lo->goDotEnd.get());
        if (lo->go) Object::Destroy(lo->go.get());
    }
    // The list itself goes too; the next AddToList starts a new one.
    lolist.reset();
}

engine::Camera* UILine::ScreenCamera() {
    if (engine::Camera* cam = engine::Camera::main()) return cam;
    return Main::camMenuCamera.get();
}

void UILine::UpdateList() {
    if (!lolist) return;
    // Null entries need no test here, because UpdateLine returns on them.
    for (const auto& lo : *lolist) UpdateLine(lo);
}

void UILine::UpdateLine(const std::shared_ptr<LineObject>& lo) {
    engine::Camera* cam = ScreenCamera();
    auto* rt = lo ? RectOf(lo->rt) : nullptr;
    // If an end, the camera or the canvas is missing, the line keeps its last place and is not
    // hidden.
    if (!lo || !Main::goCanvasMenu || !cam || !lo->trStart || !lo->trEnd || !rt) return;
    auto point = [cam](Transform* t, bool canvas) {
        // A widget's position is taken as screen pixels already; only world points go through the
        // camera.
        const Vector3 p = canvas ? t->position() : cam->WorldToScreenPoint(t->position());
        return Vector2(p.x, p.y);
    };
    const Vector2 start = point(lo->trStart.get(), lo->cStart);
    const Vector2 end = point(lo->trEnd.get(), lo->cEnd);
    const Vector2 d(end.x - start.x, end.y - start.y);
    const float angle = AngleBetweenVector2(Vector2(1, 0), d);
    // Screen pixels to the parent's canvas units (the canvas spans the camera's picture).
    Vector2 origin(0, 0), scale(1, 1);
    if (auto* prt = dynamic_cast<engine::RectTransform*>(rt->parent())) {
        const engine::Rect world = prt->WorldRect();
        const engine::Rect local = prt->rect();
        origin = Vector2(world.x, world.y);
        // A parent without area keeps the scale at 1 instead of dividing by zero.
        if (world.width > 0 && world.height > 0)
            scale = Vector2(local.width / world.width, local.height / world.height);
    } else if (cam->pixelWidth() > 0 && cam->pixelHeight() > 0) {
        scale = Vector2(1, 1);
    }
    // With a parent 1920x1080 in pixels at (0, 0) and 960x540 in its own units, the scale is 0.5.
    // Ends at (400, 200) and (1000, 1000) become (200, 100) and (500, 500), and the length is
    // hypot(300, 400) = 500.
    const Vector2 s((start.x - origin.x) * scale.x, (start.y - origin.y) * scale.y);
    const Vector2 e((end.x - origin.x) * scale.x, (end.y - origin.y) * scale.y);
    const float length = std::hypot(e.x - s.x, e.y - s.y);
    // Works as a plain offset because Create anchors the line to the parent's lower left corner
    // and puts the pivot on its start.
    rt->anchoredPosition = s;
    rt->SetLocalRotation(Quaternion::Euler(0, 0, angle));
    rt->sizeDelta = Vector2(length, static_cast<float>(lo->height));
    for (const Ref<GameObject>& dot : {lo->goDotStart, lo->goDotEnd})
        if (dot)
            if (auto* drt = dot->GetComponent<engine::RectTransform>()) drt->anchoredPosition = Vector2(0, 0);
}
