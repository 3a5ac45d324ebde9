/*
 * Lets the user walk through folders and pick one file in a modal popup drawn from static state.
 * Opening sets a purpose, which selects the extension filters and also marks the browser as open;
 * drawing then fills the entry list when it is stale, shows it and reacts to clicks. Changing the
 * folder or the filter only marks the list stale, so the disk is read at the start of a later
 * frame. A chosen file ends the dialog, and its purpose is returned in that one frame.
 */
#include "file_browser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <imgui.h>

#include "launcher.h"
#include "style.h"
#include "widgets.h"

namespace fs = std::filesystem;

struct Filter {
    const char* name;
    std::vector<std::string> extensions;  // lower case, with the dot; empty = every file
};

struct Entry {
    std::string name;
    bool folder;
};

static BrowsePurpose sPurpose = BrowsePurpose::kNone;
// One-shot request that FileBrowserDraw consumes, because ImGui wants OpenPopup in the same id
// scope as BeginPopupModal.
static bool sOpenRequested = false;
static fs::path sFolder;
static std::vector<Entry> sEntries;
static int sFilter = 0;
// Index into sEntries, or -1 for no selection; List resets it because a new listing renumbers the
// rows.
static int sPicked = -1;
static bool sListed = false;

static std::vector<Filter> Filters(BrowsePurpose purpose) {
    if (purpose == BrowsePurpose::kInstallRom) return {{"GBA ROM (*.gba)", {".gba", ".agb", ".bin"}}, {"*.*", {}}};
    return {{"GBA save (*.sav;*.srm;*.sa1;*.sps;*.xps;*.gsv;*.dsv;*.bin)",
             {".sav", ".srm", ".sa1", ".sps", ".xps", ".gsv", ".dsv", ".bin"}},
            {"*.*", {}}};
}

static std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, so a byte above 127 has to
    // pass through unsigned char first.
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

static void List() {
    sEntries.clear();
    sPicked = -1;
    sListed = true;
    std::vector<Filter> filters = Filters(sPurpose);
    const Filter& filter = filters[std::clamp(sFilter, 0, (int)filters.size() - 1)];
    std::error_code ec;
    // The error_code overloads keep file-system exceptions out: a folder that cannot be opened
    // gives an empty list, and a failure midway keeps the entries read so far.
    for (fs::directory_iterator it(sFolder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // Kept apart from ec, so one entry whose type cannot be read is skipped without ending the
        // loop. Both type tests follow symbolic links: a link to a folder is a folder, and a
        // dangling link is neither and is dropped.
        std::error_code typeEc;
        bool folder = it->is_directory(typeEc);
        if (!folder) {
            if (!it->is_regular_file(typeEc)) continue;
            std::string ext = Lower(it->path().extension().string());
            if (!filter.extensions.empty() &&
                std::find(filter.extensions.begin(), filter.extensions.end(), ext) == filter.extensions.end())
                continue;
        }
        sEntries.push_back({name, folder});
    }
    // Folders first, then names without regard to case: files b.sav and A.sav with a folder Z sort
    // as Z, A.sav, b.sav.
    std::sort(sEntries.begin(), sEntries.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        return Lower(a.name) < Lower(b.name);
    });
}

void FileBrowserSetFolder(const fs::path& folder) { sFolder = folder; }

void FileBrowserOpen(BrowsePurpose purpose) {
    sPurpose = purpose;
    sOpenRequested = true;
    sFilter = 0;
    std::error_code ec;
    // The folder of the last visit is reused while it still exists; otherwise HOME, or sRoot when
    // HOME is unset or empty.
    if (sFolder.empty() || !fs::is_directory(sFolder, ec)) {
        const char* home = std::getenv("HOME");
        sFolder = home && *home ? fs::path(home) : sRoot;
    }
    sListed = false;
}

bool FileBrowserIsOpen() { return sPurpose != BrowsePurpose::kNone; }

static void Enter(const fs::path& folder) {
    sFolder = folder.lexically_normal();
    sListed = false;
}

BrowsePurpose FileBrowserDraw(fs::path& chosen) {
    if (sPurpose == BrowsePurpose::kNone) return BrowsePurpose::kNone;
    const char* title = sPurpose == BrowsePurpose::kInstallRom
                            ? Tr("CHOOSE A CARTRIDGE DUMP", "ELIGE UN VOLCADO DE CARTUCHO")
                            : Tr("CHOOSE A GBA SAVE", "ELIGE UNA PARTIDA DE GBA");
    if (sOpenRequested) {
        ImGui::OpenPopup("##browser");
        sOpenRequested = false;
    }
    if (!sListed) List();
    ImVec2 display = ImGui::GetIO().DisplaySize;
    // Caps the size so that a margin remains: if S leaves numbers unchanged, a 640x480 display
    // gives 580x420.
    ImGui::SetNextWindowSize(ImVec2(std::min(S(780), display.x - S(60)), std::min(S(540), display.y - S(60))));
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::PushStyleColor(ImGuiCol_PopupBg, kInk);
    bool open = ImGui::BeginPopupModal("##browser", nullptr,
                                       ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                           ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleColor();
    // Without an open popup EndPopup must not be called, and clearing the purpose keeps
    // FileBrowserIsOpen in step.
    if (!open) {
        sPurpose = BrowsePurpose::kNone;
        return BrowsePurpose::kNone;
    }
    BrowsePurpose result = BrowsePurpose::kNone;
    bool close = false;

    Eyebrow(title);
    if (ImGui::Button(Tr("Up", "Subir"))) Enter(sFolder.parent_path());
    ProbeItem("browser/up");
    ImGui::SameLine();
    ImGui::PushFont(sFontSmall);
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, kMuted);
    std::string folderText = sFolder.string();
    ImGui::TextUnformatted(folderText.c_str());
    ImGui::PopStyleColor();
    ImGui::PopFont();

    float footer = 2 * (ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, kPanel);
    ImGui::BeginChild("entries", ImVec2(0, -footer), true);
    // A double-clicked folder waits here until the loop is over, since the rows still join their
    // names to sFolder.
    fs::path enter;
    for (int i = 0; i < (int)sEntries.size(); ++i) {
        const Entry& e = sEntries[i];
        std::string label = (e.folder ? "\xE2\x96\xB6  " : "     ") + e.name + "##" + std::to_string(i);
        bool clicked = ImGui::Selectable(label.c_str(), sPicked == i, ImGuiSelectableFlags_AllowDoubleClick);
        ProbeItem("browser/entry/" + e.name);
        if (clicked) {
            sPicked = i;
            if (ImGui::IsMouseDoubleClicked(0)) {
                if (e.folder)
                    enter = sFolder / e.name;
                else {
                    chosen = sFolder / e.name;
                    result = sPurpose;
                    close = true;
                }
            }
        }
    }
    if (sEntries.empty()) ImGui::TextDisabled("%s", Tr("Nothing to show here.", "No hay nada que mostrar."));
    ImGui::EndChild();
    ImGui::PopStyleColor();
    if (!enter.empty()) Enter(enter);

    std::vector<Filter> filters = Filters(sPurpose);
    ImGui::SetNextItemWidth(-FLT_MIN);
    if (ImGui::BeginCombo("##filter", filters[sFilter].name)) {
        for (int i = 0; i < (int)filters.size(); ++i)
            if (ImGui::Selectable(filters[i].name, i == sFilter)) {
                sFilter = i;
                sListed = false;
            }
        ImGui::EndCombo();
    }
    // Right-aligns the two buttons: with 700 available, buttons of 120 and a spacing of 8, the
    // cursor moves by 700 - 240 - 8 = 452.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - 2 * S(120) -
                         ImGui::GetStyle().ItemSpacing.x);
    bool pickedFile = sPicked >= 0 && sPicked < (int)sEntries.size();
    ImGui::BeginDisabled(!pickedFile);
    if (ImGui::Button(Tr("Open", "Abrir"), ImVec2(S(120), 0)) && pickedFile) {
        const Entry& e = sEntries[sPicked];
        if (e.folder)
            Enter(sFolder / e.name);
        else {
            chosen = sFolder / e.name;
            result = sPurpose;
            close = true;
        }
    }
    ImGui::EndDisabled();
    ProbeItem("browser/open");
    ImGui::SameLine();
    if (ImGui::Button(Tr("Cancel", "Cancelar"), ImVec2(S(120), 0)) ||
        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)))
        close = true;
    ProbeItem("browser/cancel");
    if (close) {
        ImGui::CloseCurrentPopup();
        // result already holds the purpose, so clearing it here loses nothing.
        sPurpose = BrowsePurpose::kNone;
    }
    ImGui::EndPopup();
    return result;
}
