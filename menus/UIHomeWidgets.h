// The home screen's small widgets, each set up by its template or scene object: the name block, the
// login panel, the info button with its menu (account, logout), the daily-bonus button and the
// friends button.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The name block: name, id, avatar and the level with its experience bar.
class UIHomePlayername : public Component {
public:
    static UIHomePlayername* cs;
    Ref<GameObject> go;
    Ref<engine::RectTransform> goRt;
    Ref<engine::Text> tPlayerID, tPlayerName;
    Ref<engine::Button> PlayerNameButton;
    Ref<engine::RawImage> AvatarRaw;
    Ref<engine::Button> AvatarButton;
    Ref<GameObject> goProgress, goLVL;
    Ref<engine::RectTransform> rtLineValue;
    Ref<engine::Text> tProgressValue, tLVLValueInt, tLVLLabel;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// The login panel: a lock, a wait picture and the button that starts the login by hand.
class UIHomeAuth : public Component {
public:
    Ref<GameObject> go;
    Ref<engine::RectTransform> goRt;
    Ref<engine::Button> goButton;
    Ref<GameObject> goBase, goBaseLock, goBaseWait;
    Ref<engine::Text> tBaseHint;
    Ref<GameObject> goApple, goAppleGC;

    void Start() override;
};

// The info button and its sliding menu.
class UIHomeInfoButton : public Component {
public:
    static UIHomeInfoButton* cs;
    Ref<GameObject> go;
    Ref<engine::RectTransform> goRt;
    Ref<engine::Button> goButton;
    Ref<engine::RectTransform> slideRT;
    Ref<GameObject> goLogout;
    Ref<engine::Button> bLogout;
    Ref<engine::Text> tLogout;
    Ref<GameObject> goAccount;
    Ref<engine::Button> bAccount;
    Ref<engine::Text> tAccount;
    Ref<GameObject> goAccountDeleted;
    Ref<engine::Text> tAccountDeleted;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenInfo();
    // Forgets the cached login; the connection and identity stay until the program restarts.
    void Logout();
    void OpenAccount();
    void CheckDeleteAccount();
};

class UIHomeDaily : public Component {
public:
    static UIHomeDaily* Instance;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void SetActive(bool val);
    void Open();
};

class UIHomeFriends : public Component {
public:
    static UIHomeFriends* Instance;
    Ref<engine::Image> _iconImage;
    Ref<engine::Text> _notifyCountText;
    std::shared_ptr<engine::Texture2D> _normalIco, _notifyIco;

    void Awake() override;
    void OnDestroy() override;
    static void SetActive(bool val);
    static void SetNotifyCount(int count);
    // After a login with an account: the presence service hears the account, avatar and stored level.
    static void UpdateFullStatus();
    void OnButtonClick();
};
