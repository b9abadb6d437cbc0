/*
 * Fills the account panel, and takes the player through requesting or undoing the deletion of the
 * account. Start binds the buttons and sends the first message to the master; SetStatus receives
 * the status and reveals the delete button. ShowDeleteDialog builds the dialog if needed and then
 * draws one of its states, which Update changes from waiting to confirmable. Confirming or undoing
 * sends a message and redraws the same dialog in its closing state. The dialog hangs under the
 * backdrop's goBlur, not under this panel, so OnDisabledBlur removes it by destroying goBlur.
 */
#include "menus/UIAccount.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "core/EngineUtil.h"
#include "core/GUIM.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "engine/io/KeyStore.h"
#include "engine/io/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "match/PLH.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/MenusHooks.h"
#include "menus/ScreenShotter.h"
#include "menus/UIHomeWidgets.h"
#include "net/MasterClient.h"

using SceneLookup::FindBelow;
using SceneLookup::FindComponentBelow;

UIAccount* UIAccount::cs = nullptr;

// clang-format off
static engine::ComponentType<UIAccount> kUIAccountType("UIAccount", {
    engine::Field("goPanelSize", &UIAccount::goPanelSize),
    engine::Field("tAccountTable", &UIAccount::tAccountTable),
    engine::Field("tLegalTable", &UIAccount::tLegalTable),
    engine::Field("tAccountStatus", &UIAccount::tAccountStatus),
    engine::Field("tAccountName", &UIAccount::tAccountName),
    engine::Field("tAccountExitButton", &UIAccount::tAccountExitButton),
    engine::Field("bAccountExit", &UIAccount::bAccountExit),
    engine::Field("goAccountDelete", &UIAccount::goAccountDelete),
    engine::Field("tAccountDelete", &UIAccount::tAccountDelete),
    engine::Field("tAccountDeleteButton", &UIAccount::tAccountDeleteButton),
    engine::Field("bAccountDelete", &UIAccount::bAccountDelete),
    engine::Field("tPolicy", &UIAccount::tPolicy),
    engine::Field("tPolicyButton", &UIAccount::tPolicyButton),
    engine::Field("bPolicy", &UIAccount::bPolicy),
    engine::Field("tLicense", &UIAccount::tLicense),
    engine::Field("tLicenseButton", &UIAccount::tLicenseButton),
    engine::Field("bLicense", &UIAccount::bLicense),
    engine::Field("deletetimer", &UIAccount::deletetimer),
});
// clang-format on

namespace {

constexpr float k255 = 255.0f;

// Converts channels from 0..255 to the 0..1 that Color takes: an alpha of 150 becomes about 0.59.
Color Rgba(int r, int g, int b, int a) {
    return Color(static_cast<float>(r) / k255, static_cast<float>(g) / k255, static_cast<float>(b) / k255,
                 static_cast<float>(a) / k255);
}

void SetText(engine::Text* t, std::string_view s) {
    if (t) t->text = std::string(s);
}

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. `what` must not be empty: an empty pattern matches at every position and the
// loop would not end.
std::string ReplaceAll(std::string s, std::string_view what, std::string_view with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

}  // namespace

void UIAccount::Awake() {
    cs = this;
}

void UIAccount::OnDestroy() {
    // A panel destroyed after a newer one has registered must not clear the newer one's pointer.
    if (cs == this) cs = nullptr;
}

// A disabled panel is destroyed rather than kept for reuse, so every opening needs a new instance.
void UIAccount::OnDisable() {
    Object::Destroy(gameObject());
}

void UIAccount::SelfDestroy() {
    Object::Destroy(gameObject());
}

void UIAccount::Start() {
    if (GUIM::isPad() && goPanelSize) {
        goPanelSize->horizontalFit = engine::ContentSizeFitter::FitMode::MinSize;
        goPanelSize->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    }
    // The widgets may outlive this component; their handlers then do nothing.
    const Ref<UIAccount> self(this);
    SetText(tAccountTable.get(), Lang::GetString("PROFILE_ACCOUNT"));
    SetText(tLegalTable.get(), Lang::GetString("PROFILE_LEGAL"));
    SetText(tAccountStatus.get(), Lang::GetString("PROFILE_STATUS"));
    SetText(tAccountExitButton.get(), Lang::GetString("PROFILE_LOGOUT"));
    if (bAccountExit)
        bAccountExit->onClick.AddListener([self] {
            if (self) self->Logout();
        });
    SetText(tAccountDelete.get(), Lang::GetString("PROFILE_PROFILEDELETE"));
    if (bAccountDelete) {
        bAccountDelete->onClick.AddListener([self] {
            // -1 makes the dialog follow `statuscheck`. The button is hidden until SetStatus runs,
            // so the status has been set by the time it can be tapped.
            if (self) self->ShowDeleteDialog(-1);
        });
        Show(bAccountDelete->gameObject(), false);
    }
    // Code 0 is sent when the panel opens; OnConfirmDelete sends 1 and OnUndoDelete sends 2.
    if (MasterClient::cs) MasterClient::cs->send_42(0);
    SetText(tPolicy.get(), Lang::GetString("PROFILE_POLICY"));
    SetText(tLicense.get(), Lang::GetString("PROFILE_LICENSE"));
    if (bPolicy)
        bPolicy->onClick.AddListener([self] {
            // The address is read at the tap, so a setting changed while the panel is open still
            // counts.
            if (self) self->OpenWebSite(engine::Settings::Get(kPolicySetting, kPolicyDefault));
        });
    SetText(tPolicyButton.get(), Lang::GetString("CASE_OPEN"));
    SetText(tLicenseButton.get(), Lang::GetString("CASE_OPEN"));
    // Hides the button's parent, which takes the whole licence row away and not just the button.
    if (bLicense)
        if (Transform* row = bLicense->transform()->parent()) row->gameObject()->SetActive(false);
    // Only the name goes through EscapeRich; the green tag is added afterwards and so keeps
    // working as markup.
    SetText(tAccountName.get(), PLH::EscapeRich(Main::playername) + " <color=green>(ACTIVE)</color>");
    Show(goAccountDelete.get(), false);
}

// Removes both halves of the cached login, the id in the preferences and the key in the key store.
// UIHomeInfoButton::Logout does the same steps, so a change to the stored login has to be made in
// both.
void UIAccount::Logout() {
    Prefs::DeleteKey("qvx_auth_id");
    engine::KeyStore::DeleteProtectedString("qvx_auth_key");
    MenusHooks::signOut();
    GUIHome::SetNotification(255, 0, "PLEASE RESTART GAME FOR NEW AUTHORIZATION", false);
    // The profile tab closes the options screen, and with it this panel.
    if (GUIMain::cs) GUIMain::cs->SelectMenu(0);
    // Selecting the tab may already have taken this panel down, so only static pointers are used
    // from here on.
    if (UIHomeInfoButton::cs) UIHomeInfoButton::cs->gameObject()->SetActive(false);
}

// Reveals the delete button, keeps the status for the dialog, and saves it for the home screen. A
// dialog that is already open is not redrawn here.
void UIAccount::SetStatus(int c, int t) {
    if (bAccountDelete) Show(bAccountDelete->gameObject(), true);
    statuscheck = c;
    SetText(tAccountDeleteButton.get(),
            Lang::GetString(c != 0 ? "PROFILE_DELETE_CONFIRM_2" : "PROFILE_DELETE"));
    statustime = t;
    if (auto* img = bAccountDelete ? bAccountDelete->GetComponent<engine::Image>() : nullptr) {
        // Only 0 and 1 have a colour; another status leaves the button's colour as it was.
        if (c == 0) img->color = Rgba(200, 50, 0, 255);
        if (c == 1) img->color = Rgba(0, 150, 50, 255);
    }
    // The account id in the key keeps the accounts on one device apart.
    // UIHomeInfoButton::CheckDeleteAccount reads the status under this same key, so the two
    // spellings must stay equal.
    const std::string gid = std::to_string(Main::gid);
    Prefs::SetInt("qv_deleteprofilestatus_" + gid, c);
    Prefs::SetInt("qv_deleteprofiledate_" + gid, t);
}

// Works in two stages: it creates the dialog when there is none, then looks up the widgets and
// fills them for the state. An open dialog is therefore redrawn in place, as when confirming takes
// it from state 0 to 2, or undoing from 1 to 3. A state outside 0 to 3 leaves the state-dependent
// texts and button untouched.
void UIAccount::ShowDeleteDialog(int code) {
    const int state = code < 0 ? statuscheck : code;
    // A dialog waiting for its destruction can still be referenced. It has to count as gone, or
    // the new state would be drawn into a dialog that is about to vanish.
    if (!goPanel || goPanel->IsDestroyPending()) {
        goPanel.reset();
        auto tpl = Template::Load("prefabs/ui/UnlockBar");
        // Without the dialog a backdrop would cover the screen with nothing to close it.
        if (!tpl) {
            Debug::LogWarning("account panel: prefabs/ui/UnlockBar not found");
            return;
        }
        auto* shot = gameObject()->GetComponent<ScreenShotter>();
        if (!shot) shot = gameObject()->AddComponent<ScreenShotter>();
        // Awake has put the backdrop under the preview canvas. The move to the menu canvas must
        // happen now, before the capture ends, because ChangeParent makes the image transparent.
        shot->ChangeParent(Main::goCanvasMenu ? Main::goCanvasMenu->transform() : nullptr);
        // As a child of goBlur the dialog lies on the backdrop and goes away with it.
        GameObject* go = shot->goBlur ? engine::Instantiate(*tpl, shot->goBlur->transform()) : nullptr;
        if (!go) return;
        go->name = fmt::format("unlockbar_{}", go->GetInstanceID());
        goPanel = go;
        go->SetActive(true);
        Transform* tr = go->transform();
        // The dialog opens by unfolding: its height grows from a tenth to full size in 0.25 s,
        // while x and z keep their scale.
        tr->SetLocalScale(Vector3(1, 0.1f, 1));
        engine::Tween::To<float>(
            tr, [tr] { return tr->localScale().y; },
            [tr](const float& y) {
                Vector3 s = tr->localScale();
                tr->SetLocalScale(Vector3(s.x, y, s.z));
            },
            1.0f, 0.25f)
            .SetEase(engine::Ease::InOutSine);
        SetText(FindComponentBelow<engine::Text>(go, "Back/Text"), Lang::GetString("BUY_RETURN"));
        if (auto* back = FindComponentBelow<engine::Button>(go, "Back")) {
            const Ref<UIAccount> self(this);
            back->onClick.AddListener([self] {
                if (self) self->OnDisabledBlur();
            });
        }
        // The template has parts this dialog does not use. The header, the description, and the
        // Info and Back buttons stay.
        for (const char* hidden :
             {"Buy", "attach/bg", "attach/icon", "attach/done", "primetext", "Detail", "cost"})
            Show(FindBelow(go, hidden), false);
    }
    GameObject* go = goPanel.get();
    tPopupHeader = FindComponentBelow<engine::Text>(go, "attach/header");
    tPopupDesc = FindComponentBelow<engine::Text>(go, "attach/desc");
    if (engine::Text* desc = tPopupDesc.get()) {
        if (auto* rt = desc->GetComponent<engine::RectTransform>()) {
            // Hangs the description from the top centre of its parent, as a box 350 wide and 200
            // high in which long lines wrap.
            rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f, 1);
            rt->anchoredPosition = Vector2(0, 0);
            rt->sizeDelta = Vector2(350, 200);
        }
        desc->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
        desc->alignment = engine::TextAnchor::UpperCenter;
    }
    GameObject* info = FindBelow(go, "Info");
    imgInfo = info ? info->GetComponent<engine::Image>() : nullptr;
    engine::Button* button = info ? info->GetComponent<engine::Button>() : nullptr;
    engine::Text* text = FindComponentBelow<engine::Text>(go, "Info/Text");
    const Ref<UIAccount> self(this);
    switch (state) {
        case 0: {
            SetText(tPopupHeader.get(), Lang::GetString("PROFILE_DELETE_HEADER_0"));
            // The translated text carries the marker "+days+", which becomes "30" here.
            SetText(tPopupDesc.get(), ReplaceAll(Lang::GetString("PROFILE_DELETE_DESC_0"), "+days+",
                                                 std::to_string(kDeleteDays)) +
                                          "\n\n" + Lang::GetString("PROFILE_DELETE_DESC_0_1"));
            if (imgInfo) imgInfo->color = Rgba(255, 100, 0, 150);
            SetText(text, "WAIT");
            // Nothing to do until the wait is over.
            if (button) {
                button->onClick.RemoveAllListeners();
                button->SetEnabled(false);
            }
            bInTimer = true;
            tInTimer = text;
            buttonTimer = button;
            // The wait starts over each time state 0 is drawn: with the default 90 s, a dialog
            // opened at time 100 can be confirmed from time 190.
            tStartTimer = Time::time() + static_cast<float>(deletetimer);
            break;
        }
        case 1: {
            bInTimer = false;
            // Counted from the time of the request as the master told it, not from today.
            const auto when = AddDays(EngineUtil::UnixTimeStampToDateTime(statustime), kDeleteDays);
            SetText(tPopupHeader.get(), Lang::GetString("PROFILE_DELETE_HEADER_1") + " " + ShortDate(when));
            SetText(tPopupDesc.get(), Lang::GetString("PROFILE_DELETE_DESC_1"));
            if (imgInfo) imgInfo->color = Rgba(0, 100, 255, 150);
            SetText(text, Lang::GetString("PROFILE_DELETE_CONFIRM_1"));
            if (button) {
                // State 0 may have disabled this button earlier in the same dialog.
                button->SetEnabled(true);
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener([self] {
                    if (self) self->OnUndoDelete();
                });
            }
            break;
        }
        case 2: {
            bInTimer = false;
            // The request has only just been sent and `statustime` may still hold an older value,
            // so the date is counted from the local clock.
            const auto when = AddDays(Time::LocalNow(), kDeleteDays);
            SetText(tPopupHeader.get(), Lang::GetString("PROFILE_DELETE_HEADER_1") + " " + ShortDate(when));
            SetText(tPopupDesc.get(), Lang::GetString("PROFILE_DELETE_DESC_1"));
            // The request went once; nothing is left to tap.
            if (button) button->onClick.RemoveAllListeners();
            Show(info, false);
            break;
        }
        case 3:
            bInTimer = false;
            SetText(tPopupHeader.get(), Lang::GetString("PROFILE_DELETE_HEADER_2"));
            SetText(tPopupDesc.get(), Lang::GetString("PROFILE_DELETE_DESC_2"));
            if (button) button->onClick.RemoveAllListeners();
            Show(info, false);
            break;
        default:
            break;
    }
}

// Runs the countdown of state 0. When the time is up it turns the Info button into the confirm
// button, once, and clears `bInTimer` so that later frames return at the top. The reference checks
// cover a dialog destroyed during the wait.
void UIAccount::Update() {
    if (!bInTimer || !tInTimer || !buttonTimer) return;
    const float now = Time::time();
    if (now < tStartTimer) {
        tInTimer->supportRichText = true;
        tInTimer->text = "<size=30>" + TimerText(tStartTimer - now) + "</size>";
        return;
    }
    tInTimer->text = Lang::GetString("PROFILE_DELETE_CONFIRM_0");
    if (imgInfo) imgInfo->color = Rgba(255, 15, 0, 150);
    buttonTimer->SetEnabled(true);
    // Clearing the old listeners first keeps one tap from sending more than one request.
    buttonTimer->onClick.RemoveAllListeners();
    const Ref<UIAccount> self(this);
    buttonTimer->onClick.AddListener([self] {
        if (self) self->OnConfirmDelete();
    });
    bInTimer = false;
}

void UIAccount::OnConfirmDelete() {
    if (MasterClient::cs) MasterClient::cs->send_42(1);
    ShowDeleteDialog(2);
}

void UIAccount::OnUndoDelete() {
    if (MasterClient::cs) MasterClient::cs->send_42(2);
    ShowDeleteDialog(3);
}

// Destroying goBlur takes the dialog along, since it is a child. The ScreenShotter goes too,
// because it captures only once; the next opening adds a new one and gets a fresh picture.
void UIAccount::OnDisabledBlur() {
    if (auto* shot = gameObject()->GetComponent<ScreenShotter>()) {
        if (shot->goBlur) Object::Destroy(shot->goBlur.get());
        Object::Destroy(shot);
    }
    bInTimer = false;
}

void UIAccount::OpenWebSite(const std::string& url) {
    Application::OpenURL(url);
}

// The width of 5 counts the point and both decimals, so 7.25 reads "07.25" and 90 reads "90.00". A
// negative rest shows as "00.00".
std::string UIAccount::TimerText(float remaining) {
    std::string s = fmt::format("{:05.2f}", remaining < 0 ? 0.0f : remaining);
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}

// Goes through a day count, so month ends and leap years come out right: 31 January 2027 plus 30
// days is 2 March 2027, with dayOfWeek 2 for Tuesday. `d` must hold a real calendar date.
engine::DateTime UIAccount::AddDays(engine::DateTime d, int days) {
    using namespace std::chrono;
    const year_month_day ymd{year(d.year), month(static_cast<unsigned>(d.month)),
                             day(static_cast<unsigned>(d.day))};
    const sys_days later = sys_days(ymd) + std::chrono::days(days);
    const year_month_day out(later);
    d.year = static_cast<int>(out.year());
    d.month = static_cast<int>(static_cast<unsigned>(out.month()));
    d.day = static_cast<int>(static_cast<unsigned>(out.day()));
    d.dayOfWeek = static_cast<int>(weekday(later).c_encoding());
    return d;
}

std::string UIAccount::ShortDate(const engine::DateTime& d) {
    // std::tm counts years from 1900 and months from 0, so March 2027 is stored as 127 and 2. The
    // weekday is filled in because a locale's date format may print it.
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = d.hour;
    tm.tm_min = d.minute;
    tm.tm_sec = d.second;
    tm.tm_wday = d.dayOfWeek;
    std::ostringstream out;
    // The device's locale; one that is not installed reads as the plain one.
    try {
        out.imbue(std::locale(""));
    } catch (const std::exception&) {
        out.imbue(std::locale::classic());
    }
    out << std::put_time(&tm, "%x");
    return out.str();
}
