// Text picture of the generated room. Sheet positions are written as entry
// offsets into the world's sheets, so worlds with the same pieces read alike.
#include "map_dump.h"

#include <cstdarg>
#include <cstdio>

#include "gba/ptr.h"
#include "map_grid.h"

namespace {

// Renders the room grid as text into a caller's buffer and hashes such text for comparison. All
// output goes through Put, which appends to one shared Out record and stops for good once
// something does not fit. MapDumpGrid writes the header, platforms and doors, then walks the whole
// grid once per section, with PutCell choosing the field to print. A dump that overflowed is
// reported as length 0.
struct Out {
    char* p;
    u32 size, len;
    bool full;
};

// The attribute lets the compiler check the arguments against the format; positions 2 and 3 count
// the Out reference as the first.
void Put(Out& o, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Put(Out& o, const char* fmt, ...) {
    if (o.full) return;
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(o.p + o.len, o.size - o.len, fmt, ap);
    va_end(ap);
    // vsnprintf returns the length it wanted to write, without the terminator. With 10 bytes left,
    // 9 characters fit, while 10 or more set full and leave len unchanged. So len stays below size
    // and the subtraction cannot wrap.
    if (n < 0 || u32(n) >= o.size - o.len) {
        o.full = true;
        return;
    }
    o.len += u32(n);
}

// Indexed by cell type: 0 to 9 print as digits, 10 as a dash and 11 as a dot. PutCell's bound of
// 12 must follow the length of this string.
const char kTypeChars[] = "0123456789-.";

void PutHeight(Out& o, s32 z, s32 none, char mark) {
    // The marker is tested before any division, because it stands for no floor rather than a
    // height. All three forms are three characters wide, which keeps the columns aligned.
    if (z == none)
        Put(o, "  %c", mark);
    else if (z % MAP_Z_ROW == 0)
        Put(o, "%3d", z / MAP_Z_ROW);
    else
        Put(o, "  ?");
}

void PutSheet(Out& o, GbaPtr<const u16> entry, u32 sheet) {
    if (!entry)
        Put(o, "    -");
    else
        Put(o, "%5u", (entry.addr - sheet) / 2);
}

// BG2 pieces come from either sheet (face edges and some pieces from the BG3
// one): the nearer sheet start below the entry is taken, and named.
void PutBg2Sheet(Out& o, GbaPtr<const u16> entry, u32 map3, u32 map2) {
    if (!entry) {
        Put(o, "      -");
        return;
    }
    // With map3 at 0x1000 and map2 at 0x2000, entry 0x1800 prints as a 1024 and entry 0x2800 as b
    // 1024. If map3 is the higher of the two, everything from map3 upward counts as a.
    bool bg3 = entry.addr >= map3 && (entry.addr < map2 || map3 > map2);
    Put(o, "  %c%4u", bg3 ? 'a' : 'b', (entry.addr - (bg3 ? map3 : map2)) / 2);
}

enum Section { SEC_TYPE, SEC_UPPER, SEC_LOWER, SEC_FLAGS, SEC_PIECES, SEC_BG3, SEC_BG2, SEC_BG1, SEC_COUNT };
// The order must match Section, since the dump loop uses the section number as the index.
const char* const kSectionNames[SEC_COUNT] = {"types (0-9, - none, . unset)",
                                              "upperZ in rows (^ nothing above)",
                                              "lowerZ in rows (v nothing below)",
                                              "flags (hex)",
                                              "pieces bg3.bg2.bg1",
                                              "bg3 sheet entry",
                                              "bg2 entry (a BG3 sheet, b BG2 sheet)",
                                              "bg1 sheet entry"};

void PutCell(Out& o, Section s, const MapCell* c) {
    // Without a room definition the sheet starts count as 0, so the printed numbers come from the
    // bare addresses.
    const MapRoomDef* def = MapGetRoomDef();
    switch (s) {
        case SEC_TYPE: Put(o, "%c", c->type < 12 ? kTypeChars[c->type] : '?'); break;
        case SEC_UPPER: PutHeight(o, c->upperZ, MAP_Z_NONE_ABOVE, '^'); break;
        case SEC_LOWER: PutHeight(o, c->lowerZ, MAP_Z_NONE_BELOW, 'v'); break;
        case SEC_FLAGS: Put(o, " %03X", c->flags); break;
        case SEC_PIECES: Put(o, " %d.%02d.%02d", c->bg3Piece, c->bg2Piece, c->bg1Piece); break;
        case SEC_BG3: PutSheet(o, c->bg3Map, def ? def->map3 : 0); break;
        case SEC_BG2: PutBg2Sheet(o, c->bg2Map, def ? def->map3 : 0, def ? def->map2 : 0); break;
        default: PutSheet(o, c->bg1Map, def ? def->map : 0); break;
    }
}

}  // namespace

u32 MapDumpGrid(char* out, u32 size) {
    if (!out || size == 0) return 0;
    Out o{out, size, 0, false};
    out[0] = 0;
    s16 cols = s16(MapGetCols()), rows = s16(MapGetRows());
    // A missing grid still produces text and its length, so a result of 0 is kept for bad
    // arguments or a buffer that is too small.
    if (!MapCellAt(0, 0)) {
        Put(o, "no grid\n");
        return o.full ? 0 : o.len;
    }
    Put(o, "cols %d rows %d top %d bottom %d\n", cols, rows, MapGetTopRow(), MapGetBottomRow());
    for (u8 i = 0; i < MAP_PLATFORM_COUNT; i++) {
        const MapPlatform* p = GetMapPlatform(i);
        if (p->z == MAP_PLATFORM_UNUSED) continue;
        Put(o, "platform %d: columns %d-%d z %d stairs %d at (%d, %d) spot type %d upper %d lower %d\n", i, p->left,
            p->right, p->z / MAP_Z_ROW, p->hasStairs, p->x, p->y, p->spotType, p->spotUpperZ, p->spotLowerZ);
    }
    for (u8 s = 0; s < MAP_DOOR_COUNT; s++) {
        const MapDoor* d = MapGetDoor(s);
        Put(o, "door %d: flags %02X cell (%d, %d) room %d\n", d->side, d->flags, d->cellX, d->cellY, d->room);
    }
    for (u32 s = 0; s < SEC_COUNT; s++) {
        Put(o, "\n%s\n", kSectionNames[s]);
        for (s16 y = 0; y < rows; y++) {
            Put(o, "%2d ", y);
            for (s16 x = 0; x < cols; x++) PutCell(o, Section(s), MapCellAt(x, y));
            Put(o, "\n");
        }
    }
    // The cut-off text stays in the buffer, so callers have to go by the length and not by the
    // contents.
    return o.full ? 0 : o.len;
}

u64 MapDumpDigest(const char* text, u32 length) {
    u64 h = 0xCBF29CE484222325ull;
    for (u32 i = 0; i < length; i++) {
        // The cast keeps characters above 127 from being sign-extended into the upper bits, which
        // would make the digest depend on whether char is signed.
        h ^= u8(text[i]);
        h *= 0x100000001B3ull;
    }
    return h;
}
