// The money page on its own over the main menu (opened from the home screen through the master, or
// from the console): the conversion column, its confirmation pop-up and the two coin totals, on the
// blurred backdrop with a back button to the home tab. One at a time; main thread only.
#pragma once

#include "core/EngineNames.h"
#include "engine/ui/Text.h"

namespace engine {
class InputField;
}

class GUIBuyMoney : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIBuyMoney* cs;
    static Ref<engine::Text> tHardBuy;
    static Ref<engine::Text> tSoftBuy;

    Ref<GameObject> goPanel, goPanelCon, goBuy, goDone, goMoney;
    Ref<engine::InputField> input;  // a typed amount; nothing creates it

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenConvert(int i);
    void ConvertHard(int count);
    void ConvertHard();
    void ReturnBuy();
    void ReturnMenu();
    static void UpdateMoney();
};
