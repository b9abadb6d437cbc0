// The console's full parser: one handler per command word. Every handler gets the line split into
// words (the command word included) and returns without effect when the form does not fit.
#include <fmt/format.h>

#include <functional>
#include <unordered_map>

#include "combat/DeathCam.h"
#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Console.h"
#include "core/Items.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "devtools/GUIDevPlayerData.h"
#include "devtools/GUIDevSkinView.h"
#include "devtools/GUIDevWeaponAnimator.h"
#include "devtools/SkinTest.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "hud/HUD.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "inventory/GUIBuyMoney.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPrevAttach.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/GUIOptions.h"
#include "menus/GUIPlay.h"
#include "net/Client.h"
#include "net/DemoRec.h"
#include "net/MasterClient.h"
#include "social/AdsMediation.h"
#include "social/AttributionTracker.h"
#include "social/GUIDevEventsDate.h"
#include "social/GUIReward.h"
#include "social/PlatformAuth.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

namespace {

using Words = std::vector<std::string>;
using Handler = std::function<void(const Words&)>;

const char* TrueFalse(bool v) {
    return v ? "True" : "False";
}

bool Connected() {
    return Client::cs && Client::cs->isConnected();
}
bool Offline() {
    return Client::cs && Client::cs->isOffline();
}

// The number in word 1 of a two-word line; none for any other form.
std::optional<int> Arg(const Words& w) {
    if (w.size() != 2) return std::nullopt;
    return Console::ParseInt(w[1]);
}

// Instantiates a template under a parent; none when the template is missing.
GameObject* Spawn(const char* path, Transform* parent) {
    auto t = Template::Load(path);
    if (!t) return nullptr;
    return engine::Instantiate(*t, parent);
}

void SetAnchored(GameObject* go, Vector2 pos) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) rt->anchoredPosition = pos;
}

Transform* TransformOf(const Ref<GameObject>& go) {
    return go ? go->transform() : nullptr;
}

GameClass::PlayerObject* Body(int slot) {
    if (slot < 0 || slot >= static_cast<int>(PLH::player.size())) return nullptr;
    const auto& pl = PLH::player[static_cast<size_t>(slot)];
    return pl && pl->po ? pl->po.get() : nullptr;
}

void DemoRecSet(int value) {
    DemoRec::AllowRecord(value > 0);
    Console::LogMessage(value >= 1 ? "DEMOREC ENABLED" : "DEMOREC DISABLED");
}

void Noop(const Words&) {}

const std::unordered_map<std::string_view, Handler>& Table();

}  // namespace

void Console::cmd_preview() {
    Log::SetActive(false);
    ControllTouch::debug = false;
    PLH::debug = false;
    GUIPlay::debug = false;
}

void Console::ParsingCommand(std::string_view cmd) {
    LogStoreCmd(cmd);
    const Words words = Split(cmd);
    const auto& table = Table();
    auto it = table.find(words[0]);
    if (it != table.end()) it->second(words);
}

// The word "tw": a weapon for the local player while playing offline.
void Console::Give(int id) {
    if (id < 0 || id >= Items::MAX_ITEMS || !Items::iteminfo[static_cast<size_t>(id)]) return;
    static constexpr int kSlotByClass[10] = {1, 0, 0, 0, 0, 0, 2, 5, 3, 4};
    const int subid = Items::iteminfo[static_cast<size_t>(id)]->subid;
    const int slot = subid >= 0 && subid < 10 ? kSlotByClass[subid] : 0;

    GameClass::AttachConfig config = GUIPrevAttach::LocalLoadConfig(id, false);
    if (config.aid[3] == 0) {
        const int firstScope = Items::catoffset[4];
        if (id >= 51 && id <= 54) config.aid[3] = firstScope + 6;
        if ((id >= 35 && id <= 38) || (id >= 55 && id <= 58)) config.aid[3] = firstScope + 5;
    }
    const int skin =
        Main::gid >= 1 ? Prefs::GetInt(fmt::format("qvx_inv_weaponskin_wid{}_{}", id, Main::gid), 0) : 0;
    HUDInv::AddWeapon(slot, id, 777, skin, config.aid[0], config.aid[1], config.aid[2], config.aid[3],
                      config.aid[4]);
    HUDInv::RefillWeapon(slot);
    if (Shooter::cs) Shooter::cs->SelectWeapon(slot, false, false);
}

namespace {

const std::unordered_map<std::string_view, Handler>& Table() {
    static const std::unordered_map<std::string_view, Handler> table = [] {
        std::unordered_map<std::string_view, Handler> t;
        t["fps_max"] = [](const Words& w) {
            if (auto n = Arg(w)) Application::SetTargetFrameRate(std::max(*n, 30));
        };
        t["quit"] = [](const Words&) { Application::Quit(); };
        t["cmd"] = [](const Words& w) {
            if (w.size() >= 2 && Client::cs) Client::cs->send_command(Console::CmdText(w));
        };
        t["rcon"] = [](const Words& w) {
            if (w.size() >= 2 && MasterClient::cs) MasterClient::cs->send_command(Console::RconText(w));
        };
        t["log"] = [](const Words& w) {
            if (auto n = Arg(w)) Log::SetActive(*n == 1);
        };
        // The engine keeps no downloaded content, so there is nothing more to clear.
        t["clearcache"] = [](const Words&) { Console::LogMessage("cache cleared"); };
        t["devmap"] = [](const Words& w) {
            if (w.size() == 2 && Console::IsPlainName(w[1])) GUIMain::DevLoadMap(w[1]);
        };
        t["wa"] = [](const Words&) {
            GUIMain::SetActive(false);
            GUIDevWeaponAnimator::SetActive(true);
        };
        t["posdump"] = [](const Words&) {
            if (auto* po = Body(0); po && po->go) PLHUtil::DumpTransform(po->go);
        };
        t["posdumpfixed"] = [](const Words&) {
            if (auto* po = Body(0); po && po->go) PLHUtil::DumpRaycastPlayerFixed(po->go);
        };
        t["auth"] = [](const Words&) { GUIHome::StartAuth(); };
        t["addemo"] = [](const Words&) { engine::SceneManager::LoadScene("AdDemoScene"); };
        t["showint"] = [](const Words&) {
            Console::LogMessage("<color=yellow>start showninterstitial</color>");
            if (AdsMediation::cs) AdsMediation::cs->GetInterstitialAd();
        };
        t["showvideo"] = [](const Words&) {
            Console::LogMessage("<color=yellow>start showvideo</color>");
            if (AdsMediation::cs) AdsMediation::cs->GetRewardedAd();
        };
        t["ddd"] = [](const Words&) {
            HUDIndicator::SetDeathMsg(0, 0, engine::Random::Range(2, 4), engine::Random::Range(1, 4));
            HUDIndicator::SetDeathMsg(0, 0, engine::Random::Range(2, 4), 51);
            HUDIndicator::SetDeathMsg(0, 0, engine::Random::Range(2, 4), 54);
        };
        t["ctest"] = [](const Words&) {
            if (Client::cs) Client::cs->send_chatmsg(0, "<b>test</b> test test chat\n");
        };
        t["say"] = [](const Words& w) {
            if (w.size() >= 2) ControllTouch::SendChatMsg(Console::RconText(w));
        };
        t["preview"] = [](const Words&) { Console::cmd_preview(); };
        t["event"] = [](const Words& w) {
            if (w.size() != 4) return;
            auto id = Console::ParseInt(w[1]);
            auto kind = Console::ParseInt(w[2]);
            auto fin = Console::ParseInt(w[3]);
            if (!id || !kind || !fin) return;
            const char* name = *kind == 0 ? "ny2020" : *kind == 1 ? "halloween" : *kind == 2 ? "ny2021" : "";
            engine::DateTime start{2022, 1, 10, 0, 0, 0, 0, 1};
            engine::DateTime end{2022, 12, 29, 12, 0, 0, 0, 4};
            GUIDevEventsDate::AddEvent(start, end, 0, *id, name, *fin - 1, *fin);
        };
        t["eventday"] = [](const Words& w) {
            if (w.size() != 3) return;
            auto day = Console::ParseInt(w[1]);
            auto time = Console::ParseInt(w[2]);
            if (day && time) GUIReward::SetDay(*day, *time);
        };
        t["tw"] = [](const Words& w) {
            if (auto id = Arg(w); id && Offline()) Console::Give(*id);
        };
        t["fixframe"] = [](const Words&) {
            Console::LogMessage("START FIXFRAME");
            if (GUIDevWeaponAnimator::cs && GUIDevWeaponAnimator::show)
                GUIDevWeaponAnimator::cs->FixAnimFrame(false);
        };
        t["fixframelast"] = [](const Words&) {
            if (GUIDevWeaponAnimator::cs && GUIDevWeaponAnimator::show)
                GUIDevWeaponAnimator::cs->FixAnimFrame(true);
        };
        t["hudfade"] = [](const Words&) { HUD::SetFadeBar(Color(1, 0, 0, 1), 0.5f, 1.0f); };
        t["dctest"] = [](const Words&) {
            HUDIndicator::SetDmgCount(engine::Random::Range(1, 100), engine::Random::Range(0, 2) == 0, false);
        };
        t["clearprefs"] = [](const Words&) {
            Prefs::DeleteAll();
            Console::LogMessage("<color=yellow>prefs deleted</color>");
        };
        t["testfrag"] = [](const Words&) { HUDIndicator::SetFragMsg(0, 0, 0); };
        t["plinfo"] = [](const Words&) {
            if (Console::cs) Console::cs->gameObject()->AddComponent<GUIDevPlayerData>();
        };
        t["dumpbones"] = [](const Words&) {
            auto* po = Body(Controll::localid);
            if (!po || !po->go) return;
            po->go->transform()->SetPosition(Vector3(0, 0, 0));
            for (const auto& hb : po->trhb) {
                if (!hb) continue;
                const Vector3 p = hb->position();
                Debug::Logf("pos: ({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
            }
        };
        t["gctest"] = [](const Words&) {
            for (int i = 0; i < 10000; ++i) (void)engine::Random::value();
        };
        t["testnot"] = [](const Words& w) {
            if (auto n = Arg(w)) GUIHome::SetNotification(*n, 777, "", true);
        };
        t["medaltest"] = [](const Words&) { HUD::SetFrag(0); };
        t["r_blood"] = [](const Words&) { GUIOptions::r_blood = GUIOptions::r_blood == 0 ? 1 : 0; };
        t["r_bullethole"] = [](const Words&) {
            GUIOptions::r_bullethole = GUIOptions::r_bullethole == 0 ? 1 : 0;
            Console::LogMessage(fmt::format("value: {}", GUIOptions::r_bullethole));
        };
        t["madd"] = [](const Words&) { HUD::SetMoney(engine::Random::Range(1, 3), 300); };
        t["buymoney"] = [](const Words&) {
            if (!Console::cs || !Main::goCanvasMenu || !Main::goCanvasMenu->activeInHierarchy()) return;
            GameObject* go = Console::cs->gameObject();
            if (!go->GetComponent<GUIBuyMoney>()) go->AddComponent<GUIBuyMoney>();
        };
        t["skin"] = [](const Words& w) {
            if (w.size() == 2 && Console::IsPlainName(w[1])) SkinTest::Load(w[1]);
        };
        t["skinview"] = [](const Words&) {
            if (!Console::cs) return;
            GameObject* go = Console::cs->gameObject();
            if (auto* view = go->GetComponent<GUIDevSkinView>())
                view->Start();
            else
                go->AddComponent<GUIDevSkinView>();
        };
        t["invascending"] = [](const Words& w) {
            if (auto n = Arg(w)) GUIInv::SetItemsAscendingOrder(*n == 1);
        };
        t["invgrouping"] = [](const Words& w) {
            if (auto n = Arg(w)) GUIInv::SetItemsGrouping(*n == 1);
        };
        t["invrarity"] = [](const Words& w) {
            if (auto n = Arg(w)) GUIInv::SetItemsRarityOrder(*n);
        };
        t["invtestsort"] = [](const Words& w) {
            if (auto n = Arg(w)) GUIInv::ItemsSortTest(*n);
        };
        t["signout"] = [](const Words&) {
            if (PlatformAuth::cs) PlatformAuth::cs->SignOut();
        };
        t["signin"] = [](const Words&) {
            if (PlatformAuth::cs) PlatformAuth::cs->SignIn();
        };
        t["signin2"] = [](const Words&) {
            if (PlatformAuth::cs) PlatformAuth::cs->SignInInteractive();
        };
        t["signinnew"] = [](const Words&) {
            if (PlatformAuth::cs) PlatformAuth::cs->AuthNew();
        };
        t["follownext"] = [](const Words&) { DeathCam::TryFollowNextSpecPlayer(-1, 0); };
        t["social"] = [](const Words&) {
            if (!Main::goCanvasMenu) return;
            if (GameObject* go = Spawn("prefabs/ui/Social", TransformOf(Main::goCanvasMenu))) {
                go->name = "social_" + go->name;
                SetAnchored(go, Vector2(0, 0));
            }
        };
        t["parentcheck"] = [](const Words&) {
            if (GameObject* go = Spawn("prefabs/hudui/BombPoint", nullptr))
                go->transform()->SetParent(TransformOf(Main::goCanvasDamage));
        };
        t["parentcheck2"] = [](const Words&) {
            if (Main::goCanvas) Main::goCanvas->SetActive(false);
            if (GameObject* go = Spawn("prefabs/ui/gameend", nullptr)) {
                go->name = fmt::format("gameend_{}", go->GetInstanceID());
                go->transform()->SetParent(TransformOf(Main::goCanvas));
            }
        };
        t["addon"] = [](const Words&) {
            if (!Main::goCanvasMenu) return;
            if (GameObject* go = Spawn("prefabs/ui/Addon", TransformOf(Main::goCanvasMenu)))
                SetAnchored(go, Vector2(-50, -140));
        };
        t["tracker"] = [](const Words&) {
            if (Main::goCore) Main::goCore->AddComponent<AttributionTracker>();
            Console::LogMessage("tracker started");
        };
        t["debugjoy"] = [](const Words&) { ControllTouch::debug = true; };
        t["qvmap"] = [](const Words& w) {
            if (w.size() != 2 || !Controll::voxelplayer || !Console::IsPlainName(w[1])) return;
            // The engine has no light probes to clear.
            VoxelPalette::Init(false);
            VoxelAtlas::Init();
            Console::LogMessage("qvmap start");
            VoxelMap::LoadBin(w[1], "Map", engine::Vector3Int{0, 0, 0}, nullptr, 0);
        };
        t["netstatus"] = [](const Words&) {
            Console::LogMessage(fmt::format("NETWORK STATUS: {}", TrueFalse(Connected())));
        };
        t["disableccc"] = [](const Words&) {
            if (!Main::goMenuCamera) return;
            if (auto* ccc = Main::goMenuCamera->GetComponent<engine::ColorCorrectionEffect>())
                Object::DestroyImmediate(ccc);
        };
        t["demorec"] = [](const Words& w) {
            if (w.size() == 2) {
                auto n = Console::ParseInt(w[1]);
                if (!n) return;
                DemoRecSet(*n);
                Prefs::SetInt("qv_demorec", *n);
                return;
            }
            DemoRecSet(Prefs::GetInt("qv_demorec", 0));
        };
        const Handler play = [](const Words& w) {
            if (w.size() == 2 && !Connected() && Console::IsPlainName(w[1])) DemoRec::PlayDemo(w[1]);
        };
        t["demoplay"] = play;
        t["playdemo"] = play;
        t["demolimit"] = [](const Words& w) {
            auto n = Arg(w);
            if (!n) return;
            const int limit = std::max(*n, 0);
            DemoRec::LimitDemo(limit);
            Prefs::SetInt("qv_demolimit", limit);
        };
        t["clientstatus"] = [](const Words&) {
            Console::LogMessage(fmt::format("client status: isConnected {} isOffline {}",
                                            TrueFalse(Connected()), TrueFalse(Offline())));
        };
        for (const char* word :
             {"sens",      "zoomsens", "opt",          "debugnet", "addbot", "spectator", "radarzoom",
              "sp",        "shoot",    "testhealth",   "testkill", "dcam",   "indtest",   "gameend",
              "nav",       "ai",       "selectweapon", "ht",       "ppp",    "badge",     "pprime",
              "testscore", "dumptxn",  "testtxn",      "spectest", "theme",  "reward",    "day"})
            t[word] = Noop;
        return t;
    }();
    return table;
}

}  // namespace
