// The built-in content against the names the game looks up in it: every weapon of the item catalogue
// has its fire sounds, side view, mask, icon and parts; every attachment and scope its pictures;
// every skin of the skin table its texture (the sniper rifle's skins also their second look), icon
// and a name in every language; the sounds the weapons' animation texts name exist; every scene,
// template and material loads without a missing resource; and a shot of every weapon class, local or
// remote, hands its audio source a clip that is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "core/TEX.h"
#include "core/WeaponObject.h"
#include "core/WeaponSkin.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/WSkin.h"

namespace fs = std::filesystem;
using GameClass::BaseItemInfo;
using GameClass::WeaponInfo;

namespace {

const fs::path kRoot = CLIENT_RESOURCES_DIR;

// The loudest sample of a clip, in dB below full scale; -inf for silence.
double PeakDb(const engine::AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak == 0 ? -INFINITY : 20.0 * std::log10(peak / 32768.0);
}

class Content : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Main::UseMeshCacheLoad = false;
        Log::SetActive(true);
    }
    // The lines the debug log and the on-screen log got that name a missing resource.
    std::vector<std::string> Missing() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.message.find("not found") != std::string::npos ||
                l.message.find("ERROR LOAD") != std::string::npos)
                out.push_back(l.message);
        for (const auto& l : Log::loglist)
            if (l.msg.find("error load") != std::string::npos) out.push_back(l.msg);
        return out;
    }
    static std::vector<BaseItemInfo*> Catalogue(int cat) {
        std::vector<BaseItemInfo*> out;
        for (auto& it : Items::iteminfo)
            if (it && (cat < 0 ? it->cat != 0 : it->cat == cat)) out.push_back(it.get());
        return out;
    }
};

// Every weapon: both fire sounds, its model's pictures, a real icon, the magazine and stock its
// mounts take, and the look the menus show; every attachment and scope its pictures and icon. A
// weapon may share a drawing with no other weapon of its class.
TEST_F(Content, EveryCatalogueNameResolves) {
    Items::Load();
    const auto weapons = Catalogue(0);
    ASSERT_EQ(weapons.size(), 99u);
    std::map<int, std::vector<std::pair<std::string, std::vector<Color>>>> drawn;  // by class: code, pixels
    for (BaseItemInfo* b : weapons) {
        auto* w = dynamic_cast<WeaponInfo*>(b);
        ASSERT_TRUE(w);
        SCOPED_TRACE(w->codename);
        EXPECT_TRUE(engine::AudioClip::Load("sounds/s_" + w->codename));
        EXPECT_TRUE(engine::AudioClip::Load("sounds/s_" + w->codename + "_s"));
        ASSERT_TRUE(w->pgo) << "every weapon has a model";
        EXPECT_NE(w->icon, Items::RedTexture());
        EXPECT_GT(w->vProp, 0) << "an icon the menus can size (none taller than wide)";
        EXPECT_GT(w->vIcon.x * w->vIcon.y, 0);
        EXPECT_TRUE(w->magazine_tex && w->magazine_mask && w->stock_tex && w->stock_mask);
        if (w->goBoneMagazine) {
            EXPECT_TRUE(w->goMagazine);
        }
        if (w->goBoneStock) {
            EXPECT_TRUE(w->goStock);
        }
        if (w->tex) {  // the weapons drawn by templates have no side view
            EXPECT_TRUE(w->mask);
            EXPECT_NE(WSkin::GetTextureStock(w->id), TEX::tGray);
            auto pixels = w->tex->GetPixels();
            for (const auto& [code, other] : drawn[w->subid])
                EXPECT_NE(pixels, other) << "drawn like " << code;
            drawn[w->subid].emplace_back(w->codename, std::move(pixels));
        }
    }
    for (BaseItemInfo* it : Catalogue(-1)) {
        SCOPED_TRACE(it->codename);
        EXPECT_TRUE(it->tex);
        EXPECT_NE(it->icon, Items::RedTexture());
        EXPECT_TRUE(it->pgo);
    }
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

// Every row of the skin table: its weapon, a texture of the weapon's texture's size (so the model's
// texels take it as they take the weapon's own), the second look where the sniper rifle reads one,
// the icon the menus show, and a name of its own in every language the client ships.
TEST_F(Content, EverySkinHasItsPicturesAndName) {
    Items::Load();
    Lang::Load("en");
    WSkin::Load();
    ASSERT_EQ(WSkin::count, WSkin::kTableRows + 1) << "every row's weapon is in the catalogue";
    std::set<std::string> parts;
    for (int id = 1; id <= WSkin::kTableRows; ++id) {
        auto s = WSkin::Get(id);
        ASSERT_TRUE(s && s->it) << id;
        SCOPED_TRACE(s->texturename);
        EXPECT_EQ(s->id, id);
        auto tex = s->GetTexture();
        ASSERT_NE(tex, TEX::tGray);
        ASSERT_TRUE(s->it->tex);
        EXPECT_EQ(tex->width(), s->it->tex->width());
        EXPECT_EQ(tex->height(), s->it->tex->height());
        if (s->it->id == 34) {
            auto alt = s->GetAltTexture();
            ASSERT_NE(alt, TEX::tGray);
            ASSERT_TRUE(s->it->alttex);
            EXPECT_EQ(alt->width(), s->it->alttex->width());
        }
        auto icon = engine::Texture2D::Load("weapons/skins/" + s->texturename + "_icon");
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->width(), s->it->icon->width()) << "the weapon icon's measure fits the skin's";
        EXPECT_EQ(icon->height(), s->it->icon->height());
        EXPECT_NE(s->localname, s->codename);
        parts.insert(s->codename);
    }
    for (const std::string& code : Lang::langlist) {
        SCOPED_TRACE(code);
        Lang::Load(code);
        for (const std::string& p : parts) EXPECT_NE(Lang::GetString(p), p);
    }
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

// The sounds the weapons' animation texts name ("frame N sound NAME" loads "sounds/" + NAME).
TEST_F(Content, AnimationTextsNameSoundsThatExist) {
    int named = 0;
    for (const auto& e : fs::directory_iterator(kRoot / "Res" / "adata" / "f")) {
        if (e.path().filename().string().find("_events") == std::string::npos) continue;
        std::ifstream in(e.path());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream ss(line);
            std::string frame, n, kind, name;
            if (!(ss >> frame >> n >> kind >> name) || kind != "sound") continue;
            ++named;
            EXPECT_TRUE(engine::Resources::Resolve("sounds/" + name, {".wav", ".ogg"}))
                << name << " in " << e.path().filename();
        }
    }
    EXPECT_GT(named, 100);
}

// Every scene of the build list and every template and material: building its objects (under an
// inactive parent, so none of them wakes) reads every asset its fields name.
TEST_F(Content, ScenesTemplatesAndMaterialsNameOnlyWhatExists) {
    GameObject* holder = GameObject::Create("holder");
    holder->SetActive(false);
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(kRoot)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        const auto j = engine::Json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object()) continue;
        const std::string path = fs::relative(e.path(), kRoot).replace_extension().generic_string();
        SCOPED_TRACE(path);
        ++files;
        if (j.contains("shader")) {
            EXPECT_TRUE(engine::Material::Load(path));
        } else if (j.contains("objects")) {
            engine::LoadContext ctx;
            for (GameObject* go : engine::BuildObjects(j["objects"], holder->transform(), nullptr, ctx))
                Object::DestroyImmediate(go);
        } else if (j.contains("name") || j.contains("components")) {
            auto t = engine::Template::Load(path);
            ASSERT_TRUE(t);
            Object::DestroyImmediate(engine::Instantiate(*t, holder->transform()));
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

// A shot of one weapon of every class, in the local player's hands and in another player's, hands
// its source the weapon's clip, loaded from the names the arming uses; the clip is heard (its peak
// above -30 dBFS) and the output takes it. With a suppressor fitted the suppressed clip plays.
TEST_F(Content, AShotOfEveryClassIsHeard) {
    Items::Load();
    auto* sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
    Controll::asW = GameObject::Create("asW")->AddComponent<engine::AudioSource>();
    auto suppressor = std::make_shared<BaseItemInfo>(100, 1, "SILENCER");
    suppressor->subid = 2;
    std::set<int> classes;
    for (BaseItemInfo* it : Catalogue(0)) {
        if (!classes.insert(it->subid).second) continue;
        SCOPED_TRACE(it->codename);
        const std::string fire = "sounds/s_" + it->codename;
        for (bool suppressed : {false, true}) {
            SCOPED_TRACE(suppressed ? "suppressed" : "plain");
            // The local weapon.
            auto w = std::make_shared<GameClass::WeaponObject>();
            w->it = Items::iteminfo[static_cast<size_t>(it->id)];
            w->_clip = 10;
            const auto clip = engine::AudioClip::Load(suppressed ? fire + "_s" : fire);
            ASSERT_TRUE(clip);
            EXPECT_GT(PeakDb(*clip), -30.0);
            EXPECT_LT(PeakDb(*clip), -0.5) << "normalised below full scale";
            // Only the clip the shot must pick is there, so picking the other one plays nothing.
            (suppressed ? w->sFireS : w->sFire) = clip;
            if (suppressed) w->ait[0] = suppressor;
            Controll::asW->Stop();
            sh->currweapon = w;
            sh->UpdateAttack_0();
            EXPECT_TRUE(Controll::asW->isPlaying());

            // Another player's weapon (message 8 ends in this call).
            auto p = std::make_shared<GameClass::PlayerData>();
            p->id = 3;
            p->po = std::make_shared<GameClass::PlayerObject>();
            p->pc = std::make_shared<GameClass::PlayerComponent>();
            p->pc->go = GameObject::Create("player_3");
            p->pc->ash = p->pc->go->AddComponent<engine::AudioSource>();
            p->currwpn = std::make_shared<GameClass::PlayerWeaponObject>(0, it->id, w->it);
            p->currwpn->sFire = w->sFire;
            p->currwpn->sFireS = w->sFireS;
            if (suppressed) p->currwpn->ait[0] = suppressor;
            PLH::player[3] = p;
            PLH::Shoot(3);
            EXPECT_TRUE(p->pc->ash->isPlaying());
            PLH::player[3].reset();
            Object::DestroyImmediate(p->pc->go.get());
        }
    }
    EXPECT_EQ(classes.size(), 10u);
}

}  // namespace
