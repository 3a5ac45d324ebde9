/*
 * Declares the data layouts and entry points shared by the seven sprite tasks behind the gTaskDesc
 * tables. Every task has four functions: _0 takes its work memory and a start argument, _1 also
 * takes the Task and returns a u8, while _2 and _3 take the work memory alone. What must survive
 * between calls therefore sits in the work structs, which mostly hold a position or timer beside
 * tile, palette and animation state. The static_asserts pin these layouts, with GbaPtr counting as
 * four bytes, so changing a field means rechecking the sizes.
 */
#pragma once
// The staff roll's sprites: scene labels, script characters and their effects,
// logos and section headings scrolling with the credits, the final character
// picture and an elapsed-time overlay.
#include <cstddef>

#include "anim.h"
#include "evt/evt_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

// The s32 base gives the enum the width of SrollBCharWork::motion and of the motion parameter of
// SrollBCharSetMotion.
enum SrollBCharMotion : s32 {
    SROLL_B_CHAR_MOTION_NONE = 0,
    SROLL_B_CHAR_MOTION_SLIDE_DOWN_LEFT = 1,
    SROLL_B_CHAR_MOTION_HOP = 2,
    SROLL_B_CHAR_MOTION_BOB_SPARKLE = 3,
    SROLL_B_CHAR_MOTION_SLIDE_UP_RIGHT = 4,
    SROLL_B_CHAR_MOTION_SWAY = 5,
};

#define SROLL_NAME_BLOCKS_ADDR 0x09AB1F50u
#define SROLL_NAME_COUNT 20
#define SROLL_SECN_COUNT 21
#define SROLL_SECN_PALETTES_ADDR 0x09DDBDA0u
#define SROLL_SECN_PALETTES_SIZE 256
#define SROLL_LOGO_COUNT 3
// This value lies outside the valid sprite indexes 0 to 20, so an index has to be tested for it
// before gSrollSecnSprites is read.
#define SROLL_SECN_CLOSING (-1)

struct SrollANameArg {
    s16 kind;
    u16 animId;
    u16 nameIndex;
    s32 x, y, targetX, targetY;
};
// The three 16-bit fields end at byte 6, and two bytes of padding align x to 8.
static_assert(offsetof(SrollANameArg, x) == 8);
static_assert(sizeof(SrollANameArg) == 24);
typedef SrollANameArg StaffRollTaskArg;

struct SrollANameWork {
    u16 unk_00;
    s16 kind;
    s16 timer;
    s32 x, y, targetX, targetY;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
};
static_assert(sizeof(SrollANameWork) == 56);

struct SrollBCharWork {
    s32 motion;
    s32 motionTimer;
    GbaPtr<EvtObj> obj;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    TaskPool tasks;
};
static_assert(sizeof(SrollBCharWork) == 64);

struct SrollBCrtnArg {
    u16 kind;
    s32 x, y;
};
static_assert(sizeof(SrollBCrtnArg) == 12);

struct SrollBCrtnWork {
    s32 timer;
    u16 kind;
    s32 x, y;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
};
static_assert(sizeof(SrollBCrtnWork) == 48);

struct StaffRollLogoArg {
    s32 x, y;
    GbaPtr<const s32> scrollY;
    u32 scrollSpeed;  // the address of the roll's speed, kept
    u16 animId;
};
static_assert(sizeof(StaffRollLogoArg) == 20);

struct SrollBLogoWork {
    s32 x, y;
    // The argument and the work both hold a pointer instead of a copied position, so the scroll
    // variable has to stay alive as long as the task reads it.
    GbaPtr<const s32> scrollY;
    u32 scrollSpeed;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
};
static_assert(sizeof(SrollBLogoWork) == 48);

struct StaffRollSecnArg {
    // Signed, so that it can carry SROLL_SECN_CLOSING as well as a table index.
    s32 index;
    s32 x, y;
    GbaPtr<const s32> scrollY;
    GbaPtr<const s32> scrollSpeed;
};
static_assert(sizeof(StaffRollSecnArg) == 20);

struct SrollBSecnWork {
    s32 timer;  // frames since the heading came to rest; 0 while it slides
    s32 x, y;
    GbaPtr<const s32> scrollY;
    GbaPtr<const s32> scrollSpeed;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    AnimState anim2;
};
static_assert(sizeof(SrollBSecnWork) == 76);

struct SrollCCharWork {
    u32 unk_00, unk_04;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    // The five animations share the one tiles and palette pair above, so those two must outlast
    // all five.
    AnimState anim[5];
};
static_assert(sizeof(SrollCCharWork) <= 152);

struct SrollTmrWork {
    u8 visible;
    s32 frameCount;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
};
static_assert(sizeof(SrollTmrWork) == 16);

// One heading sprite: ROM addresses.
struct SrollSecnSprite {
    // Plain 32-bit numbers, not host pointers: they need converting, for example with GbaPtrFrom,
    // before being read.
    u32 tiles;
    u32 tileBytes;
    u32 anims;
    u32 frames;
};
extern const SrollSecnSprite gSrollSecnSprites[SROLL_SECN_COUNT];
// SrollBCharOffset receives only a pointer, without a length, so the timer has to be brought into
// 0 to 15 for this table and the next.
extern const s32 gSrollBCharHopOffsets[16];
extern const s32 gSrollBCharSwayOffsets[16];

extern const TaskDesc gTaskDescSrollAName;
extern const TaskDesc gTaskDescSrollBChar;
extern const TaskDesc gTaskDescSrollBCrtn;
extern const TaskDesc gTaskDescSrollBLogo;
extern const TaskDesc gTaskDescSrollBSecn;
extern const TaskDesc gTaskDescSrollCChar;
extern const TaskDesc gTaskDescSrollTmr;

void SrollBCharSetMotion(Task* task, s32 motion);
// The overlay's eight sprite-frame pointer addresses for a frame count.
void SrollTmrLayout(s32 frames, u32 out[8]);
void SrollBCharChangeAnim(SrollBCharWork* work);
// The offset of a motion table for a motion timer value.
s32 SrollBCharOffset(const s32* table, s32 timer);

void task_sroll_a_name_0(void* work, const void* arg);
u8 task_sroll_a_name_1(void* work, Task* task);
void task_sroll_a_name_2(void* work);
void task_sroll_a_name_3(void* work);
void task_sroll_b_char_0(void* work, const void* arg);
u8 task_sroll_b_char_1(void* work, Task* task);
void task_sroll_b_char_2(void* work);
void task_sroll_b_char_3(void* work);
void task_sroll_b_crtn_0(void* work, const void* arg);
u8 task_sroll_b_crtn_1(void* work, Task* task);
void task_sroll_b_crtn_2(void* work);
void task_sroll_b_crtn_3(void* work);
void task_sroll_b_logo_0(void* work, const void* arg);
u8 task_sroll_b_logo_1(void* work, Task* task);
void task_sroll_b_logo_2(void* work);
void task_sroll_b_logo_3(void* work);
void task_sroll_b_secn_0(void* work, const void* arg);
u8 task_sroll_b_secn_1(void* work, Task* task);
void task_sroll_b_secn_2(void* work);
void task_sroll_b_secn_3(void* work);
void task_sroll_c_char_0(void* work, const void* arg);
u8 task_sroll_c_char_1(void* work, Task* task);
void task_sroll_c_char_2(void* work);
void task_sroll_c_char_3(void* work);
void task_sroll_tmr_0(void* work, const void* arg);
u8 task_sroll_tmr_1(void* work, Task* task);
void task_sroll_tmr_2(void* work);
void task_sroll_tmr_3(void* work);
