// World inspect and world warp through the main loop on a cartridge with the
// tower's art: the walk between boxes, the list and tower built from the
// floors, the detail panel and the ways out; the floors reached for a warp.
#include <string>
#include <vector>

#include "../debug/debug_modes_fixture.h"
#include "bg.h"
#include "btl_recorders.h"
#include "engine_regs.h"
#include "game_state.h"
#include "heap.h"
#include "map/map_floor.h"
#include "menu/world_tower.h"
#include "msg/text.h"
#include "world_descriptions.h"
#include "box_art.h"
#include "world_cart.h"

namespace {

// ---- The walk ----

std::vector<s16> sHolders;
// The walk takes a plain function for its test, so the boxes it may stop on are passed through
// sHolders, which must be filled before each walk.
bool Holds(s16 p) {
    for (s16 h : sHolders)
        if (h == p) return true;
    return false;
}

TEST(WorldTowerWalk, StartTimesDirectionToEnd) {
    enum { U = WORLD_TOWER_UP, D = WORLD_TOWER_DOWN, L = WORLD_TOWER_LEFT, R = WORLD_TOWER_RIGHT };
    const std::vector<s16> all12 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<s16> all13 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    struct Case {
        const char* what;
        bool warp;
        std::vector<s16> holders;
        s16 start;
        u32 dir;
        s16 end;
    } cases[] = {
        {"neighbour up", false, all12, 0, U, 7},
        {"row wraps right to left", false, all12, 3, L, 0},
        {"skips two empty boxes", false, {0, 2}, 0, L, 2},
        {"no other box on the way: back at the start", false, {0, 5}, 0, U, 0},
        {"alone", false, {4}, 4, R, 4},
        {"first four floors: down leads up the tower and back", false, {0, 1, 2, 3}, 3, D, 3},
        {"warp: floor 11 up to 12", true, all13, 11, U, 12},
        {"warp: 12 links to itself sideways", true, all13, 12, L, 12},
        {"warp: 12 down to 11", true, all13, 12, D, 11},
        {"warp: floors 0-3, 3 down skips 12, 11, 4", true, {0, 1, 2, 3}, 3, D, 3},
        {"warp: floors 0-3, 3 left wraps to 0", true, {0, 1, 2, 3}, 3, L, 0},
        {"warp: only floor 0", true, {0}, 0, U, 0},
    };
    // The two screens have their own link tables and sizes, 12 boxes for inspect and 13 for warp,
    // so the table and its count have to be chosen together.
    for (const Case& c : cases) {
        sHolders = c.holders;
        const WorldinspectNav* navs = c.warp ? sWarpIcons : sWorldinspectNavs;
        const u32 n = c.warp ? WORLD_WARP_FLOORS : WORLD_INSPECT_POSITIONS;
        EXPECT_EQ(WorldTowerWalk(navs, n, c.start, c.dir, Holds), c.end) << c.what;
    }
}

// Tries the inspect table with all 4096 sets of holders, and the warp table with every seventh of
// its 8192 sets to keep the run short. The start need not be a holder itself. With the empty set
// the walk can only end where it began, which also shows that it does not circle for ever.
TEST(WorldTowerWalk, EveryStartAndDirectionEndsOnAHolderOrTheStart) {
    for (int warp = 0; warp < 2; warp++) {
        const WorldinspectNav* navs = warp ? sWarpIcons : sWorldinspectNavs;
        const u32 n = warp ? WORLD_WARP_FLOORS : WORLD_INSPECT_POSITIONS;
        for (u32 mask = 0; mask < (1u << n); mask += warp ? 7 : 1) {
            sHolders.clear();
            // Bit p of the mask puts box p among the holders: mask 5 gives boxes 0 and 2.
            for (u32 p = 0; p < n; p++)
                if (mask >> p & 1) sHolders.push_back(s16(p));
            for (s16 start = 0; start < s16(n); start++)
                for (u32 dir = 0; dir < 4; dir++) {
                    const s16 end = WorldTowerWalk(navs, n, start, dir, Holds);
                    ASSERT_TRUE(end == start || Holds(end)) << warp << " mask " << mask << " start " << start;
                }
        }
    }
}

TEST(WorldTowerTilemap, BlocksKeepTheirTilesAndStayInside) {
    static u16 map[WORLD_TOWER_COLUMNS * WORLD_TOWER_ROWS];
    static u16 src[WORLD_TOWER_COLUMNS * WORLD_TOWER_ROWS];
    // Fills all 32 x 20 cells. A map entry has its tile in the low 10 bits, the flips in bits 10
    // and 11 and the palette bank in the top four, so the map starts in bank 5 with each cell's
    // own index as its tile, and the source in bank 0 with both flips set.
    for (u32 i = 0; i < 640; i++) map[i] = u16(0x5000 | i), src[i] = u16(0x0C00 | (i & 0x3FF));
    // A 2 x 2 block at column 31, row 19 has only its first cell on the map. That cell is index
    // 639, the last of the array, so the other three must be dropped. Its bank goes from 5 to 3
    // and its tile stays.
    WorldInspectSetTilemapRectPalette(3, 2, 2, map, 31, 19);  // one cell inside
    EXPECT_EQ(map[19 * 32 + 31], u16(0x3000 | (19 * 32 + 31)));
    // Copies two cells from column 4 of the source, flips and bank included. Cell 2 keeps its old
    // entry, which shows that the copy ends at its width.
    WorldWarpCopyTilemapRect(2, 1, src, 4, 0, map, 0, 0);
    EXPECT_EQ(map[0], src[4]);
    EXPECT_EQ(map[1], src[5]);
    EXPECT_EQ(map[2], u16(0x5002));
    // Cell 40 is column 8 of row 1, the corner both copies below aim at.
    const u16 before = map[40];
    WorldInspectCopyTilemapRect(0, 5, src, 0, 0, map, 8, 1);
    WorldInspectCopyTilemapRect(5, -1, src, 0, 0, map, 8, 1);
    EXPECT_EQ(map[40], before) << "a block under 1 wide or high copies nothing";
}

// Ids do not follow the world number: world 3 has id 6, and world 12 has 11 or 13 depending on the
// flag. World 0 has no description and gives -1. The bits have an order of their own too, with
// world 11 on bit 11 and world 13 on bit 10, so masks are built with WorldBit and not by shifting
// the world number.
TEST(WorldDescriptions, IdsByWorldAndStory) {
    EXPECT_EQ(WorldDescId(1, false), 0);
    EXPECT_EQ(WorldDescId(3, false), 6);
    EXPECT_EQ(WorldDescId(12, false), 11);
    EXPECT_EQ(WorldDescId(12, true), 13);
    EXPECT_EQ(WorldDescId(13, true), 12);
    EXPECT_EQ(WorldDescId(0, false), -1);
    EXPECT_EQ(WorldBit(11), 0x800);
    EXPECT_EQ(WorldBit(13), 0x400);
}

// Descriptions break their lines with the text encoding's break code, which
// the panel's text slots start a new row at, and every line ends on the screen
// from the panel's x 97.
TEST(WorldDescriptions, LinesBreakAtTheBreakCodeAndFitBesideThePanel) {
    for (u32 id = 0; id < WORLD_DESCRIPTION_COUNT; id++)
        for (const char* text : gWorldDescriptions[id].strings) {
            SCOPED_TRACE(text);
            const std::string s = text;
            EXPECT_EQ(s.find('\n'), std::string::npos) << "a newline is no break";
            EXPECT_NE(s.find(char(TEXT_LINE_BREAK)), std::string::npos);
            size_t start = 0;
            for (;;) {
                const size_t end = s.find(char(TEXT_LINE_BREAK), start);
                // When no break is left, end is npos and substr takes the rest of the text, so the
                // last line is measured too.
                const std::string line = s.substr(start, end == std::string::npos ? end : end - start);
                // The screen is 240 pixels wide, which leaves a line at most 143 pixels from x 97.
                EXPECT_LE(97 + GetMsgTextWidth(reinterpret_cast<const u8*>(line.c_str())), 240) << line;
                if (end == std::string::npos) break;
                // Steps over the break code itself, so that it is not measured as part of the next
                // line.
                start = end + 1;
            }
        }
}

// ---- The screens ----

struct WorldScreenTest : DebugModesTest {
    SyntheticCart cart;

    void SetUp() override {
        DebugModesTest::SetUp();
        PutWorldTowerArt(cart);
        cart.LoadIntoRom();
        Boot(nullptr);
        ResetGameState();
    }
    // Fills floors from 0 upwards and leaves those past the list as they were, so a test that
    // reuses the state resets it first. It also clears the worlds still to choose, so
    // availableWorlds has to be set after this call.
    void Floors(std::initializer_list<u8> worlds) {
        u32 i = 0;
        for (u8 w : worlds) gGameState.floors[i++].world = w;
        gGameState.availableWorlds = 0;
    }
    // Rows are 32 entries apart. Callers shift the entry right by 12 for its palette bank or mask
    // it with 0x3FF for its tile.
    u16 MapAt(const u16* map, s32 x, s32 y) { return map[y * 32 + x]; }
    u8 GlyphByte(u32 offset) { return GetBgCharBase(0)[offset]; }
    // The byte expected in the test glyphs of a name entry, the same value in both halves: entry 0
    // gives 0x11 and entry 13 gives 0x77. The pattern repeats every 7 entries, so entries 7 apart
    // cannot be told from each other.
    static u8 GlyphInk(u32 entry) { return u8(0x11 * (entry % 7 + 1)); }
};

struct WorldInspectTest : WorldScreenTest {
    // Returns a view by value, so call it again after each frame or key press instead of keeping
    // an old one.
    WorldInspectView V() { return GetWorldInspectView(); }
    void Open() {
        SwitchTo(&gModeWorldinspect);
        // The limit of 60 frames keeps a screen that never reaches its select state from hanging
        // the test.
        for (int i = 0; i < 60 && V().state != WORLD_INSPECT_STATE_SELECT; i++) Frame();
        // A failed ASSERT in a helper leaves only the helper; the test that called it carries on.
        ASSERT_EQ(V().state, WORLD_INSPECT_STATE_SELECT);
    }
};

TEST_F(WorldInspectTest, FirstFloorWithThreeWorldsStillToChoose) {
    Floors({5});
    // Set after Floors, which clears it. The list then holds the world on floor 0 first, followed
    // by the chosen worlds in rising order at positions 1 to 3.
    gGameState.availableWorlds = WorldBit(2) | WorldBit(7) | WorldBit(13);
    gGameState.floor = 0;
    Open();
    const std::vector<s16> worlds(V().worlds, V().worlds + WORLD_INSPECT_POSITIONS);
    EXPECT_EQ(worlds, (std::vector<s16>{5, 2, 7, 13, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(V().floorCount, 1);
    EXPECT_EQ(V().iconsLoaded, 0xFu);
    const u16* map = V().tilemap;
    ASSERT_NE(map, nullptr);
    // The floor box in the current floor's bank; the other three keep the plain one, unconnected.
    EXPECT_EQ(MapAt(map, 22 + 3, 14 + 1) >> 12, 3);
    // The palette bank tells the kinds of box apart: 1 for a world not on a floor, 2 for a floor
    // and 3 for the current floor.
    for (s16 p : {1, 2, 3}) EXPECT_EQ(MapAt(map, sWorldinspectNavs[p].x + 3, sWorldinspectNavs[p].y + 1) >> 12, 1) << p;
    EXPECT_EQ(MapAt(map, 21, 16) & 0x3FF, int(WORLD_TILE_BOX) + BOX_EDGE_LEFT) << "box 1's edge, no connector";
    EXPECT_EQ(MapAt(map, 22 + 1, 14) & 0x3FF, WORLD_TILE_LABEL) << "floor label";
    EXPECT_NE(MapAt(map, 15 + 1, 14) & 0x3FF, WORLD_TILE_LABEL) << "no label on a box off the floors";
    EXPECT_EQ(GlyphByte(32), GlyphInk(0));
    SoundRecorder sounds;
    // The bottom row runs 0, 1, 2, 3 to the left and wraps, so four presses come back to 0 with
    // one move sound each.
    Press({DPAD_LEFT, DPAD_LEFT, DPAD_LEFT, DPAD_LEFT});
    EXPECT_EQ(V().cursor, 0) << "round the row back to the floor";
    EXPECT_EQ(sounds.songs, (std::vector<u16>{101, 101, 101, 101}));
    Press({DPAD_LEFT});
    EXPECT_EQ(V().cursor, 1);
    EXPECT_EQ(GlyphByte(32), GlyphInk(13)) << "a world off the floors shows the 14th entry";
    EXPECT_GT(V().nameCount, 0);
}

TEST_F(WorldInspectTest, TowerOfFloorsAndTheBadWorldRefused) {
    // World 0 on floor 4 ends the tower at four floors, yet floor 5 is still checked and its world
    // 20 is refused with a log line.
    Floors({1, 2, 3, 4, 0, 20});
    gGameState.floor = 2;
    // Capture starts before the screen opens, because the refusal is logged while the list is
    // built.
    testing::internal::CaptureStderr();
    Open();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("worldinspect: floor 5 world 20 refused"), std::string::npos) << log;
    EXPECT_EQ(V().floorCount, 4);
    const u16* map = V().tilemap;
    // Column 21 lies between box 1 at x 15 and box 0 at x 22, and column 7 between box 3 at x 1
    // and box 2 at x 8. Where two floors are joined, the box edge there is replaced by fill.
    EXPECT_EQ(MapAt(map, 21, 16) & 0x3FF, int(WORLD_TILE_BOX) + BOX_FILL) << "connector 0-1";
    EXPECT_EQ(MapAt(map, 7, 16) & 0x3FF, int(WORLD_TILE_BOX) + BOX_FILL) << "connector 2-3";
    EXPECT_EQ(MapAt(map, 0, 12), 0) << "no connector past the last floor";
    EXPECT_EQ(MapAt(map, 8 + 3, 14 + 1) >> 12, 3) << "current floor";
    for (s16 p : {0, 1, 3}) EXPECT_EQ(MapAt(map, sWorldinspectNavs[p].x + 3, sWorldinspectNavs[p].y + 1) >> 12, 2) << p;
    EXPECT_EQ(MapAt(map, 1 + 3, 10 + 1), 0) << "no box without a world";
}

TEST_F(WorldInspectTest, DirectionsWithNoOtherWorldAreSilent) {
    Floors({6});
    Open();
    // Made after opening, so only the key presses can add songs. Each walk ends on its own start,
    // which must not count as a move.
    SoundRecorder sounds;
    Press({DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT});
    EXPECT_EQ(V().cursor, 0);
    EXPECT_TRUE(sounds.songs.empty());
}

TEST_F(WorldInspectTest, PanelFreesTheTwoIconsUnderIt) {
    struct Case {
        s8 floor;
        bool second;
        u32 freed;
        s16 desc;
    } cases[] = {
        {0, false, 1u << 10 | 1u << 11, 0}, {11, false, 1u << 4 | 1u << 5, 11}, {11, true, 1u << 4 | 1u << 5, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        // Clears the flag left by an earlier case, so it has to come before the flag is set.
        ResetGameState();
        if (c.second) gGameState.flags |= GAME_FLAG_DORRAN;
        Floors({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        gGameState.floor = c.floor;
        Open();
        EXPECT_EQ(V().iconsLoaded, 0xFFFu);
        SoundRecorder sounds;
        Press({A_BUTTON});
        EXPECT_TRUE(V().detailOpen);
        EXPECT_EQ(V().iconsLoaded, 0xFFFu & ~c.freed);
        EXPECT_EQ(V().descId, c.desc);
        EXPECT_GT(V().descCount, 0);
        EXPECT_EQ(gBldCnt, 0x744);
        Press({DPAD_LEFT});
        EXPECT_EQ(V().cursor, c.floor) << "the panel holds the cursor";
        Press({B_BUTTON});
        EXPECT_FALSE(V().detailOpen);
        EXPECT_EQ(V().iconsLoaded, 0xFFFu);
        EXPECT_EQ(V().state, WORLD_INSPECT_STATE_SELECT) << "B closes only the panel";
        // Just the opening and closing sounds: the Left pressed while the panel was open moved
        // nothing and must be silent.
        EXPECT_EQ(sounds.songs, (std::vector<u16>{102, 104}));
    }
}

TEST_F(WorldInspectTest, WaysOut) {
    struct Case {
        const char* what;
        std::vector<u16> keys;
        u8 returnToMenu;
    } cases[] = {
        {"B: the pause menu", {B_BUTTON}, 1},
        {"Start: the field", {START_BUTTON}, 0},
        {"Start in the panel: the field", {A_BUTTON, START_BUTTON}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGameState();
        Floors({3});
        // Any value other than 255 will do. Leaving for the field sets the cursor to 255, while
        // going back to the pause menu must not, so the check below can tell the two ways out
        // apart.
        gGameState.mapMenuCursor = 3;
        Open();
        Press(c.keys);
        EXPECT_FALSE(V().detailOpen);
        // Gives the screen time to finish leaving and request the next mode.
        Run(70);
        EXPECT_EQ(V().state, WORLD_INSPECT_STATE_EXIT);
        EXPECT_EQ(V().returnToMenu, c.returnToMenu);
        // Compares two truth values: the cursor is 255 exactly when the screen does not return to
        // the menu.
        EXPECT_EQ(gGameState.mapMenuCursor == 255, c.returnToMenu == 0);
        EXPECT_NE(LastRequest(), "none");
    }
}

TEST_F(WorldScreenTest, NoMemoryForTheTowerGoesBackToTheField) {
    Floors({3});
    for (const Mode* mode : {&gModeWorldinspect, &gModeWorldwarp}) {
        SCOPED_TRACE(mode->name);
        std::vector<void*> held;
        // Takes blocks of each size until none is left, then halves the size, from 64 KB down to
        // 16 bytes. Stopping at the large sizes would leave gaps that smaller requests could still
        // use.
        for (u32 size = 0x10000; size >= 16; size /= 2)
            while (void* p = EwramAlloc(size)) held.push_back(p);
        testing::internal::CaptureStderr();
        // Drops the requests of the mode tried before, so that the last request belongs to this
        // one.
        requests.clear();
        // Requested directly and not through an Open helper, since the select state is not reached
        // here.
        ModeRequest(mode, 0);
        Run(10);
        const std::string log = testing::internal::GetCapturedStderr();
        // Returned before the next mode is tried, which fills the heap again from the start.
        for (void* p : held) EwramFree(p);
        EXPECT_NE(log.find("out of memory for the tower; back to the field"), std::string::npos) << log;
        EXPECT_EQ(LastRequest(), "Mode_MapFix") << "the field (the reset floor stands in its hall)";
        // Searches again from one character past the first match, so a second message would be
        // found.
        EXPECT_EQ(log.find("out of memory", log.find("out of memory") + 1), std::string::npos) << "logged once";
    }
}

// ---- World warp ----

struct WorldWarpTest : WorldScreenTest {
    WorldWarpView V() { return GetWorldWarpView(); }
    // Progress values whose highest floor reached is 0, 3 and 12.
    void Reach(u8 progressFloor) { gMapFloorState.progress = progressFloor == 12 ? 25 : u8(2 * progressFloor); }
    void Open() {
        SwitchTo(&gModeWorldwarp);
        for (int i = 0; i < 60 && V().state != WORLD_WARP_STATE_SELECT; i++) Frame();
        ASSERT_EQ(V().state, WORLD_WARP_STATE_SELECT);
    }
    // One entry for each of the 13 floors: its world, 0 for a reached floor without one, or -1 for
    // a floor not reached.
    std::vector<s16> FloorWorlds() { return {V().floorWorlds, V().floorWorlds + WORLD_WARP_FLOORS}; }
};

TEST_F(WorldWarpTest, OnlyTheFirstFloorReached) {
    Reach(0);
    Floors({4});
    gGameState.floor = 0;
    Open();
    EXPECT_EQ(FloorWorlds(), (std::vector<s16>{4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    SoundRecorder sounds;
    Press({DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT, START_BUTTON});
    EXPECT_EQ(V().cursor, 0);
    EXPECT_EQ(V().state, WORLD_WARP_STATE_SELECT) << "Start does nothing";
    Press({A_BUTTON});
    // Choosing the floor the player already stands on counts as backing out: no target, the
    // closing sound 104, and the floor stays as it was.
    EXPECT_EQ(V().target, -1);
    Run(70);
    EXPECT_EQ(sounds.songs, (std::vector<u16>{104}));
    EXPECT_EQ(gGameState.floor, 0);
    EXPECT_NE(LastRequest(), "none");
}

TEST_F(WorldWarpTest, FourFloorsReachedWarpToTheFirst) {
    Reach(3);
    // World 0 on floor 1 does not end the list here as it does in world inspect. The floor is
    // reached, so it keeps its box and can be chosen, but has neither icon nor name. Icon bits 0,
    // 2 and 3 make 0b1101.
    Floors({1, 0, 5, 6});
    gGameState.floor = 3;
    Open();
    EXPECT_EQ(FloorWorlds(), (std::vector<s16>{1, 0, 5, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(V().iconsLoaded, 0b1101u) << "a world 0 floor: box, no icon";
    const u16* map = V().tilemap;
    EXPECT_EQ(MapAt(map, 1 + 3, 16 + 1) >> 12, 3) << "current floor";
    EXPECT_EQ(MapAt(map, 15 + 3, 16 + 1) >> 12, 2) << "floor 1's box";
    EXPECT_EQ(MapAt(map, 1 + 3, 12 + 1), 0) << "floor 4 not reached";
    EXPECT_EQ(GlyphByte(288), GlyphInk(3));
    SoundRecorder sounds;
    // Up finds no other reached floor and ends back on 3 without a sound. Right then goes to 2,
    // and the next two presses to 1 and 0, which gives the three move sounds before the warp's
    // 206.
    Press({DPAD_UP, DPAD_RIGHT});
    EXPECT_EQ(V().cursor, 2);
    // The name glyphs go by floor number: floor 2 shows entry 2 although its world is 5.
    EXPECT_EQ(GlyphByte(32), GlyphInk(2));
    Press({DPAD_RIGHT});
    EXPECT_EQ(V().cursor, 1);
    EXPECT_EQ(V().selectedNameCount, 0) << "world 0 has no name";
    Press({DPAD_RIGHT, A_BUTTON});
    EXPECT_EQ(V().target, 0);
    Run(70);
    EXPECT_EQ(sounds.songs, (std::vector<u16>{101, 101, 101, 206}));
    EXPECT_EQ(gGameState.floor, 0);
    EXPECT_EQ(gMapFloorState.room, MAP_ROOM_ENTRANCE_HALL);
}

TEST_F(WorldWarpTest, FloorTwelveOnlyOnceReached) {
    Reach(11);
    Floors({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    gGameState.floor = 11;
    Open();
    // Floor 12 has a world in the game state, but progress decides what is listed, so it still
    // reads -1.
    EXPECT_EQ(FloorWorlds()[12], -1);
    Press({DPAD_UP});
    EXPECT_EQ(V().cursor, 3) << "up from 11 passes the unreached floor 12";
    // Leaves the first screen and lets it finish before the state is reset under a second visit.
    Press({B_BUTTON});
    Run(70);
    ResetGameState();
    Reach(12);
    Floors({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    gGameState.floor = 11;
    Open();
    // Thirteen bits, one for each floor including 12.
    EXPECT_EQ(V().iconsLoaded, 0x1FFFu);
    EXPECT_NE(MapAt(V().tilemap, 3 + 3, 3 + 1), 0) << "floor 12's box";
    Press({DPAD_UP});
    EXPECT_EQ(V().cursor, 12);
    // Floor 12 stands alone in its row and links to itself sideways, so the cursor stays.
    Press({DPAD_LEFT});
    EXPECT_EQ(V().cursor, 12);
    Press({B_BUTTON});
    EXPECT_EQ(V().target, -1);
}

}  // namespace
