// One tile of the inventory grid in its paced form: made light (its background only) and filled
// later with copies of the scene tile's parts, so that a large tab opens without a stall. The
// inventory makes them (GUIInv::CreateItemBase) and fills them a few per frame; a click opens the
// item's preview. Missing parts or textures leave that part out.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "core/InvItem.h"

namespace engine {
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine
class GUIInv;

class UIInvItem : public Component {
public:
    Ref<engine::RawImage> imgBg;
    Ref<GameObject> goIcon, goBack, goLabel, goTeam, goSelect, goProgress, goNew, goCount, goFill;
    Ref<engine::RectTransform> rtIcon;
    Ref<engine::Image> imgIcon;
    Ref<engine::RawImage> imgBack;
    Ref<engine::Text> tLabel;
    Ref<engine::Image> imgProgressFill;
    Ref<engine::Text> tNew;
    Ref<engine::Text> tCount;
    // The item the tile shows (the click opens it); none until the inventory binds it.
    std::shared_ptr<GameClass::InvItem> item;
    // The contents were filled in.
    bool filled = false;

    void InitBase(float x, float y);
    // A click on the tile previews the item.
    void InitButton(const std::shared_ptr<GameClass::InvItem>& item);
    // Grows in from a quarter of its size.
    void AddLeanTwean();
    void SetActive(bool val);
    // Copies the parts in and sets them for the item.
    void CreateContent(GUIInv* inventory, const std::shared_ptr<GameClass::InvItem>& item, float scale);
};

// The parts of a tile of either form, as found in it; a part may be missing.
struct InvTileParts {
    GameObject* tile = nullptr;
    engine::Image* icon = nullptr;
    engine::RectTransform* iconRect = nullptr;
    engine::RawImage* back = nullptr;
    engine::Text* label = nullptr;
    GameObject* team = nullptr;
    GameObject* select = nullptr;
    GameObject* progress = nullptr;
    engine::Image* fill = nullptr;
    GameObject* newMark = nullptr;
    engine::Text* newText = nullptr;
    GameObject* count = nullptr;  // none: the count is not touched
    engine::Text* countText = nullptr;
};

// Sets a tile's parts for the item. The paced form reads the weapon's progress by code name, hides
// the new-item mark once the weapon has a level and darkens unlocked variants; the whole form reads
// the progress by item id and leaves the count alone. False when a weapon skin is not in the table.
bool FillInvTile(const InvTileParts& parts, const GameClass::InvItem& item, float scale, bool paced);
