#pragma once
// The automatic player: a key word each platform frame that plays by simple
// rules while TAVRO_BOT holds a non-zero number. The frame and its modes in
// field.cpp, the hall and room rules in the field_*.cpp files (field_rules.h),
// battle rules in battle.cpp, the bosses' rows in bosses.cpp and
// boss_arenas.cpp, the picture-book world's in picture_book.cpp, the cell path
// search in room_path.cpp, the choice of a door over the floor's rooms in
// door_choice.cpp, levelling before a boss in levelling.cpp, the card supply
// in card_supply.cpp, the deck's cards in deck.cpp, the records of field
// objects in field_objects.cpp. Each rule's memory is a record of its own,
// owned by the file of that rule.
#include <cstdint>

#include "port/bot.h"
#include "port/bot_query.h"
#include "port/game.h"

// The key word of this frame (0 when the player is off).
uint16_t PortBotKeys(uint32_t frame);
// The battle rules alone, for a battle view.
uint16_t PortBotBattleKeys(uint32_t frame, const PortBotBattle& view);
// The picture-book world's rules alone, for its view.
uint16_t PortBotBrambleKeys(uint32_t frame, const PortBotBramble& view);
// PortBotStrikeable as reported in platform frame `frame` (tests).
struct FldPos;
void PortBotStrikeableAt(uint32_t frame, const FldPos* pos);
// Back to the start values, TAVRO_BOT to be read again (tests).
void PortBotReset();

enum : uint16_t {
    PORT_BOT_KEY_A = 0x0001,
    PORT_BOT_KEY_B = 0x0002,
    PORT_BOT_KEY_SELECT = 0x0004,
    PORT_BOT_KEY_START = 0x0008,
    PORT_BOT_KEY_RIGHT = 0x0010,
    PORT_BOT_KEY_LEFT = 0x0020,
    PORT_BOT_KEY_UP = 0x0040,
    PORT_BOT_KEY_DOWN = 0x0080,
    PORT_BOT_KEY_R = 0x0100,
    PORT_BOT_KEY_L = 0x0200,
};

// Moves fallen off kept a room.
#define PORT_BOT_FELL_MOVES 8

// Pad flights kept a room.
#define PORT_BOT_PAD_FLIGHTS 4

// Rims left out a floor for want of a walk onto them.
#define PORT_BOT_NO_WALK_RIMS 8


namespace PortBot {

// The keys' short names, for the rules.
namespace Keys {
// clang-format off
enum : uint16_t {
    KEY_A = PORT_BOT_KEY_A, KEY_B = PORT_BOT_KEY_B, KEY_SELECT = PORT_BOT_KEY_SELECT, KEY_START = PORT_BOT_KEY_START,
    KEY_RIGHT = PORT_BOT_KEY_RIGHT, KEY_LEFT = PORT_BOT_KEY_LEFT, KEY_UP = PORT_BOT_KEY_UP,
    KEY_DOWN = PORT_BOT_KEY_DOWN, KEY_R = PORT_BOT_KEY_R, KEY_L = PORT_BOT_KEY_L,
};
// clang-format on
}  // namespace Keys
using namespace Keys;

// Farther than anything measured.
constexpr int kFarAway = 0x40000000;

// The rules' memories, each record owned by the file of its rule.

// The door sought in the room (field_door.cpp).
struct BotDoorSeek {
    int targetSide = -1;  // the door's side (-1 none chosen)
    // The nearest along the way, the frames without coming nearer, and the
    // detour direction walked once the way brings it no nearer.
    int bestDist = kFarAway;
    int noProgress = 0;
    int detour = 0;
    int goalKind = 0;  // 0 fallback, 1 event door, 2 unexplored room, 3 exit
    // The door clock: the nearest the player came to the target door and the
    // frames since; a door given up is left for the rest of the room's visit.
    int doorBest = kFarAway;
    int doorSince = 0;
    int doorFrames = 0;     // frames on the target door
    uint8_t skipSides = 0;  // sides given up in this visit, by bit
    int highest = 0;        // the highest it was on the way to the target door
    int dropToDoor = 0;     // frames spent dropping to an open door one cell off in this visit
    int dropCell = -1;      // the cell above that door it drops from (-1 none), and the door's side
    int dropSide = -1;
};
extern BotDoorSeek gBotDoor;
void NoteDoorGoal(int goalKind);  // the goal the door chosen serves (as goalKind)

// Doors given up with nothing changing, after which the walk ends (field_door.cpp).
struct BotStuckRoom {
    // Since the story, the floor, the cards held or the level last changed (or
    // a battle): the rooms whose given-up doors were all tried afresh, their
    // doors given up since; the frame every door of such a room had been
    // given up twice again (0 none).
    uint8_t giveUps[PORT_BOT_ROOMS][4] = {};
    uint8_t afresh[PORT_BOT_ROOMS] = {};
    int progressStory = -1, progressHeld = -1;
    uint32_t stuckSince = 0;
};
extern BotStuckRoom gBotStuckRoom;
void RoomDoorsAfresh(int room);  // the room's doors were all tried afresh: its give-ups counted anew

// The doors tried over the floor (door_choice.cpp).
struct BotDoorTries {
    // Doors whose card menu found no card, by room and side: left until the
    // player holds this many map cards (0: not waiting); the cards held now.
    uint8_t cardWait[PORT_BOT_ROOMS][4] = {};
    int cards = 0;
    int roomCards = -1;  // of them room cards, -1 not known
    // Give-ups by room and side, and of the floor's event doors.
    uint8_t triedSide[PORT_BOT_ROOMS][4] = {};
    uint8_t eventTried[PORT_BOT_EVENT_DOORS] = {};
    // Walks to and fro between two rooms: the last walk (from, to), the walks
    // in a row each undoing the one before, the story's mark they began at.
    int bounceFrom = -1, bounceTo = -1, bounceWalks = 0, bounceStory = -1;
};
extern BotDoorTries gBotDoorTries;
// A door waiting for cards waits for one card fewer, never for fewer than one.
void CardWaitLess(int room, int side);

// Levelling before a boss (levelling.cpp).
struct BotLevelling {
    // The boss's door (floor and story door; a story door once a boss battle
    // was fought from its step), tries lost there, hunts made in this try, a
    // boss battle since the last choice.
    int levelKey = -1;
    int levelLost = 0;
    int levelHunts = 0;
    int levelFought = 0;
};
extern BotLevelling gBotLevelling;

// The card supply (card_supply.cpp).
struct BotCardSupply {
    // The card supply: the side whose room is being made anew (-1 none), the
    // frames spent hunting for cards in this visit, and whether that is over.
    int remakeSide = -1;
    int remakeMisses = 0;  // strikes at a door for a room made anew given up in this visit
    // Doors left to the remake rule in this visit (by bit) while no more
    // cards are held than then; the door being made anew was in strike reach
    // on this try.
    uint8_t remakeLeft = 0;
    int remakeLeftCards = 0;
    int remakeReached = 0;
    int cardsHunt = 0;
    int cardsHuntOver = 0;
    // The side walked out by toward another room's enemies (-1 none), and
    // the rooms whose hunt for cards was given up on this floor (by bit),
    // left while no more cards are held than then.
    int elsewhereSide = -1;
    int elsewhereRoom = -1;  // the room walked to, which counts as tried once entered
    // Tries at a door made anew given up on this floor, by room and side,
    // while no more cards are held than then.
    uint8_t remakeFails[PORT_BOT_ROOMS][4] = {};
    int remakeFailCards = 0;
    int remakeTurned = 0;  // the turn before each strike was logged in this visit
    uint32_t huntGivenUp = 0;
    int huntGivenUpCards = 0;
};
extern BotCardSupply gBotSupply;

// The picture-book world (picture_book.cpp).
struct BotBramble {
    // The picture-book world: frames the leave question has been open, the
    // nearest the player came to the exit and the frames since, its place in
    // the last frame, frames held there, the detour being walked.
    int brmQuestionFrames = 0;
    int brmExitBest = kFarAway;
    int brmExitSince = 0;
    int brmExitGivenUp = 0;
    int brmLastX = 0, brmLastY = 0, brmStill = 0, brmEscape = 0, brmTurn = 0;
};
extern BotBramble gBotBramble;
// Out of the picture-book world: its exit afresh on the next visit.
void BrambleLeft();

inline int Abs(int v) { return v < 0 ? -v : v; }

struct Pos {  // the game's FldPos
    int32_t x, y, z, ground;
};
inline const Pos* AsPos(const FldPos* p) { return reinterpret_cast<const Pos*>(p); }

// What a stock's cards may add up to: the first card at least, the first
// two and all three from low to high.
struct StockSums {
    int firstLow, pairLow, pairHigh, low, high;
};
// The card of `value` fits the stock (its count and sum so far) by `s`.
inline bool StockFits(const PortBotBattle& v, int value, const StockSums& s) {
    const int sum = v.stockValue + value;
    switch (v.stockCount) {
        case 0: return value >= s.firstLow;
        case 1: return sum >= s.pairLow && sum <= s.pairHigh;
        case 2: return sum >= s.low && sum <= s.high;
        default: return false;
    }
}

// The game's status (its -1s where it has none; field.cpp).
PortBotStatus GameStatus();

// Jumps: B is pressed once a cycle and held long enough for a full jump.
constexpr uint32_t kJumpCycle = 40, kJumpHold = 24;
// The walking keys toward an offset, each axis outside its dead zone.
uint16_t Toward(int dx, int dy, int deadZone);

enum Goal { GOAL_EVENT_DOOR, GOAL_UNEXPLORED, GOAL_EXIT };

// A floor or stair cell: stores the cell's elevation and flags and returns 1.
int CellFloor(const PortBotGrid& grid, int cx, int cy, int* z, int* flags);
constexpr int kJumpRise = 48;      // the first character's full jump clears (it rises about 55 px)
constexpr int kHighJumpRise = 64;  // the second character's (his full jump rises about 72 px)
// A wall whose top lies 45-48 px above the body falling by it is caught by
// its ledge and pulled up with UP held: the first character's full jump
// climbs so walls from 64 px up to this.
constexpr int kLedgeRise = 96;
// What a search takes in beside the cells, given with each search: the
// highest wall its jumps climb (at least the first character's), whether
// the passes that walk round bodies also land no leap on a cell a body
// stands on, the moves (cell from, cell to) it leaves out (a walk that fell
// between two part-floors), and the pad flights seen (pad cell, cell landed
// on) it takes for flights from those pads. Kept answers hold only for the
// same rules.
struct PathRules {
    int jumpRise = kJumpRise;
    bool landOffBodies = false;
    uint16_t barred[PORT_BOT_FELL_MOVES][2] = {};
    int barredCount = 0;
    uint16_t flights[PORT_BOT_PAD_FLIGHTS][2] = {};
    int flightCount = 0;
};
// The rules' moves left out, or pad flights seen: a copy of the first
// `count` (at most the rules hold).
void BarMoves(PathRules* rules, const uint16_t (*moves)[2], int count);
void SeePadFlights(PathRules* rules, const uint16_t (*flights)[2], int count);
// Breadth-first over the cells from (sx, sy) to (gx, gy): 1 with the next
// cell and whether it needs a jump, 0 when there is no path; `steps` (when
// given) gets the path's moves, a fall or a pad's flight one move.
int NextCell(const PortBotGrid& grid, int sx, int sy, int gx, int gy, int* nx, int* ny, int* jump, int* steps,
             const PathRules& rules);
// NextCell spread over frames: at most `budget` cells taken off the search's
// queue a call, the search taken up again by the next call with the same
// ends, cells and rules. -1 while it runs, unless a search of these cells
// toward the same goal found a path the start lies on (its next cell is
// given); a search's result is kept (the last two), asked again it costs no
// search.
int NextCellWithin(const PortBotGrid& grid, int sx, int sy, int gx, int gy, int budget, int* nx, int* ny, int* jump,
                   int* steps, const PathRules& rules);
// NextCell whose answers are kept (the last four): asked again with the
// same ends, cells and rules it costs no search.
int NextCellKept(const PortBotGrid& grid, int sx, int sy, int gx, int gy, int* nx, int* ny, int* jump, int* steps,
                 const PathRules& rules);
// Cells taken off the queue a frame: a search of the largest room takes a
// few frames.
constexpr int kSearchBudget = 640;
// The kept results and any search under way dropped (tests).
void ForgetPaths();
// The eight detour directions (0 RIGHT, then clockwise) best first for an
// offset; their keys.
void DetourOrder(int dx, int dy, int order[8]);
uint16_t DetourKeys(int direction);

// A door whose card menu found no card, left until more cards are held.
bool WaitsForCards(int room, int side);
// The floor's event doors to read (none while its records are not valid).
int EventDoorCount(const PortBotFloor& f);
// A door of `room` given up once more; after three, the story doors behind it too.
void NoteDoorTried(const PortBotFloor& f, int room, int side);
// A door whose card menu found no card: left until more cards than now are held.
void WaitForMoreCards(int room, int side);
void CardWaitsAfresh();  // no door waits for cards
// The map cards held this frame, and of them room cards (-1 not known).
void NoteCardsHeld(int cards, int roomCards);
// The doors tried, the cards they wait for, afresh on a new floor.
void DoorTriesNewFloor();
int GoalTest(Goal goal, const PortBotFloor& floor, int room, int* side);
// The side to leave `from` by toward the nearest room that passes the goal
// over visited rooms, or -1.
int PathStep(const PortBotFloor& floor, int from, Goal goal);
// The door to walk to in `room` (goalKind set), or -1; logs the floor's
// event doors and the room's sides.
int ChooseDoor(const PortBotFloor& floor, const PortBotField& field, int room);
// Walks to and fro between the same two rooms, the story standing still,
// after which that way is given up.
constexpr int kBounceWalks = 8;
// A walk from room `from` into `to` with the story at mark `story`: 1 when
// it makes more than kBounceWalks in a row between these two rooms; then
// the doors between them are left out (of a room that has another door)
// and the doors given up before are tried afresh, with one log line.
int NoteRoomWalk(const PortBotFloor& floor, int from, int to, int story, uint32_t frame);
// No door of `room` left to choose: the sides given up there (three times,
// or left out after walks to and fro) and the story doors behind them are
// tried afresh, with one log line; how many sides that frees.
int TryGivenUpSidesAfresh(const PortBotFloor& floor, int room, uint32_t frame);
// Frames in a shop's screens after which it is left.
constexpr int kShopStay = 600;
// Tries of the hundred-foes battle in a row after which its question to
// fight again is answered no.
constexpr int kRetryTries = 6;
// Frames without coming 4 px nearer after which a door is given up.
constexpr int kDoorPatience = 900;
// Give-ups of every door of a room after its doors were tried afresh, with
// nothing changing (the story, the cards, the level, a battle), after which the
// walk ends once kStuckWait frames more pass so; or give-ups a door on the
// whole with none freed (a way whose first door was given up before is
// still chosen for the rooms beyond it).
constexpr int kStuckGiveUps = 2;
constexpr int kStuckGiveUpsUnfreed = 5;
// Frames in the field rooms with nothing of the road changed (the floor, the
// story, the cards held, the level), whatever the rules did meanwhile, after
// which the walk ends; a whole road's longest such stretch is about 10,000.
constexpr uint32_t kStuckStill = 100000;
constexpr uint32_t kStuckWait = 1800;
// Frames without coming 4 px nearer the picture-book world's exit after
// which it is given up.
constexpr int kBrambleExitPatience = 1800;
// Frames on one door, nearer or not, after which it is given up.
constexpr int kDoorBudget = 3600;
// Swings at a closed door from stands of its own (its usual strikes not
// landing) before they are given up.
constexpr int kOwnStandSwings = 16;

// A card beats another when it is higher or equal, or when it is a 0; a 0
// is beaten only by a 0 (battle.cpp). A card of the ring (the selected one,
// or one beside it) beats the other side's card in play.
bool BeatsCard(int mine, int theirs);
bool RingBeats(const PortBotBattle& v);

// The rows per boss (bosses.cpp): the stock rules of a humanoid's battle: the row that holds for
// the view (its description), or null; its keys.
const char* BossStockRule(const PortBotBattle& v);
bool BossBattleKeys(uint32_t frame, const PortBotBattle& v, uint16_t* keys);
// The boss's row that aims at the nearest body that can be hit (its
// reason), or null; the view with that body as the target.
const char* BossAimRule(const PortBotBattle& v);
// The pit's row (its floor hurts) that holds for the view, or null.
const char* BossPitRule(const PortBotBattle& v);
// Its keys (boss_arenas.cpp): -1 when no pit row holds, 0 when the row holds
// and presses nothing of its own, 1 with the keys.
int BossPitKeys(uint32_t frame, const PortBotBattle& v, uint16_t* keys);
// Side keys kept from a dodge: pressed only in the first frames of each
// period, no side again soon after its last press.
uint16_t NoDoubleTap(uint32_t frame, uint16_t keys);
PortBotBattle BossAim(const PortBotBattle& v);
// A boss's own fighting rows (where its body is hit from, when): the row
// that holds for the view, or null; its keys.
const char* BossFightRule(const PortBotBattle& v);
uint16_t BossFightKeys(uint32_t frame, const PortBotBattle& v);
// A boss's dodge rows, tried before the battle table's (its card in play):
// the row that holds, or null; its keys.
const char* BossDodgeRule(const PortBotBattle& v);
bool BossDodgeKeys(uint32_t frame, const PortBotBattle& v, uint16_t* keys);
// The rows against a wave running along the floor, tried before all others:
// the row that holds, or null; its keys.
const char* BossWaveRule(const PortBotBattle& v);
bool BossWaveKeys(uint32_t frame, const PortBotBattle& v, uint16_t* keys);
// The row that awaits a humanoid who guards against card play while he
// stands ready (tried before the card-key cycle): its description, or null; its keys.
const char* BossStandOffRule(const PortBotBattle& v);
uint16_t BossStandOffKeys(uint32_t frame, const PortBotBattle& v);
// A boss's sleight rows (the stock built for a sleight and played), tried
// first with the stock rules: the row that holds, or null.
const char* BossBlastRule(const PortBotBattle& v);

// The levelling rule (levelling.cpp): what it looks at when the story
// step's door is chosen, and its choice.
struct LevelView {
    int bossDoor;  // the story step's door leads to a boss
    int floor, level;
    int lost;     // tries at this boss lost
    int hunts;    // hunts made in this try
    int enemies;  // field enemies in the room
};
enum LevelChoice { LEVEL_GO_ON, LEVEL_HUNT, LEVEL_LEAVE };
// The level the player wants before a floor's boss: three times the
// floor's number and this (the first floor's boss is tried at any level).
constexpr int kLevelOverFloor = 1;
// Hunts before each try at a boss.
constexpr int kLevelHuntsPerTry = 8;
int LevelWanted(int floor);
LevelChoice LevelRule(const LevelView& v, const char** why);
// The story step's door leads to a boss: a boss room's door, or the door of
// the step (on `floor`) from which the last boss battle was fought.
int BossDoorAhead(const PortBotFloor& f, int floor);
// The door on `side` of `room` is the story step's door, and it leads to a boss.
int IsBossDoor(const PortBotFloor& f, int floor, int room, int side);
// A boss battle is under way, from the story step of `f` on `floor`.
void NoteBossBattle(const PortBotFloor& f, int floor);
// The side to leave `room` by toward a room not yet seen, the boss's room
// (when the story step's door leads to a boss) left out; -1 none.
int LevelLeaveSide(const PortBotFloor& f, int floor, int room);
// Whether the room's enemies are hunted, or the room left for another's,
// before the story door (counts the hunt and the lost tries, logs the choice).
LevelChoice HuntBeforeBoss(const PortBotFloor& f, int floor, int level, int enemies, int room, uint32_t frame);

// The card supply (card_supply.cpp): while a door waits for cards, the room's
// enemies are hunted, else a room next door made anew.
struct CardsView {
    int doorWaits;   // a door waits for more cards than are held
    int enemies;     // field enemies in the room
    int huntOver;    // the hunt of this visit has taken its frames
    int remakeSide;  // an open ordinary door whose room may be made anew, or -1
    // Room cards held (a story door's key cards make no room), -1 not known.
    int roomCards = -1;
    // The first side of the way to the nearest room seen with enemies left, or -1.
    int elsewhereSide = -1;
    // The first side of the way to the nearest other room with a door to make anew, or -1.
    int remakeElsewhereSide = -1;
};
enum CardsChoice { CARDS_GO_ON, CARDS_HUNT, CARDS_REMAKE, CARDS_ELSEWHERE };
CardsChoice CardsRule(const CardsView& v, const char** why);
// What the card supply keeps for a floor, and for a visit of `room`, afresh.
void SupplyNewFloor();
void SupplyNewVisit(int room);
int StoryDoorWaits(const PortBotFloor& f);
// The story step's door or any other door waits for more cards than are held.
int DoorWaits(const PortBotFloor& f);
// A room made anew costs a card: the story door waits for one card less.
void StoryDoorWaitLess(const PortBotFloor& f);
// An open door of `room` into a room already seen that is no story room nor
// the exit room, and does not wait for cards, while a spare card fits the
// room's doors; first one into a room holding a waiting door whose value that
// card lowers, then one whose room it raises not. -1 when there is none.
int RemakeSide(const PortBotFloor& f, const PortBotField& field, int room);
// The value of the spare card a room made anew from `room` takes: the lowest
// held above the room's value that no waiting door would take, else a 0 while
// no waiting door takes room cards; -1 none.
int RemakeCard(const PortBotFloor& f, int room);
// The first side of the way, over open doors and rooms already seen, to the
// nearest other room seen whose enemies are not all fought and whose hunt for
// cards was not given up; the room in `*to`. Sides in `skip` are not walked
// out by. -1 when there is none.
int EnemiesSide(const PortBotFloor& f, int room, uint8_t skip, int* to);
// Likewise to the nearest other room with a door RemakeSide would take there
// (by the floor's door records), one that lowers a waiting door's room first,
// then one that raises no room: for cards once no room seen has enemies left.
int RemakeElsewhereSide(const PortBotFloor& f, int room, uint8_t skip, int* to);
// Frames a visit hunts for cards before leaving the room's enemies.
constexpr int kCardsHuntFrames = 2400;
// Tries at a door made anew given up in a visit (its walk or its strikes)
// after which the remake rule leaves it.
constexpr int kRemakeTries = 3;
// A door being made anew given up: left to the remake rule for the rest of
// the visit, until more cards are held, when its walk never brought the
// player into strike reach or kRemakeTries tries have been given up (one
// log line); 1 when it is left.
int LeaveRemakeSide(int room, int side, uint32_t frame);
// Tries at a door made anew given up on a floor (over its visits) after which
// it is left on that floor until more cards are held.
constexpr int kRemakeFloorTries = 6;
// A try at a door made anew given up: counted for the floor (one log line
// when the door is left).
void NoteRemakeGivenUp(int room, int side, uint32_t frame);
// The strikes at the door of a room to make anew given up once more: counted,
// the side left once they are used up, and counted for the floor.
void RemakeStrikesGivenUp(int room, int side, uint32_t frame);

// The deck (deck.cpp): a weak weapon card of the equipped deck (slot,
// card id) and the stronger held card of its value that replaces it.
struct DeckSwap {
    int slot;
    uint16_t out, in;
};
constexpr int kDeckSwapsMax = 8;
// Frames the pause menu is given to open, and the editor to take the swaps.
constexpr int kDeckOpenBudget = 600;
constexpr int kDeckEditorBudget = 3600;
// A weapon card's strength: its kind's CP (value 1); -1 for other cards.
int WeaponStrength(const PortBotDeck& d, uint16_t id);
// Up to `max` swaps, weakest deck cards first, each for the strongest held
// card of the same value that keeps the deck within the player's CP.
int PlanDeckSwaps(const PortBotDeck& d, DeckSwap* swaps, int max);
// The editor's row that holds for the screen (its description) and its key;
// `want` holds the count of each card id the deck is to end with.
const char* DeckEditorRule(const PortBotDeck& d, const DeckSwap* swaps, int count, const uint8_t* want, uint16_t* keys);
// Opening the deck once a floor in its entrance hall and driving the editor:
// true with the keys while these rules hold the keys.
bool DeckKeys(uint32_t frame, const char* mode, int inHall, int menuOpen, uint16_t* keys);
void ResetDeck();

}  // namespace PortBot
