#pragma once
// The game's constant tables in a synthetic cartridge, in the shape the
// cartridge holds them, at addresses of the cartridge's own choosing (not the
// data layer's), with the assets they point at placed freely as well.
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "rom_texts.h"
#include "synthetic_cart.h"

// Free space of a cartridge picked at random: never overlapping what was
// taken before, and only where the image holds zeros.
struct CartSpace {
    std::mt19937 rng;
    std::vector<std::pair<uint32_t, uint32_t>> taken;

    explicit CartSpace(uint32_t seed) : rng(seed) {}
    uint32_t Take(const SyntheticCart& cart, uint32_t size);
};

// The moved card catalogue's art: every row shows this frame, tiles,
// palette and name.
struct CardTableArt {
    uint32_t frame, tiles, palette, name;
};
constexpr uint16_t kMovedCardColour = 0x7C1F;  // the art's only colour, index 9
constexpr uint8_t kMovedCardColourIndex = 9;
constexpr uint32_t kMovedCardRgb = 0xFF00FF;  // that colour in a screenshot

// The data layer's catalogue rows at `at`, every row pointing at `art`.
void PutCardDefTable(SyntheticCart& cart, uint32_t at, const CardTableArt& art);
CardTableArt PutCardTableArt(SyntheticCart& cart, CartSpace& space);

// The fixed messages at `at`: the data layer's rows with the game's counts
// of rows without portrait and with a closing question, each text a copy of
// the data layer's English one at a place of its own, in all five languages.
void PutCardMessageTable(SyntheticCart& cart, uint32_t at, CartSpace& space);
constexpr uint32_t kCardMessageTableBytes = 179 * 20;

// The events' background table at `at`: each record the cartridge holds at
// the data layer's address moves to a place of its own (the old place is
// cleared, so only the table leads to it).
void PutEventBackgroundTable(SyntheticCart& cart, uint32_t at, CartSpace& space);
constexpr uint32_t kEventBackgroundTableBytes = 195 * 4;

// The attack table at `at`: the data layer's rows, each hit effect written as
// a routine address of the handheld's program of its own (kAttackRoutines).
void PutAttackTable(SyntheticCart& cart, uint32_t at);
constexpr uint32_t kAttackTableBytes = 330 * 24;
// The routine addresses it writes, in the order: second character, player,
// friend, enemy, fire, blizzard, thunder, flash.
constexpr uint32_t kAttackRoutines[8] = {0x08041001u, 0x08041101u, 0x08041201u, 0x08041301u,
                                         0x08041401u, 0x08041501u, 0x08041601u, 0x08041701u};

// The credits lines at `at`: row n a copy of CreditLine(n) at a place of its
// own, the last row none.
void PutStaffRollLineTable(SyntheticCart& cart, uint32_t at, CartSpace& space);
constexpr uint32_t kStaffRollLineTableBytes = 688 * 4;

// The enemies' card lists at `at`: the data layer's lists, each at a place of
// its own (kinds 7 and 8 sharing one, kind 53 none).
void PutEnemyCardListTable(SyntheticCart& cart, uint32_t at, CartSpace& space);
constexpr uint32_t kEnemyCardListTableBytes = 54 * 4;

// The formations at `at`: the data layer's lists, each at a place of its own,
// made into the game's 144 distinct lists (battles 144-146 share battle 143's)
// with the game's five budgets other than 256 on battles 138-142.
void PutBtlFormTable(SyntheticCart& cart, uint32_t at, CartSpace& space);
constexpr uint32_t kBtlFormTableBytes = 147 * 4;
constexpr uint32_t kBtlFormSharedFirst = 144, kBtlFormSharedWith = 143;
constexpr uint32_t kBtlFormBudgetFirst = 138;
constexpr int16_t kBtlFormBudgets[5] = {64, 128, 164, 196, 266};

// The worlds' room definitions at `at`: each record the cartridge holds at the
// data layer's address moves to a place of its own (the old place cleared);
// a world without one gets a small record of one tile and one palette bank.
void PutMapRoomDefTable(SyntheticCart& cart, uint32_t at, CartSpace& space);
constexpr uint32_t kMapRoomDefTableBytes = 14 * 4;

// The ordinary enemies' definitions: every kind's record of the data layer
// at a place of its own, its three common animations at another, the first
// kind's idle one the cartridge's own (its assets written at their addresses
// where the image has room: a 10-frame loop of colour kMovedEnemyColourIndex).
// Returns the first
// kind's record, the one the search finds.
constexpr uint8_t kMovedEnemyColourIndex = 7;
uint32_t PutEmyDefTable(SyntheticCart& cart, CartSpace& space);
constexpr uint32_t kEmyDefBytes = 44;

// A field player's animation table at `at`: the data layer's rows with every
// family (the first character's standing one aside) moved to places of its
// own (the old places cleared), and made into the game's shape (the second
// character's standing and air-attack rows have a family per column).
void PutFldPlayerTable(SyntheticCart& cart, uint32_t at, CartSpace& space, bool second);
constexpr uint32_t kFldPlayerTableBytes = 15 * 5 * 16;

// The event objects' animations at `at`: the data layer's rows spread over
// a table of 500 definitions at a place of its own, each definition leading
// to the placeholder family moved to places of its own (the old frame and
// animation tables cleared).
void PutEvtObjAnimTable(SyntheticCart& cart, uint32_t at, CartSpace& space);
constexpr uint32_t kEvtObjAnimTableBytes = 931 * 8;

// The portraits at `at`: each portrait's list of the data layer's expressions
// at a place of its own, leading to the placeholder portrait's art moved to
// places of its own (its old frame and animation tables cleared).
void PutMsgFaceTable(SyntheticCart& cart, uint32_t at, CartSpace& space);
constexpr uint32_t kMsgFaceTableBytes = 62 * 4;

// World select's rows at `at`: the game's numbers, each world's card palette
// and tiles and the five languages' name strips moved to places of their own
// (the old places cleared), the card frames where they are.
void PutWorldselectTable(SyntheticCart& cart, uint32_t at, CartSpace& space);
constexpr uint32_t kWorldselectTableBytes = 13 * 28;

// The journal's tree at `at`: the data layer's entries, their list maps moved
// to places of their own (the old places cleared), their children and flag
// lists and item names (each name the data layer's, in all five languages)
// written at places of their own.
void PutPipwickEntryTable(SyntheticCart& cart, uint32_t at, CartSpace& space);
constexpr uint32_t kPipwickEntryTableBytes = 21 * 24;

// The events' sequence table at `at`: the data layer's records in the
// cartridge's layout, each list (tracks, keyframes, camera, script, cues,
// effects) at a place of its own, a list the data layer shares written once.
void PutEventSequenceTable(SyntheticCart& cart, uint32_t at, CartSpace& space);
constexpr uint32_t kEventSequenceTableBytes = 195 * 4;

// The events' background effects at `at`: the data layer's records in the
// cartridge's layout, each effect's map, tiles and palette moved to places of
// their own (the old places cleared), its frames written beside.
void PutEventBgEffectTable(SyntheticCart& cart, uint32_t at, CartSpace& space);
constexpr uint32_t kEventBgEffectTableBytes = 8 * 4;

// The generated rooms' gimmick kinds at `at`: the data layer's numbers and
// art, each kind's task written as a task address of the handheld's program
// of its own (one per task), the shared frame and animation tables copied to
// places of their own (the world kinds and single gimmicks keep the old ones).
void PutMapGmkKindTable(SyntheticCart& cart, uint32_t at, CartSpace& space);
constexpr uint32_t kMapGmkKindTableBytes = 67 * 40;

// The texts found by their English (RomTextRow): row `row`'s record at `at`,
// each language's text at a place of its own (RomTextInCart's).
void PutRomText(SyntheticCart& cart, uint32_t row, uint32_t at, CartSpace& space);
constexpr uint32_t kRomTextBytes = 5 * 4;
// What the test cartridge gives row `row` in `language`: the data layer's
// English; the link failure's other four from kLinkFailureTexts, the trade-in
// refusal's empty (English only, as the game's), the others' the English after
// the language's mark ("FR ", "DE ", "IT ", "ES ").
std::string RomTextInCart(uint32_t row, uint32_t language);
constexpr const char* kLinkFailureTexts[5] = {nullptr, "ECHEC DE LIAISON", "VERBINDUNGSFEHLER", "ERRORE DI LINK",
                                              "FALLO DE ENLACE"};

// Where PutRomTables put each table.
struct RomTablesPlaced {
    uint32_t cardDefs;
    CardTableArt cardArt;
    uint32_t cardMessages;
    uint32_t eventBackgrounds;
    uint32_t attacks;
    uint32_t staffRollLines;
    uint32_t enemyCardLists;
    uint32_t formations;
    uint32_t worldRooms;
    uint32_t enemyDefs;
    uint32_t fieldPlayer, fieldPlayer2;
    uint32_t eventObjAnims;
    uint32_t portraits;
    uint32_t worldSelect;
    uint32_t journalTree;
    uint32_t eventSequences;
    uint32_t eventBgEffects;
    uint32_t gimmickKinds;
    uint32_t texts[ROM_TEXT_COUNT];
};
// Every table the game looks for, at places chosen by `seed`.
RomTablesPlaced PutRomTables(SyntheticCart& cart, uint32_t seed = 1);
// Where `placed` put table `id` (a RomTableId).
uint32_t PlacedTableAddr(const RomTablesPlaced& placed, uint32_t id);

// Takes the table found at `addr` as table `id` the way the start-up does
// (its checks, then its load), reads eight of its rows through the game's
// readers (`pick` chooses which) and forgets it again. False when refused;
// `fault` is told of anything read that the checks should have refused.
bool ReadFoundTable(uint32_t id, uint32_t addr, uint32_t pick, void (*fault)(const char* what));
