// Graphics: the view, zoom and window settings.
#include <algorithm>
#include <string>
#include <vector>

#include <imgui.h>

#include "display_lists.h"
#include "launcher.h"
#include "pages.h"
#include "settings.h"
#include "widgets.h"

// A cycle row over a settings key whose stored value is the entry index.
static bool KeyRow(const char* label, const char* tooltip, const char* key, std::vector<const char*> names) {
    // The row edits a local copy, and the setting is written only when CycleRow reports a change,
    // so merely drawing the page never rewrites a stored value.
    int value = Ini(key);
    if (!CycleRow(label, tooltip, value, (int)names.size(), names.data())) return false;
    Ini(key) = value;
    return true;
}

// Returns whether a row changed a setting, so PageGraphics can save once for both cards. target
// was worked out before this card is drawn, so a view picked here reaches the zoom list on the
// next call.
static bool DisplayCard(DisplaySize target) {
    bool changed = false;
    BeginCard("display");
    Eyebrow(Tr("DISPLAY", "PANTALLA"));
    // The order of the names is the stored format: Original is 0 and Auto is 4. The |= runs KeyRow
    // whatever changed holds already; a short-circuiting || would leave out the rows below a
    // changed one.
    changed |= KeyRow(Tr("View", "Vista"),
                      Tr("Auto adapts the view to the window.", "Auto adapta la vista a la ventana."), "view_mode",
                      {"Original 240x160", Tr("Wide 284x160", "Panor\xC3\xA1mica 284x160"),
                       Tr("Extended 320x180", "Ampliada 320x180"), Tr("Maximum 384x216", "M\xC3\xA1xima 384x216"),
                       Tr("Auto (fill window)", "Auto (llenar ventana)")});
    changed |= KeyRow(Tr("Aspect ratio", "Relaci\xC3\xB3n de aspecto"),
                      Tr("On wider monitors, 16:9 or 21:9 leave black bars at the sides.",
                         "En monitores m\xC3\xA1s anchos, 16:9 o 21:9 dejan franjas negras a los lados."),
                      "aspect",
                      {Tr("Fill window", "Llenar ventana"), "16:9", "21:9", Tr("Force 21:9", "Forzar 21:9"),
                       Tr("Force 32:9", "Forzar 32:9")});

    // The entries depend on target, so an entry index would mean different zooms in different
    // windows. ZoomEntry turns the stored level into an entry, and ZoomLevel turns the chosen
    // entry back.
    ZoomList zoom = BuildZoomList(target, sSpanish);
    // The cut must come before the pointers are gathered, since zoomNames points into these
    // strings and dropping labels later would leave it dangling.
    if (zoom.labels.size() > 128) zoom.labels.resize(128);
    std::vector<const char*> zoomNames;
    for (const std::string& s : zoom.labels) zoomNames.push_back(s.c_str());
    int entry = ZoomEntry(zoom, Ini("zoom"));
    if (CycleRow(Tr("Zoom (Auto view)", "Zoom (vista Auto)"),
                 Tr("Pixel scale: x4 enlarges each pixel four times. Lower scales show more world and cost more CPU.",
                    "Escala de p\xC3\xADxel: x4 agranda cada p\xC3\xADxel cuatro veces. Las escalas menores muestran "
                    "m\xC3\xA1s "
                    "mundo y cuestan m\xC3\xA1s CPU."),
                 entry, (int)zoomNames.size(), zoomNames.data())) {
        Ini("zoom") = ZoomLevel(zoom, entry);
        changed = true;
    }
    changed |= KeyRow(Tr("HUD size", "Tama\xC3\xB1o del HUD"), nullptr, "hud_size",
                      {"Original", Tr("Large", "Grande"), Tr("Larger", "M\xC3\xA1s grande")});
    changed |= KeyRow(Tr("GBA-size scenes", "Escenas tama\xC3\xB1o GBA"), nullptr, "narrow_fit",
                      {Tr("Exact pixels", "P\xC3\xADxel exacto"), Tr("Fill height", "Llenar altura")});
    EndCard();
    return changed;
}

static bool WindowCard(DisplaySize desktop) {
    bool changed = false;
    // Off is 0 and On is 1, so KeyRow stores a plain flag. KeyRow takes the list by value, which
    // lets several rows share this one.
    std::vector<const char*> offOn = {Tr("Off", "No"), Tr("On", "S\xC3\xAD")};
    BeginCard("window");
    Eyebrow(Tr("WINDOW", "VENTANA"));
    changed |= KeyRow(Tr("Fullscreen", "Pantalla completa"), nullptr, "fullscreen", offOn);

    const std::vector<DisplaySize>& modes = DisplayModes();
    std::vector<std::string> labels;
    // Entry 0 is the desktop, so mode i sits at entry i + 1 in this list and in shown.
    labels.push_back(std::string(Tr("Desktop (", "Escritorio (")) + std::to_string(desktop.w) + "x" +
                     std::to_string(desktop.h) + ")");
    // Stays 0 when the stored size matches no mode: the row then shows Desktop, while the stored
    // numbers remain until the row is changed.
    int shown = 0;
    for (size_t i = 0; i < modes.size(); ++i) {
        labels.push_back(std::to_string(modes[i].w) + "x" + std::to_string(modes[i].h));
        if (modes[i].w == Ini("fullscreen_width") && modes[i].h == Ini("fullscreen_height")) shown = (int)i + 1;
    }
    std::vector<const char*> names;
    for (const std::string& s : labels) names.push_back(s.c_str());
    if (CycleRow(Tr("Fullscreen resolution", "Resoluci\xC3\xB3n completa"),
                 Tr("Desktop uses the monitor's resolution, ultrawide included.",
                    "Escritorio usa la resoluci\xC3\xB3n del monitor, ultrapanor\xC3\xA1micos incluidos."),
                 shown, (int)names.size(), names.data())) {
        // Desktop is stored as 0 by 0; entry 3 stores the size of modes[2].
        Ini("fullscreen_width") = shown ? modes[shown - 1].w : 0;
        Ini("fullscreen_height") = shown ? modes[shown - 1].h : 0;
        changed = true;
    }

    static const char* const kScales[] = {"1x", "2x", "3x", "4x", "5x", "6x", "7x", "8x"};
    // The setting counts from 1 and the entries from 0: a stored 3 shows entry 2, "3x". A stored
    // 12 shows as "8x".
    int scale = std::clamp(Ini("window_scale"), 1, 8) - 1;
    if (CycleRow(Tr("Window size", "Tama\xC3\xB1o de ventana"), nullptr, scale, 8, kScales)) {
        Ini("window_scale") = scale + 1;
        changed = true;
    }
    changed |= KeyRow("VSync", nullptr, "vsync", offOn);
    const char* lines[] = {Tr("Off", "No"), "25%", "50%", "75%", "100%"};
    // Maps a percentage to one of five entries, rounding down: 60 / 25 gives 2, shown as 50%, and
    // 130 / 25 gives 5, capped to 4. Negative values become Off, as they would otherwise index
    // before the array. Choosing entry 3 stores 75.
    int strength = Ini("scanlines") < 0 ? 0 : std::min(Ini("scanlines") / 25, 4);
    if (CycleRow("Scanlines", nullptr, strength, 5, lines)) {
        Ini("scanlines") = 25 * strength;
        changed = true;
    }
    changed |= KeyRow(Tr("GBA LCD colours", "Colores LCD GBA"), nullptr, "color_correction", offOn);
    changed |= KeyRow(Tr("Show FPS", "Mostrar FPS"), nullptr, "show_fps", offOn);
    EndCard();
    return changed;
}

void PageGraphics() {
    DisplaySize desktop = DesktopSize();
    DisplaySize target = TargetSize(Ini("fullscreen"), Ini("fullscreen_width"), Ini("fullscreen_height"), desktop,
                                    Ini("view_mode"), Ini("window_scale"));
    bool changed = DisplayCard(target);
    changed |= WindowCard(desktop);
    // The page is redrawn continually, so the file is written only when a row reported a change.
    if (changed) SaveIni();
}
