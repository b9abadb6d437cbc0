// The mesh cache record: one generated model mesh in a compact binary form (positions and texture
// coordinates quantised to 16 bits within their range, normals, tangents and colours to 8 bits),
// shipped as a built-in resource so the models need not be generated at start-up.
//
// ReadMesh is a reader of outside data: it is bounded by the record, checks every count against
// the bytes left before allocating, and refuses a bad record by throwing MeshSerializer::Error with
// the message below. The caller that builds a model catches it for that model.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/render/Mesh.h"

class MeshSerializer {
public:
    MeshSerializer() = delete;

    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Messages, in the order the checks run.
    static constexpr const char* kInvalidFile = "Invalid mesh file!";
    static constexpr const char* kInvalidVertexCount = "Invalid vertex count in the mesh data!";
    static constexpr const char* kInvalidTriangleCount = "Invalid triangle count in the mesh data!";
    static constexpr const char* kInvalidColorCount = "Invalid color count in the mesh data!";
    static constexpr const char* kInvalidFormat = "Invalid vertex format in the mesh data!";
    static constexpr const char* kEndOfData = "Unexpected end of the mesh data!";
    static constexpr const char* kInvalidIndex = "Invalid triangle index in the mesh data!";
    static constexpr const char* kNoMesh = "No mesh given!";
    static constexpr const char* kTooLarge = "The mesh is too large for the mesh data!";

    // Format bits of the record.
    static constexpr uint8_t kPositions = 1, kNormals = 2, kTangents = 4, kTexCoords = 8;

    // Decodes one record into a mesh of one sub-mesh.
    static std::shared_ptr<engine::Mesh> ReadMesh(std::span<const uint8_t> bytes);
    // Encodes a mesh (all its sub-meshes as one triangle list). Throws Error for no mesh and for a
    // mesh whose vertex, triangle or colour count does not fit below 0xFFFF.
    static std::vector<uint8_t> WriteMesh(const engine::Mesh* mesh, bool saveTangents);
};
