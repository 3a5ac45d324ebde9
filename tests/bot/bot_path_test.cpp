// The cell search on ASCII rooms: its moves, climbs, falls and flights, the
// search spread over frames and its kept answers, and the detour order.
#include "bot_fixture.h"

namespace {

using namespace PortBot;
using namespace BotFixture;

// A move the player fell off (between two part-floors) is left out while
// the moves around it stay; through a body's cell when it is the only way.
// A kept answer holds only for the same moves left out.
TEST(BotNextCell, ABarredMoveIsLeftOut) {
    static PortBotGrid g;
    ForgetPaths();
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int sx, sy, gx, gy;
        uint16_t from, to;  // the barred move, cells by index
        int nx, ny;
    } cases[] = {
        {"round the barred move", {"...", "..."}, 0, 0, 2, 0, 0, 1, 1, 1},
        {"the rims' seam barred: past the body", {".@.", "rr."}, 0, 1, 2, 1, 3, 4, 1, 0},
    };
    for (const Case& c : cases) {
        MakeGrid(&g, c.rows);
        const uint16_t moves[1][2] = {{c.from, c.to}};
        PathRules barred;
        BarMoves(&barred, moves, 1);
        int nx = -1, ny = -1, jump = 0;
        EXPECT_EQ(NextCellKept(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump, nullptr, barred), 1) << c.name;
        EXPECT_EQ(nx, c.nx) << c.name;
        EXPECT_EQ(ny, c.ny) << c.name;
        EXPECT_EQ(NextCellKept(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump, nullptr, {}), 1) << c.name;
        EXPECT_EQ(nx * 10 + ny, c.to % g.cols * 10 + c.to / g.cols) << c.name << ": the move itself when not barred";
    }
    ForgetPaths();
}

// A walk off a floor into a wall cell falls down that column only when the
// wall's top is no higher than the floor (the face below a ledge); past the
// face of a higher block it is no way down (it was taken for a 48 px drop
// beside a 48 px rise).
TEST(BotNextCell, NoFallPastTheFaceOfAHigherBlock) {
    static PortBotGrid g;
    for (int wallTop : {48, 0, -4096}) {
        SCOPED_TRACE(wallTop);
        // Row 1: a floor at 48, then a wall column down to a floor at 96 in row 4.
        MakeGrid(&g, {"##", ".#", "##", "##", "#."});
        for (int i : {1, 3, 5, 7}) g.cells[i].z = wallTop;
        g.cells[2].z = 48;
        g.cells[9].z = 96;
        int nx = -1, ny = -1, jump = 0;
        const int found = NextCell(g, 0, 1, 1, 4, &nx, &ny, &jump, nullptr, {});
        if (wallTop == 0) {
            EXPECT_EQ(found, 0) << "a rise of 48 px is no drop";
        } else {
            EXPECT_EQ(found, 1);
            EXPECT_EQ(nx * 10 + ny, 14) << "a fall down the column";
        }
    }
}

// A pad's flight seen to land elsewhere than up its column is taken for
// every flight from that pad (any of its cells); one seen from another pad,
// or onto a floor no higher than the pad's, is not. A kept answer holds only
// for the same flights seen.
TEST(BotNextCell, APadsFlightLandsWhereOneWasSeenToLand) {
    static PortBotGrid g;
    ForgetPaths();
    // A pad (2-3, 3) below a raised floor along the top row, another at (0, 4).
    const std::vector<std::string> rows = {"66666", "#####", "#####", "..JJ.", "J...."};
    struct Case {
        const char* name;
        uint16_t from, to;  // the flight seen, cells by index
        int nx, ny;
    } cases[] = {
        {"up the pad's columns without one seen", 0, 0, 2, 0},
        {"where the flight from the pad's other cell landed", 3 * 5 + 2, 0, 0, 0},
        {"a flight from another pad", 4 * 5 + 0, 0, 2, 0},
        {"a landing no higher than the pad", 3 * 5 + 2, 3 * 5 + 0, 2, 0},
    };
    MakeGrid(&g, rows);
    for (const Case& c : cases) {
        const uint16_t flights[1][2] = {{c.from, c.to}};
        PathRules seen;
        SeePadFlights(&seen, flights, c.from ? 1 : 0);
        int nx = -1, ny = -1, jump = 0;
        EXPECT_EQ(NextCellKept(g, 3, 3, 4, 0, &nx, &ny, &jump, nullptr, seen), 1) << c.name;
        EXPECT_EQ(nx * 10 + ny, c.nx * 10 + c.ny) << c.name;
    }
    ForgetPaths();
}

// A frame's search spends at most its budget: a long way takes several
// frames (-1 meanwhile), then gives the whole search's answer; asked again
// with the same cells it is known at once.
TEST(BotNextCell, ASearchSpreadOverFrames) {
    static PortBotGrid g;
    std::vector<std::string> rows(40, std::string(40, '.'));
    MakeGrid(&g, rows);
    ForgetPaths();
    int nx = -1, ny = -1, jump = 0, steps = 0, frames = 1;
    int r = NextCellWithin(g, 0, 0, 39, 39, 100, &nx, &ny, &jump, &steps, {});
    for (; r < 0 && frames < 100; frames++) r = NextCellWithin(g, 0, 0, 39, 39, 100, &nx, &ny, &jump, &steps, {});
    EXPECT_EQ(r, 1);
    EXPECT_GT(frames, 5) << "the budget held";
    int wx = -1, wy = -1, wjump = 0, wsteps = 0;
    ASSERT_EQ(NextCell(g, 0, 0, 39, 39, &wx, &wy, &wjump, &wsteps, {}), 1);
    EXPECT_EQ(nx * 100 + ny, wx * 100 + wy);
    EXPECT_EQ(steps, wsteps);
    EXPECT_EQ(NextCellWithin(g, 0, 0, 39, 39, 1, &nx, &ny, &jump, &steps, {}), 1) << "known";
    // From the next cell the way found is followed while the new search runs.
    EXPECT_EQ(NextCellWithin(g, wx, wy, 39, 39, 1, &nx, &ny, &jump, &steps, {}), 1);
    EXPECT_EQ(steps, wsteps - 1);
    // Other cells: no way known, the search runs.
    g.cells[5].walkable = 0;
    EXPECT_EQ(NextCellWithin(g, wx, wy, 39, 39, 1, &nx, &ny, &jump, &steps, {}), -1);
    ForgetPaths();
}

// A whole search's kept answer holds only for the same ends, jump and
// cells: any of them changed is searched afresh.
TEST(BotNextCell, AKeptAnswerHoldsForTheSameEndsJumpAndCells) {
    static PortBotGrid g;
    ForgetPaths();
    MakeGrid(&g, {"55", "##", "##", "##", "##", ".."});  // a wall only a ledge climb takes
    int nx = -1, ny = -1, jump = 0, steps = 0;
    const PathRules ledge{kLedgeRise};
    ASSERT_EQ(NextCellKept(g, 0, 5, 0, 0, &nx, &ny, &jump, &steps, ledge), 1);
    EXPECT_EQ(nx * 100 + ny * 10 + jump, 1) << "up onto the wall top";
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(NextCellKept(g, 0, 5, 0, 0, &nx, &ny, &jump, nullptr, {}), 0) << "another jump";
    EXPECT_EQ(NextCellKept(g, 1, 5, 0, 0, &nx, &ny, &jump, nullptr, ledge), 1) << "another start";
    EXPECT_EQ(nx * 100 + ny * 10 + jump, 101);
    g.cells[0].walkable = g.cells[1].walkable = 0;
    EXPECT_EQ(NextCellKept(g, 0, 5, 0, 0, &nx, &ny, &jump, nullptr, ledge), 0) << "other cells: the wall top gone";
    g.cells[0].walkable = g.cells[1].walkable = 1;
    EXPECT_EQ(NextCellKept(g, 0, 5, 0, 0, &nx, &ny, &jump, nullptr, ledge), 1) << "as they were";
    ForgetPaths();
}

// The second character's jump climbs a 64 px wall the first one's does
// not, and a jump whose fall catches the ledge one of 80 px; a search kept
// for one jump is not the answer for the other.
TEST(BotNextCell, AHighJumpClimbsATallerWall) {
    static PortBotGrid g;
    ForgetPaths();
    const struct {
        const char* name;
        std::vector<std::string> rows;
        int rise, path;
    } cases[] = {
        {"the first character's jump: no way up 64 px", {"66", "##", "##", "##", ".."}, 0, 0},
        {"the high jump: up 64 px", {"66", "##", "##", "##", ".."}, kHighJumpRise, 1},
        {"the high jump still lands as many rows up as it rises", {"66", "##", ".."}, kHighJumpRise, 0},
        {"the high jump: no way up 80 px", {"55", "##", "##", "##", "##", ".."}, kHighJumpRise, 0},
        {"a ledge caught in a jump's fall: up 80 px", {"55", "##", "##", "##", "##", ".."}, kLedgeRise, 1},
    };
    for (const auto& c : cases) {
        MakeGrid(&g, c.rows);
        const PathRules rules{c.rise};
        int nx = -1, ny = -1, jump = 0, r = -1;
        for (int frames = 0; r < 0 && frames < 10; frames++)
            r = NextCellWithin(g, 0, int(c.rows.size()) - 1, 0, 0, kSearchBudget, &nx, &ny, &jump, nullptr, rules);
        EXPECT_EQ(r, c.path) << c.name;
        if (r > 0) {
            EXPECT_EQ(nx * 100 + ny * 10 + jump, 1) << c.name << ": a jump onto the wall top";
        }
    }
    MakeGrid(&g, cases[0].rows);
    int nx = -1, ny = -1, jump = 0;
    EXPECT_EQ(NextCell(g, 0, 4, 0, 0, &nx, &ny, &jump, nullptr, {}), 0) << "without rules: the first character's jump";
    ForgetPaths();
}

TEST(BotNextCell, AsciiRooms) {
    static PortBotGrid g;
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int sx, sy, gx, gy;
        int path, nx, ny, jump;
    } cases[] = {
        {"a straight floor", {"......"}, 0, 0, 5, 0, 1, 1, 0, 0},
        {"from a cell a gimmick stands on, by its own moves",
         {"..###", ".#o..", ".#...", ".#...", "....."},
         2,
         1,
         0,
         4,
         1,
         2,
         2,
         0},
        {"the first path found in move order", {"....", "....", "...."}, 0, 0, 3, 2, 1, 1, 0, 0},
        {"no corner cutting past a wall", {".#..", "....", "...."}, 0, 0, 3, 2, 1, 0, 1, 0},
        {"around a wall", {"..#..", "..#..", "....."}, 0, 0, 4, 0, 1, 0, 1, 0},
        {"corners are not cut", {"..#..", "..#..", "....."}, 1, 1, 4, 1, 1, 1, 2, 0},
        {"walled off", {"..#..", "..#..", "..#.."}, 0, 0, 4, 0, 0, -1, -1, 0},
        {"no climb of 16 without stairs", {"..22"}, 0, 0, 3, 0, 0, -1, -1, 0},
        {"a climb of 8 is too much too", {"..11"}, 0, 0, 3, 0, 0, -1, -1, 0},
        {"down from a ledge is a walk", {"22.."}, 0, 0, 3, 0, 1, 1, 0, 0},
        {"up by stairs, no jump", {".S11"}, 0, 0, 3, 0, 1, 1, 0, 0},
        {"up from a jump pad: jump", {"J222"}, 0, 0, 3, 0, 1, 1, 0, 1},
        {"a wall's stairs are climbed from below the base", {"66#", "#s#", "#s#", "..."}, 1, 3, 0, 0, 1, 1, 2, 0},
        {"up the stairs", {"66#", "#s#", "#s#", "..."}, 1, 2, 0, 0, 1, 1, 1, 0},
        {"stairs are not entered sideways", {"66##", "#s##", "#s..", "####"}, 2, 2, 0, 0, 0, -1, -1, 0},
        {"a ledge is walked off onto the floor below", {"....", "####", "LLLL"}, 1, 0, 1, 2, 1, 1, 2, 0},
        {"a fall lands as many rows down as it drops",
         {"....", "####", "####", "####", "####", "LLLL"},
         1,
         0,
         1,
         5,
         0,
         -1,
         -1,
         0},
        {"a fall passes the low floor's cells under the ledge", {"..", "##", "DD", "DD", "DD"}, 0, 0, 1, 4, 1, 0, 4, 0},
        {"off an edge cell's side no fall onto an edge cell", {"e###", "####", "#EEE"}, 0, 0, 3, 2, 0, -1, -1, 0},
        {"off an edge cell's side a fall onto a whole floor", {"e###", "####", "#LLL"}, 0, 0, 3, 2, 1, 1, 2, 0},
        {"off a whole floor's side a fall onto an edge cell", {".###", "####", "#EEE"}, 0, 0, 3, 2, 1, 1, 2, 0},
        {"down off an edge cell onto an edge cell", {"e###", "####", "EEEE"}, 0, 0, 3, 2, 1, 0, 2, 0},
        {"a jump pad flies up its column", {"22", "##", "##", "J."}, 0, 3, 0, 0, 1, 0, 0, 1},
        {"no flight without a pad", {"66", "##", "##", ".."}, 0, 3, 0, 0, 0, -1, -1, 0},
        {"a pad's right cell flies to the wall top over its left column",
         {"#6", "##", "2#", "##", "JJ"},
         1,
         4,
         0,
         2,
         1,
         0,
         2,
         1},
        {"a pad flies onto the higher platform's pad on the wall top",
         {"#6", "##", "K#", "##", "JJ"},
         0,
         4,
         0,
         2,
         1,
         0,
         2,
         1},
        {"no flight past that wall top to a floor higher up", {"#6", "##", "2#", "##", "JJ"}, 1, 4, 1, 0, 0, -1, -1, 0},
        {"a jump up a 48 px wall", {"33", "##", "##", ".."}, 0, 3, 0, 0, 1, 0, 0, 1},
        {"a jump lands as many rows up as it rises",
         {"33", "##", "##", "##", "##", "##", ".."},
         0,
         6,
         0,
         0,
         0,
         -1,
         -1,
         0},
        {"no jump down the screen", {"..", "##", "##", "33"}, 0, 0, 0, 3, 0, -1, -1, 0},
        {"around a gimmick", {"...", ".o.", "..."}, 0, 1, 2, 1, 1, 0, 2, 0},
        {"through a gimmick when there is no way round", {"#.#", ".o.", "#.#"}, 0, 1, 2, 1, 1, 1, 1, 0},
        {"around a platform's edge cell", {"...", ".e.", "..."}, 0, 1, 2, 1, 1, 0, 2, 0},
        {"through an edge cell when there is no way round", {"#.#", ".e.", "#.#"}, 0, 1, 2, 1, 1, 1, 1, 0},
        {"out of a gimmick's own cell round its body",
         {"........", ".oooooo.", ".oooo@o.", ".oooooo.", "........"},
         5,
         2,
         7,
         2,
         1,
         5,
         1,
         0},
        {"round a body through the gimmicks' cells", {".ooo.", ".o@o.", ".ooo."}, 0, 1, 4, 1, 1, 1, 2, 0},
        {"through a body when there is no way round", {"#####", "..@..", "#####"}, 0, 1, 4, 1, 1, 1, 1, 0},
        {"never through a cell a body covers whole", {"#####", "..%..", "#####"}, 0, 1, 4, 1, 0, -1, -1, 0},
        {"round a body's whole cell through the part of one it leaves free",
         {"#####", "..@..", "..%..", "#####"},
         0,
         2,
         4,
         2,
         1,
         1,
         1,
         0},
        {"a rim over a drop is dearer than the floor beside it", {"....", "rrrr"}, 0, 1, 3, 1, 1, 1, 0, 0},
        {"a short rim beats a way round longer by more than its cost",
         {"r.....", "r####.", "r####.", "r####.", "r....."},
         0,
         0,
         0,
         4,
         1,
         0,
         1,
         0},
        {"a rim is walked when it is the only way", {"rrrr"}, 0, 0, 3, 0, 1, 1, 0, 0},
        {"the rim that tops stairs is no dearer", {"....", "RRRR"}, 0, 1, 3, 1, 1, 1, 1, 0},
        {"start next to the goal: the start", {"...."}, 1, 0, 2, 0, 1, 1, 0, 0},
        {"start on the goal", {"...."}, 1, 0, 1, 0, 1, 1, 0, 0},
        {"start off the floor: first of its neighbours", {"#..", "##.", "..."}, 0, 1, 2, 2, 1, 2, 0, 0},
        {"start off the floor, none near", {"###.", "###.", "###."}, 0, 1, 3, 1, 0, -1, -1, 0},
        {"start outside the grid", {"...", "..."}, 5, 0, 0, 0, 0, -1, -1, 0},
        {"start just outside, floor beside", {"...", "..."}, 3, 0, 0, 0, 1, 1, 0, 0},
        {"goal outside the grid", {"...", "..."}, 0, 0, 9, 9, 0, -1, -1, 0},
    };
    for (const Case& c : cases) {
        MakeGrid(&g, c.rows);
        int nx = -1, ny = -1, jump = 0;
        EXPECT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump, nullptr, {}), c.path) << c.name;
        if (!c.path) continue;
        EXPECT_EQ(nx, c.nx) << c.name;
        EXPECT_EQ(ny, c.ny) << c.name;
        EXPECT_EQ(jump, c.jump) << c.name;
    }
}

// A leap lands on no floor a body covers whole: not the top of a wall
// jumped up, nor the floor below a ledge walked off.
TEST(BotNextCell, NoLeapLandsOnAFloorABodyCoversWhole) {
    static PortBotGrid g;
    const struct {
        const char* name;
        std::vector<std::string> rows;
        int sx, sy, gx, gy;
    } cases[] = {
        {"a jump up a wall", {"33", "##", "##", ".."}, 0, 3, 0, 0},
        {"a fall off a ledge", {"..", "##", "LL", "##"}, 0, 0, 0, 2},
    };
    for (const auto& c : cases) {
        MakeGrid(&g, c.rows);
        int nx = -1, ny = -1, jump = 0;
        ASSERT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump, nullptr, {}), 1)
            << c.name << ": a leap without the body";
        for (int x = 0; x < 2; x++) g.cells[c.gy * g.cols + x].flags |= PORT_BOT_CELL_COVERED;
        EXPECT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump, nullptr, {}), 0) << c.name;
    }
}

// Once asked, no leap lands on a cell a body stands on while bodies are
// walked round (a search begun there would take another pass, whose way
// can lead straight back to the leap); the walk round is taken instead, and
// the pass through bodies still leaps when there is no other way. Unasked,
// the leap is taken; a kept answer holds only for the rules it was found by.
TEST(BotNextCell, AskedNoLeapLandsOnABodysCellWhileBodiesAreWalkedRound) {
    static PortBotGrid g;
    const PathRules asked{.landOffBodies = true};
    const struct {
        const char* name;
        std::vector<std::string> rows;
        int sx, sy, gx, gy, bx, by;  // start, goal, the body's cell
        int nx, ny;                  // the first move with the body there
    } cases[] = {
        // The ledge's fall lands on the body's cell; the long way round
        // walks down the right-hand column.
        {"a fall, with a way round", {".....", "#RRR.", "####.", "LLLL."}, 0, 0, 2, 3, 0, 3, 1, 0},
        {"a fall, the only way", {".....", "#RRR#", "#####", "LLLL."}, 0, 0, 2, 3, 0, 3, 0, 3},
        {"a pad's flight, the only way", {"6#", "##", "##", "J."}, 0, 3, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        MakeGrid(&g, c.rows);
        for (int i = 0; i < g.cols * g.rows; i++)
            if (c.rows[size_t(i / g.cols)][size_t(i % g.cols)] == 'R') g.cells[i] = {-32, 0, 0};  // no fall past it
        int nx = -1, ny = -1, jump = 0;
        ASSERT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump, nullptr, {}), 1) << c.name;
        EXPECT_EQ(nx * 100 + ny, c.bx * 100 + c.by) << c.name << ": the leap without the body";
        g.cells[c.by * g.cols + c.bx].flags |= PORT_BOT_CELL_OBJECT | PORT_BOT_CELL_SOLID;
        ASSERT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump, nullptr, {}), 1) << c.name;
        EXPECT_EQ(nx * 100 + ny, c.bx * 100 + c.by) << c.name << ": unasked";
        ASSERT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump, nullptr, asked), 1) << c.name;
        EXPECT_EQ(nx * 100 + ny, c.nx * 100 + c.ny) << c.name;
        ForgetPaths();
        ASSERT_EQ(NextCellKept(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump, nullptr, {}), 1) << c.name;
        EXPECT_EQ(nx * 100 + ny, c.bx * 100 + c.by) << c.name << ": kept, unasked";
        ASSERT_EQ(NextCellKept(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump, nullptr, asked), 1) << c.name;
        EXPECT_EQ(nx * 100 + ny, c.nx * 100 + c.ny) << c.name << ": kept, asked";
    }
    ForgetPaths();
}

// A generated room, by floor height (a-p, 16 px apart; a capital is a jump
// pad at that height, 's' a stair cell of a wall): the door's floor (f, top
// right) is reached from the lowest floor (p) only by climbing two flights of
// stairs, the pad's flight up to the top floor (a) and a fall down onto it.
TEST(BotNextCell, StairsPadAndFallThroughARoom) {
    static PortBotGrid g;
    const std::vector<std::string> rows = {
        "###########aa###########", "##########aaaa##########", "#########aaaaaa#########", "############aa##########",
        "########################", "#################f######", "################fffff###", "###############fffffff##",
        "##########ff##F###fffff#", "###########ffFF####fffff", "###########sff#######ff#", "###########s############",
        "###########s############", "########kk#s####kk######", "#######kkkks###kk#######", "####kkkkkkkk##kk########",
        "###kkkkkk##kkkks########", "#kkkkkkk####kk#s########", "kkkkkkk########s########", "#kkk###########s#ppp####",
        "##k############sppppp###", "#########pp####ppppppp##", "########pppp##ppppppp###", "#######ppppppppppppp####",
        "####ppppppppppppppp#####", "###ppppppppppppppp######", "####ppppppppppppp#######", "#####ppppppppppp########",
        "######ppppppppp#########", "#######ppppppp##########"};
    g.cols = int(rows[0].size());
    g.rows = int(rows.size());
    for (int y = 0; y < g.rows; y++)
        for (int x = 0; x < g.cols; x++) {
            const char ch = rows[size_t(y)][size_t(x)];
            PortBotCell& c = g.cells[y * g.cols + x];
            c = {0, 0, 0};
            if (ch >= 'a' && ch <= 'p' && ch != 's') c = {(ch - 'a') * 16, 0, 1};
            if (ch >= 'A' && ch <= 'P') c = {(ch - 'A') * 16, PORT_BOT_CELL_JUMP_PAD, 1};
            if (ch == 's') c.flags = PORT_BOT_CELL_STAIRS;
        }
    // Follow the first steps from the lowest floor to the door (22, 10).
    int x = 20, y = 20, climbs = 0, jumps = 0, falls = 0, steps = 0;
    for (; steps < 80 && (x < 21 || y > 10); steps++) {
        int nx, ny, jump;
        ASSERT_EQ(NextCell(g, x, y, 22, 10, &nx, &ny, &jump, nullptr, {}), 1) << "from " << x << "," << y;
        const PortBotCell& from = g.cells[y * g.cols + x];
        const PortBotCell& to = g.cells[ny * g.cols + nx];
        if (!to.walkable) climbs++;
        if (jump) {
            jumps++;
            EXPECT_TRUE(from.flags & PORT_BOT_CELL_JUMP_PAD);
            EXPECT_EQ(to.z, 0) << "the pad flies to the top floor";
        }
        if (from.walkable && to.walkable && to.z > from.z + 4) {
            falls++;
            EXPECT_EQ(to.z - from.z, 80) << "from the top floor down onto the door's";
        }
        x = nx, y = ny;
    }
    EXPECT_GE(climbs, 8) << "both flights";
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(falls, 1);
    EXPECT_EQ(g.cells[y * g.cols + x].z, 80);
}

TEST(BotNextCell, RoomSizes) {
    static PortBotGrid g;
    int nx, ny, jump;
    g.cols = 0, g.rows = 64;
    EXPECT_EQ(NextCell(g, 0, 0, 1, 0, &nx, &ny, &jump, nullptr, {}), 0) << "no columns";
    // The largest room searched (96 x 64 = 6144 cells), a corridor along its top row.
    g.cols = 96, g.rows = 64;
    for (int i = 0; i < g.cols * g.rows; i++) g.cells[i] = {0, 0, uint8_t(i < g.cols)};
    EXPECT_EQ(NextCell(g, 0, 0, 95, 0, &nx, &ny, &jump, nullptr, {}), 1);
    EXPECT_EQ(nx, 1);
    g.cols = 97;  // 6208 cells
    EXPECT_EQ(NextCell(g, 0, 0, 95, 0, &nx, &ny, &jump, nullptr, {}), 0) << "too many cells";
}

TEST(BotDetour, ExchangeSortOrder) {
    struct Case {
        int dx, dy;
        int order[8];
    } cases[] = {
        // Ties keep the order the exchanges leave, not the numbering.
        {100, 0, {0, 1, 7, 6, 2, 3, 5, 4}},
        {0, 50, {2, 1, 3, 0, 4, 5, 7, 6}},
        {-30, -30, {5, 6, 4, 7, 3, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        int order[8];
        DetourOrder(c.dx, c.dy, order);
        for (int i = 0; i < 8; i++) EXPECT_EQ(order[i], c.order[i]) << c.dx << "," << c.dy << " place " << i;
    }
    EXPECT_EQ(DetourKeys(1), RIGHT | DOWN);
    EXPECT_EQ(DetourKeys(5), LEFT | UP);
}

}  // namespace
