/*
 * Declares the constant data that describes the battle effects' background animations. A
 * definition points at its first row in the chunk table, and its frames carry on through the
 * following rows when one row is too small, so the table order is part of the data. Several
 * definitions share chunks and tilemaps and differ in palette, origin or timing. The lookup table
 * at the end ties each definition to a printable name and its starting row, which allows walking
 * through them without naming the variables. Everything is const, so there is no state to set up.
 */
#pragma once
// The battle effect slot's background animations: every definition and the
// shared table of tile-data chunks their frames stream from (cartridge addresses).
#include "bg_anim.h"

// Valid chunk indices are 0 to 107. The array is declared with this size, so a row too many is a
// compile error, while a missing one becomes a zeroed chunk.
#define BGFX_CHUNK_COUNT 108
// Must grow with each new definition that is entered in gBgFxDefTable; loops that run to this
// count would otherwise meet null entries or miss one.
#define BGFX_DEF_COUNT 90

// Has external linkage despite the s prefix, because definitions and outside users point into this
// one array.
extern const BgAnimationChunk sBgAnimationChunks[BGFX_CHUNK_COUNT];

// A const object at namespace scope is private to its source file by default in C++. These extern
// declarations, seen before the definitions, are what make them linkable elsewhere, so a new
// definition needs a line here too.
extern const BgAnimationDef gBgAnimDefCure00;
extern const BgAnimationDef gBgAnimDefFire00;
extern const BgAnimationDef gBgAnimDefDorranFire00;
extern const BgAnimationDef gBgAnimDefFlame;
extern const BgAnimationDef gBgAnimDefFire01;
extern const BgAnimationDef gBgAnimDefFire02;
extern const BgAnimationDef gBgAnimDefExplosion;
extern const BgAnimationDef gBgAnimDefFlash;
extern const BgAnimationDef gBgAnimDefKeldanHit;
extern const BgAnimationDef gBgAnimDefLimit;
extern const BgAnimationDef gBgAnimDefDashRing;
extern const BgAnimationDef gBgAnimDefEnemyHit;
extern const BgAnimationDef gBgAnimDefEnemyHitGreen;
extern const BgAnimationDef gBgAnimDefEnemyHitRed;
extern const BgAnimationDef gBgAnimDefPotion;
extern const BgAnimationDef gBgAnimDefBlizzard00;
extern const BgAnimationDef gBgAnimDefFrost;
extern const BgAnimationDef gBgAnimDefBlizzard01;
extern const BgAnimationDef gBgAnimDefBlizzard02;
extern const BgAnimationDef gBgAnimDefBlizzard03;
extern const BgAnimationDef gBgAnimDefThunder00;
extern const BgAnimationDef gBgAnimDefThunder01;
extern const BgAnimationDef gBgAnimDefThunder02;
extern const BgAnimationDef gBgAnimDefThunder03;
extern const BgAnimationDef gBgAnimDefCharaDefeatEnd;
extern const BgAnimationDef gBgAnimDefEnemyDeath;
extern const BgAnimationDef gBgAnimDefDarkDeath;
extern const BgAnimationDef gBgAnimDefCure02;
extern const BgAnimationDef gBgAnimDefCure01;
extern const BgAnimationDef gBgAnimDefFire03;
extern const BgAnimationDef gBgAnimDefDorranFire03;
extern const BgAnimationDef gBgAnimDefFriendHit;
extern const BgAnimationDef gBgAnimDefStop00;
extern const BgAnimationDef gBgAnimDefStop01;
extern const BgAnimationDef gBgAnimDefStop02;
extern const BgAnimationDef gBgAnimDefSummon;
extern const BgAnimationDef gBgAnimDefGroundImpact;
extern const BgAnimationDef gBgAnimDefBtlStart;
extern const BgAnimationDef gBgAnimDefGuard;
extern const BgAnimationDef gBgAnimDefCharaDefeat;
extern const BgAnimationDef gBgAnimDefHumDefeat;
extern const BgAnimationDef gBgAnimDefGravity00;
extern const BgAnimationDef gBgAnimDefGravity01;
extern const BgAnimationDef gBgAnimDefPremireChance;
extern const BgAnimationDef gBgAnimDefGas;
extern const BgAnimationDef gBgAnimDefEnemySpawn;
extern const BgAnimationDef gBgAnimDefGrubwellKaihuku;
extern const BgAnimationDef gBgAnimDefPcShot;
extern const BgAnimationDef gBgAnimDefGlow;
extern const BgAnimationDef gBgAnimDefBossDeath;
extern const BgAnimationDef gBgAnimDefFlapwingSplash;
extern const BgAnimationDef gBgAnimDefTriadLimit;
extern const BgAnimationDef gBgAnimDefTriadLimitCharge;
extern const BgAnimationDef gBgAnimDefTriadLimitBlast;
extern const BgAnimationDef gBgAnimDefRagnarokCharge;
extern const BgAnimationDef gBgAnimDefRagnarokShot;
extern const BgAnimationDef gBgAnimDefNethraBeam;
extern const BgAnimationDef gBgAnimDefZqMajinBeam;
extern const BgAnimationDef gBgAnimDefVeyradRush;
extern const BgAnimationDef gBgAnimDefVeyradWave;
extern const BgAnimationDef gBgAnimDefStunImpact;
extern const BgAnimationDef gBgAnimDefNethraThunder;
extern const BgAnimationDef gBgAnimDefWorldSelect;
extern const BgAnimationDef gBgAnimDefWorldStart;
extern const BgAnimationDef gBgAnimDefXmas;
extern const BgAnimationDef gBgAnimDefCalderIceFall;
extern const BgAnimationDef gBgAnimDefLightPillar;
extern const BgAnimationDef gBgAnimDefTornado;
extern const BgAnimationDef gBgAnimDefLimitGreen;
extern const BgAnimationDef gBgAnimDefDashRingPurple;
extern const BgAnimationDef gBgAnimDefBrannochFireWall;
extern const BgAnimationDef gBgAnimDefTessalyGround;
extern const BgAnimationDef gBgAnimDefHanabira;
extern const BgAnimationDef gBgAnimDefKama;
extern const BgAnimationDef gBgAnimDefDragonFire;
extern const BgAnimationDef gBgAnimDefYsoldeBeam;
extern const BgAnimationDef gBgAnimDefAero;
extern const BgAnimationDef gBgAnimDefDorranHit;
extern const BgAnimationDef gBgAnimDefDorranDarkModeFlash;
extern const BgAnimationDef gBgAnimDefLstCtr;
extern const BgAnimationDef gBgAnimDefGcsTransition;
extern const BgAnimationDef gBgAnimDefDorranLimitFinish;
extern const BgAnimationDef gBgAnimDefDorranDiveHit;
// The s-prefixed definitions are as public as the others; most are variants that reuse the chunks
// of a g-prefixed one.
extern const BgAnimationDef sBgAnimDefFireHit;
extern const BgAnimationDef sBgAnimDefBlizzardHit;
extern const BgAnimationDef sBgAnimDefThunderHit;
extern const BgAnimationDef sBgAnimDefRagnarokChargePurple;
extern const BgAnimationDef sBgAnimDefDarkGlow;
extern const BgAnimationDef sBgAnimDefGrummondGround;
extern const BgAnimationDef sBgAnimDefDorranLimit;

// Every definition with its name and first chunk, for checks and viewers.
struct BgFxDefEntry {
    // Holds the variable's own name as a string literal, so it stays valid for the whole run and
    // is not to be freed.
    const char* name;
    const BgAnimationDef* def;
    // Index into sBgAnimationChunks of the row that def starts at. A u8 is wide enough while the
    // chunk table has at most 256 rows.
    u8 firstChunk;
};
extern const BgFxDefEntry gBgFxDefTable[BGFX_DEF_COUNT];
