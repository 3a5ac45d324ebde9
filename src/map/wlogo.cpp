// World logo tasks: the common frame (wait, fade-in, hold, fade-out of the
// title picture on BG0) with each world's timing, and memory town's shear.
#include "map/wlogo.h"

#include "bg.h"
#include "engine_data.h"
#include "engine_regs.h"
#include "fade_wave.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "intr.h"
#include "pallet.h"
#include "port/port.h"
#include "sprite.h"
#include "story_trace.h"
#include "vtrans.h"

// Runs the opening title picture of a world as a task: one shared state machine, steered by a
// table row per world. Init loads the picture into BG0 at blend 0, update counts frames and moves
// to the next state when a timer or animation runs out, and draw and destroy follow the flags that
// update leaves in the work struct. The work is the card struct for index 4 and the extended
// struct for the rest; both begin with the common part, so a cast has to match the world. Smaller
// effects run as tasks in a pool inside the work. The shear also goes through a global that the
// H-blank handler reads.
#define INTR_CHECK (*GBA_PTR(vu16, INTR_CHECK_ADDR))
#define WLOGO_MAP_SIZE 2048
#define WLOGO_FADE_OUT_STEP 5
// Skew is in 1/256 pixel per line. Starting at -665 and adding 25 a frame, it first passes 332 on
// the 40th update, at 335, and keeps that value afterwards.
#define DHB_SKEW_START (-665)
#define DHB_SKEW_END 332
#define DHB_SKEW_SPEED 25

// clang-format off
enum WlogoKind : u8 {
    // PLAIN runs the bare wait, fade-in, hold and fade-out. A new kind needs its cases in
    // InitSprites, WlogoUpdate and DrawSprites, or it behaves like PLAIN.
    WLOGO_KIND_PLAIN, WLOGO_KIND_DHB, WLOGO_KIND_MZG, WLOGO_KIND_SKM, WLOGO_KIND_FDK, WLOGO_KIND_DPM, WLOGO_KIND_BSH,
    WLOGO_KIND_GPM, WLOGO_KIND_GLT, WLOGO_KIND_BRM, WLOGO_KIND_SDM, WLOGO_KIND_ARN, WLOGO_KIND_LNF,
};
// clang-format on

struct WlogoDef {
    const char* tag;
    // Cartridge addresses. The palette is 32 bytes and the map WLOGO_MAP_SIZE bytes, so just the
    // tiles need a size of their own.
    u32 palette, tiles, tilesSize, map;
    // Both count frames. With wait 30, fadeStep 6 and hold 114 the picture is full at frame 30 +
    // 16 * 6 = 126, starts to fade at 240 and is gone at 240 + 16 * 5 = 320.
    u8 wait, fadeStep;  // fade-in: b + 1 every fadeStep frames
    // Frames at full blend before the fade-out. In the maze world, which has no fade-in, this is
    // the length of the card stage instead.
    u16 hold;
    WlogoKind kind;
};

// By logo index (brm, sdm, dpm, arn, mzg, gpm, glt, skm, rsp, bsh, lnf, dhb, fdk).
static const WlogoDef kWlogoDefs[WLOGO_COUNT] = {
    {"brm", 0x096C838Cu, 0x0961240Cu, 2592, 0x0968518Cu, 30, 6, 114, WLOGO_KIND_BRM},
    {"sdm", 0x096C830Cu, 0x0960CC6Cu, 3072, 0x0968198Cu, 30, 2, 169, WLOGO_KIND_SDM},
    {"dpm", 0x096C82ACu, 0x095FDCECu, 2304, 0x0968018Cu, 30, 8, 114, WLOGO_KIND_DPM},
    {"arn", 0x096C82ECu, 0x09606C0Cu, 4192, 0x0968118Cu, 10, 2, 121, WLOGO_KIND_ARN},
    {"mzg", 0x096C81ACu, 0x095FA04Cu, 3072, 0x0967E18Cu, 10, 0, 230, WLOGO_KIND_MZG},
    {"gpm", 0x096C81CCu, 0x095FC44Cu, 3200, 0x0967E98Cu, 30, 5, 50, WLOGO_KIND_GPM},
    {"glt", 0x096C828Cu, 0x095FD0CCu, 3104, 0x0967F98Cu, 140, 5, 120, WLOGO_KIND_GLT},
    {"skm", 0x096C82CCu, 0x096025ECu, 1568, 0x0968098Cu, 30, 6, 114, WLOGO_KIND_SKM},
    {"rsp", 0x096C832Cu, 0x0960D86Cu, 3072, 0x0968298Cu, 30, 6, 114, WLOGO_KIND_PLAIN},
    {"bsh", 0x096C834Cu, 0x0960E46Cu, 6048, 0x0968318Cu, 30, 3, 114, WLOGO_KIND_BSH},
    {"lnf", 0x096C836Cu, 0x0960FC0Cu, 3072, 0x0968498Cu, 30, 4, 114, WLOGO_KIND_LNF},
    {"dhb", 0x096C83ACu, 0x09612E2Cu, 4704, 0x0968618Cu, 30, 4, 114, WLOGO_KIND_DHB},
    {"fdk", 0x096C85CCu, 0x0961408Cu, 3456, 0x0968698Cu, 30, 6, 114, WLOGO_KIND_FDK},
};

// Pixels of shift per line times 256, written by the task and read by WlogoHBlankIntr. It is a
// global because an interrupt handler gets no work pointer.
s32 gWlogoDhbSkew;

// Frames that a palette stays, by paletteEntry. Entries 1 to 6 add up to 6 + 6 + 10 + 7 + 7 + 7 =
// 43, so a sequence begun at frame 115 ends at frame 158.
const u8 gWlogoFdkPaletteDurations[WLOGO_FDK_PALETTE_STEPS] = {6, 6, 6, 10, 7, 7, 7, 0};
// Which palette of the set goes with a paletteEntry. Read from entry 1 on, this gives 2, 3, 4, 3,
// 2, 1 and finally 0.
const u8 gWlogoFdkPaletteIndices[WLOGO_FDK_PALETTE_STEPS] = {1, 2, 3, 4, 3, 2, 1, 0};

// Flight of the flyer: frames, start velocity and acceleration in 1/256 pixel, and an end mark. In
// the first step x moves by 20 * 768 - 5 * 190 = 14410, about 56 pixels. A step sets a new
// velocity rather than carrying on the old one, so the path can turn sharply between steps.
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
// The flyer starts 16 trail tasks in its 80 visible frames, more than this pool size, so the later
// ones count on earlier animations having ended.
#define SKM_TRAIL_TASKS 10
#define SKM_SHINE_TILES 0x09602C0Cu
// Positions are in 1/256 pixel. Duration and start scale are matched: 44 frames give 22 flip
// steps, and 18 + 22 = 40 wraps to scale index 0, full width. The other cards also land on index
// 0, and they stop 15 pixels apart in their row (78 to 153 in the upper one, 118 to 163 in the
// lower). Changing a start, speed or duration alone breaks this.
const WlogoMzgEntry gWlogoMzgCards[WLOGO_MZG_CARDS] = {
    {-2560, 72 * 256, -512, 85, 44, 35, 18}, {-2816, 72 * 256, -512, 70, 52, 34, 14},
    {-3072, 72 * 256, -512, 55, 60, 33, 10}, {-3328, 72 * 256, -512, 40, 68, 32, 6},
    {-3584, 72 * 256, -512, 25, 76, 31, 2},  {-3840, 72 * 256, -512, 10, 84, 30, 18},
    {65024, 88 * 256, 512, 40, 68, 28, 6},   {64768, 88 * 256, 512, 55, 60, 27, 10},
    {64512, 88 * 256, 512, 70, 52, 26, 14},  {64256, 88 * 256, 512, 85, 44, 25, 18},
};
// Horizontal scale over one full turn, 256 being full width and negative values the mirrored side.
// The thin points are 25 rather than 0, so the width never reaches zero. At one step every 2
// frames a turn takes 40 frames.
const s32 gWlogoFlipScales[WLOGO_FLIP_SCALES] = {256,  235,  204,  153,  110,  25, -110, -153, -204, -235,
                                                 -256, -235, -204, -153, -110, 25, 110,  153,  204,  235};

#define MZG_CARD_TILES 0x095FAC4Cu
#define MZG_CARD_TILES_SIZE 6144
#define MZG_CARD_FRAMES 0x09F7EC18u  // ten frame pointers
#define BSH_NAME_MAP 0x0968398Cu
#define BSH_FINAL_MAP 0x0968418Cu
#define GPM_SECOND_MAP 0x0967F18Cu
#define GPM_PALETTES_UP WLOGO_GPM_PALETTES_UP
// The step is subtracted from this base, so the fade back reads palettes in falling order: step 12
// is 384 bytes below it and step 15 is 480 bytes below.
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
    // Bit 1 is the H-blank bit of the GBA interrupt flags; the handler records there that this
    // interrupt was served before it does the wave's work.
    INTR_CHECK |= 2;
    HBlankIntrBgWave();
}

void WlogoFdkHBlankIntr() {
    INTR_CHECK |= 2;
    HBlankIntrBgWave();
}

// The amplitude starts at 4 and is set before the wave is enabled on BG0. The wave flag is what
// StepWave and StopWave go by, so a wave should be started through here.
static void StartWave(WlogoWork* w, void (*handler)(), u8 frequency) {
    StartBgWave(handler);
    w->wave = 1;
    w->waveAmplitude = 4;
    w->waveTimer = 0;
    SetBgWaveParams(0, w->waveAmplitude, frequency);
    EnableBgWave(0);
}

// Does nothing without a running wave, so the castle can call it every frame and WlogoDestroy can
// call it after a normal end.
static void StopWave(WlogoWork* w) {
    if (!w->wave) return;
    StopBgWave(0);
    w->wave = 0;
}

// Every `every` frames the amplitude drops by one; the sea world's stops at 1,
// the castle's wave stops there.
static void StepWave(WlogoWork* w, u16 every, u8 frequency, bool stopAtOne) {
    // The timer advances inside this test, so it counts calls made while a wave runs, not frames
    // of the task.
    if (!w->wave || ++w->waveTimer < every) return;
    w->waveTimer = 0;
    // The amplitude stays at 1 or more; without stopAtOne the wave goes on at 1 until the caller
    // stops it.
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
    // Tiles are copied just when the frame changes, not on the many calls between steps.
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
    // The test comes before the timer, so later calls keep answering 1 and do not load the final
    // map again.
    if (w->paletteEntry >= 7) return 1;
    if (++w->paletteTimer < gWlogoFdkPaletteDurations[w->paletteEntry]) return 0;
    w->paletteTimer = 0;
    if (++w->paletteEntry <= 6) {
        LoadPicturePalette(WLOGO_FDK_PALETTES + 32u * gWlogoFdkPaletteIndices[w->paletteEntry]);
        return 0;
    }
    LoadPicturePalette(WLOGO_FDK_PALETTES + 32u * gWlogoFdkPaletteIndices[7]);
    // The last palette and the final map change in the same call, so the map is not left on show
    // with a palette of the sequence.
    LoadBgMap(0, GBA_PTR(const void, FDK_FINAL_MAP), WLOGO_MAP_SIZE);
    return 1;
}

// Memory town.
#define DHB_BG15_PALETTE 0x096C85ACu
#define DHB_SPRITE_SOURCE 0x095E6452u
#define DHB_STILL_TILES 0x095E996Au
#define DHB_STILL_TILES_SIZE 1984
#define DHB_STILL_FRAME 0x09F7EA40u
#define DHB_ANIMS 0x09F7EA28u
#define DHB_ANIM_GFX 0x09F7E9C8u
#define DHB_PALETTE_STEPS WLOGO_DHB_PALETTES
#define DHB_NAME_MAP 0x0968598Cu
#define DHB_NAME_PALETTE 0x096C84CCu
#define DHB_GLOW_FRAMES 15
#define DHB_FIRST_EVERY 11
#define DHB_SECOND_EVERY 14
#define DHB_PALETTE_EVERY 3
// Sprite and drawing order: the stretches 0 and 1, their glows 2 and 3, the
// lights 4 and 5, the still picture 6.
static const u16 kDhbAnimIds[6] = {1, 2, 4, 4, 0, 0};
static const u16 kDhbStreamSizes[6] = {512, 512, 512, 512, 960, 960};
// The other worlds' sprites.
#define BRM_OBJ_POOL 4
#define GLT_OBJ_POOL 4
#define SDM_OBJ_POOL 24
#define SDM_LOGO_MAP 0x0968218Cu
#define SDM_TILES 0x095DF0EEu
#define SDM_TILES_SIZE 7648
#define SDM_LAMP_FRAME 0x09F7E88Cu
#define SDM_AFTER_FRAMES 169
#define GPM_EYE_TILES 0x095DBF72u
#define GPM_EYE_ANIMS 0x09F7E790u
#define GPM_EYE_ANIM_GFX 0x09F7E768u
#define BSH_ISLAND_TILES 0x095E0F08u
#define BSH_ISLAND_FRAME 0x09F7E91Cu
#define ARN_SPARKLE_TILES 0x095DDCD4u
#define ARN_SPARKLE_ANIMS 0x09F7E85Cu
#define ARN_SPARKLE_ANIM_GFX 0x09F7E804u
#define ARN_SPARKLE_PLACE 0x095DDC72u
#define ARN_FIRST_FRAME 0x0960C46Cu
#define ARN_TILE_FRAMES 0x0960746Cu
#define ARN_TILE_FRAME_BYTES 1568
#define ARN_TILE_FRAME_LAST 10
#define LNF_LIGHT_FRAMES 0x0961142Cu
#define LNF_LIGHT_BYTES 800
#define LNF_LIGHT_FIRST_BYTES 768
#define LNF_LIGHT_EVERY 45
#define LNF_LIGHTS_FRAMES 90
#define LNF_NAME_SOURCE 0x095E1FEEu
#define LNF_NAME_ANIMS 0x09F7E97Cu
#define LNF_NAME_ANIM_GFX 0x09F7E924u
#define LNF_FULL_TILES 0x0961080Cu
#define FDK_NAME_TILES 0x095EA2A0u
#define FDK_NAME_TILES_SIZE 2048
#define FDK_NAME_ANIMS 0x09F7EA9Cu
#define FDK_NAME_ANIM_GFX 0x09F7EA58u
#define FDK_LETTER_POOL 15
#define STREAM_FRAME_MAX 2048

// A tile copy into BG0's character block, refused (with one line) when the
// source is not on the cartridge.
static void CopyBg0Tiles(u32 src, u32 offset, u32 size) {
    // The range check covers the whole copy, start and size. A refused copy leaves the old tiles
    // in place and the sequence goes on.
    const void* p = GBA_PTR(const void, src);
    if (!IsGameDataRange(p, size)) {
        PortLog("wlogo: tiles at %08X are not on the cartridge", unsigned(src));
        return;
    }
    RequestDma3Copy(p, GetBgCharBase(0) + offset, size);
}

// Sets poolActive, which decides whether WlogoUpdate, WlogoDraw and WlogoDestroy touch the pool. A
// second call is ignored, so a pool with tasks in it is not initialised again.
static void StartPool(WlogoWork* w, s32 count) {
    if (w->poolActive) return;
    TaskPoolInit(&w->tasks, count);
    w->poolActive = 1;
}

// The task gets a pointer to the parameter n, which lives just for this call; the task's init has
// to copy the number, not keep the pointer.
static Task* CreateNumbered(WlogoWork* w, const TaskDesc* desc, u32 n) { return TaskCreate(&w->tasks, desc, &n); }

// The sprites share one palette slot owned by the work, which WlogoDestroy releases once. When the
// source is not on the cartridge the slot is null, and StepSpritePalette then does nothing.
static void LoadSpritePalette(WlogoExtWork* x, u32 palette) {
    const void* src = GBA_PTR(const void, palette);
    x->spritePalette = IsGameDataRange(src, 32) ? LoadObjPalette(src, 32) : nullptr;
    for (WlogoSprite& sp : x->sprites) sp.palette = x->spritePalette;
}

// A palette step goes into the sprites' bank itself: the slot stays the
// shared one its first palette took.
static void StepSpritePalette(WlogoExtWork* x, u32 addr) {
    const void* src = GBA_PTR(const void, addr);
    if (x->spritePalette && IsGameDataRange(src, 32)) LoadObjPaletteBank(x->spritePalette->index, src);
}

// The two weights add up to 16, so b = 4 passes 12 and 4, and b runs from 0 (no picture) to 16
// (full picture). Keep changes to the blend in here: the fades continue from the stored value, and
// WlogoDestroy uses it to tell whether BG0 is still showing.
static void SetBlend(WlogoWork* w, u8 b) {
    w->blend = b;
    SetBgBlend(0, u16(16 - b), b);
}

// Each world's sprites, and what its picture takes at init.
static void InitSprites(WlogoExtWork* x, const WlogoDef& d) {
    WlogoSprite* sp = x->sprites;
    switch (d.kind) {
        case WLOGO_KIND_DHB:
            LoadPalette(GBA_PTR(const void, DHB_BG15_PALETTE), GbaPtrFrom(BG_PLTT + 32u * 15), 32);
            // The stretches start at 51/256, about a fifth of their width. UpdateDhb puts the
            // first motion value in when a stretch becomes visible.
            x->scaleX = x->scaleX2 = 51;
            LoadSpritePalette(x, d.palette);
            // The slot is taken with the world's own palette and then filled with step 0 of the
            // set, from which UpdateDhb steps upwards.
            StepSpritePalette(x, DHB_PALETTE_STEPS);
            for (u32 i = 0; i < 6; i++) {
                WlogoSpriteStreamed(&sp[i], DHB_SPRITE_SOURCE, kDhbStreamSizes[i]);
                WlogoSpriteAnim(&sp[i], DHB_ANIMS, DHB_ANIM_GFX, kDhbAnimIds[i], 0);
            }
            WlogoSpriteTiles(&sp[6], DHB_STILL_TILES, DHB_STILL_TILES_SIZE);
            WlogoSpriteStill(&sp[6], DHB_STILL_FRAME);
            StartPool(&x->base, 1);
            break;
        case WLOGO_KIND_BRM: StartPool(&x->base, BRM_OBJ_POOL); break;
        case WLOGO_KIND_GLT: StartPool(&x->base, GLT_OBJ_POOL); break;
        case WLOGO_KIND_SDM:
            // One smoke entry creates three tasks, so this size has room for eight entries alive
            // at once.
            StartPool(&x->base, SDM_OBJ_POOL);
            LoadSpritePalette(x, d.palette);
            WlogoSpriteTiles(&sp[0], SDM_TILES, SDM_TILES_SIZE);
            WlogoSpriteStill(&sp[0], SDM_LAMP_FRAME);
            break;
        case WLOGO_KIND_GPM:
            LoadSpritePalette(x, d.palette);
            WlogoSpriteStreamed(&sp[0], GPM_EYE_TILES, STREAM_FRAME_MAX);
            break;
        case WLOGO_KIND_BSH:
            LoadSpritePalette(x, d.palette);
            WlogoSpriteStreamed(&sp[0], BSH_ISLAND_TILES, STREAM_FRAME_MAX);
            WlogoSpriteStill(&sp[0], BSH_ISLAND_FRAME);
            break;
        case WLOGO_KIND_ARN:
            LoadSpritePalette(x, d.palette);
            WlogoSpriteStreamed(&sp[0], ARN_SPARKLE_TILES, STREAM_FRAME_MAX);
            // Replaces the first 1568 of the 4192 bytes that WlogoInit has just loaded for BG0, so
            // it has to come after that load.
            CopyBg0Tiles(ARN_FIRST_FRAME, 0, ARN_TILE_FRAME_BYTES);
            break;
        case WLOGO_KIND_LNF:
            LoadSpritePalette(x, d.palette);
            WlogoSpriteStreamed(&sp[0], LNF_NAME_SOURCE, STREAM_FRAME_MAX);
            // Starts 32 bytes in, one 16-colour tile, which leaves the first tile as loaded.
            // ShowLight writes to the same place.
            CopyBg0Tiles(LNF_LIGHT_FRAMES, 32, LNF_LIGHT_FIRST_BYTES);
            break;
        case WLOGO_KIND_FDK:
            // The letters come to 14 in all, so they fit even if none has ended when the last is
            // created.
            StartPool(&x->base, FDK_LETTER_POOL);
            LoadSpritePalette(x, d.palette);
            WlogoSpriteTiles(&sp[0], FDK_NAME_TILES, FDK_NAME_TILES_SIZE);
            break;
        default: break;
    }
}

static void WlogoInit(u8 world, void* work) {
    WlogoWork* w = static_cast<WlogoWork*>(work);
    // Index 4 is the maze world, whose task is sized for the card struct. Moving it in the table
    // means changing this test and the WLOGO_TASK lines too. The clearing comes first because it
    // would wipe the world index set below.
    if (world == 4)
        *static_cast<WlogoMzgWork*>(work) = WlogoMzgWork{};
    else
        *static_cast<WlogoExtWork*>(work) = WlogoExtWork{};
    w->world = world;
    const WlogoDef& d = kWlogoDefs[world];
    LoadPicturePalette(d.palette);
    LoadBgTiles(0, GBA_PTR(const void, d.tiles), d.tilesSize);
    LoadBgMap(0, GBA_PTR(const void, d.map), WLOGO_MAP_SIZE);
    // The blend goes to 0 before BG0 is enabled; the other way round the picture could show before
    // its fade-in.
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
            // Both the table slot and the frame it points to are checked. A card that fails gets a
            // null frame, and WlogoDraw passes over it while its motion runs on.
            const u16* frame = IsGameDataRange(table + i, 4, 4) ? GBA_PTR(const u16, table[i]) : nullptr;
            m->gfx[i] = frame && IsGameDataRange(frame, 8, 2) ? frame : nullptr;
        }
    }
    // The card struct has no sprite array, so the maze world must not reach InitSprites.
    if (d.kind != WLOGO_KIND_MZG) InitSprites(static_cast<WlogoExtWork*>(work), d);
    if (d.kind == WLOGO_KIND_DHB) {
        // The skew gets its start value before the interrupt is enabled, so the handler does not
        // draw a line with a value left from an earlier run. The fade-in thus shows the lower part
        // already sheared.
        gWlogoDhbSkew = DHB_SKEW_START;
        WlogoEnableHBlank();
        w->hblank = 1;
    }
    EVT_TRACE("story: logo %s starts", d.tag);
}

// The flag keeps the interrupt from being switched off when this task did not switch it on, as
// WlogoDestroy calls this for all worlds.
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
        // A card moves for exactly its duration. The first one, with delay 85 and duration 44,
        // moves on calls 86 to 129 and goes 44 * 2 = 88 pixels, from -10 to 78.
        if (t <= e.delay || t > e.delay + e.duration) continue;
        m->x[i] -= e.speedX;
        if (++m->scaleTicks[i] >= 2) {
            m->scaleTicks[i] = 0;
            m->scaleIndex[i] = u8((m->scaleIndex[i] + 1) % WLOGO_FLIP_SCALES);
        }
    }
}

// Used where a sprite enters partway through the sequence: the animation is set before the sprite
// becomes visible.
static void ShowAnimated(WlogoSprite* sp, u32 anims, u32 gfx, u16 id) {
    WlogoSpriteAnim(sp, anims, gfx, id, 0);
    sp->visible = 1;
}

// Sign world: the light frame on show, copied to BG0's tiles after the first tile.
static void ShowLight(WlogoExtWork* x, u8 frame) {
    x->lightFrame = frame;
    CopyBg0Tiles(LNF_LIGHT_FRAMES + 1024u * frame, 32, LNF_LIGHT_BYTES);
}

// The castle's letters by frame count, two at a time from the outside in.
static void CreateFdkLetters(WlogoWork* w) {
    static const struct {
        u16 frame;
        s8 a, b;
    } kLetters[] = {{20, 13, -1}, {30, 12, 0}, {40, 11, 1}, {50, 10, 2},
                    {60, 9, 3},   {70, 4, 8},  {80, 7, 5},  {90, 6, -1}};
    for (const auto& l : kLetters) {
        if (w->frameCount != l.frame) continue;
        CreateNumbered(w, &gTaskDescWlogoFdkObj, u32(l.a));
        if (l.b >= 0) CreateNumbered(w, &gTaskDescWlogoFdkObj, u32(l.b));
    }
}

// Lamp world: the smoke and two flashes of entry `e`.
static void CreateSdmEntry(WlogoWork* w, const WlogoSdmEntry& e) {
    TaskCreate(&w->tasks, &gTaskDescWlogoSdmSmoke, &e);
    TaskCreate(&w->tasks, &gTaskDescWlogoSdmFlash1, &e);
    // The second flash sits 20 pixels right of and below the first and takes the next animation
    // id, so ids in the entry table come in pairs.
    CreateWlogoSdmObj(&w->tasks, &gTaskDescWlogoSdmFlash1, s16(e.flashX + 20), s16(e.flashY + 20),
                      u8(e.flashAnimId + 1));
}

// Memory town after its shear; returns 0 once the picture has faded out.
static void UpdateDhb(WlogoExtWork* x) {
    WlogoWork* w = &x->base;
    WlogoSprite* sp = x->sprites;
    switch (w->state) {
        case WLOGO_DHB_STATE_FIRST_GLOW:
            AnimUpdate(&sp[2].anim);
            if (++x->glowTimer < DHB_GLOW_FRAMES) break;
            x->glowTimer = 0;
            x->scaleX = gWlogoDhbMotion.first[0];
            sp[0].visible = 1;
            x->subStep = 0;
            w->timer = 0;
            w->state = WLOGO_DHB_STATE_FIRST_STRETCH;
            break;
        case WLOGO_DHB_STATE_FIRST_STRETCH:
            if (w->timer >= DHB_FIRST_EVERY) {
                w->timer = 0;
                // The width stays at the fifth value once reached; the state ends with the glow's
                // animation, not with the last stretch.
                if (x->subStep < 4) x->subStep++;
                x->scaleX = gWlogoDhbMotion.first[x->subStep];
            }
            AnimUpdate(&sp[0].anim);
            AnimUpdate(&sp[2].anim);
            if (!WlogoSpriteAnimDone(&sp[2])) break;
            sp[2].visible = 0;
            sp[3].visible = 1;
            // Cleared here for the second stretch, since the second glow does not touch subStep.
            x->subStep = 0;
            w->state = WLOGO_DHB_STATE_SECOND_GLOW;
            break;
        case WLOGO_DHB_STATE_SECOND_GLOW:
            AnimUpdate(&sp[3].anim);
            if (++x->glowTimer < DHB_GLOW_FRAMES) break;
            x->glowTimer = 0;
            x->scaleX2 = gWlogoDhbMotion.second[0];
            sp[1].visible = 1;
            w->timer = 0;
            w->state = WLOGO_DHB_STATE_SECOND_STRETCH;
            break;
        case WLOGO_DHB_STATE_SECOND_STRETCH:
            if (w->timer >= DHB_SECOND_EVERY) {
                w->timer = 0;
                if (x->subStep < 2) x->subStep++;
                x->scaleX2 = gWlogoDhbMotion.second[x->subStep];
            }
            AnimUpdate(&sp[1].anim);
            AnimUpdate(&sp[3].anim);
            if (!WlogoSpriteAnimDone(&sp[3])) break;
            sp[3].visible = 0;
            sp[4].visible = sp[5].visible = sp[6].visible = 1;
            TaskCreate(&w->tasks, &gTaskDescWlogoDhbLine, nullptr);
            w->timer = 0;
            w->state = WLOGO_DHB_STATE_BG_OUT;
            break;
        case WLOGO_DHB_STATE_BG_OUT:
        case WLOGO_DHB_STATE_PALETTE_UP:
            AnimUpdate(&sp[4].anim);
            AnimUpdate(&sp[5].anim);
            // The steps are strictly in turn: 16 frames of blend down to 0, then the H-blank
            // interrupt off, then the sprite palettes. The shear is removed once BG0 is hidden, so
            // no jump shows, and before the name map is loaded, which would otherwise appear
            // sheared by the leftover skew.
            if (w->blend > 0) {
                SetBlend(w, u8(w->blend - 1));
                if (w->blend == 0) DisableBg(0);
                w->timer = 0;
                break;
            }
            if (w->hblank) {
                RemoveHBlank(w);
                w->timer = 0;
                break;
            }
            if (w->timer < DHB_PALETTE_EVERY) break;
            w->timer = 0;
            // Palette steps 1 to 8 come 3 frames apart; the last stays for 3 more frames before
            // the name is loaded.
            if (x->spritePaletteStep >= 8) {
                w->state = WLOGO_DHB_STATE_LOAD_NAME;
                break;
            }
            x->spritePaletteStep++;
            StepSpritePalette(x, DHB_PALETTE_STEPS + 32u * x->spritePaletteStep);
            // Both states run this same code, so the change at step 4 does not alter the flow.
            if (x->spritePaletteStep == 4) w->state = WLOGO_DHB_STATE_PALETTE_UP;
            break;
        case WLOGO_DHB_STATE_LOAD_NAME:
            AnimUpdate(&sp[4].anim);
            AnimUpdate(&sp[5].anim);
            sp[6].visible = 0;
            LoadBgMap(0, GBA_PTR(const void, DHB_NAME_MAP), WLOGO_MAP_SIZE);
            LoadPicturePalette(DHB_NAME_PALETTE);
            EnableBg(0);
            // The name appears at full blend at once, without a fade, while the two lights are
            // still running over it.
            SetBlend(w, 16);
            sp[0].visible = sp[1].visible = 0;
            w->state = WLOGO_DHB_STATE_GLOW_END;
            break;
        case WLOGO_DHB_STATE_GLOW_END:
            AnimUpdate(&sp[4].anim);
            AnimUpdate(&sp[5].anim);
            if (!WlogoSpriteAnimDone(&sp[4])) break;
            sp[4].visible = sp[5].visible = 0;
            x->spritePaletteStep = 8;
            w->timer = 0;
            w->state = WLOGO_DHB_STATE_PALETTE_DOWN;
            break;
        case WLOGO_DHB_STATE_PALETTE_DOWN:
            if (w->timer < DHB_PALETTE_EVERY) break;
            w->timer = 0;
            // Now the set is applied to the background: steps 7, 6, 5 and 4, 3 frames apart, after
            // which the hold begins with the timer at 0.
            x->spritePaletteStep--;
            LoadPicturePalette(DHB_PALETTE_STEPS + 32u * x->spritePaletteStep);
            if (x->spritePaletteStep > 4) break;
            w->state = WLOGO_STATE_HOLD;
            break;
        default: break;
    }
}

static u8 WlogoUpdate(void* work, Task*) {
    WlogoWork* w = static_cast<WlogoWork*>(work);
    const WlogoDef& d = kWlogoDefs[w->world];
    // frameCount runs through the whole sequence and drives effects that overlap states; timer
    // restarts with a state. Both are raised before use, so a new state first sees timer 1.
    w->frameCount++;
    w->timer++;
    WlogoExtWork* x = static_cast<WlogoExtWork*>(work);  // not for the maze world
    if (d.kind == WLOGO_KIND_SKM) StepSkmShine(w);
    if (d.kind == WLOGO_KIND_GLT) {
        if (w->frameCount == 20)
            CreateNumbered(w, &gTaskDescWlogoGltObj, 0), CreateNumbered(w, &gTaskDescWlogoGltObj, 1);
        if (w->frameCount == 100) CreateNumbered(w, &gTaskDescWlogoGltObj, 2);
        if (w->frameCount == 140) CreateNumbered(w, &gTaskDescWlogoGltObj, 3);
    }
    if (d.kind == WLOGO_KIND_LNF && w->frameCount % LNF_LIGHT_EVERY == 0)
        ShowLight(x, x->lightFrame == x->lightBase ? u8(x->lightBase + 1) : x->lightBase);
    if (d.kind == WLOGO_KIND_FDK) {
        CreateFdkLetters(w);
        if (w->frameCount == FDK_NAME_FRAME) ShowAnimated(&x->sprites[0], FDK_NAME_ANIMS, FDK_NAME_ANIM_GFX, 12);
        if (x->sprites[0].visible) AnimUpdate(&x->sprites[0].anim);
    }
    // This comparison needs the memory town states to be numbered from FIRST_GLOW upwards. A state
    // placed below it would not reach UpdateDhb.
    if (d.kind == WLOGO_KIND_DHB && w->state >= WLOGO_DHB_STATE_FIRST_GLOW) UpdateDhb(x);
    // Called before the wave code and the switch, so the name state and the wave see this frame's
    // palette stage. For other kinds the value is 1.
    u8 nameDone = d.kind == WLOGO_KIND_FDK ? StepFdkPalette(w) : 1;
    if (d.kind == WLOGO_KIND_FDK) {
        if (w->frameCount == d.wait + 1) StartWave(w, WlogoFdkHBlankIntr, 6);
        // The wave starts at frame 31 and would reach amplitude 1 at frame 120, but the name
        // frame, 115, comes first and ends it here.
        if (w->paletteEntry) StopWave(w);  // the name shows: the wave stops
        StepWave(w, 30, 6, true);
    }
    if (d.kind == WLOGO_KIND_DPM) {
        if (w->frameCount == d.wait + 1) StartWave(w, WlogoDpmHBlankIntr, 4);
        // Amplitude falls at frames 70, 110 and 150, and the wave goes on at 1 until the fade-in
        // is complete at frame 158.
        if (w->state == WLOGO_STATE_FADE_IN) StepWave(w, 40, 4, false);
        // Counts on through the fade-out because the hold is too short: step 1 comes at frame 160,
        // the hold ends at 272 after step 12, and step 15 is due at frame 300.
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
            if (d.kind == WLOGO_KIND_SDM) CreateWlogoSdmObj(&w->tasks, &gTaskDescWlogoSdmFlash0, 64, 64, 4);
            if (d.kind == WLOGO_KIND_ARN) {
                const s16* place = GBA_PTR(const s16, ARN_SPARKLE_PLACE);
                // If the position cannot be read the sprite keeps the place from the cleared work
                // struct and the sequence still runs.
                if (IsGameDataRange(place, 4, 2)) x->spriteX = place[0], x->spriteY = place[1];
                ShowAnimated(&x->sprites[0], ARN_SPARKLE_ANIMS, ARN_SPARKLE_ANIM_GFX, 0);
                // Overrides the fade-in state set above: here the picture waits until the
                // sparkle's animation is done.
                w->state = WLOGO_STATE_ARN_SPARKLE;
            }
            break;
        case WLOGO_STATE_ARN_SPARKLE:
            AnimUpdate(&x->sprites[0].anim);
            if (!WlogoSpriteAnimDone(&x->sprites[0])) break;
            x->sprites[0].visible = 0;
            w->timer = 0;
            w->state = WLOGO_STATE_FADE_IN;
            break;
        case WLOGO_STATE_FADE_IN:
            if (w->timer < d.fadeStep) break;
            w->timer = 0;
            SetBlend(w, u8(w->blend + 1));
            if (w->blend < 16) break;
            if (d.kind == WLOGO_KIND_DPM) StopWave(w);
            w->timer = 0;
            // This world fades in twice. The name map starts again from blend 0 with the island
            // sprite shown, and when that fade is complete the final map replaces both.
            if (d.kind == WLOGO_KIND_BSH) {
                LoadBgMap(0, GBA_PTR(const void, BSH_NAME_MAP), WLOGO_MAP_SIZE);
                SetBlend(w, 0);
                x->sprites[0].visible = 1;
                w->state = WLOGO_STATE_FADE_IN2;
                break;
            }
            if (d.kind == WLOGO_KIND_BRM)
                for (u32 i = 0; i < WLOGO_BRM_OBJS; i++) CreateNumbered(w, &gTaskDescWlogoBrmObj, i);
            // Like the island world, the second map restarts at blend 0, but its fade-in runs from
            // the smoke state's own timer.
            if (d.kind == WLOGO_KIND_SDM) {
                LoadBgMap(0, GBA_PTR(const void, SDM_LOGO_MAP), WLOGO_MAP_SIZE);
                SetBlend(w, 0);
                x->sprites[0].visible = 1;
                w->state = WLOGO_STATE_SDM_SMOKE;
                break;
            }
            if (d.kind == WLOGO_KIND_LNF) {
                w->state = WLOGO_STATE_LNF_LIGHTS;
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
            x->sprites[0].visible = 0;
            w->state = WLOGO_STATE_HOLD;
            break;
        case WLOGO_STATE_SDM_SMOKE:
            // Every entry's time brings its smoke and flashes; the logo fades in
            // a step every 3 frames from 30 to 78.
            while (x->entryIndex < WLOGO_SDM_ENTRIES_USED && w->timer == gWlogoSdmEntries[x->entryIndex].time)
                CreateSdmEntry(w, gWlogoSdmEntries[x->entryIndex++]);
            // The 16 steps end at timer 75. The state ends with the last entry, so that entry's
            // time must be 75 or more for the logo to be at full blend.
            if (w->timer >= 30 && w->timer <= 78 && (w->timer - 30) % 3 == 0 && w->blend < 16)
                SetBlend(w, u8(w->blend + 1));
            if (x->entryIndex < WLOGO_SDM_ENTRIES_USED) break;
            x->sprites[0].visible = 0;
            x->entryIndex = 9;
            w->timer = 0;
            w->state = WLOGO_STATE_SDM_AFTER;
            break;
        case WLOGO_STATE_SDM_AFTER: {
            static const struct {
                u8 time;
                s16 x, y;
                u8 anim;
            } kLast[] = {{60, 115, 80, 6}, {60, 110, 60, 8}, {70, 95, 65, 7},
                         {70, 100, 80, 6}, {80, 134, 42, 8}, {80, 126, 50, 7}};
            if (w->timer < 60) {
                // Gives entries 9 to 15. The flashes fall at timer 20, with entry 9 + 6 = 15, and
                // at timer 40, with entry 9 + 5 = 14.
                x->entryIndex = u8(9 + w->timer % 7);
                if (w->timer % 20 == 0) {
                    const WlogoSdmEntry& e = gWlogoSdmEntries[x->entryIndex];
                    CreateWlogoSdmObj(&w->tasks, &gTaskDescWlogoSdmFlash1, e.flashX, e.flashY, e.flashAnimId);
                }
            }
            for (const auto& l : kLast)
                if (w->timer == l.time) CreateWlogoSdmObj(&w->tasks, &gTaskDescWlogoSdmFlash1, l.x, l.y, l.anim);
            if (w->timer < SDM_AFTER_FRAMES) break;
            w->timer = 0;
            // Goes straight to the fade-out, so the time on show is set by SDM_AFTER_FRAMES and
            // not by the hold in the table.
            w->state = WLOGO_STATE_FADE_OUT;
            break;
        }
        case WLOGO_STATE_LNF_LIGHTS:
            if (w->timer < LNF_LIGHTS_FRAMES) break;
            ShowAnimated(&x->sprites[0], LNF_NAME_ANIMS, LNF_NAME_ANIM_GFX, 0);
            w->timer = 0;
            w->state = WLOGO_STATE_LNF_NAME;
            break;
        case WLOGO_STATE_LNF_NAME:
            AnimUpdate(&x->sprites[0].anim);
            if (!WlogoSpriteAnimDone(&x->sprites[0])) break;
            // The full tile set goes in first and the light frame after it, because the light is
            // written over part of the same tiles.
            LoadBgTiles(0, GBA_PTR(const void, LNF_FULL_TILES), d.tilesSize);
            x->lightBase = 2;
            ShowLight(x, 2);
            x->sprites[0].visible = 0;
            w->timer = 0;
            w->state = WLOGO_STATE_HOLD;
            break;
        case WLOGO_STATE_EYE:
            // 30 frames, then a palette step every 8 frames: up through steps 0-4,
            // down through 12-15; step 20 shows the second map and starts the hold.
            if (w->timer == GPM_EYE_DELAY) ShowAnimated(&x->sprites[0], GPM_EYE_ANIMS, GPM_EYE_ANIM_GFX, 0);
            if (x->sprites[0].visible) AnimUpdate(&x->sprites[0].anim);
            // Steps fall at timer 30, 38, 46 and so on. Step 4 is at 62, step 12 at 126 and step
            // 20 at 190; between 4 and 12 the palette rests.
            if (w->timer < GPM_EYE_DELAY || (w->timer - GPM_EYE_DELAY) % GPM_STEP_FRAMES) break;
            w->paletteStep = u8((w->timer - GPM_EYE_DELAY) / GPM_STEP_FRAMES);
            if (w->paletteStep <= 4) {
                LoadPicturePalette(GPM_PALETTES_UP + 32u * w->paletteStep);
                StepSpritePalette(x, GPM_PALETTES_UP + 32u * w->paletteStep);
            }
            if (w->paletteStep >= 12 && w->paletteStep <= 15) {
                LoadPicturePalette(GPM_PALETTES_DOWN - 32u * w->paletteStep);
                StepSpritePalette(x, GPM_PALETTES_DOWN - 32u * w->paletteStep);
            }
            if (w->paletteStep < GPM_LAST_STEP) break;
            x->sprites[0].visible = 0;
            LoadBgMap(0, GBA_PTR(const void, GPM_SECOND_MAP), WLOGO_MAP_SIZE);
            w->timer = 0;
            w->state = WLOGO_STATE_HOLD;
            break;
        case WLOGO_STATE_TAIL:
            // BG0 is already off; these frames let the objects created during the fade-out play on
            // before the task ends.
            if (w->timer < GLT_TAIL_FRAMES) break;
            EVT_TRACE("story: logo %s ends at frame %u", d.tag, unsigned(w->frameCount));
            return 0;
        case WLOGO_STATE_NAME:
            // Waits for both the palette sequence, done at frame 158 at the earliest, and the
            // name's animation, whichever is later. Hiding the sprite also stops its updates
            // above.
            if (!nameDone || (x->sprites[0].visible && !WlogoSpriteAnimDone(&x->sprites[0]))) break;
            x->sprites[0].visible = 0;
            w->timer = 0;
            w->state = WLOGO_STATE_HOLD;
            break;
        case WLOGO_STATE_SKEW:
            gWlogoDhbSkew += DHB_SKEW_SPEED;
            if (gWlogoDhbSkew > DHB_SKEW_END) {
                w->timer = 0;
                x->sprites[2].visible = 1;
                w->state = WLOGO_DHB_STATE_FIRST_GLOW;
            }
            break;
        case WLOGO_STATE_CARDS:
            StepMzgCards(static_cast<WlogoMzgWork*>(work));
            if (w->timer < d.hold) break;
            w->timer = 0;
            // The picture appears at full blend in the same step that ends the cards, which
            // WlogoDraw shows just in this state. No hold follows; the first fade step comes 5
            // frames later.
            SetBlend(w, 16);
            w->state = WLOGO_STATE_FADE_OUT;
            break;
        case WLOGO_STATE_HOLD:
            // Timer 1 is the first frame seen in this state, so the flyer is created once.
            if (d.kind == WLOGO_KIND_SKM && w->timer == 1) {
                TaskPoolInit(&w->tasks, 1);
                w->poolActive = 1;
                TaskCreate(&w->tasks, &gTaskDescWlogoSkmMov, nullptr);
            }
            // Frames 1 to 10 are copied 5 frames apart, ending at timer 50. The counter then
            // stands at 11, which stops the copies.
            if (d.kind == WLOGO_KIND_ARN && w->timer % 5 == 0 && w->tileFrame <= ARN_TILE_FRAME_LAST) {
                if (w->tileFrame == 0) w->tileFrame = 1;
                CopyBg0Tiles(ARN_TILE_FRAMES + 2048u * w->tileFrame, 0, ARN_TILE_FRAME_BYTES);
                w->tileFrame++;
            }
            if (w->timer < d.hold) break;
            if (d.kind == WLOGO_KIND_LNF) ShowLight(x, 2);
            w->timer = 0;
            w->state = WLOGO_STATE_FADE_OUT;
            break;
        case WLOGO_STATE_FADE_OUT:
            if (w->timer < WLOGO_FADE_OUT_STEP) break;
            w->timer = 0;
            SetBlend(w, u8(w->blend - 1));
            // These blends are reached 5 and 20 frames into the fade-out.
            if (d.kind == WLOGO_KIND_GLT && w->blend == 15) CreateNumbered(w, &gTaskDescWlogoGltObj, 4);
            if (d.kind == WLOGO_KIND_GLT && w->blend == 12) CreateNumbered(w, &gTaskDescWlogoGltObj, 5);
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
        default: break;
    }
    // Comes after the switch, so tasks created in this frame are already in the pool. The returns
    // of 0 above skip it.
    if (w->poolActive) TaskPoolUpdate(&w->tasks);
    return 1;
}

// Each world's sprites, in its drawing order.
static void DrawSprites(WlogoExtWork* x, WlogoKind kind) {
    WlogoSprite* sp = x->sprites;
    switch (kind) {
        case WLOGO_KIND_DHB:
            WlogoSpriteDraw(&sp[4], 72, 64, nullptr, 0, 4);
            WlogoSpriteDraw(&sp[5], 96, 80, nullptr, 0, 6);
            // The affine slot is taken while the arguments are evaluated, so the test keeps a
            // hidden stretch from using one up.
            if (sp[0].visible) WlogoSpriteDraw(&sp[0], 78, 72, AllocObjAffine(0, x->scaleX, 256, 0), 0, 24);
            WlogoSpriteDraw(&sp[2], 65, 65, nullptr, 0, 20);
            if (sp[1].visible) WlogoSpriteDraw(&sp[1], 108, 94, AllocObjAffine(0, x->scaleX2, 256, 0), 0, 26);
            WlogoSpriteDraw(&sp[3], 96, 87, nullptr, 0, 22);
            WlogoSpriteDraw(&sp[6], 64, 64, nullptr, 0, 32);
            break;
        case WLOGO_KIND_SDM: WlogoSpriteDraw(&sp[0], 64, 64, nullptr, 0, 3); break;
        case WLOGO_KIND_BSH: WlogoSpriteDraw(&sp[0], 64, 64, nullptr, 0x400, 10); break;
        case WLOGO_KIND_ARN: WlogoSpriteDraw(&sp[0], x->spriteX, x->spriteY, nullptr, 0, 10); break;
        case WLOGO_KIND_GPM:
        case WLOGO_KIND_LNF:
        case WLOGO_KIND_FDK: WlogoSpriteDraw(&sp[0], 64, 64, nullptr, 0, 10); break;
        default: break;
    }
}

static void WlogoDraw(void* work) {
    WlogoWork* w = static_cast<WlogoWork*>(work);
    if (kWlogoDefs[w->world].kind != WLOGO_KIND_MZG)
        DrawSprites(static_cast<WlogoExtWork*>(work), kWlogoDefs[w->world].kind);
    if (w->state == WLOGO_STATE_CARDS) {
        WlogoMzgWork* m = static_cast<WlogoMzgWork*>(work);
        for (u32 i = 0; i < WLOGO_MZG_CARDS; i++) {
            if (!m->gfx[i]) continue;
            ObjAffine* affine = AllocObjAffine(0, gWlogoFlipScales[m->scaleIndex[i]], 256, 0);
            // The shift drops the fraction of the 1/256 pixel positions, and the cast keeps cards
            // left of the screen negative.
            DrawSprite(s16(m->x[i] >> 8), s16(m->y[i] >> 8), m->gfx[i], m->tiles, m->palette, affine, 0,
                       gWlogoMzgCards[i].priority);
        }
    }
    if (w->poolActive) TaskPoolDraw(&w->tasks);
}

// Has to work from any state, since the task can be destroyed before it ends. After a normal end
// the blend is 0 and the flags are clear, so the background, interrupt and wave steps do nothing.
static void WlogoDestroy(void* work) {
    WlogoWork* w = static_cast<WlogoWork*>(work);
    if (kWlogoDefs[w->world].kind == WLOGO_KIND_MZG) {
        WlogoMzgWork* m = static_cast<WlogoMzgWork*>(work);
        ReleaseObjGfx(&m->tiles, &m->palette);
    } else {
        WlogoExtWork* x = static_cast<WlogoExtWork*>(work);
        for (WlogoSprite& sp : x->sprites) WlogoSpriteRelease(&sp);
        if (x->spritePalette) ReleaseObjPalette(x->spritePalette);
        x->spritePalette = nullptr;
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
    // The tiles are brought up to date with the current frame before they are drawn, as all frames
    // pass through the same buffer of SKM_SPRITE_TILES_SIZE bytes.
    UpdateSpriteFrameTiles(tiles, frame, GBA_PTR(const void, SKM_SPRITE_TILES));
    DrawSpriteFrameTiles(s16(x >> 8), s16(y >> 8), tiles, palette, nullptr, 0, priority);
}

static void SkmObjInit(void* work, const void* arg) {
    WlogoSkmObjWork* w = static_cast<WlogoSkmObjWork*>(work);
    const WlogoSkmObjArgs* a = static_cast<const WlogoSkmObjArgs*>(arg);
    *w = WlogoSkmObjWork{};
    // The trail object copies the flyer's position and stays there; it does not follow.
    w->x = a->x;
    w->y = a->y;
    InitSkmSprite(&w->tiles, &w->palette, &w->anim, a->anim);
}

static u8 SkmObjUpdate(void* work, Task*) {
    WlogoSkmObjWork* w = static_cast<WlogoSkmObjWork*>(work);
    AnimUpdate(&w->anim);
    // The task lives exactly as long as its animation, which frees its place in the flyer's pool.
    return !AnimIsFinished(&w->anim);
}

static void SkmObjDraw(void* work) {
    WlogoSkmObjWork* w = static_cast<WlogoSkmObjWork*>(work);
    DrawSkmSprite(w->tiles, w->palette, &w->anim, w->x, w->y, 1);
}

static void SkmObjDestroy(void* work) {
    WlogoSkmObjWork* w = static_cast<WlogoSkmObjWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescWlogoSkmObj = {"task_wlogo_skm_obj", SkmObjInit,    SkmObjUpdate,
                                       SkmObjDraw,           SkmObjDestroy, sizeof(WlogoSkmObjWork)};

// Velocity is replaced, while position and animation carry on from the previous step.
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
    // The animation changes follow the frame count and not the motion steps, which change at
    // frames 20, 40 and 60.
    if (w->frameCount == 40 || w->frameCount == 75) AnimChange(&w->anim, 2, 0);
    if (w->frameCount == 55) AnimChange(&w->anim, 4, 0);
    AnimUpdate(&w->anim);
    if (w->visible) {
        // Position moves before velocity changes, so a step's first frame uses the table velocity
        // as it stands.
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
            // The bound on the step index backs up the end mark, so a table without one does not
            // run past its last row.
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
    // The trail tasks are destroyed first, while the flyer's own tiles and palette are still held.
    TaskPoolDestroy(&w->tasks);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescWlogoSkmMov = {"task_wlogo_skm_mov", SkmMovInit,    SkmMovUpdate,
                                       SkmMovDraw,           SkmMovDestroy, sizeof(WlogoSkmMovWork)};

// A task's init gets no world index, so the macro makes a small init per world that passes it on.
// Work must be the struct that WlogoInit clears for that index, because it sets the size of the
// task's memory.
#define WLOGO_TASK(Name, index, tag, Work)                                                  \
    static void WlogoInit##Name(void* work, const void*) { WlogoInit(index, work); }        \
    const TaskDesc gTaskDescWlogo##Name = {"task_wlogo_" tag, WlogoInit##Name, WlogoUpdate, \
                                           WlogoDraw,         WlogoDestroy,    sizeof(Work)};

// The indices here, the rows of kWlogoDefs and the order of kWlogoTasks must agree.
WLOGO_TASK(Brm, 0, "brm", WlogoExtWork)
WLOGO_TASK(Sdm, 1, "sdm", WlogoExtWork)
WLOGO_TASK(Dpm, 2, "dpm", WlogoExtWork)
WLOGO_TASK(Arn, 3, "arn", WlogoExtWork)
WLOGO_TASK(Mzg, 4, "mzg", WlogoMzgWork)
WLOGO_TASK(Gpm, 5, "gpm", WlogoExtWork)
WLOGO_TASK(Glt, 6, "glt", WlogoExtWork)
WLOGO_TASK(Skm, 7, "skm", WlogoExtWork)
WLOGO_TASK(Rsp, 8, "rsp", WlogoExtWork)
WLOGO_TASK(Bsh, 9, "bsh", WlogoExtWork)
WLOGO_TASK(Lnf, 10, "lnf", WlogoExtWork)
WLOGO_TASK(Dhb, 11, "dhb", WlogoExtWork)
WLOGO_TASK(Fdk, 12, "fdk", WlogoExtWork)

static const TaskDesc* const kWlogoTasks[WLOGO_COUNT] = {
    &gTaskDescWlogoBrm, &gTaskDescWlogoSdm, &gTaskDescWlogoDpm, &gTaskDescWlogoArn, &gTaskDescWlogoMzg,
    &gTaskDescWlogoGpm, &gTaskDescWlogoGlt, &gTaskDescWlogoSkm, &gTaskDescWlogoRsp, &gTaskDescWlogoBsh,
    &gTaskDescWlogoLnf, &gTaskDescWlogoDhb, &gTaskDescWlogoFdk,
};

// Returns null for an index past the last world, so callers have to test the result.
const TaskDesc* GetWlogoTask(u32 index) { return index < WLOGO_COUNT ? kWlogoTasks[index] : nullptr; }

// Lines below 97 keep their place; the lower part is sheared by the skew.
void WlogoHBlankIntr() {
    INTR_CHECK |= 2;
    s32 line = (REG_VCOUNT + 1) % 228;
    REG_BGHOFS(0) = u16(line > 96 ? ((line - 97) * gWlogoDhbSkew) >> 8 : 0);
}

// The handler is set before the interrupt is enabled, so the first H-blank already finds it.
void WlogoEnableHBlank() {
    SetHBlankCallback(WlogoHBlankIntr);
    EnableHBlankIntr();
}

void WlogoDisableHBlank() {
    ResetHBlankCallback();
    DisableHBlankIntr();
}
