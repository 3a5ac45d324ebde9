// Attraction nodes and Bramble's target choice. The list keeps registration
// order, so among equal scores the earliest node wins.
#include "brm/brm_node.h"

#include "brm/brm_bramble.h"
#include "brm/brm_map.h"
#include "brm/brm_mode.h"
#include "engine_math.h"
#include "port/port.h"

// Decides where Bramble goes. Objects register nodes they own, FindBrambleTargetNode scores them
// against his position, and ChooseBrambleTarget turns the winner into walking, looking or sitting
// down. Requests form a second route that bypasses the scores: PostBrambleRequest fills a single
// slot, and CheckBrambleInterrupts passes it to HandleBrambleRequest, which empties it.
// InitBrmNodes has to run before the first node is added, and positions are in 1/256 pixel.
static ListPool sBrmNodes;
u32 gBrambleRequest;
s32 gBrambleRequestX;
s32 gBrambleRequestY;

#define BRM_NODE_RANGE_X_SQ 14400  // 120 px
#define BRM_NODE_RANGE_Y_SQ 6400   // 80 px

void InitBrmNodes() { ListPoolInit(&sBrmNodes); }

// The list links the caller's node itself and the node keeps the caller's pos pointer, so both
// must stay valid until RemoveBrmNode. The flags are read before the node is set up, so a new node
// must start out zeroed. Adding a node again moves it to the end of the list, where it loses ties.
void AddBrmNode(BrmNode* node, u16 weight, BrmPos* pos) {
    // A second registration would link the node twice.
    if (node->node.flags & LIST_NODE_ACTIVE) ListPoolRemove(&node->node, &sBrmNodes);
    node->weight = weight;
    // Kept apart from the current weight, so an owner can change the pull with SetBrmNodeWeight
    // and still look up the starting value.
    node->baseWeight = weight;
    node->reserved = 0;
    node->pos = pos;
    ListNodeInit(&node->node, &sBrmNodes, node);
    ListPoolAppend(&node->node, &sBrmNodes);
}

void RemoveBrmNode(BrmNode* node) {
    if (node->node.flags & LIST_NODE_ACTIVE) ListPoolRemove(&node->node, &sBrmNodes);
}

u16 GetBrmNodeWeight(const BrmNode* node) { return node->weight; }
void SetBrmNodeWeight(BrmNode* node, u16 weight) { node->weight = weight; }
u16 GetBrmNodeBaseWeight(const BrmNode* node) { return node->baseWeight; }
void SetBrmNodeBaseWeight(BrmNode* node, u16 weight) { node->baseWeight = weight; }

// The score is the weight divided by the squared pixel distance, and 0 rules a node out. A weight
// of 1000 at 10 pixels gives 1000 / 100 = 10.
u32 GetBrmNodeScore(const BrmNode* node, const BrmPos* bramble) {
    const BrmPos* p = node->pos;
    if (p == nullptr) return 0;
    s32 dx = s16((bramble->x - p->x) >> 8);
    s32 dy = s16((bramble->y - p->y) >> 8);
    if (dx * dx > BRM_NODE_RANGE_X_SQ && dy * dy > BRM_NODE_RANGE_Y_SQ) return 0;
    u32 d = u32(dx * dx + dy * dy);
    // Avoids dividing by zero when both stand on the same pixel. The factor of 256 puts such a
    // node above its score at any distance, and a weight of 0 still gives 0.
    if (d == 0) return u32(node->weight) * 256;
    if (node->weight == 0) return 0;
    u32 score = node->weight / d;
    // Integer division would drop a weak node: the player's weight of 1 at 10 pixels gives 0.
    // Raising it to 1 keeps him a candidate when nothing stronger is near.
    return score == 0 ? 1 : score;
}

BrmNode* FindBrambleTargetNode(const BrmPos* bramble) {
    BrmNode* best = nullptr;
    u32 bestScore = 0;
    for (auto* n = static_cast<BrmNode*>(ListPoolFirst(&sBrmNodes)); n != nullptr;
         n = static_cast<BrmNode*>(ListPoolNext(&n->node))) {
        u32 score = GetBrmNodeScore(n, bramble);
        // Since bestScore starts at 0 and the test is strict, a node scoring 0 is never chosen,
        // and null is returned if nothing attracts.
        if (score > bestScore) {
            best = n;
            bestScore = score;
        }
    }
    return best;
}

bool IsBrambleInSearchWindow(const BrmPos* b) {
    s32 sx = (b->x >> 8) - s16(gBrmScrollX);
    // z is negative above the ground, so adding it gives the height at which he appears on screen.
    // The limits are inclusive: a screen x of 228 passes and 229 does not.
    s32 sy = ((b->y + b->z) >> 8) - s16(gBrmScrollY);
    return sx >= 12 && sx <= 228 && sy >= 32 && sy <= 152;
}

static void NormalPalette(BrambleWork* work) { SetBramblePalette(work, BRAMBLE_ACTION_IDLE); }

static void SitDown(BrambleWork* work) {
    // Aiming at his own place leaves no old walking target behind.
    work->targetX = work->pos.x;
    work->targetY = work->pos.y;
    SetBrambleAction(work, BRAMBLE_ACTION_SIT_DOWN);
}

void ChooseBrambleTarget(BrambleWork* work, BrmNode* node) {
    BrmNode* player = GetBrmKeldanNode();
    if (node == nullptr) {
        SitDown(work);
        NormalPalette(work);
        return;
    }
    if (IsBrmKeldanCallStarting()) {
        // A call made while he is already following, or already heading for the player, only
        // counts up. The first ten return without changing his action; the eleventh resets the
        // timer and the count and makes him stop to think.
        if (work->callTimer != 0 || (player != nullptr && work->targetNode == player)) {
            if (++work->callCount < BRAMBLE_CALLS_BEFORE_THINKING) return;
            work->callTimer = 0;
            work->callCount = 0;
            SetBrambleAction(work, BRAMBLE_ACTION_THINK_START);
            NormalPalette(work);
            return;
        }
        work->callTimer = BRAMBLE_CALL_FOLLOW_FRAMES;
    }
    // The timer drops once per pass through here, starting with the pass that set it to 90. While
    // it runs, the player's node replaces whichever node scored best.
    if (work->callTimer != 0) {
        work->callTimer--;
        if (player != nullptr) node = player;
    }
    // A node he already follows is walked to at once. A new one must first be looked at:
    // targetNode stays unchanged in the other branch, so he keeps looking until lookTimer has
    // passed 59.
    if (node == work->targetNode || work->lookTimer > BRAMBLE_LOOK_FRAMES) {
        work->targetNode = node;
        work->lookTimer = 0;
        work->targetX = node->pos->x;
        work->targetY = node->pos->y;
        SetBrambleAction(work, BRAMBLE_ACTION_WALK);
    } else {
        work->lookAngle = work->angle;
        work->lookColumn = work->angle;
        work->lookTarget = GetAngle(work->pos.x, work->pos.y, node->pos->x, node->pos->y);
        work->targetX = work->pos.x;
        work->targetY = work->pos.y;
        SetBrambleAction(work, BRAMBLE_ACTION_LOOK);
    }
    NormalPalette(work);
}

// There is only one slot, so a second request posted before the first is handled replaces it.
void PostBrambleRequest(u32 request, s32 x, s32 y) {
    gBrambleRequest = request;
    gBrambleRequestX = x;
    gBrambleRequestY = y;
}

static void ToRequestPlace(BrambleWork* work) {
    work->pos.x = gBrambleRequestX;
    work->pos.y = gBrambleRequestY;
}

static void FaceRequestPlace(BrambleWork* work) {
    work->angle = GetAngle(work->pos.x, work->pos.y, gBrambleRequestX, gBrambleRequestY);
    // The look angles are set as well, so no turn is left over from an earlier look.
    work->lookTarget = work->lookAngle = work->angle;
}

static void BoardBalloon(BrambleWork* work, s32 action) {
    ToRequestPlace(work);
    work->balloonTimer = 0;
    CreateBrambleBalloon(work);
    work->angle = 83;
    SetBramblePalette(work, action);
    SetBrambleAction(work, action);
}

u32 HandleBrambleRequest(BrambleWork* work) {
    u32 request = gBrambleRequest;
    // Emptied before the request is carried out, so that one posted by the actions below is kept
    // for the next check. The result is 1 for all requests but the cancel, which returns 0 like no
    // interrupt at all.
    gBrambleRequest = BRAMBLE_REQUEST_NONE;
    if (request != BRAMBLE_REQUEST_NONE && BrmTraceOn()) PortLog("trace: bramble request %u", unsigned(request));
    switch (request) {
        case BRAMBLE_REQUEST_NONE: return 1;
        case BRAMBLE_REQUEST_TRAP:
            ToRequestPlace(work);
            SetBramblePalette(work, BRAMBLE_ACTION_TRAP_FALL);
            SetBrambleAction(work, BRAMBLE_ACTION_TRAP_FALL);  // its sound comes with the action
            return 1;
        case BRAMBLE_REQUEST_TRAP_BALLOON: BoardBalloon(work, BRAMBLE_ACTION_BALLOON); return 1;
        case BRAMBLE_REQUEST_STRIX_BALLOON: BoardBalloon(work, BRAMBLE_ACTION_STRIX_BALLOON); return 1;
        case BRAMBLE_REQUEST_HONEY:
            work->angle = 173;
            NormalPalette(work);
            SetBrambleAction(work, BRAMBLE_ACTION_SIT_FOR_HONEY);
            return 1;
        case BRAMBLE_REQUEST_NUBBIN:
        case BRAMBLE_REQUEST_IDLE:
            NormalPalette(work);
            SetBrambleAction(work, BRAMBLE_ACTION_IDLE);
            return 1;
        case BRAMBLE_REQUEST_STUMP:
            FaceRequestPlace(work);
            NormalPalette(work);
            SetBrambleAction(work, BRAMBLE_ACTION_STUMP_CLIMB);
            return 1;
        case BRAMBLE_REQUEST_HONEYCOMB: SetBrambleAction(work, BRAMBLE_ACTION_LOOK_AT_HONEYCOMB); return 1;
        case BRAMBLE_REQUEST_HONEYCOMB_DONE: SetBrambleAction(work, BRAMBLE_ACTION_LOOK_AT_HONEYCOMB_DONE); return 1;
        case BRAMBLE_REQUEST_WAGON:
            FaceRequestPlace(work);
            work->leavingWagon = 0;
            NormalPalette(work);
            SetBrambleAction(work, BRAMBLE_ACTION_WAGON_CLIMB);
            return 1;
        case BRAMBLE_REQUEST_CANCEL: return 0;
        default:
            // The blocked request has no case of its own and lands here on purpose of this test;
            // only other numbers are logged.
            if (request != BRAMBLE_REQUEST_BLOCKED)
                PortLog("bramble: unknown request %u taken as blocked", unsigned(request));
            SetBrambleAction(work, BRAMBLE_ACTION_BLOCKED);
            return 1;
    }
}

// The player blocks Bramble unless he is over the wagon deck, low enough to be
// standing on it.
u32 CheckBrambleInterrupts(BrambleWork* work) {
    if (ColliderIsTouchingType(&work->collider, COLLIDER_TYPE_PLAYER)) {
        const BrmPos* keldan = GetBrmKeldanPos();
        // Up is negative, so -8192 means 32 pixels above level zero: -8000 still counts as on the
        // deck, -9000 does not. Without a player position the contact blocks him.
        bool overDeck = keldan != nullptr && keldan->z >= -8192 && IsInBrmWagonArea(keldan);
        // Blocking comes before requests, and a pending request stays in its slot for a later
        // check.
        if (!overDeck) {
            SetBrambleAction(work, BRAMBLE_ACTION_BLOCKED);
            NormalPalette(work);
            return 1;
        }
    }
    if (gBrambleRequest != BRAMBLE_REQUEST_NONE) return HandleBrambleRequest(work);
    return 0;
}
