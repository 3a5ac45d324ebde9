/*
 * Keeps the staff roll's state in one StaffRollWork block, which the phase, blend and script
 * functions take by pointer and change in place. Scenes, credits, pictures and end screen have
 * separate state and timer fields there, so one section can keep its progress while another runs.
 * A blend is started with a target mask and a length in frames, then stepped with
 * StaffRollBlendUpdate until that returns 1. Scene data comes from two constant tables of equal
 * length, one for each story.
 */
#pragma once
// The staff roll mode: picture scenes, the scrolling credits with their
// object scripts, the title background, the story pictures, the character
// picture and the end screen, then a soft reset.
#include <cstddef>

#include "evt/evt_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "mode.h"
#include "sprite.h"
#include "sroll/sroll_text.h"
#include "taskpool.h"

// The wait phase, the scene LOAD state and the credits SETUP state are all 0, so a zero-filled
// StaffRollWork already reads as the start of each machine. Keep those values at 0 when adding
// states.
enum StaffRollPhase : s32 {
    STAFF_ROLL_PHASE_WAIT_START = 0,
    STAFF_ROLL_PHASE_SCENES = 1,
    STAFF_ROLL_PHASE_CREDITS = 2,
    STAFF_ROLL_PHASE_TITLE_BG = 3,
    STAFF_ROLL_PHASE_CHARACTER = 4,
    STAFF_ROLL_PHASE_KELDAN_IMAGE1 = 5,
    STAFF_ROLL_PHASE_KELDAN_IMAGE2 = 6,
    STAFF_ROLL_PHASE_DORRAN_IMAGE1 = 7,
    STAFF_ROLL_PHASE_DORRAN_IMAGE2 = 8,
    STAFF_ROLL_PHASE_DORRAN_IMAGE3 = 9,
    STAFF_ROLL_PHASE_END_SCREEN = 10,
    STAFF_ROLL_PHASE_RESET = 11,
};

enum StaffRollBlendMode : s32 {
    // The values come in pairs, in on the even number and out on the odd one.
    STAFF_ROLL_BLEND_MODE_FADE_IN = 0,
    STAFF_ROLL_BLEND_MODE_FADE_OUT = 1,
    STAFF_ROLL_BLEND_MODE_FADE_IN_WHITE = 2,
    STAFF_ROLL_BLEND_MODE_FADE_OUT_WHITE = 3,
    STAFF_ROLL_BLEND_MODE_ALPHA_IN = 4,
    STAFF_ROLL_BLEND_MODE_ALPHA_OUT = 5,
};

enum StaffRollSceneState : s32 {
    STAFF_ROLL_SCENE_STATE_LOAD = 0,
    STAFF_ROLL_SCENE_STATE_FADE_IN = 1,
    STAFF_ROLL_SCENE_STATE_HOLD = 2,
    STAFF_ROLL_SCENE_STATE_FADE_OUT = 3,
    STAFF_ROLL_SCENE_STATE_SCROLL = 4,
    STAFF_ROLL_SCENE_STATE_IDLE = 5,
    STAFF_ROLL_SCENE_STATE_FINAL_FADE_OUT = 6,
};

enum StaffRollCreditsState : s32 {
    STAFF_ROLL_CREDITS_STATE_SETUP = 0,
    STAFF_ROLL_CREDITS_STATE_SET_SPEED = 1,
    STAFF_ROLL_CREDITS_STATE_SCROLL = 2,
    STAFF_ROLL_CREDITS_STATE_END = 3,
    STAFF_ROLL_CREDITS_STATE_WAIT = 4,
};

enum StaffRollScriptOp : s32 {
    // No operation has to be -1 because 0 is already the END opcode. A zero-filled activeOp
    // therefore reads as END, not as idle.
    STAFF_ROLL_SCRIPT_OP_NONE = -1,
    STAFF_ROLL_SCRIPT_OP_END = 0,
    STAFF_ROLL_SCRIPT_OP_RESTART = 1,
    STAFF_ROLL_SCRIPT_OP_SET_ANIM = 2,
    STAFF_ROLL_SCRIPT_OP_SET_DRAW_FLAGS = 3,
    STAFF_ROLL_SCRIPT_OP_SET_POS = 4,
    STAFF_ROLL_SCRIPT_OP_MOVE = 5,
    STAFF_ROLL_SCRIPT_OP_SPAWN_CHAR = 6,
    STAFF_ROLL_SCRIPT_OP_KILL_CHAR = 7,
    STAFF_ROLL_SCRIPT_OP_WAIT = 8,
    STAFF_ROLL_SCRIPT_OP_FADE_IN = 9,
    STAFF_ROLL_SCRIPT_OP_FADE_OUT = 10,
    STAFF_ROLL_SCRIPT_OP_ALPHA_IN = 11,
    STAFF_ROLL_SCRIPT_OP_ALPHA_OUT = 12,
    STAFF_ROLL_SCRIPT_OP_BLEND_ON = 13,
    STAFF_ROLL_SCRIPT_OP_BLEND_OFF = 14,
    STAFF_ROLL_SCRIPT_OP_SPAWN_EFFECT = 15,
    STAFF_ROLL_SCRIPT_OP_SET_MOTION = 16,
};

// Sizes both story tables, so a scene index is valid from 0 to 21 whichever story is playing.
#define STAFF_ROLL_SCENE_COUNT 22
#define STAFF_ROLL_WAIT_FRAMES 75
#define STAFF_ROLL_MUSIC_END 17180
#define STAFF_ROLL_SCRIPT_PERIOD 635
#define STAFF_ROLL_SCRIPT_OFFSET 60
#define STAFF_ROLL_TEXT_PALETTE_ADDR 0x09DDBD40u
#define STAFF_ROLL_SPACE_TEXT_ADDR 0x09AAF3F0u

// One scene record. Cartridge addresses are plain u32 values, not pointers, so the record stays 52
// bytes even where host pointers are 8 bytes wide. The 8.8 positions hold pixels times 256: x =
// 30720 is pixel 120.
struct StaffRollScene {
    u8 color256;
    u8 fadeInBg;
    u8 fadeOutBg;
    s32 duration;
    s32 x, y;  // 8.8
    u32 tiles;
    u16 tilesSize;
    u32 map;
    u16 mapSize;
    u32 palette;
    u16 paletteSize;
    s32 targetX, targetY;  // 8.8
    u16 animId;
    u16 nameIndex;
};

// Field order and widths are fixed by the asserts below. GbaPtr takes 4 bytes here, and the lone
// creditsEnded byte at 56 is padded so that creditsState lands on 60. A new field in the middle
// would shift what follows and stop the build.
struct StaffRollWork {
    s32 phase;
    s32 phaseTimer;
    s32 musicFrames;
    s32 secnCount;
    s32 blendMode;
    s32 blendDuration, blendTimer;
    s32 sceneState;
    s32 sceneTimer, sceneStep;
    s32 sceneIndex, nextScene;
    s32 sceneScroll;
    GbaPtr<const StaffRollScene> scene;
    u8 creditsEnded;
    s32 creditsState;
    s32 creditsTimer;
    s32 lastRow;
    s32 scrollSpeed;
    s32 scrollY;
    s32 imageState, imageTimer;
    s32 endState, endTimer;
    GbaPtr<const s32> script;
    s32 scriptPos, scriptFrame;
    s32 activeOp;
    s32 moveObj;
    s32 opTimer;
    s32 moveStartX, moveStartY, moveEndX, moveEndY;
    s32 opDuration;
    GbaPtr<ObjPalette> palette;
    TaskPool tasks;
    TaskPool tasks2;
    GbaPtr<Task> subTasks[6];
    EvtObj objs[3];
    SrollWork text;
};
// The asserts also pin the size of the embedded types. From tasks at 144 to objs at 208 there are
// 64 bytes: 24 for the six subTasks and 20 for each TaskPool. The three objs fill 132 bytes up to
// text at 340, so an EvtObj is 44 bytes.
static_assert(offsetof(StaffRollWork, scene) == 52);
static_assert(offsetof(StaffRollWork, creditsState) == 60);
static_assert(offsetof(StaffRollWork, script) == 96);
static_assert(offsetof(StaffRollWork, palette) == 140);
static_assert(offsetof(StaffRollWork, tasks) == 144);
static_assert(offsetof(StaffRollWork, objs) == 208);
static_assert(offsetof(StaffRollWork, text) == 340);

extern const Mode gModeStaffRoll;
extern const StaffRollScene sStaffRollKeldanScenes[STAFF_ROLL_SCENE_COUNT];
extern const StaffRollScene sStaffRollDorranScenes[STAFF_ROLL_SCENE_COUNT];
// The credits window: font 0, text tiles from tile 64 at 0x06000800, the map
// at 0x0600E000, colours 15/13/0/14, 30 x 32 tiles.
SrollInit StaffRollTextInit();
extern GbaPtr<StaffRollWork> sStaffRollWork;

void mode_StaffRoll_0(s32 arg);
void mode_StaffRoll_1();
void mode_StaffRoll_2();

void StaffRollBlendReset(StaffRollWork* w);
u8 StaffRollBlendIsActive(StaffRollWork* w);
void StaffRollBlendFadeIn(StaffRollWork* w, u16 targets, s32 frames);
void StaffRollBlendFadeOut(StaffRollWork* w, u16 targets, s32 frames);
void StaffRollBlendAlphaIn(StaffRollWork* w, u16 targets, s32 frames);
void StaffRollBlendAlphaOut(StaffRollWork* w, u16 targets, s32 frames);
// One blend step; 1 when the blend had already reached its duration.
u8 StaffRollBlendUpdate(StaffRollWork* w);
u8 StaffRollWaitStart(StaffRollWork* w);
void StaffRollClearScreen(u8 switchOff);

u8 StaffRollRunScenes(StaffRollWork* w);
u8 StaffRollRunCredits(StaffRollWork* w);
void StaffRollRunScript(StaffRollWork* w);
EvtObj* StaffRollGetScriptObj(StaffRollWork* w);
u8 StaffRollShowTitleBg(StaffRollWork* w);
u8 StaffRollShowCharacter(StaffRollWork* w);
u8 StaffRollShowKeldanImage1(StaffRollWork* w);
u8 StaffRollShowKeldanImage2(StaffRollWork* w);
u8 StaffRollShowDorranImage1(StaffRollWork* w);
u8 StaffRollShowDorranImage2(StaffRollWork* w);
u8 StaffRollShowDorranImage3(StaffRollWork* w);
u8 StaffRollShowEndScreen(StaffRollWork* w);
// The end screen's map by language (above 4: German) and story.
u32 StaffRollEndScreenMap(u32 language, bool dorran);
// The credits speed for a music frame (8.8 pixels a frame), kept positive.
s32 StaffRollScrollSpeed(s32 musicFrames);

// The credits line table's shape in the cartridge, and a row's string address
// (the cartridge's own table when it was found, else the data layer's).
extern const struct RomTableShape gStaffRollLineTableShape;
u32 StaffRollLineAddr(u32 row);
