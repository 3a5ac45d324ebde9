// Drawing of the options overlay in software into 32-bit XRGB buffers: the
// pages, the wizard, the fades, the notice line, the skip prompt and the
// title hint, in the game's own Latin font read from the cartridge.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/dev_switches.h"
#include "gba/bios.h"
#include "gba/memory.h"
#include "port/config.h"
#include "port/font.h"
#include "port/game.h"
#include "port/port.h"
#include "port/ppu.h"
#include "port/reledge.h"
#include "ui/ui.h"
#include "ui/ui_internal.h"

namespace ui {

// Paints into a caller's buffer that Target makes current, with clipping in the low-level pixel
// helpers so that the layouts above them may run past the edges. PortUiDraw reads gUi's open,
// fade, closing and ret to choose between the game picture, the fades and the menu, and steps
// those counters itself, so one call is one animation step. Text goes from UTF-8 to font codes to
// cartridge tiles, and the same advance widths serve both measuring and drawing, which keeps
// right-aligned values and wrapped lines in place. The notice, unsaved and skip-layer entry points
// set their own target and report the area they covered.
enum : uint32_t {
    COLOR_FACE = 0xFF080808,
    COLOR_SHADOW = 0xFFD8D8D8,
    COLOR_ACCENT = 0xFF9C1000,
    COLOR_GREY = 0xFF9C9494,
    COLOR_BAR = 0xFFB5ADAD,
    COLOR_BAR_EDGE = 0xFFB5B5B5,
    COLOR_SQUARE = 0xFFFF1000,
    COLOR_WHITE = 0xFFFFFFFF,
    COLOR_BLACK = 0xFF000000,
};

// Like the other text tables here, indexed by the value of Language(), so a new language needs an
// entry in each table at the same position.
static constexpr const char* sTitle[LANGUAGE_COUNT] = {"Options", "Options",  "Optionen",
                                                       "Opzioni", "Opciones", "オプション"};
static constexpr const char* sRemakeTitle = "Re:Ledger of Echoes";
static constexpr const char* sNgTitle[LANGUAGE_COUNT] = {"New game",      "Nouvelle partie", "Neues Spiel",
                                                         "Nuova partita", "Nueva partida",   "ニューゲーム"};
// clang-format off
static constexpr const char* sHelp[LANGUAGE_COUNT] = {
    "↑↓ Select   ←→ Change   B Back",
    "↑↓ Choisir   ←→ Modifier   B Retour",
    "↑↓ Wählen   ←→ Ändern   B Zurück",
    "↑↓ Scegli   ←→ Cambia   B Indietro",
    "↑↓ Elegir   ←→ Cambiar   B Volver",
    "↑↓ 選択   ←→ 変更   B 戻る",
};
// clang-format on
// The window's own way out, on the title's row: the help line's row holds the
// list's down mark.
static constexpr const char* sQuitHint[LANGUAGE_COUNT] = {"Alt+F4 Quit", "Alt+F4 Quitter", "Alt+F4 Beenden",
                                                          "Alt+F4 Esci", "Alt+F4 Salir",   "Alt+F4 終了"};
// Takes the place of the help line on the main page while the cursor is on the zoom, the view is
// automatic and PortConfigZoomHeavy accepts the chosen zoom.
static constexpr const char* sZoomHeavy[LANGUAGE_COUNT] = {
    "Demanding: needs a fast PC for 60 fps",        "Exigeant : un PC rapide pour 60 i/s",
    "Anspruchsvoll: schneller PC für 60 fps",       "Impegnativo: serve un PC veloce per 60 fps",
    "Exigente: requiere un PC potente para 60 fps", "高負荷：60fpsには高性能なPCが必要",
};
// The first index is the wizard step after DrawWizard has clamped it to 0..2: version, difficulty,
// then the last options.
static constexpr const char* sWizAsk[3][LANGUAGE_COUNT] = {
    {"Which version do you want to play?", "Quelle version veux-tu jouer ?", "Welche Version möchtest du spielen?",
     "Quale versione vuoi giocare?", "¿Qué versión quieres jugar?", "どのバージョンで遊びますか？"},
    {"Difficulty", "Difficulté", "Schwierigkeit", "Difficoltà", "Dificultad", "難易度"},
    {"Before you start", "Avant de commencer", "Bevor es losgeht", "Prima di iniziare", "Antes de empezar",
     "はじめる前に"},
};
static constexpr const char* sNgDescOriginal[LANGUAGE_COUNT] = {
    "The original Game Boy Advance version, exactly as on the cartridge.",
    "La version Game Boy Advance originale, exactement comme sur la cartouche.",
    "Die originale Game-Boy-Advance-Version, genau wie auf dem Modul.",
    "La versione originale per Game Boy Advance, esattamente come sulla cartuccia.",
    "La versión original de Game Boy Advance, exactamente como en el cartucho.",
    "ゲームボーイアドバンス版そのままのオリジナル。",
};
static constexpr const char* sNgDescReledge[LANGUAGE_COUNT] = {
    "With improvements from Re:Ledger of Echoes: difficulty levels and faster dialogue.",
    "Avec les améliorations de Re:Ledger of Echoes : niveaux de difficulté et dialogues rapides.",
    "Mit Verbesserungen aus Re:Ledger of Echoes: Schwierigkeitsgrade und schnellere Dialoge.",
    "Con i miglioramenti di Re:Ledger of Echoes: livelli di difficoltà e dialoghi più rapidi.",
    "Con mejoras de Re:Ledger of Echoes: niveles de dificultad y diálogos más rápidos.",
    "Re:Ledger of Echoes の改良入り：難易度の選択と会話の高速化。",
};
// The first index is the difficulty value, with the original at 0, the easier at 1 and the harder
// at 2. The wizard lists them in another order and goes through kDifficultyRows to get here.
static constexpr const char* sNgDescDifficulty[3][LANGUAGE_COUNT] = {
    {"As the original: the cartridge's damage.", "Comme l'original : les dégâts de la cartouche.",
     "Wie das Original: der Schaden des Moduls.", "Come l'originale: i danni della cartuccia.",
     "Como el original: el daño del cartucho.", "オリジナルと同じダメージ。"},
    {"Keldan takes half damage and deals a quarter more.",
     "Keldan subit moitié moins de dégâts et en inflige un quart de plus.",
     "Keldan erleidet halben Schaden und teilt ein Viertel mehr aus.",
     "Keldan subisce metà danni e ne infligge un quarto in più.",
     "Keldan recibe la mitad de daño y causa un cuarto más.", "Keldanの被ダメージ半分、与ダメージ1.25倍。"},
    {"Keldan takes half again as much damage and deals less.",
     "Keldan subit moitié plus de dégâts et en inflige moins.",
     "Keldan erleidet anderthalbfachen Schaden und teilt weniger aus.",
     "Keldan subisce una volta e mezza i danni e ne infligge meno.", "Keldan recibe un 50 % más de daño y causa menos.",
     "Keldanの被ダメージ1.5倍、与ダメージ減少。"},
};
static constexpr const char* sNgDescHd[LANGUAGE_COUNT] = {
    "Dialogue drawn with a crisp font at the window's resolution.",
    "Dialogues tracés avec une police nette à la résolution de la fenêtre.",
    "Dialoge in einer scharfen Schrift in Fensterauflösung.",
    "Dialoghi disegnati con un carattere nitido alla risoluzione della finestra.",
    "Diálogos con una fuente nítida a la resolución de la ventana.",
    "会話をウィンドウ解像度のくっきりしたフォントで表示。",
};
static constexpr const char* sNgDescQol[LANGUAGE_COUNT] = {
    "One button for the dodge roll and for stocking cards (L+R); hold it to return stocked cards.",
    "Un bouton pour la roulade et pour la réserve (L+R) ; maintenu, il rend les cartes en réserve.",
    "Eine Taste für die Ausweichrolle und den Vorrat (L+R); gehalten nimmt sie Vorratskarten zurück.",
    "Un tasto per la capriola e per l'accumulo (L+R); tenuto premuto riprende le carte accumulate.",
    "Un botón para rodar y para acumular cartas (L+R); mantenido devuelve las cartas acumuladas.",
    "回避とストック (L+R) をワンボタンで。長押しでストックを手札に戻す。",
};
static constexpr const char* sWizConfirm[LANGUAGE_COUNT] = {"Confirm",  "Confirmer", "Bestätigen",
                                                            "Conferma", "Confirmar", "決定"};
// clang-format off
static constexpr const char* sNgDescStart[LANGUAGE_COUNT] = {
    "Everything here can be changed later with START + SELECT.",
    "Tout peut être changé plus tard avec START + SELECT.",
    "Alles lässt sich später mit START + SELECT ändern.",
    "Tutto si può cambiare in seguito con START + SELECT.",
    "Todo se puede cambiar después con START + SELECT.",
    "あとから START + SELECT で変更できます。",
};
// clang-format on
static constexpr const char* sWizHelpFirst[LANGUAGE_COUNT] = {
    "↑↓ Select   A OK", "↑↓ Choisir   A OK",     "↑↓ Wählen   A OK",
    "↑↓ Scegli   A OK", "↑↓ Elegir   A Aceptar", "↑↓ 選択   A 決定",
};
// One help line a step: sWizHelpFirst has no way back because step 0 is the first, and
// sWizHelpLast adds the left and right keys because only step 2 has rows with values.
static constexpr const char* sWizHelp[LANGUAGE_COUNT] = {
    "↑↓ Select   A OK   B Back",     "↑↓ Choisir   A OK   B Retour",    "↑↓ Wählen   A OK   B Zurück",
    "↑↓ Scegli   A OK   B Indietro", "↑↓ Elegir   A Aceptar   B Atrás", "↑↓ 選択   A 決定   B 戻る",
};
static constexpr const char* sWizHelpLast[LANGUAGE_COUNT] = {
    "↑↓ Select  ←→ Change  A Start  B Back",   "↑↓ Choisir  ←→ Modifier  A Jouer  B Retour",
    "↑↓ Wählen  ←→ Ändern  A Start  B Zurück", "↑↓ Scegli  ←→ Cambia  A Gioca  B Indietro",
    "↑↓ Elegir  ←→ Cambiar  A Jugar  B Atrás", "↑↓ 選択  ←→ 変更  A 開始  B 戻る",
};
// clang-format off
static constexpr const char* sSkipText[LANGUAGE_COUNT] = {
    "Press again to skip the intro",      "Appuyez encore pour passer l'intro",
    "Erneut drücken: Intro überspringen", "Premi di nuovo per saltare l'intro",
    "Pulsa otra vez para saltar la intro", "もう一度押すとイントロをスキップ",
};
// clang-format on
static constexpr const char* sTitleHint[LANGUAGE_COUNT] = {"SELECT  Options", "SELECT  Options",  "SELECT  Optionen",
                                                           "SELECT  Opzioni", "SELECT  Opciones", "SELECT  オプション"};

// ---- target ----

static uint32_t* sFb;
// Both are 0 while the target is null, which is what keeps the helpers from touching sFb then.
static int sFbW, sFbH;
// Filled by PortUiSetFps and shown by PortUiDrawNotice when no timed notice is running.
static char sFpsText[48];
// The first says that the prompt is wanted, the second that PortUiDraw must leave it out because
// PortUiDrawSkipLayer paints it into a buffer of its own.
static int sSkipPrompt, sSkipOwnLayer;
static uint32_t sMenuArt[240 * 160];
// Set at the start of DecodeMenuArt even if the decoding then gives up, so DrawPage does not try
// again on each frame.
static bool sMenuArtReady;
static int sFadeShot;

// Keeps the pointer without owning it, so each public drawing call binds its buffer afresh. Rows
// are packed: the width is also the stride. A null frame gets size 0 by 0, which makes Put, Fill,
// Tint and ScaleFrame do nothing.
void Target(uint32_t* frame, int width, int height) {
    sFb = frame;
    sFbW = frame ? width : 0;
    sFbH = frame ? height : 0;
}

static void Put(int x, int y, uint32_t c) {
    if (x >= 0 && x < sFbW && y >= 0 && y < sFbH) sFb[size_t(y) * sFbW + x] = c;
}

// Inclusive rectangle, clipped.
static void Fill(int x0, int y0, int x1, int y1, uint32_t c) {
    // Clipping may leave x1 below x0 or y1 below y0, and then the loops do not run. Callers rely
    // on this and pass rectangles that are empty or wholly outside.
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 >= sFbW) x1 = sFbW - 1;
    if (y1 >= sFbH) y1 = sFbH - 1;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) sFb[size_t(y) * sFbW + x] = c;
}

// Each channel c becomes (mul * c + add) >> 8 over an inclusive rectangle.
static void Tint(int x0, int y0, int x1, int y1, uint32_t mul, uint32_t add) {
    // The factors are not checked: 255 * mul + add must stay below 65536 or a channel spills into
    // its neighbour. Callers here keep it at 65280, so white stays white. With 32 and 57120, 255
    // gives 65280 >> 8 = 255 and 0 gives 223, a strong wash towards white.
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 >= sFbW) x1 = sFbW - 1;
    if (y1 >= sFbH) y1 = sFbH - 1;
    for (int y = y0; y <= y1; y++) {
        uint32_t* row = sFb + size_t(y) * sFbW;
        for (int x = x0; x <= x1; x++) {
            uint32_t p = row[x];
            uint32_t r = ((p >> 16 & 0xFF) * mul + add) >> 8;
            uint32_t g = ((p >> 8 & 0xFF) * mul + add) >> 8;
            uint32_t b = ((p & 0xFF) * mul + add) >> 8;
            row[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
}

// Red and blue share one multiplication because each has eight free bits above it. This holds for
// m up to 256, where 0xFF becomes 0xFF00 and shifts back to 0xFF; a larger m would carry blue into
// the bits above it. The top byte always comes out as 0xFF.
static inline uint32_t ScalePixel(uint32_t p, uint32_t m) {
    uint32_t rb = ((p & 0x00FF00FFu) * m >> 8) & 0x00FF00FFu;
    uint32_t g = ((p & 0x0000FF00u) * m >> 8) & 0x0000FF00u;
    return 0xFF000000u | rb | g;
}

// The whole buffer scaled by f/256, four pixels a step so that the compiler
// makes one vector operation of them.
static void ScaleFrame(int f) {
    // A negative factor counts as 0, black; 256 leaves the colours as they are. There is no upper
    // clamp, so callers must not pass more than 256.
    uint32_t m = uint32_t(f < 0 ? 0 : f);
    size_t n = size_t(sFbW) * sFbH, i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t* p = sFb + i;
        p[0] = ScalePixel(p[0], m);
        p[1] = ScalePixel(p[1], m);
        p[2] = ScalePixel(p[2], m);
        p[3] = ScalePixel(p[3], m);
    }
    for (; i < n; i++) sFb[i] = ScalePixel(sFb[i], m);
}

// ---- text ----

static uint32_t NextCodePoint(const char*& s) {
    // Reads one UTF-8 sequence of one to three bytes and moves s past it. Arrow bytes E2 86 90
    // give 2 << 12 | 6 << 6 | 0x10 = 0x2190.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(s);
    uint32_t b0 = p[0];
    // A lead byte right before the terminator is returned as it is. Taking two bytes there would
    // step over the zero and the callers' loops would run on past the string.
    if (b0 < 0xC0 || p[1] == 0) {
        s += 1;
        return b0;
    }
    // The same guard for a three-byte sequence cut after its second byte: it is read as two bytes,
    // so s stops on the terminator.
    if (b0 < 0xE0 || p[2] == 0) {
        s += 2;
        return (b0 & 0x1F) << 6 | (p[1] & 0x3F);
    }
    s += 3;
    return (b0 & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3F);
}

// Maps a code point to an index into the cartridge font. The arrows and the circle sit at codes 10
// to 14, other values below 256 are used unchanged, and the rest show as a question mark.
static int GlyphCode(uint32_t cp) {
    switch (cp) {
        case 0x2190: return 12;
        case 0x2191: return 10;
        case 0x2192: return 13;
        case 0x2193: return 11;
        case 0x25CB: return 14;
        default: return cp < 256 ? int(cp) : '?';
    }
}

// Without the game's width table the advance is 0. TextWidth is then 0 as well, so layouts still
// compute but letters land on top of each other.
static int Advance(int code) {
    const GlyphWidthTable* (*widths)() = gPortGameCalls ? gPortGameCalls->latinGlyphWidths : nullptr;
    const GlyphWidthTable* t = widths ? widths() : nullptr;
    return t ? t->widths[code & 0xFF] : 0;
}

int TextWidth(const char* text) {
    int w = 0;
    while (text && *text) w += Advance(GlyphCode(NextCodePoint(text)));
    return w;
}

// The glyph's 128 tile bytes, or null when the font has none for the code.
static const uint8_t* GlyphTiles(int code) {
    static bool sLogged;
    // The font has a table of 32-bit pointers, one for each code, each leading to an 8-byte frame
    // record. A zero pointer or a record whose first 16-bit field is zero means that there is
    // nothing to draw.
    uint32_t frame = RomRead32(ROM_MSG_LATIN_FONT_FRAMES + 4u * uint32_t(code));
    if (frame == 0) return nullptr;
    if (!IsRomAddress(frame, 8)) {
        // Logged once only, as glyphs are looked up again for each letter on each frame.
        if (!sLogged) PortLog("options: glyph %d has a bad frame pointer 0x%08X", code, frame);
        sLogged = true;
        return nullptr;
    }
    const uint8_t* rec = GBA_PTR(const uint8_t, frame);
    if ((rec[0] | rec[1]) == 0) return nullptr;
    // The last halfword of the record holds the tile number in its low ten bits. Tiles are 32
    // bytes, so number 5 starts 160 bytes into the font, and four tiles in a row make the 128
    // bytes that are checked and returned.
    uint32_t tile = (rec[6] | uint32_t(rec[7]) << 8) & 0x3FF;
    uint32_t src = ROM_MSG_LATIN_FONT_TILES + 32 * tile;
    return IsRomAddress(src, 128) ? GBA_PTR(const uint8_t, src) : nullptr;
}

void DrawGlyph(int code, int x, int y, uint32_t face, uint32_t shadow) {
    if (code == 0 || code == ' ') return;
    const uint8_t* tiles = GlyphTiles(code);
    if (!tiles) return;
    // Cell rows 3-12 of the 16x16 cell of four 8x8 tiles.
    for (int cy = 3; cy <= 12; cy++) {
        for (int cx = 0; cx < 16; cx++) {
            // Tiles 0 and 1 are the upper half of the cell, 2 and 3 the lower. A row is four bytes
            // with two pixels each, the left one in the low nibble. For cx 9 and cy 10 this gives
            // tile 3, byte 3 * 32 + 2 * 4 + 0 = 104, high nibble.
            int tile = (cy / 8) * 2 + cx / 8;
            uint8_t byte = tiles[tile * 32 + (cy % 8) * 4 + (cx % 8) / 2];
            int v = (cx & 1) ? byte >> 4 : byte & 0xF;
            // Value 0 is transparent, 1 is the letter itself and the rest its shadow. Taking 3 off
            // puts the first row read at y, so text is ten pixels high from the y the caller
            // gives.
            if (v) Put(x + cx, y + cy - 3, v == 1 ? face : shadow);
        }
    }
}

// Returns the x after the last letter, which callers use to place what follows. Each letter moves
// x by the same advance that TextWidth adds, also where the glyph has no tiles.
int DrawText(const char* text, int x, int y, uint32_t face, uint32_t shadow) {
    while (text && *text) {
        int code = GlyphCode(NextCodePoint(text));
        DrawGlyph(code, x, y, face, shadow);
        x += Advance(code);
    }
    return x;
}

// ---- bars and buttons ----

void MenuBar(int x, int top, int w, bool selected) {
    // The selected bar is a dark block with a red square and a dark two-row underline, each with a
    // light edge; the other is one grey L shape. Both keep the underline on rows top + 8 and top +
    // 9, so moving the cursor shifts nothing.
    if (selected) {
        Fill(x, top, x + 10, top + 9, COLOR_FACE);
        Fill(x + 11, top, x + 11, top + 9, COLOR_BAR_EDGE);
        Fill(x + 3, top + 3, x + 7, top + 7, COLOR_SQUARE);
        Fill(x + 3, top + 3, x + 7, top + 3, COLOR_ACCENT);
        Fill(x + 3, top + 3, x + 3, top + 7, COLOR_ACCENT);
        if (w >= 1) {
            Fill(x, top + 8, x + w - 1, top + 9, COLOR_FACE);
            Fill(x + 1, top + 10, x + w, top + 10, COLOR_BAR_EDGE);
        }
    } else {
        Fill(x, top, x + 9, top + 9, COLOR_BAR);
        if (w >= 1) Fill(x, top + 8, x + w - 1, top + 9, COLOR_BAR);
    }
}

// The washed box reaches from x - 3 to x + w + 2 and from y - 2 to y + 11: 14 rows, and the text
// width plus 26 columns, plus the key's advance and 4 if there is a key. PortUiDrawNotice and
// PortUiDrawSkipLayer repeat these sums for the areas they report, so change them together.
void MenuButton(int x, int y, const char* text, int key) {
    int keyWidth = key ? Advance(key) + 4 : 0;
    int w = TextWidth(text) + keyWidth + 20;
    Tint(x - 3 < 0 ? 0 : x - 3, y - 2 < 0 ? 0 : y - 2, x + w + 2, y + 11, 32, 57120);
    MenuBar(x, y, w, true);
    if (key) DrawGlyph(key, x + 15, y - 2, COLOR_ACCENT, COLOR_SHADOW);
    DrawText(text, x + keyWidth + 16, y - 2, COLOR_FACE, COLOR_SHADOW);
}

// ---- menu art ----

// Decompression outputs with a window of slack in front, so a corrupt
// stream's back-references stay inside our own buffer.
static uint8_t sArtTilesBuf[4096 + 32768];
// The 4096 bytes in front match the farthest that a GBA LZ77 reference can reach, since its
// distance field has 12 bits and counts from 1.
static uint8_t sArtMapBuf[4096 + 2048];

// 1 when the stream at addr is in the cartridge and its size fits `room`.
static bool Lz77Fits(uint32_t addr, uint32_t room, const char* what) {
    if (!IsRomAddress(addr, 4)) {
        PortLog("options: %s: outside the cartridge", what);
        return false;
    }
    // The header word has the type in its low byte, 0x10 for LZ77, and the unpacked size in the
    // upper 24 bits. 0x00800010 means 32768 bytes, which just fits the tile buffer. The size must
    // be checked before unpacking because LZ77UnCompWram is given no limit.
    uint32_t size = RomRead32(addr) >> 8;
    if ((RomRead32(addr) & 0xF0) != 0x10 || size > room) {
        PortLog("options: %s: not an LZ77 stream of at most %u bytes", what, room);
        return false;
    }
    return true;
}

// Turns a GBA colour, red in the low five bits, into XRGB. Repeating the top bits at the bottom
// spreads 0..31 over the full 0..255: 31 becomes 255 and 16 becomes 132, where a plain shift would
// stop at 248.
static uint32_t Widen(uint16_t c) {
    uint32_t r = c & 31, g = c >> 5 & 31, b = c >> 10 & 31;
    r = r << 3 | r >> 2;
    g = g << 3 | g >> 2;
    b = b << 3 | b >> 2;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// Does not decode anything itself: the pixels are zero until DecodeMenuArt has run. The array is
// 240 by 160 and stays owned here.
const uint32_t* MenuArt() { return sMenuArt; }

void DecodeMenuArt() {
    sMenuArtReady = true;
    // White first, so that each early return below and each transparent pixel leaves plain paper
    // behind the rows.
    for (uint32_t& p : sMenuArt) p = COLOR_WHITE;
    const PortMenuArtSource* source = gPortGameCalls ? gPortGameCalls->menuArt : nullptr;
    if (!source) return;
    uint32_t tilesAt = source->tiles, mapAt = source->map, paletteAt = source->palette;
    uint8_t* tiles = sArtTilesBuf + 4096;
    uint8_t* map = sArtMapBuf + 4096;
    if (!Lz77Fits(tilesAt, 32768, "menu art tiles") || !Lz77Fits(mapAt, 2048, "menu art map")) return;
    // Cleared on each call, so a stream shorter than its buffer leaves blank tiles and map entries
    // and not those of an earlier decode.
    memset(tiles, 0, 32768);
    memset(map, 0, 2048);
    LZ77UnCompWram(GBA_PTR(const void, tilesAt), tiles);
    LZ77UnCompWram(GBA_PTR(const void, mapAt), map);
    bool paletteOk = IsRomAddress(paletteAt, 512);
    for (int y = 0; y < 160; y++) {
        for (int x = 0; x < 240; x++) {
            // The map is 32 entries wide although only 30 show, hence the stride of 32. An entry
            // has the tile number in bits 0 to 9, the horizontal flip in bit 10 and the vertical
            // flip in bit 11.
            int i = (y / 8) * 32 + x / 8;
            uint16_t e = uint16_t(map[2 * i] | map[2 * i + 1] << 8);
            uint32_t tile = e & 0x3FF;
            int tx = x % 8, ty = y % 8;
            if (e & 0x400) tx = 7 - tx;
            if (e & 0x800) ty = 7 - ty;
            // Tiles take 64 bytes, one palette index a pixel. Ten bits of tile number can reach
            // almost 64 KiB, twice the buffer, so the offset has to be tested before the read.
            uint32_t at = tile * 64 + uint32_t(ty * 8 + tx);
            // Tiles beyond the 32 KiB buffer read as empty.
            uint8_t v = at < 32768 ? tiles[at] : 0;
            if (v == 0 || !paletteOk) continue;
            sMenuArt[y * 240 + x] = Widen(uint16_t(RomRead32(paletteAt + 2u * v) & 0xFFFF));
        }
    }
}

// ---- pages ----

// The value as a row shows it: cut at " (" except for the zoom.
static void RowValue(int item, char* out, int size) {
    ValueText(item, out, size);
    if (item == ITEM_ZOOM) return;
    if (char* cut = strstr(out, " (")) *cut = 0;
}

// The difficulty row exists only while the new game is set to the improved version. DrawPage
// passes over a skipped row without moving y, so the rows below it close up.
static bool RowSkipped(int item) { return ItemHidden(item) || (item == ITEM_NG_DIFFICULTY && !gUi.ngReledge); }

static void DrawPage(int lang, int width, int height) {
    if (!sMenuArtReady) DecodeMenuArt();
    int first = PageFirst(gUi.page), end = PageEnd(gUi.page);
    char value[64];
    // The widest label and value of the whole page, not just of the visible rows, so the columns
    // stay put while the list scrolls.
    int L = 0, V = 0;
    for (int id = first; id < end; id++) {
        int lw = TextWidth(Label(id, lang));
        RowValue(id, value, sizeof value);
        int vw = TextWidth(value);
        if (lw > L) L = lw;
        if (vw > V) V = vw;
    }
    int P = L + V + 40 < width - 16 ? L + V + 40 : width - 16;
    // Rows are 16 pixels high, and 28 are kept for the title and help lines: a height of 160 gives
    // 132 / 16 = 8 rows. At least one is kept for very low windows, and the scroll sum below needs
    // that too.
    int R = (height - 28) / 16;
    if (end - first < R) R = end - first;
    if (R < 1) R = 1;
    // Drawing also maintains gUi.scroll: it is put back into this page's range after a page
    // change, then moved just enough to show the cursor. With 8 rows, scroll 0 and the cursor 9
    // rows down, it becomes 2 and the cursor sits on the last row.
    if (gUi.scroll < first || gUi.scroll >= end) gUi.scroll = first;
    if (gUi.cursor < gUi.scroll) gUi.scroll = gUi.cursor;
    if (gUi.cursor >= gUi.scroll + R) gUi.scroll = gUi.cursor - R + 1;

    Fill(0, 0, width - 1, height - 1, COLOR_WHITE);
    // Shows only columns 114 to 239 of the art, 126 of them, scaled by nearest pixel to the full
    // height and set against the right edge. On a narrow window artLeft is negative and Put drops
    // what falls outside.
    int A = height * 126 / 160, artLeft = width - A;
    for (int y = 0; y < height; y++) {
        const uint32_t* src = sMenuArt + (y * 160 / height) * 240;
        for (int k = 0; k < A; k++) {
            int col = 114 + k * 160 / height;
            Put(artLeft + k, y, src[col < 240 ? col : 239]);
        }
    }
    // The art is washed out only as far down as the rows reach, so that text over it stays
    // readable and the part below keeps its colours.
    int washBottom = (16 * R + 14 < height ? 16 * R + 14 : height) - 1;
    int left = artLeft > 0 ? artLeft : 0;
    Tint(left, 0, P - 15, washBottom, 26, 58650);
    // Fades the wash out over the last columns: m stays at 26 up to x = P + 11, then grows by 16 a
    // column to 240 at P + 25. The added part is 65280 - 255 * m, so white stays white at each
    // step and no seam shows beside the paper.
    for (int x = P - 14 > left ? P - 14 : left; x <= P + 25; x++) {
        int m = 16 * (x - P - 10);
        if (m < 26) m = 26;
        Tint(x, 0, x, washBottom, uint32_t(m), uint32_t(65280 - 255 * m));
    }

    const char* title = gUi.page == PAGE_MAIN ? sTitle[lang] : gUi.page == PAGE_REMAKE ? sRemakeTitle : sNgTitle[lang];
    const int titleEnd = DrawText(title, 10, 2, COLOR_FACE, COLOR_SHADOW);
    const bool upMark = gUi.scroll > first;
    if (upMark) DrawText("↑", P + 2, 2, COLOR_FACE, COLOR_SHADOW);
    // The hint ends a blank before the up mark's place; past a long title it
    // may take that place when the mark is not drawn, and it never meets the title.
    const int afterTitle = titleEnd + 2 * Advance(' ');
    int quitX = P + 2 - Advance(' ') - TextWidth(sQuitHint[lang]);
    if (quitX < afterTitle && !upMark) quitX = afterTitle;
    // With the up mark drawn and a long title there is no room left, and the hint is left out.
    if (quitX >= afterTitle) DrawText(sQuitHint[lang], quitX, 2, COLOR_GREY, COLOR_WHITE);

    int y = 14;
    for (int id = gUi.scroll; id < gUi.scroll + R && id < end; id++) {
        if (RowSkipped(id)) continue;
        const char* label = Label(id, lang);
        if (id == ITEM_HEADER) {
            int labelEnd = DrawText(label, 10, y - 1, COLOR_ACCENT, COLOR_SHADOW);
            // The rule ends at P + 9, the last column of the bars below, and is dropped where the
            // label leaves too little space for it.
            if (labelEnd < P + 4) Fill(labelEnd + 6, y + 4, P + 9, y + 4, COLOR_BAR);
            y += 16;
            continue;
        }
        // The two zoom rows have an effect only in the automatic view. Elsewhere they are grey and
        // lose their arrows, but the cursor can still rest on them.
        bool enabled = !((id == ITEM_ZOOM || id == ITEM_INTEGER_ZOOM) && gPortConfig.viewMode != PORT_VIEW_AUTO);
        bool selected = id == gUi.cursor;
        uint32_t color = enabled ? COLOR_FACE : COLOR_GREY;
        MenuBar(10, y, P, selected);
        DrawText(label, 26, y - 2, color, COLOR_SHADOW);
        // These rows are actions and have no value to show.
        if (id != ITEM_BACK && id != ITEM_REMAKE_BACK && id != ITEM_NG_START) {
            RowValue(id, value, sizeof value);
            int vw = TextWidth(value), x0 = P + 6 - vw;
            if (selected && enabled) {
                // The selected value moves 8 pixels to the left to make room for the right arrow,
                // which starts at x0 + vw - 6 = P whatever the value's width.
                DrawText(value, x0 - 8, y - 2, color, COLOR_SHADOW);
                DrawText("←", x0 - 18, y - 2, COLOR_ACCENT, COLOR_SHADOW);
                DrawText("→", x0 + vw - 6, y - 2, COLOR_ACCENT, COLOR_SHADOW);
            } else {
                DrawText(value, x0, y - 2, color, COLOR_SHADOW);
            }
        }
        y += 16;
    }
    if (gUi.scroll + R < end) DrawText("↓", P + 2, 16 * R + 12, COLOR_FACE, COLOR_SHADOW);

    if (gUi.page == PAGE_MAIN && gUi.cursor == ITEM_ZOOM && gPortConfig.viewMode == PORT_VIEW_AUTO &&
        PortConfigZoomHeavy(gPortConfig.zoom))
        MenuButton(10, height - 15, sZoomHeavy[lang], '!');
    else
        DrawText(sHelp[lang], 10, height - 13, COLOR_GREY, COLOR_WHITE);
}

// ---- the wizard ----

enum { WRAP_LINES = 24, WRAP_LINE_BYTES = 200 };

// What DrawWizard gathers for a row before it draws. The three pointers refer to text held
// elsewhere; only the wrapped description is stored here.
struct WizRow {
    const char* label;
    const char* value;  // null: none
    const char* desc;
    char lines[WRAP_LINES][WRAP_LINE_BYTES];
    int lineCount;
};
// Static, so the contents outlast a call: DrawWizard must set each field again for the rows of the
// current step, the null value included.
static WizRow sWizRows[3];

// Breaks text at blanks into lines of at most maxWidth pixels (the first word
// always goes in) and 199 bytes.
static int WrapText(const char* text, int maxWidth, char (*lines)[WRAP_LINE_BYTES]) {
    int count = 0;
    const char* p = text;
    // Stops when the lines run out; the words left over are dropped. Each round takes at least one
    // word, or a piece of one, so the loop ends even when maxWidth is zero or negative.
    while (*p && count < WRAP_LINES) {
        while (*p == ' ') p++;
        if (!*p) break;
        char* line = lines[count++];
        int len = 0;
        line[0] = 0;
        while (*p) {
            const char* word = p;
            while (*p && *p != ' ') p++;
            int wordLen = int(p - word);
            int sep = len > 0 ? 1 : 0;
            // One byte of the line is kept for the terminator. A word that would not fit goes back
            // to be the first of the next line, unless the line is still empty.
            if (len + sep + wordLen > WRAP_LINE_BYTES - 1) {
                if (len > 0) {
                    p = word;
                    break;
                }
                wordLen = WRAP_LINE_BYTES - 1;  // one over-long word: cut it
                p = word + wordLen;
            }
            // The line is tried with the word added and measured as a whole, and is changed only
            // if it fits. Runs of blanks shrink to a single one this way.
            char candidate[WRAP_LINE_BYTES];
            memcpy(candidate, line, size_t(len));
            if (sep) candidate[len] = ' ';
            memcpy(candidate + len + sep, word, size_t(wordLen));
            candidate[len + sep + wordLen] = 0;
            if (len > 0 && TextWidth(candidate) > maxWidth) {
                p = word;
                break;
            }
            memcpy(line, candidate, size_t(len + sep + wordLen + 1));
            len += sep + wordLen;
            // Either the text has ended or an over-long word was cut; in the second case its rest
            // starts the next line.
            if (*p != ' ') break;
            while (*p == ' ') p++;
        }
    }
    return count;
}

static void DrawWizard(int lang, int width, int height) {
    int W = width < 274 ? width : 274;
    int I = W - 24;
    int X = (width - I) / 2;
    int step = gUi.wizStep < 0 ? 0 : gUi.wizStep > 2 ? 2 : gUi.wizStep;
    int rows = step == 0 ? 2 : 3;
    // Shows the easier setting first, the original second and the harder last. gUi.wizCursor is
    // compared with the row number, so it counts in this order and not in that of the difficulty
    // tables.
    static constexpr int kDifficultyRows[3] = {1, 0, 2};
    for (int r = 0; r < rows; r++) {
        WizRow& row = sWizRows[r];
        row.value = nullptr;
        if (step == 0) {
            row.label = sVersions[r][lang];
            row.desc = r == 0 ? sNgDescOriginal[lang] : sNgDescReledge[lang];
        } else if (step == 1) {
            row.label = sDifficulty[kDifficultyRows[r]][lang];
            row.desc = sNgDescDifficulty[kDifficultyRows[r]][lang];
        } else if (r == 0) {
            row.label = Label(35, lang);
            row.value = sOnOff[gPortConfig.hdText ? 1 : 0][lang];
            row.desc = sNgDescHd[lang];
        } else if (r == 1) {
            row.label = Label(36, lang);
            // Used as an index without reducing it to 0 or 1 as is done for hdText, so it must
            // return one of those two.
            row.value = sOnOff[PortQolButtons()][lang];
            row.desc = sNgDescQol[lang];
        } else {
            row.label = sWizConfirm[lang];
            row.desc = sNgDescStart[lang];
        }
        row.lineCount = WrapText(row.desc, W - 54, row.lines);
    }
    int start[3], Y = 22;
    // Row tops are relative to the box, since its place depends on its height. A row takes 18
    // pixels plus 11 for each description line: two rows of one line start at 22 and 51, end at 80
    // and give a box of 94.
    for (int r = 0; r < rows; r++) {
        start[r] = Y;
        Y += 18 + 11 * sWizRows[r].lineCount;
    }
    int K = Y + 14;
    // Centred while at least 4 pixels are spare. Otherwise the box sticks to the top with its
    // 2-pixel border in view, and the bottom is what gets clipped.
    int T = height - K < 4 ? 2 : (height - K) / 2;

    Fill(0, 0, width - 1, height - 1, COLOR_BLACK);
    Fill(X - 2, T - 2, X + W - 23, T + K + 1, COLOR_BAR);
    if (width > 24) Fill(X, T, X + I - 1, T + K - 1, COLOR_WHITE);
    DrawText(sWizAsk[step][lang], X + 8, T + 4, COLOR_ACCENT, COLOR_SHADOW);
    if (width > 40) Fill(X + 8, T + 17, X + W - 33, T + 17, COLOR_BAR);
    for (int r = 0; r < rows; r++) {
        const WizRow& row = sWizRows[r];
        int y = T + start[r];
        bool selected = r == gUi.wizCursor;
        MenuBar(X + 8, y + 2, W - 40, selected);
        DrawText(row.label, X + 24, y, COLOR_FACE, COLOR_SHADOW);
        if (row.value) {
            int vw = TextWidth(row.value), x0 = X + W - 36 - vw;
            if (selected) {
                DrawText(row.value, x0 - 8, y, COLOR_FACE, COLOR_SHADOW);
                DrawText("←", x0 - 18, y, COLOR_ACCENT, COLOR_SHADOW);
                DrawText("→", x0 + vw - 6, y, COLOR_ACCENT, COLOR_SHADOW);
            } else {
                DrawText(row.value, x0, y, COLOR_FACE, COLOR_SHADOW);
            }
        }
        for (int l = 0; l < row.lineCount; l++)
            DrawText(row.lines[l], X + 24, y + 14 + 11 * l, selected ? COLOR_FACE : COLOR_GREY, COLOR_SHADOW);
    }
    const char* help = step == 0 ? sWizHelpFirst[lang] : step == 1 ? sWizHelp[lang] : sWizHelpLast[lang];
    DrawText(help, X + 8, T + K - 12, COLOR_GREY, COLOR_WHITE);
}

static void DrawMenu(int lang, int width, int height) {
    if (gUi.page == PAGE_NEW_GAME)
        DrawWizard(lang, width, height);
    else
        DrawPage(lang, width, height);
}

// ---- fades and prompts ----

static void HarnessFadeShot(int width, int height) {
    // Does nothing unless the environment variable is set. The counter runs through all fade
    // stages, so the numbers follow the order in which the frames were drawn; each new process
    // starts again at 000.
    if (!getenv("TAVRO_FADE_SHOTS")) return;
    char name[32];
    snprintf(name, sizeof name, "fade_%03d.bmp", sFadeShot++);
    if (!PortWriteBmp(PortConfigPath(name), sFb, width, height, width)) PortLog("options: could not write %s", name);
}

static void DrawSkipPrompt(int lang) {
    int tw = TextWidth(sSkipText[lang]);
    // Taking the text width off x cancels it in the button's width, so the right edge falls on the
    // same column in each language.
    MenuButton(gPortScreen.originX + 202 - tw, gPortScreen.originY + 145, sSkipText[lang], 'A');
}

}  // namespace ui

using namespace ui;

void PortUiDraw(uint32_t* frame, int width, int height) {
    if (!frame || width <= 0 || height <= 0) return;
    Target(frame, width, height);
    int lang = Language();
    // After closing, the game picture comes back from black: ret 8 gives factor 0, then 32, up to
    // 224 at ret 1. The prompts below are drawn after the scaling and so appear at full
    // brightness.
    if (!gUi.open && gUi.ret > 0) {
        ScaleFrame(256 - 32 * gUi.ret);
        gUi.ret--;
        HarnessFadeShot(width, height);
    }
    if (!gUi.open) {
        if (sSkipPrompt && !sSkipOwnLayer) DrawSkipPrompt(lang);
        if (gUi.titleHintFrames > 0) {
            int tw = TextWidth(sTitleHint[lang]);
            MenuButton(gPortScreen.originX + 216 - tw, gPortScreen.originY + 6, sTitleHint[lang], 0);
            gUi.titleHintFrames--;
        }
        return;
    }
    if (gUi.closing > 0) {
        DrawMenu(lang, width, height);
        // The menu darkens by 32 a call: closing 8 gives the factor 224 and closing 1 gives 0.
        // That black frame marks the overlay closed and starts ret at 8, so the game's own fade
        // begins on the next call.
        int f = 288 - 32 * gUi.closing;
        ScaleFrame(256 - (f < 256 ? f : 256));
        HarnessFadeShot(width, height);
        if (--gUi.closing == 0) {
            gUi.open = 0;
            gUi.ret = 8;
        }
        return;
    }
    // First half of opening: the game picture is darkened from 224 at fade 0 to 0 at fade 7, with
    // no menu yet.
    if (gUi.fade < 8) {
        ScaleFrame(256 - 32 * (gUi.fade + 1));
        gUi.fade++;
        HarnessFadeShot(width, height);
        return;
    }
    if (gUi.fade < 16) {
        DrawMenu(lang, width, height);
        // Second half: the menu brightens from 32 at fade 8 to 256, unchanged, at fade 15, after
        // which fade stays at 16.
        ScaleFrame(32 * gUi.fade - 224);
        gUi.fade++;
        HarnessFadeShot(width, height);
        return;
    }
    // Runs before the menu is drawn, so that a change it makes to gUi already shows in this frame
    // and in the shot taken after it.
    int ran = HarnessFrame();
    DrawMenu(lang, width, height);
    if (ran) HarnessShot(frame, width, height);
    HarnessHold();
}

// Must match the conditions under which PortUiDraw touches the frame with the overlay closed. A
// new prompt added there and not here would be missed by a caller that skips the drawing on this
// answer.
int PortUiDrawsNothing() {
    return !gUi.open && gUi.ret <= 0 && !(sSkipPrompt && !sSkipOwnLayer) && gUi.titleHintFrames <= 0;
}

// A timed notice goes before the frame rate and loses one count a call. Returns the number of
// columns covered from the left edge, or 0 when nothing was drawn.
int PortUiDrawNotice(uint32_t* frame, int width, int height) {
    const char* text;
    if (gUi.noticeFrames > 0) {
        gUi.noticeFrames--;
        text = gUi.notice;
    } else if (gPortConfig.showFps) {
        text = sFpsText;
    } else {
        return 0;
    }
    Target(frame, width, height);
    MenuButton(3, 2, text, 0);
    int used = TextWidth(text) + 26;
    return used < width ? used : width;
}

// A held notice's lines: the whole on one where it fits, else the words
// before the reason and the reason each from a line of their own.
static int UnsavedLines(int file, int maxWidth, char (*lines)[WRAP_LINE_BYTES]) {
    const char* text = gUi.unsaved[file];
    const int why = gUi.unsavedWhy[file];
    if (TextWidth(text) <= maxWidth || why <= 0 || !text[why]) return WrapText(text, maxWidth, lines);
    char head[UNSAVED_SIZE];
    snprintf(head, sizeof head, "%.*s", why, text);
    int n = WrapText(head, maxWidth, lines);
    return n + WrapText(text + why, maxWidth, lines + n);
}

// The first and last cell rows (3-12) a line's glyphs ink in their face
// colour, 13 and 2 when they ink none.
static void InkRows(const char* line, int* top, int* bottom) {
    *top = 13, *bottom = 2;
    for (const char* s = line; *s;) {
        const int code = GlyphCode(NextCodePoint(s));
        const uint8_t* tiles = code == 0 || code == ' ' ? nullptr : GlyphTiles(code);
        if (!tiles) continue;
        for (int cy = 3; cy <= 12; cy++)
            for (int cx = 0; cx < 16; cx++) {
                const uint8_t byte = tiles[((cy / 8) * 2 + cx / 8) * 32 + (cy % 8) * 4 + (cx % 8) / 2];
                if (((cx & 1) ? byte >> 4 : byte & 0xF) == 1) {  // the face, not its shadow
                    *top = cy < *top ? cy : *top;
                    *bottom = cy > *bottom ? cy : *bottom;
                }
            }
    }
}

// One box a held notice, stacked from the top: a light box with the dark
// block at its left (the square on the first line), the words on lines 12
// pixels apart with ROOM rows between their ink and the box's top and its
// dark underline.
int PortUiDrawUnsaved(uint32_t* frame, int width, int height, int maxWidth, int* usedWidth) {
    // Shared by the boxes in turn: each is wrapped, measured and painted before the next one
    // overwrites the lines.
    static char sLines[2 * WRAP_LINES][WRAP_LINE_BYTES];
    enum { X = 3, LINE = 12, GAP = 4, ROOM = 2 };
    *usedWidth = 0;
    Target(frame, width, height);
    int y = 2, drawn = 0;
    for (int file = 0; file < PORT_UI_UNSAVED_COUNT; file++) {
        if (!gUi.unsaved[file][0]) continue;
        // The box is 26 pixels wider than its text, so the text gets maxWidth less that. Only a
        // single word too wide for the line can push a box beyond maxWidth.
        int n = UnsavedLines(file, maxWidth - 26, sLines);
        if (n <= 0) continue;
        int textW = 0;
        for (int i = 0; i < n; i++) textW = TextWidth(sLines[i]) > textW ? TextWidth(sLines[i]) : textW;
        // Even room above the first line's letters and below the last's,
        // whatever the language's letters reach.
        int inkTop = 0, inkBottom = 0, unused = 0;
        InkRows(sLines[0], &inkTop, &unused);
        InkRows(sLines[n - 1], &unused, &inkBottom);
        // Lines without any ink return 13 and 2; the whole cell is assumed for them, or the box
        // would come out with the wrong height.
        if (inkTop > 12) inkTop = 3;
        if (inkBottom < 3) inkBottom = 12;
        // The box's top is y - 2; a glyph's cell row r is drawn r - 3 below the line's top.
        const int textY = y - 2 + ROOM - (inkTop - 3);
        const int rule = textY + LINE * (n - 1) + (inkBottom - 3) + 1 + ROOM;
        int w = textW + 20, bottom = rule + 3;
        Tint(X - 3, y - 2, X + w + 2, bottom, 32, 57120);
        Fill(X, y, X + 10, bottom - 2, COLOR_FACE);
        Fill(X + 11, y, X + 11, bottom - 2, COLOR_BAR_EDGE);
        Fill(X + 3, y + 3, X + 7, y + 7, COLOR_SQUARE);
        Fill(X + 3, y + 3, X + 7, y + 3, COLOR_ACCENT);
        Fill(X + 3, y + 3, X + 3, y + 7, COLOR_ACCENT);
        Fill(X, bottom - 3, X + w - 1, bottom - 2, COLOR_FACE);
        Fill(X + 1, bottom - 1, X + w, bottom - 1, COLOR_BAR_EDGE);
        for (int i = 0; i < n; i++) DrawText(sLines[i], X + 16, textY + LINE * i, COLOR_FACE, COLOR_SHADOW);
        // One past the last washed column, the widest box counting, and never more than the
        // buffer's width.
        if (X + w + 3 > *usedWidth) *usedWidth = X + w + 3 < width ? X + w + 3 : width;
        drawn = bottom + 1;
        // Leaves GAP untouched rows between boxes; the extra 2 is there because a box starts two
        // rows above its y.
        y = drawn + GAP + 2;
    }
    return drawn < height ? drawn : height;
}

void PortUiSetFps(float display, float logic) {
    snprintf(sFpsText, sizeof sFpsText, "%.1f FPS   %.1f Hz", double(display), double(logic));
}

// Paints the prompt only and reports its box in rect as left, top, width and height in buffer
// pixels. Returns 0 and leaves rect alone when the prompt is off or the overlay is open.
int PortUiDrawSkipLayer(uint32_t* frame, int width, int height, int* rect) {
    if (!sSkipPrompt || gUi.open) return 0;
    Target(frame, width, height);
    int lang = Language();
    DrawSkipPrompt(lang);
    int tw = TextWidth(sSkipText[lang]);
    // The same box that MenuButton washes: 3 columns left of and 2 rows above the position given
    // in DrawSkipPrompt, 14 rows high, with 30 made up of 26 for the button and 4 beside the key.
    rect[0] = gPortScreen.originX + 199 - tw;
    rect[1] = gPortScreen.originY + 143;
    rect[2] = tw + Advance('A') + 30;
    rect[3] = 14;
    return 1;
}

void PortUiSkipPrompt(int visible) { sSkipPrompt = visible ? 1 : 0; }
void PortUiSkipOwnLayer(int on) { sSkipOwnLayer = on ? 1 : 0; }
