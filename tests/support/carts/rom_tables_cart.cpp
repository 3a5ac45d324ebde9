/*
 * Lays out the game's data tables in a synthetic cartridge at places drawn from a seed, and reads
 * back a table found there. PutRomTables shares one CartSpace among the writers: it takes room for
 * a table, then the table's writer takes more for the records, lists and strings the rows point
 * to. Rows come from the data layer, and several writers clear the place a record came from, so
 * that it can be reached only through the table. The addresses are kept in RomTablesPlaced, which
 * PlacedTableAddr looks up by table id. ReadFoundTable goes the other way, putting a given address
 * in force and reading rows through the game's own accessors.
 */
#include "rom_tables_cart.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_form.h"
#include "card/card_def.h"
#include "card/enemy_card.h"
#include "menu/mode_worldselect.h"
#include "menu/pipwick.h"
#include "worldselect_art.h"
#include "evt/evt_data.h"
#include "evt_assets.h"
#include "gba/memory.h"
#include "map/map_gmk.h"
#include "map/map_grid.h"
#include "map_gmk_assets.h"
#include "msg/msgwin.h"
#include "sio/sio_screens.h"
#include "sroll/sroll_mode.h"
#include "sroll_data.h"
#include "msg/text.h"
#include "msg/engine_calls.h"
#include "btl/emy_common.h"
#include "emy_defs.h"
#include "fld_player_anims.h"
#include "map/fld_player.h"
#include "engine_data.h"
#include "rom_table.h"
#include "rom_tables.h"
#include "sroll_cart.h"

namespace {

// Windows of the test cartridge that no record or data-layer address uses.
constexpr std::pair<uint32_t, uint32_t> kWindows[] = {
    {0x08140000u, 0x084A0000u},
    {0x08540000u, 0x086C0000u},
    {0x086E0000u, 0x088A0000u},
};

// Zero bytes count as unused here. The address is a cartridge address, so 0x08000000 comes off to
// index the bytes, and the whole range must lie inside them.
bool IsZero(const SyntheticCart& cart, uint32_t at, uint32_t size) {
    const uint8_t* p = cart.bytes.data() + (at - 0x08000000u);
    for (uint32_t i = 0; i < size; i++)
        if (p[i]) return false;
    return true;
}

}  // namespace

// Hands out a block at a multiple of 4, with the size rounded up to whole words: 6 bytes take 8.
// The bytes of the block are still zero, and the writers rely on this for the padding and fields
// they never write. Throws when neither the random picks nor the scan find room.
uint32_t CartSpace::Take(const SyntheticCart& cart, uint32_t size) {
    const uint32_t need = (size + 3) & ~3u;
    for (int attempt = 0; attempt < 10000; attempt++) {
        const auto& w = kWindows[rng() % std::size(kWindows)];
        // Rounding down cannot leave the window, because each window starts on a multiple of 4.
        // The block must be smaller than the window it is tried in; the smallest is 0x180000
        // bytes.
        const uint32_t at = (w.first + rng() % (w.second - w.first - need)) & ~3u;
        bool clash = !IsZero(cart, at, need);
        // Ranges are half open, so blocks that only touch do not clash. The list is needed besides
        // the zero test because a block just handed out, or one filled with zeros, still looks
        // unused.
        for (auto [a, b] : taken) clash = clash || (at < b && a < at + need);
        if (clash) continue;
        taken.push_back({at, at + need});
        return at;
    }
    // Many small blocks leave no room a random pick finds: the first gap that fits.
    for (const auto& w : kWindows)
        for (uint32_t at = w.first; at + need <= w.second; at += 256) {
            // The scan moves in steps of 256 bytes to stay quick, so it may pass over a gap that
            // lies between two steps. The list is tested before the bytes because that is cheaper.
            bool clash = false;
            for (auto [a, b] : taken) clash = clash || (at < b && a < at + need);
            if (clash || !IsZero(cart, at, need)) continue;
            taken.push_back({at, at + need});
            return at;
        }
    // Fails loudly, since an address of 0 would be taken for an empty pointer by the tables.
    throw std::runtime_error("CartSpace: no free space left for " + std::to_string(size) + " bytes");
}

// Makes the one picture, palette and name that PutCardDefTable gives to every card, so a card read
// from the moved table can be told from the data layer's own.
CardTableArt PutCardTableArt(SyntheticCart& cart, CartSpace& space) {
    CardTableArt art;
    // One centred 32x32 piece at tile 0.
    art.frame = space.Take(cart, 8);
    cart.PutSpriteFrame(art.frame, {{-16, -16, 0, 2, 0}});
    art.tiles = space.Take(cart, 512);
    // 512 bytes are the 16 tiles of a 32 x 32 piece at 4 bits a pixel. The factor 0x11 puts the
    // colour number in both pixels of a byte.
    for (uint32_t b = 0; b < 512; b++) cart.Put8(art.tiles + b, kMovedCardColourIndex * 0x11);
    art.palette = space.Take(cart, 32);
    // Only this colour is written; the other 15 stay zero from the free space.
    cart.Put16(art.palette + 2 * kMovedCardColourIndex, kMovedCardColour);
    art.name = space.Take(cart, 6);
    // Five letters and the closing zero byte.
    cart.PutBytes(art.name, "MOVED", 6);
    return art;
}

// Copies each data layer row whole and then changes only its art and name, so all the other fields
// keep their values. Both sets of picture fields lead to the same art.
void PutCardDefTable(SyntheticCart& cart, uint32_t at, const CardTableArt& art) {
    for (uint32_t i = 0; i < CARD_DEF_COUNT; i++) {
        CardDef row = gCardDefs[i];
        row.gfx = row.gfx2 = art.frame;
        row.tiles = row.tiles2 = art.tiles;
        row.palette = row.palette2 = art.palette;
        row.name = art.name;
        cart.PutBytes(at + i * sizeof(CardDef), &row, sizeof row);
    }
}

// Each 20-byte row leads to a list of five language pointers, and the list to the text. Only the
// first language's string is used, so all five pointers of a row are equal and the chosen language
// makes no difference to the text read.
void PutCardMessageTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    for (uint32_t i = 0; i < CARD_MSG_COUNT; i++) {
        const CardMessageDef& d = gCardMessageDefs[i];
        // The data layer has fewer rows without portrait and with a closing
        // question than the game: these tutorial and shop rows make up the counts.
        const bool noPortrait = (i >= 100 && i <= 132) || i == 167 || i == 177;
        const std::string text = d.text->strings[0];
        // One byte more than the length, for the closing zero.
        const uint32_t textAt = space.Take(cart, uint32_t(text.size() + 1));
        cart.PutBytes(textAt, text.c_str(), text.size() + 1);
        const uint32_t languages = space.Take(cart, 20);
        for (uint32_t l = 0; l < 5; l++) cart.Put32(languages + 4 * l, textAt);
        const uint32_t row = at + 20 * i;
        cart.Put32(row, uint32_t(noPortrait ? PORTRAIT_NONE : d.portraitId));
        cart.Put32(row + 4, d.positionIndex);
        cart.Put16(row + 8, d.expressionId);
        cart.Put8(row + 10, d.charDelay);
        cart.Put32(row + 12, languages);
        // Row 131 gets the closing question on top of its own flags, one of the additions
        // described above.
        cart.Put16(row + 16, uint16_t(d.flags | (i == 131 ? CARD_MSG_FLAG_CHOICE_AT_END : 0)));
    }
}

// Moves each event's background record to free space and stores its new address. An event without
// a background keeps a zero entry, so the table may have gaps that a reader must accept.
void PutEventBackgroundTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    for (uint32_t id = 0; id < EVENT_COUNT; id++) {
        const uint32_t old = gEventBackgroundDefs[id];
        uint32_t moved = 0;
        if (old) {
            moved = space.Take(cart, sizeof(EventBackgroundDef));
            // The record is taken out of the cartridge before its old place is cleared below; in
            // the other order only zeros would be moved.
            std::vector<uint8_t> record(cart.bytes.begin() + (old - ROM_START),
                                        cart.bytes.begin() + (old - ROM_START) + sizeof(EventBackgroundDef));
            cart.PutBytes(moved, record.data(), record.size());
            cart.PutBytes(old, std::vector<uint8_t>(record.size(), 0).data(), record.size());
        }
        cart.Put32(at + 4 * id, moved);
    }
}

// Writes each attack as six words, 24 bytes. The hit effect is a function of this program, which
// has no address in the cartridge, so the row holds a cartridge routine address in its place.
void PutAttackTable(SyntheticCart& cart, uint32_t at) {
    BtlHitEffectFunc* const ours[8] = {BgFxStartDorranHit,  BgFxStartKeldanHit, BgFxStartFriendHit,
                                       BgFxStartEnemyHit,   BgFxStartFireHit,   BgFxStartBlizzardHit,
                                       BgFxStartThunderHit, BgFxStartFlashHit};
    for (uint32_t id = 0; id < BATTLE_ATTACK_COUNT; id++) {
        const BattleAttackDef& d = *GetDataLayerAttackDef(s32(id));
        // Stays 0 for an attack whose effect is none of the eight, which includes an attack
        // without one.
        uint32_t routine = 0;
        // Position i in the list above belongs to kAttackRoutines[i], so the two orders must
        // agree; swapping two entries in one of them would give attacks each other's effects.
        for (int i = 0; i < 8; i++)
            if (d.hitEffect == ours[i]) routine = kAttackRoutines[i];
        const uint32_t row = at + 24 * id;
        const uint32_t words[6] = {uint32_t(d.power),
                                   uint32_t(d.knockbackSpeed),
                                   uint32_t(d.knockbackLift),
                                   uint32_t(d.hitStop),
                                   routine,
                                   d.flags};
        for (uint32_t w = 0; w < 6; w++) cart.Put32(row + 4 * w, words[w]);
    }
}

// One pointer per credit line, each string in a block of its own. The loop stops one row early
// because the last row is the zero that closes the table.
void PutStaffRollLineTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    for (uint32_t row = 0; row + 1 < STAFF_ROLL_LINE_COUNT; row++) {
        const std::string text = CreditLine(row);
        const uint32_t line = space.Take(cart, uint32_t(text.size() + 1));
        cart.PutBytes(line, text.c_str(), text.size() + 1);
        cart.Put32(at + 4 * row, line);
    }
    cart.Put32(at + 4 * (STAFF_ROLL_LINE_COUNT - 1), 0);
}

// Gathers the address of each kind's card list first and writes the pointers at the end. A kind
// without cards takes no space and has a zero pointer.
void PutEnemyCardListTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    uint32_t lists[ENEMY_KIND_CARD_LISTS] = {};
    for (uint32_t kind = 0; kind < ENEMY_KIND_CARD_LISTS; kind++) {
        const uint32_t count = gEnemyCardCounts[kind];
        if (!count) continue;
        // Kind 8 has no list of its own but points to that of kind 7, which the rising loop has
        // already written. Two equal pointers are therefore normal in this table.
        if (kind == 8) {
            lists[8] = lists[7];
            continue;
        }
        lists[kind] = space.Take(cart, 4 * count);
        for (uint32_t i = 0; i < count; i++) cart.Put32(lists[kind] + 4 * i, uint32_t(gEnemyCardIds[kind][i]));
    }
    for (uint32_t kind = 0; kind < ENEMY_KIND_CARD_LISTS; kind++) cart.Put32(at + 4 * kind, lists[kind]);
}

// Writes the formations in four levels: the table points to 12-byte lists, a list to an array of
// entry pointers, each pointer to a 12-byte entry, and the entry to its 12-byte steps. Each level
// is written once the addresses below it are known, so the order inside the loop runs from the
// steps up to the list.
void PutBtlFormTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    uint32_t lists[BTL_FORM_LIST_COUNT] = {};
    for (uint32_t id = 0; id < BTL_FORM_LIST_COUNT; id++) {
        // Ids from here on reuse one earlier list. It must have a smaller id than these, or its
        // address would still be zero when it is copied.
        if (id >= kBtlFormSharedFirst) {
            lists[id] = lists[kBtlFormSharedWith];
            continue;
        }
        const BtlFormList& list = *gBtlFormListByBattleId[id];
        // Room for the pointers only; the entry records they lead to are taken one by one below.
        const uint32_t entries = space.Take(cart, 4 * uint32_t(list.count));
        for (int16_t e = 0; e < list.count; e++) {
            const BtlFormEntry& entry = *list.entries[e];
            const uint32_t steps = space.Take(cart, 12 * uint32_t(entry.count));
            for (int16_t i = 0; i < entry.count; i++) {
                const BtlFormStep& step = entry.steps[i];
                const uint32_t to = steps + 12 * uint32_t(i);
                cart.Put32(to, step.id);
                cart.Put16(to + 4, uint16_t(step.x));
                cart.Put16(to + 6, uint16_t(step.y));
                cart.Put16(to + 8, uint16_t(step.z));
                cart.Put16(to + 10, uint16_t(step.delay));
            }
            const uint32_t record = space.Take(cart, 12);
            // The count is a halfword and the pointer needs a multiple of 4, so bytes 2 and 3 are
            // padding that stays zero.
            cart.Put16(record, uint16_t(entry.count));
            cart.Put32(record + 4, steps);
            cart.Put16(record + 8, entry.delay);
            cart.Put32(entries + 4 * uint32_t(e), record);
        }
        // The data layer's threshold applies unless the id lies in the range that has its own
        // budgets. The range is indexed from its start, so id kBtlFormBudgetFirst takes
        // kBtlFormBudgets[0].
        int16_t budget = list.threshold;
        if (id >= kBtlFormBudgetFirst && id < kBtlFormBudgetFirst + std::size(kBtlFormBudgets))
            budget = kBtlFormBudgets[id - kBtlFormBudgetFirst];
        lists[id] = space.Take(cart, 12);
        cart.Put16(lists[id], uint16_t(list.count));
        cart.Put32(lists[id] + 4, entries);
        cart.Put16(lists[id] + 8, uint16_t(budget));
    }
    for (uint32_t id = 0; id < BTL_FORM_LIST_COUNT; id++) cart.Put32(at + 4 * id, lists[id]);
}

// Gives each world a room record in free space. A record present in the cartridge is moved there,
// and a world without one gets a tiny room instead, so that every entry leads to something that
// can be read.
void PutMapRoomDefTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    constexpr uint32_t kRecord = sizeof(MapRoomDef);
    uint32_t records[MAP_WORLD_COUNT] = {};
    for (uint32_t w = 0; w + 1 < MAP_WORLD_COUNT; w++) {
        const uint32_t from = gMapRoomDefs[w];
        records[w] = space.Take(cart, kRecord);
        // A nonzero first word is the sign that the cartridge holds a record. The copy is finished
        // before the second loop clears the source.
        if (cart.Get32(from)) {
            for (uint32_t b = 0; b < kRecord; b += 4) cart.Put32(records[w] + b, cart.Get32(from + b));
            for (uint32_t b = 0; b < kRecord; b += 4) cart.Put32(from + b, 0);
            continue;
        }
        // The smallest room that still has real data behind its pointers: one palette bank, one
        // tile and a one-entry map. The sizes written below match these blocks, since
        // ReadFoundTable reads the palette up to its last byte.
        const uint32_t palette = space.Take(cart, 32), tiles = space.Take(cart, 32), sheet = space.Take(cart, 4);
        cart.Put16(palette + 2, 0x7FFF);
        cart.Put8(tiles, 0x11);
        cart.Put16(sheet, 1);
        cart.Put32(records[w] + offsetof(MapRoomDef, palette), palette);
        cart.Put16(records[w] + offsetof(MapRoomDef, paletteSize), 32);
        cart.Put32(records[w] + offsetof(MapRoomDef, tiles), tiles);
        cart.Put16(records[w] + offsetof(MapRoomDef, tilesSize), 32);
        // Both tile sets share the single tile, and the three maps below share the single sheet.
        cart.Put32(records[w] + offsetof(MapRoomDef, tiles2), tiles);
        cart.Put16(records[w] + offsetof(MapRoomDef, tilesSize2), 32);
        for (uint32_t field : {offsetof(MapRoomDef, map3), offsetof(MapRoomDef, map2), offsetof(MapRoomDef, map)})
            cart.Put32(records[w] + field, sheet);
    }
    // The last world has no record of its own and shares the first one's, which is why the loop
    // above stops one short.
    records[MAP_WORLD_COUNT - 1] = records[0];
    for (uint32_t w = 0; w < MAP_WORLD_COUNT; w++) cart.Put32(at + 4 * w, records[w]);
}

// Writes the enemy definitions as separate records rather than one table: each is taken on its
// own, so they lie in no fixed order or distance. Returns the address of the first kind's record,
// the one that leads to the animation written here at fixed addresses.
uint32_t PutEmyDefTable(SyntheticCart& cart, CartSpace& space) {
    // The first kind's idle animation at the cartridge's own addresses, where
    // the cartridge has room for it (the test cartridge's battle art may
    // reach there already: the record then leads to that art).
    constexpr uint32_t kGfx = 0x09F5A48Cu, kAnims = 0x09F5A4B4u, kTiles = 0x08982BB4u, kFrames = 10;
    // Tests 44 bytes: ten frame pointers and the word after them, which is kAnims, since
    // 0x09F5A48C + 40 = 0x09F5A4B4. Either both tables are written or neither is.
    if (IsZero(cart, kGfx, 4 * kFrames + 4)) {
        for (uint32_t f = 0; f < kFrames; f++) {
            const uint32_t frame = space.Take(cart, 8);
            // A centred 16 x 16 piece uses four tiles, which are the 128 bytes filled at kTiles
            // below.
            cart.PutSpriteFrame(frame, {{-8, -8, 0, 1, 0}});
            cart.Put32(kGfx + 4 * f, frame);
        }
        // Three halfwords and then a pair for each frame: 6 + 4 * 10 = 46 bytes, rounded up to 48
        // by Take.
        const uint32_t header = space.Take(cart, 6 + 4 * kFrames);
        cart.Put16(header, 8);
        cart.Put16(header + 2, 8);
        cart.Put16(header + 4, kFrames);
        for (uint16_t f = 0; f < kFrames; f++) {
            // Each pair is the frame number and how long it shows, here 3.
            cart.Put16(header + 6 + 4 * f, f);
            cart.Put16(header + 8 + 4 * f, 3);
        }
        cart.Put32(kAnims, header);
    }
    // Tested apart from the tables, because these tiles lie elsewhere and may be in use when the
    // tables are not, or the other way round.
    if (IsZero(cart, kTiles, 128))
        for (uint32_t b = 0; b < 128; b++) cart.Put8(kTiles + b, kMovedEnemyColourIndex * 0x11);

    uint32_t first = 0;
    for (uint32_t i = 0; i < EMY_DEF_COUNT; i++) {
        const EmyDef& d = *gEmyDefs[i];
        // Three animation records of four words, 16 bytes each.
        const uint32_t anims = space.Take(cart, 48);
        for (uint32_t k = 0; k < 3; k++) {
            const AnimDef& a = d.animDef[k];
            // The data layer keeps cartridge addresses in pointer fields, so they are cast back to
            // 32-bit numbers and not followed.
            uint32_t words[4] = {uint32_t(reinterpret_cast<uintptr_t>(a.gfxTable)),
                                 uint32_t(reinterpret_cast<uintptr_t>(a.anims)),
                                 uint32_t(reinterpret_cast<uintptr_t>(a.tiles)), a.animId};
            // Only the first animation of the first kind is redirected to the fixed addresses; all
            // others keep the data layer's words.
            if (i == 0 && k == 0) words[0] = kGfx, words[1] = kAnims, words[2] = kTiles, words[3] = 0;
            for (uint32_t w = 0; w < 4; w++) cart.Put32(anims + 16 * k + 4 * w, words[w]);
        }
        const uint32_t at = space.Take(cart, kEmyDefBytes);
        cart.Put32(at, d.palette);
        cart.Put32(at + 4, anims);
        cart.Put32(at + 8, uint32_t(d.speed));
        const uint16_t halves[8] = {d.moveInterval, d.turnInterval, d.hitStunFrames, d.attackOffset,
                                    d.attackRangeX, d.attackRangeY, d.cardInterval,  d.flags};
        // Eight halfwords fill bytes 12 to 27, which puts the kind at 28.
        for (uint32_t h = 0; h < 8; h++) cart.Put16(at + 12 + 2 * h, halves[h]);
        cart.PutBytes(at + 28, &d.kind, sizeof d.kind);
        if (i == 0) first = at;
    }
    return first;
}

// Moves one player's animation families to free space and writes the table that leads to them. It
// works in three passes over all cells: copy, clear the sources, write. The new addresses are held
// in `moved` between the passes, because repeated cells take theirs from cells done earlier.
void PutFldPlayerTable(SyntheticCart& cart, uint32_t at, CartSpace& space, bool second) {
    const auto& rows = second ? gFldDorranAnimDefs : gFldKeldanAnimDefs;
    FldAnimRef moved[FLD_ANIM_ACTIONS][FLD_ANIM_COLUMNS];
    // Copies without clearing, since a later cell may name the same source.
    auto copy = [&](uint32_t from, uint32_t size) {
        const uint32_t to = space.Take(cart, size);
        for (uint32_t b = 0; b < size; b += 4) cart.Put32(to + b, cart.Get32(from + b));
        return to;
    };
    for (uint32_t row = 0; row < FLD_ANIM_ACTIONS; row++)
        for (uint32_t col = 0; col < FLD_ANIM_COLUMNS; col++) {
            // The cell whose family this one repeats, as the game's table has them.
            uint32_t r = row, c = col, id = 0;
            // Rows 3 to 7 use the families of row 3, and the animation number tells them apart:
            // row 5, column 2 becomes cell (3, 2) with animation 2.
            if (row >= 3 && row <= 7) r = 3, id = row - 3;
            if (row == 8) c = 0;
            // Rows 9 to 11 know only two families, column 0 and the rest: row 10, column 3 becomes
            // cell (9, 1) with animation 1.
            if (row >= 9 && row <= 11) r = 9, c = col ? 1 : 0, id = row - 9;
            if (row == 12) c = col == 4 ? 0 : col ? 1 : 0;
            // The source cell is already filled here, because r is never above the row and c never
            // above the column, and the loops run upwards. Only the animation number is changed in
            // the copy.
            if (r != row || c != col) {
                moved[row][col] = moved[r][c];
                moved[row][col].animId = uint8_t(id);
                continue;
            }
            const FldAnimRef& from = rows[row][col];
            moved[row][col] = from;
            // A family whose frames are at this address is neither copied nor, below, cleared, so
            // its cell keeps the address and animation number it had.
            if (from.frames != 0x09F5998Cu)
                moved[row][col] = {copy(from.frames, 0x100), copy(from.anims, 0x100), copy(from.tiles, 0x200), 0};
        }
    // The old places cleared: only the table leads to the families now.
    for (uint32_t row = 0; row < FLD_ANIM_ACTIONS; row++)
        for (uint32_t col = 0; col < FLD_ANIM_COLUMNS; col++) {
            const FldAnimRef& from = rows[row][col];
            // This family must survive, because cells in `moved` still point to its old place.
            if (from.frames == 0x09F5998Cu) continue;
            for (auto [addr, size] : {std::pair{from.frames, 0x100u}, {from.anims, 0x100u}, {from.tiles, 0x200u}})
                for (uint32_t b = 0; b < size; b += 4) cart.Put32(addr + b, 0);
        }
    for (uint32_t row = 0; row < FLD_ANIM_ACTIONS; row++)
        for (uint32_t col = 0; col < FLD_ANIM_COLUMNS; col++) {
            const FldAnimRef& m = moved[row][col];
            // A row takes 80 bytes and a cell 16, so row 2, column 3 is at 160 + 48 = 208.
            const uint32_t cell = at + 80 * row + 16 * col;
            cart.Put32(cell, m.frames);
            cart.Put32(cell + 4, m.anims);
            cart.Put32(cell + 8, m.tiles);
            cart.Put32(cell + 12, m.animId);
        }
}

// Moves the one animation family that the event objects use and builds two levels above it:
// definitions of three addresses, and object entries that point to a definition.
void PutEvtObjAnimTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    // The family: its frame table (8 frames), animation table and tiles; the
    // frames and animation headers behind them stay where they are.
    const std::pair<uint32_t, uint32_t> parts[3] = {
        {EVT_ANIM_GFX_ADDR, 4 * 8}, {EVT_ANIM_TABLE_ADDR, 4 * EVT_ANIM_COUNT}, {EVT_ANIM_TILES_ADDR, 4 * 32}};
    uint32_t moved[3];
    for (uint32_t p = 0; p < 3; p++) {
        moved[p] = space.Take(cart, parts[p].second);
        for (uint32_t b = 0; b < parts[p].second; b += 4) {
            cart.Put32(moved[p] + b, cart.Get32(parts[p].first + b));
            // The old tables cleared (the tiles stay: their first word ends a run of addresses before them).
            if (p < 2) cart.Put32(parts[p].first + b, 0);
        }
    }
    const uint32_t defs = space.Take(cart, EVT_ANIM_DEF_COUNT * sizeof(EvtAnimDef));
    // Every definition gets the same three addresses, so the definitions differ only in where they
    // lie.
    for (uint32_t d = 0; d < EVT_ANIM_DEF_COUNT; d++)
        for (uint32_t p = 0; p < 3; p++) cart.Put32(defs + 12 * d + 4 * p, moved[p]);
    for (uint32_t i = 0; i < EVT_OBJ_ANIM_COUNT; i++) {
        // Entries go through the definitions in turn and start over after the last. Animation
        // number and flags come from the data layer.
        cart.Put32(at + 8 * i, defs + 12 * (i % EVT_ANIM_DEF_COUNT));
        cart.Put16(at + 8 * i + 4, gEvtObjAnims[i].animId);
        cart.Put16(at + 8 * i + 6, gEvtObjAnims[i].flags);
    }
}

// Builds one list of 20-byte face records per portrait. All records share the same tiles, palette,
// frame table and animation table; only the animation count and flags differ between expressions.
void PutMsgFaceTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    // Copies a block and clears the source only when asked: the tiles and palette also stay at
    // their old place, while the two small tables are left only in the new one.
    auto move = [&](uint32_t from, uint32_t size, bool clear) {
        const uint32_t to = space.Take(cart, size);
        for (uint32_t b = 0; b < size; b += 4) {
            cart.Put32(to + b, cart.Get32(from + b));
            if (clear) cart.Put32(from + b, 0);
        }
        return to;
    };
    const uint32_t tiles = move(EVT_PORTRAIT_TILES_ADDR, MSG_FACE_TILES_SIZE, false);
    const uint32_t palette = move(EVT_PORTRAIT_PALETTE_ADDR, 32, false);
    const uint32_t gfx = move(EVT_PORTRAIT_GFX_ADDR, 4, true), anims = move(EVT_PORTRAIT_ANIMS_ADDR, 8, true);
    for (uint32_t p = 0; p < MSG_FACE_PORTRAIT_COUNT; p++) {
        const uint32_t count = gMsgFaceExpressionCounts[p];
        // The list has exactly this many records and nothing in the cartridge marks its end, so a
        // reader needs the count from the data layer.
        const uint32_t list = space.Take(cart, 20 * count);
        for (uint32_t e = 0; e < count; e++) {
            const MsgFaceAnim& face = gMsgFaceAnims[p][e];
            const uint32_t r = list + 20 * e;
            cart.Put32(r, tiles);
            cart.Put32(r + 4, palette);
            cart.Put32(r + 8, gfx);
            cart.Put32(r + 12, anims);
            cart.Put8(r + 16, face.animCount);
            cart.Put8(r + 17, face.animFlags);
        }
        cart.Put32(at + 4 * p, list);
    }
}

// Moves `size` bytes at `from` to a free place of the cartridge and clears
// the old place, so that only the moved copy is found.
static uint32_t MoveToFreeSpace(SyntheticCart& cart, CartSpace& space, uint32_t from, uint32_t size) {
    const uint32_t to = space.Take(cart, size);
    // Works in whole words, so the size should be a multiple of 4; with another size the bytes up
    // to the next multiple are moved and cleared too. Take rounds up the same way, so the copy
    // fits its block.
    for (uint32_t b = 0; b < size; b += 4) {
        cart.Put32(to + b, cart.Get32(from + b));
        cart.Put32(from + b, 0);
    }
    return to;
}

// Writes the 28-byte world rows and moves the art they lead to. The name tiles are moved once for
// each language, before the rows, because every row points to the same list of five addresses.
void PutWorldselectTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    auto move = [&](uint32_t from, uint32_t size) { return MoveToFreeSpace(cart, space, from, size); };
    const uint32_t names = space.Take(cart, 20);
    for (uint32_t lang = 0; lang < 5; lang++)
        cart.Put32(names + 4 * lang, move(WORLDSELECT_NAME_TILES(lang), 24576 + 1728));
    for (uint32_t row = 0; row < WORLDSELECT_WORLD_COUNT; row++) {
        const WorldselectWorldDef& d = WorldselectWorldDefOf(row);
        const uint32_t r = at + 28 * row;
        cart.Put16(r, d.worldBit);
        cart.Put16(r + 2, uint16_t(d.world));
        cart.Put16(r + 4, uint16_t(d.eventId));
        cart.Put16(r + 6, uint16_t(d.dorranEventId));
        cart.Put32(r + 8, move(WORLDSELECT_WORLD_PALETTE(row), 32));
        cart.Put32(r + 12, move(WORLDSELECT_WORLD_TILES(row), WORLDSELECT_WORLD_TILES_SIZE));
        // The frame is not moved: the row keeps its address, so of a world's art only the palette
        // and tiles change place.
        cart.Put32(r + 16, WORLDSELECT_WORLD_FRAME(row));
        cart.Put32(r + 20, names);
        cart.Put32(r + 24, d.nameTilesOffset);
    }
}

// Writes the journal tree: each row leads to its map, its names and its lists of children and
// flags. Parent and child links are copied as numbers, so rows must keep the data layer's order.
void PutPipwickEntryTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    auto list16 = [&](const u16* values, s16 count) -> uint32_t {
        // A missing list becomes a zero pointer and takes no space.
        if (!values) return 0;
        const uint32_t to = space.Take(cart, 2 * uint32_t(count));
        for (s16 i = 0; i < count; i++) cart.Put16(to + 2 * uint32_t(i), values[i]);
        return to;
    };
    uint32_t names[PIPWICK_ENTRY_COUNT] = {};
    for (uint32_t e = 0; e < PIPWICK_ENTRY_COUNT; e++) {
        const PipwickEntry& d = sPipwickEntries[e];
        const uint32_t row = at + 24 * e;
        // A map is 32 x 32 halfwords, 2048 bytes. Its old place is cleared word by word as it is
        // copied.
        const uint32_t map = space.Take(cart, 2048);
        for (uint32_t b = 0; b < 2048; b += 4) {
            cart.Put32(map + b, cart.Get32(d.map + b));
            cart.Put32(d.map + b, 0);
        }
        // Entries that share a name list in the data layer share it in the cartridge as well. The
        // search compares list addresses, not the strings, and ends at the first match.
        for (uint32_t k = 0; k < e && !names[e]; k++)
            if (sPipwickEntries[k].names == d.names) names[e] = names[k];
        if (!names[e]) {
            names[e] = space.Take(cart, 4 * uint32_t(d.count));
            for (s16 i = 0; i < d.count; i++) {
                // A name is five pointers, one for each language, and each string has its own
                // block, even where two languages have the same text.
                const uint32_t text = space.Take(cart, 20);
                for (uint32_t l = 0; l < 5; l++) {
                    const char* s = d.names[i]->strings[l];
                    const uint32_t str = space.Take(cart, uint32_t(strlen(s) + 1));
                    cart.PutBytes(str, s, strlen(s) + 1);
                    cart.Put32(text + 4 * l, str);
                }
                cart.Put32(names[e] + 4 * uint32_t(i), text);
            }
        }
        cart.Put32(row, map);
        cart.Put32(row + 4, names[e]);
        cart.Put16(row + 8, uint16_t(d.count));
        cart.Put16(row + 10, uint16_t(d.parent));
        cart.Put32(row + 12, list16(d.children, d.count));
        cart.Put32(row + 16, list16(d.flags, d.count));
        cart.Put32(row + 20, uint32_t(d.detail));
    }
}

// Writes an event's tracks, camera, script, sound cues and effects as lists and then a 48-byte
// record that points to them. The lists carry no count in the cartridge: a flag on the last entry
// ends them, so that entry must always be copied.
void PutEventSequenceTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    // Maps a data layer list to its cartridge address. It lives through the whole loop, so lists
    // are shared between events and not only within one.
    std::map<const void*, uint32_t> written;
    // A list the data layer shares is written once; `put` writes entry i at to + i * size.
    auto list = [&](const void* from, uint32_t count, uint32_t size, auto put) -> uint32_t {
        // A missing list gives a zero pointer and is not remembered.
        if (!from) return 0;
        if (auto it = written.find(from); it != written.end()) return it->second;
        const uint32_t to = space.Take(cart, count * size);
        for (uint32_t i = 0; i < count; i++) put(to + i * size, i);
        return written[from] = to;
    };
    // Counts the entries up to and including the one with the end flag: if the third carries it,
    // the result is 3. The list must exist and must have such an entry, or the loop would run on
    // past it.
    auto length = [](auto* entries, uint32_t end) {
        uint32_t n = 0;
        while (!(entries[n].flags & end)) n++;
        return n + 1;
    };
    for (uint32_t id = 0; id < EVENT_COUNT; id++) {
        const EventSequenceDef& d = *gEventSequenceDefs[id];
        uint32_t tracks = 0;
        // An event without characters keeps a zero track pointer.
        if (d.charaCount) {
            tracks = space.Take(cart, 8 * d.charaCount);
            for (uint32_t t = 0; t < d.charaCount; t++) {
                const EventCharaKeyframe* keys = d.charaTracks[t].keyframes;
                // Tracks with the same keyframes end up with one shared list; the character number
                // is kept in the track record, outside the list.
                const uint32_t keysAt = list(keys, length(keys, CHARA_KEYFRAME_FLAG_END), 36,
                                             [&](uint32_t to, uint32_t i) {
                                                 const EventCharaKeyframe& k = keys[i];
                                                 cart.Put32(to, k.anim);
                                                 cart.Put16(to + 4, k.frame);
                                                 cart.Put32(to + 8, uint32_t(k.x));
                                                 cart.Put32(to + 12, uint32_t(k.y));
                                                 cart.Put32(to + 16, uint32_t(k.z));
                                                 cart.Put16(to + 20, k.motionArg);
                                                 cart.Put32(to + 24, k.flags);
                                             });
                cart.Put32(tracks + 8 * t, keysAt);
                cart.Put8(tracks + 8 * t + 4, d.charaTracks[t].chara);
            }
        }
        const EventCameraKeyframe* cam = d.keyframes;
        // The camera list is measured without a null test, so every event must have one; script,
        // cues and effects may be missing.
        const uint32_t camera = list(cam, length(cam, CAMERA_KEYFRAME_FLAG_END), 32, [&](uint32_t to, uint32_t i) {
            const uint32_t words[4] = {uint32_t(cam[i].frame), uint32_t(cam[i].x), uint32_t(cam[i].y),
                                       uint32_t(cam[i].yOffset)};
            for (uint32_t w = 0; w < 4; w++) cart.Put32(to + 4 * w, words[w]);
            cart.Put8(to + 16, cam[i].target);
            cart.Put32(to + 20, cam[i].flags);
            cart.Put16(to + 24, cam[i].duration);
        });
        const MessageScriptEntry* sc = d.script;
        // The length is asked only when there is a script, because measuring follows the pointer
        // at once.
        const uint32_t script = list(sc, sc ? length(sc, MSG_SCRIPT_FLAG_END) : 0, 24, [&](uint32_t to, uint32_t i) {
            cart.Put32(to, sc[i].portraitId);
            cart.Put32(to + 4, sc[i].expressionId);
            cart.Put32(to + 8, sc[i].positionIndex);
            cart.Put8(to + 12, sc[i].charDelay);
            cart.Put32(to + 16, sc[i].text);
            cart.Put16(to + 20, sc[i].flags);
            cart.Put16(to + 22, sc[i].frame);
        });
        const EvSoundCue* cu = d.soundCues;
        const uint32_t cues = list(cu, cu ? length(cu, EV_SOUND_FLAG_END) : 0, 8, [&](uint32_t to, uint32_t i) {
            cart.Put16(to, cu[i].song);
            cart.Put16(to + 2, cu[i].frame);
            cart.Put16(to + 4, cu[i].flags);
        });
        const EventBgEffectEntry* ef = d.bgEffects;
        const uint32_t effects = list(ef, ef ? length(ef, EVENT_BG_EFFECT_FLAG_END) : 0, 16,
                                      [&](uint32_t to, uint32_t i) {
                                          cart.Put16(to, ef[i].frame);
                                          cart.Put16(to + 2, ef[i].effect);
                                          cart.Put32(to + 4, uint32_t(ef[i].x));
                                          cart.Put32(to + 8, uint32_t(ef[i].y));
                                          cart.Put16(to + 12, ef[i].flags);
                                      });
        // The fields have gaps between them, such as byte 1 to 3 after the character count, and
        // these stay zero from the free space.
        const uint32_t rec = space.Take(cart, 48);
        cart.Put8(rec, d.charaCount);
        const uint32_t pointers[5] = {tracks, camera, script, cues, effects};
        // Five pointers at bytes 4 to 20, in the order of the array above.
        for (uint32_t p = 0; p < 5; p++) cart.Put32(rec + 4 + 4 * p, pointers[p]);
        cart.Put16(rec + 24, d.endFrame);
        const uint8_t switches[5] = {d.toMap, d.startsBattle, d.toTitle, d.toCopyright, d.toMapFld};
        // One byte for each switch, at 26 to 30.
        for (uint32_t b = 0; b < 5; b++) cart.Put8(rec + 26 + b, switches[b]);
        cart.Put16(rec + 32, d.battleId);
        cart.Put16(rec + 34, d.nextEvent);
        cart.Put16(rec + 36, d.startDelay);
        cart.Put16(rec + 40, d.exitCode);
        cart.Put8(rec + 42, d.advancesStory);
        cart.Put8(rec + 43, d.world);
        cart.Put8(rec + 44, d.brambleLevel);
        cart.Put32(at + 4 * id, rec);
    }
}

// Moves each effect's map, tiles and palette, and writes its frame list and a 24-byte record. The
// last entry of the table is left empty, so the loop stops one short.
void PutEventBgEffectTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    auto move = [&](uint32_t from, uint32_t size) { return MoveToFreeSpace(cart, space, from, size); };
    for (uint32_t e = 0; e + 1 < EVENT_BG_EFFECT_COUNT; e++) {
        const EventBgEffectDef& d = *gEventBgEffectDefs[e];
        // A frame shows tilesSize bytes from its own offset, so the block to move ends where the
        // furthest frame ends. With a size of 0x400 and offsets 0, 0x400 and 0x800, 0xC00 bytes
        // are moved. Without frames the plain size is enough.
        uint32_t tilesEnd = d.tilesSize;
        for (uint32_t f = 0; d.frames && f < d.frameCount; f++)
            tilesEnd = std::max<uint32_t>(tilesEnd, d.frames[f].tilesOffset + d.tilesSize);
        uint32_t frames = 0;
        if (d.frames) {
            frames = space.Take(cart, 4 * d.frameCount);
            for (uint32_t f = 0; f < d.frameCount; f++) {
                cart.Put16(frames + 4 * f, d.frames[f].duration);
                cart.Put16(frames + 4 * f + 2, d.frames[f].tilesOffset);
            }
        }
        const uint32_t rec = space.Take(cart, 24);
        cart.Put32(rec, move(d.maps, 2048));
        // Rounded up to whole words, which is how MoveToFreeSpace copies.
        cart.Put32(rec + 4, move(d.tiles, (tilesEnd + 3) & ~3u));
        cart.Put32(rec + 8, move(d.palette, 32));
        cart.Put16(rec + 12, d.tilesSize);
        cart.Put16(rec + 14, d.paletteSize);
        cart.Put32(rec + 16, frames);
        cart.Put8(rec + 20, d.frameCount);
        cart.Put8(rec + 21, uint8_t(d.loopFrame));
        cart.Put32(at + 4 * e, rec);
    }
    // An effect id with no definition behind it; ReadFoundTable skips such a null result.
    cart.Put32(at + 4 * (EVENT_BG_EFFECT_COUNT - 1), 0);
}

// Writes a 40-byte row for each gimmick kind. The common frame and animation tables are copied,
// not moved, so their old places still hold the same data.
void PutMapGmkKindTable(SyntheticCart& cart, uint32_t at, CartSpace& space) {
    auto copy = [&](uint32_t from, uint32_t size) {
        const uint32_t to = space.Take(cart, size);
        for (uint32_t b = 0; b < size; b += 4) cart.Put32(to + b, cart.Get32(from + b));
        return to;
    };
    const uint32_t frames = copy(MAP_GMK_FRAMES, 0x100), anims = copy(MAP_GMK_ANIMS, 0x100);
    std::vector<const TaskDesc*> tasks;
    for (uint32_t k = 0; k < MAP_GMK_KIND_COUNT; k++) {
        const MapGmkDef& d = gMapGmkDefs[k];
        // Numbers the tasks in the order they first appear, and kinds with the same task get the
        // same number.
        const size_t task = std::find(tasks.begin(), tasks.end(), d.desc) - tasks.begin();
        if (task == tasks.size()) tasks.push_back(d.desc);
        const uint32_t row = at + 40 * k;
        cart.Put32(row, d.palette);
        cart.Put32(row + 4, d.tiles);
        cart.Put16(row + 8, d.tilesSize);
        // Only kinds that use the common tables are pointed at the copies; a kind with its own
        // keeps its address.
        cart.Put32(row + 12, d.gfxTable == MAP_GMK_FRAMES ? frames : d.gfxTable);
        cart.Put32(row + 16, d.anims == MAP_GMK_ANIMS ? anims : d.anims);
        cart.Put8(row + 20, d.ownTiles);
        cart.Put8(row + 21, d.spotFinder);
        const uint16_t halves[6] = {
            uint16_t(d.offsetX), uint16_t(d.offsetY), uint16_t(d.offsetZ), d.radius, d.height, d.hitSong};
        for (uint32_t h = 0; h < 6; h++) cart.Put16(row + 22 + 2 * h, halves[h]);
        // A made-up routine address for each distinct task, 0x40 apart: the third task gets
        // 0x08061080. Kinds can thus be matched to tasks by comparing addresses, without any code
        // being there.
        cart.Put32(row + 36, 0x08061000u + 0x40u * uint32_t(task));
    }
}

// Gives the text a row has in the cartridge for one language. Most rows are the English string
// with a language mark in front, so that a text read in the wrong language shows: language 1 gives
// "FR " and then the English.
std::string RomTextInCart(uint32_t row, uint32_t language) {
    const std::string english = gRomTextRows[row]->strings[0];
    if (!language) return english;
    if (row == ROM_TEXT_LINK_FAILURE) return kLinkFailureTexts[language];
    // Comes after the English return, so only the other languages have an empty text here.
    if (row == ROM_TEXT_TRADE_IN_REFUSAL) return "";
    static const char* const kMarks[5] = {"", "FR ", "DE ", "IT ", "ES "};
    return kMarks[language] + english;
}

// Writes five separate strings and their pointers, 20 bytes at the given address. An empty text
// still gets a block with its closing zero, so no pointer is zero.
void PutRomText(SyntheticCart& cart, uint32_t row, uint32_t at, CartSpace& space) {
    for (uint32_t l = 0; l < 5; l++) {
        const std::string s = RomTextInCart(row, l);
        const uint32_t text = space.Take(cart, uint32_t(s.size() + 1));
        cart.PutBytes(text, s.c_str(), s.size() + 1);
        cart.Put32(at + 4 * l, text);
    }
}

// Places every table and returns where each one went. Room for a table is taken before its writer
// runs, which keeps the records taken inside the writer from landing on it. The seed decides the
// places, so another seed gives another layout.
RomTablesPlaced PutRomTables(SyntheticCart& cart, uint32_t seed) {
    CartSpace space(seed);
    RomTablesPlaced placed;
    placed.cardArt = PutCardTableArt(cart, space);
    placed.cardDefs = space.Take(cart, CARD_DEF_COUNT * sizeof(CardDef));
    PutCardDefTable(cart, placed.cardDefs, placed.cardArt);
    // The largest blocks before the many small ones.
    placed.worldSelect = space.Take(cart, kWorldselectTableBytes);
    PutWorldselectTable(cart, placed.worldSelect, space);
    placed.cardMessages = space.Take(cart, kCardMessageTableBytes);
    PutCardMessageTable(cart, placed.cardMessages, space);
    placed.eventBackgrounds = space.Take(cart, kEventBackgroundTableBytes);
    PutEventBackgroundTable(cart, placed.eventBackgrounds, space);
    placed.attacks = space.Take(cart, kAttackTableBytes);
    PutAttackTable(cart, placed.attacks);
    placed.staffRollLines = space.Take(cart, kStaffRollLineTableBytes);
    PutStaffRollLineTable(cart, placed.staffRollLines, space);
    placed.enemyCardLists = space.Take(cart, kEnemyCardListTableBytes);
    PutEnemyCardListTable(cart, placed.enemyCardLists, space);
    placed.formations = space.Take(cart, kBtlFormTableBytes);
    PutBtlFormTable(cart, placed.formations, space);
    placed.worldRooms = space.Take(cart, kMapRoomDefTableBytes);
    PutMapRoomDefTable(cart, placed.worldRooms, space);
    // The only writer that takes the room itself and reports it, because there is no table in
    // front of its records.
    placed.enemyDefs = PutEmyDefTable(cart, space);
    placed.fieldPlayer = space.Take(cart, kFldPlayerTableBytes);
    PutFldPlayerTable(cart, placed.fieldPlayer, space, false);
    placed.fieldPlayer2 = space.Take(cart, kFldPlayerTableBytes);
    PutFldPlayerTable(cart, placed.fieldPlayer2, space, true);
    placed.eventObjAnims = space.Take(cart, kEvtObjAnimTableBytes);
    PutEvtObjAnimTable(cart, placed.eventObjAnims, space);
    placed.portraits = space.Take(cart, kMsgFaceTableBytes);
    PutMsgFaceTable(cart, placed.portraits, space);
    placed.journalTree = space.Take(cart, kPipwickEntryTableBytes);
    PutPipwickEntryTable(cart, placed.journalTree, space);
    placed.gimmickKinds = space.Take(cart, kMapGmkKindTableBytes);
    PutMapGmkKindTable(cart, placed.gimmickKinds, space);
    placed.eventBgEffects = space.Take(cart, kEventBgEffectTableBytes);
    PutEventBgEffectTable(cart, placed.eventBgEffects, space);
    placed.eventSequences = space.Take(cart, kEventSequenceTableBytes);
    PutEventSequenceTable(cart, placed.eventSequences, space);
    // Each text row is a small table of its own, with its own random place.
    for (uint32_t row = 0; row < ROM_TEXT_COUNT; row++) {
        placed.texts[row] = space.Take(cart, kRomTextBytes);
        PutRomText(cart, row, placed.texts[row], space);
    }
    return placed;
}

// Gives the place of a table by its id, so that a found address can be compared with it. An id
// past the last table gives 0.
uint32_t PlacedTableAddr(const RomTablesPlaced& placed, uint32_t id) {
    // The order must follow the table ids. The array has exactly one slot for each id before the
    // texts, but the compiler does not notice two addresses of the same type being swapped.
    const uint32_t tables[ROM_TABLE_TEXT_FIRST] = {
        placed.cardDefs,       placed.cardMessages,   placed.eventBackgrounds, placed.attacks,
        placed.staffRollLines, placed.enemyCardLists, placed.formations,       placed.worldRooms,
        placed.enemyDefs,      placed.fieldPlayer,    placed.fieldPlayer2,     placed.eventObjAnims,
        placed.portraits,      placed.worldSelect,    placed.journalTree,      placed.eventSequences,
        placed.eventBgEffects, placed.gimmickKinds};
    if (id < ROM_TABLE_TEXT_FIRST) return tables[id];
    return id < ROM_TABLE_COUNT ? placed.texts[id - ROM_TABLE_TEXT_FIRST] : 0;
}

// Returns false when the address is refused as this table. Otherwise it puts the address in force,
// reads eight rows chosen from `pick` and returns true; wrong contents are reported through
// `fault`, not through the result.
bool ReadFoundTable(uint32_t id, uint32_t addr, uint32_t pick, void (*fault)(const char* what)) {
    const RomTableShape& shape = RomTableShapeOf(RomTableId(id));
    char why[128];
    // Not every shape has a load step, and it runs only once the address is accepted. The reason
    // written to the buffer is dropped, since a refusal is an ordinary answer here.
    if (!RomTableAccept(shape, addr, why, sizeof why) || (shape.load && !shape.load(addr, why, sizeof why)))
        return false;
    // From here on the accessors below read this table from the cartridge.
    gRomTableAddr[id] = addr;
    for (uint32_t i = 0; i < 8; i++, pick = pick * 1103515245u + 12345u) {
        // The low bits of such a generator repeat after a few steps, so the lowest eight are
        // dropped before the remainder is taken.
        const uint32_t r = pick >> 8;
        switch (RomTableId(id)) {
            case ROM_TABLE_CARD_DEFS: {
                const CardDef* def = GetCardDef(uint16_t(r % CARD_DEF_COUNT));
                GetCardCpCost(uint16_t(r));
                // The reads in this switch go through volatile so that the compiler keeps them
                // although the value is unused. A pointer to nowhere then fails here instead of
                // going unnoticed.
                if (def->name) (void)*GBA_PTR(const volatile uint8_t, def->name);
                // Byte 511 is the last of a 32 x 32 picture, so this tests that the whole of it
                // can be reached.
                if (def->tiles2) (void)GBA_PTR(const volatile uint8_t, def->tiles2)[511];
                break;
            }
            case ROM_TABLE_CARD_MESSAGES:
                if (const uint8_t* text = GetCardMessageText(GetCardMessageDef(uint16_t(r % CARD_MSG_COUNT))))
                    (void)*reinterpret_cast<const volatile uint8_t*>(text);
                break;
            case ROM_TABLE_ENEMY_CARD_LISTS: {
                const uint16_t kind = uint16_t(r % ENEMY_KIND_CARD_LISTS);
                // Looks at the last id of the list, which is the one that goes wrong if the list
                // is shorter than the count says.
                if (const s32* ids = EnemyCardIdsOf(kind))
                    if (!GetCardDef(uint16_t(ids[gEnemyCardCounts[kind] - 1])))
                        fault("an enemy card past the catalogue");
                break;
            }
            case ROM_TABLE_STAFF_ROLL_LINES:
                // The closing row gives 0 and is skipped.
                if (const uint32_t line = StaffRollLineAddr(r % STAFF_ROLL_LINE_COUNT))
                    (void)*GBA_PTR(const volatile uint8_t, line);
                break;
            case ROM_TABLE_ATTACKS: {
                // The null entry is allowed, because an attack may have no hit effect. Any other
                // value must be one of the eight functions, which shows that the routine address
                // in the row was translated.
                BtlHitEffectFunc* const ours[] = {
                    nullptr,          BgFxStartDorranHit,   BgFxStartKeldanHit,  BgFxStartFriendHit, BgFxStartEnemyHit,
                    BgFxStartFireHit, BgFxStartBlizzardHit, BgFxStartThunderHit, BgFxStartFlashHit};
                BtlHitEffectFunc* effect = GetBattleAttackDef(s32(r % BATTLE_ATTACK_COUNT))->hitEffect;
                if (std::find(std::begin(ours), std::end(ours), effect) == std::end(ours))
                    fault("a hit effect that is none of our routines");
                break;
            }
            case ROM_TABLE_EVENT_BACKGROUNDS:
                if (const EventBackgroundDef* bg = GetEventBackground(r % EVENT_COUNT)) {
                    if (bg->maps) (void)*reinterpret_cast<const volatile uint32_t*>(bg->maps.get());
                    if (bg->mapObjects) (void)*reinterpret_cast<const volatile uint8_t*>(bg->mapObjects.get());
                }
                break;
            case ROM_TABLE_FORMATIONS: {
                const BtlFormList* list = GetBtlFormList(r % BTL_FORM_LIST_COUNT);
                if (!list) fault("a formation list missing");
                // The list is tested again because `fault` may return, and the loop must not
                // follow a null list.
                for (int16_t e = 0; list && e < list->count; e++)
                    for (int16_t k = 0; k < list->entries[e]->count; k++)
                        if (list->entries[e]->steps[k].id >= ENEMY_KIND_COUNT) fault("a formation of no enemy kind");
                break;
            }
            case ROM_TABLE_WORLD_ROOMS: {
                const uint32_t def = MapRoomDefAddr(uint8_t(r % MAP_WORLD_COUNT));
                // The address is checked with its size and alignment before the record is read
                // through it.
                if (!IsRomAddress(def, sizeof(MapRoomDef), 4)) fault("a room definition outside the cartridge");
                const MapRoomDef* room = GBA_PTR(const MapRoomDef, def);
                (void)*GBA_PTR(const volatile uint8_t, room->map);
                (void)GBA_PTR(const volatile uint8_t, room->palette)[room->paletteSize - 1];
                break;
            }
            case ROM_TABLE_ENEMY_DEFS: {
                // Starts from the data layer's definition and asks for its counterpart in the
                // cartridge, since these records are not reached by an index.
                const EmyDef* def = EmyDefInCartridge(gEmyDefs[r % EMY_DEF_COUNT]);
                for (uint32_t k = 0; k < 3; k++) {
                    const AnimDef& a = def->animDef[k];
                    const uint32_t gfx = uint32_t(reinterpret_cast<uintptr_t>(a.gfxTable));
                    const uint32_t tiles = uint32_t(reinterpret_cast<uintptr_t>(a.tiles));
                    // The frame table must be on a word boundary, while the tiles only need room
                    // for one tile of 32 bytes.
                    if (!IsRomAddress(gfx, 4, 4) || !IsRomAddress(tiles, 32))
                        fault("an enemy animation outside the cartridge");
                    (void)*GBA_PTR(const volatile uint32_t, gfx);
                }
                break;
            }
            case ROM_TABLE_FIELD_PLAYER:
            case ROM_TABLE_FIELD_PLAYER_2: {
                const auto rows = FldPlayerAnimRows(id == ROM_TABLE_FIELD_PLAYER ? &gFldKeldanDef : &gFldDorranDef);
                // Row and column use different bits of the same number, so that they do not move
                // in step.
                const FldAnimRef& cell = rows[r % FLD_ANIM_ACTIONS][(r >> 4) % FLD_ANIM_COLUMNS];
                if (!IsRomAddress(cell.frames, 4, 4) || !IsRomAddress(cell.anims, 4, 4) ||
                    !IsRomAddress(cell.tiles, 32))
                    fault("a field player family outside the cartridge");
                (void)*GBA_PTR(const volatile uint32_t, cell.anims);
                break;
            }
            case ROM_TABLE_EVENT_OBJ_ANIMS: {
                const EvtObjAnim* entry = GetEvtObjAnim(r % EVT_OBJ_ANIM_COUNT);
                const EvtAnimDef* def = entry ? entry->animDef : nullptr;
                // A missing entry and a bad address are reported alike, and only a good definition
                // is read further.
                if (!def || !IsRomAddress(def->gfxTable, 4, 4) || !IsRomAddress(def->tiles, 32))
                    fault("an event animation outside the cartridge");
                else
                    (void)*GBA_PTR(const volatile uint32_t, def->anims);
                break;
            }
            case ROM_TABLE_PORTRAITS:
                // The expression number is drawn without regard to how many this portrait has, so
                // a null face is passed over and not reported.
                if (const MsgFaceAnim* face = MsgFaceExpression(r % MSG_FACE_PORTRAIT_COUNT, (r >> 8) % 4)) {
                    if (!IsRomAddress(face->tiles, MSG_FACE_TILES_SIZE) || !IsRomAddress(face->anims, 4, 4))
                        fault("a portrait outside the cartridge");
                    (void)GBA_PTR(const volatile uint8_t, face->tiles)[MSG_FACE_TILES_SIZE - 1];
                }
                break;
            case ROM_TABLE_WORLD_SELECT: {
                const WorldselectArt art = WorldselectWorldArt(r % WORLDSELECT_WORLD_COUNT);
                const uint32_t names = WorldselectNameTiles((r >> 8) % 5);
                // The sizes are those moved by PutWorldselectTable, so a block cut off by the end
                // of the cartridge is noticed.
                if (!IsRomAddress(art.tiles, WORLDSELECT_WORLD_TILES_SIZE) || !IsRomAddress(art.palette, 32) ||
                    !IsRomAddress(names, 24576 + 1728))
                    fault("world select art outside the cartridge");
                (void)GBA_PTR(const volatile uint8_t, art.tiles)[WORLDSELECT_WORLD_TILES_SIZE - 1];
                break;
            }
            case ROM_TABLE_JOURNAL_TREE: {
                const PipwickEntry& e = PipwickEntryOf(r % PIPWICK_ENTRY_COUNT);
                if (!IsRomAddress(e.map, 2048)) fault("a journal map outside the cartridge");
                // Name and language come from higher bits than the entry. The count must not be
                // zero, as it is the divisor.
                const LocalizedText* name = e.names[(r >> 8) % uint32_t(e.count)];
                const char* text = name->strings[(r >> 16) % 5];
                if (!IsRomAddress(uint32_t(reinterpret_cast<uintptr_t>(text))))
                    fault("a journal name outside the cartridge");
                (void)*reinterpret_cast<const volatile char*>(text);
                break;
            }
            case ROM_TABLE_EVENT_SEQUENCES: {
                const EventSequenceDef* seq = EventSequenceAt(r % EVENT_COUNT);
                if (!seq) {
                    // Every event has a sequence, unlike the backgrounds, so null is an error
                    // here.
                    fault("an event without a sequence");
                    break;
                }
                for (uint32_t t = 0; t < seq->charaCount; t++)
                    for (const EventCharaKeyframe* k = seq->charaTracks[t].keyframes;; k++) {
                        // PutEventSequenceTable writes no routine into a keyframe, so both must
                        // read as null. The end flag is tested afterwards, so the last keyframe is
                        // checked as well.
                        if (k->update || k->callback) fault("a keyframe naming a routine");
                        if (k->flags & CHARA_KEYFRAME_FLAG_END) break;
                    }
                // A missing script skips the loop. Otherwise it reads on to the entry with the end
                // flag, which must have survived in the cartridge.
                for (const MessageScriptEntry* e = seq->script; e; e++) {
                    (void)*reinterpret_cast<const volatile uint32_t*>(&e->text);
                    if (e->flags & MSG_SCRIPT_FLAG_END) break;
                }
                break;
            }
            case ROM_TABLE_EVENT_BG_EFFECTS:
                if (const EventBgEffectDef* d = EventBgEffectDefOf(r % EVENT_BG_EFFECT_COUNT)) {
                    (void)GBA_PTR(const volatile uint8_t, d->maps)[2047];
                    (void)GBA_PTR(const volatile uint8_t, d->palette)[31];
                    // Reads the last tile byte of each frame, the furthest that
                    // PutEventBgEffectTable has to move.
                    for (uint32_t f = 0; d->frames && f < d->frameCount; f++)
                        (void)GBA_PTR(const volatile uint8_t, d->tiles)[d->frames[f].tilesOffset + d->tilesSize - 1];
                }
                break;
            case ROM_TABLE_GIMMICK_KINDS: {
                const MapGmkDef* def = MapGmkKindDef(r % MAP_GMK_KIND_COUNT);
                // The row holds only a routine address, so this checks that it was matched to the
                // same task the data layer gives the kind.
                if (!def || def->desc != gMapGmkDefs[r % MAP_GMK_KIND_COUNT].desc)
                    fault("a gimmick kind run by another task");
                if (def) (void)GBA_PTR(const volatile uint8_t, def->tiles)[def->tilesSize - 1];
                break;
            }
            case ROM_TABLE_COUNT: break;
            // All ids not named above are texts, one table for each row, and the language is drawn
            // at random.
            default: {
                const char* text = CartridgeText(*gRomTextRows[id - ROM_TABLE_TEXT_FIRST]).strings[r % 5];
                if (!IsRomAddress(uint32_t(reinterpret_cast<uintptr_t>(text)))) fault("a text outside the cartridge");
                (void)*reinterpret_cast<const volatile char*>(text);
                break;
            }
        }
    }
    // Takes the table out of force again, so that the address does not reach later reads.
    gRomTableAddr[id] = 0;
    return true;
}
