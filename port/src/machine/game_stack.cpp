// The game's stack below 4 GiB.
#include "machine/game_stack.h"

#include <sys/mman.h>

#include <cstdint>

#include "port/port.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#define GUARD_SIZE 4096u

static uint8_t* sStackLow;  // lowest usable byte, above the guard page

static void MapStack() {
    // MAP_32BIT places the mapping in the second GiB of the address space.
    size_t total = PORT_GAME_STACK_SIZE + GUARD_SIZE;
    void* p = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_32BIT, -1,
                   0);
    if (p == MAP_FAILED || uintptr_t(p) + total > 0x100000000ull) PortFatal("Could not map the game stack below 4 GiB");
    mprotect(p, GUARD_SIZE, PROT_NONE);  // an overflow faults instead of corrupting
    sStackLow = static_cast<uint8_t*>(p) + GUARD_SIZE;
}

int PortOnGameStack(const void* p, size_t size) {
    uintptr_t a = uintptr_t(p);
    uintptr_t low = uintptr_t(sStackLow);
    return sStackLow && a >= low && a <= low + PORT_GAME_STACK_SIZE - size;
}

void PortRunOnGameStack(void (*fn)()) {
    if (!sStackLow) MapStack();
    uintptr_t top = (uintptr_t(sStackLow) + PORT_GAME_STACK_SIZE) & ~uintptr_t(15);
#if defined(__SANITIZE_ADDRESS__)
    // This thread's old stack is left for good.
    __sanitizer_start_switch_fiber(nullptr, sStackLow, PORT_GAME_STACK_SIZE);
#endif
    // A zero frame pointer ends the call chain for stack walkers.
    __asm__ volatile(
        "mov %0, %%rsp\n\t"
        "xor %%ebp, %%ebp\n\t"
        "call *%1\n\t"
        "ud2"
        :
        : "r"(top), "r"(fn)
        : "memory");
    __builtin_unreachable();
}
