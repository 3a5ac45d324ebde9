#pragma once
// Save-memory access: byte copies to and from the 64 KiB at 0x0E000000.
#include "gba/types.h"

typedef void (*ReadSramFunc)(const u8* src, u8* dest, u32 size);
typedef u32 (*VerifySramFunc)(const u8* src, u8* dest, u32 size);

// Installed by SetSramFastFunc; tests may install others.
extern ReadSramFunc ReadSramFast;
extern VerifySramFunc VerifySramFast;

void SetSramFastFunc();
void ReadSramFast_Core(const u8* src, u8* dest, u32 size);
u32 VerifySramFast_Core(const u8* src, u8* dest, u32 size);
void WriteSramFast(const u8* src, u8* dest, u32 size);
u32 WriteAndVerifySramFast(const u8* src, u8* dest, u32 size);
