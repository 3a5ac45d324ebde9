// Picture renderer: what the last HUD layer captured, as the redrawn HUD asks
// it (capture_hud.cpp fills it): digits, the front sprite per HUD pixel, the
// bars, the player's frame and the enemy gauge with its label.
#include <algorithm>
#include <cstring>

#include "ppu/capture_internal.h"

int PortPpuHudDigits(PortHudDigit* out, int max) {
    const int n = std::min(sHud.digitCount, max);
    if (n <= 0 || !out || !sHudBuf.digits) return 0;
    memcpy(out, sHudBuf.digits, size_t(n) * sizeof *out);
    return n;
}

namespace {

// The front HUD owner at a HUD pixel (slot + 1, 0 none); -1 when the capture
// has none there.
int Owner(int x, int y) {
    if (!sHud.ownersReady || x < 0 || y < 0 || x >= sHud.w || y >= sHud.h) return -1;
    if (size_t(sHud.w) * sHud.h > sHudBuf.ownersSize) return -1;
    return sHudBuf.owners[size_t(y) * sHud.w + x];
}

int CopyRect(const HudRect& r, const uint32_t* rows, int* rect, uint32_t* outRows) {
    if (r.Empty()) return 0;
    if (rect) {
        rect[0] = r.x0;
        rect[1] = r.y0;
        rect[2] = r.x1;
        rect[3] = r.y1;
    }
    if (outRows) memcpy(outRows, rows, 32 * sizeof(uint32_t));
    return 1;
}

}  // namespace

int PortPpuHudDigitVisible(int digit, int x, int y) {
    if (digit < 0 || digit >= sHud.digitCount) return 0;
    const int o = Owner(x, y);
    return o == 0 || (o > 0 && sHudBuf.digits[digit].slot < o);
}

int PortPpuHudSpriteVisible(int slot, int x, int y) {
    const int o = Owner(x, y);
    return o > 0 && slot < o;
}

int PortPpuPlayerHudBarVisible(int x, int y) {
    const int o = Owner(x, y);
    if (o < 0 || y >= 32 || !sHudBuf.playerBarMask || size_t(sHud.w) * 32 > sHudBuf.playerBarMaskSize) return 0;
    return sHudBuf.playerBarMask[size_t(y) * sHud.w + x] && (o == 0 || sHud.playerBarSlot < o);
}

int PortPpuEnemyHudBarVisible(int x, int y) {
    const int o = Owner(x, y);
    if (o < 0 || !sHudBuf.enemyBarMask || size_t(sHud.w) * sHud.h > sHudBuf.enemyBarMaskSize) return 0;
    return sHudBuf.enemyBarMask[size_t(y) * sHud.w + x] && (o == 0 || sHud.enemyBarSlot < o);
}

int PortPpuPlayerHudBar(int* rect, uint32_t* rows) { return CopyRect(sHud.playerBar, sHud.playerBarRows, rect, rows); }
int PortPpuEnemyHudBar(int* rect, uint32_t* rows) { return CopyRect(sHud.enemyBar, sHud.enemyBarRows, rect, rows); }
int PortPpuPlayerHudFrame(int* rect) { return CopyRect(sHud.playerFrame, nullptr, rect, nullptr); }
int PortPpuEnemyHudRect(int* rect) { return CopyRect(sHud.enemyHud, nullptr, rect, nullptr); }
int PortPpuEnemyHudLabel(int* rect, uint32_t* color) {
    if (!CopyRect(sHud.enemyLabel, nullptr, rect, nullptr)) return 0;
    if (color) *color = sHud.enemyLabelColor;
    return 1;
}
int PortPpuPlayerHudFullHp() { return sHud.playerFullHp; }
