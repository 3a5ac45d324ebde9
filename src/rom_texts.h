#pragma once
// Localized texts found in the cartridge by their English: a record of five
// text addresses (one per language) whose English entry holds the data
// layer's English word for word gives the game's other four languages.
#include "gba/types.h"

struct LocalizedText;
struct RomTableShape;

enum RomTextRow : u8 {
    ROM_TEXT_LINK_FAILURE,
    ROM_TEXT_LINK_INVITATION,
    ROM_TEXT_LINK_WAITING,
    ROM_TEXT_LINK_READY,
    ROM_TEXT_LINK_SENDING_DECK,
    ROM_TEXT_TRADE_IN_QUESTION,
    ROM_TEXT_TRADE_IN_REFUSAL,
    ROM_TEXT_DELETE_CARD_QUESTION,
    ROM_TEXT_DELETE_CARD_REFUSAL,
    ROM_TEXT_YES,
    ROM_TEXT_NO,
    ROM_TEXT_COUNT,
};

// The record each row is looked for by: all of one kind, searched together.
extern const RomTableShape gRomTextShapes[ROM_TEXT_COUNT];
// The data layer's texts of the rows, whose English the search compares.
extern const LocalizedText* const gRomTextRows[ROM_TEXT_COUNT];

// The cartridge's record of `rows` when it was found, else `rows` itself
// (also for a text no row names).
const LocalizedText& CartridgeText(const LocalizedText& rows);
