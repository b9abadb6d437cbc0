#include "menus/UIAccount.h"

#include "core/Lang.h"
#include "core/Main.h"

UIAccount* UIAccount::cs = nullptr;

static engine::ComponentType<UIAccount> kUIAccountType("UIAccount");

void UIAccount::Awake() {
    cs = this;
}

void UIAccount::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void UIAccount::SetStatus(int status_, int time) {
    status = status_;
    deletelabel = Lang::GetString(status != 0 ? "PROFILE_DELETE_CONFIRM_2" : "PROFILE_DELETE");
    const std::string id = std::to_string(Main::gid);
    Prefs::SetInt("qv_deleteprofilestatus_" + id, status);
    Prefs::SetInt("qv_deleteprofiledate_" + id, time);
}
