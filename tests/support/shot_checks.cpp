/*
 * Measures what a shot shows by testing its pixels one at a time: an InkTest or a list of colours
 * says which pixels count, and a box, clipped to the shot, says where. Text is checked in layers:
 * rows with ink become lines, columns with ink within a line become words, and LinesInked compares
 * both, and the amount of ink, with the text laid out. Other checks look for art by colour or
 * shape, or compare two shots. The checks keep no state, and those that return a string give ""
 * for success.
 */
#include "shot_checks.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

std::string Describe(const PixelBox& b) {
    std::ostringstream o;
    o << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
    return o.str();
}

InkTest ColourNear(uint32_t rgb, int steps) {
    return [rgb, steps](uint32_t p) {
        // Only the three low bytes are compared, so the top byte of a pixel has no say. A
        // difference of exactly `steps` still passes.
        for (int sh = 0; sh < 24; sh += 8)
            if (abs(int((p >> sh) & 0xFF) - int((rgb >> sh) & 0xFF)) > steps) return false;
        return true;
    };
}

PixelBox WholeShot(const Shot& s) { return {0, 0, s.w, s.h}; }

PixelBox Clip(const Shot& s, PixelBox b) {
    // A box that lies wholly outside comes back with x1 <= x0 or y1 <= y0; the pixel loops then
    // run zero times.
    return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, s.w), std::min(b.y1, s.h)};
}

long InkIn(const Shot& s, PixelBox b, const InkTest& ink) {
    b = Clip(s, b);
    long n = 0;
    for (int y = b.y0; y < b.y1; y++)
        for (int x = b.x0; x < b.x1; x++) n += ink(s.at(x, y));
    return n;
}

PixelBox InkBounds(const Shot& s, PixelBox b, const InkTest& ink) {
    b = Clip(s, b);
    // Starts inside out, so the first ink pixel found sets all four sides by the same min and max
    // as the later ones.
    PixelBox out{b.x1, b.y1, b.x0, b.y0};
    for (int y = b.y0; y < b.y1; y++)
        for (int x = b.x0; x < b.x1; x++)
            if (ink(s.at(x, y))) {
                out.x0 = std::min(out.x0, x);
                out.y0 = std::min(out.y0, y);
                out.x1 = std::max(out.x1, x + 1);
                out.y1 = std::max(out.y1, y + 1);
            }
    return out.empty() ? PixelBox{} : out;
}

namespace {

// Runs of true in `marks` split at `gap` or more false in a row, as
// [first, past) pairs.
std::vector<std::pair<int, int>> Runs(const std::vector<bool>& marks, int gap) {
    std::vector<std::pair<int, int>> runs;
    int start = -1, last = -1;
    for (int i = 0; i < int(marks.size()); i++) {
        if (!marks[i]) continue;
        // With gap 2, marks 1 1 0 1 0 0 1 give [0, 4) and [6, 7): the single false at 2 is
        // bridged, the two at 4 and 5 split.
        if (start >= 0 && i - last - 1 >= gap) {
            runs.push_back({start, last + 1});
            start = -1;
        }
        if (start < 0) start = i;
        last = i;
    }
    if (start >= 0) runs.push_back({start, last + 1});
    return runs;
}

// Weights of 3, 6 and 1 tenths keep the result within 0-255: white gives 255, pure green 153.
int Brightness(uint32_t p) { return int((((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10); }

}  // namespace

std::vector<PixelBox> InkLines(const Shot& s, PixelBox b, const InkTest& ink, int gap) {
    b = Clip(s, b);
    // Clipping can leave a negative height, which as a size_t would ask for a huge vector; hence
    // the max with 0.
    std::vector<bool> rows(size_t(std::max(b.h(), 0)));
    for (int y = b.y0; y < b.y1; y++)
        for (int x = b.x0; x < b.x1 && !rows[y - b.y0]; x++) rows[y - b.y0] = ink(s.at(x, y));
    std::vector<PixelBox> lines;
    for (auto [a, z] : Runs(rows, gap)) {
        // Runs gives rows counted from the top of `b`. InkBounds turns them into shot coordinates
        // and also trims the line's left and right to its ink.
        PixelBox line = InkBounds(s, {b.x0, b.y0 + a, b.x1, b.y0 + z}, ink);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::vector<PixelBox> InkWords(const Shot& s, PixelBox line, const InkTest& ink, int space) {
    line = Clip(s, line);
    std::vector<bool> cols(size_t(std::max(line.w(), 0)));
    for (int x = line.x0; x < line.x1; x++)
        for (int y = line.y0; y < line.y1 && !cols[x - line.x0]; y++) cols[x - line.x0] = ink(s.at(x, y));
    std::vector<PixelBox> words;
    // Words keep the full height of the line; only their left and right sides follow the ink.
    for (auto [a, z] : Runs(cols, space)) words.push_back({line.x0 + a, line.y0, line.x0 + z, line.y1});
    return words;
}

int TextLine::Words() const {
    std::istringstream in(text);
    std::string w;
    int n = 0;
    while (in >> w) n++;
    return n;
}

int TextLine::Glyphs() const {
    return int(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
}

// Gives one part more than there are breaks, so adjacent or trailing breaks yield empty parts and
// an empty text yields one.
static std::vector<std::string> SplitAt(const std::string& text, char breakByte) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(breakByte, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

std::vector<TextLine> PageLines(const std::string& text, int page, int perPage, char breakByte) {
    const std::vector<std::string> all = SplitAt(text, breakByte);
    std::vector<TextLine> lines;
    // The last page may be short, and a page past the end gives no lines.
    for (int i = page * perPage; i < int(all.size()) && i < (page + 1) * perPage; i++) lines.push_back({all[i]});
    return lines;
}

int PageCount(const std::string& text, int perPage, char breakByte) {
    // Rounds up: 4 lines at 3 a page give (4 + 2) / 3 = 2 pages. An empty text still counts as one
    // line, so as one page.
    return (int(SplitAt(text, breakByte).size()) + perPage - 1) / perPage;
}

std::string LinesInked(const Shot& s, PixelBox b, const InkTest& ink, const std::vector<TextLine>& lines, int perGlyph,
                       int space) {
    std::ostringstream why;
    const std::vector<PixelBox> found = InkLines(s, b, ink);
    // The counts must agree before the loop below may pair ink line i with text line i, top to
    // bottom.
    if (found.size() != lines.size()) {
        why << found.size() << " lines of ink in " << Describe(b) << ", " << lines.size() << " laid out";
        return why.str();
    }
    for (size_t i = 0; i < lines.size(); i++) {
        const int words = int(InkWords(s, found[i], ink, space).size());
        const long pixels = InkIn(s, found[i], ink);
        // The ink is judged over the whole line: 5 glyphs at 4 pixels each need 20, however they
        // are spread. The first line that fails ends the check.
        if (words != lines[i].Words() || pixels < long(perGlyph) * lines[i].Glyphs()) {
            why << "line " << i << " \"" << lines[i].text << "\" at " << Describe(found[i]) << ": " << words
                << " words of ink (" << lines[i].Words() << " laid out), " << pixels << " ink pixels for "
                << lines[i].Glyphs() << " glyphs";
            return why.str();
        }
    }
    return "";
}

double LowContrastShare(const Shot& s, PixelBox b, const InkTest& ink, int least) {
    b = Clip(s, b);
    long low = 0, n = 0;
    for (int y = b.y0; y < b.y1; y++)
        for (int x = b.x0; x < b.x1; x++) {
            if (!ink(s.at(x, y))) continue;
            // Each side of an ink pixel is counted by itself, so a lone pixel adds up to 4 to n.
            // Neighbours are looked up in the whole shot, not just in `b`, so ink at the rim of
            // the box is still measured against what lies beyond it.
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= s.w || ny >= s.h || ink(s.at(nx, ny))) continue;
                low += abs(Brightness(s.at(x, y)) - Brightness(s.at(nx, ny))) < least;
                n++;
            }
        }
    return n ? double(low) / double(n) : -1;
}

std::string CutByEdge(const PixelBox& box, const PixelBox& picture) {
    std::string why;
    // Touching counts as cut: a box that starts at the picture's own x0 has no pixel to spare
    // there. All the edges it runs to are named, in this order.
    const struct {
        bool cut;
        const char* edge;
    } edges[] = {{box.x0 <= picture.x0, " left"},
                 {box.y0 <= picture.y0, " top"},
                 {box.x1 >= picture.x1, " right"},
                 {box.y1 >= picture.y1, " bottom"}};
    for (const auto& e : edges)
        if (e.cut) why += e.edge;
    return why.empty() ? why : "the box at " + Describe(box) + " runs to the" + why + " edge of " + Describe(picture);
}

long PixelsOf(const Shot& s, PixelBox b, const std::vector<uint32_t>& colours) {
    // The set makes a colour listed twice count once. Pixels are masked to 24 bits before the
    // lookup, so the colours must have a zero top byte to match.
    const std::set<uint32_t> want(colours.begin(), colours.end());
    b = Clip(s, b);
    long n = 0;
    for (int y = b.y0; y < b.y1; y++)
        for (int x = b.x0; x < b.x1; x++) n += want.count(s.at(x, y) & 0xFFFFFF);
    return n;
}

std::vector<uint32_t> ColoursOnlyIn(const Shot& s, PixelBox b, int least) {
    b = Clip(s, b);
    std::map<uint32_t, int> inside;
    std::set<uint32_t> outside;
    // The whole shot is scanned, since a single pixel of a colour outside `b` is enough to rule
    // that colour out.
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) {
            const uint32_t c = s.at(x, y) & 0xFFFFFF;
            if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1)
                inside[c]++;
            else
                outside.insert(c);
        }
    std::vector<uint32_t> own;
    // The map is sorted, so the colours come back in ascending order.
    for (auto [c, n] : inside)
        if (n >= least && !outside.count(c)) own.push_back(c);
    return own;
}

InkTest BrighterThan(int level) {
    return [level](uint32_t p) { return Brightness(p) > level; };
}

uint32_t Shown(uint16_t c) {
    // Repeats the top bits in the low ones so that full scale stays full: 31 becomes 248 | 7 =
    // 255, and 16 becomes 128 | 4 = 132.
    auto widen = [](uint32_t v) { return v << 3 | v >> 2; };
    // Red sits in the low five bits of `c` but in the high byte of the result, so 0x001F becomes
    // 0xFF0000.
    return widen(c & 31) << 16 | widen(c >> 5 & 31) << 8 | widen(c >> 10 & 31);
}

int HallStairLandings(const Shot& s, PixelBox b) {
    b = Clip(s, b);
    auto at = [&](int x, int y) { return s.at(x, y) & 0xFFFFFF; };
    int found = 0;
    for (int y = b.y0; y + 16 <= b.y1; y++)
        for (int x = b.x0; x + 16 <= b.x1; x++) {
            // The corner and the pixel two in from it set the two colours that the rest of the
            // square must match. The rings at offsets 1 and 14 are not looked at.
            const uint32_t rim = at(x, y), fill = at(x + 2, y + 2);
            // Without this, a flat area of one colour would pass as a landing at every position.
            if (fill == rim) continue;
            bool landing = true;
            for (int i = 0; i < 16 && landing; i++)
                landing = at(x + i, y) == rim && at(x, y + i) == rim && at(x + i, y + 15) == rim &&
                          at(x + 15, y + i) == rim;
            for (int j = 2; j < 14 && landing; j++)
                for (int i = 2; i < 14 && landing; i++) landing = at(x + i, y + j) == fill;
            found += landing;
        }
    return found;
}

PixelBox PictureBox(const Shot& s, PixelBox game) {
    // In a 320 x 180 shot the picture starts at (40, 10), so the game's (0, 0)-(240, 160) becomes
    // (40, 10)-(280, 170).
    const int dx = (s.w - 240) / 2, dy = (s.h - 160) / 2;
    return Clip(s, {game.x0 + dx, game.y0 + dy, game.x1 + dx, game.y1 + dy});
}

long PictureChanges(const Shot& a, const Shot& b, PixelBox game) {
    // -1 sets shots that can't be compared apart from 0, no change. Equal sizes also let one box
    // serve both shots.
    if (a.w != b.w || a.h != b.h) return -1;
    const PixelBox box = PictureBox(a, game);
    long n = 0;
    for (int y = box.y0; y < box.y1; y++)
        for (int x = box.x0; x < box.x1; x++) n += a.at(x, y) != b.at(x, y);
    return n;
}

PixelBox SolidSquareOf(const Shot& s, PixelBox b, uint32_t colour, int side) {
    b = Clip(s, b);
    for (int y = b.y0; y + side <= b.y1; y++)
        for (int x = b.x0; x + side <= b.x1; x++) {
            // A cheap test of the corner spares the full count at most positions. The scan goes
            // row by row, so the topmost square wins, then the leftmost.
            if ((s.at(x, y) & 0xFFFFFF) != colour) continue;
            if (PixelsOf(s, {x, y, x + side, y + side}, {colour}) == long(side) * side)
                return {x, y, x + side, y + side};
        }
    return {};
}
