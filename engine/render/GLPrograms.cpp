/*
 * Builds the OpenGL programs behind the built-in shaders and keeps them for reuse. A shader's kind
 * and features are packed into an integer key; a key seen before gets its stored entry, and a new
 * one has its GLSL put together from the texts below, with feature defines in front, then
 * compiled, linked and asked for its uniform locations. A failed build is stored too, so later
 * requests for that key return null without compiling or logging again. Shaders with equal keys
 * share one program and its remembered uniform values. Lookup, building and destruction all call
 * OpenGL or may do so, so they need the context current.
 */
#include "engine/render/GLPrograms.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/Debug.h"

namespace engine::render {

namespace {

// The normal is passed on unnormalised, since interpolation would change its length anyway.
// View-space z goes out as the fog depth, with larger values farther away. Texture scale is
// applied before offset: a u of 0.5 with scale 2 and offset 0.25 becomes 1.25.
constexpr const char* kSurfaceVS = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_proj;
uniform mat3 u_normalMatrix;
uniform vec4 u_mainTexST;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_worldPos;
out float v_depth;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec4 view = u_view * world;
    gl_Position = u_proj * view;
    v_normal = u_normalMatrix * a_normal;
    v_color = a_color;
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    v_worldPos = world.xyz;
    v_depth = view.z;
}
)";

// The defines pick the code at compile time, while fog is chosen at run time by u_fogMode. A zero
// normal stays zero instead of dividing by zero, which leaves the equator ambient and no diffuse
// light. Linear fog from 10 to 30 at depth 20 gives f = 0.5, half surface and half fog colour;
// modes other than 0, 1 and 2 take the squared exponential. The highlight's exponent runs from 2
// at glossiness 0, where its strength is also 0, to 2048 at 1.
constexpr const char* kSurfaceFS = R"(
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec3 v_worldPos;
in float v_depth;
uniform sampler2D u_mainTex;
uniform vec4 u_color;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;
uniform int u_fogMode;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;  // start, end, density
uniform vec3 u_cameraPos;
uniform float u_metallic;
uniform float u_glossiness;
out vec4 o_color;
void main() {
    vec4 c = u_color;
#ifdef TEXTURED
    c *= texture(u_mainTex, v_uv);
#endif
#ifdef VERTEX_COLOR
    c *= v_color;
#endif
#ifdef DOUBLE_TINT
    c *= 2.0;
#endif
#ifdef LIT
    float len2 = dot(v_normal, v_normal);
    vec3 n = len2 > 1e-12 ? v_normal * inversesqrt(len2) : vec3(0.0);
    vec3 ambient = n.y >= 0.0 ? mix(u_ambientEquator, u_ambientSky, n.y)
                              : mix(u_ambientEquator, u_ambientGround, -n.y);
    vec3 diffuse = u_lightColor * max(dot(n, u_lightDir), 0.0);
    vec3 albedo = c.rgb;
    vec3 rgb = albedo * (ambient + diffuse);
#ifdef SPECULAR
    rgb *= 1.0 - 0.5 * u_metallic;
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    vec3 h = normalize(u_lightDir + toEye);
    float spec = pow(max(dot(n, h), 0.0), exp2(1.0 + 10.0 * u_glossiness)) * u_glossiness;
    rgb += mix(vec3(0.04), albedo, u_metallic) * u_lightColor * spec * step(0.0, dot(n, u_lightDir));
#endif
    c.rgb = rgb;
#endif
    if (u_fogMode != 0) {
        float z = max(v_depth, 0.0);
        float f = 1.0;
        if (u_fogMode == 1)
            f = (u_fogParams.y - z) / (u_fogParams.y - u_fogParams.x);
        else if (u_fogMode == 2)
            f = exp(-u_fogParams.z * z);
        else
            f = exp(-(u_fogParams.z * z) * (u_fogParams.z * z));
        c.rgb = mix(u_fogColor, c.rgb, clamp(f, 0.0, 1.0));
    }
    o_color = c;
}
)";

// A triangle covering the viewport, from the vertex number alone.
constexpr const char* kFullScreenVS = R"(
out vec2 v_uv;
out vec3 v_dir;
uniform mat4 u_invViewProj;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
    v_uv = p * 0.5 + 0.5;
    vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
    v_dir = far.xyz / far.w;
}
)";

// Interpolated directions vary in length, so they are normalised before the height is read. The
// blend starts at the horizon colour: height 0.5 with exponent 2 gives t = 0.25. The exponent's
// floor of 0.01 avoids pow(0, 0), which GLSL leaves undefined.
constexpr const char* kSkyFS = R"(
in vec2 v_uv;
in vec3 v_dir;
uniform vec4 u_skyColor;
uniform vec4 u_horizonColor;
uniform vec4 u_groundColor;
uniform float u_exponent;
out vec4 o_color;
void main() {
    vec3 d = normalize(v_dir);
    float t = pow(clamp(abs(d.y), 0.0, 1.0), max(u_exponent, 0.01));
    o_color = d.y >= 0.0 ? mix(u_horizonColor, u_skyColor, t) : mix(u_horizonColor, u_groundColor, t);
}
)";

constexpr const char* kCopyFS = R"(
in vec2 v_uv;
uniform sampler2D u_mainTex;
out vec4 o_color;
void main() { o_color = texture(u_mainTex, v_uv); }
)";

// Averages a 3 x 3 grid of samples, alpha included. The blur size scales the spacing, not the
// number of samples; at 0 all nine fall on the same point and the picture is unchanged.
constexpr const char* kBlurFS = R"(
in vec2 v_uv;
uniform sampler2D u_mainTex;
uniform vec2 u_texelSize;
uniform float u_blurSize;
out vec4 o_color;
void main() {
    vec4 sum = vec4(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(u_mainTex, v_uv + vec2(float(x), float(y)) * u_texelSize * u_blurSize);
    o_color = sum / 9.0;
}
)";

// Saturation 0 gives grey and 1 leaves the colour alone. Above 1 the mix extrapolates and can go
// negative, hence the max: pure red at saturation 2 has grey 0.299, so green would be -0.299 and
// is held at 0.
constexpr const char* kColorCorrectionFS = R"(
in vec2 v_uv;
uniform sampler2D u_mainTex;
uniform float u_saturation;
out vec4 o_color;
void main() {
    vec4 c = texture(u_mainTex, v_uv);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    o_color = vec4(max(mix(vec3(grey), c.rgb, u_saturation), 0.0), c.a);
}
)";

// Feature flags fill the bits below the shader kind, which starts at bit 8. kKindShift is a shift
// count, not a flag; a new flag must stay below 256 or it would run into the kind.
enum KeyBits { kLit = 1, kVertexColor = 2, kTextured = 4, kDoubleTint = 8, kSpecular = 16, kKindShift = 8 };

int KeyOf(const Shader& s) {
    int key = static_cast<int>(s.kind) << kKindShift;
    // Feature flags don't affect the other kinds, so all shaders of such a kind share one program.
    if (s.kind != ShaderKind::Surface) return key;
    if (s.lit) key |= kLit;
    if (s.vertexColor) key |= kVertexColor;
    if (s.textured) key |= kTextured;
    if (s.doubleTint) key |= kDoubleTint;
    // The highlight code sits inside the LIT block, so an unlit shader with this bit would only
    // get a duplicate program under a second key.
    if (s.lit && s.specular) key |= kSpecular;
    return key;
}

// Returns a shader object the caller must delete, or 0 after logging the driver's message and
// deleting the object itself.
GLuint Compile(GLenum type, const std::string& source, const std::string& what) {
    GLuint sh = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(sh, 1, &text, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(sh, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so the text is terminated even when the driver reports an
        // empty log.
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(sh, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Debug::LogErrorf("renderer: shader '{}' does not compile: {}", what, log.data());
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

}  // namespace

// Runs while the context still exists, because GLDevice declares its surface before its programs
// and members are destroyed in reverse order.
GLPrograms::~GLPrograms() {
    for (auto& [key, p] : m_programs)
        if (p.id) glDeleteProgram(p.id);
}

// The returned pointer stays good as more programs are added, since std::map doesn't move its
// entries.
const GLProgram* GLPrograms::For(const Shader& shader) {
    int key = KeyOf(shader);
    auto it = m_programs.find(key);
    const GLProgram* p = it != m_programs.end() ? &it->second : Build(key, shader);
    return p->failed ? nullptr : p;
}

const GLProgram* GLPrograms::Build(int key, const Shader& shader) {
    // The entry is made before anything can fail, so a failed build leaves a record that For finds
    // next time.
    GLProgram& p = m_programs[key];
    // GLSL wants the version directive ahead of everything but blanks and comments, so it leads
    // and the shader text is appended last.
    std::string defines = "#version 330 core\n";
    if (key & kLit) defines += "#define LIT\n";
    if (key & kVertexColor) defines += "#define VERTEX_COLOR\n";
    if (key & kTextured) defines += "#define TEXTURED\n";
    if (key & kDoubleTint) defines += "#define DOUBLE_TINT\n";
    if (key & kSpecular) defines += "#define SPECULAR\n";
    // The defaults are the plain copy; the full-screen kinds replace just the fragment shader, and
    // Surface replaces both.
    const char* vs = kFullScreenVS;
    const char* fs = kCopyFS;
    switch (shader.kind) {
        case ShaderKind::Surface:
            vs = kSurfaceVS;
            fs = kSurfaceFS;
            break;
        case ShaderKind::Sky:
            fs = kSkyFS;
            break;
        case ShaderKind::BlitCopy:
            break;
        case ShaderKind::BoxBlur:
            fs = kBlurFS;
            break;
        case ShaderKind::ColorCorrection:
            fs = kColorCorrectionFS;
            break;
    }
    // Both stages are compiled before either is checked, so one attempt logs the errors of both.
    GLuint v = Compile(GL_VERTEX_SHADER, defines + vs, shader.name);
    GLuint f = Compile(GL_FRAGMENT_SHADER, defines + fs, shader.name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        p.failed = true;
        return &p;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, v);
    glAttachShader(prog, f);
    glLinkProgram(prog);
    // The shaders are still attached, so OpenGL only marks them here and frees them along with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(prog, sizeof log, nullptr, log);
        Debug::LogErrorf("renderer: shader '{}' does not link: {}", shader.name, log);
        glDeleteProgram(prog);
        p.failed = true;
        return &p;
    }
    p.id = prog;
    // Gives -1 for a uniform the linked program doesn't use, such as u_lightDir in an unlit
    // variant; OpenGL silently ignores values set at -1.
    auto loc = [prog](const char* n) { return glGetUniformLocation(prog, n); };
    p.model = loc("u_model");
    p.view = loc("u_view");
    p.proj = loc("u_proj");
    p.normalMatrix = loc("u_normalMatrix");
    p.color = loc("u_color");
    p.mainTex = loc("u_mainTex");
    p.mainTexST = loc("u_mainTexST");
    p.lightDir = loc("u_lightDir");
    p.lightColor = loc("u_lightColor");
    p.ambientSky = loc("u_ambientSky");
    p.ambientEquator = loc("u_ambientEquator");
    p.ambientGround = loc("u_ambientGround");
    p.fogMode = loc("u_fogMode");
    p.fogColor = loc("u_fogColor");
    p.fogParams = loc("u_fogParams");
    p.cameraPos = loc("u_cameraPos");
    p.metallic = loc("u_metallic");
    p.glossiness = loc("u_glossiness");
    p.invViewProj = loc("u_invViewProj");
    p.skyColor = loc("u_skyColor");
    p.horizonColor = loc("u_horizonColor");
    p.groundColor = loc("u_groundColor");
    p.exponent = loc("u_exponent");
    p.texelSize = loc("u_texelSize");
    p.blurSize = loc("u_blurSize");
    p.saturation = loc("u_saturation");
    // Locations are small numbers; one beyond any sensible count is simply never kept.
    GLint top = -1;
    // Finds the highest location to size the value table, which is indexed by location: a top of
    // 11 gives 12 slots, and no uniforms at all leaves -1 and an empty table.
    for (GLint l :
         {p.model,       p.view,      p.proj,         p.normalMatrix, p.color,          p.mainTex,
          p.mainTexST,   p.lightDir,  p.lightColor,   p.ambientSky,   p.ambientEquator, p.ambientGround,
          p.fogMode,     p.fogColor,  p.fogParams,    p.cameraPos,    p.metallic,       p.glossiness,
          p.invViewProj, p.skyColor,  p.horizonColor, p.groundColor,  p.exponent,       p.texelSize,
          p.blurSize,    p.saturation})
        if (l < 1024) top = std::max(top, l);
    // Each slot starts with set false, so nothing counts as already handed over to the new
    // program.
    p.values.assign(static_cast<size_t>(top + 1), {});
    return &p;
}

}  // namespace engine::render
