#pragma once
// A readable text picture of the generated room (developer aid and golden
// files): size and floor rows, platforms, doors, then one section per cell
// field with a line per row.
#include "gba/types.h"

// Writes the text into out (NUL-terminated); the length, or 0 when it does
// not fit in `size` bytes.
u32 MapDumpGrid(char* out, u32 size);
// 64-bit FNV-1a of a text.
u64 MapDumpDigest(const char* text, u32 length);
// Bytes a dump of the largest room takes.
#define MAP_DUMP_MAX_BYTES (160u * 1024u)
