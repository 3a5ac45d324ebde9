// Save-record blocks in save memory: checksum, verify, write, load, repair,
// clear and the developer modes' forced states.
#include "save.h"

#include <cstring>

#include "game_state_services.h"
#include "lib/agb_sram.h"
#include "port/port.h"
#include "port/sram.h"

// The place of SaveBlockHeader::checksum, right behind the 24 signature bytes. It must stay even,
// because SaveChecksum takes the field out of the sum as one whole halfword.
#define SAVE_CHECKSUM_OFFSET 24

// One block-sized buffer serves every record operation; the operations run
// one after another on the game thread and never hold it across a call that
// uses it again.
alignas(4) static u8 sSaveBuffer[sizeof(SaveBlockLarge)];

// Adds little-endian halfwords; an odd last byte counts as a low byte. The bytes 01 02 03 give
// 0x0201 + 0x03 = 0x0204. The largest record has 1930 halfwords, far too few to overflow 32 bits.
static u32 SumWords(const u8* p, u32 size) {
    u32 sum = 0;
    for (u32 i = 0; i + 1 < size; i += 2) sum += u32(p[i]) | u32(p[i + 1]) << 8;
    if (size & 1) sum += p[size - 1];
    return sum;
}

// Adds the carries back into the low half. The second step is needed because the first can carry
// again: 0x1FFFF becomes 0xFFFF + 1 = 0x10000, and only then 1.
static u16 Fold(u32 sum) {
    sum = (sum & 0xFFFF) + (sum >> 16);
    sum = (sum & 0xFFFF) + (sum >> 16);
    return u16(sum);
}

// The complement of the folded sum of everything except the checksum field itself, so the result
// is the same whether that field is already filled or not. Blocks too short to have the field are
// summed whole.
u16 SaveChecksum(const void* block, u32 size) {
    const u8* p = static_cast<const u8*>(block);
    u32 sum = SumWords(p, size);
    if (size >= SAVE_CHECKSUM_OFFSET + 2) sum -= u32(p[SAVE_CHECKSUM_OFFSET]) | u32(p[SAVE_CHECKSUM_OFFSET + 1]) << 8;
    return u16(~Fold(sum));
}

// A block is valid when its sum, stored checksum included, folds to 0xFFFF: data folding to 0x1234
// stores 0xEDCB, and the two add up to 0xFFFF. The signature is tested first, so memory without
// one reads as blank rather than corrupt. `buf` holds the bytes read whatever the result, and
// LoadRecord builds on that.
u8 SaveVerifyBlock(u32 sram, void* buf, u32 size) {
    memset(buf, 0, size);
    ReadSramFast(GbaMem(sram), static_cast<u8*>(buf), size);
    if (memcmp(buf, SAVE_SIGNATURE, SAVE_SIGNATURE_SIZE) != 0) return SAVE_STATUS_BLANK;
    return Fold(SumWords(static_cast<const u8*>(buf), size)) == 0xFFFF ? SAVE_STATUS_VALID : SAVE_STATUS_CORRUPT;
}

// The signature goes in first because the checksum covers it. The checksum is stored low byte
// first, the order in which SumWords reads it back.
static void SealBlock(u8* buf, u32 size) {
    memcpy(buf, SAVE_SIGNATURE, SAVE_SIGNATURE_SIZE);
    buf[SAVE_CHECKSUM_OFFSET] = buf[SAVE_CHECKSUM_OFFSET + 1] = 0;
    u16 sum = SaveChecksum(buf, size);
    buf[SAVE_CHECKSUM_OFFSET] = u8(sum);
    buf[SAVE_CHECKSUM_OFFSET + 1] = u8(sum >> 8);
}

// Turns the address of the first bad byte, 0 when there is none, into 1 for success and 0 for
// failure.
static u8 WriteCopy(const u8* buf, u32 sram, u32 size) {
    u32 bad = WriteAndVerifySramFast(buf, GbaMem(sram), size);
    if (bad) PortLog("save: write of the record at 0x%08X failed at 0x%08X", unsigned(sram), unsigned(bad));
    return bad == 0;
}

// A record in its two copies.
struct SaveRecord {
    // Copy 0 is written and read first; copy 1 is the fallback.
    u32 copy[SAVE_COPY_COUNT];
    u32 size;
};

static SaveRecord HeaderRecord() { return {{SaveHeaderCopyAddr(0), SaveHeaderCopyAddr(1)}, sizeof(SaveHeader)}; }
static SaveRecord SystemRecord() { return {{SaveSystemCopyAddr(0), SaveSystemCopyAddr(1)}, sizeof(SaveBlockLarge)}; }
// The file number is not checked here; callers go through BadIndex first.
static SaveRecord LargeRecord(u8 f) {
    return {{SaveFileLargeCopyAddr(f, 0), SaveFileLargeCopyAddr(f, 1)}, sizeof(SaveBlockLarge)};
}
static SaveRecord SmallRecord(u8 f) {
    return {{SaveFileSmallCopyAddr(f, 0), SaveFileSmallCopyAddr(f, 1)}, sizeof(SaveBlockSmall)};
}

// True means refuse, and the refusal is already logged. `copy` defaults to 0, so operations on a
// whole file test only the file number.
static bool BadIndex(const char* what, u8 file, u8 copy = 0) {
    if (file < SAVE_FILE_COUNT && copy < SAVE_COPY_COUNT) return false;
    PortLog("save: %s file %u copy %u does not exist", what, unsigned(file), unsigned(copy));
    return true;
}

// Writes the sealed buffer over copy 0, then copy 1. When copy 0 fails the
// previous save in copy 1 is left alone, so one good copy always survives.
static bool WriteRecord(const SaveRecord& r) {
    SealBlock(sSaveBuffer, r.size);
    if (!WriteCopy(sSaveBuffer, r.copy[0], r.size)) return false;
    // A failure here is logged by WriteCopy but does not fail the record, since copy 0 has just
    // been verified.
    WriteCopy(sSaveBuffer, r.copy[1], r.size);
    return true;
}

// Leaves the valid copy's block in sSaveBuffer and returns 2, or returns copy
// 1's status.
static u8 LoadRecord(const SaveRecord& r) {
    // Copy 1 is read only when copy 0 is not valid, and it then replaces copy 0's bytes in the
    // buffer.
    if (SaveVerifyBlock(r.copy[0], sSaveBuffer, r.size) == SAVE_STATUS_VALID) return SAVE_STATUS_VALID;
    return SaveVerifyBlock(r.copy[1], sSaveBuffer, r.size);
}

// Writes a valid copy over one that is not. Two valid copies are left alone even if they differ,
// and two bad ones are not touched.
static u8 RepairRecord(const SaveRecord& r) {
    u8 s0 = SaveVerifyBlock(r.copy[0], sSaveBuffer, r.size);
    u8 s1 = SaveVerifyBlock(r.copy[1], sSaveBuffer, r.size);
    if (s0 == SAVE_STATUS_VALID && s1 != SAVE_STATUS_VALID) {
        // The check of copy 1 has overwritten the buffer, so copy 0 must be read again before it
        // can be written out. The opposite case below needs no such read: the buffer still holds
        // copy 1.
        SaveVerifyBlock(r.copy[0], sSaveBuffer, r.size);
        WriteCopy(sSaveBuffer, r.copy[1], r.size);
        return SAVE_STATUS_VALID;
    }
    if (s1 == SAVE_STATUS_VALID && s0 != SAVE_STATUS_VALID) {
        WriteCopy(sSaveBuffer, r.copy[0], r.size);
        return SAVE_STATUS_VALID;
    }
    // Both copies are valid here or neither is. In the second case the answer is copy 1's status,
    // the same one LoadRecord would give.
    return s1;
}

// Zeroed copies have no signature and so read back as blank.
static void ClearRecord(const SaveRecord& r) {
    memset(sSaveBuffer, 0, r.size);
    for (u32 addr : r.copy) WriteCopy(sSaveBuffer, addr, r.size);
}

// Changes one copy and leaves the other, so that fallback and repair can be tried out. The stored
// data is read first and kept; only signature and checksum change.
static void SetRecordState(const SaveRecord& r, u8 copy, u8 state) {
    if (copy >= SAVE_COPY_COUNT) return;
    memset(sSaveBuffer, 0, r.size);
    ReadSramFast(GbaMem(r.copy[copy]), sSaveBuffer, r.size);
    if (state == SAVE_STATUS_VALID || state == SAVE_STATUS_CORRUPT) {
        SealBlock(sSaveBuffer, r.size);
        if (state == SAVE_STATUS_CORRUPT) {
            // One more than the right checksum. The signature makes the sum nonzero, so the right
            // value is at most 0xFFFE and adding 1 cannot wrap. With 0x1234 and 0xEDCC the total
            // is 0x10000, which folds to 1 and not 0xFFFF.
            u16 wrong = u16(sSaveBuffer[SAVE_CHECKSUM_OFFSET] | sSaveBuffer[SAVE_CHECKSUM_OFFSET + 1] << 8) + 1;
            sSaveBuffer[SAVE_CHECKSUM_OFFSET] = u8(wrong);
            sSaveBuffer[SAVE_CHECKSUM_OFFSET + 1] = u8(wrong >> 8);
        }
    } else if (state == SAVE_STATUS_BLANK) {
        // One wrong signature byte is enough for SaveVerifyBlock to report blank; the rest of the
        // record stays.
        sSaveBuffer[0] = 0;
    }
    WriteCopy(sSaveBuffer, r.copy[copy], r.size);
}

void SaveClearHeader() { ClearRecord(HeaderRecord()); }
void SaveClearSystem() { ClearRecord(SystemRecord()); }
void SaveClearFileLarge(u8 f) {
    if (!BadIndex("clear large", f)) ClearRecord(LargeRecord(f));
}
void SaveClearFileSmall(u8 f) {
    if (!BadIndex("clear small", f)) ClearRecord(SmallRecord(f));
}

// A copy that does not exist gives 0, which is SAVE_STATUS_BLANK. Like the other checks, this
// overwrites sSaveBuffer with the copy it reads.
u8 SaveCheckHeaderSlot(u8 c) {
    return c < SAVE_COPY_COUNT ? SaveVerifyBlock(SaveHeaderCopyAddr(c), sSaveBuffer, sizeof(SaveHeader)) : 0;
}
u8 SaveCheckSystemSlot(u8 c) {
    return c < SAVE_COPY_COUNT ? SaveVerifyBlock(SaveSystemCopyAddr(c), sSaveBuffer, sizeof(SaveBlockLarge)) : 0;
}
u8 SaveCheckFileLargeSlot(u8 f, u8 c) {
    if (BadIndex("check large", f, c)) return SAVE_STATUS_BLANK;
    return SaveVerifyBlock(SaveFileLargeCopyAddr(f, c), sSaveBuffer, sizeof(SaveBlockLarge));
}
u8 SaveCheckFileSmallSlot(u8 f, u8 c) {
    if (BadIndex("check small", f, c)) return SAVE_STATUS_BLANK;
    return SaveVerifyBlock(SaveFileSmallCopyAddr(f, c), sSaveBuffer, sizeof(SaveBlockSmall));
}

u8 SaveRepairHeader() { return RepairRecord(HeaderRecord()); }
u8 SaveRepairSystem() { return RepairRecord(SystemRecord()); }
u8 SaveRepairFileLarge(u8 f) {
    return BadIndex("repair large", f) ? u8(SAVE_STATUS_BLANK) : RepairRecord(LargeRecord(f));
}
u8 SaveRepairFileSmall(u8 f) {
    return BadIndex("repair small", f) ? u8(SAVE_STATUS_BLANK) : RepairRecord(SmallRecord(f));
}

u8 SaveLoadHeader() {
    u8 status = LoadRecord(HeaderRecord());
    if (status != SAVE_STATUS_VALID) return status;
    // Applying the header repairs records through the shared buffer.
    SaveHeaderData data;
    // Copied out rather than passed in place, because the buffer will not keep its content while
    // the header is applied.
    memcpy(&data, sSaveBuffer + sizeof(SaveBlockHeader), sizeof data);
    ApplySaveHeaderData(&data);
    return SAVE_STATUS_VALID;
}

u8 SaveLoadSystem() {
    u8 status = LoadRecord(SystemRecord());
    if (status != SAVE_STATUS_VALID) return status;
    // The data is passed in place, inside sSaveBuffer, and is good only until the next record
    // operation.
    ApplySaveSystem(&reinterpret_cast<const SaveBlockLarge*>(sSaveBuffer)->data);
    // Reached only after valid data was applied. The number is the slot as in SaveWriteNow: -1 for
    // the system record, 0-1 for large files, 2-3 for small ones.
    PortReledgeLoaded(-1);
    return SAVE_STATUS_VALID;
}

u8 SaveLoadFileLarge(u8 f) {
    if (BadIndex("load large", f)) return SAVE_STATUS_BLANK;
    u8 status = LoadRecord(LargeRecord(f));
    if (status != SAVE_STATUS_VALID) return status;
    ApplySaveFileLarge(&reinterpret_cast<const SaveBlockLarge*>(sSaveBuffer)->data);
    PortReledgeLoaded(f);
    return SAVE_STATUS_VALID;
}

u8 SaveLoadFileSmall(u8 f) {
    if (BadIndex("load small", f)) return SAVE_STATUS_BLANK;
    u8 status = LoadRecord(SmallRecord(f));
    if (status != SAVE_STATUS_VALID) return status;
    ApplySaveFileSmall(&reinterpret_cast<const SaveBlockSmall*>(sSaveBuffer)->data);
    PortReledgeLoaded(f + 2);
    return SAVE_STATUS_VALID;
}

void SaveWriteHeader(s32 slot) {
    // Clearing first keeps bytes of the previous operation, and any field not filled in, from
    // reaching the save memory.
    memset(sSaveBuffer, 0, sizeof(SaveHeader));
    MakeSaveHeaderData(&reinterpret_cast<SaveHeader*>(sSaveBuffer)->data, slot);
    WriteRecord(HeaderRecord());
}

void SaveWriteSystem() {
    memset(sSaveBuffer, 0, sizeof(SaveBlockLarge));
    MakeSaveSystem(&reinterpret_cast<SaveBlockLarge*>(sSaveBuffer)->data);
    if (WriteRecord(SystemRecord())) PortReledgeSaved(-1);
}

// A file whose copy 0 could not be written keeps its old header summary too.
void SaveWriteFileLarge(u8 f) {
    if (BadIndex("write large", f)) return;
    memset(sSaveBuffer, 0, sizeof(SaveBlockLarge));
    MakeSaveFileLarge(&reinterpret_cast<SaveBlockLarge*>(sSaveBuffer)->data);
    // The order matters: the header is built in the same buffer, so the file must be written out
    // before SaveWriteHeader starts, and the header must not describe a save that failed.
    if (!WriteRecord(LargeRecord(f))) return;
    SaveWriteHeader(f);
    PortReledgeSaved(f);
}

void SaveWriteFileSmall(u8 f) {
    if (BadIndex("write small", f)) return;
    memset(sSaveBuffer, 0, sizeof(SaveBlockSmall));
    MakeSaveFileSmall(&reinterpret_cast<SaveBlockSmall*>(sSaveBuffer)->data);
    if (!WriteRecord(SmallRecord(f))) return;
    // The summaries of small files follow those of the two large ones, hence f + 2.
    SaveWriteHeader(f + 2);
    PortReledgeSaved(f + 2);
}

u8 SaveWriteNow(s32 slot) {
    // The system slot is tested first, as -1 would otherwise fall through to the large files as
    // file 255. Slots 2 and 3 become small files 0 and 1; slot 5 becomes file 3, which BadIndex
    // refuses.
    if (slot == SAVE_SLOT_SYSTEM)
        SaveWriteSystem();
    else if (slot >= SAVE_FILE_COUNT)
        SaveWriteFileSmall(u8(slot - SAVE_FILE_COUNT));
    else
        SaveWriteFileLarge(u8(slot));
    // The result is that of bringing the battery file up to date, not of the record write before
    // it.
    return u8(PortSramSyncIfDirty());
}

void SaveSetHeaderState(u8 c, u8 state) { SetRecordState(HeaderRecord(), c, state); }
void SaveSetSystemState(u8 c, u8 state) { SetRecordState(SystemRecord(), c, state); }
void SaveSetFileLargeState(u8 f, u8 c, u8 state) {
    if (!BadIndex("set large", f, c)) SetRecordState(LargeRecord(f), c, state);
}
void SaveSetFileSmallState(u8 f, u8 c, u8 state) {
    if (!BadIndex("set small", f, c)) SetRecordState(SmallRecord(f), c, state);
}

void SaveInitSram() { SetSramFastFunc(); }
