/*
 * Registers the breakable and gib component types under their names, listing the fields the engine
 * may access by name; tmpactive is not among them.
 */
#include "match/CFuncBreakable.h"

// clang-format off
static engine::ComponentType<CFuncBreakable> kCFuncBreakableType("CFuncBreakable", {
    engine::Field("index", &CFuncBreakable::index),
    engine::Field("health", &CFuncBreakable::health),
    engine::Field("gibmodel", &CFuncBreakable::gibmodel),
    engine::Field("mc", &CFuncBreakable::mc),
});
static engine::ComponentType<CFuncGib> kCFuncGibType("CFuncGib", {
    engine::Field("basename", &CFuncGib::basename),
});
// clang-format on
