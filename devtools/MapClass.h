// The records of an editor map (solids made of faces, entities, groups, visibility groups) and
// their bounds helpers. No reader fills them here; editor tools build them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace MapClass {

using engine::Color;
using engine::Vector3;

struct CMapObject {
    virtual ~CMapObject() = default;
    std::string classname;
};

struct VisGroup {
    std::string name;
    Color color;
    int index = 0;
    bool isVisible = false;
};

struct Face {
    std::string texname;
    std::array<float, 3> U{};
    float X = 0;
    std::array<float, 3> V{};
    float Y = 0;
    float R = 0;
    float XScale = 0, YScale = 0;
    int num_verts = 0;
    std::vector<Vector3> coords, points, ocoords;
    Vector3 fmin, fmax;
    bool minmaxcalced = false;
    bool skiped = false;

    // Component-wise minimum / maximum of the first num_verts coordinates; zero without any.
    Vector3 GetMin() const;
    Vector3 GetMax() const;
    // Fills fmin and fmax, once.
    void CalcMinMax();
    // Whether [fmin, fmax] lies inside [cfmin, cfmax] on all three axes.
    bool CompareMinMax(const Vector3& cfmin, const Vector3& cfmax) const;
};

struct Solid : CMapObject {
    Solid() { classname = "CMapSolid"; }
    int visgroup = 0;
    Color color;
    int num_faces = 0;
    std::vector<Face> faces;

    // The running minimum / maximum folded over every vertex of every face; zero for a solid
    // without faces.
    Vector3 GetMin(Vector3 currmin) const;
    Vector3 GetMax(Vector3 currmax) const;
    // Keeps each face's coordinates in ocoords and moves them by -pos.
    void Offset(const Vector3& pos);
};

struct Entity : CMapObject {
    Entity() { classname = "CMapEntity"; }
    int visgroup = 0;
    Color color;
    int num_brushes = 0;
    std::vector<Solid> brushes;
    std::string funcname;
    int flags = 0;
    int num_keyvalue = 0;
    std::vector<std::string> keyvalue;
    Vector3 pos;
};

struct Group : CMapObject {
    Group() { classname = "CMapGroup"; }
    int visgroup = 0;
    Color color;
    int num_objects = 0;
    std::vector<std::shared_ptr<CMapObject>> objects;
};

struct Corner {
    Vector3 pos;
    int index = 0;
    std::string name;
    int num_keyvalue = 0;
    std::vector<std::string> keyvalue;
};

struct Path {};

struct RMFMap {
    std::vector<Solid> solid;
    std::vector<Group> group;
    std::vector<Entity> entity;
    std::vector<std::shared_ptr<VisGroup>> visgroup = std::vector<std::shared_ptr<VisGroup>>(256);
};

}  // namespace MapClass
