// Room decor rules. Anchors are visited row by row, left to right, and every
// decor laid is visible to the anchors after it through its mark pieces.
// Every draw continues the room's reproducible sequence.
#include "map/map_decor.h"

#include "game_state.h"
#include "gba/memory.h"
#include "map/map_grid.h"
#include "map/map_room_state.h"
#include "port/port.h"

// Walks a world's decor rules over the finished grid and lays pictures where the cells match. For
// each anchor a rule tests its pattern, draws its chance, draws one of its choices and writes
// pieces and sheet pointers into the cells. All layer-1 rules run before the layer-2 ones. The
// records are read from cartridge addresses that are checked one by one, and a list that is cut
// short ends its work with a log line instead of a bad read. Draws are made only at anchors that
// fit, so a change to a test or to the visiting order shifts every later draw.
#define PATTERN2_END 255
#define PATTERN1_END 255
#define SHEET_ENTRIES_PER_ROW 64  // one piece row: 2 tile rows of 32 entries
#define SHEET_ENTRIES_PER_COL 4

// Set once and not reset, so a broken list met at hundreds of anchors logs a single line for its
// kind.
static u8 sLoggedRules, sLoggedPattern, sLoggedChoices;

static void LogOnce(u8* logged, const char* what, u32 at) {
    if (*logged) return;
    *logged = 1;
    PortLog("map: decor %s at 0x%08X is cut or unreadable; the rest is skipped", what, unsigned(at));
}

static const u16* SheetAt(u32 tilemap, s32 col, s32 row) {
    // Column 2 of row 3 is entry 3 * 64 + 2 * 4 = 200, or 400 bytes in. Columns must stay below 8:
    // column 8 would land on the second tile row of column 0.
    u32 entry = u32(row * SHEET_ENTRIES_PER_ROW + col * SHEET_ENTRIES_PER_COL);
    u32 at = tilemap + entry * 2;
    return IsRomAddress(at, 2, 2) ? GBA_PTR(const u16, at) : nullptr;
}

u8 MapPatternFits(s16 x, s16 y, const MapCellPattern* pattern) {
    u32 at = GbaAddr(pattern);
    for (u32 i = 0;; i++, at += sizeof(MapCellPattern)) {
        if (i >= MAP_DECOR_PATTERN_LIMIT || !IsRomAddress(at, sizeof(MapCellPattern), 2)) {
            LogOnce(&sLoggedPattern, "pattern", GbaAddr(pattern));
            return 0;
        }
        const MapCellPattern* p = GBA_PTR(const MapCellPattern, at);
        // The end mark is tested before the other fields count, so a pattern holding nothing but
        // the mark fits everywhere.
        if (p->bg3Piece == PATTERN1_END) return 1;
        const MapCell* c = MapCellAt(s16(x + p->dx), s16(y + p->dy));
        // An anchor may lie above the grid; it fails here unless the pattern's offsets lead back
        // to real cells.
        if (!c || c->lowerZ == MAP_Z_NONE_BELOW) return 0;
        if (p->bg3Piece != MAP_DECOR_ANY_BG3 && c->bg3Piece != p->bg3Piece) return 0;
        if (c->bg2Piece != p->bg2Piece) return 0;
        if (c->flags & (MAP_CELL_FLAG_STAIRS | MAP_CELL_FLAG_GMK_RESERVED | MAP_CELL_FLAG_DOOR_WALL)) return 0;
        // Ignored edges are dropped first and the rest must be equal, not just present. With the
        // right edge ignored and the left one asked for, a cell with both fits, while a cell with
        // neither does not.
        u16 edges = u16(c->flags & ~p->edgeIgnoreMask) & (MAP_CELL_FLAG_EDGE_LEFT | MAP_CELL_FLAG_EDGE_RIGHT);
        if (edges != p->edgeFlags) return 0;
    }
}

u8 MapDecorCheckFits(s16 x, s16 y, const u8* pattern) {
    u32 at = GbaAddr(pattern);
    for (u32 i = 0;; i++, at += 4) {
        if (i >= MAP_DECOR_PATTERN_LIMIT || !IsRomAddress(at, 4)) {
            LogOnce(&sLoggedPattern, "pattern", GbaAddr(pattern));
            return 0;
        }
        const u8* p = GBA_PTR(const u8, at);
        if (p[0] == PATTERN2_END) return 1;
        // Offsets are unsigned bytes here, so a layer-2 pattern reaches only right and down from
        // its anchor. The fourth byte of a record is not read.
        const MapCell* c = MapCellAt(s16(x + p[0]), s16(y + p[1]));
        if (!c || c->bg1Piece != p[2]) return 0;
    }
}

// The first choice whose threshold exceeds the drawn percent; none (a list
// that never reaches the percent) skips the anchor.
static const MapDecorChoice* ChooseDecor(u32 pieces) {
    // With thresholds 30, 70 and 100 a draw of 29 takes the first choice and 30 the second, so the
    // chances are 30, 40 and 30 percent.
    u16 percent = u16(MapRandom() % 100);
    for (u32 i = 0; i < MAP_DECOR_CHOICE_LIMIT; i++) {
        u32 at = pieces + i * sizeof(MapDecorChoice);
        if (!IsRomAddress(at, sizeof(MapDecorChoice))) break;
        const MapDecorChoice* c = GBA_PTR(const MapDecorChoice, at);
        if (c->threshold > percent) return c;
    }
    if (!sLoggedChoices)
        PortLog("map: decor choice list at 0x%08X has no choice above %u percent; the anchor is skipped",
                unsigned(pieces), unsigned(percent));
    sLoggedChoices = 1;
    return nullptr;
}

void MapPlaceLayer1DecorPiece(s16 x, s16 y, u32 pieces, u32 tilemap) {
    const MapDecorChoice* c = ChooseDecor(pieces);
    if (!c) return;
    for (s32 j = 0; j < c->width; j++) {
        for (s32 i = 0; i < c->height; i++) {
            s32 row = y + i;
            // For a width of 3 the columns shift down by 0, 1, 2 when falling and by 2, 1, 0 when
            // rising.
            if (c->shape == MAP_DECOR_SHAPE_FALLING)
                row += j;
            else if (c->shape == MAP_DECOR_SHAPE_RISING)
                row += c->width - 1 - j;
            MapCell* cell = MapCellAt(s16(x + j), s16(row));
            // Cells outside the grid are left out and the rest of the picture is still laid.
            if (!cell) continue;
            cell->bg2Piece = MAP_DECOR_BG2_MARK;
            // Takes the unshifted row: a slanted picture is stored as a plain rectangle on the
            // sheet.
            cell->bg2Map = SheetAt(tilemap, c->col + j, c->row + i);
        }
    }
}

void MapPlaceLayer2DecorPiece(s16 x, s16 y, u32 pieces, u32 tilemap) {
    const MapDecorChoice* c = ChooseDecor(pieces);
    if (!c) return;
    for (s32 j = 0; j < c->width; j++) {
        for (s32 i = 0; i < c->height; i++) {
            MapCell* cell = MapCellAt(s16(x + j), s16(y + i));
            if (!cell) continue;
            cell->bg1Piece = MAP_DECOR_BG1_MARK;
            cell->bg1Map = SheetAt(tilemap, c->col + j, c->row + i);
        }
    }
}

// The anchor bounds are signed: a narrow room or a high top row gives
// negative ends, which must not wrap into huge unsigned loops.
void MapApplyLayer1DecorRule(const MapDecorRule* rule) {
    const MapRoomState* r = gMapRoomState;
    if (!rule || !r) return;
    const MapCellPattern* pattern = GBA_PTR(const MapCellPattern, rule->pattern);
    // The last anchor that leaves room for the width: 10 columns and width 3 give x 0 to 7. A rule
    // wider than the room gives a negative end and no anchors.
    s32 lastX = s32(r->cols) - rule->width;
    for (s32 y = s32(r->topRow) - MAP_DECOR_ROWS_ABOVE_TOP; y <= s32(r->bottomRow) - 1; y++) {
        for (s32 x = 0; x <= lastX; x++) {
            if (!MapPatternFits(s16(x), s16(y), pattern)) continue;
            // The draw is 0 to 99, so a chance of 100 always lays and 0 never does.
            if (MapRandom() % 100 < rule->chance) MapPlaceLayer1DecorPiece(s16(x), s16(y), rule->pieces, rule->tilemap);
        }
    }
}

void MapApplyLayer2DecorRule(const MapDecorRule* rule) {
    const MapRoomState* r = gMapRoomState;
    if (!rule || !r) return;
    const u8* pattern = GBA_PTR(const u8, rule->pattern);
    s32 lastX = s32(r->cols) - rule->width, lastY = s32(r->rows) - rule->height;
    for (s32 y = 0; y <= lastY; y++) {
        for (s32 x = 0; x <= lastX; x++) {
            if (!MapDecorCheckFits(s16(x), s16(y), pattern)) continue;
            if (MapRandom() % 100 < rule->chance) MapPlaceLayer2DecorPiece(s16(x), s16(y), rule->pieces, rule->tilemap);
        }
    }
}

static void ApplyRules(u32 list, void (*apply)(const MapDecorRule*)) {
    if (!list) return;
    for (u32 i = 0;; i++) {
        u32 at = list + i * sizeof(MapDecorRule);
        if (i >= MAP_DECOR_RULE_LIMIT || !IsRomAddress(at, sizeof(MapDecorRule), 4)) {
            LogOnce(&sLoggedRules, "rule list", list);
            return;
        }
        const MapDecorRule* rule = GBA_PTR(const MapDecorRule, at);
        if (rule->pattern == 0) return;
        apply(rule);
    }
}

void MapApplyLayer1DecorRules(u32 list) { ApplyRules(list, MapApplyLayer1DecorRule); }
void MapApplyLayer2DecorRules(u32 list) { ApplyRules(list, MapApplyLayer2DecorRule); }

void MapApplyRoomDecor() {
    if (gGameState.fieldResume) return;
    const MapRoomDef* def = MapGetRoomDef();
    if (!def) return;
    // Both layers draw from one sequence, so swapping these calls would change the decor that a
    // seed gives.
    MapApplyLayer1DecorRules(def->layer1DecorRules);
    MapApplyLayer2DecorRules(def->layer2DecorRules);
}
