// The pack opening: five cards dealt from the pack left to right, spun,
// flipped face up and raised; premium cards last, with sparkles; then the
// player browses them and closes with A or B.
#include <cstring>

#include "asset_addresses.h"
#include "bg.h"
#include "card/card_def.h"
#include "card/deck_menu.h"
#include "engine_math.h"
#include "fade.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "menu/menu_anim.h"
#include "menu/menu_trace.h"
#include "menu/ms_shop.h"
#include "msg/text.h"
#include "pallet.h"
#include "port/port.h"
#include "random.h"
#include "vtrans.h"

// Plays the opening as one state machine per card, with positions in 1/256 pixel. A nonzero timer
// is the turn that passes between cards: InitPomkinPackOpening gives it to card 0, each dealt card
// hands it to the next, and each risen card hands it to the next one still spinning. When none is
// left, card 0 gets a last delay and then runs the browsing for the whole pack.
// UpdatePomkinPackOpening and DrawPomkinPackOpening are meant to run once a frame until the update
// returns 0, and ReleasePomkinPackOpening gives back what the init loaded.
#define FIXED(px) ((px)*256)
#define DEAL_FRAMES 15
#define TURN_FRAMES 8
#define RISE_FRAMES 5
#define BROWSE_DELAY 60
#define RISE_Y 70
#define DEAL_Y 100
#define SPARKLE_EVERY 32
#define SPARKLE_BURST 8
// This is per card, since each card has its own pool; one burst asks for as many sparkles.
#define SPARKLE_TASKS 8
#define SPARKLE_LAST_FRAME 6
#define SPARKLE_TILE_BYTES 480
#define FACE_TILE_BYTES 512
#define SPIN_TILE_BYTES 7552
#define BACK_TILE_BYTES 768
#define CURSOR_TILE_BYTES 448
#define PREMIUM_TILE_BYTES 2464
#define PREMIUM_DIGIT_TILE_BYTES 320
#define VALUE_DIGIT_TILE_BYTES 480
#define INFO_TILE_BYTES 5120
#define INFO_TILE_OFFSET 0x5800
#define INFO_PALETTE_BANK 13
#define NAME_SLOTS 36
#define DESC_SLOTS 90
#define SONG_MOVE 101
#define SONG_CLOSE 104
#define SONG_SHOWN 210

PomkinPackCardWork sPomkinPackCards[POMKIN_PACK_CARDS] = {};
s16 sPomkinPackCardCursor;
// In the same 1/256 pixel units as the cards, so the cursor can ease between them.
static s32 sPomkinPackCursorX, sPomkinPackCursorY;
static u8 sPomkinPackCardCount;  // 0: nothing rolled, nothing to show
static GbaPtr<TextSlot> sPomkinPackNameText;
static GbaPtr<TextSlot> sPomkinPackDescText;
static u8 sPomkinPackNameCount, sPomkinPackDescCount;
static TaskPool sPomkinPackHosiTasks[POMKIN_PACK_CARDS] = {};
static GbaPtr<ObjPalette> sCard00Palette, sCursorPalette, sTextPalette, sPremiumDigitPalette;
static GbaPtr<ObjTiles> sValueDigitTiles, sCursorTiles, sPremiumTiles, sPremiumDigitTiles;
static AnimState sCursorAnim, sPremiumAnim;

// ---- Assets ----

static const void* Asset(AssetId id, u32 size) {
    u32 a = AssetAddr(id);
    return IsRomAddress(a, size) ? GBA_PTR(const void, a) : nullptr;
}

static const void* Rom(u32 a, u32 size) { return IsRomAddress(a, size) ? GBA_PTR(const void, a) : nullptr; }

// Two checks are needed: one for the table word itself and one for the frame address read from it.
static const u16* TableFrame(AssetId table, u32 index) {
    u32 at = AssetAddr(table) + 4 * index;
    if (!IsRomAddress(at, 4, 4)) return nullptr;
    u32 f = *GBA_PTR(const u32, at);
    return IsRomAddress(f, 2, 2) ? GBA_PTR(const u16, f) : nullptr;
}

// The address in a word of a cartridge table, or null.
static const void* RomWord(u32 table, u32 index) {
    u32 at = table + 4 * index;
    if (!IsRomAddress(at, 4)) return nullptr;
    u32 addr;
    // Copied bytewise, so the table word need not be aligned.
    memcpy(&addr, GBA_PTR(const void, at), 4);
    return IsRomAddress(addr, 1) ? GBA_PTR(const void, addr) : nullptr;
}

static ObjTiles* Tiles(const void* src, u32 size) { return src ? LoadObjTiles(src, size) : nullptr; }

// Palettes of the opening stay bright while the shop darkens behind it.
static ObjPalette* BrightPalette(const void* src) {
    if (!src) return nullptr;
    ObjPalette* p = LoadObjPalette(src, 32);
    // The 16 object palettes follow the 16 background ones, hence the offset of 16 in the fade's
    // numbering.
    if (p) FadeSetPaletteExcluded(p->index + 16, 1);
    return p;
}

// The exclusion is lifted while the index can still be read; left set, it would keep the next user
// of that palette slot out of fades. Clearing the pointer makes a second call do nothing.
static void ReleaseBright(GbaPtr<ObjPalette>& p) {
    if (!p) return;
    FadeSetPaletteExcluded(p->index + 16, 0);
    ReleaseObjPalette(p);
    p = nullptr;
}

// An unknown card counts as category 0, and the mask keeps the result from 0 to 3, so it can index
// the four-entry palette and card back tables.
static s32 Category(u16 id) {
    const CardDef* d = GetCardDef(id);
    return d ? d->category & 3 : 0;
}

// The name's and description's colours of the card's category.
static const void* CategoryPalette(u16 id) {
    return Rom(AssetAddr(ASSET_MS_PACK_CATEGORY_PALETTES) + 32 * u32(Category(id)), 32);
}

// ---- Sparkles ----

static void HosiInit(void* work, const void* arg) {
    MsShopHosiWork* w = static_cast<MsShopHosiWork*>(work);
    const MsShopHosiArg* a = static_cast<const MsShopHosiArg*>(arg);
    w->x = FIXED(a->x);
    w->y = FIXED(a->y);
    w->velX = (gSineTable[a->angle] * a->speed) >> 8;
    w->velY = -((gSineTable[u8(a->angle) + 64] * a->speed) >> 8);
    w->frame = 0;
    // Each sparkle draws its own pace of 4 to 11 frames per picture. With six pictures it lives
    // between 24 and 66 frames.
    w->frameDuration = w->timer = s16((GetRandom() & 7) + 4);
    w->palette = a->palette;
    w->tiles = Tiles(Asset(ASSET_MS_PACK_HOSI_TILES, SPARKLE_TILE_BYTES), SPARKLE_TILE_BYTES);
}

static u8 HosiUpdate(void* work, Task*) {
    MsShopHosiWork* w = static_cast<MsShopHosiWork*>(work);
    // A constant pull downwards: a sparkle thrown up slows, turns and falls.
    w->velY += 10;
    w->x += w->velX;
    w->y += w->velY;
    if (--w->timer <= 0) {
        w->timer = w->frameDuration;
        w->frame++;
    }
    // Returning 0 after the last picture ends the task.
    return w->frame < SPARKLE_LAST_FRAME;
}

static void HosiDraw(void* work) {
    MsShopHosiWork* w = static_cast<MsShopHosiWork*>(work);
    const u16* f = TableFrame(ASSET_MS_PACK_HOSI_FRAMES, u32(w->frame));
    // Drawn on odd timer counts only, which makes the sparkle flicker.
    if ((w->timer & 1) && f && w->tiles)
        DrawSprite(s16(w->x >> 8), s16(w->y >> 8), f, w->tiles, w->palette, nullptr, 0, 2);
}

// Only the tiles were loaded by the sparkle. The palette is borrowed from the card, which releases
// it itself.
static void HosiDestroy(void* work) { ReleaseObjGfx(&static_cast<MsShopHosiWork*>(work)->tiles, nullptr); }

const TaskDesc gTaskDescMsShopHosi = {"Task_MsShopHosi", HosiInit,    HosiUpdate,
                                      HosiDraw,          HosiDestroy, sizeof(MsShopHosiWork)};

static void Sparkle(u32 j, s16 x, s16 y, u8 angle, s32 speed) {
    MsShopHosiArg a = {x, y, sPomkinPackCards[j].palette, angle, speed};
    TaskCreate(&sPomkinPackHosiTasks[j], &gTaskDescMsShopHosi, &a);
}

static void SparkleBurst(u32 j) {
    const PomkinPackCardWork& c = sPomkinPackCards[j];
    MenuTrace("pack card %u sparkles", unsigned(j));
    for (u32 i = 0; i < SPARKLE_BURST; i++) {
        // From -48 to 47, a fan of about 67 degrees to either side of straight up. The cast to u8
        // wraps negative angles, so -48 becomes 208.
        s32 angle = s32(GetRandom() % 96) - 48;
        s32 speed = s32(GetRandom() % 256) + 448;
        Sparkle(j, s16(c.x >> 8), s16(c.y >> 8), u8(angle), speed);
    }
}

static void SparkleNow(u32 j) {
    // At most one sparkle every 32 frames for each card, on the same frames for all cards as they
    // share the counter.
    if (gFrameCounter % SPARKLE_EVERY) return;
    const PomkinPackCardWork& c = sPomkinPackCards[j];
    s32 dx = s32(GetRandom() % 32) - 16, dy = s32(GetRandom() % 32) - 16;
    // With speed 0 the angle has no effect: the sparkle appears within 16 pixels of the card's
    // centre point and simply sinks.
    Sparkle(j, s16((c.x >> 8) + dx), s16((c.y >> 8) + dy), 128, 0);
}

// ---- Init and release ----

static void LoadSpin(PomkinPackCardWork& c, u16 id) {
    u32 pals = AssetAddr(ASSET_MS_PACK_SPIN_PALETTES) + 32 * u32(Category(id));
    c.palette2 = BrightPalette(Rom(pals, 32));
    c.tiles2 = Tiles(Asset(ASSET_MS_PACK_SPIN_TILES, SPIN_TILE_BYTES), SPIN_TILE_BYTES);
    const void* anims = Asset(ASSET_MS_PACK_SPIN_ANIMS, 4);
    const void* gfx = Asset(ASSET_MS_PACK_SPIN_GFX, 4);
    AnimInit(&c.anim, static_cast<const AnimTableEntry*>(anims), static_cast<const AnimGfxEntry*>(gfx));
    if (anims && gfx) AnimStart(&c.anim, 0, 0);
}

// The ids in sPomkinPackCardIds must be set before this call. All cards start at (x, y), given in
// pixels, and Deal moves them to their places.
void InitPomkinPackOpening(s32 x, s32 y) {
    sPomkinPackCardCount = 0;
    for (u32 j = 0; j < POMKIN_PACK_CARDS; j++) {
        PomkinPackCardWork& c = sPomkinPackCards[j];
        // This wipes the palette and tile pointers without releasing them, so an earlier opening
        // must have been released first.
        memset(&c, 0, sizeof c);
        u16 id = sPomkinPackCardIds[j];
        const CardDef* d = GetCardDef(id);
        // A slot without a card stays zeroed and is not counted; if no slot counts, the first
        // update already reports the end.
        if (id == CARD_ID_NONE || !d) continue;
        sPomkinPackCardCount++;
        c.premium = (id & CARD_FLAG_PREMIUM) != 0;
        c.palette = BrightPalette(Rom(d->palette, 32));
        c.tiles = Tiles(Rom(d->tiles, FACE_TILE_BYTES), FACE_TILE_BYTES);
        c.gfx = static_cast<const u16*>(Rom(d->gfx, 2));
        LoadSpin(c, id);
        c.x = FIXED(x);
        c.y = FIXED(y);
        // Nearly nothing; 256 is full size, which Deal grows the card to.
        c.scale = 2;
        c.state = POMKIN_PACK_CARD_STATE_WAIT;
    }
    sCard00Palette = BrightPalette(DeckAsset(ASSET_CARD00_PALETTE));
    sValueDigitTiles = Tiles(DeckAsset(ASSET_CARD_VALUE_DIGIT_TILES), VALUE_DIGIT_TILE_BYTES);
    sPremiumDigitPalette = BrightPalette(Asset(ASSET_MS_PACK_PREMIUM_DIGIT_PALETTE, 32));
    sPremiumDigitTiles = Tiles(DeckAsset(ASSET_CARD_PREMIUM_VALUE_DIGIT_TILES), PREMIUM_DIGIT_TILE_BYTES);
    sCursorPalette = BrightPalette(Asset(ASSET_MS_SHOP_SPRITE_PALETTE, 32));
    sCursorTiles = Tiles(Asset(ASSET_MS_SHOP_SPRITE_TILES, CURSOR_TILE_BYTES), CURSOR_TILE_BYTES);
    MenuAnimStart(&sCursorAnim, ASSET_MS_PACK_CURSOR_ANIMS, 0, ASSET_MS_PACK_CURSOR_FRAMES, MENU_ANIM_NAMED_FRAMES);
    // A first colour only: ShowCardInfo replaces it for each card browsed.
    sTextPalette = BrightPalette(CategoryPalette(sPomkinPackCardIds[0]));
    sPremiumTiles = Tiles(Asset(ASSET_MS_PACK_PREMIUM_TILES, PREMIUM_TILE_BYTES), PREMIUM_TILE_BYTES);
    MenuAnimStart(&sPremiumAnim, ASSET_MS_PACK_PREMIUM_ANIMS, 0, ASSET_MS_PACK_PREMIUM_FRAMES, MENU_ANIM_NAMED_FRAMES);
    sPomkinPackNameText = static_cast<TextSlot*>(EwramAlloc(NAME_SLOTS * sizeof(TextSlot)));
    sPomkinPackDescText = static_cast<TextSlot*>(EwramAlloc(DESC_SLOTS * sizeof(TextSlot)));
    if (sPomkinPackNameText) InitTextSlots(sPomkinPackNameText, NAME_SLOTS);
    if (sPomkinPackDescText) InitTextSlots(sPomkinPackDescText, DESC_SLOTS);
    // The opening still runs without these buffers, since each use of them checks for null.
    if (!sPomkinPackNameText || !sPomkinPackDescText) PortLog("pack: no memory for the card texts; not shown");
    sPomkinPackNameCount = sPomkinPackDescCount = 0;
    for (TaskPool& p : sPomkinPackHosiTasks) TaskPoolInit(&p, SPARKLE_TASKS);
    sPomkinPackCardCursor = 0;
    // This starts the chain: the other cards wait with timer 0 until the one before them has
    // landed.
    sPomkinPackCards[0].timer = DEAL_FRAMES;
    MenuTrace("pack open at (%d, %d), %u cards", int(x), int(y), unsigned(sPomkinPackCardCount));
}

// Empties the slots but keeps the buffers, so the next card's texts can be loaded into them. The
// zero counts stop the drawing of texts meanwhile.
static void FreeTexts() {
    if (sPomkinPackNameText) FreeTextSlots(sPomkinPackNameText, NAME_SLOTS);
    if (sPomkinPackDescText) FreeTextSlots(sPomkinPackDescText, DESC_SLOTS);
    sPomkinPackNameCount = sPomkinPackDescCount = 0;
}

void ReleasePomkinPackOpening() {
    for (PomkinPackCardWork& c : sPomkinPackCards) {
        ReleaseBright(c.palette);
        ReleaseBright(c.palette2);
        ReleaseObjGfx(&c.tiles, nullptr);
        ReleaseObjGfx(&c.tiles2, nullptr);
    }
    ReleaseBright(sCard00Palette);
    ReleaseBright(sCursorPalette);
    ReleaseBright(sTextPalette);
    ReleaseBright(sPremiumDigitPalette);
    ReleaseObjGfx(&sPremiumDigitTiles, nullptr);
    ReleaseObjGfx(&sValueDigitTiles, nullptr);
    ReleaseObjGfx(&sCursorTiles, nullptr);
    ReleaseObjGfx(&sPremiumTiles, nullptr);
    // The slots' contents go first, as the buffers that hold them are freed next.
    FreeTexts();
    if (sPomkinPackNameText) EwramFree(sPomkinPackNameText);
    if (sPomkinPackDescText) EwramFree(sPomkinPackDescText);
    sPomkinPackNameText = sPomkinPackDescText = nullptr;
    for (TaskPool& p : sPomkinPackHosiTasks) TaskPoolDestroy(&p);
    MenuTrace("pack released");
}

// ---- Browse ----

static void ShowCardInfo(u32 j) {
    u16 id = sPomkinPackCardIds[j];
    const CardDef* d = GetCardDef(id);
    if (!d) return;
    u32 pals = AssetAddr(ASSET_MS_PACK_INFO_PALETTES) + 32 * u32(d->category & 3);
    if (const void* p = Rom(pals, 32)) LoadPalette(p, GBA_PTR(void, BG_PLTT + 32 * INFO_PALETTE_BANK), 32);
    // Released before the new one is loaded, so the two do not need palette slots at the same
    // time.
    ReleaseBright(sTextPalette);
    sTextPalette = BrightPalette(CategoryPalette(id));
    FreeTexts();
    if (sPomkinPackNameText)
        sPomkinPackNameCount = LoadTextSlotsBounded(static_cast<const u8*>(Rom(d->name, 1)), sPomkinPackNameText,
                                                    NAME_SLOTS);
    // The table is nested: the language picks a list, and the card's kind picks the text in it. A
    // language outside 0 to 4 uses list 0.
    const void* lang = RomWord(AssetAddr(ASSET_CARD_KIND_DESCRIPTIONS), gLanguage < 5 ? gLanguage : 0);
    const u8* desc = lang ? static_cast<const u8*>(RomWord(u32(uintptr_t(lang)), d->kind)) : nullptr;
    if (sPomkinPackDescText) sPomkinPackDescCount = LoadTextSlotsBounded(desc, sPomkinPackDescText, DESC_SLOTS);
    MenuTrace("pack browse card %u id %u", unsigned(j), unsigned(id));
}

static void StartBrowse(u8 freePack) {
    // Bit 0 of freePack asks for the information panel to be set up on background 3 here. Without
    // it the background is only switched on, with whatever it already holds.
    if (freePack & 1) {
        SetupBg(3, 0, 31, 0);
        SetBgScroll(3, 0, 0);
        if (const void* t = Asset(ASSET_MS_PACK_INFO_TILES, INFO_TILE_BYTES))
            RequestDma3Copy(t, GetBgCharBase(3) + INFO_TILE_OFFSET, INFO_TILE_BYTES);
        if (const void* m = Asset(ASSET_MS_SHOP_INFO_MAP, 2048)) LoadBgMap(3, m, 2048);
    }
    // The cursor starts 16 pixels left of and 32 above card 0, the same offset
    // DrawPomkinPackOpening steers it to.
    sPomkinPackCursorX = sPomkinPackCards[0].x - FIXED(16);
    sPomkinPackCursorY = sPomkinPackCards[0].y - FIXED(32);
    sPomkinPackCardCursor = 0;
    ShowCardInfo(0);
    EnableBg(3);
}

// 1 while browsing goes on.
static u8 Browse() {
    // Closing needs a fresh press, while moving also reacts to a held direction.
    u16 trg = GetKeysPressed(), rep = GetKeysRepeat();
    if (trg & (A_BUTTON | B_BUTTON)) {
        m4aSongNumStart(SONG_CLOSE);
        MenuTrace("pack closed");
        return 0;
    }
    // The cursor wraps at both ends: left from card 0 goes to the last card, right from the last
    // one to card 0. Left wins if both are held.
    s16 c = sPomkinPackCardCursor;
    if (rep & DPAD_LEFT)
        c = c > 0 ? s16(c - 1) : POMKIN_PACK_CARDS - 1;
    else if (rep & DPAD_RIGHT)
        c = c < POMKIN_PACK_CARDS - 1 ? s16(c + 1) : 0;
    // Texts are reloaded and the sound played only when the cursor really moved.
    if (c != sPomkinPackCardCursor) {
        sPomkinPackCardCursor = c;
        ShowCardInfo(u32(c));
        m4aSongNumStart(SONG_MOVE);
    }
    return 1;
}

// ---- The cards ----

static s32 FirstIn(u16 state) {
    for (s32 j = 0; j < POMKIN_PACK_CARDS; j++)
        if (sPomkinPackCards[j].state == state) return j;
    return -1;
}

static void GiveTimer(s32 j, u16 timer) {
    if (j >= 0) sPomkinPackCards[j].timer = timer;
}

static void SetCardState(u32 j, u16 state) {
    // Indexed by the state's number, so the names must keep the order of the states.
    static const char* const kNames[] = {"wait",        "deal",        "spin",        "flip",     "rise",
                                         "spinpremium", "flippremium", "risepremium", "revealed", "browse"};
    sPomkinPackCards[j].state = state;
    MenuTrace("pack card %u %s frame %u", unsigned(j), kNames[state], unsigned(gFrameCounter));
}

static void Deal(u32 j) {
    PomkinPackCardWork& c = sPomkinPackCards[j];
    // Places are 40 pixels apart: card 0 lands at x 40, card 4 at x 200. The timer passed along is
    // the number of frames left.
    ApproachValue(&c.x, FIXED(40 * s32(j + 1)), c.timer);
    ApproachValue(&c.y, FIXED(DEAL_Y), c.timer);
    ApproachValue(&c.scale, 256, c.timer);
    if (--c.timer) return;
    SetCardState(j, c.premium ? POMKIN_PACK_CARD_STATE_SPIN_PREMIUM : POMKIN_PACK_CARD_STATE_SPIN);
    if (j + 1 < POMKIN_PACK_CARDS) {
        // The next card leaves the pack only once this one has landed.
        sPomkinPackCards[j + 1].timer = DEAL_FRAMES;
    } else {
        // Plain cards turn over first. If there are none, card 0 is premium too and gets the turn.
        s32 first = FirstIn(POMKIN_PACK_CARD_STATE_SPIN);
        GiveTimer(first >= 0 ? first : 0, TURN_FRAMES);
    }
}

// The spin turns into the flip on its frame 3 or 8 once another card gave
// the turn; without a spin animation there is no frame to wait for.
static void Spin(u32 j, u16 next) {
    PomkinPackCardWork& c = sPomkinPackCards[j];
    bool animated = c.anim.frames != nullptr;
    if (animated) AnimUpdate(&c.anim);
    u16 frame = animated ? AnimGetFrame(&c.anim) : 3;
    // The timer is only tested here, not counted down, so the flip still has all of its
    // TURN_FRAMES.
    if (!c.timer || (frame != 3 && frame != 8)) return;
    // The spin graphics are given back before the card back takes over tiles2. The back is drawn
    // with sCard00Palette, so palette2 stays empty from here on.
    ReleaseBright(c.palette2);
    ReleaseObjGfx(&c.tiles2, nullptr);
    c.palette2 = nullptr;
    const auto* backs = static_cast<const CardBackRecord*>(DeckAsset(ASSET_CARD_BACKS));
    if (backs) {
        const CardBackRecord& b = backs[Category(sPomkinPackCardIds[j])];
        c.tiles2 = Tiles(Rom(b.tiles, BACK_TILE_BYTES), BACK_TILE_BYTES);
        c.backSprite = static_cast<const u16*>(Rom(b.gfx, 2));
    }
    // At 64 the card is edge-on with no width; Flip opens it up to 128, its full width.
    c.flipAngle = 64;
    // From now on DrawCard shows the face instead of the spin.
    c.revealed = 1;
    SetCardState(j, next);
}

static bool Flip(u32 j) {
    PomkinPackCardWork& c = sPomkinPackCards[j];
    // Spreads the remaining angle over the remaining frames: from 64 with 8 frames left it adds 8
    // each time, through 72 and 80 to exactly 128.
    c.flipAngle = u16(c.flipAngle + (128 - c.flipAngle) / (c.timer ? c.timer : 1));
    if (--c.timer) return false;
    // Set here so that Rise starts with its own frame count.
    c.timer = RISE_FRAMES;
    return true;
}

static bool Rise(u32 j) {
    PomkinPackCardWork& c = sPomkinPackCards[j];
    ApproachValue(&c.y, FIXED(RISE_Y), c.timer);
    // The timer ends at 0, which keeps a revealed card idle until it is given a new one.
    if (--c.timer) return false;
    m4aSongNumStart(SONG_SHOWN);
    SetCardState(j, POMKIN_PACK_CARD_STATE_REVEALED);
    return true;
}

// One card's frame; 0 when the player closed the browse.
static u8 UpdateCard(u32 j, u8 freePack) {
    PomkinPackCardWork& c = sPomkinPackCards[j];
    switch (c.state) {
        case POMKIN_PACK_CARD_STATE_WAIT:
            // Dealing waits for the fade to end as well as for the card's turn.
            if (!FadeIsActive() && c.timer) SetCardState(j, POMKIN_PACK_CARD_STATE_DEAL);
            break;
        case POMKIN_PACK_CARD_STATE_DEAL: Deal(j); break;
        case POMKIN_PACK_CARD_STATE_SPIN: Spin(j, POMKIN_PACK_CARD_STATE_FLIP); break;
        case POMKIN_PACK_CARD_STATE_SPIN_PREMIUM: Spin(j, POMKIN_PACK_CARD_STATE_FLIP_PREMIUM); break;
        case POMKIN_PACK_CARD_STATE_FLIP:
            if (Flip(j)) SetCardState(j, POMKIN_PACK_CARD_STATE_RISE);
            break;
        case POMKIN_PACK_CARD_STATE_FLIP_PREMIUM:
            if (!Flip(j)) break;
            SetCardState(j, POMKIN_PACK_CARD_STATE_RISE_PREMIUM);
            SparkleBurst(j);
            break;
        case POMKIN_PACK_CARD_STATE_RISE:
            if (!Rise(j)) break;
            // Rise has already marked this card as revealed, so the search cannot find it again.
            // Plain cards come first, then premium ones, and when all are up card 0 gets the delay
            // before browsing.
            if (s32 next = FirstIn(POMKIN_PACK_CARD_STATE_SPIN); next >= 0)
                GiveTimer(next, TURN_FRAMES);
            else if (s32 premium = FirstIn(POMKIN_PACK_CARD_STATE_SPIN_PREMIUM); premium >= 0)
                GiveTimer(premium, TURN_FRAMES);
            else
                GiveTimer(0, BROWSE_DELAY);
            break;
        case POMKIN_PACK_CARD_STATE_RISE_PREMIUM:
            SparkleNow(j);
            if (!Rise(j)) break;
            // No plain card can still be spinning at this point, as premium cards get their turn
            // after them.
            if (s32 premium = FirstIn(POMKIN_PACK_CARD_STATE_SPIN_PREMIUM); premium >= 0)
                GiveTimer(premium, TURN_FRAMES);
            else
                GiveTimer(0, BROWSE_DELAY);
            break;
        case POMKIN_PACK_CARD_STATE_REVEALED:
            if (c.premium) SparkleNow(j);
            // Card 0 alone is given a timer once revealed, so it alone goes on to browse. Testing
            // for 0 first keeps the countdown from wrapping.
            if (!c.timer || --c.timer) break;
            StartBrowse(freePack);
            SetCardState(j, POMKIN_PACK_CARD_STATE_BROWSE);
            break;
        // The other cards stay revealed meanwhile, so premium ones among them go on sparkling.
        case POMKIN_PACK_CARD_STATE_BROWSE: return Browse();
        default: break;
    }
    return 1;
}

u8 UpdatePomkinPackOpening(u8 freePack) {
    if (!sPomkinPackCardCount) return 0;
    u8 going = 1;
    // Cards run in rising order, so a turn handed to a later card is seen in the same frame, one
    // handed to an earlier card in the next. The loop stops as soon as the player closes the
    // browse.
    for (u32 j = 0; j < POMKIN_PACK_CARDS && going; j++) going = UpdateCard(j, freePack);
    for (TaskPool& p : sPomkinPackHosiTasks) TaskPoolUpdate(&p);
    return going;
}

// ---- Drawing ----

static void DrawCard(const PomkinPackCardWork& c, u32 j, const u16* premium) {
    s16 x = s16(c.x >> 8), y = s16(c.y >> 8);
    if (!c.revealed) {
        const u16* f = c.anim.frames ? AnimGetGfx(&c.anim) : nullptr;
        if (f && c.tiles2) {
            ObjAffine* a = AllocObjAffine(0, c.scale, c.scale, 1);
            DrawSprite(x, y, f, c.tiles2, c.palette2, a, 0, u16(20 + j));
        }
        return;
    }
    // At flipAngle 64 the sine index is 128, giving 0; at 128 it is 192, the sine's lowest point,
    // which the minus sign turns into full positive width.
    s32 sx = -(gSineTable[u8(c.flipAngle) + 64] * c.scale) >> 8;
    // Edge-on there is nothing to see, so no sprite or affine matrix is spent.
    if (sx == 0) return;
    // One matrix serves all parts of the card, so back, picture and digit narrow together.
    ObjAffine* a = AllocObjAffine(0, sx, c.scale, 1);
    if (c.backSprite && c.tiles2) DrawSprite(x, y, c.backSprite, c.tiles2, sCard00Palette, a, 0, u16(22 + j));
    if (c.gfx && c.tiles) DrawSprite(x, y, c.gfx, c.tiles, c.palette, a, 0, u16(21 + j));
    const CardDef* d = GetCardDef(sPomkinPackCardIds[j]);
    if (!d) return;
    if (c.premium) {
        // The digit sheet is indexed by a single digit, hence the remainder.
        const u16* f = DeckAssetFrame(ASSET_CARD_PREMIUM_VALUE_DIGIT_FRAMES, d->value % 10);
        if (f && sPremiumDigitTiles) DrawSprite(x, y, f, sPremiumDigitTiles, sPremiumDigitPalette, a, 0, u16(20 + j));
        if (premium && sPremiumTiles) DrawSprite(x, y, premium, sPremiumTiles, sCard00Palette, a, 0, u16(19 + j));
    } else if (const u16* f = DeckAssetFrame(ASSET_CARD_VALUE_DIGIT_FRAMES, d->value % 10); f && sValueDigitTiles) {
        DrawSprite(x, y, f, sValueDigitTiles, sCard00Palette, a, 0, u16(20 + j));
    }
}

// Besides drawing, this steps the animations and the cursor, so it should be called once per
// frame.
void DrawPomkinPackOpening() {
    // The premium overlay steps once a frame, whatever the premium cards.
    const u16* premium = MenuAnimStep(&sPremiumAnim, nullptr);
    for (u32 j = 0; j < POMKIN_PACK_CARDS; j++) {
        const PomkinPackCardWork& c = sPomkinPackCards[j];
        if (sPomkinPackCardIds[j] == CARD_ID_NONE) continue;
        DrawCard(c, j, premium);
        // One card at most is in this state, so the texts and cursor below are drawn, and the
        // cursor stepped, once a frame.
        if (c.state != POMKIN_PACK_CARD_STATE_BROWSE) continue;
        if (sPomkinPackNameText && sPomkinPackNameCount)
            DrawTextSlots(48, 99, sPomkinPackNameText, sTextPalette, 4, sPomkinPackNameCount);
        if (sPomkinPackDescText && sPomkinPackDescCount)
            DrawTextSlots(49, 114, sPomkinPackDescText, sTextPalette, 4, sPomkinPackDescCount);
        const PomkinPackCardWork& at = sPomkinPackCards[sPomkinPackCardCursor];
        // The target is read from the chosen card each frame, so the cursor glides after a move
        // instead of jumping.
        ApproachValueHalf(&sPomkinPackCursorX, at.x - FIXED(16));
        ApproachValueHalf(&sPomkinPackCursorY, at.y - FIXED(32));
        const u16* f = MenuAnimStep(&sCursorAnim, nullptr);
        if (f && sCursorTiles)
            DrawSprite(s16(sPomkinPackCursorX >> 8), s16(sPomkinPackCursorY >> 8), f, sCursorTiles, sCursorPalette,
                       nullptr, 0, 1);
    }
    for (TaskPool& p : sPomkinPackHosiTasks) TaskPoolDraw(&p);
}
