// The fatal message in a small window of its own, for desktops where SDL
// cannot show a message box: the text in a system font, until a key, a click
// or the window's close button.
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/dev_switches.h"
#include "system/font_match.h"
#include "system/startup.h"

namespace {

// Sizes are in pixels and colours are 0xAARRGGBB, matching the ARGB8888 surface made from the
// canvas. The text column is 560 - 2 * 20 = 520 wide.
constexpr int kWidth = 560;
constexpr int kMargin = 20;
constexpr int kFontPx = 15;
constexpr int kLineStep = 21;
constexpr int kMaxLines = 30;
constexpr uint32_t kPaper = 0xFFF4F1EA;
constexpr uint32_t kInk = 0xFF202020;
constexpr uint32_t kGrey = 0xFF707070;
constexpr uint32_t kBand = 0xFFB03A2E;

// A system sans face through fontconfig; null when there is none.
FT_Face OpenSans(FT_Library lib) {
    if (!FcInit()) return nullptr;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pat) return nullptr;
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    std::string file;
    int index = 0;
    FT_Face face = nullptr;
    if (PortFontMatchFile(pat, &file, &index) && FT_New_Face(lib, file.c_str(), index, &face) != 0) face = nullptr;
    // A face that cannot take the size is closed here, so the caller gets either a usable face or
    // null.
    if (face && FT_Set_Pixel_Sizes(face, 0, kFontPx) != 0) {
        FT_Done_Face(face);
        face = nullptr;
    }
    return face;
}

// Reads one UTF-8 character and moves s past it: C3 A9 gives 3 << 6 | 0x29 = 0xE9. The tests for a
// zero byte keep a sequence cut off by the end of the text from carrying s beyond the terminator.
// A stray continuation byte is returned as it stands.
uint32_t NextCodePoint(const char*& s) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(s);
    if (p[0] < 0xC0 || !p[1]) return s += 1, p[0];
    if (p[0] < 0xE0 || !p[2]) return s += 2, uint32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    if (p[0] < 0xF0 || !p[3]) return s += 3, uint32_t(p[0] & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    return s += 4,
           uint32_t(p[0] & 0x07) << 18 | uint32_t(p[1] & 0x3F) << 12 | uint32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
}

// Rows run from the top without padding, so pixel (x, y) is px[y * w + x].
struct Canvas {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
};

int TextWidth(FT_Face face, const std::string& text) {
    if (!face) return 0;
    int w = 0;
    for (const char* s = text.c_str(); *s;) {
        // The advance is in 1/64 pixel, so 540 counts as 8. A character that fails to load adds
        // nothing here, and DrawLine skips it too.
        if (FT_Load_Char(face, NextCodePoint(s), FT_LOAD_DEFAULT) == 0) w += int(face->glyph->advance.x >> 6);
    }
    return w;
}

void DrawLine(Canvas& c, FT_Face face, const std::string& text, int x, int baseline, uint32_t color) {
    if (!face) return;
    for (const char* s = text.c_str(); *s;) {
        if (FT_Load_Char(face, NextCodePoint(s), FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& b = face->glyph->bitmap;
        // bitmap_top is measured upwards from the baseline while rows count downwards, hence the
        // subtraction.
        int left = x + face->glyph->bitmap_left, top = baseline - face->glyph->bitmap_top;
        for (unsigned r = 0; r < b.rows; r++) {
            for (unsigned col = 0; col < b.width; col++) {
                int px = left + int(col), py = top + int(r);
                // Clipping is done per pixel, since a word too long for the column can run past
                // the right edge.
                if (px < 0 || py < 0 || px >= c.w || py >= c.h) continue;
                unsigned a = b.buffer[r * unsigned(b.pitch) + col];
                uint32_t& d = c.px[size_t(py) * c.w + px];
                uint32_t out = 0xFF000000;
                for (int shift = 0; shift < 24; shift += 8) {
                    unsigned dc = (d >> shift) & 0xFF, sc = (color >> shift) & 0xFF;
                    // Mixes each channel by the glyph's coverage: 0 keeps the canvas, 255 gives
                    // the text colour. At 128, red 0x20 over 0xF4 becomes (32 * 128 + 244 * 127) /
                    // 255 = 137.
                    out |= ((sc * a + dc * (255 - a)) / 255) << shift;
                }
                d = out;
            }
        }
        x += int(face->glyph->advance.x >> 6);
    }
}

// Breaks the message at its newlines and at blanks to fit the width.
std::vector<std::string> Wrap(FT_Face face, const char* text, int width) {
    std::vector<std::string> lines;
    std::string para;
    // Words join the line as long as it fits. A word wider than the column gets a line to itself,
    // uncut. Without a face TextWidth is 0, so only newlines break the text.
    auto flush = [&](const std::string& p) {
        std::string line;
        size_t i = 0;
        while (i <= p.size()) {
            size_t j = p.find(' ', i);
            if (j == std::string::npos) j = p.size();
            std::string word = p.substr(i, j - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && TextWidth(face, candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = j + 1;
        }
        lines.push_back(line);
    };
    for (const char* s = text;; s++) {
        // The terminator flushes as well, so the last paragraph needs no newline and an empty text
        // still gives one empty line.
        if (*s == '\n' || !*s) {
            flush(para);
            para.clear();
            if (!*s) break;
        } else {
            para += *s;
        }
    }
    // Lines beyond the limit are dropped, which bounds the window height at 6 + 20 + 32 * 21 + 10
    // = 708.
    if (lines.size() > size_t(kMaxLines)) lines.resize(kMaxLines);
    return lines;
}

void Fill(Canvas& c, int y0, int y1, uint32_t color) {
    for (int y = y0; y < y1 && y < c.h; y++)
        for (int x = 0; x < c.w; x++) c.px[size_t(y) * c.w + x] = color;
}

// Desktop drivers only: the others show nothing a person could see, or take
// over a console.
bool DriverShowsWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (strcmp(driver, "x11") == 0 || strcmp(driver, "wayland") == 0 || strcmp(driver, "windows") == 0 ||
                      strcmp(driver, "cocoa") == 0);
}

// A variable set to an empty string counts as unset.
bool Set(const char* name) {
    const char* value = getenv(name);
    return value && value[0];
}

}  // namespace

// Returns false only before a window exists, so the caller knows that nothing was shown, and true
// once the window has come and gone. The text is painted a single time into the canvas, which the
// loop then copies to the window.
bool PortFatalWindow(const char* title, const char* text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (!Set("SDL_VIDEODRIVER") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return false;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    }
    if (!DriverShowsWindows()) return false;

    FT_Library lib = nullptr;
    FT_Face face = FT_Init_FreeType(&lib) == 0 ? OpenSans(lib) : nullptr;
    const char* hint = "Press any key or close this window.";
    std::vector<std::string> lines = Wrap(face, text, kWidth - 2 * kMargin);
    Canvas c;
    c.w = kWidth;
    // Band, margin, the text, two more steps for the gap and the hint, then half a margin: one
    // line gives 6 + 20 + 3 * 21 + 10 = 99.
    c.h = 6 + kMargin + int(lines.size() + 2) * kLineStep + kMargin / 2;
    c.px.assign(size_t(c.w) * c.h, kPaper);
    Fill(c, 0, 6, kBand);
    int baseline = 6 + kMargin + kFontPx;
    for (const std::string& line : lines) {
        DrawLine(c, face, line, kMargin, baseline, kInk);
        baseline += kLineStep;
    }
    DrawLine(c, face, hint, kMargin, baseline + kLineStep, kGrey);
    // The face belongs to the library, so it has to go first.
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);

    // Without a font the window's title still carries the first line.
    std::string caption = std::string(title) + ": " + (lines.empty() ? std::string() : lines[0]);
    SDL_Window* w = SDL_CreateWindow(face ? title : caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     c.w, c.h, 0);
    if (!w) return false;
    // The surface borrows the pixels of c.px instead of copying them, so the canvas must not be
    // resized or destroyed before the surface is freed.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(c.px.data(), c.w, c.h, 32, c.w * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // keys pressed before the fault
    const char* shot = getenv("TAVRO_FATAL_SHOT");
    bool shown = false;
    for (bool done = false; !done;) {
        // Fetched anew on each pass because SDL may replace it; it belongs to the window and is
        // not freed here.
        SDL_Surface* screen = SDL_GetWindowSurface(w);
        if (screen && picture) {
            SDL_BlitSurface(picture, nullptr, screen, nullptr);
            SDL_UpdateWindowSurface(w);
        }
        // The first pass puts the picture up and the second captures it, then leaves without
        // waiting for a key.
        if (shot && shown) {
            // The window's own pixels, once it has been on screen.
            SDL_Surface* s = SDL_GetWindowSurface(w);
            SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            if (argb) {
                PortWriteBmp(shot, static_cast<const uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4);
                SDL_FreeSurface(argb);
            }
            break;
        }
        shown = true;
        SDL_Event e;
        // The timeout brings the loop round to repaint even when no event arrives.
        if (!SDL_WaitEventTimeout(&e, 100)) continue;
        // Key repeats are ignored, so a key held down since before the window opened does not
        // dismiss it.
        done = e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_MOUSEBUTTONDOWN ||
               e.type == SDL_CONTROLLERBUTTONDOWN ||
               (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
    }
    if (picture) SDL_FreeSurface(picture);
    SDL_DestroyWindow(w);
    return true;
}
