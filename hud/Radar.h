// The in-match radar. So far its zoom and whether it shows; the map picture and the dots come with
// the in-match interface.
#pragma once

class Radar {
public:
    static void ResetStatic() {
        zoom = 0.0f;
        show = false;
    }
    static inline float zoom = 0.0f;
    static inline bool show = false;
    static void Init(float z) { zoom = z; }
    static void SetActive(bool val) { show = val; }
};
