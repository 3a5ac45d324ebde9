// The dragon boss of battle 153 and its stage map.
#include "bos/bos_gh.h"

#include <cstdint>

#include "bg.h"
#include "bos/bos.h"
#include "bos/bos_gh_parts.h"
#include "bos/bos_map.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_prize.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl/prize_card.h"
#include "engine_data.h"
#include "fade.h"
#include "gba/memory.h"
#include "lib/m4a.h"
#include "main.h"
#include "pallet.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

namespace {

constexpr EmyKind kKind = {37, 1000, 16, 16, 0, 60, 1};
constexpr u32 kPalette = 0x09A9A440, kFlashPalette = 0x08F6611C;
// Positions are fixed point with 8 fractional bits, as the shifts by 8 and products with 256 below
// show: 0x11000 is 272 px and 0x15000 is 336 px.
constexpr s32 kBossX = 0x11000, kBossY = 0x15000;
// In pixels the band edges are 56 and 168. Both comparisons elsewhere treat a player standing
// exactly on kNear as far away and one exactly on kFar as still in the middle band.
constexpr s32 kNear = 0x3800, kFar = 0xA800;  // player x bands: far from the dragon, close to it
constexpr u64 kBossObjFlag = 0x400;
constexpr u16 kBg = 1;
constexpr u16 kMaxPieces = 128;  // one frame never needs more than the OAM holds

constexpr BosMapConfig kMapData = {
    0x099BA900, 32768, 0x09A9A380, 192, {0x09A724A0, 0x09A72CA0, 0x09A734A0, 0x09A73CA0}};

// Indexed directly by the state number, so the order must follow the BOS_GH_STATE values;
// kDefeatSteps depends on the BOS_GH_DEFEAT_STEP values in the same way.
const char* const kStateNames[] = {"IDLE", "BITE", "QUAKE", "FIRE_BREATH", "DEFEATED"};
const char* const kDefeatSteps[] = {"WAIT_FADE", "DEATH_FX", "DEATH_FLASH"};

// The picture's four blocks as the background engine keeps them.
BgMapBlock sGhBlocks[4] = {};

// The number itself becomes the pointer, so game data has to be mapped at its cartridge address.
// The pose loaders check a range with IsGameDataRange before they read through it.
const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

void Trace(const char* what) {
    if (PortHarnessTraceBattle()) PortLog("trace: frame %u boss task_bos_gh %s", unsigned(gFrameCounter), what);
}

// Without a player the result is 0, which lies in the far band, so the move choosers still get a
// usable position.
s32 PlayerX() {
    const BtlObj* p = gBtlWork->actor.get();
    return p ? p->x : 0;
}

// A sprite frame whose piece count fits the data it is read from.
bool SpriteFrameValid(u32 address) {
    const u16* f = static_cast<const u16*>(Rom(address));
    // The order of the tests matters: the count in f[0] may be read only after its own two bytes
    // are known to be in range. A piece takes three halfwords, so a frame of 4 pieces needs 2 + 24
    // = 26 bytes.
    return IsGameDataRange(f, 2, 2) && f[0] <= kMaxPieces && IsGameDataRange(f, 2u + 6u * f[0], 2);
}

// --- poses ------------------------------------------------------------------

bool sLoggedPose = false;
// Animations repeat their poses, so one bad pose would flood the log. The latch is never reset,
// and later refusals stay silent even when they concern another pose.
void RefusePose(u32 id, const char* why) {
    if (sLoggedPose) return;
    sLoggedPose = true;
    PortLog("battle: dragon pose %u refused: %s", unsigned(id), why);
}

void LoadPicture(u32 id) {
    const GhFrameDef& d = sGhFrameDefs[id];
    // All ranges are checked before anything is loaded, so a refused pose leaves the previous
    // picture whole instead of mixing new tiles with old blocks.
    if (!IsGameDataRange(Rom(d.tiles), d.tilesSize, 4)) return RefusePose(id, "tiles");
    for (u32 b : d.blocks)
        if (!IsGameDataRange(Rom(b), 32 * 32 * 2, 2)) return RefusePose(id, "screen block");
    LoadBgTiles(kBg, Rom(d.tiles), d.tilesSize);
    for (int i = 0; i < 4; i++) sGhBlocks[i] = static_cast<const u16*>(Rom(d.blocks[i]));
    // The array handed over is file-level storage, not a local, because the background engine goes
    // on using it. Four blocks of 32 by 32 tiles, set 2 by 2, give a picture 512 px square.
    SetBgMapBlocks(kBg, sGhBlocks, 2, 2);
}

// With `stream` set, the tiles in the slot are replaced whenever the source changes; otherwise
// they were loaded once in Init and just the frame and offsets change. A refusal returns before
// the sprite, offsets and src are touched.
void SetSprite(GhGfx* g, const GhFrameSprite& s, bool stream, u32 id) {
    if (!SpriteFrameValid(s.sprite)) return RefusePose(id, "sprite frame");
    const u8* src = static_cast<const u8*>(Rom(s.src));
    if (stream && src != g->src.get()) {
        // The slot has a fixed size, so a larger source must be refused before the copy. src is
        // recorded after the upload, which lets consecutive poses with the same source skip it.
        if (s.srcSize > BOS_GH_SPRITE_SLOT_BYTES || !IsGameDataRange(src, s.srcSize, 4))
            return RefusePose(id, "sprite source");
        UpdateSpriteFrameTiles(g->tiles, static_cast<const u16*>(Rom(s.sprite)), src);
        g->src = src;
    }
    g->sprite = static_cast<const u16*>(Rom(s.sprite));
    g->x = s.x;
    g->y = s.y;
    g->z = s.z;
}

// Does nothing once the defeat has hidden the background, so a pose change can't load the picture
// again. A negative gfxIndex arrives here as a huge unsigned id and fails the count check.
void SetFrame(GhWork* w, u32 id) {
    if (!w->bgVisible || id >= BOS_GH_FRAME_DEF_COUNT) return;
    const GhFrameDef& d = sGhFrameDefs[id];
    LoadPicture(id);
    w->bgOffsetX = u16(d.bgOffsetX);
    w->bgOffsetY = u16(d.bgOffsetY);
    SetSprite(&w->gfx[0], d.desc[0], true, id);
    SetSprite(&w->gfx[1], d.desc[1], false, id);
}

s16 CurrentPose(const GhWork* w) {
    const GhAnimFrame* f = w->anim.frames.get();
    return f ? f[w->anim.frame].gfxIndex : 1;
}

// Starts animation `id` with its first pose shown for `timer` frames.
void StartAnim(GhWork* w, u16 id, s16 timer) {
    const GhAnimDef& d = sGhAnimDefs[id];
    w->anim.animId = id;
    w->anim.frames = d.frames;
    w->anim.frameCount = s16(d.frameCount);
    w->anim.frame = 0;
    w->anim.timer = timer;
    SetFrame(w, u32(d.frames[0].gfxIndex));
}

void GhAnimStart(GhWork* w, u16 id) { StartAnim(w, id, s16(sGhAnimDefs[id].frames[0].duration)); }

void GhAnimUpdate(GhWork* w) {
    GhAnim* a = &w->anim;
    const GhAnimFrame* f = a->frames.get();
    // The timer drops before the test, so a pose set here with duration 6 lasts through six more
    // updates and changes on the seventh. A first pose set by a state is counted down in that same
    // update, so 18 there means 18 updates.
    if (!f || --a->timer >= 0) return;
    // Animations wrap around by themselves; a state that wants one pass has to act on IsLastFrame
    // before this happens.
    if (++a->frame >= a->frameCount) a->frame = 0;
    a->timer = s16(f[a->frame].duration);
    SetFrame(w, u32(f[a->frame].gfxIndex));
}

// True as soon as the last pose is current, not when its time is up. A state that ends on it
// therefore cuts that pose short, and a one-pose animation counts as finished at once.
bool IsLastFrame(const GhWork* w) { return w->anim.frame >= w->anim.frameCount - 1; }

// --- state phases -------------------------------------------------------------

u32 Phase(GhWork* w) {
    if (w->flags & GH_FLAG_STATE_REQUESTED) w->statePhase = BOS_GH_PHASE_EXIT;
    return w->statePhase;
}

void EndExit(GhWork* w) {
    w->state = w->nextState;
    w->statePhase = BOS_GH_PHASE_ENTER;
    // The flag has to go here, or Phase would turn the new state's first update into another exit.
    w->flags &= ~GH_FLAG_STATE_REQUESTED;
    if (w->state <= BOS_GH_STATE_DEFEATED && PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_gh state %s", unsigned(gFrameCounter), kStateNames[w->state]);
}

bool StackStands() { return gBtlWork->flags & BOS_GH_STACK_FLAG; }

// Whole tenths, rounded down: 499 of 1000 gives 4, 500 gives 5. A zero maximum yields 0 instead of
// a division by zero.
s32 HpTenths(const GhWork* w) { return w->sub[0].maxHp > 0 ? w->sub[0].hp * 10 / w->sub[0].maxHp : 0; }

// --- states -------------------------------------------------------------------

void UpdateIdle(GhWork* w) {
    if (Phase(w) == BOS_GH_PHASE_EXIT) return EndExit(w);
    if (w->statePhase == BOS_GH_PHASE_ENTER) {
        if (PlayerX() > 0x8000)
            StartAnim(w, 1, 18);
        else
            StartAnim(w, 0, 18);
        u16 r1 = GetRandom(), r2 = GetRandom();
        w->timer = BosGhIdleCountdown(StackStands(), w->sub[0].hp, w->sub[0].maxHp, r1, r2);
        w->statePhase = BOS_GH_PHASE_UPDATE;
        return;
    }
    // A player who moves past 128 px changes the stance at the end of a loop, not in the middle.
    // The change back waits until idle is entered again.
    if (IsLastFrame(w) && PlayerX() > 0x8000) StartAnim(w, 1, 18);
    // The countdown stands still during the battle's opening phase, while the animation keeps
    // running.
    if (gBtlWork->phase == BTL_PHASE_START) return;
    if (--w->timer <= 0) {
        RequestEnemyCardUse(&w->sub[0]);
        // Idle asks for itself so that it enters again and draws a new countdown, even if no card
        // action follows. If one does arrive before the exit, its request replaces this one.
        BosGhRequestState(w, BOS_GH_STATE_IDLE);
    }
}

void UpdateBite(GhWork* w) {
    BtlObj* s = &w->sub[0];
    if (Phase(w) == BOS_GH_PHASE_EXIT) {
        ClearBtlObjActionFlags(s);
        return EndExit(w);
    }
    if (w->statePhase == BOS_GH_PHASE_ENTER) {
        u16 id = BosGhBiteAnimFor(PlayerX(), GetRandom());
        GhAnimStart(w, id);
        w->statePhase = BOS_GH_PHASE_UPDATE;
        return;
    }
    // The animation steps after the state code, so this pose and the position in `s` both belong
    // to the end of the previous update and match each other.
    s16 pose = CurrentPose(w);
    // The box is applied on every update in which one of these poses is current, and the sound
    // plays when the call reports success.
    if (pose == 33 || pose == 34 || pose == 36 || pose == 37)
        if (ApplyAttackBox(251, s->x, s->y, s->z, 40, 20, 24)) m4aSongNumStart(677);
    if (IsLastFrame(w)) BosGhRequestState(w, BOS_GH_STATE_IDLE);
}

void Slam(GhWork* w, s32 attack) {
    // The box is placed at the view's position, not at the dragon, so the slam follows the screen
    // wherever the player has scrolled it.
    ApplyAttackBox(attack, gBtlWork->viewX, gBtlWork->viewY, 0, 256, 256, 1);
    m4aSongNumStart(679);
    BtlMapStartShake();
    // Tasks created with a pointer to `signals` can see this bit; it is how the slam reaches them.
    w->signals |= GH_SIGNAL_QUAKE_SLAM;
    Trace("slam");
}

void UpdateQuake(GhWork* w) {
    if (Phase(w) == BOS_GH_PHASE_EXIT) {
        ClearBtlObjActionFlags(&w->sub[0]);
        return EndExit(w);
    }
    if (w->statePhase == BOS_GH_PHASE_ENTER) {
        u32 r = GetRandom() % 100;
        // Up to kFar the heavy version has a 20 in 100 chance, beyond it 60 in 100. A draw of 70
        // is therefore light on both sides, while 85 is heavy up to kFar and light beyond.
        bool heavy = PlayerX() <= kFar ? r >= 80 : r < 60;
        if (heavy)
            StartAnim(w, 6, 6);
        else
            StartAnim(w, 5, 6);
        w->step = BOS_GH_QUAKE_STEP_FIRST_SLAM;
        w->statePhase = BOS_GH_PHASE_UPDATE;
        return;
    }
    s16 pose = CurrentPose(w);
    // Poses last several updates, so `step` makes sure each slam lands once. Pose 18 leads to a
    // second slam at pose 22, while pose 28 is a single slam with attack 254 and goes straight to
    // done.
    if (w->step == BOS_GH_QUAKE_STEP_FIRST_SLAM) {
        if (pose == 18) {
            Slam(w, 252);
            w->step = BOS_GH_QUAKE_STEP_SECOND_SLAM;
        } else if (pose == 28) {
            Slam(w, 254);
            w->step = BOS_GH_QUAKE_STEP_DONE;
        }
    } else if (w->step == BOS_GH_QUAKE_STEP_SECOND_SLAM && pose == 22) {
        // Has to come before the second Slam, whose box is tested straight away.
        MakeOpponentsHittable();
        Slam(w, 252);
        w->step = BOS_GH_QUAKE_STEP_DONE;
    }
    if (IsLastFrame(w)) BosGhRequestState(w, BOS_GH_STATE_IDLE);
}

void UpdateFireBreath(GhWork* w) {
    BtlObj* s = &w->sub[0];
    if (Phase(w) == BOS_GH_PHASE_EXIT) {
        ClearBtlObjActionFlags(s);
        return EndExit(w);
    }
    if (w->statePhase == BOS_GH_PHASE_ENTER) {
        // Asks the fires of an earlier breath to go. The bit stays up through the breath and is
        // dropped just before the new fire task is created.
        w->signals |= GH_SIGNAL_CLEAR_FIRES;
        StartAnim(w, 2, 12);
        w->step = BOS_GH_FIRE_BREATH_STEP_WINDUP;
        w->statePhase = BOS_GH_PHASE_UPDATE;
        return;
    }
    switch (w->step) {
        case BOS_GH_FIRE_BREATH_STEP_WINDUP:
            if (!IsLastFrame(w)) break;
            StartAnim(w, 3, 24);
            BgFxStartDragonFire(s->x, s->y, s->z + 0x1200, 0x200);
            m4aSongNumStart(678);
            w->step = BOS_GH_FIRE_BREATH_STEP_BREATHE;
            break;
        case BOS_GH_FIRE_BREATH_STEP_BREATHE: {
            if (ApplyAttackBox(253, s->x, s->y + 0x1800, 0, 72, 48, 1)) m4aSongNumStart(714);
            // The background effect sets the length of the breath: animation 3 loops and the
            // attack box is applied until the effect ends.
            if (BgFxIsActive()) break;
            // Must precede TaskCreate, because the new fire shares these signals and would
            // otherwise start with the clear request still raised.
            w->signals &= ~GH_SIGNAL_CLEAR_FIRES;
            s16 pattern = s16(GetRandom() % 3);
            // Below half health the patterns 3 to 5 replace 0 to 2. A draw of 7 gives pattern 1,
            // or 4 when the dragon has 499 of 1000 HP.
            if (HpTenths(w) <= 4) pattern = s16(pattern + 3);
            const GhFireArg arg = {&w->tasks, pattern, 0, &w->signals};
            if (!TaskCreate(&w->tasks, &sTaskDescBosGhFire, &arg)) PortLog("battle: no slot for the dragon's fire");
            StartAnim(w, 4, 6);
            w->step = BOS_GH_FIRE_BREATH_STEP_RECOVER;
            break;
        }
        default:
            if (IsLastFrame(w)) BosGhRequestState(w, BOS_GH_STATE_IDLE);
            break;
    }
}

// Returns 0 once the boss has gone.
u8 UpdateDefeat(GhWork* w) {
    BtlObj* s = &w->sub[0];
    // Phase is not called here, so a pending request can't make this state exit. Any phase but
    // UPDATE runs the setup once.
    if (w->statePhase != BOS_GH_PHASE_UPDATE) {
        w->flags &= ~GH_FLAG_STATE_REQUESTED;
        // The largest s16 value holds the first pose for longer than the sequence is expected to
        // need.
        StartAnim(w, 10, 32767);
        BeginBossDefeat(s);
        w->signals |= GH_SIGNAL_CLEAR_FIRES;
        w->step = BOS_GH_DEFEAT_STEP_WAIT_FADE;
        w->statePhase = BOS_GH_PHASE_UPDATE;
        return 1;
    }
    u16 before = w->step;
    switch (w->step) {
        case BOS_GH_DEFEAT_STEP_WAIT_FADE:
            // Waits for a fade already running to end before the next one is started.
            if (FadeIsActive()) break;
            BgFxStartBossDeath(s->x, s->z + s->y);
            FadeToAmount(FADE_MODE_BLACK, gBtlWork->fadeAmount, 8);
            w->timer = 120;
            w->step = BOS_GH_DEFEAT_STEP_DEATH_FX;
            break;
        case BOS_GH_DEFEAT_STEP_DEATH_FX:
            // The step changes on the 120th update after the timer is set, when it reaches 0.
            if (--w->timer > 0) break;
            BgFxStartBossDeathFlash();
            w->step = BOS_GH_DEFEAT_STEP_DEATH_FLASH;
            break;
        default:
            // Clearing bgVisible makes this run once, and it also stops Draw, child tasks
            // included, and any further pose loading.
            if (FadeGetAmount() == 31 && w->bgVisible) {
                DisableBg(kBg);
                w->bgVisible = 0;
                Trace("hidden");
            }
            if (BgFxIsActive()) break;
            {
                const s32 at[3] = {s->x, s->y, s->z};
                // The position is copied out of the enemy object, and the card goes into the
                // actors' pool instead of the dragon's own pools, which Destroy tears down.
                CreateBossPrizeCardTask(BtlPool(BTL_POOL_ACTORS), at);
            }
            DropBossPrizes(s);
            EndBossDefeat();
            Trace("gone");
            return 0;
    }
    if (w->step != before && PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_gh state %s", unsigned(gFrameCounter), kDefeatSteps[w->step]);
    return 1;
}

void TraceHp(const GhWork* w) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_gh hp %d", unsigned(gFrameCounter), int(w->sub[0].hp));
}

// Runs before the state code in each update, so a defeat or broken card takes effect before the
// current state can act again.
void HandleReaction(GhWork* w) {
    BtlObj* s = &w->sub[0];
    s16 hp = s->hp;
    switch (UpdateBtlObjReaction(s)) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            // A new hit starts the 30 updates afresh; Update clears the action flags once they
            // have run out.
            w->hurtTimer = 30;
            w->hurtState = BOS_GH_HURT_STATE_HIT;
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED:
            // Keeps further hits from landing while the defeat sequence runs.
            SetBtlObjUnhittable(s, 1);
            BosGhRequestState(w, BOS_GH_STATE_DEFEATED);
            break;
        case BTL_REACTION_CARD_BROKEN:
            BosGhRequestState(w, BOS_GH_STATE_IDLE);
            ClearBtlObjActionFlags(s);
            break;
        case BTL_REACTION_CARD_ACTION:
            Trace("card action");
            BosGhRequestState(w, BosGhAttackFor(PlayerX(), GetRandom() % 100));
            break;
        default: break;
    }
    if (s->hp != hp) TraceHp(w);
}

// --- the task -------------------------------------------------------------------

void Init(GhWork* w) {
    BtlWork* b = gBtlWork;
    if (!TaskCreate(BtlPool(BTL_POOL_HUD), &sTaskDescBosGhMap, &kMapData)) PortLog("battle: no dragon stage map");
    b->flags &= ~BOS_GH_STACK_FLAG;
    w->state = w->nextState = BOS_GH_STATE_IDLE;
    w->statePhase = BOS_GH_PHASE_ENTER;
    w->step = 0;
    w->signals = w->flags = 0;
    w->timer = w->hurtTimer = 0;
    w->stepsLeft = 0;
    w->bgVisible = 1;
    w->hurtState = BOS_GH_HURT_STATE_NONE;
    w->gfx[0] = w->gfx[1] = GhGfx{};
    w->gfx[0].tiles = AllocSpriteFrameTiles(BOS_GH_SPRITE_SLOT_BYTES);
    // The second sprite keeps frame 0's tiles for the whole battle, which is why SetFrame passes
    // it with streaming off.
    w->gfx[1].tiles = LoadObjTiles(Rom(sGhFrameDefs[0].desc[1].src), sGhFrameDefs[0].desc[1].srcSize);
    w->gfx[1].src = static_cast<const u8*>(Rom(sGhFrameDefs[0].desc[1].src));
    w->anim = GhAnim{};
    b->bossX = kBossX;
    b->bossY = kBossY;
    b->bossZ = 0;
    SetBattleActorPosition(0x7800, kBossY, 0);
    BtlObj* s = &w->sub[0];
    InitEnemyBtlObj(s, &kKind, kBossX, kBossY, 0);
    ColliderInit(&s->collider, COLLIDER_TYPE_BOSS, 16, 24);
    s->flags |= BTLOBJ_FLAG_FACING_LEFT | kBossObjFlag;
    SetFrame(w, 0);
    StartAnim(w, 0, 18);
    // Background bank 0 holds the dragon's colours, untouched by the battle's fades.
    w->bgPalette = static_cast<const u16*>(Rom(kPalette));
    LoadPalette(Rom(kPalette), GbaPtrFrom(BG_PLTT), 32);
    SetBtlPaletteFadeExcluded(0, 1);
    w->palette = LoadObjPalette(Rom(kPalette), 32);
    w->palette2 = LoadObjPalette(Rom(kFlashPalette), 32);
    // Object palettes follow the 16 background banks in the fade's numbering, so object palette 3
    // is bank 19. Allocation can fail, hence the null checks.
    if (w->palette.get()) SetBtlPaletteFadeExcluded(u8(w->palette->index + 16), 1);
    if (w->palette2.get()) SetBtlPaletteFadeExcluded(u8(w->palette2->index + 16), 1);
    TaskPoolInit(&w->tasks, 6);
    TaskPoolInit(&w->tasks2, 1);
    TaskPoolInit(&w->tasks3, 8);
    ScrollBgMapTo(kBg, (b->viewX >> 8) - s16(w->bgOffsetX) + 72, (b->viewY >> 8) - s16(w->bgOffsetY) + 48);
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_gh state %s", unsigned(gFrameCounter), kStateNames[w->state]);
    TraceHp(w);
}

// Reaction, state, animation, position and child tasks run in that order. The collider thus gets
// the place of the pose about to be drawn, and child tasks see signals raised in the same update.
u8 Update(GhWork* w) {
    BtlWork* b = gBtlWork;
    BtlObj* s = &w->sub[0];
    HandleReaction(w);
    u8 alive = 1;
    switch (w->state) {
        case BOS_GH_STATE_IDLE: UpdateIdle(w); break;
        case BOS_GH_STATE_BITE: UpdateBite(w); break;
        case BOS_GH_STATE_QUAKE: UpdateQuake(w); break;
        case BOS_GH_STATE_FIRE_BREATH: UpdateFireBreath(w); break;
        case BOS_GH_STATE_DEFEATED: alive = UpdateDefeat(w); break;
        default: break;
    }
    // Once the dragon is gone, nothing more is stepped, child tasks included.
    if (!alive) return 0;
    // Tested before the timer is lowered below, so a hit's flags are cleared on the update after
    // the count reaches 0.
    if (w->hurtState == BOS_GH_HURT_STATE_HIT && w->hurtTimer == 0) {
        w->hurtState = BOS_GH_HURT_STATE_NONE;
        ClearBtlObjActionFlags(s);
    }
    // The gimmick flag is consumed even if the slot turns out to be taken, so a refused stack is
    // not retried later.
    if (ConsumeGimmickFlag(0)) {
        const GhDaiArg arg = {&w->tasks3, &w->signals};
        // One slot: a stack already standing takes it.
        if (TaskCreate(&w->tasks2, &sTaskDescBosGhDai, &arg)) Trace("gimmick");
    }
    GhAnimUpdate(w);
    if (w->hurtTimer > 0) w->hurtTimer--;
    const GhFramePos& p = sGhFrameDefs[CurrentPose(w)].pos[0];
    // Pose offsets are whole pixels, so 10 px adds 0xA00 to the base position.
    s->x = b->bossX + p.x * 256;
    s->y = b->bossY + p.y * 256;
    s->z = b->bossZ + p.z * 256;
    ColliderSetPosition(&s->collider, s->x, s->y, s->z);
    TaskPoolUpdate(&w->tasks);
    TaskPoolUpdate(&w->tasks2);
    TaskPoolUpdate(&w->tasks3);
    return 1;
}

void Draw(GhWork* w) {
    if (!w->bgVisible) return;
    const BtlWork* b = gBtlWork;
    bool flash = StepHitFlash(&w->sub[0]);
    const u16* bank = static_cast<const u16*>(Rom(flash ? kFlashPalette : kPalette));
    // The palette is uploaded when the bank changes, not each frame. The same flash choice then
    // picks the object palette, so background and sprites flash together.
    if (bank != w->bgPalette.get()) {
        LoadPalette(bank, GbaPtrFrom(BG_PLTT), 32);
        w->bgPalette = bank;
    }
    ObjPalette* pal = flash ? w->palette2.get() : w->palette.get();
    ScrollBgMapTo(kBg, (b->viewX >> 8) - s16(w->bgOffsetX) + 72, (b->viewY >> 8) - s16(w->bgOffsetY) + 48);
    for (const GhGfx& g : w->gfx) {
        if (!g.sprite.get() || !g.tiles.get()) continue;
        // The picture's anchor is (224, 256) px.
        s32 x = g.x * 256 + 0xE000, y = g.y * 256 + 0x10000, z = g.z * 256;
        s16 sx, sy;
        WorldToScreen(&sx, &sy, x, y, z);
        // The last argument falls as y grows. With g.y at 0, y is 0x10000, y >> 6 is 0x400, and
        // the value is -0x1404, or 0xEBFC in 16 bits.
        DrawSprite(sx, sy, g.sprite, g.tiles, pal, nullptr, GetBattleSpritePriorityFlags(y),
                   u16((-(y >> 6) - 0x1004) & 0xFFFF));
    }
    TaskPoolDraw(&w->tasks);
    TaskPoolDraw(&w->tasks2);
    TaskPoolDraw(&w->tasks3);
}

void Destroy(GhWork* w) {
    DisableBg(kBg);
    ColliderUnregister(&w->sub[0].collider);
    ReleaseEnemyBtlObj(&w->sub[0]);
    ReleaseSpriteFrameTiles(w->gfx[0].tiles);
    // The second sprite's tiles and the normal palette are released together here; the streamed
    // slot and the flash palette have their own release calls.
    ReleaseObjGfx(&w->gfx[1].tiles, &w->palette);
    ReleaseObjPalette(w->palette2);
    w->gfx[0].tiles = w->gfx[1].tiles = nullptr;
    w->palette = w->palette2 = nullptr;
    TaskPoolDestroy(&w->tasks);
    TaskPoolDestroy(&w->tasks2);
    TaskPoolDestroy(&w->tasks3);
}

// The stage map lets the view pass the arena's right edge by 96 px, where the
// dragon stands.
void MapInit(void* work, const void*) { gTaskDescBosMap.init(work, &kMapData); }
u8 MapUpdate(void*, Task*) {
    s32 sx, sy;
    BosMapStepCamera(&sx, &sy, 0x6000);
    ScrollBgMapTo(0, sx, sy);
    return 1;
}

}  // namespace

// Merely records the wish; the running state acts on it through Phase. Until then a later request
// replaces an earlier one.
void BosGhRequestState(GhWork* w, u32 state) {
    // Requests are refused once the defeat is set or asked for, though a request
    // otherwise takes any state: a late card break must not undo the defeat.
    if (w->state == BOS_GH_STATE_DEFEATED || w->nextState == BOS_GH_STATE_DEFEATED) return;
    w->nextState = state;
    w->flags |= GH_FLAG_STATE_REQUESTED;
}

// `a` is a draw from 0 to 99. Fire breath takes 60 to 89 at any distance. In the middle band 0 to
// 59 is a bite and 90 to 99 a quake; outside it those two are swapped.
u32 BosGhAttackFor(s32 playerX, u32 a) {
    bool middle = playerX > kNear && playerX <= kFar;
    if (a >= 60 && a < 90) return BOS_GH_STATE_FIRE_BREATH;
    if (middle) return a < 60 ? BOS_GH_STATE_BITE : BOS_GH_STATE_QUAKE;
    return a < 60 ? BOS_GH_STATE_QUAKE : BOS_GH_STATE_BITE;
}

// Outside the middle band the three bites are about equally likely. Inside it they split 60, 30
// and 10: with the player at 0x8000, a draw of 175 gives 75 and so animation 8, while at 0x7000 it
// gives 7.
u16 BosGhBiteAnimFor(s32 playerX, u16 draw) {
    if (playerX > kFar || playerX <= kNear) return u16(7 + draw % 3);
    u32 a = draw % 100;
    if (a >= 90) return 9;
    bool nearFirst = playerX > 0x7000;
    if (a < 60) return nearFirst ? 7 : 8;
    return nearFirst ? 8 : 7;
}

// Halving the sum of two draws favours middle values. The ranges are 60 to 120 with a stack, 30 to
// 80 below half health and 30 to 150 otherwise. Draws of 7 and 9 give 100, 50 and 120
// respectively.
s16 BosGhIdleCountdown(bool stack, s32 hp, s32 maxHp, u16 r1, u16 r2) {
    if (stack) return s16(60 + 20 * (((r1 & 3) + (r2 & 3)) >> 1));
    s32 h = maxHp > 0 ? hp * 10 / maxHp : 0;
    if (h < 5) return s16(30 + 10 * ((r1 % 6 + r2 % 6) >> 1));
    return s16(30 + 30 * ((r1 % 5 + r2 % 5) >> 1));
}

// The move the live dragon's pose shows (a bite, a quake, its fire breath;
// else idle) and since when, for the automatic player; -1 without a dragon.
s32 BosGhBotMove(u32* frames) {
    // Kept between calls and updated just when this is called, so the start of a move is the first
    // call that saw it. Two moves of the same kind without another seen between them count as one.
    static struct { u32 since, move; } sSeen;
    if (!gBtlWork) return -1;
    const TaskPool* pool = BtlPool(BTL_POOL_ACTORS);
    for (const Task* t = static_cast<const Task*>(ListPoolFirst(&pool->head)); t;
         t = static_cast<const Task*>(ListPoolNext(&t->node))) {
        // The task is recognised by the address of its description. When -1 is returned, *frames
        // is left unwritten.
        if (t->desc.get() != &gTaskDescBosGh) continue;
        const GhWork* g = static_cast<const GhWork*>(t->work.get());
        if (!g) return -1;
        const u32 move = g->state <= BOS_GH_STATE_FIRE_BREATH ? g->state : BOS_GH_STATE_IDLE;
        if (move != sSeen.move) sSeen = {gFrameCounter, move};
        *frames = gFrameCounter - sSeen.since;
        return s32(move);
    }
    return -1;
}

static void task_bos_gh_0(void* work, const void*) { Init(static_cast<GhWork*>(work)); }
static u8 task_bos_gh_1(void* work, Task*) { return Update(static_cast<GhWork*>(work)); }
static void task_bos_gh_2(void* work) { Draw(static_cast<GhWork*>(work)); }
static void task_bos_gh_3(void* work) { Destroy(static_cast<GhWork*>(work)); }
// A const at namespace scope is private to its source file in C++ unless declared extern, and
// these descriptions are used by address.
extern const TaskDesc gTaskDescBosGh = {"task_bos_gh", task_bos_gh_0, task_bos_gh_1,
                                        task_bos_gh_2, task_bos_gh_3, sizeof(GhWork)};
extern const TaskDesc sTaskDescBosGhMap = {"task_bos_gh_map", MapInit, MapUpdate, nullptr, nullptr, sizeof(BosMapWork)};
