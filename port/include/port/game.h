#pragma once
// Entry points and globals of the game that the platform uses, all reached
// through the game's PortGame record.

#include <cstddef>
#include <cstdint>

#include "port/bot_query.h"

struct PortRomReloc;
struct M4aTiming;
struct GlyphWidthTable;
struct PortMenuArtSource;
struct Mode;

// The game's main loop; never returns.
void AgbMain();

typedef void (*IntrFunc)();
// One interrupt-table slot per interrupt source (serial in slot 0).
#define PORT_INTR_SLOTS 14

// A mode that a harness command may start by its name.
struct PortModeName {
    const Mode* mode;
    const char* name;
};

// What the automatic player sees of a battle (pixels; dx, dy from the player's body).
struct PortBotBattle {
    int inBattle;   // a battle work exists
    int hasActor;   // the player's body
    int hasTarget;  // the nearest living body of the battle's list (one that can be hit, while any can)
    int dx, dy;
    int rise;          // how far the target's floor stands above the player's (0 while the target is off its floor)
    int hasPrize = 0;  // a prize card on the battle's floor waits to be picked up
    int prizeDx = 0, prizeDy = 0;
    // How far the prize stands above the player's floor; below it (negative)
    // when it lies on the ground under the raised floor the player stands on.
    int prizeRise = 0;
    int tutorial = 0;  // a lesson battle
    int boss = 0;      // a boss's battle (its hit-point gauge shows)
    // The player's card ring: the selected card (PortBotRingCard) and the
    // other cards the ring shows.
    int ringCard = 0;
    int ringOthers = 0;
    // The values the ring shows (0-9, 0 the highest; -1 where no card to
    // play is shown): the selected card, the one L turns to, the one R turns to.
    int ringValue = -1, nextValue = -1, prevValue = -1;
    // A card of the other side is in play: its value, as its card shows it.
    int enemyCard = 0;
    int enemyValue = 0;
    int enemyCardFrames = 0;  // frames since that card came into play
    // The acid gauge shows: defeats fill it, and it drains while none comes.
    int gauge = 0;
    // The selected card is one of the weapon's (an attack card, as its face shows).
    int ringAttack = 0;
    // The player's stocked cards and the sum of their values, as the stock
    // and its digit show them.
    int stockCount = 0, stockValue = 0;
    // The player knows the sleight of three weapon cards (its status lists it).
    int weaponSleight = 0;
    // The level-up choice after a battle: the row the cursor is on (-1 while
    // it takes no keys), whether its sleight row can be chosen, and the hit
    // points' maximum it shows.
    int levelUpRow = -1;
    int levelUpSleight = 0;
    int levelUpMaxHp = 0;
    int deckCards = 0;  // cards of the main list not yet lost for the battle (a stock's first card is)
    int humanoid = 0;   // the opponent is a humanoid's, who plays cards as the player does
    int battleId = -1;
    // The nearest living body that can be hit (a fire on the floor cannot), as the target above.
    int hasHittable = 0;
    int hittableDx = 0, hittableDy = 0, hittableRise = 0;
    // The floor hurts whoever stands on it (the pit's acid): where the player
    // stands (on it, on a platform, or in the air), and the platforms over it
    // that can be stood on, as offsets of their middles from the player.
    // In the three-body boss's battle the platforms are what a body stands on
    // or is stopped by there (his hand on the floor, the platform he calls).
    int floorHurts = 0;
    int onHurtingFloor = 0, onPlatform = 0, airborne = 0;
    int platformCount = 0;
    int platformDx[4] = {}, platformDy[4] = {};
    // The living body of the most hit points (a boss's own, not its parts), as the target above.
    int hasMain = 0;
    int mainDx = 0, mainDy = 0;
    int actorX = 0;                // where across the arena the player stands (px)
    int roomUp = 0, roomDown = 0;  // how far the arena reaches from the player in depth, up and down (px)
    // A wave along the floor (the dark humanoid's), running or gathered
    // (frames before it leaves, 0 once it runs): its offset from the player
    // and whether it runs toward the right.
    int wave = 0, waveIn = 0;
    int waveDx = 0, waveDy = 0;
    int waveRight = 0;
    // Frames since a card of the player's broke the other side's card in play (-1: none seen).
    int brokeFrames = -1;
    // The weapon kind the faces show (-1 for no weapon card) of the selected
    // card and of the ones L and R turn to, that of the stocked cards (-1
    // without a stock, -2 when they differ), whether the sleight of three
    // weapon cards of one kind adding up to 20-23 is known (its status lists
    // it), and whether the deck holds three cards of one weapon kind whose
    // values reach 20 (its list shows them).
    int ringKind = -1, nextKind = -1, prevKind = -1, stockKind = -1;
    int blastSleight = 0, blastDeck = 0;
    // The dragon's move as its pose shows it (PortBotDragonMove) and the frames since it began.
    int dragonMove = 0, dragonMoveFrames = 0;
    // The nearest living body that can be hit and holds under a quarter of
    // the main body's hit points (one a boss summoned), as the target above.
    int hasMinion = 0;
    int minionDx = 0, minionDy = 0;
    int lockedOnMinion = 0;  // the lock-on cursor marks it
    // The nearest other living body that can be hit (the boss's own), across.
    int hasBig = 0;
    int bigDx = 0;
    // The platform the three-body boss's card calls up, as a platform above.
    int hasLift = 0;
    int liftDx = 0, liftDy = 0;
    // How the body above that holds under a quarter of the main body's hit
    // points moved since the last frame (1/256 px; 0 when it was not seen
    // there then): in the dragon's battle such a body is a fire on the floor.
    int minionVx = 0, minionVy = 0;
    // The player's hit points and their maximum, as its gauge shows them.
    int hp = 0, maxHp = 0;
    // The selected card and the ones L and R turn to show the cure spell.
    int ringCure = 0, nextCure = 0, prevCure = 0;
    // The armour boss's move as its pose shows it (PortBotArmourMove) and the
    // frames since it began; the frames before its body, up in the air, comes
    // down (-1 when it is not in the air); where its body stands.
    int armourMove = 0, armourMoveFrames = 0;
    int armourLandIn = -1;
    int armourDx = 0, armourDy = 0;
};
// The armour boss's moves: its hands thrust or circle, its feet stomp and
// march, it leaps onto the player, or (its limbs gone) its body rushes or hops.
enum PortBotArmourMove {
    PORT_BOT_ARMOUR_NONE,
    PORT_BOT_ARMOUR_IDLE,
    PORT_BOT_ARMOUR_STOMP,
    PORT_BOT_ARMOUR_THRUST,
    PORT_BOT_ARMOUR_ORBIT,
    PORT_BOT_ARMOUR_JUMP,
    PORT_BOT_ARMOUR_BODY_RUSH,
    PORT_BOT_ARMOUR_BODY_HOPS,
};
enum PortBotDragonMove { PORT_BOT_DRAGON_IDLE, PORT_BOT_DRAGON_BITE, PORT_BOT_DRAGON_QUAKE, PORT_BOT_DRAGON_BREATH };
enum PortBotRingCard { PORT_BOT_RING_NONE, PORT_BOT_RING_CARD, PORT_BOT_RING_RELOAD, PORT_BOT_RING_RELOADED };
// Its status line's figures.
struct PortBotStatus {
    int cards;
    unsigned floor, room, story, level;
    int hp;               // -1 without a field
    int titleChoice;      // the title menu's entry while it takes keys, else -1
    int firstStoryClear;  // the first story is finished (its save header says so)
    int eventChoice;      // an event's yes/no choice while it waits: its cursor (0 yes, 1 no), else -1
    // The question asks whether to fight the hundred-foes battle again.
    int retryQuestion = 0;
    // Of the cards, the ordinary room cards (kinds 0-21), which any door but a
    // story door takes; -1 not known.
    int roomCards = -1;
};
#define PORT_BOT_TITLE_SECOND_STORY 5  // the title menu's new game of the second story

// What the platform calls of the game, handed over by the program's main
// (PortMain) or a test's set-up, so the platform library needs nothing of a
// game library at link time. Any field may be left out (null): that part is
// then skipped.
struct PortGame {
    void (*agbMain)() = nullptr;                               // the main loop
    const PortRomReloc* romRelocs = nullptr;                   // the cartridge relocation table
    int (*pcmRing)(uint32_t* start, uint32_t* end) = nullptr;  // sound glue (port/sound_glue.h)
    void (*timingRead)(M4aTiming* out) = nullptr;
    int (*psgVoiceIsBgm)(int voice) = nullptr;
    // The options overlay (port/font.h): the game's language, its Latin
    // font's advances and the menu picture's cartridge addresses.
    const uint32_t* language = nullptr;
    const GlyphWidthTable* (*latinGlyphWidths)() = nullptr;
    const PortMenuArtSource* menuArt = nullptr;
    // Interrupts are delivered through the table; a soft reset keeps the
    // marker; pacing and the frame report read the two counters.
    IntrFunc (*intrTable)[PORT_INTR_SLOTS] = nullptr;
    uint32_t* softResetMarker = nullptr;
    const uint32_t* frameCounter = nullptr;
    const uint32_t* vblankCounter = nullptr;
    // The test harness: start a mode, the current mode's name (null before
    // the first), the modes it starts by name (in lookup order), a song.
    void (*modeRequest)(const Mode* mode, int32_t arg) = nullptr;
    const char* (*modeName)() = nullptr;
    const PortModeName* harnessModes = nullptr;
    int harnessModeCount = 0;
    void (*songStart)(uint16_t song) = nullptr;
    // The wide view: whether a block table is a message window's (never a
    // world), and whether the screen shows its menu background only (the
    // side bars' sliding menu header).
    int (*messageWindowMap)(const void* blocks) = nullptr;
    int (*menuBackgroundOnly)() = nullptr;
    // Developer switch TAVRO_MAPGEN: builds the room of a world, room type
    // and seed, writes its text picture into `out` and frees it; the text's
    // length, 0 when the room was refused.
    int (*mapGenerate)(int world, int roomType, uint32_t seed, char* out, size_t size, uint64_t* digest,
                       uint32_t* draws) = nullptr;
    // Developer aids: the battle's gimmick `index` counts as used; the automatic
    // player's view of the battle and its status figures.
    void (*battleGimmickUsed)(int index) = nullptr;
    void (*botBattle)(PortBotBattle* out) = nullptr;
    void (*botStatus)(PortBotStatus* out) = nullptr;
    // Test-harness commands that touch game records (port/harness.h): 1 done,
    // 0 refused or not possible now, -1 not one of the game's commands.
    int (*harnessCommand)(const char* name, int arg) = nullptr;
    // After a state file is put in place: null when the game's globals hold
    // together, else what does not (the load is then undone).
    const char* (*stateCheck)() = nullptr;
    // The automatic player's queries (port/bot_query.h): the running field,
    // the floor's graph and the room's cells; each clears what it cannot fill.
    void (*botField)(PortBotField* out) = nullptr;
    void (*botFloor)(PortBotFloor* out) = nullptr;
    void (*botGrid)(PortBotGrid* out) = nullptr;
    // Where on the floor of the generated room's cell (cx, cy) the player
    // stands without falling or being held, in pixels from the cell's top
    // left on the screen; 0 when nowhere.
    int (*botCellAim)(int cx, int cy, int* x, int* y) = nullptr;
    // Whether the walking player standing at screen point (x, y) on the
    // floor at height z walks onto a point of cell (cx, cy) it stands on,
    // over such points; 1 also when the game cannot tell.
    int (*botCellReached)(int x, int y, int z, int cx, int cy) = nullptr;
    // Whether the walking player standing at screen point (x, y) on the
    // floor at height z of the generated room falls there: its probes find
    // only lower floor and no wall holds it; 0 also when the game cannot tell.
    int (*botFallsAt)(int x, int y, int z) = nullptr;
    void (*botBramble)(PortBotBramble* out) = nullptr;
    // The deck, the weapon cards beside it and the deck editor's screen.
    void (*botDeck)(PortBotDeck* out) = nullptr;
};
// This game's record (src/port_game.cpp).
extern const PortGame gPortGame;
// The record in use; set by PortMain and PortSetGame.
extern const PortGame* gPortGameCalls;
void PortSetGame(const PortGame* game);
