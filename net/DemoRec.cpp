#include "net/DemoRec.h"

#include <algorithm>

#include "net/BaseClient.h"

bool DemoRec::active = false;
bool DemoRec::record = false;
bool DemoRec::play = false;
std::vector<DemoRec::RecData> DemoRec::plist;

namespace {
bool g_initialized = false;
}

void DemoRec::Init() {
    g_initialized = true;
}
bool DemoRec::IsInitialized() {
    return g_initialized;
}

void DemoRec::StartRecord() {
    if (!active) return;
    plist.clear();
    record = true;
}

void DemoRec::AddPacket(std::span<const uint8_t> buffer, int len) {
    if (!record) return;
    const int n = std::clamp(len, 0, static_cast<int>(buffer.size()));
    if (n == 0) return;
    RecData r;
    r.Buffer.assign(buffer.begin(), buffer.begin() + n);
    r.Len = n;
    r.time = BaseClient::RealTime();
    r.packetid = n > 1 ? buffer[1] : 0;
    plist.push_back(std::move(r));
}

// Playback comes with the demo player; until then no demo plays.
void DemoRec::UpdateDemo() {}

// Writing the demo file comes with the demo player; the recording simply ends.
void DemoRec::StopRecord() {
    record = false;
}
void DemoRec::StopDemo() {
    play = false;
}

// Saving and playback come with the rest of the recorder.
void DemoRec::LimitDemo(int) {}
void DemoRec::PlayDemo(std::string_view) {}
