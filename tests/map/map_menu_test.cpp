// The field's pause menu and save-point menu driven frame by frame with
// scripted keys: opening and reopening, the cursor, the screens the entries
// open, the refused map, the quick save, the save point's refill, slot,
// summary and write, and the words both draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "asset_addresses.h"
#include "btl_recorders.h"
#include "engine_reset.h"
#include "field_cart.h"
#include "fld_player_cart.h"
#include "gamestate_fixture.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "lib/agb_sram.h"
#include "map/fld_player.h"
#include "map/fld_scene.h"
#include "fld_player_anims.h"
#include "map/map_floor.h"
#include "map/map_menu.h"
#include "title/file_screens.h"
#include "mode.h"
#include "mode_table.h"
#include "port/config.h"
#include "port/sram.h"
#include "msg/msgwin.h"
#include "msg/text.h"
#include "rom_texts.h"
#include "save.h"
#include "sprite.h"
#include "temp_dir.h"
#include "ui/ui.h"
#include "vtrans.h"
#include "video/window.h"
#include "../screens/text_fixture.h"

namespace {

// Base address of the ten digit tiles, 32 bytes each, that SetUpTestSuite fills with a
// recognisable byte per digit. The summary test reads those bytes back from video memory.
constexpr u32 kDigitStrip = 0x0996B050u;  // the file screens' digit tiles
constexpr u32 kFloorStrip = 0x099563D0u;  // first story, first language

// Function-local statics stand in for the field and room state. They outlive each test, so SetUp
// has to assign fresh values before it points gFieldState and gMapRoomState at them.
FieldState& Field() {
    static FieldState f;
    return f;
}
MapRoomState& Room() {
    static MapRoomState r;
    return r;
}

// Fixture for both menus. The synthetic cartridge is loaded once for the whole suite, while save
// memory, field state, task pools and keys are rebuilt before each test. Tests put a menu in the
// field's first task pool with Open, step it with Frame or Press, and use Look when they need the
// sprites.
struct MenuTest : GameStateTest {
    static void SetUpTestSuite() {
        SyntheticCart cart;
        PutFieldCart(cart);
        PutFldPlayerAnims(cart);
        // Every byte of digit d's tile is 0xA0 + d, so one byte is enough to tell which digit was
        // copied: 0xA9 means a 9.
        for (u32 d = 0; d < 10; d++)
            for (u32 b = 0; b < 32; b++) cart.Put8(kDigitStrip + 32 * d + b, u8(0xA0 + d));
        // Labels are 320 bytes apart and just the one at index 3 is filled. Finding 0x33 in video
        // memory therefore shows that floor 3 picked its own label.
        for (u32 b = 0; b < 320; b++) cart.Put8(kFloorStrip + 320 * 3 + b, 0x33);
        cart.LoadIntoRom();
    }
    void SetUp() override {
        GameStateTest::SetUp();
        ResetDisplayEngineForTest();
        // With save memory full of 0xFF the slots read as blank, which the tests rely on when they
        // check that cancelling wrote nothing.
        memset(SramBase(), 0xFF, SRAM_SIZE);
        SetSramFastFunc();
        // 240 is the GBA's own screen width. The tests compare sprite positions with fixed
        // numbers, so the width must be the same at the start of each one.
        gPortOverlayW = 240;
        Field() = FieldState{};
        Room() = MapRoomState{};
        gFieldState = &Field();
        gMapRoomState = &Room();
        // The menus run in the first pool. The second holds the stand-still field player of the
        // standing test; Frame and Look never step it, so that player stays exactly as its init
        // left it.
        TaskPoolInit(&Field().tasks, 4);
        TaskPoolInit(&Field().tasks2, 1);
        gMapFloorState = MapFloorState{};
        gMapFloorState.room = 3;
        // The closed value makes the next menu count as a fresh opening. With an entry number left
        // here, the menu would reopen on that entry without its slide or sound.
        gGameState.mapMenuCursor = MAP_MENU_CLOSED;
        gPendingMode = nullptr;
        ResetKeyState();
    }
    void TearDown() override {
        // The pools go first, while gFieldState and gMapRoomState are still set, so a menu still
        // alive at the end of a test does not lose the state it works on before it is gone.
        TaskPoolDestroy(&Field().tasks);
        TaskPoolDestroy(&Field().tasks2);
        gFieldState = nullptr;
        gMapRoomState = nullptr;
        gPendingMode = nullptr;
        GameStateTest::TearDown();
    }
    // Runs one game frame: keys, update, draw. The key register is active low, so held keys are
    // inverted into cleared bits; A (bit 0) alone reads as 0x3FE. The sprite list is emptied after
    // the draw so that it does not grow over many frames, which is why tests call Look to inspect
    // it.
    void Frame(u16 keys = 0) {
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        UpdateKeyState();
        TaskPoolUpdate(&Field().tasks);
        TaskPoolDraw(&Field().tasks);
        gSpriteWork->entryCount = 0;
    }
    // Takes two frames: one with the key held and one with it released. Without the release, a
    // second press of the same key would look like the first one still being held.
    void Press(u16 key) {
        Frame(key);
        Frame();
    }
    // Creates a menu task and returns its work area, or null if no task could be made. The task
    // owns the work, so the pointer must not be used once the task has been destroyed.
    template <typename W>
    W* Open(const TaskDesc& desc, Task** task = nullptr) {
        Task* t = TaskCreate(&Field().tasks, &desc, nullptr);
        if (task) *task = t;
        return t ? static_cast<W*>(t->work.get()) : nullptr;
    }
    // One frame whose sprites stay for a look.
    void Look(u16 keys = 0) {
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        UpdateKeyState();
        TaskPoolUpdate(&Field().tasks);
        // The list is emptied before the draw, not after it as in Frame, so afterwards it holds
        // this frame's sprites alone. They last until the next Frame or Look.
        gSpriteWork->entryCount = 0;
        TaskPoolDraw(&Field().tasks);
    }
    // The letters drawn in text slots on row y (the sprites' top) between x0
    // and x1, left to right; a glyph without a palette is not drawn.
    std::string WordsAt(int y, int x0 = -512, int x1 = 512) {
        std::vector<std::pair<int, char>> glyphs;
        for (u32 i = 0; i < gSpriteWork->entryCount; i++) {
            const SpriteEntry& e = gSpriteWork->entries[i];
            const u16 code = GetTextSlotCode(e.tiles);
            // The range includes x0 but not x1, so two neighbouring calls, such as 128 to 184 and
            // 184 upward, split a row into its words without counting a glyph twice.
            if (code && e.palette && e.y == y && e.x >= x0 && e.x < x1) glyphs.push_back({e.x, char(code)});
        }
        // Sprites need not be listed in reading order, so the glyphs are sorted by x before their
        // letters are joined.
        std::sort(glyphs.begin(), glyphs.end());
        std::string s;
        for (const auto& g : glyphs) s += g.second;
        return s;
    }
    // The x of the sprite drawn at sort key `priority` on row y, or -1000.
    int XOf(u16 priority, int y) {
        for (u32 i = 0; i < gSpriteWork->entryCount; i++) {
            const SpriteEntry& e = gSpriteWork->entries[i];
            if (e.priority == priority && e.y == y) return e.x;
        }
        return -1000;
    }
    // Frames until the menu takes input (at most 60), or -1.
    int FramesToInput(MapMenuWork* w) {
        for (int n = 1; n <= 60; n++) {
            Frame();
            if (w->update.get() == MapMenuKeldanInput || w->update.get() == MapMenuDorranInput) return n;
        }
        return -1;
    }
};

TEST_F(MenuTest, AFreshOpeningSlidesInAndAReopeningKeepsTheEntry) {
    SoundRecorder sounds;
    MapMenuWork* w = Open<MapMenuWork>(gTaskDescMapMenu);
    ASSERT_TRUE(w);
    EXPECT_EQ(Field().flags & 0x3080u, 0x3080u) << "player and enemies frozen, menu open";
    EXPECT_EQ(gGameState.mapMenuCursor, 0);
    EXPECT_EQ(sounds.songs, std::vector<u16>{MAP_MENU_SE_OPEN});
    EXPECT_EQ(FramesToInput(w), 33) << "open, 16 steps down, 16 steps in";
    EXPECT_TRUE(Room().flags & ROOM_FLAG_HIDE_PLAYER);
    // The cursor starts on the deck entry; one step down is the map and the second is the map
    // cards.
    Press(DPAD_DOWN);
    Press(DPAD_DOWN);
    Press(A_BUTTON);  // map cards: the screen with the resume mark
    EXPECT_EQ(gPendingMode, &gModeMapinspect);
    EXPECT_EQ(gGameState.mapMenuCursor, MAP_MENU_ITEM_MAP_CARDS);
    EXPECT_TRUE(gGameState.fieldResume);

    // Back from the screen: the field makes the menu again.
    TaskPoolDestroy(&Field().tasks);
    // Only the task pool is rebuilt. gGameState keeps the cursor stored when the screen was
    // opened, and that value is what turns the next opening into a reopening.
    TaskPoolInit(&Field().tasks, 4);
    gPendingMode = nullptr;
    sounds.songs.clear();
    w = Open<MapMenuWork>(gTaskDescMapMenu);
    // The mark is set as soon as the task exists and is cleared by the time the menu takes input,
    // as the last check of this test shows.
    EXPECT_TRUE(w->reopened);
    EXPECT_TRUE(sounds.songs.empty()) << "no opening sound";
    EXPECT_EQ(FramesToInput(w), 3) << "no slide";
    EXPECT_EQ(w->cursor, MAP_MENU_ITEM_MAP_CARDS);
    EXPECT_FALSE(w->reopened);
}

// The friend window takes the cards of the friends with the player: three at
// most in the first story, one in the second.
TEST_F(MenuTest, FriendCardsOfTheFriendsWithThePlayer) {
    struct Case {
        u16 friendFlags;
        bool secondStory;
        u32 count;
    };
    // The third case sets four friend bits and still expects three cards; the last sets three bits
    // in the second story and expects one. The first two stay below the limit.
    for (const Case& c : {Case{0, false, 0}, Case{0x01 | 0x02, false, 2}, Case{0x01 | 0x02 | 0x04 | 0x08, false, 3},
                          Case{0x01 | 0x02 | 0x04, true, 1}}) {
        gGameState.flags = c.secondStory ? u32(GAME_FLAG_DORRAN) : 0u;
        gGameState.progression.friendFlags = c.friendFlags;
        // The menu of the previous case left an entry number here. Unless it is reset, the next
        // menu would reopen in 3 frames and miss the 33 expected below.
        gGameState.mapMenuCursor = MAP_MENU_CLOSED;
        Task* task;
        MapMenuWork* w = Open<MapMenuWork>(gTaskDescMapMenu, &task);
        ASSERT_EQ(FramesToInput(w), 33);
        EXPECT_EQ(w->friendCount, c.count) << c.friendFlags << " second " << c.secondStory;
        TaskKill(&Field().tasks, task);
    }
}

TEST_F(MenuTest, CursorWrapsAndClosingRestoresTheField) {
    SoundRecorder sounds;
    Task* task;
    MapMenuWork* w = Open<MapMenuWork>(gTaskDescMapMenu, &task);
    ASSERT_EQ(FramesToInput(w), 33);
    Press(DPAD_UP);
    EXPECT_EQ(w->cursor, MAP_MENU_ITEM_QUICK_SAVE);
    Press(DPAD_DOWN);
    EXPECT_EQ(w->cursor, MAP_MENU_ITEM_DECK);
    // Comparing the whole list also proves that wrapping sounds like an ordinary move, once per
    // press, and that the release frames play nothing.
    EXPECT_EQ(sounds.songs, (std::vector<u16>{MAP_MENU_SE_OPEN, MAP_MENU_SE_CURSOR, MAP_MENU_SE_CURSOR}));
    Press(B_BUTTON);
    for (int i = 0; i < 40 && IsTaskActive(task); i++) Frame();
    EXPECT_FALSE(IsTaskActive(task));
    EXPECT_EQ(gGameState.mapMenuCursor, MAP_MENU_CLOSED);
    // This mask has one bit more than the 0x3080 checked after opening: 0x100 must be clear as
    // well once the menu has closed.
    EXPECT_EQ(Field().flags & 0x3180u, 0u);
    EXPECT_EQ(Room().flags & ROOM_FLAG_HIDE_PLAYER, 0u);
    EXPECT_EQ(gPendingMode, nullptr);
}

TEST_F(MenuTest, EntriesOpenTheirScreens) {
    struct Case {
        u8 item;
        bool secondStory, deckTutorialDone;
        const Mode* mode;
        s32 arg;
    };
    // The tutorial flag matters for the deck in the second story: unset, the entry leads to the
    // tutorial, set, to the deck screen. In the first story the deck opens even with the flag
    // unset.
    const Case cases[] = {
        {MAP_MENU_ITEM_DECK, false, false, &gModeDeck, 0},
        {MAP_MENU_ITEM_DECK, true, false, &gModeDorranDeckTutorial, 0},
        {MAP_MENU_ITEM_DECK, true, true, &gModeDeck, 0},
        {MAP_MENU_ITEM_MAP, false, false, &gModeAllmap, 0},
        {MAP_MENU_ITEM_MAP_CARDS, false, false, &gModeMapinspect, 0},
        {MAP_MENU_ITEM_WORLDS, false, false, &gModeWorldinspect, 0},
        {MAP_MENU_ITEM_STATUS, false, false, &gModeStatus, 0},
        {MAP_MENU_ITEM_JOURNAL, false, false, &gModePipwick, 0},
        {MAP_MENU_ITEM_QUICK_SAVE, false, false, &gModeMenuMsg, 1},
    };
    for (const Case& c : cases) {
        gGameState.flags = c.secondStory ? u32(GAME_FLAG_DORRAN) : 0u;
        gGameState.progression.tutorialFlags = c.deckTutorialDone ? 0x800 : 0;
        // Starting from -1 catches a call that leaves the argument untouched, since most rows
        // expect 0 to be written.
        s32 arg = -1;
        EXPECT_EQ(MapMenuSubMode(c.item, &arg), c.mode) << "item " << int(c.item) << " second " << c.secondStory;
        EXPECT_EQ(arg, c.arg) << "item " << int(c.item);
    }
}

TEST_F(MenuTest, TheMapIsRefusedInTheHallsAndTheFirstFixedRoom) {
    struct Case {
        u8 room;
        bool refused;
    };
    for (const Case& c : {Case{252, true}, Case{253, true}, Case{254, true}, Case{3, false}}) {
        gMapFloorState.room = c.room;
        gGameState.mapMenuCursor = MAP_MENU_CLOSED;
        gGameState.fieldResume = 0;
        gPendingMode = nullptr;
        MapMenuWork* w = Open<MapMenuWork>(gTaskDescMapMenu);
        ASSERT_EQ(FramesToInput(w), 33);
        // The recorder is made after the menu has opened, so the opening sound is not in its list
        // and the last song belongs to the key presses below.
        SoundRecorder sounds;
        Press(DPAD_DOWN);
        Press(A_BUTTON);
        EXPECT_EQ(sounds.songs.back(), u16(c.refused ? MAP_MENU_SE_REFUSED : MAP_MENU_SE_CONFIRM))
            << "room " << int(c.room);
        EXPECT_EQ(gPendingMode, c.refused ? nullptr : &gModeAllmap) << "room " << int(c.room);
        EXPECT_EQ(gGameState.fieldResume, c.refused ? 0 : 1) << "room " << int(c.room);
        TaskPoolDestroy(&Field().tasks);
        TaskPoolInit(&Field().tasks, 4);
    }
}

TEST_F(MenuTest, QuickSaveWritesTheSystemSaveOnlyOnYes) {
    const u32 system = SaveSystemCopyAddr(0);
    MapMenuWork* w = Open<MapMenuWork>(gTaskDescMapMenu);
    ASSERT_EQ(FramesToInput(w), 33);
    Press(DPAD_UP);
    Press(A_BUTTON);
    EXPECT_EQ(w->update.get(), MapMenuConfirmInput);
    // The question starts on no, so pressing A twice in a row on the quick save entry leaves
    // without saving.
    EXPECT_EQ(w->confirmCursor, MAP_CONFIRM_CURSOR_NO);
    Press(A_BUTTON);  // on no
    EXPECT_EQ(w->update.get(), MapMenuKeldanInput);
    EXPECT_EQ(SaveCheckSystemSlot(0), SAVE_STATUS_BLANK) << "cancel writes nothing";
    EXPECT_EQ(*GbaMem(system), 0xFF);
    // Cancelling left the cursor on quick save, so A alone asks again.
    Press(A_BUTTON);
    Press(DPAD_LEFT);
    EXPECT_EQ(w->confirmCursor, MAP_CONFIRM_CURSOR_YES);
    // Moving to yes neither saves nor leaves; that takes the A press that follows.
    EXPECT_EQ(gPendingMode, nullptr);
    Press(A_BUTTON);
    EXPECT_EQ(SaveCheckSystemSlot(0), SAVE_STATUS_VALID);
    EXPECT_EQ(gPendingMode, &gModeMenuMsg);
    EXPECT_EQ(gPendingModeArg, 1);
    EXPECT_EQ(gGameState.mapMenuCursor, MAP_MENU_ITEM_QUICK_SAVE);
}

TEST_F(MenuTest, SavePointSlotFollowsTheStoryAndTheSecondFileFlag) {
    struct Case {
        u32 flags;
        u8 slot;
    };
    // The story selects the pair of slots and the second-file flag the slot within it: 2 for the
    // second story plus 1 for the second file gives slot 3.
    for (const Case& c : {Case{0, 0}, Case{GAME_FLAG_SECOND_FILE, 1}, Case{GAME_FLAG_DORRAN, 2},
                          Case{GAME_FLAG_DORRAN | GAME_FLAG_SECOND_FILE, 3}}) {
        gGameState.flags = c.flags;
        EXPECT_EQ(MapSaveGetSlot(), c.slot) << "flags " << c.flags;
    }
}

// The save menu's dialog appears after 1 + 16 + 16 frames.
TEST_F(MenuTest, SavePointRefillsAndCancelWritesNothing) {
    gGameState.hp = 5;
    gGameState.progression.maxHp = 60;
    Task* task;
    MapSaveWork* w = Open<MapSaveWork>(gTaskDescMapSave, &task);
    // No frame has run yet, so the refill happens while the task is being created. It does not
    // depend on the answer: the HP is still 60 after the cancel below.
    EXPECT_EQ(gGameState.hp, 60) << "refilled at once";
    EXPECT_TRUE(Room().flags & ROOM_FLAG_SAVE_MENU_OPEN);
    for (int i = 0; i < 32; i++) Frame();
    EXPECT_EQ(w->update.get(), MapSaveInput);
    EXPECT_EQ(w->worldNameLength, 0) << "an empty slot shows no summary";
    Press(B_BUTTON);
    for (int i = 0; i < 40 && IsTaskActive(task); i++) Frame();
    EXPECT_FALSE(IsTaskActive(task));
    EXPECT_EQ(gGameState.hp, 60);
    EXPECT_EQ(SaveCheckFileLargeSlot(0, 0), SAVE_STATUS_BLANK);
    EXPECT_EQ(Room().flags & (ROOM_FLAG_SAVE_MENU_OPEN | ROOM_FLAG_HIDE_PLAYER), 0u);
    EXPECT_EQ(Field().flags & (FIELD_FLAG_FREEZE_PLAYER | FIELD_FLAG_FREEZE_ENEMIES), 0u);
}

TEST_F(MenuTest, SavePointYesWritesItsSlotAndShowsTheSummary) {
    gGameState.flags = GAME_FLAG_SECOND_FILE;
    gGameState.floor = 3;
    gGameState.world = 2;
    gGameState.progression.level = 12;
    gGameState.playTime = 359999;  // 99:59:59
    MapSaveWork* w = Open<MapSaveWork>(gTaskDescMapSave);
    for (int i = 0; i < 32; i++) Frame();
    ASSERT_EQ(w->update.get(), MapSaveInput);
    EXPECT_EQ(SaveCheckFileLargeSlot(1, 0), SAVE_STATUS_BLANK);
    // The choice starts on no, so the cursor has to move left before A will save.
    Press(DPAD_LEFT);
    Press(A_BUTTON);
    EXPECT_EQ(w->update.get(), MapSaveWaitClose);
    EXPECT_EQ(SaveCheckFileLargeSlot(1, 0), SAVE_STATUS_VALID);
    // The second-file flag sends the save to slot 1; the first file's slot must stay as it was.
    EXPECT_EQ(SaveCheckFileLargeSlot(0, 0), SAVE_STATUS_BLANK);
    const SaveFileSummary& s = gGameState.fileSummaries[1];
    EXPECT_EQ(s.floor, 3);
    EXPECT_EQ(s.world, 2);
    EXPECT_EQ(s.level, 12);
    // The tile copies wait in the DMA queue, so it must be flushed before video memory is read.
    FlushDma3Queue();
    const u8* tiles = GetBgCharBase(0);
    const u8 digits[8] = {1, 2, 9, 9, 5, 9, 5, 9};  // level, then hh mm ss
    // The digits start at byte 64, one 32-byte tile each. Digit 2, the first 9 of the hours, is at
    // 64 + 64 = 128 and reads 0xA9. The eighth tile ends at 320, where the floor's label begins.
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(tiles[64 + 32 * i], 0xA0 + digits[i]) << "digit " << i;
    EXPECT_EQ(tiles[320], 0x33) << "the floor's label";
}

// With the dialog shown the first story's two companions stand beside it,
// their field sprites' first frames (the knight plain, the duck mage
// mirrored); the second story shows none.
TEST_F(MenuTest, SavePointDialogShowsTheCompanionsOfTheFirstStory) {
    for (bool dorran : {false, true}) {
        SCOPED_TRACE(dorran ? "second story" : "first story");
        gGameState.flags = dorran ? u32(GAME_FLAG_DORRAN) : 0u;
        Task* task = nullptr;
        MapSaveWork* w = Open<MapSaveWork>(gTaskDescMapSave, &task);
        for (int i = 0; i < 32; i++) Frame();
        ASSERT_EQ(w->update.get(), MapSaveInput);
        Look();
        std::vector<SpriteEntry> party;
        for (u32 i = 0; i < gSpriteWork->entryCount; i++)
            if (gSpriteWork->entries[i].priority == 81) party.push_back(gSpriteWork->entries[i]);
        if (dorran) {
            EXPECT_TRUE(party.empty());
        } else {
            ASSERT_EQ(party.size(), 2u);
            const struct {
                FileScreenCharacter who;
                s16 x;
                u16 flags;
            } kWant[] = {{FILE_CHAR_COMPANION_1, 72, 0x401}, {FILE_CHAR_COMPANION_2, 40, 0x400}};
            // The entries are compared by position in the list, so the order in which the
            // companions are drawn is checked too, along with the matching index in partyTiles.
            for (u32 i = 0; i < 2; i++) {
                ASSERT_NE(GetFileCharacterFrame(kWant[i].who), nullptr);
                EXPECT_EQ(party[i].sprite.get(), GetFileCharacterFrame(kWant[i].who));
                EXPECT_EQ(party[i].tiles.get(), w->partyTiles[i].get());
                EXPECT_NE(party[i].palette.get(), nullptr);
                EXPECT_EQ(party[i].x, kWant[i].x);
                EXPECT_EQ(party[i].y, 96);
                EXPECT_EQ(party[i].flags, kWant[i].flags);
            }
        }
        // The first story's menu has to be gone before the second round, or its companions would
        // still be drawn and the empty check would fail.
        TaskDestroy(&Field().tasks, task);
    }
}

// A field player stopped mid-stride, seen from the left: its frame is not a
// standing one and its tile block streams from the walk's tiles.
const FldAnimRef& Walk() {
    // StrideInit and the standing test both take the walk from here, so the tile source that one
    // sets is the one the other expects to find again.
    const bool dorran = gGameState.flags & GAME_FLAG_DORRAN;
    return (dorran ? gFldDorranAnimDefs : gFldKeldanAnimDefs)[2][3];
}
void StrideInit(void* work, const void*) {
    FldWork* w = static_cast<FldWork*>(work);
    const bool dorran = gGameState.flags & GAME_FLAG_DORRAN;
    w->def = dorran ? &gFldDorranDef : &gFldKeldanDef;
    w->tiles = AllocObjTiles(dorran ? 2560 : 1280, nullptr);
    w->palette = LoadObjPalette(GBA_PTR(const void, dorran ? FLD_DORRAN_PALETTE : FLD_KELDAN_PALETTE), 32);
    const FldAnimRef& walk = Walk();
    AnimInit(&w->anim, GBA_PTR(const AnimTableEntry, walk.anims), GBA_PTR(const AnimGfxEntry, walk.frames));
    AnimStart(&w->anim, walk.animId, ANIM_FLAG_LOOP);
    // Ten updates carry the loop past its start before the frame is taken. The test asserts that
    // this frame is not the standing one.
    for (int i = 0; i < 10; i++) AnimUpdate(&w->anim);
    w->gfx = AnimGetGfx(&w->anim);
    SetObjTileSource(w->tiles, GBA_PTR(const void, walk.tiles));
}
u8 StrideUpdate(void*, Task*) { return 1; }
void StrideDraw(void*) {}
void StrideDestroy(void* work) {
    FldWork* w = static_cast<FldWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}
// The work area is a real FldWork, because the menus borrow the tile block and palette from it.
// Update and draw do nothing, so the player's frame never changes and it adds no sprite of its
// own.
const TaskDesc kStridingPlayer = {"striding player", StrideInit,    StrideUpdate,
                                  StrideDraw,        StrideDestroy, sizeof(FldWork)};

// Both menus show the player as the character's standing frame from the
// front, whatever frame the field player stopped on; the copy borrows the
// player's tile block and leaves it streaming the player's own tiles.
TEST_F(MenuTest, BothMenusShowThePlayerStanding) {
    const struct {
        bool dorran, save;
        s16 x, y;
    } kCases[] = {{false, false, 172, 96}, {true, false, 172, 96}, {false, true, 56, 112}, {true, true, 56, 112}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.dorran ? "second story, " : "first story, ") + (c.save ? "save point" : "pause"));
        gGameState.flags = c.dorran ? u32(GAME_FLAG_DORRAN) : 0u;
        gGameState.mapMenuCursor = MAP_MENU_CLOSED;
        Field().actor.fieldPosition = FldPos{};
        // Positions carry eight fraction bits, so this is pixel 100. Neither menu is expected to
        // show its copy at 100, 80, so a match comes from the menu's own layout.
        Field().actor.fieldPosition.x = 100 << 8;
        Field().actor.fieldPosition.y = 80 << 8;
        // The player must exist before the menu that shows it.
        Task* player = TaskCreate(&Field().tasks2, &kStridingPlayer, nullptr);
        const FldWork* pw = static_cast<FldWork*>(player->work.get());
        const FileScreenCharacter who = c.dorran ? FILE_CHAR_DORRAN : FILE_CHAR_PROTAGONIST;
        ASSERT_NE(GetFileCharacterFrame(who), nullptr);
        // If the stopped frame were already the standing one, the checks below could not tell a
        // proper copy from the player's own frame.
        ASSERT_NE(pw->gfx.get(), GetFileCharacterFrame(who));
        Task* task = TaskCreate(&Field().tasks, c.save ? &gTaskDescMapSave : &gTaskDescMapMenu, nullptr);
        for (int i = 0; i < 40; i++) Frame();
        Look();
        const SpriteEntry* copy = nullptr;
        for (u32 i = 0; i < gSpriteWork->entryCount; i++) {
            const SpriteEntry& e = gSpriteWork->entries[i];
            EXPECT_NE(e.sprite.get(), pw->gfx.get()) << "the stopped frame is not shown";
            if (e.priority == 80 && e.x == c.x && e.y == c.y) copy = &e;
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->sprite.get(), GetFileCharacterFrame(who));
        EXPECT_EQ(copy->tiles.get(), pw->tiles.get());
        EXPECT_EQ(copy->palette.get(), pw->palette.get());
        // Drawing the copy points the shared block at the standing frame's tiles for a while. If
        // the source were not put back, the field player would go on with the wrong tiles after
        // the menu closes.
        EXPECT_EQ(pw->tiles->src.get(), GBA_PTR(const u8, Walk().tiles)) << "the player's own tiles again";
        // The menu goes before the player because it borrows the player's tiles and palette.
        TaskDestroy(&Field().tasks, task);
        TaskDestroy(&Field().tasks2, player);
    }
}

// A text without its spaces, as its glyph sprites spell it.
std::string Letters(const LocalizedText& t) {
    std::string s = t.strings[0];
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// The save point asks, offers yes and no with the cursor before the chosen
// one, and says it saved; the pause menu shows its deck name and the quick
// save's question and choice. Every word in the white text palette.
TEST_F(MenuTest, BothMenusDrawTheirWordsAndTheCursorBeforeTheChoice) {
    InstallSyntheticFont();
    gGameState.world = 2;
    gGameState.progression.level = 3;
    const std::string yes = Letters(CartridgeText(gYesChoiceTextByLanguage));
    const std::string no = Letters(CartridgeText(gNoChoiceTextByLanguage));
    {
        SCOPED_TRACE("save point");
        MapSaveWork* w = Open<MapSaveWork>(gTaskDescMapSave);
        for (int i = 0; i < 32; i++) Frame();
        ASSERT_EQ(w->update.get(), MapSaveInput);
        Look();
        ASSERT_TRUE(w->textPalette);
        EXPECT_EQ(w->textPalette->src.get(), GBA_PTR(const void, 0x09547604u)) << "white";
        EXPECT_EQ(WordsAt(90), Letters(gMapSaveQuestionTextByLanguage));
        EXPECT_EQ(WordsAt(112, 128, 184), yes);
        EXPECT_EQ(WordsAt(112, 184), no);
        // The cursor stands 8 pixels left of the chosen word's range: 184 - 8 = 176 for no and 128
        // - 8 = 120 for yes.
        EXPECT_EQ(XOf(40, 110), 176) << "the cursor before no";
        Frame(DPAD_LEFT);
        // These frames let the cursor finish its move before its position is read.
        for (int i = 0; i < 8; i++) Frame();
        Look();
        EXPECT_EQ(XOf(40, 110), 120) << "the cursor before yes";
        Press(A_BUTTON);
        Look();
        EXPECT_EQ(WordsAt(100), Letters(gMapSaveDoneTextByLanguage));
        EXPECT_EQ(WordsAt(112), "") << "no choice once saved";
        std::string name = reinterpret_cast<const char*>(GetMapWorldName(2));
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        EXPECT_EQ(WordsAt(57), name) << "the summary's world name";
        // Closes the save menu and lets it run out, so that its words are not on screen when the
        // pause menu's are read.
        Press(A_BUTTON);
        for (int i = 0; i < 40; i++) Frame();
    }
    {
        SCOPED_TRACE("pause menu");
        MapMenuWork* w = Open<MapMenuWork>(gTaskDescMapMenu);
        ASSERT_EQ(FramesToInput(w), 33);
        Look();
        ASSERT_TRUE(w->textPalette);
        EXPECT_EQ(w->textPalette->src.get(), GBA_PTR(const void, 0x09547604u)) << "white";
        EXPECT_NE(WordsAt(143), "") << "the deck name";
        Press(DPAD_UP);
        Press(A_BUTTON);
        ASSERT_EQ(w->update.get(), MapMenuConfirmInput);
        for (int i = 0; i < 8; i++) Frame();
        Look();
        EXPECT_EQ(WordsAt(62), Letters(gMapMenuQuickSaveTextByLanguage));
        EXPECT_EQ(WordsAt(82, 80, 144), yes);
        EXPECT_EQ(WordsAt(82, 144), no);
        // The same 8-pixel gap as at the save point: 144 - 8 = 0x88 for no and 80 - 8 = 0x48 for
        // yes.
        EXPECT_EQ(XOf(60, 80), 0x88) << "the cursor before no";
        Frame(DPAD_LEFT);
        for (int i = 0; i < 8; i++) Frame();
        Look();
        EXPECT_EQ(XOf(60, 80), 0x48) << "the cursor before yes";
    }
}

// The battery save's file cannot be written (a folder at its name): the save
// point writes save memory but shows no done text, and the window holds the
// reason; once a retry writes the file, the done text shows.
TEST_F(MenuTest, SavePointShowsNoDoneTextWhileTheFileIsUnwritten) {
    InstallSyntheticFont();
    TempDir dir;
    PortConfigSetDataPath(dir.path.c_str());
    PortSramLoad();
    // The folder is made after the load and has a child in it, since a file cannot be renamed over
    // a folder that is not empty.
    std::filesystem::create_directories(dir.File("tavro.sav/x"));  // the rename fails, even for root
    MapSaveWork* w = Open<MapSaveWork>(gTaskDescMapSave);
    for (int i = 0; i < 32; i++) Frame();
    ASSERT_EQ(w->update.get(), MapSaveInput);
    Press(DPAD_LEFT);
    // A single frame instead of Press, so that Look shows the very next frame after the write.
    Frame(A_BUTTON);
    Look();
    EXPECT_EQ(w->update.get(), MapSaveWaitClose);
    EXPECT_EQ(SaveCheckFileLargeSlot(0, 0), SAVE_STATUS_VALID) << "save memory holds the save";
    EXPECT_EQ(WordsAt(100), "") << "no done text";
    EXPECT_STREQ(PortUiUnsavedText(PORT_UI_UNSAVED_BATTERY),
                 "tavro.sav could not be saved: a folder named tavro.sav is in its place");
    // More frames without a successful write show that the done text does not simply appear after
    // a delay.
    for (int i = 0; i < 10; i++) Frame();
    Look();
    EXPECT_EQ(WordsAt(100), "") << "nor later";

    std::filesystem::remove_all(dir.File("tavro.sav"));
    ASSERT_EQ(PortSramSyncIfDirty(), 1);  // the frame cycle's retry
    // No key is pressed between the retry and this look: the open menu notices by itself that the
    // file has been written.
    Look();
    EXPECT_EQ(WordsAt(100), Letters(gMapSaveDoneTextByLanguage));
    EXPECT_STREQ(PortUiUnsavedText(PORT_UI_UNSAVED_BATTERY), "");
    // The file is a byte-for-byte image of the whole save memory, not just of the slot that was
    // saved.
    EXPECT_EQ(dir.Read("tavro.sav"), std::string(reinterpret_cast<const char*>(SramBase()), SRAM_SIZE));
    Press(A_BUTTON);
    for (int i = 0; i < 40; i++) Frame();
}

TEST_F(MenuTest, StatusDigitsKeepTheLastDigits) {
    u8* tiles = GBA_PTR(u8, OBJ_VRAM0 + 0x2000);
    struct Case {
        u32 value;
        bool five;
        const char* digits;
    };
    // Short numbers are padded with zeros and long ones lose their leading digits: 1234 in three
    // digits is 234, and 123456 in five is 23456.
    for (const Case& c : {Case{7, false, "007"}, Case{999, false, "999"}, Case{1234, false, "234"},
                          Case{40321, true, "40321"}, Case{123456, true, "23456"}}) {
        // Clears room for five digits, so tiles from the previous case cannot pass for this one's.
        memset(tiles, 0, 5 * 32);
        if (c.five)
            MapMenuWriteDigits5(tiles, 0, c.value);
        else
            MapMenuWriteDigits3(tiles, 0, c.value);
        FlushDma3Queue();
        for (u32 i = 0; c.digits[i]; i++) {
            u32 d = u32(c.digits[i] - '0');
            // The expected fill byte repeats every eight digits: 7 gives 0x11 * 8 = 0x88, and 9
            // gives 0x11 * 2 = 0x22, the same as 1.
            EXPECT_EQ(tiles[32 * i], u8(0x11 * (d % 8 + 1))) << c.value << " digit " << i;
        }
    }
}

}  // namespace
