// The server-browser pages that the play menu opens in place of its tiles: the user-hosted servers
// (join, with a password when asked, and the create form), the offline maps and the voxel maps.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/EngineNames.h"

class GUIPlay;
namespace engine {
class Button;
class InputField;
}  // namespace engine

// A listed row of a server-browser page.
class UIServer : public Component {
public:
    std::string ip;
    int port = 0;
    int password = 0;
    std::string mapname;
};

// A map tile of the create form.
class UIMap : public Component {
public:
    std::string mapname;
    int gamemode = 255;  // none
};

class GUIPlayBase : public Component {
public:
    GUIPlay* csGUIPlay = nullptr;
    virtual void OnSelectServer(UIServer* row) { (void)row; }

protected:
    GameObject* Part(std::string_view path) const;
    engine::Button* ButtonAt(std::string_view path) const;
};

class GUIPlayOffline : public GUIPlayBase {
public:
    // The two built-in offline maps: map name and shown name.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kMaps{
        {{"vornpoligon", "POLIGON"}, {"vorndefrag1", "JUMP TRANING"}}};

    void Start() override;
    void OnSelectServer(UIServer* row) override;
    void StartOfflineServer();
    Ref<engine::Button> bConnect;
};

class GUIPlayUserHost : public GUIPlayBase {
public:
    // The create form's maps with their modes, in the form's order.
    static const std::array<std::pair<std::string_view, int>, 21> kMaps;

    static GUIPlayUserHost* cs;
    static void ResetStatic();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnSelectServer(UIServer* row) override;
    // Joins the chosen row; the password text is hashed when the row asks for one.
    void ConnectServer();
    void CreateServer();
    void SelectMap(GameObject* tile);
    void RemoveMap(GameObject* chosen);
    void UpdateRequestCreateServer();
    void RequestCreateServer();
    void ReturnFromCreateServer();

    Ref<engine::InputField> inputConnectPassword, inputPassword;
    bool inCreate = false;
    std::array<Ref<GameObject>, 4> goSelectMap;
    Ref<engine::Button> bCreate;
    // The field texts when the page has no input widgets (a page made without its template).
    std::string connectPasswordText, createPasswordText;

private:
    std::string ConnectPassword() const;
    std::string CreatePassword() const;
};

// The voxel maps page: its Create starts an offline game on the map "null". Its rows are previews of
// the built-in voxel maps and are not listed as servers.
class GUIPlayVoxel : public GUIPlayBase {
public:
    static const std::array<std::string_view, 68> kMaps;

    void Start() override;
    void CreateVoxelServer();
};
