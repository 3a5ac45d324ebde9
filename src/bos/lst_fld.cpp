// The final boss's battlefield: five space pictures on background 0, bent per
// line by the scanline DMA stream, the palette darkening through every change
// of picture, and the battle camera in its three follow modes.
#include <cstdint>

#include "asset_addresses.h"
#include "bg.h"
#include "bos/bos_map.h"
#include "bos/lst.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "engine_math.h"
#include "gba/io_reg.h"
#include "main.h"
#include "pallet.h"
#include "port/harness.h"
#include "port/port.h"
#include "scanline_dma.h"

namespace {

// Runs background 0 and the battle camera as one task. Each FldUpdate steps the camera, advances
// the scroll of the current mode, queues its 160 line values and then works on the palette fade. A
// mode asked for through BosLstFldSetBgMode waits in nextBgMode until fade step 31, where Install
// swaps the map, the scroll and the register the DMA writes while the palette is black. The
// setters reach the shared LstFldWork through WorkOf and do nothing when the task is gone.
constexpr u64 kSummonAway = 1ull << 49;
constexpr u32 kBgPalette = 0x05000000u;

const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }
vu16* Reg(u32 offset) { return reinterpret_cast<vu16*>(uintptr_t(REG_ADDR(offset))); }
vu16* HofsReg() { return Reg(REG_OFFSET_BG0HOFS); }
vu16* VofsReg() { return Reg(REG_OFFSET_BG0HOFS + 2); }

LstFldWork* WorkOf(Task* task) {
    return task && IsTaskActiveNamed(task, gTaskDescBosLstFld.name) ? static_cast<LstFldWork*>(task->work.get())
                                                                    : nullptr;
}

u32 ModeMap(s32 mode, s32 dir) {
    switch (mode) {
        case BOS_LST_FLD_HORIZON: return AssetAddr(ASSET_BOS_LST_BG_MAP);
        case BOS_LST_FLD_TUNNEL: return AssetAddr(ASSET_BOS_LST_FLD_MODE1_MAP);
        case BOS_LST_FLD_STAR_DRIFT:
            return AssetAddr(dir > 0 ? ASSET_BOS_LST_FLD_MODE2_REVERSE_MAP : ASSET_BOS_LST_FLD_MODE2_MAP);
        case BOS_LST_FLD_STAR_STREAM: return AssetAddr(ASSET_BOS_LST_FLD_MODE2_MAP);
        default: return AssetAddr(ASSET_BOS_LST_FLD_MODE4_MAP);
    }
}

const char* ModeName(s32 mode) {
    static const char* const kNames[] = {"HORIZON", "TUNNEL", "STAR_DRIFT", "STAR_STREAM", "BLANK"};
    return mode >= 0 && mode <= BOS_LST_FLD_BLANK ? kNames[mode] : "?";
}

// A window of 160 lines from `start` of a table of `entries`; null (and one
// log line) when it would leave the table.
const u16* Window(const u16* table, s32 entries, s32 start) {
    if (start < 0 || start + 160 > entries) {
        PortLog("battle: final boss line window %d past its %d entries", int(start), int(entries));
        return nullptr;
    }
    return table + start;
}

void Queue(const u16* buffer) {
    // FldUpdate turns the stream off before it picks a mode, so a null window leaves it off for
    // that frame.
    if (!buffer) return;
    ScanlineDmaQueueBuffer(buffer);
    ScanlineDmaEnable();
}

// Closes about an eighth of the gap per update. b->x and b->y hold the free camera position; only
// viewX and viewY are clamped to the arena.
void StepCamera(LstFldWork* w) {
    BtlWork* b = gBtlWork;
    const BtlObj* p = b->actor.get();
    s32 px = p ? p->x : b->x2, py = p ? p->y : b->y, pz = p ? p->z : 0;
    s32 dx, dy;
    switch (w->cameraMode) {
        case BOS_LST_CAMERA_FOLLOW_BOSS:
            dx = b->bossX - b->x;
            dy = (b->bossY + b->bossZ - b->y) >> 3;
            break;
        case BOS_LST_CAMERA_FOLLOW_PLAYER_SLOW:
            dx = b->x2 - b->x;
            dy = ((py + pz) - b->y) >> 3;
            if (dy < -256) dy = -256;
            if (dy > 256) dy = 256;
            break;
        default: {
            dx = b->x2 - b->x;
            s32 target = (b->flags & kSummonAway) ? b->y2 : py + pz;
            dy = (target - b->y) >> 3;
            // With a summon active the height holds still until the player's z passes -0xA000, 160
            // pixels up.
            if ((b->flags & BTL_FLAG_SUMMON_ACTIVE) && pz >= -0xA000) dy = 0;
            break;
        }
    }
    (void)px;
    s32 step = dx >> 3;
    // Wide gaps get 5 extra pixels: dx 0x3000 gives 0x600, then 0xB00. The boost needs a gap of at
    // least 0x2808, so it cannot overshoot.
    if (step > 0x500) step += 0x500;
    if (step < -0x500) step -= 0x500;
    b->x += step;
    b->y += dy;
    b->viewX = b->x;
    b->viewY = b->y;
    // 0x7800 is 120 pixels, half the screen width, which keeps the view's edges inside xMin and
    // xMax.
    if (b->viewX < s32(b->xMin) * 256 + 0x7800)
        b->viewX = s32(b->xMin) * 256 + 0x7800;
    else if (b->viewX > s32(b->xMax) * 256 - 0x7800)
        b->viewX = s32(b->xMax) * 256 - 0x7800;
    if (b->viewY + 0x5000 > s32(b->yMax) * 256) b->viewY = s32(b->yMax) * 256 - 0x5000;
}

// A factor of 64 scrolls one to one, so scrollX 256 gives 192 at factor 48. When the 16-bit
// scrollX wraps, a line moves by 1024 times its factor, a multiple of 512, so no seam shows.
void FillHorizon(LstFldWork* w, u16* buf) {
    for (s32 line = 0; line < 160; line++)
        buf[line] = u16(((u32(w->scrollX) * u32(BosLstFldHorizonFactor(line))) >> 6) & 0x1FF);
}

void Install(LstFldWork* w) {
    // The mode and direction must be taken over first, since ModeMap and the switch below read
    // them.
    w->bgMode = w->nextBgMode;
    w->scrollDir = w->nextScrollDir;
    w->scrollX = w->scrollY = 0;
    LoadBgMap(0, Rom(ModeMap(w->bgMode, w->scrollDir)), 2048);
    switch (w->bgMode) {
        case BOS_LST_FLD_HORIZON: ScanlineDmaInit(HofsReg(), w->scanlineBuf[0], BOS_LST_FLD_DMA_CONTROL); break;
        case BOS_LST_FLD_TUNNEL: ScanlineDmaInit(HofsReg(), w->hofsTable, BOS_LST_FLD_DMA_CONTROL); break;
        case BOS_LST_FLD_STAR_DRIFT:
            ScanlineDmaInit(VofsReg(), w->scanlineBuf[0], BOS_LST_FLD_DMA_CONTROL);
            w->scrollX = u16(-120 * w->scrollDir);
            break;
        case BOS_LST_FLD_STAR_STREAM:
            ScanlineDmaInit(VofsReg(), w->vofsTable, BOS_LST_FLD_DMA_CONTROL);
            // The stream stands still sideways until BosLstFldSetScrollSpeed is called after this
            // point.
            w->scrollSpeed = 0;
            break;
        default: break;
    }
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_lst background %s", unsigned(gFrameCounter), ModeName(w->bgMode));
}

void FldInit(void* work, const void* arg) {
    LstFldWork* w = static_cast<LstFldWork*>(work);
    *w = LstFldWork{};
    const LstFldArg* a = static_cast<const LstFldArg*>(arg);
    if (a) {
        LoadBgTiles(0, Rom(a->tiles), a->tilesSize);
        LoadBgPalette(0, Rom(a->palette), a->paletteSize);
    }
    if (gBtlWork) BosMapStartCamera(0xF800, 0x1F000);
    for (s32 i = 0; i < BOS_LST_FLD_HOFS_ENTRIES; i++) w->hofsTable[i] = sBosLstFldHofsTable[i];
    for (s32 i = 0; i < BOS_LST_FLD_VOFS_ENTRIES; i++) w->vofsTable[i] = sBosLstFldVofsTable[i];
    // A quarter turn ahead in the sine table, repeating every 256 entries. 416 is 256 + 160, so a
    // window starting at 255 still has all its lines.
    for (s32 m = 0; m < 416; m++) w->vofsTable[m] = u16((gSineTable[(m + 64) & 0xFF] >> 1) & 0x1FF);
    w->cameraMode = BOS_LST_CAMERA_FOLLOW_PLAYER;
    // fadeStep 0 starts a fade at once, and its step 31 installs the first map.
    w->bgMode = w->fadeStep = w->scrollDir = w->nextBgMode = w->nextScrollDir = w->frameCount = w->scrollSpeed = 0;
    w->scrollX = w->scrollY = 0;
}

u8 FldUpdate(void* work, Task*) {
    LstFldWork* w = static_cast<LstFldWork*>(work);
    if (gBtlWork) {
        BtlMapUpdateShake();
        StepCamera(w);
    }
    w->frameCount++;
    ScanlineDmaDisable();
    switch (w->bgMode) {
        case BOS_LST_FLD_HORIZON: {
            w->scrollX = u16(w->scrollX - 4 * w->scrollDir);
            // The two buffers alternate, so the one queued last frame is not overwritten now.
            u16* buf = w->scanlineBuf[w->frameCount & 1];
            FillHorizon(w, buf);
            Queue(buf);
            break;
        }
        case BOS_LST_FLD_TUNNEL:
            w->scrollY = u16(w->scrollY - 4 * w->scrollDir);
            Queue(Window(w->hofsTable, BOS_LST_FLD_HOFS_ENTRIES, w->frameCount & 0x3FF));
            break;
        case BOS_LST_FLD_STAR_DRIFT: {
            w->scrollX = u16(w->scrollX - 3 * w->scrollDir);
            u16 old = w->scrollY;
            w->scrollY = u16(w->scrollY + 3);
            u16* buf = w->scanlineBuf[w->frameCount & 1];
            for (s32 line = 0; line < 160; line++)
                buf[line] = u16((line < 128 ? s32(w->scrollY) : s32(old) + 2 - 2 * (line - 128)) & 0x1FF);
            Queue(buf);
            break;
        }
        case BOS_LST_FLD_STAR_STREAM:
            w->scrollX = u16(w->scrollX - w->scrollDir * w->scrollSpeed);
            Queue(Window(w->vofsTable, 416, w->frameCount & 0xFF));
            break;
        default: break;
    }
    SetBgScroll(0, w->scrollX, w->scrollY);
    // Comes before the palette load, so the new map and the black palette arrive in the same
    // update.
    if (w->fadeStep == 31) Install(w);
    if (w->fadeStep < 64) {
        s32 f = BosLstFldFadeFactor(w->fadeStep);
        // Each step darkens the ROM colours afresh, so rounding losses don't add up. The 80
        // colours are 160 bytes, palettes 5 to 9.
        const u16* src = static_cast<const u16*>(Rom(AssetAddr(ASSET_BOS_LST_BG_PALETTES))) + 80;
        for (s32 i = 0; i < 80; i++) {
            u16 c = src[i];
            w->paletteBuf[i] = u16((((c & 31) * f) >> 5) | ((((c >> 5) & 31) * f >> 5) << 5) |
                                   ((((c >> 10) & 31) * f >> 5) << 10));
        }
        LoadPalette(w->paletteBuf, GbaPtrFrom(kBgPalette + 160), 160);
        w->fadeStep++;
    }
    return 1;
}

void FldDraw(void*) {}
// The DMA streams from buffers inside this task's work, so it has to end with the task.
void FldDestroy(void*) { ScanlineDmaReset(); }

}  // namespace

extern const TaskDesc gTaskDescBosLstFld = {"task_bos_lst_fld", FldInit,           FldUpdate, FldDraw,
                                            FldDestroy,         sizeof(LstFldWork)};

// Inverts the low five bits of the table level: 0 gives 31, 31 gives 0. Step 31 is forced to 0
// because Install swaps the picture there.
s32 BosLstFldFadeFactor(s32 step) {
    if (step < 0 || step > 63) return 31;
    return step == 31 ? 0 : (~sBosLstFldFadeLevels[step]) & 0x1F;
}

s32 BosLstFldHorizonFactor(s32 line) {
    if (line < 24) return 48;
    if (line < 80) {
        static const u8 kBands[7] = {47, 46, 44, 42, 40, 38, 36};
        return kBands[(line - 24) / 8];
    }
    return 64;
}

void BosLstFldSetBgMode(Task* task, s32 mode, s32 scrollDir) {
    LstFldWork* w = WorkOf(task);
    // BosLstUpdateMove repeats its request on every call; without this test fadeStep would return
    // to 0 each time and never reach 31. A new direction alone is therefore ignored too.
    if (!w || mode == w->nextBgMode) return;
    w->nextBgMode = mode;
    w->nextScrollDir = scrollDir;
    w->fadeStep = 0;
}

void BosLstFldSetCameraMode(Task* task, s32 mode) {
    if (LstFldWork* w = WorkOf(task)) w->cameraMode = mode;
}

// Speed 256 gives 1 + 0 + 2 = 3 pixels a frame, and 0x900 gives 9 + 2 + 2 = 13.
void BosLstFldSetScrollSpeed(Task* task, s32 speed) {
    if (LstFldWork* w = WorkOf(task)) w->scrollSpeed = (speed >> 8) + (speed >> 10) + 2;
}

// Level 0 still dims slightly, as 31 * 31 >> 5 is 30; 31 and above give black. A negative level
// could carry one channel into the next. dst may be src, since each colour is read before it is
// written.
void BosLstFldDarkenPalette(u16* dst, const u16* src, s32 count, s32 level) {
    s32 f = level < 32 ? 31 - level : 0;
    for (s32 i = 0; i < count; i++) {
        u16 c = src[i];
        dst[i] = u16(((c & 31) * f >> 5) | ((((c >> 5) & 31) * f >> 5) << 5) | ((((c >> 10) & 31) * f >> 5) << 10));
    }
}

void BosLstFldResetShake() {}
void BosLstFldSetShake(s32) {}
void BosLstFldUpdateShake() {}
s32 BosLstFldGetShake() { return 0; }
// The product must fit an s32, so x may be at most 46340 either way.
s32 BosLstFldSquare(s32 x) { return x * x; }
s32 BosLstFldSquare2(s32 x) { return x * x; }
