#pragma once
// The map-card choice at a door: a panel over the field with a row of the
// map-card kinds held (six to a page), the value grid of a room kind and, at
// a story door, the row of the keys still to pay. The chosen card flies to
// the door and is handed to the field (GetSelectedMapCard).
#include <cstddef>

#include "anim.h"
#include "bg.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "listpool.h"
#include "map/map_event_keys.h"
#include "msg/text.h"
#include "sprite.h"
#include "taskpool.h"

struct MapCardDef;
struct MapCardBackDef;
struct MapSelectWork;

#define MAP_SELECT_KINDS 27  // blocks of ten map-card ids
#define MAP_SELECT_SLOTS 6   // cards on a page
#define MAP_SELECT_NAME_SLOTS 48
#define MAP_SELECT_OFF_PAGE_X (-100 * 256)
#define MAP_SELECT_KEY_KIND_BASE 220  // ids from here are key cards
#define TUTORIAL_FLAG_MAP_SELECT 0x8
#define TUTORIAL_FLAG_MAP_SELECT_EVENT_DOOR 0x40

enum MapSelectPageScroll : u8 {
    MAP_SELECT_PAGE_SCROLL_NONE = 0,
    MAP_SELECT_PAGE_SCROLL_NEXT = 1,
    MAP_SELECT_PAGE_SCROLL_PREV = 2,
};

enum MapcardFlag : u16 {
    MAPCARD_FLAG_GFX_LOADED = 1,
    MAPCARD_FLAG_RAISED = 2,
    MAPCARD_FLAG_CHOSEN = 64,
    MAPCARD_FLAG_DELIVERED = 128,
    MAPCARD_FLAG_CURSOR = 256,
    MAPCARD_FLAG_OPENED = 512,
    MAPCARD_FLAG_REMOVED = 1024,
};

enum MapSelectState : u8 {
    MAP_SELECT_STATE_SETUP,
    MAP_SELECT_STATE_SLIDE_IN,
    MAP_SELECT_STATE_TUTORIAL,
    MAP_SELECT_STATE_EVENT_DOOR_TUTORIAL,
    MAP_SELECT_STATE_KINDS,
    MAP_SELECT_STATE_ENTER_VALUES,
    MAP_SELECT_STATE_VALUES,
    MAP_SELECT_STATE_VALUE_TUTORIAL,
    MAP_SELECT_STATE_LEAVE_VALUES,
    MAP_SELECT_STATE_CLOSE,
};

enum MapcardState : u8 {
    MAPCARD_STATE_IDLE,
    MAPCARD_STATE_TO_FIRST_SLOT,
    MAPCARD_STATE_BACK,
    MAPCARD_STATE_TO_CENTRE,
    MAPCARD_STATE_HOLD,
    MAPCARD_STATE_FLIGHT,
    MAPCARD_STATE_DONE,
};

struct MapSelectKindEntry {
    u16 baseCardId;
    u16 count;  // of the lowest value held
};

struct MapcardArgs {
    u16 baseCardId;
    u8 index;  // place in the row
    u8 kindCount;
    u8 count;
    GbaPtr<MapSelectWork> parent;
    GbaPtr<ListPool> pool;
};

struct MapcardWork {
    GbaPtr<ObjTiles> tiles;   // shared value digits
    GbaPtr<ObjTiles> tiles2;  // face
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles3;  // border
    GbaPtr<ObjPalette> palette2;
    GbaPtr<const MapCardDef> cardDef;
    GbaPtr<const MapCardBackDef> cardBack;
    MapcardArgs args;
    ListNode node;
    s32 x, y, dirX, dirY, deceleration, speed, distance;  // 8.8
    u16 scale, priority, flags;
    u8 angle, steps, holdTimer, value;
    u8 state;  // MapcardState
};

// Layered card sprite and the event-key cards (the key row).
struct LayeredCardSprite {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    GbaPtr<ObjTiles> tiles2;
    GbaPtr<ObjPalette> palette2;
    GbaPtr<const u16> gfx2;
    GbaPtr<ObjTiles> tiles3;
    GbaPtr<ObjPalette> palette3;
    GbaPtr<const u16> gfx3;
    s32 x, y;  // 8.8
};

struct EventKeyCard {
    LayeredCardSprite sprite;
    u16 total;       // shown on a total-value key
    u16 drawnTotal;  // whose digits are in the plate
    u8 color;
    u8 plateBlocks[3];  // strip blocks in the plate (for checks)
    u8 plateFrame;      // gKeyValueFrames index, 255 none
    u8 plate[3 * 128];  // the plate's tiles, streamed from here
};

enum SelmapEventKeyCloseMode : s32 {
    SELMAP_EVENT_KEY_CLOSE_NONE = 0,
    SELMAP_EVENT_KEY_CLOSE_ACCEPTED = 1,
    SELMAP_EVENT_KEY_CLOSE_CANCELLED = 2,
};

struct SelmapEventKeyArgs {
    GbaPtr<ObjPalette> palette;
    GbaPtr<void> extra;
    s32 closeMode;  // SelmapEventKeyCloseMode
};

#define SELMAP_EVKEY_CARDS 4
struct SelmapEventKeyWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    EventKeyCard cards[SELMAP_EVKEY_CARDS];
    GbaPtr<SelmapEventKeyArgs> args;
    AnimState anim;
    GbaPtr<const u16> gfx;
    s32 rowX, rowY, rowTargetX;
    u16 pulseAngle;
    u8 slideSteps;
    u8 mosaicX, mosaicY, mosaicTimer;
    u8 keyCount;
    u8 paidCount;
    u8 closing;
};

struct MapSelectWork {
    TaskPool tasks;
    ListPool cards;
    GbaPtr<ObjTiles> tiles4;  // requirement plate
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles2;  // white outline
    GbaPtr<ObjTiles> tiles3;  // title
    GbaPtr<ObjTiles> tiles;   // highlight or value box
    GbaPtr<ObjPalette> palette2;
    GbaPtr<ObjTiles> tiles5;  // hand
    GbaPtr<ObjPalette> palette3;
    TextSlot textSlots[MAP_SELECT_NAME_SLOTS];
    GbaPtr<ObjPalette> palette4;
    GbaPtr<ObjTiles> tiles6;  // scroll thumb
    GbaPtr<ObjTiles> tiles7;  // bars
    GbaPtr<MapcardWork> card;
    GbaPtr<MapcardWork> prevCard;
    GbaPtr<MapcardWork> card2;
    AnimState anim, anim2;
    GbaPtr<SelmapEventKeyWork> eventKey;
    s32 openedCardX;
    s32 bgScrollY, nameY, titleX, titleY, x, y, handX, handY, cursorTargetX, cursorTargetY, topBarY, bottomBarY;
    u16 kindCount;
    u16 requiredValue;
    s16 savedCursorX, savedCursorY;
    u8 page, lastPage;
    u8 messageTimer;
    u8 textSlotCounts[4];
    u8 steps, steps2;
    u8 slideSteps, barSteps;
    GbaPtr<u8> status;
    u8 pageScroll;
    u8 mosaicX, mosaicY, mosaicTimer;
    s8 valueColumn, valueRow;
    u8 paletteBuffer[32];
    u8 isEventDoor;
    u8 cancelled;
    u8 scrollBarVisible;
    u8 inTutorial;
    u8 tutorialMessage;
    SelmapEventKeyArgs eventKeyArgs;
    u8 valueCounts[10];
    u8 remainingKeys;
    GbaPtr<EventKey> nextEventKey;
    MapSelectKindEntry kindEntries[MAP_SELECT_KINDS];
    u8 state;                 // MapSelectState
    u8 valueBox;              // the box shows the value box's frames
    GbaPtr<ObjTiles> tiles8;  // colour marks of the story-door view
    GbaPtr<ObjTiles> tiles9;  // glow behind gold cards
    AnimState anim3;          // the glow
    GbaPtr<const u16> plateSprite;
    GbaPtr<const u16> outlineSprite;
    BgMapBlock mapBlocks[2];
};

extern const TaskDesc gTaskDescMapSelect;
extern const TaskDesc gTaskDescMapcard;
extern const TaskDesc gTaskDescSELMAPEVKEY;

enum MapSelectStatus : u8 {
    MAP_SELECT_STATUS_OPEN = 0,
    MAP_SELECT_STATUS_CLOSED = 1,
    MAP_SELECT_STATUS_CARD_CHOSEN = 2,
};

// Creates the selection in `pool`; `status` follows MapSelectStatus.
void CreateMapCardSelection(TaskPool* pool, u8* status);
// The selection on screen, or null.
const MapSelectWork* GetShownMapSelect();
// The value shown for a held count and the first held value (or -1); counts
// above 9 are stored back as 9.
s32 LoadMapSelectValueCounts(MapSelectWork* w, u16 baseCardId);

// Event-key cards.
void InitEventKeyCard(EventKeyCard* card, const EventKey* key);
void UpdateEventKeyTotal(EventKeyCard* card);
void SetLayeredCardSpritePos(s32 x, s32 y, LayeredCardSprite* sprite);
void DrawLayeredCardSprite(LayeredCardSprite* sprite, u16 flags);
void DrawLayeredCardSpriteScaled(LayeredCardSprite* sprite, u16 flags, s16 dy, s16 scale);
void ReleaseLayeredCardSprite(LayeredCardSprite* sprite);
ObjTiles* AllocKeyValueTiles(u8 value);
u8 GetRoomCardBackIndex(u16 kind);
