// The redrawn text of a full three-line dialogue page into a 1920x1080
// output with SDL's software renderer, glyphs already cached.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <vector>

#include "hd/hd_text.h"
#include "hd/hd_text_internal.h"
#include "port/game.h"

static const bool sGameSet = (PortSetGame(&gPortGame), true);

// The records the game's layout would give: one per visible glyph, each at
// the previous glyph's x plus its game advance.
static std::vector<PortTextGlyph> DialoguePage() {
    static const char* const kLines[3] = {
        "The lanterns of Velmark burn low tonight,",
        "and every echo in the ledger answers you.",
        "Will you turn the page, or close the book?",
    };
    std::vector<PortTextGlyph> out;
    for (int line = 0; line < 3; line++) {
        int x = 12;
        for (const char* c = kLines[line]; *c; c++) {
            if (*c != ' ') {
                PortTextGlyph g = {};
                g.x = x;
                g.y = 112 + 14 * line;
                g.code = uint8_t(*c);
                g.face = 0xF8F8F8;
                g.shadow = 0x404040;
                out.push_back(g);
            }
            x += HdGameAdvance(uint8_t(*c));
        }
    }
    return out;
}

static void BM_HdTextDialoguePage(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
        state.SkipWithError("no software renderer");
        return;
    }
    std::vector<PortTextGlyph> page = DialoguePage();
    const float scale = 1080 / 160.0f, ox = (1920 - 240 * scale) / 2, oy = 0;
    HdTextDrawList(r, 0, page.data(), int(page.size()), ox, oy, scale);  // warm the cache
    for (auto _ : state) HdTextDrawList(r, 0, page.data(), int(page.size()), ox, oy, scale);
    state.counters["glyphs"] = double(page.size());
    PortHdTextReset();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_HdTextDialoguePage)->Unit(benchmark::kMicrosecond);
