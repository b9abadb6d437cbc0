/*
 * Turns the notice widgets of HUDIndicator and the hit mark of HUDCrosshair into short strings a
 * test can compare. Most readers first check that the instance exists and the widget is active,
 * then build the string from texts, colours and icon flags. Without a HUDIndicator its readers
 * give an empty result, or "hidden" for the defuse bar.
 */
#include "tests/support/HudNotices.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/gui/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/HUDIndicator.h"

namespace testsupport {

namespace {

std::string Shown(const engine::Ref<engine::Text>& t) {
    return t ? engine::RichText::Strip(t->text) : "";
}

// Looks at the object's own flag only, so a widget under a hidden parent still counts as active.
bool Active(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}

// Rows sorted by their place, the highest first.
template <typename Row, typename Name>
std::vector<std::string> ByPlace(const std::array<std::unique_ptr<Row>, HUDIndicator::kRows>& rows,
                                 Name name) {
    // The array order need not be the screen order, so each shown row is paired with its y and
    // sorted by it, larger first: rows at -20, 0 and -40 come out as 0, -20, -40. Rows at the same
    // height have no fixed order between them.
    std::vector<std::pair<float, std::string>> shown;
    for (const auto& r : rows)
        if (r && r->show && Active(r->go) && r->rt) shown.emplace_back(r->rt->anchoredPosition.y, name(*r));
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (auto& s : shown) out.push_back(s.second);
    return out;
}

}  // namespace

std::vector<std::string> FeedRows() {
    if (!HUDIndicator::cs) return {};
    return ByPlace(HUDIndicator::cs->dm, [](const HUDIndicator::DeathMsg& d) {
        return Shown(d.textA) + ">" + Shown(d.textV) + (Active(d.goIconHS) ? " hs" : "");
    });
}

std::vector<std::string> ChatLines() {
    if (!HUDIndicator::cs) return {};
    return ByPlace(HUDIndicator::cs->cm,
                   [](const HUDIndicator::ChatMsg& c) { return Shown(c.textname) + Shown(c.textmsg); });
}

std::string CentreMessage() {
    HUDIndicator* h = HUDIndicator::cs;
    return h && Active(h->goFragMessage) ? Shown(h->txtFragMessage) : "";
}

std::string TimerRing() {
    HUDIndicator* h = HUDIndicator::cs;
    if (!h || !Active(h->goShieldBack)) return "";
    std::string s = fmt::format("{}", h->tSec);
    if (Active(h->goShieldIcon)) s += " protect";
    if (Active(h->goBuytimeIcon)) s += " buy";
    return s;
}

std::string DamageCount() {
    HUDIndicator* h = HUDIndicator::cs;
    if (!h || !Active(h->goDmgCount) || !h->dmgCount1) return "";
    std::string s = h->dmgCount1->text;
    // The head shot is told by colour: yellow (1, 1, 0) has a blue part of 0 and passes, white has
    // 1 and does not.
    if (h->dmgCount1->color.b < 0.5f) s += " hs";
    if (h->dmgIcon && h->dmgIcon->color.a > 0) s += " kill";
    return s;
}

std::string DefuseBar() {
    HUDIndicator* h = HUDIndicator::cs;
    if (!h || !Active(h->goDefuse)) return "hidden";
    return h->bDefuseHide ? "leaving" : "running";
}

std::string HitMark() {
    if (!HUDCrosshair::bMark) return "";
    // Told by the green part: a red mark (1, 0, 0) reads as "kill", a white one as "hit".
    return HUDCrosshair::color_hitmark.g < 0.5f ? "kill" : "hit";
}

}  // namespace testsupport
