#pragma once
// World logos: each world's title picture faded in over the screen on BG0
// and out again by its own task; the field's logo task runs one while it
// pans the camera, and the viewer mode plays them from the developer menu.
#include <cstddef>

#include "gba/types.h"
#include "anim.h"
#include "taskpool.h"

#define WLOGO_COUNT 13
#define WLOGO_INDEX_DEFAULT 4  // the maze world's logo, for any index above 12
#define WLOGO_BG_PALETTE 14

extern const TaskDesc gTaskDescWlogoBrm, gTaskDescWlogoSdm, gTaskDescWlogoDpm, gTaskDescWlogoArn, gTaskDescWlogoMzg,
    gTaskDescWlogoGpm, gTaskDescWlogoGlt, gTaskDescWlogoSkm, gTaskDescWlogoRsp, gTaskDescWlogoBsh, gTaskDescWlogoLnf,
    gTaskDescWlogoDhb, gTaskDescWlogoFdk;
// The logo task of a logo index 0-12; null outside.
const TaskDesc* GetWlogoTask(u32 index);

enum WlogoState : u8 {
    WLOGO_STATE_WAIT = 0,
    WLOGO_STATE_FADE_IN = 1,
    WLOGO_STATE_SKEW = 2,   // memory town: the shear straightens
    WLOGO_STATE_CARDS = 3,  // maze world: the cards' flight
    WLOGO_STATE_HOLD = 4,
    WLOGO_STATE_FADE_OUT = 5,
    WLOGO_STATE_NAME = 6,          // the castle: its palette steps before the hold
    WLOGO_STATE_FADE_IN2 = 7,      // home islands: the name picture fades in
    WLOGO_STATE_EYE = 8,           // whale world: the palette steps before the hold
    WLOGO_STATE_TAIL = 9,          // spooky world: frames after the picture has gone
    WLOGO_STATE_SDM_SMOKE = 10,    // lamp world: the logo's smoke and flashes by entry time
    WLOGO_STATE_SDM_AFTER = 11,    // lamp world: the last flashes
    WLOGO_STATE_ARN_SPARKLE = 12,  // arena: the sparkle before the fade-in
    WLOGO_STATE_LNF_LIGHTS = 13,   // sign world: lights before the name
    WLOGO_STATE_LNF_NAME = 14,     // sign world: the name sprite plays
};
// Memory town's own states after its shear.
enum WlogoDhbState : u8 {
    WLOGO_DHB_STATE_FIRST_GLOW = 20,
    WLOGO_DHB_STATE_FIRST_STRETCH,
    WLOGO_DHB_STATE_SECOND_GLOW,
    WLOGO_DHB_STATE_SECOND_STRETCH,
    WLOGO_DHB_STATE_BG_OUT,
    WLOGO_DHB_STATE_PALETTE_UP,
    WLOGO_DHB_STATE_LOAD_NAME,
    WLOGO_DHB_STATE_GLOW_END,
    WLOGO_DHB_STATE_PALETTE_DOWN,
};

// The work of every logo task: the common frame and its blend weight.
struct WlogoWork {
    u8 world;
    u8 state;
    u16 timer;
    u8 blend;   // BG0 weight b, 0-16
    u8 hblank;  // memory town's handler installed
    u16 frameCount;
    u8 tileFrame;     // flying boy's world: the shine frame copied to BG0
    u8 paletteEntry;  // the castle: entry of its palette steps, 0 before they start
    u16 paletteTimer;
    u8 poolActive;
    TaskPool tasks;  // the logo's own sprites (the flyer)
    u8 wave;         // sea world and castle: the BG0 wave is installed
    u8 waveAmplitude;
    u16 waveTimer;
    u8 paletteStep;  // whale world
};
static_assert(sizeof(WlogoWork) == 44);
static_assert(offsetof(WlogoWork, tasks) == 16);

struct ObjTiles;
struct ObjPalette;
struct ObjAffine;

// The maze world's ten flying cards.
#define WLOGO_MZG_CARDS 10
#define WLOGO_FLIP_SCALES 20
struct WlogoMzgEntry {
    s32 x, y, speedX;  // 8.8
    u8 delay, duration, priority, scaleIndex;
};
extern const WlogoMzgEntry gWlogoMzgCards[WLOGO_MZG_CARDS];
extern const s32 gWlogoFlipScales[WLOGO_FLIP_SCALES];
struct WlogoMzgWork {
    WlogoWork base;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    s32 x[WLOGO_MZG_CARDS], y[WLOGO_MZG_CARDS];
    GbaPtr<const u16> gfx[WLOGO_MZG_CARDS];
    u16 cardTimers[WLOGO_MZG_CARDS];
    u8 scaleIndex[WLOGO_MZG_CARDS];
    u8 scaleTicks[WLOGO_MZG_CARDS];
};
static_assert(offsetof(WlogoMzgWork, tiles) == 44);
static_assert(sizeof(WlogoMzgWork) == 212);

// A motion step: every frame the position takes the velocity and the
// velocity the acceleration (8.8); the last step ends the motion.
struct WlogoMotionStep {
    s16 duration;
    s32 vx, vy, ax, ay;
    u8 isLast;
};
#define WLOGO_SKM_MOV_STEPS 4
extern const WlogoMotionStep gWlogoSkmMovSteps[WLOGO_SKM_MOV_STEPS];

// The flyer of the flying boy's world and its trail sparkles.
struct WlogoSkmMovWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s32 x, y, vx, vy, ax, ay;  // 8.8
    u16 frameCount;
    u16 stepTimer;
    u16 hiddenTimer;
    u8 step;
    u8 visible;
    u8 trailAnim;
    TaskPool tasks;  // trail sparkles, 10
};
static_assert(offsetof(WlogoSkmMovWork, anim) == 8);
static_assert(offsetof(WlogoSkmMovWork, tasks) == 68);
static_assert(sizeof(WlogoSkmMovWork) == 88);
struct WlogoSkmObjArgs {
    s32 x, y;  // 8.8
    u16 anim;
};
struct WlogoSkmObjWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s32 x, y;
};
static_assert(sizeof(WlogoSkmObjWork) == 40);
extern const TaskDesc gTaskDescWlogoSkmMov, gTaskDescWlogoSkmObj;

// The castle's palette steps: frames per entry and palette index (palettes
// 32 bytes apart from WLOGO_FDK_PALETTES).
#define WLOGO_FDK_PALETTE_STEPS 8
#define WLOGO_FDK_PALETTES 0x096C85ECu
// Memory town's palette steps (32 bytes apart; its sprites and, going down,
// the picture) and the whale world's steps up.
#define WLOGO_DHB_PALETTES 0x096C83CCu
#define WLOGO_GPM_PALETTES_UP 0x096C81ECu
extern const u8 gWlogoFdkPaletteDurations[WLOGO_FDK_PALETTE_STEPS];
extern const u8 gWlogoFdkPaletteIndices[WLOGO_FDK_PALETTE_STEPS];

// A logo's sprite: its tiles (loaded, or streamed a frame at a time from
// `source`), a palette the owner may share, and an animation or a still frame.
struct WlogoSprite {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u8> source;  // streamed tiles: where the frames' tiles lie
    GbaPtr<const u16> still;
    AnimState anim;
    u8 visible;
    u8 ownsPalette;
};
// Tiles loaded whole, or a frame at a time (`maxFrame` bytes) from `source`.
void WlogoSpriteTiles(WlogoSprite* s, u32 tiles, u32 size);
void WlogoSpriteStreamed(WlogoSprite* s, u32 source, u32 maxFrame);
// Its own palette (released with it) or the owner's.
void WlogoSpriteOwnPalette(WlogoSprite* s, u32 palette);
void WlogoSpriteAnim(WlogoSprite* s, u32 anims, u32 gfx, u16 id, u16 flags);
// The still frame from the pointer at `framePointer`.
void WlogoSpriteStill(WlogoSprite* s, u32 framePointer);
// An animation that is over, or none that can play.
bool WlogoSpriteAnimDone(const WlogoSprite* s);
void WlogoSpriteDraw(WlogoSprite* s, s32 x, s32 y, ObjAffine* affine, u16 flags, u16 priority);
void WlogoSpriteRelease(WlogoSprite* s);

// A sub-object moving by motion steps (ghosts, the picture-book friends).
struct WlogoObjWork {
    WlogoSprite sprite;
    s32 x, y, vx, vy, ax, ay;  // 8.8
    u16 timer;
    u8 index;
    u8 step;
    u8 coasting;
};
typedef WlogoObjWork WlogoGltObjWork;
typedef WlogoObjWork WlogoBrmObjWork;
#define WLOGO_GLT_OBJS 6
#define WLOGO_GLT_OBJ_STEPS 6
struct WlogoGltObjA {
    s32 x, y;  // 8.8
    s32 unk_08;
    s32 anim;
};
typedef WlogoMotionStep WlogoGltObjB;
typedef WlogoMotionStep WlogoBrmObjStep;  // its last flag unused: the steps run out
extern const WlogoGltObjA gWlogoGltObjStarts[WLOGO_GLT_OBJS];
extern const WlogoGltObjB gWlogoGltObjSteps[WLOGO_GLT_OBJS][WLOGO_GLT_OBJ_STEPS];
#define WLOGO_BRM_OBJS 4
#define WLOGO_BRM_OBJ_STEPS 5
#define WLOGO_BRM_OBJ_COAST 150
extern const WlogoBrmObjStep gWlogoBrmObjSteps[WLOGO_BRM_OBJS][WLOGO_BRM_OBJ_STEPS];
extern const u8 gWlogoBrmObjAnimIds[WLOGO_BRM_OBJS];
extern const TaskDesc gTaskDescWlogoGltObj, gTaskDescWlogoBrmObj;  // argument: a pointer to the u32 object number

// Memory town's sprites: the two stretches, their glows, the name's glow,
// the lights and the still picture; the line of sparkles.
#define WLOGO_DHB_SPRITES 7
#define WLOGO_DHB_LINE_POINTS 33
#define WLOGO_DHB_LINE_USED 31
// The stretches' affine x scales, step by step.
struct WlogoDhbMotion {
    s32 first[6];
    s32 second[6];
};
extern const WlogoDhbMotion gWlogoDhbMotion;
extern const s16 gWlogoDhbLinePoints[WLOGO_DHB_LINE_POINTS][3];
struct WlogoDhbObjArgs {
    s32 x, y;  // 8.8
};
struct WlogoDhbObjWork {
    WlogoSprite sprite;
    s32 x, y;
};
struct WlogoDhbLineWork {
    u16 timer;
    u8 next;
    u16 doneTimer;
    TaskPool tasks;  // sparkles, 33
};
extern const TaskDesc gTaskDescWlogoDhbObj, gTaskDescWlogoDhbLine;

// The lamp world's smoke and flashes, by entry.
#define WLOGO_SDM_ENTRIES 20
#define WLOGO_SDM_ENTRIES_USED 19
struct WlogoSdmEntry {
    s16 smokeX, smokeY;
    u8 time, smokeAnimId, unk_07;
    s16 flashX, flashY;
    u8 flashAnimId;
};
extern const WlogoSdmEntry gWlogoSdmEntries[WLOGO_SDM_ENTRIES];
struct WlogoSdmObjWork {
    WlogoSprite sprite;
    s16 x, y;
    u16 priority;
};
typedef WlogoSdmObjWork WlogoSdmSmokeWork;
typedef WlogoSdmObjWork WlogoSdmFlashWork;
extern const TaskDesc gTaskDescWlogoSdmSmoke, gTaskDescWlogoSdmFlash0, gTaskDescWlogoSdmFlash1;
Task* CreateWlogoSdmObj(TaskPool* pool, const TaskDesc* desc, s16 x, s16 y, u8 anim);

// The castle's letters.
#define WLOGO_FDK_LETTERS 14
extern const u8 gWlogoFdkObjFrames[WLOGO_FDK_LETTERS];
extern const s16 gWlogoFdkObjStarts[WLOGO_FDK_LETTERS][2];
extern const s16 gWlogoFdkObjTargets[WLOGO_FDK_LETTERS][2];
extern const u8 gWlogoFdkObjHoldTimes[WLOGO_FDK_LETTERS];
extern const u8 gWlogoFdkObjPriorities[WLOGO_FDK_LETTERS];
struct WlogoFdkObjWork {
    WlogoSprite sprite;
    s32 x, y;  // 8.8
    u16 timer;
    u8 letter;
    u8 scaleIndex;
};
extern const TaskDesc gTaskDescWlogoFdkObj;  // argument: a pointer to the u32 letter number

// The work of every logo but the maze world's: the common frame and the
// logo's sprites (memory town uses all seven).
struct WlogoExtWork {
    WlogoWork base;
    WlogoSprite sprites[WLOGO_DHB_SPRITES];
    GbaPtr<ObjPalette> spritePalette;  // shared by the sprites
    s32 scaleX, scaleX2;               // memory town's stretches, 256 = 1.0
    u16 subStep;
    u16 glowTimer;
    u8 spritePaletteStep;
    u8 entryIndex;  // lamp world
    u8 lightFrame;  // sign world: the light frame on show, and the pair's base
    u8 lightBase;
    s16 spriteX, spriteY;  // arena: where its sparkle shows
};
static_assert(offsetof(WlogoExtWork, sprites) == sizeof(WlogoWork));

extern s32 gWlogoDhbSkew;
void WlogoHBlankIntr();
void WlogoDpmHBlankIntr();
void WlogoFdkHBlankIntr();
void WlogoEnableHBlank();
void WlogoDisableHBlank();

// The field's logo task: created with the logo index.
struct WLogoTaskWork {
    u8 worldId;
    s32 cameraOffsetY;  // 8.8
    s16 timer;
};
static_assert(sizeof(WLogoTaskWork) == 12);
static_assert(offsetof(WLogoTaskWork, cameraOffsetY) == 4);
extern const TaskDesc gTaskDescWLogo;  // argument: a pointer to the u32 logo index
Task* CreateWLogoTask(TaskPool* pool, u32 index);
#define WLOGO_CAMERA_START (-0x5A00)
#define WLOGO_CAMERA_STEP 76
#define WLOGO_CAMERA_FRAMES 314

// Viewer mode.
enum WLogoModeState : u8 {
    WLOGO_MODE_STATE_SELECT = 0,
    WLOGO_MODE_STATE_START = 1,
    WLOGO_MODE_STATE_PLAY = 2,
    WLOGO_MODE_STATE_RESTART = 3,
};
extern const u8 sWLogoWorldIds[WLOGO_COUNT];
void mode_wLogo_0(s32 position);
void mode_wLogo_1();
void mode_wLogo_2();
void WLogoStartLogo(u32 index);
void WLogoInitWorldSelect();
struct WLogoModeView {
    s8 position;
    u8 state;
    u8 timer;
    const Task* logoTask;
    u8 nameLength;
};
WLogoModeView GetWLogoModeView();
