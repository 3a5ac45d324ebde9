#pragma once
// Whole-program runs of the field: the synthetic cartridge with the field's
// records written to a temporary folder, the game started headless with the
// field trace, and helpers over its log and TAVRO_SHOTS pictures.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

Shot ReadShot(const std::string& dir, int frame);
size_t DistinctColours(const Shot& s, int x0, int x1);
// Pixels that differ between two shots when the second is moved by (dx, dy).
long Differences(const Shot& a, const Shot& b, int dx, int dy);
long LeastDifferencesWithinAPixel(const Shot& a, const Shot& b);
// The same with the second moved by up to `pixels` (at most 2) each way.
long LeastDifferencesWithin(const Shot& a, const Shot& b, int pixels);
// "f:A," every 10 frames from `first` up to `last`.
std::string APresses(int first, int last);
// The text after `prefix` up to the closing parenthesis.
std::string After(const std::string& log, const std::string& prefix);

// The frame of the n-th (from 0) "harness: frame N mode <mode>" line
// (TAVRO_TRACE_MODES), or -1.
int ModeFrame(const std::string& log, const std::string& mode, int n = 0);
// "a,a+step,...," up to `last`.
std::string ShotFrames(int first, int last, int step);

// The letters of `text` whose cells in the shot hold no pixel of the face
// colour (0xRRGGBB): the text laid out as the game lays out glyphs from
// (x, y), the top of its first row: the font's widths, rows 12 pixels apart at
// the break code and, when `wrap` is set, after a glyph that takes the row past
// it. Spaces take room only.
std::string UninkedLetters(const Shot& s, const std::string& text, int x, int y, uint32_t face, int wrap = 0);
// A 15-bit colour as the renderer shows it.
uint32_t ShownColour(uint8_t r, uint8_t g, uint8_t b);

struct FieldRun : testing::Test {
    TempDir dir;
    void SetUp() override;
    ChildResult Run(const std::string& window, const std::string& modes, const std::string& keys,
                    const std::string& shots, int quit, const std::map<std::string, std::string>& env = {});
};
