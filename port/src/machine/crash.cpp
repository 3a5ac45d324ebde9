// Crash log: signal, registers, module and call chain of a fatal fault, written
// from the signal handler on an alternate stack (so a stack overflow is
// reported too), then the signal's default action ends the process.
#include <signal.h>
#include <ucontext.h>

#include <atomic>

#include "machine/fault.h"
#include "machine/fault_log.h"

static constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
static constexpr int kChainMax = 32;

alignas(16) static char sAltStack[256 * 1024];
static std::atomic<int> sCrashing{0};

int PortWalkFrames(uint64_t fp, uint64_t* out, int max) {
    int n = 0;
    while (n < max && fp >= 0x10000) {
        uint64_t frame[2];  // the caller's frame pointer, then the return address
        if (!PortSafeRead(fp, frame, sizeof frame)) break;
        out[n++] = frame[1];
        if (frame[0] <= fp) break;
        fp = frame[0];
    }
    return n;
}

static void Report(int sig, const siginfo_t* info, const ucontext_t* uc) {
    const greg_t* g = uc->uc_mcontext.gregs;
    uint64_t rip = uint64_t(g[REG_RIP]);
    const char* kind = "read";
    uint64_t address = 0;
    if (sig == SIGSEGV || sig == SIGBUS) {
        address = reinterpret_cast<uintptr_t>(info->si_addr);
        if (g[REG_TRAPNO] == 14 && (g[REG_ERR] & 2)) kind = "write";
    }
    PortSigLine first;
    first.Str("CRASH: exception ").Hex(uint64_t(sig)).Str(" at ").Hex(rip);
    first.Str(" (access ").Str(kind).Str(" ").Hex(address).Str(")");
    PortSigLog(first);

    // clang-format off
    static const struct {
        const char* name;
        int slot;
    } kRegs[2][8] = {
        {{"  rax=", REG_RAX}, {" rbx=", REG_RBX}, {" rcx=", REG_RCX}, {" rdx=", REG_RDX},
         {" rsi=", REG_RSI}, {" rdi=", REG_RDI}, {" rbp=", REG_RBP}, {" rsp=", REG_RSP}},
        {{"  r8=", REG_R8}, {" r9=", REG_R9}, {" r10=", REG_R10}, {" r11=", REG_R11},
         {" r12=", REG_R12}, {" r13=", REG_R13}, {" r14=", REG_R14}, {" r15=", REG_R15}},
    };
    // clang-format on
    for (const auto& row : kRegs) {
        PortSigLine line;
        for (const auto& reg : row) line.Str(reg.name).Hex(uint64_t(g[reg.slot]));
        PortSigLog(line);
    }

    char path[400];
    uintptr_t offset;
    if (PortFindModule(rip, path, sizeof path, &offset)) {
        PortSigLine line;
        line.Str("  in ").Str(path).Str(" +").Hex(offset);
        PortSigLog(line);
    }

    uint64_t chain[kChainMax];
    int n = PortWalkFrames(uint64_t(g[REG_RBP]), chain, kChainMax);
    PortSigLine at;
    at.Str("  at ").Hex(rip);
    PortSigLog(at);
    for (int i = 0; i < n; i++) {
        PortSigLine line;
        line.Str("  at ").Hex(chain[i]);
        PortSigLog(line);
    }
}

static void OnCrash(int sig, siginfo_t* info, void* ctx) {
    // A fault inside the report itself goes straight to the default action.
    if (sCrashing.exchange(1) == 0) Report(sig, info, static_cast<ucontext_t*>(ctx));
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigaction(sig, &dfl, nullptr);
    raise(sig);  // blocked until the handler returns; then it ends the process
}

void PortCrashHandlerInstall() {
    PortSigLogPrepare();
    stack_t ss = {};
    ss.ss_sp = sAltStack;
    ss.ss_size = sizeof sAltStack;
    sigaltstack(&ss, nullptr);

    struct sigaction sa = {};
    sa.sa_sigaction = OnCrash;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kCrashSignals) sigaction(sig, &sa, nullptr);
}
