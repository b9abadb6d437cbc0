// The weapon data handler's sound loads: step-wise routines polled once a frame, each requesting
// its clips one after another and storing them into the target once loaded, unless the target
// went away meanwhile.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/Anim.h"
#include "core/PlayerWeaponObject.h"
#include "core/WeaponObject.h"
#include "weapons_data/WeaponDataHandler.h"

namespace {

// Sound routines hold their targets weakly, so that a target gone before its clip arrives gets
// nothing.
template <typename T>
WeaponDataHandler::ClipStore FireClipStore(std::weak_ptr<T> target) {
    return [target](int step, const std::shared_ptr<engine::AudioClip>& clip) {
        auto t = target.lock();
        if (!t) return false;
        (step == 0 ? t->sFire : t->sFireS) = clip;
        return true;
    };
}

}  // namespace

void WeaponDataHandler::StartSoundLoad(ClipStore store, std::vector<std::string> paths) {
    SoundLoad load{std::move(store), std::move(paths), 0, nullptr};
    load.request = LoadClipAsync(load.paths[0]);
    m_SoundLoads.push_back(std::move(load));
}

void WeaponDataHandler::Update() {
    // Each load waits a frame at a time for its request; a finished step stores its clip and
    // issues the next request, unless the target is gone.
    for (size_t k = 0; k < m_SoundLoads.size();) {
        SoundLoad& load = m_SoundLoads[k];
        load.request->Poll();
        if (!load.request->isDone) {
            ++k;
            continue;
        }
        const bool alive = load.store(static_cast<int>(load.step), load.request->asset);
        if (alive && ++load.step < load.paths.size()) {
            load.request = LoadClipAsync(load.paths[load.step]);
            ++k;
            continue;
        }
        m_SoundLoads.erase(m_SoundLoads.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

void WeaponDataHandler::LoadAnimSoundAsync(const std::shared_ptr<GameClass::AnimSound>& animSound,
                                           const std::string& animname) {
    std::weak_ptr<GameClass::AnimSound> target = animSound;
    StartSoundLoad(
        [target](int, const std::shared_ptr<engine::AudioClip>& clip) {
            auto t = target.lock();
            if (t) t->s = clip;
            return static_cast<bool>(t);
        },
        {animname});
}

void WeaponDataHandler::LoadFireSoundAsync(const std::shared_ptr<GameClass::PlayerWeaponObject>& w,
                                           const std::string& codename, const std::string& codenames) {
    StartSoundLoad(FireClipStore<GameClass::PlayerWeaponObject>(w), {codename, codenames});
}

void WeaponDataHandler::LoadFireSoundAsync(const std::shared_ptr<GameClass::WeaponObject>& w,
                                           const std::string& codename, const std::string& codenames) {
    StartSoundLoad(FireClipStore<GameClass::WeaponObject>(w), {codename, codenames});
}
