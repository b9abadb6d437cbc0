// The name dialog of the main menu ("CanvasMenu/ChangeName"), opened from the profile's name while
// signed in: the player types a new name (letters, digits and underscore only), sends it to the
// master and sees the master's answer. The dialog never changes the name shown: the profile shows
// the name the master's next login reply carries.
#pragma once

#include <string>
#include <string_view>

#include "core/EngineNames.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

class GUIChangeName : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIChangeName* cs;
    static bool show;
    static Ref<GameObject> goCanvasMenu_Image;
    static Ref<GameObject> goChangeName;

    Ref<engine::InputField> input;
    Ref<engine::Text> tInput;
    Ref<GameObject> goIcon;
    Ref<engine::Text> tPlaceholder;
    Ref<engine::Text> tNameHeader;
    Ref<engine::Text> tCode;
    Ref<GameObject> goConfirm;
    Ref<engine::Text> tConfirm;
    Ref<GameObject> goContinue;
    Ref<engine::Text> tContinue;

    GUIChangeName();
    void Awake() override;
    void OnDestroy() override;

    // Opens (empty field, placeholder icon shown) or closes the dialog with the menu's event system.
    static void SetActive(bool val);

    void ValueChangeCheck();
    void EndEditCheck();
    void OnEnter(engine::PointerEventData& e);
    void OnEnd(engine::PointerEventData& e);
    // The per-character filter: the character itself, or 0 to reject it.
    static char32_t MyValidate(char32_t chr);
    static bool IsAlphaNumericWithUnderscore(std::string_view input);

    // Sends the typed name, bad words masked.
    void Confirm();
    // Closes the dialog and returns to the profile tab.
    void Continue();
    // The master's answer: its text, and the continue button once the name was accepted.
    void UpdateResult(int code, std::string_view msg);
    void LangUpdateText();
};
