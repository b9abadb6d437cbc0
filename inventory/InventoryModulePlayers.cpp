// What the inventory tells the match floor's map entities: the attachments saved for an item.
#include "core/InvItem.h"
#include "inventory/GUIPrevAttach.h"
#include "inventory/InventoryModule.h"
#include "match/CEntities.h"

void InventoryModule::RegisterPlayers() {
    cecmd::savedAttachments.Set([](int itemid) { return GUIPrevAttach::LocalLoadConfig(itemid, 0); });
}
