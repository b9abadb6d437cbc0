/*
 * Turns a weapon's progress text into a table of levels, lets a developer change it on screen and
 * writes it back in the same format. Picking a weapon in DrawList loads its table and clears the
 * selection; a press in DrawProgressList selects a level and a row; DrawAllItems then puts an
 * attachment there, and DrawSave writes the file. The panels share currwp, freewp and sCount and
 * are drawn in a fixed order, so a press in one shows in those after it during the same pass. The
 * table and its readers are static and work with no editor present.
 */
#include "devtools/GUIDevProgress.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>

#include "combat/Shooter.h"
#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "core/EngineNames.h"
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
#include "engine/render/Screen.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "menus/GUIMain.h"

// The index is the level number, and a null entry is a level without data, so readers test the
// pointer before they use it.
std::array<std::shared_ptr<GameClass::WeaponProgress>, GUIDevProgress::kLevels> GUIDevProgress::wp;
int GUIDevProgress::wpcount = 0;

namespace {

constexpr size_t kLevelTokens = 8;  // "content" and seven numbers

std::shared_ptr<GameClass::ProgressContent> Reward(int id, int type) {
    // Id 0 stands for no reward and gives null, which TableText writes as "0 0"; a type given
    // beside id 0 is dropped.
    if (id == 0) return nullptr;
    auto c = std::make_shared<GameClass::ProgressContent>();
    c->unlock_id = id;
    c->unlock_type = type;
    // An id outside the item table keeps its id and type but gets no item to draw, so saving the
    // table writes the same two numbers back.
    if (id >= 0 && id < Items::MAX_ITEMS) c->unlock_item = Items::iteminfo[static_cast<size_t>(id)];
    return c;
}

}  // namespace

void GUIDevProgress::ResetStatic() {
    wp.fill(nullptr);
    wpcount = 0;
}

void GUIDevProgress::LoadWeaponData(std::string_view prefix, std::string_view codename) {
    // The table is emptied before the file is looked for, so a weapon without a file does not show
    // the levels of the one before it. A file that is not found is passed over in silence; only
    // one that is found and cannot be read is logged.
    ResetStatic();
    const std::string path = fmt::format("Res/pdata/{}_{}", prefix, codename);
    if (!Resources::Resolve(path, {".txt", ".json", ".bytes", ".csv", ".xml", ".cfg"})) return;
    auto text = Resources::LoadText(path);
    if (!text) {
        Log::Add("error load weapon data " + std::string(codename));
        return;
    }
    ReadWeaponData(*text);
}

void GUIDevProgress::ReadWeaponData(std::string_view text) {
    // This method can be given a text without LoadWeaponData, so it empties the table itself.
    ResetStatic();
    int count = 0;
    for (const auto& line : WeaponText::SplitLines(text)) {
        const auto t = WeaponText::SplitTokens(line);
        // Shorter lines would name numbers that are not there.
        if (t.size() < kLevelTokens || t[0] != "content") continue;
        // The line "content 3 1 250 40 1 0 0" gives level 3, requirement kind 1 with a count of
        // 250, item 40 of type 1 in the pc row and nothing in the fc row. One number that does not
        // parse drops the whole line, so no level is half filled.
        std::array<int, 7> v{};
        bool ok = true;
        for (size_t k = 0; k < v.size() && ok; ++k) {
            const auto n = WeaponText::ParseDecimal(t[k + 1]);
            ok = n.has_value();
            if (ok) v[k] = *n;
        }
        // A level outside the table has no entry to go into.
        if (!ok || v[0] < 0 || v[0] >= kLevels) continue;
        auto p = std::make_shared<GameClass::WeaponProgress>();
        p->id = v[0];
        p->require_type = v[1];
        p->require_count = v[2];
        p->pc = Reward(v[3], v[4]);
        p->fc = Reward(v[5], v[6]);
        // The later of two lines for the same level replaces the earlier one, while both are
        // counted.
        wp[static_cast<size_t>(v[0])] = p;
        ++count;
    }
    wpcount = count;
}

void GUIDevProgress::WriteString(std::string& fs, std::string_view n, std::string_view v) {
    fs.append(n);
    fs.push_back(' ');
    fs.append(v);
    fs.push_back('\n');
}

std::string GUIDevProgress::TableText() {
    std::string fs;
    auto reward = [](const std::shared_ptr<GameClass::ProgressContent>& c) {
        return c ? fmt::format(" {} {}", c->unlock_id, c->unlock_type) : std::string(" 0 0");
    };
    // Walks the table by index, so lines come out in level order whatever order they were read in,
    // and the entries decide what is written, not wpcount. An empty entry gets no line.
    for (const auto& p : wp) {
        if (!p) continue;
        WriteString(fs, "content",
                    fmt::format("{} {} {}{}{}", p->id, p->require_type, p->require_count, reward(p->pc),
                                reward(p->fc)));
    }
    return fs;
}

bool GUIDevProgress::SaveWeaponData(std::string_view prefix, std::string_view codename) const {
    const std::filesystem::path path =
        std::filesystem::path("Res/pdata") / fmt::format("{}_{}.txt", prefix, codename);
    // Binary mode keeps each newline as the one byte TableText put there on every platform, and
    // trunc removes an older, longer text. The folder is not created here, so a missing one makes
    // the opening fail and the result false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::string text = TableText();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

bool GUIDevProgress::show = false;
GUIDevProgress* GUIDevProgress::cs = nullptr;

static engine::ComponentType<GUIDevProgress> kGUIDevProgressType("GUIDevProgress");

namespace {

constexpr float kSavedSeconds = 5;
constexpr int kKinds = 3;  // the kinds a press cycles through

float Y(float v) {
    return GUIM::YRES(v);
}
engine::Rect R(float x, float y, float w, float h) {
    return engine::Rect(Y(x), Y(y), Y(w), Y(h));
}
engine::Rect R(const engine::Rect& r) {
    return R(r.x, r.y, r.width, r.height);
}
// The screen's size in reference units.
float H() {
    return engine::Screen::height() > 0 ? 720.0f : 0;
}
float W() {
    // The height always counts as 720 units and the width follows the shape of the screen: 1920 by
    // 1080 gives 1920 * 720 / 1080 = 1280. A height of zero gives 0 instead of a division by zero.
    const float h = static_cast<float>(engine::Screen::height());
    return h > 0 ? static_cast<float>(engine::Screen::width()) * 720.0f / h : 0;
}

// Gives the use marks of one attachment category. Categories outside 1 to 5 get an empty span,
// which the size test in isWeaponAttach turns into a refusal.
std::span<const int> UseOf(const GameClass::WeaponObject& w, int c) {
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

// Needs both the weapon in slot 0 and the inventory's entry for it, since either can be missing.
// On null the callers leave out the weapon picture and the SAVE button.
std::shared_ptr<GameClass::BaseItemInfo> SlotEntry() {
    const auto& w = HUDInv::wpn[0];
    return Shooter::weapon[0] && w ? w->info : nullptr;
}

}  // namespace

void GUIDevProgress::SetActive(bool val) {
    show = val;
    Controll::developer = val;
    Controll::active = val;
    if (val && Main::goCanvasMenu) Main::goCanvasMenu->SetActive(true);
}

void GUIDevProgress::Awake() {
    cs = this;
    useGUILayout = false;
}

void GUIDevProgress::OnDestroy() {
    // Clears the pointer only if it still names this object, so destroying an old editor does not
    // unregister a newer one.
    if (cs == this) cs = nullptr;
}

void GUIDevProgress::OnResize() {
    rBack = Rect(20, 20, 300, 568);
}

void GUIDevProgress::OnGUI() {
    if (!show) return;
    // m_lastWidth starts at -1, which no screen has, so the first pass that is drawn lays the
    // panel out.
    if (static_cast<float>(engine::Screen::width()) != m_lastWidth) {
        m_lastWidth = static_cast<float>(engine::Screen::width());
        OnResize();
    }
    engine::GUI::DrawTexture(GUIM::rScreen, TEX::tGray24);
    DrawList();
    DrawProgressList();
    DrawAllItems();
    DrawSave();
}

bool GUIDevProgress::DrawInputInt(const Rect& r, std::string& sValue) {
    engine::GUI::color = Color(0.5f, 0.5f, 0.5f, 1);
    engine::GUI::DrawTexture(r, TEX::tWhite);
    engine::GUI::color = Color::white();
    const std::string before = sValue;
    GUIM::DrawEdit(r, sValue, 4, BaseColor::White, 0, 16, false, false);
    if (sValue == before) return false;
    // The field has already taken the key by now, so the filter works backwards: it looks at the
    // event that caused the change and puts the old text back if the key is not allowed.
    const engine::Event& e = engine::Event::current();
    const char32_t ch = e.character;
    const bool ok = e.keyCode == engine::KeyCode::Delete || e.keyCode == engine::KeyCode::Backspace ||
                    ch == '-' || (ch >= '0' && ch <= '9');
    if (!ok) sValue = before;
    return true;
}

void GUIDevProgress::DrawItem(const Rect& r, const GameClass::BaseItemInfo* it,
                              const std::shared_ptr<engine::Texture2D>& t) {
    engine::GUI::DrawTexture(r, t ? t : TEX::tGray32);
    if (!it) return;
    if (it->cat != 0) {
        engine::GUI::DrawTexture(r, it->icon ? it->icon : TEX::tYellow255);
    } else {
        DrawWeaponIcon(r, it->icon, it->vIcon);
    }
    GUIM::DrawText(r, it->codename, 0, BaseColor::White, 0, 10, false);
}

void GUIDevProgress::DrawWeaponIcon(const Rect& r, const std::shared_ptr<engine::Texture2D>& tex,
                                    Vector2 tc) {
    // An unmeasured icon has no part to show.
    if (!tex || tex->width() <= 0 || tex->height() <= 0 || tc.x <= 0 || tc.y <= 0) return;
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    // The margin shrinks as the icon gets wider. At one pixel per unit, a 160 by 40 icon in an 80
    // by 40 box has a margin of 16 + 320 / 160 = 18, so w is 62 and h is 62 * 40 / 160 = 15.5.
    // That is within 40 - 18 = 22, so the height limit below does not apply.
    const float margin = Y(16 + 320 / tc.x);
    float w = r.width - margin;
    float h = w * tc.y / tc.x;
    if (h > r.height - margin) {
        h = r.height - margin;
        w = h * tc.x / tc.y;
    }
    if (w <= 0 || h <= 0) return;
    const Rect box(r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h);
    // Texture coordinates count from the bottom, so the upper part starts at 1 - tc.y / th. For
    // 160 by 40 in a 256 by 64 texture this is the rectangle 0, 0.375, 0.625, 0.625.
    engine::GUI::DrawTextureWithTexCoords(box, tex, Rect(0, 1 - tc.y / th, tc.x / tw, tc.y / th));
}

bool GUIDevProgress::isWeaponAttach(const GameClass::BaseItemInfo* it) {
    if (!it || it->cat == 0 || !Shooter::weapon[0]) return false;
    if (it->cat < 1 || it->cat > 5) return false;
    // Marks are indexed by the number within the category, counted from 1: with a category offset
    // of 100, item 102 has number 3.
    const int n = it->id - Items::catoffset[static_cast<size_t>(it->cat)] + 1;
    const std::span<const int> use = UseOf(*Shooter::weapon[0], it->cat);
    // A local number beyond the weapon's marks is not accepted rather than read past them.
    return n >= 0 && static_cast<size_t>(n) < use.size() && use[static_cast<size_t>(n)] > 0;
}

std::string GUIDevProgress::TypeName(int type) const {
    if (type >= 0 && type < static_cast<int>(sType.size())) return sType[static_cast<size_t>(type)];
    return std::to_string(type);
}

void GUIDevProgress::DrawList() {
    engine::GUI::DrawTexture(R(rBack), TEX::tGray);
    // The rows are counted while they are drawn, so the heading and the scroll height use the
    // count of the pass before. On the first pass it is 0.
    GUIM::DrawText(R(20, 20, 300, 40), fmt::format("weapon list: {}", pos), 4, BaseColor::White, 0, 16,
                   false);
    vscroll = GUIM::BeginScrollView(R(28, 68, 284, 464), vscroll,
                                    R(0, 0, 284 - 24, 32.0f * static_cast<float>(pos)));
    pos = 0;
    for (int id = 0; id < Items::MAX_ITEMS; ++id) {
        const auto& it = Items::iteminfo[static_cast<size_t>(id)];
        if (!it || it->cat != 0) continue;
        if (GUIMain::DrawDevButton(R(0, 2 + 32.0f * static_cast<float>(pos), 284 - 24, 28), it->codename)) {
            if (GUIDevWeapon::cs) GUIDevWeapon::cs->CreateDevWeapon(it);
            if (GUIDevWeaponAnimator::cs) GUIDevWeaponAnimator::cs->OnWeaponCreate();
            // The selection and its text belong to the table that is about to be replaced, so both
            // are cleared along with it.
            currwp = -1;
            sCount = "0";
            LoadWeaponData("progress", it->codename);
        }
        ++pos;
    }
    GUIM::EndScrollView();

    if (GUIMain::DrawDevButton(R(240, 598, 20, 20), "-")) {
        // The buttons change only how many boxes the strip shows, between 0 and kLevels; entries
        // past the count stay in the table.
        wpcount = std::max(0, wpcount - 1);
    } else if (GUIMain::DrawDevButton(R(290, 598, 20, 20), "+")) {
        wpcount = std::min(kLevels, wpcount + 1);
    }
    GUIM::DrawText(R(260, 598, 30, 20), std::to_string(wpcount), 4, BaseColor::White, 1, 20, false);

    // Worked out after the weapon list, because a press there clears currwp and replaces the
    // table. The entry is also tested, since a box can be selected while its level is still empty.
    const bool selected = currwp >= 0 && currwp < kLevels && wp[static_cast<size_t>(currwp)];
    if (selected) {
        auto& p = *wp[static_cast<size_t>(currwp)];
        engine::GUI::DrawTexture(R(240, 628, 70, 30), TEX::tGray64);
        GUIM::DrawText(R(240, 628, 70, 30), TypeName(p.require_type), 4, BaseColor::White, 1, 20, false);
        // A kind beyond the three names is kept until pressed; a press cycles the three.
        if (GUIM::HideButton(R(240, 628, 70, 30)))
            p.require_type = p.require_type >= 0 && p.require_type < kKinds - 1 ? p.require_type + 1 : 0;
        engine::GUI::DrawTexture(R(240, 668, 70, 30), TEX::tGray64);
        // The count follows the text on every change, and a text that does not parse, such as an
        // emptied field, sets it to 0.
        if (DrawInputInt(R(240, 668, 70, 30), sCount))
            p.require_count = WeaponText::ParseInt(sCount).value_or(0);
    }

    const float h = H();
    engine::GUI::DrawTexture(R(10, h - 50, 80, 40), TEX::tGray64);
    if (const auto e = SlotEntry()) DrawWeaponIcon(R(10, h - 50, 80, 40), e->icon, e->vIcon);

    if (selected && GUIMain::DrawDevButton(R(100, h - 50, 40, 40), "<b>X</b>")) {
        auto& level = wp[static_cast<size_t>(currwp)];
        (freewp ? level->fc : level->pc) = nullptr;
        // A level with neither reward is removed with its requirement, so TableText writes no line
        // for it.
        if (!level->pc && !level->fc) level = nullptr;
    }
}

void GUIDevProgress::DrawProgressList() {
    // Each level takes 80 units, a box of 76 and a gap of 4, after a first gap of 4: ten levels
    // make 804.
    const float width = 4 + 80.0f * static_cast<float>(wpcount);
    vsx = GUIM::BeginScrollView(R(330, 508, W() - 340, 180), vsx, R(0, 0, width, 170));
    engine::GUI::DrawTexture(R(0, 0, width, 80), TEX::tYellow140);
    engine::GUI::DrawTexture(R(0, 90, width, 80), TEX::tGray64);
    // sCount has to change with the selection, or the edit field would show the count of the level
    // selected before. An empty level shows 0.
    auto select = [this](int i, bool free) {
        currwp = i;
        freewp = free;
        const auto& p = wp[static_cast<size_t>(i)];
        sCount = p ? std::to_string(p->require_count) : "0";
    };
    for (int i = 0; i < wpcount; ++i) {
        const Rect box = R(4 + 80.0f * static_cast<float>(i), 2, 76, 76);
        engine::GUI::DrawTexture(box, TEX::tWhitegr);
        if (i == currwp && !freewp) engine::GUI::DrawTexture(box, TEX::tYellow140);
        const auto& p = wp[static_cast<size_t>(i)];
        if (currwp >= 0 && p && p->pc) DrawItem(box, p->pc->unlock_item.get());
        if (GUIM::HideButton(box)) select(i, false);
    }
    for (int i = 0; i < wpcount; ++i) {
        const Rect box = R(4 + 80.0f * static_cast<float>(i), 92, 76, 76);
        engine::GUI::DrawTexture(box, TEX::tWhitegr);
        if (i == currwp && freewp) engine::GUI::DrawTexture(box, TEX::tGray48);
        const auto& p = wp[static_cast<size_t>(i)];
        if (p && p->fc) DrawItem(box, p->fc->unlock_item.get());
        if (GUIM::HideButton(box)) select(i, true);
    }
    GUIM::EndScrollView();
}

void GUIDevProgress::DrawAllItems() {
    // The grid needs a selected level to put its picks into, so without one nothing is drawn.
    if (currwp < 0 || currwp >= kLevels) return;
    const Rect panel(330, 20, W() - 340, 478);
    engine::GUI::DrawTexture(R(panel), TEX::tGray);
    rScrollA.width = panel.width - 20;
    vsa = GUIM::BeginScrollView(R(panel), vsa, R(rScrollA));
    int l = 0, m = 0, o = 0;
    for (int id = 0; id < Items::MAX_ITEMS; ++id) {
        const auto& it = Items::iteminfo[static_cast<size_t>(id)];
        if (!it || it->cat == 0 || !isWeaponAttach(it.get())) continue;
        if (it->cat > o) {
            o = it->cat;
            l = 0;
            m = it->cat - 1;
        }
        const float x = 4 + 94.0f * static_cast<float>(l);
        const Rect box = R(x, 4 + 94.0f * static_cast<float>(m), 90, 90);
        DrawItem(box, it.get(), TEX::tBlack25);
        if (GUIM::HideButton(box)) {
            auto& level = wp[static_cast<size_t>(currwp)];
            // An empty level gets its entry at the first pick. Its id has to be set here, because
            // TableText writes the id and not the index.
            if (!level) {
                level = std::make_shared<GameClass::WeaponProgress>();
                level->id = currwp;
            }
            // A reference to the pointer of the selected row, so a new reward lands in the table
            // and an existing one is overwritten in place.
            auto& content = freewp ? level->fc : level->pc;
            if (!content) content = std::make_shared<GameClass::ProgressContent>();
            content->unlock_type = 1;
            content->unlock_id = it->id;
            content->unlock_item = it;
        }
        if (x + 104 > panel.width) {
            l = 0;
            ++m;
        } else {
            ++l;
        }
    }
    GUIM::EndScrollView();
    rScrollA.height = 64.0f * static_cast<float>(m);
}

void GUIDevProgress::DrawSave() {
    const auto e = SlotEntry();
    if (!e) return;
    const float h = H();
    if (GUIMain::DrawDevButton(R(10, h - 120, 100, 40), "SAVE")) {
        Log::Add("SAVING DATA");
        std::string code = e->codename;
        // tolower is undefined for negative values, which a plain char can hold, so the characters
        // pass through unsigned char.
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        // A file that could not be written is not reported as saved.
        if (SaveWeaponData("progress", code)) {
            tSave = Time::time() + kSavedSeconds;
        } else {
            Log::Add("<color=red>PROGRESS NOT SAVED</color>");
        }
    }
    // Stands outside the button branch because a press lasts one pass, while the note has to be
    // drawn on each pass until tSave.
    if (Time::time() < tSave)
        GUIM::DrawText(R(110, h - 120, 75, 40), "SAVED", 4, BaseColor::Green, 1, 20, false);
}
