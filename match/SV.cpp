#include "match/SV.h"

SV* SV::cs = nullptr;

static engine::ComponentType<SV> kSVType("SV");

void SV::Awake() {
    cs = this;
}

void SV::OnDestroy() {
    if (cs == this) cs = nullptr;
}

// The offline match and its spawn points come with the match code.
void SV::OnMapLoaded() {}
void SV::LocalSpawn() {}

void SV::OnRecvAttack(std::span<const GameClass::HitData> hits, Vector3 direction) {
    lastattack.assign(hits.begin(), hits.end());
    lastdirection = direction;
    ++attacks;
}

void SV::OnRecvAttackBlock(int x, int y, int z) {
    blockhits.push_back({x, y, z});
}
