/*
 * Takes a new player name from an input field and sends it to the master. Awake wires the field
 * and buttons; a character filter guards typing, and ValueChangeCheck reveals the confirm button
 * once the text is long enough. Confirm masks the text and sends it, and the answer comes back
 * through UpdateResult, where code 0 reveals the continue button that closes the dialog. SetActive
 * resets the field, message and buttons on each opening through cs, which Awake sets.
 */
#include "menus/GUIChangeName.h"

#include "core/AM.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"
#include "menus/GUIMain.h"
#include "net/MasterClient.h"

using SceneLookup::FindComponent;
using SceneLookup::FindObject;

GUIChangeName* GUIChangeName::cs = nullptr;
bool GUIChangeName::show = false;
Ref<GameObject> GUIChangeName::goCanvasMenu_Image;
Ref<GameObject> GUIChangeName::goChangeName;

void GUIChangeName::ResetStatic() {
    cs = nullptr;
    show = false;
    goCanvasMenu_Image.reset();
    goChangeName.reset();
}

static engine::ComponentType<GUIChangeName> kGUIChangeNameType("GUIChangeName");

namespace {

constexpr std::string_view kRoot = "CanvasMenu/ChangeName";

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(const Ref<engine::Text>& t, std::string_view s) {
    if (t) t->text = std::string(s);
}

}  // namespace

GUIChangeName::GUIChangeName() {
    // Labels are filled when this message comes, not in Awake. LangUpdateText tolerates widgets
    // that were not found.
    AnswerMessage("LangUpdateText", [this] { LangUpdateText(); });
}

void GUIChangeName::Awake() {
    cs = this;
    goCanvasMenu_Image = FindObject("CanvasMenu/Image");
    goChangeName = FindObject(kRoot);
    input = FindComponent<engine::InputField>("CanvasMenu/ChangeName/Input");
    tInput = FindComponent<engine::Text>("CanvasMenu/ChangeName/Input/Text");
    goIcon = FindObject("CanvasMenu/ChangeName/Input/Placeholder/Icon");
    tPlaceholder = FindComponent<engine::Text>("CanvasMenu/ChangeName/Input/Placeholder");
    tNameHeader = FindComponent<engine::Text>("CanvasMenu/ChangeName/Header/Text");
    tCode = FindComponent<engine::Text>("CanvasMenu/ChangeName/Code");
    goConfirm = FindObject("CanvasMenu/ChangeName/Buttons/Confirm");
    tConfirm = FindComponent<engine::Text>("CanvasMenu/ChangeName/Buttons/Confirm/Text");
    goContinue = FindObject("CanvasMenu/ChangeName/Buttons/Continue");
    tContinue = FindComponent<engine::Text>("CanvasMenu/ChangeName/Buttons/Continue/Text");

    // The widgets may outlive this component; their handlers then do nothing.
    const Ref<GUIChangeName> self(this);
    if (engine::InputField* f = input.get()) {
        f->onValueChanged.AddListener([self](const std::string&) {
            if (self) self->ValueChangeCheck();
        });
        f->onEndEdit.AddListener([self](const std::string&) {
            if (self) self->EndEditCheck();
        });
        // After whatever validator the field already has.
        auto before = f->onValidateInput;
        // The earlier validator may replace or reject the character, and its result is what gets
        // filtered here; a 0 from it stays 0. The lambda does not hold the component, so the
        // filter keeps working without it.
        f->onValidateInput = [before](const std::string& text, int at, char32_t ch) -> char32_t {
            if (before) ch = before(text, at, ch);
            return ch ? MyValidate(ch) : 0;
        };
        GameObject* go = f->gameObject();
        auto* trigger = go->GetComponent<engine::EventTrigger>();
        // A second trigger is not added when the field already has one; the click handler joins
        // the existing one.
        if (!trigger) trigger = go->AddComponent<engine::EventTrigger>();
        trigger->onPointerClick.AddListener([self](engine::PointerEventData& e) {
            if (self) self->OnEnter(e);
        });
    }
    if (goConfirm)
        if (auto* b = goConfirm->GetComponent<engine::Button>())
            b->onClick.AddListener([self] {
                if (self) self->Confirm();
            });
    if (goContinue)
        if (auto* b = goContinue->GetComponent<engine::Button>())
            b->onClick.AddListener([self] {
                if (self) self->Continue();
            });
    // Both buttons start hidden: Confirm waits for a long enough text, Continue for an accepting
    // answer.
    Show(goConfirm, false);
    Show(goContinue, false);
    Show(goChangeName, false);
}

void GUIChangeName::OnDestroy() {
    if (cs == this) cs = nullptr;
}

// Static, so the dialog's root and the event system switch even without a component; only the
// reset of the fields needs cs.
void GUIChangeName::SetActive(bool val) {
    show = val;
    if (goCanvasMenu_Image)
        if (auto* img = goCanvasMenu_Image->GetComponent<engine::Image>()) img->fillAmount = 1;
    Show(goChangeName, val);
    Show(Main::goEventSystem, val);
    if (!val) return;
    if (Main::OptimizedInventory) GUIMain::HideBackgroundScene();
    if (goChangeName) {
        Transform* t = goChangeName->transform();
        // The dialog pops open from a quarter of its size in 0.05 s.
        t->SetLocalScale(Vector3(0.25f, 0.25f, 0.25f));
        engine::Tween::Scale(t, 1.0f, 0.05f);
    }
    if (GUIChangeName* self = cs) {
        // Hides what the last visit left, so an old answer or a leftover button cannot be taken
        // for the new name's.
        Show(self->goConfirm, false);
        Show(self->goContinue, false);
        if (self->input) self->input->SetText("");
        SetText(self->tInput, "");
        SetText(self->tCode, "");
        Show(self->goIcon, true);
    }
}

// Only ASCII passes: 'a' comes back as itself, while a space, a hyphen or an accented letter gives
// 0.
char32_t GUIChangeName::MyValidate(char32_t chr) {
    const bool ok =
        (chr >= 'a' && chr <= 'z') || (chr >= 'A' && chr <= 'Z') || (chr >= '0' && chr <= '9') || chr == '_';
    return ok ? chr : 0;
}

bool GUIChangeName::IsAlphaNumericWithUnderscore(std::string_view text) {
    // Empty text does not count as a valid name, although the loop would find nothing wrong with
    // it.
    if (text.empty()) return false;
    for (char c : text)
        if (!MyValidate(static_cast<unsigned char>(c))) return false;
    return true;
}

void GUIChangeName::ValueChangeCheck() {
    Debug::Log("Value Changed");
    if (!input) return;
    // The length is counted in bytes, which equals characters for the ASCII the filter lets
    // through. "ab" turns red and goes no further; "abc" turns white and brings up Confirm.
    if (input->text.size() <= 2) {
        if (tInput) tInput->color = Color::red();
        return;
    }
    if (tInput) tInput->color = Color::white();
    // A shorter text later keeps the button: the master judges the length.
    Show(goConfirm, true);
    // An edit after an accepted name leads back to Confirm, so Continue from the earlier answer is
    // withdrawn.
    Show(goContinue, false);
}

void GUIChangeName::EndEditCheck() {
    Debug::Log("End Edit");
    // The icon was hidden by the tap in OnEnter and returns only if nothing was typed.
    if (input && input->text.empty()) Show(goIcon, true);
}

void GUIChangeName::OnEnter(engine::PointerEventData&) {
    Debug::Log("OnEnter");
    Show(goIcon, false);
}

void GUIChangeName::OnEnd(engine::PointerEventData&) {
    Debug::Log("OnEnd");
}

void GUIChangeName::Confirm() {
    if (!input) return;
    // The masked text is written back to the field first and then sent from there, so the player
    // sees exactly what the master gets.
    input->SetText(AM::Validate(input->text));
    if (MasterClient::cs) MasterClient::cs->send_name(input->text);
    // Hidden last: should writing the field above trigger ValueChangeCheck, that would show the
    // button again. The next long enough edit brings it back.
    Show(goConfirm, false);
}

void GUIChangeName::Continue() {
    // SetActive below also hides the event system, so the menu is selected only after the dialog
    // is closed.
    Show(goContinue, false);
    SetActive(false);
    if (GUIMain::cs) GUIMain::cs->SelectMenu(0);
}

// With a code other than 0 the text alone is shown; the player edits the name, which brings
// Confirm back through ValueChangeCheck.
void GUIChangeName::UpdateResult(int code, std::string_view msg) {
    SetText(tCode, msg);
    if (code == 0) Show(goContinue, true);
}

void GUIChangeName::LangUpdateText() {
    SetText(tNameHeader, Lang::GetString("PROFILE_NAME"));
    SetText(tConfirm, Lang::GetString("PROFILE_CONFIRM"));
    SetText(tContinue, Lang::GetString("PROFILE_CONTINUE"));
    SetText(tPlaceholder, Lang::GetString("PROFILE_PLACEHOLDER"));
}
