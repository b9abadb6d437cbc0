// The kill feed and the chat lines of the indicator layer. Each keeps five pooled rows: a free or
// hidden row is taken first, else the oldest. Kill rows stack downwards from the oldest; chat lines
// stack upwards from the newest. Names and messages come from other players, so their markup is
// escaped before it reaches a rich-text widget, and widths are measured on the text as drawn.
#include <fmt/format.h>

#include <algorithm>

#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/SceneLookup.h"
#include "engine/gui/Font.h"
#include "engine/gui/RichText.h"
#include "engine/gui/Utf8.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/HUD.h"
#include "hud/HUDIndicator.h"
#include "match/Controll.h"
#include "match/PLH.h"

using engine::Image;
using engine::RectTransform;
using engine::Text;
using SceneLookup::FindBelow;
using SceneLookup::FindComponentBelow;

// Each counter numbers its rows in the order they are filled. The order methods go by this number
// and not by time, so two messages of the same frame still have a definite order.
int HUDIndicator::DeathMsg::uidcount = 0;
int HUDIndicator::ChatMsg::uidcount = 0;

namespace {

constexpr float kRowHeight = 32;

void SetX(const Ref<GameObject>& go, float x) {
    if (!go) return;
    if (auto* rt = go->GetComponent<RectTransform>()) rt->anchoredPosition = Vector2(x, 0);
}

Color TeamColor(int team) {
    return team == 0 || team == 1 ? HUD::color_team[static_cast<size_t>(team)] : Color(1, 1, 1, 1);
}

// Takes the first slot that is empty (made there) or holds a hidden row, else the oldest row.
template <typename Row, typename Make>
Row* FreeRow(std::array<std::unique_ptr<Row>, HUDIndicator::kRows>& rows, Make make) {
    // Empty slots are filled in index order, so objects are made only as rows are needed and then
    // stay in the pool. If make fails, the slot stays empty and the caller gets null and drops the
    // message.
    for (auto& r : rows) {
        if (!r) {
            r = make();
            return r.get();
        }
        if (!r->show) return r.get();
    }
    // With all rows showing, the one whose time runs out first is taken over; on a tie the lowest
    // index wins. End times 12, 10, 11, 10 and 14 give the row at index 1.
    Row* oldest = rows[0].get();
    for (auto& r : rows)
        if (r->time < oldest->time) oldest = r.get();
    return oldest;
}

GameObject* CopyTemplate(const Ref<GameObject>& pgo, Transform* parent, const char* prefix) {
    if (!pgo) return nullptr;
    GameObject* go = engine::Instantiate(pgo.get(), parent);
    if (!go) return nullptr;
    go->SetActive(true);
    go->name = prefix + std::to_string(go->GetInstanceID());
    return go;
}

}  // namespace

// Adds up the advance of each character in the widget's font and size, or in the default font when
// the widget has none. Without a widget or a font the width is 0, so the layout closes up instead
// of failing.
float HUDIndicator::GetSizeOfWord(const Text* t, const std::string& word) {
    if (!t) return 0;
    std::shared_ptr<engine::Font> font = t->font ? t->font : engine::Font::Default();
    if (!font) return 0;
    // Measure what is drawn: with markup on, the tags take no room.
    std::string shown = t->supportRichText ? engine::RichText::Strip(word) : word;
    int size = t->fontSize;
    // The glyphs are requested for this size and style first, as GetCharacterInfo reads the
    // metrics of characters already in the font texture.
    font->RequestCharactersInTexture(shown, size, engine::FontStyle::Normal);
    float w = 0;
    // Next moves i on by a whole UTF-8 character, so the loop has no step of its own and a
    // multi-byte letter is counted once.
    for (size_t i = 0; i < shown.size();) {
        engine::CharacterInfo info;
        font->GetCharacterInfo(engine::utf8::Next(shown, i), info, size, engine::FontStyle::Normal);
        w += static_cast<float>(info.advance);
    }
    return w;
}

// --- kill feed -----------------------------------------------------------------------------------

HUDIndicator::DeathMsg* HUDIndicator::GetFreeDeathMsg() {
    GameObject* damage =
        Main::goCanvasDamage ? Main::goCanvasDamage.get() : GameObject::Find("CanvasDamage", true);
    Transform* parent = damage ? damage->transform() : nullptr;
    Ref<GameObject> pgo = pgoDeathMsg;
    return FreeRow(dm, [pgo, parent]() -> std::unique_ptr<DeathMsg> {
        GameObject* go = CopyTemplate(pgo, parent, "deathmsg_");
        if (!go) return nullptr;
        auto d = std::make_unique<DeathMsg>();
        d->go = go;
        d->tr = go->transform();
        d->rt = go->GetComponent<RectTransform>();
        d->imgBack = go->GetComponent<Image>();
        d->textA = FindComponentBelow<Text>(go, "TextA");
        d->textV = FindComponentBelow<Text>(go, "TextV");
        d->riIcon = FindComponentBelow<Image>(go, "Weapon/Icon");
        d->rtIcon = FindComponentBelow<RectTransform>(go, "Weapon/Icon");
        d->goWeapon = FindBelow(go, "Weapon");
        d->rtWeapon = FindComponentBelow<RectTransform>(go, "Weapon");
        d->goIconHS = FindBelow(go, "IconHS");
        d->goIconW = FindBelow(go, "IconW");
        d->goA = FindBelow(go, "TextA");
        d->goV = FindBelow(go, "TextV");
        return d;
    });
}

// Fills one row for a kill of vid by aid; nothing is shown unless both players are known. The text
// is set before it is measured, and the widths come before the placing, since each part's x
// depends on the widths to its left.
void HUDIndicator::SetDeathMsg(int aid, int vid, int hitbox, int wid) {
    HUDIndicator* h = cs;
    if (!h) return;
    const GameClass::PlayerData* a = PLH::Get(aid);
    const GameClass::PlayerData* v = PLH::Get(vid);
    if (!a || !v) return;
    DeathMsg* d = h->GetFreeDeathMsg();
    if (!d) return;

    // This is the moment the row ends, not when it began: UpdateDeathMsg compares it with the
    // clock and FreeRow finds the oldest row by it.
    d->time = Time::time() + deathtime;
    d->show = true;
    d->uid = DeathMsg::uidcount;
    if (d->textA) d->textA->text = PLH::EscapeRich(a->playername);
    if (d->textV) d->textV->text = PLH::EscapeRich(v->playername);
    // Both names are measured with the killer's widget, as the row is laid out with one font.
    float A = d->textA ? GetSizeOfWord(d->textA.get(), d->textA->text) : 0;
    float V = d->textV ? GetSizeOfWord(d->textA.get(), d->textV->text) : 0;

    float W = wid >= 51 && wid <= 54 ? 96.0f : 64.0f;
    if (d->rtWeapon) d->rtWeapon->sizeDelta = Vector2(W, kRowHeight);
    if (wid >= 0 && wid < Items::MAX_ITEMS)
        if (const auto& item = Items::iteminfo[static_cast<size_t>(wid)])
            GUIDevWeapon::UpdateItemIcon(d->riIcon.get(), d->rtIcon.get(), item.get(), W, kRowHeight, true,
                                         8);

    if (d->go) d->go->SetActive(true);
    SetX(d->goWeapon, A + 16);
    float width = 0;
    // Hitbox 3 adds an icon behind the weapon and moves the victim's name 24 units on. With A 50,
    // V 40 and W 64 the weapon sits at 66, the icon at 133, the victim at 162, and the row is 210
    // wide; otherwise the victim is at 138 and the width is 186. Both widths leave 8 units after
    // the victim's name.
    if (hitbox == 3) {
        if (d->goIconHS) d->goIconHS->SetActive(true);
        SetX(d->goIconHS, A + 16 + W + 3);
        SetX(d->goV, A + W + 48);
        width = A + V + W + 56;
    } else {
        if (d->goIconHS) d->goIconHS->SetActive(false);
        SetX(d->goV, A + W + 24);
        width = A + V + W + 32;
    }
    if (d->goIconW) d->goIconW->SetActive(false);
    if (d->rt) d->rt->sizeDelta = Vector2(width, kRowHeight);

    if (d->textA) d->textA->color = TeamColor(a->team);
    if (d->textV) d->textV->color = TeamColor(v->team);
    if (d->imgBack) {
        // The killer is tested first, so a row where the local player is both killer and victim
        // takes the killer's colour.
        if (aid == Controll::localid)
            d->imgBack->color = Color(35 / 255.0f, 45 / 255.0f, 65 / 255.0f, 200 / 255.0f);
        else if (vid == Controll::localid)
            d->imgBack->color = Color(1, 0, 0, 100 / 255.0f);
        else
            d->imgBack->color = Color(0, 0, 0, 100 / 255.0f);
    }
    // A row that was taken over now has the highest uid and belongs in the last place, so the
    // order is redone after each kill and not only when a row is hidden.
    ++DeathMsg::uidcount;
    h->UpdateDeathMsgOrder();
}

// Returns the visible row with the smallest uid above the given one, or null when none is left.
// Feeding each result's uid back in walks the rows from oldest to newest without sorting the pool.
HUDIndicator::DeathMsg* HUDIndicator::FindNextDeathMsg(int uid) {
    DeathMsg* next = nullptr;
    for (auto& d : dm)
        if (d && d->show && d->uid > uid && (!next || d->uid < next->uid)) next = d.get();
    return next;
}

void HUDIndicator::UpdateDeathMsgOrder() {
    // The uids start at 0, so -1 comes before them all. The five places lie at y 150, 118, 86, 54
    // and 22.
    int uid = -1;
    for (int place = 0; place < kRows; ++place) {
        DeathMsg* d = FindNextDeathMsg(uid);
        if (!d) break;
        if (d->rt) d->rt->anchoredPosition = Vector2(0, 150 - kRowHeight * static_cast<float>(place));
        uid = d->uid;
    }
}

// Hides the rows whose time has come but keeps their objects for reuse. The others move only when
// something was hidden, to close the gap.
void HUDIndicator::UpdateDeathMsg() {
    float now = Time::time();
    bool hidden = false;
    for (auto& d : dm) {
        if (!d || !d->show || now < d->time) continue;
        d->show = false;
        if (d->go) d->go->SetActive(false);
        hidden = true;
    }
    if (hidden) UpdateDeathMsgOrder();
}

// --- chat lines ----------------------------------------------------------------------------------

HUDIndicator::ChatMsg* HUDIndicator::GetFreeMsg() {
    Transform* parent = trChatZone.get();
    Ref<GameObject> pgo = pgoChatMsg;
    return FreeRow(cm, [pgo, parent]() -> std::unique_ptr<ChatMsg> {
        GameObject* go = CopyTemplate(pgo, parent, "chatmsg_");
        if (!go) return nullptr;
        auto c = std::make_unique<ChatMsg>();
        c->go = go;
        c->tr = go->transform();
        c->rt = go->GetComponent<RectTransform>();
        c->back = go->GetComponent<Image>();
        c->goMsg = FindBelow(go, "Msg");
        c->textmsg = FindComponentBelow<Text>(go, "Msg");
        c->textname = FindComponentBelow<Text>(go, "Text");
        return c;
    });
}

void HUDIndicator::SetChatMsg(int id, int team, const std::string& text) {
    HUDIndicator* h = cs;
    // Slots outside 0..9 (negative ones too) are not players.
    if (!h || id < 0 || id > 9) return;
    const GameClass::PlayerData* p = PLH::Get(id);
    if (!p) return;
    ChatMsg* c = h->GetFreeMsg();
    if (!c) return;
    h->ChatSetData(c, p, team, text);
}

void HUDIndicator::ChatSetData(ChatMsg* c, const GameClass::PlayerData* p, int team,
                               const std::string& text) {
    c->time = Time::time() + chattime;
    c->show = true;
    c->uid = ChatMsg::uidcount;
    if (c->textname) c->textname->text = PLH::EscapeRich(p->playername);
    if (c->textmsg) c->textmsg->text = ": " + PLH::EscapeRich(text);
    float N = c->textname ? GetSizeOfWord(c->textname.get(), c->textname->text) : 0;
    float M = c->textmsg ? GetSizeOfWord(c->textmsg.get(), c->textmsg->text) : 0;
    // The message starts 8 units after the name and the row ends 8 after the message: a name of 60
    // and a message of 100 give x 68 and width 176.
    if (c->rt) c->rt->sizeDelta = Vector2(N + 8 + M + 8, kRowHeight);
    SetX(c->goMsg, N + 8);
    if (c->textname) c->textname->color = TeamColor(p->team);
    if (c->back) c->back->color = team == 1 ? c1 : c0;
    if (c->go) c->go->SetActive(true);
    ++ChatMsg::uidcount;
    UpdateChatMsgOrder();
}

// The reverse of FindNextDeathMsg: it takes the largest uid below the given one, so the walk runs
// from newest to oldest.
HUDIndicator::ChatMsg* HUDIndicator::FindNextChatMsg(int uid) {
    ChatMsg* next = nullptr;
    for (auto& c : cm)
        if (c && c->show && c->uid < uid && (!next || c->uid > next->uid)) next = c.get();
    return next;
}

void HUDIndicator::UpdateChatMsgOrder() {
    // The zone is fitted to the HUD's chat zone at each reorder. A width of 480 means scale 1; a
    // zone 240 wide gives k 0.5, so the lines shrink to half and the offset of 16 becomes 8.
    if (HUD* hud = HUD::cs; hud && hud->rtChatZone && rtChatZone) {
        Vector2 p = hud->rtChatZone->anchoredPosition;
        Vector2 s = hud->rtChatZone->sizeDelta;
        float k = s.x / 480.0f;
        rtChatZone->anchoredPosition = Vector2(p.x - s.x / 2, p.y - s.y / 2 + 16 * k);
        rtChatZone->SetLocalScale(Vector3(k, k, k));
    }
    // ChatSetData raises uidcount before it calls here, so the counter is already above the newest
    // line. That line is found first and gets y 0, the next ones 32, 64 and so on.
    int uid = ChatMsg::uidcount;
    for (int place = 0; place < kRows; ++place) {
        ChatMsg* c = FindNextChatMsg(uid);
        if (!c) break;
        if (c->rt) c->rt->anchoredPosition = Vector2(0, kRowHeight * static_cast<float>(place));
        uid = c->uid;
    }
}

void HUDIndicator::UpdateChatMsg() {
    float now = Time::time();
    bool hidden = false;
    for (auto& c : cm) {
        if (!c || !c->show || now < c->time) continue;
        c->show = false;
        if (c->go) c->go->SetActive(false);
        hidden = true;
    }
    if (hidden) UpdateChatMsgOrder();
}
