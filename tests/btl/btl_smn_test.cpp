// Summon and friend traces: each row creates one summon or friend task in a
// battle, as the player actor would, and runs it frame by frame, recording its
// attack boxes (with ids), sounds, the tasks it creates and, for friends, the
// states it passes through; the row lists what must be seen and when it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "btl/btl_effect.h"
#include "btl/btl_frd.h"
#include "btl/btl_frd_common.h"
#include "btl/btl_hud.h"
#include "btl/btl_obj.h"
#include "btl/btl_prize.h"
#include "btl/btl_smn.h"
#include "btl/btl_work.h"
#include "btl_effect_trace.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "card/card_request.h"
#include "game_state.h"
#include "smn_cart.h"
#include "smn_trace.h"

namespace {

// Runs summon and friend tasks in a stepped battle and compares what they do, frame by frame, with
// tables of expected traces. The fixture puts a hand-made summoner in place of the battle's player
// actor. Run then builds the scene a row asks for, creates the row's task, steps the battle with
// recorders attached and checks the collected boxes, sounds, created tasks and states. The later
// tests step single allies to check dismissal, movement, aiming and healing. Positions are in
// 1/256 px, so PX is one pixel.
constexpr s32 PX = 256;
constexpr s32 SX = 200 * PX, SY = 380 * PX;  // the summoner, facing right
// 100 px to the right of the summoner at the same depth, so it stands straight ahead of an ally
// that faces right.
constexpr s32 EX = 300 * PX, EY = 380 * PX;  // an enemy

// The prize pickup's argument as the orbs receive it.
struct PrizeSrc {
    s32 x, y, z;
    u16 kind, noTimeout;
    // The fields take 12 + 4 + 10 = 26 bytes, which the alignment of s32 rounds up to 28. Run
    // gives this size to the recorder and reads the recorded arguments back through this struct,
    // so the layout has to match what the creator passes.
    u8 reserved[10];
};

// Names the value that a Check reads. The switch in Run's take does the reading, so a new entry
// needs a case there or it reads as 0.
enum Field { SUMMONER_HP, MAIN_HP, PARTNER_HP, RELOAD_REQUEST, ENEMIES_MOVE };
// Compared after the step with this number; frame 0 is the moment right after the task's creation.
// A frame beyond the row's frames is never reached and so never checked.
struct Check {
    int frame;
    Field field;
    s32 value;
};
// One box that must appear exactly as given. The centre is in 1/256 px but the half extents are in
// whole pixels.
struct Box {
    int frame;
    s32 attack, x, y, z;
    s16 halfX, halfY, halfZ;
};
// The ids are counted together: {195, 196, 197} with 3 means three sounds in total, in any mix.
// The meaning of -1 applies to box counts; song counts are compared exactly. ids must not be
// empty, because the failure messages print the first one.
struct Count {
    std::vector<s32> ids;  // attack ids or songs
    int count;             // -1: at least once
};
struct SongAt {
    int frame;  // -1: any frame
    u16 id;
};

// Bits that a row combines. LOCKON and REAL_HITS act on the enemy, so they need ONE_ENEMY with
// them.
enum Setup : u8 {
    ONE_ENEMY = 1,
    VERSUS_DOWN = 2,   // a versus battle whose other fighter has no hp left
    PARTNER_SIDE = 4,  // summoned for the second side
    CURE_BOOST = 8,    // the side's enemy-card effect 39
    TUTORIAL = 16,     // a tutorial battle
    LOCKON = 32,       // the enemy is the lock-on target
    REAL_HITS = 64,    // boxes resolve against the bodies; the enemy cannot be defeated
};
constexpr u32 ANY_CAST = 99;  // in a friend's state list: any of its four spells

// Rows are filled in by position and leave out trailing fields that keep their defaults. A new
// field therefore belongs at the end with a default, or the existing rows would shift.
struct TraceRow {
    const char* name;
    const TaskDesc* desc;
    u16 level;
    u8 setup;
    int frames;
    // Counted in steps after creation: 171 means the summon flag is first seen clear after the
    // 171st step.
    int endFrame;                // the update that ends the task; -1: any, 0: still running
    // These ids are told that they hit, and other attacks are told that they missed. It has no
    // effect with REAL_HITS, where the bodies decide.
    std::vector<s32> hits = {};  // attack ids whose boxes hit
    std::vector<Box> boxes = {};
    std::vector<Count> boxCounts = {};
    // Other sounds may come in between; only the order of the listed ones matters.
    std::vector<SongAt> songs = {};  // in this order, among all sounds
    std::vector<Count> songCounts = {};
    std::vector<Check> checks = {};
    int orbs = 0;  // tasks of `watch` created; -1: at least one
    u16 orbKind = 0;
    u8 world = 1;
    std::vector<u32> states = {};  // a friend's states in order (each run of frames once)
    // Kept last because most rows watch for prizes. With another descriptor the created tasks are
    // counted but their arguments are not read.
    const TaskDesc* watch = &gTaskDescBtlPrize;
};

// clang-format off
const TraceRow kRows[] = {
    {"swordsman, single: double slash", &gTaskDescSmnRavik, SUMMON_LEVEL_SINGLE, 0, 200, 171, {151},
     {{37, 151, SX + 10240, SY, 0, 24, 24, 48}, {77, 151, SX + 10240, SY, 0, 24, 24, 48}},
     {{{151}, 2}},
     {{1, 565}, {21, 175}, {37, 523}, {49, 176}, {77, 524}, {142, 569}}},
    {"swordsman, pair: triple slash", &gTaskDescSmnRavik, SUMMON_LEVEL_PAIR, 0, 200, 171, {151},
     {{37, 151, SX + 10240, SY, 0, 24, 24, 48}, {97, 151, SX + 10240, SY, 0, 24, 24, 48}},
     {{{151}, 3}},
     {{37, 523}, {77, 524}, {93, 177}, {97, 525}, {142, 569}}},
    {"swordsman, triple, no enemy: vanishes after the rise", &gTaskDescSmnRavik, SUMMON_LEVEL_TRIPLE, 0, 100, 70,
     {}, {}, {{{151, 152}, 0}}, {{41, 569}}},
    {"swordsman, triple, one enemy: three dives", &gTaskDescSmnRavik, SUMMON_LEVEL_TRIPLE, ONE_ENEMY, 600, -1,
     {152}, {}, {{{152}, 3}}, {{40, 175}, {56, 523}, {-1, 176}, {-1, 524}, {-1, 177}, {-1, 525}, {-1, 569}}},
    {"swordsman, sleight: reappears behind the enemy and slashes", &gTaskDescSmnRavik, SUMMON_LEVEL_SLEIGHT,
     ONE_ENEMY, 220, 187, {},
     {{53, 151, EX - 8192 + 10240, EY, 0, 24, 24, 48}},
     {{{151}, 3}}, {{20, 668}}},
    {"swordsman, versus, other fighter down: no dive", &gTaskDescSmnRavik, SUMMON_LEVEL_TRIPLE, VERSUS_DOWN, 100,
     70, {}, {}, {{{152}, 0}}, {}},
    {"fawn, single: five small orbs", &gTaskDescSmnFawnlet, SUMMON_LEVEL_SINGLE, 0, 400, 385, {}, {},
     {{{116}, 5 * 65}, {{117}, 0}}, {{0, 171}, {1, 565}, {-1, 566}, {386 - 30, 569}}, {}, {}, 5, 1},
    {"fawn, pair: five larger orbs", &gTaskDescSmnFawnlet, SUMMON_LEVEL_PAIR, 0, 400, 385, {}, {}, {}, {}, {}, {}, 5,
     2},
    {"fawn, triple: larger orbs, stronger hops", &gTaskDescSmnFawnlet, SUMMON_LEVEL_TRIPLE, 0, 400, 385, {}, {},
     {{{117}, 5 * 65}, {{116}, 0}}, {}, {}, {}, 5, 2},
    {"fawn, sleight: eight stomps, no orb", &gTaskDescSmnFawnlet, SUMMON_LEVEL_SLEIGHT, ONE_ENEMY, 600, -1, {118},
     {}, {{{118}, 8}, {{116, 117}, 0}}, {{-1, 653}}, {{{653}, 8}}, {}, 0},
    {"elephant: splash with the level's reach", &gTaskDescSmnFlapwing, SUMMON_LEVEL_PAIR, 0, 400, -1, {}, {},
     {{{156}, -1}}, {{96, 590}, {-1, 569}}},
    {"lamp spirit, single: one spell, the enemies held while it casts", &gTaskDescSmnDjarro, SUMMON_LEVEL_SINGLE,
     ONE_ENEMY, 900, -1, {}, {}, {}, {}, {{{195, 196, 197}, 1}},
     {{31, ENEMIES_MOVE, 1}, {82, ENEMIES_MOVE, 1}, {83, ENEMIES_MOVE, 0}, {900, ENEMIES_MOVE, 1}}},
    {"lamp spirit, triple: three spells", &gTaskDescSmnDjarro, SUMMON_LEVEL_TRIPLE, ONE_ENEMY, 1500, -1, {}, {}, {},
     {}, {{{195, 196, 197}, 3}}},
    {"lamp spirit, versus, other fighter down: casts nothing", &gTaskDescSmnDjarro, SUMMON_LEVEL_TRIPLE,
     VERSUS_DOWN, 100, 72, {}, {}, {}, {}, {{{195, 196, 197}, 0}}},
    {"king, single: a fifth of max hp and the first refill", &gTaskDescSmnKing, SUMMON_LEVEL_SINGLE, 0, 220, 211,
     {}, {{79, 3, SX, SY, 0, 256, 256, 256}}, {}, {{79, 627}},
     {}, {{78, MAIN_HP, 100}, {79, MAIN_HP, 140}, {79, RELOAD_REQUEST, CARD_REQUEST_KING_RELOAD_0}}},
    {"king, pair: half", &gTaskDescSmnKing, SUMMON_LEVEL_PAIR, 0, 80, 0, {}, {}, {}, {}, {},
     {{79, MAIN_HP, 200}, {79, RELOAD_REQUEST, CARD_REQUEST_KING_RELOAD_1}}},
    {"king, sleight: all, capped", &gTaskDescSmnKing, SUMMON_LEVEL_SLEIGHT, 0, 80, 0, {}, {}, {}, {}, {},
     {{79, MAIN_HP, 200}, {79, RELOAD_REQUEST, CARD_REQUEST_KING_RELOAD_2}}},
    {"king for the partner side heals the main player actor", &gTaskDescSmnKing, SUMMON_LEVEL_SINGLE, PARTNER_SIDE,
     80, 0, {}, {}, {}, {}, {}, {{79, MAIN_HP, 140}, {79, PARTNER_HP, 50}}},
    {"dragon, single: two seconds of fire", &gTaskDescSmnEmberlin, SUMMON_LEVEL_SINGLE, 0, 260, 245, {}, {},
     {{{157}, -1}, {{158, 159}, 0}}, {{0, 171}, {116, 589}, {148, 589}, {180, 589}, {212, 589}, {216, 569}}, {{{589}, 4}}},
    {"dragon, triple", &gTaskDescSmnEmberlin, SUMMON_LEVEL_TRIPLE, 0, 140, 0, {}, {}, {{{159}, -1}}, {}},
    {"lion, single: the roar's box", &gTaskDescSmnMahrex, SUMMON_LEVEL_SINGLE, 0, 130, 125, {},
     {{81, 153, SX + 0x8000, SY, 0, 128, 256, 256}}, {{{153}, 1}}, {{81, 586}, {96, 569}}},
    {"lion, sleight", &gTaskDescSmnMahrex, SUMMON_LEVEL_SLEIGHT, 0, 90, 0, {}, {}, {{{155}, 1}}, {{81, 588}}},
    {"fairy, pair: 153/256 of max hp over 300 frames", &gTaskDescSmnFiz, SUMMON_LEVEL_PAIR, 0, 330, 320, {}, {},
     {}, {{0, 171}, {30, 591}, {301, 569}}, {},
     {{300, SUMMONER_HP, 50 + 153 * 200 / 256}}},
    {"fairy, pair, heal boost: 198/256, capped at max hp", &gTaskDescSmnFiz, SUMMON_LEVEL_PAIR, CURE_BOOST, 310, 0,
     {}, {}, {}, {}, {}, {{150, SUMMONER_HP, 50 + 150 * (200 - 50) / 300}, {300, SUMMONER_HP, 200}}},
};
// clang-format on

// clang-format off
const TraceRow kFriendRows[] = {
    {"duck mage in a tutorial: fire, twice", &gTaskDescFrdQuillan, 0, TUTORIAL, 700, -1, {}, {},
     {{{123}, -1}, {{124, 125, 126, 127, 128, 129, 130, 131}, 0}}, {{0, 180}, {-1, 179}}, {}, {}, 0, 0, 1,
     {FRD_QUILLAN_STATE_ENTER, FRD_QUILLAN_STATE_LAND, FRD_QUILLAN_STATE_CAST_FIRE, FRD_QUILLAN_STATE_ATTACK_END,
      FRD_QUILLAN_STATE_CAST_FIRE, FRD_QUILLAN_STATE_ATTACK_END, FRD_QUILLAN_STATE_LEAVE}},
    {"duck mage, sleight: runs in its flame, hurting", &gTaskDescFrdQuillan, 3, 0, 400, -1, {}, {},
     {{{132}, 180}}, {{0, 179}}, {{{180}, 0}}, {}, 0, 0, 1,
     {FRD_QUILLAN_STATE_ENTER, FRD_QUILLAN_STATE_FLAME_RUN, FRD_QUILLAN_STATE_LEAVE}},
    {"shield knight, single: one charge", &gTaskDescFrdTumbrel, 0, 0, 400, -1, {}, {},
     {{{120}, -1}, {{121, 122}, 0}}, {{0, 174}, {-1, 178}}, {}, {}, 0, 0, 1,
     {FRD_TUMBREL_STATE_ENTER, FRD_TUMBREL_STATE_LAND, FRD_TUMBREL_STATE_CHARGE, FRD_TUMBREL_STATE_ATTACK_END,
      FRD_TUMBREL_STATE_LEAVE}},
    {"shield knight, triple: three seconds of spin", &gTaskDescFrdTumbrel, 2, 0, 500, -1, {}, {},
     {{{122}, 180}, {{120, 121}, 0}}, {}, {}, {}, 0, 0, 1,
     {FRD_TUMBREL_STATE_ENTER, FRD_TUMBREL_STATE_LAND, FRD_TUMBREL_STATE_TORNADO_WINDUP, FRD_TUMBREL_STATE_TORNADO,
      FRD_TUMBREL_STATE_ATTACK_END, FRD_TUMBREL_STATE_LEAVE}},
    {"street thief in its world: slashes on four frames of each loop", &gTaskDescFrdRashadel, 0, 0, 400, -1, {},
     {}, {{{149}, 30}}, {{0, 188}, {-1, 192}}, {}, {}, 0, 0, 1,
     {FRD_RASHADEL_STATE_ENTER, FRD_RASHADEL_STATE_LAND, FRD_RASHADEL_STATE_ATTACK, FRD_RASHADEL_STATE_LEAVE}},
    {"street thief outside its world ends on its first frame", &gTaskDescFrdRashadel, 0, 0, 5, 1, {}, {}, {},
     {{0, 188}}, {}, {}, 0, 0, 2},
    {"mermaid, triple: five crossings, each hitting the enemy again", &gTaskDescFrdLirienne, 2,
     ONE_ENEMY | REAL_HITS, 800, -1, {}, {}, {},
     {{0, 187}}, {{{592}, 5}}, {}, 0, 0, 2,
     {FRD_LIRIENNE_STATE_ENTER, FRD_LIRIENNE_STATE_ACCELERATE, FRD_LIRIENNE_STATE_CHARGE}},
    {"skeleton, triple: three spells with somersaults", &gTaskDescFrdGrimsby, 2, 0, 2000, -1, {}, {}, {},
     {{0, 184}}, {{{193}, 3}}, {}, 0, 0, 6,
     {FRD_GRIMSBY_STATE_ENTER, FRD_GRIMSBY_STATE_LAND, ANY_CAST, FRD_GRIMSBY_STATE_ATTACK_END,
      FRD_GRIMSBY_STATE_FLIP_WINDUP, FRD_GRIMSBY_STATE_FLIP, FRD_GRIMSBY_STATE_FLIP_LAND, ANY_CAST,
      FRD_GRIMSBY_STATE_ATTACK_END, FRD_GRIMSBY_STATE_FLIP_WINDUP, FRD_GRIMSBY_STATE_FLIP,
      FRD_GRIMSBY_STATE_FLIP_LAND, ANY_CAST, FRD_GRIMSBY_STATE_ATTACK_END, FRD_GRIMSBY_STATE_LEAVE}},
    {"flying boy, single: two seconds of swoops, sparkling", &gTaskDescFrdLark, 0, 0, 500, -1, {}, {},
     {{{150}, 120}}, {{0, 185}, {-1, 191}}, {}, {}, -1, 0, 7,
     {FRD_LARK_STATE_ENTER, FRD_LARK_STATE_ATTACK_WINDUP, FRD_LARK_STATE_ATTACK, FRD_LARK_STATE_ATTACK_END,
      FRD_LARK_STATE_HOVER, FRD_LARK_STATE_LEAVE},
     &gTaskDescSmnFizeff},
    {"bear: wanders hurting what it touches and never leaves", &gTaskDescFrdBrambleEu, 0, 0, 1500, 0, {}, {},
     {{{110}, -1}}, {}, {}, {}, 0, 0, 1},
    {"brute, pair: one charge across", &gTaskDescFrdGrawl, 1, 0, 400, -1, {}, {}, {{{161}, -1}, {{160}, 0}},
     {{0, 186}, {1, 189}}, {}, {}, 0, 0, 8, {FRD_GRAWL_STATE_CHARGE}},
    {"brute, triple: pounce, then charge", &gTaskDescFrdGrawl, 2, LOCKON | ONE_ENEMY, 400, -1, {}, {},
     {{{162}, -1}, {{161}, -1}}, {{1, 189}, {-1, 624}}, {{{189}, 1}}, {}, 0, 0, 8,
     {FRD_GRAWL_STATE_POUNCE, FRD_GRAWL_STATE_CHARGE}},
};
// clang-format on

BtlObj sSummoner, sPartner;
// Has static storage, like the two bodies, because the battle holds plain pointers to it across
// steps and calls.
BtlWork sPartnerSide;

// Serves as the failure text and also as the comparison: Run matches boxes by comparing these
// strings. A field counts in the match only if it is printed here.
std::string Describe(const EffectBoxCall& c) {
    std::ostringstream s;
    s << "frame " << c.frame << " A" << c.attack << " (" << c.x << ", " << c.y << ", " << c.z << ") " << c.halfX << ','
      << c.halfY << ',' << c.halfZ;
    return s.str();
}

}  // namespace

struct BtlSmnTrace : testing::Test {
    BattleStepper battle;
    // The battle's own player actor, kept so that TearDown can put it back before the battle ends.
    BtlObj* savedActor = nullptr;

    // The battle must begin first, since gBtlWork is filled by it and the actor to be saved comes
    // from it. The summoner is then rebuilt from zero, which also leaves it facing right.
    void SetUp() override {
        battle.Begin(BATTLE_NONE);
        SeedBattleRandom(7);
        savedActor = gBtlWork->actor;
        sSummoner = BtlObj{};
        sSummoner.kind = BTL_KIND_PLAYABLE;
        sSummoner.x = sSummoner.originX = SX;
        sSummoner.y = sSummoner.originY = SY;
        sSummoner.maxHp = 200;
        sSummoner.hp = 100;
        // Clearing the struct above wiped this pointer too, so it is set again each time.
        sSummoner.self = &sSummoner;
        gBtlWork->actor = &sSummoner;
        gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    }
    // The static summoner and second side are unhooked before End, so the battle closes down with
    // its own actor.
    void TearDown() override {
        gBtlWork->actor = savedActor;
        gDorranBtlWork = nullptr;
        battle.End();
    }
    // Makes a second side whose fighter stands where an enemy would, with 50 of 100 hp. The king's
    // partner row relies on that 50 staying unchanged while the main actor is healed.
    void Versus() {
        sPartnerSide = BtlWork{};
        sPartner = BtlObj{};
        sPartner.x = sPartner.originX = EX;
        sPartner.y = sPartner.originY = EY;
        sPartner.maxHp = 100;
        sPartner.hp = 50;
        sPartnerSide.actor = &sPartner;
        gDorranBtlWork = &sPartnerSide;
    }
    void Run(const TraceRow& row);
};

// Plays one row from a fresh battle to its dismissal. The scene is completed before the task is
// created, because a task may read it on creation; sounds and states are then sampled at frame 0
// and after each step, and the totals are compared at the end.
void BtlSmnTrace::Run(const TraceRow& row) {
    SCOPED_TRACE(row.name);
    // The framework has already called SetUp once. Starting again for each row resets the battle
    // and its random seed, so a row's trace doesn't depend on the rows before it.
    TearDown();
    SetUp();
    gGameState.world = row.world;
    BtlObj* enemy = (row.setup & ONE_ENEMY) ? battle.AddBody(EX, EY, 0) : nullptr;
    if (row.setup & LOCKON) gBtlWork->actor2 = enemy;
    // Enough hp to outlast five real hits, and still within the range of a signed 16-bit value.
    if (enemy && (row.setup & REAL_HITS)) enemy->hp = enemy->maxHp = 30000;
    if (row.setup & TUTORIAL) gBtlWork->flags |= BTL_FLAG_TUTORIAL;
    if (row.setup & (VERSUS_DOWN | PARTNER_SIDE)) Versus();
    if (row.setup & VERSUS_DOWN) {
        gBtlWork->flags |= BTL_FLAG_VS_BATTLE;
        // Has to follow Versus, which sets this fighter's hp to 50.
        sPartner.hp = 0;
    }
    // The side whose summon flag is watched. The second side exists only once Versus has run
    // above.
    BtlWork* side = (row.setup & PARTNER_SIDE) ? gDorranBtlWork : gBtlWork;
    if (row.setup & CURE_BOOST) side->ucEffect = 39;
    // The fairy starts at 50 so that its heal shows: 153 * 200 / 256 = 119 gives 169, while the
    // boosted 198 * 200 / 256 = 154 would give 204 and is capped at 200. From 100, the king's
    // fifth of 200 gives 140.
    sSummoner.hp = (row.desc == &gTaskDescSmnFiz) ? 50 : 100;
    // One frame passes before the recorders exist, so nothing from the battle's first frame enters
    // the trace.
    battle.Step();

    EffectBoxRecorder boxes;
    if (!(row.setup & REAL_HITS)) {
        // Replaces the hit test: an attack box with a listed id reports one hit, anything else
        // none. The boxes are recorded whatever the answer.
        boxes.answer = [&](const EffectBoxCall& c) {
            return s32(c.kind == 'A' && std::count(row.hits.begin(), row.hits.end(), c.attack) > 0);
        };
    }
    SoundRecorder sounds;
    // The argument size is needed only for prizes, whose arguments are read back below.
    TaskCreateRecorder orbs(row.watch, row.watch == &gTaskDescBtlPrize ? sizeof(PrizeSrc) : 0);
    std::vector<u32> states;
    std::vector<SongAt> songs;
    int ended = 0;
    // Stamps the sounds heard since the last call with this frame, then empties the recorder so
    // that none is counted twice. The row's checks for the frame are read at the same moment.
    auto take = [&](int frame) {
        for (u16 id : sounds.songs) songs.push_back({frame, id});
        sounds.songs.clear();
        for (const Check& c : row.checks) {
            if (c.frame != frame) continue;
            s32 v = 0;
            switch (c.field) {
                case SUMMONER_HP: v = sSummoner.hp; break;
                // Reads the main side even when the summon was made for the partner, which is how
                // the king's partner row shows who is healed.
                case MAIN_HP: v = gBtlWork->actor->hp; break;
                case PARTNER_HP: v = sPartner.hp; break;
                case RELOAD_REQUEST: v = s32(sKeldanCardReloadRequest); break;
                case ENEMIES_MOVE: v = (gBtlWork->flags & BTL_FLAG_ENEMY_MOVE_ENABLED) ? 1 : 0; break;
            }
            EXPECT_EQ(v, c.value) << "field " << c.field << " frame " << frame;
        }
    };
    const SmnArgs args = {row.level, u8((row.setup & PARTNER_SIDE) ? 0 : 1)};
    Task* task = TaskCreate(BtlPool(BTL_POOL_ACTORS), row.desc, &args);
    ASSERT_NE(task, nullptr);
    const bool isFriend = GetTaskName(task)[5] == 'f';  // "task_frd_..."
    auto state = [&] {
        // The task may have ended and its slot may hold another one, so its work is read only
        // while it is active and still has the row's descriptor.
        if (!isFriend || !IsTaskActive(task) || task->desc.get() != row.desc) return;
        // Every friend's work begins with the same fields.
        const u32 st = static_cast<const FrdQuillanWork*>(task->work.get())->state;
        // Equal states in a row are stored once, so the list shows the transitions and not the
        // frames. A state that comes back later is listed again.
        if (states.empty() || states.back() != st) states.push_back(st);
    };
    // Taken before the first step: an ally may leave its first state on that step, and sounds made
    // on creation belong to frame 0.
    state();
    EXPECT_TRUE(side->flags & BTL_FLAG_SUMMON_ACTIVE);
    take(0);
    for (int f = 1; f <= row.frames; f++) {
        // Set before the step, because the boxes and tasks made during it are stamped with this
        // number.
        boxes.frame = orbs.frame = f;
        battle.Step();
        take(f);
        state();
        const bool active = side->flags & BTL_FLAG_SUMMON_ACTIVE;
        // Keeps the first frame on which the flag is clear. From then on the check below demands
        // that it stays clear.
        if (!active && !ended) ended = f;
        EXPECT_EQ(active, !ended) << "the flag came back at frame " << f;
    }
    if (row.endFrame < 0) {
        EXPECT_NE(ended, 0) << "never ended";
    } else {
        // An endFrame of 0 requires the ally to be still running after the last step, since ended
        // then keeps its starting value.
        EXPECT_EQ(ended, row.endFrame);
    }

    std::string all;
    for (const EffectBoxCall& c : boxes.calls) all += Describe(c) + "\n";
    for (const Box& b : row.boxes) {
        const EffectBoxCall want{'A', b.attack, b.x, b.y, b.z, b.halfX, b.halfY, b.halfZ, b.frame};
        bool found = false;
        for (const EffectBoxCall& c : boxes.calls) found |= Describe(c) == Describe(want);
        EXPECT_TRUE(found) << "missing " << Describe(want);
    }
    for (const Count& n : row.boxCounts) {
        int seen = 0;
        // Counts boxes tested, whether or not they hit. The knight's three seconds of spin, with
        // one box a frame, give 180.
        for (const EffectBoxCall& c : boxes.calls)
            seen += c.kind == 'A' && std::count(n.ids.begin(), n.ids.end(), c.attack) > 0;
        if (n.count < 0)
            EXPECT_GT(seen, 0) << "attack " << n.ids[0];
        else
            EXPECT_EQ(seen, n.count) << "attack " << n.ids[0];
    }
    size_t next = 0;
    for (const SongAt& want : row.songs) {
        // Searches forward from the previous match, which enforces the order. The index stays on
        // the match, so repeats of a sound are told apart by their frames or counted through
        // songCounts.
        while (next < songs.size() &&
               !(songs[next].id == want.id && (want.frame < 0 || songs[next].frame == want.frame)))
            next++;
        EXPECT_LT(next, songs.size()) << "missing song " << want.id << " at frame " << want.frame;
    }
    for (const Count& n : row.songCounts) {
        int seen = 0;
        for (const SongAt& s : songs) seen += std::count(n.ids.begin(), n.ids.end(), s32(s.id)) > 0;
        EXPECT_EQ(seen, n.count) << "song " << n.ids[0];
    }
    if (row.orbs < 0)
        EXPECT_GT(orbs.calls.size(), 0u);
    else
        EXPECT_EQ(int(orbs.calls.size()), row.orbs);
    for (size_t i = 0; i < orbs.calls.size() && row.watch == &gTaskDescBtlPrize; i++) {
        const PrizeSrc p = orbs.Arg<PrizeSrc>(i);
        EXPECT_EQ(p.kind, row.orbKind);
        EXPECT_EQ(p.noTimeout, 0);
    }
    if (!row.states.empty()) {
        std::string seen;
        for (u32 st : states) seen += std::to_string(st) + " ";
        // Must stop here on a different length, because the loop below indexes both lists
        // together.
        ASSERT_EQ(states.size(), row.states.size()) << seen;
        for (size_t i = 0; i < states.size(); i++) {
            // The skeleton picks its spell at random, so any of the cast states 4 to 7 is accepted
            // in this place.
            if (row.states[i] == ANY_CAST)
                EXPECT_TRUE(states[i] >= 4 && states[i] <= 7) << seen;
            else
                EXPECT_EQ(states[i], row.states[i]) << seen;
        }
    }
    // Rows with endFrame 0 still have a running ally. The flag ends it within one step and is then
    // cleared, along with the flags the row had set.
    gBtlWork->flags |= BTL_FLAG_DISMISS_SUMMONS;
    battle.Step();
    gBtlWork->flags &= ~(BTL_FLAG_DISMISS_SUMMONS | BTL_FLAG_VS_BATTLE | BTL_FLAG_TUTORIAL);
    gBtlWork->actor2 = nullptr;
}

TEST_F(BtlSmnTrace, EverySummonRowMatchesItsTrace) {
    // A failed ASSERT returns from Run alone, so the remaining rows still run, each with its own
    // fresh battle.
    for (const TraceRow& row : kRows) Run(row);
}

TEST_F(BtlSmnTrace, EveryFriendRowMatchesItsTrace) {
    for (const TraceRow& row : kFriendRows) Run(row);
}


namespace {

// Every ally with the world it stays in.
struct Ally {
    const TaskDesc* desc;
    u8 world;
};
// The world matters for the friends: the thief's trace shows one ending on its first frame outside
// its world, which would leave nothing to dismiss.
const Ally kAllies[] = {
    {&gTaskDescSmnFawnlet, 1}, {&gTaskDescSmnRavik, 1},    {&gTaskDescSmnFlapwing, 1}, {&gTaskDescSmnDjarro, 1},
    {&gTaskDescSmnKing, 1},    {&gTaskDescSmnEmberlin, 1}, {&gTaskDescSmnMahrex, 1},   {&gTaskDescSmnFiz, 1},
    {&gTaskDescFrdQuillan, 1}, {&gTaskDescFrdTumbrel, 1},  {&gTaskDescFrdRashadel, 1}, {&gTaskDescFrdLirienne, 2},
    {&gTaskDescFrdGrimsby, 6}, {&gTaskDescFrdLark, 7},     {&gTaskDescFrdGrawl, 8},    {&gTaskDescFrdBrambleEu, 1},
};

// The cast is unchecked: W must be the work type of the descriptor that t was created with. The
// pointer is good only while the task lives.
template <typename W>
W* WorkOf(Task* t) {
    return static_cast<W*>(t->work.get());
}

}  // namespace

// The dismiss flag ends every ally on its next frame, mid-attack, without the
// vanish; its destroy clears the active flag (and lets the enemies move again).
TEST_F(BtlSmnTrace, DismissEndsEveryAllyAtOnce) {
    for (const Ally& a : kAllies) {
        SCOPED_TRACE(a.desc->name);
        TearDown();
        SetUp();
        gGameState.world = a.world;
        // Gives the attacks a target. Without one the swordsman's triple level would already begin
        // to vanish at frame 41.
        battle.AddBody(EX, EY, 0);
        const SmnArgs args = {SUMMON_LEVEL_TRIPLE, 1};
        Task* t = TaskCreate(BtlPool(BTL_POOL_ACTORS), a.desc, &args);
        ASSERT_NE(t, nullptr);
        battle.Step(45);
        // An ally that had ended by itself would pass the checks below without proving anything
        // about the dismissal.
        ASSERT_TRUE(gBtlWork->flags & BTL_FLAG_SUMMON_ACTIVE) << "ended on its own";
        // Cleared by hand so that the lamp spirit's destroy has something to restore.
        gBtlWork->flags &= ~BTL_FLAG_ENEMY_MOVE_ENABLED;
        gBtlWork->flags |= BTL_FLAG_DISMISS_SUMMONS;
        gBtlWork->hitStop = 0;  // a hit's stop would hold the actors for a frame
        // Created after the 45 steps, so it hears the dismissal frame alone and a vanish sound can
        // only come from that.
        SoundRecorder sounds;
        battle.Step();
        gBtlWork->flags &= ~BTL_FLAG_DISMISS_SUMMONS;
        EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_SUMMON_ACTIVE);
        // The name is compared as well, so a different task in the same slot is not mistaken for
        // the ally.
        EXPECT_FALSE(IsTaskActiveNamed(t, a.desc->name));
        EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), 569), 0) << "no vanish";
        if (a.desc == &gTaskDescSmnDjarro) {
            EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_ENEMY_MOVE_ENABLED);
        }
    }
}

// The dragon rides above its summoner through walks, jumps and turns.
TEST_F(BtlSmnTrace, DragonStaysAboveTheSummoner) {
    const SmnArgs args = {SUMMON_LEVEL_PAIR, 1};
    Task* t = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescSmnEmberlin, &args);
    ASSERT_NE(t, nullptr);
    for (int f = 0; f < 200; f++) {
        sSummoner.x += 300;
        // Negative z is up. The table index advances by 4 and wraps at 256, so the motion repeats
        // every 64 frames; values below zero are flattened to the ground, which gives jumps with
        // walks between them.
        sSummoner.z = -(gSineTable[(f * 4) & 0xFF] < 0 ? 0 : gSineTable[(f * 4) & 0xFF]) * 40;
        // Turns the summoner around on frames 49, 99, 149 and 199.
        if (f % 50 == 49) sSummoner.flags ^= BTLOBJ_FLAG_FACING_LEFT;
        battle.Step();
        const BtlObj& d = WorkOf<SmnEmberlinWork>(t)->body;
        ASSERT_EQ(d.x, sSummoner.x) << "frame " << f;
        ASSERT_EQ(d.y, sSummoner.y);
        // 8704 is 34 x 256, so the dragon rides 34 px above. The exact match means it takes the
        // summoner's position within the same frame, without lagging.
        ASSERT_EQ(d.z, sSummoner.z - 8704);
        ASSERT_EQ(d.flags & BTLOBJ_FLAG_FACING_LEFT, sSummoner.flags & BTLOBJ_FLAG_FACING_LEFT);
    }
}

// Each of the three dives of the triple level comes down on the one enemy.
TEST_F(BtlSmnTrace, SwordsmanDivesAtTheEnemy) {
    battle.AddBody(EX, EY, 0);
    EffectBoxRecorder boxes;
    // Every box is told that it missed, so the enemy stays unhurt in its place for all three
    // dives.
    boxes.answer = [](const EffectBoxCall&) { return 0; };
    const SmnArgs args = {SUMMON_LEVEL_TRIPLE, 1};
    ASSERT_NE(TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescSmnRavik, &args), nullptr);
    battle.Step(600);
    int dives = 0;
    for (const EffectBoxCall& c : boxes.calls) {
        // 151 is the slash and 152 the dive. Each dive makes one box, so counting boxes counts
        // dives.
        if (c.attack != 152) continue;
        dives++;
        // The enemy's position must lie inside the box. halfX is in whole pixels and is scaled to
        // match.
        EXPECT_LE(std::abs(c.x - EX), c.halfX * PX) << Describe(c);
        EXPECT_LE(std::abs(c.y - EY), c.halfY * PX) << Describe(c);
    }
    EXPECT_EQ(dives, 3);
}

// The knight's spin circles the owner where it stands now.
TEST_F(BtlSmnTrace, KnightSpinFollowsTheOwner) {
    const FrdArgs args = {2, 1};
    Task* t = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescFrdTumbrel, &args);
    ASSERT_NE(t, nullptr);
    FrdTumbrelWork* w = WorkOf<FrdTumbrelWork>(t);
    for (int f = 0; f < 400 && w->state != FRD_TUMBREL_STATE_TORNADO; f++) battle.Step();
    ASSERT_EQ(w->state, FRD_TUMBREL_STATE_TORNADO);
    // The second pass moves the owner 80 px during the spin. Each pass takes 16 + 64 = 80 frames,
    // so both fit into the 180 frames that the spin lasts.
    for (s32 ownerX : {SX, SX + 80 * PX}) {
        sSummoner.x = ownerX;
        // Gives the knight time to close in on the owner's new position before the average is
        // taken.
        battle.Step(16);
        // Over one turn the knight's mean position is the owner's.
        s64 sumX = 0, sumY = 0;
        for (int f = 0; f < 64; f++) {
            battle.Step();
            ASSERT_EQ(w->state, FRD_TUMBREL_STATE_TORNADO);
            sumX += w->body.x - sSummoner.x;
            sumY += w->body.y - sSummoner.y;
        }
        // A mean within 4 px allows for rounding and for a circle that is not quite centred.
        EXPECT_LE(std::abs(sumX / 64), 4 * PX);
        EXPECT_LE(std::abs(sumY / 64), 4 * PX);
    }
}

// Without a lock-on target the brute pounces toward x = 256 px, the owner's y.
TEST_F(BtlSmnTrace, BrutePounceWithoutTargetLandsAtTheMiddle) {
    gGameState.world = 8;
    const FrdArgs args = {2, 1};
    Task* t = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescFrdGrawl, &args);
    ASSERT_NE(t, nullptr);
    FrdGrawlWork* w = WorkOf<FrdGrawlWork>(t);
    // The target is chosen on creation, before any step. A fresh battle has no lock-on target
    // here, so the fixed point is used.
    EXPECT_EQ(w->targetX, 256 * PX);
    EXPECT_EQ(w->targetY, SY);
    for (int f = 0; f < 200 && w->state == FRD_GRAWL_STATE_POUNCE; f++) battle.Step();
    ASSERT_EQ(w->state, FRD_GRAWL_STATE_CHARGE);
    EXPECT_NEAR(w->body.x, 256 * PX, 24 * PX);
    // 161 is the charge's attack and 162 the pounce's, so the switch of state must also have
    // switched the attack.
    EXPECT_EQ(w->attack, 161);
}

// The duck mage's cure: 50 / 150 / 300 by tier, half as much again under
// effect 13, capped at max hp, with a recover pop even at full hp.
TEST_F(BtlSmnTrace, DuckMageCureAmounts) {
    struct Case {
        u16 tier;
        s32 effect;
        s16 hp, maxHp, expected;
    };
    // Tier 0 heals 10 + 50 = 60, and effect 13 makes that 10 + 75 = 85. At tier 2 it heals 450,
    // giving 460, or 300 where that is the maximum. Effect 38 changes nothing.
    const Case cases[] = {
        {0, 0, 10, 500, 60},   {1, 0, 10, 500, 160},  {2, 0, 10, 500, 310},  {0, 13, 10, 500, 85},
        {2, 13, 10, 500, 460}, {2, 13, 10, 300, 300}, {1, 38, 10, 500, 160}, {0, 0, 500, 500, 500},
    };
    const FrdCaster caster = {0, 0, 0, 0, 0, 0, {}, {}, {}, {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tier " << c.tier << " effect " << c.effect << " hp " << c.hp << "/"
                                        << c.maxHp);
        gBtlWork->ucEffect = c.effect;
        sSummoner.hp = c.hp;
        sSummoner.maxHp = c.maxHp;
        // Reset so that a cooldown left by the previous case cannot hold back the pop that this
        // one counts.
        sSummoner.popCooldown = 0;
        // The caster is a copy, so the heal has to reach the owner passed beside it and not the
        // body that casts.
        BtlObj body = sSummoner;
        TaskCreateRecorder pops(&gTaskDescBtlPop, 0);
        bool done = false;
        for (s16 timer = 0; timer < 400 && !done; timer++) {
            // The test plays the part of the friend's state timer, counting from 0 and making one
            // call per frame until the spell reports that it is done. The 400 frames only bound
            // the loop.
            done = FrdCastStep(&body, &sSummoner, 1, &caster, FRD_SPELL_CURE, c.tier, timer);
            battle.Step();
        }
        ASSERT_TRUE(done);
        EXPECT_EQ(sSummoner.hp, c.expected);
        EXPECT_EQ(pops.calls.size(), 1u);
    }
    gBtlWork->ucEffect = 0;
}

// The duck mage's fire: cast on its 40th frame from 80 px ahead and 8 px up at
// the lock-on target's centre, re-aimed while it flies; without a target at a
// point 200 px ahead.
TEST_F(BtlSmnTrace, DuckMageFireAimsAtTheLockOnTarget) {
    for (bool target : {true, false}) {
        SCOPED_TRACE(target ? "with a target" : "without");
        TearDown();
        SetUp();
        // The mage picks its own lock-on target: without one the enemy stands deeper than its reach.
        BtlObj* enemy = battle.AddBody(EX, target ? EY : EY + 40 * PX, 0);
        gBtlWork->actor2 = target ? enemy : nullptr;
        // In a tutorial the mage casts fire, as its trace row shows, so the wait below doesn't
        // depend on a random choice of spell.
        gBtlWork->flags |= BTL_FLAG_TUTORIAL;
        const FrdArgs args = {0, 1};
        Task* t = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescFrdQuillan, &args);
        ASSERT_NE(t, nullptr);
        FrdQuillanWork* w = WorkOf<FrdQuillanWork>(t);
        for (int f = 0; f < 400 && !(w->state == FRD_QUILLAN_STATE_CAST_FIRE && w->stateTimer == 40); f++)
            battle.Step();
        ASSERT_EQ(w->state, FRD_QUILLAN_STATE_CAST_FIRE);
        // Copied before the cast frame, because the expected aim is worked out from where the mage
        // stood when it cast.
        const BtlObj b = w->body;
        // One pixel in the direction the mage faces, so 200 * ahead is a point 200 px in front of
        // it on either side.
        const s32 ahead = SmnFacingLeft(&b) ? -PX : PX;
        battle.Step();  // the cast frame
        const BgFx* fx = BgFxGet();
        ASSERT_TRUE(BgFxIsActive());
        EXPECT_EQ(fx->attack, 123);
        EXPECT_EQ(fx->targetX, target ? EX : b.x + 200 * ahead);
        // Height grows toward negative z. With a target the aim is its centre above the ground;
        // without one it is 8 px above the mage's own height.
        EXPECT_EQ(fx->targetZ, target ? -enemy->centerHeight * PX : b.z - 8 * PX);
        if (!target) continue;
        // Moves the target in mid-flight. One step later the aim must equal the new x, which shows
        // that it is read again each frame and not fixed at the cast.
        enemy->x += 30 * PX;
        battle.Step();
        EXPECT_EQ(BgFxGet()->targetX, enemy->x);
    }
    gBtlWork->flags &= ~BTL_FLAG_TUTORIAL;
    gBtlWork->actor2 = nullptr;
}
