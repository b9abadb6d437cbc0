// The home screen's currency group (template "prefabs/ui/Home_StatusGroup"): the soft and hard
// currency rows with their icons, values and buttons, and the gear row cloned from the soft row on
// the first gear count.
#pragma once

#include "core/EngineNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class UIHomeMoneyStats : public Component {
public:
    static UIHomeMoneyStats* cs;

    Ref<GameObject> go;
    Ref<engine::RectTransform> goRt;
    Ref<engine::RectTransform> SoftRt;  // the soft-currency row
    Ref<GameObject> SoftGoIcon;
    Ref<engine::Text> SoftTextValue;
    Ref<engine::Button> SoftInfoButton;
    Ref<GameObject> HardGo;  // the hard-currency row
    Ref<GameObject> HardGoIcon;
    Ref<engine::Text> HardTextValue;
    Ref<engine::Button> HardInfoButton, HardAddButton;
    Ref<GameObject> goGear;
    Ref<engine::Text> tGearCount;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The absolute gear count: kept with the home screen and shown in the gear row.
    void AddGear(int count);
};
