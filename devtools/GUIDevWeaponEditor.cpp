/*
 * Edits the weapon of slot 0 on a screen that is drawn and read in the same pass. LoadFields turns
 * the numbers of GUIDevWeapon's edit record into texts, the parameter rows change those texts, and
 * SAVE turns them back through StoreFields, writes the file and reads it again. List rows,
 * attachment marks and the default scope skip the texts and change the record at once. Fit tries
 * an attachment on the model and obeys the marks set in the grid. OnGUI draws nothing while
 * GUIDevWeapon::show is false, the flag SetActive sets.
 */
#include "devtools/GUIDevWeaponEditor.h"

#include <fmt/format.h>

#include <algorithm>

#include "combat/Shooter.h"
#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "core/Console.h"
#include "core/GUIDevWeapon.h"
#include "core/GUIM.h"
#include "core/Items.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/TEX.h"
#include "core/WeaponText.h"
#include "devtools/GUIDevWeaponAnimator.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/io/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Template.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "menus/GUIMain.h"
#include "world/Map.h"

using GameClass::WeaponObject;
using Rect = engine::Rect;

GUIDevWeaponEditor* GUIDevWeaponEditor::cs = nullptr;
Ref<GameObject> GUIDevWeaponEditor::goMenuCamera;
engine::Camera* GUIDevWeaponEditor::csCam = nullptr;
Ref<GameObject> GUIDevWeaponEditor::goPlane;
bool GUIDevWeaponEditor::fullview = false;

// The position in each of these lists is the number stored in the weapon: firemode 2 is
// AUTO+SINGLE. Reordering names would change the meaning of saved weapons, so a new name belongs
// at the end.
const std::array<std::string, 5> GUIDevWeaponEditor::sFiremode = {"AUTO", "SINGLE", "AUTO+SINGLE",
                                                                  "AUTO+3B+SINGLE", "3B+SINGLE"};
const std::array<std::string, 2> GUIDevWeaponEditor::sBulletType = {"BULLET", "FRACTION"};
const std::array<std::string, 2> GUIDevWeaponEditor::sBulletVisible = {"HIDDEN", "VISIBLE"};
const std::array<std::string, 7> GUIDevWeaponEditor::sCaliber = {"NO",    "9MM",   "12MM", "45MM",
                                                                 "300MM", "556MM", "762MM"};
const std::array<std::string, 7> GUIDevWeaponEditor::sMuzzleType = {
    "RIFLE", "SUBMACHINEGUN", "SHOTGUN", "PISTOL", "COMPENSATOR", "SILENCER-SMOKE", "EMPTY"};
// The position is the value of menu, and from 1 to 5 also the attachment category, so this order
// has to match UseOf.
const std::array<std::string, 6> GUIDevWeaponEditor::sSelect = {"PARAMS",    "MUZZLES", "FOREGRIPS",
                                                                "MAGAZINES", "SCOPES",  "STOCKS"};

static engine::ComponentType<GUIDevWeaponEditor> kGUIDevWeaponEditorType("GUIDevWeaponEditor");

namespace {

// Weapons with this subid are left out of the weapon list.
constexpr int kHandsClass = 8;
// The one foregrip item id that gets its own scale, offset and turn in Fit.
constexpr int kWideForegrip = 130;
constexpr float kHintSeconds = 2;

enum class Kind { Decimal, Integer, List };
enum class Tint { None, Damage, Recoil, Visual };

// One parameter row: how it is edited, and for text rows the record field and its pattern.
struct Row {
    const char* label;
    Kind kind;
    Tint tint;
    // Each row of the table sets exactly one of f and i. The readers test f and otherwise use i,
    // so a row with neither would go through a null member pointer.
    float WeaponObject::*f = nullptr;
    int WeaponObject::*i = nullptr;
    int decimals = 0;
    std::span<const std::string> names{};
};

using E = GUIDevWeaponEditor;
// A row's index is also its index in sParam and rParam, which ties the label, the text, the
// rectangle and the field together. A new row needs kRows and the scroll height in OnResize to
// grow with it.
const std::array<Row, E::kRows> kRowTable = {{
    {"FIRERATE", Kind::Decimal, Tint::Damage, &WeaponObject::firerate, nullptr, 3},
    {"FIREMODE", Kind::List, Tint::None, nullptr, &WeaponObject::firemode, 0, E::sFiremode},
    {"BULLETSPEED", Kind::Integer, Tint::Damage, &WeaponObject::bulletspeed, nullptr, 0},
    {"BULLETWEIGHT", Kind::Decimal, Tint::Damage, &WeaponObject::bulletweight, nullptr, 2},
    {"BULLETTYPE", Kind::List, Tint::None, nullptr, &WeaponObject::bullettype, 0, E::sBulletType},
    {"MAGAZINE", Kind::Integer, Tint::Damage, nullptr, &WeaponObject::magazine, 0},
    {"MAGAZINE_EXT", Kind::Integer, Tint::Damage, nullptr, &WeaponObject::magazine_ext, 0},
    {"MOBILITY", Kind::Decimal, Tint::Damage, nullptr, &WeaponObject::mobility, 0},
    {"EFFECTIVERANGE", Kind::Integer, Tint::Damage, nullptr, &WeaponObject::effectiverange, 0},
    {"DAMAGEOVERRANGE", Kind::Integer, Tint::Damage, nullptr, &WeaponObject::damageoverrange, 0},
    {"DAMAGE", Kind::Integer, Tint::Damage, nullptr, &WeaponObject::damage, 0},
    {"RECOILVERTICAL", Kind::Decimal, Tint::Recoil, &WeaponObject::recoilvertical, nullptr, 2},
    {"RECOILHORIZONTAL", Kind::Decimal, Tint::Recoil, &WeaponObject::recoilhorizontal, nullptr, 2},
    {"SPREAD", Kind::Decimal, Tint::Recoil, &WeaponObject::spread, nullptr, 2},
    {"STABLITY TIME", Kind::Decimal, Tint::Recoil, &WeaponObject::stability, nullptr, 2},
    {"RECOILPATTERN", Kind::Decimal, Tint::Recoil, &WeaponObject::recoilpattern, nullptr, 2},
    {"SPREADPATTERN", Kind::Decimal, Tint::Recoil, &WeaponObject::spreadpattern, nullptr, 2},
    {"DEADZONELEFT", Kind::Decimal, Tint::Recoil, &WeaponObject::deadzoneleft, nullptr, 2},
    {"DEADZONERIGHT", Kind::Decimal, Tint::Recoil, &WeaponObject::deadzoneright, nullptr, 2},
    {"WEAPON Z OFFSET", Kind::Decimal, Tint::Visual, &WeaponObject::weaponzoffset, nullptr, 3},
    {"WEAPON X ROTATION", Kind::Decimal, Tint::Visual, &WeaponObject::weaponxrotation, nullptr, 3},
    {"CAMERA Z ROTATION", Kind::Decimal, Tint::Visual, &WeaponObject::camerazrotation, nullptr, 3},
    {"BULLETVISIBLE", Kind::List, Tint::None, nullptr, &WeaponObject::bulletvisible, 0, E::sBulletVisible},
    {"CALIBER", Kind::List, Tint::None, nullptr, &WeaponObject::caliber, 0, E::sCaliber},
    {"MUZZLE TYPE", Kind::List, Tint::None, nullptr, &WeaponObject::muzzletype, 0, E::sMuzzleType},
    {"MUZZLE SCALE", Kind::Decimal, Tint::Visual, &WeaponObject::muzzlescale, nullptr, 2},
    {"BLOCK DAMAGE", Kind::Integer, Tint::Damage, nullptr, &WeaponObject::blockdamage, 0},
}};

float Y(float v) {
    return GUIM::YRES(v);
}
Rect R(float x, float y, float w, float h) {
    return Rect(Y(x), Y(y), Y(w), Y(h));
}
Rect R(const Rect& r) {
    return R(r.x, r.y, r.width, r.height);
}
// The screen width in reference units.
float W() {
    // Brings the width to a screen 720 units high: 2560 by 1080 gives about 1707. A height of zero
    // gives 0.
    const float h = static_cast<float>(engine::Screen::height());
    return h > 0 ? static_cast<float>(engine::Screen::width()) * 720.0f / h : 0;
}

std::string Pattern(double v, int decimals) {
    // The inner braces take the number of decimals: 0.12 with 3 gives "0.120", and 45 with 0 gives
    // "45".
    return fmt::format("{:.{}f}", v, decimals);
}

void DestroyRef(Ref<GameObject>& go) {
    if (go) Object::Destroy(go.get());
    // The reference is cleared with the object, so the null tests elsewhere do not take a
    // destroyed attachment for one that is fitted. An empty reference passes through unharmed.
    go = nullptr;
}

void SetRendererEnabled(const Ref<GameObject>& go, bool on) {
    if (!go) return;
    if (auto* mr = go->GetComponent<engine::MeshRenderer>()) mr->SetEnabled(on);
}

// The use marks of category c (1-5) in `w`; empty for any other.
std::span<int> UseOf(WeaponObject& w, int c) {
    switch (c) {
        case 1:
            return w.muzzleuse;
        case 2:
            return w.foregripuse;
        case 3:
            return w.magazineuse;
        case 4:
            return w.scopeuse;
        case 5:
            return w.stockuse;
        default:
            return {};
    }
}

// Lends a pointer that the slot's entry owns. The callers fetch it anew on each pass, because
// picking a weapon can put another entry in the slot.
GameClass::BaseItemInfo* SlotItem() {
    const auto& w = HUDInv::wpn[0];
    return w && w->info ? w->info.get() : nullptr;
}

// The text filter of both input fields: the edit stands only for the accepted keys.
bool Accepted(std::string_view chars) {
    const engine::Event& e = engine::Event::current();
    if (e.keyCode == engine::KeyCode::Delete || e.keyCode == engine::KeyCode::Backspace) return true;
    const char32_t ch = e.character;
    if (ch >= '0' && ch <= '9') return true;
    // The limit of 128 comes before the cast to char: U+012E cut to one byte would be 0x2E, the
    // point, and would slip through the filter.
    return ch != 0 && ch < 128 && chars.find(static_cast<char>(ch)) != std::string_view::npos;
}

void InputBox(const Rect& r, std::string_view n, const Color& c) {
    GUIM::DrawText(r, n, 3, BaseColor::White, 0, 16, false);
    engine::GUI::color = c;
    engine::GUI::DrawTexture(Rect(r.x + Y(140), r.y, Y(120), r.height), TEX::tWhite);
    // The colour is shared GUI state and tints whatever is drawn next, so it goes back to white at
    // once.
    engine::GUI::color = Color::white();
}

bool FilteredEdit(const Rect& r, std::string& sValue, std::string_view chars) {
    // The edit changes the text before the key can be judged, so the old text is kept to compare
    // with and to put back. A change that was put back still returns true, which only makes the
    // caller parse the old text again.
    const std::string before = sValue;
    GUIM::DrawEdit(Rect(r.x + Y(140), r.y, Y(120), r.height), sValue, 4, BaseColor::White, 0, 16, false,
                   false);
    if (sValue == before) return false;
    if (!Accepted(chars)) sValue = before;
    return true;
}

}  // namespace

void GUIDevWeaponEditor::ResetStatic() {
    cs = nullptr;
    goMenuCamera = nullptr;
    csCam = nullptr;
    goPlane = nullptr;
    fullview = false;
}

void GUIDevWeaponEditor::Awake() {
    cs = this;
    // No box has the number -1, so none is marked as selected.
    currattach = -1;
    useGUILayout = false;
}

void GUIDevWeaponEditor::Start() {
    // The drawing code allows for each picture being null: the empty box stays black, the check
    // turns green and the default mark white.
    tNone = engine::Texture2D::Load("gui/eyehide");
    tYes = engine::Texture2D::Load("gui/apply");
    tDefault = engine::Texture2D::Load("gui/romb");
}

void GUIDevWeaponEditor::OnDestroy() {
    // A newer editor may have taken over cs by now, and it must stay registered.
    if (cs == this) cs = nullptr;
}

void GUIDevWeaponEditor::SetActive(bool val) {
    GUIDevWeapon::show = val;
    // Closing leaves the texts and the edit record as they are; opening again refills the texts
    // from the record.
    if (!val) {
        Controll::developer = false;
        Controll::active = false;
        DestroyRef(goPlane);
        return;
    }
    if (GameObject* mc = GameObject::Find("MenuCamera")) mc->SetActive(false);
    GameObject* go = GameObject::Create("DevMenuCamera");
    goMenuCamera = go;
    csCam = go->AddComponent<engine::Camera>();
    // The controls take this camera's transform as theirs.
    Controll::trCamera = go->transform();
    go->transform()->SetLocalRotation(Quaternion::identity());
    go->transform()->SetPosition(Vector3(0, 1.6f, 11));
    go->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));
    csCam->fieldOfView = Controll::fov;
    // Fractions of the screen: the view starts at 0.515 across and is 0.485 wide, which ends
    // exactly at the right edge. DrawFullView restores the same four numbers, so both places have
    // to change together.
    csCam->rect = Rect(0.515f, 0.183f, 0.485f, 0.485f);
    Controll::active = true;
    Controll::developer = true;
    // The built-in texts, not the prepared caches, are what the editor edits and writes.
    Main::UseNewWeaponData = false;
    Main::UseMeshCacheLoad = Main::UseMeshCacheSave = false;
    Main::UseBonesCacheLoad = Main::UseBonesCacheSave = false;
    Main::UseIconsSizesCacheLoad = Main::UseIconsSizesCacheSave = false;
    Main::UseWDataCacheLoad = Main::UseWDataCacheSave = false;
    if (Main::goCanvasMenu) Main::goCanvasMenu->SetActive(true);
    if (Map::cs && Map::cs->goChar) DestroyRef(Map::cs->goChar);
    Console::cmd_preview();
    // cs is null as long as no editor component is awake; the texts then stay empty until a weapon
    // is picked.
    if (cs) cs->LoadFields();
}

void GUIDevWeaponEditor::LoadFields() {
    if (!GUIDevWeapon::cs) return;
    const WeaponObject& w = GUIDevWeapon::cs->edit;
    for (size_t r = 0; r < kRowTable.size(); ++r) {
        const Row& row = kRowTable[r];
        // List rows have no text. They hold an index that DrawVar changes in the record directly,
        // and StoreFields skips them for the same reason.
        if (row.kind == Kind::List) continue;
        sParam[r] = row.f ? Pattern(w.*row.f, row.decimals) : Pattern(w.*row.i, row.decimals);
    }
    // Scope offsets are shown as whole numbers: 12 becomes "12", with no point.
    for (size_t i = 0; i < sParamScope.size(); ++i) sParamScope[i] = Pattern(w.scopezoffset[i], 0);
}

// Writes every text row into the shared edit record, touched or not, so a value becomes what its
// text says: 0.12345 loaded with 3 decimals as "0.123" is stored as 0.123. A text that does not
// parse is stored as 0.
void GUIDevWeaponEditor::StoreFields() const {
    if (!GUIDevWeapon::cs) return;
    WeaponObject& w = GUIDevWeapon::cs->edit;
    for (size_t r = 0; r < kRowTable.size(); ++r) {
        const Row& row = kRowTable[r];
        if (row.kind == Kind::List) continue;
        if (row.f) {
            w.*row.f = WeaponText::ParseFloat(sParam[r]).value_or(0.0f);
        } else {
            w.*row.i = WeaponText::ParseInt(sParam[r]).value_or(0);
        }
    }
    for (size_t i = 0; i < sParamScope.size(); ++i)
        w.scopezoffset[i] = WeaponText::ParseFloat(sParamScope[i]).value_or(0.0f);
}

void GUIDevWeaponEditor::OnGUI() {
    if (!GUIDevWeapon::show) return;
    // Lays out on the first pass and whenever the screen width changes.
    if (static_cast<float>(engine::Screen::width()) != m_lastWidth) {
        m_lastWidth = static_cast<float>(engine::Screen::width());
        OnResize();
    }
    engine::GUI::DrawTexture(GUIM::rScreen, TEX::tBlack);
    DrawList();
    // From 1 to 5 menu doubles as the attachment category, so 4, SCOPES, leads to the marks in
    // scopeuse.
    if (menu == 0) {
        DrawParams();
    } else {
        DrawAttachments(menu);
    }
    DrawSave();
    DrawSelect();
    DrawFullView();
}

void GUIDevWeaponEditor::DrawList() {
    if (fullview) return;
    const Rect panel(20, 20, 300, 568);
    engine::GUI::DrawTexture(R(panel), TEX::tGray);
    GUIM::DrawText(R(panel.x, panel.y, panel.width, 40), fmt::format("weapon list: {}", pos), 4,
                   BaseColor::White, 0, 16, false);
    if (check_p.empty()) check_p.assign(Items::MAX_ITEMS, false);
    const Rect view(panel.x + 8, panel.y + 48, panel.width - 16, panel.height - 104);
    // Uses the row count of the pass before, since pos is counted again only while the rows below
    // are drawn.
    vscroll =
        GUIM::BeginScrollView(R(view), vscroll, R(0, 0, view.width - 24, 32.0f * static_cast<float>(pos)));
    pos = 0;
    for (int id = 0; id < Items::MAX_ITEMS; ++id) {
        const auto& it = Items::iteminfo[static_cast<size_t>(id)];
        if (!it || it->cat != 0 || it->subid == kHandsClass) continue;
        const Rect row = R(0, 2 + 32.0f * static_cast<float>(pos), view.width - 24, 28);
        const bool pressed = GUIMain::DrawDevButton(row, it->codename);
        if (!check_p[static_cast<size_t>(id)])
            engine::GUI::DrawTexture(Rect(row.x, row.y, Y(8), row.height), TEX::tRed);
        if (pressed) {
            if (GUIDevWeapon::cs) GUIDevWeapon::cs->CreateDevWeapon(it);
            // Has to follow CreateDevWeapon, because it copies whatever the edit record holds at
            // this moment. The attachment number is cleared as well, since it referred to the
            // weapon before.
            LoadFields();
            if (GUIDevWeaponAnimator::cs) GUIDevWeaponAnimator::cs->OnWeaponCreate();
            currattach = -1;
        }
        ++pos;
    }
    GUIM::EndScrollView();
}

bool GUIDevWeaponEditor::DrawVar(const Rect& r, std::string_view n, std::span<const std::string> val,
                                 int& iValue, const Color& c) {
    (void)c;
    GUIM::DrawText(r, n, 3, BaseColor::White, 0, 16, false);
    const Rect box(r.x + Y(140), r.y, Y(120), r.height);
    engine::GUI::DrawTexture(box, TEX::tBlack50);
    // A stored index beyond the names stays as it is until the box is pressed.
    const bool known = iValue >= 0 && static_cast<size_t>(iValue) < val.size();
    GUIM::DrawText(box, known ? std::string_view(val[static_cast<size_t>(iValue)]) : "?", 4, BaseColor::White,
                   0, 16, false);
    if (!GUIM::HideButton(box)) return false;
    // Steps first and wraps after: with five names 4 becomes 5 and then 0. An unknown 9 becomes 10
    // and also ends at 0, so one press always leads back to a known name.
    ++iValue;
    if (iValue < 0 || static_cast<size_t>(iValue) >= val.size()) iValue = 0;
    return true;
}

void GUIDevWeaponEditor::DrawInputFloat(const Rect& r, std::string_view n, std::string& sValue,
                                        const Color& c) {
    InputBox(r, n, c);
    // The result is not needed, because StoreFields parses the text at SAVE. A decimal field
    // accepts digits and a point.
    FilteredEdit(r, sValue, ".");
}

bool GUIDevWeaponEditor::DrawInputInt(const Rect& r, std::string_view n, std::string& sValue,
                                      const Color& c) {
    InputBox(r, n, c);
    // An integer field accepts digits and a minus sign. The result tells DrawAttachments when to
    // move the scope on the model.
    return FilteredEdit(r, sValue, "-");
}

void GUIDevWeaponEditor::OnResize() {
    // All rectangles here are in reference units and pass through R before drawing, so only the
    // scale depends on the screen.
    rDetail = Rect(340, 20, 300, 568);
    // Leaves 48 units above for the header and 56 below for the button: the zone runs from 68 to
    // 68 + 464 = 532, and rSave starts at 540.
    rDetailZone = Rect(rDetail.x + 8, rDetail.y + 48, rDetail.width - 16, rDetail.height - 104);
    // One step of 32 for each of the 27 parameter rows, 864 in all; the last row ends at 862.
    rDetailScroll = Rect(0, 0, rDetailZone.width - 24, 32 * 27);
    for (size_t i = 0; i < rParam.size(); ++i)
        rParam[i] = Rect(0, 2 + 32.0f * static_cast<float>(i), rDetailZone.width - 24, 28);
    rSave = Rect(rDetail.x + 8, rDetail.y + rDetail.height - 48, rDetail.width - 16, 40);
    rSaveHint = Rect(rSave.x, rSave.y - 48, rSave.width, rSave.height);
    rHeader = Rect(rDetail.x, rDetail.y, rDetail.width, 40);
    for (size_t i = 0; i < rSelect.size(); ++i)
        rSelect[i] = Rect(rDetail.x + rDetail.width + 8 + 68.0f * static_cast<float>(i), rDetail.y, 60, 32);
    // Three boxes in a row, 88 units apart. Box 4 has column 1 and row 1 and sits at 90, 90; its
    // check area is at 136, 136 and its default mark at 94, 148, both inside the box.
    for (size_t i = 0; i < rParamBox.size(); ++i) {
        const auto col = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
        rParamBox[i] = Rect(2 + 88 * col, 2 + 88 * row, 80, 80);
        rParamBoxChecker[i] = Rect(rParamBox[i].x + 46, rParamBox[i].y + 46, 32, 32);
        rParamBoxDefault[i] = Rect(rParamBox[i].x + 4, rParamBox[i].y + 58, 20, 20);
    }
    rDetail2 = Rect(rDetail.x + rDetail.width + 8, rDetail.y + 40, 300, 80);
    for (size_t j = 0; j < rParamDetail2.size(); ++j)
        rParamDetail2[j] =
            Rect(rDetail2.x + 8, rDetail2.y + 8 + 32.0f * static_cast<float>(j) + 2, rDetail2.width - 24, 28);
}

void GUIDevWeaponEditor::DrawParams() {
    GameClass::BaseItemInfo* item = SlotItem();
    if (fullview || !item || !GUIDevWeapon::cs) return;
    WeaponObject& e = GUIDevWeapon::cs->edit;
    engine::GUI::DrawTexture(R(rDetail), TEX::tGray);
    GUIM::DrawText(R(rHeader), "selected: " + item->codename, 4, BaseColor::White, 0, 16, false);
    vscroll2 = GUIM::BeginScrollView(R(rDetailZone), vscroll2, R(rDetailScroll));
    for (size_t r = 0; r < kRowTable.size(); ++r) {
        const Row& row = kRowTable[r];
        const Color tint = row.tint == Tint::Damage ? Damage : row.tint == Tint::Recoil ? Recoil : Visual;
        switch (row.kind) {
            case Kind::Decimal:
                DrawInputFloat(R(rParam[r]), row.label, sParam[r], tint);
                break;
            case Kind::Integer:
                DrawInputInt(R(rParam[r]), row.label, sParam[r], tint);
                break;
            case Kind::List:
                // Passes the record's own field, so a press counts at once, while the text rows
                // above wait for SAVE.
                DrawVar(R(rParam[r]), row.label, row.names, e.*row.i, tint);
                break;
        }
    }
    GUIM::EndScrollView();
}

void GUIDevWeaponEditor::DrawAttachments(int c) {
    GameClass::BaseItemInfo* item = SlotItem();
    // Past this test c is from 1 to 5, which the suffix table, the category tables and UseOf rely
    // on.
    if (!item || !GUIDevWeapon::cs || c < 1 || c > 5) return;
    WeaponObject& e = GUIDevWeapon::cs->edit;
    static constexpr std::array<const char*, 6> kSuffix = {"", "(muzzles)", "(foregrips)", "(magazines)",
                                                           "", "(stocks)"};
    engine::GUI::DrawTexture(R(rDetail), TEX::tGray);
    GUIM::DrawText(R(rHeader), "selected: " + item->codename + kSuffix[static_cast<size_t>(c)], 4,
                   BaseColor::White, 0, 16, false);
    vscroll2 = GUIM::BeginScrollView(R(rDetailZone), vscroll2, R(rDetailScroll));
    const std::span<int> use = UseOf(e, c);
    // A category larger than its use marks shows only the attachments the marks can hold.
    const int last = std::min({Items::catpos[static_cast<size_t>(c)], static_cast<int>(use.size()) - 1,
                               static_cast<int>(rParamBox.size()) - 1});
    for (int k = 0; k <= last; ++k) {
        const auto ks = static_cast<size_t>(k);
        const Rect box = R(rParamBox[ks]);
        engine::GUI::DrawTexture(box, k == currattach ? TEX::tYellow140 : TEX::tGray24);
        // Number 0 means no attachment; real ones start at 1. Its box therefore has neither a
        // check nor an item.
        if (k == 0) {
            engine::GUI::DrawTexture(box, TEX::tBlack);
            if (tNone) engine::GUI::DrawTexture(box, tNone);
            // Magazines and stocks stand in for a part of the weapon that Fit hides. This press
            // shows that part again and destroys the attachment.
            if ((c == 3 || c == 5) && GUIM::HideButton(box)) {
                if (auto& w = Shooter::weapon[0]) {
                    SetRendererEnabled(c == 3 ? w->goMagazine : w->goStock, true);
                    DestroyRef(c == 3 ? w->goMagazineAtt : w->goStockAtt);
                }
                currattach = 0;
            }
            continue;
        }
        // Turns the number within the category into an item id: with an offset of 100, box 3 is
        // item 102. Fit does the same sum, so the two must agree.
        const int id = Items::catoffset[static_cast<size_t>(c)] + k - 1;
        GameClass::BaseItemInfo* att = Items::GetItem(id);
        if (att && att->icon) {
            engine::GUI::DrawTexture(box, att->icon);
        } else {
            engine::GUI::DrawTexture(box, TEX::tYellow255);
        }
        const std::string name = att ? att->codename : std::string();
        GUIM::DrawText(box, name, 0, BaseColor::White, 0, c == 5 ? 8 : 10, false);
        if ((!att || !att->icon) && c != 4) GUIM::DrawText(box, name, 4, BaseColor::Black, 0, 12, false);
        const Rect check = R(rParamBoxChecker[ks]);
        if (use[ks] > 0) engine::GUI::DrawTexture(check, tYes ? tYes : TEX::tGreen);
        if (GUIM::HideButton(check)) {
            use[ks] = use[ks] <= 0 ? 1 : 0;
            // The check area lies inside the box, so the rest of the loop is skipped; otherwise
            // the same press could go on to the box button and fit the attachment too.
            continue;
        }
        if (c == 4) {
            const Rect def = R(rParamBoxDefault[ks]);
            if (k == e.defaultscope) {
                engine::GUI::color = Color(1, 1, 0, 1);
                engine::GUI::DrawTexture(def, tDefault ? tDefault : TEX::tWhite);
                engine::GUI::color = Color::white();
            }
            if (GUIM::HideButton(def)) {
                // The default scope is kept as the number within the category, not as an item id,
                // and is written to the record at once.
                e.defaultscope = k;
                continue;
            }
        }
        if (GUIM::HideButton(box)) {
            currattach = k;
            Fit(c, k);
        }
    }
    GUIM::EndScrollView();
    // Only a real scope has an offset, so box 0 is left out, and the upper limit keeps the index
    // within the texts.
    if (c == 4 && currattach > 0 && currattach < static_cast<int>(sParamScope.size())) {
        engine::GUI::DrawTexture(R(rDetail2), TEX::tGray);
        std::string& s = sParamScope[static_cast<size_t>(currattach)];
        if (DrawInputInt(R(rParamDetail2[0]), "Z-OFFSET", s, Damage)) {
            const auto v = WeaponText::ParseNumber(s);
            const auto& w = Shooter::weapon[0];
            // Moves the scope while typing so the offset can be judged by eye. The record gets the
            // value only at SAVE, and a text that is no number yet leaves the scope where it is.
            if (v && w && w->goScope)
                w->goScope->transform()->SetLocalPosition(Vector3(static_cast<float>(*v), 0, 0));
        }
    }
}

void GUIDevWeaponEditor::Fit(int c, int k) {
    auto& w = Shooter::weapon[0];
    if (!w || !GUIDevWeapon::cs) return;
    // What is fitted goes first, before the marks are tested, so picking an attachment the weapon
    // does not accept takes the present one off.
    switch (c) {
        case 1:
            DestroyRef(w->goMuzzleAtt);
            break;
        case 2:
            DestroyRef(w->goForegrip);
            break;
        case 3:
            // Only the renderer is switched off, because the magazine object has to stay: the new
            // attachment is hung under it further down. The stock is hidden the same way, though
            // its attachment hangs on a bone.
            SetRendererEnabled(w->goMagazine, false);
            DestroyRef(w->goMagazineAtt);
            break;
        case 4:
            DestroyRef(w->goScope);
            break;
        case 5:
            SetRendererEnabled(w->goStock, false);
            DestroyRef(w->goStockAtt);
            break;
        default:
            return;
    }
    const std::span<int> use = UseOf(GUIDevWeapon::cs->edit, c);
    // Three refusals in one: number 0, a number beyond the marks, and an attachment not marked as
    // accepted. The size test comes before the mark is read.
    if (k <= 0 || static_cast<size_t>(k) >= use.size() || use[static_cast<size_t>(k)] <= 0) return;
    const int id = Items::catoffset[static_cast<size_t>(c)] + k - 1;
    GameClass::BaseItemInfo* att = Items::GetItem(id);
    if (!att || !att->pgo) return;
    Transform* parent = nullptr;
    switch (c) {
        case 1:
            parent = w->trBoneMuzzle.get();
            break;
        case 2:
            parent = w->trBoneForegrip.get();
            break;
        case 3:
            parent = w->goMagazine ? w->goMagazine->transform() : nullptr;
            break;
        case 4:
            parent = w->trBoneScope.get();
            break;
        default:
            parent = w->trBoneStock.get();
            break;
    }
    // A weapon without the bone or part for this category has nowhere to hang the attachment, so
    // nothing is created.
    if (!parent) return;
    GameObject* go = engine::Instantiate(att->pgo.get(), parent);
    go->SetActive(true);
    Transform* t = go->transform();
    // Scale, turn and place are set again relative to the parent, so the copy does not depend on
    // what the item's object carried.
    t->SetLocalScale(Vector3::one());
    t->SetLocalRotation(Quaternion::identity());
    // Scopes slide along x by the offset held in the slot's weapon, not by the text being edited;
    // the other categories get one fixed place.
    t->SetLocalPosition(c == 4 ? Vector3(w->scopezoffset[static_cast<size_t>(k)], 0, 0)
                               : Vector3(0, 0, -0.5f));
    // Comes after the common pose because it overrides all three of its parts.
    if (c == 2 && id == kWideForegrip) {
        t->SetLocalScale(Vector3(1.01f, 1, 1.01f));
        t->SetLocalPosition(Vector3(0, 0, 2.5f));
        t->SetLocalEulerAngles(Vector3(0, 90, 0));
    }
    // The weapon has to remember the new object, or the next Fit could not destroy it and
    // attachments would pile up on the model.
    switch (c) {
        case 1:
            w->goMuzzleAtt = go;
            break;
        case 2:
            w->goForegrip = go;
            break;
        case 3:
            w->goMagazineAtt = go;
            break;
        case 4:
            w->goScope = go;
            break;
        default:
            w->goStockAtt = go;
            break;
    }
}

void GUIDevWeaponEditor::DrawSave() {
    // Stands before the returns below, so the note is drawn and runs out even when there is no
    // weapon to save.
    if (bHintsave) {
        if (Time::time() > tHintsave) {
            bHintsave = false;
        } else {
            engine::GUI::DrawTexture(R(rSaveHint), TEX::tGreen);
            GUIM::DrawText(R(rSaveHint), "SAVED", 4, BaseColor::Black, 0, 16, false);
        }
    }
    auto& w = Shooter::weapon[0];
    if (!w || !GUIDevWeapon::cs) return;
    if (!GUIMain::DrawDevButton(R(rSave), "SAVE")) return;
    GameClass::BaseItemInfo* item = SlotItem();
    if (!item) return;
    // Has to come before the write: until now the typed values exist only as texts, and the edit
    // record still has the old numbers.
    StoreFields();
    std::string code = item->codename;
    // The file name uses the code name in lower case; unsigned char keeps tolower away from
    // negative values, for which it is undefined.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    // A file that could not be written is not reported as saved, and nothing is read back.
    if (!GUIDevWeapon::cs->SaveWeaponData(*w, "c", code)) {
        Log::Add("<color=red>WEAPON NOT SAVED</color>");
        return;
    }
    Debug::Log("WEAPON SAVED");
    tHintsave = Time::time() + kHintSeconds;
    bHintsave = true;
    GUIDevWeapon::LoadWeaponData(*w, "c", code, false);
}

void GUIDevWeaponEditor::DrawSelect() {
    if (!SlotItem()) return;
    for (size_t i = 0; i < rSelect.size(); ++i) {
        const Rect r = R(rSelect[i]);
        engine::GUI::DrawTexture(r, TEX::tGray);
        GUIM::DrawText(r, sSelect[i], 4, BaseColor::White, 0, 12, false);
        if (GUIM::HideButton(r)) {
            menu = static_cast<int>(i);
            // An attachment number counts within its category, so 3 among the muzzles is a
            // different item from 3 among the scopes and cannot be carried over.
            currattach = 0;
        }
    }
}

void GUIDevWeaponEditor::DrawFullView() {
    if (!GUIMain::DrawDevButton(R(W() - 60, 20, 40, 40), "VIEW")) return;
    fullview = !fullview;
    // The camera is missing until SetActive has made it, while fullview still changes. The small
    // view repeats the numbers used there.
    if (csCam) csCam->rect = fullview ? Rect(0, 0, 1, 1) : Rect(0.515f, 0.183f, 0.485f, 0.485f);
}
