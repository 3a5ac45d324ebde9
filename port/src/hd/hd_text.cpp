// Redrawn text: lays out the frame's captured glyphs with the outline fonts
// and draws each twice, shadow then face. Flowing text keeps the game's
// line breaks and word gaps but its own letter spacing; subtitles are centred
// on the game's line; small text sits in its 8-pixel cells.
#include "hd/hd_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "frame/dev_switches.h"
#include "hd/hd_text_internal.h"
#include "port/config.h"
#include "port/frame.h"
#include "port/port.h"
#include "port/ppu.h"

namespace {

// Bounds the record copy, each style's list and the pending queue alike. A record yields at most
// one pending glyph and one run number, so 256 is also the spacing between the run numbers of the
// three styles.
constexpr int MAX_GLYPHS = 256;
constexpr int MAX_DIGITS = 128;
constexpr int JP_CELL = 10;         // game pixels of a Japanese cell
constexpr int SUBTITLE_DASH = 151;  // subtitles store the game's glyph 25 as the em dash
constexpr int GAME_DASH = 25;

PortTextGlyph sRecords[MAX_GLYPHS];
// Points into sRecords, so the records must stay put and in order until all three styles are
// drawn.
const PortTextGlyph* sLists[PORT_TEXT_STYLE_COUNT][MAX_GLYPHS];
int sListCount[PORT_TEXT_STYLE_COUNT];

// Glyphs laid out but not drawn yet; drawn before another font is asked
// for, since that may replace the font these come from.
struct Pending {
    HdGlyph* g;
    float x, y;  // pen position and baseline
    int code, run;
    uint32_t face, shadow;
    uint8_t alpha;
};
Pending sPending[MAX_GLYPHS];
int sPendingCount;
// Holds for one Flush only: DrawSmall sets it for a single glyph and Flush clears it.
bool sClip;
SDL_Rect sClipRect;

// Optional log of the faces drawn, for HdTextRecord's caller. Flush reads the count whenever the
// output is set, so a non-null output needs a non-null count.
HdPlacement* sRecordOut;
int sRecordMax;
int* sRecordCount;

struct Layout {
    SDL_Renderer* r;
    float originX, originY, scale;
    int shadowOffset;
    // The game's space width in game pixels; never 0, since Blanks divides by it.
    int gameSpace;  // S
};

// The pen is kept unrounded, so fractions add up along a line and are rounded only in Dest. A semi
// of 0 means opaque and is stored as alpha 255.
void Push(HdGlyph* g, float x, float y, const PortTextGlyph& rec, int run) {
    if (sPendingCount >= MAX_GLYPHS) return;
    sPending[sPendingCount++] = {g, x, y, rec.code, run, rec.face, rec.shadow, uint8_t(rec.semi ? rec.semi : 255)};
}

SDL_Rect Dest(const Pending& p, int offset) {
    // Rounds the pen to the nearest whole pixel before adding the glyph's bearings, so the bitmap
    // is copied 1:1. The top bearing counts upwards from the baseline and is therefore subtracted.
    return {int(std::floor(p.x + 0.5f)) + p.g->left + offset, int(std::floor(p.y + 0.5f)) - p.g->top + offset, p.g->w,
            p.g->h};
}

// DrawGlyph: in the colour, given the alpha.
void DrawGlyph(SDL_Renderer* r, const Pending& p, uint32_t colour, int offset) {
    SDL_Texture* tex = HdGlyphTinted(r, p.g, colour);
    if (!tex) return;
    SDL_Rect dst = Dest(p, offset);
    // Set on every draw because records with the same character share one cached texture, which
    // still carries the last alpha.
    SDL_SetTextureAlphaMod(tex, p.alpha);
    SDL_RenderCopy(r, tex, nullptr, &dst);
}

// Draws the pending glyphs run by run: a run's shadows, then its faces.
void Flush(const Layout& L) {
    if (sClip) SDL_RenderSetClipRect(L.r, &sClipRect);
    for (int start = 0; start < sPendingCount;) {
        int end = start;
        while (end < sPendingCount && sPending[end].run == sPending[start].run) end++;
        // With all shadows of a run down first, no letter's shadow darkens the face of its
        // neighbour in that run.
        for (int i = start; i < end; i++) DrawGlyph(L.r, sPending[i], sPending[i].shadow, L.shadowOffset);
        for (int i = start; i < end; i++) {
            DrawGlyph(L.r, sPending[i], sPending[i].face, 0);
            // Blanks are recorded too, though they draw nothing. Entries past the maximum are
            // dropped silently.
            if (sRecordOut && *sRecordCount < sRecordMax)
                sRecordOut[(*sRecordCount)++] = {Dest(sPending[i], 0), sPending[i].code,   sPending[i].run,
                                                 sPending[i].face,     sPending[i].shadow, sPending[i].alpha};
        }
        start = end;
    }
    if (sClip) SDL_RenderSetClipRect(L.r, nullptr);
    sClip = false;
    sPendingCount = 0;
}

bool IsJp(const PortTextGlyph& g) { return g.code >= 256; }

// The game's end of a record: its x plus the game's advance of its code.
int GameEnd(const PortTextGlyph& g) {
    if (IsJp(g)) return g.x + JP_CELL;
    // Code 151 has to be looked up as the game's own glyph 25, or the gap after a subtitle dash
    // would be measured from the wrong width.
    return g.x + HdGameAdvance(g.code == SUBTITLE_DASH ? GAME_DASH : g.code);
}

// Outline blanks standing for a game gap of `gap` pixels.
int Blanks(int gap, int space) { return std::max(1, (gap + space / 2) / space); }

// The pen's x for a Japanese record centred in its cell starting at cellX.
float JpPen(const Layout& L, float cellX, const HdGlyph* g) { return cellX + (JP_CELL * L.scale - g->advance) / 2; }

// Walks the sorted records as runs of touching letters. Within a line the pen advances by the
// outline font's widths, and the game's positions serve only to start lines and to size the gaps
// between runs.
void DrawFlowing(const Layout& L, int run0) {
    int n = sListCount[PORT_TEXT_FLOWING];
    if (n == 0) return;
    HdFont* font = HdFontForScale(L.scale, PORT_TEXT_FLOWING);
    if (!font) return;
    const PortTextGlyph* const* list = sLists[PORT_TEXT_FLOWING];
    int spaceAdvance = HdGlyphLatin(L.r, font, ' ')->advance;
    int run = run0;
    bool havePrev = false;
    int prevY = 0, prevEnd = 0;
    float pen = 0;
    for (int i = 0; i < n;) {
        const PortTextGlyph& first = *list[i];
        float baseline = (first.y + 11) * L.scale + L.originY;
        if (IsJp(first)) {
            HdGlyph* g = HdGlyphJp(L.r, font, first.code);
            Push(g, JpPen(L, first.x * L.scale + L.originX, g), baseline, first, run++);
            // Latin text after a Japanese cell starts again at its own game x, since the pen did
            // not follow the cell.
            havePrev = false;
            i++;
            continue;
        }
        int end = i + 1;
        // A letter joins the run only if it starts exactly where the game's previous one ended:
        // after one at x 40 with advance 6, a letter at 46 joins and one at 50 begins a new run.
        while (end < n && !IsJp(*list[end]) && list[end]->y == first.y && list[end]->x == GameEnd(*list[end - 1]))
            end++;
        float start = first.x * L.scale + L.originX;
        if (!havePrev || prevY != first.y) {
            pen = start;
        } else {
            int gap = first.x - prevEnd;
            // A gap wider than two spaces is taken as deliberate placement, so the run keeps the
            // game's x, or follows one blank later if the outline text already reaches past it.
            // With a space of 4, a gap of 9 is placed this way and a gap of 8 becomes two blanks.
            if (gap > 2 * L.gameSpace)
                pen = std::max(start, pen + spaceAdvance);
            else
                pen += Blanks(gap, L.gameSpace) * spaceAdvance;
        }
        for (int k = i; k < end; k++) {
            HdGlyph* g = HdGlyphLatin(L.r, font, list[k]->code);
            Push(g, pen, baseline, *list[k], run);
            pen += g->advance;
        }
        run++;
        havePrev = true;
        prevY = first.y;
        // Kept in game pixels, unlike the pen, because the next gap is measured between game
        // positions.
        prevEnd = GameEnd(*list[end - 1]);
        i = end;
    }
    Flush(L);
}

// Walks one subtitle line, measuring (draw false) or drawing; returns the
// outline width.
float SubtitleLine(const Layout& L, HdFont* font, int spaceAdvance, int from, int to, float pen, bool draw, int* run) {
    const PortTextGlyph* const* list = sLists[PORT_TEXT_SUBTITLE];
    float x = pen;
    for (int k = from; k < to; k++) {
        const PortTextGlyph& rec = *list[k];
        if (k > from) {
            int gap = rec.x - GameEnd(*list[k - 1]);
            // Touching or overlapping letters get no blank here, as Blanks would return at least
            // one.
            if (gap > 0) x += Blanks(gap, L.gameSpace) * spaceAdvance;
        }
        float baseline = (rec.y + 11) * L.scale + L.originY;
        if (IsJp(rec)) {
            HdGlyph* g = HdGlyphJp(L.r, font, rec.code);
            if (draw) Push(g, JpPen(L, x, g), baseline, rec, (*run)++);
            x += JP_CELL * L.scale;
        } else {
            HdGlyph* g = HdGlyphLatin(L.r, font, rec.code);
            if (draw) Push(g, x, baseline, rec, (*run)++);
            x += g->advance;
        }
    }
    return x - pen;
}

void DrawSubtitles(const Layout& L, int run0) {
    int n = sListCount[PORT_TEXT_SUBTITLE];
    if (n == 0) return;
    HdFont* font = HdFontForScale(L.scale, PORT_TEXT_SUBTITLE);
    if (!font) return;
    const PortTextGlyph* const* list = sLists[PORT_TEXT_SUBTITLE];
    int spaceAdvance = HdGlyphLatin(L.r, font, ' ')->advance;
    int run = run0;
    for (int i = 0; i < n;) {
        int end = i + 1;
        while (end < n && list[end]->y == list[i]->y) end++;
        float width = SubtitleLine(L, font, spaceAdvance, i, end, 0, false, &run);
        // The sort puts the line's leftmost record first and its rightmost last. A line from 100
        // to 221 has its centre at 160.5; at scale 3 and origin 0 that is 481.5, so a 300-pixel
        // outline line starts at 331.5.
        float centre = (list[i]->x + GameEnd(*list[end - 1])) / 2.0f;
        float pen = centre * L.scale + L.originX - width / 2;
        SubtitleLine(L, font, spaceAdvance, i, end, pen, true, &run);
        i = end;
    }
    Flush(L);
}

void DrawSmall(const Layout& L, int run0) {
    int n = sListCount[PORT_TEXT_SMALL];
    const PortTextGlyph* const* list = sLists[PORT_TEXT_SMALL];
    for (int i = 0; i < n; i++) {
        const PortTextGlyph& rec = *list[i];
        // A font's capital is 7 times the scale it is asked for, so dividing by 7 yields the
        // record's own cap height: cap 5 at scale 4 asks for 2.86 and gets 20 pixels. A cap of 0
        // stands for 5.
        float capScale = (rec.cap ? rec.cap : 5) / 7.0f * L.scale;
        HdFont* font = HdFontForScale(capScale, PORT_TEXT_SMALL);
        if (!font) return;  // the rest of the small text is skipped
        HdGlyph* g = IsJp(rec) ? HdGlyphJp(L.r, font, rec.code) : HdGlyphLatin(L.r, font, rec.code);
        float x = rec.x * L.scale + L.originX + (8 * L.scale - g->advance) / 2;
        float baseline = (rec.y + (rec.base ? rec.base : 7)) * L.scale + L.originY;
        Push(g, x, baseline, rec, run0 + i);
        // A clip1 of 0 means no clipping. The two clip values are offsets from the record's x, and
        // the edges are rounded outwards so that no partly covered pixel is cut off.
        if (rec.clip1) {
            int x0 = int(std::floor((rec.x + rec.clip0) * L.scale + L.originX));
            int x1 = int(std::ceil((rec.x + rec.clip1) * L.scale + L.originX));
            int y0 = int(std::floor((rec.y - 4) * L.scale + L.originY));
            sClipRect = {x0, y0, x1 - x0, int(std::ceil(16 * L.scale))};
            sClip = true;
        }
        // Flushed per record: the next one may ask for another size and evict this font, and the
        // clip belongs to this glyph alone.
        Flush(L);
    }
}

// CompareGlyphs: by y, then x.
bool Before(const PortTextGlyph& a, const PortTextGlyph& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

}  // namespace

void HdTextDrawList(SDL_Renderer* r, int layer, const PortTextGlyph* glyphs, int n, float originX, float originY,
                    float scale) {
    if (!r || !glyphs || n <= 0 || !(scale > 0)) return;
    // Excess glyphs are cut off before sorting, so those kept are the first in the caller's order.
    n = std::min(n, MAX_GLYPHS);
    std::copy(glyphs, glyphs + n, sRecords);
    std::sort(sRecords, sRecords + n, Before);
    for (int& c : sListCount) c = 0;
    for (int i = 0; i < n; i++) {
        // An unknown style is drawn as flowing text.
        int style = sRecords[i].style < PORT_TEXT_STYLE_COUNT ? int(sRecords[i].style) : int(PORT_TEXT_FLOWING);
        sLists[style][sListCount[style]++] = &sRecords[i];
    }
    if (PortFrameListed(getenv("TAVRO_HD_TEXT_TRACE"), PortFrameCount()))
        PortLog("hd-text: frame=%u layer=%d flowing=%d subtitles=%d small=%d", PortFrameCount(), layer, sListCount[0],
                sListCount[1], sListCount[2]);
    int space = HdGameAdvance(' ');
    // The shadow lies half a game pixel away, rounded down but at least 1: scale 5 gives 2, scale
    // 1 gives 1.
    Layout L = {r, originX, originY, scale, std::max(1, int(std::floor(scale / 2))), space ? space : 1};
    sPendingCount = 0;
    DrawFlowing(L, 0);
    DrawSubtitles(L, MAX_GLYPHS);
    DrawSmall(L, 2 * MAX_GLYPHS);
}

// The count is reset only here, so placements from later draws pile up until the next call. A null
// output stops recording.
void HdTextRecord(HdPlacement* out, int max, int* count) {
    sRecordOut = out;
    sRecordMax = max;
    sRecordCount = count;
    if (count) *count = 0;
}

void PortHdTextDraw(SDL_Renderer* r, int layer, float originX, float originY, float scale) {
    // The font check comes last because its first call may load fonts, which is needless when the
    // text is switched off.
    if (!(scale > 0) || !gPortConfig.hdText || !PortHdTextUsable()) return;
    static PortTextGlyph glyphs[MAX_GLYPHS];
    int n = PortPpuTextGlyphs(glyphs, MAX_GLYPHS, layer);
    if (n > 0) HdTextDrawList(r, layer, glyphs, n, originX, originY, scale);
}

void PortHdTextHudDigits(SDL_Renderer* r, float originX, float originY, float scale) {
    if (!r || !gPortConfig.hdHud) return;
    static PortHudDigit digits[MAX_DIGITS];
    int n = PortPpuHudDigits(digits, MAX_DIGITS);
    if (n <= 0) return;
    // One large glyph, sampled down into each HUD pixel.
    HdFont* font = HdFontForScale(8, PORT_TEXT_SMALL);
    if (!font) return;
    SDL_RendererInfo info;
    bool software = SDL_GetRendererInfo(r, &info) == 0 && info.name && strcmp(info.name, "software") == 0;
    bool log = getenv("TAVRO_HDHUDLOG") != nullptr;
    for (int i = 0; i < std::min(n, MAX_DIGITS); i++) {
        const PortHudDigit& d = digits[i];
        HdGlyph* g = HdGlyphLatin(r, font, d.code);
        // Also keeps the divisions by the box size below from dividing by zero.
        if (!g->tex || d.w <= 0 || d.h <= 0) continue;
        if (log) PortLog("HD HUD digit %c: slot %d box %d,%d %dx%d", d.code, d.slot, d.x, d.y, d.w, d.h);
        SDL_SetTextureScaleMode(g->tex, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(g->tex, uint8_t(d.color >> 16), uint8_t(d.color >> 8), uint8_t(d.color));
        SDL_SetTextureAlphaMod(g->tex, 255);
        // The block of glyph pixels behind one HUD pixel: a glyph 42 wide in a box of 8 gives
        // blocks of 5, and column 3 starts at 3 * 42 / 8 = 15. At least 1, so a glyph smaller than
        // its box still has a source.
        int sw = std::max(1, g->w / d.w), sh = std::max(1, g->h / d.h);
        for (int py = 0; py < d.h; py++)
            for (int px = 0; px < d.w; px++) {
                // Tested for each HUD pixel, so a digit that is partly covered in the game's
                // picture is covered in the same places here.
                if (!PortPpuHudDigitVisible(i, d.x + px, d.y + py)) continue;
                SDL_Rect src = {px * g->w / d.w, py * g->h / d.h, sw, sh};
                SDL_FRect dst = {originX + (d.x + px) * scale, originY + (d.y + py) * scale, scale, scale};
                SDL_RenderCopyF(r, g->tex, &src, &dst);
            }
        // The texture is shared with small text of this size, whose drawing sets neither scale
        // mode nor colour, so both must be put back.
        SDL_SetTextureScaleMode(g->tex, SDL_ScaleModeNearest);
        SDL_SetTextureColorMod(g->tex, 255, 255, 255);  // the white texture serves white text too
    }
}
