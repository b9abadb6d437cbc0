// The account panel; present only while it is open. So far the account's deletion status: the
// delete button's label and the status and date kept per account in the preferences.
#pragma once

#include <string>

#include "core/EngineNames.h"

class UIAccount : public Component {
public:
    static UIAccount* cs;

    std::string deletelabel;  // the delete button's text
    int status = 0;

    void Awake() override;
    void OnDestroy() override;

    void SetStatus(int status, int time);
};
