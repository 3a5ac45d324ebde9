#pragma once
// Card name boxes and the spotlight: a card's name centred in a message box
// while the card is shown mid-screen, the premium roulette's result message,
// and a darkening of the whole picture around one background layer.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "msg/text.h"
#include "taskpool.h"

struct CardDef;
struct ObjTiles;
struct ObjPalette;

#define CARD_NAME_SLOTS 32

struct DispCardnameWork {
    TextSlot textSlots[CARD_NAME_SLOTS];
    GbaPtr<ObjTiles> tiles;  // the box
    GbaPtr<ObjPalette> textPalette;
    GbaPtr<ObjPalette> palette;
    s16 x;
    u8 textSlotCount;
};
static_assert(offsetof(DispCardnameWork, tiles) == 256);
static_assert(sizeof(DispCardnameWork) == 272);

struct CardNameWork {
    GbaPtr<ObjTiles> tiles;  // the box
    GbaPtr<ObjPalette> palette2;
    TextSlot textSlots[CARD_NAME_SLOTS];   // the name
    TextSlot textSlots2[CARD_NAME_SLOTS];  // the message
    TextSlot textSlots3[CARD_NAME_SLOTS];  // the language's suffix
    GbaPtr<ObjPalette> textPalette;
    GbaPtr<ObjPalette> palette;  // the name's
    s16 nameX, messageX, suffixX;
    u8 textSlotCount, textSlotCount2, textSlotCount3;
};
static_assert(offsetof(CardNameWork, textPalette) == 776);
static_assert(sizeof(CardNameWork) == 796);

struct SpotlightWork {
    u8 steps;
    s32 blendB, blendA;  // 8.8
    u16 bldAlpha;
    GbaPtr<u8> endFlag;  // the owner's, or ownEndFlag
    u8 ownEndFlag;
};
static_assert(sizeof(SpotlightWork) == 24);

// The premium result message's texts by language, and the suffix each
// language puts at the name (French after it, Spanish before it).
extern const LocalizedText gPremiumCardMessageTextByLanguage;
extern const LocalizedText gPremiumCardNameSuffixByLanguage;

extern const TaskDesc gTaskDescDispCardname;
extern const TaskDesc gTaskDescCardName;
extern const TaskDesc gTaskDescSpotLight;

// A name display child in `pool` showing `name` (game text).
Task* CreateCardNameDisplay(TaskPool* pool, const void* name);
// The card the premium roulette stopped on (the roulette's selected card), or null.
const CardDef* GetPremireSelectedCardDef();

// The version display: the build text in the small font at (0, 152). No
// part of the game creates it.
#define VERSION_TEXT "E041220b"
struct VersionDisplayWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    u8 codes[12];
    u8 count;
};
static_assert(sizeof(VersionDisplayWork) == 24);
extern const TaskDesc gTaskDescVersionDisplay;
Task* CreateVersionDisplay(TaskPool* pool);
