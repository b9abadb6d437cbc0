/*
 * Defines the shared instance pointer, null until something assigns it.
 */
#include "social/AdsMediation.h"

AdsMediation* AdsMediation::cs = nullptr;
