// The battle mode: what each class of battle id builds, the frame order, the
// exit's routing, and that a battle leaves EWRAM and its owners as it found them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bg.h"
#include "bos/bos.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/memory.h"
#include "heap.h"
#include "main.h"
#include "map/map_floor.h"
#include "mode.h"
#include "mode_table.h"

namespace {

using Names = std::vector<std::string>;

// Begins no battle by itself, because each test picks its id and game state. TearDown ends a
// battle only if a work record is still set, as after a failed ASSERT, and clears the debug flags
// so that the checker route of the last test cannot leak into others.
struct BattleMode : testing::Test {
    BattleStepper battle;
    void TearDown() override {
        if (gBtlWork) battle.End();
        gDebugFlags = 0;
    }
};

// One battle id with the story and stage it is fought under, and what its start must build. Songs
// and task names are compared as whole lists, so order and repeats count and an empty list demands
// that there be none.
struct ClassCase {
    u32 id;
    bool dorran;
    u8 stage;
    u64 kindFlags;  // of BOSS, HUM, TUTORIAL, NO_ENEMY_PRIZES
    u16 bg, mapBg;
    std::vector<u16> songs;
    s16 xMin, xMax, yMin, yMax;
    Names actors, hud, pause;
};

// Limits the flag comparison to the four kind flags; others, such as BTL_FLAG_TILES_ALLOCATED, are
// also set at that point and would spoil an exact match.
constexpr u64 kKindMask = BTL_FLAG_BOSS_BATTLE | BTL_FLAG_HUM_BATTLE | BTL_FLAG_TUTORIAL | BTL_FLAG_NO_ENEMY_PRIZES;
constexpr u64 BOSS = BTL_FLAG_BOSS_BATTLE | BTL_FLAG_NO_ENEMY_PRIZES;
constexpr u64 HUM = BTL_FLAG_HUM_BATTLE | BTL_FLAG_NO_ENEMY_PRIZES;
// A tutorial carries the HUM flag as well, but unlike BOSS and HUM it lacks
// BTL_FLAG_NO_ENEMY_PRIZES.
constexpr u64 TUT = BTL_FLAG_HUM_BATTLE | BTL_FLAG_TUTORIAL;
const Names kPause = {"task_btl_pause"};

// Each row goes through a whole battle: begin, compare, run three frames, end, and check that the
// memory came back. Battle 0 appears twice because its song follows the stage: 1 on stage 1, 9 on
// stage 5.
TEST_F(BattleMode, EachClassOfBattleIdBuildsItsBattle) {
    // clang-format off
    const ClassCase cases[] = {
        {0, false, 1, 0, 2, 3, {1}, 104, 408, 352, 418, {"task_btl_keldan", "task_btl_form"}, {"task_btl_map"}, kPause},
        {0, false, 5, 0, 2, 3, {9}, 104, 408, 352, 418, {"task_btl_keldan", "task_btl_form"}, {"task_btl_map"}, kPause},
        {120, false, 3, 0, 2, 3, {23}, 104, 408, 352, 418, {"task_btl_keldan", "task_btl_form"}, {"task_btl_map"},
         kPause},
        {121, false, 5, BTL_FLAG_NO_ENEMY_PRIZES, 2, 3, {4}, 104, 408, 352, 418,
         {"task_btl_keldan", "task_btl_form", "task_gulpgage"}, {"task_btl_map"}, kPause},
        {146, true, 0, 0, 2, 3, {}, 104, 408, 352, 418, {"task_btl_dorran", "task_btl_form"}, {"task_btl_map"}, kPause},
        {147, false, 13, 0, 2, 3, {43}, 104, 408, 352, 418, {"task_btl_keldan"}, {"task_btl_map"}, kPause},
        {148, false, 1, BOSS, 2, 0, {3}, -32, 288, 288, 384, {"task_btl_keldan", "task_bos_ga"}, {"task_bos_map"},
         kPause},
        {149, false, 1, BOSS, 2, 0, {41}, 420, 612, 328, 384, {"task_btl_keldan", "task_bos_zq"}, {"task_bos_zq_map"},
         kPause},
        {152, false, 1, BOSS, 2, 0, {3}, 128, 424, 294, 384,
         {"task_btl_keldan", "task_bos_pc", "task_bos_pc_flt", "task_bos_pc_flt", "task_bos_pc_flt",
          "task_bos_pc_flt", "task_bos_pc_acd", "task_pc_acddmg"},
         {"task_bos_pc_fld"}, kPause},
        {156, false, 1, BOSS, 2, 0, {42}, 128, 368, 480, 512, {"task_btl_keldan", "task_bos_lst"}, {"task_bos_lst_fld"}, kPause},
        {157, false, 1, HUM, 2, 3, {4}, 80, 432, 352, 418, {"task_btl_keldan", "task_hum_ardwyn"}, {"task_btl_map"},
         kPause},
        {158, false, 1, HUM, 2, 3, {41}, 104, 408, 352, 418,
         {"task_btl_keldan", "task_hum_skarrow", "task_hum_skarrow_moon"}, {"task_btl_map"}, kPause},
        {177, true, 1, HUM, 2, 3, {29}, 80, 432, 352, 418, {"task_btl_dorran", "task_hum_veyrad"}, {"task_btl_map"},
         kPause},
        {178, false, 1, TUT, 3, 2, {4}, 104, 408, 352, 418, {"task_btl_keldan", "task_hum_robe"},
         {"task_tutorial", "task_btl_map"}, {}},
        {184, false, 1, TUT, 3, 2, {4}, 104, 408, 352, 418, {"task_btl_keldan", "task_hum_ardwyn"},
         {"task_tutorial", "task_btl_map"}, {}},
        {185, false, 6, 0, 2, 3, {20}, 104, 408, 352, 418, {"task_btl_keldan"}, {"task_btl_map"}, kPause},
    };
    // clang-format on
    for (const ClassCase& c : cases) {
        SCOPED_TRACE("battle " + std::to_string(c.id) + " stage " + std::to_string(c.stage));
        // Has to exist before Begin, which starts the music. A new recorder for each row keeps
        // earlier songs out of the list.
        SoundRecorder sounds;
        battle.Begin(c.id, GameStateBuilder().Dorran(c.dorran).Stage(c.stage));
        BtlWork* w = gBtlWork;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->battleId, c.id);
        EXPECT_EQ(w->flags & kKindMask, c.kindFlags);
        EXPECT_EQ(w->bg, c.bg);
        EXPECT_EQ(w->mapBg, c.mapBg);
        EXPECT_EQ(sounds.songs, c.songs);
        // The low three bits of the GBA's display control register hold the background mode: 1 for
        // boss battles, 2 for the rest.
        EXPECT_EQ((gDispCnt & 7), (c.kindFlags & BTL_FLAG_BOSS_BATTLE) ? 1 : 2);
        EXPECT_EQ(w->xMin, c.xMin);
        EXPECT_EQ(w->xMax, c.xMax);
        EXPECT_EQ(w->yMin, c.yMin);
        EXPECT_EQ(w->yMax, c.yMax);
        EXPECT_EQ(battle.TaskNames(BTL_POOL_ACTORS), c.actors);
        EXPECT_EQ(battle.TaskNames(BTL_POOL_HUD), c.hud);
        EXPECT_EQ(battle.TaskNames(BTL_POOL_PAUSE), c.pause);
        // The second work record exists exactly in battles with the HUM flag, tutorials included.
        EXPECT_EQ(gDorranBtlWork != nullptr, (w->flags & BTL_FLAG_HUM_BATTLE) != 0);
        // The count is 1 on each row, not rising through the loop, so the game state has to start
        // afresh with each Begin.
        EXPECT_EQ(gGameState.battleCount, 1);
        EXPECT_TRUE(w->flags & BTL_FLAG_TILES_ALLOCATED);
        // A few frames run before the end, so the EWRAM check covers play as well as setup.
        battle.Step(3);
        battle.End();
        EXPECT_EQ(gBtlWork, nullptr);
        EXPECT_EQ(gDorranBtlWork, nullptr);
        EXPECT_EQ(EwramGetFreeTotal(), battle.ewramBaseline) << "EWRAM back to its baseline";
    }
}

// Battles 149 and 150 are neighbours with different settings: 149 has a bounds callback and a fade
// of 10, 150 has no callback and 12. Battle 179 is begun on stage 3 and has to replace it with 11.
TEST_F(BattleMode, BossAndTutorialDetails) {
    battle.Begin(149);
    EXPECT_EQ(gBtlWork->boundsCallback.get(), &ClampBosZqBounds);
    EXPECT_EQ(gBtlWork->fadeAmount, 10);
    battle.End();
    battle.Begin(150);
    EXPECT_EQ(gBtlWork->fadeAmount, 12);
    EXPECT_EQ(gBtlWork->boundsCallback.get(), nullptr);
    battle.End();
    battle.Begin(121, GameStateBuilder().Stage(5));
    EXPECT_TRUE(gGameState.flags & GAME_FLAG_GULPGAGE_BATTLE);
    battle.End();
    battle.Begin(179, GameStateBuilder().Stage(3));
    EXPECT_EQ(gGameState.battleStage, 11) << "tutorials fight on stage 11";
    battle.End();
}

// The two flags are cleared at opposite ends of a battle: the not-won flag at the start, the
// first-strike flag only at the exit, so it must still be set while the battle runs.
TEST_F(BattleMode, InitClearsNotWonAndExitClearsFirstStrike) {
    battle.Begin(3, GameStateBuilder().Flags(GAME_FLAG_BATTLE_NOT_WON | GAME_FLAG_FIRST_STRIKE));
    EXPECT_FALSE(gGameState.flags & GAME_FLAG_BATTLE_NOT_WON);
    EXPECT_TRUE(gGameState.flags & GAME_FLAG_FIRST_STRIKE);
    battle.End();
    EXPECT_FALSE(gGameState.flags & GAME_FLAG_FIRST_STRIKE);
}

TEST_F(BattleMode, WorkStartsWithItsStartValues) {
    battle.Begin(0, GameStateBuilder().MaxHp(321));
    const BtlWork* w = gBtlWork;
    EXPECT_EQ(w->phase, BTL_PHASE_START);
    // One bit per palette slot: slots 16 to 31 start excluded from the fade, slots 0 to 15 do not.
    EXPECT_EQ(u32(w->fadeExcludedPalettes), 0xFFFF0000u);
    EXPECT_EQ(w->gravity, 66);
    // The 321 given to the builder has to turn up here, which shows that the record is taken from
    // the game state at the start.
    EXPECT_EQ(w->savedProgression.maxHp, 321);
    EXPECT_EQ(ListPoolFirst(&w->pool), nullptr);
    EXPECT_NE(w->actor.get(), nullptr) << "the playable actor registers its body";
    EXPECT_TRUE(FadeIsActive()) << "the battle fades in from black";
}

TEST_F(BattleMode, IdsOutsideEveryRangeCreateNoEnemyAndAreLogged) {
    // Capture starts before Begin because the message is logged while the battle is being set up.
    testing::internal::CaptureStderr();
    battle.Begin(0xFFFFFFFFu);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("battle: id 4294967295 is not a battle"), std::string::npos) << log;
    // The playable actor is still created, so the battle can be stepped without an enemy.
    EXPECT_EQ(battle.TaskNames(BTL_POOL_ACTORS), Names{"task_btl_keldan"});
    battle.Step(2);
}

TEST_F(BattleMode, WithoutMemoryForTheWorkTheBattleIsLeft) {
    battle.Begin(0);
    battle.End();
    // Fill EWRAM so that the work record cannot be allocated.
    std::vector<void*> blocks;
    while (void* p = EwramAlloc(256)) blocks.push_back(p);
    // Cleared so that the mode found below can only have been requested by this init.
    gPendingMode = nullptr;
    testing::internal::CaptureStderr();
    // The filling loop stops only when not even 256 bytes can be had. Init is called directly
    // here, with no work record to hand back, and has to request another mode instead.
    gModeBattle.init(5);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gBtlWork, nullptr);
    EXPECT_NE(log.find("no memory for the battle work"), std::string::npos) << log;
    EXPECT_EQ(gPendingMode, &gModeMapFix);  // the reset floor stands in the entrance hall
    // Both calls run with gBtlWork null, so update and exit must cope with an init that gave up.
    gModeBattle.update();                   // harmless
    gModeBattle.exit();
    // The heap is shared by the tests, so the blocks go back before the next one needs EWRAM.
    for (void* p : blocks) EwramFree(p);
}

// The frame's order, seen through the pools: a task that notes each pass.
std::string gPasses;
// Appends the task's letter and a u, so one pass over the actor pool reads "Au"; NoteDraw does the
// same with a d.
u8 NoteUpdate(void* work, Task*) {
    gPasses += *static_cast<char*>(work);
    gPasses += 'u';
    return 1;
}
void NoteDraw(void* work) {
    gPasses += *static_cast<char*>(work);
    gPasses += 'd';
}
// Keeps only the first character of the string passed to TaskCreate; that letter names the pool in
// the log.
void NoteInit(void* work, const void* arg) { *static_cast<char*>(work) = *static_cast<const char*>(arg); }
const TaskDesc kNoteTask = {"note", NoteInit, NoteUpdate, NoteDraw, nullptr, 4};

struct FrameOrderCase {
    const char* what;
    s16 freezeTimer;
    u8 paused;
    s16 hitStop;
    u64 flags;
    const char* passes;  // P pause, H HUD, A actors
};

// The pause pool runs first in every row. A freeze skips both other updates but still draws; a
// pause also drops the HUD's drawing. Hit-stop holds back only the actors' update, and a hidden
// field only their drawing. In a plain frame both updates come before both draws, HUD ahead of
// actors.
TEST_F(BattleMode, FrameRunsThePoolsInTheirFixedOrder) {
    // clang-format off
    const FrameOrderCase cases[] = {
        {"plain", 0, 0, 0, 0, "PuPdHuAuHdAd"},
        {"frozen", 2, 0, 0, 0, "PuPdHdAd"},
        {"paused", 0, 1, 0, 0, "PuPdAd"},
        {"paused, field hidden", 0, 1, 0, BTL_FLAG_FIELD_HIDDEN, "PuPd"},
        {"hit-stop", 0, 0, 3, 0, "PuPdHuHdAd"},
        {"field hidden", 0, 0, 0, BTL_FLAG_FIELD_HIDDEN, "PuPdHuAuHd"},
    };
    // clang-format on
    for (const FrameOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        battle.Begin(147);
        // Only the noting tasks remain in the three pools.
        for (BtlTaskPool p : {BTL_POOL_ACTORS, BTL_POOL_HUD, BTL_POOL_PAUSE}) TaskPoolDestroy(BtlPool(p));
        // The destroyed pools are set up again before use, since both the frame and the battle's
        // end still work on them.
        TaskPoolInit(BtlPool(BTL_POOL_ACTORS), 40);
        TaskPoolInit(BtlPool(BTL_POOL_HUD), 32);
        TaskPoolInit(BtlPool(BTL_POOL_PAUSE), 1);
        TaskCreate(BtlPool(BTL_POOL_PAUSE), &kNoteTask, "P");
        TaskCreate(BtlPool(BTL_POOL_HUD), &kNoteTask, "H");
        TaskCreate(BtlPool(BTL_POOL_ACTORS), &kNoteTask, "A");
        BtlWork* w = gBtlWork;
        w->freezeTimer = c.freezeTimer;
        w->paused = c.paused;
        w->hitStop = c.hitStop;
        // Added to the flags instead of replacing them, because the battle's own bits, such as the
        // one for allocated tiles, are still needed when it ends.
        w->flags |= c.flags | BTL_FLAG_CARD_BREAK;
        // Emptied just before the step, so the text holds the passes of exactly one frame.
        gPasses.clear();
        battle.Step();
        EXPECT_EQ(gPasses, c.passes);
        // Hit-stop and a hidden field still count as a full frame and clear the card break; only a
        // freeze or a pause makes it wait.
        bool ran = !c.freezeTimer && !c.paused;
        // Each timer drops by one per frame and stays at zero once there: a freeze of 2 leaves 1,
        // a hit-stop of 3 leaves 2.
        EXPECT_EQ(w->freezeTimer, c.freezeTimer ? c.freezeTimer - 1 : 0);
        EXPECT_EQ(w->hitStop, c.hitStop ? c.hitStop - 1 : 0);
        EXPECT_EQ((w->flags & BTL_FLAG_CARD_BREAK) == 0, ran) << "a card break lasts to the end of one full frame";
        battle.End();
    }
}

// Releasing clears the flag and the tile pointer, which lets the second call and the battle's own
// exit find nothing left to free.
TEST_F(BattleMode, TilesAreReleasedOnceHoweverOftenAsked) {
    battle.Begin(0);
    ASSERT_NE(gBtlWork->tiles.get(), nullptr);
    ASSERT_NE(gBtlWork->tiles2.get(), nullptr);
    ReleaseBattleTiles();
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_TILES_ALLOCATED);
    EXPECT_EQ(gBtlWork->tiles.get(), nullptr);
    ReleaseBattleTiles();  // again at exit: nothing more
    battle.End();
    battle.Begin(0, GameStateBuilder().Dorran());
    EXPECT_NE(gBtlWork->tiles.get(), nullptr);
    EXPECT_EQ(gBtlWork->tiles2.get(), nullptr) << "the second story has one block";
}

TEST_F(BattleMode, PaletteFadeMaskTakesSlots0To31Only) {
    battle.Begin(0);
    SetBtlPaletteFadeExcluded(3, 1);
    SetBtlPaletteFadeExcluded(31, 0);
    SetBtlPaletteFadeExcluded(32, 1);
    SetBtlPaletteFadeExcluded(200, 0);
    // From the start value 0xFFFF0000, setting bit 3 gives 0xFFFF0008 and clearing bit 31 gives
    // 0x7FFF0008. Slots 32 and 200 must change nothing; if 32 wrapped round to slot 0, the last
    // digit would be 9.
    EXPECT_EQ(u32(gBtlWork->fadeExcludedPalettes), 0x7FFF0008u);
}

// The battle just fought and the mode and argument its exit must request. The id alone does not
// decide: the story counts too, and for battle 121 the flags.
struct ExitCase {
    u32 id;
    bool dorran;
    u64 flags;
    const Mode* mode;
    s32 arg;
    u32 gameFlagSet;  // a cleared story, written to the save header
};

TEST_F(BattleMode, ExitBattleRoutesByBattleIdAndStory) {
    // For battle 121 an escape outranks the bonus: both flags give event 84, the bonus alone 82,
    // neither 83. Battles 148 and 177 appear under both stories, and each leads to an event in
    // only one of them.
    const ExitCase cases[] = {
        {120, false, 0, &gModeEvent, 96, 0},
        {121, false, BTL_FLAG_ESCAPED | BTL_FLAG_BONUS_CONDITION, &gModeEvent, 84, 0},
        {121, false, BTL_FLAG_BONUS_CONDITION, &gModeEvent, 82, 0},
        {121, false, 0, &gModeEvent, 83, 0},
        {148, false, BTL_FLAG_BOSS_BATTLE, &gModeEvent, 9, 0},
        {156, false, BTL_FLAG_BOSS_BATTLE, &gModeEvent, 71, GAME_FLAG_KELDAN_CLEAR},
        {165, false, BTL_FLAG_HUM_BATTLE, &gModeEvent, 67, 0},
        {166, false, BTL_FLAG_HUM_BATTLE, &gModeMapFix, 0, 0},
        {170, false, BTL_FLAG_HUM_BATTLE, &gModeMapFix, 0, 0},
        {179, false, BTL_FLAG_HUM_BATTLE, &gModeEvent, 5, 0},
        {180, false, BTL_FLAG_HUM_BATTLE, &gModeMapFix, 0, 0},
        {5, false, 0, &gModeMapFix, 0, 0},
        {154, true, BTL_FLAG_BOSS_BATTLE, &gModeEvent, 179, 0},
        {148, true, BTL_FLAG_BOSS_BATTLE, &gModeMapFix, 0, 0},
        {120, true, 0, &gModeMapFix, 0, 0},
        {177, true, BTL_FLAG_HUM_BATTLE, &gModeEvent, 192, GAME_FLAG_DORRAN_CLEAR},
        {177, false, BTL_FLAG_HUM_BATTLE, &gModeMapFix, 0, 0},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE("battle " + std::to_string(c.id) + (c.dorran ? " second story" : " first story"));
        GameStateBuilder().Dorran(c.dorran).World(3).Apply();
        // From the exit hall an advance of the story leads to the next hall.
        gMapFloorState.room = MAP_ROOM_EXIT_HALL;
        // A zeroed record on the stack stands in for a running battle, as ExitBattle is called
        // without Begin. The global pointer is reset right after the call, or TearDown would try
        // to end a battle through a dead local.
        BtlWork w{};
        w.battleId = c.id;
        w.flags = c.flags;
        gBtlWork = &w;
        // Filled with 0xFF so that a save shows up as any byte with another value.
        memset(SramBase(), 0xFF, SRAM_SIZE);
        gPendingMode = nullptr;
        // No row expects -1, so even an argument of 0 has to be set by ExitBattle itself.
        gPendingModeArg = -1;
        ExitBattle();
        gBtlWork = nullptr;
        EXPECT_EQ(gPendingMode, c.mode);
        EXPECT_EQ(gPendingModeArg, c.arg);
        EXPECT_EQ(gGameState.flags & (GAME_FLAG_KELDAN_CLEAR | GAME_FLAG_DORRAN_CLEAR), c.gameFlagSet);
        bool written = false;
        for (u32 i = 0; i < SRAM_SIZE && !written; i++) written = SramBase()[i] != 0xFF;
        EXPECT_EQ(written, c.gameFlagSet != 0) << "only the last battle of a story writes the save";
    }
}

// Battle 156 in the first story would otherwise lead to event 71, so reaching the checker shows
// that the debug flag takes precedence over the id.
TEST_F(BattleMode, ExitBattleGoesBackToTheCheckerUnderTheDeveloperFlag) {
    BtlWork w{};
    w.battleId = 156;
    gBtlWork = &w;
    gDebugFlags = 1;
    gPendingMode = nullptr;
    ExitBattle();
    gBtlWork = nullptr;
    EXPECT_EQ(gPendingMode, &gModeChkbtl);
}

}  // namespace
