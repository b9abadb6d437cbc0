// The avatar dialog of the main menu ("CanvasMenu/ChangeAvatar"), opened from the profile's avatar
// while signed in: one tile per avatar picture (the last two for premium players only), and the
// choice kept on this device for the signed-in account. Nothing goes to the master.
#pragma once

#include <string_view>

#include "core/EngineNames.h"
#include "engine/ui/Text.h"

class GUIChangeAvatar : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIChangeAvatar* cs;
    static bool show;
    static Ref<GameObject> goCanvasMenu_Image;
    static Ref<GameObject> goChangeAvatar;

    static constexpr int kAvatars = 6;
    static constexpr int kPremiumFrom = 5;  // avatars from this number on need premium

    Ref<engine::Text> tNameHeader;
    Ref<engine::Text> tCode;
    Ref<GameObject> goConfirm;
    Ref<engine::Text> tConfirm;
    Ref<GameObject> goContinue;
    Ref<engine::Text> tContinue;
    Ref<GameObject> goAvatarPanel;
    Ref<GameObject> goAvatar;
    // The tiles are built; premium is checked only then, so it counts from the first opening on.
    bool init = false;

    GUIChangeAvatar();
    void Awake() override;
    void OnDestroy() override;

    static void SetActive(bool val);
    void InitAvatars();
    // A tile was tapped: the choice is stored for this account and the profile picture follows.
    void ChangeAvatar(GameObject* go, int avaid);
    void UpdateResult(int code, std::string_view msg);
    void Continue();
    void LangUpdateText();
};
