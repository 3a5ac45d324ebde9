// The halls' characters, the floor banner and the room-name banner.
//
// The five characters are one family: a member differs only in its art, its
// facing and height, where it stands, whether it can be targeted and which
// line it says (MapCharaDef); creation, talking, drawing and release are
// written once. Talk tables are read at the story progress, clamped to their
// last entry.
#include "map/map_hall_chara.h"

#include "card/map_card.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "map/fld_player.h"
#include "map/fld_scene.h"
#include "map/fld_spark.h"
#include "map/map_floor.h"
#include "map_hall_art.h"
#include "mode_table.h"
#include "msg/msgwin.h"
#include "port/port.h"

// Runs the hall characters and two name banners as field tasks. For a character, CharaInit asks
// its MapCharaDef for a place, loads the art and stores a first state function; the shared update
// then calls that state once a frame. The states hand over by replacing w->update: a talk goes
// from MapCharaCheckTalk to MapCharaWaitMessage and back, while the replica's approach leads
// through a fade to an event. Talks, the approach and the floor banner hold the player through the
// shared flags in gFieldState, so a path that sets a flag needs a matching place where the hold
// ends.
#define CHARA_RADIUS 16
#define REPLICA_IDLE_RADIUS 36
#define CHARA_SPRITE_FLAGS 0x800
#define CHARA_SORT_BASE 4100
#define REPLICA_EVENT 59
#define REPLICA_REACH 0x2FFF
#define REPLICA_BOX 0x8000
#define REPLICA_FADE_FRAMES 16
#define KELDAN_LAST_FLOOR 12

// The index is the story progress. Late steps share lines: 21-23 give message 21, 24-25 give 22
// and 26-27 give 23. Message 24 is missing because QuillanMessage picks it directly.
const u8 gQuillanTalkMessages[MAP_TALK_TABLE_SIZE] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                      14, 15, 16, 17, 18, 19, 20, 21, 21, 21, 22, 22, 23, 23};
// The same pattern as the table above, with every message number 25 higher. TumbrelMessage picks
// 49 directly.
const u8 gTumbrelTalkMessages[MAP_TALK_TABLE_SIZE] = {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,
                                                      39, 40, 41, 42, 43, 44, 45, 46, 46, 46, 47, 47, 48, 48};

// Where and how a member stands, decided when it is created.
struct MapCharaPlace {
    // These have no default, so a place function must set both. They carry 8 fraction bits:
    // 0x35000 is pixel 848.
    s32 x, y;
    u16 spriteFlags = CHARA_SPRITE_FLAGS;
    u8 registered = 1;
    u8 shadow = 1;
    u16 radius = CHARA_RADIUS;
    u16 animId = 0;
    // Null is allowed and means the character has no behaviour beyond its animation.
    MapCharaState* state = MapCharaCheckTalk;
};

struct MapCharaDef {
    u8 artSlot;
    u8 angle;
    u16 height;
    // Called once, at creation, so a later change of progress does not move the character. The
    // message function below is called again at each talk.
    MapCharaPlace (*place)();
    u16 (*message)();
};

static bool InExitHall() { return gMapFloorState.room == MAP_ROOM_EXIT_HALL; }
static s32 Floor() { return gGameState.floor; }
static u8 Progress() { return gMapFloorState.progress; }

// The talk table's entry for the progress; past the table the last entry.
static u8 TalkEntry(const u8 (&table)[MAP_TALK_TABLE_SIZE]) {
    // Holds the last value reported, so a talk repeated at the same progress logs once. Starting
    // from 0 hides nothing, since progress 0 is inside the table.
    static u8 sReported;
    u8 p = Progress();
    if (p < MAP_TALK_TABLE_SIZE) return table[p];
    if (sReported != p) {
        sReported = p;
        PortLog("field: story progress %u is past the talk tables; entry %d used", p, MAP_TALK_TABLE_SIZE - 1);
    }
    return table[MAP_TALK_TABLE_SIZE - 1];
}

// Four places: entrance hall of floor 0, other entrance halls, exit hall of
// the last floor, other exit halls.
static MapCharaPlace HallPlace(const s32 (&xy)[4][2]) {
    // The room is tested before the floor: floor 0's exit hall takes row 3, and floor 12's
    // entrance hall takes row 1.
    u8 row = InExitHall() ? (Floor() == KELDAN_LAST_FLOOR ? 2 : 3) : (Floor() == 0 ? 0 : 1);
    MapCharaPlace p;
    p.x = xy[row][0];
    p.y = xy[row][1];
    return p;
}

static MapCharaPlace QuillanPlace() {
    static const s32 xy[4][2] = {{0x35000, 0x12000}, {0x25000, 0x11000}, {0x22300, 0xE600}, {0x28800, 0x10000}};
    return HallPlace(xy);
}
static u16 QuillanMessage() {
    return (InExitHall() && Floor() == KELDAN_LAST_FLOOR) ? 24 : TalkEntry(gQuillanTalkMessages);
}

static MapCharaPlace TumbrelPlace() {
    static const s32 xy[4][2] = {{0x2C000, 0xE000}, {0x1E800, 0xD000}, {0x25000, 0x10A00}, {0x20000, 0xB000}};
    return HallPlace(xy);
}
static u16 TumbrelMessage() {
    return (InExitHall() && Floor() == KELDAN_LAST_FLOOR) ? 49 : TalkEntry(gTumbrelTalkMessages);
}

static MapCharaPlace CorvinPlace() {
    MapCharaPlace p;
    p.x = 0x1C800;
    p.y = 0xE000;
    p.spriteFlags = 0x801;
    return p;
}
static u16 CorvinMessage() { return Progress() == 20 ? 63 : Progress() == 22 ? 61 : 62; }

static MapCharaPlace ElowenPlace() {
    MapCharaPlace p;
    if (Progress() == 27) {
        p.x = 0x20D00, p.y = 0xD500;
    } else if (Progress() == 23) {
        p.x = 0x27C00, p.y = 0xD400;
        // At this progress she is left out of FldObjRegister; it is the same progress at which the
        // replica waits to start its event.
        p.registered = 0;
    } else {
        p.x = 0x15200, p.y = 0xF800;
        p.spriteFlags = 0x801;
    }
    return p;
}
static u16 ElowenMessage() { return Progress() == 27 ? 51 : 50; }

// The replica talks only at progress 27; at 23 it waits for the player to
// start event 59; otherwise it stands idle, untargetable, without a shadow.
static MapCharaPlace MirdorranPlace() {
    MapCharaPlace p;
    if (Progress() == 27) {
        p.x = 0x27C00, p.y = 0x10700;
    } else if (Progress() == 23) {
        p.x = 0x24900, p.y = 0xD500;
        p.registered = 0;
        p.animId = 2;
        // This replaces the default talk state, so the A button opens no message here.
        p.state = MapMirdorranWaitApproach;
    } else {
        p.x = 0x17A00, p.y = 0x11000;
        p.registered = 0;
        p.shadow = 0;
        p.radius = REPLICA_IDLE_RADIUS;
        p.animId = 1;
        p.state = nullptr;
    }
    return p;
}
static u16 MirdorranMessage() { return 52; }

static const MapCharaDef kQuillan = {MAP_HALL_ART_QUILLAN, 128, 32, QuillanPlace, QuillanMessage};
static const MapCharaDef kTumbrel = {MAP_HALL_ART_TUMBREL, 128, 48, TumbrelPlace, TumbrelMessage};
static const MapCharaDef kCorvin = {MAP_HALL_ART_CORVIN, 173, 48, CorvinPlace, CorvinMessage};
static const MapCharaDef kElowen = {MAP_HALL_ART_ELOWEN, 173, 48, ElowenPlace, ElowenMessage};
static const MapCharaDef kMirdorran = {MAP_HALL_ART_MIRDORRAN, 173, 48, MirdorranPlace, MirdorranMessage};

// ---- Common frame ----

static const AnimTableEntry* AnimTableAt(u32 a) {
    // The table's first word is itself an address. It is read after the table address has passed
    // its own check, so the order of the two tests matters.
    if (!IsRomAddress(a, 4, 4) || !IsRomAddress(*GBA_PTR(const u32, a), 6)) return nullptr;
    return GBA_PTR(const AnimTableEntry, a);
}

static void CharaInit(MapCharaWork* w, const MapCharaDef* def) {
    MapCharaPlace p = def->place();
    w->def = def;
    w->obj = FldObj{};
    FldPos& pos = w->obj.fieldPosition;
    pos.x = p.x;
    pos.y = p.y;
    // The floor is looked up at the place's own x and y, before y is changed below.
    s32 floor = GetFldPosFloor(&pos);
    pos.z = pos.ground = floor;
    // Drawing adds z back to y, so taking the floor height off here keeps the sprite at the screen
    // position the place function gave, whatever the floor height.
    pos.y -= floor;
    w->obj.angle = def->angle;
    w->obj.height = s16(def->height);
    w->obj.kind = FLDOBJ_KIND_NPC;
    w->visible = 1;
    w->targeted = 0;
    w->spriteFlags = p.spriteFlags;
    w->update = p.state;
    u32 tiles = MAP_HALL_ART_TILES(def->artSlot), palette = MAP_HALL_ART_PALETTE(def->artSlot);
    // An address outside the cartridge leaves the tiles null instead of being read; the palette
    // below is treated the same way.
    w->tiles = IsRomAddress(tiles, MAP_HALL_ART_TILE_BYTES)
                   ? LoadObjTiles(GBA_PTR(const void, tiles), MAP_HALL_ART_TILE_BYTES)
                   : nullptr;
    w->palette = IsRomAddress(palette, 32) ? LoadObjPalette(GBA_PTR(const void, palette), 32) : nullptr;
    AnimInit(&w->anim, AnimTableAt(MAP_HALL_ART_ANIMS(def->artSlot)),
             GBA_PTR(const AnimGfxEntry, MAP_HALL_ART_FRAMES(def->artSlot)));
    if (w->anim.anims) AnimStart(&w->anim, p.animId, ANIM_FLAG_LOOP);
    // Unregistered members get a collider too. Registration decides about the field object, not
    // about the collider.
    ColliderInit(&w->collider, COLLIDER_TYPE_NPC, p.radius, 48);
    ColliderSetPosition(&w->collider, pos.x, pos.y, pos.z);
    // Remembered so that release unregisters the object exactly when it was registered here.
    w->registered = p.registered;
    if (p.registered) FldObjRegister(&w->obj);
    // Room for two: the shadow and the message that MapCharaCheckTalk creates. The talk task has
    // its own pool so that it can be drawn separately, while the character is targeted.
    TaskPoolInit(&w->tasks, 2);
    TaskPoolInit(&w->tasks2, 1);
    if (p.shadow) TaskCreate(&w->tasks, &gTaskDescFldShadow, &w->obj);
    TaskCreate(&w->tasks2, &gTaskDescMapTalk, &w->obj);
}

static u8 Task_MapChara_1(void* work, Task* task) {
    MapCharaWork* w = static_cast<MapCharaWork*>(work);
    // An interruption stops the whole character: pools, animation and state stand still and
    // nothing is drawn. Returning 1 keeps the task alive, so it carries on afterwards from the
    // same state.
    if (IsMapInterrupted()) {
        w->visible = 0;
        return 1;
    }
    w->visible = 1;
    // Set before the state runs, so MapCharaCheckTalk sees this frame's target.
    w->targeted = IsFldObjTalkTarget(&w->obj) ? 1 : 0;
    TaskPoolUpdate(&w->tasks);
    TaskPoolUpdate(&w->tasks2);
    AnimUpdate(&w->anim);
    // The state's return value is ignored, so a state cannot end the task.
    if (MapCharaState* state = w->update.get()) state(work, task);
    return 1;
}

static void Task_MapChara_2(void* work) {
    MapCharaWork* w = static_cast<MapCharaWork*>(work);
    if (!w->visible) return;
    FldObj& o = w->obj;
    const FldPos& p = o.fieldPosition;
    // The sort value comes from y without the height. Row 224 gives -896 - 4100 = -4996, which is
    // 60540 as a u16.
    s32 row = p.y >> 8;
    // Without a frame the sprite is skipped, but the shadow and an open message are still drawn.
    if (const u16* gfx = AnimGetGfx(&w->anim))
        DrawSprite(s16((p.x >> 8) - (gFieldState->x >> 8)), s16(((p.y + p.z) >> 8) - (gFieldState->y >> 8)), gfx,
                   w->tiles, w->palette, nullptr, w->spriteFlags, u16(-4 * row - CHARA_SORT_BASE));
    o.shadowZ = p.ground;
    // One more than the sprite's own value, so row 224 gives 60541. Both shadow fields must be
    // written before the pool is drawn, because the shadow task works from this object.
    o.shadowPriority = u16(-4 * row - (CHARA_SORT_BASE - 1));
    TaskPoolDraw(&w->tasks);
    if (w->targeted) TaskPoolDraw(&w->tasks2);
}

static void Task_MapChara_3(void* work) {
    MapCharaWork* w = static_cast<MapCharaWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
    ColliderUnregister(&w->collider);
    if (w->registered) FldObjUnregister(&w->obj);
    TaskPoolDestroy(&w->tasks);
    TaskPoolDestroy(&w->tasks2);
}

u16 MapCharaMessageId(const MapCharaWork* w) { return w->def->message(); }

u8 MapCharaCheckTalk(void* work, Task*) {
    MapCharaWork* w = static_cast<MapCharaWork*>(work);
    if (!w->targeted || !(GetKeysPressed() & A_BUTTON)) return 1;
    // The hold lasts until MapCharaWaitMessage finds the window closed.
    gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER;
    // The message goes into the first pool, so it stays visible even if the character stops being
    // the target.
    CreateCardMessageTask(&w->tasks, 0, MapCharaMessageId(w));
    w->update = MapCharaWaitMessage;
    return 1;
}

u8 MapCharaWaitMessage(void* work, Task*) {
    MapCharaWork* w = static_cast<MapCharaWork*>(work);
    // This first runs on a later frame, after the pool holding the message task has been updated,
    // so the window is not tested in the call that created the task.
    if (IsMessageWindowOpen()) return 1;
    gFieldState->flags &= ~u32(FIELD_FLAG_FREEZE_PLAYER);
    // Talk checking resumes with the next update, not in this call.
    w->update = MapCharaCheckTalk;
    return 1;
}

u8 MapMirdorranWaitApproach(void* work, Task*) {
    MapCharaWork* w = static_cast<MapCharaWork*>(work);
    const FldPos& me = w->obj.fieldPosition;
    const FldPos& pl = gFieldState->actor.fieldPosition;
    s32 dx = me.x - pl.x, dy = me.y - pl.y;
    // The box test also bounds the squares below: at 0x8000 a square is 2^30, which fits an s32,
    // while an offset of 46341 would already overflow.
    if (dx > REPLICA_BOX || dx < -REPLICA_BOX || dy > REPLICA_BOX || dy < -REPLICA_BOX) return 1;
    // Squaring doubles the 8 fraction bits and the shift removes the extra ones: an offset of
    // 0x2000, 32 pixels, squares to 1024 pixels. The limit is just under 48 pixels, and height
    // plays no part.
    if (Sqrt8(((dx * dx) >> 8) + ((dy * dy) >> 8)) > REPLICA_REACH) return 1;
    FadeStartOut(FADE_MODE_BLACK, REPLICA_FADE_FRAMES);
    gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER;
    // Nothing in these states releases the player again, so the hold continues through the fade
    // into the event request.
    w->update = MapMirdorranStartEvent;
    return 1;
}

u8 MapMirdorranStartEvent(void* work, Task*) {
    MapCharaWork* w = static_cast<MapCharaWork*>(work);
    // The request waits for the fade to finish, so the mode does not change while the picture is
    // still darkening.
    if (FadeIsActive()) return 1;
    RequestEventMode(REPLICA_EVENT);
    // With no state left, the event is requested once.
    w->update = nullptr;
    return 1;
}

// The init callback has to know its definition, so each character gets a small init function of
// its own. Update, draw and release are shared, because they reach the definition through the
// work.
#define CHARA_TASK(Name, def)                                                                                      \
    static void Task_Map##Name##_0(void* work, const void*) { CharaInit(static_cast<MapCharaWork*>(work), &def); } \
    const TaskDesc gTaskDescMap##Name = {"Task_Map" #Name, Task_Map##Name##_0, Task_MapChara_1,                    \
                                         Task_MapChara_2,  Task_MapChara_3,    sizeof(MapCharaWork)};

CHARA_TASK(Quillan, kQuillan)
CHARA_TASK(Tumbrel, kTumbrel)
CHARA_TASK(Corvin, kCorvin)
CHARA_TASK(Elowen, kElowen)
CHARA_TASK(Mirdorran, kMirdorran)

// ---- Floor banner ----

#define BAR_X 120
#define BAR_Y 138
#define TEXT_Y 133
#define BAR_PRIORITY 60
#define TEXT_PRIORITY 50
#define FLOOR_BANNER_FREEZE (FIELD_FLAG_FREEZE_PLAYER | FIELD_FLAG_FREEZE_ENEMIES)

const u8* GetFloorName() {
    static const u8 kNone[1] = {0};
    bool dorran = gGameState.flags & GAME_FLAG_DORRAN;
    // The two stories have separate name tables, so the limit has to follow the same flag that
    // picks the table at the end.
    s32 floor = gGameState.floor, count = dorran ? MAP_BASEMENT_FLOOR_NAME_COUNT : MAP_FLOOR_NAME_COUNT;
    if (floor < 0 || floor >= count) {
        PortLog("field: floor %d has no name; none shown", int(floor));
        return kNone;
    }
    return GetLocalizedString(dorran ? &gBasementFloorNames[floor] : &gFloorNames[floor]);
}

static void Task_MapFloor_0(void* work, const void*) {
    MapFloorWork* w = static_cast<MapFloorWork*>(work);
    // Both holds are lifted in Task_MapFloor_3, so they last as long as the banner task does.
    gFieldState->flags |= FLOOR_BANNER_FREEZE;
    w->tiles = IsRomAddress(MAP_NAME_BAR_TILES, MAP_NAME_BAR_TILE_BYTES)
                   ? LoadObjTiles(GBA_PTR(const void, MAP_NAME_BAR_TILES), MAP_NAME_BAR_TILE_BYTES)
                   : nullptr;
    w->palette = IsRomAddress(MAP_FLOOR_NAME_PALETTE, 32)
                     ? LoadObjPalette(GBA_PTR(const void, MAP_FLOOR_NAME_PALETTE), 32)
                     : nullptr;
    w->gfx = nullptr;
    // The frame table's first word is the address of the frame. Both addresses are checked before
    // use, and a bad one leaves the banner without its bar.
    if (IsRomAddress(MAP_NAME_BAR_FRAMES, 4, 4)) {
        u32 frame = *GBA_PTR(const u32, MAP_NAME_BAR_FRAMES);
        if (IsRomAddress(frame, 2, 2)) w->gfx = GBA_PTR(const u16, frame);
    }
    w->timer = MAP_FLOOR_BANNER_FRAMES;
    InitTextSlots(w->textSlots, MAP_FLOOR_TEXT_SLOTS);
    // At most one byte a slot, so a long name cannot run past the slots.
    const u8* name = CheckText(GetFloorName());
    // One byte longer than the slots, to leave room for the closing zero.
    u8 line[MAP_FLOOR_TEXT_SLOTS + 1];
    u32 n = 0;
    while (name && n < MAP_FLOOR_TEXT_SLOTS && name[n]) line[n] = name[n], n++;
    line[n] = 0;
    w->textSlotCount = LoadTextSlots(line, w->textSlots);
    w->palette2 = LoadTextPalette(1);
    // Centres the text on the 240-pixel screen: a name 100 pixels wide starts at 70.
    w->textX = s16((240 - GetTextSlotsWidth(w->textSlots, w->textSlotCount)) / 2);
}

static u8 Task_MapFloor_1(void* work, Task*) {
    MapFloorWork* w = static_cast<MapFloorWork*>(work);
    // The timer is lowered before the test, so a start value of N ends the task on its Nth update.
    return --w->timer != 0;
}

static void Task_MapFloor_2(void* work) {
    MapFloorWork* w = static_cast<MapFloorWork*>(work);
    if (w->gfx) DrawSprite(BAR_X, BAR_Y, w->gfx, w->tiles, w->palette, nullptr, 0, BAR_PRIORITY);
    DrawTextSlots(w->textX, TEXT_Y, w->textSlots, w->palette2, TEXT_PRIORITY, w->textSlotCount);
}

static void Task_MapFloor_3(void* work) {
    MapFloorWork* w = static_cast<MapFloorWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
    if (w->palette2) ReleaseObjPalette(w->palette2);
    // The whole array is freed, not just the loaded part; InitTextSlots prepared every slot
    // beforehand.
    FreeTextSlots(w->textSlots, MAP_FLOOR_TEXT_SLOTS);
    // The field state may be null by the time of release. Both flags are cleared together, even if
    // something else had set one of them.
    if (gFieldState) gFieldState->flags &= ~u32(FLOOR_BANNER_FREEZE);
}

const TaskDesc gTaskDescMapFloor = {"Task_MapFloor", Task_MapFloor_0, Task_MapFloor_1,
                                    Task_MapFloor_2, Task_MapFloor_3, sizeof(MapFloorWork)};

// ---- Room-name banner (nothing in the game starts it) ----

#define ROOM_NAME_TEXT_X 92
// Added every second frame. From 25, ten steps pass 256 and are capped there, while the text rises
// 10 x 153 / 256, about 6 pixels.
#define ROOM_NAME_SCALE_STEP 25
#define ROOM_NAME_TEXT_STEP 153

static void task_room_name_0(void* work, const void* arg) {
    RoomNameWork* w = static_cast<RoomNameWork*>(work);
    *w = RoomNameWork{};
    // The argument carries the room name's number itself, not a pointer to it.
    u32 id = u32(reinterpret_cast<uintptr_t>(arg));
    // Done before the number is checked, because release frees the slots of a refused banner too.
    InitTextSlots(w->textSlots, MAP_ROOM_NAME_TEXT_SLOTS);
    if (id >= ROOM_NAME_COUNT) {
        PortLog("field: room name %u does not exist; no banner", unsigned(id));
        w->refused = 1;
        return;
    }
    if (IsRomAddress(MAP_NAME_BAR_TILES, MAP_NAME_BAR_TILE_BYTES))
        w->tiles = LoadObjTiles(GBA_PTR(const void, MAP_NAME_BAR_TILES), MAP_NAME_BAR_TILE_BYTES);
    if (IsRomAddress(MAP_ROOM_NAME_PALETTE, 32))
        w->palette = LoadObjPalette(GBA_PTR(const void, MAP_ROOM_NAME_PALETTE), 32);
    if (IsRomAddress(MAP_NAME_BAR_FRAMES, 4, 4)) {
        u32 frame = *GBA_PTR(const u32, MAP_NAME_BAR_FRAMES);
        if (IsRomAddress(frame, 2, 2)) w->gfx = GBA_PTR(const u16, frame);
    }
    // At most one byte a slot, so a long name cannot run past the slots.
    const u8* name = CheckText(reinterpret_cast<const u8*>(GetRoomName(u16(id))));
    u8 line[MAP_ROOM_NAME_TEXT_SLOTS + 1];
    u32 n = 0;
    while (name && n < MAP_ROOM_NAME_TEXT_SLOTS && name[n]) line[n] = name[n], n++;
    line[n] = 0;
    w->textSlotCount = LoadTextSlots(line, w->textSlots);
    w->palette2 = LoadTextPalette(1);
    w->textY = BAR_Y * 256;
    w->scale = ROOM_NAME_SCALE_STEP;
    w->state = MAP_ROOM_NAME_WAIT;
}

static u8 task_room_name_1(void* work, Task*) {
    RoomNameWork* w = static_cast<RoomNameWork*>(work);
    if (w->refused) return 0;
    // A menu or a room being created ends the banner at once, skipping the closing movement.
    if (gFieldState && (gFieldState->flags & (FIELD_FLAG_MENU_OPEN | FIELD_FLAG_ROOM_CREATE))) return 0;
    w->timer++;
    switch (w->state) {
        case MAP_ROOM_NAME_WAIT:
            // Resetting the timer with each change of state lets the next one count from 0. During
            // these 40 updates nothing is drawn.
            if (w->timer >= 40) w->state = MAP_ROOM_NAME_OPEN, w->timer = 0;
            break;
        case MAP_ROOM_NAME_OPEN:
            // The timer is raised before this test, so the first step comes on the second update
            // in this state.
            if (w->timer & 1) break;
            w->textY -= ROOM_NAME_TEXT_STEP;
            w->scale += ROOM_NAME_SCALE_STEP;
            if (w->scale >= 256) w->scale = 256, w->state = MAP_ROOM_NAME_HOLD, w->timer = 0;
            break;
        case MAP_ROOM_NAME_HOLD:
            if (w->timer >= 180) w->state = MAP_ROOM_NAME_CLOSE, w->timer = 0;
            break;
        default:
            if (w->timer & 1) break;
            w->textY += ROOM_NAME_TEXT_STEP;
            // Closing also takes ten steps: nine lower the scale from 256 to 31, and the tenth
            // ends the task. The text has then moved back down as far as it rose.
            if (w->scale < 2 * ROOM_NAME_SCALE_STEP + 1) {
                w->scale = ROOM_NAME_SCALE_STEP;
                return 0;
            }
            w->scale -= ROOM_NAME_SCALE_STEP;
            break;
    }
    return 1;
}

static void task_room_name_2(void* work) {
    RoomNameWork* w = static_cast<RoomNameWork*>(work);
    if (w->refused || w->state == MAP_ROOM_NAME_WAIT) return;
    // The scale goes to the bar's sprite alone. The text keeps its size and just moves with textY.
    if (w->gfx)
        DrawSprite(BAR_X, BAR_Y, w->gfx, w->tiles, w->palette, AllocObjAffine(0, 256, w->scale, 0), 0, BAR_PRIORITY);
    DrawTextSlots(ROOM_NAME_TEXT_X, s16(w->textY >> 8), w->textSlots, w->palette2, TEXT_PRIORITY, w->textSlotCount);
}

static void task_room_name_3(void* work) {
    RoomNameWork* w = static_cast<RoomNameWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
    if (w->palette2) ReleaseObjPalette(w->palette2);
    FreeTextSlots(w->textSlots, MAP_ROOM_NAME_TEXT_SLOTS);
}

const TaskDesc gTaskDescRoomName = {"task_room_name", task_room_name_0, task_room_name_1,
                                    task_room_name_2, task_room_name_3, sizeof(RoomNameWork)};
