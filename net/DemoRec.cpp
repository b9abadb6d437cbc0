#include "net/DemoRec.h"

namespace {
bool g_initialized = false;
}

void DemoRec::Init() { g_initialized = true; }
bool DemoRec::IsInitialized() { return g_initialized; }
