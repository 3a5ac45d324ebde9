// The automatic player's deck: once a floor, in the entrance hall, the pause
// menu's deck entry is opened and weak weapon cards of the equipped deck are
// swapped for stronger ones held beside it, value for value, within the CP.
#include <cstring>

#include "bot/bot.h"
#include "port/game.h"
#include "port/port.h"

namespace PortBot {

namespace {

constexpr uint16_t kHole = 0xFFFF;

// The walk and the editor's progress, process-wide.
struct DeckState {
    int floorDone = -1;  // the floor whose hall has had its visit
    int opening = 0;     // frames spent opening the deck entry
    int inEditor = 0;    // frames in the editor
    int gaveUp = 0;
    int planned = 0;  // the swaps were planned on this visit
    int chosen = 0;   // the deck entry was chosen
    int count = 0;    // the swaps planned on entering
    DeckSwap swaps[kDeckSwapsMax] = {};
    uint8_t want[PORT_BOT_WEAPON_IDS] = {};  // cards of an id the deck is to hold
    uint16_t costBefore = 0;
};
constinit DeckState sDeck;

int CountInDeck(const PortBotDeck& d, uint16_t id) {
    int n = 0;
    for (uint16_t c : d.deck) n += c == id;
    return n;
}

// The first swap whose card is still to come out, or -1.
int RemovalDue(const PortBotDeck& d, const DeckSwap* s, int count) {
    for (int i = 0; i < count; i++)
        if (d.deck[s[i].slot] == s[i].out) return i;
    return -1;
}

// The first card id still to go in, or -1.
int AddDue(const PortBotDeck& d, const DeckSwap* s, int count, const uint8_t* want) {
    for (int i = 0; i < count; i++)
        if (CountInDeck(d, s[i].in) < want[s[i].in]) return s[i].in;
    return -1;
}

// The keys toward list cell `cell` of a grid three cells wide from the cursor.
uint16_t TowardCell(const PortBotDeck& d, int cell) {
    const int row = d.scrollRowEnd - 4 + d.cursorRow;
    if (cell / 3 < row) return KEY_UP;
    if (cell / 3 > row) return KEY_DOWN;
    if (cell % 3 < d.cursorCol) return KEY_LEFT;
    if (cell % 3 > d.cursorCol) return KEY_RIGHT;
    return KEY_A;
}

}  // namespace

int WeaponStrength(const PortBotDeck& d, uint16_t id) {
    return id < PORT_BOT_WEAPON_IDS ? d.cost[id / 10 * 10 + 1] : -1;
}

int PlanDeckSwaps(const PortBotDeck& d, DeckSwap* swaps, int max) {
    if (!d.valid) return 0;
    uint8_t left[PORT_BOT_WEAPON_IDS];
    memcpy(left, d.held, sizeof left);
    bool used[PORT_BOT_DECK_SLOTS] = {};
    int cost = d.cpCost, n = 0;
    while (n < max) {
        // The weakest weapon card of the deck that a stronger held card of
        // its value replaces within the CP; the strongest such card.
        int bestSlot = -1, bestIn = -1;
        for (int s = 0; s < PORT_BOT_DECK_SLOTS; s++) {
            const uint16_t out = d.deck[s];
            if (used[s] || out >= PORT_BOT_WEAPON_IDS) continue;
            if (bestSlot >= 0 && WeaponStrength(d, out) >= WeaponStrength(d, d.deck[bestSlot])) continue;
            int in = -1;
            for (int id = out % 10; id < PORT_BOT_WEAPON_IDS; id += 10) {
                if (!left[id] || WeaponStrength(d, uint16_t(id)) <= WeaponStrength(d, out)) continue;
                if (cost - d.cost[out] + d.cost[id] > d.cp) continue;
                if (in < 0 || WeaponStrength(d, uint16_t(id)) > WeaponStrength(d, uint16_t(in))) in = id;
            }
            if (in >= 0) bestSlot = s, bestIn = in;
        }
        if (bestSlot < 0) break;
        const uint16_t out = d.deck[bestSlot];
        swaps[n++] = {bestSlot, out, uint16_t(bestIn)};
        used[bestSlot] = true;
        left[bestIn]--;
        cost += d.cost[bestIn] - d.cost[out];
    }
    return n;
}

const char* DeckEditorRule(const PortBotDeck& d, const DeckSwap* s, int count, const uint8_t* want, uint16_t* keys) {
    const int removal = RemovalDue(d, s, count);
    const int add = removal >= 0 ? -1 : AddDue(d, s, count, want);
    if (d.popup) return *keys = KEY_A, "a pop-up is closed";
    switch (d.view) {
        case PORT_BOT_DECK_VIEW_SELECT:
            if (!d.shownIsActive) return *keys = KEY_UP, "the equipped deck is shown";
            if (removal >= 0) return *keys = KEY_L, "weak cards to take out";
            if (add >= 0) return *keys = KEY_R, "stronger cards to put in";
            return *keys = KEY_START, "the deck is done";
        case PORT_BOT_DECK_VIEW_REMOVE_GRID:
            if (removal >= 0) return *keys = TowardCell(d, s[removal].slot), "to the weak card";
            return *keys = KEY_R, "on to the cards held";
        case PORT_BOT_DECK_VIEW_ADD_GRID:
            if (add < 0) return *keys = KEY_START, "the deck is done";
            for (int k = 0; k < d.entryCount; k++)
                if (d.entryKind[k] == add / 10) return *keys = TowardCell(d, k), "to the stronger kind";
            return *keys = KEY_START, "the stronger kind is not offered";
        case PORT_BOT_DECK_VIEW_ADD_VALUE: {
            if (add < 0 || d.entryIndex >= d.entryCount || d.entryKind[d.entryIndex] != add / 10 ||
                !d.entryValues[add % 10])
                return *keys = KEY_B, "no card of this kind to put in";
            const int col = add % 10 / 5, row = add % 5;
            if (col != d.cursorCol) return *keys = col ? KEY_RIGHT : KEY_LEFT, "to the card's value";
            if (row != d.cursorRow) return *keys = row > d.cursorRow ? KEY_DOWN : KEY_UP, "to the card's value";
            return *keys = KEY_A, "the card goes in";
        }
        default: return *keys = KEY_B, "back to the deck list";
    }
}

namespace {

// Back from the editor: what it changed, in one log line.
void NoteEditorLeft(uint32_t frame, const PortBotDeck& d) {
    DeckState& st = sDeck;
    int out = 0, in = 0;
    for (int i = 0; i < st.count; i++) {
        out += d.deck[st.swaps[i].slot] != st.swaps[i].out;
        int planned = 0, first = 1;
        for (int j = 0; j < st.count; j++) {
            planned += st.swaps[j].in == st.swaps[i].in;
            first = first && (j >= i || st.swaps[j].in != st.swaps[i].in);
        }
        if (first) in += CountInDeck(d, st.swaps[i].in) - (st.want[st.swaps[i].in] - planned);
    }
    PortLog("bot: frame %u deck: %d weak cards out and %d stronger in of %d planned, CP %d -> %d of %d",
            unsigned(frame), out, in, st.count, st.costBefore, d.cpCost, d.cp);
    st.inEditor = 0;
}

// In the editor: the swaps planned on entering, taken one key each fourth
// frame; given up (and left) after kDeckEditorBudget frames.
void EditorKeys(uint32_t frame, int floor, const PortBotDeck& d, uint16_t* keys) {
    DeckState& st = sDeck;
    if (!st.inEditor) {
        st.floorDone = floor;
        st.count = 0;
        memset(st.want, 0, sizeof st.want);
        st.gaveUp = st.planned = st.chosen = st.opening = 0;
    }
    st.inEditor++;
    *keys = 0;
    if (!d.editor) return;
    if (!st.planned) {
        st.planned = 1;
        st.count = PlanDeckSwaps(d, st.swaps, kDeckSwapsMax);
        st.costBefore = uint16_t(d.cpCost);
        for (int i = 0; i < st.count; i++) {
            int planned = 0;
            for (int j = 0; j < st.count; j++) planned += st.swaps[j].in == st.swaps[i].in;
            st.want[st.swaps[i].in] = uint8_t(CountInDeck(d, st.swaps[i].in) + planned);
        }
    }
    if (frame % 4 != 0) return;
    if (st.inEditor > kDeckEditorBudget) {
        if (!st.gaveUp) {
            PortLog("bot: frame %u deck editor given up after %d frames", unsigned(frame), st.inEditor);
            st.gaveUp = 1;
            st.count = 0;
        }
        static constexpr uint16_t kOut[] = {KEY_START, KEY_A, KEY_B};
        *keys = kOut[(frame / 4) % 3];
        return;
    }
    DeckEditorRule(d, st.swaps, st.count, st.want, keys);
}

// In the hall: the deck entry of the pause menu opened when a swap is there
// to make (else one log line for the floor); given up after
// kDeckOpenBudget frames. False once the hall's visit is over.
bool HallDeckKeys(uint32_t frame, int floor, const PortBotDeck& d, int menuOpen, uint16_t* keys) {
    DeckState& st = sDeck;
    DeckSwap plan[kDeckSwapsMax];
    if (!st.opening && PlanDeckSwaps(d, plan, kDeckSwapsMax) == 0) {
        int held = 0, kinds = 0;
        for (int k = 0; k < PORT_BOT_WEAPON_IDS / 10; k++) {
            int n = 0;
            for (int v = 0; v < 10; v++) n += d.held[k * 10 + v];
            held += n, kinds += n > 0;
        }
        PortLog(
            "bot: frame %u deck left as it is: %d weapon cards of %d kinds held beside it, none stronger within "
            "CP %d of %d",
            unsigned(frame), held, kinds, d.cpCost, d.cp);
        st.floorDone = floor;
        return false;
    }
    if (++st.opening > kDeckOpenBudget) {
        PortLog("bot: frame %u deck entry given up: the pause menu did not open in %d frames", unsigned(frame),
                st.opening);
        st.floorDone = floor;
        st.opening = st.chosen = 0;
        return false;
    }
    *keys = 0;
    if (frame % 4 != 0 || st.chosen) return true;
    if (d.menuCursor < 0) {
        // START once a second while no menu is open; nothing while it slides in.
        if (!menuOpen && st.opening % 60 < 4) *keys = KEY_START;
        return true;
    }
    *keys = d.menuCursor == 0 ? KEY_A : KEY_UP;
    st.chosen = d.menuCursor == 0;
    return true;
}

}  // namespace

bool DeckKeys(uint32_t frame, const char* mode, int inHall, int menuOpen, uint16_t* keys) {
    const PortGame* g = gPortGameCalls;
    if (!g || !g->botDeck) return false;
    const bool editorMode = strcmp(mode, "Mode_Deck") == 0;
    if (!editorMode && sDeck.inEditor) {
        PortBotDeck d{};
        g->botDeck(&d);
        NoteEditorLeft(frame, d);
    }
    if (!editorMode && !inHall) return false;
    const int floor = int(GameStatus().floor);
    if (!editorMode && sDeck.floorDone == floor) return false;
    PortBotDeck d{};
    g->botDeck(&d);
    if (!d.valid) return false;
    if (!editorMode) return HallDeckKeys(frame, floor, d, menuOpen, keys);
    EditorKeys(frame, floor, d, keys);
    return true;
}
void ResetDeck() { sDeck = DeckState{}; }

}  // namespace PortBot
