// Completion of stray accesses and divisions by zero, instruction by
// instruction, and in C code built with the game's flags.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "machine/fault.h"
#include "fault_forms.h"
#include "gba/memory.h"
#include "port/config.h"
#include "port/memory.h"
#include "temp_dir.h"

namespace {

// Installs the completion for one test, with the data path in a temporary folder so that the log
// starts empty, and puts the previous data path back afterwards.
class FaultTest : public testing::Test {
protected:
    TempDir dir;
    std::string savedDataPath;

    // The mirror addresses the cases use above the program must fault, but the
    // process heap starts at a random place and may lie there: hold them as
    // inaccessible pages for the test (unless the platform's mirror guard
    // holds them already), or skip when they are taken.
    static constexpr uintptr_t kStrayPages[] = {0x18000000, 0x22000000};
    // Set only for pages this fixture mapped itself, so that TearDown never unmaps the platform's
    // guard or someone else's memory.
    bool guarded[2] = {};
    // TearDown also runs after a skip in SetUp. This flag keeps it from removing a completion that
    // was never installed.
    bool installed = false;

    void SetUp() override {
        for (size_t i = 0; i < 2; i++) {
            // Only 0x1000 bytes are held at each address, so the stray accesses of the cases must
            // stay below 0x18001000 or 0x22001000.
            void* p = mmap(reinterpret_cast<void*>(kStrayPages[i]), 0x1000, PROT_NONE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
            guarded[i] = p == reinterpret_cast<void*>(kStrayPages[i]);
            // A kernel that doesn't know MAP_FIXED_NOREPLACE takes the address as a hint and may
            // map elsewhere; such a page is of no use here and is given back.
            if (p != MAP_FAILED && !guarded[i]) munmap(p, 0x1000);
            uintptr_t start, end;
            const bool held = PortMirrorGuard(&start, &end) && kStrayPages[i] >= start && kStrayPages[i] < end;
            if (!guarded[i] && !held) GTEST_SKIP() << "the process heap lies at a stray test address";
        }
        savedDataPath = PortConfigPath("");
        PortConfigSetDataPath(dir.path.c_str());
        // The cases expect the BIOS area's repeating word, which an earlier test may have
        // overwritten.
        PortBiosAreaRefresh();
        PortBiosFaultInstall();
        installed = true;
    }
    void TearDown() override {
        for (size_t i = 0; i < 2; i++)
            if (guarded[i]) munmap(reinterpret_cast<void*>(kStrayPages[i]), 0x1000);
        if (!installed) return;
        PortBiosFaultRemove();
        PortBiosAreaRefresh();
        // The path was obtained by joining an empty name, which can leave a slash at its end.
        if (!savedDataPath.empty() && savedDataPath.back() == '/') savedDataPath.pop_back();
        PortConfigSetDataPath(savedDataPath.c_str());
    }
    std::string Log() const { return dir.Read("tavro.log"); }
};

// GBA addresses are used directly as host pointers. The size may be at most 8; the bytes fill the
// low end of the result and the rest stays zero.
uint64_t Get(uint64_t address, int size) {
    uint64_t v = 0;
    memcpy(&v, reinterpret_cast<void*>(address), size_t(size));
    return v;
}
void Put(uint64_t address, uint64_t value, int size) { memcpy(reinterpret_cast<void*>(address), &value, size_t(size)); }

std::string Hex8(const void* p) {
    char buf[32];
    snprintf(buf, sizeof buf, "%08lx", (unsigned long)reinterpret_cast<uintptr_t>(p));
    return buf;
}

// Moves on by one character after each hit, so overlapping matches count too.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

std::string Show(const Regs& r) {
    char buf[256];
    snprintf(buf, sizeof buf, "rax=%lx rbx=%lx rcx=%lx rdx=%lx rsi=%lx rdi=%lx r8=%lx r9=%lx", r.rax, r.rbx, r.rcx,
             r.rdx, r.rsi, r.rdi, r.r8, r.r9);
    return buf;
}

TEST(FaultTarget, RedirectTable) {
    // The table calls the address translation directly, without any access. Mirrors fold by the
    // size of their region: 0x12040010 lies 0x40010 into EWRAM's range, and 256 KiB further down
    // that is 0x02000010. In the BIOS area, offset 0xFFE0 plus 32 bytes just fits into 64 KiB;
    // 0xFFE1 would not, so it moves down by 0x100.
    const uintptr_t bios = reinterpret_cast<uintptr_t>(gPortBiosArea);
    // clang-format off
    struct Case {
        uint64_t address;
        bool write;
        uintptr_t target;
    } cases[] = {
        {0x00000000, false, bios},
        {0x00001234, true, bios + 0x1234},
        {0x0000FFE0, false, bios + 0xFFE0},
        {0x0000FFE1, false, bios + 0xFEE1},  // 32-byte accesses stay inside
        {0x0100FFFF, true, bios + 0xFEFF},
        {0x12000010, true, 0x02000010},
        {0x12040010, false, 0x02000010},
        {0x13008004, false, 0x03000004},
        {0x14000130, false, 0x04000130},
        {0x14000530, false, bios + 0x0530},  // beyond the I/O page
        {0x15000402, true, 0x05000002},
        {0x16017FFE, false, 0x06017FFE},
        {0x16018000, false, 0x06010000},  // the upper 32 KiB repeat the object tiles
        {0x1601FFFF, true, 0x06017FFF},
        {0x17000404, false, 0x07000004},
        {0x18000000, false, 0x08000000},
        {0x18000000, true, bios},  // cartridge writes are absorbed
        {0x1D123456, false, 0x09123456},
        {0x0E012345, false, 0x0E002345},
        {0x1F01FFFF, true, 0x0E00FFFF},
        {0xFFFFFFFF82000010ull, false, 0x02000010},  // a sign-extended pointer
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(PortFaultTarget(c.address, c.write), c.target)
            << std::hex << c.address << (c.write ? " write" : " read");
    }
}

// Instruction forms whose stray access completes at the GBA address; every
// register but the loaded ones comes back as it was.
// The mirrors used below lie at 0x22xxxxxx: the program is linked at
// 0x10000000, and a large build (the sanitizer's test program) reaches past
// 0x12000000.
TEST_F(FaultTest, InstructionFormsComplete) {
    // First byte of the BIOS area's repeating word, as SetUp restored it.
    const uint64_t biosByte0 = 0x04;
    // clang-format off
    struct Case {
        const char* name;
        FormFn form;
        // All eight registers are compared, so a case must list in its output also those that the
        // instruction leaves alone.
        Regs in, out;
        uint64_t seedAt, seed;  // written before (0: nothing)
        uint64_t checkAt, check;  // read after (0: nothing)
        // Bytes for both the seed and the check. For rep stosd, four dwords from 0x22000440 end at
        // 0x22000450, and the 8 bytes checked at 0x02000448 are the last two of them, so the
        // repeat must have run to its end.
        int size;
    } cases[] = {
        {"byte read through null", FormLoadByte, {.rax = 0x77, .rdi = 0}, {.rax = biosByte0, .rdi = 0}, 0, 0, 0, 0, 1},
        {"write to an EWRAM mirror", FormStore32, {.rsi = 0xCAFEF00D, .rdi = 0x22000010},
         {.rsi = 0xCAFEF00D, .rdi = 0x22000010}, 0, 0, 0x02000010, 0xCAFEF00D, 4},
        {"read from a save-memory mirror", FormLoad32, {.rdi = 0x0E012345}, {.rax = 0x11223344, .rdi = 0x0E012345},
         0x0E002345, 0x11223344, 0, 0, 4},
        {"sign-extended pointer", FormLoad32, {.rdi = 0xFFFFFFFF82000040ull},
         {.rax = 0x55667788, .rdi = 0xFFFFFFFF82000040ull}, 0x02000040, 0x55667788, 0, 0, 4},
        // The loaded value lies near the target: it must not be rebased back.
        {"mov rax,[rax]", FormLoadSelf, {.rax = 0x22000020}, {.rax = 0x02000028}, 0x02000020, 0x02000028, 0, 0, 8},
        {"mov al,[rax] keeps the upper bits", FormLoadLow, {.rax = 0x22000500}, {.rax = 0x2200057E}, 0x02000500,
         0x7E, 0, 0, 1},
        {"add rax,[rax]", FormAddSelf, {.rax = 0x22000600}, {.rax = 0x22000630}, 0x02000600, 0x30, 0, 0, 8},
        {"base and index", FormIndexed, {.rax = 0, .rbx = 0x22000100, .rcx = 3},
         {.rax = 0xABCD1234, .rbx = 0x22000100, .rcx = 3}, 0x02000114, 0xABCD1234, 0, 0, 4},
        {"scaled index only", FormIndexOnly, {.rcx = 0x80}, {.rax = 0x0BADBEEF, .rcx = 0x80}, 0x02000200,
         0x0BADBEEF, 0, 0, 4},
        {"REX registers", FormRex, {.r9 = 0x22000300}, {.r8 = 0x1122334455667788, .r9 = 0x22000300}, 0x02000304,
         0x1122334455667788, 0, 0, 8},
        {"movsb, bad source", FormMovsb, {.rsi = 0x22000400, .rdi = 0x02001000},
         {.rsi = 0x22000401, .rdi = 0x02001001}, 0x02000400, 0x5A, 0x02001000, 0x5A, 1},
        {"movsb, bad destination", FormMovsb, {.rsi = 0x02001100, .rdi = 0x22000410},
         {.rsi = 0x02001101, .rdi = 0x22000411}, 0x02001100, 0xA5, 0x02000410, 0xA5, 1},
        {"cmpsb, bad destination", FormCmpsb, {.rsi = 0x02001200, .rdi = 0x22000420},
         {.rsi = 0x02001201, .rdi = 0x22000421}, 0x02001200, 0x07, 0, 0, 1},
        {"rep stosd", FormRepStosd, {.rax = 0xA1B2C3D4, .rcx = 4, .rdi = 0x22000440},
         {.rax = 0xA1B2C3D4, .rcx = 0, .rdi = 0x22000450}, 0, 0, 0x02000448, 0xA1B2C3D4A1B2C3D4, 8},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Clears what earlier cases seeded or wrote, so that a value found afterwards comes from
        // this case.
        memset(GbaMem(EWRAM_START), 0, 0x2000);
        if (c.seedAt) Put(c.seedAt, c.seed, c.size);
        Regs r = c.in;
        c.form(&r);
        // Regs is eight 64-bit fields without padding, so comparing the raw bytes is exact.
        EXPECT_EQ(memcmp(&r, &c.out, sizeof r), 0) << c.name << "\n got:  " << Show(r) << "\n want: " << Show(c.out);
        if (c.checkAt) {
            EXPECT_EQ(Get(c.checkAt, c.size), c.check) << c.name;
        }
    }
}

// Kept apart from the table because andn needs BMI1. With rbx zero its inverted mask is all ones,
// so the loaded word arrives unchanged in eax.
TEST_F(FaultTest, VexEncodedForm) {
    if (!__builtin_cpu_supports("bmi")) GTEST_SKIP() << "no BMI1";
    Put(0x02000340, 0x89ABCDEF, 4);
    Regs r = {.rax = 1, .rbx = 0, .rdi = 0x22000340};
    FormVex(&r);
    EXPECT_EQ(r.rax, 0x89ABCDEFu);
    EXPECT_EQ(r.rdi, 0x22000340u);
}

// Repeated faults at one instruction leave a single line, which names the stray address as the
// program used it, not the GBA address it was completed at. Two sites therefore give two lines,
// however often they run.
TEST_F(FaultTest, SiteIsLoggedOnce) {
    for (int i = 0; i < 5; i++) {
        Regs r = {.rdi = 0};
        FormLoadByte(&r);
        EXPECT_EQ(r.rax, 0x04u);
    }
    Regs w = {.rsi = 1, .rdi = 0x22000010};
    FormStore32(&w);
    FormStore32(&w);
    std::string log = Log();
    EXPECT_EQ(Count(log, "bios: read 00000000 at eip " + Hex8(FormLoadByte_site) + "\n"), 1u) << log;
    EXPECT_EQ(Count(log, "bios: write 22000010 at eip " + Hex8(FormStore32_site) + "\n"), 1u) << log;
    EXPECT_EQ(Count(log, "bios: "), 2u) << log;
}

// Above the program's heap room the top-nibble-1 mirrors are held
// inaccessible: stray reads there complete at their GBA address.
TEST_F(FaultTest, StrayAccessesAboveTheHeapComplete) {
    uintptr_t start, end;
    if (!PortMirrorGuard(&start, &end)) GTEST_SKIP() << "no mirror guard in this process";
    const uintptr_t brk = reinterpret_cast<uintptr_t>(sbrk(0));
    EXPECT_TRUE(brk <= start || brk > end) << std::hex << brk << " in the guard " << start << "-" << end;
    EXPECT_EQ(end, 0x20000000u);
    // Both edges of the guard and two places inside it. With the end at 0x20000000, the last two
    // are 0x1FFF2344 and 0x1FFFFFFC, which mirror save memory.
    const uint64_t addresses[] = {start, start + 0x7FF0, end - 0x10000 + 0x2344, end - 4};
    // Raised before each use, so a value left from the previous address can't pass for a correct
    // read.
    uint32_t value = 0x5EED0001;
    for (uint64_t a : addresses) {
        const uintptr_t target = PortFaultTarget(a, false);
        if (target == reinterpret_cast<uintptr_t>(gPortBiosArea) + (a & 0xFFFF)) continue;  // BIOS area mirror
        Put(target, ++value, 4);
        Regs r = {.rdi = a};
        FormLoad32(&r);
        EXPECT_EQ(r.rax, value) << std::hex << a;
        EXPECT_EQ(r.rdi, a) << std::hex << a;
    }
}

// The byte meant for the cartridge lands at the same offset in the BIOS area: ROM keeps 0x42, and
// the area holds 0x99 until it is refreshed.
TEST_F(FaultTest, CartridgeWritesAreAbsorbed) {
    Put(ROM_START, 0x42, 1);
    Regs r = {.rsi = 0x99, .rdi = 0x18000000};
    FormStore8(&r);
    EXPECT_EQ(Get(ROM_START, 1), 0x42u);
    EXPECT_EQ(gPortBiosArea[0], 0x99);
    PortBiosAreaRefresh();
    EXPECT_EQ(gPortBiosArea[0], 0x04);
}

TEST_F(FaultTest, DivisionByZeroGivesZero) {
    struct Case {
        const char* name;
        FormFn form;
        // Quotient and remainder both become zero, at the width of the instruction. The 8-bit form
        // keeps both in AX, so only the low 16 bits of rax clear. The 32-bit form zeroes rax and
        // rdx whole, as 32-bit results do. The upper bits set in rcx show that only the divisor's
        // own width counts.
        Regs in, out;
    } cases[] = {
        {"div cl keeps all but AX",
         FormDiv8,
         {.rax = 0x123456789ABCDEF0, .rcx = 0xFF00, .rdx = 0x77},
         {.rax = 0x123456789ABC0000, .rcx = 0xFF00, .rdx = 0x77}},
        {"idiv cx keeps all but AX and DX",
         FormIdiv16,
         {.rax = 0x1111111122223333, .rcx = 0xFFFF0000, .rdx = 0x4444444455556666},
         {.rax = 0x1111111122220000, .rcx = 0xFFFF0000, .rdx = 0x4444444455550000}},
        {"div ecx",
         FormDiv32,
         {.rax = 0x1111111122223333, .rcx = 0xFFFFFFFF00000000, .rdx = 5},
         {.rax = 0, .rcx = 0xFFFFFFFF00000000, .rdx = 0}},
        {"idiv rcx", FormIdiv64, {.rax = 1234, .rcx = 0, .rdx = 0}, {.rax = 0, .rcx = 0, .rdx = 0}},
        {"div dword [rdi]", FormDivMem, {.rax = 99, .rdx = 0, .rdi = 0x02000480}, {.rdi = 0x02000480}},
    };
    // The memory divisor lies at a valid address, so the fault is the division and not the access.
    Put(0x02000480, 0, 4);
    for (const Case& c : cases) {
        Regs r = c.in;
        c.form(&r);
        EXPECT_EQ(memcmp(&r, &c.out, sizeof r), 0) << c.name << "\n got:  " << Show(r) << "\n want: " << Show(c.out);
    }
    // This site already divided by zero in the table, so the count of one also covers the repeat.
    Regs r = {.rax = 7, .rcx = 0};
    FormDiv32(&r);
    EXPECT_EQ(Count(Log(), "bios: division by zero at eip " + Hex8(FormDiv32_site) + "\n"), 1u) << Log();
}

// C code as the game writes it, built with the game's flags.
struct Record {
    uint32_t word;
    uint16_t half;
    uint8_t byte;
    uint8_t flags;
};

// Kept out of line so that the access is compiled for an unknown pointer and not folded into the
// caller.
[[gnu::noinline]] uint32_t SumRecord(const Record* r) { return r->word + r->half + r->byte; }
[[gnu::noinline]] void SetRecord(Record* r, uint32_t word, uint8_t byte) {
    r->word = word;
    r->byte = byte;
}
[[gnu::noinline]] int32_t Quotient(int32_t a, int32_t b) { return a / b; }
[[gnu::noinline]] int32_t Remainder(int32_t a, int32_t b) { return a % b; }
[[gnu::noinline]] uint64_t Quotient64(uint64_t a, uint64_t b) { return a / b; }
// The compiler may turn this loop into wide loads, so the completion can meet other instructions
// than single byte moves.
[[gnu::noinline]] void CopyBytes(uint8_t* dst, const uint8_t* src, int n) {
    for (int i = 0; i < n; i++) dst[i] = src[i];
}

// A null the compiler can see is undefined behaviour to dereference, and it could drop the access
// altogether.
template <typename T>
T* Opaque(uintptr_t address) {
    volatile uintptr_t a = address;  // hides the constant from the optimiser
    return reinterpret_cast<T*>(a);
}

TEST_F(FaultTest, GameCodeCompletes) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer build stops at null accesses and divisions by zero on purpose";
#endif
    // The area repeats the bytes 04 20 A0 E3. The word at 0 is thus 0xE3A02004, the half at 4 is
    // 0x2004 and the byte at 6 is 0xA0.
    EXPECT_EQ(SumRecord(Opaque<Record>(0)), 0xE3A02004u + 0x2004u + 0xA0u);

    memset(GbaMem(0x02000700), 0, 16);
    SetRecord(Opaque<Record>(0x22000700), 0x01020304, 0x55);
    EXPECT_EQ(Get(0x02000700, 4), 0x01020304u);
    EXPECT_EQ(Get(0x02000706, 1), 0x55u);

    // Volatile, so that the compiler can't see the zero divisor and must emit the divisions.
    volatile int32_t zero = 0;
    EXPECT_EQ(Quotient(100, zero), 0);
    EXPECT_EQ(Remainder(100, zero), 0);
    EXPECT_EQ(Quotient64(100, zero), 0u);
    // An ordinary division is untouched and still truncates toward zero.
    EXPECT_EQ(Quotient(-7, 2), -3);

    uint8_t* src = GbaMem(0x02000800);
    for (int i = 0; i < 200; i++) src[i] = uint8_t(i * 7);
    uint8_t dst[200] = {};
    // The 200 bytes end at 0x220008C7, inside the page that SetUp holds.
    CopyBytes(dst, Opaque<uint8_t>(0x22000800), 200);
    EXPECT_EQ(memcmp(dst, src, 200), 0);
}

}  // namespace
