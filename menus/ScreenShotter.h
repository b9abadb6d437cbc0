// The backdrop of a modal menu dialog: a frozen, blurred 64 x 32 picture of the screen stretched
// over its parent. It is transparent during the frame it is added in; at the end of that frame the
// screen is captured once, shrunk, blurred and shown, and it never changes afterwards. The dialog's
// host puts its panel under `goBlur` and closes the dialog by destroying `goBlur` and this component.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "engine/render/Texture2D.h"

class ScreenShotter : public Component {
public:
    static ScreenShotter* cs;  // the instance made last

    Ref<GameObject> goBlur;
    bool done = false;  // the capture has been started
    std::shared_ptr<engine::Texture2D> tex;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // Moves the backdrop under `tr`, stretched over it.
    void ChangeParent(Transform* tr);

private:
    Routine Capture();
};
