// The defeat shows. The record lives on the EWRAM heap from init until the
// show's last step frees it; the module keeps the pointer and the pool of the
// mask-fade tasks. A show whose record could not be allocated still gives its
// prizes once and ends.
#include "bos/chara.h"

#include <cstring>

#include "bg_anim.h"
#include "btl/btl_effect.h"
#include "btl/btl_prize.h"
#include "btl/btl_work.h"
#include "btl/prize_card.h"
#include "fade.h"
#include "gba/memory.h"
#include "heap.h"
#include "lib/m4a.h"
#include "pallet.h"
#include "port/port.h"
#include "vtrans.h"

namespace {

constexpr u16 kSongDark = 552, kSongDissolve = 553, kSongFlash = 554;
// Positions count 256 units to a pixel, so 0x1000 / 256 = 16.
constexpr s32 kEffectRise = 0x1000;  // the effects start 16 px above the folded position
constexpr s32 kDriftX = 76, kRiseAccel = 25;

CharaObj* sCharaObj;
TaskPool sCharaTaskPool;
// Set once TaskPoolInit has run and cleared by CharaObjFree, so the pool is not updated, filled or
// destroyed outside a show.
u8 sCharaPoolLive;

// A show that has no record: its prizes are still owed, once.
struct Fallback {
    u8 pending;
    u32 x, y, z;
    CharaCallback* callback;
    BtlObj* prizeObj;
};
Fallback sFallback;

u16* PaletteRam() { return GbaPtrFrom<u16>(PLTT_START); }

// Folds height into the screen row: y = 0x8000 and z = -0x1000 give 0x8000 - 0x1000 - 0x1000 =
// 0x6000. The unsigned fields are cast to signed first so that a negative height subtracts.
void EffectPosition(const CharaObj* o, s32* x, s32* y) {
    *x = s32(o->x);
    *y = s32(o->y) + s32(o->z) - kEffectRise;
}

// One frame nearer the next state: the timer reaches n, then the state moves on.
bool Wait(CharaObj* o, s16 n) {
    // True comes on the nth call, so Wait(o, 60) holds a state for 60 frames. The timer is shared
    // by all states and must be 0 on entry, which is why it is cleared before moving on.
    if (++o->timer < n) return false;
    o->timer = 0;
    o->state++;
    return true;
}

// Raises the level on the third call after fadeTick was 0, then on every second call, because the
// tick restarts from 1 after a step. 40 calls give level 19, 38 calls give 18.
void FadeTick(CharaObj* o) {
    if (o->fadeTick >= 2) {
        o->fadeLevel++;
        o->fadeTick = 0;
    }
    o->fadeTick++;
}

void WhitenInPlace(u32 addr, u16 size, s16 level) {
    if (size == 0) return;
    void* p = GbaPtrFrom<void>(addr);
    // Source and destination are the same palette, so each call starts from the colours the
    // previous call left, not from a saved copy.
    FadePaletteToWhite(p, p, size, u16(level));
}

// A dissolve of one tile set; a set longer than the pattern list is refused.
void StartMaskFade(u32 tiles, u16 count) {
    // A count of 0 marks a tile set the caller did not supply.
    if (count == 0) return;
    if (count > MASK_FADE_MAX_TILES) {
        PortLog("chara: %u tiles are more than a mask fade covers", unsigned(count));
        return;
    }
    const MaskFadeArgs args = {tiles, count, 1};
    if (!sCharaPoolLive || !TaskCreate(&sCharaTaskPool, &gTaskDescCharaMaskFade, &args))
        PortLog("chara: no mask fade task");
}

// The two prizes are independent: the card needs a running battle for its actor pool, the drop
// needs a prize object.
void GivePrizes(u32 x, u32 y, u32 z, BtlObj* prizeObj) {
    const s32 pos[3] = {s32(x), s32(y), s32(z)};
    if (gBtlWork) CreateBossPrizeCardTask(BtlPool(BTL_POOL_ACTORS), pos);
    if (prizeObj) DropBossPrizes(prizeObj);
}

void RunPool() {
    if (!sCharaPoolLive) return;
    TaskPoolUpdate(&sCharaTaskPool);
    TaskPoolDraw(&sCharaTaskPool);
}

// A new show replaces a live one only after freeing it.
CharaObj* NewRecord(u8 poolSlots, u32 x, u32 y, u32 z, CharaCallback* callback, BtlObj* prizeObj) {
    if (sCharaObj) {
        PortLog("chara: a defeat show was still running; it is ended");
        // This must come before TaskPoolInit below, since both shows use the same pool. The ended
        // show's callback and prizes are not run by the free.
        CharaObjFree();
    }
    // Clearing this also makes UpdateFallback return 0 once the new show has freed its record,
    // which is how the caller learns that the show is over.
    sFallback = {};
    CharaObj* o = static_cast<CharaObj*>(EwramAlloc(sizeof(CharaObj)));
    if (!o) {
        PortLog("chara: no memory for the defeat show; the prizes are given at once");
        sFallback = {1, x, y, z, callback, prizeObj};
        return nullptr;
    }
    std::memset(o, 0, sizeof(CharaObj));
    o->x = x, o->y = y, o->z = z;
    o->callback = callback;
    o->prizeObj = prizeObj;
    // The drift later passes this as its third component, so the effects start with equal and
    // opposite steps of 76 and -76.
    o->bgFxVz = -kDriftX;
    TaskPoolInit(&sCharaTaskPool, poolSlots);
    sCharaPoolLive = 1;
    sCharaObj = o;
    return o;
}

// The show without a record: the callback and the prizes, then done.
u8 UpdateFallback() {
    if (!sFallback.pending) return 0;
    // Cleared before the callback runs, so a nested or later update cannot pay a second time. This
    // call still returns 1; the next one returns 0.
    sFallback.pending = 0;
    if (sFallback.callback) sFallback.callback();
    GivePrizes(sFallback.x, sFallback.y, sFallback.z, sFallback.prizeObj);
    return 1;
}

// The white flash after the dissolve, three states from its start.
void StepFlash(CharaObj* o, int step) {
    switch (step) {
        case 0:
            o->fadeLevel = 0;
            o->fadeTick = 0;
            m4aSongNumStart(kSongFlash);
            FadeStartOut(FADE_MODE_ADD_WHITE, 20);
            FadeLock();
            o->state++;
            break;
        case 1:
            FadeTick(o);
            Wait(o, 38);
            break;
        default: Wait(o, 21); break;
    }
}

// The effects drift aside, then rise and stop, four states; the last one sets
// the level the fade-out starts from.
void StepDrift(CharaObj* o, int step, s16 endFade) {
    switch (step) {
        case 0:
            // Over 80 frames this adds 80 * 76 = 6080 to the first component and takes 6080 from
            // the third.
            BgFxAddPosition(kDriftX, 0, o->bgFxVz);
            Wait(o, 80);
            break;
        case 1:
            // The sideways phase used this as a constant speed; the rise accelerates from rest, so
            // it has to start at 0.
            o->bgFxVz = 0;
            o->state++;
            break;
        case 2:
            BgFxAddPosition(0, 0, o->bgFxVz);
            // Changed after the move, so the first frame adds 0, the next -25, and 40 frames add
            // -25 * 780 = -19500 in all.
            o->bgFxVz -= kRiseAccel;
            Wait(o, 40);
            break;
        default:
            BgAnimStop();
            o->fadeLevel = endFade;
            o->state++;
            break;
    }
}

// Returns false when the show has finished (record freed).
bool StepFull(CharaObj* o) {
    s32 ex, ey;
    EffectPosition(o, &ex, &ey);
    switch (o->state) {
        case 0:
            // Holds the show back until an earlier background effect has ended, as the show starts
            // its own in state 2.
            if (!BgFxIsActive()) o->state++;
            break;
        case 1: Wait(o, 60); break;
        case 2:
            BgFxStartCharaDefeat(ex, ey);
            m4aSongNumStart(kSongDark);
            // The bank choice is read from the record here and nowhere later, so
            // CharaObjSetBankFadeEnabled has to be called before this state to affect the show.
            for (u32 bank = 0; bank < 32; bank++) SetPaletteBankFadeEnabled(bank, u8(o->bankFadeEnabled[bank]));
            o->state++;
            break;
        case 3:
            // Must be taken before the first darkening: the later whole-palette fades all compute
            // from this copy, so a snapshot of dimmed colours would never brighten back.
            std::memcpy(o->savedPalette, PaletteRam(), 512 * sizeof(u16));
            o->state++;
            break;
        case 4:
            o->fadeLevel++;
            // Ten frames, levels 1 to 10.
            FadeAllPalettesToBlack(o->savedPalette, u16(o->fadeLevel));
            Wait(o, 10);
            break;
        case 5:
            o->fadeLevel = 0;
            o->state++;
            break;
        case 6: Wait(o, 90); break;
        case 7:
            FadeTick(o);
            // The timer is read before Wait raises it, so this holds on one frame only, the 21st
            // of 40, when the whitening has reached level 10.
            if (o->timer == 20) {
                BgAnimStop();
                m4aSongNumStart(kSongDissolve);
                StartMaskFade(o->tilesAddr, o->tileCount);
                StartMaskFade(o->tilesAddr2, o->tileCount2);
                StartMaskFade(o->tilesAddr3, o->tileCount3);
                StartMaskFade(o->tilesAddr4, o->tileCount4);
            }
            WhitenInPlace(o->paletteAddr, o->paletteSize, o->fadeLevel);
            WhitenInPlace(o->paletteAddr2, o->paletteSize2, o->fadeLevel);
            if (Wait(o, 40)) m4aSongNumStop(kSongDissolve);
            break;
        case 8:
        case 9:
        case 10: StepFlash(o, o->state - 8); break;
        case 11:
            o->fadeTick = 0;
            if (o->callback) o->callback.get()();
            o->fadeLevel = 32;
            o->state++;
            break;
        case 12:
            // Draws 32, 30, down to 2 over 16 frames; level 0 is drawn by the next state, which
            // starts from the unfaded colours.
            FadeAllPalettesToWhite(o->savedPalette, u16(o->fadeLevel));
            o->fadeLevel -= 2;
            if (o->fadeLevel <= 0) o->fadeLevel = 0, o->timer = 0, o->state++;
            break;
        case 13:
            // Draws 0, 2, up to 10 in six frames, then leaves 12 in the level.
            FadeAllPalettesToBlack(o->savedPalette, u16(o->fadeLevel));
            o->fadeLevel += 2;
            if (o->fadeLevel >= 12) o->fadeLevel = 12, o->timer = 0, o->state++;
            break;
        case 14:
            GivePrizes(o->x, o->y, o->z, o->prizeObj);
            if (o->flags & CHARA_FLAG_NO_LIGHT) {
                o->fadeLevel = 12;
                // Skips the closing effect and its drift, states 15 to 18. The level is set by
                // hand because StepDrift, which otherwise sets 12, is not run.
                o->state = 19;
            } else {
                BgFxStartCharaDefeatEnd(ex, ey);
                o->state++;
            }
            break;
        case 15:
        case 16:
        case 17:
        case 18: StepDrift(o, o->state - 15, 12); break;
        case 19:
            // Lowered before drawing, so a start of 12 draws 11 down to 0 and the record is freed
            // on the twelfth frame, with the saved colours back at level 0.
            o->fadeLevel--;
            FadeAllPalettesToBlack(o->savedPalette, u16(o->fadeLevel > 0 ? o->fadeLevel : 0));
            if (o->fadeLevel <= 0) {
                CharaObjFree();
                return false;
            }
            break;
        default: break;
    }
    return true;
}

// Like StepFull but with its own state numbers and two snapshots: savedPalette holds the colours
// before darkening, fadedPalette those after it.
bool StepShort(CharaObj* o) {
    s32 ex, ey;
    EffectPosition(o, &ex, &ey);
    void* bgBanks = GbaPtrFrom<void>(PLTT_START);
    switch (o->state) {
        case 0:
            if (!BgFxIsActive()) o->state++;
            break;
        case 1: Wait(o, 60); break;
        case 2:
            std::memcpy(o->savedPalette, PaletteRam(), 512 * sizeof(u16));
            BgFxStartCharaDefeat(ex, ey);
            m4aSongNumStart(kSongDark);
            o->state++;
            break;
        case 3:
            o->fadeLevel++;
            // 320 bytes are the first ten banks of 32 bytes, the same background banks the full
            // show enables by default.
            FadePaletteToBlack(o->savedPalette, bgBanks, 320, u16(o->fadeLevel));
            Wait(o, 10);
            break;
        case 4:
            o->fadeLevel = 0;
            // Taken after the darkening and before the dissolve whitens anything, so the flash can
            // fade back to the dark screen instead of the bright one.
            std::memcpy(o->fadedPalette, PaletteRam(), 512 * sizeof(u16));
            o->state++;
            break;
        case 5: Wait(o, 90); break;
        case 6:
            FadeTick(o);
            WhitenInPlace(o->paletteAddr, o->paletteSize, o->fadeLevel);
            if (o->timer == 20) {
                BgAnimStop();
                m4aSongNumStart(kSongDissolve);
                StartMaskFade(o->tilesAddr, o->tileCount);
            }
            if (Wait(o, 40)) m4aSongNumStop(kSongDissolve);
            break;
        case 7:
        case 8:
        case 9: StepFlash(o, o->state - 7); break;
        case 10:
            o->fadeTick = 0;
            if (o->callback) o->callback.get()();
            o->state++;
            break;
        case 11:
            // The flash left level 18, so nine frames draw 16, 14, down to 0 and end exactly on
            // fadedPalette.
            o->fadeLevel -= 2;
            FadePaletteToWhite(o->fadedPalette, bgBanks, 1024, u16(o->fadeLevel > 0 ? o->fadeLevel : 0));
            Wait(o, 9);
            break;
        case 12:
            BgFxStartCharaDefeatEnd(ex, ey);
            GivePrizes(o->x, o->y, o->z, o->prizeObj);
            o->state++;
            break;
        case 13:
        case 14:
        case 15:
        case 16: StepDrift(o, o->state - 13, 11); break;
        case 17:
            // StepDrift left 11, so the eleven frames draw 10 down to 0 and the background regains
            // its saved colours as the record is freed.
            o->fadeLevel--;
            FadePaletteToBlack(o->savedPalette, bgBanks, 320, u16(o->fadeLevel > 0 ? o->fadeLevel : 0));
            if (Wait(o, 11)) {
                CharaObjFree();
                return false;
            }
            break;
        default: break;
    }
    return true;
}

}  // namespace

void CharaObjInitDefeat(const CharaObjParam* p) {
    if (!p) return;
    // Four pool slots, one for each tile set that may dissolve at the same time. If no record
    // comes back, the fallback already holds what is owed.
    CharaObj* o = NewRecord(4, p->x, p->y, p->z, p->callback, p->prizeObj);
    if (!o) return;
    o->tilesAddr = p->tilesAddr, o->tileCount = p->tileCount;
    o->tilesAddr2 = p->tilesAddr2, o->tileCount2 = p->tileCount2;
    o->tilesAddr3 = p->tilesAddr3, o->tileCount3 = p->tileCount3;
    o->paletteAddr = p->paletteAddr, o->paletteSize = p->paletteSize;
    o->tilesAddr4 = p->tilesAddr4, o->tileCount4 = p->tileCount4;
    o->paletteAddr2 = p->paletteAddr2, o->paletteSize2 = p->paletteSize2;
    o->flags = p->flags;
    for (u32 bank = 0; bank < 32; bank++) o->bankFadeEnabled[bank] = bank < 10;
    // A 32-byte palette is a single bank, whose number is the address divided by 32, low 16 bits:
    // 0x05000200 >> 5 = 0x280010, giving bank 16, the first sprite bank. It must follow the loop,
    // which would otherwise overwrite the flag.
    if (p->paletteSize == 32) CharaObjSetBankFadeEnabled(u16((p->paletteAddr >> 5) & 0xFFFF), 1);
}

void CharaObjInitDefeat2(const CharaObjParam2* p) {
    if (!p) return;
    // The fields not filled here, such as flags and the second palette, stay zero from NewRecord;
    // StepShort does not read them.
    CharaObj* o = NewRecord(2, p->x, p->y, p->z, p->callback, p->prizeObj);
    if (!o) return;
    o->tilesAddr = p->tilesAddr, o->tileCount = p->tileCount;
    o->paletteAddr = p->paletteAddr, o->paletteSize = p->paletteSize;
}

// Returns 1 while there is work, including the frame that frees the record, and 0 from the next
// call on. It must be paired with CharaObjInitDefeat, since the state numbers mean other things in
// the short show.
u8 CharaObjUpdateDefeat() {
    if (!sCharaObj) return UpdateFallback();
    if (StepFull(sCharaObj)) RunPool();
    return 1;
}

u8 CharaObjUpdateDefeat2() {
    if (!sCharaObj) return UpdateFallback();
    // The tasks run after the step, so a mask fade started in this frame gets its first update at
    // once. A finished show skips them because its pool is destroyed.
    if (StepShort(sCharaObj)) RunPool();
    return 1;
}

// Ends a show at any point without running its callback or giving prizes. A second call does
// nothing, as the pointer and the pool flag are both cleared.
void CharaObjFree() {
    if (sCharaObj) EwramFree(sCharaObj);
    sCharaObj = nullptr;
    if (sCharaPoolLive) TaskPoolDestroy(&sCharaTaskPool);
    sCharaPoolLive = 0;
}

void CharaObjSetBankFadeEnabled(u16 bank, u8 enabled) {
    // Banks are numbered within palette RAM: 0-15 background, 16-31 sprites.
    if (sCharaObj && bank < 32) sCharaObj->bankFadeEnabled[bank] = enabled;
}

// Null when no record exists, even if fallback prizes are pending. The pointer goes stale when the
// show ends, so it should not be kept across updates.
const CharaObj* CharaObjCurrent() { return sCharaObj; }

// The size is in tiles of 32 bytes and rows lie 1024 bytes, or 32 tiles, apart on both sides. Size
// 8 and count 2 request two copies of 256 bytes; a count of 0 or less requests none.
void RequestTileRowsCopy(u32 src, u32 dst, u16 size, s16 count) {
    for (s16 i = 0; i < count; i++, src += 1024, dst += 1024)
        RequestDma3Copy(GbaPtrFrom<void>(src), GbaPtrFrom<void>(dst), u32(size) * 32 & 0xFFFF);
}

// The same for map entries of 2 bytes in rows of 32 entries, 64 bytes: size 10 copies 20 bytes per
// row.
void RequestMapRowsCopy(u32 src, u32 dst, u16 size, s16 count) {
    for (s16 i = 0; i < count; i++, src += 64, dst += 64)
        RequestDma3Copy(GbaPtrFrom<void>(src), GbaPtrFrom<void>(dst), u32(size) * 2);
}
