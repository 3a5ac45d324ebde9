// The save-point menu: the room darkens behind a title and a dialog that
// shows the play-through's file summary and writes the file on yes. The
// player's hit points are refilled as soon as the menu opens.
#include "asset_addresses.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "msg/msgwin.h"
#include "map/fld_scene.h"
#include "map/map_floor.h"
#include "map/map_fld_mode.h"
#include "map/map_menu.h"
#include "port/port.h"
#include "port/sram.h"
#include "save.h"
#include "title/file_screens.h"
#include "rom_texts.h"

// Runs the save-point menu as one task that calls the step held in `update` on each update. The
// path is bars in, title and player copy in, dialog, a wait for a key after a save, title and
// player copy out, bars out; answering no skips the wait. The slides share the counter `steps`, so
// whoever starts a slide must refill it before switching state. Flags in the room and field state
// freeze and hide the actors meanwhile, and teardown lifts the freeze. Positions are in 1/256
// pixel.
#define SAVE_STEPS 16
// In pixels the top bar hides at -8 and the bottom bar at 160, just below a 160-line screen.
// Shown, they rest at 0 and 152.
#define BAR_TOP_HIDDEN (-2048)
#define BAR_BOTTOM_HIDDEN 40960
#define BAR_BOTTOM_SHOWN 38912
#define TITLE_HIDDEN_X (-128 * 256)
#define PLAYER_REST_X (56 * 256)
#define PLAYER_REST_Y (112 * 256)
#define DIALOG_BG_PALETTE 11
// The frame list holds the title, then the two bars, for one language before the next language
// starts.
#define SAVE_TITLE_FRAMES_PER_LANGUAGE 3
#define CURSOR_YES_X (120 * 256)
#define CURSOR_NO_X (176 * 256)
#define DIALOG_TILE_BYTES 1024
#define DIALOG_MAP_BYTES 2048
// Slots 0 and 1 belong to the first story, 2 and 3 to this one.
#define SLOT_SECOND_STORY 2

// Names and functions are paired by index, so both arrays must keep the same order and length.
static const char* const kStateNames[] = {"slideiny", "slideinx", "input", "waitclose", "slideoutx", "slideouty"};
static const MapSaveState kStates[] = {MapSaveSlideInY,  MapSaveSlideInX,  MapSaveInput,
                                       MapSaveWaitClose, MapSaveSlideOutX, MapSaveSlideOutY};

// A language number of 5 or more falls back to 0, because the result indexes the text and frame
// tables.
static u8 Lang() { return u8(gLanguage < 5 ? gLanguage : 0); }
static bool IsDorran() { return (gGameState.flags & GAME_FLAG_DORRAN) != 0; }

// The table serves the trace alone: a step missing from it is still entered, just without a trace
// line. `steps` is left as it is, so slides need it set by the caller.
static void SetState(MapSaveWork* w, MapSaveState s) {
    for (u32 i = 0; i < sizeof kStates / sizeof kStates[0]; i++)
        if (kStates[i] == s) FldTrace("save menu state %s", kStateNames[i]);
    w->update = s;
}

// The story gives 0 or 2 and the second-file flag adds 1; Dorran with the second file gets 2 + 1 =
// slot 3.
u8 MapSaveGetSlot() {
    u8 second = (gGameState.flags & GAME_FLAG_SECOND_FILE) ? 1 : 0;
    return u8((IsDorran() ? SLOT_SECOND_STORY : 0) + second);
}

static const u8* Text(const LocalizedText& t) { return reinterpret_cast<const u8*>(t.strings[Lang()]); }

// Keeps the menu's own colours out of the darkening, or gives them back to it. Sprite palettes
// follow the 16 background banks in the fade's numbering, so sprite palette 3 is entry 19.
// Palettes that were not loaded are null and skipped.
static void SetPalettesExcluded(MapSaveWork* w, u8 excluded) {
    const ObjPalette* pals[] = {w->palette, w->textPalette, w->partyPalettes[0], w->partyPalettes[1],
                                w->partyPalettes[2]};
    for (const ObjPalette* p : pals)
        if (p) FadeSetPaletteExcluded(16u + p->index, excluded);
    FadeSetPaletteExcluded(DIALOG_BG_PALETTE, excluded);
}

// Draws the file's figures and loads its world name. A slot out of range or a summary with level 0
// counts as empty and leaves the screen and the old name untouched. It runs again after a write,
// so it has to cope with a name already loaded.
void MapSaveShowSummary(MapSaveWork* w, u8 slot) {
    if (slot >= SAVE_FILE_SUMMARY_COUNT) return;
    const SaveFileSummary& s = gGameState.fileSummaries[slot];
    if (s.level == 0) return;
    DrawFileSlotSummary(0, 0, &s, slot >= SLOT_SECOND_STORY ? FILE_SLOT_STORY_DORRAN : FILE_SLOT_STORY_KELDAN, 0);
    // The old name goes first, while its length still says how many slots to free.
    FreeTextSlots(w->worldName, w->worldNameLength);
    const u8* name = GetMapWorldName(s.world);
    // A world without a name gets length 0, which leaves nothing to draw or free later.
    w->worldNameLength = name ? LoadFileTextSlots(name, w->worldName, 36) : 0;
}

static void LoadDialogBg(u8 slot) {
    SetupBg(0, 3, 31, DIALOG_BG_PALETTE);
    SetBgPriority(0, 0);
    u32 tiles = AssetAddr(ASSET_MAP_SAVE_DIALOG_TILES), pal = AssetAddr(ASSET_MAP_SAVE_DIALOG_PALETTE);
    // The map comes from a table of 4-byte pointers, one per slot: slot 3 reads 12 bytes in. Both
    // the table entry and the map it points to are range-checked before use.
    u32 mapAt = AssetAddr(ASSET_MAP_SAVE_DIALOG_MAPS) + 4u * slot;
    u32 map = IsRomAddress(mapAt, 4, 4) ? *GBA_PTR(const u32, mapAt) : 0;
    if (IsRomAddress(tiles, DIALOG_TILE_BYTES)) LoadBgTiles(0, GBA_PTR(const void, tiles), DIALOG_TILE_BYTES);
    if (IsRomAddress(map, DIALOG_MAP_BYTES)) LoadBgMap(0, GBA_PTR(const void, map), DIALOG_MAP_BYTES);
    if (IsRomAddress(pal, 32)) LoadBgPalette(0, GBA_PTR(const void, pal), 32);
}

// Shared exit of the dialog, for a refusal as well as after a save. It drops the texts, blanks the
// background and starts the slide out.
static void CloseDialog(MapSaveWork* w) {
    w->dialogVisible = 0;
    FreeTextSlots(w->question, w->questionLength);
    FreeTextSlots(w->yes, w->yesLength);
    FreeTextSlots(w->no, w->noLength);
    FreeTextSlots(w->worldName, w->worldNameLength);
    // Teardown frees these same arrays by their lengths again, so the lengths must drop to 0 here
    // or the slots would be freed twice.
    w->questionLength = w->yesLength = w->noLength = w->worldNameLength = 0;
    // 32 x 32 entries of 2 bytes make the 2048 bytes of one screen map; being static keeps them
    // off the stack.
    static const u16 kBlank[32 * 32] = {};
    LoadBgMap(0, kBlank, sizeof kBlank);
    w->steps = SAVE_STEPS;
    SetState(w, MapSaveSlideOutX);
}

// Takes 16 updates: `steps` goes from 16 to 0, and the update that reaches 0 also switches state.
u8 MapSaveSlideInY(MapSaveWork* w) {
    ApproachValue(&w->barY, 0, w->steps);
    ApproachValue(&w->barY2, BAR_BOTTOM_SHOWN, w->steps);
    if (--w->steps > 0) return 1;
    // The real player is hidden in the moment the copy takes over, since the draw method shows the
    // copy just while this flag is set.
    gMapRoomState->flags |= ROOM_FLAG_HIDE_PLAYER;
    gFieldState->flags |= FIELD_FLAG_HIDE_ENEMIES;
    w->steps = SAVE_STEPS;
    SetState(w, MapSaveSlideInX);
    return 1;
}

u8 MapSaveSlideInX(MapSaveWork* w) {
    ApproachValue(&w->titleX, 0, w->steps);
    ApproachValue(&w->playerX, PLAYER_REST_X, w->steps);
    ApproachValue(&w->playerY, PLAYER_REST_Y, w->steps);
    if (--w->steps > 0) return 1;
    LoadDialogBg(w->slot);
    // The second story's files are numbered from 0 in their own call, so slot 3 becomes file 1
    // there. Slots 0 and 1 pass unchanged.
    u8 status = w->slot >= SLOT_SECOND_STORY ? SaveRepairFileSmall(u8(w->slot - SLOT_SECOND_STORY))
                                             : SaveRepairFileLarge(w->slot);
    FldTrace("save menu slot %u: %s", w->slot, status == SAVE_STATUS_VALID ? "saved file" : "no file");
    // Without a valid file the dialog opens with its question but no summary.
    if (status == SAVE_STATUS_VALID) MapSaveShowSummary(w, w->slot);
    w->questionLength = LoadFileTextSlots(Text(gMapSaveQuestionTextByLanguage), w->question, 54);
    w->yesLength = LoadFileTextSlots(Text(CartridgeText(gYesChoiceTextByLanguage)), w->yes, 6);
    w->noLength = LoadFileTextSlots(Text(CartridgeText(gNoChoiceTextByLanguage)), w->no, 9);
    // The companions' tiles come after the dialog's words: the field keeps its
    // gimmicks' tiles while this menu is open, and the words go first.
    if (!IsDorran())
        for (u32 i = 0; i < 2; i++)
            w->partyTiles[i] = LoadFileCharacterTiles(FileScreenCharacter(FILE_CHAR_COMPANION_1 + i));
    // The choice starts on no, so a hasty A press closes the menu without writing. The cursor is
    // put there directly and does not glide in.
    w->confirmCursor = MAP_CONFIRM_CURSOR_NO;
    w->cursorX = CURSOR_NO_X;
    w->dialogVisible = 1;
    SetState(w, MapSaveInput);
    return 1;
}

// 1 when the battery file holds the save.
static u8 WriteSlot(u8 slot) {
    // The write comes before the summary is read, so the trace reports the slot's state after
    // saving.
    const u8 onDisk = SaveWriteNow(slot);
    const SaveFileSummary& s = gGameState.fileSummaries[slot];
    FldTrace("save written: file slot %u floor %u world %u level %u", slot, s.floor, s.world, s.level);
    return onDisk;
}

// Moving the cursor uses repeating keys, while A and B need a fresh press. With left and right
// together, left wins.
u8 MapSaveInput(MapSaveWork* w) {
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    u8 was = w->confirmCursor;
    if (rep & DPAD_LEFT)
        w->confirmCursor = MAP_CONFIRM_CURSOR_YES;
    else if (rep & DPAD_RIGHT)
        w->confirmCursor = MAP_CONFIRM_CURSOR_NO;
    if (w->confirmCursor != was) m4aSongNumStart(MAP_MENU_SE_CURSOR);
    // B is tested before the yes branch, so pressing A and B together on yes closes without
    // saving.
    if ((trg & B_BUTTON) || ((trg & A_BUTTON) && w->confirmCursor == MAP_CONFIRM_CURSOR_NO)) {
        m4aSongNumStart(MAP_MENU_SE_CLOSE);
        CloseDialog(w);
        return 1;
    }
    if ((trg & A_BUTTON) && w->confirmCursor == MAP_CONFIRM_CURSOR_YES) {
        m4aSongNumStart(MAP_MENU_SE_SAVED);
        // The done text waits on the battery file.
        if (!WriteSlot(w->slot)) FldTrace("save menu: %s unwritten, no done text", PortSaveName());
        // The question and the words of the choice go first, so that their
        // glyphs' sprite tiles are free for the world name and the done text.
        FreeTextSlots(w->question, w->questionLength);
        FreeTextSlots(w->yes, w->yesLength);
        FreeTextSlots(w->no, w->noLength);
        // Yes and no stay at length 0 from here on, so closing the dialog has nothing left to free
        // for them.
        w->questionLength = w->yesLength = w->noLength = 0;
        MapSaveShowSummary(w, w->slot);
        w->questionLength = LoadFileTextSlots(Text(gMapSaveDoneTextByLanguage), w->question, 54);
        // From now on the draw method leaves out the choice and its cursor and moves the text line
        // from 92 down to 102.
        w->saved = 1;
        SetState(w, MapSaveWaitClose);
    }
    return 1;
}

u8 MapSaveWaitClose(MapSaveWork* w) {
    if (GetKeysPressed() & (A_BUTTON | B_BUTTON)) CloseDialog(w);
    return 1;
}

// Brings the copy back to the spot recorded at opening, and just then shows the real player again,
// so the swap happens in place.
u8 MapSaveSlideOutX(MapSaveWork* w) {
    ApproachValue(&w->titleX, TITLE_HIDDEN_X, w->steps);
    ApproachValue(&w->playerX, w->playerStartX, w->steps);
    ApproachValue(&w->playerY, w->playerStartY, w->steps);
    if (--w->steps > 0) return 1;
    gMapRoomState->flags &= ~u32(ROOM_FLAG_HIDE_PLAYER);
    gFieldState->flags &= ~u32(FIELD_FLAG_HIDE_ENEMIES);
    // The menu's palettes rejoin the fade before the screen is brought back to its original
    // colours.
    SetPalettesExcluded(w, 0);
    FadeToOriginal(FADE_MODE_BLACK, 16);
    w->steps = SAVE_STEPS;
    SetState(w, MapSaveSlideOutY);
    return 1;
}

// Returning 0 ends the task; the freeze on player and enemies lasts until its teardown.
u8 MapSaveSlideOutY(MapSaveWork* w) {
    ApproachValue(&w->barY, BAR_TOP_HIDDEN, w->steps);
    ApproachValue(&w->barY2, BAR_BOTTOM_HIDDEN, w->steps);
    if (--w->steps > 0) return 1;
    FldTrace("save menu closed");
    return 0;
}

// ---- Task ----

static void Task_MapSave_0(void* work, const void*) {
    MapSaveWork* w = static_cast<MapSaveWork*>(work);
    *w = MapSaveWork{};
    // The work was cleared just above, so any graphic that fails to load below stays null.
    TaskPoolInit(&w->tasks, 1);
    gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER | FIELD_FLAG_FREEZE_ENEMIES;
    gMapRoomState->flags |= ROOM_FLAG_SAVE_MENU_OPEN;
    // The refill happens at opening, so it holds even if the player declines to save, and a save
    // made here includes it.
    gGameState.hp = gGameState.progression.maxHp;
    u32 tiles = AssetAddr(ASSET_MAP_MENU_SPRITE_TILES), pal = AssetAddr(ASSET_MAP_MENU_PALETTES);
    if (IsRomAddress(tiles, 4096)) w->tiles = LoadObjTiles(GBA_PTR(const void, tiles), 4096);
    if (IsRomAddress(pal, 32)) w->palette = LoadObjPalette(GBA_PTR(const void, pal), 32);
    w->textPalette = LoadTextPalette(TEXT_PALETTE_WHITE);
    // Companions are loaded for the other story alone; with Dorran their palettes stay null.
    if (!IsDorran()) {
        for (u32 i = 0; i < 2; i++)
            w->partyPalettes[i] = LoadFileCharacterPalette(FileScreenCharacter(FILE_CHAR_COMPANION_1 + i));
    }
    MapMenuSetCharaPalettesExcluded(1);
    // Must follow the palette loads, because it needs their indices, and precede the fade to
    // black, which would otherwise darken the menu too.
    SetPalettesExcluded(w, 1);
    const FldPos& p = gFieldState->actor.fieldPosition;
    // Field position minus camera gives the screen position, with height z added to y: y 200, z -8
    // and camera 100 give 92 pixels.
    w->playerStartX = w->playerX = p.x - gFieldState->x;
    w->playerStartY = w->playerY = p.y + p.z - gFieldState->y;
    w->barY = BAR_TOP_HIDDEN;
    w->barY2 = BAR_BOTTOM_HIDDEN;
    w->titleX = TITLE_HIDDEN_X;
    w->slot = MapSaveGetSlot();
    w->steps = SAVE_STEPS;
    FadeToAmount(FADE_MODE_BLACK, 16, 16);
    m4aSongNumStart(MAP_MENU_SE_OPEN);
    FldTrace("save menu opened: hp %d", int(gGameState.hp));
    SetState(w, MapSaveSlideInY);
}

static u8 Task_MapSave_1(void* work, Task*) {
    MapSaveWork* w = static_cast<MapSaveWork*>(work);
    TaskPoolUpdate(&w->tasks);
    // A null step ends the task just as a step returning 0 does.
    return w->update ? w->update(w) : 0;
}

static void Task_MapSave_2(void* work) {
    MapSaveWork* w = static_cast<MapSaveWork*>(work);
    // On a wider screen the title, player copy, companions and character window move left by the
    // margin, while name, question and choice move right by it. A margin of 0 leaves the layout
    // unchanged.
    int m = PortScreenMarginX();
    // Language 2 starts 4 * 2 * 3 = 24 bytes into the list of frame pointers.
    u32 set = AssetAddr(ASSET_MAP_SAVE_TITLE_FRAMES) + 4u * Lang() * SAVE_TITLE_FRAMES_PER_LANGUAGE;
    PortScreenBegin();
    PortBgSplit(0, 8);
    TaskPoolDraw(&w->tasks);
    MapMenuDrawBars(MapMenuFrame(set, 1), MapMenuFrame(set, 2), w->tiles, w->palette, w->barY, w->barY2);
    if (const u16* f = MapMenuFrame(set, 0))
        DrawSprite(s16((w->titleX >> 8) - m), 0, f, w->tiles, w->palette, nullptr, 0x400, 80);
    if (gMapRoomState->flags & ROOM_FLAG_HIDE_PLAYER) MapMenuDrawPlayerCopy((w->playerX >> 8) - m, w->playerY >> 8);
    if (w->dialogVisible) {
        if (!IsDorran()) {
            const u16* f1 = GetFileCharacterFrame(FILE_CHAR_COMPANION_1);
            const u16* f2 = GetFileCharacterFrame(FILE_CHAR_COMPANION_2);
            if (f1) DrawSprite(s16(72 - m), 96, f1, w->partyTiles[0], w->partyPalettes[0], nullptr, 0x401, 81);
            if (f2) DrawSprite(s16(40 - m), 96, f2, w->partyTiles[1], w->partyPalettes[1], nullptr, 0x400, 81);
        }
        u32 win = AssetAddr(ASSET_SAVE_SLOT_CHARA_WIN_FRAME0);
        if (IsRomAddress(win, 2, 2))
            DrawSprite(s16(-m), 16, GBA_PTR(const u16, win), w->tiles, w->palette, nullptr, 0x400, 90);
        DrawTextSlots(s16(m + 100), 59, w->worldName, w->textPalette, 50, w->worldNameLength);
        // No done text while the battery save is unwritten: the window's
        // notice says why, and a later good write brings the text.
        s32 width = GetTextSlotsWidth(w->question, w->questionLength);
        // The line is centred on 166: a text 80 pixels wide starts at 126, plus the margin.
        if (!w->saved || !PortSramUnwritten())
            DrawTextSlots(s16(m + 166 - width / 2), w->saved ? 102 : 92, w->question, w->textPalette, 50,
                          w->questionLength);
        if (!w->saved) {
            DrawTextSlots(s16(m + 128), 114, w->yes, w->textPalette, 50, w->yesLength);
            DrawTextSlots(s16(m + 184), 114, w->no, w->textPalette, 50, w->noLength);
            // The cursor glides while drawing and rests 8 pixels left of its word: 120 for yes at
            // 128, 176 for no at 184.
            ApproachValueHalf(&w->cursorX, w->confirmCursor == MAP_CONFIRM_CURSOR_YES ? CURSOR_YES_X : CURSOR_NO_X);
            if (const u16* f = MapMenuFrame(AssetAddr(ASSET_MAP_MENU_CURSOR_FRAMES), 0))
                DrawSprite(s16((w->cursorX >> 8) + m), 110, f, w->tiles, w->palette, nullptr, 0x1, 40);
        }
    }
    PortScreenEnd();
}

static void Task_MapSave_3(void* work) {
    MapSaveWork* w = static_cast<MapSaveWork*>(work);
    // The slide out has done this already on a normal close; repeating it covers a task destroyed
    // earlier. It needs the palette indices, so it comes before the releases.
    SetPalettesExcluded(w, 0);
    MapMenuSetCharaPalettesExcluded(0);
    TaskPoolDestroy(&w->tasks);
    // After a normal close the lengths are 0; these calls matter when the dialog was still open.
    FreeTextSlots(w->question, w->questionLength);
    FreeTextSlots(w->yes, w->yesLength);
    FreeTextSlots(w->no, w->noLength);
    FreeTextSlots(w->worldName, w->worldNameLength);
    ReleaseObjGfx(&w->tiles, &w->palette);
    ReleaseObjPalette(w->textPalette);
    for (u32 i = 0; i < 3; i++) {
        ReleaseObjGfx(&w->partyTiles[i], &w->partyPalettes[i]);
    }
    // Either pointer may be null by the time the task is torn down, so both are tested before
    // their flags are touched.
    if (gMapRoomState) gMapRoomState->flags &= ~u32(ROOM_FLAG_ATTACK_HIT | ROOM_FLAG_SAVE_MENU_OPEN);
    if (gFieldState) gFieldState->flags &= ~u32(FIELD_FLAG_FREEZE_PLAYER | FIELD_FLAG_FREEZE_ENEMIES);
}

const TaskDesc gTaskDescMapSave = {"Task_MapSave", Task_MapSave_0, Task_MapSave_1,
                                   Task_MapSave_2, Task_MapSave_3, sizeof(MapSaveWork)};
