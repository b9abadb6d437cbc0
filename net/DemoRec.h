// The demo recorder and player of game-server frames. While a game connection runs, every frame the
// game server sends is kept with its receive time; when the connection drops the frames are written
// to a demo file under "Demos" in the data folder. Playback loads such a file and hands the frames to
// the game client's dispatch at the pace at which they arrived, so the match replays through the
// same handlers, and returns to the main menu at the end. Static state only; main thread only.
//
// File: byte 0, a 32-bit 0, then a gzip stream of records: the receive time (32-bit float) and the
// frame exactly as received; a record's length is the frame's own length field. A recording of
// fewer than 10 frames leaves no file.
//
// Bounds: a recording keeps at most kMaxDemoBytes of records and kMaxDemoFrames frames, so a saved
// demo can always be loaded again; loading refuses files and streams beyond the same bounds and
// never copies past the data it has. Names given to PlayDemo are plain file names inside "Demos".
// Existing demo files are never replaced: a second recording ending in the same second gets "_1",
// "_2", ... before the extension. The server's preference writes (GameToClient::PrefSetString and
// PrefSetInt) are not replayed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/Time.h"

class DemoRec {
public:
    struct RecData {
        std::vector<uint8_t> Buffer;  // the whole frame, header included
        int Len = 0;
        float time = 0.0f;  // real time since start-up when it was received (loaded: the stored time)
        int packetid = 0;
    };

    static constexpr int kMinFrames = 10;
    static constexpr size_t kMaxDemoBytes = size_t{128} << 20;
    static constexpr size_t kMaxDemoFrames = size_t{1} << 22;
    static constexpr std::string_view kFolder = "Demos";
    static constexpr std::string_view kExtension = ".qvdm0";

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static bool active;    // recording is allowed
    static bool record;    // a recording runs
    static bool play;      // a demo plays back
    static int limitdemo;  // demo files kept; 0 keeps all
    static std::string demoname;
    static std::vector<RecData> plist;
    static int ppos;          // the next frame to play
    static float timeoffset;  // time of the first frame of the loaded demo
    static float starttime;   // real time since start-up when playback began

    // Prepares the recorder from the stored setting; called once at the end of the timed start
    // sequence.
    static void Init();
    static bool IsInitialized();
    static void AllowRecord(bool on) { active = on; }
    static void LimitDemo(int n) { limitdemo = n < 0 ? 0 : n; }

    // A new empty recording when recording is allowed; a recording still running is saved first.
    static void StartRecord();
    // Keeps a copy of a received frame while a recording runs; frames of no bytes are skipped.
    static void AddPacket(std::span<const uint8_t> buffer, int len);
    // Ends a running recording and saves it under the current local time.
    static void StopRecord();
    // Writes the recorded frames as a demo file named `name` (without extension) when there are
    // enough; a taken name gets a number. Returns the path written, empty when nothing was.
    static std::filesystem::path Save(const std::string& name);
    // Deletes the oldest demo files beyond `limitdemo`.
    static void LimitDemoFiles();

    // Loads the demo `name` and starts playing it; a missing or damaged file plays nothing.
    static void PlayDemo(const std::string& name);
    // Reads "Demos/<name>.qvdm0" into `plist`. A missing file gives an empty list; false when the
    // file cannot be read or is damaged (the list is then empty too).
    static bool Load(const std::string& name);
    static bool isDemo() { return play; }
    // The playback step of each frame. It stops early once the game client's dispatch has done a
    // frame's voxel work; the frames still due follow in the next program frame.
    static void UpdateDemo();
    // The id of the frame playback hands over after the one being dispatched in this step, or -1
    // when none is due yet (or it is not replayed).
    static int NextDueId();
    // Ends playback at the end of the list and returns to the main menu; true when it did.
    static bool AutoStop();
    static void StopDemo();

    // The name of a recording that ends at `t`: "yyyyMMdd_hhmmss", hours on the 12-hour clock.
    static std::string DemoName(const engine::DateTime& t);
    static std::filesystem::path DemoFolder();
};
