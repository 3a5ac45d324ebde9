// Attraction nodes: scoring, the choice of Bramble's next target, the call
// and the request channel, on a bare bear record.
#include <gtest/gtest.h>

#include <cstring>

#include "brm/brm_bramble.h"
#include "brm/brm_keldan.h"
#include "brm/brm_node.h"

namespace {

// Drives Bramble's decision code by hand, one call at a time: nodes are registered, scored against
// his position and picked, ChooseBrambleTarget turns the pick into an action, and a posted request
// or a touching player can interrupt him. The tests share the file's static records and the game's
// globals, so SetUp rebuilds that state before each test, while inside a test the later steps
// build on the earlier ones. Positions are fixed point with 256 units to a pixel, which PX
// applies: PX(1000) is 256000.
constexpr s32 PX(s32 v) { return v * 256; }

// Static, below 4 GiB: nodes link to each other and to their places by
// 32-bit pointers, and the bear keeps his target node so.
BrambleWork gBear;
BrmKeldanWork gKeldan;
BrmPos gSpots[8];
BrmNode gNodes[8];

// The members are aliases for the file's statics, so a new fixture object brings no fresh data;
// SetUp has to clear what the previous test left.
struct BrmNodeTest : ::testing::Test {
    BrambleWork* const bear = &gBear;
    BrmKeldanWork* const keldan = &gKeldan;
    BrmPos (&spots)[8] = gSpots;
    BrmNode (&nodes)[8] = gNodes;

    void SetUp() override {
        // The node list is reset before the node memory is zeroed, because nodes of the previous
        // test may still be linked.
        InitBrmNodes();
        memset(bear, 0, sizeof *bear);
        memset(keldan, 0, sizeof *keldan);
        memset(spots, 0, sizeof spots);
        memset(nodes, 0, sizeof nodes);
        memset(&gBrmState, 0, sizeof gBrmState);
        bear->pos = {PX(1000), PX(1000), 0, 0};
        bear->action = BRAMBLE_ACTION_IDLE;
        gBrmKeldanWork = keldan;
        keldan->state = BRM_KELDAN_STATE_WALK;
        gBrmActor = {};
        gBrmActor.pos = {PX(1010), PX(1000), 0, 0};
        gBrambleRequest = BRAMBLE_REQUEST_NONE;
    }
    void TearDown() override { gBrmKeldanWork = nullptr; }

    // Puts spot i at a pixel offset from where the bear is now and links node i to it, so two live
    // nodes need different indices. The order of the calls is the order of registration, which
    // decides ties.
    BrmNode* Node(int i, s32 dx, s32 dy, u16 weight) {
        spots[i] = {bear->pos.x + PX(dx), bear->pos.y + PX(dy), 0, 0};
        AddBrmNode(&nodes[i], weight, &spots[i]);
        return &nodes[i];
    }
    // Sets up the first frame of a call. Nothing in the test advances the timer afterwards, so
    // each further ChooseBrambleTarget sees another call beginning.
    void StartCall() {
        keldan->state = BRM_KELDAN_STATE_CALL;
        keldan->timer = 0;
    }
};

TEST_F(BrmNodeTest, Scores) {
    struct Case {
        const char* name;
        s32 dx, dy;
        u16 weight;
        u32 score;
    };
    // The rows fit weight divided by the squared distance in pixels: 8100 at 10 px gives 8100 /
    // 100 = 81. In range a smaller quotient is raised to 1, as with 100 / 40000, but weight 0
    // stays 0. On the spot, where the divisor would be zero, the score is weight times 256, so 5
    // gives 1280. Offsets of 121 and 81 add up to 202 and score 0 although 60000 / 21202 is above
    // 1; the rows adding up to 200 still score.
    const Case cases[] = {
        {"200 px across, level", 200, 0, 100, 1},
        {"200 px to the left, level", -200, 0, 100, 1},
        {"100 px on both axes", 100, 100, 30000, 1},
        {"121 across and 81 down", 121, 81, 60000, 0},
        {"on the spot", 0, 0, 5, 1280},
        {"weight 0 on the spot", 0, 0, 0, 0},
        {"weight 0 near", 10, 0, 0, 0},
        {"near and heavy", 10, 0, 8100, 81},
        {"the player's weight", 50, 30, 1, 1},
        {"weight 9 on the spot", 0, 0, 9, 2304},
    };
    for (const Case& c : cases) {
        BrmNode* n = Node(0, c.dx, c.dy, c.weight);
        EXPECT_EQ(GetBrmNodeScore(n, &bear->pos), c.score) << c.name;
        // The next row reuses node 0, so it leaves the list before its place and weight change.
        RemoveBrmNode(n);
    }
}

TEST_F(BrmNodeTest, BestScoreWinsAndTheFirstOfEquals) {
    EXPECT_EQ(FindBrambleTargetNode(&bear->pos), nullptr);
    Node(0, 300, 200, 9000);  // out of range
    Node(1, 0, 0, 0);         // attracts no more
    EXPECT_EQ(FindBrambleTargetNode(&bear->pos), nullptr);
    // 800 / 400 is 2 for both this node and the next, so registration order settles it. The later
    // node c has 300 / 100 = 3 and wins although it weighs less.
    BrmNode* a = Node(2, 20, 0, 800);  // 2
    BrmNode* b = Node(3, 0, 20, 800);  // 2, later
    EXPECT_EQ(FindBrambleTargetNode(&bear->pos), a);
    BrmNode* c = Node(4, 10, 0, 300);  // 3
    EXPECT_EQ(FindBrambleTargetNode(&bear->pos), c);
    RemoveBrmNode(c);
    RemoveBrmNode(a);
    EXPECT_EQ(FindBrambleTargetNode(&bear->pos), b);
    // Registering a node again moves it to the end, never links it twice.
    AddBrmNode(a, 800, &spots[2]);
    AddBrmNode(a, 800, &spots[2]);
    EXPECT_EQ(FindBrambleTargetNode(&bear->pos), b);
    RemoveBrmNode(b);
    EXPECT_EQ(FindBrambleTargetNode(&bear->pos), a);
    RemoveBrmNode(a);
    // Removing a node that is no longer linked must do no harm.
    RemoveBrmNode(a);
    EXPECT_EQ(FindBrambleTargetNode(&bear->pos), nullptr);
}

TEST_F(BrmNodeTest, NoNodeSitsDownWhereHeStands) {
    bear->targetX = 5;
    ChooseBrambleTarget(bear, nullptr);
    EXPECT_EQ(bear->action, BRAMBLE_ACTION_SIT_DOWN);
    EXPECT_EQ(bear->targetX, bear->pos.x);
    EXPECT_EQ(bear->targetY, bear->pos.y);
}

TEST_F(BrmNodeTest, LooksAtANewNodeBeforeWalkingToIt) {
    BrmNode* n = Node(0, 50, 0, 3600);
    bear->angle = 45;
    ChooseBrambleTarget(bear, n);
    EXPECT_EQ(bear->action, BRAMBLE_ACTION_LOOK);
    // Angles run clockwise from up in 256 steps, so right is 64 and straight down is 128.
    EXPECT_EQ(bear->lookTarget, 64);  // to his right
    EXPECT_EQ(bear->lookAngle, 45);
    EXPECT_EQ(bear->targetX, bear->pos.x);

    // At 60 the look counts as finished; the same call then takes the node as target and clears
    // the timer.
    bear->lookTimer = 60;
    ChooseBrambleTarget(bear, n);
    EXPECT_EQ(bear->action, BRAMBLE_ACTION_WALK);
    EXPECT_EQ(bear->targetNode, n);
    EXPECT_EQ(bear->lookTimer, 0);
    EXPECT_EQ(bear->targetX, spots[0].x);

    ChooseBrambleTarget(bear, n);  // the same node: walk on at once
    EXPECT_EQ(bear->action, BRAMBLE_ACTION_WALK);
}

TEST_F(BrmNodeTest, CallsDrawHimAndTheEleventhRepeatStopsHim) {
    AddBrmNode(&keldan->node, BRM_NODE_WEIGHT_PLAYER, &gBrmActor.pos);
    BrmNode* honey = Node(0, 30, 0, 8100);
    // Honey scores 8100 / 900 = 9 and is already his target, so he would walk on to it; the look
    // that follows comes from the call putting the player's node in its place.
    bear->targetNode = honey;

    StartCall();
    ChooseBrambleTarget(bear, honey);
    EXPECT_EQ(bear->callTimer, 89);                // started at 90, counted this frame
    EXPECT_EQ(bear->action, BRAMBLE_ACTION_LOOK);  // first looks at the player
    EXPECT_EQ(bear->callCount, 0);

    // Each pass is a new call made while the call timer still runs, so it counts as a repeat but
    // leaves his action alone.
    for (int call = 1; call <= 10; call++) {
        s32 before = bear->action;
        ChooseBrambleTarget(bear, honey);
        EXPECT_EQ(bear->callCount, call);
        EXPECT_EQ(bear->action, before) << "call " << call;
    }
    ChooseBrambleTarget(bear, honey);
    EXPECT_EQ(bear->action, BRAMBLE_ACTION_THINK_START);
    EXPECT_EQ(bear->callCount, 0);
    EXPECT_EQ(bear->callTimer, 0);

    // Between calls the timer runs down and the player stays the target.
    keldan->state = BRM_KELDAN_STATE_WALK;
    bear->callTimer = 5;
    // The player is already his target, so no look comes first, and the honey passed in is
    // overridden while the call timer runs.
    bear->targetNode = &keldan->node;
    ChooseBrambleTarget(bear, honey);
    EXPECT_EQ(bear->callTimer, 4);
    EXPECT_EQ(bear->action, BRAMBLE_ACTION_WALK);
    EXPECT_EQ(bear->targetX, gBrmActor.pos.x);
}

TEST_F(BrmNodeTest, RequestsSetTheirActions) {
    struct Case {
        u32 request;
        s32 action;
        u32 result;
    };
    // Planted in the action before each request, so a row that expects it shows the handler left
    // the action alone.
    const s32 kUnchanged = -1;
    // Among these rows the result is 0 for cancel alone: an empty channel still gives 1, and the
    // unknown number 99 falls back to the blocked action.
    const Case cases[] = {
        {BRAMBLE_REQUEST_NONE, kUnchanged, 1},
        {BRAMBLE_REQUEST_TRAP, BRAMBLE_ACTION_TRAP_FALL, 1},
        {BRAMBLE_REQUEST_TRAP_BALLOON, BRAMBLE_ACTION_BALLOON, 1},
        {BRAMBLE_REQUEST_HONEY, BRAMBLE_ACTION_SIT_FOR_HONEY, 1},
        {BRAMBLE_REQUEST_NUBBIN, BRAMBLE_ACTION_IDLE, 1},
        {BRAMBLE_REQUEST_BLOCKED, BRAMBLE_ACTION_BLOCKED, 1},
        {BRAMBLE_REQUEST_IDLE, BRAMBLE_ACTION_IDLE, 1},
        {BRAMBLE_REQUEST_STRIX_BALLOON, BRAMBLE_ACTION_STRIX_BALLOON, 1},
        {BRAMBLE_REQUEST_STUMP, BRAMBLE_ACTION_STUMP_CLIMB, 1},
        {BRAMBLE_REQUEST_HONEYCOMB, BRAMBLE_ACTION_LOOK_AT_HONEYCOMB, 1},
        {BRAMBLE_REQUEST_HONEYCOMB_DONE, BRAMBLE_ACTION_LOOK_AT_HONEYCOMB_DONE, 1},
        {BRAMBLE_REQUEST_WAGON, BRAMBLE_ACTION_WAGON_CLIMB, 1},
        {BRAMBLE_REQUEST_CANCEL, kUnchanged, 0},
        {99, BRAMBLE_ACTION_BLOCKED, 1},
    };
    for (const Case& c : cases) {
        bear->action = kUnchanged;
        PostBrambleRequest(c.request, PX(1100), PX(900));
        EXPECT_EQ(HandleBrambleRequest(bear), c.result) << "request " << c.request;
        EXPECT_EQ(bear->action, c.action) << "request " << c.request;
        EXPECT_EQ(gBrambleRequest, u32(BRAMBLE_REQUEST_NONE)) << "request " << c.request;
    }
}

TEST_F(BrmNodeTest, RequestsWithAPlace) {
    PostBrambleRequest(BRAMBLE_REQUEST_TRAP, PX(1100), PX(900));
    HandleBrambleRequest(bear);
    EXPECT_EQ(bear->pos.x, PX(1100));
    EXPECT_EQ(bear->pos.y, PX(900));

    bear->balloonTimer = 40;
    PostBrambleRequest(BRAMBLE_REQUEST_TRAP_BALLOON, PX(1200), PX(950));
    HandleBrambleRequest(bear);
    EXPECT_EQ(bear->pos.x, PX(1200));
    EXPECT_EQ(bear->balloonTimer, 0);
    // The trap left him at (1100, 900), so this move goes 100 right and 50 down. That is about
    // 116.6 degrees clockwise from up, and 116.6 * 256 / 360 = 82.9, rounded to 83.
    EXPECT_EQ(bear->angle, 83);

    bear->leavingWagon = 1;
    // Unlike the two requests above, this one turns him towards the place without moving him
    // there, so y stays at 950.
    PostBrambleRequest(BRAMBLE_REQUEST_WAGON, PX(1200), PX(1000));  // straight down
    HandleBrambleRequest(bear);
    EXPECT_EQ(bear->angle, 128);
    EXPECT_EQ(bear->pos.y, PX(950));
    EXPECT_EQ(bear->leavingWagon, 0);
}

TEST_F(BrmNodeTest, ThePlayerBlocksUnlessOnTheDeck) {
    // One bit stands for each collider type. The touch takes precedence over the request channel,
    // so the honey request must outlast the blocked answer.
    bear->collider.touchedTypes = 1u << COLLIDER_TYPE_PLAYER;
    PostBrambleRequest(BRAMBLE_REQUEST_HONEY, 0, 0);
    EXPECT_EQ(CheckBrambleInterrupts(bear), 1u);
    EXPECT_EQ(bear->action, BRAMBLE_ACTION_BLOCKED);
    EXPECT_EQ(gBrambleRequest, u32(BRAMBLE_REQUEST_HONEY));  // still pending

    s32 wx, wy;
    GetBrmWagonPos(&wx, &wy);
    gBrmActor.pos = {wx, wy, -8192, 0};  // 32 px up over the deck
    // The touch bit is still set, but over the deck it does not block, so the waiting honey
    // request is served now.
    EXPECT_EQ(CheckBrambleInterrupts(bear), 1u);
    EXPECT_EQ(bear->action, BRAMBLE_ACTION_SIT_FOR_HONEY);

    // One unit higher, 1/256 px, ends the exemption; z is negative upwards.
    gBrmActor.pos.z = -8193;
    EXPECT_EQ(CheckBrambleInterrupts(bear), 1u);
    EXPECT_EQ(bear->action, BRAMBLE_ACTION_BLOCKED);

    bear->collider.touchedTypes = 0;
    bear->action = BRAMBLE_ACTION_WALK;
    EXPECT_EQ(CheckBrambleInterrupts(bear), 0u);
    EXPECT_EQ(bear->action, BRAMBLE_ACTION_WALK);
}

}  // namespace
