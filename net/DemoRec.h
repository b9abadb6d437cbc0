// The demo recorder and player of game-server frames. So far what start-up, the game transport and
// the game client need: recording can be allowed, a recording is started when a game connection
// opens, and every received frame is offered to it. Saving, loading and playback come later.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class DemoRec {
public:
    struct RecData {
        std::vector<uint8_t> Buffer;  // the whole frame, header included
        int Len = 0;
        float time = 0.0f;  // real time since start-up when it was received
        int packetid = 0;
    };

    static bool active;  // recording is allowed
    static bool record;  // a recording runs
    static bool play;    // a demo plays back
    static std::vector<RecData> plist;

    // Prepares the recorder; called once at the end of the timed start sequence.
    static void Init();
    static bool IsInitialized();
    static void AllowRecord(bool on) { active = on; }
    // Keep at most this many demo files (0: no limit).
    static void LimitDemo(int limit);
    // Loads a demo file of the "Demos" folder and plays it back.
    static void PlayDemo(std::string_view file);

    // A new empty recording when recording is allowed.
    static void StartRecord();
    // Keeps a copy of a received frame while a recording runs; frames of no bytes are skipped.
    static void AddPacket(std::span<const uint8_t> buffer, int len);
    // The playback step of each frame.
    static void UpdateDemo();

    // Ends a running recording or a running playback; each does nothing when none runs.
    // The game-server transport calls both when it drops its connection.
    static void StopRecord();
    static void StopDemo();
};
