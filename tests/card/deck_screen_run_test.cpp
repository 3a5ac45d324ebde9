// The deck editor in the whole program on a cartridge with the deck screens'
// pictures: in the deck list the hand bobs between its two frames and both
// button labels show; in add mode the shown deck's name stands at the mode's
// place and the preview's text takes the colour of the card's category, and
// the text palette is itself again once the mode closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "asset_addresses.h"
#include "card/card_def.h"
#include "child_process.h"
#include "deck_records.h"
#include "deck_screen_art.h"
#include "shot_checks.h"
#include "temp_dir.h"
#include "typeface_font.h"

namespace {

// The deck list takes keys from about frame 120; the hand's frames last
// kDeckAnimStep frames each, so two shots that far apart show both.
constexpr int kDeckListShot = 160, kDeckListLater = kDeckListShot + kDeckAnimStep, kDeckAddShot = 250,
              kDeckClosedShot = 300;
constexpr const char* kDeckScreenKeys = "200:DOWN,210:R,270:B,0";  // the second deck, its add mode, closed

uint32_t DeckShotColour(uint16_t c) {
    return ShownColour(uint8_t((c & 31) << 3), uint8_t((c >> 5 & 31) << 3), uint8_t((c >> 10 & 31) << 3));
}

// A box given in screen pixels, in the shot's pixels.
PixelBox DeckShotBox(const Shot& s, int x0, int y0, int x1, int y1) {
    const int k = s.w / 240;
    return Clip(s, {x0 * k, y0 * k, x1 * k, y1 * k});
}

TEST(DeckScreenRun, TheHandBobsTheLabelsShowAndThePreviewTakesItsCategorysColour) {
    TempDir dir;
    SyntheticCart cart;
    PutDeckScreenArt(cart);
    ASSERT_TRUE(PutTypefaceFont(cart));
    ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_MOVIE"] = "0";  // a new game of the first story: the starter deck in the first deck
    o.env["TAVRO_MODE"] = "10:Mode_Deck";
    o.env["TAVRO_KEYS"] = kDeckScreenKeys;
    o.env["TAVRO_SHOTS"] = std::to_string(kDeckListShot) + "," + std::to_string(kDeckListLater) + "," +
                           std::to_string(kDeckAddShot) + "," + std::to_string(kDeckClosedShot);
    o.env["TAVRO_QUIT"] = std::to_string(kDeckClosedShot + 1);
    ChildResult r = RunChild(TavroPath(), o);
    ASSERT_EQ(r.exitStatus, 0) << r.stderrText;
    const Shot list = ReadShot(dir.path, kDeckListShot), later = ReadShot(dir.path, kDeckListLater);
    const Shot add = ReadShot(dir.path, kDeckAddShot), closed = ReadShot(dir.path, kDeckClosedShot);
    for (const Shot* s : {&list, &later, &add, &closed}) ASSERT_GT(s->w, 0) << "a shot is missing";

    // The hand points at the first deck's tab from (100, 21): its block stands
    // kDeckHandStep pixels apart in the two shots.
    uint16_t brown;
    memcpy(&brown, &cart.bytes[AssetAddr(ASSET_DIALOG_BOX_PALETTE) - 0x08000000u + 2 * kDeckHandColour], 2);
    const InkTest hand = ColourNear(DeckShotColour(brown), 4);
    const PixelBox a = InkBounds(list, DeckShotBox(list, 92, 14, 116, 36), hand);
    const PixelBox b = InkBounds(later, DeckShotBox(later, 92, 14, 116, 36), hand);
    ASSERT_FALSE(a.empty()) << "no hand in the deck list";
    ASSERT_FALSE(b.empty()) << "no hand in the deck list";
    EXPECT_EQ(std::abs(a.x0 - b.x0), kDeckHandStep * list.w / 240)
        << "the hand's frames: " << Describe(a) << " and " << Describe(b);

    // The L and R labels at (95, -2) and (135, -2): white blocks at the top.
    const InkTest white = ColourNear(ShownColour(248, 248, 248), 4);
    EXPECT_GT(InkIn(list, DeckShotBox(list, 93, 0, 105, 6), white), 0) << "the remove label";
    EXPECT_GT(InkIn(list, DeckShotBox(list, 133, 0, 145, 6), white), 0) << "the add label";

    // Add mode for the second deck: the first kind offered is an attack
    // card's, and the preview's description (from (7, 130)) is in that
    // category's colour, not the text palette's white.
    const InkTest attack = ColourNear(DeckShotColour(kDeckCategoryInk + 2 * CARD_CATEGORY_ATTACK), 4);
    const PixelBox description = DeckShotBox(add, 0, 124, 120, 152);
    EXPECT_GT(InkIn(add, description, attack), 20) << "the description in the attack colour";
    EXPECT_EQ(InkIn(add, description, white), 0) << "and none of it white";

    // The shown deck's name moved to (16, 28).
    EXPECT_GT(InkIn(add, DeckShotBox(add, 12, 24, 70, 44), white), 20) << "the second deck's name at (16, 28)";
    EXPECT_EQ(InkIn(add, DeckShotBox(add, 96, 70, 160, 90), white), 0) << "and not at its place in the list";

    // Closed: the first deck's name (102, 27) is white again.
    EXPECT_GT(InkIn(closed, DeckShotBox(closed, 98, 22, 160, 46), white), 20) << "the text palette restored";
    EXPECT_EQ(InkIn(closed, DeckShotBox(closed, 98, 22, 160, 46), attack), 0);
}

}  // namespace
