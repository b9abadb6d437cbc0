/*
 * Remembers the requested camera and hands all three owners the result of one comparison each, so
 * switching one on also switches off the others.
 */
#include "match/CamChanger.h"

#include "core/Main.h"
#include "match/Controll.h"

GameCamera CamChanger::current = GameCamera::None;

void CamChanger::SetActive(GameCamera cam) {
    current = cam;
    Main::SetCameraActiveOnlyForCamChanger(cam == GameCamera::MenuCamera);
    Controll::SetCameraActiveOnlyForCamChanger(cam == GameCamera::ControlCamera);
    deathCameraActive(cam == GameCamera::DeathCamera);
}
