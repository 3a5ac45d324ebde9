#pragma once
// The game's constant tables found in the user's cartridge. Each table the
// data layer also holds is looked for once by its shape; a table not found
// (or refused) leaves the data layer's rows in use.
#include "gba/types.h"

enum RomTableId : u8 {
    ROM_TABLE_CARD_DEFS,
    ROM_TABLE_CARD_MESSAGES,
    ROM_TABLE_EVENT_BACKGROUNDS,
    ROM_TABLE_ATTACKS,
    ROM_TABLE_STAFF_ROLL_LINES,
    ROM_TABLE_ENEMY_CARD_LISTS,
    ROM_TABLE_FORMATIONS,
    ROM_TABLE_WORLD_ROOMS,
    ROM_TABLE_ENEMY_DEFS,
    ROM_TABLE_FIELD_PLAYER,
    ROM_TABLE_FIELD_PLAYER_2,
    ROM_TABLE_EVENT_OBJ_ANIMS,
    ROM_TABLE_PORTRAITS,
    ROM_TABLE_WORLD_SELECT,
    ROM_TABLE_JOURNAL_TREE,
    ROM_TABLE_EVENT_SEQUENCES,
    ROM_TABLE_EVENT_BG_EFFECTS,
    ROM_TABLE_GIMMICK_KINDS,
    // The texts found by their English, in the order of RomTextRow.
    ROM_TABLE_LINK_FAILURE_TEXT,
    ROM_TABLE_LINK_INVITATION_TEXT,
    ROM_TABLE_LINK_WAITING_TEXT,
    ROM_TABLE_LINK_READY_TEXT,
    ROM_TABLE_LINK_SENDING_DECK_TEXT,
    ROM_TABLE_TRADE_IN_QUESTION_TEXT,
    ROM_TABLE_TRADE_IN_REFUSAL_TEXT,
    ROM_TABLE_DELETE_CARD_QUESTION_TEXT,
    ROM_TABLE_DELETE_CARD_REFUSAL_TEXT,
    ROM_TABLE_YES_TEXT,
    ROM_TABLE_NO_TEXT,
    ROM_TABLE_COUNT,
    ROM_TABLE_TEXT_FIRST = ROM_TABLE_LINK_FAILURE_TEXT,
};

extern u32 gRomTableAddr[ROM_TABLE_COUNT];
extern bool gRomTablesPending;

// Start-up: the search waits until the first frame is out or a table is needed.
void RomTablesDeferSearch();
// Runs every search now, logs one line per table and the summary.
void RomTablesLocate();
static inline void RomTablesLocateIfPending() {
    if (gRomTablesPending) RomTablesLocate();
}
// A table's cartridge address, or 0 when the data layer's rows are used.
static inline u32 RomTableAddr(RomTableId id) {
    RomTablesLocateIfPending();
    return gRomTableAddr[id];
}
// "data: N of M tables from the dump; placeholders: ..." of the last search.
const char* RomTablesSummary();
// The shape each table is looked for by.
const struct RomTableShape& RomTableShapeOf(RomTableId id);
// Back to the data layer's rows, no search pending (a new cartridge).
void RomTablesForget();
