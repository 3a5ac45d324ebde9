// The automatic player's frame: the switch, the status and stuck lines, and
// the modes' turn (a battle, the picture-book world, the title, an event's
// question, a shop, the deck, the halls, the generated rooms). What it reads
// of the game comes through the PortGame record's queries and the field
// objects' notifiers (port/bot.h).
#include "bot/field_rules.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "port/harness.h"

namespace PortBot {

constinit BotFrameState gBotFrame;

namespace {

// TAVRO_BOT's leading decimal number, as the switch is read: 1 when non-zero.
int ReadSwitch() {
    const char* v = getenv("TAVRO_BOT");
    return v && strtol(v, nullptr, 10) != 0 ? 1 : 0;
}

PortBotStatus StatusLine(uint32_t frame, const char* mode) {
    const PortBotStatus s = GameStatus();
    PortLog("bot: frame %u mode %s cards %d floor %u room %u story %u level %u hp %d", unsigned(frame), mode, s.cards,
            s.floor, s.room, s.story, s.level, s.hp);
    return s;
}

// The player's cell; in the air the one over the floor below it.
void PlayerCell(const PortBotField& fl, int* cx, int* cy) {
    *cx = fl.x >> 13;
    *cy = (fl.y + (fl.airborne ? fl.ground : fl.z)) >> 12;
}
}  // namespace

// The walk ended, with its line: the room, how to build it again
// (TAVRO_MAPGEN), why, and where the player stands.
void StuckLine(uint32_t frame, const PortBotField& fl, const char* why) {
    gBotFrame.stuck = 1;
    int cx, cy;
    PlayerCell(fl, &cx, &cy);
    PortLog(
        "bot: frame %u stuck: floor %d world %d room %d (TAVRO_MAPGEN=%d:%d:%u), %s, the player at cell %d,%d "
        "(%d,%d,%d px); the automatic player stops",
        unsigned(frame), fl.floor, fl.world, fl.room, fl.world, fl.roomType, unsigned(fl.roomSeed), why, cx, cy,
        fl.x >> 8, fl.y >> 8, fl.z >> 8);
}
namespace {

// Nothing of the road changed for kStuckStill frames in the field rooms
// (doors given up and walked back through, menus meanwhile): the walk ends,
// with one line naming where the player is. Any other mode (a battle, an
// event, a hall) counts from afresh: a long battle ends by its own rules.
// True once the walk has ended.
bool NoteStill(uint32_t frame, const char* mode, const PortBotStatus& s) {
    const uint64_t mark = uint64_t(s.floor & 0xFF) << 56 | uint64_t(s.story & 0xFFFF) << 40 |
                          uint64_t(uint32_t(s.cards) & 0xFFFF) << 24 | uint64_t(s.level & 0xFFFF) << 8 |
                          uint64_t(s.firstStoryClear & 1);
    if (mark != gBotFrame.stillMark || !gBotFrame.stillSince || frame < gBotFrame.stillSince ||
        strcmp(mode, "Mode_MapFld") != 0) {
        gBotFrame.stillMark = mark;
        gBotFrame.stillSince = frame | 1;
        return false;
    }
    if (frame - gBotFrame.stillSince < PortBot::kStuckStill) return false;
    PortBotField fl{};
    if (gPortGameCalls && gPortGameCalls->botField) gPortGameCalls->botField(&fl);
    char why[160];
    snprintf(why, sizeof why,
             "nothing changed for %u frames (the floor, the story, the cards held, the level), in mode %s",
             unsigned(frame - gBotFrame.stillSince + 1), mode);
    StuckLine(frame, fl, why);
    return true;
}

}  // namespace

PortBotGrid gBotGrid;
PortBotFloor gBotFloor;

PortBotStatus GameStatus() {
    PortBotStatus s{0, 0, 0, 0, 0, -1, -1, 0, -1};
    if (gPortGameCalls && gPortGameCalls->botStatus) gPortGameCalls->botStatus(&s);
    return s;
}

const PortBotGrid& Grid(Frame& f) {
    if (!f.gridLoaded) {
        f.gridLoaded = true;
        gBotGrid.cols = gBotGrid.rows = 0;
        if (gPortGameCalls && gPortGameCalls->botGrid) gPortGameCalls->botGrid(&gBotGrid);
    }
    return gBotGrid;
}

uint8_t SetCellFloor(int cell, uint8_t walkable) {
    if (cell < 0 || cell >= gBotGrid.cols * gBotGrid.rows || cell >= PORT_BOT_GRID_CELLS) return 0;
    const uint8_t was = gBotGrid.cells[cell].walkable;
    gBotGrid.cells[cell].walkable = walkable;
    return was;
}

uint16_t SetCellFlags(int cell, uint16_t flags) {
    if (cell < 0 || cell >= gBotGrid.cols * gBotGrid.rows || cell >= PORT_BOT_GRID_CELLS) return 0;
    const uint16_t was = gBotGrid.cells[cell].flags;
    gBotGrid.cells[cell].flags = flags;
    return was;
}

const PortBotFloor& Floor() {
    gBotFloor.valid = 0;
    if (gPortGameCalls && gPortGameCalls->botFloor) gPortGameCalls->botFloor(&gBotFloor);
    return gBotFloor;
}
namespace {

// An event's question is answered yes: the story goes on. The question to
// fight the hundred-foes battle again is answered no after kRetryTries tries
// in a row on one story step: the player goes back to the field, and its next
// visit tries afresh.
uint16_t QuestionKeys(uint32_t frame, const PortBotStatus& s) {
    if (!gBotFrame.inQuestion) {
        gBotFrame.inQuestion = true;
        gBotFrame.questionAnswer = 0;
        const int step = int(s.floor << 8 | s.story);
        if (s.retryQuestion) {
            if (gBotFrame.retryStep != step) gBotFrame.retryTries = 0;
            gBotFrame.retryStep = step;
            if (++gBotFrame.retryTries >= PortBot::kRetryTries) {
                PortLog("bot: frame %u the hundred-foes battle left after %d tries: back to the field", unsigned(frame),
                        gBotFrame.retryTries);
                gBotFrame.questionAnswer = 1;
                gBotFrame.retryTries = 0;
            }
        }
    }
    if (frame % 20 >= 2) return 0;
    if (s.eventChoice == gBotFrame.questionAnswer) return KEY_A;
    return gBotFrame.questionAnswer == 0 ? KEY_UP : KEY_DOWN;
}
// The modes other than the field's: a battle, the picture-book world, the
// title's menu, an event's question, a shop. False when none of them holds
// the keys.
bool OtherModeKeys(uint32_t frame, const char* mode, uint16_t* keys) {
    const PortGame* g = gPortGameCalls;
    if (strcmp(mode, "mode_battle") == 0 && g && g->botBattle) {
        PortBotBattle view{};
        g->botBattle(&view);
        if (view.inBattle) {
            VisitAfterBattle();
            StuckCountAfresh();  // something changed
            if (view.boss && !view.tutorial) PortBot::NoteBossBattle(Floor(), int(GameStatus().floor));
            *keys = PortBotBattleKeys(frame, view);
            return true;
        }
    }
    if (strcmp(mode, "mode_bramble") == 0 && g && g->botBramble) {
        PortBotBramble view{};
        g->botBramble(&view);
        if (view.present) {
            *keys = PortBotBrambleKeys(frame, view);
            return true;
        }
    } else {
        BrambleLeft();
    }
    if (strcmp(mode, "mode_title") == 0) {
        // With the first story finished the title's menu starts the second.
        const PortBotStatus s = GameStatus();
        if (s.titleChoice >= 0 && s.firstStoryClear) {
            *keys = frame % 20 >= 2 ? 0 : s.titleChoice == PORT_BOT_TITLE_SECOND_STORY ? KEY_A : KEY_UP;
            return true;
        }
    }
    if (strcmp(mode, "Event") == 0) {
        const PortBotStatus s = GameStatus();
        if (s.eventChoice >= 0) {
            *keys = QuestionKeys(frame, s);
            return true;
        }
    }
    gBotFrame.inQuestion = false;
    // A shop is looked at, then left: B backs out of the shelves and the
    // shop's front.
    if (strcmp(mode, "mode_ms_top") == 0 || strcmp(mode, "mode_ms_shop") == 0) {
        if (++gBotFrame.shopFrames == PortBot::kShopStay)
            PortLog("bot: frame %u shop left after %d frames", unsigned(frame), gBotFrame.shopFrames);
        *keys = frame % 20 < 2 ? (gBotFrame.shopFrames < PortBot::kShopStay ? KEY_A : KEY_B) : 0;
        return true;
    }
    gBotFrame.shopFrames = 0;
    return false;
}

// The player in pixels and cells, and how long it has stood still.
void NotePlayer(Frame& f) {
    f.px = f.field.x >> 8, f.py = f.field.y >> 8, f.pz = f.field.z >> 8;
    PlayerCell(f.field, &f.cellX, &f.cellY);
    const bool held = f.px == gBotFrame.lastX && f.py == gBotFrame.lastY && f.pz == gBotFrame.lastZ &&
                      !f.field.menuOpen && !f.field.messageOpen;
    gBotFrame.still = held ? gBotFrame.still + 1 : 0;
    NoteHung(f, gBotFrame.lastX, gBotFrame.lastY, gBotFrame.lastZ);
    gBotFrame.lastZ = f.pz;
    gBotFrame.lastX = f.px, gBotFrame.lastY = f.py;
}

// The field's modes: the deck's menus, the halls, the generated rooms.
uint16_t FieldKeys(uint32_t frame, const char* mode) {
    Frame f{};
    f.frame = frame;
    if (gPortGameCalls && gPortGameCalls->botField) gPortGameCalls->botField(&f.field);
    if (uint16_t keys = 0; PortBot::DeckKeys(frame, mode,
                                             f.field.present && strcmp(mode, "Mode_MapFix") == 0 &&
                                                 f.field.room >= PORT_BOT_ROOMS && !f.field.saveMenuOpen,
                                             f.field.menuOpen, &keys))
        return keys;
    if (f.field.present) {
        if (!f.field.saveMenuOpen) SaveMenuClosed();
        NotePlayer(f);
        if (strcmp(mode, "Mode_MapFix") == 0 && f.field.room >= PORT_BOT_ROOMS) return HallKeys(f);
        HallLeft();
        if (strcmp(mode, "Mode_MapFld") == 0) {
            if (uint16_t keys = 0; HungKeys(f, &keys) || WedgedKeys(f, &keys)) return keys;
            return RoomKeys(f);
        }
    }
    return frame % 20 < 2 ? KEY_A : 0;
}

}  // namespace

}  // namespace PortBot

using namespace PortBot;

void PortBotReset() {
    gBotFrame = BotFrameState{};
    gBotLoose = BotLoose{};
    gBotWalk = BotWalk{};
    gBotHall = BotHall{};
    gBotSave = BotSave{};
    gBotVisit = BotVisit{};
    gBotLevelHunt = BotLevelHunt{};
    gBotCardMenu = BotCardMenu{};
    gBotStrikes = BotStrikes{};
    gBotFalls = BotFalls{};
    gBotPads = BotPads{};
    gBotNoWay = BotNoWay{};
    gBotDoor = BotDoorSeek{};
    gBotStuckRoom = BotStuckRoom{};
    gBotDoorTries = BotDoorTries{};
    gBotLevelling = BotLevelling{};
    gBotSupply = BotCardSupply{};
    gBotBramble = BotBramble{};
    PortBot::ForgetPaths();
    PortBot::ResetDeck();
    PortBotResetRecords();
}

uint16_t PortBotKeys(uint32_t frame) {
    if (gBotFrame.enabled < 0) gBotFrame.enabled = ReadSwitch();
    if (!gBotFrame.enabled || gBotFrame.stuck) return 0;
    const char* mode = PortHarnessModeName();
    if (frame - gBotFrame.lastLog >= 300) {
        gBotFrame.lastLog = frame;
        if (NoteStill(frame, mode, StatusLine(frame, mode))) return 0;
    }
    // Out of the room (a battle, an event) the door is chosen afresh on the
    // way back: the story may have changed the room's doors meanwhile. The
    // floor last stood on is forgotten: the way back (a game continued) may
    // place the player lower, which is no fall.
    if (strcmp(mode, "Mode_MapFld") != 0) {
        LeaveDoor();
        ForgetGround();
    }
    if (uint16_t keys = 0; OtherModeKeys(frame, mode, &keys)) return keys;
    return FieldKeys(frame, mode);
}
