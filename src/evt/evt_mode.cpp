// The event mode and the routing after an event.
#include "evt/evt_mode.h"

#include "bg.h"
#include "card/card_collection.h"
#include "card/map_card.h"
#include "evt/evt_data.h"
#include "evt/evt_seq.h"
#include "fade.h"
#include "game_state.h"
#include "heap.h"
#include "lib/m4a.h"
#include "map/map_story.h"
#include "mode_table.h"
#include "msg/msgwin.h"
#include "player_progression.h"
#include "port/sram.h"
#include "save.h"
#include "story_trace.h"

// Runs one story event as a game mode, then applies its effects and picks the next mode. Event_0
// allocates gEventState, arranges the layers and starts the sequence task in the mode's own pool.
// EventUpdate runs that pool until the running flag clears, shows a closing notice, waits for its
// window to close and then goes once through the after-event steps, which look the event id up in
// tables. Event_2 destroys the pool and frees the state. The debug variant shares setup and
// teardown but goes back to the event select without grants, saves or routing.
#define EVENT_NOTICE_SONG 106

// A null tasks pointer marks a pool that was not set up; Event_2 and ShowEventEndMessage test it
// before they use the pool.
static TaskPool sEventTaskPool;
// Holds the low 16 bits of the mode argument, debug flag included. Use EventId() for table
// lookups, as it masks the flag off.
static u32 sEventId;
static u8 sEventEndStep;
static u8 sEventRouted;  // an event that routes nowhere logs once

const Mode gModeEvent = {"Event", Event_0, EventUpdate, Event_2};
const Mode gModeEventDebug = {"Event", Event_0, EventDebugUpdate, Event_2};

static u32 EventId() { return sEventId & EVENT_MODE_ARG_ID_MASK; }

static bool InList(u32 id, std::initializer_list<u16> list) {
    for (u16 e : list)
        if (e == id) return true;
    return false;
}

static void Request(const Mode* mode, s32 arg) {
    EVT_TRACE("story: event %u requests %s %d", unsigned(EventId()), mode->name, int(arg));
    ModeRequest(mode, arg);
}

static void RequestHeapReset(const Mode* mode, s32 arg) {
    EVT_TRACE("story: event %u requests %s %d (heap reset)", unsigned(EventId()), mode->name, int(arg));
    ModeRequestHeapReset(mode, arg);
}

// With advance the floor story moves on before the map is requested. Callers pass false when the
// story must stay put or has been moved by another call.
static void RequestMap(bool advance) {
    if (advance) AdvanceFloorStory();
    EVT_TRACE("story: event %u requests the map%s", unsigned(EventId()), advance ? " (story advanced)" : "");
    RequestMapMode();
}

void RequestEventMode(u16 eventId) {
    if (eventId >= EVENT_COUNT) {
        PortLog("event: no event %u to play", unsigned(eventId));
        return;
    }
    ModeRequest(&gModeEvent, eventId);
}

// Layers by background kind: mode, BG0-BG3 (char, screen, bank), priorities
// and which layers start off (the sequence task enables what it fills).
struct EventLayerSetup {
    u8 mode;
    u8 bg[4][3];
    // When 0, BG3 is left as it was and its row in bg and priority is not used.
    u8 setBg3;
    u8 priority[4];
    u8 disabled;  // bit per layer
};
enum EventLayerKind : u8 { EVENT_LAYERS_NONE, EVENT_LAYERS_AFFINE, EVENT_LAYERS_TEXT };
// Rows follow the order of EventLayerKind. The row with bank 14 is the message window's layer: BG2
// without a background, BG0 with one. msgwin_0 picks its layer by the same test, so the two must
// change together.
static constexpr EventLayerSetup kEventLayers[3] = {
    {0, {{0, 22, 0}, {0, 24, 0}, {2, 28, 14}, {0, 0, 0}}, 0, {3, 2, 1, 3}, 0x7},
    {1, {{3, 31, 14}, {0, 16, 0}, {0, 17, 0}, {0, 18, 0}}, 1, {0, 1, 2, 3}, 0x0},
    {0, {{3, 31, 14}, {0, 21, 0}, {0, 22, 0}, {0, 23, 0}}, 1, {0, 1, 2, 3}, 0xF},
};

static void SetupEventLayers(const EventBackgroundDef* bg) {
    EventLayerKind kind = EVENT_LAYERS_NONE;
    if (bg) kind = bg->isAffine ? EVENT_LAYERS_AFFINE : EVENT_LAYERS_TEXT;
    const EventLayerSetup& s = kEventLayers[kind];
    if (s.mode)
        SetBgMode1();
    else
        SetBgMode0();
    for (s32 i = 0; i < 4; i++) {
        if (i == 3 && !s.setBg3) break;
        SetupBg(i, s.bg[i][0], s.bg[i][1], s.bg[i][2]);
        SetBgPriority(i, s.priority[i]);
    }
    // One bit per layer: 0x7 turns BG0 to BG2 off, 0xF all four, 0x0 none.
    for (s32 i = 0; i < 4; i++)
        if (s.disabled & (1 << i)) DisableBg(i);
}

// Prepares the event. If the sequence is refused or memory runs out, gEventState stays null and
// EventRunning is false, so the first EventUpdate goes straight to the closing steps.
void Event_0(s32 arg) {
    sEventId = u32(arg) & 0xFFFF;
    sEventEndStep = EVENT_END_STEP_SHOW_MESSAGE;
    sEventRouted = 0;
    // EventUpdate runs this pool even after an early return below, so it has to be a valid empty
    // list before anything can fail.
    ListPoolInit(&sEventTaskPool.head);
    sEventTaskPool.tasks = nullptr;
    gBldCnt = 0;
    gBldAlpha = 0;
    ResetMessageWindowFlags();
    const EventSequenceDef* seq = GetEventSequence(EventId());
    gEventState = seq ? static_cast<EventState*>(EwramAlloc(sizeof(EventState))) : nullptr;
    if (!gEventState) {
        // Not played: the mode routes as for an ended event.
        if (seq) PortLog("event: no memory for the state of event %u", unsigned(EventId()));
        return;
    }
    *gEventState = EventState{};
    const EventBackgroundDef* background = GetEventBackground(EventId());
    EVT_TRACE("story: event %u background at 0x%08X", unsigned(EventId()), unsigned(GbaAddr(background)));
    SetupEventLayers(background);
    gEventState->eventId = s32(EventId());
    gEventState->running = 1;
    if (seq->keyframes[0].flags & CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE) FadeStartIn(FADE_MODE_WHITE, 999);
    // The state is filled in before this point because the tasks read gEventState as soon as they
    // exist.
    TaskPoolInit(&sEventTaskPool, 2);
    u8 fromGame = (sEventId & EVENT_MODE_ARG_DEBUG) ? 0 : 1;
    // The id and the fromGame flag travel inside the pointer value itself, so there is no argument
    // storage to keep alive.
    if (!TaskCreate(&sEventTaskPool, &gTaskDescEventSeq,
                    reinterpret_cast<const void*>(uintptr_t(MakeEvtArg(u16(EventId()), fromGame))))) {
        PortLog("event: could not start the sequence of event %u", unsigned(EventId()));
        // Without a sequence task nothing else would clear running, and the mode would wait
        // forever.
        gEventState->running = 0;
    }
}

static bool EventRunning() { return gEventState && gEventState->running; }

// The pool runs before the end test because the notice window is a task in it and needs updates
// after the event itself has stopped. An event without a notice passes from its last frame to the
// routing in one call.
void EventUpdate() {
    UpdatePlayTime();
    TaskPoolUpdate(&sEventTaskPool);
    TaskPoolDraw(&sEventTaskPool);
    if (EventRunning()) return;
    if (sEventEndStep == EVENT_END_STEP_SHOW_MESSAGE) {
        ShowEventEndMessage();
        sEventEndStep = EVENT_END_STEP_WAIT_MESSAGE;
    }
    if (IsMessageWindowOpen()) return;
    // An event that routes nowhere keeps its last picture; its steps run once.
    if (sEventRouted) return;
    sEventRouted = 1;
    SetPipwickFlagsAfterEvent();
    // Yes in the notice window means save: rewards are granted first so that the file contains
    // them, and the friend, unlock and routing steps are skipped.
    if (IsMessageWindowAnswerYes() == 1) {
        GrantRewardsAfterEvent();
        SaveAfterEvent();
        return;
    }
    SetFriendsAfterEvent();
    GrantRewardsAfterEvent();
    UnlockCardKindsAfterEvent();
    EnterExitHallAfterEvent();
    // An event that asked its own yes/no question is routed by the answer and not by its sequence
    // fields. A no that HandleNoAnswerAfterEvent does not list goes to the map with the story
    // advanced.
    if (gEventState && gEventState->askedYesNo) {
        if (gEventState->answerYes)
            HandleYesAnswerAfterEvent();
        else if (!HandleNoAnswerAfterEvent())
            RequestMap(true);
        return;
    }
    RouteAfterEvent();
}

// Requests the next mode from the sequence's routing fields. They are tested in a fixed order and
// the first one set wins, so toMap beats nextEvent, which beats startsBattle. Moving a block
// changes where events with several fields lead.
void RouteAfterEvent() {
    u32 id = EventId();
    const EventSequenceDef* seq = EventSequenceAt(id);
    if (!seq) {
        // Refused at the mode's start (logged there): back to the title.
        Request(&gModeTitle, 0);
        return;
    }
    if (seq->toMap) {
        if (id == 148)
            Request(&gModeWorldselect, 0);
        else
            RequestMap(true);
        return;
    }
    if (seq->nextEvent != EVENT_ID_NONE) {
        // These follow-up events are not started from here: the story advances and the map is
        // requested in their place. Other valid ids, apart from 61, chain directly into the next
        // event.
        if (InList(seq->nextEvent,
                   {12, 14, 17, 20, 23, 28, 32, 35, 38, 42, 47, 50, 53, 58, 68, 155, 163, 166, 167, 173, 182, 189})) {
            RequestMap(true);
        } else if (seq->nextEvent == 61) {
            // This call takes the place of the floor advance, hence the false in the map request.
            AdvanceToExitHall();
            RequestMap(false);
        } else if (seq->nextEvent < EVENT_COUNT) {
            Request(&gModeEvent, seq->nextEvent);
        } else {
            PortLog("event: event %u names no event %u to follow", unsigned(id), unsigned(seq->nextEvent));
        }
        return;
    }
    if (seq->startsBattle) {
        static constexpr u8 kStages[5] = {1, 5, 7, 3, 3};
        // Battles 120 to 124 index the table: battle 121 takes entry 1 and sets stage 5. Other
        // battles leave the stage as it is.
        if (seq->battleId >= 120 && seq->battleId <= 124) gGameState.battleStage = kStages[seq->battleId - 120];
        Request(&gModeBattle, seq->battleId);
        return;
    }
    if (seq->toTitle) {
        FadeStartOut(FADE_MODE_BLACK, 16);
        Request(&gModeTitle, 0);
        return;
    }
    if (seq->toCopyright) {
        Request(&gModeCopyright1, 0);
        return;
    }
    if (seq->toMapFld) {
        AdvanceFloorStory();
        Request(&gModeMapFld, 0);
        return;
    }
    if (seq->exitCode != EVENT_EXIT_NONE) {
        switch (seq->exitCode) {
            case EVENT_EXIT_WORLD_SELECT:
                gGameState.availableWorlds = 0x200;
                Request(&gModeWorldselect, 0);
                break;
            case EVENT_EXIT_BATTLE_TUTORIAL_0: Request(&gModeBattle, 178); break;
            case EVENT_EXIT_MAP_1F:
            case EVENT_EXIT_MAP_4F:
            case EVENT_EXIT_MAP_6F: RequestMap(true); break;
            case EVENT_EXIT_BATTLE_TUTORIAL_1: Request(&gModeBattle, 179); break;
            case EVENT_EXIT_MOVIE_6F_GOAL:
            case EVENT_EXIT_MOVIE_12F_E2:
            case EVENT_EXIT_MOVIE_ENDING:
            case EVENT_EXIT_MOVIE_DORRAN_ENDING:
                // The movie number counts up from 2 along the exit codes: EVENT_EXIT_MOVIE_6F_GOAL
                // gives 2 and the code after it gives 3. The codes must therefore stay
                // consecutive.
                RequestHeapReset(&gModeMovie, s32(seq->exitCode) - EVENT_EXIT_MOVIE_6F_GOAL + 2);
                break;
            default: Request(&gModeDummy, seq->exitCode); break;
        }
        return;
    }
    // A world of 255 means that the field is unset.
    if (seq->advancesStory || seq->world != 255) {
        RequestMap(true);
        return;
    }
    // Level 0 advances the story and passes 0; levels 1 to 6 pass 1 and leave the story alone.
    if (seq->brambleLevel == 0) {
        AdvanceFloorStory();
        Request(&gModeBramble, 0);
    } else if (seq->brambleLevel >= 1 && seq->brambleLevel <= 6) {
        Request(&gModeBramble, 1);
    } else if (seq->brambleLevel == 255) {
        // No routing field: the event stays on its last picture.
        PortLog("event: event %u routes nowhere; it stays on its last picture", unsigned(id));
    }
}

// Debug counterpart of EventUpdate. It counts no play time, and returns to the event select at
// once when the event has no state.
void EventDebugUpdate() {
    if (!gEventState) {
        ModeRequest(&gModeEventselect, 0);
        return;
    }
    TaskPoolUpdate(&sEventTaskPool);
    TaskPoolDraw(&sEventTaskPool);
    if (EventRunning()) return;
    if (sEventEndStep == EVENT_END_STEP_SHOW_MESSAGE) {
        ShowEventEndMessage();
        sEventEndStep = EVENT_END_STEP_WAIT_MESSAGE;
    }
    if (!IsMessageWindowOpen()) ModeRequest(&gModeEventselect, 0);
}

// The pool goes before the state so that no task outlives the memory it reads. Clearing the
// pointer matters because other code takes null to mean that no event is loaded.
void Event_2() {
    if (sEventTaskPool.tasks) TaskPoolDestroy(&sEventTaskPool);
    if (gEventState) EwramFree(gEventState);
    gEventState = nullptr;
}

// ---- After-event steps ------------------------------------------------------

struct EventNotice {
    u16 message;
    std::initializer_list<u16> events;
};

// Finds the notice by scanning the lists; the first that holds the id wins, so an id should stand
// in one list.
u16 GetEventEndMessage(u32 id) {
    static const EventNotice kNotices[] = {
        {168, {3, 44, 53, 74, 94, 101, 108, 115, 120, 127, 149, 175, 184, 190}},
        {169, {54, 75, 89, 96, 102, 109, 116, 121, 128, 150, 186}},
        {170, {6, 80, 90, 97, 103, 111, 117, 123, 129, 151}},
        {173, {41, 49, 174, 183}},
        {174, {27, 154, 164}},
        {165, {141, 142}},
        {166, {143, 144, 145, 146}},
        {175, {5}},
        {133, {34}},
        {163, {57}},
        {164, {60}},
        {138, {61}},
        {134, {88}},
        {161, {114}},
        {172, {119}},
        {162, {126}},
        {139, {134}},
        {160, {135}},
        {159, {137}},
        {136, {138}},
        {137, {139}},
        {135, {140}},
    };
    for (const EventNotice& n : kNotices)
        if (InList(id, n.events)) return n.message;
    return 0;
}

// Shows the closing notice if the event has one. The backdrop turns black in either case; the
// layers are hidden and the song starts only for a listed event. Events 143 to 146 show their
// notice without the song.
void ShowEventEndMessage() {
    u32 id = EventId();
    SetBackdropColor(0, 0, 0);
    u16 message = GetEventEndMessage(id);
    if (!message) return;
    for (s32 i = 0; i < 4; i++) DisableBg(i);
    FadeStartIn(FADE_MODE_BLACK, 1);
    bool song = !(id >= 143 && id <= 146);
    if (song) m4aSongNumStart(EVENT_NOTICE_SONG);
    EVT_TRACE("story: event %u notice %u%s", unsigned(id), unsigned(message), song ? " song 106" : "");
    if (!sEventTaskPool.tasks || !CreateSysmsgwinTask(&sEventTaskPool, message))
        PortLog("event: could not show notice %u of event %u", unsigned(message), unsigned(id));
}

struct EventFriends {
    std::initializer_list<u16> events;
    s32 friendFlags;  // -1: unchanged
    std::initializer_list<u8> stocks;
};

// Sets the friends and teaches stocks by event. The flags are replaced, not merged, so each row
// carries the full set: event 88 stores 0x13, which is the common 3 plus 0x10. The search ends at
// the first matching row.
void SetFriendsAfterEvent() {
    static const EventFriends kFriends[] = {
        {{0, 44, 59, 74, 93, 94, 106, 114, 117, 119, 120, 131}, 3, {57, 59, 60}},
        {{52, 147}, 0, {57, 59, 60}},
        {{88}, 0x13, {57, 59, 60, 62}},
        {{103}, 0x0B, {57, 59, 60, 63}},
        {{107}, 0x07, {57, 59, 60, 61}},
        {{116, 118}, 0x23, {57, 59, 60, 64}},
        {{129}, 0x43, {57, 59, 60, 65}},
        {{153}, 0x80, {69}},
        {{154}, -1, {66, 67, 68}},
        {{172, 184}, 0, {}},
        {{183, 188}, 0x80, {}},
    };
    u32 id = EventId();
    for (const EventFriends& f : kFriends) {
        if (!InList(id, f.events)) continue;
        if (f.friendFlags >= 0) gGameState.progression.friendFlags = u16(f.friendFlags);
        // Event 154 also lifts this lock, on top of what its table row does.
        if (id == 154) gGameState.flags &= ~u32(GAME_FLAG_DARK_POINTS_LOCKED);
        for (u8 s : f.stocks) LearnStock(s);
        EVT_TRACE("story: event %u friends 0x%X stocks%s", unsigned(id), unsigned(gGameState.progression.friendFlags),
                  f.stocks.size() ? "" : " none");
        for (u8 s : f.stocks) EVT_TRACE("story: event %u stock %u", unsigned(id), unsigned(s));
        return;
    }
}

enum EventGrantKind : u8 { GRANT_WORLDS, GRANT_MAP_CARD, GRANT_CARD };
struct EventGrant {
    std::initializer_list<u16> events;
    EventGrantKind kind;
    u16 value;
};

// Unlike the friends table, the scan runs through all rows, so one event can earn several rewards:
// event 60 gets both worlds 0x1000 and card 136.
void GrantRewardsAfterEvent() {
    static const EventGrant kGrants[] = {
        {{0}, GRANT_WORLDS, 0x200},
        {{11}, GRANT_WORLDS, 0x3D},
        {{27}, GRANT_WORLDS, 0x4C2},
        {{41, 183}, GRANT_WORLDS, 0x800},
        {{49, 174}, GRANT_WORLDS, 0x100},
        {{147}, GRANT_WORLDS, 0x80},
        {{154}, GRANT_WORLDS, 0x251},
        {{164}, GRANT_WORLDS, 0x2E},
        {{189}, GRANT_WORLDS, 0x1000},
        {{60}, GRANT_WORLDS, 0x1000},
        {{60}, GRANT_CARD, 136},
        {{3, 44, 53, 61, 74, 88, 94, 101, 108, 115, 120, 127, 149, 175, 184, 190}, GRANT_MAP_CARD, 221},
        {{4, 54, 75, 89, 96, 102, 109, 116, 121, 128, 150, 186}, GRANT_MAP_CARD, 231},
        {{6, 80, 90, 97, 103, 111, 117, 123, 129, 151}, GRANT_MAP_CARD, 241},
        {{5}, GRANT_CARD, 266},
        {{57}, GRANT_CARD, 124},
        {{114}, GRANT_CARD, 276},
        {{119}, GRANT_CARD, 304},
        {{126}, GRANT_CARD, 324},
        {{135}, GRANT_CARD, 64},
        {{137}, GRANT_CARD, 431},
        {{141, 142}, GRANT_CARD, 285},
    };
    u32 id = EventId();
    for (const EventGrant& g : kGrants) {
        if (!InList(id, g.events)) continue;
        switch (g.kind) {
            case GRANT_WORLDS:
                // Replaces the set of worlds. Event 11 stores 0x3D, bits 0, 2, 3, 4 and 5, and
                // drops whatever was open before.
                gGameState.availableWorlds = g.value;
                EVT_TRACE("story: event %u worlds 0x%X", unsigned(id), unsigned(g.value));
                break;
            case GRANT_MAP_CARD:
                AddMapCard(g.value);
                EVT_TRACE("story: event %u map card %u", unsigned(id), unsigned(g.value));
                break;
            case GRANT_CARD:
                if (ObtainCard(g.value) < 0) PortLog("event: the collection refused card %u", unsigned(g.value));
                EVT_TRACE("story: event %u card %u", unsigned(id), unsigned(g.value));
                break;
        }
    }
}

// Unlocks a card kind or a stock for each matching row; event 67 has two rows and obtains kinds 15
// and 16.
void UnlockCardKindsAfterEvent() {
    struct Unlock {
        u16 event;
        u8 stock;  // 0: a card kind
        // Holds a stock id when the stock field is nonzero, a card kind otherwise.
        u8 kind;
    };
    static constexpr Unlock kUnlocks[] = {
        {2, 0, 0},   {59, 0, 13},  {67, 0, 15},  {67, 0, 16},  {74, 0, 5},   {87, 0, 3},  {94, 0, 10},
        {101, 0, 2}, {108, 0, 1},  {115, 0, 4},  {120, 0, 8},  {127, 0, 11}, {34, 1, 38}, {61, 1, 8},
        {88, 1, 42}, {134, 1, 41}, {138, 1, 40}, {139, 1, 50}, {140, 1, 43},
    };
    u32 id = EventId();
    for (const Unlock& u : kUnlocks) {
        if (u.event != id) continue;
        if (u.stock) {
            LearnStock(u.kind);
            EVT_TRACE("story: event %u stock %u", unsigned(id), unsigned(u.kind));
        } else {
            SetCardKindObtained(u.kind);
            EVT_TRACE("story: event %u card kind %u", unsigned(id), unsigned(u.kind));
        }
    }
}

// Runs before the notice's answer is looked at, so the flag is set whichever way the event ends.
void SetPipwickFlagsAfterEvent() {
    u32 id = EventId();
    u32 flag = id == 67 ? 16 : id == 63 ? 41 : 0;
    if (!flag) return;
    SetPipwickFlag(flag);
    EVT_TRACE("story: event %u journal %u", unsigned(id), unsigned(flag));
}

static bool IsSaveQuestionEvent(u32 id) { return id >= 141 && id <= 146; }

// Writes the file for events 141 to 146, then enters the exit hall. The write comes first, so the
// file holds the state from before that step. A failed write does not stop the player from moving
// on.
void SaveAfterEvent() {
    u32 id = EventId();
    if (!IsSaveQuestionEvent(id)) return;
    u8 slot = (gGameState.flags & GAME_FLAG_SECOND_FILE) ? 1 : 0;
    // The window tells a failed write as the save is made.
    const u8 onDisk = SaveWriteNow(slot);
    EVT_TRACE("story: event %u saved file %u", unsigned(id), unsigned(slot));
    if (!onDisk) EVT_TRACE("story: event %u: %s unwritten", unsigned(id), PortSaveName());
    EnterExitHall();
}

void EnterExitHallAfterEvent() {
    if (IsSaveQuestionEvent(EventId())) EnterExitHall();
}

// Events 83 and 84 go to the battle named by their own sequence, with the stage set beforehand;
// event 68 continues with event 69.
void HandleYesAnswerAfterEvent() {
    u32 id = EventId();
    if (id == 83 || id == 84) {
        gGameState.battleStage = 5;
        const EventSequenceDef* seq = GetEventSequence(id);
        if (seq) Request(&gModeBattle, seq->battleId);
    } else if (id == 68) {
        Request(&gModeEvent, 69);
    }
}

// Returns 1 when it has requested the map itself, with the story unmoved. On 0 the caller makes
// the request and advances the story.
u8 HandleNoAnswerAfterEvent() {
    if (!InList(EventId(), {68, 83, 84})) return 0;
    RequestMap(false);
    return 1;
}
