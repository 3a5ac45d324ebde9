// Door tasks on hand-made cells: where each side's door stands, which doors
// a strike starts the room creation at, and the doors hidden meanwhile.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "door_cart.h"
#include "engine_regs.h"
#include "engine_reset.h"
#include "fld_fixture.h"
#include "map/map_door.h"
#include "port/bot.h"
#include "sprite.h"
#include "synthetic_cart.h"

namespace {

struct MapDoorTest : FieldTest {
    TaskPool pool;
    void SetUp() override {
        ResetDisplayEngineForTest();
        FieldTest::SetUp();
        MakeGrid(12, 24);
        for (s16 y = 0; y < 24; y++)
            for (s16 x = 0; x < 12; x++) SetCell(x, y, MAP_CELL_TYPE_FLOOR, 0, 0);
        TaskPoolInit(&pool, 4);
    }
    void TearDown() override {
        TaskPoolDestroy(&pool);
        FieldTest::TearDown();
    }
    MapDoor* Door(u8 side, u16 flags, u8 room, u16 cx = 4, u16 cy = 8) {
        MapDoor* d = MapGetDoor(side);
        *d = MapDoor{flags, cx, cy, side, room};
        return d;
    }
    static MapDoorWork* Work(Task* t) { return static_cast<MapDoorWork*>(t->work.get()); }
    // The player's attack box over the door, the player on the ground.
    void Strike(const MapDoorWork* w) {
        const FldPos& p = w->obj.fieldPosition;
        SetMapAttackBox(p.x, p.y, p.z);
        fieldState.actor.fieldPosition = {p.x, p.y + 20 * 256, p.z, p.z};
    }
};

TEST_F(MapDoorTest, EachSideStandsAtItsPlaceAndReportsIt) {
    struct Case {
        u8 side, angle;
        s32 y;  // pixels, before the ground
    };
    for (Case c :
         {Case{0, 173, 8 * 16 + 10}, Case{1, 45, 8 * 16 + 6}, Case{2, 211, 8 * 16 + 6}, Case{3, 83, 8 * 16 + 10}}) {
        Task* t = CreateMapDoorTask(&pool, (Door(c.side, DOOR_FLAG_PRESENT, 1), c.side));
        ASSERT_TRUE(t);
        const FldObj& o = Work(t)->obj;
        EXPECT_EQ(o.fieldPosition.x, (4 * 32 + 16) * 256) << "side " << int(c.side);
        EXPECT_EQ(o.fieldPosition.y + o.fieldPosition.z, c.y * 256) << "side " << int(c.side);
        EXPECT_EQ(o.fieldPosition.z, o.fieldPosition.ground);
        EXPECT_EQ(o.angle, c.angle);
        EXPECT_EQ(o.height, 32);
        EXPECT_EQ(o.kind, FLDOBJ_KIND_FIXTURE);
        EXPECT_EQ(PortBotGetRecords()->doorPos[c.side], &o.fieldPosition);
        TaskKill(&pool, t);
        EXPECT_EQ(PortBotGetRecords()->doorPos[c.side], nullptr);
    }
}

// Doors in the near walls are drawn in front of the player who comes in by
// one and stands just inside, 4 pixels behind the door's place: the test
// cartridge's picture of such a door leaves that player's figure (16 x 32 on
// its feet) clear.
TEST_F(MapDoorTest, ANearWallDoorLeavesThePlayerWhoCameInByItInSight) {
    static std::optional<SyntheticCart> cart;
    if (!cart) {
        cart.emplace();
        PutDoorCart(*cart);
    }
    cart->LoadIntoRom();
    struct Case {
        u8 side;
        s32 spawnX, spawnY;  // where the player comes in, pixels from the cell's corner
    } const kCases[] = {{1, 28, 2}, {2, 4, 2}};
    for (const Case& c : kCases) {
        SCOPED_TRACE("side " + std::to_string(c.side));
        ASSERT_NE(gSpriteWork, nullptr);
        gSpriteWork->entryCount = 0;
        Task* t = CreateMapDoorTask(&pool, (Door(c.side, DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN, 1), c.side));
        ASSERT_TRUE(t);
        TaskPoolDraw(&pool);
        ASSERT_EQ(gSpriteWork->entryCount, 1) << "the door's picture";
        const SpriteEntry& e = gSpriteWork->entries[0];
        const u16* frame = e.sprite.get();
        ASSERT_NE(frame, nullptr);
        // The figure's box on the screen, the camera at the scene's corner.
        const s32 fx0 = 4 * 32 + c.spawnX - 8, fx1 = fx0 + 16, fy1 = 8 * 16 + c.spawnY, fy0 = fy1 - 32;
        for (u16 i = 0; i < frame[0]; i++) {
            const u16 a0 = frame[1 + 3 * i], a1 = frame[2 + 3 * i];
            s32 w, h;
            GetObjSize(a0, a1, &w, &h);
            const s32 x0 = e.x + (s32(u32(a1) << 23) >> 23), y0 = e.y + s8(a0 & 0xFF);
            EXPECT_TRUE(x0 + w <= fx0 || x0 >= fx1 || y0 + h <= fy0 || y0 >= fy1)
                << "piece " << i << " at (" << x0 << ", " << y0 << ") " << w << "x" << h << " covers the figure at ("
                << fx0 << ", " << fy0 << ")";
        }
        TaskKill(&pool, t);
    }
}

TEST_F(MapDoorTest, WhichStrikesStartTheRoomCreation) {
    struct Case {
        const char* what;
        u16 flags;
        u8 room;
        u32 fieldFlags, roomFlags;
        bool starts;
    };
    const u16 P = DOOR_FLAG_PRESENT;
    const Case cases[] = {
        {"a closed door", P, 1, 0, 0, true},
        {"an open ordinary door (made again)", P | DOOR_FLAG_OPEN, 1, 0, 0, true},
        {"a closed story door", P | DOOR_FLAG_EVENT, 4, 0, 0, true},
        {"an open story door", P | DOOR_FLAG_OPEN | DOOR_FLAG_EVENT, 4, 0, 0, false},
        {"the exit hall", P | DOOR_FLAG_OPEN, 253, 0, 0, false},
        {"the entrance hall", P | DOOR_FLAG_OPEN, 254, 0, 0, false},
        {"the pause menu", P, 1, FIELD_FLAG_MENU_OPEN, 0, false},
        {"in the air", P, 1, FIELD_FLAG_PLAYER_JUMPING, 0, false},
        {"an enemy struck", P, 1, 0, ROOM_FLAG_ENEMY_STRUCK, false},
    };
    for (const Case& c : cases) {
        Task* t = CreateMapDoorTask(&pool, (Door(0, c.flags, c.room), 0));
        ASSERT_TRUE(t);
        fieldState.flags = c.fieldFlags;
        roomState.flags = c.roomFlags;
        Strike(Work(t));
        TaskPoolUpdate(&pool);
        EXPECT_EQ(Work(t)->update == MAP_DOOR_STATE_WAIT_CARD, c.starts) << c.what;
        EXPECT_EQ((fieldState.flags & FIELD_FLAG_ROOM_CREATE) != 0, c.starts) << c.what;
        if (c.starts) {
            EXPECT_EQ(roomState.doorRoom, c.room);
            EXPECT_EQ(roomState.doorSide, 0);
            EXPECT_EQ(fieldState.lockonTarget.get(), &Work(t)->obj);
        }
        TaskKill(&pool, t);
        roomState.flags = 0;
    }
}

TEST_F(MapDoorTest, OtherDoorsHideWhileTheRoomIsMade) {
    Task* struck = CreateMapDoorTask(&pool, (Door(0, DOOR_FLAG_PRESENT, 1, 4, 8), 0));
    Task* other = CreateMapDoorTask(&pool, (Door(3, DOOR_FLAG_PRESENT, 2, 8, 8), 3));
    Strike(Work(struck));
    TaskPoolUpdate(&pool);
    TaskPoolUpdate(&pool);
    EXPECT_EQ(Work(struck)->visible, 1);
    EXPECT_EQ(Work(other)->visible, 0);
    fieldState.flags &= ~u32(FIELD_FLAG_ROOM_CREATE);
    TaskPoolUpdate(&pool);
    EXPECT_EQ(Work(other)->visible, 1);
    EXPECT_EQ(Work(struck)->update, MAP_DOOR_STATE_WAIT_HIT) << "no card: the door waits again";
    EXPECT_EQ(roomState.flags & ROOM_FLAG_ATTACK_HIT, 0u);
}

// The door effects on BG1: the opening plays eight map frames, one every
// four updates, and ends at the 33rd; the card light shows its six frames
// until past 30 updates and back at the first, then hides BG1.
TEST_F(MapDoorTest, DoorEffectsRunTheirFramesAndEnd) {
    struct Case {
        const TaskDesc* desc;
        u8 angle;
        int updates;
    };
    for (Case c :
         {Case{&gTaskDescRomcriEff, 83, 33}, Case{&gTaskDescRomcriEff, 45, 33}, Case{&gTaskDescRomcriEff2, 173, 45}}) {
        static u8 angle;
        angle = c.angle;
        Task* t = TaskCreate(&pool, c.desc, &angle);
        ASSERT_TRUE(t);
        int n = 0;
        while (IsTaskActive(t) && n < 100) {
            TaskPoolUpdate(&pool);
            n++;
        }
        EXPECT_EQ(n, c.updates) << c.desc->name << " " << int(c.angle);
        EXPECT_EQ(gDispCnt & (DISPCNT_BG0_ON << 1), 0) << "BG1 hidden at the end";
    }
}

}  // namespace
