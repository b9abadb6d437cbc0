// A terrain mesh from a square height image: each pixel's alpha gives a column of blocks, every
// block is doubled into a 2 x 2 grid of vertices, and the triangles are split into flat ground
// (sub-mesh 0) and slopes (sub-mesh 1) by their angle to the up direction. A developer tool: it runs
// only on an object that holds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

struct Dimensions {
    int x = 128;
    int y = 128;
    int blockSize = 1;
    int height = 2;
    std::string ToString() const;
};

class PixelMapTerrain : public Component {
public:
    std::shared_ptr<engine::Texture2D> heightmap;
    Dimensions dimensions;
    bool slopeEdges = true;
    int slopeTolerance = 25;  // degrees from the up direction still counted as flat
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uvs;
    std::vector<std::shared_ptr<engine::Material>> mat = std::vector<std::shared_ptr<engine::Material>>(2);

    // Builds the mesh on this object (replacing its mesh filter and renderer) from `heightmap`;
    // material 0 paints the flat ground, 1 the slopes.
    void GenerateTerrain(const std::shared_ptr<engine::Texture2D>& heightmap, const Dimensions& dimensions,
                         const std::vector<std::shared_ptr<engine::Material>>& mat);
    // Alpha x heightModifier per pixel, the image turned by 180 degrees (top row first, each row
    // from the right).
    static std::vector<float> HeightFromImage(const engine::Texture2D& img, float heightModifier);
    static std::vector<int> BlockifyHeights(const std::vector<float>& heights, int blockSize, int mapHeight);
    // Every value of an n x n grid as a 2 x 2 square of a 2n x 2n grid.
    static std::vector<float> CubeHeights(const std::vector<int>& heights);
    // The unit normal of the triangle's plane; zero for a degenerate triangle.
    static Vector3 PlaneNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2);
    static float ColorToFloat(const engine::Color& c) { return (c.r + c.g + c.b) * 255.0f; }

    void OnDestroy() override;
};
