// A door's card menu: its kinds swept one at a time, the values tried in a
// grid, the menu cancelled once all were tried.
#include "bot/field_rules.h"

namespace PortBot {

constinit BotCardMenu gBotCardMenu;

namespace {

// Frames a menu without a card row is swept before it is cancelled with B,
// the frames B is pressed before the sweep starts again, and the frames any
// card menu may take.
constexpr int kMenuPatience = 700, kMenuCancel = 300, kMenuLimit = 20000;

// A value's place among the fitting ones, best first: the lowest above
// zero, zero (it fits any door) last; kNoFit when none fits.
constexpr int kNoFit = 11;

int FitRank(int fits) {
    for (int v = 1; v < 10; v++)
        if (fits & (1 << v)) return v;
    return fits & 1 ? 10 : kNoFit;
}

// An ordinary door's value grid: until the row's end has been reached each
// grid is only looked at (the best fit seen kept) unless it holds the very
// value the door asks for; from then on, in the row's last grid or in a row
// of one, the grid holding the best fit moves its cursor there (RIGHT) and
// takes it (A); any other grid is left with B.
uint16_t GridChoiceKeys(const PortBotField& fl, uint32_t frame) {
    const uint32_t m = frame % 40;
    // A room made anew only for its enemies takes its spare card only (the
    // cards a waiting door would take are kept), none when there is none.
    const bool remake = gBotSupply.remakeSide >= 0 && gBotSupply.remakeSide == gBotDoor.targetSide;
    int rank = FitRank(fl.cardFits);
    if (remake) {
        const int card = PortBot::RemakeCard(Floor(), fl.room);
        rank = card >= 0 && (fl.cardFits & (1 << card)) ? (card == 0 ? 10 : card) : kNoFit;
    }
    if (rank < gBotCardMenu.cardBest) gBotCardMenu.cardBest = rank;
    const bool allSeen = gBotCardMenu.cardTurned || fl.cardKinds < 2 || fl.cardCursor + 1 >= fl.cardKinds;
    // The value the door asks for itself cannot be bettered: taken at once.
    const bool unbeaten = fl.cardRequired > 0 && rank == fl.cardRequired;
    if (rank != kNoFit && rank == gBotCardMenu.cardBest && (allSeen || unbeaten)) {
        if (m >= 2) return 0;  // on the sweep's 40-frame period
        const int want = rank == 10 ? 0 : rank;
        return fl.cardValue == want ? KEY_A : KEY_RIGHT;
    }
    if (m != 20 && m != 21) return 0;
    gBotCardMenu.cardMove = 1;
    return KEY_B;
}

// The page-by-page sweep's move on along a row of `kinds` cards shown six to
// a page, from the card at `cursor`. A page is turned with DOWN or UP, the
// cursor landing on the new page's card nearest the hand, so the row is swept
// the first and every other page to the right, the others to the left; after
// the last page `back` is set and the cursor goes back to the first card (UP
// to the first page, LEFT along it), and the sweep starts again.
uint16_t KindSweepKey(int cursor, int kinds, int* back) {
    constexpr int kPage = 6;
    const int page = cursor / kPage, slot = cursor % kPage;
    if (*back) {
        if (page > 0) return KEY_UP;
        if (slot > 0) return KEY_LEFT;
        *back = 0;
    }
    const int lastSlot = (kinds < (page + 1) * kPage ? kinds : (page + 1) * kPage) - 1 - page * kPage;
    const bool right = page % 2 == 0;
    if (right ? slot < lastSlot : slot > 0) return right ? KEY_RIGHT : KEY_LEFT;
    if ((page + 1) * kPage < kinds) return KEY_DOWN;
    *back = 1;
    return page > 0 ? KEY_UP : KEY_LEFT;
}
}  // namespace

// The door's card menu, a card at a time, on a 40-frame period: A on the
// current kind; in a story door's value grid A on each held value with RIGHT
// between, then B out of it (an ordinary door's grid: GridChoiceKeys); then
// the cursor moves on (RIGHT to the row's end, then LEFT back, DOWN and UP
// across pages) before the next A. Lessons and messages get A alone.
uint16_t CardMenuKeys(const PortBotField& fl, uint32_t frame) {
    const uint32_t m = frame % 40;
    if (fl.cardView == PORT_BOT_CARD_VALUES && !fl.cardStoryDoor) return GridChoiceKeys(fl, frame);
    if (fl.cardView == PORT_BOT_CARD_VALUES) {
        if (m < 2) {
            if (m == 0) gBotCardMenu.gridTries++;
            return KEY_A;
        }
        if (m != 20 && m != 21) return 0;
        if (gBotCardMenu.gridTries <= fl.cardValues) return KEY_RIGHT;
        gBotCardMenu.cardMove = 1;
        return KEY_B;
    }
    if (m >= 2) return 0;
    if (m == 1) return gBotCardMenu.cardKey;  // the press of frame 0 held
    gBotCardMenu.cardKey = KEY_A;
    if (fl.cardView != PORT_BOT_CARD_KINDS) return KEY_A;
    gBotCardMenu.gridTries = 0;
    if (!gBotCardMenu.cardMove || fl.cardKinds < 2) {
        gBotCardMenu.kindTries++;
        gBotCardMenu.cardMove = 1;
        if (fl.cardCursor >= 0 && fl.cardCursor < 32) gBotCardMenu.cardTried |= 1u << fl.cardCursor;
        return KEY_A;
    }
    gBotCardMenu.cardMove = 0;
    if (gBotCardMenu.cardPaged) {
        if (fl.cardCursor + 1 >= fl.cardKinds) gBotCardMenu.cardTurned = 1;
        gBotCardMenu.cardKey = KindSweepKey(fl.cardCursor, fl.cardKinds, &gBotCardMenu.cardLeft);
        return gBotCardMenu.cardKey;
    }
    if (!gBotCardMenu.cardLeft && fl.cardCursor + 1 >= fl.cardKinds)
        gBotCardMenu.cardLeft = gBotCardMenu.cardTurned = 1;
    else if (gBotCardMenu.cardLeft && fl.cardCursor <= 0)
        gBotCardMenu.cardLeft = 0;
    if (gBotCardMenu.cardLeft)
        gBotCardMenu.cardKey = fl.cardCursor % 6 == 0 ? KEY_UP : KEY_LEFT;
    else
        gBotCardMenu.cardKey = (fl.cardCursor + 1) % 6 == 0 ? KEY_DOWN : KEY_RIGHT;
    return gBotCardMenu.cardKey;
}

// The sweep is over but kinds of the row were never tried (past two pages
// the sweep's page turns land on the card nearest the hand and skip some):
// the row is swept again page by page (KindSweepKey), once a menu, with one
// log line; true while that runs.
bool SweepPageByPage(const PortBotField& fl, uint32_t frame) {
    if (gBotCardMenu.cardPaged || fl.cardView != PORT_BOT_CARD_KINDS || gBotCardMenu.menuFrames > kMenuLimit)
        return false;
    int untried = 0;
    for (int i = 0; i < fl.cardKinds && i < 32; i++) untried += !(gBotCardMenu.cardTried & (1u << i));
    if (!untried) return false;
    PortLog("bot: frame %u card menu of room %d: %d of %d kinds not tried, swept again page by page", unsigned(frame),
            fl.room, untried, fl.cardKinds);
    gBotCardMenu.cardPaged = 1;
    gBotCardMenu.kindTries = gBotCardMenu.cardLeft = 0;
    return true;
}

// The sweep is over: every kind tried on the way right and back, or a
// menu without a row past its patience.
bool CardMenuSwept(const PortBotField& fl) {
    if (gBotCardMenu.menuFrames > kMenuLimit) return true;
    if (fl.cardView == PORT_BOT_CARD_NONE) return gBotCardMenu.menuFrames > kMenuPatience;
    // A fit seen gets one more pass to be taken on.
    const int passes = gBotCardMenu.cardBest != kNoFit ? 3 : 2;
    return fl.cardView == PORT_BOT_CARD_KINDS && gBotCardMenu.kindTries > passes * fl.cardKinds;
}
uint16_t MenuKeys(const PortBotField& fl, uint32_t frame) {
    // The frames the menu's own lessons are read do not count.
    if (!fl.messageOpen) gBotCardMenu.menuFrames++;
    if (gBotCardMenu.menuCancel > 0 || (!fl.messageOpen && CardMenuSwept(fl) && !SweepPageByPage(fl, frame))) {
        if (!gBotCardMenu.menuCancel) {
            PortLog("bot: frame %u card menu of room %d cancelled: no card opens the door", unsigned(frame), fl.room);
            // The door waits until more cards are held.
            WaitForMoreCards(fl.room, gBotDoor.targetSide);
        }
        NeedCards(true);  // no card opens it: go hunting for more
        // A lesson's menu keeps its panel on B: the sweep starts again.
        if (++gBotCardMenu.menuCancel >= kMenuCancel)
            gBotCardMenu.menuFrames = gBotCardMenu.menuCancel = gBotCardMenu.kindTries = 0;
        return frame % 30 < 2 ? KEY_B : 0;
    }
    if (fl.cardView != PORT_BOT_CARD_NONE) return CardMenuKeys(fl, frame);
    // No row: the cursor sweeps right over six places, then back left.
    const uint32_t m = frame % 40;
    if (m < 2) return KEY_A;
    if (m != 20 && m != 21) return 0;
    return frame / 40 % 12 < 6 ? KEY_RIGHT : KEY_LEFT;
}

bool MenuFrameCounted(int limit) { return gBotCardMenu.menuFrames++ >= limit; }

void MenuFramesAfresh() { gBotCardMenu.menuFrames = 0; }

void CardMenuClosed() {
    gBotCardMenu.menuFrames = gBotCardMenu.menuCancel = gBotCardMenu.kindTries = gBotCardMenu.gridTries =
        gBotCardMenu.cardMove = gBotCardMenu.cardLeft = 0;
    gBotCardMenu.cardTried = 0;
    gBotCardMenu.cardPaged = 0;
    gBotCardMenu.cardBest = kNoFit;
    gBotCardMenu.cardTurned = 0;
}

}  // namespace PortBot
