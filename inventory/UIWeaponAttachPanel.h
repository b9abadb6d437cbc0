// One attachment slot's panel of the weapon preview's attachment editor: its head (the slot's name),
// the fitted attachment's name and icon, the button that opens its list, and the list of entries
// the weapon accepts for the slot (`UIWeaponAttachPanelElement`), locked ones marked. The template
// fields come from "prefabs/inventory/weapon_panel_attach"; the rest is set by Init and the list
// builder; an entry's click fits its item through the editor. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class UIWeaponAttachPanelElement : public Component {
public:
    // Set in the template.
    Ref<engine::RawImage> _icon;
    Ref<engine::Text> _name;
    Ref<GameObject> _lockedImage, _selectedIndicator;
    Ref<engine::Button> _mainButton;

    int ItemID = 0;  // the catalogue id, -1 for the empty-slot entry

    void Init(int itemId);
    void SetName(const std::string& s);
    void SetLocked(bool v);
    // Anchored at (0, -65 p - 65).
    void SetPosition(int p);
    void SetIcon(std::shared_ptr<engine::Texture2D> tex);
    void SetSelected();
    void SetUnselected();
    engine::Button* MainButton() const { return _mainButton.get(); }
};

class UIWeaponAttachPanel : public Component {
public:
    // Set in the template.
    Ref<engine::Text> _activeHead, _activeText;
    Ref<engine::RawImage> _activeIcon;
    Ref<engine::Image> _selfImage;
    Ref<engine::Button> _activeButton;
    Ref<GameObject> _elementsHolder;
    Ref<UIWeaponAttachPanelElement> _elementReference;

    int Category = 0;       // 1 muzzle ... 5 stock
    int DefaultItemId = 0;  // catalogue id of the weapon's default attachment of the category, 0 none
    std::shared_ptr<GameClass::WeaponObject> _weapon;
    std::vector<Ref<UIWeaponAttachPanelElement>> _subItems;  // in display order
    std::shared_ptr<engine::Texture2D> _noneIcon;
    bool IsOpened = false;

    void Init(const std::string& name, int category, std::shared_ptr<GameClass::WeaponObject> weapon);
    // Opening a panel without entries is ignored.
    void SetOpened(bool v);
    void SetAnchoredPosition(Vector2 p);
    // 2: self image at (187, 5), 1: at (96, 5), 0: the template's place.
    void ChangeSelfImagePosition(int place);
    // Builds the list; returns the count of entries worth offering (see the editor).
    int CreateSubitems();
    // i < 0: the empty-slot entry; else the catalogue item i.
    void CreateSubPanelAttach(int i, int& pos);
    UIWeaponAttachPanelElement* TryGetSubPanelAttach(int index) const;
    UIWeaponAttachPanelElement* TryGetSubPanelAttachById(int itemId) const;
    // The fitted attachment's name and icon, and the selection mark on the entry of `itemId`.
    void SetActiveItemAttach(const GameClass::BaseItemInfo* itemInfo, int itemId);

    engine::RectTransform* SelfImageTransform() const;
    engine::Button* ActiveButton() const { return _activeButton.get(); }

    // The use table of the weapon for the category (value at local id + 1 > 0: offered).
    static bool Offers(const GameClass::WeaponObject& w, int category, int localId);
    static int DefaultOf(const GameClass::WeaponObject& w, int category);
};
