// Animation records over the cartridge's animation and graphics tables.
#include "anim.h"

#include "engine_data.h"
#include "port/port.h"
#include "random.h"

// Steps an AnimState through a cartridge animation and hands back the sprite frame to draw.
// AnimInit attaches the tables, AnimStart or one of the change functions selects an animation, and
// AnimUpdate then advances it by one display frame per call. Table entries are checked before they
// are followed: a bad header leaves frames null, which stops playback, and a bad graphics entry
// yields null. The log flags are shared by all states, so each kind of fault is logged once.
static u8 sLoggedBadAnim;
static u8 sLoggedBadGfx;

// Leaves animId, flags and the counters alone, so the first selection belongs to AnimStart;
// AnimChange would compare against whatever animId held.
void AnimInit(AnimState* anim, const AnimTableEntry* anims, const AnimGfxEntry* gfxTable) {
    anim->anims = anims;
    anim->gfxTable = gfxTable;
    anim->frames = nullptr;
}

// The header of animation `id`, or null (logged once) when the table entry
// does not point at game data.
static const AnimHeader* Header(const AnimState* anim, u16 id) {
    const AnimTableEntry* table = anim->anims;
    const AnimHeader* h = nullptr;
    if (table && IsGameRecord(table + id)) h = table[id];
    // The order matters: frameCount can be read only once the header itself is known to lie in
    // game data.
    if (h && IsGameRecord(h) && IsGameRecord(h->frames, h->frameCount)) return h;
    if (!sLoggedBadAnim) {
        sLoggedBadAnim = 1;
        PortLog("anim: animation %u of table %08X is missing or malformed", id, GbaAddr(table));
    }
    return nullptr;
}

// A missing animation still stores its id and flags, with no frames, so a later AnimChange to the
// same id does nothing.
void AnimStart(AnimState* anim, u16 id, u16 flags) {
    const AnimHeader* h = Header(anim, id);
    anim->frameCount = h ? h->frameCount : 0;
    anim->frames = anim->frameCount ? h->frames : nullptr;
    // ANIM_FLAG_KEEP_FRAME keeps the timer as well, so the step under way carries on in the new
    // animation.
    if (!(flags & ANIM_FLAG_KEEP_FRAME)) {
        anim->timer = 0;
        anim->frame = 0;
        if ((flags & ANIM_FLAG_RANDOM_START) && anim->frameCount) anim->frame = u16(GetRandom() % anim->frameCount);
    } else if (anim->frame >= anim->frameCount) {
        // A kept frame beyond a shorter animation would read past its frames.
        anim->frame = anim->frameCount ? u16(anim->frameCount - 1) : 0;
    }
    anim->flags = flags;
    anim->animId = id;
}

void AnimChange(AnimState* anim, u16 id, u16 flags) {
    if (id != anim->animId) AnimStart(anim, id, flags);
}

void AnimChangeWithTables(AnimState* anim, u16 id, u16 flags, const AnimTableEntry* anims,
                          const AnimGfxEntry* gfxTable) {
    // The same id in other tables is another animation, so all three must match to leave playback
    // undisturbed.
    if (anim->anims == anims && anim->gfxTable == gfxTable && anim->animId == id) return;
    anim->anims = anims;
    anim->gfxTable = gfxTable;
    AnimStart(anim, id, flags);
}

const u16* AnimGetGfx(const AnimState* anim) {
    if (!anim->frames) return nullptr;
    const AnimGfxEntry* table = anim->gfxTable;
    // While frames is set, frame stays below frameCount: AnimStart, AnimSetFrame and AnimUpdate
    // each keep it so.
    const u16 index = anim->frames[anim->frame].gfxIndex;
    const u16* gfx = nullptr;
    if (table && IsGameRecord(table + index)) gfx = table[index];
    if (gfx && IsGameRecord(gfx)) return gfx;
    if (!sLoggedBadGfx) {
        sLoggedBadGfx = 1;
        PortLog("anim: graphics %u of table %08X is missing", index, GbaAddr(table));
    }
    return nullptr;
}

u16 AnimGetGfxIndex(const AnimState* anim) { return anim->frames ? anim->frames[anim->frame].gfxIndex : 0; }
u16 AnimGetId(const AnimState* anim) { return anim->animId; }
u16 AnimGetFrame(const AnimState* anim) { return anim->frame; }
u8 AnimIsFinished(const AnimState* anim) { return (anim->flags & ANIM_FLAG_FINISHED) ? 1 : 0; }

const u16* AnimUpdate(AnimState* anim) {
    if (!anim->frames) return nullptr;
    // Fetched before stepping, so the result belongs to the frame shown now, even if AnimGetFrame
    // names the next one afterwards.
    const u16* gfx = AnimGetGfx(anim);
    const u16 duration = anim->frames[anim->frame].duration;
    anim->timer++;
    // The timer is raised first, so a duration of 3 lasts three updates, and 0 lasts one just as 1
    // does.
    if (anim->timer >= duration) {
        anim->frame++;
        anim->timer = 0;
        if (anim->frame >= anim->frameCount) {
            // A looping animation gets ANIM_FLAG_FINISHED too, at its first wrap, and keeps it;
            // there it means played through at least once. Without the loop flag the last frame is
            // held.
            anim->frame = (anim->flags & ANIM_FLAG_LOOP) ? 0 : u16(anim->frameCount - 1);
            anim->flags |= ANIM_FLAG_FINISHED;
        }
    }
    return gfx;
}

// Tells whether the next AnimUpdate will leave the current frame: with a duration of 3, this holds
// at timer 2. A held last frame no longer ends, so it gives 0.
u8 AnimIsFrameEnding(const AnimState* anim) {
    if (!anim->frames) return 0;
    if ((anim->flags & ANIM_FLAG_FINISHED) && !(anim->flags & ANIM_FLAG_LOOP)) return 0;
    return anim->timer + 1 >= anim->frames[anim->frame].duration ? 1 : 0;
}

void AnimSetFrame(AnimState* anim, u16 frame) {
    if (frame >= anim->frameCount) return;
    anim->frame = frame;
    anim->timer = 0;
    // Cleared so that an animation held on its last frame counts as running again.
    anim->flags &= u16(~ANIM_FLAG_FINISHED);
}

void AnimReset(AnimState* anim) {
    anim->frame = 0;
    anim->timer = 0;
    anim->flags &= u16(~ANIM_FLAG_FINISHED);
}

bool AnimHeaderValid(const AnimHeader* h, u16 sprites) {
    // The header is checked before its frameCount is used for the full length: 3 frames need 6 + 4
    // * 3 = 18 bytes.
    if (!IsGameRecord(h) || !IsGameDataRange(h, sizeof(AnimHeader) + 4u * h->frameCount, 2)) return false;
    for (u16 f = 0; f < h->frameCount; f++)
        if (h->frames[f].gfxIndex >= sprites) return false;
    return true;
}

bool AnimTablesValid(const AnimTableEntry* anims, u16 count, const AnimGfxEntry* gfx, u16 sprites) {
    if (!IsGameRecord(anims, count) || !IsGameRecord(gfx, sprites)) return false;
    for (u16 i = 0; i < count; i++)
        if (!AnimHeaderValid(anims[i].get(), sprites)) return false;
    for (u16 i = 0; i < sprites; i++)
        if (!IsGameRecord(gfx[i].get())) return false;
    return true;
}
