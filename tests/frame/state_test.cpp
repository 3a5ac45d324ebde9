// Save-state files: round trip, refusals, slot files and the request queue.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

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
#include "machine_bytes.h"
#include "temp_dir.h"
#include "ui/ui.h"

namespace {

// Drives save states from outside: a test queues a save or load by path or slot, Serve runs the
// service once, and the test then compares the on-screen notice, the file's bytes and the whole
// machine's bytes. The fixture gives each test its own data folder and a fresh machine, and puts
// the earlier machine back afterwards. The refusal tests call Disturb after saving, so a refused
// load that wrote part of the good state would show as a difference from the disturbed bytes.
// Device state is reached through visitor callbacks, which share one capture buffer.
const size_t kHeader = PORT_STATE_HEADER_SIZE;
const char kForeign[] = "State 6: refused, made by another installation of the game or changed";

// Capture has no context argument, so its bytes gather here. It only appends, so whoever starts a
// visit must clear this first or old bytes stay in front.
std::vector<char> sCapture;
void Capture(void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    sCapture.insert(sCapture.end(), p, p + size);
}
void Scribble(void* data, size_t size) { memset(data, 0x5A, size); }

// The order matters: tests work out offsets from it (the DMA block comes first among the device
// bytes), and MachineIs compares a visit with a captured machine byte by byte.
void VisitDevices(PortStateVisitor visit) {
    PortDmaVisitState(visit);
    PortPpuVisitState(visit);
    PortAudioVisitState(visit);
}

// Gets the length by really capturing the blocks, so it replaces whatever sCapture held.
size_t DeviceBytes() {
    sCapture.clear();
    VisitDevices(Capture);
    return sCapture.size();
}

// Everything a state holds, as bytes.
std::vector<char> Machine() { return MachineBytes(); }

// Changes one byte at each end of every memory region and game section, and
// every device byte.
void Disturb() {
    // r[0] is a region's address and r[1] its size. XOR with a value other than zero changes a
    // byte whatever it held, and touching the first and last byte catches a copy that starts late
    // or stops early.
    for (const auto& r : kMachineRegions) {
        GbaMem(r[0])[0] ^= 0xA5;
        GbaMem(r[0])[r[1] - 1] ^= 0x3C;
    }
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    for (char* p : {data, data + dataSize - 1, bss, bss + bssSize - 1}) {
        char c;
        RawCopy(&c, p, 1);
        c ^= 0x5A;
        RawCopy(p, &c, 1);
    }
    // The devices are overwritten, not XORed: a second Disturb in a row would undo the memory
    // flips but leave the devices at 0x5A.
    VisitDevices(Scribble);
}

// A request only queues work; this is where it is carried out. The flag is up for this one call,
// so the rest of a test runs as code outside the main loop.
void Serve() {
    gPortInMainLoop = 1;
    PortStateService();
    gPortInMainLoop = 0;
}

// Holds what the tests share. SetUp must copy the live machine before it puts in the fresh one, or
// TearDown would have nothing of the earlier machine to give back. The data path points into the
// temporary folder, so the key file and the slot files land there too.
struct StateFile : testing::Test {
    TempDir dir;
    std::vector<char> before;
    void SetUp() override {
        PortConfigSetDataPath(dir.path.c_str());
        gPortStateSlot = 1;
        before = Machine();
        PutMachineBytes(FreshMachineBytes());
    }
    // Leaves the process's machine as the test found it.
    void TearDown() override {
        PutMachineBytes(before);
        gPortStateSlot = 1;
    }

    // Returns the path whether or not the save worked; a caller that cares checks the notice. The
    // name may include folders below the data folder.
    std::string Save(const char* name) {
        std::string path = dir.File(name);
        PortStateRequestSave(path.c_str());
        Serve();
        return path;
    }
};

TEST_F(StateFile, SavedStateRoundTripsMemorySectionsAndDevices) {
    // Two marks at known places, looked up again in the file below to pin down the order of the
    // regions.
    GbaMem(EWRAM_START)[0x1234] = 0x77;
    GbaMem(VRAM_START)[VRAM_SIZE - 2] = 0x99;
    std::vector<char> saved = Machine();
    std::string path = Save("one.vlst");
    EXPECT_STREQ(PortUiNoticeText(), "State 1 saved");

    Disturb();
    // Without this check the comparison after the load would also pass if neither Disturb nor the
    // load did anything.
    ASSERT_NE(Machine(), saved);
    PortStateRequestLoad(path.c_str());
    Serve();
    EXPECT_STREQ(PortUiNoticeText(), "State 1 loaded");
    EXPECT_TRUE(Machine() == saved);

    std::string file = dir.Read("one.vlst");
    ASSERT_GE(file.size(), size_t(kHeader));
    EXPECT_EQ(file.substr(0, 4), "VLST");
    // The version is a little-endian 3. The length is passed because a plain literal would end at
    // its first zero byte.
    EXPECT_EQ(file.substr(4, 4), std::string("\3\0\0\0", 4));
    u32 id = PortStateBuildId();
    EXPECT_EQ(file.substr(8, 4), std::string(reinterpret_cast<const char*>(&id), 4));
    std::string sealed = file;
    // The digest fills bytes 12 to 43. Sealing a copy with that field cleared must give the same
    // file again, which shows that the digest follows from the other bytes and the key alone.
    memset(&sealed[12], 0, 32);
    ASSERT_TRUE(PortStateSeal(sealed.data(), sealed.size()));
    EXPECT_TRUE(sealed == file) << "the header holds the keyed digest";
    // Nothing but the header and the machine's bytes is stored, so offsets into Machine() plus
    // kHeader are offsets into the file.
    EXPECT_EQ(file.size(), kHeader + saved.size());
    EXPECT_EQ(file[kHeader + 0x1234], 0x77);             // EWRAM first
    EXPECT_EQ(file[kHeader + 0x60800 - 2], char(0x99));  // VRAM ends where OAM starts
    EXPECT_FALSE(dir.Exists("one.vlst.tmp"));
}

// The file with a body byte changed and the digest left as it was.
std::string Flip(std::string file, size_t at) {
    // The string came by value, so the caller's good file stays intact, and the XOR is sure to
    // change the byte.
    file[at] ^= 0x10;
    return file;
}

// The file with its digest made to match its (changed) body, under the
// data folder's key.
void Reseal(std::string& file) { ASSERT_TRUE(PortStateSeal(file.data(), file.size())); }
// Kept apart from Reseal because ASSERT_TRUE returns without a value and so needs a void function.
// A failed seal is recorded there, and this still returns the string.
std::string Resealed(std::string file) {
    Reseal(file);
    return file;
}

TEST_F(StateFile, DamagedOrForeignFilesAreRefusedAndChangeNothing) {
    Save("good.vlst");
    const std::string good = dir.Read("good.vlst");
    // The device blocks come last in the file, so its size less their length is where they start.
    const size_t devices = good.size() - DeviceBytes();
    std::string badDma = good;
    badDma[devices + 20] = 7;  // channel 0 "armed" = 7
    std::string oldVersion = good.substr(0, 4) + std::string("\1\0\0\0", 4) + good.substr(8);
    const char* kOther = "State 6: other version";
    const char* kDamaged = "State 6: damaged";
    // The load's result in the log: -1 for a file refused by its header.
    struct Case {
        // The expected notices show the order of the checks. An incomplete header or a wrong
        // magic, version or build gives "other version"; then a wrong length gives "damaged"; then
        // a digest that does not match gives kForeign. A device value out of range is reached only
        // behind a matching digest, which is why that case is resealed.
        const char* name;
        std::string contents;
        const char* notice;
        int result;
    } cases[] = {
        {"bad magic", "VLSX" + good.substr(4), kOther, -1},
        {"not a state at all", std::string(good.size(), 'x'), kOther, -1},
        {"version 1", oldVersion, kOther, -1},
        {"version 4", good.substr(0, 4) + std::string("\4\0\0\0", 4) + good.substr(8), kOther, -1},
        {"other build", good.substr(0, 11) + char(good[11] ^ 1) + good.substr(12), kOther, -1},
        {"empty file", "", kOther, -1},
        {"short header", good.substr(0, 7), kOther, -1},
        {"build only", good.substr(0, 12), kOther, -1},
        {"header but the last byte", good.substr(0, kHeader - 1), kOther, -1},
        {"header only", good.substr(0, kHeader), kDamaged, 0},
        {"one byte short", good.substr(0, good.size() - 1), kDamaged, 0},
        {"one byte over", good + '\0', kDamaged, 0},
        {"EWRAM byte", Flip(good, kHeader + 5), kForeign, 0},
        {"game section byte", Flip(good, kHeader + 0x60C00 + 3), kForeign, 0},
        {"device byte", Flip(good, good.size() - 1), kForeign, 0},
        {"digest byte", Flip(good, 15), kForeign, 0},
        {"last digest byte", Flip(good, kHeader - 1), kForeign, 0},
        {"device out of range, resealed", Resealed(badDma), kDamaged, 0},
    };
    // The number in a notice comes from this slot, even when the request names a file by path.
    gPortStateSlot = 6;
    Disturb();
    const std::vector<char> disturbed = Machine();
    for (const Case& c : cases) {
        dir.Write("bad.vlst", c.contents);
        PortStateRequestLoad(dir.File("bad.vlst").c_str());
        testing::internal::CaptureStderr();
        Serve();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_STREQ(PortUiNoticeText(), c.notice) << c.name;
        const std::string line = "state: load " + dir.File("bad.vlst") + " -> " + std::to_string(c.result) + "\n";
        EXPECT_NE(log.find(line), std::string::npos) << c.name << ": " << log;
        EXPECT_TRUE(Machine() == disturbed) << c.name;
    }
    // Missing, a folder and a FIFO (which must not block the load).
    mkdir(dir.File("folder.vlst").c_str(), 0755);
    // Nobody opens the FIFO for writing, so a plain blocking open for reading would wait for ever
    // and hang the test.
    mkfifo(dir.File("fifo.vlst").c_str(), 0644);
    const std::pair<const char*, const char*> others[] = {
        {"missing.vlst", "State 6: empty"}, {"folder.vlst", "State 6: damaged"}, {"fifo.vlst", "State 6: damaged"}};
    for (auto& [name, notice] : others) {
        PortStateRequestLoad(dir.File(name).c_str());
        Serve();
        EXPECT_STREQ(PortUiNoticeText(), notice) << name;
        EXPECT_TRUE(Machine() == disturbed) << name;
    }
}

// The unkeyed digest of version 2 (FNV-1a by 64-bit words, folded), as a
// crafted file would carry it.
u64 OldDigest(const char* p, size_t size) {
    u64 h = 0xCBF29CE484222325ull;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        u64 word;
        memcpy(&word, p + i, 8);
        // Multiplying carries changes only towards the high bits, so the next step folds the high
        // half back into the low one.
        h = (h ^ word) * 0x100000001B3ull;
        h ^= h >> 32;
    }
    // Bytes left after the last whole word go in one at a time: for 20 bytes, two words and then
    // four single bytes.
    for (; i < size; i++) h = (h ^ u8(p[i])) * 0x100000001B3ull;
    return h ^ (h >> 32);
}

TEST_F(StateFile, OnlyStatesThisInstallationWroteLoad) {
    Save("own.vlst");
    const std::string own = dir.Read("own.vlst");
    struct stat key;
    ASSERT_EQ(stat(dir.File("state.key").c_str(), &key), 0) << "made at first need";
    EXPECT_EQ(key.st_mode & 0777, 0600u);
    EXPECT_EQ(key.st_size, 32);
    const std::string keyBytes = dir.Read("state.key");
    Save("again.vlst");
    EXPECT_EQ(dir.Read("state.key"), keyBytes) << "made once";

    // A host-pointer word of the game sections set to a chosen value.
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    // Walks the file's layout: header, memory regions, data section, then 8 bytes into bss, so the
    // second 64-bit word of bss is the one replaced.
    size_t word = kHeader;
    for (const auto& r : kMachineRegions) word += r[1];
    word += dataSize + 8;
    std::string hostile = own;
    const u64 chosen = 0x41414141;
    memcpy(&hostile[word], &chosen, 8);

    TempDir other;
    // Sealing uses the key of the current data folder, so the path is switched only while the
    // foreign copies are sealed. It must be back before the loads, or they would be checked
    // against the other key.
    PortConfigSetDataPath(other.path.c_str());
    const std::string foreign = Resealed(own), foreignHostile = Resealed(hostile);
    PortConfigSetDataPath(dir.path.c_str());
    // If both folders had the same key, the foreign copies would be valid here and the cases below
    // would prove nothing.
    EXPECT_NE(other.Read("state.key"), keyBytes);
    // Version 2's layout: a 20-byte header with the unkeyed digest.
    std::string oldForm = own.substr(0, 4) + std::string("\2\0\0\0", 4) + own.substr(8, 4) + std::string(8, 0) +
                          hostile.substr(kHeader);
    const u64 old = OldDigest(oldForm.data() + 20, oldForm.size() - 20);
    memcpy(&oldForm[12], &old, 8);
    // Here the current header layout stays, with the old 8-byte digest at the front of the 32-byte
    // field and zeros behind it, so the digest check is what refuses it.
    std::string unkeyed = hostile;
    memset(&unkeyed[12], 0, 32);
    memcpy(&unkeyed[12], &old, 8);

    const std::pair<const char*, std::string> cases[] = {
        {"another folder's key", foreign},
        {"hostile word, another folder's key", foreignHostile},
        {"hostile word, digest kept", hostile},
        {"hostile word, unkeyed digest", unkeyed},
    };
    gPortStateSlot = 6;
    Disturb();
    const std::vector<char> disturbed = Machine();
    for (auto& [name, contents] : cases) {
        dir.Write("x.vlst", contents);
        PortStateRequestLoad(dir.File("x.vlst").c_str());
        Serve();
        EXPECT_STREQ(PortUiNoticeText(), kForeign) << name;
        EXPECT_TRUE(Machine() == disturbed) << name;
    }
    dir.Write("x.vlst", oldForm);
    PortStateRequestLoad(dir.File("x.vlst").c_str());
    Serve();
    EXPECT_STREQ(PortUiNoticeText(), "State 6: other version");
    EXPECT_TRUE(Machine() == disturbed);

    // The untouched file still loads after all the refusals, so they came from the contents and
    // not from a lost key or a stuck queue.
    PortStateRequestLoad(dir.File("own.vlst").c_str());
    Serve();
    EXPECT_STREQ(PortUiNoticeText(), "State 6 loaded");
}

// A key file that is there but cannot be used is left alone: no state is
// saved or loaded with another key. A link to a file that is not there makes
// no key at its target (a drive not mounted would lose its key).
TEST_F(StateFile, AKeyFileThatCannotBeReadStopsSavesAndLoads) {
    // This first save makes the key file, whose bytes are kept so that it can be put back at the
    // end.
    Save("good.vlst");
    const std::string key = dir.Read("state.key");
    const std::string target = dir.File("gone/state.key");
    enum Kind { FILE_OF, FOLDER, DANGLING_LINK };
    struct Case {
        const char* name;
        Kind kind;
        std::string contents;
        const char* trouble;
    } cases[] = {
        {"short", FILE_OF, key.substr(0, 16), "its key file state.key is damaged"},
        {"long", FILE_OF, key + 'x', "its key file state.key is damaged"},
        {"empty", FILE_OF, std::string(), "its key file state.key is damaged"},
        {"a folder", FOLDER, std::string(), "its key file state.key cannot be read"},
        {"a link to no file", DANGLING_LINK, std::string(), "its key file state.key cannot be read"},
    };
    Disturb();
    const std::vector<char> disturbed = Machine();
    for (const Case& c : cases) {
        const std::string path = dir.File("state.key");
        // Clears the real key in the first round and the previous round's bad file later. It
        // cannot remove a folder, which is why the folder case ends with rmdir.
        unlink(path.c_str());
        if (c.kind == FOLDER) mkdir(path.c_str(), 0700);
        if (c.kind == DANGLING_LINK) {
            ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
        }
        if (c.kind == FILE_OF) dir.Write("state.key", c.contents);
        testing::internal::CaptureStderr();
        Save("new.vlst");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::string(PortUiNoticeText()), std::string("State 1: save failed (") + c.trouble + ")") << c.name;
        EXPECT_FALSE(dir.Exists("new.vlst")) << c.name;
        EXPECT_EQ(log.find("made the key file"), std::string::npos) << c.name << "\n" << log;
        // This state was sealed with the original key and is itself intact; only the key file
        // stands in its way.
        PortStateRequestLoad(dir.File("good.vlst").c_str());
        Serve();
        EXPECT_EQ(std::string(PortUiNoticeText()), std::string("State 1: cannot load (") + c.trouble + ")") << c.name;
        EXPECT_TRUE(Machine() == disturbed) << c.name;
        if (c.kind == FOLDER) {
            rmdir(path.c_str());
        } else if (c.kind == DANGLING_LINK) {
            EXPECT_NE(log.find("state: the key file " + path + " is a link to " + target +
                               ", which is not there; no key is made in its place"),
                      std::string::npos)
                << log;
            char to[512] = {};
            // readlink gives the length of the link's text, so a link replaced by a file (-1) or
            // one pointing elsewhere with another length fails here.
            EXPECT_EQ(readlink(path.c_str(), to, sizeof to - 1), ssize_t(target.size())) << "the link is left";
            EXPECT_FALSE(dir.Exists("gone")) << "nothing made at the link's target";
            unlink(path.c_str());
        } else {
            EXPECT_EQ(dir.Read("state.key"), c.contents) << c.name << ": left as it was";
        }
    }
    // With the same 32 bytes back, the old state loads again: the refusals harmed neither the
    // state nor the queue.
    dir.Write("state.key", key);
    PortStateRequestLoad(dir.File("good.vlst").c_str());
    Serve();
    EXPECT_STREQ(PortUiNoticeText(), "State 1 loaded");
}

// True when the live machine holds exactly the bytes `Machine` captured.
// The sections are compared a piece at a time: a whole copy per call would be
// fresh pages every time, which the sanitizer build pays dearly for.
bool MachineIs(const std::vector<char>& m) {
    // Offset into the captured bytes. The walk must keep the order Machine() uses: regions, data,
    // bss, devices. Sizes are not checked, so m must be a full capture.
    size_t at = 0;
    for (const auto& r : kMachineRegions) {
        if (memcmp(GbaMem(r[0]), m.data() + at, r[1]) != 0) return false;
        at += r[1];
    }
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    char piece[1 << 16];
    for (auto [p, n] : {std::pair{data, dataSize}, std::pair{bss, bssSize}}) {
        for (size_t i = 0; i < n; i += sizeof piece) {
            // The last piece may be shorter: 100000 bytes are compared as 65536 and then 34464.
            const size_t k = std::min(sizeof piece, n - i);
            RawCopy(piece, p + i, k);
            if (memcmp(piece, m.data() + at + i, k) != 0) return false;
        }
        at += n;
    }
    sCapture.clear();
    VisitDevices(Capture);
    return memcmp(sCapture.data(), m.data() + at, sCapture.size()) == 0;
}

// Mutated files, a few thousand of them, are all refused with the machine as
// it was; resealed mutations of the device blocks are refused or loaded whole.
TEST_F(StateFile, MutatedFilesAreRefusedUntouched) {
    Save("good.vlst");
    const std::string good = dir.Read("good.vlst");
    const size_t deviceSize = DeviceBytes();
    const std::string path = dir.File("m.vlst");
    Disturb();
    const std::vector<char> disturbed = Machine();
    // A fixed seed, so a failing try number comes up again with the same mutation. The xorshift
    // below needs a start other than zero, as zero would only give zero.
    uint64_t rng = 0x9E3779B97F4A7C15ull;
    auto next = [&rng](uint64_t n) {
        rng ^= rng << 13, rng ^= rng >> 7, rng ^= rng << 17;
        return size_t(rng % n);
    };
    // The file and its cut are kept across tries, so no try maps fresh pages.
    std::string file = good, contents;
    contents.reserve(good.size() + 64);
    int refused = 0, loaded = 0;
    for (int i = 0; i < 2500; i++) {
        // One try in five changes device bytes only and is resealed, so it passes the digest and
        // tests the checks on the values themselves.
        const bool devicesOnly = i % 5 == 4;
        const size_t from = devicesOnly ? good.size() - deviceSize : 0;
        std::vector<std::pair<size_t, char>> flips;
        size_t size = good.size();
        if (next(10) == 0 && !devicesOnly) {
            // From an empty file up to 63 bytes too long; the extra bytes are filled with 0xFF
            // below.
            size = next(good.size() + 64);
        } else {
            for (size_t n = 1 + next(4); n--;) {
                size_t at = from + next(good.size() - from);
                flips.push_back({at, file[at]});
                // The mask is 1 to 255, never 0, so each flip really changes its byte.
                file[at] ^= char(1 + next(255));
            }
        }
        if (devicesOnly) Reseal(file);
        contents.assign(file, 0, size);
        if (size > good.size()) contents.append(size - good.size(), '\xFF');
        // The drawn size can equal the good one, and such a file would rightly load.
        if (contents == good) continue;
        dir.Write("m.vlst", contents);
        PortStateRequestLoad(path.c_str());
        Serve();
        for (auto& [at, byte] : flips) file[at] = byte;
        // Sealing rewrote the digest as well, so putting back the flipped bytes alone would not
        // restore the file.
        if (devicesOnly) file = good;
        std::string notice = PortUiNoticeText();
        if (notice == "State 1 loaded") {
            ASSERT_TRUE(devicesOnly) << i;
            loaded++;
            // An accepted mutation has changed the machine. Loading the good state and disturbing
            // it again leads back to exactly the bytes in `disturbed`, which the next tries
            // compare with.
            PortStateRequestLoad(dir.File("good.vlst").c_str());
            Serve();
            ASSERT_STREQ(PortUiNoticeText(), "State 1 loaded");
            Disturb();
            continue;
        }
        refused++;
        ASSERT_TRUE(MachineIs(disturbed)) << i << " " << notice;
    }
    // 2000 of the 2500 tries are not resealed and must be refused; the margin is for tries skipped
    // as unchanged. How many resealed ones load is only recorded.
    EXPECT_GT(refused, 1900);
    RecordProperty("loaded", loaded);
}

TEST_F(StateFile, FailedSaveKeepsTheOldSlot) {
    std::string path = Save("slot.vlst");
    const std::string old = dir.Read("slot.vlst");
    // Makes the new state differ from the old file, so an overwritten slot would be noticed.
    GbaMem(EWRAM_START)[0] ^= 0xFF;
    // A full disk: writes beyond 64 KiB fail.
    struct rlimit saved, small = {65536, 65536};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered: a process without privileges could not raise its hard limit
    // again.
    small.rlim_max = saved.rlim_max;
    // By default this signal ends the process. Ignored, it lets the write fail with an error,
    // which becomes the notice's "File too large".
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    PortStateRequestSave(path.c_str());
    Serve();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_STREQ(PortUiNoticeText(), "State 1: save failed (File too large)");  // the reason is given
    EXPECT_TRUE(dir.Read("slot.vlst") == old);
    EXPECT_FALSE(dir.Exists("slot.vlst.tmp"));

    // A slot that is a folder cannot be replaced either; nothing is left behind.
    mkdir(dir.File("folder.vlst").c_str(), 0755);
    Save("folder.vlst");
    EXPECT_STREQ(PortUiNoticeText(), "State 1: save failed (Is a directory)");
    EXPECT_FALSE(dir.Exists("folder.vlst.tmp"));
}

TEST_F(StateFile, SlotsNameTheirFilesInTheStatesFolder) {
    struct Case {
        int slot;
        const char* file;
    } cases[] = {
        {1, "states/slot1.vlst"}, {9, "states/slot9.vlst"}, {10, "states/slot0.vlst"}, {13, "states/slot3.vlst"}};
    for (const Case& c : cases) EXPECT_EQ(std::string(PortStatePath(c.slot)), dir.File(c.file)) << c.slot;
    // Nothing has been saved yet in this test, so asking for the paths is what made the folder.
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
    // Had the load gone first, it would have found no file, and the last notice would be the one
    // of the save.
    EXPECT_STREQ(PortUiNoticeText(), "State 4 loaded");
    PortStatePending(&save, &load);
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
    EXPECT_STREQ(PortUiNoticeText(), "State 2 saved");
    EXPECT_TRUE(dir.Exists("own/s.vlst"));
    Save("two/levels/s.vlst");
    EXPECT_STREQ(PortUiNoticeText(), "State 2: save failed (No such file or directory)");
    // The failed save does not leave even the first of the two folders behind.
    EXPECT_FALSE(dir.Exists("two"));
}

}  // namespace
