/*
 * Writes a synthetic cartridge to a temporary folder, runs the game on it as a child process
 * steered through environment variables, and reads back what the run left behind. The string
 * builders make the key and shot schedules that Run passes on; After and ModeFrame pick values out
 * of the log text, and the shot helpers compare pictures or look for text in them.
 */
#include "field_run.h"

#include <cstdio>
#include <set>

#include "btl_cart.h"
#include "btl_run.h"
#include "door_cart.h"
#include "field_cart.h"
#include "fld_player_cart.h"
#include "floor_fixture.h"
#include "hall_cart.h"
#include "menu_cart.h"
#include "menus2_cart.h"
#include "world_cart.h"
#include "pipwick_cart.h"
#include "msg/text.h"

Shot ReadShot(const std::string& dir, int frame) {
    char name[32];
    // The frame number is padded to five digits: frame 42 is read from shot_00042.bmp.
    snprintf(name, sizeof name, "/shot_%05d.bmp", frame);
    Shot s;
    s.px = LoadShot(dir + name, &s.w, &s.h);
    return s;
}

size_t DistinctColours(const Shot& s, int x0, int x1) {
    std::set<uint32_t> c;
    for (int y = 0; y < s.h; y++)
        for (int x = x0; x < x1; x++) c.insert(s.at(x, y));
    return c.size();
}

// Pixels that differ between two shots when the second is moved by (dx, dy).
long Differences(const Shot& a, const Shot& b, int dx, int dy) {
    long n = 0;
    // The two-pixel margin keeps the shifted read inside `b` for shifts up to 2, given that `b` is
    // at least as large as `a`.
    for (int y = 2; y < a.h - 2; y++)
        for (int x = 2; x < a.w - 2; x++) n += a.at(x, y) != b.at(x + dx, y + dy);
    return n;
}

long LeastDifferencesWithinAPixel(const Shot& a, const Shot& b) { return LeastDifferencesWithin(a, b, 1); }

long LeastDifferencesWithin(const Shot& a, const Shot& b, int pixels) {
    // -1 marks that no shift has been counted yet; with `pixels` 1 the loops try nine shifts, the
    // unshifted one included.
    long best = -1;
    for (int dx = -pixels; dx <= pixels; dx++)
        for (int dy = -pixels; dy <= pixels; dy++) {
            long n = Differences(a, b, dx, dy);
            if (best < 0 || n < best) best = n;
        }
    return best;
}

std::string UninkedLetters(const Shot& s, const std::string& text, int x, int y, uint32_t face, int wrap) {
    const GlyphWidthTable* widths = PortLatinGlyphWidths();
    std::string blank;
    int pen = 0, row = 0;
    for (char ch : text) {
        const u8 c = u8(ch);
        if (c == TEXT_LINE_BREAK) {
            pen = 0;
            row++;
            continue;
        }
        const int w = widths->widths[c];
        if (c != TEXT_SPACE) {
            bool inked = false;
            // Parts of a cell outside the shot are skipped, so a letter wholly off the picture is
            // reported as uninked.
            for (int cy = y + TEXT_LINE_HEIGHT * row; cy < y + TEXT_LINE_HEIGHT * (row + 1) && !inked; cy++)
                for (int cx = x + pen; cx < x + pen + w && !inked; cx++)
                    inked = cx >= 0 && cy >= 0 && cx < s.w && cy < s.h && (s.at(cx, cy) & 0xFFFFFF) == face;
            if (!inked) blank += ch;
        }
        pen += w;
        // Tested after the advance, so the glyph that crosses the limit stays on its row: with
        // widths of 6 and wrap 20 the pen reaches 24 on the fourth glyph, and the fifth starts the
        // next row.
        if (wrap && pen > wrap) {
            pen = 0;
            row++;
        }
    }
    return blank;
}

uint32_t ShownColour(uint8_t r, uint8_t g, uint8_t b) {
    // Keeps the top five bits and refills the low three from the highest of them: 200 becomes 25,
    // then 200 | 6 = 206, and 255 stays 255.
    auto c = [](uint8_t v) { return uint32_t((v >> 3) << 3 | (v >> 3) >> 2); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

std::string APresses(int first, int last) {
    std::string s;
    // `last` itself is left out: 100 to 120 gives "100:A,110:A,", whereas ShotFrames includes its
    // end.
    for (int f = first; f < last; f += 10) s += std::to_string(f) + ":A,";
    return s;
}

void FieldRun::SetUp() {
    SyntheticCart cart = MakeBattleCart();  // as make_test_cart writes it
    PutFieldCart(cart);
    PutFloorRecords(cart);
    PutFldPlayerAnims(cart);
    PutFieldSprites(cart);
    PutDoorCart(cart);
    PutHallRecords(cart);
    PutFieldMenuScreensArt(cart);
    PutMenus2Art(cart);
    PutWorldTowerArt(cart);
    PutPipwickArt(cart);
    // A failed write here is fatal, so the test body does not run without its cartridge.
    ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
}

ChildResult FieldRun::Run(const std::string& window, const std::string& modes, const std::string& keys,
                          const std::string& shots, int quit, const std::map<std::string, std::string>& env) {
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.args.push_back("--rom");
    o.args.push_back(dir.File("baserom.gba"));
    o.env["TAVRO_WINDOW"] = window;
    o.env["TAVRO_TRACE_FIELD"] = "1";
    o.env["TAVRO_MODE"] = modes;
    // The key list may end in a comma, as APresses leaves it; the "0" closes it.
    o.env["TAVRO_KEYS"] = keys + "0";
    o.env["TAVRO_SHOTS"] = shots;
    o.env["TAVRO_QUIT"] = std::to_string(quit);
    // Applied last, so a caller's entry replaces a setting of the same name made above.
    for (const auto& [k, v] : env) o.env[k] = v;
    o.timeoutSeconds = 120;
    return RunChild(TavroPath(), o);
}

std::string After(const std::string& log, const std::string& prefix) {
    size_t at = log.find(prefix);
    if (at == std::string::npos) return "";
    at += prefix.size();
    // Without a closing parenthesis the rest of the log is returned.
    return log.substr(at, log.find(')', at) - at);
}

int ModeFrame(const std::string& log, const std::string& mode, int n) {
    size_t at = 0;
    for (;; at++) {
        // The leading " mode " and the line end make the whole name match, so a mode whose name
        // merely begins the same is passed over.
        at = log.find(" mode " + mode + "\n", at);
        if (at == std::string::npos) return -1;
        size_t line = log.rfind('\n', at);
        line = line == std::string::npos ? 0 : line + 1;
        unsigned frame = 0;
        // Lines that are not harness frame lines are skipped without counting towards `n`.
        if (sscanf(log.c_str() + line, "harness: frame %u", &frame) != 1) continue;
        if (n-- == 0) return int(frame);
    }
}

std::string ShotFrames(int first, int last, int step) {
    std::string s;
    for (int f = first; f <= last; f += step) s += std::to_string(f) + ",";
    return s;
}
