// The attachment editor of the weapon preview, a panel the preview adds to its canvas and starts two
// frames after opening (after the weapon level track). So far the weapon it is open for, which
// closing stores the choices of, and the stored configuration of a weapon: the attachment fitted in
// each of its five slots and the mark that the weapon has been looked at, kept per weapon and per
// account in the preferences store. Every stored read or write is under the account id current at
// that moment. Main thread only.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "core/InvItem.h"

class GUIPrevAttach : public Component {
public:
    static GUIPrevAttach* cs;
    static std::shared_ptr<GameClass::InvItem> stored_item;  // the previewed weapon while open

    void Awake() override;
    void OnDestroy() override;

    // Waits `frameskip` ends of frame, then SetActive(val, item).
    Routine cSetActive(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip);
    void SetActiveDelay(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip);
    // Opens the editor for `item` (val != 0), or stores the item's choices and closes (val 0).
    void SetActive(int val, std::shared_ptr<GameClass::InvItem> item);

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
