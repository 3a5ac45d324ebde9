/*
 * Runs two whole copies of the game by swapping complete memory images around each step, with the
 * bus handling the link's part inside. A step loads the unit's image, runs through the bus and
 * saves the image again. Frame gives each unit one main loop pass and its VBlank handler, then
 * lets the bus deliver transfers with hooks that swap the images around the handlers. The host's
 * image is taken first and loaded back last.
 */
#include "sio_units.h"

#include "machine_bytes.h"

#include <cstdlib>

#include <stb/stb_image_write.h>

#include "port/config.h"
#include "port/ppu.h"

#include "gba/io_reg.h"
#include "gba/memory.h"
#include "intr.h"
#include "key.h"
#include "machine/raw_copy.h"
#include "main.h"
#include "mode.h"
#include "port/port.h"

namespace {

struct Region {
    u8* data;
    size_t size;
};

// The images are these regions end to end without any header, so Save and Load depend on the same
// order and sizes.
std::vector<Region> Regions() {
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    // clang-format off
    return {
        {GBA_PTR(u8, EWRAM_START), EWRAM_SIZE},
        {GBA_PTR(u8, IWRAM_START), IWRAM_SIZE},
        {GBA_PTR(u8, IO_START), IO_SIZE},
        {GBA_PTR(u8, PLTT_START), PLTT_SIZE},
        {GBA_PTR(u8, VRAM_START), VRAM_SIZE},
        {GBA_PTR(u8, OAM_START), OAM_SIZE},
        {reinterpret_cast<u8*>(data), dataSize},
        {reinterpret_cast<u8*>(bss), bssSize},
    };
    // clang-format on
}

}  // namespace

void SioUnits::Save(Image& image) {
    // The game sections span many globals; the raw copy reads across their gaps.
    size_t total = 0;
    for (const Region& r : Regions()) total += r.size;
    image.bytes.resize(total);
    size_t at = 0;
    for (const Region& r : Regions()) {
        RawCopy(image.bytes.data() + at, r.data, r.size);
        at += r.size;
    }
}

void SioUnits::Load(const Image& image) {
    size_t at = 0;
    for (const Region& r : Regions()) {
        RawCopy(r.data, image.bytes.data() + at, r.size);
        at += r.size;
    }
}

SioUnits::SioUnits(const std::function<void(int unit)>& setUp) {
    Save(mHost);
    for (int u = 0; u < 2; u++) {
        // Starts each unit from the host's image; otherwise unit 1 would begin with what unit 0's
        // setup left in memory.
        Load(mHost);
        bus.Run(u, [&] {
            PutFreshGameSections();  // each unit powers on
            gCurrentMode = nullptr;
            gCurrentModeUpdate = nullptr;
            gPendingMode = nullptr;
            gModeTransitionCallback = nullptr;
            gModeVBlankCallback = nullptr;
            gModeFlags = 0;
            gSoftResetMarker = 0;
            gFrameCounter = 0;
            gSystemFlags = 0;
            gDebugFlags = 0;
            REG_KEYINPUT = KEYS_MASK;
            InitSystem();
            ResetKeyState();
            EnableVBlankIntr();
            if (setUp) setUp(u);
        });
        Save(mUnits[u]);
    }
}

SioUnits::~SioUnits() {
    // Each unit's mode has to exit within that unit's own memory, so this comes before the host's
    // image returns.
    for (int u = 0; u < 2; u++)
        Run(u, [] {
            ModeCallExit();
            gCurrentMode = nullptr;
        });
    Load(mHost);
}

void SioUnits::Run(int unit, const std::function<void()>& f) {
    // The image goes in first, and the bus then lays its copy of the registers and link state over
    // it. That copy can be newer: Transfer puts received words there, not in the image.
    Load(mUnits[unit]);
    bus.Run(unit, f);
    Save(mUnits[unit]);
}

void SioUnits::Frame(u16 keys0, u16 keys1, const std::function<void(int unit)>& before) {
    const u16 keys[2] = {keys0, keys1};
    for (int u = 0; u < 2; u++)
        Run(u, [&] {
            if (before) before(u);
            REG_KEYINPUT = u16(~keys[u] & KEYS_MASK);
            // Cleared before the main loop, so that finding it set afterwards means this very
            // frame set it.
            gFrameSyncFlags &= u16(~FRAME_SYNC_FRAME_READY);
            MainLoopFrame();
            modeRan[u] = gFrameSyncFlags & FRAME_SYNC_FRAME_READY;
            const bool pending = gPendingMode != nullptr;
            // Logs a request only when it first appears; one that stays pending over several
            // frames gives a single entry, the mode's name and its argument.
            if (pending && !mWasPending[u])
                requests[u].push_back(std::string(gPendingMode->name) + " " + std::to_string(gPendingModeArg));
            mWasPending[u] = pending;
            if (gIntrTable[INTR_SLOT_VBLANK]) gIntrTable[INTR_SLOT_VBLANK]();
            gFrameCounter++;
        });
    // The serial and timer handlers run on their own unit, too.
    bus.beforeEnter = [this](int u) { Load(mUnits[u]); };
    bus.afterLeave = [this](int u) { Save(mUnits[u]); };
    bus.Deliver();
    bus.beforeEnter = bus.afterLeave = nullptr;
}

std::vector<uint32_t> SioUnits::Shot(int unit, const std::string& name) {
    std::vector<uint32_t> pixels(240 * 160);
    Run(unit, [&] {
        gPortConfig.colorCorrection = 0;
        PortPpuSetResolution(240, 160);
        PortCanvasAlloc();
        PortPpuRenderFrame();
        for (size_t i = 0; i < pixels.size(); i++) pixels[i] = gPortFrame[i] & 0xFFFFFF;
    });
    const char* dir = getenv("VL_SHOT_DIR");
    // Without the directory variable or a name no file is written, but the pixels are returned all
    // the same.
    if (dir && !name.empty()) {
        std::vector<uint8_t> rgb;
        // The PNG writer is told 3 channels, so each pixel is split into red, green and blue bytes
        // in that order.
        for (uint32_t p : pixels) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        stbi_write_png((std::string(dir) + "/" + name + ".png").c_str(), 240, 160, 3, rgb.data(), 240 * 3);
    }
    return pixels;
}
