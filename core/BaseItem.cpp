/*
 * Changes an item's count together with its decimal text, so the two agree while changes go
 * through SetCount.
 */
#include "core/BaseItem.h"

namespace GameClass {

void BaseItem::SetCount(int c) {
    count = c;
    sCount = std::to_string(c);
}

}  // namespace GameClass
