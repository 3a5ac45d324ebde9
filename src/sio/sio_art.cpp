// Checked reads of the link screens' cartridge art.
#include "sio/sio_art.h"

#include <cstring>

#include "bg.h"
#include "gba/memory.h"
#include "main.h"
#include "port/port.h"

// Resolves an asset id and a row number to cartridge data and hands it to the sprite and
// background loaders. RowAddr makes the range checks, SioArt turns its address into a pointer, and
// the loaders below do nothing or return null when that pointer is null. The bits here are indexed
// by asset, so after one failure of an asset its later failures stay silent, even for another row
// or reason.
static u8 sSioArtLogged[(SIO_ART_COUNT + 7) / 8];

static void LogOnce(SioArtId id, const char* what, u32 at) {
    if (sSioArtLogged[id / 8] & (1u << (id % 8))) return;
    sSioArtLogged[id / 8] |= u8(1u << (id % 8));
    PortLog("sio: %s of %s at %08X, skipped", what, gSioArtRows[id].name, unsigned(at));
}

static u32 RowAddr(SioArtId id, u32 row) {
    // This test comes first because id indexes both the row table and the log bits; a bad id
    // therefore returns without a log line.
    if (id >= SIO_ART_COUNT) return 0;
    const SioArtRow& r = gSioArtRows[id];
    if (row >= r.rows) {
        LogOnce(id, "no row", r.addr);
        return 0;
    }
    const u32 at = r.addr + row * r.stride;
    if (!IsRomAddress(at, r.size)) {
        LogOnce(id, "no cartridge data", at);
        return 0;
    }
    return at;
}

const void* SioArt(SioArtId id, u32 row) {
    const u32 at = RowAddr(id, row);
    return at ? GBA_PTR(const void, at) : nullptr;
}

u32 SioArtSize(SioArtId id) { return id < SIO_ART_COUNT ? gSioArtRows[id].size : 0; }

const u16* SioArtFrame(SioArtId table, u32 row, u32 index) {
    const u32 at = RowAddr(table, row);
    // Entries are 4 bytes: with a row of 8 bytes, index 1 ends at 8 and passes, index 2 would end
    // at 12 and gives null without logging.
    if (!at || 4 * index + 4 > gSioArtRows[table].size) return nullptr;
    u32 frame;
    memcpy(&frame, GBA_PTR(const void, at + 4 * index), 4);
    if (!IsRomAddress(frame, 2, 2)) {
        LogOnce(table, "a bad frame entry", at + 4 * index);
        return nullptr;
    }
    const u16* sprite = GBA_PTR(const u16, frame);
    return SpritePieceCount(sprite) ? sprite : nullptr;
}

bool SioArtAnimInit(AnimState* anim, SioArtId anims, SioArtId frames, u32 row) {
    // Cleared before any check, so after a failure the caller finds null tables, which is how the
    // option screen tells that there is no animation.
    memset(anim, 0, sizeof *anim);
    const void* a = SioArt(anims, row);
    const void* f = SioArt(frames, row);
    if (!a || !f) return false;
    const auto* table = static_cast<const AnimTableEntry*>(a);
    const auto* gfx = static_cast<const AnimGfxEntry*>(f);
    if (!AnimTablesValid(table, u16(SioArtSize(anims) / 4), gfx, u16(SioArtSize(frames) / 4))) {
        LogOnce(anims, "bad animations", RowAddr(anims, row));
        return false;
    }
    AnimInit(anim, table, gfx);
    return true;
}

ObjTiles* SioLoadObjTiles(SioArtId id, u32 row) {
    const void* p = SioArt(id, row);
    return p ? LoadObjTiles(p, SioArtSize(id)) : nullptr;
}

ObjPalette* SioLoadObjPalette(SioArtId id, u32 row) {
    const void* p = SioArt(id, row);
    return p ? LoadObjPalette(p, SioArtSize(id)) : nullptr;
}

void SioLoadBgTiles(s32 bg, SioArtId id, u32 row) {
    if (const void* p = SioArt(id, row)) LoadBgTiles(bg, p, SioArtSize(id));
}

void SioLoadBgMap(s32 bg, SioArtId id, u32 row) {
    if (const void* p = SioArt(id, row)) LoadBgMap(bg, p, SioArtSize(id));
}

void SioLoadBgPalette(s32 bg, SioArtId id, u32 row) {
    if (const void* p = SioArt(id, row)) LoadBgPalette(bg, p, SioArtSize(id));
}

u32 SioArtLanguage(u32 other) { return gLanguage < 5 ? gLanguage : other; }
