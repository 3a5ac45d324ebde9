/*
 * Turns a generated picture state into the field-with-menu scene: it edits the registers and
 * sprites, loads them, then latches BG1-3 as world maps and BG0 as the split panel.
 */
#include "wide_scene.h"

#include "bg.h"
#include "gba/memory.h"
#include "port/wideview.h"
#include "video/window.h"

void LoadWorldUnderPanel(VideoState& s, int blocksW, int blocksH, int x0, int y0) {
    s.io[0] = 0x1F00;
    for (int b = 0; b < 4; b++) s.io[(0x08 + 2 * b) / 2] &= 0x3FFF;  // 256x256 maps
    for (int i = 32; i < 128; i++) s.oam[i * 4] = 0x0200;
    LoadVideoState(s);
    static BgEntry entries[4];
    for (int b = 1; b < 4; b++) {
        uint32_t table = 0x02030000 + b * 0x100;
        // Screen blocks are 2 KiB: number 5 gives 0x06002800.
        uint32_t block = 0x06000000 + ((s.io[(0x08 + 2 * b) / 2] >> 8) & 31) * 0x800;
        // Tables lie 0x100 bytes apart, so blocksW * blocksH must stay within 64 four-byte
        // entries.
        for (int i = 0; i < blocksW * blocksH; i++) GBA_PTR(uint32_t, table)[i] = block;
        entries[b] = {};
        entries[b].map = GBA_PTR(const BgMapBlock, table);
        entries[b].width = uint8_t(blocksW);
        entries[b].height = uint8_t(blocksH);
        entries[b].x = uint16_t(x0 + (s.io[(0x10 + 4 * b) / 2] & 255));
        entries[b].y = uint16_t(y0 + (s.io[(0x12 + 4 * b) / 2] & 255));
    }
    PortLatchBgMaps(entries);
    gPortOverlayW = 286;
    gPortScreenLayer = 1;
    PortScreenBg(0, 1);
    PortBgSplit(0, 120);
    PortBgSplitBands(0, 1);
}
