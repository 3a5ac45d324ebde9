/*
 * The tests write synthetic cartridges to temporary folders, load them by path or through the
 * search, and read words back at cartridge addresses. A tag word at 0x08000100 tells which file
 * was loaded. Further tests check the relocated words, the BIOS area's fill and the mapping of the
 * GBA address space. The cartridge memory, the data path and gPortRomPath are shared by the
 * process, so each test sets up what it depends on.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "gba/memory.h"
#include "port/config.h"
#include "port/memory.h"
#include "port/port.h"
#include "sroll/sroll_blit.h"
#include "synthetic_cart.h"
#include "temp_dir.h"

namespace {

// Marks a cartridge so a test can tell which candidate was loaded.
SyntheticCart Tagged(uint32_t tag, const char* code = "Q4XP", size_t size = 32u << 20) {
    SyntheticCart c(code, size);
    // The tag takes offsets 0x100 to 0x103, so a dump shorter than 0x104 bytes has no room for it.
    if (size >= 0x104) c.Put32(0x08000100, tag);
    return c;
}

// Both the code and the exact size count: a dump of 32 MiB is taken, and one byte more is refused.
TEST(Rom, AcceptanceRules) {
    TempDir dir;
    struct Case {
        const char* code;
        size_t size;
        bool accepted;
    };
    // clang-format off
    const Case cases[] = {
        {"Q4XP", 32u << 20, true},
        {"Q4XE", 32u << 20, false},
        {"Q4XJ", 32u << 20, false},
        {"Q4XP", 16u << 20, false},
        {"Q4XP", (32u << 20) + 1, false},
        {"Q4XP", 100, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Wipes the previous tag, so that the one read below comes from this load.
        memset(RomBase(), 0, 0x200);
        Tagged(0xC0DE, c.code, c.size).WriteFile(dir.File("x.gba"));
        EXPECT_EQ(TryRom(dir.File("x.gba").c_str()), c.accepted ? 1 : 0) << c.code << " " << c.size;
        if (c.accepted) {
            EXPECT_EQ(RomRead32(0x08000100), 0xC0DEu);
        }
    }
    EXPECT_EQ(TryRom(dir.File("missing.gba").c_str()), 0);
    EXPECT_EQ(TryRom(dir.path.c_str()), 0);  // a folder is not a dump
}

// The cartridge holds the dump's bytes; words written over it (the
// relocations) stay in memory and never reach the file, and what happens to
// the file afterwards (cut, rewritten in place or by a copy over it) never
// reaches the cartridge.
TEST(Rom, LoadedDumpIsACopyOfItsFile) {
    TempDir dir;
    SyntheticCart cart = Tagged(0xC0DE);
    // One mark just below the 16 MiB point and one in the last word. When the file is later cut to
    // 0x01000000 bytes, the first still lies inside it and the second doesn't.
    cart.Put32(0x08FFFFF0, 0x1234);
    cart.Put32(0x09FFFFFC, 0xBEEF);
    ASSERT_TRUE(cart.WriteFile(dir.File("x.gba")));
    // The dump's first word is zero, so finding zero there after this fill proves that the load
    // wrote it.
    memset(RomBase(), 0x77, 0x200);
    ASSERT_EQ(TryRom(dir.File("x.gba").c_str()), 1);
    EXPECT_EQ(RomRead32(0x08000100), 0xC0DEu);
    EXPECT_EQ(RomRead32(0x08000000), 0u);
    RomWrite32(0x08000100, 0xFACE);
    EXPECT_EQ(RomRead32(0x08000100), 0xFACEu);
    FILE* f = fopen(dir.File("x.gba").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    uint32_t word = 0;
    fseek(f, 0x100, SEEK_SET);
    EXPECT_EQ(fread(&word, 4, 1, f), 1u);
    fclose(f);
    EXPECT_EQ(word, 0xC0DEu);

    const std::function<void(const std::string&)> changes[] = {
        [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 0), 0); },
        [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 0x01000000), 0); },
        [](const std::string& path) { ASSERT_TRUE(Tagged(0xD00D).WriteFile(path)); },  // cp over it
        [](const std::string& path) {                                                  // rewritten in place
            // Opened without truncation, so the same file changes under its old size, in 64 KiB
            // steps.
            int fd = open(path.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            std::vector<uint8_t> junk(0x10000, 0xA5);
            for (off_t at = 0; at < off_t(32u << 20); at += off_t(junk.size()))
                ASSERT_EQ(pwrite(fd, junk.data(), junk.size(), at), ssize_t(junk.size()));
            close(fd);
        },
    };
    for (size_t i = 0; i < std::size(changes); i++) {
        // The previous change ruined the file, so each round writes and loads the dump anew before
        // spoiling it.
        ASSERT_TRUE(cart.WriteFile(dir.File("x.gba")));
        ASSERT_EQ(TryRom(dir.File("x.gba").c_str()), 1);
        changes[i](dir.File("x.gba"));
        EXPECT_EQ(RomRead32(0x08000100), 0xC0DEu) << i;
        EXPECT_EQ(RomRead32(0x08FFFFF0), 0x1234u) << i;
        EXPECT_EQ(RomRead32(0x09FFFFFC), 0xBEEFu) << i;
    }
    // A FIFO is refused at once, never waited on or mapped.
    ASSERT_EQ(mkfifo(dir.File("fifo.gba").c_str(), 0644), 0);
    // The refusal must also give a reason, and it must leave the cartridge loaded before it in
    // place.
    char why[200];
    EXPECT_EQ(TryRomWhy(dir.File("fifo.gba").c_str(), why, sizeof why), 0);
    EXPECT_STRNE(why, "");
    EXPECT_EQ(RomRead32(0x09FFFFFC), 0xBEEFu);  // the last dump stays
}

TEST(Rom, SearchOrder) {
    struct Case {
        // Each case removes the candidate that won the case before, so the expected tag moves one
        // step down the search order.
        const char* name;  // files present, tag by position
        bool rom, base, roms, up, extra;
        uint32_t expected;
    };
    // Tags: --rom 1, baserom.gba 2, roms/Q4XP.gba 3, ../../roms/Q4XP.gba 4, other.gba 5.
    // clang-format off
    const Case cases[] = {
        {"all", true, true, true, true, true, 1},
        {"no --rom", false, true, true, true, true, 2},
        {"roms folder", false, false, true, true, true, 3},
        {"two up", false, false, false, true, true, 4},
        {"any *.gba", false, false, false, false, true, 5},
    };
    // clang-format on
    for (const Case& c : cases) {
        TempDir top;
        // The data folder lies two levels down, so that ../../roms leads to the roms folder at the
        // top of this temporary tree.
        std::string data = top.path + "/a/b";
        std::filesystem::create_directories(data + "/roms");
        std::filesystem::create_directories(top.path + "/roms");
        if (c.rom) Tagged(1).WriteFile(top.File("given.bin"));
        if (c.base) Tagged(2).WriteFile(data + "/baserom.gba");
        if (c.roms) Tagged(3).WriteFile(data + "/roms/Q4XP.gba");
        if (c.up) Tagged(4).WriteFile(top.path + "/roms/Q4XP.gba");
        if (c.extra) Tagged(5).WriteFile(data + "/other.gba");
        PortConfigSetDataPath(data.c_str());
        std::string given = top.File("given.bin");
        // The global points into the local string, so it is reset before the string goes away.
        gPortRomPath = c.rom ? given.c_str() : nullptr;
        ASSERT_EQ(PortRomLoad(), 1) << c.name;
        EXPECT_EQ(RomRead32(0x08000100), c.expected) << c.name;
        gPortRomPath = nullptr;
    }
}

// Folder order isn't fixed, so b.gba may be met first or after a.gba was refused; either way tag 8
// must be the one loaded.
TEST(Rom, WrongDumpsAreSkippedInTheListing) {
    TempDir dir;
    Tagged(7, "Q4XE").WriteFile(dir.File("a.gba"));
    Tagged(8).WriteFile(dir.File("b.gba"));
    PortConfigSetDataPath(dir.path.c_str());
    ASSERT_EQ(PortRomLoad(), 1);
    EXPECT_EQ(RomRead32(0x08000100), 8u);
}

TEST(Rom, RelocationsPointAtNativeTargets) {
    SyntheticCart().LoadIntoRom();
    // Replaces words in the loaded cartridge with the addresses of native functions, which must
    // fit into 32 bits.
    PortRomApplyRelocs(gPortRomRelocs);
    EXPECT_EQ(RomRead32(0x09AB2A00), GbaAddr(reinterpret_cast<const void*>(SrollBlit1bppWidth0)));
    EXPECT_EQ(RomRead32(0x09AB2A44), GbaAddr(reinterpret_cast<const void*>(SrollBlit2bppWidth8)));
    int rows = 0;
    while (gPortRomRelocs[rows].romAddress) rows++;
    // The scan stops at the first zero romAddress, so the row at index 27 is the end marker, and
    // its target is null too.
    EXPECT_EQ(rows, 27);
    EXPECT_EQ(gPortRomRelocs[27].target, nullptr);
}

TEST(BiosArea, RefreshRestoresTheRepeatingWord) {
    // 0x5A doesn't occur in the repeating word, so a byte the refresh missed would stand out.
    memset(gPortBiosArea, 0x5A, sizeof gPortBiosArea);
    PortBiosAreaRefresh();
    static const uint8_t kSeq[4] = {0x04, 0x20, 0xA0, 0xE3};
    for (size_t i = 0; i < sizeof gPortBiosArea; i++) ASSERT_EQ(gPortBiosArea[i], kSeq[i & 3]) << i;
}

TEST(GbaSpace, RegionIsMappedAndZeroFilled) {
    EXPECT_EQ(PortMemoryInit(), 1);
    // Volatile makes the write and the read back really reach memory. The last byte of the space
    // is tried because a mapping that is too short fails there, and it is set back to zero for
    // later tests.
    volatile uint8_t* last = GbaMem(GBA_SPACE_END - 1);
    *last = 0x42;
    EXPECT_EQ(*last, 0x42);
    *last = 0;
    EXPECT_EQ(*GbaMem(0x0A000000), 0);  // between regions: ordinary memory
}

}  // namespace
