/*
 * Measures and places rect transforms for rows, columns, grids and size fitters. A rebuild walks
 * from a root downwards: a fitter sizes the object, its group then places the children inside that
 * size, and the walk goes on into the children. Groups ask LayoutUtility for child sizes, and
 * LayoutUtility asks a child's own group, so measuring recurses down the tree before placing does.
 * Results are written to the anchors, size and position of the children, and later measurements
 * read them back through rect(). The axis argument is 0 for width and 1 for height throughout.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Inactive objects, children without a rect transform and those told to ignore layout take no
// room; sizing and placing share this list so that they agree.
std::vector<RectTransform*> LayoutChildren(RectTransform& self) {
    std::vector<RectTransform*> out;
    for (Transform* t : self.children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt || !rt->gameObject()->activeSelf()) continue;
        if (auto* le = rt->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

LayoutGroup* GroupOf(RectTransform& rt) {
    auto* g = rt.GetComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}

float Pad(const Padding& p, int axis) {
    return axis == 0 ? static_cast<float>(p.left + p.right) : static_cast<float>(p.top + p.bottom);
}

// Reads the anchor as a cell of a 3 by 3 table, giving 0, 0.5 or 1: value 5 is 5 % 3 = 2, so 1
// across, and 5 / 3 = 1, so 0.5 down.
float Align(TextAnchor a, int axis) {
    int v = static_cast<int>(a);
    return axis == 0 ? (v % 3) * 0.5f : (v / 3) * 0.5f;
}

// Places `child` with its upper left at (x, y) below the parent's upper left, w x h in size.
void Place(RectTransform& child, float x, float y, float w, float h) {
    // With both anchors on the parent's upper left, sizeDelta is the size itself. The position is
    // the pivot's, with y up: a 100 x 40 child at (10, 20) with a centre pivot gets (60, -40).
    child.anchorMin = child.anchorMax = Vector2(0, 1);
    child.sizeDelta = Vector2(w, h);
    child.anchoredPosition = Vector2(x + child.pivot.x * w, -(y + (1 - child.pivot.y) * h));
}

}  // namespace

float LayoutUtility::GetMinSize(RectTransform& rt, int axis) {
    if (auto* le = rt.GetComponent<LayoutElement>(); le && le->enabled()) {
        float v = axis == 0 ? le->minWidth : le->minHeight;
        if (v >= 0) return v;
    }
    if (LayoutGroup* g = GroupOf(rt)) return g->Minimum(rt, axis);
    return 0;
}

float LayoutUtility::GetPreferredSize(RectTransform& rt, int axis) {
    float own = 0;
    // The first of group, text and image that applies decides; a group on an object with a
    // background image is measured by its children.
    if (LayoutGroup* g = GroupOf(rt))
        own = g->Preferred(rt, axis);
    else if (auto* t = rt.GetComponent<Text>(); t && t->enabled())
        own = axis == 0 ? t->PreferredSize().x : t->PreferredSize().y;
    else if (auto* im = rt.GetComponent<Image>(); im && im->enabled() && im->sprite)
        own = static_cast<float>(axis == 0 ? im->sprite->width() : im->sprite->height());
    if (auto* le = rt.GetComponent<LayoutElement>(); le && le->enabled()) {
        float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
        if (v >= 0) own = v;
    }
    return std::max(own, GetMinSize(rt, axis));
}

float LayoutUtility::GetFlexibleSize(RectTransform& rt, int axis) {
    if (auto* le = rt.GetComponent<LayoutElement>(); le && le->enabled()) {
        float v = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        if (v >= 0) return v;
    }
    return 0;
}

// --- rows and columns

float HorizontalOrVerticalLayoutGroup::Sum(RectTransform& self, int axis, bool minimum) {
    auto kids = LayoutChildren(self);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float total = 0;
    for (RectTransform* c : kids) {
        float s = control ? (minimum ? LayoutUtility::GetMinSize(*c, axis)
                                     : LayoutUtility::GetPreferredSize(*c, axis))
                          : (axis == 0 ? c->rect().width : c->rect().height);
        // Sizes add up along the main axis, and the largest counts across it: children of 30, 50
        // and 20 with spacing 5 and padding 20 in total make 130 along the main axis.
        total = axis == m_main ? total + s : std::max(total, s);
    }
    if (axis == m_main && kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
    return total + Pad(padding, axis);
}

float HorizontalOrVerticalLayoutGroup::Preferred(RectTransform& self, int axis) {
    return Sum(self, axis, false);
}

float HorizontalOrVerticalLayoutGroup::Minimum(RectTransform& self, int axis) {
    return Sum(self, axis, true);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(RectTransform& self) {
    auto kids = LayoutChildren(self);
    // Also keeps n - 1 below from wrapping round, as n is unsigned.
    if (kids.empty()) return;
    Rect r = self.rect();
    int cross = 1 - m_main;
    float size[2] = {r.width - Pad(padding, 0), r.height - Pad(padding, 1)};
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    // Main axis: minimum to preferred while space is short, then the rest by flexible weight.
    size_t n = kids.size();
    std::vector<float> mins(n), prefs(n), flex(n), out(n);
    float sumMin = 0, sumPref = 0, sumFlex = 0;
    for (size_t i = 0; i < n; ++i) {
        RectTransform& c = *kids[i];
        // A child whose size isn't controlled keeps its current one as both minimum and preferred,
        // so it neither shrinks nor stretches.
        float current = m_main == 0 ? c.rect().width : c.rect().height;
        mins[i] = control[m_main] ? LayoutUtility::GetMinSize(c, m_main) : current;
        prefs[i] = control[m_main] ? LayoutUtility::GetPreferredSize(c, m_main) : current;
        flex[i] = control[m_main] ? LayoutUtility::GetFlexibleSize(c, m_main) : 0;
        // Forced expansion gives a weight of at least 1, so children without a flexible size share
        // the surplus too.
        if (expand[m_main] && control[m_main]) flex[i] = std::max(flex[i], 1.0f);
        sumMin += mins[i];
        sumPref += prefs[i];
        sumFlex += flex[i];
    }
    float avail = size[m_main] - spacing * static_cast<float>(n - 1);
    float used = 0;
    for (size_t i = 0; i < n; ++i) {
        if (avail <= sumPref) {
            // t is how far the children grow from minimum to preferred: minimums 50 and 50,
            // preferred 100 and 200, and 200 available give 0.5, so 75 and 125. Below the summed
            // minimums t is 0 and the row overflows; equal sums would divide by zero, hence the 1.
            float t = sumPref > sumMin ? std::clamp((avail - sumMin) / (sumPref - sumMin), 0.0f, 1.0f) : 1.0f;
            out[i] = mins[i] + (prefs[i] - mins[i]) * t;
        } else {
            // With 400 available instead and weights of 1 each, the 100 left over is split evenly,
            // giving 150 and 250. Without weights it stays free.
            out[i] = prefs[i] + (sumFlex > 0 ? (avail - sumPref) * flex[i] / sumFlex : 0);
        }
        used += out[i];
    }
    used += spacing * static_cast<float>(n - 1);
    // Space that no child took shifts the whole run by the alignment; an overflowing run starts at
    // the padding.
    float pos = (m_main == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top)) +
                std::max(0.0f, size[m_main] - used) * Align(childAlignment, m_main);
    for (size_t i = 0; i < n; ++i) {
        RectTransform& c = *kids[i];
        float crossSize;
        if (control[cross]) {
            float pref = LayoutUtility::GetPreferredSize(c, cross);
            bool grows = expand[cross] || LayoutUtility::GetFlexibleSize(c, cross) > 0;
            // A child that doesn't grow gets its preferred size cut to the room, but the next line
            // lets its minimum exceed the room.
            crossSize = grows ? size[cross] : std::min(pref, size[cross]);
            crossSize = std::max(crossSize, LayoutUtility::GetMinSize(c, cross));
        } else {
            crossSize = cross == 0 ? c.rect().width : c.rect().height;
        }
        float crossPos = (cross == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top)) +
                         (size[cross] - crossSize) * Align(childAlignment, cross);
        if (m_main == 0)
            Place(c, pos, crossPos, out[i], crossSize);
        else
            Place(c, crossPos, pos, crossSize, out[i]);
        pos += out[i] + spacing;
    }
}

// --- grid

int GridLayoutGroup::Columns(RectTransform& self, int count) {
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    if (constraint == Constraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        return std::max(1, (count + rows - 1) / rows);
    }
    // One spacing is added since n cells have only n - 1 gaps: a width of 320 with cells of 100
    // and spacing 10 gives 330 / 110 = 3. The small addition keeps rounding error from losing a
    // column that just fits.
    float w = self.rect().width - Pad(padding, 0) + spacing.x;
    float cell = cellSize.x + spacing.x;
    return cell > 0 ? std::max(1, static_cast<int>(std::floor((w + 0.001f) / cell))) : 1;
}

float GridLayoutGroup::Preferred(RectTransform& self, int axis) {
    int count = static_cast<int>(LayoutChildren(self).size());
    // Columns beyond the child count aren't counted, and at least one is kept so that the row
    // division can't be by zero.
    int cols = std::min(Columns(self, count), std::max(count, 1));
    int rows = count > 0 ? (count + cols - 1) / cols : 0;
    if (axis == 0) return Pad(padding, 0) + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
    return Pad(padding, 1) + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::SetLayout(RectTransform& self) {
    auto kids = LayoutChildren(self);
    int count = static_cast<int>(kids.size());
    if (!count) return;
    int cols = Columns(self, count);
    int usedCols = std::min(cols, count);
    int rows = (count + cols - 1) / cols;
    Rect r = self.rect();
    float w = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    float h = rows * cellSize.y + (rows - 1) * spacing.y;
    float x0 = padding.left + std::max(0.0f, r.width - Pad(padding, 0) - w) * Align(childAlignment, 0);
    float y0 = padding.top + std::max(0.0f, r.height - Pad(padding, 1) - h) * Align(childAlignment, 1);
    for (int i = 0; i < count; ++i)
        Place(*kids[static_cast<size_t>(i)], x0 + (i % cols) * (cellSize.x + spacing.x),
              y0 + static_cast<float>(i / cols) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
}

// --- rebuild

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root || !root->gameObject()->activeSelf()) return;
    if (auto* f = root->GetComponent<ContentSizeFitter>(); f && f->enabled()) {
        // Width comes first because a flexible grid's row count, and so its height, depends on the
        // width just set.
        for (int axis = 0; axis < 2; ++axis) {
            auto mode = axis == 0 ? f->horizontalFit : f->verticalFit;
            if (mode == ContentSizeFitter::FitMode::Unconstrained) continue;
            float s = mode == ContentSizeFitter::FitMode::MinSize
                          ? LayoutUtility::GetMinSize(*root, axis)
                          : LayoutUtility::GetPreferredSize(*root, axis);
            root->SetSizeWithCurrentAnchors(axis, s);
        }
    }
    // Must follow the fitter, as it divides the size set there, and precede the children, whose
    // own groups need the sizes given here.
    if (LayoutGroup* g = GroupOf(*root)) g->SetLayout(*root);
    for (Transform* t : root->children())
        if (auto* rt = dynamic_cast<RectTransform*>(t)) ForceRebuildLayoutImmediate(rt);
}

// Padding as [left, right, top, bottom].
template <>
struct FieldCodec<Padding> {
    // Fractions are cut off toward zero, and p keeps its value when four floats can't be read.
    static void Read(const Json& j, Padding& p, LoadContext&) {
        float f[4];
        if (detail::ReadFloats(j, f, 4))
            p = Padding{static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]),
                        static_cast<int>(f[3])};
    }
    static Json Write(const Padding& p, SaveContext&) {
        return Json::array({p.left, p.right, p.top, p.bottom});
    }
};

namespace {

template <typename G>
std::vector<FieldInfo> GroupFields(std::vector<FieldInfo> more) {
    // Naming an inherited member through G still gives a pointer of the base class type; the cast
    // makes it one of G.
    std::vector<FieldInfo> f{Field("padding", static_cast<Padding G::*>(&G::padding)),
                             Field("childAlignment", static_cast<TextAnchor G::*>(&G::childAlignment))};
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

template <typename G>
std::vector<FieldInfo> RowFields() {
    using H = HorizontalOrVerticalLayoutGroup;
    return GroupFields<G>({
        Field("spacing", static_cast<float H::*>(&H::spacing)),
        Field("childControlWidth", static_cast<bool H::*>(&H::childControlWidth)),
        Field("childControlHeight", static_cast<bool H::*>(&H::childControlHeight)),
        Field("childForceExpandWidth", static_cast<bool H::*>(&H::childForceExpandWidth)),
        Field("childForceExpandHeight", static_cast<bool H::*>(&H::childForceExpandHeight)),
    });
}

}  // namespace

// clang-format off
static ComponentType<LayoutElement> kLayoutElementType("LayoutElement", {
    Field("ignoreLayout", &LayoutElement::ignoreLayout),
    Field("minWidth", &LayoutElement::minWidth),
    Field("minHeight", &LayoutElement::minHeight),
    Field("preferredWidth", &LayoutElement::preferredWidth),
    Field("preferredHeight", &LayoutElement::preferredHeight),
    Field("flexibleWidth", &LayoutElement::flexibleWidth),
    Field("flexibleHeight", &LayoutElement::flexibleHeight),
});
static ComponentType<HorizontalLayoutGroup> kHorizontalLayoutGroupType("HorizontalLayoutGroup",
                                                                       RowFields<HorizontalLayoutGroup>());
static ComponentType<VerticalLayoutGroup> kVerticalLayoutGroupType("VerticalLayoutGroup",
                                                                   RowFields<VerticalLayoutGroup>());
static ComponentType<GridLayoutGroup> kGridLayoutGroupType("GridLayoutGroup", GroupFields<GridLayoutGroup>({
    Field("cellSize", &GridLayoutGroup::cellSize),
    Field("spacing", &GridLayoutGroup::spacing),
    Field("constraint", &GridLayoutGroup::constraint),
    Field("constraintCount", &GridLayoutGroup::constraintCount),
}));
static ComponentType<ContentSizeFitter> kContentSizeFitterType("ContentSizeFitter", {
    Field("horizontalFit", &ContentSizeFitter::horizontalFit),
    Field("verticalFit", &ContentSizeFitter::verticalFit),
});
// clang-format on

}  // namespace engine
