#include "inventory/GUIPreview.h"

#include <fmt/format.h>

#include <cctype>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/Tex2DCache.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"
#include "hud/HUD.h"
#include "hud/HUDInv.h"
#include "hud/MatchScreens.h"
#include "inventory/Case.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPrevAttach.h"
#include "inventory/GUIPrevCase.h"
#include "inventory/GUIPrevChar.h"
#include "inventory/GUIPrevProSkin.h"
#include "inventory/GUIPrevProgress.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "menus/GUIMain.h"
#include "weapons_data/WSkin.h"
#include "world/Map.h"

using GameClass::InvItem;

GUIPreview* GUIPreview::cs = nullptr;
bool GUIPreview::show = false;
std::shared_ptr<InvItem> GUIPreview::item;
int GUIPreview::returnstate = 0;
Ref<GameObject> GUIPreview::goCanvasPreview;
Ref<engine::Text> GUIPreview::tText;
Ref<GameObject> GUIPreview::goPreviewBack;
Ref<GameObject> GUIPreview::goMap;
Ref<GameObject> GUIPreview::goChar;
float GUIPreview::pyoffset = 0;
Ref<GUIPrevProgress> GUIPreview::csPrevProgress;
Ref<GUIPrevAttach> GUIPreview::csPrevAttach;
Ref<GUIPrevProSkin> GUIPreview::csPrevProSkin;
Ref<GUIPrevChar> GUIPreview::csPrevChar;
GUIPrevCase* GUIPreview::csPrevCase = nullptr;
Hook<void()> GUIPreview::closeDailyBonus;

static engine::ComponentType<GUIPreview> kGUIPreviewType("GUIPreview");

namespace {

// Built-in items carry this unique id (also the fitted default scope).
constexpr int kBuiltInUid = 777;
constexpr int kKnifeClass = 6;
// Items whose own stock or magazine part takes the skin too.
constexpr int kSkinnedStockItem = 69;
constexpr int kSkinnedMagazineItems[] = {69, 76, 79};

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string WeaponSkinKey(int wid) {
    return fmt::format("qvx_inv_weaponskin_wid{}_{}", wid, Main::gid);
}

bool OwnsWeaponSkin(int skinid) {
    for (const auto& it : GUIInv::invitemlist)
        if (it && it->type == 2 && it->id == skinid) return true;
    return false;
}

void SetShown(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

engine::MeshRenderer* RendererOf(const Ref<GameObject>& go) {
    return go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
}

// The menu camera's colour, in 0..255 per channel.
void SetCameraColour(float r, float g, float b) {
    if (Main::camMenuCamera) Main::camMenuCamera->backgroundColor = Color(r / 255, g / 255, b / 255, 1);
}

// A turn about the world's vertical axis: the yaw of a root object whatever its other angles are.
void Yaw(GameObject* go, float degrees) {
    if (!go) return;
    Transform* t = go->transform();
    t->SetLocalRotation(Quaternion::AngleAxis(degrees, Vector3(0, 1, 0)) * t->localRotation());
}

// The vertical position of a transform, for the case model's drop and bounce.
engine::TweenHandle MoveY(Transform* t, float y, float duration) {
    return engine::Tween::To<float>(
        t, [t] { return t->position().y; },
        [t](const float& v) {
            Vector3 p = t->position();
            p.y = v;
            t->SetPosition(p);
        },
        y, duration);
}

}  // namespace

void GUIPreview::ResetStatic() {
    cs = nullptr;
    show = false;
    item.reset();
    returnstate = 0;
    goCanvasPreview = nullptr;
    tText = nullptr;
    goPreviewBack = nullptr;
    goMap = nullptr;
    goChar = nullptr;
    pyoffset = 0;
    csPrevProgress = nullptr;
    csPrevAttach = nullptr;
    csPrevProSkin = nullptr;
    csPrevChar = nullptr;
    csPrevCase = nullptr;
}

void GUIPreview::Awake() {
    cs = this;
    goCanvasPreview = GameObject::Find("CanvasPreview", true);
    if (!goCanvasPreview) return;
    Transform* canvas = goCanvasPreview->transform();
    if (Transform* t = canvas->Find("Text")) {
        tText = t->gameObject()->GetComponent<engine::Text>();
        if (Transform* band = t->Find("fillSkinColor")) goFillSkinColor = band->gameObject();
    }
    SetShown(goFillSkinColor, false);
    if (Transform* t = canvas->Find("Rotate")) goRotate = t->gameObject();
    if (Transform* t = canvas->Find("Exit"))
        if (auto* b = t->gameObject()->GetComponent<engine::Button>())
            b->onClick.AddListener([self = Ref<GUIPreview>(this)] {
                if (self) self->Back();
            });
}

void GUIPreview::Start() {
    SetShown(goCanvasPreview, false);
}

void GUIPreview::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void GUIPreview::Update() {
    if (!show || pyoffset <= 0) return;
    float step = Time::smoothDeltaTime() * kSpinSpeed;
    if (step > pyoffset) {
        step = pyoffset;
        pyoffset = 0;
    } else {
        pyoffset -= step;
    }
    if (const auto& w = Shooter::weapon[0]; w && w->goWeapon) Yaw(w->goWeapon.get(), step);
    if (goChar) Yaw(goChar.get(), step);
}

void GUIPreview::SetPreview(int val, std::shared_ptr<InvItem> it, int checkopenagain) {
    if (val == 0) {
        Close();
        return;
    }
    HideMenu();
    returnstate = 0;
    item = it;

    if (auto t = Template::Load("prefabs/preview_back")) {
        GameObject* back = engine::Instantiate(*t);
        back->name = "preview_back";
        goPreviewBack = back;
    }
    if (Main::goMenuCamera && Map::cs) {
        Transform* cam = Main::goMenuCamera->transform();
        cam->SetPosition(Map::cs->menu_camera_pos_def);
        cam->SetEulerAngles(Vector3::zero());
    }
    ControllTouch::active = false;

    if (!it) {
        ShowCanvas("");
    } else {
        switch (it->type) {
            case 0:
                OpenWeapon(it);
                break;
            case 1:
                OpenCharacter(it);
                break;
            case 2:
                OpenWeaponSkin(it, checkopenagain);
                break;
            case 3:
                if (!OpenCase(it)) {
                    // Nothing to show: back to where the player was rather than a hidden menu with no
                    // way out.
                    engine::Debug::LogWarningf("preview: no case of kind {} to show", it->id);
                    Close();
                    if (!returnstate) {
                        if (Main::OptimizedInventory)
                            GUIInv::SelectLastMenu();
                        else
                            GUIInv::SelectMenu(0, true);
                    }
                    return;
                }
                break;
            default:
                ShowCanvas("");
                break;
        }
    }
    show = true;
}

void GUIPreview::ShowCanvas(const std::string& title) {
    if (tText) tText->text = title;
    SetShown(goCanvasPreview, true);
}

void GUIPreview::OpenWeapon(const std::shared_ptr<InvItem>& it) {
    const std::string key = WeaponSkinKey(it->id);
    int skin = Prefs::GetInt(key, 0);
    if (!OwnsWeaponSkin(skin)) {
        Prefs::DeleteKey(key);
        skin = 0;
    }
    PreviewWeapon(it->info, skin);
    ShowCanvas(it->info ? it->info->localname : std::string());
    if (!goCanvasPreview) return;
    // One, two and three ends of frame: the level track first, then the attachment editor that
    // reads the progress it loads, then the skin panel that uses the widgets of both.
    auto* progress = goCanvasPreview->AddComponent<GUIPrevProgress>();
    csPrevProgress = progress;
    progress->SetActiveDelay(1, it, 1);
    auto* attach = goCanvasPreview->AddComponent<GUIPrevAttach>();
    csPrevAttach = attach;
    attach->SetActiveDelay(1, it, 2);
    auto* skins = goCanvasPreview->AddComponent<GUIPrevProSkin>();
    csPrevProSkin = skins;
    skins->prefSkinId = skin;
    skins->SetActiveDelay(1, it, 3);
}

void GUIPreview::OpenCharacter(const std::shared_ptr<InvItem>& it) {
    const int n = it->id;
    const bool known = n >= 0 && n < static_cast<int>(PLH::pgoPlayer.size());
    const engine::Template* body = known ? PLH::pgoPlayer[static_cast<size_t>(n)].get() : nullptr;
    // Yaw 65 here: the builder adds its own 90.
    goChar = GameEnd::CreatePreviewPlayer(0, 0, body, kCharPos, 65, -1, 0, nullptr);
    pyoffset = kSpinDegrees;
    ShowCanvas(GUIInv::GetItemName(it.get()));
    if (!goCanvasPreview) return;
    auto* panel = goCanvasPreview->AddComponent<GUIPrevChar>();
    panel->weaponskin = false;
    panel->team = n >= 0 && n < static_cast<int>(GUIInv::skinteam.size())
                      ? GUIInv::skinteam[static_cast<size_t>(n)]
                      : 2;
    panel->skin = n;
    csPrevChar = panel;
}

void GUIPreview::OpenWeaponSkin(const std::shared_ptr<InvItem>& it, int checkopenagain) {
    const auto skin = WSkin::Get(it->id);
    if (!skin || !skin->it) {
        ShowCanvas("");
        return;
    }
    PreviewWeapon(skin->it, skin->id);
    ShowCanvas(skin->it->localname + " " + Upper(skin->localname));
    if (GameObject* band = cs ? cs->goFillSkinColor.get() : nullptr) {
        band->SetActive(true);
        if (auto* img = band->GetComponent<engine::Image>();
            img && skin->rarity >= 0 && skin->rarity < static_cast<int>(HUD::color_case.size()))
            img->color = HUD::color_case[static_cast<size_t>(skin->rarity)];
    }
    if (!goCanvasPreview) return;
    auto* panel = goCanvasPreview->AddComponent<GUIPrevChar>();
    panel->weaponskin = true;
    panel->wid = skin->it->id;
    panel->skin = skin->id;
    panel->checkopenagain = checkopenagain;
    csPrevChar = panel;
}

bool GUIPreview::OpenCase(const std::shared_ptr<InvItem>& it) {
    const auto kind = Case::GetCase(it->id);
    if (!kind) return false;
    const auto model = Template::Load("model_case/" + kind->texturename + "_prefab");
    if (!model) return false;
    ShowCanvas(Lang::GetString("SHOP_" + Upper(kind->localname) + "_CASE_HEADER"));
    GameObject* go = engine::Instantiate(*model, kCasePos, Quaternion::Euler(15, 170, 8.5f));
    goChar = go;
    pyoffset = kSpinDegrees;
    // Drop to the stand, then a small landing bounce (lower when shown from the shop).
    const bool shop = it->menu < 0;
    Transform* t = go->transform();
    MoveY(t, shop ? 1.2f : 1.5f, 0.25f).SetEase(engine::Ease::Linear);
    engine::Tween::DelayedCall(go, 0.25f, [t, shop] {
        engine::Tween::Scale(t, 1.05f, 0.1f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(2, engine::LoopType::Yoyo);
        MoveY(t, shop ? 1.25f : 1.55f, 0.1f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(2, engine::LoopType::Yoyo);
    });
    if (goCanvasPreview) {
        auto* view = goCanvasPreview->AddComponent<GUIPrevCase>();
        view->box = kind;
        view->uid = it->uid;
        view->hideopen = shop;
    }
    return true;
}

Vector3 GUIPreview::WeaponRotation(const GameClass::BaseItemInfo& it) {
    if (it.id == 3) return Vector3(180, -45, 45);
    if (it.subid == kKnifeClass) return Vector3(0, -45, 135);
    return Vector3(0, 135, 0);
}

void GUIPreview::PreviewWeapon(const std::shared_ptr<InvItem>& it) {
    if (it) PreviewWeapon(it->info, 0);
}

void GUIPreview::PreviewWeapon(const std::shared_ptr<GameClass::BaseItemInfo>& it, int skinid) {
    if (Shooter::cs) Shooter::cs->curranim.reset();
    ControllTouch::active = false;
    // Built right-handed whatever the setting, so the model is never mirrored.
    const int lefthand = Shooter::lefthand;
    Shooter::lefthand = 0;
    if (GUIDevWeapon::cs) GUIDevWeapon::cs->CreateDevWeapon(it);
    Shooter::lefthand = lefthand;
    pyoffset = kSpinDegrees;

    const auto& w = Shooter::weapon[0];
    if (!it || !w || !w->goWeapon) return;
    GameObject* model = w->goWeapon.get();
    model->transform()->SetParent(nullptr, true);
    if (w->go) Object::Destroy(w->go.get());
    model->name = fmt::format("preview_{}", model->GetInstanceID());
    model->transform()->SetLocalEulerAngles(WeaponRotation(*it));
    model->transform()->SetLocalPosition(kWeaponPos);

    if (w->defaultscope > 0)
        Shooter::CreateWeaponAttach(0, Items::catoffset[4] + w->defaultscope - 1, kBuiltInUid, it->cat, 0);
    if (skinid > 0) {
        const int id = it->id;
        engine::MeshRenderer* stock = id == kSkinnedStockItem ? RendererOf(w->goStock) : nullptr;
        engine::MeshRenderer* magazine = nullptr;
        for (int m : kSkinnedMagazineItems)
            if (id == m) magazine = RendererOf(w->goMagazine);
        WSkin::ApplySkin(id, skinid, 0, RendererOf(w->goWeapon), stock, magazine);
    }
}

void GUIPreview::RemoveWeapon() {
    if (const auto& w = Shooter::weapon[0]; w && w->goWeapon) Object::Destroy(w->goWeapon.get());
    HUDInv::wpn[0].reset();
    Shooter::RemoveWeapon(0);
}

void GUIPreview::RemovePlayer() {
    if (goChar) Object::Destroy(goChar.get());
    goChar = nullptr;
}

void GUIPreview::SetColor(Color c) {
    if (!goPreviewBack) return;
    if (auto* r = goPreviewBack->GetComponentInChildren<engine::MeshRenderer>())
        if (auto m = r->material()) m->SetColor("_Color", c);
}

void GUIPreview::Close() {
    // The editor stores its choices as it closes; the track and the skin panel only tear down.
    if (csPrevAttach) {
        csPrevAttach->SetActive(0, nullptr);
        Object::Destroy(csPrevAttach.get());
    }
    if (csPrevProgress) {
        csPrevProgress->SetActive(0, nullptr);
        Object::Destroy(csPrevProgress.get());
    }
    if (csPrevProSkin) {
        csPrevProSkin->SetActive(0, nullptr);
        Object::Destroy(csPrevProSkin.get());
    }
    csPrevAttach = nullptr;
    csPrevProgress = nullptr;
    csPrevProSkin = nullptr;
    if (csPrevChar) Object::Destroy(csPrevChar.get());
    csPrevChar = nullptr;
    if (csPrevCase) Object::Destroy(csPrevCase);
    csPrevCase = nullptr;
    closeDailyBonus();
    Tex2DCache::Clear();

    ShowMenu();
    if (goPreviewBack) Object::Destroy(goPreviewBack.get());
    goPreviewBack = nullptr;
    RemoveWeapon();
    RemovePlayer();
    if (cs) SetShown(cs->goFillSkinColor, false);
    SetShown(goCanvasPreview, false);
    show = false;
    item.reset();
}

void GUIPreview::Back() {
    SetPreview(0, nullptr, -1);
    if (!returnstate) {
        if (Main::OptimizedInventory)
            GUIInv::SelectLastMenu();
        else
            GUIInv::SelectMenu(0, true);
    }
    // The screens hosted on the canvas tear themselves down; none reads the argument.
    gameObject()->SendMessage("GUIPreviewBack_event", Main::goCore.get());
}

void GUIPreview::HideMenu() {
    SetShown(Main::goCanvasMenu, false);
    GUIMain::show = false;
    // Only an active root is found: one kept from an earlier call without ShowMenu stays.
    if (GameObject* map = GameObject::Find("vornmenu")) goMap = map;
    SetShown(goMap, false);
    if (Map::cs) SetShown(Map::cs->goChar, false);
    SetCameraColour(100, 110, 130);
    if (Main::goMenuCamera) Main::goMenuCamera->transform()->SetEulerAngles(Vector3::zero());
    SetShown(Main::goDLight, false);
    if (Main::OptimizedInventory) GUIInv::ClearItemsUI();
}

void GUIPreview::ShowMenu() {
    SetShown(Main::goCanvasMenu, true);
    GUIMain::show = true;
    SetShown(goMap, true);
    goMap = nullptr;
    if (Map::cs && Map::cs->goChar) {
        Map::cs->goChar->SetActive(true);
        if (auto* anim = Map::cs->goChar->GetComponent<engine::Animator>()) {
            anim->Play("Menu", 0, 1);
            anim->SetLayerWeight(1, 0);
        }
    }
    SetCameraColour(120, 144, 183);
    if (Main::goMenuCamera && Map::cs) {
        Transform* cam = Main::goMenuCamera->transform();
        cam->SetPosition(Map::cs->menu_camera_pos);
        cam->SetEulerAngles(Map::cs->menu_camera_rot);
    }
    SetShown(Main::goDLight, true);
}
