// Enemy card lists by enemy kind.
//
// PLACEHOLDER DATA: the real lists are not known here. The rows keep the
// lists' shape: ordinary kinds 0-31, 46 and 47 three enemy cards each (kind
// 6 one, kinds 7 and 8 one shared list); the monster bosses 32-40 ten
// consecutive ids each, together 565-654; kind 41 ten and kinds 42-45 and
// 48-52 nine ids of the run 595-604; kind 53 none. Replace the rows, not the
// code that reads them.
#include "card/enemy_card.h"

// Ids follow the kind: a list starts at 450 + 3 * kind, so kind 9 starts at 477 and kind 31 at
// 543. Kind 8 is the exception, as it shares kind 7's list.
static constexpr s32 sKind00[] = {450, 451, 452};
static constexpr s32 sKind01[] = {453, 454, 455};
static constexpr s32 sKind02[] = {456, 457, 458};
static constexpr s32 sKind03[] = {459, 460, 461};
static constexpr s32 sKind04[] = {462, 463, 464};
static constexpr s32 sKind05[] = {465, 466, 467};
// One id only, so the count for kind 6 must stay 1. Ids 469 and 470 are skipped, which keeps kind
// 7 on the 450 + 3 * kind rule at 471.
static constexpr s32 sKind06[] = {468};
// Two table entries point here, so a change alters both kinds. Ids 474 to 476, where kind 8 would
// fall by the rule, appear in no list.
static constexpr s32 sKind07And08[] = {471, 472, 473};
static constexpr s32 sKind09[] = {477, 478, 479};
static constexpr s32 sKind10[] = {480, 481, 482};
static constexpr s32 sKind11[] = {483, 484, 485};
static constexpr s32 sKind12[] = {486, 487, 488};
static constexpr s32 sKind13[] = {489, 490, 491};
static constexpr s32 sKind14[] = {492, 493, 494};
static constexpr s32 sKind15[] = {495, 496, 497};
static constexpr s32 sKind16[] = {498, 499, 500};
static constexpr s32 sKind17[] = {501, 502, 503};
static constexpr s32 sKind18[] = {504, 505, 506};
static constexpr s32 sKind19[] = {507, 508, 509};
static constexpr s32 sKind20[] = {510, 511, 512};
static constexpr s32 sKind21[] = {513, 514, 515};
static constexpr s32 sKind22[] = {516, 517, 518};
static constexpr s32 sKind23[] = {519, 520, 521};
static constexpr s32 sKind24[] = {522, 523, 524};
static constexpr s32 sKind25[] = {525, 526, 527};
static constexpr s32 sKind26[] = {528, 529, 530};
static constexpr s32 sKind27[] = {531, 532, 533};
static constexpr s32 sKind28[] = {534, 535, 536};
static constexpr s32 sKind29[] = {537, 538, 539};
static constexpr s32 sKind30[] = {540, 541, 542};
static constexpr s32 sKind31[] = {543, 544, 545};
// From here a list starts at 565 + 10 * (kind - 32), so kind 40 starts at 645 and ends at 654.
static constexpr s32 sBoss32[] = {565, 566, 567, 568, 569, 570, 571, 572, 573, 574};
static constexpr s32 sBoss33[] = {575, 576, 577, 578, 579, 580, 581, 582, 583, 584};
static constexpr s32 sBoss34[] = {585, 586, 587, 588, 589, 590, 591, 592, 593, 594};
static constexpr s32 sBoss35[] = {595, 596, 597, 598, 599, 600, 601, 602, 603, 604};
static constexpr s32 sBoss36[] = {605, 606, 607, 608, 609, 610, 611, 612, 613, 614};
static constexpr s32 sBoss37[] = {615, 616, 617, 618, 619, 620, 621, 622, 623, 624};
static constexpr s32 sBoss38[] = {625, 626, 627, 628, 629, 630, 631, 632, 633, 634};
static constexpr s32 sBoss39[] = {635, 636, 637, 638, 639, 640, 641, 642, 643, 644};
static constexpr s32 sBoss40[] = {645, 646, 647, 648, 649, 650, 651, 652, 653, 654};
// The same ten ids as kind 35, in an array of its own, so an edit to one does not reach the other.
static constexpr s32 sKind41[] = {595, 596, 597, 598, 599, 600, 601, 602, 603, 604};
// The run without its last id, 604. Nine kinds share this array, and each needs a count of 9.
static constexpr s32 sRun595Nine[] = {595, 596, 597, 598, 599, 600, 601, 602, 603};
// Continues straight after kind 31, whose last id is 545; kind 47 then ends at 551.
static constexpr s32 sKind46[] = {546, 547, 548};
static constexpr s32 sKind47[] = {549, 550, 551};

// Indexed by kind, so the order is the meaning. A pointer carries no length, so every entry must
// be read with gEnemyCardCounts at the same index. Kind 53 is null and has count 0, so a loop
// bounded by the count never touches the pointer. Missing trailing entries would compile and
// become null.
const s32* const gEnemyCardIds[ENEMY_KIND_CARD_LISTS] = {
    sKind00,  // 0
    sKind01,  // 1
    sKind02,  // 2
    sKind03,  // 3
    sKind04,  // 4
    sKind05,  // 5
    sKind06,  // 6
    sKind07And08,  // 7
    sKind07And08,  // 8
    sKind09,  // 9
    sKind10,  // 10
    sKind11,  // 11
    sKind12,  // 12
    sKind13,  // 13
    sKind14,  // 14
    sKind15,  // 15
    sKind16,  // 16
    sKind17,  // 17
    sKind18,  // 18
    sKind19,  // 19
    sKind20,  // 20
    sKind21,  // 21
    sKind22,  // 22
    sKind23,  // 23
    sKind24,  // 24
    sKind25,  // 25
    sKind26,  // 26
    sKind27,  // 27
    sKind28,  // 28
    sKind29,  // 29
    sKind30,  // 30
    sKind31,  // 31
    sBoss32,  // 32
    sBoss33,  // 33
    sBoss34,  // 34
    sBoss35,  // 35
    sBoss36,  // 36
    sBoss37,  // 37
    sBoss38,  // 38
    sBoss39,  // 39
    sBoss40,  // 40
    sKind41,  // 41
    sRun595Nine,  // 42
    sRun595Nine,  // 43
    sRun595Nine,  // 44
    sRun595Nine,  // 45
    sKind46,  // 46
    sKind47,  // 47
    sRun595Nine,  // 48
    sRun595Nine,  // 49
    sRun595Nine,  // 50
    sRun595Nine,  // 51
    sRun595Nine,  // 52
    nullptr,  // 53
};

// Each count must equal the length of the list at the same index above, as the compiler does not
// compare them: too large a value reads past the array, too small a one hides ids. Kind 41 has 10
// while 42 to 45 have 9, although all start at id 595.
const u8 gEnemyCardCounts[ENEMY_KIND_CARD_LISTS] = {
    3, 3, 3, 3, 3, 3, 1, 3, 3, 3,  // 0-9
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // 10-19
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // 20-29
    3, 3, 10, 10, 10, 10, 10, 10, 10, 10,  // 30-39
    10, 10, 9, 9, 9, 9, 3, 3, 9, 9,  // 40-49
    9, 9, 9, 0,  // 50-53
};
