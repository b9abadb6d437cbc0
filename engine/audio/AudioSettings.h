// The output's configuration as the game sees it: the mixing buffer length in samples and the
// output sample rate. A reset takes a new buffer length (the rate stays the device's).
#pragma once

namespace engine {

struct AudioConfiguration {
    int dspBufferSize = 1024;
    int sampleRate = 44100;
};

class AudioSettings {
public:
    static AudioConfiguration GetConfiguration();
    // False (with a log line, nothing changed) for a buffer length the output cannot take.
    static bool Reset(const AudioConfiguration& config);
    static int outputSampleRate();
};

}  // namespace engine
