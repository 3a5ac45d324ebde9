// The event message window, its portrait, the wait icon and the yes/no box.
#include "evt/evt_msgwin.h"

#include <cstring>

#include "bg.h"
#include "engine_math.h"
#include "fade.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/frame.h"
#include "port/port.h"
#include "port/reledge.h"
#include "port/wideview.h"
#include "story_trace.h"

// Shows an event's messages in step with its sequence. The window task goes through a cycle of
// update functions: wait for the entry's frame, open, type the page, wait for the player, then
// turn the page or close and take the next entry. The portrait and the wait icon or yes/no box are
// child tasks in the window's own pool. The window steers the portrait through commands in a
// shared MsgFaceControl, while the icon reports back by clearing msgWaitActive in gEventState.
// Positions and scrolls carry 8 fraction bits.
#define MSGWIN_TILES_SIZE 1280
#define MSGWIN_MAP_SIZE 2048  // a 32x32 screen of the window's layer
// Equals the palette bank that SetupEventLayers gives the window's layer; the two must agree or
// the window fades with the scene.
#define MSGWIN_BG_PALETTE_FADE_SLOT 14
#define NARRATION_TEXT_X (46 * 256)
// The portrait id that stands for narration: no face is drawn, and the text gets its own layout
// and palette.
#define NARRATION_PORTRAIT 62
#define FACE_PRIORITY 50
#define WAIT_PRIORITY 10
// Fade slots 0 to 15 are background palettes and objects follow, so object palette 3 is slot 19.
#define OBJ_FADE_SLOT(p) (16u + (p)->index)

static MsgWinWork* W(void* work) { return static_cast<MsgWinWork*>(work); }

static MsgWinWork* sEventMsgwin;
MsgWinWork* GetEventMsgwin() { return sEventMsgwin; }

static bool EventEnding() { return gEventState && gEventState->ending; }

static void ExcludeObjPalette(const ObjPalette* p, u8 on) {
    if (p) FadeSetPaletteExcluded(OBJ_FADE_SLOT(p), on);
}

// ---- Script entries -------------------------------------------------------

const MsgFaceAnim* GetMsgfaceExpression(u32 portrait, u32 expression) {
    // Narration borrows the first portrait's record so that lookups succeed; the face task keeps
    // it invisible.
    if (portrait == NARRATION_PORTRAIT) portrait = expression = 0;
    return MsgFaceExpression(portrait, expression);
}

// The entry points at a table of five 4-byte text addresses, hence the 20-byte check. Language 2
// reads the address at offset 8, and a language out of range falls back to 0. Null means that the
// text cannot be read.
const u8* GetMessageScriptText(const MessageScriptEntry* e) {
    u32 language = gLanguage < 5 ? gLanguage : 0;
    if (!IsEventRomRange(e->text, 20) || (e->text & 3)) return nullptr;
    u32 addr = *GBA_PTR(const u32, e->text + 4 * language);
    return IsEventRomRange(addr, 1) ? CheckText(GBA_PTR(const u8, addr)) : nullptr;
}

static const MessageScriptEntry* Entry(const MsgWinWork* w) {
    if (!w->script || w->scriptIndex == MSG_SCRIPT_NONE) return nullptr;
    return &w->script.get()[w->scriptIndex];
}

static bool IsLast(const MessageScriptEntry* e) { return e->flags & MSG_SCRIPT_FLAG_END; }

// Looks ahead without moving. The end flag is tested first because nothing valid need follow the
// last entry.
static const MessageScriptEntry* NextEntry(const MsgWinWork* w) {
    const MessageScriptEntry* e = Entry(w);
    return e && !IsLast(e) ? e + 1 : nullptr;
}

static bool EntryValid(const MessageScriptEntry* e, u32 eventId) {
    if (e->portraitId > NARRATION_PORTRAIT || e->positionIndex > MSG_WIN_POSITION_KEEP ||
        (e->portraitId != NARRATION_PORTRAIT && !GetMsgfaceExpression(e->portraitId, e->expressionId))) {
        PortLog("event: message of event %u has portrait %u expression %u position %u, skipped", unsigned(eventId),
                unsigned(e->portraitId), unsigned(e->expressionId), unsigned(e->positionIndex));
        return false;
    }
    return true;
}

// Moves on to the next entry; after the last the window stays closed.
static void NextScriptEntry(MsgWinWork* w) {
    const MessageScriptEntry* e = Entry(w);
    // The index becomes MSG_SCRIPT_NONE after the last entry, after which Entry() returns null and
    // the window task idles.
    w->scriptIndex = (!e || IsLast(e)) ? u8(MSG_SCRIPT_NONE) : u8(w->scriptIndex + 1);
    w->textLoaded = 0;
    w->started = 0;
    w->nextText = nullptr;
}

// Lays one page out and restarts the typing. nextText is where the following page starts, or null
// on the last one, and MsgwinTypeUpdate decides by it whether to turn the page.
static void LayoutPage(MsgWinWork* w, const u8* text) {
    const u8* next = nullptr;
    s32 x = w->narration ? NARRATION_TEXT_X : gMsgwinTextX[w->position];
    w->charCount = LayoutMsgGlyphsPage(x, gMsgwinTextY[w->position] - 2 * 256, text, &next);
    w->nextText = next;
    w->shownChars = 0;
    w->charTimer = 0;
}

// Loads the current entry and passes over invalid ones. The loop ends because NextScriptEntry
// reaches the end of the script at the latest. Returns 0 when no entry is left.
u8 MsgwinLoadEntry(MsgWinWork* w) {
    for (;;) {
        const MessageScriptEntry* e = Entry(w);
        if (!e) return 0;
        if (!EntryValid(e, w->eventId)) {
            NextScriptEntry(w);
            continue;
        }
        // A text that cannot be read is refused when its frame comes.
        const u8* text = GetMessageScriptText(e);
        w->textMissing = !text;
        w->textLoaded = 1;
        if (!text) {
            w->shownChars = w->charCount = 0;
            return 1;
        }
        // A keep position leaves both the position and the scroll alone, so a window that is
        // already open stays where it is.
        if (e->positionIndex != MSG_WIN_POSITION_KEEP) {
            w->position = e->positionIndex;
            w->scrollX = gMsgwinClosedScrollX[w->position];
        }
        w->narration = e->portraitId == NARRATION_PORTRAIT;
        MsgFaceControl& f = w->face;
        f.silhouette = (e->flags & MSG_SCRIPT_FLAG_SILHOUETTE) ? 1 : 0;
        // The new look is compared with the old before SetMsgfacePortrait overwrites it. Another
        // portrait means a swap, the same portrait with another expression or side means a flip,
        // and an unchanged look gives no command.
        if (e->portraitId != f.portraitId)
            f.command = MSGFACE_COMMAND_CHANGE_PORTRAIT;
        else if (e->expressionId != f.expressionId || w->position != f.positionIndex)
            f.command = MSGFACE_COMMAND_FLIP;
        SetMsgfacePortrait(&f, u8(e->portraitId), u8(e->expressionId), w->position);
        LayoutPage(w, text);
        w->page = 0;
        return 1;
    }
}

// ---- The window ----------------------------------------------------------------

// The slide: a window with map blocks streams them at the scroll.
static void ScrollWindow(MsgWinWork* w) {
    if (gBgWork && gBgWork->entries[w->bg].map)
        ScrollBgMapTo(w->bg, w->scrollX, 0);
    else
        SetBgScroll(w->bg, w->scrollX, 0);
}

// Called on every update of the window so that the text stays bright during scene fades. While the
// event is ending it sets no exclusions.
static void ExcludeWindowPalettes(MsgWinWork* w) {
    if (EventEnding()) return;
    FadeSetPaletteExcluded(16u + w->glyphPaletteIndex, 1);
    FadeSetPaletteExcluded(MSGWIN_BG_PALETTE_FADE_SLOT, 1);
}

// Loads the window's graphics, selects the first script entry and creates the portrait task. The
// argument points at a 16-bit event id, of which the low byte is kept.
void msgwin_0(void* work, const void* arg) {
    MsgWinWork* w = W(work);
    memset(w, 0, sizeof *w);
    sEventMsgwin = w;
    w->eventId = u8(*static_cast<const u16*>(arg));
    if (w->eventId == 3 || w->eventId == 132 || w->eventId == 154)
        w->glyphPaletteIndex = InitMsgGlyphSpritesAltPalette5(TEXT_PALETTE_BROWN);
    else if (w->eventId == 11)
        w->glyphPaletteIndex = InitMsgGlyphSpritesAltPalette3(TEXT_PALETTE_BROWN);
    else
        w->glyphPaletteIndex = InitMsgGlyphSprites(TEXT_PALETTE_BROWN);
    // The window uses BG0 over an event background and BG2 without one, as laid out in
    // kEventLayers.
    w->bg = GetEventBackground(w->eventId) ? 0 : 2;
    LoadBgTiles(w->bg, GBA_PTR(const void, AssetAddr(ASSET_MSGWIN_TILES)), MSGWIN_TILES_SIZE);
    LoadBgPalette(w->bg, GBA_PTR(const void, AssetAddr(ASSET_MSGWIN_PALETTE)), 32);
    // Blank, not whatever the previous screen left in the layer's map.
    LoadBgMap(w->bg, GBA_PTR(const void, AssetAddr(ASSET_DEFAULT_BG_MAP)), MSGWIN_MAP_SIZE);
    SetBgPriority(w->bg, 0);
    if (gEventState) gEventState->msgWinOpen = gEventState->msgWaitActive = gEventState->msgWinCentered = 0;
    TaskPoolInit(&w->tasks, 2);
    const EventSequenceDef* seq = EventSequenceAt(w->eventId);
    w->script = seq ? seq->script : nullptr;
    w->scriptIndex = w->script ? 0 : u8(MSG_SCRIPT_NONE);
    const MessageScriptEntry* first = Entry(w);
    // The first entry has not been validated yet, so unusable values fall back to narration,
    // expression 0 and position 0. A keep position also becomes 0, as there is no earlier one to
    // keep.
    u8 portrait = first && first->portraitId <= NARRATION_PORTRAIT ? u8(first->portraitId) : NARRATION_PORTRAIT;
    u8 expression = first && GetMsgfaceExpression(portrait, first->expressionId) ? u8(first->expressionId) : 0;
    u32 position = first && first->positionIndex < MSG_WIN_POSITION_KEEP ? first->positionIndex : 0;
    w->position = position;
    w->scrollX = gMsgwinClosedScrollX[position];
    CreateMsgfaceTask(&w->tasks, &w->face, portrait, expression, position);
}

// Tiles and palette are loaded again on every opening because a narration in between puts other
// tiles into the same layer.
static void OpenPortraitWindow(MsgWinWork* w) {
    LoadBgTiles(w->bg, GBA_PTR(const void, AssetAddr(ASSET_MSGWIN_TILES)), MSGWIN_TILES_SIZE);
    LoadBgPalette(w->bg, GBA_PTR(const void, AssetAddr(ASSET_MSGWIN_PALETTE)), 32);
    if (gMsgwinMapBlocks[w->position])
        SetBgMapBlocks(w->bg, GBA_PTR(const BgMapBlock, gMsgwinMapBlocks[w->position]), 2, 1);
    RedrawBgMapAt(w->bg, w->scrollX, 0);
    EnableBg(w->bg);
    if (w->face.command != MSGFACE_COMMAND_FLIP) RequestMsgfaceSlideIn(&w->face);  // a flip ends shown
    gEventState->msgWinOpen = 1;
    // This palette belongs to narration. Once it is gone, msgwin_2 draws the glyphs in their
    // normal colours.
    if (w->palette) ReleaseObjPalette(w->palette);
    w->palette = nullptr;
    gEventState->msgWinCentered = 0;
}

// Turns the layer into a still narration screen. It does not slide, so its scroll is set here
// once, and MsgwinOpenUpdate leaves it alone.
static void OpenNarration(MsgWinWork* w, const MessageScriptEntry* e) {
    if (gBgWork) gBgWork->entries[w->bg].map = nullptr;  // a plain screen, not the window's blocks
    LoadBgTiles(w->bg, GBA_PTR(const void, ROM_SYS_MSG_WIN_TILES), 320);
    LoadBgMap(w->bg, GBA_PTR(const void, ROM_SYS_MSG_WIN_MAP), MSGWIN_MAP_SIZE);
    LoadPalette(GBA_PTR(const void, ROM_CARD00_PALETTE), GBA_PTR(void, MSGWIN_BG_PALETTE_BANK15), 32);
    bool noFade = e->flags & MSG_SCRIPT_FLAG_NO_FADE;
    if (noFade) FadeSetPaletteExcluded(15, 1);
    gEventState->msgWinOpen = 1;
    bool top = w->position == 0 || w->position == 2;
    // Positions 0 and 2 are at the top. The others scroll by -96, which moves the picture 96
    // pixels down.
    SetBgScroll(w->bg, (e->flags & MSG_SCRIPT_FLAG_FOCUS_SPEAKER) ? -40 : -24, top ? 0 : -96);
    EnableBg(w->bg);
    if (!w->palette) w->palette = LoadTextPalette(TEXT_PALETTE_WHITE);
    if (noFade) ExcludeObjPalette(w->palette, 1);
    RequestMsgfaceSlideIn(&w->face);
    gEventState->msgWinCentered = 1;
}

// The track count is capped at EVENT_TRACK_MAX, so a larger count in the data cannot run past the
// table.
static bool SpeakerHasTrack(const MsgWinWork* w, u32 chara) {
    const EventSequenceDef* seq = EventSequenceAt(w->eventId);
    u32 n = seq ? (seq->charaCount < EVENT_TRACK_MAX ? seq->charaCount : EVENT_TRACK_MAX) : 0;
    for (u32 i = 0; i < n; i++)
        if (seq->charaTracks[i].chara == chara) return true;
    return false;
}

// Holds the window back until its entry is due and the portrait is ready, then hands over to
// MsgwinOpenUpdate. With reloadWindow false it serves the next page of the same text: the entry
// has already started, so the window's graphics are left untouched.
static u8 WaitForEntry(MsgWinWork* w, Task* task, bool reloadWindow) {
    EventState* s = gEventState;
    if (!w->textLoaded && !s->bgEffectActive) MsgwinLoadEntry(w);
    const MessageScriptEntry* e = Entry(w);
    if (w->textLoaded && e && !w->started && s->frame >= e->frame && w->textMissing) {
        PortLog("event: message %u of event %u has no text at 0x%08X, skipped", unsigned(w->scriptIndex),
                unsigned(w->eventId), unsigned(e->text));
        NextScriptEntry(w);
        // Clearing e skips the blocks below for this update; the next entry is loaded on the
        // following one.
        e = nullptr;
    }
    // Runs once per entry, when the sequence reaches its frame. The pause flag set here stays
    // until the message closes or gives way to one that keeps the window.
    if (w->textLoaded && e && !w->started && s->frame >= e->frame) {
        s->flags |= EVENT_FLAG_PAUSED;
        w->started = 1;
        w->steps = MSGWIN_EVENT_STEPS;
        if ((e->flags & MSG_SCRIPT_FLAG_FOCUS_SPEAKER) && !SpeakerHasTrack(w, e->portraitId)) {
            PortLog("event: message %u of event %u focuses chara %u, which has no track; not focused",
                    unsigned(w->scriptIndex), unsigned(w->eventId), unsigned(e->portraitId));
            s->focusSpeaker = 0;
        } else if (e->flags & MSG_SCRIPT_FLAG_FOCUS_SPEAKER) {
            s->focusSpeaker = 1;
            s->speaker = u8(e->portraitId);
            s->focusSteps = MSGWIN_FOCUS_STEPS;
        } else {
            s->focusSpeaker = 0;
        }
        EVT_TRACE("story: event %u message %u portrait %u position %u", unsigned(w->eventId), unsigned(w->scriptIndex),
                  unsigned(e->portraitId), unsigned(e->positionIndex));
    }
    if (w->started && e) {
        s->msgWinPosition = u8(w->position);
        // The window opens only after the focus steps have run out, one per update.
        if (s->focusSpeaker && s->focusSteps > 0) {
            s->focusSteps--;
        } else if (w->face.command == MSGFACE_COMMAND_CHANGE_PORTRAIT) {
            // The portrait takes its new picture first (this frame).
        } else if (reloadWindow && !w->narration && w->face.command == MSGFACE_COMMAND_FLIP && !w->face.shown) {
            // A hidden portrait need not flip: it takes its new look where it
            // is (or ends the flip it began), then slides in.
            w->face.command = MSGFACE_COMMAND_CHANGE_PORTRAIT;
        } else {
            if (!reloadWindow)
                ;  // the next page of the same text
            else if (w->narration)
                OpenNarration(w, e);
            else
                OpenPortraitWindow(w);
            SetTaskUpdate(task, MsgwinOpenUpdate);
        }
    }
    ExcludeWindowPalettes(w);
    // Children run after the window's own step, so the portrait sees a command in the same update
    // in which it was given.
    TaskPoolUpdate(&w->tasks);
    return 1;
}

u8 msgwin_1(void* work, Task* task) { return WaitForEntry(W(work), task, true); }
u8 MsgwinContinueUpdate(void* work, Task* task) { return WaitForEntry(W(work), task, false); }

// Slides the window in and starts typing when the steps reach 0. For a following page the steps
// are already 0, so it passes through in one update.
u8 MsgwinOpenUpdate(void* work, Task* task) {
    MsgWinWork* w = W(work);
    if (w->steps) {
        ApproachValue(&w->scrollX, gMsgwinOpenScrollX[w->position], w->steps);
        w->steps--;
    } else {
        w->scrollX = gMsgwinOpenScrollX[w->position];
    }
    if (!w->narration) ScrollWindow(w);
    if (w->steps == 0) {
        const MessageScriptEntry* e = Entry(w);
        // Any of the low four flag bits keeps talking off, and the portrait then stays on its
        // first animation.
        if (e && !(e->flags & 0xF)) gEventState->talking = 1;
        SetTaskUpdate(task, MsgwinTypeUpdate);
    }
    ExcludeWindowPalettes(w);
    TaskPoolUpdate(&w->tasks);
    return 1;
}

// Shows the next character when its delay has passed and returns 1 once the page is whole. A
// charDelay of 2 gives one character every 3 updates, since the timer counts 1, 2 and then shows;
// fast text shows one per update. An empty page is whole at once.
u8 MsgwinTypeStep(MsgWinWork* w) {
    const MessageScriptEntry* e = Entry(w);
    if (!e) return 1;
    if (w->shownChars < w->charCount) {
        if (!PortFastText() && w->charTimer < e->charDelay) {
            w->charTimer++;
        } else {
            w->charTimer = 0;
            w->shownChars++;
            m4aSongNumStart(SE_MSG_TYPE);
        }
    }
    if (w->shownChars < w->charCount) return 0;
    gEventState->talking = 0;
    // The flag prevents a second icon. If the task cannot be created it stays 0, and the next
    // update tries again.
    if (!w->waitCreated) {
        const MessageScriptEntry* next = NextEntry(w);
        w->nextPosition = next ? u8(next->positionIndex) : 0;
        const TaskDesc* desc = (e->flags & MSG_SCRIPT_FLAG_YES_NO) ? &gTaskDescMsgwaitYesno : &sTaskDescMsgwait;
        if (TaskCreate(&w->tasks, desc, &w->nextPosition)) {
            w->waitCreated = 1;
            EVT_TRACE("story: event %u message %u page %u shown whole at game frame %u", unsigned(w->eventId),
                      unsigned(w->scriptIndex), unsigned(w->page), unsigned(PortFrameCount()));
        } else {
            PortLog("event: no room for the wait icon of event %u", unsigned(w->eventId));
        }
    }
    return 1;
}

// Starts the slide out. A narration has no slide, so its layer is switched off here, yet the steps
// still count down before the next entry.
static void StartClose(MsgWinWork* w, Task* task) {
    w->steps = MSGWIN_EVENT_STEPS;
    RequestMsgfaceSlideOut(&w->face);
    gEventState->msgWinOpen = 0;
    if (w->narration) DisableBg(w->bg);
    SetTaskUpdate(task, MsgwinCloseUpdate);
}

u8 MsgwinTypeUpdate(void* work, Task* task) {
    MsgWinWork* w = W(work);
    EventState* s = gEventState;
    MsgwinTypeStep(w);
    // Narration appears whole, and A completes a page that is still typing. The icon follows on
    // the next update, so the press that completes the text does not dismiss it too.
    if (w->narration || (!w->waitCreated && (GetKeysPressed() & A_BUTTON))) w->shownChars = w->charCount;
    // An icon that was created and is no longer active means that the player has confirmed. This
    // relies on msgwait_0 raising msgWaitActive when the icon is made.
    if (w->waitCreated && !s->msgWaitActive) {
        w->waitCreated = 0;
        if (w->nextText) {
            LayoutPage(w, w->nextText);
            w->page++;
            SetTaskUpdate(task, MsgwinContinueUpdate);
        } else {
            HideMsgGlyphs();
            const MessageScriptEntry* next = NextEntry(w);
            // The next message keeps the window, so the slide out is skipped. The pause has to be
            // lifted here so that the sequence can reach the next entry's frame.
            if (next && next->positionIndex == MSG_WIN_POSITION_KEEP) {
                NextScriptEntry(w);
                s->flags &= ~u32(EVENT_FLAG_PAUSED);
                SetTaskUpdate(task, msgwin_1);
            } else {
                StartClose(w, task);
            }
        }
    }
    ExcludeWindowPalettes(w);
    TaskPoolUpdate(&w->tasks);
    return 1;
}

// Slides the window out, lifts the pause and moves to the next entry. The entry changes only after
// the last step because loading it may replace the position that the slide still uses.
u8 MsgwinCloseUpdate(void* work, Task* task) {
    MsgWinWork* w = W(work);
    EventState* s = gEventState;
    if (w->steps) {
        ApproachValue(&w->scrollX, gMsgwinClosedScrollX[w->position], w->steps);
        if (!w->narration) ScrollWindow(w);
        w->steps--;
    }
    if (w->steps == 0) {
        // While the player has control, the pause flag is left as it is.
        if (!(s->flags & EVENT_FLAG_PLAYER_CONTROL)) s->flags &= ~u32(EVENT_FLAG_PAUSED | EVENT_FLAG_PLAYER_CONTROL);
        s->focusSpeaker = 0;
        NextScriptEntry(w);
        SetTaskUpdate(task, msgwin_1);
    }
    ExcludeWindowPalettes(w);
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void msgwin_2(void* work) {
    MsgWinWork* w = W(work);
    // A centred narration is not shifted; other windows take a shift for the wide view from their
    // position and scroll.
    const int shift = !gEventState || !gEventState->msgWinCentered ? MsgwinWideShift(w->position, w->scrollX) : 0;
    PortDockBg(w->bg, shift);
    gPortSpriteShiftX = shift;
    // Typed glyphs of a laid-out page; none once the page is hidden.
    if (w->narration && w->palette)
        DrawMsgGlyphsWithPalette(w->shownChars, w->palette);
    else
        DrawMsgGlyphs(w->shownChars);
    TaskPoolDraw(&w->tasks);
    // The shift is global, so it must be back at 0 before other tasks draw their sprites.
    gPortSpriteShiftX = 0;
}

static void msgwin_3(void* work) {
    MsgWinWork* w = W(work);
    PortDockBg(w->bg, 0);
    if (w->palette) ReleaseObjPalette(w->palette);
    w->palette = nullptr;
    FreeMsgGlyphSprites();
    if (w->tasks.tasks) TaskPoolDestroy(&w->tasks);
    // Cleared only if it still points here, so the end of an old window does not unregister a
    // newer one.
    if (sEventMsgwin == w) sEventMsgwin = nullptr;
}

const TaskDesc gTaskDescEvtMsgwin = {"msgwin", msgwin_0, msgwin_1, msgwin_2, msgwin_3, sizeof(MsgWinWork)};

// ---- The portrait ------------------------------------------------------------------

static MsgFaceWork* F(void* work) { return static_cast<MsgFaceWork*>(work); }

static u8 MsgfaceIdleUpdate(void* work, Task* task);

// Stores the wanted look and nothing more. The picture changes when the face task handles a change
// or flip command.
void SetMsgfacePortrait(MsgFaceControl* c, u8 portrait, u8 expression, u32 position) {
    c->portraitId = portrait;
    c->expressionId = expression;
    c->positionIndex = position;
}
void RequestMsgfaceSlideIn(MsgFaceControl* c) { c->command = MSGFACE_COMMAND_SLIDE_IN; }
void RequestMsgfaceSlideOut(MsgFaceControl* c) { c->command = MSGFACE_COMMAND_SLIDE_OUT; }

// Values from 4 up, such as the keep position, become 0 so that the result can index the position
// tables.
static u32 FacePosition(const MsgFaceControl* c) { return c->positionIndex < 4 ? c->positionIndex : 0; }

// Points tiles, palette and animation at the portrait the control block names. Without a record
// the expression is null, and msgface_2 then draws nothing.
static void LoadExpression(MsgFaceWork* w) {
    const MsgFaceControl* c = w->face;
    const MsgFaceAnim* e = GetMsgfaceExpression(c->portraitId, c->expressionId);
    w->expression = e;
    w->visible = c->portraitId != NARRATION_PORTRAIT;
    if (!e) return;
    if (w->tiles) SetObjTileSource(w->tiles, GBA_PTR(const void, e->tiles));
    if (w->palette) UpdateAllocatedObjPalette(w->palette, GBA_PTR(const void, e->palette));
    AnimInit(&w->anim, GBA_PTR(const AnimTableEntry, e->anims), GBA_PTR(const AnimGfxEntry, e->gfxTable));
    AnimStart(&w->anim, 0, e->animFlags);
}

static void msgface_0(void* work, const void* arg) {
    MsgFaceWork* w = F(work);
    memset(w, 0, sizeof *w);
    // The face task writes back into this block, clearing commands and setting shown, so the block
    // must outlive the task.
    w->face = const_cast<MsgFaceControl*>(static_cast<const MsgFaceControl*>(arg));
    w->tiles = AllocObjTiles(MSG_FACE_TILES_SIZE, nullptr);
    w->palette = AllocObjPalette(32);
    u32 pos = FacePosition(w->face);
    w->x = gMsgfaceHiddenX[pos];
    w->y = gMsgfaceY[pos];
    w->scaleX = 256;
    w->flipX = pos <= MSG_WIN_POSITION_BOTTOM_FACE_RIGHT;
    // The tile and palette handles have to exist by now, as LoadExpression skips null ones.
    LoadExpression(w);
}

// Animation 0 is the resting one and 1 the talking one. A portrait with a single animation carries
// on with it when talking starts.
static void StartTalking(MsgFaceWork* w, u8 talking) {
    w->talking = talking;
    const MsgFaceAnim* e = w->expression;
    if (!e) return;
    if (!talking)
        AnimStart(&w->anim, 0, e->animFlags);
    else if (e->animCount >= 2)
        AnimStart(&w->anim, 1, e->animFlags);
}

static void SetPalette(MsgFaceWork* w) {
    const MsgFaceAnim* e = w->expression;
    u32 src = w->face->silhouette ? AssetAddr(ASSET_EVT_SILHOUETTE_PALETTE) : e ? e->palette : 0;
    if (src && w->palette) UpdateAllocatedObjPalette(w->palette, GBA_PTR(const void, src));
}

static u8 MsgfaceSlideInUpdate(void* work, Task* task) {
    MsgFaceWork* w = F(work);
    ApproachValue(&w->x, gMsgfaceShownX[FacePosition(w->face)], w->steps);
    if (--w->steps == 0) {
        w->arrived = 1;
        w->face->command = MSGFACE_COMMAND_NONE;
        SetTaskUpdate(task, MsgfaceIdleUpdate);
    }
    // The null task makes the idle function do its shared part, talking and palette, without
    // taking a new command in the middle of a move.
    return MsgfaceIdleUpdate(work, nullptr), 1;
}

static u8 MsgfaceSlideOutUpdate(void* work, Task* task) {
    MsgFaceWork* w = F(work);
    ApproachValue(&w->x, gMsgfaceHiddenX[FacePosition(w->face)], w->steps);
    if (--w->steps == 0) {
        w->face->command = MSGFACE_COMMAND_NONE;
        SetTaskUpdate(task, MsgfaceIdleUpdate);
    }
    return MsgfaceIdleUpdate(work, nullptr), 1;
}

static bool FaceOnLeft(const MsgFaceWork* w) { return FacePosition(w->face) >= MSG_WIN_POSITION_TOP_FACE_LEFT; }

static u8 MsgfaceFlipInUpdate(void* work, Task* task) {
    MsgFaceWork* w = F(work);
    ApproachValue(&w->scaleX, FaceOnLeft(w) ? -255 : 256, w->steps);
    if (--w->steps == 0) {
        w->scaleX = 256;
        w->arrived = 1;
        w->face->command = MSGFACE_COMMAND_NONE;
        SetTaskUpdate(task, MsgfaceIdleUpdate);
    }
    return MsgfaceIdleUpdate(work, nullptr), 1;
}

// Narrows the portrait to a sliver in 4 steps, swaps the expression at the thinnest point, where
// the change shows least, and widens it again in MsgfaceFlipInUpdate over 8.
static u8 MsgfaceFlipOutUpdate(void* work, Task* task) {
    MsgFaceWork* w = F(work);
    ApproachValue(&w->scaleX, FaceOnLeft(w) ? -2 : 2, w->steps);
    if (--w->steps == 0) {
        LoadExpression(w);
        SetPalette(w);
        w->steps = 8;
        SetTaskUpdate(task, MsgfaceFlipInUpdate);
    }
    return MsgfaceIdleUpdate(work, nullptr), 1;
}

// Swaps the portrait in one update and puts it at its hidden position. Clearing shown is what lets
// the following slide-in request take effect.
static u8 MsgfaceChangeUpdate(void* work, Task*) {
    MsgFaceWork* w = F(work);
    u32 pos = FacePosition(w->face);
    LoadExpression(w);
    w->x = gMsgfaceHiddenX[pos];
    w->y = gMsgfaceY[pos];
    w->flipX = pos <= MSG_WIN_POSITION_BOTTOM_FACE_RIGHT;
    w->scaleX = 256;
    w->face->shown = 0;
    w->face->command = MSGFACE_COMMAND_NONE;
    return 1;
}

// Takes a new command; every state also follows the talking flag and keeps its palette out of fades.
static u8 MsgfaceIdleUpdate(void* work, Task* task) {
    MsgFaceWork* w = F(work);
    MsgFaceControl* c = w->face;
    w->visible = c->portraitId != NARRATION_PORTRAIT;
    u8 talking = gEventState ? gEventState->talking : 0;
    if (talking != w->talking) StartTalking(w, talking);
    ExcludeObjPalette(w->palette, EventEnding() ? 0 : 1);
    if (!task) return 1;
    switch (c->command) {
        case MSGFACE_COMMAND_SLIDE_IN:
            // A portrait that is already out drops the request, so a message that keeps the same
            // face does not slide it in twice.
            if (c->shown) {
                c->command = MSGFACE_COMMAND_NONE;
                break;
            }
            w->x = gMsgfaceHiddenX[FacePosition(c)];
            w->y = gMsgfaceY[FacePosition(c)];
            SetPalette(w);
            c->shown = 1;
            w->steps = 8;
            SetTaskUpdate(task, MsgfaceSlideInUpdate);
            break;
        case MSGFACE_COMMAND_SLIDE_OUT:
            c->shown = 0;
            w->arrived = 0;
            w->steps = 8;
            SetTaskUpdate(task, MsgfaceSlideOutUpdate);
            break;
        case MSGFACE_COMMAND_CHANGE_PORTRAIT: MsgfaceChangeUpdate(work, task); break;
        case MSGFACE_COMMAND_FLIP:
            w->steps = 4;
            w->arrived = 0;
            SetTaskUpdate(task, MsgfaceFlipOutUpdate);
            break;
        default: break;
    }
    return 1;
}

static void msgface_2(void* work) {
    MsgFaceWork* w = F(work);
    if (!w->visible || !w->expression) return;
    w->gfx = AnimUpdate(&w->anim);
    if (!w->gfx) return;
    // Mirroring is a negative width: scale 256 with flipX becomes -256. If no affine slot is free,
    // the sprite falls back to the plain horizontal flip flag and loses the scaling.
    s32 sx = w->flipX ? -w->scaleX : w->scaleX;
    ObjAffine* affine = AllocObjAffine(0, sx, 256, 0);
    DrawSprite(s16(w->x >> 8), s16(w->y >> 8), w->gfx, w->tiles, w->palette, affine,
               affine ? 0 : (w->flipX ? SPRITE_FLAG_HFLIP : 0), FACE_PRIORITY);
}

static void msgface_3(void* work) {
    MsgFaceWork* w = F(work);
    // The exclusion goes before the palette is released, or a later palette in that slot would
    // stay out of fades.
    ExcludeObjPalette(w->palette, 0);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

const TaskDesc sTaskDescMsgface = {"msgface", msgface_0, MsgfaceIdleUpdate, msgface_2, msgface_3, sizeof(MsgFaceWork)};

// The control block is filled before the task is created, because msgface_0 reads the portrait and
// position from it.
Task* CreateMsgfaceTask(TaskPool* pool, MsgFaceControl* c, u8 portrait, u8 expression, u32 position) {
    c->command = MSGFACE_COMMAND_NONE;
    c->silhouette = 0;
    c->shown = 0;
    SetMsgfacePortrait(c, portrait, expression, position);
    Task* t = TaskCreate(pool, &sTaskDescMsgface, c);
    if (!t) PortLog("event: no room for the portrait");
    return t;
}

// ---- The wait icon and the yes/no box ---------------------------------------------

static MsgWaitWork* A(void* work) { return static_cast<MsgWaitWork*>(work); }

// The cursor of the yes/no choice on screen, -1 while none takes keys.
static s8 sShownChoiceCursor = -1;

int GetEventYesNoCursor() { return sShownChoiceCursor; }

// Loads the icon and raises msgWaitActive, which holds the window on its page. The next position
// is copied, so later changes to the window's field have no effect on this icon.
static void msgwait_0(void* work, const void* arg) {
    MsgWaitWork* w = A(work);
    memset(w, 0, sizeof *w);
    w->nextPosition = *static_cast<const u8*>(arg);
    w->eventId = gEventState ? u8(gEventState->eventId) : 0;
    MsgwinLoadWaitIcon(&w->parts, ROM_BSTATES_PALETTE);
    ExcludeObjPalette(w->parts.waitPalette, 1);
    if (gEventState) gEventState->msgWaitActive = 1;
}

// Lets the closing animation run, then frees the window to go on. A timer of 3 ends the task on
// the third update.
static u8 UpdateMsgwaitClosing(void* work, Task*) {
    MsgWaitWork* w = A(work);
    if (w->timer && --w->timer) return 1;
    gEventState->msgWaitActive = 0;
    return 0;
}

// A on the icon: its closing animation; 0 when the task ends at once.
static u8 PressWaitIcon(MsgWaitWork* w, Task* task) {
    AnimStart(&w->parts.waitAnim, MSGWIN_WAIT_CLOSE_ANIM, 0);
    m4aSongNumStart(SE_MSG_CONFIRM);
    // The window stays open for the next message, so there is no wait for the closing animation.
    if (w->nextPosition == MSG_WIN_POSITION_KEEP) {
        gEventState->msgWaitActive = 0;
        return 0;
    }
    w->timer = MSGWAIT_CLOSE_FRAMES;
    SetTaskUpdate(task, UpdateMsgwaitClosing);
    return 1;
}

static u8 msgwait_1(void* work, Task* task) {
    if (!(GetKeysPressed() & A_BUTTON)) return 1;
    return PressWaitIcon(A(work), task);
}

static void DrawWaitIcon(MsgWaitWork* w) {
    u32 pos = gEventState ? gEventState->msgWinPosition & 3 : 0;
    const MsgPoint& at = gMsgwaitIconPos[pos];
    // A centred narration puts the icon at 120, the middle of the 240-pixel screen.
    s16 x = gEventState && gEventState->msgWinCentered ? 120 : s16(at.x >> 8);
    MsgwinDrawWaitIcon(&w->parts, x, s16(at.y >> 8), WAIT_PRIORITY);
}

static void msgwait_2(void* work) { DrawWaitIcon(A(work)); }

static void msgwait_3(void* work) {
    MsgWaitWork* w = A(work);
    // Serves both wait tasks. The cursor is reset only if this task had opened the choice.
    if (w->choiceShown) sShownChoiceCursor = -1;
    ExcludeObjPalette(w->parts.waitPalette, 0);
    MsgwinReleaseAll(&w->parts);
}

const TaskDesc sTaskDescMsgwait = {"msgwait", msgwait_0, msgwait_1, msgwait_2, msgwait_3, sizeof(MsgWaitWork)};

// Extends the plain icon with the box and its words. The cursor starts on 1, which is No.
// askedYesNo is what later makes EventUpdate route by the answer.
static void msgwait_yesno_0(void* work, const void* arg) {
    msgwait_0(work, arg);
    MsgWaitWork* w = A(work);
    MsgwinLoadChoice(&w->parts);
    w->x = 88 * 256;
    w->cursor = 1;
    w->y = gMsgwaitYesnoCursorY[1];
    if (gEventState) {
        gEventState->answerYes = 0;
        gEventState->askedYesNo = 1;
    }
}

// Records the answer, releases the window and ends the task by returning 0. A no in event 68 also
// asks the sequence to end.
static u8 Answer(MsgWaitWork* w, bool yes) {
    EventState* s = gEventState;
    m4aSongNumStart(SE_MSG_CONFIRM);
    s->answerYes = yes;
    if (!yes && s->eventId == 68) {
        s->endRequest = 1;
        s->skipHoldTime = 255;
    }
    s->msgWaitActive = 0;
    EVT_TRACE("story: event %u answer %s", unsigned(s->eventId), yes ? "yes" : "no");
    (void)w;
    sShownChoiceCursor = -1;
    return 0;
}

static u8 UpdateMsgwaitYesnoChoice(void* work, Task*) {
    MsgWaitWork* w = A(work);
    u16 pressed = GetKeysPressed();
    u8 was = w->cursor;
    // Keys are compared for equality, so two pressed in the same update count as neither.
    if (pressed == DPAD_UP) w->cursor = 0;
    if (pressed == DPAD_DOWN) w->cursor = 1;
    if (w->cursor != was) m4aSongNumStart(SE_MSG_CURSOR);
    w->y = gMsgwaitYesnoCursorY[w->cursor];
    sShownChoiceCursor = s8(w->cursor);
    if (pressed == A_BUTTON || pressed == START_BUTTON) return Answer(w, w->cursor == 0);
    // B means no wherever the cursor stands.
    if (pressed == B_BUTTON) return Answer(w, false);
    return 1;
}

// The first A replaces the icon with the box. The choice reads keys from the next update on, so
// this press does not answer the question as well.
static u8 msgwait_yesno_1(void* work, Task* task) {
    MsgWaitWork* w = A(work);
    if (!(GetKeysPressed() & A_BUTTON)) return 1;
    m4aSongNumStart(SE_MSG_YESNO_OPEN);
    // The icon goes with its exclusion: a later palette in its slot fades.
    ExcludeObjPalette(w->parts.waitPalette, 0);
    MsgwinReleaseWaitIcon(&w->parts);
    w->choiceShown = 1;
    sShownChoiceCursor = s8(w->cursor);
    SetTaskUpdate(task, UpdateMsgwaitYesnoChoice);
    return 1;
}

// The words lie over their box: sprites of one priority come in no set order.
static void DrawWordLine(const TextSlot* slots, u8 n, ObjPalette* palette, s16 y) {
    s32 width = GetTextSlotsWidth(slots, n);
    // Centres the line on the screen: a width of 30 starts at 120 - 15 = 105.
    DrawTextSlots(s16(120 - width / 2), y, slots, palette, WAIT_PRIORITY - 1, n);
}

static void msgwait_yesno_2(void* work) {
    MsgWaitWork* w = A(work);
    if (!w->choiceShown) {
        DrawWaitIcon(w);
        return;
    }
    int shift = gPortSpriteShiftX;
    // The box stands in the middle of the screen, so the window's wide-view shift is put aside
    // while it is drawn and restored for the pool's other tasks.
    gPortSpriteShiftX = 0;
    MsgwinDrawBox(&w->parts, 120, 80, WAIT_PRIORITY);
    MsgwinDrawCursor(&w->parts, s16(w->x >> 8), s16(w->y >> 8), WAIT_PRIORITY - 1);
    DrawWordLine(w->parts.yesSlots, w->parts.yesCount, w->parts.textPalette, 67);
    DrawWordLine(w->parts.noSlots, w->parts.noCount, w->parts.textPalette, 82);
    gPortSpriteShiftX = shift;
}

const TaskDesc gTaskDescMsgwaitYesno = {"msgwait_yesno", msgwait_yesno_0, msgwait_yesno_1,
                                        msgwait_yesno_2, msgwait_3,       sizeof(MsgWaitWork)};
