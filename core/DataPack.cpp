/*
 * Holds the player's statistics as plain static values, zero or empty until filled and after
 * ResetStatic.
 */
#include "core/DataPack.h"

int DataPack::req = 0;
int DataPack::exp = 0;
int DataPack::f = 0;
int DataPack::d = 0;
int DataPack::a = 0;
int DataPack::h = 0;
int DataPack::pts = 0;
int DataPack::level = 0;
std::string DataPack::hash;

void DataPack::ResetStatic() {
    req = exp = f = d = a = h = pts = level = 0;
    hash.clear();
}
