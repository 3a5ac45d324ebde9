#pragma once
// Animation records: step through one cartridge animation and yield, every
// frame, the sprite frame to draw.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"

enum AnimFlag : u16 {
    ANIM_FLAG_LOOP = 1,
    ANIM_FLAG_RANDOM_START = 2,
    ANIM_FLAG_KEEP_FRAME = 4,
    ANIM_FLAG_FINISHED = 0x1000,
};

struct AnimFrame {
    u16 gfxIndex;  // into the graphics table
    u16 duration;  // display frames; 0 acts as 1
};
static_assert(sizeof(AnimFrame) == 4);

// Cartridge record: the frames follow the header directly.
struct AnimHeader {
    u16 originX, originY;
    u16 frameCount;
    AnimFrame frames[];
};
static_assert(sizeof(AnimHeader) == 6);

typedef GbaPtr<const AnimHeader> AnimTableEntry;  // animation table: one per id
typedef GbaPtr<const u16> AnimGfxEntry;           // graphics table: sprite frames

struct AnimState {
    GbaPtr<const AnimTableEntry> anims;
    GbaPtr<const AnimGfxEntry> gfxTable;
    u16 flags;
    u16 timer;  // frames spent on the current frame
    u16 frameCount;
    u16 frame;
    u16 animId;
    GbaPtr<const AnimFrame> frames;  // null: no animation
};
static_assert(offsetof(AnimState, flags) == 8);
static_assert(offsetof(AnimState, frames) == 20);
static_assert(sizeof(AnimState) == 24);

void AnimInit(AnimState* anim, const AnimTableEntry* anims, const AnimGfxEntry* gfxTable);
void AnimStart(AnimState* anim, u16 id, u16 flags);
void AnimChange(AnimState* anim, u16 id, u16 flags);
void AnimChangeWithTables(AnimState* anim, u16 id, u16 flags, const AnimTableEntry* anims,
                          const AnimGfxEntry* gfxTable);
const u16* AnimUpdate(AnimState* anim);
const u16* AnimGetGfx(const AnimState* anim);
u16 AnimGetGfxIndex(const AnimState* anim);
u16 AnimGetId(const AnimState* anim);
u16 AnimGetFrame(const AnimState* anim);
u8 AnimIsFinished(const AnimState* anim);
u8 AnimIsFrameEnding(const AnimState* anim);
void AnimSetFrame(AnimState* anim, u16 frame);
void AnimReset(AnimState* anim);

// Checks on cartridge tables before an AnimState is given them.
// True when h is a whole header in game data whose frames all name one of
// `sprites` graphics-table entries.
bool AnimHeaderValid(const AnimHeader* h, u16 sprites);
// True when `count` headers at anims and `sprites` frames at gfx are all in
// game data and every frame of every header names one of those sprites.
bool AnimTablesValid(const AnimTableEntry* anims, u16 count, const AnimGfxEntry* gfx, u16 sprites);
