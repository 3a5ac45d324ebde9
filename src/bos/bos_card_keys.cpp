// The humanoid opponents' card keys: the card choice their tasks make each
// frame, and the handlers that turn the pressed virtual keys into requests to
// the second card side.
#include "bos/bos.h"

#include "btl/btl_phase.h"
#include "card/card_request.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"

namespace {

constexpr s16 kTurnPause = 8;  // frames between two turns of the card side

// The second side may not start a play now (its body is hit or a play runs).
bool UseBlocked(const BtlWork* w, const BtlWork* d) {
    constexpr u64 kBusy = BTL_FLAG_OPPONENT_CARD_ACTION | BTL_FLAG_CARD_BREAK | BTL_FLAG_OPPONENT_CARD_BUSY;
    constexpr u64 kBodyBlocked = BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_DAMAGE_PENDING;
    const BtlObj* body = d->actor;
    return (w->flags & kBusy) || (body && (body->flags & kBodyBlocked));
}

void RequestUse(u8 keys) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u opponent card keys 0x%02x: use", unsigned(gFrameCounter), unsigned(keys));
    RequestDorranCardUse();
}

// The pressed keys of this frame, cleared for the next.
u8 TakeKeys(BtlWork* w) {
    u8 keys = w->dorranKeys;
    w->dorranKeys = 0;
    return keys;
}

}  // namespace

void BosChooseDorranKeys(const BtlObj* body, s16* timer, u16 interval) {
    BtlWork* w = gBtlWork;
    // Only the side's own body plays its cards.
    if (!body || !gDorranBtlWork || gDorranBtlWork->actor.get() != body) return;
    if (body->flags & (BTLOBJ_FLAG_HURT | BTLOBJ_FLAG_DEFEATED)) return;
    if (IsDorranReloadCardSelected()) {
        w->dorranKeys |= DORRAN_KEY_RELOAD;
        return;
    }
    if (*timer > 0) {
        --*timer;
        return;
    }
    if (IsDorranSelectionEmpty()) return;  // the side reloads by itself
    if (!CanUseDorranSelectedCard()) {
        w->dorranKeys |= DORRAN_KEY_NEXT;
        *timer = kTurnPause;
        return;
    }
    // In reach: the box in front of the body that enemies play their cards from.
    s32 dx = w->targetX - body->x, dy = w->targetY - body->y;
    s32 rx = s32(body->attackOffset + body->attackRangeX) << 8, ry = s32(body->attackRangeY) << 8;
    if (dx < -rx || dx > rx || dy < -ry || dy > ry) return;
    w->dorranKeys |= DORRAN_KEY_USE;
    *timer = s16(interval);
}

void HandleDorranAiCardInput() {
    BtlWork* w = gBtlWork;
    BtlWork* d = gDorranBtlWork;
    u8 keys = TakeKeys(w);
    if (!d || (w->flags & BTL_FLAG_GIMMICK_CARD_FLYING)) return;
    if (keys & DORRAN_KEY_RELOAD) SetDorranReloadCharging();
    if (d->flags & BTL_FLAG_RELOAD_CHARGING) return;
    if (keys & DORRAN_KEY_NEXT) RequestDorranNextCard();
    if (keys & DORRAN_KEY_PREV) RequestDorranPrevCard();
    if ((keys & DORRAN_KEY_USE) && !UseBlocked(w, d)) RequestUse(keys);
}

void HandleDorranTutorialCardInput() {
    BtlWork* w = gBtlWork;
    BtlWork* d = gDorranBtlWork;
    u8 keys = TakeKeys(w);
    if (!d || !(keys & DORRAN_KEY_USE) || UseBlocked(w, d)) return;
    RequestUse(DORRAN_KEY_USE);
}
