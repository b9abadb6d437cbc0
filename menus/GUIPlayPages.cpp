/*
 * Drives the server-browser pages of the play menu: offline maps, user-hosted servers and voxel
 * maps. A page's Start wires the buttons and either fills GUIPlay::srvlist with local entries or
 * asks the master for it, and UpdateServerPanel turns the entries into clickable rows. A click
 * runs SelectServer, which copies the row into the shared connect_ fields before it tells the
 * page, so the page's buttons act on those fields and not on the list. GUIPlay::goUH must already
 * point at the page when rows are built, or none appear. The user-hosted page also has a create
 * form, whose choices wait in GUIPlay::pStartServer while the master is asked for a server.
 */
#include "menus/GUIPlayPages.h"

#include <fmt/format.h>

#include <cctype>

#include "core/DataUtil.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "core/Tex2DCache.h"
#include "engine/io/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "menus/GUIMain.h"
#include "menus/GUIPlay.h"
#include "net/Client.h"
#include "net/MasterClient.h"

using engine::Button;
using engine::Text;

static engine::ComponentType<UIServer> kUIServerType("UIServer");
static engine::ComponentType<UIMap> kUIMapType("UIMap");
static engine::ComponentType<GUIPlayOffline> kOfflineType("GUIPlayOffline");
static engine::ComponentType<GUIPlayUserHost> kUserHostType("GUIPlayUserHost");
static engine::ComponentType<GUIPlayVoxel> kVoxelType("GUIPlayVoxel");

// Set in Awake and cleared in OnDestroy, so it is null while no user-hosted page exists.
GUIPlayUserHost* GUIPlayUserHost::cs = nullptr;

void GUIPlayUserHost::ResetStatic() {
    cs = nullptr;
}

// Map name and game mode of each tile in the create form. The name also builds the preview path
// and, in upper case, the language key, so a new map needs both; the mode is sent in the start
// packet. Keep the array size in step with the entries: a size too large still compiles and leaves
// tiles with an empty name at the end.
const std::array<std::pair<std::string_view, int>, 21> GUIPlayUserHost::kMaps{{
    {"vornblock", 0},        {"vorncont", 0},    {"vorndemo", 0},      {"vorndemo2", 0},
    {"vorndev", 0},          {"vornorange", 0},  {"vornruins", 0},     {"vornassaultmix", 0},
    {"vornwaterstation", 0}, {"vornawp1", 1},    {"vornawp2", 1},      {"vornwinter", 1},
    {"vorncity", 1},         {"vornhouse", 2},   {"vorndust", 2},      {"vornbomb0", 2},
    {"vornroof", 2},         {"vorn1x1cont", 2}, {"vorn1x1bunker", 2}, {"vorn1x1factory", 2},
    {"vorn1x1roof", 2},
}};

namespace {

// Accepts null, so a part that a page's layout lacks is skipped instead of stopping the setup.
void Show(GameObject* go, bool val) {
    if (go) go->SetActive(val);
}

// Does nothing for a null object or one without a Text, so callers can pass the result of a lookup
// unchecked.
void SetLabel(GameObject* go, std::string_view s) {
    if (!go) return;
    if (auto* t = go->GetComponent<Text>()) t->text = std::string(s);
}

// Makes language keys from map names: "vorndust" becomes "VORNDUST". The cast to unsigned char
// matters because toupper is undefined for negative values, which a plain char can hold for bytes
// above 127.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The mode icon and label of a listed row.
std::pair<std::string, std::string> RowMode(int mode) {
    // Any negative mode counts as poligon here, while TileModeIcon uses 4 for it. Modes above 2
    // fall through to an empty pair, which the caller shows as no icon and a blank label.
    if (mode < 0) return {"gui/gm/gamemode_poligon", "GAME_POLY"};
    if (mode == 0) return {"gui/gm/gamemode_tdm", "GAME_MODE0"};
    if (mode == 1) return {"gui/gm/gamemode_sniper", "GAME_MODE1"};
    if (mode == 2) return {"gui/gm/gamemode_bomb", "GAME_MODE2"};
    return {};
}

// The mode icon of a map tile of the create form; empty for a mode without one.
std::string TileModeIcon(int mode) {
    switch (mode) {
        case 0:
            return "gui/gm/gamemode_tdm";
        case 1:
            return "gui/gm/gamemode_sniper";
        case 2:
            return "gui/gm/gamemode_bomb";
        case 3:
            return "gui/gm/gamemode_gungame";
        case 4:
            return "gui/gm/gamemode_poligon";
        default:
            return {};
    }
}

// Goes through the play screen's cache so that rows with the same map or mode can share a texture;
// without a play screen the texture is loaded directly.
std::shared_ptr<engine::Texture2D> RowTexture(std::string_view path) {
    return GUIPlay::cs ? GUIPlay::cs->geticoncache(path) : engine::Texture2D::Load(path);
}

}  // namespace

// Paths start at this page's own object, as in "Find/Connect/Text".
GameObject* GUIPlayBase::Part(std::string_view path) const {
    return SceneLookup::FindBelow(gameObject(), path);
}

Button* GUIPlayBase::ButtonAt(std::string_view path) const {
    return SceneLookup::FindComponentBelow<Button>(gameObject(), path);
}

// ---- the rows, shared by the pages ----

void GUIPlay::UpdateServerPanel() {
    // Can be called again whenever the list has grown: an entry that has its row is marked by goUI
    // and skipped, so only new entries add one. Without an open page or its panel nothing happens,
    // and the entries stay unmarked for a later call.
    if (!goUH) return;
    Transform* found = goUH->transform()->Find("Find/Back/panel");
    if (!found) return;
    auto tpl = Template::Load("prefabs/ui/ServerItem");
    for (auto& s : srvlist) {
        // Only entries with servermode 1 belong in the browser; others stay in the list without a
        // row.
        if (s.servermode != 1 || s.goUI) continue;
        // If the template is missing or cannot be instantiated, a bare object stands in. It has
        // none of the child parts, so the icon and label steps below skip themselves, but it still
        // gets its UIServer and Button.
        GameObject* go = tpl ? engine::Instantiate(*tpl, found) : nullptr;
        if (!go) {
            go = GameObject::Create("ServerItem");
            go->transform()->SetParent(found, false);
        }
        go->name = fmt::format("srv_{}", go->GetInstanceID());
        auto child = [go](std::string_view p) { return SceneLookup::FindBelow(go, p); };
        if (GameObject* icon = child("Icon"))
            if (auto* raw = icon->GetComponent<engine::RawImage>()) {
                // The map name comes from the server list: only a plain name becomes a path.
                if (PlainName(s.mapname))
                    raw->texture = RowTexture("preview/preview_" + s.mapname);
                else
                    Debug::Logf("server list: the map name of {}:{} is not a plain name, no preview", s.ip,
                                s.port);
            }
        // Only ever hides the mark: a row with a password relies on the template showing it.
        if (s.password == 0) Show(child("Password"), false);
        const auto [modeIcon, modeLabel] = RowMode(s.gamemode);
        if (GameObject* g = child("Gamemode"))
            if (auto* raw = g->GetComponent<engine::RawImage>())
                raw->texture = modeIcon.empty() ? nullptr : RowTexture(modeIcon);
        SetLabel(child("Gamemode/Text"), modeLabel.empty() ? std::string() : Lang::GetString(modeLabel));
        // The map name serves as a language key, so it is put in upper case first.
        SetLabel(child("Mapname"), Lang::GetString(Upper(s.mapname)));
        SetLabel(child("Servername"), PLH::EscapeRich(s.hostname));
        SetLabel(child("Players"), s.formatplayers);
        // The row keeps its own copy of what a connection needs, so a click does not depend on
        // srvlist, which may have been cleared or reordered since.
        auto* row = go->AddComponent<UIServer>();
        row->ip = s.ip;
        row->port = s.port;
        row->password = s.password;
        row->mapname = s.mapname;
        Button* b = go->GetComponent<Button>();
        if (!b) b = go->AddComponent<Button>();
        b->onClick.AddListener([ref = Ref<GameObject>(go)] { SelectServer(ref.get()); });
        // The colours are changed in a copy and written back as a whole; changing the copy alone
        // would not reach the button.
        if (Controll::voxelplayer) {
            auto colours = b->colors;
            colours.highlightedColor = Color(1.0f, 150.0f / 255.0f, 0.0f, 1.0f);
            colours.colorMultiplier = 1.0f;
            b->colors = colours;
        }
        // Marks the entry as shown; without this the next call would add a second row for it.
        s.goUI = go;
    }
}

// Ignores a null widget or one without a UIServer, leaving the earlier choice in place. The
// connect_ fields are written before the page is told, so OnSelectServer can already rely on them.
void GUIPlay::SelectServer(GameObject* widget) {
    UIServer* row = widget ? widget->GetComponent<UIServer>() : nullptr;
    if (!row) return;
    connect_ip = row->ip;
    connect_port = row->port;
    connect_password = row->password;
    connect_mapname = row->mapname;
    if (goUH)
        if (auto* page = goUH->GetComponent<GUIPlayBase>()) page->OnSelectServer(row);
}

// ---- the offline page ----

void GUIPlayOffline::Start() {
    Show(Part("Find/Create"), false);
    Show(Part("Find/Connect"), true);
    if (Button* b = ButtonAt("Find/Return"))
        b->onClick.AddListener([] {
            if (GUIMain::cs) GUIMain::cs->SelectMenu(1);
        });
    bConnect = Ref<Button>(ButtonAt("Find/Connect"));
    if (bConnect) {
        bConnect->onClick.AddListener([this] { StartOfflineServer(); });
        // Locked until OnSelectServer runs. connect_mapname is shared by the pages and outlives
        // them, so a click before any choice could load a map picked earlier.
        bConnect->SetInteractable(false);
    }
    SetLabel(Part("Find/Return/Text"), Lang::GetString("BUY_RETURN"));
    SetLabel(Part("Find/Create/Text"), Lang::GetString("CREATE_SERVER"));
    SetLabel(Part("Find/Connect/Text"), Lang::GetString("CONNECT_SERVER"));
    Show(Part("Find/Password"), false);
    Show(Part("New"), false);
    // The list is shared with the master's replies, so it is emptied before the local maps go in.
    // The address and port only fill the entry: StartOfflineServer uses nothing but the map name.
    GUIPlay::srvlist.clear();
    for (const auto& [map, shown] : kMaps)
        GUIPlay::srvlist.emplace_back("127.0.0.1", 0, -1, 0, 0, 1, 0, 1, 0, std::string(shown),
                                      std::string(map), 1, 0, 0, 0);
    GUIPlay::UpdateServerPanel();
}

// The row is not needed here, since SelectServer has already stored its map name.
void GUIPlayOffline::OnSelectServer(UIServer*) {
    if (bConnect) bConnect->SetInteractable(true);
}

// Does nothing while a connection attempt is running. Otherwise the client is disconnected first,
// so that the local map does not load over a live session.
void GUIPlayOffline::StartOfflineServer() {
    if (GUIPlay::inConnect) return;
    if (Client::cs) Client::cs->DisconnectNoEvent();
    GUIMain::DevLoadMap(GUIPlay::connect_mapname);
}

// ---- the user-hosted page ----

void GUIPlayUserHost::Awake() {
    cs = this;
}

void GUIPlayUserHost::OnDestroy() {
    // A newer page may have taken cs in its own Awake; the older page's destruction must not clear
    // that pointer.
    if (cs == this) cs = nullptr;
    // Drops the mode icons that CreateServer loaded through this cache.
    Tex2DCache::Clear();
}

void GUIPlayUserHost::Start() {
    if (Button* b = ButtonAt("Find/Return"))
        b->onClick.AddListener([] {
            if (GUIMain::cs) GUIMain::cs->SelectMenu(1);
        });
    if (Button* b = ButtonAt("Find/Create")) {
        b->onClick.AddListener([this] { CreateServer(); });
        // Hosting needs a non-zero Main::gid; with 0 the create form cannot be opened.
        b->SetInteractable(Main::gid != 0);
    }
    if (Button* b = ButtonAt("Find/Connect")) {
        b->onClick.AddListener([this] { ConnectServer(); });
        b->SetInteractable(false);
    }
    SetLabel(Part("Find/Return/Text"), Lang::GetString("BUY_RETURN"));
    SetLabel(Part("Find/Create/Text"), Lang::GetString("CREATE_SERVER"));
    SetLabel(Part("Find/Connect/Text"), Lang::GetString("CONNECT_SERVER"));
    Show(Part("Find/Password"), false);
    SetLabel(Part("Find/Password/InputField/Placeholder"), Lang::GetString("PASSWORD"));
    Show(Part("Find"), true);
    Show(Part("New"), false);
    // Emptied before the request, so entries of another page or region do not mix with the reply.
    // Unlike the other pages, this one builds no rows in Start; they come with a later
    // UpdateServerPanel call.
    GUIPlay::srvlist.clear();
    if (MasterClient::cs)
        MasterClient::cs->send_listv3(DataUtil::GetBundleId(), 1, 1, GUIPlay::region, false);
}

// Empties both the input field and its fallback text, so a password typed for one server is not
// carried over to the next one chosen. The field is shown only for a row that has a password.
void GUIPlayUserHost::OnSelectServer(UIServer* row) {
    if (GameObject* f = Part("Find/Password/InputField"))
        inputConnectPassword = Ref<engine::InputField>(f->GetComponent<engine::InputField>());
    if (inputConnectPassword) inputConnectPassword->SetText("");
    connectPasswordText.clear();
    Show(Part("Find/Password"), row && row->password != 0);
    if (Button* b = ButtonAt("Find/Connect")) b->SetInteractable(true);
}

// The text comes from the input field once OnSelectServer has found one, otherwise from the member
// string.
std::string GUIPlayUserHost::ConnectPassword() const {
    return inputConnectPassword ? inputConnectPassword->text : connectPasswordText;
}

std::string GUIPlayUserHost::CreatePassword() const {
    return inputPassword ? inputPassword->text : createPasswordText;
}

// A second click during an attempt is ignored through inConnect. The password packet is stored
// before Connect, so it is in place whenever the connection needs it, and the address is set
// before Connect uses it.
void GUIPlayUserHost::ConnectServer() {
    if (GUIPlay::inConnect) return;
    if (GUIPlay::connect_password > 0) {
        GameClass::PacketPassword p;
        p.md5 = DataUtil::Md5Sum(ConnectPassword());  // also for an empty field
        GUIPlay::pPassword = std::move(p);
    }
    GUIPlay::inConnect = true;
    if (!Client::cs) return;
    Client::cs->Set(GUIPlay::connect_ip, GUIPlay::connect_port);
    Client::cs->Connect();
}

// Swaps the Find part for the New part and builds the map tiles. It adds listeners and tiles on
// each call and removes none, so it should run once per page; for that reason the way back is
// SelectUserhost and not simply showing Find again. Clearing inCreate allows a new request.
void GUIPlayUserHost::CreateServer() {
    inCreate = false;
    if (GUIPlay::goServerStats) Object::Destroy(GUIPlay::goServerStats.get());
    GUIPlay::goServerStats.reset();
    Show(Part("Find"), false);
    Show(Part("New"), true);
    if (Button* b = ButtonAt("New/Return")) b->onClick.AddListener([this] { ReturnFromCreateServer(); });
    bCreate = Ref<Button>(ButtonAt("New/Create"));
    // Stays locked until UpdateRequestCreateServer finds a chosen map.
    if (bCreate) {
        bCreate->onClick.AddListener([this] { RequestCreateServer(); });
        bCreate->SetInteractable(false);
    }
    SetLabel(Part("New/Return/Text"), Lang::GetString("BUY_RETURN"));
    SetLabel(Part("New/Create/Text"), Lang::GetString("START_SERVER"));
    // The label uses colour tags, so the player's name, which is free text, goes through
    // EscapeRich before it is joined in.
    SetLabel(Part("New/Header/Server"), "<color=#CCCCCC>" + Lang::GetString("SERVER_NAME") + " </color> " +
                                            PLH::EscapeRich(Main::playername));
    SetLabel(Part("New/Header/InputField/Placeholder"), Lang::GetString("PASSWORD"));
    if (GameObject* f = Part("New/Header/InputField"))
        inputPassword = Ref<engine::InputField>(f->GetComponent<engine::InputField>());
    GameObject* panel = Part("New/List/Scroll View/Viewport/Content/panel");
    auto tpl = panel ? Template::Load("prefabs/ui/MapItem") : nullptr;
    // Without the panel or the template the form opens with no tiles, so no map can be chosen and
    // its create button stays locked.
    if (!tpl) return;
    for (const auto& [map, mode] : kMaps) {
        GameObject* go = engine::Instantiate(*tpl, panel->transform());
        if (!go) continue;
        go->name = fmt::format("item_{}", go->GetInstanceID());
        // Carries the map and mode with the tile: SelectMap copies them to the chosen tile and
        // RequestCreateServer reads them there.
        auto* m = go->AddComponent<UIMap>();
        m->mapname = std::string(map);
        m->gamemode = mode;
        // Scaled to nothing in the grid; SelectMap restores the scale on the copy it makes.
        if (Transform* t = go->transform()->Find("Options")) t->SetLocalScale(Vector3(0, 0, 0));
        if (auto* raw = go->GetComponent<engine::RawImage>())
            raw->texture = engine::Texture2D::Load("preview/preview_" + std::string(map));
        const std::string icon = TileModeIcon(mode);
        // The 21 tiles need only three icons, for modes 0, 1 and 2, so these go through the shared
        // cache.
        if (Transform* t = go->transform()->Find("modeicon"); t && !icon.empty())
            if (auto* raw = t->gameObject()->GetComponent<engine::RawImage>())
                raw->texture = Tex2DCache::Load(icon);
        SetLabel(go->transform()->Find("Text") ? go->transform()->Find("Text")->gameObject() : nullptr,
                 Lang::GetString(Upper(map)));
        Button* b = go->GetComponent<Button>();
        if (!b) b = go->AddComponent<Button>();
        b->onClick.AddListener([this, ref = Ref<GameObject>(go)] { SelectMap(ref.get()); });
    }
    // The size is fixed and not worked out from the tiles, so a longer kMaps does not enlarge the
    // scroll area by itself.
    if (GameObject* content = Part("New/List/Scroll View/Viewport/Content"))
        if (auto* rt = dynamic_cast<engine::RectTransform*>(content->transform()))
            rt->sizeDelta = Vector2(0, 480);
}

// Puts a copy of the tile in the pool and leaves the original in the grid. Only slot 0 is used, so
// a second choice replaces the first: choosing vorndust after vorncity leaves just vorndust.
void GUIPlayUserHost::SelectMap(GameObject* tile) {
    if (!tile) return;
    if (goSelectMap[0]) Object::Destroy(goSelectMap[0].get());
    GameObject* pool = Part("New/Pool");
    GameObject* go = engine::Instantiate(tile, pool ? pool->transform() : gameObject()->transform());
    go->name = fmt::format("map_{}", go->GetInstanceID());
    goSelectMap[0] = go;
    // The copy left the tile grid: it takes the placeholder's place in the pool.
    GameObject* place = Part("New/Pool/Map0");
    auto* to = dynamic_cast<engine::RectTransform*>(go->transform());
    // Without a placeholder, or if either transform is not a rect transform, the copy keeps the
    // placement it was created with.
    if (auto* from = place ? dynamic_cast<engine::RectTransform*>(place->transform()) : nullptr; from && to) {
        to->anchorMin = from->anchorMin;
        to->anchorMax = from->anchorMax;
        to->anchoredPosition = from->anchoredPosition;
        to->sizeDelta = from->sizeDelta;
    }
    // The copy's component starts afresh: it takes the chosen tile's map and mode.
    if (auto* from = tile->GetComponent<UIMap>()) {
        auto* m = go->GetComponent<UIMap>();
        if (!m) m = go->AddComponent<UIMap>();
        m->mapname = from->mapname;
        m->gamemode = from->gamemode;
    }
    // Undoes the zero scale that CreateServer gave the grid tile and that came along with the
    // copy.
    if (Transform* t = go->transform()->Find("Options")) {
        t->gameObject()->SetActive(true);
        t->SetLocalScale(Vector3(1, 1, 1));
    }
    if (Button* b = go->GetComponent<Button>()) {
        // A click on the copy must only remove it. Any listener that came with it would select it
        // again as well.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this, ref = Ref<GameObject>(go)] { RemoveMap(ref.get()); });
    }
    UpdateRequestCreateServer();
}

// The slot is emptied before the button is updated, so removing the only map locks the create
// button again.
void GUIPlayUserHost::RemoveMap(GameObject* chosen) {
    if (chosen) Object::Destroy(chosen);
    goSelectMap[0].reset();
    UpdateRequestCreateServer();
}

void GUIPlayUserHost::UpdateRequestCreateServer() {
    bool any = false;
    // Destruction may be deferred, so an object waiting for it can still be referenced; it counts
    // as an empty slot.
    for (auto& s : goSelectMap) any = any || (s && !s->IsDestroyPending());
    if (bCreate) bCreate->SetInteractable(any);
}

// Sends one request per opening of the form: inCreate blocks further clicks until CreateServer
// clears it. The master call takes only the region; maps, modes and password wait in pStartServer,
// which is stored first so that it is ready before any answer.
void GUIPlayUserHost::RequestCreateServer() {
    if (inCreate) return;
    inCreate = true;
    if (bCreate) bCreate->SetInteractable(false);
    GameClass::PacketStartServer p;
    // These tables tie slot k to the packet's numbered fields. With vorndust in slot 0, gamemode0
    // becomes 2 and mapname0 "vorndust", while the fields of empty slots keep the packet's
    // defaults.
    int* modes[4] = {&p.gamemode0, &p.gamemode1, &p.gamemode2, &p.gamemode3};
    std::string* maps[4] = {&p.mapname0, &p.mapname1, &p.mapname2, &p.mapname3};
    for (int k = 0; k < 4; ++k) {
        UIMap* m = goSelectMap[k] ? goSelectMap[k]->GetComponent<UIMap>() : nullptr;
        if (!m) continue;
        *modes[k] = m->gamemode;
        *maps[k] = m->mapname;
    }
    const std::string pass = CreatePassword();
    // An empty field leaves the packet's default password, unlike ConnectServer, which hashes an
    // empty text too.
    if (!pass.empty()) p.password = DataUtil::Md5Sum(pass);
    GUIPlay::pStartServer = std::move(p);
    if (MasterClient::cs) MasterClient::cs->send_createserver(GUIPlay::region);
}

void GUIPlayUserHost::ReturnFromCreateServer() {
    if (GUIPlay::cs) GUIPlay::cs->SelectUserhost();
}

// ---- the voxel page ----

// Development and test maps, free-for-all, team deathmatch, knife, shovel, and the other named maps.
const std::array<std::string_view, 68> GUIPlayVoxel::kMaps{{
    "null",       "vxdev",         "vxdev2",      "vxtest",      "vxtest2",     "vxflat",
    "vxbench",    "vxempty",       "ffa_arena",   "ffa_pit",     "ffa_tower",   "ffa_yard",
    "ffa_docks",  "ffa_mine",      "ffa_roof",    "ffa_crater",  "ffa_temple",  "ffa_castle",
    "ffa_canyon", "ffa_forest",    "ffa_island",  "ffa_ruins",   "ffa_factory", "ffa_bridge",
    "tdm_block",  "tdm_city",      "tdm_harbor",  "tdm_desert",  "tdm_winter",  "tdm_station",
    "tdm_depot",  "tdm_village",   "tdm_bunker",  "tdm_mall",    "tdm_school",  "tdm_airfield",
    "tdm_farm",   "tdm_quarry",    "tdm_metro",   "tdm_river",   "tdm_market",  "tdm_plant",
    "tdm_valley", "tdm_citadel",   "knife_box",   "knife_pool",  "knife_ring",  "knife_hall",
    "knife_cage", "knife_stairs",  "knife_maze",  "knife_dojo",  "shovel_sand", "shovel_snow",
    "shovel_dig", "shovel_tunnel", "shovel_hill", "shovel_cave", "shovel_moat", "shovel_mound",
    "vxlobby",    "vxparkour",     "vxrace",      "vxsnipe",     "vxzombie",    "vxhide",
    "vxbuild",    "vxmenu",
}};

// This page works through the create button alone, so that button takes the place of the connect
// button, which is locked and hidden.
void GUIPlayVoxel::Start() {
    GameObject* create = Part("Find/Create");
    GameObject* connect = Part("Find/Connect");
    if (Button* b = ButtonAt("Find/Create")) {
        b->onClick.AddListener([this] { CreateVoxelServer(); });
        b->SetInteractable(true);
    }
    Show(create, true);
    // Needs both buttons; if either is missing, the create button stays where the layout put it.
    if (create && connect) {
        // Rect transforms keep their place in their anchored position; the two buttons share anchors.
        auto* from = dynamic_cast<engine::RectTransform*>(connect->transform());
        auto* to = dynamic_cast<engine::RectTransform*>(create->transform());
        if (from && to)
            to->anchoredPosition = from->anchoredPosition;
        else
            create->transform()->SetLocalPosition(connect->transform()->localPosition());
    }
    if (Button* b = ButtonAt("Find/Connect")) b->SetInteractable(false);
    Show(connect, false);
    SetLabel(Part("Find/Create/Text"), Lang::GetString("CREATE_SERVER"));
    SetLabel(Part("Find/Connect/Text"), Lang::GetString("CONNECT_SERVER"));
    Show(Part("Find/Password"), false);
    Show(Part("New"), false);
    // As on the offline page, the list is replaced by local entries, and rows are built at once
    // because no reply from the master is awaited.
    GUIPlay::srvlist.clear();
    for (std::string_view map : kMaps)
        GUIPlay::srvlist.emplace_back("127.0.0.1", 0, 0, 0, 0, 0, 0, 0, 0, "PREVIEW", std::string(map), 1, 0,
                                      0, 0);
    GUIPlay::UpdateServerPanel();
}

// The map is fixed and connect_mapname is not read, so no row has to be chosen first; that is why
// Start leaves the button unlocked.
void GUIPlayVoxel::CreateVoxelServer() {
    if (Client::cs) Client::cs->DisconnectNoEvent();
    GUIMain::DevLoadMap("null");
}
