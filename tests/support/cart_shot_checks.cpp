// The shot checks that know the test cartridge's art and font (shot_checks.h);
// apart from the rest so that the launcher's tests, which have no cartridge,
// can share the plain measures.
#include "btl_cart.h"
#include "btl_keldan_cart.h"
#include "bos_ga_cart.h"
#include "door_cart.h"
#include "field_cart.h"
#include "fld_player_cart.h"
#include "hall_cart.h"
#include "menus2_cart.h"
#include "pipwick_cart.h"
#include "shot_checks.h"
#include "story_cart.h"
#include "typeface_font.h"
#include "world_cart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// Measures screenshots against the art the test cartridge was filled with. The pixel counters
// build a list of palette entries, turn each through Shown into the colour a shot holds, and let
// PixelsOf count the matches inside a box. The Expect functions run those counters over the whole
// shot and turn the counts into gtest failures that begin with the caller's label. Glyph and
// text-line checks look for the font's shapes instead, and ViewTiledPicture needs no cartridge
// colours, since it finds the tile grid from the pixels alone.
std::string GlyphsMissing(const Shot& s, const std::vector<uint32_t>& codes, uint32_t face) {
    // Built on the first call and kept for later ones, so the font is written to a cartridge just
    // once; nothing may change it afterwards.
    static const SyntheticCart font = [] {
        SyntheticCart c;
        PutTypefaceFont(c);
        return c;
    }();
    std::string missing;
    for (uint32_t code : codes)
        if (GlyphsInPicture(font, code, s.px, s.w, s.h, face) == 0)
            missing += (missing.empty() ? "code " : ", code ") + std::to_string(code);
    return missing;
}

namespace {

// Both ends count: 1 to 15 gives fifteen colours.
std::vector<uint32_t> ShownCartColours(int first, int last, uint16_t (*colour)(int)) {
    std::vector<uint32_t> out;
    for (int i = first; i <= last; i++) out.push_back(Shown(colour(i)));
    return out;
}

uint16_t CartStageColour(int k) { return BattleStageColour(k); }
// Wraps the table in a function because ShownCartColours takes a function pointer.
uint16_t CartPlayerColour(int i) { return kKeldanCartColours[i]; }

}  // namespace

long RoomArtPixels(const Shot& s, PixelBox b) {
    std::vector<uint32_t> colours;
    // Four banks of 16; skipping 0, 16, 32 and 48 leaves 60 colours.
    for (int c = 0; c < 64; c++)
        if (c % 16) colours.push_back(Shown(FieldCartRoomColour(c)));  // colour 0 of a bank is clear
    return PixelsOf(s, b, colours);
}
long StagePixels(const Shot& s, PixelBox b) { return PixelsOf(s, b, ShownCartColours(1, 16, CartStageColour)); }
long BattlePlayerPixels(const Shot& s, PixelBox b) { return PixelsOf(s, b, ShownCartColours(0, 1, CartPlayerColour)); }
long MapSelectPanelPixels(const Shot& s, PixelBox b) {
    return PixelsOf(s, b,
                    {Shown(DoorCartColour(kMapSelectPanelSeed, 3)), Shown(DoorCartColour(kMapSelectPanelSeed, 4))});
}
long HallArtPixels(const Shot& s, PixelBox b) { return PixelsOf(s, b, ShownCartColours(1, 15, HallCartColour)); }

long DoorCardPixels(const Shot& s, PixelBox b) {
    std::vector<uint32_t> colours;
    for (uint32_t i = 1; i < 16; i++) colours.push_back(Shown(DoorCartColour(kDoorCardSeed, i)));
    return PixelsOf(s, b, colours);
}
long MapCardBackPixels(const Shot& s, PixelBox b) {
    std::vector<uint32_t> colours;
    for (uint32_t i = 1; i < 16; i++) colours.push_back(Shown(DoorCartColour(kMapCardBackSeed, i)));
    return PixelsOf(s, b, colours);
}
long WorldBoxPixels(const Shot& s, PixelBox b) {
    return PixelsOf(s, b, {Shown(kWorldBoxFill[1]), Shown(kWorldBoxFill[2]), Shown(kWorldBoxFill[3])});
}
long WorldselectArtPixels(const Shot& s, PixelBox b) {
    // With the 13 picture rows this makes 15 palette bases, each giving colours 1 to 15.
    std::vector<uint16_t> bases = {kWorldselectCardBase, kWorldselectFlipBase};
    for (uint32_t row = 0; row < 13; row++) bases.push_back(WorldselectPictureBase(row));
    std::vector<uint32_t> colours;
    for (uint16_t base : bases)
        for (uint32_t c = 1; c < 16; c++) colours.push_back(Shown(WorldselectColour(base, c)));
    return PixelsOf(s, b, colours);
}

// Tries all 64 offsets of an 8x8 grid and keeps the one that leaves the fewest cells of more than
// one colour. The result holds how many different colours the plain cells have there, and the box
// around the mixed cells, which is where something covers the tiles or the picture isn't plain.
TiledPictureView ViewTiledPicture(const Shot& s) {
    constexpr int kTile = 8;
    TiledPictureView best;
    long bestMixed = -1;
    for (int oy = 0; oy < kTile; oy++)
        for (int ox = 0; ox < kTile; ox++) {
            // Cells start at multiples of the tile from (ox, oy); the edges' are cut.
            std::set<uint32_t> colours;
            // Starts inside out, so the first mixed cell's min and max set all four sides.
            PixelBox over{s.w, s.h, 0, 0};
            long mixed = 0;
            // Starting one tile early takes in the cut cells: with oy = 3 the first row starts at
            // -5 and keeps only pixel rows 0 to 2.
            for (int y0 = oy - kTile; y0 < s.h; y0 += kTile)
                for (int x0 = ox - kTile; x0 < s.w; x0 += kTile) {
                    const PixelBox cell = Clip(s, {x0, y0, x0 + kTile, y0 + kTile});
                    if (cell.empty()) continue;
                    // The top byte is masked off, so two pixels differ only by their lower 24
                    // bits.
                    const uint32_t first = s.at(cell.x0, cell.y0) & 0xFFFFFF;
                    const InkTest other = [first](uint32_t p) { return (p & 0xFFFFFF) != first; };
                    if (!InkIn(s, cell, other)) {
                        colours.insert(first);
                        continue;
                    }
                    mixed++;
                    over = {std::min(over.x0, cell.x0), std::min(over.y0, cell.y0), std::max(over.x1, cell.x1),
                            std::max(over.y1, cell.y1)};
                }
            // On a tie the earlier offset stays, so the result doesn't depend on anything but the
            // scan order; bestMixed = -1 lets the first offset in.
            if (bestMixed >= 0 && mixed >= bestMixed) continue;
            bestMixed = mixed;
            best.colours = int(colours.size());
            // With no mixed cell the box is still inside out, so a default one is returned
            // instead.
            best.over = over.empty() ? PixelBox{} : over;
        }
    return best;
}

long Menus2ArtPixels(const Shot& s, PixelBox b, const std::vector<Menus2Palette>& palettes) {
    std::vector<uint32_t> colours;
    for (const Menus2Palette& p : palettes)
        for (int bank = 0; bank < p.banks; bank++)
            for (int c = 1; c < 16; c++) colours.push_back(Shown(Menus2Colour(p, bank, c)));
    return PixelsOf(s, b, colours);
}

void ExpectMenus2ScreenShows(const Shot& s, const std::vector<Menus2Palette>& palettes, const std::string& what) {
    ASSERT_GT(s.w, 0) << what << ": no shot";
    const long pixels = Menus2ArtPixels(s, kWholeShot, palettes);
    // A third, rounded down: a 240x160 shot has 38400 pixels and needs 12800.
    EXPECT_GE(pixels, long(s.px.size()) / 3)
        << what << ": " << pixels << " of the shot's " << s.px.size() << " pixels show the screen's art";
}

std::string JournalLinesInked(const Shot& s, PixelBox b, const std::vector<TextLine>& lines) {
    return LinesInked(s, b, ColourNear(Shown(kPipwickTextColour)), lines, 4, 2);  // words 2 px apart
}

// Within a step of the colour: a fade still at work dims it by one.
long DoorPixels(const Shot& s, PixelBox b) { return InkIn(s, b, ColourNear(Shown(kDoorCartClosedColour), 8)); }
long FieldShadowPixels(const Shot& s, PixelBox b) { return PixelsOf(s, b, {Shown(kFieldCartShadowColour)}); }

namespace {

void ExpectCartArtHalfCovered(const Shot& s, long pixels, const std::string& what, const char* art) {
    ASSERT_GT(s.w, 0) << what << ": no shot";
    EXPECT_GE(pixels, long(s.px.size()) / 2)
        << what << ": " << pixels << " of the shot's " << s.px.size() << " pixels show " << art;
}

}  // namespace

void ExpectRoomShows(const Shot& s, const std::string& what) {
    ExpectCartArtHalfCovered(s, RoomArtPixels(s, kWholeShot), what, "the room's tiles");
}

void ExpectMapSelectPanelShows(const Shot& s, const std::string& what) {
    ExpectCartArtHalfCovered(s, MapSelectPanelPixels(s, kWholeShot), what, "the map-card panel's stripes");
}

void ExpectHallShows(const Shot& s, const std::string& what) {
    ExpectCartArtHalfCovered(s, HallArtPixels(s, kWholeShot), what, "the hall's stones");
}

void ExpectBattleShows(const Shot& s, const std::string& what) {
    ExpectCartArtHalfCovered(s, StagePixels(s, kWholeShot), what, "the stage");
    if (s.w) {
        // 256 pixels is the area of one 16x16 square.
        EXPECT_GE(BattlePlayerPixels(s, kWholeShot), 256) << what << ": the player's figure";
    }
}

void ExpectArmourBossBattleShows(const Shot& s, const std::string& what) {
    // One colour is enough here, because PutBosGaArt gives entries 1 to 159 of the stage palette
    // the same value.
    ExpectCartArtHalfCovered(s, PixelsOf(s, kWholeShot, {Shown(kBosGaStageColour)}), what, "the armour boss's stage");
    if (s.w) {
        EXPECT_GE(BattlePlayerPixels(s, kWholeShot), 256) << what << ": the player's figure";
        // Asks for 512 pixels, two 16x16 squares' worth, in the single colour that all the boss's
        // parts share, so it can't tell which limbs are showing.
        EXPECT_GE(PixelsOf(s, kWholeShot, {Shown(kBosGaColour)}), 2 * 16 * 16) << what << ": the boss's limbs";
    }
}
