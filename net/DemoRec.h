// The demo recorder and player of game-server frames. Only what start-up needs is here so far.
#pragma once

class DemoRec {
public:
    // Prepares the recorder; called once at the end of the timed start sequence.
    static void Init();
    static bool IsInitialized();
};
