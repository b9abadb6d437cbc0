// The attachment set-up of the weapon preview. So far the stored configuration of a weapon: the
// attachment fitted in each of its five slots and the mark that the weapon has been looked at, kept
// per weapon and per account in the preferences store. Every call reads or writes under the account
// id current at that moment; nothing is held in memory. Main thread only.
#pragma once

#include "core/InvItem.h"

class GUIPrevAttach {
public:
    // A new record whose aid[k] is the stored attachment id of slot k for weapon `itemid` (0 when
    // nothing is stored); with `localid` set a positive id becomes its 1-based position within its
    // category (slot k is category k + 1).
    static GameClass::AttachConfig LocalLoadConfig(int itemid, int localid);
    // The stored ids into the item's record (made when missing), and the looked-at mark written when
    // the weapon has none yet.
    static void LocalLoad(GameClass::InvItem* item);
    // The five ids of the item's record under the weapon's keys; nothing without an item or record.
    static void LocalSave(const GameClass::InvItem* item);
};
