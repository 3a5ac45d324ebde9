// The player side's ring: up to three displays of the list shown (selected
// card in front, next and previous beside it, a back position where cards
// enter and leave), turned by the requests, and the list changes, opening and
// closing. The displays move themselves; this file only places and commands them.
#include <cstdint>

#include "card/card_battle.h"
#include "card/card_display.h"
#include "card/card_hud.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "records/battle_work.h"

// Non-owning pointers into the work of a display's task. The ring code reads the first as the
// current selection, so it has to be cleared or moved on before that display goes away.
CardDisplayWork* sKeldanSelectedCard;
CardDisplayWork* sDorranSelectedCard;

// The numbering is the path round the ring: a step of +1 leads from PREV through SELECTED and NEXT
// to BACK and then to PREV again, and -1 runs the other way. TurnRing does arithmetic on these
// values, so they must stay consecutive from 0.
enum RingPosition : s8 {
    RING_PREV = 0,
    RING_SELECTED = 1,
    RING_NEXT = 2,
    RING_BACK = 3,
};
#define RING_POSITIONS 4

// Indexed by RingPosition, so the entries must keep the enum's order. The neighbours are not
// mirror images: PREV stands 8192 from the selected card and NEXT 4096.
static constexpr s32 gKeldanCardRingAngles[RING_POSITIONS] = {-8192, 0, 4096, 32768};

#define RING_PRIORITY_SELECTED 50
#define RING_PRIORITY_OTHER 60
#define RING_PRIORITY_STEP 4
#define RING_TURN_FRAMES 4
#define SWING_REST 8192
#define SWING_OUT 0x6000
#define SWING_AWAY 0xE000
#define LIST_CHANGE_FRAMES 12
#define LIST_SWITCH_FRAMES 4

// The next node is fetched before the body runs, so the body may unlink the display it is on, but
// not the one after it. The comma expression yields true even when there is no next node, so the
// last display is still visited.
#define FOR_EACH_DISPLAY(d, pool)                                                           \
    for (CardDisplayWork* d = static_cast<CardDisplayWork*>(ListPoolFirst(pool)), *d##Next; \
         d && ((d##Next = static_cast<CardDisplayWork*>(ListPoolNext(&d->node))), true); d = d##Next)

// Has to run before a display's memory is released, or the selection pointers would dangle. Both
// are compared, so the caller need not know which side the display belongs to.
void ForgetCardDisplay(CardDisplayWork* display) {
    if (sKeldanSelectedCard == display) sKeldanSelectedCard = nullptr;
    if (sDorranSelectedCard == display) sDorranSelectedCard = nullptr;
}

static CardDisplayWork* CreateDisplay(CardBattleWork* work, u8 list, const TaskDesc* desc, CardSlot* slot, u16 index) {
    // These arguments are a local that ends with this call; later code reads the display's own
    // args member instead.
    CardDisplayArgs args = {&work->cardDisplays[list], slot, 0, index, list, u8(work->reloadCounts[list])};
    Task* t = TaskCreate(&work->tasks, desc, &args);
    if (!t) {
        PortLog("card: could not create a card display (list %u)", unsigned(list));
        return nullptr;
    }
    // The display belongs to its task, so callers get a borrowed pointer, or null when the task
    // could not be created.
    return static_cast<CardDisplayWork*>(t->work.get());
}

static CardDisplayWork* CreateSlotDisplay(CardBattleWork* work, u8 list, CardSlot* slot, s16 index) {
    // The slot must not be null. A reload card gets its own kind of task, chosen here by card id,
    // so ring code can treat both kinds alike.
    const TaskDesc* desc = slot->cardId == CARD_ID_RELOAD ? &gTaskDescCardReload : &gTaskDescCardKeldan;
    return CreateDisplay(work, list, desc, slot, u16(index));
}

static void PlaceDisplay(CardDisplayWork* d, s8 position) {
    d->ringIndex = position;
    // Current and target angle are set together, so the display stands at its place at once
    // instead of travelling there.
    d->ringAngle = d->ringAngleTarget = gKeldanCardRingAngles[position];
    d->swingAngle = d->swingAngleTarget = SWING_REST;
    d->priority = position == RING_SELECTED ? RING_PRIORITY_SELECTED : RING_PRIORITY_OTHER;
    d->flags |= CARD_DISP_FLAG_VISIBLE;
}

// A new target: the display is no longer where it belongs until it arrives.
static void MoveDisplay(CardDisplayWork* d, s8 position, u16 frames) {
    // The index changes at once while the angle still has to travel, so DisplayAt finds a moving
    // display by its destination, not by where it is drawn.
    d->ringIndex = position;
    d->ringAngleTarget = gKeldanCardRingAngles[position];
    d->timer = frames;
    d->flags &= ~CARD_DISP_FLAG_SETTLED;
}

static void SwingDisplay(CardDisplayWork* d, s32 target, u8 frames) {
    d->swingAngleTarget = target;
    // The swing has its own step count, apart from the timer used for ring moves, so the two can
    // run at the same time.
    d->swingSteps = frames;
    d->flags &= ~CARD_DISP_FLAG_SETTLED;
}

// Displays on their way out (removed, played, stocked) no longer take part in turns.
static bool InRing(const CardDisplayWork* d) {
    // A leaving display keeps its old ringIndex. Without this test DisplayAt could return it in
    // place of the live display that has taken over the position.
    return d->command != CARD_DISP_COMMAND_REMOVE && d->command != CARD_DISP_COMMAND_PLAY &&
           d->command != CARD_DISP_COMMAND_STOCK;
}

static CardDisplayWork* DisplayAt(CardBattleWork* work, u8 list, s8 position) {
    FOR_EACH_DISPLAY(d, &work->cardDisplays[list])
    if (d->ringIndex == position && InRing(d)) return d;
    return nullptr;
}

// Does not take SELECTED from the display chosen before, so callers that keep that one in the ring
// clear its flag first.
static void Select(CardDisplayWork* d) {
    d->flags |= CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_SELECTED;
    sKeldanSelectedCard = d;
}

// Handles one step past either end, not a general modulo. With 5 slots, -1 gives 4 and 5 gives 0.
static s16 Wrap(s32 index, s16 count) { return s16(index < 0 ? count - 1 : index >= count ? 0 : index); }

// Builds the list's displays around its stored cursor. With cursor 0 and three available slots it
// picks slot 0, then 1 as next and 2 as previous. A cursor outside the list, or a list with no
// available slot, ends in the single no-card display.
void CreateKeldanCardRing(CardBattleWork* work, u8 list) {
    s16 c = work->cursors[list];
    s16 count = work->slotCounts[list];
    CardDisplayWork* made[3] = {};
    int n = 0;
    if (c >= 0 && c < count) {
        // The search moves the index it is given, so it works on a copy; c is still needed to tell
        // whether a neighbour has come round to the starting slot.
        s16 cur = c;
        if (CardSlot* slot = FindNextAvailableSlot(work, list, &cur)) {
            // n grows only when a display was created, so made has no gaps and its first entry
            // takes the selected place.
            if ((made[n] = CreateSlotDisplay(work, list, slot, cur))) n++;
            slot->held = 1;
            s16 next = Wrap(cur + 1, count);
            CardSlot* nextSlot = FindNextAvailableSlot(work, list, &next);
            bool nextShown = false;
            if (nextSlot && next != c) {
                if ((made[n] = CreateSlotDisplay(work, list, nextSlot, next))) n++;
                nextSlot->held = 1;
                nextShown = true;
            }
            s16 prev = Wrap(c - 1, count);
            CardSlot* prevSlot = FindPrevAvailableSlot(work, list, &prev);
            // Drops a previous card that is the slot already shown as next or the starting slot,
            // so a short list does not show one card twice.
            if (prevSlot && !(nextShown && prev == next) && prev != c) {
                if ((made[n] = CreateSlotDisplay(work, list, prevSlot, prev))) n++;
                prevSlot->held = 1;
            }
        }
    }
    // The row is n - 1 and the column the order of creation. With two displays the second goes to
    // PREV, not NEXT, which is the layout SelectOtherKeldanCard swaps and
    // AdvanceKeldanRingAfterPlay falls back on.
    static constexpr s8 kPlaces[3][3] = {
        {RING_SELECTED}, {RING_SELECTED, RING_PREV}, {RING_SELECTED, RING_NEXT, RING_PREV}};
    for (int i = 0; i < n; i++) PlaceDisplay(made[i], kPlaces[n - 1][i]);
    if (n == 0) {
        CardSlot* first = work->slots[list].get();
        // Index 0xFFFF says that the display stands for no slot, although it is handed the list's
        // first one.
        if ((made[0] = CreateDisplay(work, list, &gTaskDescCardNotHave, first, 0xFFFF))) {
            PlaceDisplay(made[0], RING_SELECTED);
            made[0]->flags |= CARD_DISP_FLAG_NO_CARD;
        }
    }
    // The held marks were needed only while choosing slots. The no-card display is passed over, as
    // it did not mark the slot it points to.
    FOR_EACH_DISPLAY(d, &work->cardDisplays[list])
    if (d->args.slot && d->args.index != 0xFFFF) d->args.slot->held = 0;
    work->selectedCards[list] = made[0];
    if (made[0])
        Select(made[0]);
    else
        sKeldanSelectedCard = nullptr;
}

// Every display of the list takes one step around the ring.
static void TurnRing(CardBattleWork* work, u8 list, s8 step, u16 frames) {
    FOR_EACH_DISPLAY(d, &work->cardDisplays[list]) {
        if (!InRing(d)) continue;
        // The other displays gain 4 a turn while the selected one is put back to 50 below, so the
        // card just left goes from 50 to 54 and a newly entered one from 60 to 64.
        d->priority = u8(d->priority + RING_PRIORITY_STEP);
        // Adding RING_POSITIONS keeps the remainder from going negative. With step -1, NEXT (2)
        // becomes SELECTED (1), and PREV gives (0 - 1 + 4) % 4 = 3, the back.
        MoveDisplay(d, s8((d->ringIndex + step + RING_POSITIONS) % RING_POSITIONS), frames);
    }
    if (sKeldanSelectedCard) sKeldanSelectedCard->priority = RING_PRIORITY_SELECTED;
}

// Turns toward `from` (the display that becomes selected), letting a new card
// enter at the back from the slot search in that direction.
static void Turn(CardBattleWork* work, u8 list, s8 from, s8 step, u16 frames) {
    CardDisplayWork* old = sKeldanSelectedCard;
    CardDisplayWork* sel = DisplayAt(work, list, from);
    // Without a display at that position nothing changes and no sound plays. A ring of two has no
    // NEXT, so a request for the next card ends here.
    if (!old || !sel) return;
    m4aSongNumStart(CARD_SOUND_TURN);
    old->flags &= ~CARD_DISP_FLAG_SELECTED;
    s16 oldIndex = s16(old->args.index);
    Select(sel);
    s16 count = work->slotCounts[list];
    s16 selIndex = s16(sel->args.index);
    // The search starts one slot beyond the newly selected card, in the direction of travel. If
    // slot 2 becomes selected by a next turn, it starts at 3.
    s16 i = Wrap(selIndex + (step < 0 ? 1 : -1), count);
    CardSlot* slot = step < 0 ? FindNextAvailableSlot(work, list, &i) : FindPrevAvailableSlot(work, list, &i);
    // The third display is not compared, as it is on its way to the back. With slots 0 selected, 1
    // next and 2 previous, a next turn sends the old display of 2 away and brings in a new one for
    // 2 on the other side.
    if (slot && i != selIndex && i != oldIndex)
        if (CardDisplayWork* entering = CreateSlotDisplay(work, list, slot, i)) {
            // Created at the back before the ring turns, so the same step carries it to NEXT, or
            // to PREV when turning the other way.
            PlaceDisplay(entering, RING_BACK);
            entering->priority = RING_PRIORITY_OTHER;
        }
    // Runs after Select, because TurnRing gives the selected priority to whatever
    // sKeldanSelectedCard points to.
    TurnRing(work, list, step, frames);
}

// The step is -1 although the card is the next one: the display has to go from position 2 to
// position 1.
void SelectNextKeldanCard(CardBattleWork* work, u8 list) { Turn(work, list, RING_NEXT, -1, RING_TURN_FRAMES); }

void SelectPrevKeldanCard(CardBattleWork* work, u8 list, u16 frames) { Turn(work, list, RING_PREV, +1, frames); }

// For a ring of two: the cards trade places and no slot is searched. A third live display would be
// sent to the selected place as well, so callers check that two cards are left.
void SelectOtherKeldanCard(CardBattleWork* work, u8 list, u16 frames) {
    m4aSongNumStart(CARD_SOUND_TURN);
    CardDisplayWork* selected = nullptr;
    FOR_EACH_DISPLAY(d, &work->cardDisplays[list]) {
        if (!InRing(d) || d->ringIndex < RING_PREV || d->ringIndex > RING_NEXT) continue;
        s8 to = d->ringIndex == RING_SELECTED ? RING_PREV : RING_SELECTED;
        MoveDisplay(d, to, frames);
        d->flags &= ~CARD_DISP_FLAG_SELECTED;
        d->priority = to == RING_SELECTED ? RING_PRIORITY_SELECTED : RING_PRIORITY_OTHER;
        if (to == RING_SELECTED) selected = d;
    }
    // Done after the loop, which clears SELECTED on the displays it moves, whatever order they
    // come in.
    if (selected) Select(selected);
}

void AdvanceKeldanRingAfterPlay(CardBattleWork* work, u8 list) {
    CardDisplayWork* sel = DisplayAt(work, list, RING_NEXT);
    if (sel) {
        s16 count = work->slotCounts[list];
        s16 i = Wrap(s16(sel->args.index) + 1, count);
        CardSlot* slot = FindNextAvailableSlot(work, list, &i);
        CardDisplayWork* prev = DisplayAt(work, list, RING_PREV);
        // The slot found may be one that is on show already, when few cards are left; a second
        // display for it must not be made.
        bool shown = i == s16(sel->args.index) || (prev && i == s16(prev->args.index));
        if (slot && !shown)
            if (CardDisplayWork* entering = CreateSlotDisplay(work, list, slot, i)) {
                PlaceDisplay(entering, RING_BACK);
                // PREV stays where it is here, so the new card is sent from the back to NEXT
                // directly instead of turning the whole ring.
                MoveDisplay(entering, RING_NEXT, RING_TURN_FRAMES);
            }
    } else {
        // With no next card the previous one steps in, as happens when a ring of two loses its
        // selected card.
        sel = DisplayAt(work, list, RING_PREV);
    }
    if (!sel) {
        // Nothing is left to select, so the pointer is cleared rather than left on the card that
        // was played.
        sKeldanSelectedCard = nullptr;
        return;
    }
    MoveDisplay(sel, RING_SELECTED, RING_TURN_FRAMES);
    sel->priority = RING_PRIORITY_SELECTED;
    Select(sel);
}

static bool SelectedSettled() { return sKeldanSelectedCard && (sKeldanSelectedCard->flags & CARD_DISP_FLAG_SETTLED); }

u8 UpdateKeldanAutoCycle(void* w, Task* task) {
    CardBattleWork* work = static_cast<CardBattleWork*>(w);
    u8 li = u8(work->listIndex);
    // A new turn waits until the selected card has arrived, so the speed depends on the 2-frame
    // moves and not on how often this runs. With one card left there is nothing to turn.
    if (SelectedSettled()) {
        if (work->cardsLeft[li] >= 3)
            SelectPrevKeldanCard(work, li, 2);
        else if (work->cardsLeft[li] == 2)
            SelectOtherKeldanCard(work, li, 2);
    }
    // Counts frames whether or not a turn began. A timer of 3 hands the task back to its usual
    // update on the third call.
    if (--work->timer <= 0) SetTaskUpdate(task, cardbattleKeldan_1);
    // The displays have to keep running during the cycle, or the selected card would not settle
    // and no further turn would start.
    TaskPoolUpdate(&work->tasks);
    if (gCardBattleState) TaskPoolUpdate(&gCardBattleState->tasks);
    return 1;
}

static void ShowCounter(CardBattleWork* work, u8 list, s16 atLeast) {
    if (!work->revCountShown[list] && work->cardsLeft[list] >= atLeast)
        CreateREVCOUNTTask(&work->tasks, &work->listIndex, &work->cardsLeft[list], &work->revCountShown[list],
                           CARD_SIDE_KELDAN);
}

// The list left: a list waiting for its reload keeps its selected card aside;
// any other remembers where it was and sends its displays away.
static void LeaveList(CardBattleWork* work, u8 li, s32 swing, u8 frames, bool swingKept) {
    // Must run before EnterList, which replaces sKeldanSelectedCard; the card to keep or the
    // cursor to store is read from it here.
    CardDisplayWork* sel = sKeldanSelectedCard;
    if (work->reloadPending[li]) {
        work->selectedCards[li] = sel;
        if (sel) {
            SwingDisplay(sel, swing, frames);
            sel->flags &= ~CARD_DISP_FLAG_SELECTED;
        }
        return;
    }
    // CreateKeldanCardRing starts from this cursor on return. For the no-card display 0xFFFF
    // becomes -1, which fails the range check there and shows the no-card display again.
    if (sel) work->cursors[li] = s16(sel->args.index);
    FOR_EACH_DISPLAY(d, &work->cardDisplays[li]) {
        SwingDisplay(d, swing, frames);
        d->command = CARD_DISP_COMMAND_REMOVE;
        if (swingKept) d->flags &= ~CARD_DISP_FLAG_SELECTED;
    }
}

// The list entered: a kept card swings back, otherwise a new ring is built.
static bool EnterList(CardBattleWork* work, u8 n, u8 frames) {
    if (work->reloadPending[n]) {
        CardDisplayWork* kept = work->selectedCards[n];
        // Cleared first, so that a list with no kept card does not leave the selection on a card
        // of the list just left.
        sKeldanSelectedCard = nullptr;
        if (kept) {
            kept->swingAngle = SWING_AWAY;
            SwingDisplay(kept, SWING_REST, frames);
            Select(kept);
        }
        // False tells the caller that no ring was built, and so no counter is to be shown for a
        // list waiting on its reload.
        return false;
    }
    CreateKeldanCardRing(work, n);
    FOR_EACH_DISPLAY(d, &work->cardDisplays[n]) {
        // Displays from an earlier visit may still be swinging out of this list; snapping them to
        // rest would bring them back into view.
        if (d->command == CARD_DISP_COMMAND_REMOVE) continue;
        d->swingAngle = d->swingAngleTarget = SWING_REST;
        d->timer = frames;
    }
    return true;
}

static void BeginListChange(CardBattleWork* work) {
    m4aSongNumStart(CARD_SOUND_LIST);
    gBtlWork->flags &= ~BTL_FLAG_RELOAD_CHARGING;
    // Lets ShowCounter make a counter again on the next visit. listIndex must still name the list
    // being left, so SetListShown comes last.
    work->revCountShown[u8(work->listIndex)] = 0;
}

static void SetListShown(CardBattleWork* work, u8 n) {
    work->listIndex = s8(n);
    // The battle state holds a second copy of the list index, and both have to change together.
    if (gCardBattleState) gCardBattleState->keldanListIndex = n;
}

void CycleKeldanCardList(CardBattleWork* work) {
    // Indexed by the list being left, so the entries depend on the numbering of the list
    // constants.
    static constexpr u8 kNextList[CARD_LIST_COUNT] = {CARD_LIST_ITEM, CARD_LIST_MAIN, CARD_LIST_ENEMY, CARD_LIST_MAGIC};
    u8 li = u8(work->listIndex);
    BeginListChange(work);
    LeaveList(work, li, SWING_AWAY, LIST_CHANGE_FRAMES, false);
    u8 n = kNextList[li];
    if (EnterList(work, n, LIST_CHANGE_FRAMES)) ShowCounter(work, n, 1);
    SetListShown(work, n);
}

void SwitchKeldanCardList(CardBattleWork* work) {
    // Unlike the cycle, a switch is dropped without sound or change while the selected card is
    // still moving.
    if (!SelectedSettled()) return;
    u8 li = u8(work->listIndex);
    BeginListChange(work);
    LeaveList(work, li, SWING_OUT, LIST_SWITCH_FRAMES, true);
    // Lists other than these two map to themselves, so such a list is left and entered again.
    u8 n = li == CARD_LIST_MAIN ? u8(CARD_LIST_ENEMY) : li == CARD_LIST_ENEMY ? u8(CARD_LIST_MAIN) : li;
    bool built = EnterList(work, n, 1);
    // The reload card is not counted on list 0.
    if (built) ShowCounter(work, n, n == CARD_LIST_MAIN ? 2 : 1);
    SetListShown(work, n);
}

static void SetOpenFlag(CardDisplayWork* d, bool open) {
    d->flags = open ? d->flags | CARD_DISP_FLAG_OPEN : d->flags & ~CARD_DISP_FLAG_OPEN;
}

static void SetOpen(CardBattleWork* work, bool open) {
    // Stocked cards are reached through the stock array and the rest through the list pools, so
    // both are walked to open or close the whole side.
    for (u8 i = 0; i < work->stockCount && i < CARD_STOCK_MAX; i++)
        if (CardDisplayWork* d = work->stock[i]) SetOpenFlag(d, open);
    for (ListPool& pool : work->cardDisplays) FOR_EACH_DISPLAY(d, &pool)
    SetOpenFlag(d, open);
}

void OpenKeldanCards(CardBattleWork* work) {
    SetOpen(work, true);
    gBtlWork->flags &= ~BTL_FLAG_CARD_PLAY_ENDED;
    if (gCardBattleState) gCardBattleState->cardsOpen = 1;
    work->cardsClosed = 0;
}

void CloseKeldanCards(CardBattleWork* work) {
    SetOpen(work, false);
    // Open and closed are recorded on the displays, in this battle flag, in the battle state and
    // in cardsClosed. OpenKeldanCards sets the same four the other way, so a change to one
    // function needs its match in the other.
    gBtlWork->flags |= BTL_FLAG_CARD_PLAY_ENDED;
    if (CardBattleState* s = gCardBattleState) {
        s->keldanUcEffect = 0;  // the effect in force stays
        s->cardsOpen = 0;
        s->keldanStockNameShown = 0;
    }
    work->cardsClosed = 1;
}

void RemoveKeldanCardDisplays(CardBattleWork* work) {
    for (ListPool& pool : work->cardDisplays) FOR_EACH_DISPLAY(d, &pool)
    if (d->command != CARD_DISP_COMMAND_PLAY && d->command != CARD_DISP_COMMAND_STOCK)
        d->command = CARD_DISP_COMMAND_REMOVE;
    // A selected card showing the reload gauge gets the REMOVE flag on top of the command set in
    // the loop.
    CardDisplayWork* sel = sKeldanSelectedCard;
    if (sel && (sel->flags & CARD_DISP_FLAG_RELOAD_GAUGE)) sel->flags |= CARD_DISP_FLAG_REMOVE;
}

// Milder than RemoveKeldanCardDisplays: a display that already has a command keeps it.
void RemoveIdleKeldanCardDisplays(CardBattleWork* work) {
    for (ListPool& pool : work->cardDisplays) FOR_EACH_DISPLAY(d, &pool)
    if (d->command == CARD_DISP_COMMAND_NONE) d->command = CARD_DISP_COMMAND_REMOVE;
}

CardDisplayWork* CreateKeldanSlotDisplay(CardBattleWork* work, u8 list, CardSlot* slot, s16 index) {
    return CreateSlotDisplay(work, list, slot, index);
}

void PlaceKeldanDisplay(CardDisplayWork* d, s8 position) { PlaceDisplay(d, position); }

void MoveKeldanDisplay(CardDisplayWork* d, s8 position, u16 frames) { MoveDisplay(d, position, frames); }

CardDisplayWork* FindKeldanDisplayAt(CardBattleWork* work, u8 list, s8 position) {
    return DisplayAt(work, list, position);
}

// Sets the selection pointer but not work->selectedCards, which CreateKeldanCardRing does fill in.
// If creation fails, the old selection stays.
void ShowKeldanNoCard(CardBattleWork* work, u8 list) {
    CardDisplayWork* d = CreateDisplay(work, list, &gTaskDescCardNotHave, work->slots[list].get(), 0xFFFF);
    if (!d) return;
    PlaceDisplay(d, RING_SELECTED);
    d->flags |= CARD_DISP_FLAG_NO_CARD;
    Select(d);
}
