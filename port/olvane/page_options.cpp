// Sound and Enhancements: volumes and the optional features.
#include <algorithm>

#include <imgui.h>

#include "launcher.h"
#include "pages.h"
#include "settings.h"
#include "style.h"
#include "widgets.h"

// Draws a label on the left and a percentage slider against the right edge, and returns whether
// the value moved.
static bool VolumeRow(const char* label, const char* key) {
    // Both are read before the label is drawn, because the label moves the cursor and shrinks the
    // room left.
    float avail = ImGui::GetContentRegionAvail().x;
    float startX = ImGui::GetCursorPosX();
    // Half the row, at most 300 units: at scale 1 a row of 500 gives 250, while one of 800 gives
    // 300 and starts the slider 500 from the left.
    float w = std::min(avail * 0.5f, S(300));
    // Lowers the label to the slider's text line, which sits inside the frame's padding.
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    ImGui::SameLine(startX + avail - w);
    ImGui::SetNextItemWidth(w);
    int value = Ini(key);
    // "##" keeps the ID off the screen, and the key makes it different for each slider on the
    // page.
    std::string id = std::string("##") + key;
    // ImGui lets a number be typed into a slider with Ctrl+click; AlwaysClamp holds that to 0 to
    // 100 as well.
    bool changed = ImGui::SliderInt(id.c_str(), &value, 0, 100, "%d%%", ImGuiSliderFlags_AlwaysClamp);
    ProbeItem(key);
    if (changed) Ini(key) = value;
    return changed;
}

void PageSound() {
    bool changed = false;
    BeginCard("sound");
    Eyebrow(Tr("SOUND", "SONIDO"));
    changed |= VolumeRow(Tr("Master volume", "Volumen general"), "master_volume");
    changed |= VolumeRow(Tr("Music volume", "Volumen m\xC3\xBAsica"), "music_volume");
    changed |= VolumeRow(Tr("Effects volume", "Volumen efectos"), "sfx_volume");
    EndCard();
    if (changed) SaveIni();
}

// Draws one switch and stores its new value only when it was clicked. The separator goes above the
// row, so the first row of a card passes false.
static bool KeyToggle(const char* label, const char* help, const char* key, bool separator) {
    if (separator) ImGui::Separator();
    int value = Ini(key);
    bool clicked = ToggleRow(label, help, value);
    if (clicked) Ini(key) = value;
    return clicked;
}

// Both cards report into one flag, so a click leads to a single write of the settings at the end.
void PageEnhancements() {
    bool changed = false;
    BeginCard("extras");
    Eyebrow(Tr("ENHANCEMENTS", "MEJORAS"));
    // The call stands to the right of |= and so runs on every pass, whatever changed holds; each
    // row must be drawn each time.
    changed |= KeyToggle(
        Tr("One-button dodge roll", "Voltereta con un bot\xC3\xB3n"),
        Tr("Gamepad X, keyboard C: rolls toward the held direction or the way the character faces.",
           "Mando X, teclado C: rueda hacia la direcci\xC3\xB3n pulsada o hacia donde mira el personaje."),
        "dodge_button", false);
    changed |= KeyToggle(Tr("One-button stock (L+R)", "Acumular con un bot\xC3\xB3n (L+R)"),
                         Tr("Gamepad Y, keyboard D: stock cards or sleights without pressing L and R together.",
                            "Mando Y, teclado D: acumula cartas o trucos sin pulsar L y R a la vez."),
                         "stock_button", true);
    changed |= KeyToggle(
        Tr("Return stocked cards", "Devolver cartas acumuladas"),
        Tr("Hold V on the keyboard, or click or push down the right stick, for half a second: Keldan's "
           "stocked cards go back to the hand, in their places in the deck.",
           "Mant\xC3\xA9n V en el teclado, o pulsa o empuja hacia abajo el stick derecho, medio segundo: "
           "las cartas acumuladas de Keldan vuelven a la mano, a su sitio en la baraja."),
        "unstock_button", true);
    EndCard();

    // A card of its own puts the warning line above these two switches only.
    BeginCard("experimental");
    Eyebrow(Tr("EXPERIMENTAL", "EXPERIMENTALES"));
    ImGui::PushFont(sFontSmall);
    // TextColored takes a format string, so the translated text is passed as an argument and a
    // percent sign in it would print as it is.
    ImGui::TextColored(kMuted, "%s",
                       Tr("Being tested: expect visual glitches.", "En pruebas: puede haber fallos visuales."));
    ImGui::PopFont();
    changed |= KeyToggle(
        Tr("HD text", "Texto HD"),
        Tr("Dialogue is drawn with a crisp font at the window's resolution, in the game's own places and "
           "colours.",
           "Los di\xC3\xA1logos se dibujan con una fuente n\xC3\xADtida a la resoluci\xC3\xB3n de la ventana, "
           "en los lugares y colores del juego."),
        "hd_text", false);
    // The Spanish text is split after \xBA because the "b" that follows is a hex digit and would
    // be read as part of the escape.
    changed |= KeyToggle(Tr("Audio filter", "Filtro de audio"),
                         Tr("Cubic sample interpolation and a gentle low-pass: less of the metallic edge the GBA's low "
                            "sample rates leave in the treble.",
                            "Interpolaci\xC3\xB3n c\xC3\xBA"
                            "bica y un paso bajo suave: menos del filo met\xC3\xA1lico que las "
                            "bajas frecuencias de muestreo de la GBA dejan en los agudos."),
                         "smooth_audio", true);
    EndCard();
    if (changed) SaveIni();
}
