// Word and number pops rising from a body, every body's drop shadow, and the
// status icon over a body's head that also counts its bad status down.
#include <cstring>

#include "btl/btl_hud.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_shadow_art.h"
#include "card/btl_hud_art.h"
#include "fld_assets.h"
#include "main.h"

// ---- Pops ------------------------------------------------------------------------------

enum BtlPopWord : u8 { POP_WORD_GUARD = 0, POP_WORD_MISS = 1, POP_WORD_RECOVER = 2, POP_WORD_CARD_BREAK = 3 };
#define LANGUAGE_FRENCH 1
#define LANGUAGE_ITALIAN 3
// Word sets: per word and language {tiles, animation table, graphics table}.
#define POP_WORD_SET_WORDS 3
// Number sets: per language {tiles, graphics table}; frame n + 1 shows n.
#define POP_NUMBER_SET_WORDS 2
#define POP_NUMBER_TILES 512
#define POP_NUMBER_LAST_FRAME 10

// Turns a pop's kind into the word index that selects both the art set and its tile size. A kind
// without a case here shows as the miss word.
u8 GetBtlPopWord(s16 kind) {
    switch (kind) {
        case BTL_POP_GUARD: return POP_WORD_GUARD;
        case BTL_POP_CARD_BREAK: return POP_WORD_CARD_BREAK;
        case BTL_POP_RECOVER: return POP_WORD_RECOVER;
        default: return POP_WORD_MISS;  // the other words have no art
    }
}

// The byte count depends on both word and language, since translated words differ in width. Card
// break is 384 bytes in every language, so the caller may swap its language after asking for the
// size.
u32 GetBtlPopWordTileBytes(u8 word, u32 language) {
    switch (word) {
        case POP_WORD_GUARD: return 256;
        case POP_WORD_MISS: return language == LANGUAGE_ITALIAN ? 128 : 256;
        case POP_WORD_RECOVER: return language == 0 ? 320 : 256;
        default: return 384;
    }
}

// A language outside 0 to 4 becomes 0, which keeps the index inside the five language rows each
// word has.
static u32 PopLanguage() { return gLanguage < 5 ? gLanguage : 0; }

static void task_btl_pop_0(void* w, const void* arg) {
    BtlPopWork* p = static_cast<BtlPopWork*>(w);
    const BtlPopArgs* a = static_cast<const BtlPopArgs*>(arg);
    memset(p, 0, sizeof *p);
    const u8 word = GetBtlPopWord(a->kind);
    u32 language = PopLanguage();
    const u32 tileBytes = GetBtlPopWordTileBytes(word, language);
    // French borrows language 0's art for this one word.
    if (word == POP_WORD_CARD_BREAK && language == LANGUAGE_FRENCH) language = 0;
    const void* sets = HudAsset(ASSET_BTL_POP_WORD_SETS);
    // Rows run word first, then language, three pointers each. Word 2 in language 3 gives (2 * 5 +
    // 3) * 3 = 39, so tiles are at 39, the animation table at 40 and the graphics table at 41.
    const u32 set = (word * 5 + language) * POP_WORD_SET_WORDS;
    p->tiles = LoadObjTiles(HudTablePtr(sets, set), tileBytes);
    HudAnimInit(&p->anim, HudTablePtr(sets, set + 1), HudTablePtr(sets, set + 2), 0, ANIM_FLAG_LOOP);
    // Takes the starting frame now, so the draw step has graphics even before the first update.
    p->gfx = AnimGetGfx(&p->anim);
    p->palette = LoadObjPalette(HudAsset(ASSET_BSTATES_PALETTE), 32);
    p->x = a->x;
    p->y = a->y;
    p->z = a->z;
}

// Smaller z is higher, so subtracting lifts the pop. The timer starts at 0, so this returns 1 for
// BTL_POP_FRAMES calls and the next call returns 0 to end the task.
static u8 task_btl_pop_1(void* w, Task*) {
    BtlPopWork* p = static_cast<BtlPopWork*>(w);
    p->z -= BTL_POP_RISE;
    if (p->timer >= BTL_POP_FRAMES) return 0;
    p->timer++;
    // A null result means there is no new frame, and the previous one stays on show.
    if (const u16* gfx = AnimUpdate(&p->anim)) p->gfx = gfx;
    return 1;
}

static void DrawPop(s32 x, s32 y, s32 z, const u16* gfx, ObjTiles* tiles, ObjPalette* palette) {
    s16 sx, sy;
    WorldToScreen(&sx, &sy, x, y, z);
    DrawSprite(sx, sy, gfx, tiles, palette, nullptr, SPRITE_FLAG_NO_MOSAIC, 5);
}

static void task_btl_pop_2(void* w) {
    BtlPopWork* p = static_cast<BtlPopWork*>(w);
    DrawPop(p->x, p->y, p->z, p->gfx, p->tiles, p->palette);
}

static void task_btl_pop_3(void* w) {
    BtlPopWork* p = static_cast<BtlPopWork*>(w);
    ReleaseObjGfx(&p->tiles, &p->palette);
}

const TaskDesc gTaskDescBtlPop = {"task_btl_pop", task_btl_pop_0, task_btl_pop_1,
                                  task_btl_pop_2, task_btl_pop_3, sizeof(BtlPopWork)};

// Number version of the pop: it takes the same arguments, but kind carries the number to show
// instead of a word.
static void task_btl_pop_cb_0(void* w, const void* arg) {
    BtlPopCbWork* p = static_cast<BtlPopCbWork*>(w);
    const BtlPopArgs* a = static_cast<const BtlPopArgs*>(arg);
    memset(p, 0, sizeof *p);
    p->palette = LoadObjPalette(HudAsset(ASSET_BSTATES_PALETTE), 32);
    u32 language = PopLanguage();
    if (language == LANGUAGE_FRENCH) language = 0;
    const void* sets = HudAsset(ASSET_BTL_POP_NUMBER_SETS);
    // Two pointers per language and no word dimension: language 3 starts at 6, with tiles at 6 and
    // graphics at 7.
    const u32 set = language * POP_NUMBER_SET_WORDS;
    p->tiles = LoadObjTiles(HudTablePtr(sets, set), POP_NUMBER_TILES);
    // The unsigned cast sends a negative value to the top of the range: -1 becomes 65535 and shows
    // the last frame instead of indexing before the table.
    const u16 number = u16(a->kind);
    // 0 picks frame 1 and 8 picks frame 9. From 9 upward everything shares frame 10.
    p->gfx = HudTableFrame(HudTablePtr(sets, set + 1), number < 9 ? number + 1u : POP_NUMBER_LAST_FRAME);
    p->x = a->x;
    p->y = a->y;
    p->z = a->z;
}

static u8 task_btl_pop_cb_1(void* w, Task*) {
    BtlPopCbWork* p = static_cast<BtlPopCbWork*>(w);
    p->z -= BTL_POP_RISE;
    if (p->timer >= BTL_POP_FRAMES) return 0;
    p->timer++;
    return 1;
}

static void task_btl_pop_cb_2(void* w) {
    BtlPopCbWork* p = static_cast<BtlPopCbWork*>(w);
    DrawPop(p->x, p->y, p->z, p->gfx, p->tiles, p->palette);
}

static void task_btl_pop_cb_3(void* w) {
    BtlPopCbWork* p = static_cast<BtlPopCbWork*>(w);
    ReleaseObjGfx(&p->tiles, &p->palette);
}

const TaskDesc gTaskDescBtlPopCb = {"task_btl_pop_cb", task_btl_pop_cb_0, task_btl_pop_cb_1,
                                    task_btl_pop_cb_2, task_btl_pop_cb_3, sizeof(BtlPopCbWork)};

// ---- Shadow ----------------------------------------------------------------------------

static void task_btl_shadow_0(void* w, const void* arg) {
    BtlShadowWork* s = static_cast<BtlShadowWork*>(w);
    memset(s, 0, sizeof *s);
    // The argument is the body itself, not a pop argument block. Only the pointer is kept, so the
    // shadow follows the body's current position and flags, and the body must outlive this task.
    BtlObj* body = static_cast<BtlObj*>(const_cast<void*>(arg));
    s->actor = body;
    // A missing body keeps the normal shadow, and the small flag wins when both size flags are
    // set.
    u8 set = BTL_SHADOW_NORMAL;
    if (body && (body->flags & BTLOBJ_FLAG_SMALL_SHADOW))
        set = BTL_SHADOW_SMALL;
    else if (body && (body->flags & BTLOBJ_FLAG_LARGE_SHADOW))
        set = BTL_SHADOW_LARGE;
    const BtlShadowArt& art = kBtlShadowArt[set];
    s->tiles = LoadObjTiles(HudAsset(art.tiles), art.bytes);
    s->gfx = HudAssetFrame(art.frames, 0);
    s->palette = LoadObjPalette(HudAsset(ASSET_BSTATES_PALETTE), 32);
}

static u8 task_btl_shadow_1(void*, Task*) { return 1; }

// Returns 0 when no scaling is needed, which the draw step takes as drawing without an affine.
// Otherwise the value shrinks by 1 for each 128 units of height above the ground, times the battle
// scale, and never drops below 128. At scale 256, a body 6400 above ground gives 256 - 50 = 206.
// The body must not be null.
s32 GetBtlShadowScale(const BtlObj* body) {
    const s32 scale = gBtlWork->scale;
    if (body->z >= 0 && scale == 256) return 0;
    const s32 s = (256 - (body->groundZ - body->z) / 128) * scale / 256;
    return s < 128 ? 128 : s;
}

static void task_btl_shadow_2(void* w) {
    BtlShadowWork* s = static_cast<BtlShadowWork*>(w);
    const BtlObj* body = s->actor;
    if (!body || body->shadowPriority == 0) return;
    if (body->flags & (BTLOBJ_FLAG_HIDE_SHADOW | BTLOBJ_FLAG_HIDE_SHADOW_2)) return;
    const u16 flags = GetBattleSpritePriorityFlags(body->y);
    ObjAffine* affine = nullptr;
    if (const s32 scale = GetBtlShadowScale(body)) affine = AllocObjAffine(0, scale, scale, scale >= 257);
    s16 sx, sy;
    // Uses the ground height rather than the body's z, so the shadow stays on the floor while the
    // body is in the air.
    WorldToScreen(&sx, &sy, body->x, body->y, body->groundZ);
    DrawSprite(sx, sy, s->gfx, s->tiles, s->palette, affine, flags, body->shadowPriority);
}

static void task_btl_shadow_3(void* w) {
    BtlShadowWork* s = static_cast<BtlShadowWork*>(w);
    ReleaseObjGfx(&s->tiles, &s->palette);
}

const TaskDesc gTaskDescBtlShadow = {"task_btl_shadow", task_btl_shadow_0, task_btl_shadow_1,
                                     task_btl_shadow_2, task_btl_shadow_3, sizeof(BtlShadowWork)};

// ---- Status icon -----------------------------------------------------------------------

// Icon sets: per icon {graphics table, animation table, tiles}; animation 0.
#define BADSTATUS_SET_WORDS 3
#define BADSTATUS_ICON_COUNT 5

u8 GetBtlBadstatusIcon(s32 status) {
    switch (status) {
        case BAD_STATUS_STOP: return 0;
        case BAD_STATUS_CONFUSE: return 3;
        case BAD_STATUS_TERROR: return 4;
        case BAD_STATUS_BIND: return 2;
        default: return 1;
    }
}

#define BADSTATUS_ICON_STUN 1

// Points the animation at another icon's art while reusing the task's one tile block, so changing
// icons allocates nothing. Icon 3 reads its pointers at 9, 10 and 11.
static void ChangeIcon(BtlBadStatusWork* b, u8 icon) {
    const void* sets = HudAsset(ASSET_BTL_BADSTATUS_SETS);
    const u32 at = icon * BADSTATUS_SET_WORDS;
    AnimDef def = {static_cast<const AnimGfxEntry*>(HudTablePtr(sets, at)),
                   static_cast<const AnimTableEntry*>(HudTablePtr(sets, at + 1)), HudTablePtr(sets, at + 2), 0};
    // The stun stars are the family the field's stunned bodies show.
    if (icon == BADSTATUS_ICON_STUN)
        def = {static_cast<const AnimGfxEntry*>(HudRom(FLD_STUN_FRAMES)),
               static_cast<const AnimTableEntry*>(HudRom(FLD_STUN_ANIMS)), HudRom(FLD_STUN_TILES), 0};
    AnimChangeWithDef(&def, &b->anim, 0, ANIM_FLAG_LOOP, b->tiles);
}

static void task_btl_badstatus_0(void* w, const void* arg) {
    BtlBadStatusWork* b = static_cast<BtlBadStatusWork*>(w);
    memset(b, 0, sizeof *b);
    b->actor = static_cast<BtlObj*>(const_cast<void*>(arg));
    b->tiles = AllocObjTiles(128, nullptr);
    b->palette = LoadObjPalette(HudAsset(ASSET_BSTATES_PALETTE), 32);
    b->palette2 = LoadObjPalette(HudAsset(ASSET_CARD00_PALETTE), 32);
    // This is only an alias for whichever palette is in use. It holds no reference of its own, so
    // the release step frees just the other two.
    b->palette3 = b->palette;
    ChangeIcon(b, 0);
}

static u8 task_btl_badstatus_1(void* w, Task*) {
    BtlBadStatusWork* b = static_cast<BtlBadStatusWork*>(w);
    BtlObj* body = b->actor;
    // Returning 1 keeps the task alive and idle between statuses.
    if (!body || body->badStatus == BAD_STATUS_NONE) return 1;
    // The icon is reloaded only when the status changes; doing it on each update would keep
    // restarting the animation.
    if (u32(body->badStatus) != b->status) {
        b->status = u32(body->badStatus);
        const u8 icon = GetBtlBadstatusIcon(body->badStatus);
        // The bind and terror icons are drawn with the card palette.
        b->palette3 = icon == 2 || icon == 4 ? b->palette2 : b->palette;
        ChangeIcon(b, icon);
    }
    // The test sees the value before the decrement, so a timer of 60 lasts 60 updates and clears
    // on the last. A timer already at 0 or below clears at once.
    if (body->badStatusTimer-- <= 1) {
        body->badStatus = BAD_STATUS_NONE;
        // Forgetting the status here makes the same nonzero status count as a change when it is
        // inflicted again.
        b->status = 0;
    }
    return 1;
}

static void task_btl_badstatus_2(void* w) {
    BtlBadStatusWork* b = static_cast<BtlBadStatusWork*>(w);
    const BtlObj* body = b->actor;
    if (!body || body->badStatus == BAD_STATUS_NONE) return;
    const u16 flags = GetBattleSpritePriorityFlags(body->y);
    // The animation advances in the draw step, so a pause has to be checked here to hold the
    // current frame.
    const u16* gfx = gBtlWork->paused ? AnimGetGfx(&b->anim) : AnimUpdate(&b->anim);
    s16 sx, sy;
    // Height is in whole units and z in 1/256 units. The extra 2048 puts the icon 8 units above
    // the head: z 0 and height 32 give -10240, or 40 units up.
    WorldToScreen(&sx, &sy, body->x, body->y, body->z - s32(body->height) * 256 - 2048);
    // The priority value falls by 4 for each 256 units of y: y 4096 gives 0xEFFB - 0x40 = 0xEFBB.
    DrawSprite(sx, sy, gfx, b->tiles, b->palette3, nullptr, flags, u16(0xEFFB - ((body->y >> 6) & 0xFFFC)));
}

static void task_btl_badstatus_3(void* w) {
    BtlBadStatusWork* b = static_cast<BtlBadStatusWork*>(w);
    ReleaseObjGfx(&b->tiles, &b->palette);
    ReleaseObjPalette(b->palette2);
    b->tiles = nullptr;
    b->palette = b->palette2 = b->palette3 = nullptr;
}

const TaskDesc gTaskDescBtlBadstatus = {"task_btl_badstatus", task_btl_badstatus_0, task_btl_badstatus_1,
                                        task_btl_badstatus_2, task_btl_badstatus_3, sizeof(BtlBadStatusWork)};
