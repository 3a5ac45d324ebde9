// Gimmicks in the whole program, headless on the test cartridge with the
// field trace: the placements the game logs for the room fixture's seed are
// those an in-process furnishing of that seed computes on the same
// cartridge, and the gimmicks show in the picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "btl_cart.h"
#include "btl_run.h"
#include "field_cart.h"
#include "field_run.h"
#include "floor_fixture.h"
#include "fld_player_cart.h"
#include "game_state.h"
#include "gba/memory.h"
#include "gmk_rooms.h"
#include "heap.h"
#include "map/map_floor.h"
#include "map/map_gmk.h"
#include "map/map_harness.h"
#include "map_gmk_assets.h"
#include "test_cart.h"

namespace {

// The trace's lines from "gimmicks placed" on, without their prefix.
std::string GimmickTrace(const std::string& log) {
    std::string out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find("trace: field gimmick");
        if (at != std::string::npos) out += line.substr(at + 13) + "\n";
    }
    return out;
}

uint32_t Expand(uint16_t c) {
    uint32_t v = (c & 31u) << 19 | ((c >> 5) & 31u) << 11 | ((c >> 10) & 31u) << 3;
    return v | ((v >> 5) & 0x070707u);
}

TEST_F(FieldRun, TheRoomsGimmicksAreItsSeedsAndShow) {
    ChildResult r = Run("240x160", "10:room:10101,20:fieldfreeze", "", "60,90", 100);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "malformed"});
    unsigned floor = 0, room = 0, world = 0, seed = 0, type = 0;
    size_t at = log.find("trace: field room built: ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(sscanf(log.c_str() + at, "trace: field room built: floor %u room %u world %u seed 0x%X type %u", &floor,
                     &room, &world, &seed, &type),
              5);
    std::string traced = GimmickTrace(log);
    ASSERT_FALSE(traced.empty()) << "the placements are traced";

    // The same cartridge and floor in this process, then the same seed furnished.
    SyntheticCart cart = MakeBattleCart();
    PutFieldCart(cart);
    PutFloorRecords(cart);
    PutFldPlayerAnims(cart);
    PutFieldSprites(cart);
    cart.LoadIntoRom();
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    ASSERT_EQ(MapHarnessCommand("room", 10101), 1);
    ASSERT_EQ(gMapFloorState.room, room);
    std::string computed = FurnishRoomText(int(world), int(type), seed, int(room));
    EXPECT_EQ(traced, computed);

    // Their plain art: colour 3 of each placed kind's palette shows.
    std::set<uint32_t> colours;
    std::istringstream lines(computed);
    for (std::string line; std::getline(lines, line);) {
        char name[16];
        int index = 0;
        if (sscanf(line.c_str(), "gimmick %*u: %15s %d", name, &index) != 2) continue;
        const std::string n = name;
        const MapGmkDef* def = n == "kind"     ? &gMapGmkDefs[index]
                               : n == "world"  ? &gWorldMapGmkDefs[index]
                               : n == "chest"  ? &gMapGmk01Def
                               : n == "barrel" ? &gMapGmkBarrelDef
                               : n == "save"   ? &gMapGmk04Def
                                               : &gMapGmk05Def;
        colours.insert(Expand(*GBA_PTR(const uint16_t, def->palette + 2 * 3)));
    }
    ASSERT_FALSE(colours.empty());
    Shot a = ReadShot(dir.path, 60), b = ReadShot(dir.path, 90);
    ASSERT_EQ(a.w, 240);
    long shown = 0;
    for (const Shot* s : {&a, &b})
        for (uint32_t p : s->px) shown += colours.count(p & 0xFFFFFF);
    EXPECT_GE(shown, 2 * 32 * 32) << "at least a gimmick's worth in each picture";
}

// On the whole test cartridge the game reads the gimmick kinds' rows, each
// with its own frame and animation tables. With the built-in rows' shared
// animation table cleared, a room of such kinds still shows them.
TEST_F(FieldRun, TheCartridgesGimmickKindsAnimateFromTheirOwnTables) {
    SyntheticCart cart = MakeTestCart();
    for (uint32_t a = 0; a < MAP_GMK_ANIM_COUNT; a++) cart.Put32(MAP_GMK_ANIMS + 4 * a, 0);
    ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    // World row 5's first floor furnishes its entry room with three of them.
    ChildResult r = Run("240x160", "10:room:10501,20:fieldfreeze", "", "60,90", 100);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ASSERT_NE(log.find("data: gimmick kinds at "), std::string::npos) << log;

    std::set<uint32_t> colours;
    std::istringstream lines(GimmickTrace(log));
    for (std::string line; std::getline(lines, line);) {
        int index = 0;
        if (sscanf(line.c_str(), "gimmick %*u: kind %d", &index) != 1) continue;
        const uint32_t at = gMapGmkDefs[index].palette + 2 * 3 - 0x08000000u;
        colours.insert(Expand(uint16_t(cart.bytes[at] | cart.bytes[at + 1] << 8)));
    }
    ASSERT_FALSE(colours.empty()) << "no kind placed\n" << log;
    for (int f : {60, 90}) {
        const Shot s = ReadShot(dir.path, f);
        ASSERT_EQ(s.w, 240);
        long shown = 0;
        for (uint32_t p : s.px) shown += colours.count(p & 0xFFFFFF);
        EXPECT_GE(shown, 32 * 32) << "frame " << f << ": at least a gimmick's worth";
    }
}

}  // namespace
