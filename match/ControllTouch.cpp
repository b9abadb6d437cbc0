/*
 * Turns touches, or the keyboard and mouse where there is no touch screen, into static values that
 * other code polls: move axes, look deltas and held-key flags. Layout records start from the
 * defaults, take stored values from Prefs, and become pixel rectangles in OnResizeButtons, which
 * has to run before a hit test means anything. Each frame Update flips the touches to a top-left
 * origin, then serves the fixed keys, the run-time keys, the stick, the look drag and last the
 * desktop input. A key's fid holds the finger that owns it; the stick and the look drag read these
 * to see which fingers are taken.
 */
#include "match/ControllTouch.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/AM.h"
#include "core/GUIM.h"
#include "core/Main.h"
#include "engine/gui/Utf8.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "match/Controll.h"
#include "match/ControllHooks.h"
#include "match/SmoothedMouseLook.h"
#include "net/Client.h"

using engine::Input;
using engine::KeyCode;
using engine::Rect;
using engine::Touch;
using engine::TouchPhase;
using GameClass::ButtonData;

bool ControllTouch::active = true;
bool ControllTouch::debug = false;
bool ControllTouch::activebuy = false;
// Forward is positive movex, right is positive movez; both stay within -1 to 1 and are worked out
// anew in each played frame.
float ControllTouch::movex = 0.0f;
float ControllTouch::movez = 0.0f;
// The view turn of this frame, after sensitivity, acceleration and any smoothing.
float ControllTouch::tx = 0.0f;
float ControllTouch::ty = 0.0f;
int ControllTouch::findex = 0;
std::array<float, 2> ControllTouch::ftx{};
std::array<float, 2> ControllTouch::fty{};
// MAX_KEY bounds the fixed keys and is where run-time indices begin; MAX_KEY_INC grows to one past
// the highest run-time index added.
int ControllTouch::MAX_KEY = 12;
int ControllTouch::MAX_KEY_INC = 12;
std::vector<ButtonData> ControllTouch::fKey;
std::vector<std::shared_ptr<GameClass::ButtonEvent>> ControllTouch::fKeyEvent;
std::vector<ButtonData> ControllTouch::fBar;
float ControllTouch::sens = 1.0f;
float ControllTouch::zoomsens = 1.0f;
float ControllTouch::mouseaccel = 1.0f;
float ControllTouch::vsens = 0.5f;
// Both are fractions of the stick's radius: below stopspeed the stick gives nothing, and from
// there up to minspeed the output is raised to minspeed.
float ControllTouch::minspeed = 0.4f;
float ControllTouch::stopspeed = 0.25f;
bool ControllTouch::inJumpKey = false;
bool ControllTouch::inJumpKeyUsed = false;
bool ControllTouch::inAttackKey = false;
bool ControllTouch::attackTapped = false;
bool ControllTouch::jumpTapped = false;
bool ControllTouch::inWeaponKey = false;
float ControllTouch::inWeaponKeyTime = 0.0f;
bool ControllTouch::inWeaponSelect = false;
bool ControllTouch::inScoreKey = false;
bool ControllTouch::inChatKey = false;
bool ControllTouch::inBuyKey = false;
bool ControllTouch::inZoomKey = false;
Vector2 ControllTouch::WeaponPositionStart;
Vector2 ControllTouch::WeaponPosition;
Vector2 ControllTouch::ChatPosition;
bool ControllTouch::dynamic_joy = true;
bool ControllTouch::updateruntime = false;
Vector2 ControllTouch::vMoveCenter;
Rect ControllTouch::rChatSelect;

static engine::ComponentType<ControllTouch> kControllTouchType("ControllTouch");

namespace {

constexpr float kTapLength = 32.0f;       // reference units: a shorter weapon drag is a tap
constexpr float kChatSelectRise = 90.0f;  // the chat selector sits this far above the chat key
// Longer frames count as this long in the look acceleration, so a 500 ms hitch divides the
// movement by 200.
constexpr float kMaxFrameMs = 200.0f;

// A -1 in w, h or a later field means "not set", and Save leaves such a field out. In x and y a
// negative value is an ordinary position, as in the bars.
struct Default {
    const char* name;
    int x, y, w, h, size, alpha, style, back, anchor;
};

// The fixed keys, by index, and the three bars.
constexpr Default kKeys[] = {
    {"ATTACK", 0, 0, -1, 200, -1, -1, -1, -1, 9},
    {"MOVE", 192, 556, 160, 160, 100, -1, -1, -1, 17},
    {"LOOK", 1, 1, 1, 1, -1, -1, -1, -1, 0},
    {"MENU", 0, 660, 50, 60, -1, -1, 0, 50, 7},
    {"ATTACK2", 282, 498, 132, 132, 100, 50, -1, -1, 1},
    {"ZOOM", 446, 498, 132, 132, 100, 50, -1, -1, 1},
    {"JUMP", 136, 569, 132, 132, 100, 50, -1, -1, 1},
    {"WEAPON", 240, 50, 240, 120, 100, 100, 0, 0, 1},
    {"SCORE", 140, 660, 80, 60, -1, -1, 0, 50, 7},
    {"CHAT", 260, 660, 80, 60, -1, -1, 0, 50, 7},
    {"BUYMENU", 1, 1, 100, 100, -1, -1, -1, -1, 1},
    {"DROP", 610, 520, 120, 120, 100, 50, -1, -1, 1},
};
// The row number becomes the bar's idx, so InitSize's loop count has to match the rows here.
constexpr Default kBars[] = {
    {"HealthArmor_bar", -280, -60, 560, 60, -1, -1, 0, 50, 4},
    {"Ammo_bar", 240, 0, 240, 50, -1, -1, 0, 50, 1},
    {"ChatZone", -280, -272, 480, 160, 100, -1, -1, -1, 4},
};
// Keys with a stored layout (LOOK, BUYMENU and DROP always start at their defaults).
constexpr int kStoredKeys[] = {ControllTouch::ATTACK,  ControllTouch::MOVE,  ControllTouch::MENU,
                               ControllTouch::ATTACK2, ControllTouch::ZOOM,  ControllTouch::JUMP,
                               ControllTouch::WEAPON,  ControllTouch::SCORE, ControllTouch::CHAT};

ButtonData Make(int idx, const Default& d) {
    return ButtonData(idx, d.name, d.x, d.y, d.w, d.h, d.size, d.alpha, d.style, d.back, d.anchor);
}

// Reference units to screen pixels.
float Y(float v) {
    return GUIM::YRES(v);
}

float ScreenW() {
    return static_cast<float>(engine::Screen::width());
}
float ScreenH() {
    return static_cast<float>(engine::Screen::height());
}

// The key's name is part of the stored name: JUMP with "_x" gives "qvx_c_JUMP_x". Renaming a key
// therefore cuts it off from its stored layout.
std::string PrefKey(const ButtonData& b, const char* field) {
    return fmt::format("qvx_c_{}{}", b.keyname, field);
}

// Run-time keys: the entries past the fixed ones that were really added (the tables grow with
// placeholders when a key is added further out).
bool IsRuntimeKey(size_t i) {
    // Placeholders are told apart by their empty name, so a run-time key added without a name
    // would be passed over as well.
    return i >= static_cast<size_t>(ControllTouch::MAX_KEY) && i < ControllTouch::fKey.size() &&
           !ControllTouch::fKey[i].keyname.empty();
}

// A resting finger counts too, so the wheel's aim is sent again while the finger is held still.
bool Moving(const Touch& t) {
    return t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary;
}

// Drag points are kept with a top-left origin; the wheel's bearing is measured with y up.
void AimWeaponWheel(Vector2 from, Vector2 to) {
    // Negating y gives the same difference between the points as flipping both against the screen
    // height: from y 500 to y 400 is a drag up, and -400 minus -500 is +100.
    ControllHooks::weaponWheelAim(Vector2(from.x, -from.y), Vector2(to.x, -to.y));
}

}  // namespace

// The tables are emptied before InitSize, which would otherwise carry the run-time keys over.
void ControllTouch::ResetStatic() {
    active = true;
    debug = false;
    activebuy = false;
    movex = movez = tx = ty = 0.0f;
    findex = 0;
    ftx = fty = {};
    MAX_KEY = MAX_KEY_INC = 12;
    fKey.clear();
    fKeyEvent.clear();
    fBar.clear();
    sens = zoomsens = mouseaccel = 1.0f;
    vsens = 0.5f;
    minspeed = 0.4f;
    stopspeed = 0.25f;
    inJumpKey = inJumpKeyUsed = inAttackKey = inWeaponKey = false;
    attackTapped = jumpTapped = false;
    inWeaponKeyTime = 0.0f;
    inWeaponSelect = inScoreKey = inChatKey = inBuyKey = inZoomKey = false;
    WeaponPositionStart = WeaponPosition = ChatPosition = Vector2();
    dynamic_joy = true;
    updateruntime = false;
    vMoveCenter = Vector2();
    rChatSelect = Rect();
    InitSize();
}

// Builds the new table beside the old one, because the run-time entries are still read from fKey,
// and moves it in at the end. The rectangles are not worked out here: OnResizeButtons has to
// follow.
void ControllTouch::InitSize() {
    std::vector<ButtonData> keys;
    keys.reserve(std::max(fKey.size(), static_cast<size_t>(MAX_KEY)));
    for (int i = 0; i < 12; ++i) keys.push_back(Make(i, kKeys[i]));
    // On a pad the score and chat keys sit further left, at x 50 and 130 in place of 140 and 260.
    if (GUIM::isPad()) {
        keys[SCORE] = ButtonData(SCORE, "SCORE", 50, 660, 80, 60, -1, -1, 0, 50, 7);
        keys[CHAT] = ButtonData(CHAT, "CHAT", 130, 660, 80, 60, -1, -1, 0, 50, 7);
    }
    for (size_t i = keys.size(); i < fKey.size(); ++i) {
        keys.push_back(fKey[i]);
        keys.back().Restore();
    }
    fKey = std::move(keys);
    // Handlers of existing run-time keys survive this, as only the length is brought in line with
    // fKey.
    fKeyEvent.resize(fKey.size());
    fBar.clear();
    for (int i = 0; i < 3; ++i) {
        fBar.push_back(Make(i, kBars[i]));
        fBar.back().bar = true;
    }
}

// Adds or replaces a key at an index from MAX_KEY to kMaxRuntimeKey. With only the 12 fixed keys
// present, index 14 first makes placeholders 12 to 14, then fills 14 and sets MAX_KEY_INC to 15.
// The pixel rectangle comes from OnResizeButtons, so a key added after Start needs that call
// before it can be hit.
void ControllTouch::AddButtonRuntime(int idx, std::string name, int x, int y, int w, int h, int size,
                                     int alpha, int style, int back, int anchor, ButtonEvent::Handler press,
                                     ButtonEvent::Handler release) {
    if (idx < MAX_KEY || idx > kMaxRuntimeKey) {
        Debug::LogWarningf("ControllTouch: no run-time key at index {}", idx);
        return;
    }
    // The fixed keys must be there first, or the loop below would fill their places with
    // placeholders.
    if (fKey.size() < static_cast<size_t>(MAX_KEY)) InitSize();
    while (fKey.size() <= static_cast<size_t>(idx)) {
        int i = static_cast<int>(fKey.size());
        fKey.emplace_back(i, "", 0, 0, 0, 0, -1, -1, -1, -1, 0);
    }
    fKeyEvent.resize(fKey.size());
    MAX_KEY_INC = std::max(MAX_KEY_INC, idx + 1);
    fKey[static_cast<size_t>(idx)] =
        ButtonData(idx, std::move(name), x, y, w, h, size, alpha, style, back, anchor);
    // Handlers of an earlier key at this index go, even when the new key brings none.
    fKeyEvent[static_cast<size_t>(idx)].reset();
    if (press || release) {
        auto e = std::make_shared<ButtonEvent>();
        if (press) e->AddOnPress(std::move(press));
        if (release) e->AddOnRelease(std::move(release));
        fKeyEvent[static_cast<size_t>(idx)] = std::move(e);
    }
    // Until this is set, UpdateKeyRuntime returns at once.
    updateruntime = true;
}

void ControllTouch::LoadElement(ButtonData& b) {
    // A field with no stored value keeps what the record holds, so a partly stored layout is
    // completed by the defaults.
    auto read = [&b](const char* field, int& value) {
        std::string key = PrefKey(b, field);
        if (Prefs::HasKey(key)) value = Prefs::GetInt(key, value);
    };
    read("_x", b.x);
    read("_y", b.y);
    read("_w", b.w);
    read("_h", b.h);
    read("_size", b.size);
    read("_alpha", b.alpha);
    read("_style", b.style);
    read("_back", b.back);
}

// Lays stored values over the records only; the rectangles stay as they were until OnResizeButtons
// runs.
void ControllTouch::Load() {
    if (fKey.size() < static_cast<size_t>(MAX_KEY)) InitSize();
    for (int k : kStoredKeys) LoadElement(fKey[static_cast<size_t>(k)]);
    for (auto& b : fBar) LoadElement(b);
    // Placeholders are skipped: with their empty names they would all share the same stored
    // entries.
    for (size_t i = 0; i < fKey.size(); ++i)
        if (IsRuntimeKey(i)) LoadElement(fKey[i]);
}

void ControllTouch::Save() {
    // With no table built yet there is no layout worth storing.
    if (fKey.size() < static_cast<size_t>(MAX_KEY)) return;
    // The position is written even when negative, since HealthArmor_bar rests at x -280; the other
    // fields are written only when set, so -1 never replaces a stored value.
    auto save = [](const ButtonData& b) {
        Prefs::SetInt(PrefKey(b, "_x"), b.x);
        Prefs::SetInt(PrefKey(b, "_y"), b.y);
        auto optional = [&b](const char* field, int value) {
            if (value >= 0) Prefs::SetInt(PrefKey(b, field), value);
        };
        optional("_w", b.w);
        optional("_h", b.h);
        optional("_size", b.size);
        optional("_alpha", b.alpha);
        optional("_style", b.style);
        optional("_back", b.back);
    };
    // The left attack area is pinned to the top left corner at half the screen's width, so its
    // height is the one field that shapes it.
    const ButtonData& attack = fKey[ATTACK];
    if (attack.h >= 0) Prefs::SetInt(PrefKey(attack, "_h"), attack.h);
    for (int k : kStoredKeys)
        if (k != ATTACK) save(fKey[static_cast<size_t>(k)]);
    for (const auto& b : fBar) save(b);
    for (size_t i = 0; i < fKey.size(); ++i)
        if (IsRuntimeKey(i)) save(fKey[i]);
}

// Puts the defaults back in the records, the rectangles and the canvas, in that order as each step
// reads the one before. No stored value is changed here; that takes a Save.
void ControllTouch::Reset() {
    InitSize();
    OnResizeButtons();
    ControllHooks::applyLayout();
    if (Main::goCanvas) Main::goCanvas->SetActive(true);
}

// Works out the rectangles from the records and the present screen size, at start-up, after a
// reset and on each OnResize message.
void ControllTouch::OnResizeButtons() {
    if (fKey.size() < static_cast<size_t>(MAX_KEY)) InitSize();
    const float W = ScreenW();
    const float H = ScreenH();
    auto fromLeft = [](const ButtonData& b) {
        return Rect(Y(static_cast<float>(b.x)), Y(static_cast<float>(b.y)), Y(static_cast<float>(b.w)),
                    Y(static_cast<float>(b.h)));
    };
    // x is the distance from the right screen edge to the key's left side: JUMP with x 136 and
    // width 132 ends 4 units short of the edge.
    auto fromRight = [W](const ButtonData& b) {
        return Rect(W - Y(static_cast<float>(b.x)), Y(static_cast<float>(b.y)), Y(static_cast<float>(b.w)),
                    Y(static_cast<float>(b.h)));
    };
    for (size_t i = 0; i < fKey.size(); ++i) {
        ButtonData& b = fKey[i];
        switch (static_cast<int>(i)) {
            case ATTACK:
                b.r = Rect(0, 0, W / 2, Y(static_cast<float>(b.h)));
                break;
            // The rectangle is the region where a finger may take the stick, a band of the left
            // half from 200 to 630 units down. The record's x and y are the stick's centre, not a
            // corner.
            case MOVE:
                b.r = Rect(0, Y(200), W / 2, Y(430));
                vMoveCenter = Vector2(Y(static_cast<float>(b.x)), Y(static_cast<float>(b.y)));
                break;
            case LOOK:
                b.r = Rect(W / 2, 0, W / 2, H);
                break;
            case MENU:
            case SCORE:
            case CHAT:
                b.r = fromLeft(b);
                break;
            // The place is fixed on the right side; from the record only the width and height
            // count.
            case BUYMENU:
                b.r = Rect(W - Y(100), Y(260), Y(static_cast<float>(b.w)), Y(static_cast<float>(b.h)));
                break;
            default:
                b.r = fromRight(b);
                break;
        }
    }
    // Taken after the loop, when the chat key's rectangle is current. With the default y of 660
    // the selector spans 570 to 630 and leaves 30 units free above the key.
    rChatSelect = fKey[CHAT].r;
    rChatSelect.y -= Y(kChatSelectRise);
}

// Looks at the fixed keys only, with the stick and the look drag among them. A finger on a
// run-time key does not count as taken, so it can still turn the view.
bool ControllTouch::isPressed(int finger) {
    for (int i = 0; i < MAX_KEY && i < static_cast<int>(fKey.size()); ++i)
        if (fKey[static_cast<size_t>(i)].fid == finger) return true;
    return false;
}

bool ControllTouch::isContain(Vector2 point, int index) {
    if (index < 0 || index >= static_cast<int>(fKey.size())) return false;
    return fKey[static_cast<size_t>(index)].r.Contains(point);
}

// At stick size 100 the knob travels up to 0.8 * 100 - 32 = 48 units. movex is subtracted because
// y runs down the screen, and the 2 pixels taken off centre the 4 by 4 rectangle.
engine::Rect ControllTouch::OnResizeStick() {
    float size = fKey.size() > MOVE ? static_cast<float>(fKey[MOVE].size) : 100.0f;
    float reach = Y(0.8f * size - 32.0f);
    return Rect(vMoveCenter.x + movez * reach - 2.0f, vMoveCenter.y - movex * reach - 2.0f, 4.0f, 4.0f);
}

// A zero touch time divides to infinity or NaN, and both fall back to 1.
float ControllTouch::FixTouchDelta(float touchTime) {
    float f = Time::deltaTime() / touchTime;
    return std::isfinite(f) ? f : 1.0f;
}

// Chat lines: out-of-range texts are dropped, the rest pass the word filter, and a run with too
// many bad lines sends nothing more.
void ControllTouch::SendChatMsg(std::string_view msg) {
    // Counts characters, not bytes, and stops at one past the limit, so a huge text is not walked
    // to its end.
    size_t length = 0;
    for (size_t i = 0; i < msg.size() && length <= kMaxChatLength; ++length) engine::utf8::Next(msg, i);
    if (length == 0 || length > kMaxChatLength) return;
    std::string text = AM::Validate(msg);
    // Read after Validate has seen the line. A count up to 7 sends the text, 8 to 10 shows the
    // warning instead, and above 10 the line is reported as not sent.
    int bad = AM::GetBadCount();
    if (bad > 10) {
        ControllHooks::notify("MESSAGE NOT SENT");
        return;
    }
    if (bad >= 8) {
        ControllHooks::notify("DON'T USE BAD LANGUAGE");
        return;
    }
    if (Client::cs) Client::cs->send_chatmsg(ControllHooks::chatTeam(), text);
}

// Returns false and changes nothing when the death camera is up or no weapon is held. On true the
// wheel is already closed, which is why ReleaseKey stops there.
bool ControllTouch::DropCurrentWeapon() {
    if (ControllHooks::deathCamShown() || !ControllHooks::weaponInHand()) return false;
    inWeaponKey = inWeaponSelect = false;
    ControllHooks::weaponWheelClose(false);
    ControllHooks::dropHeldWeapon(Client::cs && Client::cs->isOffline());
    // Comes after the drop, so that the choice is made among the weapons still carried.
    ControllHooks::autoSelectWeapon();
    return true;
}

void ControllTouch::UpdateKeyPC() {
    // Typing a G into an open on-screen keyboard must not drop the weapon.
    if (Input::GetKeyDown(KeyCode::G) && !engine::TouchScreenKeyboard::visible()) DropCurrentWeapon();
    // The wheel cannot be reached while the mouse looks; the number keys choose its slots instead.
    for (int slot = 0; slot < 4 && !activebuy && !engine::TouchScreenKeyboard::visible(); ++slot)
        if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + slot)))
            ControllHooks::weaponWheelChoose(slot);
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::BackQuote)) {
        ControllHooks::openIngameMenu();
        engine::TouchScreenKeyboard::CloseAll();
        // The menu just opened needs the event system running to take clicks.
        if (Main::goEventSystem) Main::goEventSystem->SetActive(true);
    }
}

ControllTouch::ControllTouch() {
    AnswerMessage("OnResize", [] { OnResizeButtons(); });
}

// Adds the block key at 12, the first index past the fixed keys. This has to happen before Start,
// whose Load and OnResizeButtons then give it its stored layout and its rectangle.
void ControllTouch::Awake() {
    if (Controll::voxelplayer)
        AddButtonRuntime(
            12, "BLOCK", 260, 300, 120, 120, 100, 50, -1, -1, 1, [] { ControllHooks::blockKey(true); },
            [] { ControllHooks::blockKey(false); });
    InitSize();
}

// The order matters: stored values first, then the rectangles made from them, then the pictures,
// and last the records onto the widgets.
void ControllTouch::Start() {
    Load();
    OnResizeButtons();
    ControllHooks::loadLayoutPictures();
    ControllHooks::applyLayout();
}

// The lock belongs to the whole application and would outlive the component.
void ControllTouch::OnDestroy() {
    if (Desktop()) Input::SetCursorLocked(false);
}

bool ControllTouch::Desktop() {
    return !Input::touchSupported();
}

// The match is being played: the pointer belongs to the view.
bool ControllTouch::Playing() {
    return active && Controll::active && !Controll::developer && !ControllHooks::menuShown() &&
           !ControllHooks::ingameMenuShown() && !activebuy && !engine::TouchScreenKeyboard::visible();
}

void ControllTouch::UpdateCursor() {
    if (!Desktop()) return;
    // Read once, so the flag clearing and the lock below act on the same answer.
    const bool play = Playing();
    // Buttons held when the pointer is let go would never see their release.
    if (Input::cursorLocked() && !play) inAttackKey = inZoomKey = false;
    Input::SetCursorLocked(play);
}

// The cursor comes before the early returns, so that the pointer is freed when a menu opens or
// active goes off.
void ControllTouch::Update() {
    UpdateCursor();
    if (!active) return;
    if (ControllHooks::ingameMenuShown()) {
        // The controllers may go on reading these while paused; left alone, the player would keep
        // walking and turning.
        tx = ty = movex = movez = 0.0f;
        return;
    }
    if (ControllHooks::menuShown()) return;
    // The steps below index fKey without checking its size.
    if (fKey.size() < static_cast<size_t>(MAX_KEY)) InitSize();
    // The fixed keys go first, since the stick and the look drag ask isPressed which fingers they
    // took. The desktop step goes last, so its movement keys override the stick's result.
    ReadTouches();
    UpdateKey();
    UpdateKeyRuntime();
    UpdateMoveKey();
    UpdateLook();
    if (Desktop()) UpdateDesktop();
    if (keyboard && keyboard->done()) {
        // A cancelled text is thrown away, but the keyboard is let go in both cases, so a text is
        // sent only once.
        if (!keyboard->wasCanceled()) SendChatMsg(keyboard->text);
        keyboard.reset();
    }
}

// Takes this frame's touches once, with y flipped: on a 720-line screen an input y of 100 becomes
// 620.
void ControllTouch::ReadTouches() {
    touches.clear();
    const float H = ScreenH();
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        t.position.y = H - t.position.y;
        touches.push_back(t);
    }
}

bool ControllTouch::isPressedTouch(int finger) {
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).fingerId == finger) return true;
    return false;
}

// The pointer leads into touches and holds only until the next ReadTouches; what lasts between
// frames is the finger id.
const Touch* ControllTouch::FindTouch(int finger) const {
    for (const Touch& t : touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

// Update watches the keyboard from here on and sends its text when it is done.
void ControllTouch::OpenKeyboard() {
    keyboard = engine::TouchScreenKeyboard::Open("");
}

// Called once the key's finger has left the list of touches, so the wheel and the chat key decide
// by the last position noted while it was down.
void ControllTouch::ReleaseKey(ButtonData& b) {
    b.fid = -1;
    switch (b.idx) {
        case ATTACK:
        case ATTACK2:
            inAttackKey = false;
            break;
        case ZOOM:
            inZoomKey = false;
            break;
        case JUMP:
            // Clearing the used mark as well lets the next press count as a new jump.
            inJumpKey = inJumpKeyUsed = false;
            break;
        case WEAPON: {
            // Letting go over the drop key drops the weapon; if nothing could be dropped, the drag
            // is judged as a tap or an aim like any other.
            if (inWeaponSelect && isContain(WeaponPosition, DROP) && DropCurrentWeapon()) break;
            float length = (WeaponPosition - WeaponPositionStart).magnitude();
            inWeaponKey = inWeaponSelect = false;
            // The drag's length decides: 20 units is a tap and reloads, 60 units takes the weapon
            // in that direction.
            if (length < Y(kTapLength)) {
                ControllHooks::reload();
                ControllHooks::weaponWheelClose(false);
            } else {
                // The aim is sent once more, so the choice rests on the last point of the drag.
                AimWeaponWheel(WeaponPositionStart, WeaponPosition);
                ControllHooks::weaponWheelClose(true);
            }
            break;
        }
        case SCORE:
            inScoreKey = false;
            ControllHooks::showScoreboard(false);
            break;
        case CHAT:
            inChatKey = false;
            ControllHooks::chatSelectClose();
            // Letting go on the key opens the keyboard for the current chat; on the selector above
            // it the team is switched first; anywhere else only the selector closes.
            if (b.r.Contains(ChatPosition)) {
                OpenKeyboard();
            } else if (rChatSelect.Contains(ChatPosition)) {
                ControllHooks::chatTeamToggle();
                OpenKeyboard();
            }
            break;
        case BUYMENU:
            inBuyKey = false;
            break;
        default:
            break;
    }
}

void ControllTouch::PressKey(ButtonData& b, const Touch& t) {
    b.fid = t.fingerId;
    switch (b.idx) {
        case ATTACK:
        case ATTACK2:
            inAttackKey = true;
            break;
        case MENU:
            ControllHooks::openIngameMenu();
            break;
        case ZOOM:
            // The zoom switches on the press; letting go only clears the flag.
            inZoomKey = true;
            ControllHooks::toggleZoom();
            break;
        case JUMP:
            inJumpKey = true;
            break;
        case WEAPON:
            inWeaponKey = true;
            inWeaponKeyTime = Time::time();
            // Both points start equal, so a press that never moves has length zero and ends as a
            // tap.
            WeaponPositionStart = WeaponPosition = t.position;
            ControllHooks::weaponWheelOpen();
            break;
        case SCORE:
            inScoreKey = true;
            ControllHooks::showScoreboard(true);
            break;
        case CHAT:
            inChatKey = true;
            ChatPosition = t.position;
            ControllHooks::chatSelectOpen();
            break;
        case BUYMENU:
            inBuyKey = true;
            ControllHooks::buyKey();
            break;
        default:
            break;
    }
}

void ControllTouch::UpdateKey() {
    // A key is let go when its finger is gone from the list. The stick and the look drag are left
    // out because their own steps do this.
    for (int i = 0; i < MAX_KEY; ++i) {
        ButtonData& b = fKey[static_cast<size_t>(i)];
        if (i == MOVE || i == LOOK || b.fid < 0 || FindTouch(b.fid)) continue;
        ReleaseKey(b);
    }
    // With the buy menu open only its key takes presses. The releases above have already run, so a
    // key held when the menu opened does not stick.
    if (activebuy) {
        for (const Touch& t : touches)
            if (t.phase == TouchPhase::Began && !inBuyKey && isContain(t.position, BUYMENU))
                PressKey(fKey[BUYMENU], t);
        return;
    }
    // Where rectangles overlap the first in this order wins, and a touch presses one key. DROP is
    // missing because it is only a target for the weapon drag, not a key to press.
    static constexpr int kPressOrder[] = {ATTACK, MENU, ATTACK2, ZOOM, JUMP, WEAPON, SCORE, CHAT, BUYMENU};
    for (const Touch& t : touches) {
        if (Moving(t)) {
            if (t.fingerId == fKey[WEAPON].fid) {
                WeaponPosition = t.position;
                AimWeaponWheel(WeaponPositionStart, WeaponPosition);
                ControllHooks::weaponWheelOverDrop(isContain(WeaponPosition, DROP));
            }
            if (t.fingerId == fKey[CHAT].fid) ChatPosition = t.position;
            continue;
        }
        if (t.phase != TouchPhase::Began) continue;
        for (int k : kPressOrder)
            if (isContain(t.position, k)) {
                PressKey(fKey[static_cast<size_t>(k)], t);
                break;
            }
    }
}

void ControllTouch::UpdateKeyRuntime() {
    if (!updateruntime) return;
    // The size is read anew on each pass, since a handler may add keys.
    for (size_t i = 0; i < fKey.size(); ++i) {
        ButtonData& b = fKey[i];
        if (!IsRuntimeKey(i) || b.fid < 0 || FindTouch(b.fid)) continue;
        // Cleared before the handler runs; b must not be used afterwards, as the table may have
        // moved.
        b.fid = -1;
        // A handler may add keys (and so move the tables): hold the event while it runs.
        if (auto e = i < fKeyEvent.size() ? fKeyEvent[i] : nullptr) e->ActionOnRelease();
    }
    // New presses wait while the buy menu is open, but releases have been passed on.
    if (activebuy) return;
    for (const Touch& t : touches) {
        if (t.phase != TouchPhase::Began) continue;
        // There is no stop at the first hit: a touch where run-time keys overlap presses each of
        // them.
        for (size_t i = 0; i < fKey.size(); ++i) {
            if (!IsRuntimeKey(i) || !fKey[i].r.Contains(t.position)) continue;
            fKey[i].fid = t.fingerId;
            if (auto e = i < fKeyEvent.size() ? fKeyEvent[i] : nullptr) e->ActionOnPress();
        }
    }
}

void ControllTouch::UpdateMoveKey() {
    movex = movez = 0.0f;
    if (activebuy) return;
    ButtonData& stick = fKey[MOVE];
    const Touch* held = stick.fid >= 0 ? FindTouch(stick.fid) : nullptr;
    // A held id whose touch has just begun is a new finger under a reused id, so the stick has to
    // be taken again.
    if (!held || held->phase == TouchPhase::Began) {
        held = nullptr;
        stick.fid = -1;
        for (const Touch& t : touches) {
            if (t.phase != TouchPhase::Began || isPressed(t.fingerId) || !isContain(t.position, MOVE))
                continue;
            stick.fid = t.fingerId;
            held = &t;
            // The stick moves under the finger. The record holds whole reference units, and the
            // pixel centre is worked out from the rounded record so that both agree.
            if (dynamic_joy) {
                stick.x = static_cast<int>(GUIM::RESY(t.position.x));
                stick.y = static_cast<int>(GUIM::RESY(t.position.y));
                vMoveCenter = Vector2(Y(static_cast<float>(stick.x)), Y(static_cast<float>(stick.y)));
                ControllHooks::stickCentre(static_cast<float>(stick.x), static_cast<float>(stick.y));
            }
            break;
        }
    }
    if (dynamic_joy) ControllHooks::stickShown(held != nullptr);
    if (held) {
        // Both points with a bottom-left origin.
        Vector2 centre(Y(static_cast<float>(stick.x)), Y(720.0f - static_cast<float>(stick.y)));
        Vector2 finger(held->position.x, ScreenH() - held->position.y);
        Vector2 offset = finger - centre;
        // A stick too small to have a radius still moves at full speed once touched off-centre.
        float radius = std::max(Y(1.6f * static_cast<float>(stick.size) - 32.0f), 1.0f);
        // At size 100 the radius is 1.6 * 100 - 32 = 128 units. A drag of 20 gives 0.16 and stops,
        // 40 gives 0.31 and is raised to 0.4, 64 gives 0.5, and beyond 128 the speed stays at 1.
        float d = offset.magnitude() / radius;
        if (d < stopspeed) {
            ControllHooks::stickRecentre();
        } else {
            float f = std::max(std::min(d, 1.0f), minspeed);
            // With stopspeed above zero a zero offset never gets here, so this does not divide by
            // zero.
            Vector2 u = offset / offset.magnitude();
            movex = f * u.y;
            movez = f * u.x;
        }
    }
    ControllHooks::stickKnob(movex, movez, stick);
}

void ControllTouch::UpdateLook() {
    tx = ty = 0.0f;
    if (activebuy) return;
    // Two slots take turns holding this frame's and the last frame's movement. Clearing the new
    // one makes a frame without movement count as zero in the next average.
    findex = findex == 0 ? 1 : 0;
    ftx[static_cast<size_t>(findex)] = fty[static_cast<size_t>(findex)] = 0.0f;
    ButtonData& look = fKey[LOOK];
    const Touch* held = look.fid >= 0 ? FindTouch(look.fid) : nullptr;
    if (!held || held->phase == TouchPhase::Began) {
        held = nullptr;
        look.fid = -1;
        // A finger holding one of these four keys may drag the view at the same time, for instance
        // to aim while firing. Fingers on other fixed keys or on the stick may not.
        auto mayLook = [](int finger) {
            if (!isPressed(finger)) return true;
            for (int k : {ATTACK2, BUYMENU, ZOOM, JUMP})
                if (fKey[static_cast<size_t>(k)].fid == finger) return true;
            return false;
        };
        for (const Touch& t : touches) {
            if (t.phase != TouchPhase::Began || !isContain(t.position, LOOK) || !mayLook(t.fingerId))
                continue;
            look.fid = t.fingerId;
            held = &t;
            break;
        }
    }
    const bool smoothing = SmoothedMouseLook::mLambda > 0.0f;
    bool moved = false;
    // The mouse is read only when no touch is moving the view.
    if (held && held->phase == TouchPhase::Moved) {
        tx = held->deltaPosition.x;
        ty = held->deltaPosition.y;
        moved = true;
    } else if (Desktop() && Input::cursorLocked()) {
        Vector2 d = Input::mouseDelta();
        tx = d.x;
        ty = d.y;
        moved = d.x != 0.0f || d.y != 0.0f;
    }
    // Averages with the last frame: 4 then 10 gives 7, and 10 after a still frame gives 5. The
    // smoother, when on, takes this filter's place.
    if (moved && !smoothing && mousefilter) {
        ftx[static_cast<size_t>(findex)] = tx;
        fty[static_cast<size_t>(findex)] = ty;
        tx = (ftx[0] + ftx[1]) * 0.5f;
        ty = (fty[0] + fty[1]) * 0.5f;
    }
    float a = 0.0f;
    float ms = std::min(Time::deltaTime() * 1000.0f, kMaxFrameMs);
    // Faster movement adds gain: (30, 40) is 50 pixels, in 20 ms at mouseaccel 1 that is 50 / 20 *
    // 0.5 = 1.25. A frame time of zero skips the division.
    if (mouseaccel > 0.0f && ms > 0.0f) a = std::sqrt(tx * tx + ty * ty) / ms * mouseaccel * 0.5f;
    engine::Camera* cam = Controll::GetCamera();
    // A field of view of 50 gives 1, and a narrower one slows the turn: 25 gives 0.5, then times
    // zoomsens. In the example above, with sens 1 at 50 degrees, k is (1.25 + 1) * 0.1 = 0.225, so
    // tx is 6.75 and ty, with vsens 0.5, is 4.5.
    float z = (cam ? cam->fieldOfView : Controll::basefov) / 50.0f;
    if (z < 1.0f) z *= zoomsens;
    float k = (a + z * sens) * 0.1f;
    tx *= k;
    ty *= k * vsens;
    if (smoothing) {
        // Fed in still frames too, with zeros, so the smoothed turn can run out after the mouse
        // stops.
        SmoothedMouseLook::UpdateMouseBuffer(ty, tx);
        tx = SmoothedMouseLook::mouseBuffer.curDelta.x;
        ty = SmoothedMouseLook::mouseBuffer.curDelta.y;
    }
}

// Keyboard and mouse: the keys the controllers also know, with the mouse on the view while it is
// captured.
void ControllTouch::UpdateDesktop() {
    // Runs before the check below, so that an Escape which opens the menu ends this step in the
    // same frame.
    UpdateKeyPC();
    if (engine::TouchScreenKeyboard::visible() || ControllHooks::ingameMenuShown()) return;
    // A press let go within its frame still counts: the key reads as held in that frame and as let
    // go in the next, so a quick click fires once and a quick tap jumps.
    if (Input::cursorLocked()) {
        if (Input::GetMouseButtonDown(0))
            inAttackKey = true;
        else if (Input::GetMouseButtonUp(0) || attackTapped)
            inAttackKey = false;
        // Down in this frame but no longer held means both edges fell together. The next frame
        // sees no new edge, finds this set and clears inAttackKey.
        attackTapped = Input::GetMouseButtonDown(0) && !Input::GetMouseButton(0);
        if (Input::GetMouseButtonDown(1)) {
            inZoomKey = true;
            ControllHooks::toggleZoom();
        }
        if (Input::GetMouseButtonUp(1)) inZoomKey = false;
    }
    // Unlike the mouse buttons, Space works without the captured pointer.
    if (Input::GetKeyDown(KeyCode::Space))
        inJumpKey = true;
    else if (Input::GetKeyUp(KeyCode::Space) || jumpTapped)
        inJumpKey = inJumpKeyUsed = false;
    jumpTapped = Input::GetKeyDown(KeyCode::Space) && !Input::GetKey(KeyCode::Space);
    // The buy menu blocks walking from here on, while the attack and jump flags above are still
    // kept up to date.
    if (activebuy) return;
    // Forward wins over back, and right over left below. With no key held the stick's value stays,
    // and W with D gives 1 on both axes.
    if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow))
        movex = 1.0f;
    else if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow))
        movex = -1.0f;
    if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow))
        movez = 1.0f;
    else if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow))
        movez = -1.0f;
}
