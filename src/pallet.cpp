// Palette buffer, palette effect and the colour transforms of the loading path.
#include "pallet.h"

#include <cstring>

#include "engine_heap.h"
#include "fade.h"
#include "gba/memory.h"
#include "port/port.h"
#include "vtrans.h"

// Keeps a copy of the palettes in memory, recolours colours on their way into it and queues the
// result for palette RAM. The functions that load one range differ in the transform they hand to
// Load, which checks the destination and does the work; FadeAll instead recolours the enabled
// banks from a full source set. PalletInit has to succeed first: without a buffer, loads return
// null and fades do nothing. Sources should be the original colours, since feeding buffered ones
// back in applies a transform twice.
static PaletteBuffer* sPaletteBuffer;
static s16 sPaletteEffect;
// Only one level is saved: after pushing 5 and then -3, the first pop gives 5 and so does a
// second.
static s16 sPaletteEffectSaved;
static u8 sLoggedBadDst;

// floor(256 * k / 31)
static const s32 sBrightenSteps[32] = {
    0,   8,   16,  24,  33,  41,  49,  57,  66,  74,  82,  90,  99,  107, 115, 123,
    132, 140, 148, 156, 165, 173, 181, 189, 198, 206, 214, 222, 231, 239, 247, 256,
};

static u32 R(u16 c) { return c & 31; }
static u32 G(u16 c) { return (c >> 5) & 31; }
static u32 B(u16 c) { return (c >> 10) & 31; }
static u32 Clamp31(s32 v) { return v < 0 ? 0 : v > 31 ? 31 : u32(v); }
static u16 Rgb(s32 r, s32 g, s32 b) { return u16(Clamp31(r) | Clamp31(g) << 5 | Clamp31(b) << 10); }

u16 ColorToBlack(u16 color, u32 a) {
    // A channel of 16 at amount 16 loses 256 >> 5 = 8. Amount 31 still leaves every non-zero
    // channel at 1.
    auto f = [a](s32 c) { return c - s32((a * u32(c)) >> 5); };
    return Rgb(f(R(color)), f(G(color)), f(B(color)));
}

u16 ColorToWhite(u16 color, u32 a) {
    auto f = [a](s32 c) { return c == 31 ? 31 : c + s32((a * u32(31 - c)) >> 5); };
    return Rgb(f(R(color)), f(G(color)), f(B(color)));
}

u16 ColorToGray(u16 color, u32 a) {
    // The grey level is a quarter of the sum, not a third: 20, 10, 2 gives 8, and at amount 31
    // each channel becomes 248 >> 5 = 7. Amount 0 is not neutral: it lowers each non-zero channel
    // by one, so an effect of 0 must take the plain copy.
    const s32 k = s32(a) * s32((R(color) + G(color) + B(color)) >> 2);
    auto f = [a, k](s32 c) { return (k + c * (31 - s32(a))) >> 5; };
    return Rgb(f(R(color)), f(G(color)), f(B(color)));
}

u16 ColorBrighten(u16 color, u32 a) {
    auto f = [a](s32 c) {
        // A channel of 16 at amount 8 gives 4096 + 8 * 132 = 5152, which is 20 after the shift.
        // Zero stays zero, and 0x1F00 is 31 in this scale.
        s32 v = 256 * c + s32(a) * sBrightenSteps[c];
        return (v < 0x1F00 ? v : 0x1F00) >> 8;
    };
    return Rgb(f(R(color)), f(G(color)), f(B(color)));
}

s16 GetPaletteEffect() { return sPaletteEffect; }
void SetPaletteEffect(s16 v) { sPaletteEffect = v; }
void PushPaletteEffect(s16 v) {
    sPaletteEffectSaved = sPaletteEffect;
    sPaletteEffect = v;
}
void PopPaletteEffect() { sPaletteEffect = sPaletteEffectSaved; }
void ResetPaletteEffect() { sPaletteEffect = sPaletteEffectSaved = 0; }

void PalletInit() {
    sPaletteBuffer = static_cast<PaletteBuffer*>(EngineIwramAlloc("PALLET", sizeof(PaletteBuffer)));
    if (!sPaletteBuffer) {
        PortLog("pallet: no memory for the palette buffer");
        return;
    }
    // This also clears the bank flags, so no palette joins the whole-palette fades until
    // SetPaletteBankFadeEnabled turns it on.
    memset(sPaletteBuffer, 0, sizeof(PaletteBuffer));
}

void PalletFree() {
    if (sPaletteBuffer) IwramFree(sPaletteBuffer);
    sPaletteBuffer = nullptr;
}

void PalletClear() {
    if (sPaletteBuffer) memset(sPaletteBuffer, 0, sizeof(PaletteBuffer));
}

enum Transform { TRANSFORM_NONE, TRANSFORM_BLACK, TRANSFORM_WHITE, TRANSFORM_GRAY, TRANSFORM_BRIGHTEN };

static u16* Load(const void* src, void* dst, u32 size, Transform t, u32 amount) {
    const u32 offset = GbaAddr(dst) - PLTT_START;
    const u32 count = size / 2;
    // A dst below palette RAM wraps to a huge unsigned offset, so one comparison covers both ends.
    if (!sPaletteBuffer || !src || offset >= PLTT_SIZE || (offset & 1) || count > (PLTT_SIZE - offset) / 2) {
        if (!sLoggedBadDst) {
            sLoggedBadDst = 1;
            PortLog("pallet: palette load of %u bytes to %08X refused", size, GbaAddr(dst));
        }
        return nullptr;
    }
    const u16* in = static_cast<const u16*>(src);
    u16* out = sPaletteBuffer->colors + offset / 2;
    for (u32 i = 0; i < count; i++) {
        const u16 c = in[i];
        switch (t) {
            case TRANSFORM_NONE: out[i] = c; break;
            case TRANSFORM_BLACK: out[i] = ColorToBlack(c, amount); break;
            case TRANSFORM_WHITE: out[i] = ColorToWhite(c, amount); break;
            case TRANSFORM_GRAY: out[i] = ColorToGray(c, amount); break;
            case TRANSFORM_BRIGHTEN: out[i] = ColorBrighten(c, amount); break;
        }
    }
    // Palette entry 0 is the backdrop, owned by the background code.
    if (offset == 0) {
        // The buffer still receives entry 0; only the copy skips it. A 32-byte load sends 30
        // bytes, and a load of one colour sends none.
        if (size > 2) RequestDma3Copy(out + 1, GbaPtrFrom(PLTT_START + 2), size - 2);
    } else
        RequestDma3Copy(out, dst, size);
    return out;
}

u16* LoadPaletteWithEffect(const void* src, void* dst, u32 size) {
    if (sPaletteEffect < 0) return Load(src, dst, size, TRANSFORM_GRAY, u32(-sPaletteEffect));
    if (sPaletteEffect > 0) return Load(src, dst, size, TRANSFORM_BRIGHTEN, u32(sPaletteEffect));
    return Load(src, dst, size, TRANSFORM_NONE, 0);
}

u16* LoadPaletteBuffered(const void* src, void* dst, u32 size) { return Load(src, dst, size, TRANSFORM_NONE, 0); }
u16* FadePaletteToBlack(const void* src, void* dst, u32 size, u16 amount) {
    return Load(src, dst, size, TRANSFORM_BLACK, amount);
}
u16* FadePaletteToWhite(const void* src, void* dst, u32 size, u16 amount) {
    return Load(src, dst, size, TRANSFORM_WHITE, amount);
}
u16* FadePaletteToGray(const void* src, void* dst, u32 size, u16 amount) {
    return Load(src, dst, size, TRANSFORM_GRAY, amount);
}
u16* BrightenPalette(const void* src, void* dst, u32 size, u16 amount) {
    return Load(src, dst, size, TRANSFORM_BRIGHTEN, amount);
}

void LoadPalette(const void* src, void* dst, u32 size) {
    u16* colors = LoadPaletteWithEffect(src, dst, size);
    if (!colors) return;
    const u32 first = (GbaAddr(dst) - PLTT_START) / 32;
    // 96 bytes at offset 64 register banks 2, 3 and 4. dst should lie on a 32-byte boundary, since
    // the bank number rounds down while the colours start at dst.
    for (u32 i = 0; i < size / 32 && first + i < PALETTE_BANKS; i++) FadeSetPaletteSlot(first + i, colors + 16 * i);
}

void SetPaletteBankFadeEnabled(u32 bank, u8 on) {
    if (sPaletteBuffer && bank < PALETTE_BANKS) sPaletteBuffer->banks[bank] = on;
}

static void FadeAll(const u16* src, u16 amount, Transform t) {
    if (!sPaletteBuffer || !src) return;
    for (u32 bank = 0; bank < PALETTE_BANKS; bank++) {
        if (!sPaletteBuffer->banks[bank]) continue;
        // src is indexed like the buffer, so it must reach to the end of the last enabled bank.
        for (u32 i = bank * 16; i < bank * 16 + 16; i++)
            sPaletteBuffer->colors[i] = t == TRANSFORM_BLACK ? ColorToBlack(src[i], amount)
                                                             : ColorToWhite(src[i], amount);
    }
    // 1022 bytes are all 512 colours but the backdrop, sent even when no bank is enabled.
    RequestDma3Copy(sPaletteBuffer->colors + 1, GbaPtrFrom(PLTT_START + 2), 1022);
}

void FadeAllPalettesToBlack(const u16* src, u16 amount) { FadeAll(src, amount, TRANSFORM_BLACK); }
void FadeAllPalettesToWhite(const u16* src, u16 amount) { FadeAll(src, amount, TRANSFORM_WHITE); }

u16* GetPaletteBufferBank(u32 bank) {
    return sPaletteBuffer && bank < PALETTE_BANKS ? sPaletteBuffer->colors + bank * 16 : nullptr;
}
