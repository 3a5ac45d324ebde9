// The battle mode: its init builds the work record, the pools, the stage and
// the music and creates the fighters the battle id asks for; its update runs
// one battle frame in a fixed order; its exit frees everything again.
#include <cstdint>

#include "bg.h"
#include "btl/btl_collider.h"
#include "btl/btl_dorran.h"
#include "btl/btl_effect.h"
#include "btl/btl_form.h"
#include "btl/btl_gulpgage.h"
#include "btl/btl_hud_tasks.h"
#include "btl/btl_keldan.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_start.h"
#include "btl/btl_test_spawn.h"
#include "btl/btl_tutorial.h"
#include "btl/btl_work.h"
#include "btl_boss_battles.h"
#include "btl_form_lists.h"
#include "fade.h"
#include "game_state.h"
#include "gba/bios.h"
#include "heap.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode_table.h"
#include "msg/engine_calls.h"
#include "port/harness.h"
#include "port/port.h"
#include "port/wideview.h"

namespace {

// Songs of the ordinary battles by the room's stage kind (0: none, the field's song goes on).
constexpr u16 kStageSongs[] = {0, 1, 1, 23, 17, 9, 20, 16, 11, 40, 26, 12, 39, 43};
#define SONG_BOSS_A 3
#define SONG_BOSS_B 41
#define SONG_BOSS_LAST 42
#define SONG_TUTORIAL 4
#define SONG_HUNDRED_FOES 4
#define STAGE_HUNDRED_FOES 5
#define STAGE_TUTORIAL 11

// A failed creation is logged and the battle goes on without that task. Callers get no result, so
// nothing after a call may assume that the task exists.
void CreateOrLog(BtlTaskPool pool, const TaskDesc* desc, const void* arg) {
    if (!TaskCreate(BtlPool(pool), desc, arg))
        PortLog("battle: could not create %s (pool %d)", desc->name ? desc->name : "a task", int(pool));
}

void SetupBossDisplay(u32 id) {
    SetBgMode1();
    // Bosses alternate between two songs by their distance from the first boss id, even for A and
    // odd for B; 156 has a song of its own whatever its parity.
    if (id == 156)
        m4aSongNumStart(SONG_BOSS_LAST);
    else
        m4aSongNumStart((id - BATTLE_BOSS_FIRST) % 2 == 0 ? SONG_BOSS_A : SONG_BOSS_B);
    // Must be set before BgFxInit, which takes its layer from here. mapBg is not set, as boss
    // battles create no map task.
    gBtlWork->bg = 2;
    if (id == 152 || id == 156) {
        SetupBg(0, 0, 22, 0);
        SetupBg(1, 0, 24, 0);
        SetBgSize(1, 0x4000);
    } else {
        SetupBg(0, 0, 24, 0);
        SetupBg(1, 0, 26, 0);
    }
    SetupBg(2, 2, 28, 10);
    // Lower numbers are in front: the effect layer 2 covers layer 1, which covers layer 0.
    SetBgPriority(0, 2);
    SetBgPriority(1, 1);
    SetBgPriority(2, 0);
    SetBgOverflow(2, 0);
}

// The stage picture on one layer and the effect slot's layer in front of it.
void SetupStageDisplay(u16 bg, u16 mapBg) {
    BtlWork* w = gBtlWork;
    // BgFxInit reads bg and the map task reads mapBg, so both must be recorded before either of
    // them starts.
    w->bg = bg;
    w->mapBg = mapBg;
    SetBgMode2();
    SetupBg(mapBg, 0, 12, 0);
    SetupBg(bg, 2, 28, 10);
    SetBgPriority(mapBg, 2);
    SetBgPriority(bg, 0);
    // Overflow 1 repeats the stage picture past its edges when the camera shifts or tilts it; the
    // effect layer stays transparent outside its map.
    SetBgOverflow(mapBg, 1);
    SetBgOverflow(bg, 0);
}

// The hundred-foes song needs both the stage and the battle id. On stage 5 any other battle gets
// table entry 9, and a stage past the table's end gives 0.
u16 StageSong(u32 id) {
    u8 stage = gGameState.battleStage;
    if (stage == STAGE_HUNDRED_FOES && id == BATTLE_HUNDRED_FOES) return SONG_HUNDRED_FOES;
    return stage < sizeof kStageSongs / sizeof kStageSongs[0] ? kStageSongs[stage] : 0;
}

// Tutorials put the effects on layer 3 and the picture on layer 2, the reverse of humanoid and
// formation battles. This runs before CreateFighters, so the song is chosen from the stage kind
// the room left behind.
void SetupDisplayAndMusic(BattleClass kind, u32 id) {
    if (kind == BATTLE_CLASS_BOSS) {
        SetupBossDisplay(id);
    } else if (kind == BATTLE_CLASS_TUTORIAL) {
        m4aSongNumStart(SONG_TUTORIAL);
        SetupStageDisplay(3, 2);
    } else {
        u16 song = kind == BATTLE_CLASS_HUMANOID ? gBtlHumBattles[id - BATTLE_HUM_FIRST].song : StageSong(id);
        if (song) m4aSongNumStart(song);
        SetupStageDisplay(2, 3);
    }
}

void CreateBoss(u32 id) {
    const BtlBossBattle& b = gBtlBossBattles[id - BATTLE_BOSS_FIRST];
    BtlWork* w = gBtlWork;
    w->flags |= BTL_FLAG_NO_ENEMY_PRIZES;
    SetBattleBounds(b.xMin, b.xMax, b.yMin, b.yMax);
    CreateOrLog(BTL_POOL_ACTORS, b.task, nullptr);
    // Written after the boss is created, so the table's value stands over one set during creation.
    w->fadeAmount = b.fadeAmount;
    if (b.bounds) w->boundsCallback = b.bounds;
    // The partner receives the player's actor as its argument, so the player's task has to be
    // created before this.
    if (b.partner) CreateOrLog(BTL_POOL_ACTORS, b.partner, w->actor.get());
}

// In each case that creates the map task, the bounds are set first, because the map's init copies
// them into its camera limits.
void CreateFighters(BattleClass kind, u32 id) {
    BtlWork* w = gBtlWork;
    switch (kind) {
        case BATTLE_CLASS_BOSS:
            CreateBoss(id);  // the boss draws its own stage
            break;
        case BATTLE_CLASS_TUTORIAL:
            SetBattleBounds(104, 408, 352, 418);
            CreateOrLog(BTL_POOL_ACTORS, gBtlTutorialOpponents[id == BATTLE_TUTORIAL_FIRST ? 0 : 1], nullptr);
            // The argument is a number carried in a pointer, 0 for the first tutorial and 1 for
            // the other; it must not be dereferenced.
            CreateOrLog(BTL_POOL_HUD, &gTaskDescTutorial,
                        reinterpret_cast<const void*>(uintptr_t(id != BATTLE_TUTORIAL_FIRST)));
            gGameState.battleStage = STAGE_TUTORIAL;
            CreateOrLog(BTL_POOL_HUD, &gTaskDescBtlMap, nullptr);
            break;
        case BATTLE_CLASS_HUMANOID:
            w->flags |= BTL_FLAG_NO_ENEMY_PRIZES;
            CreateOrLog(BTL_POOL_ACTORS, gBtlHumBattles[id - BATTLE_HUM_FIRST].task, nullptr);
            // Battle 158 has the narrower arena, 304 px wide against 352 px for the other humanoid
            // battles.
            if (id == 158)
                SetBattleBounds(104, 408, 352, 418);
            else
                SetBattleBounds(80, 432, 352, 418);
            CreateOrLog(BTL_POOL_HUD, &gTaskDescBtlMap, nullptr);
            break;
        case BATTLE_CLASS_FORMATION:
            SetBattleBounds(104, 408, 352, 418);
            CreateOrLog(BTL_POOL_ACTORS, &gTaskDescBtlForm, GetBtlFormList(u32(id)));
            CreateOrLog(BTL_POOL_HUD, &gTaskDescBtlMap, nullptr);
            if (id == BATTLE_HUNDRED_FOES) {
                w->flags |= BTL_FLAG_NO_ENEMY_PRIZES;
                gGameState.flags |= GAME_FLAG_GULPGAGE_BATTLE;
                CreateOrLog(BTL_POOL_ACTORS, &gTaskDescGulpgage, nullptr);
            }
            break;
        case BATTLE_CLASS_DEVELOPER:
        case BATTLE_CLASS_INVALID:
            SetBattleBounds(104, 408, 352, 418);
            // Without the debug bit these battles have an arena and a player but no opponents.
            if (gDebugFlags & 1) ChkBtlSpawnEnemy();
            CreateOrLog(BTL_POOL_HUD, &gTaskDescBtlMap, nullptr);
            break;
    }
}

// Without its work record the battle cannot run: go back the way a battle leaves.
void AbandonBattle(u32 id) {
    PortLog("battle: no memory for the battle work; battle %u not started", unsigned(id));
    if (gDebugFlags & 1)
        ModeRequest(&gModeChkbtl, 0);
    else
        RequestMapMode();
}

}  // namespace

// The order matters. The work record comes first, then the class flags, which choose the second
// work record and the stage picture. The display setup records the layers that BgFxInit and the
// map task use, and the pools must be initialised before any task is created in them. The player
// is created before the opponents.
void mode_battle_0(s32 arg) {
    u32 id = u32(arg);
    BattleClass kind = GetBattleClass(id);
    PortLog("mode: %s arg %d", gModeBattle.name, int(arg));
    if (PortHarnessTraceBattle())
        PortLog("trace: battle starts with id %u%s", unsigned(id),
                (gGameState.flags & GAME_FLAG_FIRST_STRIKE) ? " (first strike)" : "");
    if (kind == BATTLE_CLASS_INVALID) PortLog("battle: id %u is not a battle; no enemies", unsigned(id));
    PortSetBattleView(1);
    // Cleared before anything can fail, so code that tests this pointer sees no record from an
    // earlier battle.
    gDorranBtlWork = nullptr;
    gBtlWork = static_cast<BtlWork*>(EwramAlloc(sizeof(BtlWork)));
    if (!gBtlWork) {
        AbandonBattle(id);
        // gBtlWork stays null here, and both the update and the exit check for that.
        return;
    }
    BtlWork* w = gBtlWork;
    BtlWorkInit();
    AllocBattleTiles();
    w->battleId = id;
    gGameState.flags &= ~GAME_FLAG_BATTLE_NOT_WON;

    if (kind == BATTLE_CLASS_HUMANOID) w->flags |= BTL_FLAG_HUM_BATTLE;
    if (kind == BATTLE_CLASS_BOSS) w->flags |= BTL_FLAG_BOSS_BATTLE;
    // Tutorials also count as humanoid battles, which gives them a second work record and a stage
    // picture chosen by id.
    if (kind == BATTLE_CLASS_TUTORIAL) w->flags |= BTL_FLAG_TUTORIAL | BTL_FLAG_HUM_BATTLE;
    if (w->flags & BTL_FLAG_HUM_BATTLE) {
        gDorranBtlWork = static_cast<BtlWork*>(EwramAlloc(sizeof(BtlWork)));
        if (gDorranBtlWork) {
            static const u32 sZero = 0;
            // The fill repeats one zero word, and the count is in 32-bit words, hence the division
            // by 4.
            CpuSet(&sZero, gDorranBtlWork, CPU_SET_FILL | CPU_SET_32BIT | (sizeof(BtlWork) / 4));
        } else {
            // The battle still goes on with a null second record, so code using that side has to
            // test for it, as the versus lock-on does.
            PortLog("battle: no memory for the opponent's card side");
        }
    }

    SetupDisplayAndMusic(kind, id);
    TaskPoolInit(BtlPool(BTL_POOL_ACTORS), BTL_POOL_ACTORS_SIZE);
    TaskPoolInit(BtlPool(BTL_POOL_HUD), BTL_POOL_HUD_SIZE);
    TaskPoolInit(BtlPool(BTL_POOL_PAUSE), BTL_POOL_PAUSE_SIZE);
    BgFxInit(0x80, w->bg);
    ColliderPoolsInit();
    CreateOrLog(BTL_POOL_ACTORS, (gGameState.flags & GAME_FLAG_DORRAN) ? &gTaskDescBtlDorran : &gTaskDescBtlKeldan,
                nullptr);
    CreateFighters(kind, id);
    // Tutorials get no pause task.
    if (!(w->flags & BTL_FLAG_TUTORIAL)) CreateOrLog(BTL_POOL_PAUSE, &gTaskDescBtlPause, nullptr);
    FadeStartIn(FADE_MODE_BLACK, 60);
    gGameState.battleCount++;
}

// The pause pool runs ahead of the early returns, so its tasks stay active during a freeze or a
// pause. A freeze redraws HUD and actors without updating them; a pause draws the actors at most.
void mode_battle_1() {
    BtlWork* w = gBtlWork;
    if (!w) return;
    TaskPoolUpdate(BtlPool(BTL_POOL_PAUSE));
    TaskPoolDraw(BtlPool(BTL_POOL_PAUSE));
    if (w->freezeTimer > 0) {
        TaskPoolDraw(BtlPool(BTL_POOL_HUD));
        TaskPoolDraw(BtlPool(BTL_POOL_ACTORS));
        w->freezeTimer--;
        return;
    }
    if (w->paused) {
        if (!(w->flags & BTL_FLAG_FIELD_HIDDEN)) TaskPoolDraw(BtlPool(BTL_POOL_ACTORS));
        return;
    }
    UpdateBattleState();
    // Hit stop holds back the actor updates alone. A value of 3 skips three of them, while battle
    // state, effects, colliders and drawing carry on.
    if (w->hitStop > 0)
        w->hitStop--;
    else
        TaskPoolUpdate(BtlPool(BTL_POOL_ACTORS));
    if (!(w->flags & BTL_FLAG_BGFX_FROZEN)) BgFxUpdate();
    // Runs after the actor update, so the colliders work from this frame's actors.
    ColliderUpdateAll();
    TaskPoolDraw(BtlPool(BTL_POOL_HUD));
    // The flag lasts through the HUD draw and is gone by the time the actors are drawn.
    w->flags &= ~BTL_FLAG_CARD_BREAK;
    // Frozen and paused frames return earlier and do not reach this call.
    UpdatePlayTime();
    if (!(w->flags & BTL_FLAG_FIELD_HIDDEN)) TaskPoolDraw(BtlPool(BTL_POOL_ACTORS));
}

// The view and the first-strike flag are reset before the null check, so an abandoned battle
// undoes them too.
void mode_battle_2() {
    PortSetBattleView(0);
    gGameState.flags &= ~GAME_FLAG_FIRST_STRIKE;
    BtlWork* w = gBtlWork;
    if (!w) return;
    BgFxFree();
    // Tasks are destroyed while the work records still exist, since their release callbacks may
    // use them; the records are freed last.
    TaskPoolDestroy(BtlPool(BTL_POOL_PAUSE));
    TaskPoolDestroy(BtlPool(BTL_POOL_HUD));
    TaskPoolDestroy(BtlPool(BTL_POOL_ACTORS));
    ReleaseBattleTiles();
    // The flag is read from w, so this has to come before w itself is freed.
    if ((w->flags & BTL_FLAG_HUM_BATTLE) && gDorranBtlWork) EwramFree(gDorranBtlWork);
    gDorranBtlWork = nullptr;
    EwramFree(w);
    gBtlWork = nullptr;
}

const Mode gModeBattle = {"mode_battle", mode_battle_0, mode_battle_1, mode_battle_2};
