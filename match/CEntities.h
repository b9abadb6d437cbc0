// The entity components made at run time for server entities (an item on the floor, a planted bomb
// with its screen marker, a power-up) and the map's own: a volume that runs a console command, a
// decorative model and the world settings. Pick-up triggers report the local player's collider;
// which collider that is depends on the world kind, and is looked up again once destroyed. The
// grenade flight, the item models and the saved attachments come from the floors above through seams.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "core/Hook.h"
#include "core/InvItem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

class Grenade;

// The local player's collider: the voxel controller's, or the first one below the classic
// character. None when neither exists.
engine::Collider* LocalPlayerCollider(Ref<engine::Collider>& cache);
// Every component of type T in the loaded scene, in tree order, inactive objects included.
template <typename T>
std::vector<T*> SceneEntities();

class CEntItem : public Component {
public:
    int uid = -1;
    int itemid = -1;
    Ref<Grenade> g;  // its flight
    static Ref<engine::Collider> lc;

    // Seams to the floors above, set at start-up.
    static inline Hook<bool(const CEntItem&)> inFlight;  // its flight `g` is still under way

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

class CEntBomb : public Component {
public:
    int uid = -1;
    Ref<GameObject> goUI;  // the screen marker, may be none
    Ref<engine::Text> t;   // the marker's text
    bool visible = false;  // the bomb has been found

    // Keeps the marker over the bomb on screen, hidden while the bomb is behind the camera.
    void Update() override;
};

class CEntPowerup : public Component {
public:
    int uid = -1;
    int kind = 0;  // 0 armour, 1 damage, 2 health, 3 reload, 4 speed
    static Ref<engine::Collider> lc;

    void OnTriggerEnter(engine::Collider* other) override;
};

// A volume that runs a console command when the classic character enters, optionally showing an
// item model.
class cecmd : public Component {
public:
    std::string commandline;
    int itemid = -1;
    float reloadtime = -1;
    static Ref<engine::Collider> lc;

    // Seams to the floors above, set at start-up.
    // The attachments the player saved for the item (the item model shows them).
    static inline Hook<GameClass::AttachConfig(int itemid)> savedAttachments;
    // The item's display model with the attachment ids and skin of `data`; none without a model.
    static inline Hook<GameObject*(GameClass::BaseItemInfo*, const std::optional<std::array<int, 12>>& data)>
        itemModel;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void UpdateModel(int id);

private:
    void RemovePlaceholder();
};

// A decorative model: "mapsobj/<modelname>" as its child.
class CInfoModel : public Component {
public:
    int index = -1;
    std::string modelname;
    Ref<GameObject> goModel;

    void Start() override;
};

// A map's world settings: how far the control camera draws, and the sky's name (empty: the scene's).
class ceworld : public Component {
public:
    float distancedraw = 64.0f;
    std::string skybox;

    void Start() override;

private:
    engine::Routine LoadSky();
};

template <typename T>
std::vector<T*> SceneEntities() {
    std::vector<T*> out;
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (!root) continue;
        for (T* c : root->GetComponentsInChildren<T>(true))
            if (!c->gameObject()->IsDestroyPending()) out.push_back(c);
    }
    return out;
}
