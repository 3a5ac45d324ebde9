/*
 * Lays out the game's save memory and declares the operations on it. A record is a 28-byte block
 * header followed by its data, and its two copies lie next to each other. For a write, a Make
 * function is given zeroed data to fill, then the block is sealed and stored in both copies; a
 * load takes the first copy that verifies and hands its data to the matching Apply function.
 * Sizes, offsets and addresses are the stored format itself, so the static asserts stop the build
 * when a field moves.
 */
#pragma once
// The save record: a header, a suspend record and four save files in save
// memory, every record stored twice with a signature and a checksum.
#include <cstddef>

#include "game_state.h"
#include "gba/memory.h"
#include "gba/types.h"
#include "player_progression.h"
#include "save_slices.h"

// Changing this text makes every existing save read as blank.
#define SAVE_SIGNATURE "TAVRO_BACKUP_VER00000013"
// The characters without the closing zero, which is not stored.
#define SAVE_SIGNATURE_SIZE 24

// Two copies of 64 bytes fill 0x10 to 0x90, where the system record begins.
#define SAVE_HEADER_ADDR (SRAM_START + 0x10)
#define SAVE_SYSTEM_ADDR (SRAM_START + 0x90)
#define SAVE_FILE_SMALL_ADDR (SRAM_START + 0x1EC0)
#define SAVE_FILE_LARGE_ADDR (SRAM_START + 0x2F20)
#define SAVE_FILE_COUNT 2
// Not freely adjustable: the file address functions multiply by a plain 2, and loading and repair
// name copies 0 and 1.
#define SAVE_COPY_COUNT 2

enum SaveStatus : u8 {
    SAVE_STATUS_BLANK = 0,    // no signature
    SAVE_STATUS_CORRUPT = 1,  // signature, wrong checksum
    SAVE_STATUS_VALID = 2,
};

enum SaveHeaderFlag : u16 {
    SAVE_HEADER_KELDAN_CLEAR = 1,
    SAVE_HEADER_DORRAN_TITLE = 2,
    SAVE_HEADER_DORRAN_CLEAR = 4,
};

// The summaries of large file 0, large file 1, small file 0, small file 1.
enum SaveSummarySlot : s32 {
    // Shares its value with SAVE_SLOT_SYSTEM.
    SAVE_SUMMARY_NONE = -1,
    SAVE_SUMMARY_LARGE_0 = 0,
    SAVE_SUMMARY_SMALL_0 = 2,
};

struct SaveBlockHeader {
    char signature[SAVE_SIGNATURE_SIZE];
    // Must stay at SAVE_CHECKSUM_OFFSET, because the code in save.cpp reaches it by that offset
    // and not by name.
    u16 checksum;
    // Brings the header to 28 bytes, a multiple of 4, so the data behind it needs no hidden
    // padding.
    u16 zero;
};
static_assert(sizeof(SaveBlockHeader) == 28);

struct SaveHeaderData {
    u16 flags;
    u16 language;
    SaveFileSummary files[SAVE_FILE_SUMMARY_COUNT];
};

struct SaveHeader {
    SaveBlockHeader block;
    SaveHeaderData data;
};
static_assert(offsetof(SaveHeader, data.flags) == 28);
static_assert(offsetof(SaveHeader, data.language) == 30);
static_assert(offsetof(SaveHeader, data.files) == 32);
static_assert(sizeof(SaveHeader) == 64);

// Stands first in both large and small files, so its fields have the same offsets in either.
struct SaveCommon {
    u32 flags;
    PlayerProgression progression;
    u16 availableWorlds;
    u16 hp;
    u8 floor;
    u8 world;
    // Fills bytes 146 and 147, keeping playTime aligned at 148 without padding left to the
    // compiler.
    u16 zero;
    u32 playTime;
};
static_assert(offsetof(SaveCommon, progression) == 4);
static_assert(offsetof(SaveCommon, availableWorlds) == 140);
static_assert(offsetof(SaveCommon, hp) == 142);
static_assert(offsetof(SaveCommon, floor) == 144);
static_assert(offsetof(SaveCommon, world) == 145);
static_assert(offsetof(SaveCommon, playTime) == 148);
static_assert(sizeof(SaveCommon) == 152);

// Also the data of the system record, which is why that record has the size of a large file.
struct SaveFileLarge {
    SaveCommon common;
    MapProgress shared;
    SaveLargeSlice large;
    SaveSliceE6C unk_E6C;
    u8 brmState[BRM_STATE_SIZE];
    SavePomkinShop pomkinShop;
};
static_assert(sizeof(SaveFileLarge) == 3832);

struct SaveBlockLarge {
    SaveBlockHeader block;
    SaveFileLarge data;
};
static_assert(offsetof(SaveBlockLarge, data.common) == 28);
static_assert(offsetof(SaveBlockLarge, data.shared) == 180);
static_assert(offsetof(SaveBlockLarge, data.large) == 776);
static_assert(offsetof(SaveBlockLarge, data.unk_E6C) == 3720);
static_assert(offsetof(SaveBlockLarge, data.brmState) == 3724);
static_assert(offsetof(SaveBlockLarge, data.pomkinShop) == 3792);
static_assert(sizeof(SaveBlockLarge) == 3860);
static_assert(sizeof(SaveBlockLarge) == 28 + 3832);

// The first 748 bytes have the layout of a large file; only the slice after them differs.
struct SaveFileSmall {
    SaveCommon common;
    MapProgress shared;
    SaveSmallSlice small;
};
static_assert(sizeof(SaveFileSmall) == 1020);

struct SaveBlockSmall {
    SaveBlockHeader block;
    SaveFileSmall data;
};
static_assert(offsetof(SaveBlockSmall, data.common) == 28);
static_assert(offsetof(SaveBlockSmall, data.shared) == 180);
static_assert(offsetof(SaveBlockSmall, data.small) == 776);
static_assert(sizeof(SaveBlockSmall) == 1048);

// The addresses of one copy of each record.
static inline u32 SaveHeaderCopyAddr(u8 copy) { return SAVE_HEADER_ADDR + copy * u32(sizeof(SaveHeader)); }
static inline u32 SaveSystemCopyAddr(u8 copy) { return SAVE_SYSTEM_ADDR + copy * u32(sizeof(SaveBlockLarge)); }
// Both copies of a file come before the next file: file 1, copy 0 lies at 0x2F20 + 2 * 0xF14 =
// 0x4D48 from SRAM_START. Neither index is checked.
static inline u32 SaveFileLargeCopyAddr(u8 file, u8 copy) {
    return SAVE_FILE_LARGE_ADDR + file * 2u * u32(sizeof(SaveBlockLarge)) + copy * u32(sizeof(SaveBlockLarge));
}
static inline u32 SaveFileSmallCopyAddr(u8 file, u8 copy) {
    return SAVE_FILE_SMALL_ADDR + file * 2u * u32(sizeof(SaveBlockSmall)) + copy * u32(sizeof(SaveBlockSmall));
}
// Holds the records apart: the system copies end 8 bytes before the small files, and the small
// files end exactly where the large ones begin.
static_assert(SAVE_SYSTEM_ADDR + 2 * sizeof(SaveBlockLarge) == SRAM_START + 0x1EB8);
static_assert(SAVE_FILE_SMALL_ADDR + 4 * sizeof(SaveBlockSmall) == SAVE_FILE_LARGE_ADDR);
static_assert(SAVE_FILE_LARGE_ADDR + 4 * sizeof(SaveBlockLarge) == SRAM_START + 0x6B70);

// Game start-up: installs the save-memory routines.
void SaveInitSram();

u16 SaveChecksum(const void* block, u32 size);
// `buf` must have room for `size` bytes; it is cleared and overwritten whatever the result.
u8 SaveVerifyBlock(u32 sram, void* buf, u32 size);

void SaveClearHeader();
void SaveClearSystem();
void SaveClearFileLarge(u8 file);
void SaveClearFileSmall(u8 file);

u8 SaveCheckHeaderSlot(u8 copy);
u8 SaveCheckSystemSlot(u8 copy);
u8 SaveCheckFileLargeSlot(u8 file, u8 copy);
u8 SaveCheckFileSmallSlot(u8 file, u8 copy);

// The result is SAVE_STATUS_VALID when at least one copy was good, else the status of copy 1.
u8 SaveRepairHeader();
u8 SaveRepairSystem();
u8 SaveRepairFileLarge(u8 file);
u8 SaveRepairFileSmall(u8 file);

// The game's state is changed only when the result is SAVE_STATUS_VALID.
u8 SaveLoadHeader();
u8 SaveLoadSystem();
u8 SaveLoadFileLarge(u8 file);
u8 SaveLoadFileSmall(u8 file);

void SaveWriteHeader(s32 slot);
void SaveWriteSystem();
void SaveWriteFileLarge(u8 file);
void SaveWriteFileSmall(u8 file);
// The game's saves: each is written and its battery file with it at once,
// so that a save is told done only once it is on disk. `slot` is
// SAVE_SLOT_SYSTEM, a large file (0-1) or a small one (2-3); 1 when the
// battery file holds the save.
#define SAVE_SLOT_SYSTEM (-1)
u8 SaveWriteNow(s32 slot);

// `state` is a SaveStatus; with any other value the copy is written back as it was.
void SaveSetHeaderState(u8 copy, u8 state);
void SaveSetSystemState(u8 copy, u8 state);
void SaveSetFileLargeState(u8 file, u8 copy, u8 state);
void SaveSetFileSmallState(u8 file, u8 copy, u8 state);

void MakeSaveHeaderData(SaveHeaderData* data, s32 slot);
void MakeSaveSystem(SaveFileLarge* data);
void MakeSaveFileLarge(SaveFileLarge* data);
void MakeSaveFileSmall(SaveFileSmall* data);
void ApplySaveHeaderData(const SaveHeaderData* data);
void ApplySaveSystem(const SaveFileLarge* data);
void ApplySaveFileLarge(const SaveFileLarge* data);
void ApplySaveFileSmall(const SaveFileSmall* data);
