// Door tasks, the room-creation sequence at a struck door and the two door
// effects on BG1 (the door opening and the card light).
#include "map/map_door.h"

#include "bg.h"
#include "card/map_card.h"
#include "map/map_select.h"
#include "card/card_name_display.h"  // gTaskDescSpotLight
#include "door_assets.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "gba/memory.h"
#include "lib/m4a.h"
#include "map/fld_scene.h"
#include "map/fld_spark.h"
#include "map/map_fld_mode.h"
#include "map/map_floor.h"
#include "pallet.h"
#include "port/bot.h"

// Takes a door from the blow that strikes it to the player walking through. The door task waits
// for a hit, then starts the room-creation task in its own pool and follows it through shared
// state: the selected card makes it create the room, and FIELD_FLAG_DOOR_OPENED makes it show the
// open picture. The creation task moves player and camera, runs the card selection and starts the
// two BG1 effects. FIELD_FLAG_ROOM_CREATE spans the sequence; when it drops without a card, the
// door waits for a hit again.
#define SONG_DOOR_STRUCK 220
#define SONG_CARD_LIGHT 119
#define DOOR_HEIGHT 32
#define DOOR_FRONT_DISTANCE 50
#define APPROACH_FRAMES 30
#define SELECT_CAMERA_FRAMES 8
#define ENTER_STEPS 40
#define BGM_VOLUME_LOW 128
#define BGM_VOLUME_FULL 256
#define EFFECT_PALETTE_BANK 12

static const char* const kRoomCreateStateNames[] = {"approach", "select", "walkback", "cardpose",
                                                    "opendoor", "wait",   "enter",    "idle"};

// ---- Placement ----

void MapDoorPlace(u8 side, u16 cellX, u16 cellY, FldPos* pos, u8* angle) {
    // The door effects switch on these same four angles, so a change here must be made there too.
    static const u8 kAngle[4] = {173, 45, 211, 83};
    static const u8 kY[4] = {10, 6, 6, 10};
    side &= 3;
    *pos = FldPos{};
    // The middle of a 32 by 16 pixel cell, in 8.8: column 3 gives pixel 112. The row offset
    // depends on the side, so side 1 in row 5 stands at pixel 86.
    pos->x = (cellX * 32 + 16) * 256;
    pos->y = (cellY * 16 + kY[side]) * 256;
    *angle = kAngle[side];
}

static const MapDoorGfx* WorldDoorGfx() {
    // A world beyond the table takes the art of world 0.
    u8 world = gMapFloorState.world < MAP_DOOR_GFX_COUNT ? gMapFloorState.world : 0;
    u32 at = MAP_DOOR_GFX_ADDR + sizeof(MapDoorGfx) * world;
    return IsRomAddress(at, sizeof(MapDoorGfx), 4) ? GBA_PTR(const MapDoorGfx, at) : nullptr;
}

static bool IsStoryDoor(const MapDoorWork* w) { return (w->door->flags & DOOR_FLAG_EVENT) != 0; }

static void MapDoorShow(MapDoorWork* w, bool open) {
    u32 src = open ? w->openSrc : w->closedSrc;
    // Without world art the source address is 0 and fails this test, so the tiles are left as they
    // are. The emblem below is tested apart and can still load.
    if (w->tiles && w->sprite && IsRomAddress(src, MAP_DOOR_TILE_BYTES))
        UpdateSpriteFrameTiles(w->tiles, w->sprite, GBA_PTR(const void, src));
    u32 src2 = open ? w->openSrc2 : w->closedSrc2;
    if (w->tiles2 && w->sprite2 && IsRomAddress(src2, MAP_DOOR_EMBLEM_TILE_BYTES))
        UpdateSpriteFrameTiles(w->tiles2, w->sprite2, GBA_PTR(const void, src2));
}
static void MapDoorShowOpen(MapDoorWork* w) { MapDoorShow(w, true); }
static void MapDoorShowClosed(MapDoorWork* w) { MapDoorShow(w, false); }

// A frame of the cartridge, or null when there is none there (a door without
// art draws nothing).
static const u16* RomFrame(u32 addr) {
    if (!IsRomAddress(addr, 2, 2)) return nullptr;
    const u16* f = GBA_PTR(const u16, addr);
    // The first halfword counts the pieces, each 6 bytes long, so a frame of 3 pieces needs 20
    // readable bytes. The count is bounded before it is used for the size.
    return (*f > 0 && *f <= SPRITE_PIECE_MAX && IsRomAddress(addr, 2u + 6u * *f, 2)) ? f : nullptr;
}

// ---- Door task ----

static void Task_MapDoor_0(void* work, const void* arg) {
    MapDoorWork* w = static_cast<MapDoorWork*>(work);
    *w = MapDoorWork{};
    MapDoor* door = static_cast<MapDoor*>(const_cast<void*>(arg));
    w->door = door;
    u8 side = door->side & 3;
    const MapDoorGfx* gfx = WorldDoorGfx();
    if (gfx) {
        static const u8 kSourceIndex[4] = {0, 3, 2, 1};  // side -> pair in side 0, 3, 2, 1 order
        const u32* pairs = &gfx->side0Closed;
        // Each pair holds the closed picture, then the open one. Side 1 uses pair 3, which is
        // entries 6 and 7 counted from side0Closed.
        w->closedSrc = pairs[2 * kSourceIndex[side]];
        w->openSrc = pairs[2 * kSourceIndex[side] + 1];
    }
    bool upper = side == MAP_DOOR_SIDE_UP_RIGHT || side == MAP_DOOR_SIDE_DOWN_LEFT;  // sides 0 and 1
    w->openSrc2 = MAP_DOOR_EMBLEM_TILES + (upper ? 0x100u : 0x000u);
    w->closedSrc2 = MAP_DOOR_EMBLEM_TILES + (upper ? 0x300u : 0x200u);
    w->sprite = RomFrame(MAP_DOOR_SIDE_FRAME_ADDR(side));
    w->sprite2 = RomFrame(upper ? MAP_DOOR_EMBLEM_SIDE01_FRAME : MAP_DOOR_EMBLEM_SIDE23_FRAME);

    FldPos& p = w->obj.fieldPosition;
    MapDoorPlace(side, door->cellX, door->cellY, &p, &w->obj.angle);
    s32 ground = GetFldPosFloor(&p);
    p.z = p.ground = ground;
    // Taking from y what z gained keeps y + z, the row the door is drawn at, on the spot
    // MapDoorPlace chose.
    p.y -= ground;
    w->obj.height = DOOR_HEIGHT;
    w->obj.kind = FLDOBJ_KIND_FIXTURE;
    PortBotDoor(side, &w->obj.fieldPosition);

    w->tiles = AllocSpriteFrameTiles(MAP_DOOR_TILE_BYTES);
    w->tiles2 = AllocSpriteFrameTiles(MAP_DOOR_EMBLEM_TILE_BYTES);
    if (gfx && IsRomAddress(gfx->palette, 32)) w->palette = LoadObjPalette(GBA_PTR(const void, gfx->palette), 32);
    if (IsRomAddress(MAP_DOOR_EMBLEM_PALETTE, 32))
        w->palette2 = LoadObjPalette(GBA_PTR(const void, MAP_DOOR_EMBLEM_PALETTE), 32);
    // The open flag is kept in the door's record, not in this task, so a door opened earlier shows
    // open as soon as its task is made.
    if (door->flags & DOOR_FLAG_OPEN)
        MapDoorShowOpen(w);
    else
        MapDoorShowClosed(w);
    // Two places: the hit spark and the room-creation task.
    TaskPoolInit(&w->tasks, 2);
    w->update = MAP_DOOR_STATE_WAIT_HIT;
    w->visible = 1;
}

static void ExcludePalettes(MapDoorWork* w, u8 on) {
    // The fade counts 32 palettes, background ones first, so object palette n is number 16 + n.
    if (w->palette) FadeSetPaletteExcluded(16 + w->palette->index, on);
    if (w->palette2) FadeSetPaletteExcluded(16 + w->palette2->index, on);
}

static u8 MapDoorWaitHit(MapDoorWork* w) {
    FieldState* f = gFieldState;
    MapRoomState* r = gMapRoomState;
    const MapDoor* d = w->door.get();
    if (f->flags & FIELD_FLAG_MENU_OPEN) return 1;
    if (r->flags & (ROOM_FLAG_ENEMY_STRUCK | ROOM_FLAG_TUTORIAL_ACTIVE)) return 1;
    if (d->room == MAP_ROOM_EXIT_HALL || d->room == MAP_ROOM_ENTRANCE_HALL) return 1;
    // An opened story door takes no more hits; an opened ordinary door can be struck again for
    // another room.
    if ((d->flags & DOOR_FLAG_OPEN) && (d->flags & DOOR_FLAG_EVENT)) return 1;
    if (!IsHitByMapAttack(&w->obj.fieldPosition, 0, 8)) return 1;
    const FldPos& p = f->actor.fieldPosition;
    // The player must stand on the ground, because the sequence walks from this position and
    // returns to it on a cancel.
    if ((f->flags & FIELD_FLAG_PLAYER_JUMPING) || p.z != p.ground) return 1;
    m4aSongNumStart(SONG_DOOR_STRUCK);
    TaskCreate(&w->tasks, &gTaskDescMapSpark, &w->obj);
    r->flags |= ROOM_FLAG_ATTACK_HIT;
    // Must be set before the creation task is made: task_roomcreate_0 reads the door's place and
    // angle through it.
    f->lockonTarget = &w->obj;
    r->door = &w->obj;
    w->triggered = 1;
    // Read again when the field is left, to choose the next room and the side to enter by.
    r->doorRoom = d->room;
    r->doorSide = d->side;
    // Keeps the door out of fades until the walk back or the card pose lifts this.
    ExcludePalettes(w, 1);
    FldTrace("door struck: side %u room %u flags 0x%X, player at (%d, %d, %d)", d->side, d->room, d->flags,
             int(p.x >> 8), int(p.y >> 8), int(p.z >> 8));
    TaskCreate(&w->tasks, &gTaskDescRoomcreate, nullptr);
    w->update = MAP_DOOR_STATE_WAIT_CARD;
    return 1;
}

static u8 MapDoorWaitCard(MapDoorWork* w) {
    const MapCardAttributes* card = GetSelectedMapCard();
    // Null until a card is chosen. task_roomcreate_0 resets the selection, so a card from an
    // earlier door is not taken for this one.
    if (card) {
        MapDoor* d = w->door.get();
        bool story = (d->flags & DOOR_FLAG_EVENT) != 0;
        FldTrace("door card: kind %u value %u color %u%s; room %u", card->kind, card->value, card->color,
                 story ? " (story door: no card)" : "", d->room);
        // A story door still needs a card to be selected, but the room is created without it.
        CreateMapRoom(d->room, story ? nullptr : card);
        w->update = MAP_DOOR_STATE_WAIT_OPEN;
        return 1;
    }
    // The flag is gone and there is no card: the player cancelled and has walked back.
    if (!(gFieldState->flags & FIELD_FLAG_ROOM_CREATE)) {
        gMapRoomState->flags &= ~u32(ROOM_FLAG_ATTACK_HIT);
        ExcludePalettes(w, 0);
        w->update = MAP_DOOR_STATE_WAIT_HIT;
    }
    return 1;
}

static u8 MapDoorWaitOpen(MapDoorWork* w) {
    if (gFieldState->flags & FIELD_FLAG_DOOR_OPENED) {
        MapDoorShowOpen(w);
        w->door->flags |= DOOR_FLAG_OPEN;
        w->update = MAP_DOOR_STATE_IDLE;
    }
    return 1;
}

static u8 MapDoorIdle(MapDoorWork*) { return 1; }

static u8 Task_MapDoor_1(void* work, Task*) {
    MapDoorWork* w = static_cast<MapDoorWork*>(work);
    // During a creation sequence the other doors are hidden; the struck one stays because
    // `triggered` is set. Outside it both fields return to their resting values.
    if (!(gFieldState->flags & FIELD_FLAG_ROOM_CREATE)) {
        w->triggered = 0;
        w->visible = 1;
    } else if (!w->triggered) {
        w->visible = 0;
    }
    u8 keep = 1;
    switch (w->update) {
        case MAP_DOOR_STATE_WAIT_HIT: keep = MapDoorWaitHit(w); break;
        case MAP_DOOR_STATE_WAIT_CARD: keep = MapDoorWaitCard(w); break;
        case MAP_DOOR_STATE_WAIT_OPEN: keep = MapDoorWaitOpen(w); break;
        default: keep = MapDoorIdle(w); break;
    }
    if (!keep) return 0;
    // Runs after the door's own state, so a card chosen by the sequence in this update is seen by
    // the door in the next one.
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void Task_MapDoor_2(void* work) {
    MapDoorWork* w = static_cast<MapDoorWork*>(work);
    if (w->visible) {
        const FldPos& p = w->obj.fieldPosition;
        s16 x = s16(p.x / 256 - gFieldState->x / 256);
        s16 y = s16((p.y + p.z) / 256 - gFieldState->y / 256);
        u8 side = w->door->side & 3;
        s32 base = (side == 0 || side == 3) ? -4068 : -4132;
        // The key falls by 4 for each pixel down the screen, and the emblem takes the value just
        // below its door. For side 0 at y 100 it is -4068 - 400 = -4468, which is 61068 as a u16.
        u16 key = u16(base - 4 * (p.y / 256));
        DrawSpriteFrameTiles(x, y, w->tiles, w->palette, nullptr, 0x800, key);
        if (IsStoryDoor(w)) DrawSpriteFrameTiles(x, y, w->tiles2, w->palette2, nullptr, 0x800, u16(key - 1));
    }
    TaskPoolDraw(&w->tasks);
}

static void Task_MapDoor_3(void* work) {
    MapDoorWork* w = static_cast<MapDoorWork*>(work);
    // Withdraws the position that Task_MapDoor_0 gave under this side.
    PortBotDoor(w->door->side & 3, nullptr);
    TaskPoolDestroy(&w->tasks);
    if (w->tiles) ReleaseObjTiles(w->tiles);
    // Pairs the emblem's tiles with the door's palette; the door's tiles and the emblem's palette
    // are released on their own lines, so none is released twice.
    ReleaseObjGfx(&w->tiles2, &w->palette);
    if (w->palette2) ReleaseObjPalette(w->palette2);
}

const TaskDesc gTaskDescMapDoor = {"Task_MapDoor", Task_MapDoor_0, Task_MapDoor_1,
                                   Task_MapDoor_2, Task_MapDoor_3, sizeof(MapDoorWork)};

Task* CreateMapDoorTask(TaskPool* pool, u8 side) {
    MapDoor* d = GetMapDoor(side);
    if (!d) return nullptr;
    return TaskCreate(pool, &gTaskDescMapDoor, d);
}

// ---- Room creation ----

static void SetState(RoomCreateWork* w, u8 state) {
    // Logged before the counter is cleared, so the line tells how long the old state lasted. The
    // mask keeps the index inside the eight names.
    FldTrace("roomcreate %s -> %s after %u frames", kRoomCreateStateNames[w->state & 7],
             kRoomCreateStateNames[state & 7], w->stateFrames);
    w->state = state;
    w->stateFrames = 0;
}

static FldPos& PlayerPos() { return gFieldState->actor.fieldPosition; }

// Callers that pass a falling step count, the frames still left, arrive on time; a fixed count
// gives a move without a set end.
static void MovePlayerToward(s32 x, s32 y, s32 z, s32 steps) {
    FldPos& p = PlayerPos();
    ApproachValue(&p.x, x, steps);
    ApproachValue(&p.y, y, steps);
    ApproachValue(&p.z, z, steps);
}

static void AimCameraAtMidpoint(const RoomCreateWork* w) {
    const FldPos& p = PlayerPos();
    // Heights are added to both y values, so the midpoint is taken between the drawn positions.
    MapSetCameraTarget((p.x + w->x2) / 2, (p.y + p.z + w->y2 + w->z2) / 2);
}

static void task_roomcreate_0(void* work, const void*) {
    RoomCreateWork* w = static_cast<RoomCreateWork*>(work);
    *w = RoomCreateWork{};
    ResetSelectedMapCard();
    FieldState* f = gFieldState;
    f->flags |= FIELD_FLAG_ROOM_CREATE | FIELD_FLAG_HOLD_LOCKON;
    SetBgPriority(0, 2);
    SetBgPriority(1, 2);
    TaskPoolInit(&w->tasks, 3);
    const FldPos& p = f->actor.fieldPosition;
    // The way back: WalkBack returns the player to this spot and angle when the selection is
    // closed without a card.
    w->x = p.x;
    w->y = p.y;
    w->z = p.z;
    w->playerAngle = f->actor.angle;
    const FldObj* door = f->lockonTarget.get();
    if (door) {
        w->x2 = door->fieldPosition.x;
        w->y2 = door->fieldPosition.y;
        w->z2 = door->fieldPosition.z;
        w->angle = door->angle;
    }
    // A point 50 units out from the door along its angle. A full turn is 256, so adding 64 is a
    // quarter turn and gives the cosine; the u8 cast wraps, as 211 + 64 becomes 19.
    w->frontX = w->x2 + gSineTable[w->angle] * DOOR_FRONT_DISTANCE;
    w->frontY = w->y2 - gSineTable[u8(w->angle + 64)] * DOOR_FRONT_DISTANCE;
    w->frontZ = w->z2;
    w->state = ROOM_CREATE_STATE_APPROACH;
}

static void Approach(RoomCreateWork* w) {
    FieldState* f = gFieldState;
    if (w->timer == 0) {
        // Half a turn from the door's own angle, so the player faces it: a door at 45 gives 173.
        f->actor.angle = u8(w->angle - 128);
        TaskCreate(&w->tasks, &gTaskDescSpotLight, &w->spotLightEnd);
        f->flags |= FIELD_FLAG_AUTO_WALK;
    }
    // Timer 0 to 28 moves the player with 30 down to 2 steps left; at 29 the walk ends, before the
    // count can reach 0.
    if (APPROACH_FRAMES - w->timer <= 1) {
        // Undone by MapRestoreBg1 if the selection is cancelled.
        MapFreezeBg1();
        f->flags &= ~u32(FIELD_FLAG_AUTO_WALK);
        // From here the timer counts down the camera frames instead of counting up.
        w->timer = SELECT_CAMERA_FRAMES;
        SetState(w, ROOM_CREATE_STATE_SELECT_CARD);
        return;
    }
    MovePlayerToward(w->frontX, w->frontY, w->frontZ, APPROACH_FRAMES - w->timer);
    AimCameraAtMidpoint(w);
    w->timer++;
}

static void SelectCard(RoomCreateWork* w) {
    FieldState* f = gFieldState;
    if (w->timer > 0) {
        // Eases the view to its target over 8 frames before the selection opens.
        ApproachValue(&f->x, f->x2 - FLD_VIEW_OFFSET_X, w->timer);
        ApproachValue(&f->y, f->y2 - FLD_VIEW_OFFSET_Y, w->timer);
        w->timer--;
        return;
    }
    if (w->timer == 0) {
        // Half volume while the sequence goes on; task_roomcreate_3 brings it back to full.
        m4aMPlayVolumeControl(&gMPlayInfo_BGM, 255, BGM_VOLUME_LOW);
        FldTrace("roomcreate selection opens after %u frames", w->stateFrames - 1);
        CreateMapCardSelection(&w->tasks, &w->mapSelectStatus);
        SetBgPriority(1, 1);
        w->timer = -1;  // opened once
    }
    if (w->mapSelectStatus == MAP_SELECT_STATUS_CARD_CHOSEN) {
        // The next state takes a timer of 0 as its first frame, so the -1 must not be carried
        // over.
        w->timer = 0;
        SetState(w, ROOM_CREATE_STATE_CARD_POSE);
    } else if (w->mapSelectStatus == MAP_SELECT_STATUS_CLOSED) {
        w->timer = 0;
        SetState(w, ROOM_CREATE_STATE_WALK_BACK);
        MapRestoreBg1();
        SetBgPriority(1, 2);
    }
}

static bool WalkBack(RoomCreateWork* w) {
    FieldState* f = gFieldState;
    if (w->timer == 0) {
        // The spot light task was given the address of this field, so setting it here tells it to
        // finish.
        w->spotLightEnd = 1;
        f->flags |= FIELD_FLAG_AUTO_WALK;
    }
    if (APPROACH_FRAMES - w->timer <= 1) {
        f->actor.angle = w->playerAngle;
        // Clearing FIELD_FLAG_ROOM_CREATE ends the sequence for everyone waiting on it: the door
        // listens for hits again and the field sub-state resumes.
        f->flags &= ~u32(FIELD_FLAG_ROOM_CREATE | FIELD_FLAG_HOLD_LOCKON | FIELD_FLAG_AUTO_WALK);
        DisableBg(0);
        SetBgPriority(1, 1);
        const FldPos& p = PlayerPos();
        FldTrace("roomcreate walked back after %u frames, player at (%d, %d, %d)", w->stateFrames, int(p.x >> 8),
                 int(p.y >> 8), int(p.z >> 8));
        return false;
    }
    MovePlayerToward(w->x, w->y, w->z, APPROACH_FRAMES - w->timer);
    AimCameraAtMidpoint(w);
    w->timer++;
    return true;
}

static void CardPose(RoomCreateWork* w) {
    if (w->timer == 0) {
        gFieldState->flags |= FIELD_FLAG_CARD_POSE;
        DisableBg(2);
        DisableBg(3);
        FadeStartIn(FADE_MODE_BLACK, 1);
    } else if (w->timer == 1) {
        // Covers all 32 palettes, so the exclusion the door set when it was struck ends here as
        // well.
        for (u32 i = 0; i < 32; i++) FadeSetPaletteExcluded(i, 0);
    } else if (w->timer == 20) {
        m4aSongNumStart(SONG_CARD_LIGHT);
        TaskCreate(&w->tasks, &gTaskDescRomcriEff2, &w->angle);
    }
    // Stops at 21 so that the sound and the light at 20 start once, however long the selection
    // takes to close.
    if (w->timer < 21) w->timer++;
    if (w->mapSelectStatus == MAP_SELECT_STATUS_CLOSED) {
        w->timer = 0;
        SetState(w, ROOM_CREATE_STATE_OPEN_DOOR);
    }
}

static void OpenDoor(RoomCreateWork* w) {
    // The effect starts at 16 and lasts 32 frames, so the picture changes at 40, while the effect
    // still covers the door. The state ends at 61, after it is over.
    if (w->timer == 16) {
        TaskCreate(&w->tasks, &gTaskDescRomcriEff, &w->angle);
        FldTrace("roomcreate door effect at %d", w->timer);
    }
    if (w->timer == 40) {
        gFieldState->flags |= FIELD_FLAG_DOOR_OPENED;
        FldTrace("roomcreate door opened at %d", w->timer);
    }
    if (w->timer >= 61) {
        w->timer = 0;
        gFieldState->flags &= ~u32(FIELD_FLAG_CARD_POSE);
        SetState(w, ROOM_CREATE_STATE_ENTER);
        return;
    }
    w->timer++;
}

static void Enter(RoomCreateWork* w) {
    FieldState* f = gFieldState;
    f->flags |= FIELD_FLAG_AUTO_WALK;
    // The timer stays at 0 here, so each frame passes the full 40 steps. The end is decided by
    // reaching the door, not by a frame count.
    MovePlayerToward(w->x2, w->y2, w->z2, ENTER_STEPS - w->timer);
    // Sets the exit flag once. FIELD_FLAG_ROOM_CREATE stays set, so whoever waits on the sequence
    // has to test the exit flag first.
    if (!(f->flags & FIELD_FLAG_EXIT_ROOM) && IsAtTargetDoor(&f->actor.fieldPosition)) {
        f->flags |= FIELD_FLAG_EXIT_ROOM;
        FldTrace("roomcreate entered the door after %u frames", w->stateFrames);
    }
}

static void Wait(RoomCreateWork* w) {
    if (++w->timer >= 60) {
        w->timer = 0;
        SetState(w, ROOM_CREATE_STATE_ENTER);
    }
}

static u8 task_roomcreate_1(void* work, Task*) {
    RoomCreateWork* w = static_cast<RoomCreateWork*>(work);
    w->stateFrames++;
    switch (w->state) {
        case ROOM_CREATE_STATE_APPROACH: Approach(w); break;
        case ROOM_CREATE_STATE_SELECT_CARD: SelectCard(w); break;
        case ROOM_CREATE_STATE_WALK_BACK:
            // The only state that ends the task by itself; after Enter it goes on until the door's
            // pool is destroyed.
            if (!WalkBack(w)) return 0;
            break;
        case ROOM_CREATE_STATE_CARD_POSE: CardPose(w); break;
        case ROOM_CREATE_STATE_OPEN_DOOR: OpenDoor(w); break;
        case ROOM_CREATE_STATE_WAIT: Wait(w); break;
        case ROOM_CREATE_STATE_ENTER: Enter(w); break;
        default: break;
    }
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void task_roomcreate_2(void* work) { TaskPoolDraw(&static_cast<RoomCreateWork*>(work)->tasks); }

static void task_roomcreate_3(void* work) {
    m4aMPlayVolumeControl(&gMPlayInfo_BGM, 255, BGM_VOLUME_FULL);
    TaskPoolDestroy(&static_cast<RoomCreateWork*>(work)->tasks);
}

const TaskDesc gTaskDescRoomcreate = {"task_roomcreate", task_roomcreate_0, task_roomcreate_1,
                                      task_roomcreate_2, task_roomcreate_3, sizeof(RoomCreateWork)};

// ---- Door effects ----

static void SetUpEffectBg(u32 palette) {
    SetupBg(1, 0, 23, EFFECT_PALETTE_BANK);
    DisableBg(1);
    if (IsRomAddress(palette, 32)) {
        // Palette effect 0 is put in force for this one load and the previous setting returns
        // right after.
        PushPaletteEffect(0);
        LoadBgPalette(1, GBA_PTR(const void, palette), 32);
        PopPaletteEffect();
    }
    SetBgPriority(1, 0);
    SetBgBlend(1, 16, 16);
}

static void LoadEffectTiles(u32 src, u32 size) {
    if (IsRomAddress(src, size)) LoadBgTiles(1, GBA_PTR(const void, src), size);
}

static void LoadEffectMap(u32 src) {
    if (IsRomAddress(src, ROMCRI_MAP_BYTES)) LoadBgMap(1, GBA_PTR(const void, src), ROMCRI_MAP_BYTES);
}

static u8 ArgAngle(const void* arg) { return arg ? *static_cast<const u8*>(arg) : 45; }

static void task_romcri_eff_0(void* work, const void* arg) {
    RomcriEffWork* w = static_cast<RomcriEffWork*>(work);
    *w = RomcriEffWork{0, ArgAngle(arg)};
    SetUpEffectBg(ROMCRI_EFF_PALETTE);
    // The cases are the angles of MapDoorPlace, with 173 as the default. The two upper doors share
    // one tile set and the two lower ones another; the scroll moves the picture onto the door.
    switch (w->angle) {
        case 45:
            LoadEffectTiles(ROMCRI_EFF_UP_TILES, ROMCRI_EFF_UP_TILE_BYTES);
            SetBgScroll(1, 183, 5);
            break;
        case 211:
            LoadEffectTiles(ROMCRI_EFF_UP_TILES, ROMCRI_EFF_UP_TILE_BYTES);
            SetBgScroll(1, 217, 2);
            break;
        case 83:
            LoadEffectTiles(ROMCRI_EFF_DOWN_TILES, ROMCRI_EFF_DOWN_TILE_BYTES);
            SetBgScroll(1, 179, 233);
            break;
        default:
            LoadEffectTiles(ROMCRI_EFF_DOWN_TILES, ROMCRI_EFF_DOWN_TILE_BYTES);
            SetBgScroll(1, 221, 233);
            break;
    }
}

static u8 task_romcri_eff_1(void* work, Task*) {
    RomcriEffWork* w = static_cast<RomcriEffWork*>(work);
    if (w->timer >= 32) return 0;
    bool down = w->angle == 83 || w->angle == 173;
    if (w->timer % 4 == 0) {
        // Eight maps of 4 frames each fill the 32 frames: timer 20 loads map 5.
        u32 k = u32(w->timer / 4);
        u32 src;
        switch (w->angle) {
            case 45: src = ROMCRI_EFF_UP_RIGHT_MAP0 + k * ROMCRI_MAP_BYTES; break;
            case 211: src = ROMCRI_EFF_UP_LEFT_MAP0 + k * ROMCRI_MAP_BYTES; break;
            case 83:
                // The lower doors keep their maps in two runs of four, so map 5 is the second one
                // after MAP4.
                src = k < 4 ? ROMCRI_EFF_DOWN_RIGHT_MAP0 + k * ROMCRI_MAP_BYTES
                            : ROMCRI_EFF_DOWN_RIGHT_MAP4 + (k - 4) * ROMCRI_MAP_BYTES;
                break;
            default:
                src = k < 4 ? ROMCRI_EFF_DOWN_LEFT_MAP0 + k * ROMCRI_MAP_BYTES
                            : ROMCRI_EFF_DOWN_LEFT_MAP4 + (k - 4) * ROMCRI_MAP_BYTES;
                break;
        }
        LoadEffectMap(src);
    }
    // Timer 16 is also the frame that loads map 4, so the second half's tiles and maps change
    // together.
    if (down && w->timer == 16) LoadEffectTiles(ROMCRI_EFF_DOWN2_TILES, ROMCRI_EFF_DOWN2_TILE_BYTES);
    w->timer++;
    return 1;
}

static void task_romcri_eff_3(void*) { DisableBg(1); }

const TaskDesc gTaskDescRomcriEff = {"task_romcri_eff", task_romcri_eff_0, task_romcri_eff_1,
                                     nullptr,           task_romcri_eff_3, sizeof(RomcriEffWork)};

static void task_romcri_eff2_0(void* work, const void* arg) {
    RomcriEff2Work* w = static_cast<RomcriEff2Work*>(work);
    *w = RomcriEff2Work{0, ArgAngle(arg), 0};
    SetUpEffectBg(ROMCRI_EFF2_PALETTE);
    LoadEffectTiles(ROMCRI_EFF2_TILES, ROMCRI_EFF2_TILE_BYTES);
    DisableBg(1);
    // The flag moves the light by 10 pixels for every angle. Scroll wraps at 256, so 250 to 4 is
    // the same shift as 228 to 238.
    bool second = (gGameState.flags & GAME_FLAG_DORRAN) != 0;
    switch (w->angle) {
        case 45: SetBgScroll(1, 156, second ? 4 : 250); break;
        case 83: SetBgScroll(1, 155, second ? 238 : 228); break;
        case 173: SetBgScroll(1, 181, second ? 237 : 227); break;
        default: SetBgScroll(1, 183, second ? 5 : 251); break;
    }
}

static u8 task_romcri_eff2_1(void* work, Task*) {
    RomcriEff2Work* w = static_cast<RomcriEff2Work*>(work);
    // Forward through four maps and back again; at 4 frames each a round takes 24 frames.
    static const u8 kMaps[6] = {0, 1, 2, 3, 2, 1};
    if (w->timer % 4 == 0) {
        LoadEffectMap(ROMCRI_EFF2_MAP(kMaps[w->frame]));
        if (w->frame == 1)
            EnableBg(1);
        else if (w->timer == 0)
            DisableBg(1);  // hidden until the second frame
        w->frame = u8((w->frame + 1) % 6);
        // The frame number returns to 0 at timer 20 and again at 44. The test for more than 30
        // passes over the first, so the light plays two rounds.
        if (w->timer > 30 && w->frame == 0) return 0;
    }
    w->timer++;
    return 1;
}

static void task_romcri_eff2_3(void*) { DisableBg(1); }

const TaskDesc gTaskDescRomcriEff2 = {"task_romcri_eff2", task_romcri_eff2_0,    task_romcri_eff2_1, nullptr,
                                      task_romcri_eff2_3, sizeof(RomcriEff2Work)};
