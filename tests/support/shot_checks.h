#pragma once
// What a person sees in a written shot (field_run.h's Shot): ink of one
// colour in a box, the lines and words that ink forms, how well it stands out
// from what lies around it, whether a framed box is whole, and a sprite's
// colours present. Shared by the whole-program runs that check their shots.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "field_run.h"

// A box of pixels, x0 and y0 inside, x1 and y1 just past it.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int w() const { return x1 - x0; }
    int h() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};
std::string Describe(const PixelBox& b);
// Every pixel of any shot.
constexpr PixelBox kWholeShot{0, 0, 1 << 30, 1 << 30};

// Which pixels count as ink (XRGB).
using InkTest = std::function<bool(uint32_t rgb)>;
// Within `steps` of a colour on each channel (the shot widens 5-bit colours).
InkTest ColourNear(uint32_t rgb, int steps = 8);

PixelBox WholeShot(const Shot& s);
// The box clipped to the shot.
PixelBox Clip(const Shot& s, PixelBox b);
long InkIn(const Shot& s, PixelBox b, const InkTest& ink);
// The smallest box holding every ink pixel within `b` (empty when none).
PixelBox InkBounds(const Shot& s, PixelBox b, const InkTest& ink);

// The lines of text within `b`: bands of rows holding ink, split at runs of
// at least `gap` rows without it.
std::vector<PixelBox> InkLines(const Shot& s, PixelBox b, const InkTest& ink, int gap = 2);
// The words of one line: runs of columns holding ink, split at runs of at
// least `space` columns without it.
std::vector<PixelBox> InkWords(const Shot& s, PixelBox line, const InkTest& ink, int space = 4);

// How a laid-out text line reads: its words, and its letters that are not
// spaces.
struct TextLine {
    std::string text;
    int Words() const;
    int Glyphs() const;
};
// The lines of one page of a message whose lines are split at `breakByte`,
// `perPage` lines a page: page `page` (from 0).
std::vector<TextLine> PageLines(const std::string& text, int page, int perPage = 3, char breakByte = '\x1f');
int PageCount(const std::string& text, int perPage = 3, char breakByte = '\x1f');

// Why the ink in `b` does not show the lines as laid out, or "" when it
// does: as many ink lines as text lines, in each as many words as the line
// has (a glyph left blank splits a word or drops one), and at least
// `perGlyph` ink pixels a glyph.
std::string LinesInked(const Shot& s, PixelBox b, const InkTest& ink, const std::vector<TextLine>& lines,
                       int perGlyph = 4, int space = 4);

// Of the ink pixels' sides that touch a pixel which is not ink, the share
// whose brightness (0-255) differs by less than `least`: where words melt
// into what lies behind them. -1 without ink.
double LowContrastShare(const Shot& s, PixelBox b, const InkTest& ink, int least = 80);
// Readable words: at most this share of their edges melts (the notices'
// white on grey: none).
constexpr double kMeltedShare = 0.05;

// The codes among `codes` of the test cartridge's message font
// (typeface_font.h) that the shot shows nowhere in colour `face`, as text;
// "" when it shows each.
std::string GlyphsMissing(const Shot& s, const std::vector<uint32_t>& codes, uint32_t face);
// The new-game wizard's help lines' colour.
constexpr uint32_t kWizardHelpGrey = 0x9C9494;

// Why `box` is cut by the edge of `picture` (the edges it runs to), or ""
// when it lies inside with a pixel to spare on every side.
std::string CutByEdge(const PixelBox& box, const PixelBox& picture);

// Brighter than `level` (0-255, red, green and blue weighed as the eye does).
InkTest BrighterThan(int level);

// A BGR555 colour as a shot shows it (each 5-bit channel widened to 8).
uint32_t Shown(uint16_t bgr555);

// Pixels within `b` of the test cartridge's art: a generated field room's
// plain tiles, a battle stage's flagstones, the player's battle figure (its
// green and red).
long RoomArtPixels(const Shot& s, PixelBox b);
long StagePixels(const Shot& s, PixelBox b);
long BattlePlayerPixels(const Shot& s, PixelBox b);
// The map-card selection's panel (door_cart.h).
long MapSelectPanelPixels(const Shot& s, PixelBox b);
// A hall's stones, rail, stairs and moss (hall_cart.h).
long HallArtPixels(const Shot& s, PixelBox b);

// The door and key cards' plates and outlines, and the map cards' backs
// (door_cart.h); the world tower's floor boxes (world_cart.h).
long DoorCardPixels(const Shot& s, PixelBox b);
long MapCardBackPixels(const Shot& s, PixelBox b);
long WorldBoxPixels(const Shot& s, PixelBox b);
// World select's cards, their flip frames and the worlds' pictures (story_cart.h).
long WorldselectArtPixels(const Shot& s, PixelBox b);
// A shot of an event over the story cartridge's plain picture (story_cart.h),
// whose tiles are 8 x 8 pixels of one colour each, seen on the tile grid that
// fits it best: the colours of its one-colour cells (many where the picture
// shows) and the box of the cells of more than one colour, i.e. of what is
// drawn over the picture (empty when nothing is).
struct TiledPictureView {
    int colours = 0;
    PixelBox over;
};
TiledPictureView ViewTiledPicture(const Shot& s);
// Pixels within `b` of any of `palettes` of the field menu screens' art
// (menus2_cart.h).
struct Menus2Palette;
long Menus2ArtPixels(const Shot& s, PixelBox b, const std::vector<Menus2Palette>& palettes);
// One of those screens: its palettes cover at least a third of the shot (half
// the game's picture in a 320 x 180 window).
void ExpectMenus2ScreenShows(const Shot& s, const std::vector<Menus2Palette>& palettes, const std::string& what);

// Why the journal's text within `b` (pipwick_cart.h) does not show `lines`,
// or "" when it does (LinesInked).
std::string JournalLinesInked(const Shot& s, PixelBox b, const std::vector<TextLine>& lines);
// A closed door standing in its wall, and the field's shadow under the player
// (or under whatever casts one), within `b`.
long DoorPixels(const Shot& s, PixelBox b);
long FieldShadowPixels(const Shot& s, PixelBox b);

// Stair landings of the test cartridge's halls (hall_cart.h) within `b`:
// squares of 16 pixels whose rim is of one colour and whose middle 12 x 12 of
// another (also while a fade dims them).
int HallStairLandings(const Shot& s, PixelBox b = kWholeShot);

// The shot shows the test cartridge's generated field room, a hall or a
// battle: its art covers at least half the shot (the battle's stage with the
// player's figure, 256 pixels or more, on it). Failures name `what`.
void ExpectRoomShows(const Shot& s, const std::string& what);
void ExpectHallShows(const Shot& s, const std::string& what);
// The map-card selection's panel covers at least half the shot.
void ExpectMapSelectPanelShows(const Shot& s, const std::string& what);
void ExpectBattleShows(const Shot& s, const std::string& what);
// The armour boss's battle (bos_ga_cart.h): its own stage over half the shot,
// the player's figure and two or more of the boss's limbs (16 px squares).
void ExpectArmourBossBattleShows(const Shot& s, const std::string& what);

// Pixels within `b` whose colour is one of `colours`.
long PixelsOf(const Shot& s, PixelBox b, const std::vector<uint32_t>& colours);
// The colours found within `b` and nowhere else in the shot: a sprite's own.
std::vector<uint32_t> ColoursOnlyIn(const Shot& s, PixelBox b, int least = 4);

// A box of the game's 240 x 160 picture in a shot that shows it centred at 1:1.
PixelBox PictureBox(const Shot& s, PixelBox game);
// Pixels within the picture's box `game` that differ between two shots: a
// sprite that moves on to another frame while the scene stands still.
long PictureChanges(const Shot& a, const Shot& b, PixelBox game);

// The first square of `side` pixels within `b` whose every pixel is `colour`
// (a sprite drawn from tiles of one colour); empty when there is none.
PixelBox SolidSquareOf(const Shot& s, PixelBox b, uint32_t colour, int side);
