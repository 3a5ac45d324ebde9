#pragma once
// The friends of the picture-book world, their props and scenes: the talk
// registry, the stump rings, and the queries the bear and the mode ask.
#include "brm/brm_bramble.h"
#include "brm/brm_sprite.h"
#include "btl/btl_collider.h"
#include "gba/types.h"

#define BRM_INTERACTION_MAX 6
#define BRM_INTERACTION_NONE 0xFFFF
#define BRM_MESSAGE_NUBBIN_AFTER 54
#define BRM_MESSAGE_GRIZZLE_BEFORE 56
#define BRM_MESSAGE_GRIZZLE_AFTER 57
#define BRM_MESSAGE_KIP_HOME 58
#define BRM_MESSAGE_BURROW_BEFORE 59
#define BRM_MESSAGE_BURROW_AFTER 60
#define BRM_STUMP_OTHER 4
#define BRM_RING_STUMPS 4

struct BrambleInteraction {
    GbaPtr<const Collider> collider;
    u16 message;
    u8 enabled;
};
struct BrambleInteractionRegistry {
    BrambleInteraction entries[BRM_INTERACTION_MAX];
    u16 count;
    u8 burrowTalkBlocked;
};

// Talk registry (allocated at mode start).
u16 AddBrambleInteraction(const Collider* collider, u16 message);
void SetBrambleInteractionEnabled(u16 id, u8 enabled);
void SetBrmBurrowTalkBlocked(u8 blocked);
const BrambleInteractionRegistry* GetBrambleInteractions();

// Leaves towards a friend's event; the marks are set only when the exit is taken.
// The world's rule also marks a second cause met while an exit is under way
// (its event bit and journal flag); that would record a friend's scene as seen
// that never played, so a refused exit marks nothing.
bool ExitBrambleModeForEvent(u32 event, u32 eventBit, u32 journalFlag);

// Bramble's ring of stumps.
s32 GetBrambleStumpIndex(const BrambleWork* work);
void ResetBrambleStumpCount(BrambleWork* work);
s32 NextBrambleStumpIndex(s32 index);
void UpdateBrambleStumpCircle(BrambleWork* work);
// The index of the ring stump at a platform place (8.8), or 4.
s32 GetBrmRingStumpAt(s32 x, s32 y);

// Bounder's hops.
extern const s16 gBrmBounderHopHeights[8];
struct BrmBounderWork;
void StartBrmBounderHop(BrmBounderWork* work);
void StartBrmBounderHopStep(BrmBounderWork* work);
u32 GetBrmBounderAnimDuration(BrmBounderWork* work);
void SetBrmBounderAnimation(BrmBounderWork* work, u16 flags);
void SetBrmBounderkipAnimation(BrmBounderWork* work, u16 flags);
void PlayBrmBounderHopSound(s32 x, s32 y, s32 z, u8 isBounder);
bool IsBrmKipAnimFrameEnding();
bool IsBrmKipAnimFinished();

// Grizzle's scene.
bool IsBrmGrizzleTailLanded();
bool IsBrmHoneycombShaken();
bool AreAllBrmBeesOut();
bool IsBrmBeeAfterEventVisible();
// Burrow's cabbage game.
u16 IncBrmCabbageCount();
u16 GetBrmCabbageCount();
u16 IncBrmCabbageLandedCount();
u16 GetBrmCabbageLandedCount();
void GetBrmCabbageStackSpot(u32 spot, s32* x, s32* y, s32* z);
bool CanSpawnBrmCabbage();
bool IsBrmCabbageGameActive();
extern const s32 gBrmCabbageStackOffsets[18][3];
extern const u16 gBrmCabbageRemoveCounts[15];
extern const u16 gBrmCabbageStackPriorities[5];
// The wagon.
u16 GetBrmWagonPriority();
u16 GetBrmWagonPriority2();
