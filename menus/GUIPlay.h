// The play menu: the mode tiles with their player counts, the region switch, the prime-only filter,
// quick join with its server choice and server-full retries, and the connection log. It also holds
// the state that the master and game clients share with it: the server list, the regions versions,
// the pending user-hosted start and join password, and the browser row last chosen.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "core/ServerData.h"
#include "core/Texture2DCache.h"
#include "engine/math/Rect.h"

namespace engine {
class Text;
class Button;
class Image;
class Texture2D;
}  // namespace engine

class GUIPlay : public Component {
public:
    // The connection log keeps this many of its last lines.
    static constexpr int kLogLines = 32;
    // The server list holds at most this many rows; a master sending more is not followed further.
    static constexpr size_t kMaxServers = 2048;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIPlay* cs;
    static bool debug;  // developer output
    int client_regions_version = -1;
    int server_regions_version = -1;

    // An extra game mode announced by the master, and its tile once made.
    struct UIGameMode {
        std::string codename;
        int id = 0;
        int position = 0;
        Ref<GameObject> go;
        Ref<engine::Text> tMode;
    };
    std::vector<std::string> sRegion{"RU", "EU", "BR"};
    std::vector<UIGameMode> gamemodelist;
    // The icon colours of tiles 0 to 3.
    Color cmodeicon[4] = {
        Color(1.0f, 225 / 255.0f, 100 / 255.0f, 1), Color(50 / 255.0f, 225 / 255.0f, 1.0f, 1),
        Color(1.0f, 100 / 255.0f, 50 / 255.0f, 1), Color(50 / 255.0f, 1.0f, 100 / 255.0f, 1)};
    // The browser rows' textures by path; dropped when the screen hides.
    std::vector<GameClass::Texture2DCache> iconcache;
    // The connect overlay: the loading icon and where it and the log are drawn.
    std::shared_ptr<engine::Texture2D> tLoading;
    engine::Rect rLoading, rLog;

    static int region;     // index into sRegion, kept in the preference qvx_region
    static int primeonly;  // 0 or 1, sent with every quick-join list request
    static std::optional<GameClass::PacketStartServer> pStartServer;
    static std::optional<GameClass::PacketPassword> pPassword;
    static std::string sLog;
    static bool inConnect;
    static bool show;             // the play screen is shown
    static int iSelectMode;       // the mode of the last quick join, as its caller gave it
    static int iSelectModeCount;  // server-full retries made for it
    static std::vector<GameClass::ServerData> srvlist;
    static std::map<int, int> modeplayers;  // players per tile (official rows only)
    static int allplayers;
    // The server-browser row last chosen.
    static std::string connect_ip;
    static int connect_port;
    static int connect_password;
    static std::string connect_mapname;
    static Ref<GameObject> goUH;           // the open server-browser page
    static Ref<GameObject> goServerStats;  // the play-info panel
    static Ref<engine::Text> sPlayers, sServers;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnGUI() override;
    // Places the connect overlay for the screen size.
    void OnResize();

    // Address helpers for a web transport: the socket port of a game port, and a host name for a
    // dotted address: the services' host (master.mirror1) gives the web host (setting web.host), any
    // other address the local host's name. Nothing calls them yet.
    static constexpr const char* kWebHostSetting = "web.host";
    static constexpr const char* kWebHostDefault = "web.vorn.local";
    static int WebsocketPort(int port);
    static std::string ResolveIpAdress(std::string_view address);

    // True for a name made only of letters, digits and underscores: only such names from the master
    // become resource paths.
    static bool PlainName(std::string_view name);

    // Appends a line break and the line to the connection log, keeping its last kLogLines lines.
    static void AddLog(std::string_view line);
    // Shows or hides the play screen; either way a running connection attempt is forgotten.
    static void SetActive(bool val);
    // Clears the list and asks the master for the chosen region's list.
    static void GetServers();
    // Quick join of a game mode. A retry keeps the retry count; a button is locked for 2 s.
    static void SelectMode(GameObject* button, int mode, bool retry = false);
    // The server-full retry: the same mode as the last quick join.
    static void JoinSelectedMode();
    // Sets the player count of the list row of that server; no row changes nothing.
    static void UpdateServer(std::string_view address, int port, int players);

    // Stores the regions version (also in the preferences) and the region names, split at '|'.
    void SetRegions(int version, std::string_view names);
    // The next region; the screen is shown again for it.
    void ChangeRegion();
    // Appends a game mode unless one with that id is listed.
    void AddGameMode(std::string_view codename, int id, int position);
    // Recounts the players per tile and in total, and sorts the list by port.
    static void UpdatePlayInfo();
    static void CreateServerStats();
    // Adds an entry to the open server-browser page for each listed user-hosted server without one.
    static void UpdateServerPanel();
    // Records the chosen browser row and tells the page.
    static void SelectServer(GameObject* row);
    // A browser row's texture through the screen's cache; none when the resource is missing.
    std::shared_ptr<engine::Texture2D> geticoncache(std::string_view path);

    void AddPrimeButton();
    void TogglePrime();
    void TogglePrimeVisual(bool on);
    void ShowPrimeButton(bool val);
    void AddOfflineButton();
    void SelectPoligon();
    void SelectOfflineMaps();
    void VoxelMapList();
    void SelectUserhost();
    void LangUpdateText();

private:
    // Hides the tiles and buttons that a server-browser page replaces.
    void HideTiles(bool offlineButton);
    // Opens a page from "prefabs/ui/ServerBrowser" and adds the page component T to it.
    template <typename T>
    void OpenPage();
    void MakeModeTile(UIGameMode& m);

    // The pop-in of the tiles and buttons, and the icons' colour, each time the screen shows.
    void PopIn();

    Ref<GameObject> goMode[4];
    Ref<engine::Image> iIcon[4];
    Ref<engine::Text> tMode[4];
    Ref<engine::Text> tModec[4];
    Ref<GameObject> goHint2;
    Ref<engine::Text> tModeWip;
    Ref<GameObject> goPoligon, goUserhost, goRegion, goMenuActive, goOfflineMode, goPrimeButton;
    Ref<engine::Text> tModePoly, tModeUserhost, tRegion, tPlayHeader;
};
