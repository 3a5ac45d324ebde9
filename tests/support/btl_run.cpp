/*
 * Prepares runs of the whole game as a child process and judges what they leave behind.
 * BattleRunOptions passes the battle, keys and quit frame through environment variables, and
 * KeyPresses builds pieces for the key script. The log helpers search the captured text by plain
 * substring, and the screenshot helpers all read their pixels through LoadShot, whose empty result
 * they turn into 0 or -1.
 */
#include "btl_run.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <set>

ChildOptions BattleRunOptions(const std::string& dataDir, const std::string& entry, const std::string& keys,
                              int quitFrame) {
    ChildOptions o = HeadlessGameOptions(dataDir);
    if (!entry.empty()) o.env["TAVRO_BATTLE"] = entry;
    o.env["TAVRO_TRACE_BATTLE"] = "1";
    // Avoids a doubled comma before the closing 0: "10:A" and "10:A," both become "10:A,0".
    if (!keys.empty()) o.env["TAVRO_KEYS"] = keys + (keys.back() == ',' ? "0" : ",0");
    o.env["TAVRO_QUIT"] = std::to_string(quitFrame);
    o.timeoutSeconds = 90;
    return o;
}

std::function<bool(const std::string&)> UntilBackInLauncher(int battle, std::function<bool(const std::string&)> ready) {
    // The newline closes the number, so battle 1 does not match the line of battle 12.
    const std::string start = "mode: mode_battle arg " + std::to_string(battle) + "\n";
    // The strings and the check are captured by value because the returned function outlives this
    // call. The launcher line is searched from the battle's start onward, so the launcher's
    // appearance before the battle does not count.
    return [start, ready](const std::string& log) {
        const size_t at = log.find(start);
        return at != std::string::npos && log.find("mode: mode_chkbtl", at) != std::string::npos &&
               (!ready || ready(log));
    };
}

int LastLoggedFrame(const std::string& log) {
    const size_t at = log.rfind("frame ");
    // The 6 skips "frame " itself; atoi then stops at the first character after the digits.
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + 6);
}

// Presses from 10 to 20 with step 5, key "A" and hold 2 give ",10-12:A,15-17:A,20-22:A"; without
// hold the first is ",10:A". The step must be positive, or the loop does not advance.
std::string KeyPresses(int first, int last, int step, const std::string& key, int hold) {
    std::string s;
    for (int f = first; f <= last; f += step)
        s += "," + std::to_string(f) + (hold > 0 ? "-" + std::to_string(f + hold) : "") + ":" + key;
    return s;
}

void ExpectCleanExit(const ChildResult& r) {
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
}

bool HasInOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = log.find(line, at);
        if (found == std::string::npos) return false;
        // Continuing behind the match means that a line listed twice must also occur twice in the
        // log.
        at = found + line.size();
    }
    return true;
}

void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\n" << log;
        if (found != std::string::npos) at = found + line.size();
    }
}

void ExpectNoErrorLine(const std::string& log, std::initializer_list<const char*> more) {
    // The match is case-sensitive and finds the words anywhere, also inside longer ones such as
    // "errors".
    for (const char* bad : {"FATAL", "error", "could not", "no memory"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
    for (const char* bad : more) EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
}

// The width and height are written only on success, so callers set them to 0 beforehand.
std::vector<uint32_t> LoadShot(const std::string& path, int* w, int* h) {
    std::vector<uint32_t> px;
    SDL_Surface* s = SDL_LoadBMP(path.c_str());
    if (!s) return px;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(s);
    if (!rgb) return px;
    *w = rgb->w;
    *h = rgb->h;
    px.resize(size_t(rgb->w) * rgb->h);
    // Copied row by row because the surface's pitch may be larger than four bytes per pixel times
    // the width.
    for (int y = 0; y < rgb->h; y++)
        memcpy(&px[size_t(y) * rgb->w], static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch, 4 * size_t(rgb->w));
    SDL_FreeSurface(rgb);
    return px;
}

size_t ColoursIn(const std::string& path) {
    int w = 0, h = 0;
    std::set<uint32_t> colours;
    // The top byte of XRGB carries no colour, so it is masked off before comparing.
    for (uint32_t p : LoadShot(path, &w, &h)) colours.insert(p & 0xFFFFFF);
    return colours.size();
}

long CountShotPixels(const std::string& path, const std::function<bool(uint32_t r, uint32_t g, uint32_t b)>& match,
                     std::optional<ShotRegion> region) {
    int w = 0, h = 0;
    const std::vector<uint32_t> px = LoadShot(path, &w, &h);
    if (px.empty()) return -1;
    long n = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // The edges are included: radius 2 covers 5 by 5 pixels, fewer where the square runs
            // over the shot's border.
            if (region && (abs(x - region->x) > region->radius || abs(y - region->y) > region->radius)) continue;
            const uint32_t p = px[size_t(y) * w + x];
            n += match((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    return n;
}

long ShotPixelsDiffering(const std::string& a, const std::string& b) {
    int wa = 0, ha = 0, wb = 0, hb = 0;
    const std::vector<uint32_t> pa = LoadShot(a, &wa, &ha), pb = LoadShot(b, &wb, &hb);
    // Testing the first shot for emptiness is enough: an unreadable second one keeps size 0 by 0
    // and fails the size comparison.
    if (pa.empty() || wa != wb || ha != hb) return -1;
    long n = 0;
    for (size_t i = 0; i < pa.size(); i++) n += (pa[i] & 0xFFFFFF) != (pb[i] & 0xFFFFFF);
    return n;
}

long CountShotColour(const std::string& path, uint16_t c, std::optional<ShotRegion> region) {
    // Scales a 5-bit channel to 8 bits: 16 becomes 131, so 119 to 143 match, and 31 becomes 255.
    auto near = [](uint32_t five, uint32_t eight) { return std::abs(int(five * 255 / 31) - int(eight)) <= 12; };
    return CountShotPixels(
        path,
        [&](uint32_t r, uint32_t g, uint32_t b) {
            return near(c & 31, r) && near((c >> 5) & 31, g) && near((c >> 10) & 31, b);
        },
        region);
}
