// GPU programs of the built-in shaders for the GL device: one surface program per combination of
// features (lit, vertex colour, texture, particle tint, highlight), plus the sky and the three
// full-screen passes. Compiled on first use; a program that fails to build logs once and draws
// nothing.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/render/Shader.h"

namespace engine::render {

struct GLProgram {
    GLuint id = 0;
    bool failed = false;
    // Uniform locations (-1 when the program has no such uniform).
    GLint model = -1, view = -1, proj = -1, normalMatrix = -1;
    GLint color = -1, mainTex = -1, mainTexST = -1;
    GLint lightDir = -1, lightColor = -1, ambientSky = -1, ambientEquator = -1, ambientGround = -1;
    GLint fogMode = -1, fogColor = -1, fogParams = -1, cameraPos = -1;
    GLint metallic = -1, glossiness = -1;
    GLint invViewProj = -1, skyColor = -1, horizonColor = -1, groundColor = -1, exponent = -1;
    GLint texelSize = -1, blurSize = -1, saturation = -1;
    // The values last handed to each uniform location (by location; see GLDevice), and the camera
    // whose values the program holds.
    struct Value {
        bool set = false;
        float v[16] = {};
    };
    mutable std::vector<Value> values;
    mutable uint64_t cameraStamp = 0;
};

// Attribute slots of the vertex streams.
enum VertexSlot : GLuint {
    kSlotPosition = 0,
    kSlotNormal = 1,
    kSlotColor = 2,
    kSlotUV = 3,
    kSlotTangent = 4,
    kSlotUV2 = 5,
    kSlotCount = 6
};

class GLPrograms {
public:
    ~GLPrograms();
    // The program for a shader; null when it cannot be built.
    const GLProgram* For(const Shader& shader);

private:
    const GLProgram* Build(int key, const Shader& shader);
    std::map<int, GLProgram> m_programs;
};

}  // namespace engine::render
