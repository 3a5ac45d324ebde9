// Memory-fault completion: a stray access is re-run at the GBA address the
// handheld would have used (one register rebased for a single step), and an
// integer division by zero gives 0, as on the handheld.
#include "machine/fault.h"

#include <Zydis/Zydis.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "machine/fault_log.h"
#include "gba/memory.h"
#include "port/memory.h"

namespace {

// How the rebased register is put back after the single step.
enum PendingMode {
    PENDING_REBASE,  // subtract the delta, keeping any advance the instruction made
    PENDING_KEEP,    // the instruction overwrote the whole register
    PENDING_MERGE,   // it wrote only the bits in mask; the rest are the original's
};

struct Pending {
    int reg;  // 0-15 in x86 encoding order, -1 when none
    uint64_t delta;
    uint64_t newValue;
    uint64_t oldValue;
    uint64_t mask;
    PendingMode mode;
};

enum SiteKind { SITE_READ, SITE_WRITE, SITE_DIVISION };

constexpr uint64_t kTrapFlag = 0x100;
constexpr uint64_t kStackSlack = 0x100000;  // faults this close to rsp are stack overflows
constexpr int kLoggedMax = 128;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGTRAP};

// ucontext register slots in x86 encoding order (rax, rcx, rdx, rbx, rsp, ...).
constexpr int kGreg[16] = {REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP, REG_RSI, REG_RDI,
                           REG_R8,  REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15};

}  // namespace

static Pending sPending = {-1, 0, 0, 0, 0, PENDING_REBASE};
static std::atomic<pid_t> sPendingTid{0};  // thread that owns sPending, 0 when none

void PortFaultClearPending() { sPendingTid.store(0); }
static std::atomic<uintptr_t> sLogged[kLoggedMax];
static std::atomic<int> sLoggedCount{0};
static struct sigaction sPrev[4];
static bool sInstalled;

static pid_t CurrentTid() { return pid_t(syscall(SYS_gettid)); }

uintptr_t PortFaultTarget(uint64_t a, bool write) {
    uint32_t offset = uint32_t(a & 0xFFFF);
    if (offset >= 0xFFE1) offset -= 0x100;  // keeps accesses up to 32 bytes wide inside
    uintptr_t bios = reinterpret_cast<uintptr_t>(gPortBiosArea) + offset;
    switch ((a >> 24) & 0xF) {
        case 0:
        case 1: return bios;
        case 2: return EWRAM_START + (a & 0x3FFFF);
        case 3: return IWRAM_START + (a & 0x7FFF);
        case 4: return (a & 0xFFFC00) == 0 ? IO_START + (a & 0x3FF) : bios;
        case 5: return PLTT_START + (a & 0x3FF);
        case 6: {
            uint64_t v = a & 0x1FFFF;
            if (v >= 0x18000) v -= 0x8000;
            return VRAM_START + v;
        }
        case 7: return OAM_START + (a & 0x3FF);
        case 14:
        case 15: return SRAM_START + (a & 0xFFFF);
        default:  // 8-13: the cartridge mirrors; writes to it are absorbed
            return write ? bios : ROM_START + (a & 0x1FFFFFF);
    }
}

// Logs the first fault of each instruction; once the list is full, new sites
// are logged every time.
static void LogSite(SiteKind kind, uint64_t address, uint64_t rip) {
    int count = sLoggedCount.load();
    for (int i = 0; i < count && i < kLoggedMax; i++) {
        if (sLogged[i].load() == rip) return;
    }
    int slot = count;
    while (slot < kLoggedMax && !sLoggedCount.compare_exchange_weak(slot, slot + 1)) {
    }
    if (slot < kLoggedMax) sLogged[slot].store(rip);

    PortSigLine line;
    if (kind == SITE_DIVISION) {
        line.Str("bios: division by zero at eip ").Hex(rip);
    } else {
        line.Str("bios: ").Str(kind == SITE_WRITE ? "write " : "read ").Hex(address);
        line.Str(" at eip ").Hex(rip);
    }
    PortSigLog(line);
}

static bool Decode(uintptr_t rip, ZydisDecodedInstruction* in, ZydisDecodedOperand* ops) {
    uint8_t bytes[ZYDIS_MAX_INSTRUCTION_LENGTH];
    size_t n = 4096 - (rip & 4095);
    if (n > sizeof bytes) n = sizeof bytes;
    if (!PortSafeRead(rip, bytes, n)) return false;
    if (n < sizeof bytes && PortSafeRead(rip + n, bytes + n, sizeof bytes - n)) n = sizeof bytes;
    ZydisDecoder decoder;
    ZydisDecoderInit(&decoder, ZYDIS_MACHINE_MODE_LONG_64, ZYDIS_STACK_WIDTH_64);
    return ZYAN_SUCCESS(ZydisDecoderDecodeFull(&decoder, bytes, n, in, ops));
}

// 0-15 for a general register of any width, -1 otherwise.
static int GprId(ZydisRegister r) {
    ZydisRegister full = ZydisRegisterGetLargestEnclosing(ZYDIS_MACHINE_MODE_LONG_64, r);
    if (full < ZYDIS_REGISTER_RAX || full > ZYDIS_REGISTER_R15) return -1;
    return int(full - ZYDIS_REGISTER_RAX);
}

static bool IsHighByte(ZydisRegister r) {
    return r == ZYDIS_REGISTER_AH || r == ZYDIS_REGISTER_CH || r == ZYDIS_REGISTER_DH || r == ZYDIS_REGISTER_BH;
}

// The address a plain memory operand reaches; false for segment-based, vector
// and address-generation operands.
static bool OperandAddress(const ZydisDecodedInstruction& in, const ZydisDecodedOperand& op, const greg_t* g,
                           uint64_t rip, uint64_t* address) {
    if (op.type != ZYDIS_OPERAND_TYPE_MEMORY || op.mem.type != ZYDIS_MEMOP_TYPE_MEM) return false;
    if (op.mem.segment == ZYDIS_REGISTER_FS || op.mem.segment == ZYDIS_REGISTER_GS) return false;
    uint64_t a = uint64_t(op.mem.disp.value);
    if (op.mem.base == ZYDIS_REGISTER_RIP) {
        a += rip + in.length;
    } else if (op.mem.base != ZYDIS_REGISTER_NONE) {
        int id = GprId(op.mem.base);
        if (id < 0) return false;
        a += uint64_t(g[kGreg[id]]);
    }
    if (op.mem.index != ZYDIS_REGISTER_NONE) {
        int id = GprId(op.mem.index);
        if (id < 0) return false;
        a += uint64_t(g[kGreg[id]]) * op.mem.scale;
    }
    if (in.address_width == 32) a &= 0xFFFFFFFF;
    *address = a;
    return true;
}

// How the instruction itself writes register id, which decides how it is put
// back after the step.
static PendingMode WriteMode(const ZydisDecodedInstruction& in, const ZydisDecodedOperand* ops, int id,
                             uint64_t* mask) {
    for (int i = 0; i < in.operand_count_visible; i++) {
        const ZydisDecodedOperand& op = ops[i];
        if (op.type != ZYDIS_OPERAND_TYPE_REGISTER || GprId(op.reg.value) != id) continue;
        if (!(op.actions & ZYDIS_OPERAND_ACTION_MASK_WRITE)) continue;
        if (op.actions & ZYDIS_OPERAND_ACTION_MASK_READ) return PENDING_REBASE;
        if (op.size >= 32) return PENDING_KEEP;
        *mask = IsHighByte(op.reg.value) ? 0xFF00 : (uint64_t(1) << op.size) - 1;
        return PENDING_MERGE;
    }
    return PENDING_REBASE;
}

// A read or write outside the GBA region: rebase the register that formed the
// address so the instruction reaches the target, and single-step it.
static bool CompleteAccess(const siginfo_t* info, ucontext_t* uc) {
    greg_t* g = uc->uc_mcontext.gregs;
    if (info->si_code <= 0 || g[REG_TRAPNO] != 14) return false;  // sent, or not a page fault
    uint64_t err = uint64_t(g[REG_ERR]);
    uint64_t a = reinterpret_cast<uintptr_t>(info->si_addr);
    uint64_t rip = uint64_t(g[REG_RIP]);
    if (err & 0x10 || a - rip < 16) return false;  // execution fault
    if (a >= 0x10000 && a < GBA_SPACE_END) return false;
    if (a > 0xFFFFFFFFull && a < 0xFFFFFFFF00000000ull) return false;  // no 32-bit pointer
    if (a - uint64_t(g[REG_RSP]) + kStackSlack <= 2 * kStackSlack) return false;
    if (sPendingTid.load() != 0) return false;

    ZydisDecodedInstruction in;
    ZydisDecodedOperand ops[ZYDIS_MAX_OPERAND_COUNT];
    if (!Decode(rip, &in, ops) || in.address_width != 64) return false;

    // The operand whose bytes hold the faulting address (MOVS and CMPS have two).
    const ZydisDecodedOperand* mem = nullptr;
    for (int i = 0; i < in.operand_count && !mem; i++) {
        uint64_t ea;
        if (!OperandAddress(in, ops[i], g, rip, &ea)) continue;
        uint64_t size = ops[i].size >= 8 ? ops[i].size / 8 : 1;
        if (a - ea < size) mem = &ops[i];
    }
    if (!mem || mem->mem.base == ZYDIS_REGISTER_RIP) return false;

    bool write = err & 2;
    uint64_t delta = PortFaultTarget(a, write) - a;
    int base = mem->mem.base == ZYDIS_REGISTER_NONE ? -1 : GprId(mem->mem.base);
    int index = mem->mem.index == ZYDIS_REGISTER_NONE ? -1 : GprId(mem->mem.index);
    int reg;
    if (base >= 0 && base != index) {
        reg = base;
    } else if (base < 0 && index >= 0 && (delta & (mem->mem.scale - 1)) == 0) {
        reg = index;
        delta = uint64_t(int64_t(delta) / mem->mem.scale);
    } else {
        return false;
    }
    if (reg == 4) return false;  // the stack pointer: a broken stack, not a game pointer

    pid_t none = 0;
    if (!sPendingTid.compare_exchange_strong(none, CurrentTid())) return false;
    LogSite(write ? SITE_WRITE : SITE_READ, a, rip);

    greg_t& r = g[kGreg[reg]];
    sPending.reg = reg;
    sPending.delta = delta;
    sPending.oldValue = uint64_t(r);
    sPending.newValue = uint64_t(r) + delta;
    sPending.mask = 0;
    sPending.mode = WriteMode(in, ops, reg, &sPending.mask);
    r = greg_t(sPending.newValue);
    g[REG_EFL] |= kTrapFlag;
    return true;
}

// The single step after a rebase: put the register back.
static bool CompleteStep(ucontext_t* uc) {
    if (sPendingTid.load() == 0 || sPendingTid.load() != CurrentTid()) return false;
    greg_t* g = uc->uc_mcontext.gregs;
    uint64_t v = uint64_t(g[kGreg[sPending.reg]]);
    switch (sPending.mode) {
        case PENDING_REBASE:
            // Within the window the value is still the rebased address, perhaps
            // advanced (string instructions); otherwise it was overwritten.
            if (v - (sPending.newValue - 0x10000) < 0x20000) v -= sPending.delta;
            break;
        case PENDING_KEEP: break;
        case PENDING_MERGE: v = (sPending.oldValue & ~sPending.mask) | (v & sPending.mask); break;
    }
    g[kGreg[sPending.reg]] = greg_t(v);
    g[REG_EFL] &= ~greg_t(kTrapFlag);
    sPending.reg = -1;
    sPendingTid.store(0);
    return true;
}

static uint64_t ReadGpr(const greg_t* g, ZydisRegister r) {
    uint64_t v = uint64_t(g[kGreg[GprId(r)]]);
    return IsHighByte(r) ? v >> 8 : v;
}

// DIV or IDIV whose divisor is really zero: the result is 0, as on the
// handheld. A quotient overflow (INT_MIN / -1) is a real fault and is passed on.
static bool CompleteDivision(const siginfo_t* info, ucontext_t* uc) {
    if (info->si_code != FPE_INTDIV && info->si_code != FPE_INTOVF) return false;
    greg_t* g = uc->uc_mcontext.gregs;
    uint64_t rip = uint64_t(g[REG_RIP]);
    ZydisDecodedInstruction in;
    ZydisDecodedOperand ops[ZYDIS_MAX_OPERAND_COUNT];
    if (!Decode(rip, &in, ops)) return false;
    if (in.mnemonic != ZYDIS_MNEMONIC_DIV && in.mnemonic != ZYDIS_MNEMONIC_IDIV) return false;

    const ZydisDecodedOperand& op = ops[0];
    int width = op.size;
    uint64_t divisor = 0;
    if (op.type == ZYDIS_OPERAND_TYPE_REGISTER && GprId(op.reg.value) >= 0) {
        divisor = ReadGpr(g, op.reg.value);
    } else {
        uint64_t ea;
        if (!OperandAddress(in, op, g, rip, &ea) || !PortSafeRead(ea, &divisor, size_t(width / 8))) return false;
    }
    if (width < 64) divisor &= (uint64_t(1) << width) - 1;
    if (divisor != 0) return false;

    LogSite(SITE_DIVISION, 0, rip);
    if (width <= 16) {
        g[REG_RAX] &= ~greg_t(0xFFFF);  // AL and AH, or AX
        if (width == 16) g[REG_RDX] &= ~greg_t(0xFFFF);
    } else {
        g[REG_RAX] = 0;  // 32-bit results clear the upper half, as the CPU does
        g[REG_RDX] = 0;
    }
    g[REG_RIP] = greg_t(rip + in.length);
    return true;
}

static int SignalSlot(int sig) {
    for (int i = 0; i < 4; i++) {
        if (kSignals[i] == sig) return i;
    }
    return 0;
}

// Hands the signal to the handler that was installed before, or to the
// default action.
static void PassOn(int sig, siginfo_t* info, void* ctx) {
    const struct sigaction& prev = sPrev[SignalSlot(sig)];
    if ((prev.sa_flags & SA_SIGINFO) && prev.sa_sigaction) {
        prev.sa_sigaction(sig, info, ctx);
    } else if (prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN) {
        prev.sa_handler(sig);
    } else {
        struct sigaction dfl = {};
        dfl.sa_handler = SIG_DFL;
        sigaction(sig, &dfl, nullptr);
        raise(sig);  // delivered on return: the process ends by this signal
    }
}

static void OnFault(int sig, siginfo_t* info, void* ctx) {
    ucontext_t* uc = static_cast<ucontext_t*>(ctx);
    int saved = errno;
    bool done = false;
    if (sig == SIGSEGV || sig == SIGBUS)
        done = CompleteAccess(info, uc);
    else if (sig == SIGFPE)
        done = CompleteDivision(info, uc);
    else if (sig == SIGTRAP)
        done = CompleteStep(uc);
    errno = saved;
    if (!done) PassOn(sig, info, ctx);
}

void PortBiosFaultInstall() {
    if (sInstalled) return;
    PortSigLogPrepare();
    for (auto& site : sLogged) site.store(0);
    sLoggedCount.store(0);
    sPending.reg = -1;
    sPendingTid.store(0);

    struct sigaction sa = {};
    sa.sa_sigaction = OnFault;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < 4; i++) sigaction(kSignals[i], &sa, &sPrev[i]);
    sInstalled = true;
}

void PortBiosFaultRemove() {
    if (!sInstalled) return;
    for (int i = 0; i < 4; i++) sigaction(kSignals[i], &sPrev[i], nullptr);
    sInstalled = false;
}
