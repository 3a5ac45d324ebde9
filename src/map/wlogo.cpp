// World logo tasks: the common frame (wait, fade-in, hold, fade-out of the
// title picture on BG0) with each world's timing, and memory town's shear.
#include "map/wlogo.h"

#include "bg.h"
#include "engine_data.h"
#include "fade_wave.h"
#include "vtrans.h"
#include "engine_regs.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "intr.h"
#include "pallet.h"
#include "sprite.h"
#include "port/port.h"
#include "evt/evt_trace.h"

#define INTR_CHECK (*GBA_PTR(vu16, INTR_CHECK_ADDR))
#define WLOGO_MAP_SIZE 2048
#define WLOGO_FADE_OUT_STEP 5
#define DHB_SKEW_START (-665)
#define DHB_SKEW_END 332
#define DHB_SKEW_SPEED 25

enum WlogoKind : u8 { WLOGO_KIND_PLAIN, WLOGO_KIND_DHB, WLOGO_KIND_MZG, WLOGO_KIND_SKM, WLOGO_KIND_FDK, WLOGO_KIND_DPM, WLOGO_KIND_BSH, WLOGO_KIND_GPM, WLOGO_KIND_GLT };

struct WlogoDef {
    const char* tag;
    u32 palette, tiles, tilesSize, map;
    u8 wait, fadeStep;  // fade-in: b + 1 every fadeStep frames
    u16 hold;
    WlogoKind kind;
};

// By logo index (brm, sdm, dpm, arn, mzg, gpm, glt, skm, rsp, bsh, lnf, dhb, fdk).
static const WlogoDef kWlogoDefs[WLOGO_COUNT] = {
    {"brm", 0x096C838Cu, 0x0961240Cu, 2592, 0x0968518Cu, 30, 6, 114, WLOGO_KIND_PLAIN},
    {"sdm", 0x096C830Cu, 0x0960CC6Cu, 3072, 0x0968198Cu, 30, 2, 169, WLOGO_KIND_PLAIN},
    {"dpm", 0x096C82ACu, 0x095FDCECu, 2304, 0x0968018Cu, 30, 8, 114, WLOGO_KIND_DPM},
    {"arn", 0x096C82ECu, 0x09606C0Cu, 4192, 0x0968118Cu, 10, 2, 121, WLOGO_KIND_PLAIN},
    {"mzg", 0x096C81ACu, 0x095FA04Cu, 3072, 0x0967E18Cu, 10, 0, 230, WLOGO_KIND_MZG},
    {"gpm", 0x096C81CCu, 0x095FC44Cu, 3200, 0x0967E98Cu, 30, 5, 50, WLOGO_KIND_GPM},
    {"glt", 0x096C828Cu, 0x095FD0CCu, 3104, 0x0967F98Cu, 140, 5, 120, WLOGO_KIND_GLT},
    {"skm", 0x096C82CCu, 0x096025ECu, 1568, 0x0968098Cu, 30, 6, 114, WLOGO_KIND_SKM},
    {"rsp", 0x096C832Cu, 0x0960D86Cu, 3072, 0x0968298Cu, 30, 6, 114, WLOGO_KIND_PLAIN},
    {"bsh", 0x096C834Cu, 0x0960E46Cu, 6048, 0x0968318Cu, 30, 3, 114, WLOGO_KIND_BSH},
    {"lnf", 0x096C836Cu, 0x0960FC0Cu, 3072, 0x0968498Cu, 30, 4, 114, WLOGO_KIND_PLAIN},
    {"dhb", 0x096C83ACu, 0x09612E2Cu, 4704, 0x0968618Cu, 30, 4, 114, WLOGO_KIND_DHB},
    {"fdk", 0x096C85CCu, 0x0961408Cu, 3456, 0x0968698Cu, 30, 6, 114, WLOGO_KIND_FDK},
};

s32 gWlogoDhbSkew;

const u8 gWlogoFdkPaletteDurations[WLOGO_FDK_PALETTE_STEPS] = {6, 6, 6, 10, 7, 7, 7, 0};
const u8 gWlogoFdkPaletteIndices[WLOGO_FDK_PALETTE_STEPS] = {1, 2, 3, 4, 3, 2, 1, 0};

const WlogoMotionStep gWlogoSkmMovSteps[WLOGO_SKM_MOV_STEPS] = {
    {20, 768, 256, -5, -12, 0},
    {20, 921, -51, -46, -25, 0},
    {20, 0, -512, -46, 23, 0},
    {20, -921, -115, 19, -5, 1},
};

#define SKM_SPRITE_TILES 0x095DD542u
#define SKM_SPRITE_TILES_SIZE 2048  // the largest frame the animations stream
#define SKM_ANIMS 0x09F7E7F0u
#define SKM_ANIM_GFX 0x09F7E7C0u
#define SKM_SPRITE_PALETTE 0x096C82CCu
#define SKM_MOV_HIDDEN_FRAMES 40
#define SKM_TRAIL_EVERY 5
#define SKM_TRAIL_TASKS 10
#define SKM_SHINE_TILES 0x09602C0Cu
const WlogoMzgEntry gWlogoMzgCards[WLOGO_MZG_CARDS] = {
    {-2560, 72 * 256, -512, 85, 44, 35, 18}, {-2816, 72 * 256, -512, 70, 52, 34, 14},
    {-3072, 72 * 256, -512, 55, 60, 33, 10}, {-3328, 72 * 256, -512, 40, 68, 32, 6},
    {-3584, 72 * 256, -512, 25, 76, 31, 2},  {-3840, 72 * 256, -512, 10, 84, 30, 18},
    {65024, 88 * 256, 512, 40, 68, 28, 6},   {64768, 88 * 256, 512, 55, 60, 27, 10},
    {64512, 88 * 256, 512, 70, 52, 26, 14},  {64256, 88 * 256, 512, 85, 44, 25, 18},
};
const s32 gWlogoFlipScales[WLOGO_FLIP_SCALES] = {256,  235,  204,  153,  110,  25,   -110, -153, -204, -235,
                                                 -256, -235, -204, -153, -110, 25,   110,  153,  204,  235};

#define MZG_CARD_TILES 0x095FAC4Cu
#define MZG_CARD_TILES_SIZE 6144
#define MZG_CARD_FRAMES 0x09F7EC18u  // ten frame pointers
#define BSH_NAME_MAP 0x0968398Cu
#define BSH_FINAL_MAP 0x0968418Cu
#define GPM_SECOND_MAP 0x0967F18Cu
#define GPM_PALETTES_UP 0x096C81ECu
#define GPM_PALETTES_DOWN 0x096C83CCu
#define GPM_EYE_DELAY 30
#define GPM_STEP_FRAMES 8
#define GPM_LAST_STEP 20
#define GLT_TAIL_FRAMES 30
#define DPM_TILE_FRAMES 0x095FE5ECu
#define DPM_TILE_FRAME_BYTES 864
#define DPM_TILE_FRAME_LAST 15

// The sea world's and the castle's BG0 wave.
void WlogoDpmHBlankIntr() {
    INTR_CHECK |= 2;
    HBlankIntrBgWave();
}

void WlogoFdkHBlankIntr() {
    INTR_CHECK |= 2;
    HBlankIntrBgWave();
}

static void StartWave(WlogoWork* w, void (*handler)(), u8 frequency) {
    StartBgWave(handler);
    w->wave = 1;
    w->waveAmplitude = 4;
    w->waveTimer = 0;
    SetBgWaveParams(0, w->waveAmplitude, frequency);
    EnableBgWave(0);
}

static void StopWave(WlogoWork* w) {
    if (!w->wave) return;
    StopBgWave(0);
    w->wave = 0;
}

// Every `every` frames the amplitude drops by one; the sea world's stops at 1,
// the castle's wave stops there.
static void StepWave(WlogoWork* w, u16 every, u8 frequency, bool stopAtOne) {
    if (!w->wave || ++w->waveTimer < every) return;
    w->waveTimer = 0;
    if (w->waveAmplitude > 1) w->waveAmplitude--;
    if (stopAtOne && w->waveAmplitude <= 1) {
        StopWave(w);
        return;
    }
    SetBgWaveParams(0, w->waveAmplitude, frequency);
}
#define SKM_SHINE_BYTES 832
#define FDK_NAME_FRAME 115
#define FDK_FINAL_MAP 0x0968718Cu

static void LoadPicturePalette(u32 addr) {
    LoadPalette(GBA_PTR(const void, addr), GbaPtrFrom(BG_PLTT + 32u * WLOGO_BG_PALETTE), 32);
}

// Flying boy's world: the shine frames 1-5 while the frame count is 50-124,
// back towards 0 while it is 135-209, one step every 15 frames.
static void StepSkmShine(WlogoWork* w) {
    u16 f = w->frameCount;
    u8 next = w->tileFrame;
    if (f >= 50 && f <= 124 && (f - 50) % 15 == 0 && next < 5) next++;
    if (f >= 135 && f <= 209 && (f - 135) % 15 == 0 && next > 0) next--;
    if (next == w->tileFrame) return;
    w->tileFrame = next;
    RequestDma3Copy(GBA_PTR(const void, SKM_SHINE_TILES + 1024u * next), GetBgCharBase(0), SKM_SHINE_BYTES);
}

// The castle: from its name frame, palette entries 1-6 each for its frames;
// then palette 0 of the set and the final map. Returns 1 once done.
static u8 StepFdkPalette(WlogoWork* w) {
    if (w->paletteEntry == 0) {
        if (w->frameCount < FDK_NAME_FRAME) return 0;
        w->paletteEntry = 1;
        w->paletteTimer = 0;
        LoadPicturePalette(WLOGO_FDK_PALETTES + 32u * gWlogoFdkPaletteIndices[1]);
        return 0;
    }
    if (w->paletteEntry >= 7) return 1;
    if (++w->paletteTimer < gWlogoFdkPaletteDurations[w->paletteEntry]) return 0;
    w->paletteTimer = 0;
    if (++w->paletteEntry <= 6) {
        LoadPicturePalette(WLOGO_FDK_PALETTES + 32u * gWlogoFdkPaletteIndices[w->paletteEntry]);
        return 0;
    }
    LoadPicturePalette(WLOGO_FDK_PALETTES + 32u * gWlogoFdkPaletteIndices[7]);
    LoadBgMap(0, GBA_PTR(const void, FDK_FINAL_MAP), WLOGO_MAP_SIZE);
    return 1;
}

static void SetBlend(WlogoWork* w, u8 b) {
    w->blend = b;
    SetBgBlend(0, u16(16 - b), b);
}

static void WlogoInit(u8 world, void* work) {
    WlogoWork* w = static_cast<WlogoWork*>(work);
    if (world == 4)
        *static_cast<WlogoMzgWork*>(work) = WlogoMzgWork{};
    else
        *w = WlogoWork{};
    w->world = world;
    const WlogoDef& d = kWlogoDefs[world];
    LoadPicturePalette(d.palette);
    LoadBgTiles(0, GBA_PTR(const void, d.tiles), d.tilesSize);
    LoadBgMap(0, GBA_PTR(const void, d.map), WLOGO_MAP_SIZE);
    SetBlend(w, 0);
    EnableBg(0);
    if (d.kind == WLOGO_KIND_MZG) {
        WlogoMzgWork* m = static_cast<WlogoMzgWork*>(work);
        m->tiles = LoadObjTiles(GBA_PTR(const void, MZG_CARD_TILES), MZG_CARD_TILES_SIZE);
        m->palette = LoadObjPalette(GBA_PTR(const void, d.palette), 32);
        for (u32 i = 0; i < WLOGO_MZG_CARDS; i++) {
            const WlogoMzgEntry& e = gWlogoMzgCards[i];
            m->x[i] = e.x;
            m->y[i] = e.y;
            m->scaleIndex[i] = e.scaleIndex;
            const u32* table = GBA_PTR(const u32, MZG_CARD_FRAMES);
            const u16* frame = IsGameDataRange(table + i, 4, 4) ? GBA_PTR(const u16, table[i]) : nullptr;
            m->gfx[i] = frame && IsGameDataRange(frame, 8, 2) ? frame : nullptr;
        }
    }
    if (d.kind == WLOGO_KIND_DHB) {
        gWlogoDhbSkew = DHB_SKEW_START;
        WlogoEnableHBlank();
        w->hblank = 1;
    }
    EVT_TRACE("story: logo %s starts", d.tag);
}

static void RemoveHBlank(WlogoWork* w) {
    if (!w->hblank) return;
    WlogoDisableHBlank();
    w->hblank = 0;
}

// A card waits for its delay, then flies (-speedX a frame, its flip one scale
// step every 2 frames) for its duration, then rests.
static void StepMzgCards(WlogoMzgWork* m) {
    for (u32 i = 0; i < WLOGO_MZG_CARDS; i++) {
        const WlogoMzgEntry& e = gWlogoMzgCards[i];
        u16 t = ++m->cardTimers[i];
        if (t <= e.delay || t > e.delay + e.duration) continue;
        m->x[i] -= e.speedX;
        if (++m->scaleTicks[i] >= 2) {
            m->scaleTicks[i] = 0;
            m->scaleIndex[i] = u8((m->scaleIndex[i] + 1) % WLOGO_FLIP_SCALES);
        }
    }
}

static u8 WlogoUpdate(void* work, Task*) {
    WlogoWork* w = static_cast<WlogoWork*>(work);
    const WlogoDef& d = kWlogoDefs[w->world];
    w->frameCount++;
    w->timer++;
    if (d.kind == WLOGO_KIND_SKM) StepSkmShine(w);
    u8 nameDone = d.kind == WLOGO_KIND_FDK ? StepFdkPalette(w) : 1;
    if (d.kind == WLOGO_KIND_FDK) {
        if (w->frameCount == d.wait + 1) StartWave(w, WlogoFdkHBlankIntr, 6);
        if (w->paletteEntry) StopWave(w);  // the name shows: the wave stops
        StepWave(w, 30, 6, true);
    }
    if (d.kind == WLOGO_KIND_DPM) {
        if (w->frameCount == d.wait + 1) StartWave(w, WlogoDpmHBlankIntr, 4);
        if (w->state == WLOGO_STATE_FADE_IN) StepWave(w, 40, 4, false);
        if ((w->state == WLOGO_STATE_HOLD || w->state == WLOGO_STATE_FADE_OUT) && w->frameCount % 10 == 0 &&
            w->tileFrame < DPM_TILE_FRAME_LAST) {
            w->tileFrame++;
            RequestDma3Copy(GBA_PTR(const void, DPM_TILE_FRAMES + 1024u * w->tileFrame), GetBgCharBase(0) + 32,
                            DPM_TILE_FRAME_BYTES);
        }
    }
    switch (w->state) {
    case WLOGO_STATE_WAIT:
        if (w->timer < d.wait) break;
        w->timer = 0;
        w->state = d.kind == WLOGO_KIND_MZG ? WLOGO_STATE_CARDS : WLOGO_STATE_FADE_IN;
        break;
    case WLOGO_STATE_FADE_IN:
        if (w->timer < d.fadeStep) break;
        w->timer = 0;
        SetBlend(w, u8(w->blend + 1));
        if (w->blend < 16) break;
        if (d.kind == WLOGO_KIND_DPM) StopWave(w);
        w->timer = 0;
        if (d.kind == WLOGO_KIND_BSH) {
            LoadBgMap(0, GBA_PTR(const void, BSH_NAME_MAP), WLOGO_MAP_SIZE);
            SetBlend(w, 0);
            w->state = WLOGO_STATE_FADE_IN2;
            break;
        }
        w->state = d.kind == WLOGO_KIND_DHB   ? WLOGO_STATE_SKEW
                   : d.kind == WLOGO_KIND_FDK ? WLOGO_STATE_NAME
                   : d.kind == WLOGO_KIND_GPM ? WLOGO_STATE_EYE
                                              : WLOGO_STATE_HOLD;
        break;
    case WLOGO_STATE_FADE_IN2:
        if (w->timer < d.fadeStep) break;
        w->timer = 0;
        SetBlend(w, u8(w->blend + 1));
        if (w->blend < 16) break;
        LoadBgMap(0, GBA_PTR(const void, BSH_FINAL_MAP), WLOGO_MAP_SIZE);
        w->state = WLOGO_STATE_HOLD;
        break;
    case WLOGO_STATE_EYE:
        // 30 frames, then a palette step every 8 frames: up through steps 0-4,
        // down through 12-15; step 20 shows the second map and starts the hold.
        if (w->timer < GPM_EYE_DELAY || (w->timer - GPM_EYE_DELAY) % GPM_STEP_FRAMES) break;
        w->paletteStep = u8((w->timer - GPM_EYE_DELAY) / GPM_STEP_FRAMES);
        if (w->paletteStep <= 4) LoadPicturePalette(GPM_PALETTES_UP + 32u * w->paletteStep);
        if (w->paletteStep >= 12 && w->paletteStep <= 15) LoadPicturePalette(GPM_PALETTES_DOWN - 32u * w->paletteStep);
        if (w->paletteStep < GPM_LAST_STEP) break;
        LoadBgMap(0, GBA_PTR(const void, GPM_SECOND_MAP), WLOGO_MAP_SIZE);
        w->timer = 0;
        w->state = WLOGO_STATE_HOLD;
        break;
    case WLOGO_STATE_TAIL:
        if (w->timer < GLT_TAIL_FRAMES) break;
        EVT_TRACE("story: logo %s ends at frame %u", d.tag, unsigned(w->frameCount));
        return 0;
    case WLOGO_STATE_NAME:
        if (!nameDone) break;
        w->timer = 0;
        w->state = WLOGO_STATE_HOLD;
        break;
    case WLOGO_STATE_SKEW:
        gWlogoDhbSkew += DHB_SKEW_SPEED;
        if (gWlogoDhbSkew > DHB_SKEW_END) {
            w->timer = 0;
            w->state = WLOGO_STATE_HOLD;
        }
        break;
    case WLOGO_STATE_CARDS:
        StepMzgCards(static_cast<WlogoMzgWork*>(work));
        if (w->timer < d.hold) break;
        w->timer = 0;
        SetBlend(w, 16);
        w->state = WLOGO_STATE_FADE_OUT;
        break;
    case WLOGO_STATE_HOLD:
        if (d.kind == WLOGO_KIND_SKM && w->timer == 1) {
            TaskPoolInit(&w->tasks, 1);
            w->poolActive = 1;
            TaskCreate(&w->tasks, &gTaskDescWlogoSkmMov, nullptr);
        }
        if (w->timer < d.hold) break;
        w->timer = 0;
        w->state = WLOGO_STATE_FADE_OUT;
        break;
    case WLOGO_STATE_FADE_OUT:
        if (w->timer < WLOGO_FADE_OUT_STEP) break;
        w->timer = 0;
        SetBlend(w, u8(w->blend - 1));
        if (w->blend > 0) break;
        DisableBg(0);
        RemoveHBlank(w);
        StopWave(w);
        if (d.kind == WLOGO_KIND_GLT) {
            w->state = WLOGO_STATE_TAIL;
            break;
        }
        EVT_TRACE("story: logo %s ends at frame %u", d.tag, unsigned(w->frameCount));
        return 0;
    default:
        break;
    }
    if (w->poolActive) TaskPoolUpdate(&w->tasks);
    return 1;
}

static void WlogoDraw(void* work) {
    WlogoWork* w = static_cast<WlogoWork*>(work);
    if (w->state == WLOGO_STATE_CARDS) {
        WlogoMzgWork* m = static_cast<WlogoMzgWork*>(work);
        for (u32 i = 0; i < WLOGO_MZG_CARDS; i++) {
            if (!m->gfx[i]) continue;
            ObjAffine* affine = AllocObjAffine(0, gWlogoFlipScales[m->scaleIndex[i]], 256, 0);
            DrawSprite(s16(m->x[i] >> 8), s16(m->y[i] >> 8), m->gfx[i], m->tiles, m->palette, affine, 0,
                       gWlogoMzgCards[i].priority);
        }
    }
    if (w->poolActive) TaskPoolDraw(&w->tasks);
}

static void WlogoDestroy(void* work) {
    WlogoWork* w = static_cast<WlogoWork*>(work);
    if (kWlogoDefs[w->world].kind == WLOGO_KIND_MZG) {
        WlogoMzgWork* m = static_cast<WlogoMzgWork*>(work);
        if (m->tiles) ReleaseObjTiles(m->tiles);
        if (m->palette) ReleaseObjPalette(m->palette);
        m->tiles = nullptr;
        m->palette = nullptr;
    }
    if (w->blend) DisableBg(0);
    RemoveHBlank(w);
    StopWave(w);
    if (w->poolActive) TaskPoolDestroy(&w->tasks);
    w->poolActive = 0;
}

// ---- The flyer and its trail.

static void InitSkmSprite(GbaPtr<ObjTiles>* tiles, GbaPtr<ObjPalette>* palette, AnimState* anim, u16 id) {
    *tiles = AllocSpriteFrameTiles(SKM_SPRITE_TILES_SIZE);
    *palette = LoadObjPalette(GBA_PTR(const void, SKM_SPRITE_PALETTE), 32);
    AnimInit(anim, GBA_PTR(const AnimTableEntry, SKM_ANIMS), GBA_PTR(const AnimGfxEntry, SKM_ANIM_GFX));
    AnimStart(anim, id, 0);
}

static void DrawSkmSprite(ObjTiles* tiles, ObjPalette* palette, const AnimState* anim, s32 x, s32 y, u16 priority) {
    const u16* frame = AnimGetGfx(anim);
    if (!frame || !tiles) return;
    UpdateSpriteFrameTiles(tiles, frame, GBA_PTR(const void, SKM_SPRITE_TILES));
    DrawSpriteFrameTiles(s16(x >> 8), s16(y >> 8), tiles, palette, nullptr, 0, priority);
}

static void ReleaseSkmSprite(GbaPtr<ObjTiles>* tiles, GbaPtr<ObjPalette>* palette) {
    if (*tiles) ReleaseObjTiles(*tiles);
    if (*palette) ReleaseObjPalette(*palette);
    *tiles = nullptr;
    *palette = nullptr;
}

static void SkmObjInit(void* work, const void* arg) {
    WlogoSkmObjWork* w = static_cast<WlogoSkmObjWork*>(work);
    const WlogoSkmObjArgs* a = static_cast<const WlogoSkmObjArgs*>(arg);
    *w = WlogoSkmObjWork{};
    w->x = a->x;
    w->y = a->y;
    InitSkmSprite(&w->tiles, &w->palette, &w->anim, a->anim);
}

static u8 SkmObjUpdate(void* work, Task*) {
    WlogoSkmObjWork* w = static_cast<WlogoSkmObjWork*>(work);
    AnimUpdate(&w->anim);
    return !AnimIsFinished(&w->anim);
}

static void SkmObjDraw(void* work) {
    WlogoSkmObjWork* w = static_cast<WlogoSkmObjWork*>(work);
    DrawSkmSprite(w->tiles, w->palette, &w->anim, w->x, w->y, 1);
}

static void SkmObjDestroy(void* work) {
    WlogoSkmObjWork* w = static_cast<WlogoSkmObjWork*>(work);
    ReleaseSkmSprite(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescWlogoSkmObj = {"task_wlogo_skm_obj", SkmObjInit, SkmObjUpdate, SkmObjDraw, SkmObjDestroy,
                                       sizeof(WlogoSkmObjWork)};

static void LoadSkmStep(WlogoSkmMovWork* w) {
    const WlogoMotionStep& s = gWlogoSkmMovSteps[w->step];
    w->vx = s.vx;
    w->vy = s.vy;
    w->ax = s.ax;
    w->ay = s.ay;
    w->stepTimer = 0;
}

static void SkmMovInit(void* work, const void*) {
    WlogoSkmMovWork* w = static_cast<WlogoSkmMovWork*>(work);
    *w = WlogoSkmMovWork{};
    w->x = 78 * 256;
    w->y = 93 * 256;
    w->visible = 1;
    LoadSkmStep(w);
    InitSkmSprite(&w->tiles, &w->palette, &w->anim, 3);
    TaskPoolInit(&w->tasks, SKM_TRAIL_TASKS);
}

static u8 SkmMovUpdate(void* work, Task*) {
    WlogoSkmMovWork* w = static_cast<WlogoSkmMovWork*>(work);
    w->frameCount++;
    if (w->frameCount == 40 || w->frameCount == 75) AnimChange(&w->anim, 2, 0);
    if (w->frameCount == 55) AnimChange(&w->anim, 4, 0);
    AnimUpdate(&w->anim);
    if (w->visible) {
        w->x += w->vx;
        w->y += w->vy;
        w->vx += w->ax;
        w->vy += w->ay;
        if (w->frameCount % SKM_TRAIL_EVERY == 0) {
            WlogoSkmObjArgs a = {w->x, w->y, u16(w->trailAnim ? 0 : 1)};
            w->trailAnim ^= 1;
            TaskCreate(&w->tasks, &gTaskDescWlogoSkmObj, &a);
        }
        if (++w->stepTimer >= gWlogoSkmMovSteps[w->step].duration) {
            if (gWlogoSkmMovSteps[w->step].isLast || w->step + 1 >= WLOGO_SKM_MOV_STEPS) {
                w->visible = 0;
            } else {
                w->step++;
                LoadSkmStep(w);
            }
        }
    } else if (++w->hiddenTimer >= SKM_MOV_HIDDEN_FRAMES) {
        return 0;
    }
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void SkmMovDraw(void* work) {
    WlogoSkmMovWork* w = static_cast<WlogoSkmMovWork*>(work);
    if (w->visible) DrawSkmSprite(w->tiles, w->palette, &w->anim, w->x, w->y, 2);
    TaskPoolDraw(&w->tasks);
}

static void SkmMovDestroy(void* work) {
    WlogoSkmMovWork* w = static_cast<WlogoSkmMovWork*>(work);
    TaskPoolDestroy(&w->tasks);
    ReleaseSkmSprite(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescWlogoSkmMov = {"task_wlogo_skm_mov", SkmMovInit, SkmMovUpdate, SkmMovDraw, SkmMovDestroy,
                                       sizeof(WlogoSkmMovWork)};

#define WLOGO_TASK(Name, index, tag, Work)                                                                   \
    static void WlogoInit##Name(void* work, const void*) { WlogoInit(index, work); }                        \
    const TaskDesc gTaskDescWlogo##Name = {"task_wlogo_" tag, WlogoInit##Name, WlogoUpdate, WlogoDraw,       \
                                           WlogoDestroy, sizeof(Work)};

WLOGO_TASK(Brm, 0, "brm", WlogoWork)
WLOGO_TASK(Sdm, 1, "sdm", WlogoWork)
WLOGO_TASK(Dpm, 2, "dpm", WlogoWork)
WLOGO_TASK(Arn, 3, "arn", WlogoWork)
WLOGO_TASK(Mzg, 4, "mzg", WlogoMzgWork)
WLOGO_TASK(Gpm, 5, "gpm", WlogoWork)
WLOGO_TASK(Glt, 6, "glt", WlogoWork)
WLOGO_TASK(Skm, 7, "skm", WlogoWork)
WLOGO_TASK(Rsp, 8, "rsp", WlogoWork)
WLOGO_TASK(Bsh, 9, "bsh", WlogoWork)
WLOGO_TASK(Lnf, 10, "lnf", WlogoWork)
WLOGO_TASK(Dhb, 11, "dhb", WlogoWork)
WLOGO_TASK(Fdk, 12, "fdk", WlogoWork)

static const TaskDesc* const kWlogoTasks[WLOGO_COUNT] = {
    &gTaskDescWlogoBrm, &gTaskDescWlogoSdm, &gTaskDescWlogoDpm, &gTaskDescWlogoArn, &gTaskDescWlogoMzg,
    &gTaskDescWlogoGpm, &gTaskDescWlogoGlt, &gTaskDescWlogoSkm, &gTaskDescWlogoRsp, &gTaskDescWlogoBsh,
    &gTaskDescWlogoLnf, &gTaskDescWlogoDhb, &gTaskDescWlogoFdk,
};

const TaskDesc* GetWlogoTask(u32 index) { return index < WLOGO_COUNT ? kWlogoTasks[index] : nullptr; }

// Lines below 97 keep their place; the lower part is sheared by the skew.
void WlogoHBlankIntr() {
    INTR_CHECK |= 2;
    s32 line = (REG_VCOUNT + 1) % 228;
    REG_BGHOFS(0) = u16(line > 96 ? ((line - 97) * gWlogoDhbSkew) >> 8 : 0);
}

void WlogoEnableHBlank() {
    SetHBlankCallback(WlogoHBlankIntr);
    EnableHBlankIntr();
}

void WlogoDisableHBlank() {
    ResetHBlankCallback();
    DisableHBlankIntr();
}
