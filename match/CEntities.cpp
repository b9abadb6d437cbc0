#include "match/CEntities.h"

// clang-format off
static engine::ComponentType<ceworld> kCeworldType("ceworld", {
    engine::Field("distancedraw", &ceworld::distancedraw),
    engine::Field("skybox", &ceworld::skybox),
});
// clang-format on
