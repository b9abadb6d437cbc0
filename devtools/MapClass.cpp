/*
 * Works out axis-aligned bounds for faces and solids, and shifts solids. A face caches its bounds
 * in CalcMinMax, and CompareMinMax reads only that cache, so CalcMinMax has to run first. The
 * Solid methods fold over the live coordinates instead and leave the cache alone.
 */
#include "devtools/MapClass.h"

#include <algorithm>

namespace MapClass {

namespace {
// The vertices a face really has: num_verts, held to the coordinates it carries.
size_t VertexCount(const Face& f) {
    // With num_verts 5 and three coordinates this gives 3; a negative num_verts gives 0.
    return static_cast<size_t>(std::clamp(f.num_verts, 0, static_cast<int>(f.coords.size())));
}
}  // namespace

Vector3 Face::GetMin() const {
    const size_t n = VertexCount(*this);
    if (n == 0) return Vector3::zero();
    // Starting from a real vertex matters: starting from zero would pull the origin into every
    // box.
    Vector3 m = coords[0];
    for (size_t i = 1; i < n; ++i) m = Vector3::Min(m, coords[i]);
    return m;
}

Vector3 Face::GetMax() const {
    const size_t n = VertexCount(*this);
    if (n == 0) return Vector3::zero();
    Vector3 m = coords[0];
    for (size_t i = 1; i < n; ++i) m = Vector3::Max(m, coords[i]);
    return m;
}

void Face::CalcMinMax() {
    if (minmaxcalced) return;
    // Once this is set, later changes to coords, Solid::Offset included, do not reach fmin and
    // fmax.
    minmaxcalced = true;
    fmin = GetMin();
    fmax = GetMax();
}

bool Face::CompareMinMax(const Vector3& cfmin, const Vector3& cfmax) const {
    return cfmin.x <= fmin.x && cfmin.y <= fmin.y && cfmin.z <= fmin.z && fmax.x <= cfmax.x &&
           fmax.y <= cfmax.y && fmax.z <= cfmax.z;
}

// The seed takes part in the result: with currmin.x at 0 and vertices from 3 to 8, x stays 0. Pass
// a seed no smaller than the vertices to get their true minimum.
Vector3 Solid::GetMin(Vector3 currmin) const {
    if (faces.empty()) return Vector3::zero();
    for (const auto& f : faces)
        for (size_t i = 0; i < VertexCount(f); ++i) currmin = Vector3::Min(currmin, f.coords[i]);
    return currmin;
}

Vector3 Solid::GetMax(Vector3 currmax) const {
    if (faces.empty()) return Vector3::zero();
    for (const auto& f : faces)
        for (size_t i = 0; i < VertexCount(f); ++i) currmax = Vector3::Max(currmax, f.coords[i]);
    return currmax;
}

void Solid::Offset(const Vector3& pos) {
    for (auto& f : faces) {
        if (VertexCount(f) == 0) continue;
        // The copy must come before the shift. A second Offset overwrites it with the coordinates
        // already moved once.
        f.ocoords = f.coords;
        for (auto& c : f.coords) c -= pos;
    }
}

}  // namespace MapClass
