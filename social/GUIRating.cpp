/*
 * Defines the per-mode experience array, which starts at all zeros.
 */
#include "social/GUIRating.h"

std::array<int, 8> GUIRating::gexp{};
