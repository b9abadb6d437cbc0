/*
 * Registers the currency group as the current instance, checks its template links, and shows the
 * gear count in a row of its own. The template has no gear row: AddGear clones the soft-currency
 * row at the first count and only rewrites the number after that. The soft row's child names
 * therefore matter to the gear row as well.
 */
#include "menus/UIHomeMoneyStats.h"

#include <fmt/format.h>

#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "menus/GUIHome.h"

UIHomeMoneyStats* UIHomeMoneyStats::cs = nullptr;

static engine::ComponentType<UIHomeMoneyStats> kUIHomeMoneyStatsType(
    "UIHomeMoneyStats", {
                            engine::Field("go", &UIHomeMoneyStats::go),
                            engine::Field("goRt", &UIHomeMoneyStats::goRt),
                            engine::Field("SoftRt", &UIHomeMoneyStats::SoftRt),
                            engine::Field("SoftGoIcon", &UIHomeMoneyStats::SoftGoIcon),
                            engine::Field("SoftTextValue", &UIHomeMoneyStats::SoftTextValue),
                            engine::Field("SoftInfoButton", &UIHomeMoneyStats::SoftInfoButton),
                            engine::Field("HardGo", &UIHomeMoneyStats::HardGo),
                            engine::Field("HardGoIcon", &UIHomeMoneyStats::HardGoIcon),
                            engine::Field("HardTextValue", &UIHomeMoneyStats::HardTextValue),
                            engine::Field("HardInfoButton", &UIHomeMoneyStats::HardInfoButton),
                            engine::Field("HardAddButton", &UIHomeMoneyStats::HardAddButton),
                        });

void UIHomeMoneyStats::Awake() {
    cs = this;
}

void UIHomeMoneyStats::Start() {
    // A missing link only causes a warning; the component goes on, and AddGear checks the links it
    // uses.
    if (!go || !goRt || !SoftRt || !SoftGoIcon || !SoftTextValue || !SoftInfoButton || !HardGo ||
        !HardGoIcon || !HardTextValue || !HardInfoButton || !HardAddButton)
        Debug::LogWarning("Home_StatusGroup: parameters are missing in the template");
}

void UIHomeMoneyStats::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void UIHomeMoneyStats::AddGear(int count) {
    // Stored first, so the home screen has the count even when no row can be built.
    if (GUIHome::cs) GUIHome::cs->client_gear = count;
    if (goGear) {
        if (tGearCount) tGearCount->text = std::to_string(count);
        return;
    }
    if (!SoftRt) return;
    // Without `go` the clone is placed under this component's own object.
    GameObject* row = engine::Instantiate(SoftRt->gameObject(), (go ? go.get() : gameObject())->transform());
    if (!row) return;
    goGear = row;
    row->name = fmt::format("gear_{}", row->GetInstanceID());
    // Puts the gear row ahead of its siblings.
    row->transform()->SetAsFirstSibling();
    // The clone keeps the soft row's child names, so its icon is still called "Icon_Soft".
    if (Transform* icon = row->transform()->Find("Icon_Soft"))
        if (auto* image = icon->gameObject()->GetComponent<engine::Image>())
            image->sprite = engine::Texture2D::Load("icons/coin_gear");
    if (Transform* value = row->transform()->Find("Text_Value"))
        tGearCount = value->gameObject()->GetComponent<engine::Text>();
    if (tGearCount) tGearCount->text = std::to_string(count);
}
