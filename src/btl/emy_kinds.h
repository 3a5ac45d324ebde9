/*
 * Ties each enemy kind number to the task that runs it and to its way into the battle, and lays
 * out the memory those tasks work in. A kind's record starts with the common EmyWork, so one work
 * pointer serves both the shared functions and the kind's own code. The kinds' own states count up
 * from 18 in e.state, the field that the common code also reads. Sub-task records have no EmyWork;
 * their states, where they have them, count from 0. The static_asserts stop the build when a field
 * change alters a record's size.
 */
#pragma once
// The kinds' state numbers and work records (each begins with EmyWork), and
// the sub-tasks' records; the kind files in src/btl/emy_*.cpp use them.
#include "btl/emy_common.h"
#include "btl/btl_collider.h"

// The enemy kinds' two numberings side by side: the kind (formations, kind
// records, tile counts) and the number its task, state enum and work record
// carry (task_emy_NN, EmyNNState, EmyNNWork); then how it enters the battle.
// Kinds 32-44 have no task of their own: the kind-0 task stands in, and kinds
// above 47 use row 32.
enum EmySpawnWay : u8 {
    EMY_SPAWN_DIRECT,      // at once
    EMY_SPAWN_BORN,        // through the spawn effect
    EMY_SPAWN_BORN_LARGE,  // through the large spawn effect
};
// The kind repeats the row's own index. The two numberings agree for kinds 0 to 4 and drift apart
// from kind 5 on (kind 11 runs task_emy_16, kind 31 runs task_emy_83), so neither number can stand
// in for the other.
struct EmyKindRow {
    u8 kind;
    // Text, since rows 46 and 47 carry trump_s and trump_h, and the leading 0 of the low numbers
    // is part of the task name.
    const char* task;  // NN of task_emy_NN
    const TaskDesc* desc;
    EmySpawnWay way;
};
#define EMY_KIND_TABLE_COUNT 48
// Rows run in kind order from 0 to 47 without a gap, so a kind can index the table directly and a
// new row has to sit at its own number. Kinds 8 and 45 point at the kind-0 task as well, so a desc
// does not lead back to a single kind. Kind 0 enters at once, while the other kinds on its task
// come through the spawn effect.
inline constexpr EmyKindRow gEmyKindTable[EMY_KIND_TABLE_COUNT] = {
    {0, "00", &gTaskDescEmy00, EMY_SPAWN_DIRECT},
    {1, "01", &gTaskDescEmy01, EMY_SPAWN_BORN},
    {2, "02", &gTaskDescEmy02, EMY_SPAWN_BORN},
    {3, "03", &gTaskDescEmy03, EMY_SPAWN_BORN},
    {4, "04", &gTaskDescEmy04, EMY_SPAWN_BORN},
    {5, "06", &gTaskDescEmy06, EMY_SPAWN_BORN},
    {6, "07", &gTaskDescEmy07, EMY_SPAWN_BORN},
    {7, "08", &gTaskDescEmy08, EMY_SPAWN_BORN},
    {8, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {9, "14", &gTaskDescEmy14, EMY_SPAWN_BORN},
    {10, "15", &gTaskDescEmy15, EMY_SPAWN_BORN},
    {11, "16", &gTaskDescEmy16, EMY_SPAWN_BORN},
    {12, "18", &gTaskDescEmy18, EMY_SPAWN_BORN},
    {13, "19", &gTaskDescEmy19, EMY_SPAWN_BORN},
    {14, "21", &gTaskDescEmy21, EMY_SPAWN_BORN},
    {15, "22", &gTaskDescEmy22, EMY_SPAWN_BORN},
    {16, "23", &gTaskDescEmy23, EMY_SPAWN_BORN},
    {17, "25", &gTaskDescEmy25, EMY_SPAWN_BORN},
    {18, "26", &gTaskDescEmy26, EMY_SPAWN_BORN_LARGE},
    {19, "27", &gTaskDescEmy27, EMY_SPAWN_BORN},
    {20, "28", &gTaskDescEmy28, EMY_SPAWN_BORN_LARGE},
    {21, "29", &gTaskDescEmy29, EMY_SPAWN_BORN_LARGE},
    {22, "30", &gTaskDescEmy30, EMY_SPAWN_BORN_LARGE},
    {23, "31", &gTaskDescEmy31, EMY_SPAWN_BORN_LARGE},
    {24, "37", &gTaskDescEmy37, EMY_SPAWN_DIRECT},
    {25, "38", &gTaskDescEmy38, EMY_SPAWN_BORN_LARGE},
    {26, "39", &gTaskDescEmy39, EMY_SPAWN_BORN_LARGE},
    {27, "41", &gTaskDescEmy41, EMY_SPAWN_BORN_LARGE},
    {28, "44", &gTaskDescEmy44, EMY_SPAWN_BORN_LARGE},
    {29, "81", &gTaskDescEmy81, EMY_SPAWN_BORN},
    {30, "82", &gTaskDescEmy82, EMY_SPAWN_BORN},
    {31, "83", &gTaskDescEmy83, EMY_SPAWN_BORN},
    {32, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {33, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {34, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {35, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {36, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {37, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {38, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {39, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {40, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {41, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {42, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {43, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {44, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {45, "00", &gTaskDescEmy00, EMY_SPAWN_BORN},
    {46, "trump_s", &gTaskDescEmyTrumpS, EMY_SPAWN_DIRECT},
    {47, "trump_h", &gTaskDescEmyTrumpH, EMY_SPAWN_DIRECT},
};

// Kind 30's hop direction: toward a point beside its target, or the target itself near a bound.
u8 GetEmyApproachAngle(EmyWork* work);

// The creation argument of the sub-tasks.
struct EmySpawn {
    // World units of 1/256 pixel. The floor is z = 0 and up is negative, so a start 16 pixels
    // above the floor has z = -4096.
    s32 x, y, z;
    s16 facingLeft;
    u16 hitPhase;  // which of every three frames a spray shot tests its hit
};

// emy_ground.cpp
// clang-format off
enum Emy08State : u32 { EMY08_STATE_LUNGE = 18, EMY08_STATE_GAS, EMY08_STATE_LUNGE_HIT, EMY08_STATE_LUNGE_MISS,
                        EMY08_STATE_HARDEN, EMY08_STATE_SOFTEN };
// clang-format on
enum Emy08Flag : u16 { EMY08_FLAG_ATTACK_HIT = 1, EMY08_FLAG_HARDENED = 2 };
// The two flags are separate bits, so a value of 3 means that both hold; set and clear them with
// masks rather than by assignment.
struct Emy08Work {
    EmyWork e;
    GbaPtr<ObjPalette> palette;      // hardened
    GbaPtr<ObjPalette> basePalette;  // ordinary
    u16 flags;                       // Emy08Flag
};
// The three added fields take 4 + 4 + 2 bytes after the 400 of EmyWork. The sum of 410 is rounded
// up to 416 because the record is aligned to 8.
static_assert(sizeof(Emy08Work) == 416);
enum Emy14State : u32 { EMY14_STATE_SHORT_LUNGE = 18, EMY14_STATE_LONG_LUNGE };
// clang-format off
enum Emy15State : u32 { EMY15_STATE_DASH_WINDUP = 18, EMY15_STATE_DASH, EMY15_STATE_DASH_END, EMY15_STATE_JUMP,
                        EMY15_STATE_JUMP_LUNGE };
enum Emy19State : u32 { EMY19_STATE_LEAP_WINDUP = 18, EMY19_STATE_LEAP, EMY19_STATE_BOUNCE_ATTACK, EMY19_STATE_FALL,
                        EMY19_STATE_LAND, EMY19_STATE_SLASH };
// clang-format on
struct Emy19Work {
    EmyWork e;
    s32 dashSpeed;
};
// One s32 after EmyWork makes 404, rounded up to 408. A second s32 would fill that padding without
// tripping this check, so the assert guards the size and not the field list.
static_assert(sizeof(Emy19Work) == 408);
// clang-format off
enum Emy21State : u32 { EMY21_STATE_FUSE = 18, EMY21_STATE_EXPLODE, EMY21_STATE_CHARGE_WINDUP, EMY21_STATE_CHARGE,
                        EMY21_STATE_CHARGE_MISS };
// clang-format on
struct Emy21Work {
    EmyWork e;
    s32 dashSpeed;
};
static_assert(sizeof(Emy21Work) == 408);
enum Emy25State : u32 { EMY25_STATE_SWIPE = 18, EMY25_STATE_SPIN_ATTACK };
enum Emy27State : u32 { EMY27_STATE_LUNGE = 18, EMY27_STATE_CHASE_SLASH };
enum Emy38State : u32 { EMY38_STATE_LUNGE = 18, EMY38_STATE_STOMP };
enum Emy39State : u32 { EMY39_STATE_FIRE = 18, EMY39_STATE_BUMP };
struct Emy39Work {
    EmyWork e;
    s32 dashSpeed;
};
static_assert(sizeof(Emy39Work) == 408);
enum Emy44State : u32 { EMY44_STATE_BASH = 18, EMY44_STATE_FIRE };
// clang-format off
enum Emy81State : u32 { EMY81_STATE_LEAP_ATTACK = 18, EMY81_STATE_DASH_ATTACK, EMY81_STATE_TAKEOFF,
                        EMY81_STATE_FLY_OVER, EMY81_STATE_LAND };
// clang-format on
struct Emy81Work {
    EmyWork e;
    s32 speedX, speedY;
    s32 targetX, targetY;
};
// Four s32 after EmyWork fill 416 exactly, with no padding left: one more field of any size makes
// the record 424.
static_assert(sizeof(Emy81Work) == 416);
enum EmyTrumpState : u32 { EMYTRUMP_STATE_CARD_DEATH = 18, EMYTRUMP_STATE_LUNGE };

// emy_flyer.cpp
enum Emy03State : u32 { EMY03_STATE_THUNDER_LUNGE = 18, EMY03_STATE_THUNDER };
struct Emy03Work {
    EmyWork e;
    // Unsigned, unlike the s32 targets of Emy81Work. A point above the floor has a negative z, so
    // -4096 reads back here as 4294963200; convert to s32 before comparing, dividing or shifting
    // right.
    u32 targetX, targetY, targetZ;
};
static_assert(sizeof(Emy03Work) == 416);
enum Emy04State : u32 { EMY04_STATE_CURE = 18 };
struct Emy04Work {
    EmyWork e;
    u8 unused;
    s16 healCount;
};
static_assert(sizeof(Emy04Work) == 408);
enum Emy06State : u32 { EMY06_STATE_HOMING_CHARGE = 18, EMY06_STATE_STRAIGHT_DASH };
struct Emy06Work {
    EmyWork e;
    s32 speed;
};
static_assert(sizeof(Emy06Work) == 408);
// clang-format off
enum Emy18State : u32 { EMY18_STATE_DIVE_LUNGE = 18, EMY18_STATE_RISING_LUNGE, EMY18_STATE_FLY_START,
                        EMY18_STATE_FLY_STOP, EMY18_STATE_FLY };
// clang-format on
struct Emy18Work {
    EmyWork e;
    u16 hitFrame;  // not read
};
static_assert(sizeof(Emy18Work) == 408);
// clang-format off
enum Emy28State : u32 { EMY28_STATE_RISING_LUNGE = 18, EMY28_STATE_DIVE_LUNGE, EMY28_STATE_FLY_START,
                        EMY28_STATE_FLY_STOP, EMY28_STATE_FLY };
// clang-format on
struct Emy28Work {
    EmyWork e;
    u16 hitFrame;  // not read
};
static_assert(sizeof(Emy28Work) == 408);
enum Emy22State : u32 { EMY22_STATE_WARP_OUT = 18, EMY22_STATE_WARP_IN, EMY22_STATE_DRAIN_LUNGE, EMY22_STATE_LUNGE };
struct Emy22Work {
    EmyWork e;
    u8 counterPending;
};
static_assert(sizeof(Emy22Work) == 408);
enum Emy23State : u32 { EMY23_STATE_DIVE = 18, EMY23_STATE_STAB };
struct Emy23Work {
    EmyWork e;
    s32 targetX;
};
static_assert(sizeof(Emy23Work) == 408);
enum Emy26State : u32 { EMY26_STATE_DIVE_LUNGE = 18, EMY26_STATE_FIRE };
enum Emy29State : u32 { EMY29_STATE_BITE = 18, EMY29_STATE_BOUNCE };
struct Emy29Work {
    EmyWork e;
    // Not the task's state, which is e.state: this one counts poses inside a single kind state.
    s16 state;  // pose of the bounce
    s16 steps;  // frames left of the pose
};
static_assert(sizeof(Emy29Work) == 408);
// clang-format off
enum Emy30State : u32 { EMY30_STATE_BITE_APPROACH = 18, EMY30_STATE_BITE, EMY30_STATE_BITE_END,
                        EMY30_STATE_CHARGE_WINDUP, EMY30_STATE_CHARGE, EMY30_STATE_CHARGE_END,
                        EMY30_STATE_FLY_START, EMY30_STATE_FLY_STOP, EMY30_STATE_FLY };
// clang-format on
enum Emy31State : u32 { EMY31_STATE_FIRE = 18, EMY31_STATE_BLIZZARD, EMY31_STATE_THUNDER };
// A second level below e.state: Emy31State tells which spell is cast, this tells how far the cast
// has come. The numbers start at 0 because they live in a field of their own and cannot clash with
// the common states.
enum Emy31CastPhase : u32 { EMY31_PHASE_WINDUP = 0, EMY31_PHASE_CAST, EMY31_PHASE_END, EMY31_PHASE_FIRE_END };
struct Emy31Work {
    EmyWork e;
    u32 state;  // Emy31CastPhase
    u32 targetX, targetY, targetZ;
};
static_assert(sizeof(Emy31Work) == 416);
enum Emy41State : u32 { EMY41_STATE_LUNGE = 18, EMY41_STATE_THUNDER };
struct Emy41Work {
    EmyWork e;
    u32 targetX, targetY, targetZ;
};
static_assert(sizeof(Emy41Work) == 416);

// emy_burrower.cpp
// clang-format off
enum Emy00State : u32 { EMY00_STATE_IDLE = 18, EMY00_STATE_SINK, EMY00_STATE_SUNK_MOVE, EMY00_STATE_RISE,
                        // SPAWN is 22 and LUNGE is set to 24, so 23 belongs to no state here.
                        // Adding a name before LUNGE does not shift the two lunges.
                        EMY00_STATE_SPAWN, EMY00_STATE_LUNGE = 24, EMY00_STATE_JUMP_LUNGE };
enum Emy37State : u32 { EMY37_STATE_IDLE = 18, EMY37_STATE_SINK, EMY37_STATE_SUNK_MOVE, EMY37_STATE_RISE,
                        // RISE is 21 and LUNGE starts again at 24, leaving 22 and 23 free. The
                        // numbers differ from Emy00State although many names match: SPAWN is 28
                        // here and 22 there, so the two enums cannot be mixed.
                        EMY37_STATE_LUNGE = 24, EMY37_STATE_AMBUSH_RISE, EMY37_STATE_RISE_JUMP, EMY37_STATE_RISE_FALL,
                        EMY37_STATE_SPAWN, EMY37_STATE_AMBUSH_LEAP, EMY37_STATE_AMBUSH_GLIDE };
// clang-format on
struct Emy37Work {
    EmyWork e;
    u8 rotation;  // sprite angle underground
    u32 speed;    // glide speed
    u16 angle;    // glide direction (low byte)
};
static_assert(sizeof(Emy37Work) == 416);
// emy_bonus.cpp
// clang-format off
enum Emy07State : u32 { EMY07_STATE_IDLE = 18, EMY07_STATE_FAILED, EMY07_STATE_SATISFIED, EMY07_STATE_REQUEST_FIRE,
                        // The three requests are 21, 22 and 23 in a row; 24 is skipped before
                        // VANISH.
                        EMY07_STATE_REQUEST_BLIZZARD, EMY07_STATE_REQUEST_THUNDER, EMY07_STATE_VANISH = 25,
                        EMY07_STATE_WRONG_HIT };
// clang-format on
struct Emy07Work {
    EmyWork e;
    s16 successCount;
    u8 thunderRequested;
    u8 rewarded;
};
static_assert(sizeof(Emy07Work) == 408);
// emy_launcher.cpp
enum Emy16State : u32 { EMY16_STATE_SHOOT = 18, EMY16_STATE_THROW_TRAP };
struct Emy16Work {
    EmyWork e;
    // The pointer is kept after the shot has ended, so a non-null value does not mean a live shot.
    // The kind's update asks IsTaskActiveNamed with the sub-task's name instead.
    GbaPtr<Task> pTask;  // the last shot
    GbaPtr<Task> bTask;  // the last trap
    TaskPool tasks;
    // Set with the launch and cleared when a new attack is chosen. It keeps one attack to one shot
    // and tells "not fired yet" from "fired and gone".
    u8 pTaskStarted;
};
static_assert(sizeof(Emy16Work) == 432);
// The usual path is THROWN, LANDED, then TRIGGERED on a touch or FADE_OUT when nobody comes. A
// trap touched while it fades goes back to TRIGGERED once.
enum Emy16bState : u32 { EMY16B_STATE_THROWN = 0, EMY16B_STATE_LANDED, EMY16B_STATE_TRIGGERED, EMY16B_STATE_FADE_OUT };
struct Emy16bWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s32 x, y, z;
    u8 facingLeft;
    // Units of 1/256 pixel per frame. vx is measured along the throw, so a negative value means
    // the trap travels back toward where it came from, whichever way it faces.
    s32 vz, vx;
    u32 state;
    s16 timer;
    Collider collider;
    u8 visible;
    // Allows a single rebound off a body; walls turn the trap around without using it up.
    u8 bounced;
};
static_assert(sizeof(Emy16bWork) == 160);
struct Emy16pWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s32 x, y, z;
    u8 facingLeft;
    // The one speed that changes; the forward speed is a constant in the update.
    s32 vz;
};
static_assert(sizeof(Emy16pWork) == 52);
// emy_summoner.cpp
// clang-format off
enum Emy82State : u32 { EMY82_STATE_JUMP_ATTACK = 18, EMY82_STATE_HEAL, EMY82_STATE_SUMMON, EMY82_STATE_IDLE,
                        EMY82_STATE_HOP, EMY82_STATE_FALL_START, EMY82_STATE_FALL, EMY82_STATE_LAND };
// clang-format on
struct Emy82Work {
    EmyWork e;
    u16 spawnCount;
};
static_assert(sizeof(Emy82Work) == 408);
// emy_launcher.cpp
// clang-format off
enum Emy83State : u32 { EMY83_STATE_GROUND_STRIKE = 18, EMY83_STATE_SHOOT_WINDUP, EMY83_STATE_SHOOT,
                        EMY83_STATE_SHOOT_END, EMY83_STATE_IDLE };
// clang-format on
struct Emy83Work {
    EmyWork e;
    GbaPtr<Task> task;  // the last spike
    TaskPool tasks;
    // Where the target stood at a set frame of the strike animation. The spike comes up there a
    // little later, even if the target has moved on.
    s32 targetX, targetY;
    // Counts volleys, not drops: each volley of three adds 1.
    s16 shotCount;
};
static_assert(sizeof(Emy83Work) == 440);
enum Emy83bState : u32 { EMY83B_STATE_EMERGE = 0, EMY83B_STATE_STRIKE, EMY83B_STATE_RETRACT };
struct Emy83bWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s32 x, y, z;
    u32 state;
    s16 timer;
    Collider collider;
};
static_assert(sizeof(Emy83bWork) == 144);
struct Emy83sWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    s32 x, y, z;
    s32 vz, vx, vy;
    // 0, 1 or 2, compared with frameCount % 3.
    u16 hitPhase;
    s16 frameCount;
};
// Two 4-byte GbaPtrs, six s32 and two 16-bit fields come to 36 with no padding.
static_assert(sizeof(Emy83sWork) == 36);
