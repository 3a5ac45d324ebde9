// The staff roll's credits: the text scrolled in time with the song, the
// line codes, and the object scripts that move the story characters.
#include "bg.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/divide.h"
#include "gba/memory.h"
#include "port/port.h"
#include "sroll/sroll_mode.h"
#include "sroll/sroll_task.h"
#include "sroll_data.h"
#include "story_trace.h"

// Runs the credits: StaffRollRunCredits, called once a frame, sets up the text layer, derives a
// speed from the music frame, scrolls, waits and then returns 0. Each newly reached 8-pixel row
// goes through HandleRow, which draws the row about to come into view or creates a logo or heading
// task in tasks2. Once a period StartScript selects an object script, and StaffRollRunScript
// carries out the records due on the current frame. State lives in StaffRollWork; scrollY is in
// 1/256 pixel, so scrollY >> 8 is a pixel and scrollY >> 11 a row.
#define CREDITS_SPEED_NUMERATOR 0x15800000
#define CREDITS_LAST_ROW (STAFF_ROLL_LINE_COUNT - 1)
#define CREDITS_LINE_MAX 256
#define CREDITS_SCREEN_ROWS 20
#define CREDITS_WIDTH 240
#define CREDITS_SPRITE_Y (168 * 256)
#define SCRIPT_LAST_START 10795
#define SCRIPT_RECORDS_PER_FRAME 256

// The "~" reference string of the two-part lines.
static const char gStaffRollTildeEu[] = "~";

SrollInit StaffRollTextInit() {
    SrollInit init{};
    init.font = 0;
    init.clearTile = 0;
    init.frameTileBase = 0;
    init.textTileBase = 64;
    init.tilemapBuffer = nullptr;
    init.tileData = GbaPtrFrom<u8>(0x06000800);
    init.tilemap = GbaPtrFrom<u16>(0x0600E000);
    init.fgColor = 15;
    init.shadowColor = 13;
    init.bgColor = 0;
    init.edgeColor = 14;
    init.frameStyle = 0;
    init.windowWidth = init.textWidth = 30;
    init.windowHeight = init.textHeight = 32;
    return init;
}

// Spreads 0x158000 units, 688 rows of 2048, over the frames left until frame 17180. From frame 0
// that is 360710144 / 4398080, or 82 units a frame, about a third of a pixel; a later start gives
// a faster roll.
s32 StaffRollScrollSpeed(s32 musicFrames) {
    s32 divisor = 0x431C00 - musicFrames * 256;
    if (divisor < 256) divisor = 256;  // started at or after the last frame: one frame left
    return DivS32(CREDITS_SPEED_NUMERATOR, divisor);
}

// A NUL-terminated string of the cartridge at addr, or null (logged).
static const char* RomString(u32 addr, const char* what, s32 index) {
    if (!addr) return nullptr;
    if (addr >= ROM_START && addr < ROM_END) {
        const char* s = GbaPtrFrom<const char>(addr);
        for (u32 i = 0; i < CREDITS_LINE_MAX && addr + i < ROM_END; i++)
            if (!s[i]) return s;
    }
    PortLog("sroll: %s %d at 0x%08x refused", what, int(index), unsigned(addr));
    return nullptr;
}

static void SetTextColors(StaffRollWork* w) { SrollTextSetColors(&w->text, 15, 13, 0, 14); }
static void SetAccentColors(StaffRollWork* w) { SrollTextSetColors(&w->text, 7, 5, 0, 6); }

// Centring or right-aligning a text wider than 240 pixels gives a negative x, which would become
// huge as u32; such a text starts at 0.
static void DrawAt(StaffRollWork* w, s32 x, u32 row, const char* text) {
    SrollTextDrawStringAtPixelX(&w->text, u32(x < 0 ? 0 : x), row, text, 1);
}

static s32 Width(StaffRollWork* w, const char* text) { return s32(SrollTextMeasureWidth(&w->text, text)); }

static s32 SpriteY(const StaffRollWork* w) { return (w->scrollY & ~0xFF) + CREDITS_SPRITE_Y; }

// "~first~second": the first part in the accent colours, three spaces, the second.
static void DrawTwoPart(StaffRollWork* w, const char* tail, u32 row) {
    const char* space = RomString(STAFF_ROLL_SPACE_TEXT_ADDR, "space text", 0);
    s32 spaceWidth = space ? Width(w, space) : 0;
    // Centres first part, spaces and second part without the "~" between them. With a tail of 100
    // pixels, a "~" of 6 and a space of 4, x is (240 - 100 + 6 - 12) / 2 = 67.
    s32 x = (CREDITS_WIDTH - Width(w, tail) + Width(w, gStaffRollTildeEu) - 3 * spaceWidth) / 2;
    char first[CREDITS_LINE_MAX];
    u32 n = 0;
    while (tail[n] && tail[n] != '~' && n < CREDITS_LINE_MAX - 1) {
        first[n] = tail[n];
        n++;
    }
    first[n] = 0;
    const char* second = tail[n] == '~' ? tail + n + 1 : tail + n;
    s32 firstWidth = Width(w, first);
    for (int i = 0; i < 3 && space; i++)
        for (const char* c = space; *c && n < CREDITS_LINE_MAX - 1; c++) first[n++] = *c;
    first[n] = 0;
    SetAccentColors(w);
    DrawAt(w, x, row, first);
    SetTextColors(w);
    DrawAt(w, x + firstWidth + 3 * spaceWidth, row, second);
}

static void CreateLogo(StaffRollWork* w, char letter) {
    u16 anim = letter == 'D' ? 0 : letter == 'S' ? 1 : letter == 'J' ? 2 : 0xFFFF;
    if (anim == 0xFFFF) {
        PortLog("sroll: no logo for \"*%c\"", letter ? letter : '?');
        return;
    }
    // The argument carries addresses of w's fields, not their values, so w has to outlive the
    // tasks in tasks2; mode_StaffRoll_2 destroys the pool before it frees w.
    StaffRollLogoArg a = {0x7800, SpriteY(w), &w->scrollY, GbaAddr(&w->scrollSpeed), anim};
    TaskCreate(&w->tasks2, &gTaskDescSrollBLogo, &a);
}

static void CreateHeading(StaffRollWork* w, s32 index, s32 x) {
    if (index != SROLL_SECN_CLOSING && index >= SROLL_SECN_COUNT) {
        PortLog("sroll: heading %d refused", int(index));
        return;
    }
    StaffRollSecnArg a = {index, x, SpriteY(w), &w->scrollY, &w->scrollSpeed};
    TaskCreate(&w->tasks2, &gTaskDescSrollBSecn, &a);
}

// Reads the line's codes and draws its text into tile row `row`.
static void DrawLine(StaffRollWork* w, const char* p, u32 row) {
    // Font and accent codes are prefixes and the loop goes on after them; any other code ends the
    // line. "#1@=AB" selects font 1 and the accent colours, then centres AB.
    for (;;) {
        switch (*p) {
            case '!': return;
            case '#':
                // A "#" at the end would make p += 2 step over the terminator.
                if (!p[1]) return;
                SrollTextSelectFont(&w->text, u32(p[1] - '0'));
                p += 2;
                continue;
            case '@':
                SetAccentColors(w);
                p++;
                continue;
            case '+': DrawAt(w, CREDITS_WIDTH - Width(w, p + 1), row, p + 1); return;
            case '-': DrawAt(w, 0, row, p + 1); return;
            case '=': DrawAt(w, (CREDITS_WIDTH - Width(w, p + 1)) / 2, row, p + 1); return;
            case '*': CreateLogo(w, p[1]); return;
            case '<': CreateHeading(w, w->secnCount++, 376 * 256); return;
            case '[': CreateHeading(w, SROLL_SECN_CLOSING, 120 * 256); return;
            case '~': DrawTwoPart(w, p + 1, row); return;
            // Text without a code is centred as with "="; that code is needed only where the text
            // itself starts with a code character.
            default: DrawAt(w, (CREDITS_WIDTH - Width(w, p)) / 2, row, p); return;
        }
    }
}

static void HandleRow(StaffRollWork* w, s32 row) {
    const char* line = RomString(StaffRollLineAddr(u32(row)), "credit line", row);
    // The last row ends the roll: creditsEnded is set before the drawing test below, so nothing is
    // drawn for it, and it also stops the row loop in StaffRollRunCredits.
    if (row == CREDITS_LAST_ROW && !w->creditsEnded) {
        w->scrollSpeed = 0;
        w->creditsEnded = 1;
        w->scrollY = CREDITS_LAST_ROW << 11;  // a fast roll stops at the row too
    }
    // The row 20 below the top one is the first under the screen, so text is ready before it
    // scrolls in. The 32-row map wraps: row 0 goes to 20 and row 12 to 0.
    u32 textRow = u32(row + CREDITS_SCREEN_ROWS) & 31;
    // Two rows are cleared for the new text. A "!" row skips this, so what was drawn into it from
    // the row above stays.
    if (!line || line[0] != '!') SrollTextClearRect(&w->text, 0, textRow, 30, 2, 1);
    if (!w->creditsEnded && line) {
        SetTextColors(w);
        DrawLine(w, line, textRow);
    }
    w->lastRow = row;
}

static void StartScript(StaffRollWork* w) {
    if (w->creditsTimer % STAFF_ROLL_SCRIPT_PERIOD != STAFF_ROLL_SCRIPT_OFFSET) return;
    // From here on the last script is dropped and no new one is looked up; StaffRollRunScript does
    // nothing with a null script.
    if (w->creditsTimer >= SCRIPT_LAST_START) {
        w->script = nullptr;
        return;
    }
    s32 k = w->creditsTimer / STAFF_ROLL_SCRIPT_PERIOD;
    bool dorran = gGameState.flags & GAME_FLAG_DORRAN;
    w->script = (dorran ? sStaffRollDorranScripts : sStaffRollKeldanScripts)[k];
    w->scriptPos = 0;
    w->scriptFrame = 0;
    w->activeOp = STAFF_ROLL_SCRIPT_OP_NONE;
    w->opTimer = 0;
    EVT_TRACE("story: staff roll script %d starts at credits frame %d", int(k), int(w->creditsTimer));
}

// Returns 1 while the credits go on and 0 when they are over. The script, tasks2 and the blend are
// handled after the switch in whatever state, so the figures go on moving through the final wait.
u8 StaffRollRunCredits(StaffRollWork* w) {
    u8 result = 1;
    switch (w->creditsState) {
        case STAFF_ROLL_CREDITS_STATE_SETUP: {
            StaffRollBlendReset(w);
            SetBgMode1();
            for (s32 bg = 0; bg < 4; bg++) {
                SetupBg(bg, 0, u8(28 + bg), bg == 2 ? 11 : 0);
                SetBgPriority(bg, 0);
                SetBgSize(bg, bg >= 2 ? 0x4000 : 0);
                SetBgScroll(bg, 0, 0);
                DisableBg(bg);
            }
            for (u32 slot = 0; slot < FADE_SLOT_COUNT; slot++) FadeSetPaletteExcluded(slot, 1);
            SrollInit init = StaffRollTextInit();
            SrollTextInit(&w->text, &init);
            LoadBgPalette(0, GbaPtrFrom<const void>(STAFF_ROLL_TEXT_PALETTE_ADDR), 32);
            EnableBg(0);
            gWinIn = 0x1F;
            gWinOut = 0x1E;
            gWin0H = 0x10E0;
            gWin0V = 0x0898;
            EVT_TRACE("story: staff roll credits start at music frame %d", int(w->musicFrames));
        }
            [[fallthrough]];
        case STAFF_ROLL_CREDITS_STATE_SET_SPEED:
            w->scrollSpeed = StaffRollScrollSpeed(w->musicFrames);
            w->creditsState = STAFF_ROLL_CREDITS_STATE_SCROLL;
            w->creditsTimer = 0;
            break;
        case STAFF_ROLL_CREDITS_STATE_SCROLL: {
            // At 82 units a frame row 1 is reached on the 25th frame, 2050 being past 2048. Row 0
            // is handled on the first, as lastRow starts at -1.
            w->scrollY += w->scrollSpeed;
            s32 row = w->scrollY >> 11;
            if (row > CREDITS_LAST_ROW) row = CREDITS_LAST_ROW;
            // Every row passed since the last one, also when the roll moves faster than a row a frame.
            for (s32 r = w->lastRow + 1; r <= row && !w->creditsEnded; r++) HandleRow(w, r);
            StartScript(w);
            w->creditsTimer++;
            SetBgScroll(0, 0, w->scrollY >> 8);
            if (w->musicFrames >= STAFF_ROLL_MUSIC_END) {
                w->creditsState = STAFF_ROLL_CREDITS_STATE_WAIT;
                // Now counts the wait; StartScript is called only while scrolling, so the restart
                // sets off no script.
                w->creditsTimer = 0;
            }
            break;
        }
        case STAFF_ROLL_CREDITS_STATE_WAIT:
            if (++w->creditsTimer >= 120) w->creditsState = STAFF_ROLL_CREDITS_STATE_END;
            break;
        case STAFF_ROLL_CREDITS_STATE_END:
            for (u32 slot = 0; slot < FADE_SLOT_COUNT; slot++) FadeSetPaletteExcluded(slot, 0);
            gDispCnt &= u16(~0x2000);
            gWinIn = gWinOut = gWin0H = gWin0V = 0;
            result = 0;
            break;
        default: break;
    }
    // The script comes before the pool, so objects it moves or creates are updated and drawn on
    // the same frame.
    StaffRollRunScript(w);
    if (w->tasks2.tasks) {
        TaskPoolUpdate(&w->tasks2);
        TaskPoolDraw(&w->tasks2);
    }
    StaffRollBlendUpdate(w);
    return result;
}

// ---- Object scripts ----------------------------------------------------------------------

// Arguments each operation needs.
static const u8 kScriptArgs[17] = {0, 0, 2, 2, 3, 4, 3, 1, 2, 2, 2, 2, 2, 1, 1, 2, 2};

EvtObj* StaffRollGetScriptObj(StaffRollWork* w) {
    s32 slot = w->script[w->scriptPos + 3];
    if (slot < 0 || slot > 2) {
        PortLog("sroll: script slot %d refused", int(slot));
        return nullptr;
    }
    return &w->objs[slot];
}

// Entries 3 to 5 of subTasks belong to the script objects; 0 to 2 hold the scene labels. The name
// check leaves alone a task that has ended or given its place to another.
static void KillChar(StaffRollWork* w, s32 slot) {
    Task* task = w->subTasks[3 + slot];
    if (IsTaskActiveNamed(task, gTaskDescSrollBChar.name)) TaskKill(&w->tasks2, task);
    w->subTasks[3 + slot] = nullptr;
}

// Carries out the record at scriptPos; 0 when the script stops here this frame.
static bool RunRecord(StaffRollWork* w, const s32* rec) {
    // A record is operation, length in words, frame, then its arguments: rec[3] is the object slot
    // and the values start at rec[4].
    s32 op = rec[0];
    // scriptPos stays on the end record; as the frame count goes on, it is not due again and the
    // script rests until StartScript picks another.
    if (op == STAFF_ROLL_SCRIPT_OP_END) return false;
    if (op == STAFF_ROLL_SCRIPT_OP_RESTART) {
        w->scriptPos = 0;
        w->scriptFrame = 0;
        return true;
    }
    EvtObj* obj = op >= 2 && op <= 16 && op != 8 && op != 9 && op != 10 ? StaffRollGetScriptObj(w) : nullptr;
    s32 slot = rec[3];
    switch (op) {
        case STAFF_ROLL_SCRIPT_OP_SET_ANIM:
            if (obj) EvtObjSetAnim(obj, u32(rec[4]));
            break;
        case STAFF_ROLL_SCRIPT_OP_SET_DRAW_FLAGS:
            if (obj) EvtObjSetDrawFlags(obj, u16(rec[4] | 0x400));
            break;
        case STAFF_ROLL_SCRIPT_OP_SET_POS:
            if (obj) EvtObjSetPos(obj, rec[4] * 256, rec[5] * 256, 0);
            break;
        case STAFF_ROLL_SCRIPT_OP_MOVE:
            if (!obj) break;
            w->activeOp = STAFF_ROLL_SCRIPT_OP_MOVE;
            w->moveObj = slot;
            w->moveStartX = obj->x;
            w->moveStartY = obj->y;
            w->moveEndX = rec[4] * 256;
            w->moveEndY = rec[5] * 256;
            w->opDuration = rec[6];
            break;
        case STAFF_ROLL_SCRIPT_OP_SPAWN_CHAR:
            if (!obj || !w->tasks2.tasks) break;
            KillChar(w, slot);
            w->subTasks[3 + slot] = CreateEvtObjTaskWithDesc(&w->tasks2, &gTaskDescSrollBChar, obj, u32(rec[4]),
                                                             u32(rec[5]), 0x2800, 0xF000, 0);
            break;
        case STAFF_ROLL_SCRIPT_OP_KILL_CHAR:
            if (obj) KillChar(w, slot);
            break;
        case STAFF_ROLL_SCRIPT_OP_WAIT:
            w->activeOp = STAFF_ROLL_SCRIPT_OP_WAIT;
            w->opDuration = rec[4];
            break;
        case STAFF_ROLL_SCRIPT_OP_FADE_IN: FadeStartIn(FADE_MODE_BLACK, u16(rec[4])); break;
        case STAFF_ROLL_SCRIPT_OP_FADE_OUT: FadeStartOut(FADE_MODE_BLACK, u16(rec[4])); break;
        case STAFF_ROLL_SCRIPT_OP_ALPHA_IN:
            if (obj) obj->drawFlags |= EVTOBJ_DRAW_BLEND;
            StaffRollBlendAlphaIn(w, 0x2000, rec[4]);
            break;
        case STAFF_ROLL_SCRIPT_OP_ALPHA_OUT:
            if (obj) obj->drawFlags |= EVTOBJ_DRAW_BLEND;
            StaffRollBlendAlphaOut(w, 0x2000, rec[4]);
            break;
        case STAFF_ROLL_SCRIPT_OP_BLEND_ON:
            if (obj) obj->drawFlags |= EVTOBJ_DRAW_BLEND;
            break;
        case STAFF_ROLL_SCRIPT_OP_BLEND_OFF:
            if (obj) obj->drawFlags &= u16(~EVTOBJ_DRAW_BLEND);
            break;
        case STAFF_ROLL_SCRIPT_OP_SPAWN_EFFECT:
            if (obj && w->tasks2.tasks) {
                SrollBCrtnArg a = {u16(rec[4]), obj->x, obj->y};
                TaskCreate(&w->tasks2, &gTaskDescSrollBCrtn, &a);
            }
            break;
        case STAFF_ROLL_SCRIPT_OP_SET_MOTION:
            if (obj) SrollBCharSetMotion(w->subTasks[3 + slot], rec[4]);
            break;
        default: break;
    }
    w->scriptPos += rec[1];
    return true;
}

void StaffRollRunScript(StaffRollWork* w) {
    if (!w->script) return;
    for (int n = 0;; n++) {
        const s32* rec = w->script.get() + w->scriptPos;
        // Records due on one frame run in turn. The test is for equality, so frames must not
        // decrease along the script: a record whose frame has passed would hold up those after it.
        if (rec[2] != w->scriptFrame) break;
        s32 op = rec[0];
        // The length must cover the operation's arguments, so that RunRecord reads inside the
        // record: operation 5 with four arguments needs 7 words. The limit of 256 records stops a
        // script that restarts on frame 0 without end.
        if (op < 0 || op > 16 || rec[1] < 3 + kScriptArgs[op] || n >= SCRIPT_RECORDS_PER_FRAME) {
            PortLog("sroll: script record %d (operation %d, length %d) refused", int(w->scriptPos), int(op),
                    int(rec[1]));
            w->script = nullptr;
            return;
        }
        // A record coming due ends a wait or move in progress; a move then leaves the object where
        // it had got to.
        w->activeOp = STAFF_ROLL_SCRIPT_OP_NONE;
        w->opTimer = 0;
        if (!RunRecord(w, rec)) {
            w->scriptFrame++;
            return;
        }
    }
    if (w->activeOp == STAFF_ROLL_SCRIPT_OP_WAIT) {
        if (w->opTimer >= w->opDuration) {
            w->activeOp = STAFF_ROLL_SCRIPT_OP_NONE;
            w->opTimer = 0;
        }
        w->opTimer++;
    } else if (w->activeOp == STAFF_ROLL_SCRIPT_OP_MOVE) {
        EvtObj* obj = &w->objs[w->moveObj];
        if (w->opTimer < w->opDuration) {
            // Worked out from the start each time, so rounding does not add up: a move of 25600
            // units in 50 frames is at 12800 after 25. The product has to fit s32, which a
            // 240-pixel move does up to 34952 frames.
            obj->x = w->moveStartX + DivS32((w->moveEndX - w->moveStartX) * w->opTimer, w->opDuration);
            obj->y = w->moveStartY + DivS32((w->moveEndY - w->moveStartY) * w->opTimer, w->opDuration);
        } else {
            // Sets the exact end; a duration of 0 comes straight here without a division by zero.
            obj->x = w->moveEndX;
            obj->y = w->moveEndY;
            w->activeOp = STAFF_ROLL_SCRIPT_OP_NONE;
        }
        w->opTimer++;
    }
    w->scriptFrame++;
}
