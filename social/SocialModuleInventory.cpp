// What the inventory floor asks of this one: the daily bonus calendar closed with the 3D preview.
#include "inventory/GUIPreview.h"
#include "social/SocialModule.h"
#include "social/UIDailyBonus.h"

void SocialModule::RegisterInventory() {
    GUIPreview::closeDailyBonus.Set([] {
        if (UIDailyBonus::Instance) UIDailyBonus::SetActive(false);
    });
}
