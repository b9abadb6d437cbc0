/*
 * Drives the play page: picking a mode tile to join a server, changing region, and opening the
 * offline, voxel or user-host page. Awake finds the widgets and wires the buttons, then
 * SetActive(true) builds tiles for added modes, requests the server list and starts the
 * animations. The list lands in the static srvlist, which UpdatePlayInfo totals and sorts and
 * SelectMode searches before handing an address to Client. Much of the state is static and reached
 * through cs, so these functions also run with no instance and skip its widgets. The voxel kind
 * shares the code but keeps one mode tile, numbered from 100 on the server side.
 */
#include "menus/GUIPlay.h"

#include <fmt/format.h>

#include <algorithm>

#include "combat/GOC.h"
#include "core/DataUtil.h"
#include "core/GUIM.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "core/TEX.h"
#include "engine/gui/GUI.h"
#include "engine/io/Debug.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiTween.h"
#include "match/Controll.h"
#include "menus/GUIMain.h"
#include "menus/GUIPlayPages.h"
#include "menus/MusicPlayer.h"
#include "net/Client.h"
#include "net/MasterClient.h"

using engine::Button;
using engine::Text;
using SceneLookup::FindComponent;
using SceneLookup::FindComponentBelow;
using SceneLookup::FindObject;

GUIPlay* GUIPlay::cs = nullptr;
bool GUIPlay::debug = false;
int GUIPlay::region = 0;
int GUIPlay::primeonly = 0;
std::optional<GameClass::PacketStartServer> GUIPlay::pStartServer;
std::optional<GameClass::PacketPassword> GUIPlay::pPassword;
std::string GUIPlay::sLog;
bool GUIPlay::inConnect = false;
int GUIPlay::iSelectMode = 0;
int GUIPlay::iSelectModeCount = 0;
std::vector<GameClass::ServerData> GUIPlay::srvlist;
std::map<int, int> GUIPlay::modeplayers;
int GUIPlay::allplayers = 0;
bool GUIPlay::show = false;
std::string GUIPlay::connect_ip;
int GUIPlay::connect_port = -1;
int GUIPlay::connect_password = 0;
std::string GUIPlay::connect_mapname;
Ref<GameObject> GUIPlay::goUH;
Ref<GameObject> GUIPlay::goServerStats;
Ref<Text> GUIPlay::sPlayers;
Ref<Text> GUIPlay::sServers;

// Gives each static the value it has in its definition above. A static added there needs a line
// here too, or its old value survives into the next start of the engine.
void GUIPlay::ResetStatic() {
    cs = nullptr;
    debug = false;
    region = 0;
    primeonly = 0;
    pStartServer.reset();
    pPassword.reset();
    sLog.clear();
    inConnect = false;
    iSelectMode = 0;
    iSelectModeCount = 0;
    srvlist.clear();
    modeplayers.clear();
    allplayers = 0;
    show = false;
    connect_ip.clear();
    connect_port = -1;
    connect_password = 0;
    connect_mapname.clear();
    goUH.reset();
    goServerStats.reset();
    sPlayers.reset();
    sServers.reset();
}

static engine::ComponentType<GUIPlay> kGUIPlayType("GUIPlay");

namespace {

// Accepts null, as do SetText and ButtonOf, so callers can pass the result of a failed lookup and
// the missing widget is simply skipped.
void Show(GameObject* go, bool val) {
    if (go) go->SetActive(val);
}

void SetText(Text* t, std::string_view s) {
    if (t) t->text = std::string(s);
}

Button* ButtonOf(GameObject* go) {
    return go ? go->GetComponent<Button>() : nullptr;
}

void StopMusic() {
    if (MusicPlayer::cs) MusicPlayer::cs->StopMain();
}

}  // namespace

// The ranges are spelled out so that the answer does not depend on the locale. Empty needs its own
// test because all_of is true for an empty range. A slash or dot fails, so "tdm_2" passes and
// "../x" does not.
bool GUIPlay::PlainName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// cs is set before any handler is wired, and the page is hidden only at the end, once its widgets
// have been collected. Region names may not be here yet, so the stored region is not range-checked
// in this method.
void GUIPlay::Awake() {
    tLoading = engine::Texture2D::Load("gui/loading");
    cs = this;
    AnswerMessage("LangUpdateText", [this] { LangUpdateText(); });
    AnswerMessage("OnResize", [this] { OnResize(); });
    OnResize();
    goMenuActive = FindObject("CanvasMenu/Menu/Play/ActiveLine");
    Show(goMenuActive.get(), false);
    tPlayHeader = FindComponent<Text>("CanvasMenu/Play/Header/Text");

    goMode[0] = FindObject("CanvasMenu/Play/Back/panel/Mode0");
    // The voxel kind swaps tile 0 for its own prefab under the same parent. The old tile is
    // renamed first so that the path "Mode0" belongs to the replacement alone. If the template
    // fails to load, goMode[0] stays empty and the null checks below skip it.
    if (Controll::voxelplayer && goMode[0]) {
        Transform* parent = goMode[0]->transform()->parent();
        goMode[0]->name = "del";
        Object::Destroy(goMode[0].get());
        goMode[0].reset();
        if (auto t = Template::Load("prefabs/ModeIH"))
            if (GameObject* go = engine::Instantiate(*t, parent)) {
                go->name = "Mode0";
                goMode[0] = go;
            }
    }
    for (int n = 0; n < 4; ++n) {
        const std::string tile = fmt::format("CanvasMenu/Play/Back/panel/Mode{}", n);
        // Tile 0 is already set above, possibly to the replacement, so only tiles 1 to 3 are
        // looked up here.
        if (n > 0) goMode[n] = FindObject(tile);
        if (Button* b = ButtonOf(goMode[n].get()))
            b->onClick.AddListener([ref = Ref<GameObject>(goMode[n].get()), n] { SelectMode(ref.get(), n); });
        GameObject* root = goMode[n].get();
        tMode[n] = FindComponentBelow<Text>(root, "Text");
        tModec[n] = FindComponentBelow<Text>(root, "Count");
        // In the voxel kind tile 0's icon is the replacement's: the first tile's went with it.
        iIcon[n] = FindComponentBelow<engine::Image>(root, "Icon");
    }
    goHint2 = FindObject("CanvasMenu/Play/Back/panel/Mode2/wip");
    tModeWip = Ref<Text>(goHint2 ? goHint2->GetComponent<Text>() : nullptr);

    goPoligon = FindObject("CanvasMenu/Play/Poligon");
    tModePoly = FindComponent<Text>("CanvasMenu/Play/Poligon/Text");
    if (Button* b = ButtonOf(goPoligon.get())) {
        b->onClick.AddListener([this] {
            if (Controll::voxelplayer)
                VoxelMapList();
            else
                SelectPoligon();
        });
    }
    goUserhost = FindObject("CanvasMenu/Play/Userhost");
    tModeUserhost = FindComponent<Text>("CanvasMenu/Play/Userhost/Text");
    if (Button* b = ButtonOf(goUserhost.get())) b->onClick.AddListener([this] { SelectUserhost(); });
    SetText(tModeUserhost.get(), Lang::GetString("USERHOST"));
    goRegion = FindObject("CanvasMenu/Play/Header/Region");
    tRegion = FindComponent<Text>("CanvasMenu/Play/Header/Region/Text");
    if (Button* b = ButtonOf(goRegion.get())) b->onClick.AddListener([this] { ChangeRegion(); });

    region = Prefs::GetInt("qvx_region", 0);
    // The voxel kind has no region choice. The 0 is set in memory only, so the stored region is
    // kept.
    if (Controll::voxelplayer) {
        region = 0;
        Show(goRegion.get(), false);
    }
    Show(FindObject("CanvasMenu/Play"), false);
}

// The offline button is a copy of goPoligon, which Awake has to have found by now.
void GUIPlay::Start() {
    AddOfflineButton();
    LangUpdateText();
}

void GUIPlay::OnDestroy() {
    // Clears cs only if it still points here, so destroying an old instance does not detach a
    // newer one.
    if (cs == this) cs = nullptr;
}

void GUIPlay::AddOfflineButton() {
    // Makes the button once; a second call finds goOfflineMode set and returns.
    if (goOfflineMode || !goPoligon) return;
    GameObject* go = engine::Instantiate(goPoligon.get(), goPoligon->transform()->parent());
    if (!go) return;
    go->name = fmt::format("offline_{}", go->GetInstanceID());
    goOfflineMode = go;
    if (Button* b = ButtonOf(go)) {
        // Handlers the copy may have brought along are dropped first, so a click opens only the
        // offline map list and not what goPoligon opens.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { SelectOfflineMaps(); });
    }
    // The caption is emptied, leaving the icon alone to mark the button.
    if (auto* txt = FindComponentBelow<Text>(go, "Text")) txt->text.clear();
    if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
        rt->sizeDelta = Vector2(80, 80);
        rt->anchoredPosition = Vector2(318, 64);
    }
    if (Transform* t = go->transform()->Find("Icon"))
        if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) {
            rt->anchoredPosition = Vector2(0, 0);
            if (auto* img = t->gameObject()->GetComponent<engine::Image>())
                img->sprite = engine::Texture2D::Load("3dots");
        }
}

// Opens or closes the page. Opening shows everything first and the voxel block at the end hides
// what that kind does not use, so the block has to stay after PopIn, which turns the offline
// button on. Either direction ends a pending connect overlay and empties the log.
void GUIPlay::SetActive(bool val) {
    show = val;
    if (auto img = FindComponent<engine::Image>("CanvasMenu/Image")) img->fillAmount = 1.0f;
    Show(FindObject("CanvasMenu/Play"), val);
    if (Main::goEventSystem) Main::goEventSystem->SetActive(val);
    GUIPlay* self = cs;
    if (self) Show(self->goMenuActive.get(), val);
    if (val) {
        if (self && self->goMenuActive) {
            Transform* t = self->goMenuActive->transform();
            t->SetLocalScale(Vector3(1, 1.5f, 1));
            // A tween left from an earlier opening is stopped first, otherwise two would write the
            // same scale.
            engine::Tween::Kill(t);
            engine::Tween::Scale(t, Vector3(1, 1, 1), 0.5f).SetEase(engine::Ease::OutBack);
        }
        if (Main::OptimizedInventory) GUIMain::HideBackgroundScene();
        if (self) {
            // AddGameMode only records a mode; its tile is made on the first opening after that.
            // Tiles are created hidden and shown further down, where they also get their place in
            // the row.
            for (auto& m : self->gamemodelist)
                if (!m.go) self->MakeModeTile(m);
            // The panel is widened by 310 for each added mode so that the row can scroll to it:
            // two extra modes give 1248 + 620 = 1868.
            if (GameObject* panel = FindObject("CanvasMenu/Play/Back/panel"))
                if (auto* rt = dynamic_cast<engine::RectTransform*>(panel->transform()))
                    rt->sizeDelta =
                        Vector2(1248.0f + 310.0f * static_cast<float>(self->gamemodelist.size()), 480);
            for (auto& g : self->goMode) Show(g.get(), true);
            Show(self->goPoligon.get(), true);
            Show(self->goUserhost.get(), true);
            // Has to come before GetServers: making the button also reads the stored primeonly
            // value, which goes into the request.
            if (Main::prime > 0) self->AddPrimeButton();
        }
        // GetServers does nothing while this is set, so it is cleared before the list is
        // requested.
        GUIPlayUserHost::cs = nullptr;
        if (GUIMain::auth > 0) GetServers();
        if (self) self->PopIn();
        GOC::Clear(1);
        GOC::Clear(2);
        GOC::Clear(3);
        if (self) {
            // Keeps the index inside sRegion before it is used for the label. With no names yet,
            // the index becomes 0 and the label keeps its text.
            if (region < 0 || region >= static_cast<int>(self->sRegion.size())) region = 0;
            if (!self->sRegion.empty()) SetText(self->tRegion.get(), self->sRegion[region]);
            // Below level 3, tile 2 cannot be clicked and shows its hint, whose text
            // LangUpdateText builds with the same 3. Change both together.
            const bool locked = Main::level < 3;
            Show(self->goHint2.get(), locked);
            if (Button* b = ButtonOf(self->goMode[2].get())) b->SetInteractable(!locked);
            if (auto scroll = FindComponent<engine::ScrollRect>("CanvasMenu/Play/Back")) {
                // Earlier scrolling is stopped and the position reset before the new velocity is
                // set, so the row starts from its beginning with one push.
                scroll->StopMovement();
                scroll->SetNormalizedPosition(Vector2(0, 0));
                scroll->velocity = Vector2(1000, 0);
            }
            for (auto& m : self->gamemodelist)
                if (m.go) {
                    Show(m.go.get(), true);
                    m.go->transform()->SetSiblingIndex(m.position);
                }
        }
    } else {
        // With goServerStats empty, the next UpdatePlayInfo builds the totals again. The two text
        // references go with it because they point into the destroyed object.
        if (goServerStats) Object::Destroy(goServerStats.get());
        goServerStats.reset();
        sPlayers.reset();
        sServers.reset();
        if (goUH) Object::Destroy(goUH.get());
        goUH.reset();
        // Cached icons are kept only while the page is open.
        if (self) self->iconcache.clear();
    }
    if (self) self->ShowPrimeButton(val);
    inConnect = false;
    sLog.clear();
    if (Controll::voxelplayer && self) {
        if (auto* rt = self->goMode[0] ? dynamic_cast<engine::RectTransform*>(self->goMode[0]->transform())
                                       : nullptr)
            rt->anchoredPosition = Vector2(-373, -40);
        for (int n = 1; n < 4; ++n) Show(self->goMode[n].get(), false);
        Show(self->goUserhost.get(), false);
        Show(self->goOfflineMode.get(), false);
        for (auto& m : self->gamemodelist) Show(m.go.get(), false);
    }
}

void GUIPlay::PopIn() {
    // Stops a running tween before setting the start scale, so reopening the page quickly cannot
    // leave the old animation fighting the new one. The delay postpones only the growth: the small
    // start scale applies at once.
    auto grow = [](GameObject* go, Vector3 from, float delay) {
        if (!go) return;
        Transform* t = go->transform();
        engine::Tween::Kill(t);
        t->SetLocalScale(from);
        engine::Tween::Scale(t, Vector3(1, 1, 1), 0.25f).SetDelay(delay).SetEase(engine::Ease::OutCubic);
    };
    // Tile 3 first, then 0, 1 and 2, each a twentieth of a second after the one before.
    const float delays[4] = {0.05f, 0.1f, 0.15f, 0.0f};
    for (int n = 0; n < 4; ++n) grow(goMode[n].get(), Vector3(1, 0.01f, 1), delays[n]);
    grow(goPoligon.get(), Vector3(0.01f, 1, 1), 0.15f);
    // HideTiles may have hidden this button when a page was opened, and SetActive does not show it
    // again itself, so it is turned on here.
    if (goOfflineMode) {
        goOfflineMode->SetActive(true);
        grow(goOfflineMode.get(), Vector3(0.01f, 0.01f, 0.01f), 0.15f);
    }
    for (int n = 0; n < 4; ++n) {
        engine::Image* icon = iIcon[n].get();
        if (!icon) continue;
        // Each icon starts white and fades to its own mode colour in half a second.
        icon->color = Color(1, 1, 1, 1);
        engine::Tween::Kill(icon);
        engine::UiTween::Color(icon, cmodeicon[n], 0.5f);
    }
}

void GUIPlay::OnResize() {
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    // Half of the scaled 144, cut to a whole number first, moves both boxes right of the screen's
    // middle. In YRES units the loading picture is 200 square around that point, and the log box
    // starts 200 below it, leaving a gap of 100 under the picture.
    const float c = static_cast<float>(static_cast<int>(GUIM::YRES(144))) / 2;
    auto y = [](float v) { return GUIM::YRES(v); };
    rLoading = engine::Rect(c + w / 2 - y(100), h / 2 - y(100), y(200), y(200));
    rLog = engine::Rect(c + w / 2 - y(150) - y(310), h / 2 - y(200) + y(400), y(910), y(120));
}

void GUIPlay::OnGUI() {
    // This client has no map download overlay, so nothing else covers the connect overlay.
    if (!show || !inConnect) return;
    if (tLoading) engine::GUI::DrawTexture(rLoading, tLoading);
    engine::GUI::DrawTexture(rLog, TEX::tBlack);
    GUIM::DrawText(rLog, sLog, 0, BaseColor::White, 0, 20, false);
}

// The offset is fixed, so port 5000 becomes 15000. The argument must be at most 55535 for the
// result to be a valid port.
int GUIPlay::WebsocketPort(int port) {
    return port + 10000;
}

std::string GUIPlay::ResolveIpAdress(std::string_view address) {
    // Four dot-separated groups of digits; anything else is a host name already.
    int groups = 0;
    bool digits = false;
    for (char ch : address) {
        if (ch == '.') {
            if (!digits) return std::string(address);
            ++groups;
            digits = false;
        } else if (ch >= '0' && ch <= '9') {
            digits = true;
        } else {
            return std::string(address);
        }
    }
    if (!digits || groups != 3) return std::string(address);
    if (address == MasterClient::ReadEndpoint(MasterClient::kMirror1Setting).host)
        return engine::Settings::Get(kWebHostSetting, kWebHostDefault);
    return "localhost";
}

// Loads each path once and returns the stored texture afterwards. The result is stored whatever it
// is, so a path that gave no texture is not tried again until SetActive(false) clears the cache.
std::shared_ptr<engine::Texture2D> GUIPlay::geticoncache(std::string_view path) {
    for (const auto& e : iconcache)
        if (e.path == path) return e.tex;
    GameClass::Texture2DCache entry;
    entry.path = std::string(path);
    entry.tex = engine::Texture2D::Load(path);
    iconcache.push_back(entry);
    return entry.tex;
}

void GUIPlay::GetServers() {
    // While the user-host page is registered, the present list is left alone and no request is
    // sent.
    if (GUIPlayUserHost::cs) return;
    // On the second-region mirror the first region's list is asked for as the second's; the choice
    // itself is not stored.
    if (region == 0 && GUIMain::cs && GUIMain::cs->connect_eu == 1) region = 1;
    // Emptied before the request, so entries of the former region or filter cannot be picked while
    // the answer is pending.
    srvlist.clear();
    if (MasterClient::cs)
        MasterClient::cs->send_listv3(DataUtil::GetBundleId(), 0, 0, region, primeonly == 1);
}

void GUIPlay::AddLog(std::string_view line) {
    sLog += '\n';
    sLog += line;
    // Keep the last kLogLines lines: drop from the front up to the line break that starts them.
    int breaks = 0;
    // Walks back from the end, counting line breaks. Erasing stops just before the break found, so
    // the kept text still begins with one. With a limit of 2, "\na\nb\nc" would become "\nb\nc".
    for (size_t i = sLog.size(); i-- > 0;) {
        if (sLog[i] != '\n') continue;
        if (++breaks == kLogLines) {
            sLog.erase(0, i);
            return;
        }
    }
}

// Finds a server for a mode and connects to it. The button may be null, and retry keeps
// iSelectModeCount instead of clearing it.
void GUIPlay::SelectMode(GameObject* button, int mode, bool retry) {
    StopMusic();
    // Voxel servers carry mode numbers raised by 100, so tile 0 looks for mode 100 there.
    // iSelectMode keeps the plain number, because JoinSelectedMode passes it through here again
    // and the 100 would otherwise be added twice.
    const int search = mode + (Controll::voxelplayer ? 100 : 0);
    iSelectMode = mode;
    if (!retry) iSelectModeCount = 0;
    if (Button* b = ButtonOf(button)) {
        b->SetInteractable(false);
        // The button is blocked for two seconds against repeated clicks. The delayed call holds a
        // Ref and checks it, since the tile may be gone by then.
        engine::Tween::DelayedCall(button, 2.0f, [ref = Ref<GameObject>(button)] {
            if (Button* bb = ButtonOf(ref.get())) bb->SetInteractable(true);
        });
    }
    if (Client::cs) Client::cs->DisconnectNoEvent();
    inConnect = true;
    sLog = fmt::format("SERVERS: {}", srvlist.size());
    // First a server with more than four players, then one with any player, then any; each with room.
    const GameClass::ServerData* pick = nullptr;
    // Each pass covers the whole list before the condition is relaxed. With 3/10 listed before
    // 6/10, the first pass takes 6/10; without it, the second takes 3/10. Among equals the
    // earliest entry wins, which is the lowest idx once UpdatePlayInfo has sorted the list.
    for (int pass = 0; pass < 3 && !pick; ++pass)
        for (const auto& s : srvlist) {
            if (s.gamemode != search || s.players >= s.maxplayers) continue;
            if ((pass == 0 && s.players > 4) || (pass == 1 && s.players > 0) || pass == 2) {
                pick = &s;
                break;
            }
        }
    if (!pick) {
        sLog += "\nERROR: ALL SERVERS ARE BUSY";
        inConnect = false;
        return;
    }
    sLog += fmt::format("\nCONNECTING TO #{}", pick->idx);
    // Copied out so that the connection calls do not depend on pick, which points into srvlist.
    const std::string ip = pick->ip;
    const int port = pick->port;
    if (!Client::cs) return;
    Client::cs->Set(ip, port);
    Client::cs->Connect();
}

void GUIPlay::JoinSelectedMode() {
    // No button is passed, so none is blocked and no delayed call is made.
    SelectMode(nullptr, iSelectMode, true);
}

// Address and port together identify a server; one that is not listed is ignored. The display text
// is rebuilt with the number, for example "7 / 16", so the two stay in step.
void GUIPlay::UpdateServer(std::string_view address, int port, int players) {
    auto it = std::find_if(srvlist.begin(), srvlist.end(),
                           [&](const auto& s) { return s.ip == address && s.port == port; });
    if (it == srvlist.end()) return;
    it->players = players;
    it->formatplayers = std::to_string(players) + " / " + std::to_string(it->maxplayers);
}

void GUIPlay::SetRegions(int version, std::string_view names) {
    client_regions_version = version;
    server_regions_version = version;
    Prefs::SetInt("client_regions_version", version);
    sRegion.clear();
    // Splits at each bar and keeps empty pieces: "A|B" gives two names, "A|" gives "A" and an
    // empty one, and an empty string gives one empty name. sRegion therefore holds at least one
    // entry afterwards, and index 0 is valid.
    for (size_t start = 0;;) {
        const size_t bar = names.find('|', start);
        sRegion.emplace_back(names.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    if (region < 0 || region >= static_cast<int>(sRegion.size())) region = 0;
}

void GUIPlay::ChangeRegion() {
    if (Controll::voxelplayer) return;
    ++region;
    // Wraps round: with three regions, 2 is followed by 0. With no names loaded it stays at 0.
    if (region >= static_cast<int>(sRegion.size())) region = 0;
    Prefs::SetInt("qvx_region", region);
    // Placeholder until UpdatePlayInfo writes the new region's counts. Closing and reopening the
    // page then refreshes the label and requests the list again.
    for (auto& t : tModec) SetText(t.get(), "...");
    GUIPlayUserHost::cs = nullptr;
    SetActive(false);
    SetActive(true);
}

void GUIPlay::AddGameMode(std::string_view codename, int id, int position) {
    // Ids are unique in the list; a repeated id is ignored and the first entry keeps its name and
    // position.
    for (const auto& m : gamemodelist)
        if (m.id == id) return;
    gamemodelist.push_back({std::string(codename), id, position, {}, {}});
}

// Builds the tile as a copy of tile 0, so it has that tile's layout, and replaces its click
// handler, icon and text. Without tile 0, m.go stays empty and the next opening tries again.
void GUIPlay::MakeModeTile(UIGameMode& m) {
    GameObject* tile0 = goMode[0].get();
    if (!tile0) return;
    GameObject* go = engine::Instantiate(tile0, tile0->transform()->parent());
    if (!go) return;
    go->name = fmt::format("mode_{}", go->GetInstanceID());
    m.go = go;
    if (Button* b = ButtonOf(go)) {
        b->onClick.RemoveAllListeners();
        // The id is captured by value: m lives in gamemodelist, whose entries can move when
        // another mode is added.
        b->onClick.AddListener([ref = Ref<GameObject>(go), id = m.id] {
            if (cs) SelectMode(ref.get(), id);
        });
    }
    if (Transform* t = go->transform()->Find("Icon")) {
        GameObject* icon = t->gameObject();
        // Removed at once rather than queued, so the RawImage added next does not share the object
        // with the old Image.
        if (auto* img = icon->GetComponent<engine::Image>()) Object::DestroyImmediate(img);
        auto* raw = icon->AddComponent<engine::RawImage>();
        raw->color = Color(1.0f, 150.0f / 255.0f, 0.0f, 1.0f);
        // The code name comes from the master: only a plain name becomes a resource path.
        if (PlainName(m.codename))
            raw->texture = engine::Texture2D::Load("gui/gm/gamemode_" + m.codename);
        else
            Debug::Logf("game mode {}: the icon name is not a plain name, no icon", m.id);
    }
    if (Transform* t = go->transform()->Find("Count")) t->gameObject()->SetActive(false);
    if (Transform* t = go->transform()->Find("IconCount")) t->gameObject()->SetActive(false);
    if (Transform* t = go->transform()->Find("Text")) {
        m.tMode = Ref<Text>(t->gameObject()->GetComponent<Text>());
        SetText(m.tMode.get(), Lang::GetString(fmt::format("GAME_MODE{}", m.id)));
    }
    go->SetActive(false);
}

// On failure goServerStats stays empty, so the next UpdatePlayInfo tries again, and the totals are
// skipped meanwhile.
void GUIPlay::CreateServerStats() {
    GameObject* back = FindObject("CanvasMenu/Play/Back");
    auto t = back ? Template::Load("prefabs/ui/PlayInfo") : nullptr;
    if (!t) return;
    GameObject* go = engine::Instantiate(*t, back->transform());
    if (!go) return;
    go->name = fmt::format("playinfo_{}", go->GetInstanceID());
    if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform()))
        rt->anchoredPosition = Vector2(0, -90);
    goServerStats = go;
    for (Text* txt : go->GetComponentsInChildren<Text>(true)) {
        if (txt->gameObject()->name == "Text0") sPlayers = Ref<Text>(txt);
        if (txt->gameObject()->name == "Text1") sServers = Ref<Text>(txt);
    }
}

// Counts players from srvlist and writes the tile numbers and totals; call it after the list or
// its player numbers have changed.
void GUIPlay::UpdatePlayInfo() {
    if (!goServerStats) {
        // A menu canvas that exists but is hidden: nothing counted, the list stays as it came.
        if (Main::goCanvasMenu && !Main::goCanvasMenu->activeSelf()) return;
        CreateServerStats();
    }
    modeplayers.clear();
    allplayers = 0;
    for (const auto& s : srvlist) {
        // Added before the servermode test, so the overall total can exceed the sum of the tiles:
        // 5 players on a server with servermode 1 count here but on no tile.
        allplayers += s.players;
        if (s.servermode != 0) continue;
        if (s.gamemode >= 0 && s.gamemode < 4) modeplayers[s.gamemode] += s.players;
        // The counterpart of the 100 added in SelectMode: mode 100 is shown on tile 0.
        if (Controll::voxelplayer && s.gamemode == 100) modeplayers[0] += s.players;
    }
    if (cs)
        for (int n = 0; n < 4; ++n) SetText(cs->tModec[n].get(), std::to_string(modeplayers[n]));
    SetText(sPlayers.get(), std::to_string(allplayers));
    SetText(sServers.get(), std::to_string(srvlist.size()));
    std::sort(srvlist.begin(), srvlist.end(), [](const auto& a, const auto& b) { return a.idx < b.idx; });
}

void GUIPlay::AddPrimeButton() {
    if (goPrimeButton) return;
    Transform* parent = tPlayHeader ? tPlayHeader->gameObject()->transform()->parent() : nullptr;
    auto t = parent ? Template::Load("prefabs/ui/PrimeOnly") : nullptr;
    if (!t) return;
    GameObject* go = engine::Instantiate(*t, parent);
    if (!go) return;
    go->name = fmt::format("prime_{}", go->GetInstanceID());
    if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform()))
        rt->anchoredPosition = Vector2(10, 0);
    goPrimeButton = go;
    if (Button* b = ButtonOf(go)) b->onClick.AddListener([this] { TogglePrime(); });
    // The choice is stored per Main::gid and read only when the button is made; until then
    // primeonly keeps its present value.
    primeonly = Prefs::GetInt(fmt::format("qv_primeonly_{}", Main::gid), 0);
    if (primeonly == 1) TogglePrimeVisual(true);
}

void GUIPlay::TogglePrime() {
    // Flips between 0 and 1 and relies on primeonly holding nothing else. The list is requested
    // again at the end because the value is part of the request.
    primeonly = 1 - primeonly;
    Prefs::SetInt(fmt::format("qv_primeonly_{}", Main::gid), primeonly);
    TogglePrimeVisual(primeonly == 1);
    GetServers();
}

void GUIPlay::TogglePrimeVisual(bool on) {
    if (!goPrimeButton) return;
    // Inactive children are included, so the look is right even if parts of the button are hidden.
    // The dot slides between -58 for off and -26 for on.
    for (Transform* t : goPrimeButton->GetComponentsInChildren<Transform>(true)) {
        GameObject* go = t->gameObject();
        if (go->name == "Image")
            if (auto* img = go->GetComponent<engine::Image>())
                img->color = on ? Color(0, 0.58f, 0, 1) : Color(0.39f, 0.39f, 0.39f, 1);
        if (go->name == "Dot")
            if (auto* rt = dynamic_cast<engine::RectTransform*>(t))
                engine::UiTween::AnchorPosX(rt, on ? -26.0f : -58.0f, 0.1f).SetEase(engine::Ease::OutCubic);
    }
}

void GUIPlay::ShowPrimeButton(bool val) {
    Show(goPrimeButton.get(), val);
}

void GUIPlay::SelectPoligon() {
    // Ignored while a connection is being made, so the map load does not interrupt it.
    if (inConnect) return;
    StopMusic();
    if (Client::cs) Client::cs->DisconnectNoEvent();
    if (!Main::lumo) GUIMain::DevLoadMap("vornpoligon");
}

// Clears the page for a sub-page. VoxelMapList passes false because SetActive has already hidden
// the offline button in the voxel kind.
void GUIPlay::HideTiles(bool offlineButton) {
    for (auto& g : goMode) Show(g.get(), false);
    Show(goPoligon.get(), false);
    Show(goUserhost.get(), false);
    if (offlineButton) Show(goOfflineMode.get(), false);
    for (auto& m : gamemodelist) Show(m.go.get(), false);
}

template <typename T>
void GUIPlay::OpenPage() {
    GameObject* root = FindObject("CanvasMenu/Play");
    auto t = Template::Load("prefabs/ui/ServerBrowser");
    GameObject* go = t ? engine::Instantiate(*t, root ? root->transform() : nullptr) : nullptr;
    if (!go) {
        // Without the template the page is still made, so that its list and buttons work.
        go = GameObject::Create("ServerBrowser");
        if (root) go->transform()->SetParent(root->transform(), false);
    }
    go->name = fmt::format("serverbrowser_{}", go->GetInstanceID());
    if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
        rt->anchoredPosition = Vector2(0, 0);
        rt->SetLocalScale(Vector3(1, 0.01f, 1));
        engine::Tween::Scale(rt, Vector3(1, 1, 1), 0.25f).SetEase(engine::Ease::OutCubic);
    }
    goUH = go;
    auto* page = go->AddComponent<T>();
    page->csGUIPlay = this;
}

void GUIPlay::SelectOfflineMaps() {
    HideTiles(true);
    OpenPage<GUIPlayOffline>();
}

void GUIPlay::VoxelMapList() {
    HideTiles(false);
    OpenPage<GUIPlayVoxel>();
}

void GUIPlay::SelectUserhost() {
    StopMusic();
    // An open sub-page is removed first, since OpenPage overwrites goUH and would lose the
    // reference to it.
    if (goUH) Object::Destroy(goUH.get());
    goUH.reset();
    HideTiles(true);
    ShowPrimeButton(false);
    OpenPage<GUIPlayUserHost>();
}

void GUIPlay::LangUpdateText() {
    SetText(tPlayHeader.get(), Lang::GetString("GAME_HEADER"));
    for (int n = 0; n < 4; ++n) SetText(tMode[n].get(), Lang::GetString(fmt::format("GAME_MODE{}", n)));
    SetText(tModeWip.get(), Lang::GetString("REQUIRED_LEVEL") + " 3");
    SetText(tModePoly.get(), Lang::GetString("GAME_POLY"));
    SetText(tModeUserhost.get(), Lang::GetString("USERHOST"));
    // Has to follow the loop above, which writes the ordinary mode name to tile 0.
    if (Controll::voxelplayer) SetText(tMode[0].get(), "IRONHAWK OPERATIONS");
}
