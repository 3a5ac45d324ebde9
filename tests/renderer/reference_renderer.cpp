// Kept apart from the project's headers: the reference's register names
// collide with ours.
#include "reference_renderer.h"

#include <cstring>

#include <mgba/internal/gba/renderers/video-software.h>
// The installed header closes its two C-linkage blocks with the opening macro.
}
}

namespace {

void QuietLog(mLogger*, int, mLogLevel, const char*, va_list) {}
mLogger sQuietLogger = {QuietLog, nullptr};

struct Reference {
    GBAVideoSoftwareRenderer r;
    uint16_t palette[512];
    uint16_t vram[0x18000 / 2];
    GBAOAM oam;
    color_t out[240 * 160];

    Reference() {
        mLogSetDefaultLogger(&sQuietLogger);
        memset(&r, 0, sizeof r);
        GBAVideoSoftwareRendererCreate(&r);
        r.d.palette = palette;
        r.d.vram = vram;
        r.d.oam = &oam;
        r.d.cache = nullptr;
        r.outputBuffer = out;
        r.outputBufferStride = 240;
        r.d.init(&r.d);
    }
    ~Reference() { r.d.deinit(&r.d); }
};

Reference& Instance() {
    static Reference* ref = new Reference;
    return *ref;
}

}  // namespace

void ReferenceLoad(const VideoState& s) {
    Reference& ref = Instance();
    GBAVideoRenderer* d = &ref.r.d;
    memcpy(ref.palette, s.palette, sizeof ref.palette);
    memcpy(ref.vram, s.vram, sizeof ref.vram);
    memcpy(ref.oam.raw, s.oam, sizeof ref.oam.raw);
    d->reset(d);
    for (int i = 0; i < 512; i++) {
        d->writePalette(d, uint32_t(i * 2), s.palette[i]);
        // Unexpanded 8-bit channels make the reference's 8-bit blending
        // compute exactly the GBA's 5-bit results.
        uint16_t c = s.palette[i];
        ref.r.normalPalette[i] = color_t((c & 0x1F) << 3 | ((c >> 5) & 0x1F) << 11 | ((c >> 10) & 0x1F) << 19);
    }
    // New VRAM: drop the map rows the reference keeps between lines.
    for (auto& bg : ref.r.bg) bg.yCache = -1;
    for (uint32_t i = 0; i < 512; i++) d->writeOAM(d, i);
    for (uint32_t off = 0; off < 0x56; off += 2) {
        if (off == 0x04 || off == 0x06 || off == 0x4E) continue;
        d->writeVideoRegister(d, off, s.io[off / 2]);
    }
    // The reference brightens and darkens 8-bit channels, which rounds
    // differently from the GBA's 5-bit arithmetic: give it the 5-bit results.
    int ey = s.io[0x54 / 2] & 0x1F;
    if (ey > 16) ey = 16;
    int effect = (s.io[0x50 / 2] >> 6) & 3;
    if (effect >= 2) {
        for (int i = 0; i < 512; i++) {
            uint16_t c = s.palette[i];
            int ch[3] = {c & 0x1F, (c >> 5) & 0x1F, (c >> 10) & 0x1F};
            for (int& v : ch) v = effect == 2 ? v + (((31 - v) * ey) >> 4) : v - ((v * ey) >> 4);
            ref.r.variantPalette[i] = color_t(ch[0] << 3 | ch[1] << 11 | ch[2] << 19);
        }
        ref.r.blendDirty = false;
    }
}

void ReferenceDraw() {
    Reference& ref = Instance();
    GBAVideoRenderer* d = &ref.r.d;
    // The reference skips lines whose registers did not change since the last
    // frame: mark every line dirty so that each call draws a whole frame.
    memset(ref.r.scanlineDirty, 0xFF, sizeof ref.r.scanlineDirty);
    for (int y = 0; y < 160; y++) d->drawScanline(d, y);
    d->finishFrame(d);
}

void ReferenceRender(const VideoState& s, uint16_t* out) {
    Reference& ref = Instance();
    ReferenceLoad(s);
    ReferenceDraw();
    for (int i = 0; i < 240 * 160; i++) {
        color_t p = ref.out[i];
        out[i] = uint16_t(((p >> 3) & 0x1F) | ((p >> 11) & 0x1F) << 5 | ((p >> 19) & 0x1F) << 10);
    }
}
