#pragma once
// The file screens: choose the file of a new game, load a saved file, and
// the blank screen that shows one system message.
#include "game_state.h"
#include "gba/ptr.h"
#include "msg/text.h"
#include "taskpool.h"

#define FILE_SLOT_TILE_BYTES 608
#define FILE_SLOT_EMPTY_ENTRY 13
#define FILE_SLOT_FLOOR_BYTES 320
#define FILE_SLOT_STORY_KELDAN 0
#define FILE_SLOT_STORY_DORRAN 1
#define FILE_WORLD_PICTURE_BOOK 13
#define FILE_SLOT_ROW_STEP 45
#define FILE_WORLD_NAME_SLOTS 36
#define FILE_WORLD_NAME_X 100  // the selected file's world name, left of its play time

extern const LocalizedText gNewGameSlotMenuTextByLanguage;

// A character sprite of the file screens: the field sprite of the
// protagonist, a companion or the second protagonist (its family's frames,
// animations, tiles and animation id, as `field` gives it), its palette and
// the tile bytes it gets.
struct FldAnimRef;
struct FileScreenSprite {
    const FldAnimRef* (*field)();
    u32 palette, size;
};
enum FileScreenCharacter { FILE_CHAR_PROTAGONIST, FILE_CHAR_COMPANION_1, FILE_CHAR_COMPANION_2, FILE_CHAR_DORRAN };
extern const FileScreenSprite gFileScreenCharacters[4];
// A character's tiles (streamed from its field sprite's tiles as frames are
// drawn) and palette, or null without them on the cartridge; the frame shown
// is the first of its field animation.
ObjTiles* LoadFileCharacterTiles(FileScreenCharacter c);
ObjPalette* LoadFileCharacterPalette(FileScreenCharacter c);
const u16* GetFileCharacterFrame(FileScreenCharacter c);

// The six play-time digits: tens of hours (unbounded, so 100 hours or more
// give a value above 9), hours, tens of minutes, minutes, tens of seconds,
// seconds.
void SplitPlayTime(u32 playTime, u8 digits[6]);
// Writes a file slot's summary (level, play time, floor name or the empty
// picture) into the background characters of `row` on layer `bg`.
void DrawFileSlotSummary(u8 bg, u8 row, const SaveFileSummary* summary, u8 story, u8 selected);
// Loads at most `max` slots of a text; a longer text is cut.
u8 LoadFileTextSlots(const u8* text, TextSlot* slots, u8 max);
// The floor strip of a story in the current language.
u32 GetFloorStrip(u8 story, u8 selected);

struct FileCharacters {
    GbaPtr<ObjTiles> tiles[4];
    GbaPtr<ObjPalette> palettes[4];
};
void LoadFileCharacters(FileCharacters* c);
void ReleaseFileCharacters(FileCharacters* c);
// The protagonist with the companions, or the second protagonist alone.
void DrawFileCharacters(const FileCharacters* c, bool dorran);
// The two header bars (entries 1 and 2 of a header frame table), three
// times in a widened view.
void DrawFileHeaderBars(u32 frameTable, ObjTiles* tiles, ObjPalette* palette, s32 y, s32 y2);

// A file screen's work block of `size` bytes, zeroed; null, with a log line
// and the title requested, when the heap has no room.
void* AllocFileScreenWork(u32 size, const char* who);
// One frame of the header bars sliding in (to the screen's edges) or out;
// true on the last frame.
bool SlideFileHeaderBars(s32* y, s32* y2, u16* timer, bool in);

// The slot cursor both file screens move over their rows: its tiles, palette
// and looping animation.
void LoadFileSlotCursor(AnimState* anim, GbaPtr<ObjTiles>* tiles, GbaPtr<ObjPalette>* palette);
// The palette of a story's world names.
ObjPalette* LoadFileWorldNamePalette(u8 story);
// The selected file's world name into `slots` (FILE_WORLD_NAME_SLOTS), with
// the story's colours in `palette`; the slot count, 0 for an empty file.
u8 LoadFileWorldName(const SaveFileSummary* s, u8 story, TextSlot* slots, ObjPalette* palette);
// The cursor eased towards the row at `rowY`, and the world name beside it.
void DrawFileSlotCursor(AnimState* anim, s32* cursorY, s32 rowY, ObjTiles* tiles, ObjPalette* palette, u16 flags,
                        TextSlot* name, ObjPalette* namePalette, u8 nameCount);

struct NewGameSlotMenuWork;
typedef void (*NewGameStep)(NewGameSlotMenuWork* w);
struct NewGameSlotMenuWork {
    GbaPtr<ObjPalette> palette2;
    GbaPtr<ObjTiles> tiles2;
    s32 y, y2;  // header bars, 8.8
    GbaPtr<ObjPalette> palette3;
    GbaPtr<ObjTiles> tiles3;
    AnimState anim;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles;
    s32 y3;  // cursor, 8.8
    GbaPtr<ObjPalette> palette8;
    TextSlot textSlots[36];
    u8 textSlotCount;
    u16 slotBaseY;
    GbaPtr<ObjPalette> palette9;
    TextSlot textSlots2[54];
    u8 textSlotCount2;
    FileCharacters characters;
    u8 confirmed;
    u8 isDorran;
    u8 selectedSlot;
    u16 timer;
    GbaPtr<void(NewGameSlotMenuWork*)> update;
};
static_assert(sizeof(NewGameSlotMenuWork) == 840);

struct LoadGameMenuWork;
struct LoadGameMenuWork {
    GbaPtr<ObjPalette> palette2;
    GbaPtr<ObjTiles> tiles2;
    s32 y, y2, x;  // header, 8.8
    AnimState anim;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles;
    s32 y3;
    GbaPtr<ObjPalette> palette7;
    TextSlot textSlots[36];
    u8 textSlotCount;
    u16 slotBaseY;
    u16 rowStep;
    FileCharacters characters;
    u8 showDorranSlots;
    u8 forSioBattle;
    u8 loaded;
    u8 selectedSlot;
    u8 lastSlot;
    u16 timer;
    GbaPtr<void(LoadGameMenuWork*)> update;
};
static_assert(sizeof(LoadGameMenuWork) == 400);

struct MenuMsgWork {
    u8 toTitle;
    GbaPtr<void(MenuMsgWork*)> update;
    TaskPool pool;
};
static_assert(sizeof(MenuMsgWork) == 28);

NewGameSlotMenuWork* GetNewGameSlotMenuWork();
LoadGameMenuWork* GetLoadGameMenuWork();
// Loads the file of a load-screen slot (0-1 first story, 2-3 second story)
// when its record is valid, and sets the file flags; 0 when it cannot.
u8 LoadGameMenuLoadFile(u8 slot);
