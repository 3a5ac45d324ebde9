/*
 * Draws notices into memory with the cartridge's font, keeps the coordinates of their word pixels,
 * and measures how many of these hold the text colour in a window shot. DrawnNotice and
 * DrawnUnsaved return the ink in the drawing's own unscaled coordinates; NoticeShown and
 * UnsavedShown turn those into window places. UnsavedRoom works from the shot alone and derives
 * the scale from where the dark block lies. Both drawing functions go through the program's own
 * notice state, so each uses up or dismisses what it put there before returning.
 */
#include "notice_shot.h"

#include <algorithm>

#include "btl_run.h"
#include "ui/ui.h"

namespace {

// The line's buffer size, and the offset that takes its pixels to their place in the shot.
constexpr int kLineW = 512, kLineH = 14, kAtX = 4, kAtY = 4;
// The words start right of the bar's square and end above its underline.
constexpr int kWordsX = 19, kWordsEndY = 10;
constexpr uint32_t kTextColour = 0x080808;
// The held notices' buffer; their words start right of the block.
constexpr int kUnsavedW = 512, kUnsavedH = 160, kUnsavedWordsX = 19;

}  // namespace

NoticeInk DrawnNotice(const SyntheticCart& cart, const std::string& text) {
    NoticeInk ink;
    cart.LoadIntoRom();
    std::vector<uint32_t> line(size_t(kLineW) * kLineH);
    PortUiNotice(text.c_str());
    PortUiDrawNotice(line.data(), kLineW, kLineH);
    for (int y = 0; y < kWordsEndY; y++)
        for (int x = kWordsX; x < kLineW; x++)
            if ((line[size_t(y) * kLineW + x] & 0xFFFFFF) == kTextColour && line[size_t(y) * kLineW + x] >> 24) {
                ink.xs.push_back(x);
                ink.ys.push_back(y);
            }
    // The loop ends only because drawing runs the notice down; without it the notice would still
    // be up for the next caller.
    while (PortUiDrawNotice(line.data(), kLineW, kLineH) > 0) {
    }
    return ink;
}

double NoticeShown(const std::string& shotPath, const NoticeInk& ink) {
    int w = 0, h = 0;
    std::vector<uint32_t> px = LoadShot(shotPath, &w, &h);
    if (px.empty() || ink.xs.empty()) return -1;
    size_t hit = 0;
    for (size_t i = 0; i < ink.xs.size(); i++) {
        int x = kAtX + ink.xs[i], y = kAtY + ink.ys[i];
        // A place outside the shot counts as a miss and lowers the share. The mask drops the top
        // byte, so alpha plays no part.
        hit += x < w && y < h && (px[size_t(y) * w + x] & 0xFFFFFF) == kTextColour;
    }
    return double(hit) / double(ink.xs.size());
}

NoticeInk DrawnUnsaved(const SyntheticCart& cart, const UnsavedWords& battery, const UnsavedWords& settings,
                       int windowW, int scale) {
    NoticeInk ink;
    cart.LoadIntoRom();
    // Clears notices held from before, which would otherwise be drawn along with these.
    PortUiUnsavedDismiss();
    if (!battery.name.empty()) PortUiUnsavedShow(PORT_UI_UNSAVED_BATTERY, battery.name.c_str(), battery.why.c_str());
    if (!settings.name.empty())
        PortUiUnsavedShow(PORT_UI_UNSAVED_SETTINGS, settings.name.c_str(), settings.why.c_str());
    std::vector<uint32_t> box(size_t(kUnsavedW) * kUnsavedH);
    int used = 0;
    // The room in unscaled pixels: a window 960 wide at scale 4 gives 960 / 4 - 4 = 236. The scale
    // must not be 0.
    const int maxWidth = std::min(kUnsavedW, windowW / scale - 4);
    const int height = PortUiDrawUnsaved(box.data(), kUnsavedW, kUnsavedH, maxWidth, &used);
    PortUiUnsavedDismiss();
    auto inked = [&](int x, int y) { return box[size_t(y) * kUnsavedW + x] == (0xFF000000u | kTextColour); };
    for (int y = 0; y < height; y++) {
        if (inked(kUnsavedWordsX - 4, y)) continue;  // a box's underline: no words left of them
        for (int x = kUnsavedWordsX; x < used; x++)
            if (inked(x, y)) {
                ink.xs.push_back(x);
                ink.ys.push_back(y);
            }
    }
    return ink;
}

double UnsavedShown(const std::string& shotPath, const NoticeInk& ink, int scale) {
    int w = 0, h = 0;
    std::vector<uint32_t> px = LoadShot(shotPath, &w, &h);
    if (px.empty() || ink.xs.empty()) return -1;
    size_t hit = 0;
    for (size_t i = 0; i < ink.xs.size(); i++) {
        // The box starts 2 scaled pixels from the corner, and half a scale more reaches the
        // pixel's middle: at scale 3, ink x 19 gives 3 * 21 + 1 = 64.
        int x = scale * (2 + ink.xs[i]) + scale / 2, y = scale * (2 + ink.ys[i]) + scale / 2;
        hit += x < w && y < h && (px[size_t(y) * w + x] & 0xFFFFFF) == kTextColour;
    }
    return double(hit) / double(ink.xs.size());
}

NoticeRoom UnsavedRoom(const std::string& shotPath) {
    NoticeRoom room;
    int w = 0, h = 0;
    std::vector<uint32_t> px = LoadShot(shotPath, &w, &h);
    if (px.empty()) return room;
    auto dark = [&](int x, int y) { return x < w && y < h && (px[size_t(y) * w + x] & 0xFFFFFF) == kTextColour; };
    // The box's dark block: its top left at 5, 4 of the box's pixels, the
    // box itself 2 of them from the window's corner.
    int top = -1, left = -1;
    // Rows are scanned from the top, so the first dark pixel met is the leftmost of the topmost
    // dark row.
    for (int y = 0; y < std::min(h, 200) && top < 0; y++)
        for (int x = 0; x < std::min(w, 200); x++)
            if (dark(x, y)) {
                top = y, left = x;
                break;
            }
    // At scale k the corner lies at 5k, 4k: left 15 and top 12 give k = 3, while left 16 with top
    // 12 is taken for something else. A top of 0 or -1 (nothing dark) also ends here, so k is at
    // least 1.
    if (top <= 0 || top % 4 || left != top / 4 * 5) return room;
    const int k = top / 4;
    // The box's pixel (bx, by) at the middle of its square in the window.
    auto at = [&](int bx, int by) { return dark(k * (2 + bx) + k / 2, k * (2 + by) + k / 2); };
    int blockEnd = 2;
    while (blockEnd < 160 && at(4, blockEnd + 1)) blockEnd++;
    const int rule = blockEnd - 1;  // the underline's two rows end the block
    // Follows the underline right from the block to find how far the words may reach.
    int right = 4;
    while (right < 512 && at(right + 1, rule)) right++;
    int first = -1, last = -1;
    for (int by = 0; by < rule; by++)
        for (int bx = kUnsavedWordsX; bx < right - 2; bx++)
            if (at(bx, by)) {
                if (first < 0) first = by;
                last = by;
                break;
            }
    if (first < 0) return room;
    room.above = k * first;
    // Counts the rows strictly between the words and the underline: with rule 14, last 10 and k 3,
    // that is 3 rows or 9 window pixels.
    room.below = k * (rule - 1 - last);
    room.scale = k;
    return room;
}
