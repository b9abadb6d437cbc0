// The live renderers (enabled, on an active object) as the cameras look for them. Renderers whose
// world box follows only their transform and mesh (mesh renderers) are kept in columns of the world
// by the centre of their box, each column with the box around its members, so a camera looks at
// the members of the columns its view volume meets and at no others. Every other live renderer
// (skinned meshes, lines, particles, and boxes too large for a column or not finite) is looked at
// by every camera. A renderer whose box may have moved waits, unplaced, until the next camera
// places it again; so is one that has just become live.
//
// Main thread only. Never destroyed: renderers alive at exit leave it during static destruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
class Renderer;
}

namespace engine::render {

class RendererIndex {
public:
    // Width and depth of a column, in metres.
    static constexpr float kColumn = 32.0f;

    static RendererIndex& Get();

    // The renderer became live / is no longer live (or is being freed).
    void Join(Renderer* r);
    void Leave(Renderer* r);
    // Its box may have moved.
    void Changed(Renderer* r);

    // Appends the live renderers that may be seen through `viewProj` (the boxes of the placed ones
    // meet the view volume; every other one) and returns how many were looked at one by one.
    size_t Collect(const Matrix4x4& viewProj, std::vector<Renderer*>& out);
    // Appends every live renderer.
    void CollectAll(std::vector<Renderer*>& out) const;

    // False when the box lies wholly outside one side of the view volume.
    static bool Visible(const Bounds& b, const Matrix4x4& viewProj);

private:
    // Lists a renderer can sit in: kLoose (looked at by every camera), kWaiting (to be placed), or a
    // column (kFirstColumn + its number).
    static constexpr int kLoose = 0;
    static constexpr int kWaiting = 1;
    static constexpr int kFirstColumn = 2;

    struct Column {
        std::vector<Renderer*> members;
        Bounds box;
        bool stale = false;  // the box may be larger than its members need
    };

    std::vector<Renderer*>& ListOf(int list);
    void Put(Renderer* r, int list);
    void Take(Renderer* r);
    void Place(Renderer* r);

    std::vector<Renderer*> m_loose, m_waiting;
    std::vector<Column> m_columns;
    std::unordered_map<uint64_t, int> m_columnAt;  // by column coordinates
};

}  // namespace engine::render
