#include "menus/GUIOptions.h"

int GUIOptions::d_stats = 0;
int GUIOptions::r_blood = 1;
int GUIOptions::r_bullethole = 1;
int GUIOptions::disable_chat = 0;
bool GUIOptions::show = false;

void GUIOptions::ResetStatic() {
    d_stats = 0;
    r_blood = 1;
    r_bullethole = 1;
    disable_chat = 0;
    show = false;
}
