// The player actor's card moves other than weapon swings, one trace row each:
// the move is played as a card action and the battle runs; the row lists the
// sounds, effects (attack id / tier), attack boxes and card requests that must
// appear at the stateTimer of the state that caused them, the state the move
// ends in, and what else must hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_keldan.h"
#include "btl_keldan_trace.h"
#include "card/card_def.h"
#include "card/card_request.h"

namespace {

// Plays moves on a KeldanBattle and judges them by their trace, the per-frame states and the
// events that TraceKeldanMove records. RunRows gives each table row a battle of its own, in the
// order fight, setup, move, expected events, end state, check. The tests after the tables step the
// battle themselves where a row is not enough: a summon's path over the edge, a friend's stay, a
// hit in the middle of an item, and a comparison over a range of the card catalog. Positions are
// in 1/256 pixel, hence PX.
constexpr s32 PX = 256;

// A sleight is packed as a move value: the number of cards in the top two bits and a catalog
// number in each 10-bit field below. Pair(181) is 0x8002D4B5 and Triple(191) is 0xCBF2FCBF. A
// catalog number of 1024 or more would run into the next field. The results are negative as s32,
// which keeps them apart from the small plain move numbers.
constexpr s32 Pair(u32 cat) { return s32(2u << 30 | cat << 10 | cat); }
constexpr s32 Triple(u32 cat) { return s32(3u << 30 | cat << 20 | cat << 10 | cat); }

// One event that must turn up: kind is 'S' for a song, 'E' an effect, 'B' an attack box and 'R' a
// card request, and a is its id. The timer counts within the given state, not from the start of
// the move.
struct Expect {
    char kind;
    s32 a;
    u32 state;
    int timer;   // -1: any
    s32 b = -1;  // effect tier; -1: any
};

// One move and what it must do. setup runs once the fight is on and before the move is played;
// check runs after the last frame, while the battle still exists. frames has to be long enough for
// the move to reach endState, and for a friend or fawn short enough that the ally has not left.
struct MoveRow {
    const char* name;
    s32 move;
    int frames;
    std::vector<Expect> events;
    u32 endState;
    std::function<void(KeldanBattle&)> setup = nullptr;
    std::function<void(KeldanBattle&, const KeldanTrace&)> check = nullptr;
    GameStateBuilder state = {};
};

// The trace holds one state per frame, so this also finds states the move only went through, which
// endState cannot show.
bool Passed(const KeldanTrace& t, u32 state) {
    return std::find(t.states.begin(), t.states.end(), state) != t.states.end();
}

// clang-format off
const MoveRow kRows[] = {
    {"fire, tier 0", 19, 120,
     {{'S', 164, BTL_KELDAN_STATE_FIRE, 0}, {'E', 66, BTL_KELDAN_STATE_FIRE, 27, 0}},
     BTL_KELDAN_STATE_IDLE, nullptr,
     [](KeldanBattle& b, const KeldanTrace&) {
         // Without a target it flies toward 200 px ahead of where it was played, 14 px up.
         const BgFx* fx = BgFxGet();
         EXPECT_EQ(fx->targetX, b.k->actor.originX + 200 * PX);
         EXPECT_EQ(fx->targetZ, -14 * PX);
     }},
    {"blizzard pair, tier 1", Pair(181), 120,
     {{'S', 165, BTL_KELDAN_STATE_BLIZZARD, 0}, {'E', 70, BTL_KELDAN_STATE_BLIZZARD, 27, 1}},
     BTL_KELDAN_STATE_IDLE},
    {"thunder triple, tier 2 (wide)", Triple(191), 160,
     {{'S', 166, BTL_KELDAN_STATE_THUNDER, 0}, {'E', 74, BTL_KELDAN_STATE_THUNDER, 27, 2}},
     BTL_KELDAN_STATE_IDLE},
    {"gravity", 23, 160, {{'S', 168, BTL_KELDAN_STATE_GRAVITY, 0}, {'E', 75, BTL_KELDAN_STATE_GRAVITY, 27, 0}},
     BTL_KELDAN_STATE_IDLE},
    {"stop launches on 25", 24, 160, {{'S', 169, BTL_KELDAN_STATE_STOP, 0}, {'E', 78, BTL_KELDAN_STATE_STOP, 25, 0}},
     BTL_KELDAN_STATE_IDLE},
    {"aero recovers", 25, 160,
     {{'S', 170, BTL_KELDAN_STATE_AERO, 0}, {'E', 81, BTL_KELDAN_STATE_AERO, 27, 0}, {'S', 698, BTL_KELDAN_STATE_AERO, 27}},
     BTL_KELDAN_STATE_IDLE, nullptr,
     [](KeldanBattle&, const KeldanTrace& t) { EXPECT_TRUE(Passed(t, BTL_KELDAN_STATE_RECOVER)); }},
    {"fire in mid-jump is cast after the landing", 19, 160,
     {{'E', 66, BTL_KELDAN_STATE_FIRE, 27}}, BTL_KELDAN_STATE_IDLE,
     [](KeldanBattle& b) {
         // B starts the jump and stays held until the actor is airborne, so the fire card is
         // played off the ground.
         b.Frame(BTL_ACTOR_KEY_B);
         b.Until(BTL_KELDAN_STATE_AIRBORNE, 10, BTL_ACTOR_KEY_B);
     },
     [](KeldanBattle&, const KeldanTrace& t) {
         // Frame 27 of the cast counts from the landing, so the launch comes later than 27.
         const KeldanEvent* e = t.Find('E', 66);
         // frame counts from the start of the trace and timer from the start of the state; the gap
         // between the two is the time spent landing.
         ASSERT_NE(e, nullptr);
         EXPECT_GT(e->frame, 27);
     }},
    {"cure of tier 2 under effect 13 heals 450, capped", Triple(201), 160,
     {{'S', 167, BTL_KELDAN_STATE_CURE, 0}}, BTL_KELDAN_STATE_IDLE,
     [](KeldanBattle& b) {
         // The heal of 450 on top of 100 gives 550. The maximum is raised to 600 for this row so
         // that the whole amount fits and the cap does not hide a wrong one.
         gBtlWork->ucEffect = 13;
         b.k->actor.hp = 100;
     },
     [](KeldanBattle& b, const KeldanTrace&) { EXPECT_EQ(b.k->actor.hp, 550); },
     GameStateBuilder().MaxHp(600)},
    {"cure at full hp stays at max", 22, 160, {}, BTL_KELDAN_STATE_IDLE, nullptr,
     [](KeldanBattle& b, const KeldanTrace&) { EXPECT_EQ(b.k->actor.hp, b.k->actor.maxHp); }},
    {"item: the request goes out once the effect is over", 49, 120,
     {{'R', CARD_REQUEST_MEGA_POTION, BTL_KELDAN_STATE_ITEM, -1}}, BTL_KELDAN_STATE_IDLE, nullptr,
     [](KeldanBattle&, const KeldanTrace& t) {
         // The row accepts the request at any timer, because an event can only name an exact one;
         // the lower bound is checked here.
         const KeldanEvent* e = t.Find('R', CARD_REQUEST_MEGA_POTION);
         ASSERT_NE(e, nullptr);
         EXPECT_GT(e->timer, 23);
     }},
    // The friend or fawn is still out after 40 frames: the actor waits in the summon twins.
    {"friend under effect 42 heals a quarter", 28, 40, {}, BTL_KELDAN_STATE_SUMMON_IDLE,
     [](KeldanBattle& b) {
         // Starting at 10 leaves room for the heal: a quarter of 100 makes 35.
         gBtlWork->ucEffect = 42;
         b.k->actor.hp = 10;
     },
     [](KeldanBattle& b, const KeldanTrace& t) {
         EXPECT_EQ(b.k->actor.hp, 10 + 100 / 4);
         EXPECT_TRUE(Passed(t, BTL_KELDAN_STATE_SUMMON_IDLE));
     }},
    {"fawn summon under effect 42 does not heal", 31, 40, {}, BTL_KELDAN_STATE_SUMMON_IDLE,
     [](KeldanBattle& b) {
         // The same effect and hit points as in the friend row, so only the kind of ally can make
         // the difference.
         gBtlWork->ucEffect = 42;
         b.k->actor.hp = 10;
     },
     [](KeldanBattle& b, const KeldanTrace&) { EXPECT_EQ(b.k->actor.hp, 10); }},
    {"a summon from the left half leaves and returns on the left edge", 29, 300,
     {{'S', 171, BTL_KELDAN_STATE_SUMMON_EXIT, 0}}, BTL_KELDAN_STATE_IDLE,
     [](KeldanBattle& b) { b.k->actor.x = 200 * PX; },
     [](KeldanBattle& b, const KeldanTrace& t) {
         // The end state and position alone would also fit an actor that never left, so each stage
         // of the trip has to appear in the trace.
         for (u32 s : {BTL_KELDAN_STATE_SUMMON_OFFSCREEN, BTL_KELDAN_STATE_SUMMON_RETURN,
                       BTL_KELDAN_STATE_SUMMON_RETURN_LAND})
             EXPECT_TRUE(Passed(t, s)) << s;
         EXPECT_EQ(b.k->actor.x, 200 * PX) << "back at its origin";
         EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_ACTOR_MARK);
         EXPECT_FALSE(b.k->flags & BTL_KELDAN_FLAG_HIDDEN);
     }},
};
// clang-format on

void RunRows(const MoveRow* rows, size_t count) {
    // A new battle for each row keeps flags, hit points and bodies from one move out of the next.
    for (size_t i = 0; i < count; i++) {
        const MoveRow& row = rows[i];
        SCOPED_TRACE(row.name);
        KeldanBattle b;
        b.Fight(BATTLE_NONE, row.state);
        if (row.setup) row.setup(b);
        const KeldanTrace t = TraceKeldanMove(b, row.move, row.frames);
        // An expected event needs one match anywhere in the trace. Order, repeats and additional
        // events are not judged here; rows that care about them use Count or Passed in their
        // check.
        for (const Expect& e : row.events) {
            bool found = false;
            // Timer and tier are compared only when they are not negative, so -1 leaves them open.
            for (const KeldanEvent& got : t.events)
                found |= got.kind == e.kind && got.a == e.a && got.state == e.state &&
                         (e.timer < 0 || got.timer == e.timer) && (e.b < 0 || got.b == e.b);
            EXPECT_TRUE(found) << e.kind << e.a << " in state " << e.state << " at " << e.timer << "\n" << t.Describe();
        }
        // This is the state after exactly row.frames frames, not the first time the move comes to
        // rest.
        EXPECT_EQ(b.k->state, row.endState) << t.Describe();
        if (row.check) row.check(b, t);
        b.End();
    }
}

TEST(KeldanMoves, SpellItemAndSummonRows) { RunRows(kRows, sizeof kRows / sizeof kRows[0]); }

// An enemy 30 px in front of the actor, on its row.
void EnemyInFront(KeldanBattle& b) { b.battle.AddBody(b.k->actor.x + 30 * PX, b.k->actor.y); }
// Also makes the body the current target, which EnemyInFront does not; homing fire and the
// teleport aim at gBtlWork->actor2.
void TargetInFront(KeldanBattle& b) {
    BtlObj* e = b.battle.AddBody(b.k->actor.x + 60 * PX, b.k->actor.y);
    gBtlWork->actor2 = e;
}
// Counts over the whole trace whatever the state, to catch an event that happens too often or
// should not happen.
size_t Count(const KeldanTrace& t, char kind, s32 a) {
    return size_t(std::count_if(t.events.begin(), t.events.end(),
                                [&](const KeldanEvent& e) { return e.kind == kind && e.a == a; }));
}

// clang-format off
const MoveRow kSleightRows[] = {
    {"leap strike: three leaps", 101, 400, {{'B', 93, BTL_KELDAN_STATE_LEAP_STRIKE_HIT, -1}}, BTL_KELDAN_STATE_IDLE,
     EnemyInFront,
     [](KeldanBattle&, const KeldanTrace& t) {
         // The leaps do not all have to use the same song, so the three ids are added up.
         EXPECT_EQ(Count(t, 'S', 151) + Count(t, 'S', 150) + Count(t, 'S', 157), 3u) << "one song a leap";
     }},
    {"multi slash: eight slashes and the finish", 102, 400,
     {{'B', 88, BTL_KELDAN_STATE_MULTI_SLASH, 12}, {'B', 89, BTL_KELDAN_STATE_MULTI_SLASH, 12},
      {'B', 90, BTL_KELDAN_STATE_MULTI_SLASH_FINISH, 38}},
     BTL_KELDAN_STATE_IDLE, EnemyInFront,
     [](KeldanBattle&, const KeldanTrace& t) {
         // Seven slashes use box 88 and one uses box 89, which makes the eight; the finish has a
         // box of its own, 90.
         EXPECT_EQ(Count(t, 'B', 88), 7u);
         EXPECT_EQ(Count(t, 'B', 89), 1u);
     }},
    {"slide dash", 105, 300, {{'B', 94, BTL_KELDAN_STATE_SLIDE_DASH_SLIDE, 0}}, BTL_KELDAN_STATE_IDLE},
    {"stun blast", 106, 300, {{'B', 92, BTL_KELDAN_STATE_STUN_BLAST, -1}, {'S', 643, BTL_KELDAN_STATE_STUN_BLAST, -1}},
     BTL_KELDAN_STATE_IDLE},
    {"voidsever that misses strikes twice", 107, 300, {{'B', 95, BTL_KELDAN_STATE_VOIDSEVER_SLASH, 3}},
     BTL_KELDAN_STATE_IDLE, nullptr,
     [](KeldanBattle&, const KeldanTrace& t) { EXPECT_EQ(Count(t, 'B', 95), 2u); }},
    {"voidsever that hits strikes once", 107, 300, {{'S', 644, BTL_KELDAN_STATE_VOIDSEVER_SLASH, 3}},
     BTL_KELDAN_STATE_IDLE, [](KeldanBattle& b) { b.battle.AddBody(b.k->actor.x + 64 * PX, b.k->actor.y); },
     [](KeldanBattle&, const KeldanTrace& t) { EXPECT_EQ(Count(t, 'B', 95), 1u); }},
    {"warp", 108, 200, {{'B', 98, BTL_KELDAN_STATE_WARP, 41}}, BTL_KELDAN_STATE_IDLE},
    {"warp misses in a boss battle", 108, 200, {{'S', 619, BTL_KELDAN_STATE_WARP, 40}}, BTL_KELDAN_STATE_IDLE,
     [](KeldanBattle&) { gBtlWork->flags |= BTL_FLAG_BOSS_BATTLE; },
     [](KeldanBattle&, const KeldanTrace& t) { EXPECT_EQ(Count(t, 'B', 98), 0u); }},
    {"terror", 110, 200, {{'B', 110, BTL_KELDAN_STATE_TERROR, 41}}, BTL_KELDAN_STATE_IDLE},
    {"confuse recovers", 111, 200, {{'B', 114, BTL_KELDAN_STATE_CONFUSE, 27}}, BTL_KELDAN_STATE_IDLE, nullptr,
     [](KeldanBattle&, const KeldanTrace& t) { EXPECT_TRUE(Passed(t, BTL_KELDAN_STATE_RECOVER)); }},
    {"fire burst", 125, 200, {{'E', 96, BTL_KELDAN_STATE_FIRE_BURST, 27}}, BTL_KELDAN_STATE_IDLE},
    {"fire explosion", 126, 200, {{'S', 507, BTL_KELDAN_STATE_FIRE_EXPLOSION, -1}, {'B', 97, BTL_KELDAN_STATE_FIRE_EXPLOSION, -1}},
     BTL_KELDAN_STATE_IDLE},
    {"shockwave", 127, 200,
     {{'B', 107, BTL_KELDAN_STATE_SHOCKWAVE, 20}, {'B', 108, BTL_KELDAN_STATE_SHOCKWAVE, 40}}, BTL_KELDAN_STATE_IDLE},
    {"homing fire of tier 1", 130, 200, {{'E', 67, BTL_KELDAN_STATE_HOMING_FIRE, 27, 1}}, BTL_KELDAN_STATE_IDLE,
     TargetInFront},
    {"quake", 135, 200, {{'B', 106, BTL_KELDAN_STATE_QUAKE, -1}, {'S', 667, BTL_KELDAN_STATE_QUAKE, -1}},
     BTL_KELDAN_STATE_IDLE},
    {"teleport strikes beside the target", 136, 200, {{'B', 109, BTL_KELDAN_STATE_TELEPORT_ARRIVE, 0}},
     BTL_KELDAN_STATE_IDLE, TargetInFront,
     [](KeldanBattle& b, const KeldanTrace&) {
         // The target was placed 60 px ahead, so 32 px beyond it is the side away from where the
         // actor started, and it has to turn left to face the target.
         EXPECT_EQ(b.k->actor.x, gBtlWork->actor2->x + 32 * PX) << "lands on the far side, facing it";
         EXPECT_TRUE(b.k->actor.flags & BTLOBJ_FLAG_FACING_LEFT);
         // Full scale: whatever the teleport did to the actor's width has to be undone by the time
         // it ends.
         EXPECT_EQ(b.k->scaleX, 256);
     }},
    {"heal all posts the best restore item", 124, 300,
     {{'S', 660, BTL_KELDAN_STATE_HEAL_ALL, 30}, {'R', CARD_REQUEST_GRANDTONIC, BTL_KELDAN_STATE_HEAL_ALL, -1}},
     BTL_KELDAN_STATE_IDLE},
    {"holy", 121, 600, {{'S', 662, BTL_KELDAN_STATE_HOLY, 27}}, BTL_KELDAN_STATE_IDLE},
    {"tornado", 134, 900, {{'S', 666, BTL_KELDAN_STATE_TORNADO, 27}}, BTL_KELDAN_STATE_IDLE},
    {"bind", 133, 600, {{'S', 665, BTL_KELDAN_STATE_BIND, 27}}, BTL_KELDAN_STATE_IDLE},
    {"sync recovers", 132, 200, {}, BTL_KELDAN_STATE_IDLE, nullptr,
     [](KeldanBattle&, const KeldanTrace& t) { EXPECT_TRUE(Passed(t, BTL_KELDAN_STATE_RECOVER)); }},
    {"the thrown blade flies out and back", 100, 300,
     {{'S', 567, BTL_KELDAN_STATE_RAID, 37}, {'B', 86, BTL_KELDAN_STATE_RAID, -1}}, BTL_KELDAN_STATE_IDLE, nullptr,
     [](KeldanBattle&, const KeldanTrace& t) { EXPECT_TRUE(Passed(t, BTL_KELDAN_STATE_RAID_CATCH)); }},
    {"centre blast leaps to the centre and blasts", 104, 400,
     {{'S', 627, BTL_KELDAN_STATE_CENTRE_BLAST_LEAP, -1}, {'S', 630, BTL_KELDAN_STATE_CENTRE_BLAST_CHARGE, 30}},
     BTL_KELDAN_STATE_IDLE, nullptr,
     [](KeldanBattle&, const KeldanTrace& t) { EXPECT_TRUE(Passed(t, BTL_KELDAN_STATE_CENTRE_BLAST_FIRE)); }},
    {"hover shot fires by itself on frame 121", 103, 400,
     {{'S', 182, BTL_KELDAN_STATE_HOVER_SHOT_JUMP, 0}}, BTL_KELDAN_STATE_IDLE, nullptr,
     [](KeldanBattle&, const KeldanTrace& t) {
         // Every frame adds one entry to states, so counting entries measures how long the charge
         // lasted. No key is pressed, and frame 121 counted from 0 makes 122 entries.
         int charge = 0;
         for (u32 s : t.states) charge += s == BTL_KELDAN_STATE_HOVER_SHOT_CHARGE;
         EXPECT_EQ(charge, 122);
         EXPECT_TRUE(Passed(t, BTL_KELDAN_STATE_HOVER_SHOT_FIRE));
     }},
    {"water spray", 120, 400, {{'S', 590, BTL_KELDAN_STATE_WATER_SPRAY_FIRE, 0}}, BTL_KELDAN_STATE_IDLE},
};
// clang-format on

TEST(KeldanMoves, SleightRows) { RunRows(kSleightRows, sizeof kSleightRows / sizeof kSleightRows[0]); }

// A summon's exit side by where it was called: 32 px beyond the left edge or
// 544 px (the right edge) while it is away.
TEST(KeldanMoves, ASummonLeavesByTheNearerSide) {
    // x is where the summon is called and exitX where the actor waits while it is away.
    struct Case {
        s32 x, exitX;
    };
    // -8192 is -32 * 256 and 0x22000 is 544 * 256. The two starts, 200 and 300, lie on either side
    // of the point where the exit changes edge.
    for (const Case c : {Case{200 * PX, -8192}, Case{300 * PX, 0x22000}}) {
        KeldanBattle b;
        b.Fight();
        // Moved before the card is played, since the side is chosen from where the actor stands at
        // that time.
        b.k->actor.x = c.x;
        b.Play(29);
        // Until gives a negative result when the state does not come within the limit; the
        // position would mean nothing then, so the test stops.
        ASSERT_GE(b.Until(BTL_KELDAN_STATE_SUMMON_OFFSCREEN, 60), 0);
        EXPECT_EQ(b.k->actor.x, c.exitX) << c.x;
        ASSERT_GE(b.Until(BTL_KELDAN_STATE_SUMMON_RETURN, 200), 0);
        EXPECT_EQ(b.k->actor.x, c.exitX) << "it comes back from where it left";
        b.End();
    }
}

// While a friend is out the card action runs on: the actor stays out of
// reach and the friend's blows land on the enemy side; its leaving ends the play.
TEST(KeldanMoves, AFriendsCardActionLastsUntilItLeaves) {
    KeldanBattle b;
    b.Fight();
    b.Play(28);
    ASSERT_GE(b.Until(BTL_KELDAN_STATE_SUMMON_IDLE, 10), 0);
    // Half a second on, the ally must still be out, so that the checks below look at a settled
    // stay and not at the first frame of it.
    b.Frames(30);
    ASSERT_EQ(b.k->state, u32(BTL_KELDAN_STATE_SUMMON_IDLE));
    ASSERT_TRUE(gBtlWork->flags & BTL_FLAG_SUMMON_ACTIVE);
    BtlObj& a = b.k->actor;
    EXPECT_TRUE(a.flags & BTLOBJ_FLAG_IN_CARD_ACTION);
    EXPECT_TRUE(a.flags & BTLOBJ_FLAG_HIT_LOCKED);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_PLAYER_CARD_ACTION);
    EXPECT_EQ(gBtlWork->phase, BTL_PHASE_CARD_PLAY);
    // The enemy stands exactly where the actor does, so the box covers both and position cannot
    // explain why just one of them is hit.
    BtlObj* enemy = b.battle.AddBody(a.x, a.y);
    // The box is centred 16 px above the ground point, as negative z is up. A result of 1 with two
    // bodies inside means the actor was passed over.
    EXPECT_EQ(ApplyAttackBox(116, a.x, a.y, a.z - 16 * PX, 16, 16, 16), 1) << "a friend's blow where both stand";
    EXPECT_TRUE(enemy->flags & BTLOBJ_FLAG_DAMAGE_PENDING);
    EXPECT_FALSE(a.flags & BTLOBJ_FLAG_DAMAGE_PENDING);

    // Asks the friend to leave early instead of waiting out its whole stay.
    gBtlWork->flags |= BTL_FLAG_DISMISS_SUMMONS;
    ASSERT_GE(b.Until(BTL_KELDAN_STATE_IDLE, 60), 0) << "the plain state once the friend is gone (after the hit stop)";
    // One more frame runs after the state is back to idle before the flags and the phase are read,
    // so they are checked as they stand once the play has been wound up.
    b.Frame();
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_SUMMON_ACTIVE);
    EXPECT_FALSE(a.flags & (BTLOBJ_FLAG_IN_CARD_ACTION | BTLOBJ_FLAG_HIT_LOCKED));
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_PLAYER_CARD_ACTION);
    EXPECT_EQ(gBtlWork->phase, BTL_PHASE_IDLE);
    b.End();
}

// A hit during the item's effect cancels the restore.
TEST(KeldanMoves, AHitBeforeTheItemEffectEndsCancelsTheItem) {
    KeldanBattle b;
    b.Fight();
    b.Play(47);
    // Far enough for the item to be in use but not yet applied: the item row above wants its
    // request at a timer above 23.
    b.Frames(24);
    // Damage and the pending flag are written by hand in place of an attack, so no enemy is needed
    // and the frame of the hit is exact.
    b.k->actor.damage = 1;
    b.k->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    // No new card is played; the trace just follows the interrupted one for 80 frames, in which
    // the potion's request must not appear.
    const KeldanTrace t = TraceKeldanMove(b, kNoMove, 80);
    EXPECT_EQ(t.Find('R', CARD_REQUEST_POTION), nullptr) << t.Describe();
    EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_IDLE);
    b.End();
}

// The catalog's moves as the actor plays them: every card of a spell, friend
// or summon group starts what the pair sleight of its catalog number starts
// (the same state and ally), and every item card uses an item.
TEST(KeldanMoves, EachCatalogCardStartsWhatItsPairStarts) {
    KeldanBattle b;
    b.Fight();
    // Returns the state and the ally that a move starts. One battle serves all cards, so each call
    // first forces the actor back to idle and clears summonDesc; otherwise a spell played after a
    // summon would seem to have the earlier ally.
    auto start = [&](s32 move) {
        EnterBtlKeldanState(b.k, BTL_KELDAN_STATE_IDLE);
        b.k->summonDesc = nullptr;
        b.Play(move);
        return std::make_pair(b.k->state, b.k->summonDesc.get());
    };
    for (u16 i = 170; i < 450; i++) {
        const CardDef& d = gCardDefs[i];
        SCOPED_TRACE(testing::Message() << "card " << i << " move " << d.move);
        // An item's move only has to lead to the item state. It has no pair sleight to be compared
        // with, so the loop goes on to the next card.
        if (d.flags & CARD_DEF_FLAG_ITEM) {
            EXPECT_EQ(start(s32(d.move)).first, u32(BTL_KELDAN_STATE_ITEM));
            continue;
        }
        const auto single = start(s32(d.move));
        // Checked first, because two moves that both start nothing would be equal in the next
        // comparison.
        EXPECT_NE(single.first, u32(BTL_KELDAN_STATE_IDLE));
        // The card's own move number and a pair built from its catalog number are two ways in, and
        // both must give the same state and ally.
        EXPECT_EQ(single, start(Pair(d.catalogNumber)));
        // An ally is set exactly for cards flagged as summon or friend, so a spell that brings one
        // fails as well as a summon that does not.
        EXPECT_EQ(single.second != nullptr, (d.flags & (CARD_DEF_FLAG_SUMMON | CARD_DEF_FLAG_FRIEND)) != 0);
    }
    b.End();
}

}  // namespace
