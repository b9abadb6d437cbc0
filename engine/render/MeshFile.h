// Mesh files of the resources ("player/mesh/body" -> .json), for meshes that are content rather
// than built at run time: {"vertices": [x, y, z, ...], "normals": [...], "uv": [u, v, ...],
// "submeshes": [[i, j, k, ...], ...], "boneIndices": [four per vertex], "boneWeights": [four per
// vertex], "bindposes": [[16 numbers, column-major], ...]}. Streams whose size does not fit the
// vertex count are left out with a log line.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

// Upper bound on the vertices of a mesh file.
inline constexpr size_t kMaxMeshFileVertices = size_t{1} << 20;

// The mesh of the file at `path`, loaded once and shared; none when there is no such file or it is
// not a mesh.
std::shared_ptr<Mesh> LoadMeshFile(std::string_view path);
std::shared_ptr<Mesh> MeshFromJson(const Json& j, std::string_view name);

}  // namespace engine
