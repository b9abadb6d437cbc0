/*
 * Registers the component under its name and keeps two static flags: Start switches tracking off
 * and marks the start, and ResetStatic restores both.
 */
#include "social/AttributionTracker.h"

bool AttributionTracker::started = false;
bool AttributionTracker::locationTracking = true;

void AttributionTracker::ResetStatic() {
    started = false;
    locationTracking = true;
}

static engine::ComponentType<AttributionTracker> kAttributionTrackerType("AttributionTracker");

void AttributionTracker::Start() {
    locationTracking = false;
    started = true;
    Debug::Log("attribution tracker: started (location tracking off)");
}
