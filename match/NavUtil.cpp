#include "match/NavUtil.h"

int NavUtil::generated = 0;
