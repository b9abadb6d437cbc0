// The immediate-mode drawing helpers, scaled to a 720-line reference height.
#pragma once

class GUIM {
public:
    static void Init();
};
