// The event mode: its layers, the routing after an event (grants, saves and
// the mode requested), the closing notice, the developer variant and refused ids.
#include "evt/evt_mode.h"

#include <gtest/gtest.h>

#include <cstring>

#include "bg.h"
#include "card/card_collection.h"
#include "card/map_card.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "map/map_floor.h"
#include "mode.h"
#include "mode_table.h"
#include "msg/msgwin.h"
#include "player_progression.h"
#include "story_cart.h"
#include "story_fixture.h"

namespace {

// These tests play the game's own event definitions, cut to a two-frame timeline by Shortened, and
// check where the event mode goes next and what it changes in the game state. Play does the common
// work: it begins the event, snapshots the counters that grants may raise, clears the save memory,
// answers the questions, waits for a mode request and copies the outcome before ending the event.
// The case tables then compare that outcome with the global game state, which the tests still read
// after the event has ended. The last test drives the mode's init and exit by hand so that it can
// fill the heap between them.
constexpr u32 kSaveLargeFile0 = 0x0E000000u + 12064u;
// File n starts at 12064 + 7720 * n in save memory, so the second file is at offset 19784.
constexpr u32 kSaveLargeFileStride = 7720u;

// The event's own routing and grants, with a short timeline.
const EventSequenceDef* Shortened(u16 id, u16 exitOverride = 0) {
    // Copying the whole definition keeps its grants, next event, battle and exit code; just the
    // end frame changes. An exitOverride of 0 keeps the event's own exit code.
    StorySequenceBuilder b;
    b.def = *gEventSequenceDefs[id];
    if (exitOverride) b.def.exitCode = exitOverride;
    return b.EndFrame(2).Build();
}

struct Outcome {
    const Mode* mode = nullptr;
    s32 arg = 0;
    bool heapReset = false;
    u16 worldsBefore = 0;
    // Indexed by (card - 221) / 10, so 221, 231 and 241 take places 0, 1 and 2.
    u8 mapCardBefore[3] = {};  // 221, 231, 241
};

// The two questions are separate: notice answers the window shown after the event, while asked and
// yes stand in for a choice made inside the script.
struct Answer {
    bool notice = false;  // a yes on the closing notice
    bool asked = false;   // the script asked yes/no
    bool yes = false;     // ... and the answer
};

// Plays the event to its end, answers the notice and the script as told, and
// returns the mode the event mode requested.
Outcome Play(StoryStepper& st, u16 id, Answer answer = {}, const GameStateBuilder& gs = {}) {
    st.Begin(id, gs);
    // Taken after Begin has received the starting state and before the first step, so a later
    // difference comes from the event itself.
    u16 worldsBefore = gGameState.availableWorlds;
    u8 before[3] = {gMapCardCounts[221], gMapCardCounts[231], gMapCardCounts[241]};
    // Fills the 64 KB of save memory with 0xFF, so a file written by an earlier case cannot make
    // FileSaved return true for this one.
    memset(GbaPtrFrom<void>(0x0E000000u), 0xFF, 0x10000);
    for (int n = 0; n < 400 && gEventState && gEventState->running; n++) {
        // Written before each step, so the answer is already in place on whichever frame the event
        // ends.
        if (answer.asked) {
            gEventState->askedYesNo = 1;
            gEventState->answerYes = answer.yes;
        }
        st.Step();
    }
    st.Step();
    // The notice is closed by setting the window's globals directly, with no key input. An event
    // without a notice skips this and goes straight on to its request.
    if (IsMessageWindowOpen()) {
        // The player closes the notice.
        gMessageWindowOpen = 0;
        gMessageWindowAnswerYes = answer.notice;
    }
    st.RunToRequest(50);
    // The request and the mode flags are read before End, so that ending the event cannot alter
    // what is reported.
    Outcome o{gPendingMode,
              gPendingModeArg,
              (gModeFlags & MODE_FLAG_HEAP_RESET) != 0,
              worldsBefore,
              {before[0], before[1], before[2]}};
    st.End();
    return o;
}

// A file counts as written when its first five bytes are the tag; the contents after it are not
// checked.
bool FileSaved(u32 file) {
    return memcmp(GbaPtrFrom<const char>(kSaveLargeFile0 + kSaveLargeFileStride * file), "TAVRO", 5) == 0;
}

struct RouteCase {
    const char* name;
    u16 event;
    Answer answer;
    // A row with gModeMapFld accepts any mode that IsMapMode recognises. Other rows need the exact
    // mode.
    const Mode* mode;  // null: no request
    s32 arg;
    bool heapReset;
    u8 battleStage;  // 0: unchanged (the builder's 1)
};

TEST(EvtMode, RoutesEachEventToItsNextMode) {
    const RouteCase kCases[] = {
        {"148 toMap goes to world select", 148, {}, &gModeWorldselect, 0, false, 0},
        {"11 next 12 goes to the map", 11, {}, &gModeMapFld, 0, false, 0},
        {"60 next 61 goes to the exit hall's map", 60, {}, &gModeMapFld, 0, false, 0},
        {"1 chains event 2", 1, {}, &gModeEvent, 2, false, 0},
        {"8 starts battle 148", 8, {}, &gModeBattle, 148, false, 0},
        {"95 starts 120 on stage 1", 95, {}, &gModeBattle, 120, false, 1},
        {"81 starts 121 on stage 5", 81, {}, &gModeBattle, 121, false, 5},
        {"87 starts 122 on stage 7", 87, {}, &gModeBattle, 122, false, 7},
        {"107 starts 123 on stage 3", 107, {}, &gModeBattle, 123, false, 3},
        {"110 starts 124 on stage 3", 110, {}, &gModeBattle, 124, false, 3},
        {"exit 1 world select", 0, {}, &gModeWorldselect, 0, false, 0},
        {"exit 2 tutorial 178", 2, {}, &gModeBattle, 178, false, 0},
        {"exit 3 map", 3, {}, &gModeMapFld, 0, false, 0},
        {"exit 4 tutorial 179", 4, {}, &gModeBattle, 179, false, 0},
        {"exit 5 map", 19, {}, &gModeMapFld, 0, false, 0},
        {"exit 6 map", 27, {}, &gModeMapFld, 0, false, 0},
        {"exit 10 movie 2", 25, {}, &gModeMovie, 2, true, 0},
        {"exit 11 movie 3", 56, {}, &gModeMovie, 3, true, 0},
        {"exit 12 movie 4", 73, {}, &gModeMovie, 4, true, 0},
        {"exit 13 movie 5", 193, {}, &gModeMovie, 5, true, 0},
        {"world 11 goes to the map", 44, {}, &gModeMapFld, 0, false, 0},
        {"story advance goes to the map", 74, {}, &gModeMapFld, 0, false, 0},
        {"toMapFld goes to the field mode", 5, {}, &gModeMapFld, 0, false, 0},
        {"mini-game level 0", 132, {}, &gModeBramble, 0, false, 0},
        {"mini-game levels 1-6", 134, {}, &gModeBramble, 1, false, 0},
        {"68 yes chains 69", 68, {false, true, true}, &gModeEvent, 69, false, 0},
        {"68 no returns to the map", 68, {false, true, false}, &gModeMapFld, 0, false, 0},
        {"83 yes fights 121 on stage 5", 83, {false, true, true}, &gModeBattle, 121, false, 5},
        {"83 no returns to the map", 83, {false, true, false}, &gModeMapFld, 0, false, 0},
        {"other events' no advances and maps", 3, {false, true, false}, &gModeMapFld, 0, false, 0},
        {"194 routes nowhere", 194, {}, nullptr, 0, false, 0},
    };
    StoryTables tables;
    for (const RouteCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Replaces this event's table entry with the short copy, so Play finishes within its
        // 400-step limit.
        tables.SetSequence(c.event, Shortened(c.event));
        StoryStepper st;
        Outcome o = Play(st, c.event, c.answer);
        if (c.mode == &gModeMapFld)
            EXPECT_TRUE(IsMapMode(o.mode)) << (o.mode ? o.mode->name : "none");
        else
            EXPECT_EQ(o.mode, c.mode) << (o.mode ? o.mode->name : "none");
        EXPECT_EQ(o.arg, c.arg);
        EXPECT_EQ(o.heapReset, c.heapReset);
        // Rows with 0 skip this check; the others compare with the stage named in their row, such
        // as 5 for event 81.
        if (c.battleStage) {
            EXPECT_EQ(gGameState.battleStage, c.battleStage);
        }
        EXPECT_EQ(gEventState, nullptr);
    }
}

// Event 0 goes to world select with its own exit code. Given 9 instead, it requests the dummy mode
// and passes the code on as the argument.
TEST(EvtMode, AnUnknownExitCodeGoesToThePlaceholderMode) {
    StoryTables tables;
    tables.SetSequence(0, Shortened(0, 9));
    StoryStepper st;
    Outcome o = Play(st, 0);
    EXPECT_EQ(o.mode, &gModeDummy);
    EXPECT_EQ(o.arg, 9);
    EXPECT_FALSE(o.heapReset);
}

// A field holding its "none" value skips its check, except friends: 0xFFFF there still requires
// the flags to equal the starting 0x7F0.
struct GrantCase {
    const char* name;
    u16 event;
    u16 worlds;   // 0: unchanged
    u16 friends;  // 0xFFFF: unchanged
    std::vector<u8> stocks;
    u16 mapCard;   // 0: none
    u16 card;      // 0: none
    s32 cardKind;  // -1: none
};

TEST(EvtMode, GrantsWhatEachEventGives) {
    const GrantCase kCases[] = {
        {"0 friends, stocks and world select's worlds", 0, 0x200, 3, {57, 59, 60}, 0, 0, -1},
        {"11 worlds", 11, 0x3D, 0xFFFF, {}, 0, 0, -1},
        {"60 worlds and card 136", 60, 0x1000, 0xFFFF, {}, 0, 136, -1},
        {"44 friends and the first key", 44, 0, 3, {57, 59, 60}, 221, 0, -1},
        {"74 card kind 5 and the first key", 74, 0, 3, {57, 59, 60}, 221, 0, 5},
        {"88 friend 0x13, sleight 42", 88, 0, 0x13, {57, 59, 60, 62, 42}, 221, 0, -1},
        {"153 the king", 153, 0, 0x80, {69}, 0, 0, -1},
    };
    StoryTables tables;
    for (const GrantCase& c : kCases) {
        SCOPED_TRACE(c.name);
        tables.SetSequence(c.event, Shortened(c.event));
        StoryStepper st;
        GameStateBuilder gs;
        // The starting flags 0x7F0 share no bit with a grant such as 3, so the exact comparison
        // shows that event 0 replaces the old friends. Adding to them would give 0x7F3.
        gs.Friends(0x7F0);
        Outcome o = Play(st, c.event, {}, gs);
        if (c.worlds) {
            EXPECT_EQ(gGameState.availableWorlds, c.worlds);
        }
        // Friends of worlds held aside while the player is in a hall count as granted.
        u16 friends = gGameState.progression.friendFlags;
        if (gGameState.flags & GAME_FLAG_FRIENDS_SAVED) friends |= gGameState.progression.savedFriendFlags;
        EXPECT_EQ(friends, c.friends == 0xFFFF ? u16(0x7F0) : c.friends);
        for (u8 s : c.stocks) {
            EXPECT_TRUE(IsStockLearned(s)) << "stock " << unsigned(s);
        }
        if (c.mapCard) {
            // The count must rise by exactly one over the snapshot. For card 231 the index is (231
            // - 221) / 10 = 1.
            EXPECT_EQ(gMapCardCounts[c.mapCard], o.mapCardBefore[(c.mapCard - 221) / 10] + 1) << c.mapCard;
        }
        if (c.card) {
            bool found = false;
            // The low 12 bits of a collection entry hold the card's id; the mask drops the bits
            // above, so the card is found whatever they contain.
            for (u16 i = 0; i < gCardCount; i++) found |= (gCardCollection[i] & 0xFFF) == c.card;
            EXPECT_TRUE(found) << "card " << c.card;
        }
        if (c.cardKind >= 0) {
            EXPECT_TRUE(IsCardKindObtained(c.cardKind));
        }
    }
}

// The save question after events 141-146: yes saves (slot by the second-file
// flag), no still grants and enters the exit hall but does not save.
TEST(EvtMode, SaveQuestionSavesOnYesOnly) {
    struct Case {
        const char* name;
        bool yes;
        bool secondFile;
    } const kCases[] = {{"yes, first file", true, false}, {"yes, second file", true, true}, {"no", false, false}};
    StoryTables tables;
    tables.SetSequence(141, Shortened(141));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StoryStepper st;
        // The exit hall's own event already played.
        st.prepare = [] { gMapFloorState.flags |= FLOOR_FLAG_EXIT_EVENT_DONE; };
        GameStateBuilder gs;
        gs.Flags(c.secondFile ? u32(GAME_FLAG_SECOND_FILE) : 0u);
        // The answer goes into notice, the first member. The script itself asks nothing here, so
        // asked and yes stay false.
        Outcome o = Play(st, 141, {c.yes, false, false}, gs);
        // Both files are checked in each case, so a save into the wrong slot fails as well. With
        // the second-file flag and a yes, file 0 must stay blank while file 1 carries the tag.
        EXPECT_EQ(FileSaved(0), c.yes && !c.secondFile);
        EXPECT_EQ(FileSaved(1), c.yes && c.secondFile);
        bool found = false;
        for (u16 i = 0; i < gCardCount; i++) found |= (gCardCollection[i] & 0xFFF) == 285;
        EXPECT_TRUE(found) << "card 285 granted";
        EXPECT_TRUE(IsMapMode(o.mode)) << "the exit hall's map";
    }
}

// Asks the lookup directly without playing an event; 0 means that no notice follows.
TEST(EvtMode, NoticesByEvent) {
    struct Case {
        u16 event;
        u16 message;
    } const kCases[] = {{3, 168}, {54, 169}, {6, 170},   {41, 173}, {27, 174}, {141, 165}, {143, 166},
                        {5, 175}, {34, 133}, {140, 135}, {0, 0},    {148, 0},  {194, 0}};
    for (const Case& c : kCases) {
        EXPECT_EQ(GetEventEndMessage(c.event), c.message) << c.event;
    }
}

TEST(EvtMode, LayersByBackgroundKindAndWhiteStart) {
    struct Case {
        const char* name;
        u16 event;
        bool affine;
        bool none;
        u16 dispMode;
        u16 bg0Cnt;  // char, screen, priority
        u16 enabledAfterInit;
    };
    StoryTables tables;
    SyntheticCart cart = StoryCart();
    StoryBgOptions affine;
    affine.affine = true;
    // Event 7 gets an affine background built at this cart address, and the same cart is used for
    // all the cases.
    PutStoryBackground(cart, 0x09B0F000u, affine);
    tables.SetBackground(7, 0x09B0F000u);
    // Event 9 needs just a camera track, because its first keyframe's flag is what selects the
    // white start.
    tables.SetSequence(9, StorySequenceBuilder()
                              .Camera({CamKf(0xFFFF, CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE | CAMERA_KEYFRAME_FLAG_END)})
                              .Build());
    const Case kCases[] = {
        {"none: mode 0, BG0 (0, 22) priority 3", 8, false, true, 0, u16(0 << 2 | 22 << 8 | 3), 0},
        {"text: mode 0, BG0 (3, 31) priority 0", 0, false, false, 0, u16(3 << 2 | 31 << 8 | 0), 0},
        {"affine: mode 1, BG0 (3, 31) priority 0", 7, true, false, 1, u16(3 << 2 | 31 << 8 | 0), 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StoryStepper st;
        st.BeginOn(cart, c.event);
        EXPECT_EQ(gDispCnt & 7, c.dispMode);
        // The mask keeps the priority (bits 0-1), character block (bits 2-3) and screen block
        // (bits 8-12) and drops the mosaic and colour bits. Character block 3, screen 31 and
        // priority 0 give 0x1F0C.
        EXPECT_EQ(gBg0Cnt & 0x1F0F, c.bg0Cnt);
        if (c.none) {
            // Bits 8 to 10 of the display control register switch BG0, BG1 and BG2 on.
            EXPECT_EQ(gDispCnt & 0x0700, 0) << "BG0-BG2 off";
        }
        if (c.affine) {
            EXPECT_EQ(gBg2Cnt & BGCNT_256COLOR, BGCNT_256COLOR);
        }
        st.End();
    }
    // A first camera keyframe with the white fade-in starts on white.
    StoryStepper st;
    st.BeginOn(cart, 9);
    EXPECT_EQ(gFadeWork->mode, FADE_MODE_WHITE);
    EXPECT_TRUE(FadeIsActive());
    st.End();
}

// Played normally, event 0 grants worlds 0x200 and friends 3 and goes to world select. With the
// debug setting and the 0x8000 bit in the id, worlds and friends must stay as they were.
TEST(EvtMode, DebugVariantReturnsToTheListGrantingNothing) {
    StoryTables tables;
    tables.SetSequence(0, Shortened(0));
    StoryStepper st;
    st.debug = true;
    Outcome o = Play(st, 0 | 0x8000);
    EXPECT_EQ(o.mode, &gModeEventselect);
    EXPECT_EQ(gGameState.availableWorlds, o.worldsBefore);
    EXPECT_EQ(gGameState.progression.friendFlags, 0);
}

TEST(EvtMode, RefusedIdsAndMissingStateOrPoolsRouteAsEnded) {
    gPendingMode = nullptr;
    // Event 194 is still a playable id in the routing test, so 195 tries the first one past it.
    RequestEventMode(195);
    EXPECT_EQ(gPendingMode, nullptr) << "an id out of range is refused";
    // An event whose state cannot be allocated is not played and still routes.
    StoryTables tables;
    tables.SetSequence(1, Shortened(1));
    StoryStepper st;
    st.Begin(0);
    st.End();
    // Leaves 64 bytes free, too few for the event state, so init has to carry on without one.
    void* hog = EwramAlloc(EwramGetFreeTotal() - 64);
    ASSERT_NE(hog, nullptr);
    gPendingMode = nullptr;
    gModeEvent.init(1);
    EXPECT_EQ(gEventState, nullptr);
    st.RunToRequest(5);
    // Event 1 chains event 2 when it is played, and the same route must come out when it could not
    // be.
    EXPECT_EQ(gPendingMode, &gModeEvent);
    EXPECT_EQ(gPendingModeArg, 2);
    gModeEvent.exit();
    EwramFree(hog);
    // Its task pools cannot be allocated: not played either, and routed.
    gPendingMode = nullptr;
    gModeEvent.init(1);
    ASSERT_NE(gEventState, nullptr);
    // This time the heap is filled after init, so the state exists and the allocations that follow
    // it are the ones to fail.
    hog = EwramAlloc(EwramGetFreeTotal() - 64);
    st.RunToRequest(5);
    EXPECT_EQ(gPendingMode, &gModeEvent);
    EXPECT_EQ(gPendingModeArg, 2);
    gModeEvent.exit();
    EwramFree(hog);
    // Neither failed start may leave memory behind: with both blocks freed, the free total is back
    // at the stepper's baseline.
    EXPECT_EQ(EwramGetFreeTotal(), st.ewramBaseline);
}

}  // namespace
