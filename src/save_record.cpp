// Filling save records from the game and putting loaded records back.
#include <cstring>

#include "game_state_services.h"
#include "port/port.h"
#include "save.h"

// Copies the live game state into save records and file summaries, and copies loaded ones back.
// The large and the small record share a common block and the map progress, and differ in the card
// and subsystem slices around them. Making a file also refreshes its entry in
// gGameState.fileSummaries, from which the header later takes the slots that are not being
// written. On loading, values are copied in first and brought into range afterwards. The header
// has to be applied before a record, because applying a record keeps the story-progress bits that
// are already live.
#define WORLD_COUNT 14

static void MakeSaveCommon(SaveCommon* c) {
    c->flags = gGameState.flags;
    c->hp = u16(gGameState.hp);
    c->progression = gGameState.progression;
    // The struct copy brings the padding along; zeroing it keeps stray bytes out of the stored
    // record.
    memset(c->progression.pad_11, 0, sizeof c->progression.pad_11);
    c->availableWorlds = gGameState.availableWorlds;
    c->floor = u8(gGameState.floor);
    c->world = gGameState.world;
    c->playTime = gGameState.playTime;
}

static void MakeSummary(SaveFileSummary* s) {
    s->floor = u8(gGameState.floor);
    s->world = gGameState.world;
    s->level = gGameState.progression.level;
    s->pad_03 = 0;
    s->playTime = gGameState.playTime;
}

// With the second-file flag set, the entry after the first one is used, so the same flag picks
// between two files of either size.
static u32 SummaryEntry(u32 first) { return first + ((gGameState.flags & GAME_FLAG_SECOND_FILE) ? 1 : 0); }

// Fills the record without touching the summaries; MakeSaveFileLarge adds that step.
void MakeSaveSystem(SaveFileLarge* data) {
    MakeSaveCommon(&data->common);
    CopyMapProgress(&data->shared);
    WriteCardSaveSlice(&data->large);
    WriteSaveSliceE6C(&data->unk_E6C);
    SaveBrmState(data->brmState);
    SavePomkinShopFlags(&data->pomkinShop);
}

void MakeSaveFileLarge(SaveFileLarge* data) {
    MakeSaveSystem(data);
    MakeSummary(&gGameState.fileSummaries[SummaryEntry(SAVE_SUMMARY_LARGE_0)]);
}

void MakeSaveFileSmall(SaveFileSmall* data) {
    MakeSaveCommon(&data->common);
    CopyMapProgress(&data->shared);
    CopyMapCardInventory(&data->small);
    MakeSummary(&gGameState.fileSummaries[SummaryEntry(SAVE_SUMMARY_SMALL_0)]);
}

void MakeSaveHeaderData(SaveHeaderData* data, s32 slot) {
    u32 flags = gGameState.flags;
    data->flags = 0;
    if (flags & GAME_FLAG_KELDAN_CLEAR) data->flags |= SAVE_HEADER_KELDAN_CLEAR;
    // The title bit follows the live story once the second clear flag is set. With the first clear
    // flag alone it is set regardless, and with neither it stays 0.
    if (flags & GAME_FLAG_DORRAN_CLEAR) {
        data->flags |= SAVE_HEADER_DORRAN_CLEAR;
        if (flags & GAME_FLAG_DORRAN) data->flags |= SAVE_HEADER_DORRAN_TITLE;
    } else if (flags & GAME_FLAG_KELDAN_CLEAR) {
        data->flags |= SAVE_HEADER_DORRAN_TITLE;
    }
    data->language = u16(gLanguage);
    for (s32 i = 0; i < SAVE_FILE_SUMMARY_COUNT; i++) {
        // The slot being written is described from the live state, since its cached summary may be
        // older; the others keep their cached summary.
        if (i == slot)
            MakeSummary(&data->files[i]);
        else
            data->files[i] = gGameState.fileSummaries[i];
        data->files[i].pad_03 = 0;
    }
}

// Values that index tables elsewhere are brought into range; the nearest
// valid value stands in for a damaged one.
template <typename T>
static void Clamp(T* v, T lo, T hi, const char* what, u32* repairs) {
    if (*v >= lo && *v <= hi) return;
    PortLog("save: %s %d out of range", what, int(*v));
    *v = *v < lo ? lo : hi;
    ++*repairs;
}

static void RepairSummary(SaveFileSummary* s, u32* repairs) {
    Clamp<u8>(&s->floor, 0, GAME_FLOOR_COUNT - 1, "summary floor", repairs);
    Clamp<u8>(&s->world, 0, WORLD_COUNT - 1, "summary world", repairs);
    Clamp<u32>(&s->playTime, 0, PLAY_TIME_MAX, "summary play time", repairs);
}

static void RepairLoadedGameState() {
    u32 repairs = 0;
    // The floor is signed here: a stored byte of 200 arrives as -56 and is raised to 0, not
    // lowered to the top floor.
    Clamp<s8>(&gGameState.floor, 0, GAME_FLOOR_COUNT - 1, "floor", &repairs);
    Clamp<u8>(&gGameState.world, 0, WORLD_COUNT - 1, "world", &repairs);
    Clamp<u8>(&gGameState.progression.level, 1, PROGRESSION_LEVEL_LIMIT + 1, "level", &repairs);
    Clamp<u32>(&gGameState.playTime, 0, PLAY_TIME_MAX, "play time", &repairs);
    if (repairs) PortLog("save: repaired %u values of the loaded game state", unsigned(repairs));
}

// The story-progress bits come from the header and keep their values.
static void ApplySaveCommon(const SaveCommon* c) {
    gGameState.flags = (c->flags & ~u32(GAME_FLAG_STORY_PROGRESS)) | (gGameState.flags & GAME_FLAG_STORY_PROGRESS);
    gGameState.hp = s16(c->hp);
    gGameState.progression = c->progression;
    gGameState.availableWorlds = c->availableWorlds;
    gGameState.floor = s8(c->floor);
    gGameState.world = c->world;
    gGameState.playTime = c->playTime;
}

void ApplySaveSystem(const SaveFileLarge* data) {
    ApplySaveCommon(&data->common);
    RestoreMapProgress(&data->shared);
    ReadCardSaveSlice(&data->large);
    ReadSaveSliceE6C(&data->unk_E6C);
    LoadBrmState(data->brmState);
    LoadPomkinShopFlags(&data->pomkinShop);
    // Must come last, since the copies above take the record's values unchecked.
    RepairLoadedGameState();
}

void ApplySaveFileLarge(const SaveFileLarge* data) {
    ApplySaveSystem(data);
    // Cleared after the record is applied, because the record's own flags would otherwise
    // overwrite the choice.
    gGameState.flags &= ~u32(GAME_FLAG_DORRAN);
}

void ApplySaveFileSmall(const SaveFileSmall* data) {
    ApplySaveCommon(&data->common);
    RestoreMapProgress(&data->shared);
    RestoreMapCardInventory(&data->small);
    RepairLoadedGameState();
    gGameState.flags |= GAME_FLAG_DORRAN;
}

void ApplySaveHeaderData(const SaveHeaderData* data) {
    if (SaveRepairHeader() == SAVE_STATUS_VALID) {
        // Bits are only added here; a clear header bit leaves the live flag as it was.
        if (data->flags & SAVE_HEADER_KELDAN_CLEAR) gGameState.flags |= GAME_FLAG_KELDAN_CLEAR;
        if (data->flags & SAVE_HEADER_DORRAN_CLEAR) gGameState.flags |= GAME_FLAG_DORRAN_CLEAR;
        if (data->flags & SAVE_HEADER_DORRAN_TITLE) gGameState.flags |= GAME_FLAG_DORRAN_TITLE;
        gLanguage = data->language;
        if (gLanguage >= LANGUAGE_COUNT) {
            PortLog("save: language %u out of range; using English", unsigned(gLanguage));
            gLanguage = LANGUAGE_ENGLISH;
        }
    }
    u32 repairs = 0;
    for (u8 i = 0; i < SAVE_FILE_SUMMARY_COUNT; i++) {
        // The first two entries are large files and the rest small ones, numbered from 0 again:
        // entry 2 is small file 0.
        u8 status = i < 2 ? SaveRepairFileLarge(i) : SaveRepairFileSmall(i - 2);
        SaveFileSummary* s = &gGameState.fileSummaries[i];
        if (status == SAVE_STATUS_VALID) {
            *s = data->files[i];
            RepairSummary(s, &repairs);
        } else {
            // Drops whatever summary an earlier load or save left for this file.
            memset(s, 0, sizeof *s);
        }
    }
}
