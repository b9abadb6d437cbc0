// The gun-game ladder panel: the weapons at the player's level and the two after it as icons (a
// star past the last one), a progress bar with level/count, a flash when a kill counts towards the
// next weapon, and the level-up and frag sounds. Added to the HUD root when the ladder arrives; the
// panel is a copy of "prefabs/hudui/GunGameUI" under the "Canvas" root, made hidden at creation.
// It also sends the server the inventory data of the weapons the player is about to get.
#pragma once

#include <array>
#include <memory>

#include "core/EngineNames.h"

namespace engine {
class AudioClip;
}
namespace GameClass {
class BaseItemInfo;
}

class HUDGG : public Component {
public:
    static constexpr int kLadder = 32;
    static HUDGG* cs;

    int wpncount = 0;
    // The ladder by level; empty where the id has no catalogue entry.
    std::array<std::shared_ptr<GameClass::BaseItemInfo>, kLadder> wpn{};
    int wpnlevel = 0;
    Ref<GameObject> go;
    Ref<GameObject> goCurr, goNext, goAfter, goProgress, goSlider, goNum, goFrag;
    std::shared_ptr<engine::AudioClip> gg_up, gg_frag;

    void Awake() override;
    void OnDestroy() override;

    // The ladder's item ids and its length; sends the first weapon's data ahead.
    void SetList(const std::array<int, kLadder>& w, int c);
    // Flag 0 sets the level quietly, 1 is a frag towards the next weapon, 2 a level up.
    void SetLevel(int level, int flag);
    // Destroys the panel and this component.
    void Clear();
};
