#include "social/GUIReward.h"

GUIReward* GUIReward::cs = nullptr;

static engine::ComponentType<GUIReward> kGUIRewardType("GUIReward");

void GUIReward::Awake() {
    cs = this;
    // The hub's exit closes the calendar with it.
    AnswerMessage("GUIPreviewBack_event", [this] { engine::Object::Destroy(this); });
}

void GUIReward::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void GUIReward::StartEventName(std::string_view name, int regular, int final_) {
    NAMEEVENT = std::string(name);
    regularcase = regular;
    finalcase = final_;
}

// The calendar comes with the rewards screens.
void GUIReward::SetDay(int, int) {}
