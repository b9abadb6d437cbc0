// Stand-in for the in-game advertising SDK's board unit: the configuration an advert board template
// carries (mesh size, match width or height, aspect ratio, size class). It shows no advert and
// never touches the network; a board is simply an object carrying it, so placing and clearing
// boards works as with the SDK.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class AdUnit : public Component {
public:
    enum class Aspect { Box = 0, Portrait = 1, Landscape = 2, WideLandscape = 3 };

    float meshSize = 1.0f;
    int match = 0;  // 0 width, 1 height
    Aspect aspect = Aspect::Box;
    int sizeClass = 0;
};

}  // namespace engine
