#include "weapons_data/WSkin.h"

#include "engine/render/Material.h"

std::vector<std::shared_ptr<GameClass::WeaponSkin>> WSkin::skin;

std::shared_ptr<engine::Texture2D> WSkin::ApplySkin(int itemid, int skinid, int scopeid,
                                                    engine::MeshRenderer* mr, engine::MeshRenderer* mrStock,
                                                    engine::MeshRenderer* mrMagazine) {
    if (skinid < 1) return nullptr;
    std::shared_ptr<engine::Texture2D> tex;
    if (static_cast<size_t>(skinid) < skin.size() && skin[static_cast<size_t>(skinid)]) {
        auto& s = *skin[static_cast<size_t>(skinid)];
        tex = itemid == 34 && scopeid > 0 ? s.GetAltTexture() : s.GetTexture();
    }
    if (!tex) return nullptr;
    for (engine::MeshRenderer* r : {mr, mrStock, mrMagazine})
        if (r)
            if (auto m = r->material()) m->SetTexture("_MainTex", tex);
    return tex;
}
