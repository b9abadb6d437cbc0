// The demo recorder and player of game-server frames. Only what start-up and the game transport
// need is here so far.
#pragma once

class DemoRec {
public:
    // Prepares the recorder; called once at the end of the timed start sequence.
    static void Init();
    static bool IsInitialized();

    // Ends a running recording (saving it) or a running playback; each does nothing when none runs.
    // The game-server transport calls both when it drops its connection.
    static void StopRecord();
    static void StopDemo();
};
