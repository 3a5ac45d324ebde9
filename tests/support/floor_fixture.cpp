// The floor's records on a synthetic cartridge and the floor-state builder.
#include "floor_fixture.h"

#include <cstring>
#include <string>

#include "asset_addresses.h"
#include "game_state.h"
#include "gba/memory.h"
#include "map_tables.h"
#include "save.h"

namespace {

constexpr u32 kGraphSize = 0x200;  // links (128 bytes) then the event-door list
constexpr u32 kEventDoorsOffset = 0x80;
constexpr u32 kLauncherNamesAddr = FLOOR_FIXTURE_DATA_ADDR + 0x8000;

u32 GraphAddr(bool dorran, u8 floor) { return FLOOR_FIXTURE_DATA_ADDR + kGraphSize * (dorran * 16u + floor); }

void Link(FloorGraph& g, u8 room, u8 side, u8 to) { g.links[room][side] = to; }

// Both ends of a door: `side` of `a` leads to `b`, whose opposite side leads back.
void Connect(FloorGraph& g, u8 a, u8 side, u8 b) {
    Link(g, a, side, b);
    Link(g, b, side ^ 1, a);
}

// A launcher world name in full-width letters: "W" and the world number.
std::string LauncherName(u8 world) {
    std::string s = "\x82\x76";
    for (char c : std::to_string(world)) s += {'\x82', char(0x4F + (c - '0'))};
    return s;
}

}  // namespace

FloorGraph DefaultFloorGraph(bool dorran) {
    FloorGraph g;
    for (auto& room : g.links) room.fill(MAP_ROOM_NONE);
    g.exitRoom = dorran ? FLOOR_FIXTURE_DORRAN_EXIT_ROOM : FLOOR_FIXTURE_EXIT_ROOM;
    Link(g, 0, MAP_DOOR_SIDE_DOWN_LEFT, MAP_ROOM_ENTRANCE_HALL);
    Connect(g, 0, MAP_DOOR_SIDE_UP_RIGHT, 1);
    Connect(g, 0, MAP_DOOR_SIDE_DOWN_RIGHT, 2);
    Connect(g, 1, MAP_DOOR_SIDE_DOWN_RIGHT, FLOOR_FIXTURE_EVENT_ROOM);
    Connect(g, 1, MAP_DOOR_SIDE_UP_LEFT, 5);
    // The way out is the exit room's, behind room 5: the first story's room
    // 3, the second story's room 8. The exit room is locked until the
    // floor's story is over, so the boss's door stays in room 5.
    const u8 exitRoom = dorran ? FLOOR_FIXTURE_DORRAN_EXIT_ROOM : FLOOR_FIXTURE_EXIT_ROOM;
    Connect(g, 5, MAP_DOOR_SIDE_UP_RIGHT, exitRoom);
    Link(g, exitRoom, MAP_DOOR_SIDE_UP_RIGHT, MAP_ROOM_EXIT_HALL);
    Connect(g, FLOOR_FIXTURE_EVENT_ROOM, MAP_DOOR_SIDE_UP_RIGHT, 6);
    Connect(g, 6, MAP_DOOR_SIDE_DOWN_RIGHT, FLOOR_FIXTURE_CHAMBER);
    Connect(g, 2, MAP_DOOR_SIDE_UP_RIGHT, FLOOR_FIXTURE_WALK_IN_ROOM);
    // Where a world's second-story steps leave the event room out, it is an
    // ordinary room behind its story door, and room 6 is only left through
    // it by a way back into room 2 (a story room is entered by its story
    // door alone).
    if (dorran) Connect(g, 6, MAP_DOOR_SIDE_UP_RIGHT, 2);
    Connect(g, 5, MAP_DOOR_SIDE_DOWN_LEFT, FLOOR_FIXTURE_BOSS_ROOM);
    g.eventDoors = {
        // The return side is the way back out of the story room: the player
        // comes back in through the story door itself.
        {EVENT_DOOR_EVENT_ROOM, 255, FLOOR_FIXTURE_EVENT_ROOM, MAP_DOOR_SIDE_DOWN_RIGHT, 1, MAP_DOOR_SIDE_UP_LEFT, {}},
        {EVENT_DOOR_HIDDEN_CHAMBER, 255, FLOOR_FIXTURE_CHAMBER, MAP_DOOR_SIDE_DOWN_RIGHT, 6, MAP_DOOR_SIDE_UP_LEFT, {}},
        {EVENT_DOOR_WALK_IN, 0, FLOOR_FIXTURE_WALK_IN_ROOM, MAP_DOOR_SIDE_UP_RIGHT, 2, MAP_DOOR_SIDE_DOWN_LEFT, {}},
        {EVENT_DOOR_BOSS_ROOM, 255, FLOOR_FIXTURE_BOSS_ROOM, MAP_DOOR_SIDE_DOWN_LEFT, 5, MAP_DOOR_SIDE_UP_RIGHT, {}},
    };
    return g;
}

void PutFloorGraph(SyntheticCart& cart, bool dorran, u8 floor, const FloorGraph& graph, bool endList) {
    u32 base = GraphAddr(dorran, floor);
    u32 def = (dorran ? DORRAN_MAP_FLOOR_DEFS_ADDR : MAP_FLOOR_DEFS_ADDR) + sizeof(MapFloorDef) * floor;
    cart.Put8(def + 0, graph.entryRoom);
    cart.Put8(def + 1, graph.exitRoom);
    cart.Put32(def + 4, base);
    cart.Put32(def + 8, base + kEventDoorsOffset);
    for (u32 room = 0; room < MAP_FLOOR_ROOM_COUNT; room++) cart.PutBytes(base + 4 * room, graph.links[room].data(), 4);
    u32 at = base + kEventDoorsOffset;
    for (const MapEventDoor& d : graph.eventDoors) {
        cart.PutBytes(at, &d, sizeof d);
        at += sizeof d;
    }
    MapEventDoor last{endList ? u8(EVENT_DOOR_END) : u8(EVENT_DOOR_EVENT_ROOM), 255, 31, 0, 0, 0, {}};
    for (u32 i = 0; i < (endList ? 1u : MAP_EVENT_DOOR_LIMIT); i++, at += sizeof last)
        cart.PutBytes(at, &last, sizeof last);
}

u8 FloorFixtureLauncherWorld(u8 row) { return u8(row + 1); }

void PutFloorRecords(SyntheticCart& cart) {
    for (bool dorran : {false, true}) {
        FloorGraph g = DefaultFloorGraph(dorran);
        for (u8 floor = 0; floor < (dorran ? DORRAN_FLOOR_COUNT : GAME_FLOOR_COUNT); floor++)
            PutFloorGraph(cart, dorran, floor, g);
    }
    for (u8 kind = 0; kind < MAP_ROOM_CODE_COUNT; kind++) {
        const u8 code[4] = {kind, kind < 22 ? kind : u8(ROOM_TYPE_RANDOM), 0, 0};
        cart.PutBytes(gMapRoomCodesAddr + 4u * kind, code, 4);
    }
    u32 name = kLauncherNamesAddr;
    for (u8 row = 0; row < 13; row++) {
        std::string text = LauncherName(FloorFixtureLauncherWorld(row));
        cart.PutBytes(name, text.c_str(), text.size() + 1);
        cart.Put32(AssetAddr(ASSET_MAPCHK_WORLD_NAMES) + 8u * row, FloorFixtureLauncherWorld(row));
        cart.Put32(AssetAddr(ASSET_MAPCHK_WORLD_NAMES) + 8u * row + 4, name);
        name += 16;
    }
}

void PutFloorRoomShapes(SyntheticCart& cart) {
    for (u8 type = 0; type < MAP_ROOM_SHAPE_COUNT; type++) {
        const MapRoomShape shape{u8(type % 15), 2, u8(type % 3 + 1), 0, 3, u8(type % 11), u8(type % 4), 0};
        cart.PutBytes(MAP_ROOM_SHAPES_ADDR + sizeof shape * type, &shape, sizeof shape);
    }
}

FloorStateBuilder::FloorStateBuilder() {
    state.world = 3;
    state.room = FLOOR_FIXTURE_ENTRY_ROOM;
    state.entrySide = MAP_DOOR_SIDE_DOWN_LEFT;
}

FloorStateBuilder& FloorStateBuilder::Created(u8 room, u16 flags, u32 seed, u8 roomType) {
    MapFloorRoom& r = state.rooms[room];
    r.flags = u16(FLOOR_ROOM_FLAG_CREATED | flags);
    r.seed = seed;
    r.roomType = roomType;
    r.nameId = ROOM_NAME_UNKNOWN_PLACE;
    return *this;
}

void FloorStateBuilder::Apply() const {
    if (dorran)
        gGameState.flags |= GAME_FLAG_DORRAN;
    else
        gGameState.flags &= ~u32(GAME_FLAG_DORRAN);
    // Through the save slice, as a loaded game would set it.
    MapProgress slice{};
    slice.world = gGameState.world;
    slice.floor = u8(floor);
    slice.floorState = state;
    memcpy(slice.floors, gGameState.floors, sizeof slice.floors);
    RestoreMapProgress(&slice);
}

std::vector<u8> SavedFloorSliceBytes(const SavedFloorSlice& s) {
    std::vector<u8> b(596, 0);
    auto put16 = [&](size_t at, u16 v) { b[at] = u8(v), b[at + 1] = u8(v >> 8); };
    b[0] = s.world;
    b[1] = s.floor;
    const size_t fs = 4;  // the floor record, 540 bytes
    b[fs + 0] = s.progress;
    put16(fs + 2, s.flags);
    b[fs + 4] = s.floorWorld;
    b[fs + 5] = s.eventStep;
    b[fs + 6] = s.room;
    b[fs + 7] = s.entrySide;
    for (int i = 0; i < 4; i++) b[fs + 8 + 4 * i] = s.keysPaid[i];
    const size_t room = fs + 28 + 16 * s.createdRoom;
    put16(room + 0, FLOOR_ROOM_FLAG_CREATED | FLOOR_ROOM_FLAG_VISITED);
    for (int i = 0; i < 4; i++) b[room + 4 + i] = u8(s.seed >> (8 * i));
    b[room + 8] = s.nameId;
    b[room + 9] = s.roomType;
    b[room + 10] = s.cardValue;
    b[room + 11] = s.enemiesLeft;
    b[room + 12] = s.przCardsLeft;
    const size_t floors = 544;  // 13 floors of 4 bytes
    put16(floors + 4 * s.storedFloor, 0x11);
    b[floors + 4 * s.storedFloor + 2] = 2;
    b[floors + 4 * s.storedFloor + 3] = 3;
    put16(floors + 4 * s.floor, s.flags);
    b[floors + 4 * s.floor + 2] = s.floorWorld;
    b[floors + 4 * s.floor + 3] = s.eventStep;
    return b;
}

void PatchSaveFileLargeSlice(u8 file, const std::vector<u8>& slice) {
    for (u8 copy = 0; copy < SAVE_COPY_COUNT; copy++) {
        u8* block = GBA_PTR(u8, SaveFileLargeCopyAddr(file, copy));
        memcpy(block + offsetof(SaveBlockLarge, data.shared), slice.data(), slice.size());
        block[24] = block[25] = 0;
        u16 sum = SaveChecksum(block, sizeof(SaveBlockLarge));
        block[24] = u8(sum);
        block[25] = u8(sum >> 8);
    }
}
