/*
 * Keeps a table of kColorCount colours read from a picture and maps any colour to an index in it,
 * either by scanning the table or through a cube with one byte per 8-bit RGB value. Init fills the
 * table first, because the cube stores indices of the nearest table entries; the cube then comes
 * from disk or is generated and saved. Lookups work without the cube too, at the cost of a scan
 * per call. All state is static, and ResetStatic returns it to the point where Init can run again.
 */
#include "world/VoxelPalette.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "world/VoxelAtlas.h"

namespace fs = std::filesystem;

Color VoxelPalette::p[kColorCount];
std::shared_ptr<engine::Texture2D> VoxelPalette::palette;
// Either empty or exactly kPalette3DSize bytes; GetColor3D tells the two apart by size alone.
std::vector<uint8_t> VoxelPalette::m_Palette3D;
int VoxelPalette::currp = 0;
float VoxelPalette::selectint = 0.0f;
bool VoxelPalette::loaded = false;
bool VoxelPalette::m_Debug = false;

void VoxelPalette::ResetStatic() {
    std::fill(std::begin(p), std::end(p), Color());
    palette.reset();
    m_Palette3D.clear();
    currp = 0;
    selectint = 0.0f;
    loaded = false;
    m_Debug = false;
}

static engine::ComponentType<VoxelPalette> kVoxelPaletteType("VoxelPalette");

namespace {

// The name is pasted into a path, so separators and the dot names, which would lead to another
// folder, are refused.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char ch : name)
        if (ch == '/' || ch == '\\' || ch == '\0') return false;
    return true;
}

// The built-in palette picture, kept in `palette`, and its pixels.
bool LoadPalettePicture(Rgba8Image& picture) {
    VoxelPalette::palette = engine::Texture2D::Load(std::string("Textures/") + "palette");
    if (!VoxelPalette::palette) return false;
    picture = ToRgba8Image(*VoxelPalette::palette);
    return picture.Valid();
}

// 255 * component, truncated toward zero and kept in 0..255 (NaN gives 0).
int CubeIndex(float component) {
    float v = 255.0f * component;
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<int>(v);
}

// Scales by 256 rather than 255, so 0.5 gives 128 where CubeIndex gives 127; 1.0 reaches 256 and
// is held at 255.
int ScaledComponent(float component) {
    float v = 256.0f * component;
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<int>(v);
}

}  // namespace

VoxelPalette::VoxelPalette() {
    AnswerMessage("LoadEnd", [] {});
}

void VoxelPalette::Init(bool useColorMap) {
    if (!VoxelAtlas::TiledSideMode || loaded) return;
    Rgba8Image picture;
    if (!LoadPalettePicture(picture)) {
        // loaded stays false here, so a later Init tries the picture again.
        Debug::LogError("VoxelPalette: no palette picture \"Textures/palette\"");
        return;
    }
    Init(picture, useColorMap);
}

void VoxelPalette::Init(const Rgba8Image& palettePicture, bool useColorMap) {
    if (!VoxelAtlas::TiledSideMode || loaded) return;
    Pars(palettePicture);
    // Without the colour map the cube stays empty. The result of the save is not needed: the
    // generated cube is already in memory, and a failed write only means generating it again on a
    // later run.
    if (useColorMap && !LoadPalette3D("palette")) {
        GeneratePalette3D();
        SavePalette3D("palette");
    }
    loaded = true;
}

void VoxelPalette::Pars(const Rgba8Image& picture) {
    if (!picture.Valid()) {
        Debug::LogErrorf("VoxelPalette: palette picture of {}x{} has {} bytes", picture.width, picture.height,
                         picture.pixels.size());
        return;
    }
    // Takes one pixel from every 2 x 2 cell, starting at row height - 1 and moving towards row 0.
    // In a picture 32 wide, entries 0 to 15 come from that row and entry 16 from x = 0, y = height
    // - 3. Entries the picture is too small to reach keep their old value.
    int next = 0;
    for (int y = picture.height - 1; y >= 0 && next < kColorCount; y -= 2)
        for (int x = 0; x < picture.width && next < kColorCount; x += 2) {
            const uint8_t* px = picture.At(x, y);
            p[next++] = Color(px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f);
        }
}

Color VoxelPalette::GetColor(int c) {
    if (c < 0 || c >= kColorCount) c = 0;
    return p[c];
}

Color VoxelPalette::GetColor() {
    return GetColor(currp);
}

// Exact match on red, green and blue, ignoring alpha; the first of several equal entries wins. A
// result of 0 means either entry 0 or no match, so SetColor selects entry 0 for an unknown colour.
int VoxelPalette::GetColor(const Color& color) {
    for (int i = 0; i < kColorCount; ++i)
        if (p[i].r == color.r && p[i].g == color.g && p[i].b == color.b) return i;
    return 0;
}

void VoxelPalette::SetColor(const Color& color) {
    currp = GetColor(color);
}

uint8_t VoxelPalette::GetColorNear(int r, int g, int b) {
    float best = std::numeric_limits<float>::max();
    // One past the last index stands for "nothing found", which remains if no distance compares
    // below the maximum, as with NaN entries.
    int index = kColorCount;
    for (int i = 0; i < kColorCount; ++i) {
        float dr = 255.0f * p[i].r - static_cast<float>(r);
        float dg = 255.0f * p[i].g - static_cast<float>(g);
        float db = 255.0f * p[i].b - static_cast<float>(b);
        float d = dr * dr + dg * dg + db * db;
        // Strictly less, so the lowest index wins a tie.
        if (d < best) {
            best = d;
            index = i;
        }
    }
    if (index >= kColorCount) {
        Debug::LogErrorf("Error get color index from VoxelPalette - {0}/{1}", index, kColorCount - 1);
        return 0;
    }
    // The index must fit a byte, so kColorCount may not exceed 256.
    return static_cast<uint8_t>(index);
}

uint8_t VoxelPalette::GetColor3D(const Color& color) {
    int r = CubeIndex(color.r), g = CubeIndex(color.g), b = CubeIndex(color.b);
    if (m_Palette3D.size() != kPalette3DSize) return GetColorNear(r, g, b);
    // Red is the slowest axis and blue the fastest: (1, 0.5, 0) becomes 255, 127, 0 and reads byte
    // 255 * 65536 + 127 * 256 = 16744192.
    return m_Palette3D[static_cast<size_t>(r) * 65536 + static_cast<size_t>(g) * 256 +
                       static_cast<size_t>(b)];
}

// Red sits in the low byte, then green, then blue; alpha is dropped. (1, 0.5, 0) gives 255 + 128 *
// 256 = 33023.
int VoxelPalette::RGBToInt(const Color& color) {
    return ScaledComponent(color.r) | (ScaledComponent(color.g) << 8) | (ScaledComponent(color.b) << 16);
}

// The loop order must match the index formula in GetColor3D. Each of the 16777216 cells scans the
// whole table, which is why the result is kept on disk.
void VoxelPalette::GeneratePalette3D() {
    m_Palette3D.assign(kPalette3DSize, 0);
    size_t i = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) m_Palette3D[i++] = GetColorNear(r, g, b);
}

std::string VoxelPalette::Palettes3DDirectory() {
    return Application::persistentDataPath().string() + "/Palettes/";
}

std::string VoxelPalette::GetPalettes3DPath(std::string_view name) {
    return Palettes3DDirectory() + std::string(name) + m_Palette3DFileExtention;
}

bool VoxelPalette::LoadPalette3D(std::string_view fileName) {
    if (!IsPlainFileName(fileName)) {
        Debug::LogErrorf("VoxelPalette: palette name \"{}\" is not a plain file name", fileName);
        return false;
    }
    // With an error_code the file system checks report failure as false instead of throwing.
    std::error_code ec;
    std::string folder = Palettes3DDirectory();
    if (!fs::is_directory(folder, ec)) {
        if (m_Debug) Debug::Log("Can't loading palette3D. Directory no exists: " + folder);
        return false;
    }
    std::string path = GetPalettes3DPath(fileName);
    if (!fs::is_regular_file(path, ec)) {
        if (m_Debug) Debug::Log("Can't loading palette3D. File no exists: " + path);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (m_Debug) Debug::Log("Can't loading palette3D. File no exists: " + path);
        return false;
    }
    // A short file leaves the rest at 255; anything past the cube is not read.
    std::vector<uint8_t> cube(kPalette3DSize, 255);
    in.read(reinterpret_cast<char*>(cube.data()), static_cast<std::streamsize>(cube.size()));
    m_Palette3D = std::move(cube);
    if (m_Debug) Debug::Log("Palette3D loaded: " + path);
    return true;
}

bool VoxelPalette::SavePalette3D(std::string_view fileName) {
    if (fileName.empty()) return false;
    if (!IsPlainFileName(fileName)) {
        Debug::LogErrorf("VoxelPalette: palette name \"{}\" is not a plain file name", fileName);
        return false;
    }
    if (m_Palette3D.size() != kPalette3DSize) {
        Debug::LogError("VoxelPalette: no palette cube to save");
        return false;
    }
    std::error_code ec;
    std::string folder = Palettes3DDirectory();
    fs::create_directories(folder, ec);
    std::string path = GetPalettes3DPath(fileName);
    // Written beside the file and moved over it, so an interrupted write never leaves a short cube
    // that would load as a valid one.
    std::string temp = path + ".tmp";
    bool ok;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(m_Palette3D.data()),
                  static_cast<std::streamsize>(m_Palette3D.size()));
        // Closed before the check, since buffered bytes may fail to reach the disk only at the
        // final flush. A folder that could not be created also shows up here, as a stream that
        // never opened.
        out.close();
        ok = !out.fail();
    }
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        Debug::LogErrorf("VoxelPalette: could not write {}", path);
        return false;
    }
    if (m_Debug) Debug::Log("Palette3D saved: " + path);
    return true;
}
