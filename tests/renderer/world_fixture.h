#pragma once
// A text background whose world is larger than its VRAM map: map blocks in
// EWRAM behind a latched block table, a world-tile callback over the same
// world, and VRAM showing the part the GBA picture sees.
#include "bg.h"
#include "renderer_fixture.h"

struct WorldFixture : PpuTest {
    static constexpr uint32_t kTable = 0x02038000, kBlocks = 0x02039000;
    static constexpr int kBg = 1, kScreenBlock = 8;
    static inline int sW, sH;  // world size in blocks

    // World tile (tx, ty): tiles 1..6, every other one mirrored.
    static uint16_t Tile(int tx, int ty) {
        return uint16_t(1 + ((tx * 7 + ty * 3) % 6 + 6) % 6) | (((tx + ty) & 1) ? 0x400 : 0);
    }
    static int Callback(int bg, int tx, int ty) {
        if (bg != kBg || tx < 0 || ty < 0 || tx >= sW * 32 || ty >= sH * 32) return -1;
        return Tile(tx, ty);
    }
    // 15-bit colour of world pixel (wx, wy), -1 outside the world.
    static int WorldColour(int wx, int wy) {
        if (wx < 0 || wy < 0 || wx >= sW * 256 || wy >= sH * 256) return -1;
        uint16_t e = Tile(wx >> 3, wy >> 3);
        int px = (e & 0x400) ? 7 - (wx & 7) : wx & 7;
        return PlttBase()[Pattern(e & 0x3FF, px, wy & 7)];
    }
    static int Pattern(int tile, int px, int py) { return 1 + (px * 2 + py + tile) % 15; }

    // Tiles, palette and the world's blocks; BG1 on, 256x256 map.
    static void BuildWorld(int w, int h) {
        sW = w;
        sH = h;
        uint8_t* chr = GBA_PTR(uint8_t, VRAM_START);
        for (int t = 1; t <= 6; t++)
            for (int py = 0; py < 8; py++)
                for (int px = 0; px < 8; px += 2)
                    chr[t * 32 + py * 4 + px / 2] = uint8_t(Pattern(t, px, py) | Pattern(t, px + 1, py) << 4);
        for (int i = 1; i < 16; i++) Pal(i, uint16_t(i * 0x0421 + (i & 3) * 0x1400));
        uint32_t* table = GBA_PTR(uint32_t, kTable);
        for (int by = 0; by < h; by++)
            for (int bx = 0; bx < w; bx++) {
                uint32_t block = kBlocks + uint32_t(by * w + bx) * 0x800;
                table[by * w + bx] = block;
                uint16_t* e = GBA_PTR(uint16_t, block);
                for (int j = 0; j < 32; j++)
                    for (int i = 0; i < 32; i++) e[j * 32 + i] = Tile(bx * 32 + i, by * 32 + j);
            }
        Reg(REG_OFFSET_BG0CNT + 2 * kBg, kScreenBlock << 8);
        Reg(REG_OFFSET_DISPCNT, 0x0100 << kBg);
    }

    // VRAM shows world pixel (x, y) at GBA 0,0 with the given scroll.
    static void ShowInVram(int x, int y, int hofs, int vofs) {
        uint16_t* map = GBA_PTR(uint16_t, VRAM_START + kScreenBlock * 0x800);
        for (int j = 0; j < 32; j++)
            for (int i = 0; i < 32; i++) {
                int wx = x + ((i * 8 - hofs) & 255), wy = y + ((j * 8 - vofs) & 255);
                map[j * 32 + i] = Tile(wx >> 3, wy >> 3);
            }
        Reg(REG_OFFSET_BG0HOFS + 4 * kBg, uint16_t(hofs));
        Reg(REG_OFFSET_BG0VOFS + 4 * kBg, uint16_t(vofs));
    }

    // Latches the block table (or none) for BG1 as the engine's commit does.
    static void Latch(bool table, int x, int y) {
        BgEntry e[4] = {};
        if (table) {
            e[kBg].map = GBA_PTR(const BgMapBlock, kTable);
            e[kBg].width = uint8_t(sW);
            e[kBg].height = uint8_t(sH);
        }
        e[kBg].x = uint16_t(x);
        e[kBg].y = uint16_t(y);
        PortLatchBgMaps(e);
    }
};
