#pragma once
// What the three-body boss task and its parts (summon circle, energy balls and
// rain, platform, rocks) share.
#include "bos/bos_gcs.h"

constexpr s32 kBosGcsBodyY = 0x16800;  // the bodies' depth in the arena

// The trace line `fmt` (frame, what) when battle traces are on.
void BosGcsTrace(const char* fmt, const char* what);
const void* BosGcsRom(u32 address);
s32 BosGcsSin(u8 a);
s32 BosGcsCos(u8 a);
BtlObj* BosGcsHead(GcsWork* w);
BtlObj* BosGcsPlayer();
bool BosGcsDefeated(const GcsWork* w);
// Ends the background effect running.
void BosGcsStopBgFx();
// The camera's target: (x, y), 8.8.
void BosGcsCameraOn(s32 x, s32 y);
