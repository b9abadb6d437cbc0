// Pictures of a real window on an X display, as the window test takes them: an X window dump
// (xwd) read into plain RGB rows, written out as PNG for a person to look at, and the few
// measures the test reads off them (is anything drawn, did a region change, where are the
// practice targets).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Capture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows from the top, three bytes a pixel

    Rgb At(int x, int y) const;
};

// Reads a ZPixmap dump of 24 or 32 bits a pixel; none (with the reason in `why`) for anything else.
std::optional<Capture> ReadXwd(const std::filesystem::path& file, std::string& why);
bool WritePng(const Capture& capture, const std::filesystem::path& file);

// How many different colours (in steps of 8 per channel) the picture holds: a blank or
// single-colour window has one or two.
int DistinctColours(const Capture& capture);

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1 and y1 excluded
};

// The share of pixels in `box` whose colour moved by more than a small step between a and b.
double ChangedShare(const Capture& a, const Capture& b, const Box& box);

// A patch of one kind of colour: its pixel count and bounds.
struct Blob {
    int area = 0;
    Box bounds;
    double cx = 0, cy = 0;
};

// Kinds of colour the window test looks for: the warm yellow-brown boards of the training ground's
// crates, and the deep red of the zombies' eyes, hair and clothes.
bool IsCrate(const Rgb& c);
bool IsZombieRed(const Rgb& c);

// The patches of pixels of one kind inside `within`; pixels up to `reach` cells of 2 x 2 pixels
// apart belong together, which bridges the painted lines across a crate's face or the gap between
// a zombie's eyes.
std::vector<Blob> ColourBlobs(const Capture& capture, const Box& within, bool (*kind)(const Rgb&), int reach);

}  // namespace testsupport
