/*
 * Tests the save code against GBA save memory held in the process. A record is stored as two
 * copies, each a block with a signature, a checksum and a payload; loading takes the first valid
 * copy and falls back to the second. ValidBlock builds a payload from the current globals and Seal
 * signs it, while Put and Get move blocks to and from GBA addresses, so tests can plant damaged
 * copies and compare the bytes left behind. The globals are both the source of a block and the
 * target of a load, so blocks must be built before a load changes them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "card/card_def.h"
#include "gamestate_fixture.h"
#include "lib/agb_sram.h"
#include "port/config.h"
#include "port/sram.h"
#include "save.h"
#include "temp_dir.h"

namespace {

using Bytes = std::vector<u8>;

// The four records, with their copies and their operations.
struct RecordKind {
    const char* name;
    // GBA addresses of the two copies, and the bytes in one copy with its block header included.
    u32 copy0, copy1, size;
    // Both operations return a SAVE_STATUS_ value for the record as a whole, not for one copy.
    u8 (*repair)();
    u8 (*load)();
    // Fills the payload only. The caller passes a pointer just past SaveBlockHeader and seals the
    // block afterwards.
    void (*make)(u8* data);
};

// The order matters: tests take kRecords[2] and pair it with direct calls for large file 1. The
// lambdas capture nothing, which lets them convert to the plain function pointers of RecordKind.
const RecordKind kRecords[] = {
    {"header", SaveHeaderCopyAddr(0), SaveHeaderCopyAddr(1), sizeof(SaveHeader), SaveRepairHeader, SaveLoadHeader,
     [](u8* d) { MakeSaveHeaderData(reinterpret_cast<SaveHeaderData*>(d), -1); }},
    {"system", SaveSystemCopyAddr(0), SaveSystemCopyAddr(1), sizeof(SaveBlockLarge), SaveRepairSystem, SaveLoadSystem,
     [](u8* d) { MakeSaveSystem(reinterpret_cast<SaveFileLarge*>(d)); }},
    {"large 1", SaveFileLargeCopyAddr(1, 0), SaveFileLargeCopyAddr(1, 1), sizeof(SaveBlockLarge),
     [] { return SaveRepairFileLarge(1); }, [] { return SaveLoadFileLarge(1); },
     [](u8* d) { MakeSaveFileLarge(reinterpret_cast<SaveFileLarge*>(d)); }},
    {"small 0", SaveFileSmallCopyAddr(0, 0), SaveFileSmallCopyAddr(0, 1), sizeof(SaveBlockSmall),
     [] { return SaveRepairFileSmall(0); }, [] { return SaveLoadFileSmall(0); },
     [](u8* d) { MakeSaveFileSmall(reinterpret_cast<SaveFileSmall*>(d)); }},
};

// Signs a block in place. It must run after the last change to the payload, or the stored checksum
// no longer matches and the block reads as corrupt. The checksum goes into bytes 24 and 25, low
// byte first.
void Seal(Bytes& b) {
    memcpy(b.data(), SAVE_SIGNATURE, SAVE_SIGNATURE_SIZE);
    b[24] = b[25] = 0;
    u16 sum = SaveChecksum(b.data(), u32(b.size()));
    b[24] = u8(sum);
    b[25] = u8(sum >> 8);
}

// A valid block of the record made from the current game state.
Bytes ValidBlock(const RecordKind& r) {
    Bytes b(r.size, 0);
    r.make(b.data() + sizeof(SaveBlockHeader));
    Seal(b);
    return b;
}

// The values also index the images array in RepairAndLoadByImage, so its order must follow this
// one.
enum Image { IMG_ERASED, IMG_VALID, IMG_CORRUPT, IMG_ZERO };

Bytes ImageBlock(const RecordKind& r, Image image) {
    Bytes b = ValidBlock(r);
    switch (image) {
        case IMG_ERASED: return Bytes(r.size, 0xFF);
        // Only the last payload byte changes. The signature stays whole, so the block counts as
        // corrupt and not as blank.
        case IMG_CORRUPT: b[b.size() - 1] ^= 0x5A; return b;
        case IMG_ZERO: return Bytes(r.size, 0);
        case IMG_VALID: return b;
    }
    return b;
}

// Addresses are GBA addresses; GbaMem turns them into host pointers. Neither helper checks bounds.
void Put(u32 addr, const Bytes& b) { memcpy(GbaMem(addr), b.data(), b.size()); }
Bytes Get(u32 addr, u32 size) { return Bytes(GbaMem(addr), GbaMem(addr) + size); }

struct SaveTest : GameStateTest {
    void SetUp() override {
        GameStateTest::SetUp();
        // 0xFF is the erased state, which has no signature, so every record starts out blank.
        memset(SramBase(), 0xFF, SRAM_SIZE);
        SetSramFastFunc();
    }
    void TearDown() override {
        // A test may have pointed VerifySramFast at its own function; setting the library up again
        // keeps that from reaching the next test.
        SetSramFastFunc();
        GameStateTest::TearDown();
    }
};

TEST_F(SaveTest, ChecksumFoldsToAllOnes) {
    // Independent fold of a small odd-sized block.
    Bytes b(29, 0);
    // Bytes 24 and 25 are filled too, and not cleared before the sum is taken. The fold below can
    // only come out right if SaveChecksum leaves its own field out.
    for (size_t i = 0; i < b.size(); i++) b[i] = u8(0xF0 + i * 37);
    u16 sum = SaveChecksum(b.data(), u32(b.size()));
    b[24] = u8(sum);
    b[25] = u8(sum >> 8);
    u32 total = 0;
    // Adds little-endian 16-bit words. With 29 bytes the last pair is bytes 26 and 27, which
    // leaves byte 28 to be added alone as a low byte.
    for (size_t i = 0; i + 1 < b.size(); i += 2) total += b[i] | b[i + 1] << 8;
    total += b[28];  // the odd last byte
    while (total >> 16) total = (total & 0xFFFF) + (total >> 16);
    // The stored value is the complement of the folded sum of the rest, so adding it back gives
    // all ones.
    EXPECT_EQ(total, 0xFFFFu);

    const RecordKind& r = kRecords[2];
    Bytes valid = ValidBlock(r);
    Put(r.copy0, valid);
    EXPECT_EQ(SaveCheckFileLargeSlot(1, 0), SAVE_STATUS_VALID);
    // One flipped bit must be noticed in either checksum byte, in the first payload byte (28), in
    // the middle and in the very last byte.
    for (u32 at : {24u, 25u, 28u, 1000u, r.size - 1}) {
        Bytes b = valid;
        b[at] ^= 1;
        Put(r.copy0, b);
        EXPECT_EQ(SaveCheckFileLargeSlot(1, 0), SAVE_STATUS_CORRUPT) << at;
    }
    Bytes unsigned_ = valid;
    // Damage inside the signature makes the block blank instead of corrupt: without a signature it
    // does not count as a save at all.
    unsigned_[3] ^= 1;
    Put(r.copy0, unsigned_);
    EXPECT_EQ(SaveCheckFileLargeSlot(1, 0), SAVE_STATUS_BLANK);
}

// One valid copy is enough, and repair then overwrites the other. With no valid copy repair writes
// nothing, so both images stay as they were. A corrupt copy 0 beside an erased copy 1 reports
// blank; corrupt is expected here only when both copies are corrupt.
TEST_F(SaveTest, RepairAndLoadByImage) {
    struct Case {
        Image copy0, copy1;
        u8 result;             // of both the repair and the load
        Image after0, after1;  // after the repair
    } cases[] = {
        {IMG_ERASED, IMG_ERASED, SAVE_STATUS_BLANK, IMG_ERASED, IMG_ERASED},
        {IMG_CORRUPT, IMG_VALID, SAVE_STATUS_VALID, IMG_VALID, IMG_VALID},
        {IMG_VALID, IMG_ERASED, SAVE_STATUS_VALID, IMG_VALID, IMG_VALID},
        {IMG_VALID, IMG_CORRUPT, SAVE_STATUS_VALID, IMG_VALID, IMG_VALID},
        {IMG_CORRUPT, IMG_CORRUPT, SAVE_STATUS_CORRUPT, IMG_CORRUPT, IMG_CORRUPT},
        {IMG_CORRUPT, IMG_ERASED, SAVE_STATUS_BLANK, IMG_CORRUPT, IMG_ERASED},
        {IMG_ZERO, IMG_ZERO, SAVE_STATUS_BLANK, IMG_ZERO, IMG_ZERO},
    };
    for (const RecordKind& r : kRecords) {
        // Made once: loading changes the game state the blocks are made from.
        const Bytes images[] = {ImageBlock(r, IMG_ERASED), ImageBlock(r, IMG_VALID), ImageBlock(r, IMG_CORRUPT),
                                ImageBlock(r, IMG_ZERO)};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << r.name << " images " << c.copy0 << "/" << c.copy1);
            memset(SramBase(), 0xFF, SRAM_SIZE);
            Put(r.copy0, images[c.copy0]);
            Put(r.copy1, images[c.copy1]);
            // The load runs first, on the damaged images, so its result cannot come from a copy
            // that repair has already restored.
            EXPECT_EQ(r.load(), c.result);
            EXPECT_EQ(r.repair(), c.result);
            EXPECT_EQ(Get(r.copy0, r.size), images[c.after0]);
            EXPECT_EQ(Get(r.copy1, r.size), images[c.after1]);
        }
    }
}

TEST_F(SaveTest, LoadTakesCopy0FirstAndLeavesTheGameAloneWhenBothFail) {
    const RecordKind& r = kRecords[2];
    // The play time marks which copy was loaded: 111 for copy 0, 222 for copy 1, and 5 for a game
    // state left untouched.
    gGameState.playTime = 111;
    Bytes a = ValidBlock(r);
    gGameState.playTime = 222;
    Bytes b = ValidBlock(r);
    Put(r.copy0, a);
    Put(r.copy1, b);
    gGameState.playTime = 5;
    EXPECT_EQ(SaveLoadFileLarge(1), SAVE_STATUS_VALID);
    EXPECT_EQ(gGameState.playTime, 111u);

    a[100] ^= 1;
    Put(r.copy0, a);
    EXPECT_EQ(SaveLoadFileLarge(1), SAVE_STATUS_VALID);
    EXPECT_EQ(gGameState.playTime, 222u);

    // Copy 0 still holds the damaged block, since loading does not repair it. Damaging copy 1 as
    // well therefore leaves nothing to load.
    b[100] ^= 1;
    Put(r.copy1, b);
    gGameState.playTime = 5;
    EXPECT_EQ(SaveLoadFileLarge(1), SAVE_STATUS_CORRUPT);
    EXPECT_EQ(gGameState.playTime, 5u);
}

TEST_F(SaveTest, WritingLargeFile1RewritesTheHeader) {
    gGameState.flags |= GAME_FLAG_SECOND_FILE;
    gGameState.floor = 3;
    gGameState.world = 7;
    gGameState.playTime = 4242;
    gGameState.progression.level = 12;
    // Gives each entry its own values, for example floor 2, world 3 and play time 102 for entry 2,
    // so a mixed-up or overwritten entry shows.
    for (int i = 0; i < 4; i++) gGameState.fileSummaries[i] = {u8(i), u8(i + 1), u8(i + 2), 0, u32(100 + i)};
    gLanguage = 3;
    SaveWriteFileLarge(1);

    // The addresses are written out to pin the layout independently of SaveFileLargeCopyAddr. They
    // lie 0xF14 = 3860 bytes apart, exactly one block.
    for (u32 addr : {0x0E004D48u, 0x0E005C5Cu}) {
        EXPECT_EQ(memcmp(GbaMem(addr), SAVE_SIGNATURE, SAVE_SIGNATURE_SIZE), 0) << std::hex << addr;
        Bytes block = Get(addr, sizeof(SaveBlockLarge));
        u16 stored = u16(block[24] | block[25] << 8);
        EXPECT_EQ(SaveChecksum(block.data(), u32(block.size())), stored);
        EXPECT_EQ(block[26] | block[27], 0);
    }
    EXPECT_EQ(Get(0x0E004D48u, 3860), Get(0x0E005C5Cu, 3860));
    EXPECT_EQ(SaveCheckFileLargeSlot(1, 0), SAVE_STATUS_VALID);
    // 28 bytes of block header, then the offset in the payload: 28 + 144 = 172, so the floor sits
    // at 0x0E004DF4.
    EXPECT_EQ(*GbaMem(0x0E004D48u + 28 + 144), 3);  // common floor
    EXPECT_EQ(*GbaMem(0x0E004D48u + 28 + 145), 7);  // common world

    // Asserted, because the header fields read below mean nothing if the block is not valid.
    ASSERT_EQ(SaveCheckHeaderSlot(0), SAVE_STATUS_VALID);
    ASSERT_EQ(SaveCheckHeaderSlot(1), SAVE_STATUS_VALID);
    const SaveHeader* h = reinterpret_cast<const SaveHeader*>(GbaMem(SaveHeaderCopyAddr(0)));
    EXPECT_EQ(h->data.language, 3);
    EXPECT_EQ(h->data.files[1].floor, 3);
    EXPECT_EQ(h->data.files[1].world, 7);
    EXPECT_EQ(h->data.files[1].level, 12);
    EXPECT_EQ(h->data.files[1].playTime, 4242u);
    // Entry 1 comes from the game being saved; the other three must be carried over from
    // gGameState.fileSummaries.
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(h->data.files[i].floor, i);
        EXPECT_EQ(h->data.files[i].playTime, u32(100 + i));
    }
    // The summary in memory is updated along with the header: it was 101 before the write.
    EXPECT_EQ(gGameState.fileSummaries[1].playTime, 4242u);
    // Nothing else in save memory changed.
    EXPECT_EQ(*GbaMem(SaveFileLargeCopyAddr(0, 0)), 0xFF);
    EXPECT_EQ(*GbaMem(SaveSystemCopyAddr(0)), 0xFF);
}

TEST_F(SaveTest, HeaderFlags) {
    // The title bit does not simply follow one flag. Keldan's clear alone sets it, but once
    // Dorran's clear is present it appears only in the row that also has GAME_FLAG_DORRAN.
    struct Case {
        u32 gameFlags;
        u16 headerFlags;
    } cases[] = {
        {0, 0},
        {GAME_FLAG_KELDAN_CLEAR, SAVE_HEADER_KELDAN_CLEAR | SAVE_HEADER_DORRAN_TITLE},
        {GAME_FLAG_DORRAN_CLEAR, SAVE_HEADER_DORRAN_CLEAR},
        {GAME_FLAG_DORRAN_CLEAR | GAME_FLAG_DORRAN, SAVE_HEADER_DORRAN_CLEAR | SAVE_HEADER_DORRAN_TITLE},
        {GAME_FLAG_KELDAN_CLEAR | GAME_FLAG_DORRAN_CLEAR, SAVE_HEADER_KELDAN_CLEAR | SAVE_HEADER_DORRAN_CLEAR},
    };
    for (const Case& c : cases) {
        gGameState.flags = c.gameFlags;
        SaveHeaderData data;
        MakeSaveHeaderData(&data, SAVE_SUMMARY_NONE);
        EXPECT_EQ(data.flags, c.headerFlags) << c.gameFlags;
    }
}

TEST_F(SaveTest, LoadingTheHeaderSetsProgressLanguageAndSummaries) {
    // Large file 0 exists; the other three files do not.
    SaveWriteFileLarge(0);
    gGameState.flags = GAME_FLAG_KELDAN_CLEAR;
    gGameState.fileSummaries[0] = {2, 40, 5, 0, 77};  // world 40 is no world
    gGameState.fileSummaries[2] = {1, 1, 1, 0, 1};
    gLanguage = 2;
    // Writes the header again, because the flags, summaries and language changed after the file
    // was saved.
    SaveWriteHeader(SAVE_SUMMARY_NONE);
    SaveHeader* h = reinterpret_cast<SaveHeader*>(GbaMem(SaveHeaderCopyAddr(0)));
    h->data.language = 9;  // no such language
    Bytes block = Get(SaveHeaderCopyAddr(0), sizeof(SaveHeader));
    // The edit to the language broke the checksum. Without a new seal the load would reject the
    // header before it ever looked at the bad value.
    Seal(block);
    Put(SaveHeaderCopyAddr(0), block);
    Put(SaveHeaderCopyAddr(1), block);

    gGameState.flags = GAME_FLAG_DORRAN;
    // Filled with a pattern so that the zero play times expected below must have been written by
    // the load.
    memset(gGameState.fileSummaries, 0xAA, sizeof gGameState.fileSummaries);
    EXPECT_EQ(SaveLoadHeader(), SAVE_STATUS_VALID);
    // GAME_FLAG_DORRAN was set before the load and survives it; the other two bits come from the
    // header.
    EXPECT_EQ(gGameState.flags, u32(GAME_FLAG_DORRAN | GAME_FLAG_KELDAN_CLEAR | GAME_FLAG_DORRAN_TITLE));
    EXPECT_EQ(gLanguage, 0u);
    EXPECT_EQ(gGameState.fileSummaries[0].playTime, 77u);
    EXPECT_EQ(gGameState.fileSummaries[0].world, 13);  // brought into range
    // Entry 2 had a play time of 1 in the header, but a summary without an existing file is
    // cleared.
    for (int i = 1; i < 4; i++) EXPECT_EQ(gGameState.fileSummaries[i].playTime, 0u) << i;
}

TEST_F(SaveTest, LoadingSetsTheStoryBitAndKeepsHeaderProgress) {
    gGameState.flags = GAME_FLAG_DORRAN | GAME_FLAG_KELDAN_CLEAR | GAME_FLAG_BATTLE_NOT_WON;
    SaveWriteFileLarge(0);
    SaveWriteFileSmall(1);
    SaveWriteSystem();
    // Keldan's clear was set when the records were written, yet no load brings it back, while the
    // current Dorran clear stays. Large file 0 also drops GAME_FLAG_DORRAN, which the other two
    // records restore.
    struct Case {
        u8 (*load)();
        u32 expected;
    } cases[] = {
        {[] { return SaveLoadFileLarge(0); }, GAME_FLAG_BATTLE_NOT_WON | GAME_FLAG_DORRAN_CLEAR},
        {[] { return SaveLoadFileSmall(1); }, GAME_FLAG_BATTLE_NOT_WON | GAME_FLAG_DORRAN_CLEAR | GAME_FLAG_DORRAN},
        {SaveLoadSystem, GAME_FLAG_BATTLE_NOT_WON | GAME_FLAG_DORRAN_CLEAR | GAME_FLAG_DORRAN},
    };
    for (const Case& c : cases) {
        gGameState.flags = GAME_FLAG_DORRAN_CLEAR;  // the header's bits as they stand now
        EXPECT_EQ(c.load(), SAVE_STATUS_VALID);
        EXPECT_EQ(gGameState.flags, c.expected);
    }
}

TEST_F(SaveTest, ForcedStates) {
    SaveWriteSystem();
    struct Case {
        u8 state, copy;
    } cases[] = {{1, 0}, {0, 1}, {2, 0}, {2, 1}};
    // Each state is read back through the normal slot check. Copy 0 goes through 1 and then 2,
    // copy 1 through 0 and then 2.
    for (const Case& c : cases) {
        SaveSetSystemState(c.copy, c.state);
        EXPECT_EQ(SaveCheckSystemSlot(c.copy), c.state) << int(c.state);
    }
    SaveClearSystem();
    EXPECT_EQ(SaveCheckSystemSlot(0), SAVE_STATUS_BLANK);
    EXPECT_EQ(SaveCheckSystemSlot(1), SAVE_STATUS_BLANK);
    EXPECT_EQ(Get(SaveSystemCopyAddr(1), sizeof(SaveBlockLarge)), Bytes(sizeof(SaveBlockLarge), 0));
}

// GBA address of the copy whose verification must fail, compared with the start of the block being
// verified.
u32 sFailAt;
// Save memory that does not keep what is written to one copy.
u32 VerifyFailingAt(const u8* src, u8* dest, u32 size) {
    if (GbaAddr(dest) == sFailAt) {
        // Really damages the stored copy, so that a later load finds it corrupt, and returns the
        // mismatch address as the library does. Zero would mean success.
        dest[100] ^= 0xFF;
        return sFailAt + 100;
    }
    return VerifySramFast_Core(src, dest, size);
}

TEST_F(SaveTest, FailedWriteOfCopy0KeepsThePreviousSave) {
    gGameState.playTime = 10;
    SaveWriteFileLarge(0);
    Bytes oldCopy1 = Get(SaveFileLargeCopyAddr(0, 1), sizeof(SaveBlockLarge));
    Bytes oldHeader = Get(SaveHeaderCopyAddr(0), sizeof(SaveHeader));

    gGameState.playTime = 20;
    // Copy 0 is written before copy 1. When it fails, the write must stop there, so that copy 1
    // and the header still describe the save with play time 10.
    sFailAt = SaveFileLargeCopyAddr(0, 0);
    VerifySramFast = VerifyFailingAt;
    SaveWriteFileLarge(0);
    VerifySramFast = VerifySramFast_Core;
    EXPECT_EQ(Get(SaveFileLargeCopyAddr(0, 1), sizeof(SaveBlockLarge)), oldCopy1);
    EXPECT_EQ(Get(SaveHeaderCopyAddr(0), sizeof(SaveHeader)), oldHeader);

    // Neither 10 nor 20, so the value checked below can only come from the load, here from copy 1.
    gGameState.playTime = 0;
    EXPECT_EQ(SaveLoadFileLarge(0), SAVE_STATUS_VALID);
    EXPECT_EQ(gGameState.playTime, 10u);
}

TEST_F(SaveTest, DamagedRecordIsRepairedOnLoad) {
    EmptyCardsAndDecks();
    ObtainCard(5);
    AddCardToDeck(0, 0);
    Bytes block(sizeof(SaveBlockLarge), 0);
    SaveBlockLarge* rec = reinterpret_cast<SaveBlockLarge*>(block.data());
    MakeSaveFileLarge(&rec->data);
    SaveLargeSlice& s = rec->data.large;
    // From here on the values are out of range on purpose. The block is sealed afterwards, so it
    // passes the checksum and the load itself has to correct each field.
    s.activeDeck = 7;
    s.cardCount = 2000;
    s.cards[1] = 0x0ABC;
    // Deck entries are indexes into the card collection. 5000 lies outside it and becomes a hole,
    // leaving deck 0 with its one real card.
    s.decks[0].cards[1] = 5000;
    s.decks[1].cards[0] = 1;  // slot 1 holds no card
    // The stored count is not believed: the only entry points at an emptied slot, so the deck ends
    // up with 0 cards.
    s.decks[1].cardCount = 40;
    // Fills the whole field and leaves no terminating zero; the load must cut the name to 18
    // characters.
    memset(s.decks[2].name, 'Z', DECK_NAME_SIZE);
    rec->data.common.floor = 40;
    rec->data.shared.floor = 40;
    rec->data.common.progression.level = 0;
    Seal(block);
    Put(SaveFileLargeCopyAddr(0, 0), block);

    EXPECT_EQ(SaveLoadFileLarge(0), SAVE_STATUS_VALID);
    EXPECT_EQ(GetActiveDeckIndex(), 0);
    EXPECT_EQ(gCardCount, 999);
    EXPECT_EQ(gCardCollection[1], CARD_ID_EMPTY_SLOT);
    EXPECT_EQ(GetDeck(0)->cards[1], DECK_SLOT_HOLE);
    EXPECT_EQ(GetDeckCardCount(0), 1);
    EXPECT_EQ(GetDeckCardCount(1), 0);
    EXPECT_EQ(strlen(reinterpret_cast<char*>(GetDeckName(2))), 18u);
    EXPECT_EQ(gGameState.floor, 12);
    EXPECT_EQ(gGameState.progression.level, 1);
}

// The game's save memory survives the trip through "tavro.sav".
TEST_F(SaveTest, SaveFileReadsBackIdentical) {
    TempDir dir;
    PortConfigSetDataPath(dir.path.c_str());
    PortConfigReset();
    PortSramLoad();

    SetupKeldanNewGame();
    ObtainCard(450);
    ObtainCard(8 | CARD_FLAG_PREMIUM);
    AddCardToDeck(16, 2);
    RemoveCardFromDeck(&GetDeck(0)->cards[3], 0);  // a hole stays a hole
    // clang-format off
    memcpy(GetDeckName(1), "\x1D" "Z\xE9z", 5);
    // clang-format on
    SetActiveDeckIndex(2);
    AddMapCard(55);
    gGameState.playTime = 3601;
    gGameState.progression.pomkinPoints = 123456;
    SaveWriteFileLarge(0);
    // Brings the file up to date with save memory. The reload below depends on it, because the
    // memory is wiped in between.
    PortSramSyncIfDirty();

    const GameState saved = gGameState;
    u16 cards[CARD_COLLECTION_SIZE];
    memcpy(cards, gCardCollection, sizeof cards);
    Deck decks[DECK_COUNT];
    memcpy(decks, gDecks, sizeof decks);
    u8 mapCards[MAP_CARD_ID_COUNT];
    memcpy(mapCards, gMapCardCounts, sizeof mapCards);
    Bytes image = Get(SRAM_START, SRAM_SIZE);

    ResetGameState();
    ClearMapCardInventory();
    // Clears save memory too, so the image compared next can only have come from the file.
    memset(SramBase(), 0, SRAM_SIZE);
    PortSramLoad();
    EXPECT_EQ(Get(SRAM_START, SRAM_SIZE), image);
    EXPECT_EQ(SaveLoadFileLarge(0), SAVE_STATUS_VALID);

    EXPECT_EQ(memcmp(&gGameState.progression, &saved.progression, sizeof(PlayerProgression)), 0);
    EXPECT_EQ(gGameState.playTime, 3601u);
    EXPECT_EQ(gGameState.hp, saved.hp);
    EXPECT_EQ(memcmp(gGameState.floors, saved.floors, sizeof saved.floors), 0);
    EXPECT_EQ(memcmp(gCardCollection, cards, sizeof cards), 0);
    EXPECT_EQ(memcmp(gDecks, decks, sizeof decks), 0);
    EXPECT_EQ(GetDeck(0)->cards[3], DECK_SLOT_HOLE);
    EXPECT_EQ(memcmp(gMapCardCounts, mapCards, sizeof mapCards), 0);
    EXPECT_EQ(GetActiveDeckIndex(), 2);
    PortConfigReset();
}

}  // namespace
