// Picture renderer: the sprite positions the game's OAM builder records, the
// overlay query, and the renderer's hooks into the wide-view extensions. The
// extensions (world backgrounds in the margins, HD layers, screen-panel
// overlay, narrow scenes, menu headers) are not built yet, so every hook
// answers "idle" and the 240x160 picture is the GBA's.
#include "ppu/ppu_internal.h"

OamExt sOamExt[128];

void PortOamSetPosition(int index, int x, int y) {
    if (index < 0 || index >= 128) return;
    sOamExt[index].x = int16_t(x);
    sOamExt[index].y = int16_t(y);
}

int PortPpuOverlayActive() { return ExtOverlayActive(); }

// The full sprite positions are the renderer's only persistent state so far;
// the extensions' records join them when the extensions are built.
void PortPpuVisitState(PortStateVisitor visit) { visit(sOamExt, sizeof sOamExt); }

// ---- The renderer's hooks, idle ----

void ExtBeginFrame() {}
int ExtWideWanted() { return 0; }
int ExtBgShift(int) { return 0; }
int ExtBgClipped(int) { return 0; }
int ExtSpotlight() { return 0; }
uint32_t ExtScreenBgMask() { return 0; }
int ExtOverlayActive() { return 0; }
int ExtSceneNarrow() { return 0; }
int ExtHudLayer() { return 0; }

int ExtWorldRun(int, int, int x0, int x1, uint16_t* out) {
    for (int x = x0; x < x1; x++) out[x] = PPU_CLEAR;
    return 0;
}

int ExtObjSkip(int) { return 0; }
int ExtObjPanel(int) { return 0; }
int ExtObjHeader(int) { return 0; }
int ExtObjSmallText(int) { return 0; }
int HeaderBandColor(int, int) { return -1; }
void ExtSplitLine(int, int) {}
void ExtNarrowStrips(int, int) {}
void ExtOverlayLine(int, int) {}
