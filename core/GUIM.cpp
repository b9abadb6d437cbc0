/*
 * Draws the immediate-mode interface: text, buttons, scroll views, boxes and sliders, all scaled
 * from a 720-pixel-high layout. Init fills the palette and LoadEnd the fonts and textures, and
 * both must run before drawing shows its proper look. The drawing calls share one style object and
 * the scroll offsets, so a scroll view has to be closed by its matching End call before hit tests
 * outside it are right. ResizeCheck, run on each Update, refreshes the cached screen size and
 * tells the UI roots when the width changes.
 */
#include "core/GUIM.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/TEX.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUILayout.h"
#include "engine/gui/Utf8.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

using engine::Event;
using engine::GUI;
using engine::GUIContent;
using engine::GUILayout;
using engine::GUIStyle;
using engine::Screen;

std::array<Color, BaseColor::kCount> GUIM::colorlist;
// Shared by the text calls. SetStyle overwrites font, alignment and size each time, and the colour
// is set just before each label.
GUIStyle GUIM::guistyle;
std::array<std::shared_ptr<engine::Font>, 3> GUIM::fontlist;
int GUIM::nextelement = 0;
std::array<GUIM::TexPtr, 6> GUIM::tBar;
// offsetx and offsety hold the corner of the open scroll view, offsetx2 and offsety2 its scroll
// position. They are zero outside a view, which makes the hit tests work in plain screen
// coordinates there.
float GUIM::offsetx = 0, GUIM::offsetx2 = 0, GUIM::offsety = 0, GUIM::offsety2 = 0;
GUIM::TexPtr GUIM::tButton;
std::array<GUIM::TexPtr, 3> GUIM::tButtonPic;
float GUIM::currwidth = 0, GUIM::currheight = 0;
engine::Rect GUIM::r2;
std::string GUIM::hackControlName = "matrix";
// Thumb of the scroll view begun last, in the coordinates of its view zone; a height of 0 means
// that the content fits and no bar is drawn.
engine::Rect GUIM::rBar;
int GUIM::hover_uid = 0;
float GUIM::hover_time = 0;
engine::Rect GUIM::rScreen(0, 0, 1, 1);
// Negative means not yet known; isPad then works it out itself.
float GUIM::AspectRatio = -1;

static engine::ComponentType<GUIM> kGUIMType("GUIM");

namespace {

float ScreenHeight() {
    return static_cast<float>(Screen::height());
}

// Palette and face indices come from the callers' tables; anything else falls back to the first.
const Color& Palette(int index) {
    if (index < 0 || index >= BaseColor::kCount) index = 0;
    return GUIM::colorlist[static_cast<size_t>(index)];
}

engine::Rect Moved(const engine::Rect& r, float dx, float dy) {
    return {r.x + dx, r.y + dy, r.width, r.height};
}

}  // namespace

// LoadEnd is static, so the message handler needs nothing from this instance.
GUIM::GUIM() {
    AnswerMessage("LoadEnd", [] { LoadEnd(); });
}

void GUIM::Update() {
    ResizeCheck();
}

void GUIM::ResizeCheck() {
    // On frames with the same width the check ends here. The remembered width belongs to the
    // component, not to the static state.
    if (Screen::width() == lastwidth) return;
    struct Root {
        Ref<GameObject>* go;
        const char* name;
    };
    const Root roots[] = {{&goGUI, "GUI"}, {&goHUD, "HUD"}, {&goCore, "Core"}, {&goGUIDEV, "GUIDEV"}};
    // A root that was found is kept; one that is still missing is searched for again at the next
    // width change.
    for (const auto& r : roots)
        if (!*r.go) *r.go = Ref<GameObject>(GameObject::Find(r.name));
    lastwidth = Screen::width();
    for (const auto& r : roots)
        if (*r.go) (*r.go)->BroadcastMessage("OnResize");
    // These values are refreshed after the OnResize messages have been sent, so code that runs
    // during the broadcast should take the size from Screen.
    currwidth = static_cast<float>(Screen::width());
    currheight = static_cast<float>(Screen::height());
    AspectRatio = currwidth / currheight;
    rScreen.width = currwidth;
    rScreen.height = currheight;
}

// ---- scale ----

float GUIM::YRES(float val) {
    // Turns a length of the 720-high layout into pixels: at a height of 1080, 17 becomes 25.5.
    return ScreenHeight() / 720.0f * val;
}

float GUIM::RESY(float val) {
    // The inverse of YRES: at a height of 1080, 25.5 pixels are 17 layout units.
    return val / (ScreenHeight() / 720.0f);
}

bool GUIM::isPad() {
    if (AspectRatio < 0) AspectRatio = static_cast<float>(Screen::width()) / ScreenHeight();
    // A 4:3 screen has a ratio of about 1.33 and counts as a pad; 16:10 with 1.6 does not. A ratio
    // worked out here is kept until ResizeCheck replaces it.
    return AspectRatio < 1.35f;
}

int GUIM::FontSize(float fontsize) {
    // The fraction is cut off: size 15 at a height of 1080 is 22.5 and becomes 22.
    return static_cast<int>(ScreenHeight() / 720.0f * fontsize);
}

int GUIM::ShadowOffset() {
    // Gives 2 at a height of 720 and 3 at 1080. The limits act at the extremes: 2160 would give 6
    // and is held at 4, while 300 would give 0 and is raised to 1.
    return std::clamp(static_cast<int>(2.0f * ScreenHeight() / 720.0f), 1, 4);
}

int GUIM::BoxBorder() {
    // At least one pixel, as a height of 480 would otherwise round down to no border at all.
    return std::max(static_cast<int>(ScreenHeight() / 720.0f), 1);
}

// ---- text ----

void GUIM::SetStyle(int alignment, int fontpos, float fontsize) {
    if (fontpos < 0 || fontpos >= static_cast<int>(fontlist.size())) fontpos = 0;
    guistyle.font = fontlist[static_cast<size_t>(fontpos)];
    // The nine anchors are numbered 0 to 8; clamping keeps a stray number from becoming an invalid
    // enum value.
    guistyle.alignment = static_cast<engine::TextAnchor>(std::clamp(alignment, 0, 8));
    guistyle.fontSize = FontSize(fontsize);
}

void GUIM::DrawText(const Rect& rect, std::string_view text, int alignment, int fontcolor, int fontpos,
                    float fontsize, bool fontshadow) {
    SetStyle(alignment, fontpos, fontsize);
    if (fontshadow) {
        const auto o = static_cast<float>(ShadowOffset());
        // The shadow is drawn first so that the text lies on top of it.
        r2 = Moved(rect, o, o);
        guistyle.normal.textColor = Palette(BaseColor::Black);
        GUI::Label(r2, GUIContent(text), guistyle);
    }
    guistyle.normal.textColor = Palette(fontcolor);
    GUI::Label(rect, GUIContent(text), guistyle);
}

void GUIM::DrawEdit(const Rect& rect, std::string& text, int alignment, int fontcolor, int fontpos,
                    float fontsize, bool fontshadow, bool autofocus) {
    SetStyle(alignment, fontpos, fontsize);
    // Tags typed into the field must show as plain characters, so rich text is off while it is
    // drawn. Clipping keeps long input inside the rectangle. Both are set back at the end because
    // the style is shared.
    guistyle.richText = false;
    guistyle.wordWrap = false;
    guistyle.clipping = engine::TextClipping::Clip;
    if (fontshadow) {
        guistyle.normal.textColor = Palette(BaseColor::Black);
        GUI::Label(Moved(rect, 1, 1), GUIContent(text), guistyle);
    }
    guistyle.normal.textColor = Palette(fontcolor);
    // The name applies to the next control drawn, so it must be set directly before the field; the
    // focus call comes after it, when a control of that name exists.
    if (autofocus) GUI::SetNextControlName("123");
    // The field edits a copy, so an exception halfway through cannot leave the caller's text
    // partly changed.
    std::string edited = text;
    try {
        GUI::TextField(rect, edited, guistyle);
        text = std::move(edited);
    } catch (const std::exception&) {
        // The field keeps its previous text.
    }
    if (autofocus) GUI::FocusControl("123");
    guistyle.clipping = engine::TextClipping::Overflow;
    guistyle.richText = true;
}

void GUIM::DrawTextShadow(const Rect& rect, std::string_view text, int alignment, int fontcolor, int fontpos,
                          float fontsize, int shadowcolor) {
    // Three layers from back to front: the coloured shadow 3 pixels off, a black one 2 pixels off,
    // then the text.
    SetStyle(alignment, fontpos, fontsize);
    guistyle.normal.textColor = Palette(shadowcolor);
    GUI::Label(Moved(rect, 3, 3), GUIContent(text), guistyle);
    guistyle.normal.textColor = Palette(BaseColor::Black);
    GUI::Label(Moved(rect, 2, 2), GUIContent(text), guistyle);
    guistyle.normal.textColor = Palette(fontcolor);
    GUI::Label(rect, GUIContent(text), guistyle);
}

std::string GUIM::StripColor(std::string_view text) {
    // Tags are removed in pieces: "<color=#F20>Hi</color>" loses "<color=", then "</color>", then
    // "#F20>", leaving "Hi". A new colour code used in texts needs its own mark here, or it stays
    // visible in the shadow.
    static constexpr std::string_view kMarks[] = {"<color=", "</color>", "#F20>", "#F60>",
                                                  "#06F>",   "#FFF>",    "#FF0>"};
    std::string s(text);
    for (auto mark : kMarks)
        for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at))
            s.erase(at, mark.size());
    return s;
}

void GUIM::DrawTextColor(const Rect& rect, std::string_view text, int alignment, int fontcolor, int fontpos,
                         float fontsize, bool fontshadow) {
    SetStyle(alignment, fontpos, fontsize);
    if (fontshadow) {
        guistyle.normal.textColor = Palette(BaseColor::Black);
        // A colour tag overrides the style's text colour, so the shadow is drawn from the stripped
        // text to stay black.
        GUI::Label(Moved(rect, 1, 1), GUIContent(StripColor(text)), guistyle);
    }
    guistyle.normal.textColor = Palette(fontcolor);
    GUI::Label(rect, GUIContent(text), guistyle);
}

Vector2 GUIM::CalcSize(std::string_view text, int fontpos, float fontsize) {
    // Only font and size matter for the measurement; the current alignment is passed back in
    // unchanged. The shared style keeps the new font and size afterwards.
    SetStyle(static_cast<int>(guistyle.alignment), fontpos, fontsize);
    return guistyle.CalcSize(GUIContent(text));
}

// ---- buttons and hit tests ----

bool GUIM::HideButton(const Rect& rect) {
    // Has no content of its own, which lets the callers paint the button first and lay this click
    // area over it.
    return GUI::Button(rect, GUIContent::none(), guistyle);
}

bool GUIM::HideButtonDown(const Rect& rect) {
    // Reads the state of the mouse button rather than a click, so it stays true for as long as the
    // button is held inside the rectangle.
    return engine::Input::GetMouseButton(0) && Contains(rect, Pointer());
}

bool GUIM::Button(const Rect& rect, int c, std::string_view text, int anchor, int tc, int fp, float size,
                  bool shadow) {
    // Before LoadEnd has supplied the texture nothing is drawn and no click is reported.
    if (!tButton) return false;
    GUI::color = Palette(c);
    GUI::DrawTexture(rect, tButton);
    GUI::color = Color::white();
    int textColor = tc;
    if (Contains(rect)) {
        // The sum of the rectangle's numbers serves as the button's id: 10, 20, 100 and 30 give
        // 160.
        const int uid = static_cast<int>(rect.x + rect.y + rect.width + rect.height);
        const float now = Time::time();
        if (uid != hover_uid) hover_time = 0;
        if (hover_time == 0) {
            hover_uid = uid;
            hover_time = now;
        }
        if (now - hover_time > 0) {
            GUI::color = Palette(BaseColor::Yellow);
            GUI::DrawTexture(rect, tButton);
            GUI::color = Color::white();
        }
        textColor = BaseColor::Blue;
    } else if (hover_time != 0) {
        hover_time = 0;
        hover_uid = 0;
    }
    DrawText(rect, text, anchor, textColor, fp, size, shadow);
    return HideButton(rect);
}

bool GUIM::ButtonPic(const Rect& rect, int c, std::string_view text, int anchor, int tc, int fp, float size,
                     bool shadow, const TexPtr& tPic) {
    if (!tButtonPic[0]) return false;
    // Away from the pointer the colour is dimmed to three quarters; alpha is left as it is.
    const float k = Contains(rect) ? 1.0f : 0.75f;
    const Color& pc = Palette(c);
    GUI::color = Color(pc.r * k, pc.g * k, pc.b * k, pc.a);
    // The pictures are drawn 1.6 times as high as the click area: 80 for a height of 50. The end
    // pieces are squares of that size laid over the body, and tPic is drawn over all three.
    const float h = 1.6f * rect.height;
    GUI::DrawTexture(Rect(rect.x, rect.y, rect.width, h), tButtonPic[1]);
    GUI::DrawTexture(Rect(rect.x, rect.y, h, h), tButtonPic[0]);
    GUI::DrawTexture(Rect(rect.x + rect.width - h, rect.y, h, h), tButtonPic[2]);
    GUI::DrawTexture(Rect(rect.x, rect.y, 1.6f * rect.width, h), tPic);
    GUI::color = Color::white();
    DrawText(rect, text, anchor, tc, fp, size, shadow);
    return HideButton(rect);
}

Vector2 GUIM::Pointer() {
    const Vector2 p = engine::Input::mousePosition();
    // The mouse position counts y from the bottom and the GUI from the top: on a 720-high screen,
    // y 700 becomes 20.
    return {p.x, ScreenHeight() - p.y};
}

bool GUIM::Contains(const Rect& rect) {
    return Contains(rect, Pointer());
}

bool GUIM::Contains(const Rect& rect, Vector2 mpos) {
    // Moves a screen point into the content of the open view: with the view at y 100 and scrolled
    // by 40, a pointer at 150 is at 90 in the content. Only vertical scrolling is counted;
    // ContainsScroll adds the horizontal part.
    return rect.Contains(Vector2(mpos.x - offsetx, mpos.y - offsety + offsety2));
}

bool GUIM::Contains(const Rect& rect, const Rect& rmin) {
    const Vector2 p = Pointer();
    // rmin is tested in screen coordinates and rect in those of the content. Passing the visible
    // area as rmin keeps entries that are scrolled out of sight from reacting.
    return rmin.Contains(p) && Contains(rect, p);
}

bool GUIM::ContainsScroll(const Rect& rect) {
    return ContainsScroll(rect, Pointer());
}

bool GUIM::ContainsScroll(const Rect& rect, Vector2 mpos) {
    return rect.Contains(Vector2(mpos.x - offsetx + offsetx2, mpos.y - offsety + offsety2));
}

// ---- scroll views ----

Vector2 GUIM::BeginScrollView(const Rect& viewzone, Vector2 scrollViewVector, const Rect& scrollzone) {
    // There is one set of offsets, so these views cannot be nested: an inner End would clear the
    // values of the outer view. The scroll position is stored from the returned value, which
    // already includes this event's movement.
    offsetx = viewzone.x;
    offsety = viewzone.y;
    const Vector2 pos = BeginScrollViewORG(viewzone, scrollViewVector, scrollzone, YRES(17), TEX::tGray24);
    offsetx2 = pos.x;
    offsety2 = pos.y;
    return pos;
}

void GUIM::EndScrollView() {
    GUI::EndScrollView();
    // Drawn after the view is closed, since rBar is in the coordinates around the view and would
    // otherwise be scrolled and clipped with the content.
    DrawBar(TEX::tYellow190, TEX::tYellow190, TEX::tYellow190);
    offsetx = offsety = offsetx2 = offsety2 = 0;
}

Vector2 GUIM::BeginScrollView2(const Rect& viewzone, Vector2 scrollViewVector, const Rect& scrollzone) {
    offsetx = viewzone.x;
    offsety = viewzone.y;
    // The narrow variant: the skin's thumb gets the tEmpty texture, and EndScrollView2 draws the
    // thumb in white from rBar.
    const Vector2 pos = BeginScrollViewORG(viewzone, scrollViewVector, scrollzone, YRES(6), TEX::tEmpty);
    offsetx2 = pos.x;
    offsety2 = pos.y;
    return pos;
}

void GUIM::EndScrollView2() {
    GUI::EndScrollView();
    offsetx = offsety = offsetx2 = offsety2 = 0;
    if (rBar.height > 0) GUI::DrawTexture(rBar, TEX::tWhite);
}

Vector2 GUIM::BeginScrollViewORG(const Rect& viewzone, Vector2 scrollViewVector, const Rect& scrollzone,
                                 float barwidth, const TexPtr& thumbtex) {
    // Taken by reference, so these settings stay in the skin after the view is closed and also
    // apply to later views that use it.
    auto& skin = GUI::skin();
    skin.verticalScrollbar.normal.background = TEX::tGray24;
    skin.verticalScrollbarThumb.normal.background = thumbtex;
    skin.horizontalScrollbar.normal.background = TEX::tGray24;
    skin.horizontalScrollbarThumb.normal.background = TEX::tGray48;
    skin.verticalScrollbar.fixedWidth = barwidth;
    skin.verticalScrollbarThumb.fixedWidth = barwidth;
    const Vector2 pos = GUI::BeginScrollView(viewzone, scrollViewVector, scrollzone);
    rBar = ScrollBarRect(viewzone, scrollzone.height, pos.y, barwidth);
    return pos;
}

void GUIM::EndScrollViewORG() {
    // Closes a view begun directly with BeginScrollViewORG; it draws no bar and leaves the hit
    // test offsets alone.
    GUI::EndScrollView();
}

engine::Rect GUIM::ScrollBarRect(const Rect& viewzone, float ch, float sy, float barwidth) {
    // Content that fits needs no bar, and the negated comparison also sends a NaN height here.
    // Otherwise ch is above zero for any view of normal size, so the divisions below hold. For a
    // 200-high view on 800 of content scrolled by 400, the bar starts 100 down and is 50 high.
    if (!(ch > viewzone.height)) return {0, 0, 0, 0};
    return {viewzone.x + viewzone.width - barwidth, viewzone.y + sy / ch * viewzone.height, barwidth,
            viewzone.height / ch * viewzone.height};
}

void GUIM::DrawBar(const TexPtr& top, const TexPtr& middle, const TexPtr& bottom) {
    if (rBar.height == 0) return;
    const Rect& r = rBar;
    GUI::DrawTexture(Rect(r.x, r.y, r.width, 4), top);
    // The middle is left out when the two 4-pixel ends already fill the bar.
    if (r.height - 8 > 0) GUI::DrawTexture(Rect(r.x, r.y, r.width, r.height + 2), middle);
    GUI::DrawTexture(Rect(r.x, r.y + r.height - 4, r.width, 4), bottom);
}

// ---- boxes and sliders ----

void GUIM::DrawBox(const Rect& rect, const TexPtr& t) {
    DrawBox(rect, t, 0.2f);
}

void GUIM::DrawBox(const Rect& rect, const TexPtr& t, float a) {
    const auto b = static_cast<float>(BoxBorder());
    const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // Layers build a soft edge. With an opaque texture and a = 0.2, the first two fills have alpha
    // 0.4 each, so they cover 0.64 inside the rectangle but 0.4 in the ring around it; the outer
    // strips add a last line at 0.2. Those strips leave the corners free.
    GUI::color = Color(1, 1, 1, 2 * a);
    GUI::DrawTexture(Rect(x - b, y - b, w + 2 * b, h + 2 * b), t);
    GUI::color = Color(1, 1, 1, 2 * a);
    GUI::DrawTexture(rect, t);
    GUI::color = Color(1, 1, 1, a);
    GUI::DrawTexture(Rect(x, y - 2 * b, w, b), t);
    GUI::DrawTexture(Rect(x, y + h + b, w, b), t);
    GUI::DrawTexture(Rect(x - 2 * b, y, b, h), t);
    GUI::DrawTexture(Rect(x + w + b, y, b, h), t);
    GUI::color = Color::white();
}

void GUIM::DrawBoxBorder(const Rect& rect, const TexPtr& t, float a) {
    const auto b = static_cast<float>(BoxBorder());
    const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    GUI::color = Color(1, 1, 1, a);
    // The four strips lie just outside the rectangle, so the inside is not painted over and the
    // corners stay open.
    GUI::DrawTexture(Rect(x, y - b, w, b), t);
    GUI::DrawTexture(Rect(x, y + h, w, b), t);
    GUI::DrawTexture(Rect(x - b, y, b, h), t);
    GUI::DrawTexture(Rect(x + w, y, b, h), t);
    GUI::color = Color::white();
}

namespace {

GUIStyle SliderThumb() {
    // Built anew for each slider, so it uses the textures loaded at that moment.
    GUIStyle thumb;
    thumb.normal.background = TEX::GetTextureByName("yellow");
    thumb.hover.background = GUIM::tBar[4];
    thumb.active.background = GUIM::tBar[4];
    thumb.fixedWidth = 16;
    thumb.fixedHeight = 16;
    return thumb;
}

}  // namespace

float GUIM::DrawSliderH(const Rect& rect, float size, float start, float end, float val) {
    GUIStyle track;
    track.normal.background = tBar[1];
    track.fixedHeight = 16;
    GUILayout::BeginArea(rect);
    // Layout positions are relative to the area opened above. The slider keeps no value itself:
    // the caller must store the returned one and pass it in next time.
    val = GUILayout::HorizontalSlider(val, start, end, track, SliderThumb(),
                                      {GUILayout::Width(size), GUILayout::Height(16)});
    GUILayout::EndArea();
    return val;
}

float GUIM::DrawSliderV(const Rect& rect, float size, float start, float end, float val) {
    GUIStyle track;
    track.normal.background = tBar[1];
    track.fixedWidth = 16;
    GUILayout::BeginArea(rect);
    val = GUILayout::VerticalSlider(val, start, end, track, SliderThumb(),
                                    {GUILayout::Width(16), GUILayout::Height(size)});
    GUILayout::EndArea();
    return val;
}

// ---- control names and focus ----

void GUIM::LoadFont() {}

void GUIM::ResetGUI() {
    // Counting restarts at 0, so a screen that draws the same controls in the same order gives
    // them the same names again.
    nextelement = 0;
}

void GUIM::AutoSetName() {
    GUI::SetNextControlName(fmt::format("element{}", nextelement));
    ++nextelement;
}

void GUIM::SetFocus() {
    // The counter already points past the last name given: after three AutoSetName calls this
    // focuses element2.
    GUI::FocusControl(fmt::format("element{}", nextelement - 1));
}

void GUIM::SetFocusHack() {
    GUI::SetNextControlName(hackControlName);
    // A button of no size far off the screen carries the name, giving focus calls a target that is
    // never seen.
    GUI::Button(Rect(-10000, -10000, 0, 0), GUIContent::none());
}

// ---- name field filter ----

namespace {

bool IsLatin(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsCyrillic(char32_t c) {
    // Covers the letters from U+0410 to U+044F; the letter at U+0451 lies outside and is refused
    // by CheckEdit.
    return c >= 0x0410 && c <= 0x044F;
}

}  // namespace

// Filters the typed character by changing the current event, so it must run before the field that
// handles the event is drawn. Allowed are digits, Latin and Cyrillic letters, the dot and the
// underscore. The first letter in the text decides its script.
void GUIM::CheckEdit(std::string& sEdit) {
    enum class Script { None, Latin, Cyrillic };
    Script script = Script::None;
    for (char32_t c : engine::utf8::Decode(sEdit)) {
        if (IsLatin(c)) {
            script = Script::Latin;
            break;
        }
        if (IsCyrillic(c)) {
            script = Script::Cyrillic;
            break;
        }
    }
    Event& e = Event::current();
    // Kept apart from the event, whose character may be cleared before the script test below still
    // needs it.
    const char32_t ch = e.character;
    const bool allowed = (ch >= '0' && ch <= '9') || IsLatin(ch) || IsCyrillic(ch) || ch == '.' || ch == '_';
    if (!allowed) e.character = 0;
    // A letter of the other script starts the name over: typing a Latin "b" after a Cyrillic name
    // leaves only "b". This keeps the two scripts from mixing.
    if ((script == Script::Latin && IsCyrillic(ch)) || (script == Script::Cyrillic && IsLatin(ch)))
        sEdit.clear();
    // The typed character counts: a 16-character name takes no 17th.
    const size_t length = engine::utf8::Decode(sEdit).size();
    // Length is counted in characters, not bytes, because a Cyrillic letter takes two bytes in
    // UTF-8. Events without a character pass, so editing keys still work on a full name.
    if (e.character != 0 && length + 1 > 16) e.character = 0;
}

// ---- start-up ----

void GUIM::Init() {
    // The positions are the BaseColor numbers, so a new colour must take the same place in both.
    // Entry 0, black, is also what Palette returns for an index out of range.
    colorlist = {Color(0, 0, 0, 1),
                 Color(1, 1, 1, 1),
                 Color(1, 0, 0, 1),
                 Color(0, 1, 0, 1),
                 Color(0, 0.4f, 1, 1),
                 Color(1, 0.8f, 0, 1),
                 Color(0.5f, 0.5f, 0.5f, 1),
                 Color(0.94f, 0.41f, 0, 1),
                 Color(1, 0.4f, 0.35f, 1),
                 Color(0.75f, 0.75f, 0.75f, 1),
                 Color(0.784f, 0.784f, 0.784f, 1),
                 Color(0.1254f, 0.1254f, 0.1254f, 1),
                 Color(0.2509f, 0.2509f, 0.2509f, 1)};
    currwidth = static_cast<float>(Screen::width());
    currheight = static_cast<float>(Screen::height());
}

void GUIM::LoadEnd() {
    // Fonts already present are kept, so a second call loads just the missing ones; the textures
    // below are fetched again each time.
    for (size_t i = 0; i < fontlist.size(); ++i)
        if (!fontlist[i]) fontlist[i] = engine::Font::Load(kFontNames[i]);
    for (const auto& f : fontlist)
        if (!f) Debug::Log("error load font");
    for (int i = 0; i < 4; ++i) tBar[static_cast<size_t>(i)] = TEX::GetTextureByName("lightgray");
    tBar[4] = TEX::GetTextureByName("red");
    tBar[5] = TEX::GetTextureByName("gray");
    // From here on Button draws; ButtonPic waits in the same way for the first of its three
    // pieces. TEX must have its textures ready by now.
    tButton = TEX::tGray24;
    tButtonPic[0] = TEX::GetTextureByName("button_start");
    tButtonPic[1] = TEX::GetTextureByName("button_body");
    tButtonPic[2] = TEX::GetTextureByName("button_end");
}

// Repeats the starting values of the definitions at the top, and the two must be changed together.
// Clearing the arrays also gives up this class's hold on fonts and textures, so LoadEnd has to run
// again before buttons appear.
void GUIM::ResetStatic() {
    colorlist.fill(Color());
    guistyle = GUIStyle();
    fontlist = {};
    nextelement = 0;
    tBar = {};
    offsetx = offsetx2 = offsety = offsety2 = 0;
    tButton = nullptr;
    tButtonPic = {};
    currwidth = currheight = 0;
    r2 = rBar = Rect();
    hackControlName = "matrix";
    hover_uid = 0;
    hover_time = 0;
    rScreen = Rect(0, 0, 1, 1);
    AspectRatio = -1;
}
