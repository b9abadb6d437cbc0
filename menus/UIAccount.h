// The account panel, placed into the options screen from the profile's info menu: the signed-in
// account with its logout, the privacy-policy link, and the account deletion. Deletion runs in a
// modal dialog over a blurred picture of the screen: a request takes effect 30 days after it was
// made unless it is undone, and it can only be confirmed after a 90 s wait. The deletion button
// shows only once the master has told the account's status. The panel lives while it is enabled.
#pragma once

#include <string>

#include "core/EngineNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

class UIAccount : public Component {
public:
    static UIAccount* cs;

    // Setting with the address of the privacy-policy page.
    static constexpr const char* kPolicySetting = "account.policy_url";
    static constexpr const char* kPolicyDefault = "https://vorn.example/privacy";
    static constexpr int kDeleteDays = 30;

    Ref<engine::ContentSizeFitter> goPanelSize;
    Ref<engine::Text> tAccountTable, tLegalTable;
    Ref<engine::Text> tAccountStatus, tAccountName;
    Ref<engine::Text> tAccountExitButton;
    Ref<engine::Button> bAccountExit;
    Ref<GameObject> goAccountDelete;
    Ref<engine::Text> tAccountDelete, tAccountDeleteButton;
    Ref<engine::Button> bAccountDelete;
    Ref<engine::Text> tPolicy, tPolicyButton;
    Ref<engine::Button> bPolicy;
    Ref<engine::Text> tLicense, tLicenseButton;
    Ref<engine::Button> bLicense;
    Ref<GameObject> goPanel;  // the deletion dialog while it exists
    Ref<engine::Text> tPopupHeader, tPopupDesc;
    Ref<engine::Image> imgInfo;
    bool bInTimer = false;
    Ref<engine::Text> tInTimer;
    Ref<engine::Button> buttonTimer;
    float tStartTimer = 0;
    int deletetimer = 90;
    int statuscheck = -1;  // -1 not known yet, 0 no deletion requested, 1 deletion requested
    int statustime = 0;    // Unix seconds of the request

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Forgets the cached login; the connection and identity stay until the program restarts.
    void Logout();
    // The master's deletion status and the time of the request.
    void SetStatus(int c, int t);
    // Builds or refreshes the deletion dialog: below 0 the state follows the status; 0 no deletion
    // requested, 1 requested, 2 just confirmed, 3 just undone.
    void ShowDeleteDialog(int code);
    void OnConfirmDelete();
    void OnUndoDelete();
    // The dialog's close button: the dialog and its backdrop go, and the count stops.
    void OnDisabledBlur();
    void OpenWebSite(const std::string& url);
    void SelfDestroy();

    // The date in the device's short date format ("31/03/2027", "3/31/27", ...).
    static std::string ShortDate(const engine::DateTime& d);
    // The calendar date `days` later (the time of day is kept).
    static engine::DateTime AddDays(engine::DateTime d, int days);
    // The countdown's text: the seconds left with two decimals and a point in any locale.
    static std::string TimerText(float remaining);
};
