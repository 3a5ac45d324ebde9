#pragma once
// What the sorcerer's boss task and its giant share.
#include "asset_addresses.h"
#include "bos/bos_zq.h"

const void* BosZqRom(u32 address);
// Word `index` of a cartridge address table, or 0 outside the cartridge.
u32 BosZqRomWord(AssetId table, u32 index);
void BosZqTrace(const char* what);
// Enters a state at its entry step (the defeat is never left).
void BosZqSetState(ZqWork* w, u32 state);
void BosZqSetPillarPhase(ZqWork* w, s16 phase);
void BosZqLoadMajinPalette();
