#include "net/DemoRec.h"

namespace {
bool g_initialized = false;
}

void DemoRec::Init() { g_initialized = true; }
bool DemoRec::IsInitialized() { return g_initialized; }

// Neither recording nor playback exists yet, so there is never anything to stop.
void DemoRec::StopRecord() {}
void DemoRec::StopDemo() {}
