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

// The line that ends the walk: the room, how to build it again
// (TAVRO_MAPGEN), why, and where the player stands.
void StuckLine(uint32_t frame, const PortBotField& fl, const char* why) {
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
    PortBotState& st = gPortBot;
    const uint64_t mark = uint64_t(s.floor & 0xFF) << 56 | uint64_t(s.story & 0xFFFF) << 40 |
                          uint64_t(uint32_t(s.cards) & 0xFFFF) << 24 | uint64_t(s.level & 0xFFFF) << 8 |
                          uint64_t(s.firstStoryClear & 1);
    if (mark != st.stillMark || !st.stillSince || frame < st.stillSince || strcmp(mode, "Mode_MapFld") != 0) {
        st.stillMark = mark;
        st.stillSince = frame | 1;
        return false;
    }
    if (frame - st.stillSince < PortBot::kStuckStill) return false;
    st.stuck = 1;
    PortBotField fl{};
    if (gPortGameCalls && gPortGameCalls->botField) gPortGameCalls->botField(&fl);
    char why[160];
    snprintf(why, sizeof why,
             "nothing changed for %u frames (the floor, the story, the cards held, the level), in mode %s",
             unsigned(frame - st.stillSince + 1), mode);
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
    PortBotState& st = gPortBot;
    if (!st.inQuestion) {
        st.inQuestion = true;
        st.questionAnswer = 0;
        const int step = int(s.floor << 8 | s.story);
        if (s.retryQuestion) {
            if (st.retryStep != step) st.retryTries = 0;
            st.retryStep = step;
            if (++st.retryTries >= PortBot::kRetryTries) {
                PortLog("bot: frame %u the hundred-foes battle left after %d tries: back to the field", unsigned(frame),
                        st.retryTries);
                st.questionAnswer = 1;
                st.retryTries = 0;
            }
        }
    }
    if (frame % 20 >= 2) return 0;
    if (s.eventChoice == st.questionAnswer) return KEY_A;
    return st.questionAnswer == 0 ? KEY_UP : KEY_DOWN;
}
}  // namespace

}  // namespace PortBot

using namespace PortBot;

constinit PortBotState gPortBot;

void PortBotReset() {
    gPortBot = PortBotState{};
    PortBot::ForgetPaths();
    PortBot::ResetDeck();
    PortBotResetRecords();
}

uint16_t PortBotKeys(uint32_t frame) {
    PortBotState& st = gPortBot;
    if (st.enabled < 0) st.enabled = ReadSwitch();
    if (!st.enabled || st.stuck) return 0;
    const char* mode = PortHarnessModeName();
    if (frame - st.lastLog >= 300) {
        st.lastLog = frame;
        if (NoteStill(frame, mode, StatusLine(frame, mode))) return 0;
    }
    // Out of the room (a battle, an event) the door is chosen afresh on the
    // way back: the story may have changed the room's doors meanwhile. The
    // floor last stood on is forgotten: the way back (a game continued) may
    // place the player lower, which is no fall.
    if (strcmp(mode, "Mode_MapFld") != 0) st.targetSide = st.fallRoom = -1;
    const PortGame* g = gPortGameCalls;
    if (strcmp(mode, "mode_battle") == 0 && g && g->botBattle) {
        PortBotBattle view{};
        g->botBattle(&view);
        if (view.inBattle) {
            st.needCards = 0;
            st.progressStory = -1;  // something changed: a stuck room's count starts afresh
            if (view.boss) PortBot::NoteBossBattle();
            st.fightBest = kFarAway;  // the field's enemies afresh after a battle
            st.fightSince = 0;
            return PortBotBattleKeys(frame, view);
        }
    }
    if (strcmp(mode, "mode_bramble") == 0 && g && g->botBramble) {
        PortBotBramble view{};
        g->botBramble(&view);
        if (view.present) return PortBotBrambleKeys(frame, view);
    } else if (st.brmExitGivenUp || st.brmExitBest != kFarAway) {
        // Out of the picture-book world: its exit afresh on the next visit.
        st.brmExitBest = kFarAway;
        st.brmExitSince = st.brmExitGivenUp = st.brmStill = st.brmEscape = 0;
    }
    if (strcmp(mode, "mode_title") == 0) {
        // With the first story finished the title's menu starts the second.
        const PortBotStatus s = GameStatus();
        if (s.titleChoice >= 0 && s.firstStoryClear) {
            if (frame % 20 >= 2) return 0;
            return s.titleChoice == PORT_BOT_TITLE_SECOND_STORY ? KEY_A : KEY_UP;
        }
    }
    if (strcmp(mode, "Event") == 0) {
        const PortBotStatus s = GameStatus();
        if (s.eventChoice >= 0) return QuestionKeys(frame, s);
    }
    st.inQuestion = false;
    // A shop is looked at, then left: B backs out of the shelves and the
    // shop's front.
    if (strcmp(mode, "mode_ms_top") == 0 || strcmp(mode, "mode_ms_shop") == 0) {
        if (++st.shopFrames == PortBot::kShopStay)
            PortLog("bot: frame %u shop left after %d frames", unsigned(frame), st.shopFrames);
        if (st.shopFrames < PortBot::kShopStay) return frame % 20 < 2 ? KEY_A : 0;
        return frame % 20 < 2 ? KEY_B : 0;
    }
    st.shopFrames = 0;
    Frame f{};
    f.frame = frame;
    if (g && g->botField) g->botField(&f.field);
    if (uint16_t keys = 0; PortBot::DeckKeys(frame, mode,
                                             f.field.present && strcmp(mode, "Mode_MapFix") == 0 &&
                                                 f.field.room >= PORT_BOT_ROOMS && !f.field.saveMenuOpen,
                                             f.field.menuOpen, &keys))
        return keys;
    if (f.field.present) {
        f.px = f.field.x >> 8, f.py = f.field.y >> 8, f.pz = f.field.z >> 8;
        PlayerCell(f.field, &f.cellX, &f.cellY);
        const bool held = f.px == st.lastX && f.py == st.lastY && f.pz == st.lastZ && !f.field.menuOpen &&
                          !f.field.messageOpen;
        if (!f.field.saveMenuOpen) st.saveMenuFrames = 0;
        st.still = held ? st.still + 1 : 0;
        if (f.px == st.lastX && f.py == st.lastY && f.field.airborne && !f.field.menuOpen) {
            if (f.pz < st.lastZ && st.hungFalling) st.hungRises++, st.hungFalling = 0;
            if (f.pz - st.lastZ >= kFastFall) st.hungFalling = 1;
        } else {
            st.hungRises = st.hungFalling = st.hung = 0;
        }
        st.lastZ = f.pz;
        st.lastX = f.px, st.lastY = f.py;
        if (strcmp(mode, "Mode_MapFix") == 0 && f.field.room >= PORT_BOT_ROOMS) return HallKeys(f);
        st.hallBest = kFarAway;  // out of the hall: its targets afresh next time
        st.hallSince = st.hallWander = 0;
        if (strcmp(mode, "Mode_MapFld") == 0) {
            if (uint16_t keys = 0; HungKeys(f, &keys) || WedgedKeys(f, &keys)) return keys;
            return RoomKeys(f);
        }
    }
    return frame % 20 < 2 ? KEY_A : 0;
}
