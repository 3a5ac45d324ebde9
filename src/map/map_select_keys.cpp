// Event-key cards: a key's card picture with its requirement plate, the
// layered card sprite, and the key row shown on the map-card selection at a
// story door.
#include <cstring>

#include "asset_addresses.h"
#include "card/deck_menu.h"  // CardBackRecord
#include "card/map_card.h"
#include "map/map_select.h"
#include "engine_math.h"
#include "fade.h"
#include "gba/memory.h"
#include "main.h"
#include "map_select_assets.h"
#include "port/port.h"

// Requirement tiles are addressed in 128-byte blocks: blocks 0-9 are picked by digit value, and
// the rule signs start at block 10.
#define PLATE_BLOCK_BYTES 128u
#define PLATE_BLOCK_AT_LEAST 10
#define PLATE_NONE 255
#define WHITE_BACK_INDEX 4
#define WHITE_BACK_TILE_BYTES 768u

// Frame 0 of a cartridge frame list, or null.
static const u16* FirstFrame(u32 list) {
    // Both pointers are checked before use, the list entry as an aligned word and the frame as an
    // aligned halfword, so a bad list yields null and its layer is not drawn.
    if (!IsRomAddress(list, 4, 4)) return nullptr;
    u32 f = *GBA_PTR(const u32, list);
    return IsRomAddress(f, 2, 2) ? GBA_PTR(const u16, f) : nullptr;
}

static const u16* KeyValueFrame(u8 index) {
    // The 16 bytes checked cover four list entries, so index must be 0-3. Adding 4 * index makes
    // FirstFrame read that entry instead of entry 0.
    return IsRomAddress(MAP_SELECT_KEY_VALUE_FRAMES, 16, 4) ? FirstFrame(MAP_SELECT_KEY_VALUE_FRAMES + 4u * index)
                                                            : nullptr;
}

static ObjTiles* LoadRomTiles(u32 src, u32 size) {
    return IsRomAddress(src, size) ? LoadObjTiles(GBA_PTR(const void, src), size) : nullptr;
}
static ObjPalette* LoadRomPalette(u32 src) {
    return IsRomAddress(src, 32) ? LoadObjPalette(GBA_PTR(const void, src), 32) : nullptr;
}

// Plates are composed in a buffer that the allocated tiles stream from.
static u8 sKeyValuePlate[2 * PLATE_BLOCK_BYTES];

// A block outside the cartridge is zeroed, so that a reused buffer does not keep the previous
// digit there.
static void ComposePlate(u8* dst, const u8* blocks, u8 n) {
    for (u8 i = 0; i < n; i++) {
        u32 src = MAP_SELECT_REQUIREMENT_TILES + PLATE_BLOCK_BYTES * blocks[i];
        if (IsRomAddress(src, PLATE_BLOCK_BYTES))
            memcpy(dst + PLATE_BLOCK_BYTES * i, GBA_PTR(const void, src), PLATE_BLOCK_BYTES);
        else
            memset(dst + PLATE_BLOCK_BYTES * i, 0, PLATE_BLOCK_BYTES);
    }
}

// Zero needs only block 0, loaded straight from the cartridge. Other values get the sign and their
// last digit: 7 uses blocks 10 and 7.
ObjTiles* AllocKeyValueTiles(u8 value) {
    if (value == 0) return LoadRomTiles(MAP_SELECT_REQUIREMENT_TILES, PLATE_BLOCK_BYTES);
    const u8 blocks[2] = {PLATE_BLOCK_AT_LEAST, u8(value % 10)};
    ComposePlate(sKeyValuePlate, blocks, 2);
    return AllocObjTiles(sizeof sKeyValuePlate, sKeyValuePlate);
}

// A kind above 27 uses the base id of kind 0, and an id past the definition table gives back 0, so
// neither table is read out of range.
u8 GetRoomCardBackIndex(u16 kind) {
    u16 id = sMapCardKindBaseIds[kind <= 27 ? kind : 0];
    return id < MAP_CARD_DEF_COUNT ? gMapCardDefs[id].backIndex : 0;
}

// The plate's frame and blocks for a rule and value (frame 255: no plate).
static u8 PlateFor(u8 rule, u8 value, u8 blocks[3], u8* count) {
    *count = 0;
    // Rule 1 picks sign block 10 and rule 2 block 11. The frame returned must match the number of
    // blocks: 1 for a sign and one digit, 3 for a sign and two digits.
    if (rule >= EVENT_KEY_RULE_AT_LEAST && rule <= EVENT_KEY_RULE_EXACT) {
        blocks[0] = u8(PLATE_BLOCK_AT_LEAST + rule - 1);
        if (value <= 9) {
            blocks[1] = value;
            *count = 2;
            return 1;
        }
        // Only two digits fit: 47 gives 4 and 7, while 123 gives 2 and 3 because the second % 10
        // drops the hundreds.
        blocks[1] = u8(value / 10 % 10);
        blocks[2] = u8(value % 10);
        *count = 3;
        return 3;
    }
    // A total has no sign block, so its digits start at block 0 of the plate, with frame 0 for one
    // digit and frame 2 for two.
    if (rule == EVENT_KEY_RULE_TOTAL) {
        if (value <= 9) {
            blocks[0] = value;
            *count = 1;
            return 0;
        }
        blocks[0] = u8(value / 10 % 10);
        blocks[1] = u8(value % 10);
        *count = 2;
        return 2;
    }
    return PLATE_NONE;
}

// Runs at set-up and again whenever a total changes. Tiles and palette are allocated on the first
// run only, at the full plate size, so later runs can change the digit count without a new
// allocation.
static void BuildPlate(EventKeyCard* card, u8 rule, u8 value) {
    u8 blocks[3] = {}, n = 0;
    u8 frame = PlateFor(rule, value, blocks, &n);
    card->plateFrame = frame;
    memcpy(card->plateBlocks, blocks, 3);
    // 255 is a marker and not a frame number, so it must not reach KeyValueFrame.
    if (frame == PLATE_NONE) return;
    ComposePlate(card->plate, blocks, n);
    if (!card->sprite.tiles3) {
        card->sprite.tiles3 = AllocObjTiles(sizeof card->plate, card->plate);
        card->sprite.palette3 = LoadRomPalette(DOOR_CARD_PALETTE);
    }
    if (card->sprite.tiles3) card->sprite.tiles3->sprite = nullptr;  // stream the new digits
    card->sprite.gfx3 = KeyValueFrame(frame);
}

// The card is overwritten without releasing anything, so one that still holds tiles must go
// through ReleaseLayeredCardSprite first. A key for a given kind gets that card's picture and
// back; a key for any kind gets a coloured back and a plate. A null key leaves a card that draws
// nothing.
void InitEventKeyCard(EventKeyCard* card, const EventKey* key) {
    *card = EventKeyCard{};
    // A zeroed plateFrame would read as frame 0, the one-digit plate, so "no plate" has to be set
    // explicitly.
    card->plateFrame = PLATE_NONE;
    if (!key) return;
    LayeredCardSprite& s = card->sprite;
    if (key->kind != EVENT_KEY_KIND_ANY) {
        u16 id = sMapCardKindBaseIds[key->kind <= 27 ? key->kind : 0];
        if (id >= MAP_CARD_DEF_COUNT) return;
        const MapCardDef& def = gMapCardDefs[id];
        s.tiles = LoadRomTiles(def.tiles, def.tilesSize);
        s.palette = LoadRomPalette(def.palette);
        s.gfx = FirstFrame(def.sprites);
        const MapCardBackDef& back = gMapCardBackDefs[def.backIndex < MAP_CARD_BACK_COUNT ? def.backIndex : 0];
        s.tiles2 = LoadRomTiles(back.tiles, back.tilesSize);
        s.palette2 = LoadRomPalette(back.palette);
        s.gfx2 = FirstFrame(back.sprites);
        card->color = key->color;
        return;
    }
    if (key->color != 0 && key->color < MAP_CARD_BACK_COUNT) {
        const MapCardBackDef& back = gMapCardBackDefs[key->color];
        s.tiles2 = LoadRomTiles(back.tiles2, back.tilesSize2);
        s.palette2 = LoadRomPalette(back.palette);
        s.gfx2 = FirstFrame(back.sprites2);
    }
    card->color = key->color;
    BuildPlate(card, key->rule, key->value);
    // A nonzero total is how SELMAP_EVKEY_1 recognises a key to keep refreshing. Setting
    // drawnTotal to the same value avoids a rebuild on the first update.
    if (key->rule == EVENT_KEY_RULE_TOTAL) card->total = card->drawnTotal = key->value;
    if (key->color == 0) {
        u32 at = AssetAddr(ASSET_CARD_BACKS) + sizeof(CardBackRecord) * WHITE_BACK_INDEX;
        if (IsRomAddress(at, sizeof(CardBackRecord), 4)) {
            const CardBackRecord* back = GBA_PTR(const CardBackRecord, at);
            s.tiles2 = LoadRomTiles(back->tiles, WHITE_BACK_TILE_BYTES);
            s.gfx2 = IsRomAddress(back->gfx, 2, 2) ? GBA_PTR(const u16, back->gfx) : nullptr;
        }
        s.palette2 = LoadRomPalette(DOOR_CARD_PALETTE);
    }
}

void UpdateEventKeyTotal(EventKeyCard* card) {
    BuildPlate(card, EVENT_KEY_RULE_TOTAL, u8(card->total));
    card->drawnTotal = card->total;
}

// Positions are in 1/256 pixel: 64 * 256 is pixel 64, and DrawLayers shifts right by 8.
void SetLayeredCardSpritePos(s32 x, s32 y, LayeredCardSprite* s) {
    s->x = x;
    s->y = y;
}

// A layer needs both its tiles and its frame, so one failed load drops that layer alone. dy is in
// whole pixels, added after the shift.
static void DrawLayers(LayeredCardSprite* s, u16 flags, ObjAffine* affine, s16 dy) {
    s16 x = s16(s->x >> 8), y = s16((s->y >> 8) + dy);
    if (s->tiles && s->gfx) DrawSprite(x, y, s->gfx, s->tiles, s->palette, affine, flags, 10);
    if (s->tiles2 && s->gfx2) DrawSprite(x, y, s->gfx2, s->tiles2, s->palette2, affine, flags, 9);
    if (s->tiles3 && s->gfx3) DrawSprite(x, y, s->gfx3, s->tiles3, s->palette3, affine, flags, 8);
}

void DrawLayeredCardSprite(LayeredCardSprite* s, u16 flags) { DrawLayers(s, flags, nullptr, 0); }

// The three layers share one affine, so they scale together and a card takes a single matrix.
void DrawLayeredCardSpriteScaled(LayeredCardSprite* s, u16 flags, s16 dy, s16 scale) {
    DrawLayers(s, flags, AllocObjAffine(0, scale, scale, 0), dy);
}

// Each pointer is cleared after its release, which makes a second call on the same sprite
// harmless.
void ReleaseLayeredCardSprite(LayeredCardSprite* s) {
    for (GbaPtr<ObjTiles>* t : {&s->tiles, &s->tiles2, &s->tiles3})
        if (*t) ReleaseObjTiles(*t), *t = nullptr;
    for (GbaPtr<ObjPalette>* p : {&s->palette, &s->palette2, &s->palette3})
        if (*p) ReleaseObjPalette(*p), *p = nullptr;
}

// ---- Key row ----

static u32 LanguageIndex() { return gLanguage < 5 ? gLanguage : 0; }

static void ExcludeCard(EventKeyCard* c, u8 on) {
    // The 16 sprite palettes follow the 16 background ones, so sprite palette 2 is entry 18 for
    // the fade.
    for (ObjPalette* p : {c->sprite.palette.get(), c->sprite.palette2.get(), c->sprite.palette3.get()})
        if (p) FadeSetPaletteExcluded(16 + p->index, on);
}

static void SELMAP_EVKEY_0(void* work, const void* arg) {
    SelmapEventKeyWork* w = static_cast<SelmapEventKeyWork*>(work);
    *w = SelmapEventKeyWork{};
    // The arguments are kept by pointer and read on every update and draw, so they must outlive
    // the task.
    w->args = static_cast<SelmapEventKeyArgs*>(const_cast<void*>(arg));
    u8 count = CountRemainingEventKeys();
    if (count > SELMAP_EVKEY_CARDS) {
        PortLog("card: a story door asks %u keys; the row shows the first %d", count, SELMAP_EVKEY_CARDS);
        // The clamp keeps the loops over keyCount inside the cards array.
        count = SELMAP_EVKEY_CARDS;
    }
    w->keyCount = count;
    for (u8 i = 0; i < count; i++) {
        InitEventKeyCard(&w->cards[i], GetEventKey(i));
        ExcludeCard(&w->cards[i], 1);
    }
    u32 lang = LanguageIndex();
    w->tiles = LoadRomTiles(kSelmapEventKeyTitleTiles[lang], SELMAP_EVKEY_TITLE_TILE_BYTES);
    w->palette = w->args ? w->args->palette.get() : nullptr;
    bool anims = IsRomAddress(kSelmapEventKeyTitleAnims[lang], 4, 4) &&
                 IsRomAddress(*GBA_PTR(const u32, kSelmapEventKeyTitleAnims[lang]), 6, 2) &&
                 IsRomAddress(kSelmapEventKeyTitleFrames[lang], 4, 4);
    AnimInit(&w->anim, anims ? GBA_PTR(const AnimTableEntry, kSelmapEventKeyTitleAnims[lang]) : nullptr,
             anims ? GBA_PTR(const AnimGfxEntry, kSelmapEventKeyTitleFrames[lang]) : nullptr);
    if (anims) AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
    // The title and cards start at mosaic 8, which SELMAP_EVKEY_1 lowers by one every third
    // update, reaching 0 after 24.
    w->mosaicX = w->mosaicY = 8;
    w->rowX = 120 * 256;
    w->rowY = 64 * 256;
    for (EventKeyCard& c : w->cards) SetLayeredCardSpritePos(256 * 256, 64 * 256, &c.sprite);
    w->slideSteps = 8;
    w->paidCount = 0;
}

static u8 SELMAP_EVKEY_1(void* work, Task*) {
    SelmapEventKeyWork* w = static_cast<SelmapEventKeyWork*>(work);
    // Centres the unpaid cards on x 120, the middle of the screen. Three keys give 136 - 48 = 88,
    // so cards at 88, 120 and 152; with one paid, the row moves to 104 and 136.
    w->rowTargetX = (136 + 16 * (s32(w->paidCount) - s32(w->keyCount))) * 256;
    ApproachValue(&w->rowX, w->rowTargetX, w->slideSteps);
    if (w->slideSteps > 0) w->slideSteps--;
    for (u8 i = w->paidCount; i < w->keyCount; i++)
        SetLayeredCardSpritePos(w->rowX + 32 * 256 * (i - w->paidCount), w->rowY, &w->cards[i].sprite);
    s32 close = w->args ? w->args->closeMode : 0;
    if (close != SELMAP_EVENT_KEY_CLOSE_NONE) {
        if (w->mosaicX < 15) w->mosaicX++;
        if (w->mosaicY < 15) w->mosaicY++;
    } else if (++w->mosaicTimer >= 3) {
        w->mosaicTimer = 0;
        if (w->mosaicX) w->mosaicX--;
        if (w->mosaicY) w->mosaicY--;
    }
    if (w->paidCount < w->keyCount) {
        EventKeyCard& first = w->cards[w->paidCount];
        if (first.total != 0) {
            // The key list is indexed over the remaining keys while cards keeps its paid entries,
            // so the first unpaid card pairs with key 0 and not with paidCount.
            const EventKey* k = GetEventKey(0);
            if (k) first.total = k->value;
            if (first.total != first.drawnTotal) UpdateEventKeyTotal(&first);
        }
    }
    // Steps of 8 over a 256-entry cycle repeat the pulse every 32 updates, and the u16 wrap falls
    // on a cycle boundary.
    w->pulseAngle = u16(w->pulseAngle + 8);
    w->gfx = AnimUpdate(&w->anim);
    return 1;
}

static void SELMAP_EVKEY_2(void* work) {
    SelmapEventKeyWork* w = static_cast<SelmapEventKeyWork*>(work);
    // At mosaic 15 the row is fully closed and nothing more is drawn.
    if (w->mosaicX >= 15 || w->mosaicY >= 15) return;
    s32 close = w->args ? w->args->closeMode : 0;
    // Once the keys are accepted the cards vanish at once, while the title stays until the mosaic
    // reaches 15.
    if (close != SELMAP_EVENT_KEY_CLOSE_ACCEPTED) {
        for (u8 i = w->paidCount; i < w->keyCount; i++) {
            EventKeyCard& c = w->cards[i];
            if (i == w->paidCount) {
                // Masking the low three bits moves the scale in steps of 8 around 256: a sine
                // value of 256 gives 264, 0 to 255 give 256, and -1 to -256 give 248.
                s16 scale = s16(256 + ((gSineTable[w->pulseAngle % 256] >> 5) & ~7));
                DrawLayeredCardSpriteScaled(&c.sprite, 0x808, 0, scale);
                static const u8 kMarkFrames[4] = {0, 6, 4, 8};  // by colour 1-3
                ObjTiles* marks = w->args ? static_cast<ObjTiles*>(w->args->extra.get()) : nullptr;
                const u16* mark = c.color >= 1 && c.color <= 3 && marks
                                      ? FirstFrame(kMapCardUiSprites[LanguageIndex()] + 4u * kMarkFrames[c.color])
                                      : nullptr;
                if (mark && w->palette)
                    DrawSprite(s16(c.sprite.x >> 8), s16((c.sprite.y >> 8) + 8), mark, marks, w->palette, nullptr,
                               0x808, 20);
            } else {
                DrawLayeredCardSprite(&c.sprite, 0x808);
            }
        }
    }
    if (w->tiles && w->gfx && w->palette) DrawSprite(120, 42, w->gfx, w->tiles, w->palette, nullptr, 8, 10);
}

static void SELMAP_EVKEY_3(void* work) {
    SelmapEventKeyWork* w = static_cast<SelmapEventKeyWork*>(work);
    for (u8 i = 0; i < w->keyCount; i++) {
        // The fade exclusion is lifted before the release, because it needs the palette pointers
        // that the release clears.
        ExcludeCard(&w->cards[i], 0);
        ReleaseLayeredCardSprite(&w->cards[i].sprite);
    }
    // The title palette is borrowed from the arguments, so only the title tiles are released here.
    if (w->tiles) ReleaseObjTiles(w->tiles);
}

const TaskDesc gTaskDescSELMAPEVKEY = {"SELMAP_EVKEY", SELMAP_EVKEY_0, SELMAP_EVKEY_1,
                                       SELMAP_EVKEY_2, SELMAP_EVKEY_3, sizeof(SelmapEventKeyWork)};
