/*
 * Jolts the control camera by a random offset while force is left; ShakeCamera spends what
 * SetCameraShake put in.
 */
#include "match/CamShake.h"

#include "match/Controll.h"

float CamShake::ShakeForce = 0.0f;
float CamShake::ShakeSpeed = 1.0f;
Vector2 CamShake::ShakeOffset;

void CamShake::ResetStatic() {
    ShakeForce = 0.0f;
    ShakeSpeed = 1.0f;
    ShakeOffset = Vector2();
}

void CamShake::SetCameraShake(float amount, float speed) {
    ShakeForce = amount;
    ShakeSpeed = speed;
}

// The controllers place the camera afresh each frame, so each offset lasts one frame.
void CamShake::ShakeCamera() {
    if (ShakeForce > 0.0f) {
        const float r = engine::Random::Range(-ShakeForce, ShakeForce);
        if (Controll::trCamera)
            Controll::trCamera->SetLocalPosition(Controll::trCamera->localPosition() + Vector3(r, 0.0f, r));
        // The force drains even without a camera: 0.5 at speed 1 is gone after about half a
        // second.
        ShakeForce -= ShakeSpeed * Time::deltaTime();
    }
    if (ShakeForce <= 0.0f) ShakeOffset = Vector2();
}
