// The inventory's filter widget above the grid: a drop-down of weapon classes that narrows the
// weapons and skins tabs to one class, and a toggle that groups like items into one tile. A new one
// is made at every opening of the inventory (the newest is `cs`); it sets itself up on its first
// frame and adapts its entries to the tab shown.
#pragma once

#include <array>

#include "core/EngineNames.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class UIOversizedTextFX;

class UIInvFilterButton : public Component {
public:
    // The weapon classes of the catalogue; PERS is where character skins fall.
    enum ITEM_CAT {
        ALL = -1,
        PISTOL = 0,
        SHOTGUN = 1,
        SMG = 2,
        RIFLE = 3,
        SRIFLE = 4,
        MGUN = 5,
        KNIFE = 6,
        HANDS = 8,
        PERS = 9
    };
    static constexpr int _buttonCount = 12;
    // The entry that stands for all classes.
    static constexpr int kAllEntry = 10;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static UIInvFilterButton* cs;

    Ref<GameObject> _dropList;  // the class drop-down button
    Ref<GameObject> _contents;  // the list of class entries
    Ref<GameObject> _duplecat;  // the grouping toggle
    Ref<engine::Text> selectedOptions;
    Ref<UIOversizedTextFX> _selectedOptionsTextFX;
    std::array<Ref<GameObject>, _buttonCount> goButton;
    std::array<Ref<engine::Button>, _buttonCount> bButton;
    std::array<Ref<engine::Text>, _buttonCount> tButton;
    bool _show = false;
    bool initial = false;
    int menu = 0;
    bool duples = false;
    int SelectedCategory = ALL;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // On the newest widget, when there is one: the class, without rebuilding the tab.
    static void SetFilter(int cat);
    void SetFilter(int cat, bool reselectMenu);
    void ShowToggle();
    void SetDuplic();
    // The inventory shows tab `val`.
    void MenuSelected(int val);

private:
    GameObject* Child(std::string_view path) const;
};
