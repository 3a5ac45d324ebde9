// The picture-book world's mode: set-up, the frame (logo, message and leave
// questions freeze the map), the exits and the prize and attack services.
#include "brm/brm_mode.h"

#include "backdrop_fade.h"
#include "bg.h"
#include "brm/brm_keldan.h"
#include "brm/brm_node.h"
#include "brm/brm_state.h"
#include "brm/brm_tasks.h"
#include "fade.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "map/map_story.h"
#include "map/wlogo.h"
#include "mode.h"
#include "mode_table.h"
#include "msg/engine_calls.h"
#include "msg/msgwin.h"
#include "port/harness.h"
#include "port/port.h"

// Runs the world as one mode with three task pools, for the world itself, the logo and message
// windows. In a frame without a fade, either one pool is updated or a closed leave question is
// settled, while all three pools are drawn so that a frozen world stays visible. Leaving takes two
// stages: ExitBrambleMode records the destination and starts the fades, and the frame step
// requests the next mode once the fade has ended. The prize and attack services share static state
// here with the tasks that call them.
#define BRM_SONG_FIELD 34
#define BRM_SONG_AMBIENT 149
#define BRM_FADE_FRAMES 16
#define BRM_WORLD 13
#define BRM_MAIN_TASKS 32
#define BRM_EVENT_MAX 195
#define PALETTE_SLOT_COUNT 32

static TaskPool sModeBrambleTasks;
// Handles into the main pool. A slot is free when it is null or its task is no longer active, so a
// finished prize does not have to clear its own slot.
static Task* sBrmPrizeTasks[BRM_PRIZE_SLOTS];
static TaskPool sModeBrambleWLogoTasks;
static Task* sWLogoTask;
static TaskPool sModeBrambleMessageTasks;
static u8 sModeBrambleExiting;
static u8 sModeBrambleLeft;  // the next mode has been requested
// Has meaning only while sModeBrambleExiting is set.
static u32 sModeBrambleExitEvent;
// Holds the id passed by the caller, so the two leave questions stay distinct here although they
// show the same text.
static u16 sModeBrambleMessage;
static u8 sBrmMapBeeVisible;
u8 gBrmAttackActive;
static s32 sBrmAttackX, sBrmAttackY, sBrmAttackZ;

bool BrmTraceOn() { return PortHarnessTraceBramble() != 0; }

// Start and re-entry both forget which prizes were dropped and differ only in the positions they
// set. Resuming changes nothing, and an unknown argument does the same after a log line.
static void ApplyEntryArgument(s32 arg) {
    switch (arg) {
        case BRM_MODE_START:
            ClearBrmPrizesDropped();
            SetBrmStartPositions();
            break;
        case BRM_MODE_REENTER:
            ClearBrmPrizesDropped();
            SetBrmReentryPositions();
            break;
        case BRM_MODE_RESUME: break;
        default: PortLog("bramble: entry argument %d unknown; resuming", int(arg)); break;
    }
}

static void SetUpBackgrounds() {
    SetBgMode0();
    SetupBg(3, 0, 28, 0);
    SetupBg(1, 0, 29, 0);
    SetupBg(2, 2, 30, 0);
    SetupBg(0, 3, 31, 14);
    // On this hardware priority 0 lies in front, so BG0 covers the three map layers and BG3 is at
    // the back.
    SetBgPriority(0, 0);
    SetBgPriority(1, 1);
    SetBgPriority(2, 2);
    SetBgPriority(3, 3);
}

static void CreateMain(const TaskDesc* desc) {
    if (TaskCreate(&sModeBrambleTasks, desc, nullptr) == nullptr) PortLog("bramble: no room for %s", desc->name);
}

// The main pool's order is the update and draw order: the player first.
static void CreateMainTasks() {
    CreateMain(&gTaskDescBrmKeldan);
    CreateMain(&gTaskDescBrmNubbin);
    // The event marks are read once, while the mode is being set up. Setting a mark during play
    // does not exchange the tasks here; that happens the next time the mode starts.
    if (IsBrmEventDone(BRM_EVENT_GRIZZLE)) {
        CreateMain(&gTaskDescBrmBeeAfterEvent);
    } else {
        CreateMain(&gTaskDescBrmGrizzletail);
        CreateMain(&gTaskDescBrmBee);
    }
    CreateMain(&gTaskDescBrmGrizzle);
    CreateMain(&gTaskDescBrmHoneycomb);
    CreateMain(&gTaskDescBrmStrix);
    CreateMain(&gTaskDescBrmWagon);
    CreateMain(&gTaskDescBrmWagonwheel);
    if (IsBrmEventDone(BRM_EVENT_BURROW)) {
        CreateMain(&gTaskDescBrmBurrowAfterEvent);
        CreateMain(&gTaskDescBrmCabbageAfterEvent);
    } else {
        CreateMain(&gTaskDescBrmBurrow);
        CreateMain(&gTaskDescBrmCabbageborn);
    }
    CreateMain(&gTaskDescBrmVegetable);
    CreateMain(&gTaskDescBrmBounder);
    CreateMain(&gTaskDescBrmKipFootmark);
    // Before the first event neither task exists. With only that event done the single one is
    // created, and with both done the joint one takes its place.
    if (IsBrmEventDone(BRM_EVENT_KIP))
        CreateMain(IsBrmEventDone(BRM_EVENT_BOUNDER) ? &gTaskDescBrmBounderkip : &gTaskDescBrmKip);
    // The map must come before Bramble: its create step points gBramblePos at a saved place and
    // would overwrite a pointer his task had already set.
    CreateMain(&gTaskDescBrmMap);
    CreateMain(&gTaskDescBrmBramble);
    CreateMain(&gTaskDescBrmGauge);
}

// The logo plays once a save; its mark is set only when the task exists.
static void CreateLogo() {
    static const u32 kLogoIndex = BRM_LOGO_INDEX;  // the logo task reads a u32 index
    TaskPoolInit(&sModeBrambleWLogoTasks, 1);
    // Cleared before the early return, so that IsBrmLogoShowing answers false when the logo is
    // skipped.
    sWLogoTask = nullptr;
    if (IsBrmFlagSet(BRM_FLAG_LOGO_SHOWN)) return;
    sWLogoTask = TaskCreate(&sModeBrambleWLogoTasks, &gTaskDescWLogo, &kLogoIndex);
    if (sWLogoTask == nullptr) return;
    SetBrmFlag(BRM_FLAG_LOGO_SHOWN);
    if (BrmTraceOn()) PortLog("trace: bramble logo");
}

static void mode_bramble_0(s32 arg) {
    PortLog("mode: mode_bramble arg %d", int(arg));
    if (BrmTraceOn()) PortLog("trace: bramble enter %d", int(arg));
    gGameState.world = BRM_WORLD;
    ApplyEntryArgument(arg);
    m4aSongNumStart(BRM_SONG_FIELD);
    m4aSongNumStart(BRM_SONG_AMBIENT);
    SetUpBackgrounds();
    // Colliders, nodes and the talk registry are set up before the tasks, whose create steps may
    // register with them; a later reset would lose those entries.
    ColliderPoolsInit();
    InitBrmNodes();
    InitBrambleInteractions();
    TaskPoolInit(&sModeBrambleTasks, BRM_MAIN_TASKS);
    for (Task*& t : sBrmPrizeTasks) t = nullptr;
    CreateMainTasks();
    CreateLogo();
    TaskPoolInit(&sModeBrambleMessageTasks, 1);
    BackdropFadeReset();
    BackdropFadeSetColor(6, 31, 31);
    FadeStartIn(FADE_MODE_BLACK, BRM_FADE_FRAMES);
    BackdropFadeStartIn(BACKDROP_FADE_BLACK, BRM_FADE_FRAMES);
    sModeBrambleExiting = 0;
    sModeBrambleLeft = 0;
    sModeBrambleMessage = BRM_MESSAGE_NONE;
}

static void LeaveForExit() {
    // The exiting mark stays set after the request, so a further frame can come through here. This
    // guard keeps the request from being made twice.
    if (sModeBrambleLeft) return;
    sModeBrambleLeft = 1;
    // 195 passes the range check in ExitBrambleMode because it equals BRM_EVENT_MAX, but it is
    // turned aside here and never sent as an event.
    if (sModeBrambleExitEvent == BRM_EVENT_ENTRANCE_HALL) {
        if (BrmTraceOn()) PortLog("trace: bramble entrance hall");
        EnterEntranceHall();
    } else {
        if (BrmTraceOn()) PortLog("trace: bramble event %u", unsigned(sModeBrambleExitEvent));
        RequestEventMode(u16(sModeBrambleExitEvent));
    }
}

// Reached once the window has closed. A no clears the message so that the world moves again on the
// next update; a yes leaves it set, since from then on the exit takes over the frame step.
static void ResolveQuestion(u32 yesEvent) {
    if (IsMessageWindowAnswerYes())
        ExitBrambleMode(yesEvent);
    else
        sModeBrambleMessage = BRM_MESSAGE_NONE;
}

bool IsBrmLogoShowing() { return sWLogoTask != nullptr && IsTaskActive(sWLogoTask); }

// The order of the tests matters. The window is checked before the questions, so an answer is read
// only after the window has closed, and the frame that reads it updates no pool.
static void UpdateOnePool() {
    if (IsBrmLogoShowing())
        TaskPoolUpdate(&sModeBrambleWLogoTasks);
    else if (IsMessageWindowOpen())
        TaskPoolUpdate(&sModeBrambleMessageTasks);
    else if (sModeBrambleMessage == BRM_MESSAGE_LEAVE_LOWER)
        ResolveQuestion(BRM_EVENT_LEAVE_ALONE);
    else if (sModeBrambleMessage == BRM_MESSAGE_LEAVE_UPPER)
        ResolveQuestion(BRM_EVENT_ENTRANCE_HALL);
    else
        TaskPoolUpdate(&sModeBrambleTasks);
}

static void mode_bramble_1() {
    UpdatePlayTime();
    // Cleared every frame, so whoever wants it to read as visible has to set it again each time.
    sBrmMapBeeVisible = 0;
    if (sModeBrambleExiting && !FadeIsActive()) {
        LeaveForExit();
        return;
    }
    if (!FadeIsActive()) {
        // An attack lasts for one update: tasks later in the pool can see a point set earlier in
        // the same pass, and the next frame without a fade drops it.
        gBrmAttackActive = 0;
        UpdateOnePool();
    }
    TaskPoolDraw(&sModeBrambleWLogoTasks);
    TaskPoolDraw(&sModeBrambleMessageTasks);
    TaskPoolDraw(&sModeBrambleTasks);
    // Comes after the pools so that it works with the collider positions the tasks have just set.
    ColliderUpdateAll();
    BackdropFadeUpdate();
}

// Destroying the pools runs each task's destroy step, which writes the
// player's, Bramble's and the wheel's places back into the record.
static void mode_bramble_2() {
    // The pools go first, while the talk registry still exists for any destroy step that uses it.
    TaskPoolDestroy(&sModeBrambleTasks);
    TaskPoolDestroy(&sModeBrambleMessageTasks);
    TaskPoolDestroy(&sModeBrambleWLogoTasks);
    sWLogoTask = nullptr;
    for (Task*& t : sBrmPrizeTasks) t = nullptr;
    FreeBrambleInteractions();
    m4aSongNumStop(BRM_SONG_AMBIENT);
}

const Mode gModeBramble = {"mode_bramble", mode_bramble_0, mode_bramble_1, mode_bramble_2};

// The first accepted exit wins and later calls return false until the mode is started again. Event
// 195 is accepted, 196 is logged and refused.
bool ExitBrambleMode(u32 event) {
    if (sModeBrambleExiting) return false;
    if (event > BRM_EVENT_MAX) {
        PortLog("bramble: exit towards event %u refused", unsigned(event));
        return false;
    }
    sModeBrambleExitEvent = event;
    // A palette slot that was excluded from fading earlier would stay lit during the fade-out, so
    // all 32 are included again.
    for (u32 slot = 0; slot < PALETTE_SLOT_COUNT; slot++) FadeSetPaletteExcluded(slot, 0);
    FadeStartOut(FADE_MODE_BLACK, BRM_FADE_FRAMES);
    BackdropFadeStartOut(BACKDROP_FADE_BLACK, BRM_FADE_FRAMES);
    sModeBrambleExiting = 1;
    if (BrmTraceOn()) PortLog("trace: bramble exit %u", unsigned(event));
    return true;
}

TaskPool* GetBrambleModeTasks() { return &sModeBrambleTasks; }

bool IsBrambleModeExiting() { return sModeBrambleExiting != 0; }

void OpenBrambleModeMessage(u16 message) {
    // Both leave questions show message 69, but the caller's own id is stored. UpdateOnePool needs
    // it to send 0xFFFD to event 146 and 0xFFFE to the entrance hall.
    bool question = message == BRM_MESSAGE_LEAVE_UPPER || message == BRM_MESSAGE_LEAVE_LOWER;
    u16 id = question ? u16(BRM_MESSAGE_LEAVE_QUESTION) : message;
    if (GetCardMessageDef(id) == nullptr) return;  // logged there
    sModeBrambleMessage = message;
    if (CreateCardMessageTask(&sModeBrambleMessageTasks, 0, id) == nullptr)
        PortLog("bramble: no room for message %u", unsigned(id));
}

u16 GetBrambleModeMessage() { return sModeBrambleMessage; }

// The scan only moves forward within one call; past the last slot the rest
// of the prizes are dropped.
u32 SpawnBrmPrizes(u32 kind, u32 count, s32 x, s32 y, s32 z) {
    // Only the low 8 bits count, so a request for 256 prizes creates none.
    count &= 0xFF;
    u32 created = 0;
    u32 slot = 0;
    for (u32 i = 0; i < count; i++) {
        while (slot < BRM_PRIZE_SLOTS && sBrmPrizeTasks[slot] != nullptr && IsTaskActive(sBrmPrizeTasks[slot])) slot++;
        // With slots 0 and 2 busy, three prizes go into 1, 3 and 4. The return value tells the
        // caller how many were really made.
        if (slot >= BRM_PRIZE_SLOTS) break;
        BrmPrizeArgs args = {{x, y, z, 0}, kind};
        sBrmPrizeTasks[slot] = TaskCreate(&sModeBrambleTasks, &gTaskDescBrmPrize, &args);
        // The main pool holds 32 tasks in all and can be full while prize slots are still free.
        if (sBrmPrizeTasks[slot] == nullptr) break;
        created++;
        slot++;
    }
    return created;
}

u32 CountBrmPrizes() {
    u32 n = 0;
    for (Task* t : sBrmPrizeTasks) n += t != nullptr && IsTaskActive(t);
    return n;
}

void SetBrmAttackPoint(s32 x, s32 y, s32 z) {
    gBrmAttackActive = 1;
    sBrmAttackX = x;
    sBrmAttackY = y * 2;  // the collider plane keeps y doubled
    sBrmAttackZ = z;
}

#define BRM_ATTACK_REACH (20 * 256)
#define BRM_ATTACK_BELOW (32 * 256)

// A box test with strict limits. For a collider radius of 16 pixels the point must be less than 36
// away in x and in doubled y, which is 18 map pixels in y. Heights grow downwards, so the point
// may lie less than 32 pixels below the collider's z, or above it by less than the collider's
// height.
bool BrmAttackHitsCollider(const Collider* c) {
    s32 dx = sBrmAttackX - c->x;
    s32 dy = sBrmAttackY - c->y;
    if (dx < 0) dx = -dx;
    if (dy < 0) dy = -dy;
    return dx < c->radius + BRM_ATTACK_REACH && dy < c->radius + BRM_ATTACK_REACH &&
           sBrmAttackZ - c->z < BRM_ATTACK_BELOW && c->z - sBrmAttackZ < c->height;
}

void SetBrmMapBeeVisible(u8 v) { sBrmMapBeeVisible = v; }
bool IsBrmMapBeeVisible() { return sBrmMapBeeVisible != 0; }
