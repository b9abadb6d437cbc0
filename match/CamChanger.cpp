#include "match/CamChanger.h"

#include "core/Main.h"

GameCamera CamChanger::current = GameCamera::None;

// The control and death cameras come with the match and combat code; the menu camera is switched here.
void CamChanger::SetActive(GameCamera cam) {
    current = cam;
    Main::SetCameraActiveOnlyForCamChanger(cam == GameCamera::MenuCamera);
}
