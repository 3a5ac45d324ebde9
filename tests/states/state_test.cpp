// Save-state files: round trip, refusals, slot files and the request queue.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_out.h"
#include "frame/frame.h"
#include "gba/memory.h"
#include "port/config.h"
#include "port/irq.h"
#include "port/port.h"
#include "port/ppu.h"
#include "frame/state.h"
#include "machine/raw_copy.h"
#include "temp_dir.h"

namespace {

// Region order matters here: Machine, TearDown and the saved file all run through memory in this
// sequence, so a reordering breaks the restore and the offsets checked below.
const u32 kRegions[][2] = {{EWRAM_START, EWRAM_SIZE}, {IWRAM_START, IWRAM_SIZE}, {IO_START, IO_SIZE},
                           {PLTT_START, PLTT_SIZE},   {VRAM_START, VRAM_SIZE},   {OAM_START, OAM_SIZE}};

// Buffer that Capture appends to. A visitor receives just an address and a size, so its
// destination has to live outside the call.
std::vector<char> sCapture;
void Capture(void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    sCapture.insert(sCapture.end(), p, p + size);
}
// Writes a fixed value instead of flipping bits, so a second Disturb leaves the device bytes as
// they are, while its XORs would put the memory and section bytes back.
void Scribble(void* data, size_t size) { memset(data, 0x5A, size); }

// Machine captures the devices in this order and TearDown reads them back in it. Both go through
// here, so the two walks can't drift apart.
void VisitDevices(PortStateVisitor visit) {
    PortDmaVisitState(visit);
    PortPpuVisitState(visit);
    PortAudioVisitState(visit);
}

// Everything a state holds, as bytes.
std::vector<char> Machine() {
    sCapture.clear();
    for (const auto& r : kRegions) Capture(GbaMem(r[0]), r[1]);
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    // The regions are copied out first because sCapture is emptied and used again for the devices.
    // The result is laid out as regions, data, bss, devices.
    std::vector<char> out = sCapture;
    size_t at = out.size();
    out.resize(at + dataSize + bssSize);
    RawCopy(out.data() + at, data, dataSize);
    RawCopy(out.data() + at + dataSize, bss, bssSize);
    sCapture.clear();
    VisitDevices(Capture);
    out.insert(out.end(), sCapture.begin(), sCapture.end());
    return out;
}

// Changes one byte at each end of every memory region and game section, and
// every device byte.
void Disturb() {
    for (const auto& r : kRegions) {
        // XOR with a nonzero value changes the byte whatever it held, so a load that stops short
        // of either end of a region shows up in the comparison.
        GbaMem(r[0])[0] ^= 0xA5;
        GbaMem(r[0])[r[1] - 1] ^= 0x3C;
    }
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    // Both sections must hold at least two bytes: with a single byte, first and last would be the
    // same one and the two flips would cancel out.
    for (char* p : {data, data + dataSize - 1, bss, bss + bssSize - 1}) {
        char c;
        RawCopy(&c, p, 1);
        c ^= 0x5A;
        RawCopy(p, &c, 1);
    }
    VisitDevices(Scribble);
}

// Requests wait in the queue until this runs. The main-loop flag is raised for the service call
// alone and lowered again afterwards.
void Serve() {
    gPortInMainLoop = 1;
    PortStateService();
    gPortInMainLoop = 0;
}

// Gives each test its own folder, slot 1 and a snapshot of the machine, which TearDown writes back
// so that later tests don't inherit disturbed memory.
struct StateFile : testing::Test {
    TempDir dir;
    std::vector<char> before;
    void SetUp() override {
        PortConfigSetDataPath(dir.path.c_str());
        gPortStateSlot = 1;
        before = Machine();
    }
    // Leaves the process's machine as the test found it.
    void TearDown() override {
        // Offset into the snapshot, advanced in the order Machine wrote it: regions, data, bss,
        // then devices.
        size_t at = 0;
        for (const auto& r : kRegions) {
            memcpy(GbaMem(r[0]), before.data() + at, r[1]);
            at += r[1];
        }
        char *data, *bss;
        size_t dataSize, bssSize;
        PortGameSections(&data, &dataSize, &bss, &bssSize);
        RawCopy(data, before.data() + at, dataSize);
        RawCopy(bss, before.data() + at + dataSize, bssSize);
        // The device bytes follow the two sections. The visitor below captures nothing, so its
        // read position is kept in this static and moves on by the size of each block.
        sRestore = before.data() + at + dataSize + bssSize;
        VisitDevices([](void* p, size_t n) {
            memcpy(p, sRestore, n);
            sRestore += n;
        });
        gPortStateSlot = 1;
    }
    static const char* sRestore;

    // Queues a save and serves it at once. The path comes back even when the save failed, so
    // callers check the notice or the file.
    std::string Save(const char* name) {
        std::string path = dir.File(name);
        PortStateRequestSave(path.c_str());
        Serve();
        return path;
    }
};
const char* StateFile::sRestore;

TEST_F(StateFile, SavedStateRoundTripsMemorySectionsAndDevices) {
    // Markers for the file offset checks further down. Disturb touches just the first and last
    // byte of a region, so it leaves these two alone.
    GbaMem(EWRAM_START)[0x1234] = 0x77;
    GbaMem(VRAM_START)[VRAM_SIZE - 2] = 0x99;
    std::vector<char> saved = Machine();
    std::string path = Save("one.vlst");
    EXPECT_STREQ(PortStateLastNotice(), "State 1 saved");

    Disturb();
    // Without this difference the comparison after the load would pass even if the load did
    // nothing.
    ASSERT_NE(Machine(), saved);
    PortStateRequestLoad(path.c_str());
    Serve();
    EXPECT_STREQ(PortStateLastNotice(), "State 1 loaded");
    EXPECT_TRUE(Machine() == saved);

    std::string file = dir.Read("one.vlst");
    ASSERT_GE(file.size(), 12u);
    EXPECT_EQ(file.substr(0, 4), "VLST");
    // The version is 1 as a little-endian 32-bit value. The explicit length keeps the zero bytes,
    // as a plain literal would end at the first one.
    EXPECT_EQ(file.substr(4, 4), std::string("\1\0\0\0", 4));
    u32 id = PortStateBuildId();
    EXPECT_EQ(file.substr(8, 4), std::string(reinterpret_cast<const char*>(&id), 4));
    // A 12-byte header and then the machine bytes, with no padding or trailer.
    EXPECT_EQ(file.size(), 12 + saved.size());
    EXPECT_EQ(file[12 + 0x1234], 0x77);  // EWRAM first
    // EWRAM 0x40000, IWRAM 0x8000, I/O and palette 0x400 each and VRAM 0x18000 add up to 0x60800,
    // and the header makes it 0x6080C. The cast matters where char is signed, as 0x99 would then
    // compare as a negative number.
    EXPECT_EQ(file[0x6080C - 2], char(0x99));  // VRAM ends where OAM starts
}

TEST_F(StateFile, DamagedOrForeignFilesAreRefusedAndChangeNothing) {
    std::string path = Save("good.vlst");
    const std::string good = dir.Read("good.vlst");
    // Each case alters one thing in a good file. A wrong or incomplete header reports another
    // version, while a good header with the wrong length reports an empty slot.
    struct Case {
        const char* name;
        std::string contents;
        const char* notice;
    } cases[] = {
        {"bad magic", "VLSX" + good.substr(4), "State 6: other version"},
        {"version 2", good.substr(0, 4) + std::string("\2\0\0\0", 4) + good.substr(8), "State 6: other version"},
        {"other build", good.substr(0, 11) + char(good[11] ^ 1) + good.substr(12), "State 6: other version"},
        {"short header", good.substr(0, 7), "State 6: other version"},
        {"one byte short", good.substr(0, good.size() - 1), "State 6: empty"},
        {"header only", good.substr(0, 12), "State 6: empty"},
        {"one byte over", good + '\0', "State 6: empty"},
    };
    // The good file was saved under slot 1 and the loads name explicit paths, so a 6 in the
    // notices shows that the number comes from the current slot.
    gPortStateSlot = 6;
    // Right after the save the machine still equals the good file, and a wrongly accepted load
    // would go unseen. Disturbing it first makes even a partial load visible.
    Disturb();
    const std::vector<char> disturbed = Machine();
    for (const Case& c : cases) {
        dir.Write("bad.vlst", c.contents);
        PortStateRequestLoad(dir.File("bad.vlst").c_str());
        Serve();
        EXPECT_STREQ(PortStateLastNotice(), c.notice) << c.name;
        EXPECT_TRUE(Machine() == disturbed) << c.name;
    }
    PortStateRequestLoad(dir.File("missing.vlst").c_str());
    Serve();
    EXPECT_STREQ(PortStateLastNotice(), "State 6: empty");
    EXPECT_TRUE(Machine() == disturbed);
}

TEST_F(StateFile, SlotsNameTheirFilesInTheStatesFolder) {
    // The file takes the slot number modulo 10: 10 gives slot0 and 13 gives slot3.
    struct Case {
        int slot;
        const char* file;
    } cases[] = {{1, "states/slot1.vlst"}, {9, "states/slot9.vlst"}, {10, "states/slot0.vlst"}, {13, "states/slot3.vlst"}};
    for (const Case& c : cases) EXPECT_EQ(std::string(PortStatePath(c.slot)), dir.File(c.file)) << c.slot;
    // The folder is there before anything has been saved.
    EXPECT_TRUE(dir.Exists("states"));

    // Without a path a request takes the current slot's file; a save and a
    // load queued together are served save first.
    gPortStateSlot = 4;
    PortStateRequestSave(nullptr);
    PortStateRequestLoad(nullptr);
    int save, load;
    EXPECT_EQ(std::string(PortStatePending(&save, &load)), dir.File("states/slot4.vlst"));
    Serve();
    EXPECT_TRUE(dir.Exists("states/slot4.vlst"));
    // Slot 4 had no file before, so a load served first would have reported it empty. Ending on
    // "loaded" proves the save ran first.
    EXPECT_STREQ(PortStateLastNotice(), "State 4 loaded");
    PortStatePending(&save, &load);
    // One service call clears both requests.
    EXPECT_EQ(save + load, 0);

    // A later request's path replaces the earlier one's.
    PortStateRequestSave(dir.File("first.vlst").c_str());
    PortStateRequestSave(dir.File("second.vlst").c_str());
    Serve();
    EXPECT_FALSE(dir.Exists("first.vlst"));
    EXPECT_TRUE(dir.Exists("second.vlst"));
}

TEST_F(StateFile, SaveCreatesOneFolderLevelOnly) {
    gPortStateSlot = 2;
    Save("own/s.vlst");
    EXPECT_STREQ(PortStateLastNotice(), "State 2 saved");
    EXPECT_TRUE(dir.Exists("own/s.vlst"));
    Save("two/levels/s.vlst");
    EXPECT_STREQ(PortStateLastNotice(), "State 2: save failed");
    // The failed save leaves no half-made folder behind.
    EXPECT_FALSE(dir.Exists("two"));
}

}  // namespace
