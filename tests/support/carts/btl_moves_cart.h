#pragma once
// The battle cartridge with art for the effects a scripted fight shows: the
// player's hit spark, the spells, the summon's and the defeat bursts.
#include "synthetic_cart.h"

SyntheticCart MakeMovesCart();
