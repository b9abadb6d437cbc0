// Registers the UI widgets with the component registry so scenes and templates can name them.
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {

// Reads and writes the four components as [x, y, z, w], so Read and Write must keep the same order
// for a saved value to come back unchanged.
template <>
struct FieldCodec<Vector4> {
    static void Read(const Json& j, Vector4& v, LoadContext&) {
        float f[4];
        // The array is left uninitialised and is used only when ReadFloats reports success;
        // otherwise v keeps the value it had before the read, usually the component's default.
        if (detail::ReadFloats(j, f, 4)) v = Vector4(f[0], f[1], f[2], f[3]);
    }
    static Json Write(const Vector4& v, SaveContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// Stored as position and size, [x, y, width, height], not as two corners: [10, 20, 100, 50] is a
// rect 100 wide and 50 high placed at 10, 20. A failed read leaves the rect as it was.
template <>
struct FieldCodec<Rect> {
    static void Read(const Json& j, Rect& r, LoadContext&) {
        float f[4];
        if (detail::ReadFloats(j, f, 4)) r = Rect(f[0], f[1], f[2], f[3]);
    }
    static Json Write(const Rect& r, SaveContext&) { return Json::array({r.x, r.y, r.width, r.height}); }
};

// Padding as [left, right, top, bottom].
template <>
struct FieldCodec<Padding> {
    static void Read(const Json& j, Padding& p, LoadContext&) {
        float f[4];
        // The numbers pass through float and the casts drop any fraction towards zero, so 4.7
        // becomes 4 and -4.7 becomes -4. Write emits integers, so a saved padding normally reloads
        // as the same numbers.
        if (detail::ReadFloats(j, f, 4))
            p = Padding{static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]),
                        static_cast<int>(f[3])};
    }
    static Json Write(const Padding& p, SaveContext&) {
        return Json::array({p.left, p.right, p.top, p.bottom});
    }
};

// A colour block as {"normalColor": [r, g, b, a], ..., "colorMultiplier": 1}; missing keys keep theirs.
template <>
struct FieldCodec<ColorBlock> {
    static void Read(const Json& j, ColorBlock& b, LoadContext& ctx) {
        // Anything but an object leaves the whole block untouched.
        if (!j.is_object()) return;
        // A key that is present goes to the Color codec with the current colour as its
        // destination; an absent key never reaches the codec. A template can therefore override
        // just pressedColor and keep the other three colours.
        auto color = [&](const char* key, Color& c) {
            if (auto it = j.find(key); it != j.end()) FieldCodec<Color>::Read(*it, c, ctx);
        };
        color("normalColor", b.normalColor);
        color("highlightedColor", b.highlightedColor);
        color("pressedColor", b.pressedColor);
        color("disabledColor", b.disabledColor);
        // A multiplier that isn't a number is ignored in the same way as a missing one, because
        // get<float> would throw on a string or an object.
        if (auto it = j.find("colorMultiplier"); it != j.end() && it->is_number())
            b.colorMultiplier = it->get<float>();
    }
    // Writes all five keys whatever their values, each colour through the same codec that Read
    // uses. A key added here needs its counterpart in Read, or it is saved but never restored.
    static Json Write(const ColorBlock& b, SaveContext& ctx) {
        return {{"normalColor", FieldCodec<Color>::Write(b.normalColor, ctx)},
                {"highlightedColor", FieldCodec<Color>::Write(b.highlightedColor, ctx)},
                {"pressedColor", FieldCodec<Color>::Write(b.pressedColor, ctx)},
                {"disabledColor", FieldCodec<Color>::Write(b.disabledColor, ctx)},
                {"colorMultiplier", b.colorMultiplier}};
    }
};

namespace {

// Puts the two shared graphic fields ahead of the widget's own. A pointer to an inherited member
// such as &Image::color has the base class in its type, so the cast converts it to Color Image::*
// and Field sees the concrete widget. Image adds 8 fields and so ends up with 10.
template <typename G>
std::vector<FieldInfo> GraphicFields(std::vector<FieldInfo> more) {
    std::vector<FieldInfo> f{Field("color", static_cast<Color G::*>(&G::color)),
                             Field("raycastTarget", static_cast<bool G::*>(&G::raycastTarget))};
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

// Does for layout groups what GraphicFields does for graphics: padding and childAlignment come
// first, retyped on G, then the fields in `more`.
template <typename G>
std::vector<FieldInfo> GroupFields(std::vector<FieldInfo> more) {
    std::vector<FieldInfo> f{Field("padding", static_cast<Padding G::*>(&G::padding)),
                             Field("childAlignment", static_cast<TextAnchor G::*>(&G::childAlignment))};
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

// The field list shared by the row and column groups, 7 entries in all: 2 from GroupFields and the
// 5 below.
template <typename G>
std::vector<FieldInfo> RowFields() {
    using H = HorizontalOrVerticalLayoutGroup;
    // These five pointers stay typed on the shared base H, whereas GroupFields types its own two
    // on the concrete class G.
    return GroupFields<G>({
        Field("spacing", static_cast<float H::*>(&H::spacing)),
        Field("childControlWidth", static_cast<bool H::*>(&H::childControlWidth)),
        Field("childControlHeight", static_cast<bool H::*>(&H::childControlHeight)),
        Field("childForceExpandWidth", static_cast<bool H::*>(&H::childForceExpandWidth)),
        Field("childForceExpandHeight", static_cast<bool H::*>(&H::childForceExpandHeight)),
    });
}

// Puts interactable, targetGraphic and colors ahead of the widget's own fields, with the casts
// retyping inherited members on S. The colors entry relies on the ColorBlock codec above.
template <typename S>
std::vector<FieldInfo> SelectableFields(std::vector<FieldInfo> more) {
    std::vector<FieldInfo> f{Field("interactable", static_cast<bool S::*>(&S::interactable)),
                             Field("targetGraphic", static_cast<Ref<Graphic> S::*>(&S::targetGraphic)),
                             Field("colors", static_cast<ColorBlock S::*>(&S::colors))};
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

}  // namespace

// clang-format off
static ComponentType<RectTransform> kRectTransformType("RectTransform", {
    Field("anchorMin", &RectTransform::anchorMin),
    Field("anchorMax", &RectTransform::anchorMax),
    Field("anchoredPosition", &RectTransform::anchoredPosition),
    Field("sizeDelta", &RectTransform::sizeDelta),
    Field("pivot", &RectTransform::pivot),
});
// Like the other registrations here, this is a static object whose constructor runs during static
// initialisation. The strings are separate from the member names: renaming a member in C++ doesn't
// alter the data, but changing a string does.
static ComponentType<Canvas> kCanvasType("Canvas", {
    Field("scaleFactor", &Canvas::scaleFactor),
    Field("sortingOrder", &Canvas::sortingOrder),
    Field("overrideSorting", &Canvas::overrideSorting),
});
// This scaleFactor belongs to the scaler and is a separate value from the canvas's field of the
// same name.
static ComponentType<CanvasScaler> kCanvasScalerType("CanvasScaler", {
    Field("uiScaleMode", &CanvasScaler::uiScaleMode),
    Field("scaleFactor", &CanvasScaler::scaleFactor),
    Field("referenceResolution", &CanvasScaler::referenceResolution),
    Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight),
});
// Registered by name alone: it can be named in data but lists no fields of its own.
static ComponentType<RectMask2D> kRectMask2DType("RectMask2D");
// The image's own fields follow the shared color and raycastTarget.
static ComponentType<Image> kImageType("Image", GraphicFields<Image>({
    Field("sprite", &Image::sprite),
    Field("spriteRect", &Image::spriteRect),
    Field("imageType", &Image::type),  // "type" names the component
    Field("border", &Image::border),
    Field("fillCenter", &Image::fillCenter),
    Field("fillMethod", &Image::fillMethod),
    Field("fillOrigin", &Image::fillOrigin),
    Field("fillAmount", &Image::fillAmount),
}));
static ComponentType<RawImage> kRawImageType("RawImage", GraphicFields<RawImage>({
    Field("texture", &RawImage::texture),
    Field("uvRect", &RawImage::uvRect),
}));
// The text's colour isn't listed here because GraphicFields supplies it, which makes 13 fields
// with the 11 below.
static ComponentType<Text> kTextType("Text", GraphicFields<Text>({
    Field("text", &Text::text),
    Field("font", &Text::font),
    Field("fontSize", &Text::fontSize),
    Field("fontStyle", &Text::fontStyle),
    Field("alignment", &Text::alignment),
    Field("supportRichText", &Text::supportRichText),
    Field("horizontalOverflow", &Text::horizontalOverflow),
    Field("verticalOverflow", &Text::verticalOverflow),
    Field("resizeTextForBestFit", &Text::resizeTextForBestFit),
    Field("resizeTextMinSize", &Text::resizeTextMinSize),
    Field("resizeTextMaxSize", &Text::resizeTextMaxSize),
}));
static ComponentType<EventSystem> kEventSystemType("EventSystem", {
    Field("pixelDragThreshold", &EventSystem::pixelDragThreshold),
});
static ComponentType<GraphicRaycaster> kGraphicRaycasterType("GraphicRaycaster");
// An empty list still gives the button the three selectable fields; its click listeners aren't
// among them.
static ComponentType<Button> kButtonType("Button", SelectableFields<Button>({}));
// "graphic" is the toggle's own reference and is distinct from the "targetGraphic" that
// SelectableFields adds.
static ComponentType<Toggle> kToggleType("Toggle", SelectableFields<Toggle>({
    Field("isOn", &Toggle::isOn),
    Field("graphic", &Toggle::graphic),
}));
static ComponentType<Slider> kSliderType("Slider", SelectableFields<Slider>({
    Field("value", &Slider::value),
    Field("minValue", &Slider::minValue),
    Field("maxValue", &Slider::maxValue),
    Field("wholeNumbers", &Slider::wholeNumbers),
    Field("fillRect", &Slider::fillRect),
    Field("handleRect", &Slider::handleRect),
}));
// "text" is the field's content, while "textComponent" and "placeholder" are separate entries
// beside it.
static ComponentType<InputField> kInputFieldType("InputField", SelectableFields<InputField>({
    Field("text", &InputField::text),
    Field("characterLimit", &InputField::characterLimit),
    Field("contentType", &InputField::contentType),
    Field("readOnly", &InputField::readOnly),
    Field("textComponent", &InputField::textComponent),
    Field("placeholder", &InputField::placeholder),
}));
static ComponentType<Scrollbar> kScrollbarType("Scrollbar", SelectableFields<Scrollbar>({
    Field("handleRect", &Scrollbar::handleRect),
    Field("direction", &Scrollbar::direction),
    Field("value", &Scrollbar::value),
    Field("size", &Scrollbar::size),
}));
// Takes a plain list rather than SelectableFields, so a scroll view has no interactable,
// targetGraphic or colors keys. "horizontal" and "vertical" are separate from the two scrollbar
// entries.
static ComponentType<ScrollRect> kScrollRectType("ScrollRect", {
    Field("content", &ScrollRect::content),
    Field("viewport", &ScrollRect::viewport),
    Field("horizontal", &ScrollRect::horizontal),
    Field("vertical", &ScrollRect::vertical),
    Field("movementType", &ScrollRect::movementType),
    Field("elasticity", &ScrollRect::elasticity),
    Field("inertia", &ScrollRect::inertia),
    Field("decelerationRate", &ScrollRect::decelerationRate),
    Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar),
    Field("verticalScrollbar", &ScrollRect::verticalScrollbar),
});
static ComponentType<LayoutElement> kLayoutElementType("LayoutElement", {
    Field("ignoreLayout", &LayoutElement::ignoreLayout),
    Field("minWidth", &LayoutElement::minWidth),
    Field("minHeight", &LayoutElement::minHeight),
    Field("preferredWidth", &LayoutElement::preferredWidth),
    Field("preferredHeight", &LayoutElement::preferredHeight),
    Field("flexibleWidth", &LayoutElement::flexibleWidth),
    Field("flexibleHeight", &LayoutElement::flexibleHeight),
});
// The horizontal and vertical groups take identical keys, so in data they differ only by component
// name, and a field added to RowFields reaches both.
static ComponentType<HorizontalLayoutGroup> kHorizontalLayoutGroupType("HorizontalLayoutGroup",
                                                                       RowFields<HorizontalLayoutGroup>());
static ComponentType<VerticalLayoutGroup> kVerticalLayoutGroupType("VerticalLayoutGroup",
                                                                   RowFields<VerticalLayoutGroup>());
// Uses GroupFields directly instead of RowFields because the grid has its own spacing member and
// none of the child control or expand fields. With padding and childAlignment it has 6 fields.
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
// Three selectable fields plus these four; the list of options isn't among the registered fields.
static ComponentType<Dropdown> kDropdownType("Dropdown", SelectableFields<Dropdown>({
    Field("templateRect", &Dropdown::templateRect),
    Field("captionText", &Dropdown::captionText),
    Field("itemText", &Dropdown::itemText),
    Field("value", &Dropdown::value),
}));
// clang-format on

}  // namespace engine
