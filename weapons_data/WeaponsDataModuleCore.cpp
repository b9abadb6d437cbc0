// What core hands to the weapon data floor: the item catalogue's models from the weapon model
// generator (with its bones and bones cache), and the prepared weapon data the parameter reader
// takes instead of the resource texts.
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "weapons_data/MeshSerializer.h"
#include "weapons_data/VWGen.h"
#include "weapons_data/WeaponDataHandler.h"
#include "weapons_data/WeaponsDataModule.h"

void WeaponsDataModule::RegisterCore() {
    Items::buildModel.Set([](int id, const std::string& name, const Items::TexturePtr& tex,
                             const Items::TexturePtr& mask, bool alternative) -> GameObject* {
        // A damaged cached mesh costs that model only, never the catalogue.
        try {
            return VWGen::Build(id, name, tex, mask, alternative);
        } catch (const MeshSerializer::Error& e) {
            Debug::LogErrorf("error build {}: {}", name, e.what());
            return nullptr;
        }
    });
    Items::builtBones.Set([] {
        return Items::ModelBones{VWGen::GetBoneMagazine(), VWGen::GetBoneStock(), VWGen::GetBoneMuzzle(),
                                 VWGen::GetBoneScope()};
    });
    Items::loadBonesCache.Set([] { VWGen::LoadBonesCache(); });
    Items::dropBonesCache.Set([] { VWGen::CleanUpBonesCache(); });

    GUIDevWeapon::applyPreparedData.Set([](GameClass::WeaponObject& w, const std::string& fileName) {
        WeaponDataHandler::ApplyMainData(w, fileName);
    });
    GUIDevWeapon::keptDataLines.Set([](const std::string& fileName) -> const std::vector<std::string>* {
        const auto* kept = WeaponDataHandler::GetDataLines(fileName);
        return kept ? &kept->Data : nullptr;
    });
}
