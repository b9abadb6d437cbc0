// The case view of the preview: lists what a case can give and plays the roll of an opened case.
// The preview adds it to its canvas with the fields below set before its first frame; it registers
// itself as the preview's open case while it exists.
#pragma once

#include <memory>

#include "core/CCase.h"
#include "core/EngineNames.h"

class GUIPrevCase : public Component {
public:
    std::shared_ptr<GameClass::CCase> box;  // the case kind shown
    int uid = -1;                           // the owned case item's unique id; negative: none owned
    bool hideopen = false;                  // no open button (a case shown from the shop)
    int rollid = -1;                        // the item the roll ends on; -1 before a roll

    void Awake() override;
    void OnDestroy() override;

    void StartRoll(int id);
};
