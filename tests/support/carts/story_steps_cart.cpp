// The story's step lists of the test cartridge.
#include "story_steps_cart.h"

#include <cstddef>

#include "floor_fixture.h"
#include "map/map_grid.h"
#include "map_tables.h"

namespace {

constexpr uint32_t kListBase = 0x09BD2000u;  // per world 0x100 bytes: the first story's, then the second's
constexpr uint32_t kListStride = 0x100u;
constexpr uint32_t kDorranOffset = 0x80u;

constexpr uint8_t kRoom = FLOOR_FIXTURE_DOOR_EVENT_ROOM;
constexpr uint8_t kWalk = FLOOR_FIXTURE_DOOR_WALK_IN;
constexpr uint8_t kBoss = FLOOR_FIXTURE_DOOR_BOSS_ROOM;
constexpr StoryStep kEnd = {255, 255};
constexpr uint8_t kNoEvent = 255;

// PLACEHOLDER DATA (see the header). The first story: the event room (the
// first story door from the entry room), a walk-in event and the boss room
// per world, the boss battle's own event bringing the story on; worlds
// without a boss battle take the walk-in door again for events that start
// their battles. World 9's third event leads into the exit hall itself;
// world 13 (the picture-book world) and the halls have no doors.
constexpr StoryStep kKeldanHalls[] = {kEnd};
constexpr StoryStep kKeldan1[] = {{kRoom, 109}, {kWalk, 110}, {kBoss, 112}, kEnd};
constexpr StoryStep kKeldan2[] = {{kRoom, 102}, {kWalk, 103}, {kBoss, 104}, kEnd};
constexpr StoryStep kKeldan3[] = {{kRoom, 121}, {kWalk, 122}, {kBoss, 124}, kEnd};
constexpr StoryStep kKeldan4[] = {{kRoom, 95}, {kWalk, 97}, {kBoss, 98}, kEnd};
constexpr StoryStep kKeldan5[] = {{kRoom, 75}, {kWalk, 81}, {kBoss, 76}, kEnd};
constexpr StoryStep kKeldan6[] = {{kRoom, 89}, {kWalk, 90}, {kBoss, 91}, kEnd};
constexpr StoryStep kKeldan7[] = {{kRoom, 116}, {kWalk, 117}, {kBoss, 118}, kEnd};
constexpr StoryStep kKeldan8[] = {{kRoom, 128}, {kWalk, 129}, {kWalk, 130}, kEnd};
constexpr StoryStep kKeldan9[] = {{kRoom, 54}, {kWalk, 55}, {kWalk, 59}, kEnd};
constexpr StoryStep kKeldan10[] = {{kRoom, 4}, {kWalk, 6}, {kBoss, 7}, kEnd};
constexpr StoryStep kKeldan11[] = {{kRoom, 45}, kEnd};
constexpr StoryStep kKeldan12[] = {{kRoom, 62}, {kWalk, 63}, {kWalk, 64}, kEnd};

// The second story: the boss room in the worlds that have a boss battle,
// the story's own events in worlds 8, 9, 11 and 12.
constexpr StoryStep kDorranHalls[] = {kEnd};
constexpr StoryStep kDorranBoss[] = {{kBoss, kNoEvent}, kEnd};
constexpr StoryStep kDorran8[] = {{kRoom, 150}, {kWalk, 151}, {kWalk, 152}, kEnd};
constexpr StoryStep kDorran9[] = {{kRoom, 176}, kEnd};
constexpr StoryStep kDorran11[] = {{kRoom, 185}, kEnd};
constexpr StoryStep kDorran12[] = {{kRoom, 187}, kEnd};

template <size_t N>
constexpr StoryStepList List(const StoryStep (&s)[N]) {
    return {s, uint32_t(N)};
}

constexpr StoryStepList kKeldanLists[MAP_WORLD_COUNT] = {
    List(kKeldanHalls), List(kKeldan1),  List(kKeldan2),  List(kKeldan3),     List(kKeldan4),
    List(kKeldan5),     List(kKeldan6),  List(kKeldan7),  List(kKeldan8),     List(kKeldan9),
    List(kKeldan10),    List(kKeldan11), List(kKeldan12), List(kKeldanHalls),
};
constexpr StoryStepList kDorranLists[MAP_WORLD_COUNT] = {
    List(kDorranHalls), List(kDorranBoss), List(kDorranBoss), List(kDorranBoss),  List(kDorranBoss),
    List(kDorranBoss),  List(kDorranBoss), List(kDorranBoss), List(kDorran8),     List(kDorran9),
    List(kDorranBoss),  List(kDorran11),   List(kDorran12),   List(kDorranHalls),
};

constexpr int kKeldanRoad[13] = {10, 1, 3, 4, 5, 6, 2, 7, 8, 13, 11, 9, 12};
constexpr int kDorranRoad[12] = {8, 1, 5, 10, 7, 2, 3, 4, 6, 9, 11, 12};

}  // namespace

int StoryRoadWorld(bool dorran, int floor) {
    if (floor < 0) return -1;
    if (dorran) return floor < 12 ? kDorranRoad[floor] : -1;
    return floor < 13 ? kKeldanRoad[floor] : -1;
}

StoryStepList StorySteps(bool dorran, int world) {
    if (world < 0 || world >= MAP_WORLD_COUNT) return {nullptr, 0};
    return dorran ? kDorranLists[world] : kKeldanLists[world];
}

uint32_t StoryStepListAddr(bool dorran, int world) {
    return kListBase + kListStride * uint32_t(world) + (dorran ? kDorranOffset : 0u);
}

void PutStoryStepLists(SyntheticCart& cart) {
    // World 13 shares world 0's room definition, and so its lists.
    for (int w = 0; w < MAP_WORLD_COUNT - 1; w++) {
        for (bool dorran : {false, true}) {
            StoryStepList list = StorySteps(dorran, w);
            uint32_t at = StoryStepListAddr(dorran, w);
            for (uint32_t i = 0; i < list.count; i++) {
                const uint8_t rec[4] = {list.steps[i].door, list.steps[i].event, 0, 0};
                cart.PutBytes(at + 4 * i, rec, 4);
            }
            cart.Put32(gMapRoomDefs[w] +
                           uint32_t(dorran ? offsetof(MapRoomDef, dorranEvents) : offsetof(MapRoomDef, keldanEvents)),
                       at);
        }
    }
}
