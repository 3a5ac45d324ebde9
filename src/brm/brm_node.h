#pragma once
// Attraction nodes: what draws Bramble, scored by weight over squared
// distance; and the one-slot request channel objects steer him with.
#include "gba/ptr.h"
#include "gba/types.h"
#include "listpool.h"

struct BrmPos;
struct BrambleWork;

struct BrmNode {
    u16 weight;  // 0: no longer attracts
    u16 baseWeight;
    u16 reserved;
    GbaPtr<BrmPos> pos;  // the owner's, read each time
    ListNode node;
};

enum BrambleRequest : u32 {
    BRAMBLE_REQUEST_NONE = 0,
    BRAMBLE_REQUEST_TRAP = 1,
    BRAMBLE_REQUEST_TRAP_BALLOON = 2,
    BRAMBLE_REQUEST_HONEY = 3,
    BRAMBLE_REQUEST_NUBBIN = 4,
    BRAMBLE_REQUEST_BLOCKED = 5,
    BRAMBLE_REQUEST_IDLE = 6,
    BRAMBLE_REQUEST_STRIX_BALLOON = 7,
    BRAMBLE_REQUEST_STUMP = 8,
    BRAMBLE_REQUEST_HONEYCOMB = 9,
    BRAMBLE_REQUEST_HONEYCOMB_DONE = 10,
    BRAMBLE_REQUEST_WAGON = 11,
    BRAMBLE_REQUEST_CANCEL = 12,
};

#define BRM_NODE_WEIGHT_PLAYER 1
#define BRAMBLE_CALL_FOLLOW_FRAMES 90
#define BRAMBLE_CALLS_BEFORE_THINKING 11
#define BRAMBLE_LOOK_FRAMES 59

extern u32 gBrambleRequest;
extern s32 gBrambleRequestX;
extern s32 gBrambleRequestY;

void InitBrmNodes();
void AddBrmNode(BrmNode* node, u16 weight, BrmPos* pos);
void RemoveBrmNode(BrmNode* node);
u16 GetBrmNodeWeight(const BrmNode* node);
void SetBrmNodeWeight(BrmNode* node, u16 weight);
u16 GetBrmNodeBaseWeight(const BrmNode* node);
void SetBrmNodeBaseWeight(BrmNode* node, u16 weight);
u32 GetBrmNodeScore(const BrmNode* node, const BrmPos* bramble);
BrmNode* FindBrambleTargetNode(const BrmPos* bramble);
// Whether Bramble is placed on screen to look for a target at all.
bool IsBrambleInSearchWindow(const BrmPos* bramble);
void ChooseBrambleTarget(BrambleWork* work, BrmNode* node);
u32 HandleBrambleRequest(BrambleWork* work);
u32 CheckBrambleInterrupts(BrambleWork* work);
void PostBrambleRequest(u32 request, s32 x, s32 y);

// The player's side (null and false outside the world): his node, whether his
// call starts this frame, and his motion record for the deck test.
BrmNode* GetBrmKeldanNode();
bool IsBrmKeldanCallStarting();
const BrmPos* GetBrmKeldanPos();
