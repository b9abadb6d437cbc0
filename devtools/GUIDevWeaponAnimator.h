// The weapon animation editor. So far opening it and the frame fix the console calls.
#pragma once

#include <array>
#include <string>

class GUIDevWeaponAnimator {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIDevWeaponAnimator* cs;  // none until the editor exists
    static bool show;
    // The animation names every weapon may have texts for, in this order.
    static const std::array<std::string, 6> animlist;
    static void SetActive(bool val) { show = val; }
    // Copies the weapon's rest pose into the last frame (or frames 0 and last) of the animation.
    void FixAnimFrame(bool lastframe) { (void)lastframe; }
    // A new weapon was built in slot 0 by a weapon list.
    void OnWeaponCreate() {}
};
