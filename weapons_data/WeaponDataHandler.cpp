#include "weapons_data/WeaponDataHandler.h"

WeaponDataHandler* WeaponDataHandler::Instance = nullptr;

static engine::ComponentType<WeaponDataHandler> kWeaponDataHandlerType("WeaponDataHandler");

void WeaponDataHandler::Init() {
    Instance = this;
}

void WeaponDataHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
