// Controls: the keyboard and gamepad bindings of the 13 actions.
#include <cstring>
#include <string>

#include <imgui.h>

#include "launcher.h"
#include "pages.h"
#include "settings.h"
#include "style.h"
#include "widgets.h"

// One table row. id is the part that the three settings keys of an action share; the Spanish text
// comes first here, while Tr takes English first.
struct ActionRow {
    const char* es;
    const char* en;
    const char* id;
};

// A row added here gets its cells from PageControls without further code, but its id has to fit
// the key names the settings use.
static const ActionRow kRows[] = {
    {"A", "A", "a"},
    {"B", "B", "b"},
    {"L", "L", "l"},
    {"R", "R", "r"},
    {"Start", "Start", "start"},
    {"Select", "Select", "select"},
    {"Arriba", "Up", "up"},
    {"Abajo", "Down", "down"},
    {"Izquierda", "Left", "left"},
    {"Derecha", "Right", "right"},
    {"L + R (acumular)", "L + R (stock)", "stock"},
    {"Voltereta", "Dodge roll", "dodge"},
    {"Devolver acumuladas", "Return stocked", "unstock"},
};

void ResetControls() {
    // Settings are chosen by key prefix and not through kRows; 3 and 4 are the lengths of kb_ and
    // pad_. Only the values change here, so the caller has to save them.
    for (const SettingDefault& row : kSettings)
        if (std::strncmp(row.key, "kb_", 3) == 0 || std::strncmp(row.key, "pad_", 4) == 0) Ini(row.key) = row.value;
}

void PageControls() {
    BeginCard("controls");
    Eyebrow(Tr("CONTROLS", "CONTROLES"));
    MutedWrapped(
        Tr("Click a cell and press the key or button. Delete clears it, Esc cancels. The triggers and the left "
           "stick always work as L/R and the d-pad; the right stick changes cards (left/right = L/R), up stocks "
           "(L+R) and down returns the stocked cards.",
           "Haz clic en una celda y pulsa la tecla o el bot\xC3\xB3n. Supr la borra, Esc cancela. Los gatillos y "
           "el stick izquierdo siempre funcionan como L/R y la cruceta; el stick derecho cambia de carta "
           "(izquierda/derecha = L/R), arriba acumula (L+R) y abajo devuelve las cartas acumuladas."));
    if (ImGui::BeginTable("binds", 4,
                          ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH)) {
        // The stretch weights add up to 1.3 + 3 x 1.0 = 4.3, so 860 units of column width split
        // into 260 for the action and 200 for each binding.
        ImGui::TableSetupColumn(Tr("Action", "Acci\xC3\xB3n"), ImGuiTableColumnFlags_WidthStretch, 1.3f);
        ImGui::TableSetupColumn(Tr("Keyboard", "Teclado"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn(Tr("Keyboard 2", "Teclado 2"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn(Tr("Gamepad", "Mando"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::PushStyleColor(ImGuiCol_Text, kMuted);
        // A transparent header background lets the card show through; both colours are popped
        // right after the header so that the rows keep the normal ones.
        ImGui::PushStyleColor(ImGuiCol_TableHeaderBg, ImVec4(0, 0, 0, 0));
        ImGui::TableHeadersRow();
        ImGui::PopStyleColor(2);
        for (const ActionRow& row : kRows) {
            ImGui::TableNextRow(ImGuiTableRowFlags_None, S(36));
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(Tr(row.en, row.es));
            // For the id dodge the keys are kb_dodge, kb_dodge_2 and pad_dodge; the flag passed to
            // BindCell is true just for the gamepad cell.
            std::string kb = std::string("kb_") + row.id;
            std::string kb2 = kb + "_2";
            std::string pad = std::string("pad_") + row.id;
            ImGui::TableNextColumn();
            BindCell(kb.c_str(), false);
            ImGui::TableNextColumn();
            BindCell(kb2.c_str(), false);
            ImGui::TableNextColumn();
            BindCell(pad.c_str(), true);
        }
        ImGui::EndTable();
    }
    if (ImGui::Button(Tr("Reset controls", "Restablecer controles"))) {
        // The order matters: saving first would store the old bindings.
        ResetControls();
        SaveIni();
    }
    ProbeItem("reset-controls");
    MutedWrapped(
        Tr("Fixed: options F1 / Esc or Start + Select (on the title screen, Select alone), fullscreen F11 or "
           "Alt+Enter, states F5 / F9.",
           "Fijos: opciones F1 / Esc o Start + Select (en la pantalla de t\xC3\xADtulo, solo Select), pantalla "
           "completa F11 o Alt+Intro, estados F5 / F9."));
    EndCard();
}
