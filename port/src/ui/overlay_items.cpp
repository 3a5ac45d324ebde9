// The options overlay's items: what each edits, the value it shows and what
// a change does at once. The settings file is written when the overlay closes.
#include <cstdio>
#include <cstring>

#include "port/config.h"
#include "port/reledge.h"
#include "port/sram.h"
#include "ui/ui_internal.h"
#include "video/window.h"

namespace ui {

// Rows by item id; columns English, French, German, Italian, Spanish, Japanese.
static constexpr const char* sLabels[ITEM_COUNT][LANGUAGE_COUNT] = {
    {"View", "Vue", "Ansicht", "Visuale", "Vista", "表示"},
    {"Aspect ratio", "Format d'image", "Seitenverhältnis", "Proporzioni", "Relación de aspecto", "アスペクト比"},
    {"Zoom", "Zoom", "Zoom", "Zoom", "Zoom", "ズーム"},
    {"Integer scales only", "Échelles entières seules", "Nur ganze Pixelskalen", "Solo scale intere",
     "Solo escalas enteras", "整数スケールのみ"},
    {"Scaling", "Mise à l'échelle", "Skalierung", "Scala", "Escalado", "スケール"},
    {"HUD size", "Taille du HUD", "HUD-Größe", "Dimensione HUD", "Tamaño del HUD", "HUDサイズ"},
    {"GBA-size scenes", "Scènes format GBA", "Szenen im GBA-Format", "Scene formato GBA", "Escenas tamaño GBA",
     "GBAサイズの場面"},
    {"Filter", "Filtre", "Filter", "Filtro", "Filtro", "フィルター"},
    {"Fullscreen", "Plein écran", "Vollbild", "Schermo intero", "Pantalla completa", "フルスクリーン"},
    {"Fullscreen resolution", "Résolution plein écran", "Vollbild-Auflösung", "Risoluzione a schermo intero",
     "Resolución completa", "フルスクリーン解像度"},
    {"VSync", "VSync", "VSync", "VSync", "VSync", "VSync"},
    {"Scanlines", "Lignes de balayage", "Scanlines", "Linee di scansione", "Scanlines", "スキャンライン"},
    {"GBA LCD colours", "Couleurs LCD GBA", "GBA-LCD-Farben", "Colori LCD GBA", "Colores LCD GBA", "GBAカラー"},
    {"Battle cards raised", "Cartes de combat relevées", "Kampfkarten angehoben", "Carte di battaglia rialzate",
     "Subir cartas en combate", "カードを上げる"},
    {"Show FPS", "Afficher FPS", "FPS anzeigen", "Mostra FPS", "Mostrar FPS", "FPS表示"},
    {"One-button dodge roll", "Roulade en un bouton", "Ausweichrolle mit einer Taste", "Capriola con un tasto",
     "Voltereta con un botón", "ワンボタンドッジ"},
    {"One-button stock (L+R)", "Réserve en un bouton (L+R)", "Vorrat mit einer Taste (L+R)",
     "Accumulo con un tasto (L+R)", "Acumular con un botón (L+R)", "ワンボタンストック (L+R)"},
    {"Return stocked cards", "Rendre les cartes en réserve", "Vorratskarten zurücknehmen", "Riprendi carte accumulate",
     "Devolver cartas acumuladas", "ストックを手札に戻す"},
    {"Save bank", "Banque de sauvegarde", "Speicherbank", "Banco di salvataggio", "Banco de partidas", "セーブバンク"},
    {"Music volume", "Volume musique", "Musiklautstärke", "Volume musica", "Volumen música", "音楽の音量"},
    {"Effects volume", "Volume effets", "Effektlautstärke", "Volume effetti", "Volumen efectos", "効果音の音量"},
    {"Master volume", "Volume général", "Gesamtlautstärke", "Volume generale", "Volumen general", "全体の音量"},
    {"Experimental", "Expérimental", "Experimentell", "Sperimentale", "Experimentales", "実験的機能"},
    {"HD text", "Texte HD", "HD-Text", "Testo HD", "Texto HD", "HDテキスト"},
    {"HD HUD (pilot)", "HUD HD (pilote)", "HD-HUD (Pilot)", "HUD HD (pilota)", "HUD HD (piloto)", "HD HUD (試験)"},
    {"diorama look", "Style diorama", "Diorama-Optik", "Stile diorama", "Estilo diorama", "ジオラマ表示"},
    {"Audio filter", "Filtre audio", "Audiofilter", "Filtro audio", "Filtro de audio", "オーディオフィルター"},
    {"Re:LoE mode", "Mode Re:LoE", "Re:LoE-Modus", "Modalità Re:LoE", "Modo Re:LoE", "Re:LoEモード"},
    {"Re:LoE settings", "Réglages Re:LoE", "Re:LoE-Einstellungen", "Impostazioni Re:LoE", "Ajustes Re:LoE",
     "Re:LoE設定"},
    {"Back", "Retour", "Zurück", "Indietro", "Volver", "戻る"},
    {"Difficulty", "Difficulté", "Schwierigkeit", "Difficoltà", "Dificultad", "難易度"},
    {"Fast dialogue", "Dialogues rapides", "Schnelle Dialoge", "Dialoghi veloci", "Diálogos rápidos", "会話を早く"},
    {"Back", "Retour", "Zurück", "Indietro", "Volver", "戻る"},
    {"Version", "Version", "Version", "Versione", "Versión", "バージョン"},
    {"Difficulty", "Difficulté", "Schwierigkeit", "Difficoltà", "Dificultad", "難易度"},
    {"HD text", "Texte HD", "HD-Text", "Testo HD", "Texto HD", "HDテキスト"},
    {"One-button dodge and stock", "Roulade et réserve en un bouton", "Ausweichen und Vorrat mit einer Taste",
     "Capriola e accumulo con un tasto", "Rodar y acumular con un botón", "ワンボタン操作"},
    {"Start", "Commencer", "Beginnen", "Inizia", "Comenzar", "はじめる"},
};

// clang-format off
static constexpr const char* sViews[5][LANGUAGE_COUNT] = {
    {"Original 240x160", "Originale 240x160", "Original 240x160", "Originale 240x160", "Original 240x160",
     "オリジナル 240x160"},
    {"Wide 284x160", "Large 284x160", "Breit 284x160", "Panoramica 284x160", "Panorámica 284x160", "ワイド 284x160"},
    {"Extended 320x180", "Étendue 320x180", "Erweitert 320x180", "Estesa 320x180", "Ampliada 320x180",
     "拡張 320x180"},
    {"Maximum 384x216", "Maximale 384x216", "Maximal 384x216", "Massima 384x216", "Máxima 384x216", "最大 384x216"},
    {"Auto (fill window)", "Auto (remplir)", "Auto (füllen)", "Auto (riempi)", "Auto (llenar ventana)",
     "自動 (画面に合わせる)"},
};
// clang-format on
static constexpr const char* sAspect[5][LANGUAGE_COUNT] = {
    {"Fill window", "Remplir la fenêtre", "Fenster füllen", "Riempi finestra", "Llenar ventana",
     "ウィンドウに合わせる"},
    {"16:9", "16:9", "16:9", "16:9", "16:9", "16:9"},
    {"21:9", "21:9", "21:9", "21:9", "21:9", "21:9"},
    {"Force 21:9", "Forcer 21:9", "21:9 erzwingen", "Forza 21:9", "Forzar 21:9", "21:9に固定"},
    {"Force 32:9", "Forcer 32:9", "32:9 erzwingen", "Forza 32:9", "Forzar 32:9", "32:9に固定"},
};
// Rows are picked by scaleMode. The row count is repeated as the upper bound 2 in ValueText and
// the modulus 3 in ChangeSetting, so a new row needs both changed; the HUD size and filter tables
// follow the same pattern.
static constexpr const char* sScales[3][LANGUAGE_COUNT] = {
    {"Integer", "Entière", "Ganzzahlig", "Intera", "Entero", "ドットばい"},
    {"Fit", "Ajuster", "Einpassen", "Adatta", "Ajustar", "合わせる"},
    {"Stretch", "Étirer", "Strecken", "Allunga", "Estirar", "引き伸ばし"},
};
static constexpr const char* sHudSizes[3][LANGUAGE_COUNT] = {
    {"Original", "Original", "Original", "Originale", "Original", "オリジナル"},
    {"Large", "Grand", "Groß", "Grande", "Grande", "大きい"},
    {"Larger", "Plus grand", "Größer", "Più grande", "Más grande", "もっと大きい"},
};
static constexpr const char* sFilters[3][LANGUAGE_COUNT] = {
    {"Sharp", "Net", "Scharf", "Nitido", "Nítido", "シャープ"},
    {"Pixel art", "Pixel art", "Pixel-Art", "Pixel art", "Pixel art", "ドット絵"},
    {"Smooth", "Lisse", "Weich", "Morbido", "Suave", "なめらか"},
};
static constexpr const char* sNarrow[2][LANGUAGE_COUNT] = {
    {"Exact pixels", "Pixels exacts", "Exakte Pixel", "Pixel esatti", "Píxel exacto", "等倍ピクセル"},
    {"Fill height", "Remplir la hauteur", "Höhe füllen", "Riempi altezza", "Llenar altura", "高さに合わせる"},
};
// Row 0 is off and row 1 is on. Unlike most tables here it isn't marked static; in C++ a
// namespace-scope const array still has internal linkage unless an extern declaration of it comes
// first. The same goes for the two tables below.
const char* const sOnOff[2][LANGUAGE_COUNT] = {
    {"Off", "Non", "Aus", "No", "No", "オフ"},
    {"On", "Oui", "An", "Sì", "Sí", "オン"},
};
const char* const sDifficulty[3][LANGUAGE_COUNT] = {
    {"Standard", "Standard", "Standard", "Standard", "Estándar", "スタンダード"},
    {"Beginner", "Débutant", "Anfänger", "Principiante", "Principiante", "ビギナー"},
    {"Expert", "Expert", "Experte", "Esperto", "Experto", "エキスパート"},
};
// Picked by gUi.ngReledge, the choice held in the overlay's own state, not by a gPortConfig field.
const char* const sVersions[2][LANGUAGE_COUNT] = {
    {"Original", "Originale", "Original", "Originale", "Original", "オリジナル"},
    {"Re:Ledger of Echoes", "Re:Ledger of Echoes", "Re:Ledger of Echoes", "Re:Ledger of Echoes", "Re:Ledger of Echoes",
     "Re:Ledger of Echoes"},
};
// Shown for resolution index 0, which stands for no listed mode and is stored as a size of 0 x 0.
static constexpr const char* sDesktop[LANGUAGE_COUNT] = {"Desktop", "Bureau",     "Desktop",
                                                         "Desktop", "Escritorio", "デスクトップ"};
// Appended to a resolution that has been picked but not yet confirmed through ConfirmFsRes.
static constexpr const char* sPressA[LANGUAGE_COUNT] = {"A: apply",   "A : appliquer", "A: übernehmen",
                                                        "A: applica", "A: aplicar",    "A: 決定"};
// Takes the place of the zoom value while the view isn't Auto, because the zoom can't be changed
// then.
static constexpr const char* sAutoOnly[LANGUAGE_COUNT] = {"(Auto view)",  "(vue Auto)",   "(Auto-Ansicht)",
                                                          "(vista Auto)", "(vista Auto)", "(自動表示のみ)"};
static constexpr const char* sIntegralReference[LANGUAGE_COUNT] = {"integer", "entière", "ganzzahlig",
                                                                   "intera",  "íntegra", "整数"};

// The order in which the View row steps. It differs from the rows of sViews, which are indexed by
// the stored value and name Auto last, so reordering this list changes only the stepping and
// leaves saved values alone.
static constexpr int sViewOrder[5] = {PORT_VIEW_AUTO, PORT_VIEW_ORIGINAL, PORT_VIEW_WIDE, PORT_VIEW_EXTENDED,
                                      PORT_VIEW_MAXIMUM};

// C++ remainders keep the sign of the left operand, so n is added back before the second
// remainder: Wrap(-1, 5) is (-1 + 5) % 5 = 4, and Wrap(5, 5) is 0. n must be above zero.
static int Wrap(int v, int n) { return ((v % n) + n) % n; }
static int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
// Treats every nonzero value as on, as OnOff does, so a stored 2 reads "On" and flips to 0.
static int Flip(int v) { return v == 0 ? 1 : 0; }
static bool AutoView() { return gPortConfig.viewMode == PORT_VIEW_AUTO; }

// Pages are half-open ranges of item ids: 0 to 29 for the main page, 30 to 32 for the remake page,
// 33 to 37 for any other page value. Inserting an item shifts these bounds, the rows of sLabels
// and the numeric cases in the switches below, so they must change together.
int PageFirst(int page) { return page == PAGE_MAIN ? 0 : page == PAGE_REMAKE ? 30 : 33; }
int PageEnd(int page) { return page == PAGE_MAIN ? 30 : page == PAGE_REMAKE ? 33 : 38; }

// Hidden items keep their ids, labels and switch cases; ValueText and ChangeSetting don't ask this
// function. Hiding a row therefore needs no renumbering, and Skipped keeps the cursor from
// stopping on it.
bool ItemHidden(int item) {
    switch (item) {
        case 3:
        case 4:
        case 7:
        case 13:
        case 18:
        case 24:
        case 25:
        case 27:
        case 28: return true;
        default: return false;
    }
}

// The conditions here mirror the early returns of 0 in ChangeSetting: zoom needs the Auto view,
// scaling needs any other view, and the remake settings need remakeMode. Change one side and the
// other must follow, or a row would look usable and do nothing.
int ItemEnabled(int item) {
    if ((item == ITEM_ZOOM || item == ITEM_INTEGER_ZOOM) && !AutoView()) return 0;
    if (item == ITEM_SCALING && AutoView()) return 0;
    if (item == ITEM_REMAKE_SETTINGS && !gPortConfig.remakeMode) return 0;
    return 1;
}

// Only the item is range-checked; language must already be a valid column.
const char* Label(int item, int language) { return item >= 0 && item < ITEM_COUNT ? sLabels[item][language] : ""; }

// Returns a 1-based position in the mode list, so 0 is free to mean that the configured size
// matches no entry. That covers the stored 0 x 0 as well as a size the current list lacks. If a
// size is listed twice, the first entry wins.
int ModeIndex() {
    for (int k = 1; k <= gUi.modeCount; k++)
        if (gUi.modeW[k - 1] == gPortConfig.fullscreenWidth && gUi.modeH[k - 1] == gPortConfig.fullscreenHeight)
            return k;
    return 0;
}

static const char* OnOff(int v, int language) { return sOnOff[v ? 1 : 0][language]; }

static void ZoomText(char* out, int size, int language) {
    if (!AutoView()) {
        snprintf(out, size_t(size), "%s", sAutoOnly[language]);
        return;
    }
    // The id is twice the number printed: 12 gives "x6 (integer x1)" and 6 gives "x3 (integer
    // x2)", while other ids print without the bracket.
    int z = PortConfigZoomId(gPortConfig.zoom);
    int n;
    if (z == 12 || z == 6)
        n = snprintf(out, size_t(size), "x%d (%s x%d)", z / 2, sIntegralReference[language], z == 12 ? 1 : 2);
    else
        n = snprintf(out, size_t(size), "x%d", z / 2);
    // snprintf returns the length the full text would have had, so n can reach or exceed size when
    // the text was cut. The test keeps out + n inside the buffer and size - n positive before the
    // mark is appended.
    if ((z == 12 || PortConfigZoomHeavy(gPortConfig.zoom)) && n >= 0 && n < size)
        snprintf(out + n, size_t(size - n), "  !");
}

static void ResolutionText(char* out, int size, int language) {
    int current = ModeIndex();
    // fsPending is -1 when nothing is picked. 0 is a real choice, the desktop, so the test has to
    // be >= 0 and not a plain truth test.
    int shown = gUi.fsPending >= 0 ? gUi.fsPending : current;
    int n;
    if (shown >= 1 && shown <= gUi.modeCount)
        n = snprintf(out, size_t(size), "%dx%d", gUi.modeW[shown - 1], gUi.modeH[shown - 1]);
    else
        n = snprintf(out, size_t(size), "%s", sDesktop[language]);
    // The hint appears only while the pick differs from the configured mode, so stepping back to
    // the current one removes it.
    if (gUi.fsPending >= 0 && gUi.fsPending != current && n >= 0 && n < size)
        snprintf(out + n, size_t(size - n), "  %s", sPressA[language]);
}

// Cases either set text, which is copied at the end, or write to out themselves and leave text
// null. Rows without a value fall through with the empty string set at the start.
void ValueText(int item, char* out, int size) {
    if (size <= 0) return;
    out[0] = 0;
    const PortConfig& c = gPortConfig;
    int lang = Language();
    const char* text = nullptr;
    switch (item) {
        case 0: {
            // Clamping guards the table lookup against an out-of-range stored value without
            // altering the config; a viewMode of 9 shows the last row.
            int view = Clamp(c.viewMode, 0, 4);
            text = sViews[view][lang];
            break;
        }
        case 1: text = sAspect[Clamp(c.aspect, 0, 4)][lang]; break;
        case 2: return ZoomText(out, size, lang);
        case 3: text = OnOff(c.integerZoom, lang); break;
        case 4: text = sScales[Clamp(c.scaleMode, 0, 2)][lang]; break;
        case 5: text = sHudSizes[Clamp(c.hudSize, 0, 2)][lang]; break;
        case 6: text = sNarrow[c.narrowFit ? 1 : 0][lang]; break;
        case 7: text = sFilters[Clamp(c.filter, 0, 2)][lang]; break;
        case 8: text = OnOff(c.fullscreen, lang); break;
        case 9: return ResolutionText(out, size, lang);
        case 10: text = OnOff(c.vsync, lang); break;
        // Zero reads "Off" instead of "0%"; the raised cards row below does the same with pixels.
        case 11:
            if (c.scanlines == 0)
                text = sOnOff[0][lang];
            else
                snprintf(out, size_t(size), "%d%%", c.scanlines);
            break;
        case 12: text = OnOff(c.colorCorrection, lang); break;
        case 13:
            if (c.cardHudRaise == 0)
                text = sOnOff[0][lang];
            else
                snprintf(out, size_t(size), "%d px", c.cardHudRaise);
            break;
        case 14: text = OnOff(c.showFps, lang); break;
        case 15: text = OnOff(c.dodgeButton, lang); break;
        case 16: text = OnOff(c.stockButton, lang); break;
        case 17: text = OnOff(c.unstockButton, lang); break;
        case 18: snprintf(out, size_t(size), "%d / %d", c.saveBank, 5); break;
        case 19: snprintf(out, size_t(size), "%d%%", c.musicVolume); break;
        case 20: snprintf(out, size_t(size), "%d%%", c.sfxVolume); break;
        case 21: snprintf(out, size_t(size), "%d%%", c.masterVolume); break;
        // Items 23 and 35 are the same setting shown on two pages, as are 30 and 34 for the
        // difficulty, so a change on one page shows on the other.
        case 23:
        case 35: text = OnOff(c.hdText, lang); break;
        case 24: text = OnOff(c.hdHud, lang); break;
        case 25: text = OnOff(c.diorama, lang); break;
        case 26: text = OnOff(c.smoothAudio, lang); break;
        case 27: text = OnOff(c.remakeMode, lang); break;
        case 28: text = "→"; break;
        case 30:
        case 34: text = sDifficulty[Clamp(c.remakeDifficulty, 0, 2)][lang]; break;
        case 31: text = OnOff(c.remakeFastText, lang); break;
        case 33: text = sVersions[gUi.ngReledge ? 1 : 0][lang]; break;
        case 36: text = OnOff(PortQolButtons(), lang); break;
        default: break;  // the header, the "Back" and "Start" rows, unknown ids
    }
    if (text) snprintf(out, size_t(size), "%s", text);
}

// Returns 0 on the early returns that apply nothing.
static int ChangeSetting(int item, int dir) {
    PortConfig& c = gPortConfig;
    switch (item) {
        case 0: {
            // A stored view that isn't in the list leaves at on 0, so stepping starts from Auto.
            // From Maximum, at 4, a step forward gives Wrap(5, 5) = 0 and returns to Auto.
            int at = 0;
            for (int i = 0; i < 5; i++)
                if (sViewOrder[i] == c.viewMode) at = i;
            c.viewMode = sViewOrder[Wrap(at + dir, 5)];
            return 1;
        }
        // Clamped before the step so that it starts from the value on screen: a stored 9 shows as
        // row 4, and one step forward gives row 0.
        case 1: c.aspect = Wrap(Clamp(c.aspect, 0, 4) + dir, 5); return 1;
        case 2:
            if (!AutoView()) return 0;
            c.zoom = PortConfigZoomNext(c.zoom, dir);
            return 1;
        case 3:
            if (!AutoView()) return 0;
            c.integerZoom = Flip(c.integerZoom);
            // Stores the zoom again as the id PortConfigZoomId gives for it, the same id ZoomText
            // prints from.
            c.zoom = PortConfigZoomId(c.zoom);
            return 1;
        case 4:
            if (AutoView()) return 0;
            c.scaleMode = Wrap(c.scaleMode + dir, 3);
            return 1;
        case 5: c.hudSize = Wrap(Clamp(c.hudSize, 0, 2) + dir, 3); return 1;
        case 6: c.narrowFit = Flip(c.narrowFit); return 1;
        case 7: c.filter = Wrap(c.filter + dir, 3); return 1;
        case 8: c.fullscreen = Flip(c.fullscreen); return 1;
        // Only moves the pick and returns 0, so browsing the list doesn't switch the display mode
        // at each step. There are modeCount + 1 choices because index 0 is the desktop: with 3
        // modes, a step back from 0 gives Wrap(-1, 4) = 3, the last mode.
        case 9: {
            int index = gUi.fsPending >= 0 ? gUi.fsPending : ModeIndex();
            gUi.fsPending = Wrap(index + dir, gUi.modeCount + 1);
            return 0;
        }
        case 10: c.vsync = Flip(c.vsync); return 1;
        // Steps through 0, 25, 50, 75 and 100. The division rounds an uneven value down first, so
        // 40 becomes step 1 and a step forward gives 50; from 100 it wraps to 0.
        case 11: c.scanlines = Wrap(c.scanlines / 25 + dir, 5) * 25; return 1;
        case 12: c.colorCorrection = Flip(c.colorCorrection); return 1;
        // The same scheme in steps of 4, from 0 to 16.
        case 13: c.cardHudRaise = Wrap(c.cardHudRaise / 4 + dir, 5) * 4; return 1;
        case 14: c.showFps = Flip(c.showFps); return 1;
        case 15: c.dodgeButton = Flip(c.dodgeButton); return 1;
        case 16: c.stockButton = Flip(c.stockButton); return 1;
        case 17: c.unstockButton = Flip(c.unstockButton); return 1;
        case 18:
            // Banks count from 1 while Wrap counts from 0, hence the shift down and up: a step
            // back from bank 1 gives Wrap(-1, 5) + 1 = 5. The new number is stored before
            // PortSramSwitchBank is called.
            c.saveBank = Wrap(c.saveBank - 1 + dir, 5) + 1;
            PortSramSwitchBank();
            return 1;
        // Volumes stop at the ends instead of wrapping, so a step up from 100 can't drop to
        // silence. A value of 95 goes to 100, and the next step down gives 90.
        case 19: c.musicVolume = Clamp(c.musicVolume + 10 * dir, 0, 100); return 1;
        case 20: c.sfxVolume = Clamp(c.sfxVolume + 10 * dir, 0, 100); return 1;
        case 21: c.masterVolume = Clamp(c.masterVolume + 10 * dir, 0, 100); return 1;
        case 23: c.hdText = Flip(c.hdText); return 1;
        case 24: c.hdHud = Flip(c.hdHud); return 1;
        case 25: c.diorama = Flip(c.diorama); return 1;
        case 26: c.smoothAudio = Flip(c.smoothAudio); return 1;
        case 27: c.remakeMode = Flip(c.remakeMode); return 1;
        case 28:
            if (!c.remakeMode) return 0;
            // Only a step forward opens the page; a step back leaves the page as it is.
            if (dir > 0) {
                gUi.page = PAGE_REMAKE;
                // The cursor holds an item id, not a row within the page, so it must move together
                // with the page. Left on a main page id, it would lie outside the range that Move
                // works with.
                gUi.cursor = gUi.scroll = ITEM_REMAKE_FIRST;
            }
            return 1;
        case 30:
        case 34: c.remakeDifficulty = Wrap(Clamp(c.remakeDifficulty, 0, 2) + dir, 3); return 1;
        case 31: c.remakeFastText = Flip(c.remakeFastText); return 1;
        case 32:
            gUi.page = PAGE_MAIN;
            gUi.cursor = ITEM_REMAKE_SETTINGS;
            return 1;
        case 33:
            gUi.ngReledge = Flip(gUi.ngReledge);
            // Each switch of version resets HD text and the one-button controls, overwriting what
            // rows 35 and 36 had set. HD text follows the version. The buttons go on if either
            // ngQol or the new version asks for them, so with ngQol set they stay on when the
            // version goes back to the original.
            c.hdText = gUi.ngReledge;
            PortSetQolButtons(gUi.ngQol || gUi.ngReledge ? 1 : 0);
            return 1;
        case 35: c.hdText = Flip(c.hdText); return 1;
        case 36: PortSetQolButtons(!PortQolButtons()); return 1;
        case 37:
            // The version choice lives only in gUi until this call passes it on. Returning 1 means
            // Change still applies the video config after Close.
            PortReledgeSetActive(gUi.ngReledge);
            Close();
            return 1;
        default: return 1;  // the header, "Back" and unknown ids only apply
    }
}

void Change(int item, int dir) {
    // Reduces dir to one step: any negative value is -1, and everything else, 0 included, is +1.
    // The video config is applied after any change that returns 1, even for settings such as the
    // volumes.
    if (ChangeSetting(item, dir < 0 ? -1 : 1)) PortVideoApplyConfig();
}

// Decides where the cursor may stop. The difficulty on the last page is passed over unless the
// Re:Ledger version is chosen, a condition that ItemEnabled doesn't test.
static bool Skipped(int item) {
    if (item == ITEM_HEADER || ItemHidden(item)) return true;
    if ((item == ITEM_ZOOM || item == ITEM_INTEGER_ZOOM) && !AutoView()) return true;
    return item == ITEM_NG_DIFFICULTY && !gUi.ngReledge;
}

void Move(int dir) {
    int first = PageFirst(gUi.page), n = PageEnd(gUi.page) - first;
    // Leaving the resolution row drops an unconfirmed pick, so returning to it shows the
    // configured mode again.
    gUi.fsPending = -1;
    int item = gUi.cursor;
    // Every page has a visible item, so n steps always find one.
    for (int i = 0; i < n; i++) {
        // Works on the offset within the page, so the cursor wraps inside it: on the page from 33
        // to 37, a step up from 33 gives 33 + Wrap(-1, 5) = 37. On the main page, a step down from
        // 23 passes the hidden 24 and 25 and stops at 26.
        item = first + Wrap(item - first + dir, n);
        if (!Skipped(item)) break;
    }
    gUi.cursor = item;
}

// Commits the pick that ChangeSetting left in fsPending. Without one it uses the current mode, so
// a configured size that is no longer listed is replaced by 0 x 0, the desktop.
void ConfirmFsRes() {
    int k = gUi.fsPending >= 0 ? gUi.fsPending : ModeIndex();
    bool listed = k >= 1 && k <= gUi.modeCount;
    gPortConfig.fullscreenWidth = listed ? gUi.modeW[k - 1] : 0;
    gPortConfig.fullscreenHeight = listed ? gUi.modeH[k - 1] : 0;
    // Cleared once the size is stored, so ResolutionText goes back to showing the configured mode
    // without the hint.
    gUi.fsPending = -1;
    PortVideoApplyConfig();
}

}  // namespace ui
