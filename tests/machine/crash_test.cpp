// Faults the completion declines, and the crash report they leave in
// "tavro.log" before the process ends by the signal.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "machine/fault.h"
#include "fault_forms.h"
#include "machine/fault_log.h"
#include "child_process.h"
#include "machine/game_stack.h"
#include "port/config.h"
#include "port/port.h"
#include "temp_dir.h"

namespace {

std::string Hex8(uint64_t v) {
    char buf[32];
    snprintf(buf, sizeof buf, "%08lx", (unsigned long)v);
    return buf;
}

// Child bodies start as the program does: the log open, then the crash log
// and the completion installed.
void StartAsTheProgram() {
    PortConfigSetDataPath(ChildDataDir());
    PortLog("child up");
    PortCrashHandlerInstall();
    PortBiosFaultInstall();
}

ChildResult CrashChild(const TempDir& dir, const char* body, const std::string& caseIndex = "0") {
    return RunSelf(std::string("CrashChild.") + body, {{"VL_CHILD_DIR", dir.path}, {"VL_CHILD_CASE", caseIndex}});
}

void* sReturnInto1;

[[gnu::noinline]] void CrashLevel3() {
    // The callers' return addresses, for the chain the report must show.
    PortLog("expect %08lx %08lx", (unsigned long)__builtin_return_address(0), (unsigned long)sReturnInto1);
    Regs r = {};
    FormAbsoluteWrite(&r);
}
[[gnu::noinline]] void CrashLevel2() {
    sReturnInto1 = __builtin_return_address(0);
    CrashLevel3();
    asm volatile("");  // no tail call
}
[[gnu::noinline]] void CrashLevel1() {
    CrashLevel2();
    asm volatile("");
}

CHILD_BODY(CrashChild, Chain) {
    StartAsTheProgram();
    CrashLevel1();
}

TEST(CrashLog, ReportsSignalRegistersModuleAndChain) {
    TempDir dir;
    ChildResult r = CrashChild(dir, "Chain");
    EXPECT_EQ(r.signal, SIGSEGV);
    std::string log = WithoutLogTimes(dir.Read("tavro.log"));
    // The ordinary log lines stay in place ahead of the report.
    ASSERT_EQ(log.rfind("child up\nexpect ", 0), 0u) << log;

    uint64_t site = uint64_t(FormAbsoluteWrite_site);
    EXPECT_NE(log.find("\nCRASH: exception 0000000b at " + Hex8(site) + " (access write 00000000)\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\n  rax="), std::string::npos) << log;
    EXPECT_NE(log.find(" rsp="), std::string::npos) << log;
    EXPECT_NE(log.find("\n  r8="), std::string::npos) << log;
    // The program is linked at 0x10000000.
    EXPECT_NE(log.find("/tavro_tests +" + Hex8(site - 0x10000000) + "\n"), std::string::npos) << log;

    unsigned long into2 = 0, into1 = 0;
    ASSERT_EQ(sscanf(log.c_str(), "child up\nexpect %lx %lx", &into2, &into1), 2) << log;
    std::string chain = "\n  at " + Hex8(site) + "\n  at " + Hex8(into2) + "\n  at " + Hex8(into1) + "\n";
    EXPECT_NE(log.find(chain), std::string::npos) << log;
}

// Stray accesses the completion cannot place, and a division that is not by
// zero: each ends in the crash report.
struct DeclinedCase {
    const char* name;
    FormFn form;
    const char* site;
    Regs in;
    int signal;
};
const DeclinedCase kDeclined[] = {
    {"absolute address", FormAbsolute, FormAbsolute_site, {}, SIGSEGV},
    {"RIP-relative address", FormRipRelative, FormRipRelative_site, {}, SIGSEGV},
    {"base equals index", FormBaseIsIndex, FormBaseIsIndex_site, {.rdi = 0x22000000}, SIGSEGV},
    {"INT_MIN / -1", FormIdiv32, FormIdiv32_site, {.rax = 0x80000000u, .rcx = 0xFFFFFFFFu, .rdx = 0xFFFFFFFFu}, SIGFPE},
};

CHILD_BODY(CrashChild, Declined) {
    StartAsTheProgram();
    const DeclinedCase& c = kDeclined[atoi(getenv("VL_CHILD_CASE"))];
    Regs regs = c.in;
    c.form(&regs);
}

TEST(CrashLog, DeclinedFaultsPassOn) {
    // The RIP-relative form must reach unmapped memory just above the region.
    uint64_t ripTarget = uint64_t(FormRipRelative_site) + 6 - 0x01000000;
    ASSERT_GE(ripTarget, 0x0E010000u);
    ASSERT_LT(ripTarget, 0x10000000u);

    for (size_t i = 0; i < std::size(kDeclined); i++) {
        const DeclinedCase& c = kDeclined[i];
        TempDir dir;
        ChildResult r = CrashChild(dir, "Declined", std::to_string(i));
        std::string log = WithoutLogTimes(dir.Read("tavro.log"));
        EXPECT_EQ(r.signal, c.signal) << c.name;
        EXPECT_NE(log.find("CRASH: exception " + Hex8(uint64_t(c.signal)) + " at " + Hex8(uint64_t(c.site))),
                  std::string::npos)
            << c.name << "\n"
            << log;
        EXPECT_EQ(log.find("bios: "), std::string::npos) << c.name << "\n" << log;
    }
}

volatile int sRecurseLimit = INT_MAX;

[[gnu::noinline]] int Recurse(int depth) {
    if (depth == sRecurseLimit) return 0;
    volatile char pad[256];
    pad[0] = char(depth);
    return Recurse(depth + 1) + pad[0];
}

CHILD_BODY(CrashChild, StackOverflow) {
    StartAsTheProgram();
    Recurse(0);
}

// The game's own stack lies below 4 GiB, where a stray GBA pointer could
// also point: its overflow must still be reported, not completed.
CHILD_BODY(CrashChild, GameStackOverflow) {
    StartAsTheProgram();
    PortRunOnGameStack([] { Recurse(0); });
}

TEST(CrashLog, StackOverflowIsReported) {
    for (const char* body : {"StackOverflow", "GameStackOverflow"}) {
        TempDir dir;
        ChildResult r = CrashChild(dir, body);
        EXPECT_EQ(r.signal, SIGSEGV) << body;
        std::string log = WithoutLogTimes(dir.Read("tavro.log"));
        EXPECT_NE(log.find("CRASH: exception 0000000b at "), std::string::npos) << body << "\n" << log.substr(0, 2000);
        EXPECT_EQ(log.find("bios: "), std::string::npos) << body << "\n" << log.substr(0, 2000);
    }
}

}  // namespace

namespace {

TEST(CrashLog, SafeReadProbesWithoutFaulting) {
    static const uint8_t kBytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (bool usePipe : {false, true}) {
        PortSafeReadUsePipe(usePipe);
        uint8_t out[8] = {};
        EXPECT_TRUE(PortSafeRead(uintptr_t(kBytes), out, 8)) << usePipe;
        EXPECT_EQ(memcmp(out, kBytes, 8), 0) << usePipe;
        EXPECT_FALSE(PortSafeRead(0, out, 8)) << usePipe;
        EXPECT_FALSE(PortSafeRead(0x0E00FFFC, out, 8)) << usePipe;  // runs off the region's end
        EXPECT_TRUE(PortSafeRead(0x0E00FFF8, out, 8)) << usePipe;
    }
    PortSafeReadUsePipe(false);
}

}  // namespace
