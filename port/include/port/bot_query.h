#pragma once
// What the automatic player reads of the field and the floor, filled by the
// game through its PortGame record (botField, botFloor, botGrid). Positions
// are whole pixels; flags keep the game's values (the enums below name the
// bits the player tests; the game checks they match its own).
#include <cstdint>

#define PORT_BOT_ROOMS 32        // generated rooms 0-31 of a floor
#define PORT_BOT_EVENT_DOORS 32  // an event-door list stops here without its end
#define PORT_BOT_GRID_CELLS 6144
#define PORT_BOT_ENEMIES 8
#define PORT_BOT_EXIT_HALL 253  // the link of a door into the floor's exit hall

enum PortBotDoorFlag : uint16_t {
    PORT_BOT_DOOR_PRESENT = 0x1,
    PORT_BOT_DOOR_OPEN = 0x2,
    PORT_BOT_DOOR_SEALED = 0x8,
    PORT_BOT_DOOR_EVENT = 0x10,
};
enum PortBotRoomFlag : uint16_t {
    PORT_BOT_ROOM_VISITED = 0x2,
    PORT_BOT_ROOM_EVENT_DONE = 0x8,
};
enum PortBotCellFlag : uint16_t {
    PORT_BOT_CELL_EDGE = 0xC,  // a platform's left or right edge runs through the cell
    PORT_BOT_CELL_STAIRS = 0x20,
    PORT_BOT_CELL_JUMP_PAD = 0x40,
    PORT_BOT_CELL_OBJECT = 0x100,    // a gimmick stands on the cell
    PORT_BOT_CELL_COVERED = 0x1000,  // a solid body covers the whole cell: no point of it is free to stand on
    PORT_BOT_CELL_SOLID = 0x2000,    // a solid body (a gimmick, a person) covers the cell's standing point
    PORT_BOT_CELL_FALLEN = 0x4000,   // the player's own mark: a cell it fell off, neither walked nor leapt over
    PORT_BOT_CELL_RIM = 0x8000,      // the rim along a wall's top over a drop: only part of it is floor
};
#define PORT_BOT_EVENT_DOOR_END 5

struct PortBotDoorInfo {
    uint16_t flags;  // PortBotDoorFlag
    uint16_t cellX, cellY;
    uint8_t room;  // the room behind, 255 none
};

// The running field (present 0: no field; nothing else is set).
enum PortBotCardView { PORT_BOT_CARD_NONE, PORT_BOT_CARD_KINDS, PORT_BOT_CARD_VALUES, PORT_BOT_CARD_BUSY };

struct PortBotField {
    int present;
    int room;         // the floor state's room: 0-31, 252-254 halls
    int32_t x, y, z;  // the player, 8.8 fixed point
    int airborne;     // off the ground (a jump, a fall): `ground` is the floor below
    int32_t ground;
    int angle;
    int highJump;         // the second story's character: a full jump clears taller walls
    int pushed;           // the player's body is pushed off a solid body (a gimmick, a person) this frame
    int menuOpen;         // the field menu or a door's card menu (room creation)
    int cardView;         // the door's card menu: PortBotCardView
    int cardKinds;        // cards in its row
    int cardCursor;       // the current card's place in the row
    int cardValues;       // values held of the kind whose grid is open
    int cardStoryDoor;    // the menu pays a story door's keys
    int cardFits;         // bit v: value v of the open grid is held and fits the door
    int cardValue;        // the value under the grid's cursor
    int cardRequired;     // the value the door asks for (shown on its plate)
    int messageOpen;      // a message window
    int saveMenuOpen;     // the room's save menu
    int savePointTaught;  // the save point's tutorial flag
    int attackActive;
    int attackX, attackY, attackZ;                   // pixels
    PortBotDoorInfo doors[4];                        // the generated room's doors by side
    int roomEnemiesLeft, roomPrizesLeft, roomFlags;  // the floor's record of the room, -1 outside 0-31
    int floor, world;                                // the game's floor and world
    int roomType;                                    // the room's type, -1 outside 0-31
    uint32_t roomSeed;                               // the seed the room is built from
    int enemyTasks;                                  // tasks in the enemies' pool
    int enemyCount;                                  // living field enemies below
    struct {
        int x, y, z;
    } enemies[PORT_BOT_ENEMIES];
};

// A story door: the door on `side` of the room whose link there is `room`.
struct PortBotEventDoor {
    uint8_t kind, keyList, room, side, returnRoom, returnSide;
    uint8_t done;  // the door of a story step already played
};

// The current floor's graph (valid 0: no floor graph).
struct PortBotFloor {
    int valid;
    uint8_t links[PORT_BOT_ROOMS][4];  // the room behind each side: 0-31, halls, 255 none
    uint16_t roomFlags[PORT_BOT_ROOMS];
    int exitRoom;
    int eventDoorCount;  // entries before the end mark
    int storyStepDoor;   // 1 + the event door of the current story step; 0 not known or none
    PortBotEventDoor eventDoors[PORT_BOT_EVENT_DOORS];
    uint16_t doorFlags[PORT_BOT_ROOMS][4];  // PortBotDoorFlag of each room's doors, as the room would build them
    int storyDone;                          // no story door is left on the floor: its exit is open
    uint8_t enemiesLeft[PORT_BOT_ROOMS];    // each room record's field enemies still to fight
    // The value of the map card each room was made with (0 without one): its
    // ordinary doors take a room card above it, or a 0.
    uint8_t roomValue[PORT_BOT_ROOMS];
    uint8_t roomCardsHeld[10];  // the ordinary room cards held, by value
};

// The generated room's cells, row-major (cols x rows; cells are filled only
// when cols x rows fits).
struct PortBotCell {
    int32_t z;  // the floor's elevation, pixels
    uint16_t flags;
    uint8_t walkable;
};
struct PortBotGrid {
    int cols, rows;
    PortBotCell cells[PORT_BOT_GRID_CELLS];
};

// The picture-book world (present 0: not running). Pixels on its map.
enum PortBotBrambleExit { PORT_BOT_BRAMBLE_UPPER = 1, PORT_BOT_BRAMBLE_LOWER = 2 };
struct PortBotBramble {
    int present;
    int x, y;         // the player
    int question;     // the leave question of this exit is open (PortBotBrambleExit), 0 none
    int messageOpen;  // a message window or the world's logo
    int exiting;      // an exit is under way
    int exitFound;    // 1: (exitX, exitY) is the middle of the lower exit nearest the player
    int exitX, exitY;
};

// The first character's deck and the weapon cards held beside it, and the
// deck editor's screen while it runs (editor 0: not open).
#define PORT_BOT_DECK_SLOTS 99
#define PORT_BOT_WEAPON_IDS 170  // plain weapon cards: id = kind * 10 + value
#define PORT_BOT_DECK_KINDS 64   // kinds of the editor's add list looked at
enum PortBotDeckView {
    PORT_BOT_DECK_VIEW_GRID = 0,
    PORT_BOT_DECK_VIEW_SELECT = 1,
    PORT_BOT_DECK_VIEW_ADD_GRID = 4,
    PORT_BOT_DECK_VIEW_ADD_VALUE = 5,
    PORT_BOT_DECK_VIEW_REMOVE_GRID = 7,
};
struct PortBotDeck {
    int valid;   // the first story's decks are in use
    int cp;      // the player's CP
    int cpCost;  // the equipped deck's total
    int cardCount;
    uint16_t deck[PORT_BOT_DECK_SLOTS];  // the equipped deck's card ids (0xFFFF a hole)
    uint8_t held[PORT_BOT_WEAPON_IDS];   // weapon cards held and not in that deck, by id
    uint16_t cost[PORT_BOT_WEAPON_IDS];  // their CP
    int menuCursor;                      // the pause menu's entry while it reads keys, else -1
    // The editor, when it reads keys.
    int editor;
    int view;  // PortBotDeckView or another of the editor's views
    int cursorCol, cursorRow;
    int scrollRowEnd;   // one past the last row shown
    int popup;          // a pop-up is open
    int shownIsActive;  // the deck shown is the equipped one
    int entryCount;
    uint16_t entryKind[PORT_BOT_DECK_KINDS];  // the add list's kinds in grid order (143 + kind: premium)
    int entryIndex;                           // the kind of the value selector
    uint16_t entryValues[10];                 // its cards by value
};
