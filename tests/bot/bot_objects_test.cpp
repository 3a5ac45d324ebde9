// The field objects' records: the strike lists, the stair and door notifiers.
#include "bot_fixture.h"

namespace {

using namespace PortBot;
using namespace BotFixture;

// A list asked for in frame N holds what was reported in frame N-1, in report order and in whole
// pixels: the 24th object, put at 230 << 8, reads back as x 230. The calls must keep this order,
// since the report made in 101 may show only when 102 asks, while 101 still gets the 24 of frame
// 100. The null checks at the end need stair and door records that start out empty.
TEST_F(BotTest, StrikeListsRollOverEachFrame) {
    std::vector<GameFldPos> objs;
    for (int i = 0; i < 26; i++) objs.push_back({(i * 10) << 8, 50 << 8, 3 << 8, 0});
    for (GameFldPos& o : objs) PortBotStrikeableAt(100, AsFld(&o));
    PortBotStrikeableAt(100, AsFld(&objs[0]));  // again: kept once
    int n = 0;
    const PortBotPoint* list = PortBotStrikeList(101, &n);
    EXPECT_EQ(n, 24) << "the 25th and 26th are dropped";
    EXPECT_EQ(list[23].x, 230);
    EXPECT_EQ(list[0].z, 3);
    PortBotStrikeList(100, &n);
    EXPECT_EQ(n, 0) << "the current frame's list is not read";
    GameFldPos late{7 << 8, 8 << 8, 0, 0};
    PortBotStrikeableAt(101, AsFld(&late));
    list = PortBotStrikeList(101, &n);
    EXPECT_EQ(n, 24) << "reports of this frame leave the previous list";
    list = PortBotStrikeList(102, &n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(list[0].x, 7);
    PortBotStrikeList(103, &n);
    EXPECT_EQ(n, 0) << "a frame without reports";
    PortBotStair(44, AsFld(&late));
    EXPECT_EQ(PortBotGetRecords()->stairForward, nullptr) << "only the stair at angle 45";
    PortBotDoor(4, AsFld(&late));
    for (FldPos* d : PortBotGetRecords()->doorPos) EXPECT_EQ(d, nullptr) << "sides above 3 are ignored";
}

}  // namespace
