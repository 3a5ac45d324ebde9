// Save memory is byte-wide: every access goes one byte at a time, after the
// save-memory wait state is set in WAITCNT.
#include "lib/agb_sram.h"

#include "gba/io_reg.h"
#include "gba/ptr.h"

#define WAITCNT_SRAM_MASK 3

// Constant-initialised so that a call before start-up installs them is safe.
ReadSramFunc ReadSramFast = ReadSramFast_Core;
VerifySramFunc VerifySramFast = VerifySramFast_Core;

static void SetSramWaitState() { REG_WAITCNT = u16(REG_WAITCNT | WAITCNT_SRAM_MASK); }

void SetSramFastFunc() {
    SetSramWaitState();
    ReadSramFast = ReadSramFast_Core;
    VerifySramFast = VerifySramFast_Core;
}

void ReadSramFast_Core(const u8* src, u8* dest, u32 size) {
    SetSramWaitState();
    const volatile u8* s = src;
    while (size--) *dest++ = *s++;
}

void WriteSramFast(const u8* src, u8* dest, u32 size) {
    SetSramWaitState();
    volatile u8* d = dest;
    while (size--) *d++ = *src++;
}

u32 VerifySramFast_Core(const u8* src, u8* dest, u32 size) {
    SetSramWaitState();
    const volatile u8* d = dest;
    for (; size; size--, src++, d++)
        if (*src != *d) return GbaAddr(d);
    return 0;
}

u32 WriteAndVerifySramFast(const u8* src, u8* dest, u32 size) {
    u32 result = 0;
    for (int attempt = 0; attempt < 3; attempt++) {
        WriteSramFast(src, dest, size);
        result = VerifySramFast(src, dest, size);
        if (result == 0) return 0;
    }
    return result;
}
