/*
 * Turns the live sprite table into plain values a test can compare, and filters them by place,
 * tiles or priority. FrameSprites plays one frame by hand: keys, main loop, snapshot, then the
 * VBlank handler and the frame counter. FramesShown repeats such a step and gathers the distinct
 * frame records of the sprites picked.
 */
#include "sprite_table.h"

#include "gba/io_reg.h"
#include "intr.h"
#include "key.h"
#include "main.h"
#include "sprite.h"

std::vector<DrawnSprite> DrawnSprites() {
    std::vector<DrawnSprite> out;
    if (!gSpriteWork) return out;
    // Entries past the table's room are not read even if the count runs higher.
    for (u32 i = 0; i < gSpriteWork->entryCount && i < SPRITE_ENTRY_MAX; i++) {
        const SpriteEntry& e = gSpriteWork->entries[i];
        const ObjTiles* t = e.tiles;
        const ObjPalette* p = e.palette;
        out.push_back({e.x, e.y, GbaAddr(e.sprite.get()), t ? GbaAddr(t->src.get()) : 0u,
                       p ? GbaAddr(p->src.get()) : 0u, e.priority, e.flags, e.affine.get() != nullptr});
    }
    return out;
}

std::vector<DrawnSprite> DrawnAt(const std::vector<DrawnSprite>& all, int x, int y) {
    std::vector<DrawnSprite> out;
    for (const DrawnSprite& s : all)
        if (s.x == x && s.y == y) out.push_back(s);
    return out;
}

std::vector<DrawnSprite> DrawnFrom(const std::vector<DrawnSprite>& all, uint32_t tiles) {
    std::vector<DrawnSprite> out;
    for (const DrawnSprite& s : all)
        if (s.tiles == tiles) out.push_back(s);
    return out;
}

std::vector<DrawnSprite> FrameSprites() {
    // KEYINPUT bits are low while pressed, so all set means no key.
    REG_KEYINPUT = KEYS_MASK;
    MainLoopFrame();
    // Copied out before the handler runs, so the list is what this frame drew.
    std::vector<DrawnSprite> drawn = DrawnSprites();
    if (gIntrTable[INTR_SLOT_VBLANK]) gIntrTable[INTR_SLOT_VBLANK]();
    gFrameCounter++;
    return drawn;
}

std::set<uint32_t> FramesShown(int frames, const std::function<bool(const DrawnSprite&)>& which,
                               const std::function<std::vector<DrawnSprite>()>& step) {
    std::set<uint32_t> seen;
    for (int f = 0; f < frames; f++)
        for (const DrawnSprite& s : step())
            if (which(s)) seen.insert(s.frame);
    return seen;
}

std::function<bool(const DrawnSprite&)> DrawnWith(uint32_t tiles, int priority) {
    return [=](const DrawnSprite& s) { return s.tiles == tiles && s.priority == priority; };
}
