// The battle work record: its start values, the playable actors' tile blocks,
// the fade mask and the record of the last attack box.
#include "btl/btl_work.h"

#include "fade.h"
#include "game_state.h"
#include "game_state_services.h"
#include "gba/bios.h"
#include "port/port.h"
#include "sprite.h"
#include "vtrans.h"

BtlWork* gBtlWork;
BtlWork* gDorranBtlWork;

BattleClass GetBattleClass(u32 id) {
    if (id <= BATTLE_FORMATION_LAST) return BATTLE_CLASS_FORMATION;
    if (id >= BATTLE_BOSS_FIRST && id <= BATTLE_BOSS_LAST) return BATTLE_CLASS_BOSS;
    if (id >= BATTLE_HUM_FIRST && id <= BATTLE_HUM_LAST) return BATTLE_CLASS_HUMANOID;
    if (id >= BATTLE_TUTORIAL_FIRST && id <= BATTLE_TUTORIAL_LAST) return BATTLE_CLASS_TUTORIAL;
    if (id == BATTLE_NONE || id == BATTLE_ENEMY_TEST) return BATTLE_CLASS_DEVELOPER;
    return BATTLE_CLASS_INVALID;
}

void BtlWorkInit() {
    BtlWork* w = gBtlWork;
    static const u32 sZero = 0;
    CpuSet(&sZero, w, CPU_SET_FILL | CPU_SET_32BIT | (sizeof(BtlWork) / 4));
    w->phase = BTL_PHASE_START;
    // The sixteen sprite palettes stay out of screen fades.
    w->fadeExcludedPalettes = s32(0xFFFF0000u);
    w->gravity = 66;
    w->fadeAmount = 10;
    w->savedProgression = gGameState.progression;
    ListPoolInit(&w->pool);
    ListPoolInit(&w->pool2);
}

static ObjTiles* AllocActorTiles(u32 size) {
    ObjTiles* t = AllocObjTiles(size, gBtlWork);
    if (!t) PortLog("battle: no OBJ tiles for the playable actor (%u bytes)", unsigned(size));
    return t;
}

void AllocBattleTiles() {
    BtlWork* w = gBtlWork;
    if (gGameState.flags & GAME_FLAG_DORRAN) {
        w->tiles = AllocActorTiles(BTL_TILES_DORRAN);
    } else {
        w->tiles = AllocActorTiles(BTL_TILES_KELDAN);
        w->tiles2 = AllocActorTiles(BTL_TILES_KELDAN_2);
        if ((w->flags & BTL_FLAG_VS_BATTLE) && gDorranBtlWork)
            gDorranBtlWork->tiles = AllocActorTiles(BTL_TILES_KELDAN);
    }
    w->flags |= BTL_FLAG_TILES_ALLOCATED;
}

// Runs at most once per allocation: the phase machine releases before the
// roulette and the level-up screen, the exit releases again.
void ReleaseBattleTiles() {
    BtlWork* w = gBtlWork;
    if (!(w->flags & BTL_FLAG_TILES_ALLOCATED)) return;
    ReleaseObjGfx(&w->tiles, nullptr);
    if (!(gGameState.flags & GAME_FLAG_DORRAN)) ReleaseObjGfx(&w->tiles2, nullptr);
    if ((w->flags & BTL_FLAG_VS_BATTLE) && gDorranBtlWork) ReleaseObjGfx(&gDorranBtlWork->tiles, nullptr);
    w->flags &= ~BTL_FLAG_TILES_ALLOCATED;
}

// The intro hands the mask to the fades when its fade-in ends.
static bool FadeMaskHandedOver(const BtlWork* w) { return w->phase != BTL_PHASE_START || w->phaseStep >= 2; }

void SetBtlPaletteFadeExcluded(u8 slot, u8 on) {
    if (slot > 31) return;
    u32 mask = u32(gBtlWork->fadeExcludedPalettes);
    if (on)
        mask |= 1u << slot;
    else
        mask &= ~(1u << slot);
    gBtlWork->fadeExcludedPalettes = s32(mask);
    // Later changes reach the fades at once: a palette let in takes the
    // screen's present amount, one kept out shows its own colours again.
    if (!FadeMaskHandedOver(gBtlWork) || !gFadeWork) return;
    PaletteSlot& p = gFadeWork->slots[slot];
    FadeSetPaletteExcluded(slot, on);
    if (!p.src) return;
    if (on)
        RequestDma3Copy(p.src.get(), p.dst.get(), sizeof p.buffer);
    else
        p.dirty = 1;
}

void BtlRecordAttackBox(s32 x, s32 y, s32 z, s16 halfX, s16 halfY, s16 halfZ) {
    BtlWork* w = gBtlWork;
    w->areaUpdated = 1;
    w->x3 = x;
    w->y3 = y;
    w->z3 = z;
    w->areaHalfX = halfX;
    w->areaHalfY = halfY;
    w->areaHalfZ = halfZ;
}

u8* BtlPendingLevelUps() { return gBtlWork ? &gBtlWork->pendingLevelUps : nullptr; }
