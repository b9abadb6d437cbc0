// The master server's connection badge on the menu: a status line and an icon that show whether
// the client is connecting (yellow), connected (white, with the players online once the master
// reported them) or cut off (red). Its widgets and pictures are set in its template.
#pragma once

#include <memory>
#include <string_view>

#include "core/EngineNames.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIMasterStatus : public Component {
public:
    Ref<engine::Text> tStatus;
    Ref<engine::Image> iconStatus;
    std::shared_ptr<engine::Texture2D> iconConnect;     // while connecting and when connected
    std::shared_ptr<engine::Texture2D> iconDisconnect;  // on error

    void Start() override;
    // val 0 connecting, 1 connected, 2 error; any other value leaves the badge as it is.
    void MasterStatus(int val, std::string_view s);
};
