// Small interface records: a floating money label of the HUD (`MoneyUI`), a notice kept until the
// home screen can show it (`CachedNotification`) and a connector line with end dots in the
// attachment preview (`LineObject`). Rect transforms are held as transforms.
#pragma once

#include "core/EngineNames.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace GameClass {

class MoneyUI {
public:
    explicit MoneyUI(int ival_) : ival(ival_) {}

    bool active = true;
    Ref<GameObject> go;
    Ref<Transform> rt;
    Ref<engine::Text> text;
    int ival = 0;  // amount
    float t = 0;
    int pos = 0;  // place in the stack of labels
    int mt = 0;   // kind
};

class CachedNotification {
public:
    CachedNotification(int t_, int v_) : t(t_), v(v_) {}

    int t = 0;  // kind
    int v = 0;  // value
};

class LineObject {
public:
    Ref<GameObject> go;
    Ref<Transform> rt;
    Ref<engine::Image> img;
    Ref<Transform> trStart, trEnd;  // the transforms it joins
    bool cStart = false, cEnd = false;
    int height = 0;  // thickness
    Color color;
    Ref<GameObject> goDotStart, goDotEnd;
};

}  // namespace GameClass
