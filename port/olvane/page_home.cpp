// Home: the cover, the versions, installation, PLAY and the save.
#include <algorithm>
#include <cstdio>

#include <imgui.h>
#include <imgui_internal.h>

#include "file_browser.h"
#include "launcher.h"
#include "pages.h"
#include "platform.h"
#include "saves.h"
#include "settings.h"
#include "style.h"
#include "versions.h"
#include "widgets.h"

// Tests the last submitted item, so it must be called before another one follows. ImGui keeps an
// item focused after a mouse click too; the highlight flag limits the focus frame to keyboard and
// gamepad navigation.
static bool FocusedByKeyboard() { return ImGui::IsItemFocused() && !GImGui->NavDisableHighlight; }

// The art's area: w wide and 1.25 w high, or as high as the page's region leaves below the
// cursor when that is less (a low window), so the card is never cut.
static void CoverArt(float w, float regionBottom) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The card still needs its bottom padding and border below the art, so both come off the room
    // that is left.
    float left = regionBottom - ImGui::GetCursorScreenPos().y - style.WindowPadding.y - style.ChildBorderSize;
    // The floor of half the width wins over the room left: with w 300, 500 left gives 375, 320
    // left gives 320 and 100 left gives 150.
    float h = std::max(std::min(w * 1.25f, left), w * 0.5f);
    // Read before Dummy, which reserves the space and moves the cursor on. All the drawing below
    // goes through the draw list in screen coordinates and takes no part in the layout.
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(w, h));
    ProbeItem("cover-art");
    ImDrawList* draw = ImGui::GetWindowDrawList();
    if (sBoxArt && sBoxW > 0 && sBoxH > 0) {
        // The smaller ratio makes the whole image fit without distortion, and the rest is split
        // evenly. A 600x600 image in a 300x375 area gets k 0.5 and is drawn 300x300, with 37.5
        // free above and below.
        float k = std::min(w / sBoxW, h / sBoxH);
        float iw = sBoxW * k, ih = sBoxH * k;
        ImVec2 a(p.x + (w - iw) * 0.5f, p.y + (h - ih) * 0.5f);
        draw->AddImage((ImTextureID)(intptr_t)sBoxArt, a, ImVec2(a.x + iw, a.y + ih));
        return;
    }
    // Without a loaded image the cover is painted here: a gradient, two frames and the title.
    ImVec2 b(p.x + w, p.y + h);
    ImU32 top = ImGui::GetColorU32(ImVec4(0.16f, 0.13f, 0.36f, 1));
    ImU32 bottom = ImGui::GetColorU32(ImVec4(0.05f, 0.04f, 0.11f, 1));
    draw->AddRectFilledMultiColor(p, b, top, top, bottom, bottom);
    draw->AddRect(p, b, Col(kBorder), S(10), 0, 1.0f);
    float inset = S(14);
    draw->AddRect(ImVec2(p.x + inset, p.y + inset), ImVec2(b.x - inset, b.y - inset), Col(kAccent), 0.0f, 0, S(2));

    const char* title = "VELMARK LUMENS";
    float room = w - 2 * inset - S(24);
    float size = sFontTitle->FontSize;
    float tw = sFontTitle->CalcTextSizeA(size, FLT_MAX, 0.0f, title).x;
    // Text width grows in step with the font size, so scaling by room / tw makes the title fit
    // exactly and tw needs no second measurement. A title 400 wide in a room of 300 is drawn at
    // 0.75 of its size.
    if (tw > room) {
        size *= room / tw;
        tw = room;
    }
    const char* sub = "Ledger of Echoes";
    ImVec2 sw = sFontBody->CalcTextSizeA(sFontBody->FontSize, FLT_MAX, 0.0f, sub);
    // Title, gap and subtitle are centred vertically as one block; the title is a single line, so
    // its height is its font size.
    float total = size + S(8) + sw.y;
    float y = p.y + (h - total) * 0.5f;
    draw->AddText(sFontTitle, size, ImVec2(p.x + (w - tw) * 0.5f, y), Col(kInk), title);
    draw->AddText(sFontBody, sFontBody->FontSize, ImVec2(p.x + (w - sw.x) * 0.5f, y + size + S(8)), Col(kMuted), sub);
}

// Lays the status out from the right edge: the text is measured first, then the dot goes to its
// left, with a gap of 8 units between them. The small font has to be pushed before measuring,
// because CalcTextSize and this AddText both use the current font.
static void DrawStatus(ImDrawList* draw, ImVec2 rowMax, float rowMidY, const char* text, const ImVec4& colour) {
    ImGui::PushFont(sFontSmall);
    ImVec2 ts = ImGui::CalcTextSize(text);
    float x = rowMax.x - S(18) - ts.x;
    draw->AddText(ImVec2(x, rowMidY - ts.y * 0.5f), Col(colour), text);
    draw->AddCircleFilled(ImVec2(x - S(8) - S(4.5f), rowMidY), S(4.5f), Col(colour));
    ImGui::PopFont();
}

static void VersionRows() {
    float w = ImGui::GetContentRegionAvail().x;
    float small = sFontSmall->FontSize;
    for (int i = 0; i < kVersionCount; ++i) {
        const VersionInfo& v = kVersions[i];
        // Every row's button is called "##row", so the index on the ID stack is what tells them
        // apart.
        ImGui::PushID(i);
        ImVec2 a = ImGui::GetCursorScreenPos();
        // What the last game took from this dump gets a line of its own under the check's line.
        bool tables = sState[i].verified && !sState[i].tables.empty();
        float tablesY = S(36) + small + S(6);
        // The longer row grows with the font: at scale 1 with a 14 pixel small font, tablesY is 56
        // and the row is 83 high instead of 64.
        float rowH = tables ? tablesY + small + S(13) : S(64);
        // The button covers the row and gives it click, hover and keyboard focus; what is seen is
        // painted over it. A click on an unverified version does nothing.
        if (ImGui::InvisibleButton("##row", ImVec2(w, rowH)) && sState[i].verified) {
            sSelected = i;
            SaveLauncherState();
        }
        ProbeItem("version/" + std::to_string(i));
        // Read after the click was handled, so a newly chosen row is highlighted in the same
        // frame.
        bool selected = sSelected == i;
        bool hovered = ImGui::IsItemHovered();
        bool focused = FocusedByKeyboard();
        ImVec2 b = ImGui::GetItemRectMax();
        ImDrawList* draw = ImGui::GetWindowDrawList();
        draw->AddRectFilled(a, b, Col(selected ? kPanelHover : hovered ? kControl : kPanel));
        draw->AddRectFilled(ImVec2(a.x, b.y - S(3)), b, Col(selected ? kText : kBorder));
        if (focused) draw->AddRect(a, b, Col(kFocus), 0.0f, 0, S(2));
        float midY = a.y + S(32);  // the name's and the check's band
        GameSquare(draw, ImVec2(a.x + S(22), midY), S(16), selected);
        draw->AddText(sFontBody, sFontBody->FontSize, ImVec2(a.x + S(44), a.y + S(10)), Col(kText),
                      sSpanish ? v.nameEs : v.nameEn);
        char line[64];
        std::snprintf(line, sizeof line, "%s   %s", v.gameCode, v.languages);
        // The text goes straight to the draw list and is no ImGui item, so its rectangle for
        // ProbeRect has to be measured by hand.
        ImVec2 codeAt(a.x + S(44), a.y + S(36));
        draw->AddText(sFontSmall, small, codeAt, Col(kMuted), line);
        ProbeRect("version/" + std::to_string(i) + "/code", codeAt,
                  ImVec2(codeAt.x + sFontSmall->CalcTextSizeA(small, FLT_MAX, 0.0f, line).x, codeAt.y + small));
        VersionStatus status = StatusOf(i);
        // Green is the fallback for every status not listed, so a new VersionStatus value shows as
        // good until it gets a branch here.
        const ImVec4& colour = status == VersionStatus::kNoRom           ? kMuted
                               : status == VersionStatus::kNotPlayable   ? kWarn
                               : status == VersionStatus::kLastRunFailed ? kBad
                                                                         : kGood;
        DrawStatus(draw, b, midY, StatusText(status), colour);
        ProbeItem("version/" + std::to_string(i) + "/status=" + StatusText(status));
        if (tables) {
            // One line; what the row cannot hold ends in an ellipsis.
            const char* text = sState[i].tables.c_str();
            ImVec2 at(a.x + S(44), a.y + tablesY);
            // The text may run up to the same right margin that DrawStatus uses.
            float right = b.x - S(18);
            ImGui::PushFont(sFontSmall);
            ImGui::PushStyleColor(ImGuiCol_Text, kMuted);
            ImVec2 size = ImGui::CalcTextSize(text);
            ImGui::RenderTextEllipsis(draw, at, ImVec2(right, at.y + small), right, right, text, nullptr, &size);
            ImGui::PopStyleColor();
            ImGui::PopFont();
            // The rectangle ends at the margin when the text was cut, so it covers only what is
            // visible.
            ProbeRect("version/" + std::to_string(i) + "/tables=" + sState[i].tables, at,
                      ImVec2(std::min(at.x + size.x, right), at.y + small));
        }
        ImGui::PopID();
    }
}

// Draws the button and, when pressed, only raises sLaunch; the game is not started from here. When
// play is not offered, the button is faded and a line below it gives the reason.
static void PlayButton() {
    int v = sSelected;
    // The range test comes first because sSelected indexes sState.
    bool verified = v >= 0 && v < kVersionCount && sState[v].verified;
    bool enabled = PlayOffered(v);
    // Four units narrower than the region, which leaves room for the shadow that is drawn shifted
    // by that much.
    float w = ImGui::GetContentRegionAvail().x - S(4);
    ImVec2 a = ImGui::GetCursorScreenPos();
    ImGui::BeginDisabled(!enabled);
    bool pressed = ImGui::InvisibleButton("##play", ImVec2(w, S(72)));
    ImGui::EndDisabled();
    ProbeItem("play");
    if (pressed && enabled) sLaunch = true;
    ImVec2 b = ImGui::GetItemRectMax();
    float alpha = enabled ? 1.0f : 0.35f;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(ImVec2(a.x + S(4), a.y + S(4)), ImVec2(b.x + S(4), b.y + S(4)), Col(kBorder, alpha));
    ImVec4 body = enabled && ImGui::IsItemHovered() ? ImVec4(0.18f, 0.17f, 0.17f, 1)
                                                    : ImVec4(0.031f, 0.031f, 0.031f, 1);
    draw->AddRectFilled(a, b, Col(body, alpha));
    if (enabled && FocusedByKeyboard())
        draw->AddRect(ImVec2(a.x - S(3), a.y - S(3)), ImVec2(b.x + S(3), b.y + S(3)), Col(kAccent), 0.0f, 0, S(2.5f));
    const char* caption = Tr("PLAY", "JUGAR");
    ImVec2 ts = sFontTitle->CalcTextSizeA(sFontTitle->FontSize, FLT_MAX, 0.0f, caption);
    float box = S(22);
    // The icon box, the gap and the caption are centred as one group: at scale 1, a button 400
    // wide with a caption of 100 gives a total of 138, so the group starts 131 from the left edge.
    float total = box + S(16) + ts.x;
    float x = (a.x + b.x - total) * 0.5f;
    float midY = (a.y + b.y) * 0.5f;
    draw->AddRectFilled(ImVec2(x, midY - box * 0.5f), ImVec2(x + box, midY + box * 0.5f), Col(kInk, alpha));
    ImVec2 centre(x + box * 0.5f, midY);
    if (enabled)
        GameSquare(draw, centre, 0.8f * box, true);
    else
        draw->AddRectFilled(ImVec2(centre.x - 0.4f * box, midY - 0.4f * box),
                            ImVec2(centre.x + 0.4f * box, midY + 0.4f * box), Col(kBorder, alpha));
    draw->AddText(sFontTitle, sFontTitle->FontSize, ImVec2(x + box + S(16), midY - ts.y * 0.5f), Col(kInk, alpha),
                  caption);
    // Keeps what follows clear of the shadow, which reaches four units below the button without
    // counting in the layout.
    ImGui::Dummy(ImVec2(0, S(4)));
    // A verified version that is still not offered lacks its game program in this build; in the
    // other case the ROM has yet to be installed.
    if (!enabled)
        MutedWrapped(
            verified ? Tr("This build has no game program for this version, so it cannot be played here.",
                          "Esta compilaci\xC3\xB3n no tiene el programa de esta versi\xC3\xB3n, as\xC3\xAD que no se "
                          "puede jugar aqu\xC3\xAD.")
                     : Tr("Install this version's ROM to play.", "Instala la ROM de esta versi\xC3\xB3n para jugar."));
}

// exists is set on every path, so the caller may pass it uninitialised. The date is added only
// when both the file's time and its local conversion succeed; otherwise the line shows just the
// name.
std::string SaveLine(bool& exists) {
    std::filesystem::path save = SavePath(sSelected);
    exists = IsFile(save);
    if (!exists) return Tr("No save for this version yet.", "Sin partida guardada para esta versi\xC3\xB3n.");
    std::string name = save.filename().string();
    const char* label = Tr("Save:", "Partida:");
    char text[512];
    std::time_t t;
    std::tm tm{};
    // Printed as day/month/year; tm_mon counts from 0 and tm_year from 1900, hence the offsets.
    if (FileModifiedTime(save, t) && LocalTime(t, tm))
        std::snprintf(text, sizeof text, "%s %s  -  %02d/%02d/%04d %02d:%02d", label, name.c_str(), tm.tm_mday,
                      tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
    else
        std::snprintf(text, sizeof text, "%s %s", label, name.c_str());
    return text;
}

static void SaveCard() {
    BeginCard("save");
    Eyebrow(Tr("SAVE", "PARTIDA"));
    // Only version 0 offers a choice of language. The choice belongs to the launcher's own state,
    // so it is kept by SaveLauncherState and not by SaveIni.
    if (sSelected == 0) {
        // The index in this list is the value of sGameLanguage, and a slot left without a name
        // would be a null pointer. The French name is split in two literals because the "a" after
        // \xA7 is a hex digit and would be read as part of the escape.
        const char* names[kGameLanguageCount] = {Tr("Choose at start", "Elegir al empezar"),
                                                 "English",
                                                 "Fran\xC3\xA7"
                                                 "ais",
                                                 "Deutsch",
                                                 "Italiano",
                                                 "Espa\xC3\xB1ol"};
        if (CycleRow(Tr("Game language", "Idioma del juego"), nullptr, sGameLanguage, kGameLanguageCount, names))
            SaveLauncherState();
    }
    bool exists;
    std::string line = SaveLine(exists);
    ImGui::PushFont(sFontSmall);
    ImGui::PushStyleColor(ImGuiCol_Text, exists ? kText : kMuted);
    ImGui::TextWrapped("%s", line.c_str());
    ImGui::PopStyleColor();
    ImGui::PopFont();
    // Two equal buttons with a gap of 8 share the line: a width of 408 at scale 1 gives 200 each.
    float half = (ImGui::GetContentRegionAvail().x - S(8)) * 0.5f;
    int error = 0;
    // OpenFolder runs only on a click. Its success means just that xdg-open started; a failure of
    // the helper itself is found later by ReapHelpers.
    if (ImGui::Button(Tr("Open folder", "Abrir carpeta"), ImVec2(half, 0)) && !OpenFolder(sRoot, &error))
        PostNotice(FolderNotOpened(sRoot, error), true);
    ProbeItem("open-folder");
    ImGui::SameLine(0, S(8));
    // Without a save file there is nothing to copy, so the button is greyed out.
    ImGui::BeginDisabled(!exists);
    if (ImGui::Button(Tr("Back up save", "Copia de seguridad"), ImVec2(half, 0))) BackupSave(sSelected);
    ImGui::EndDisabled();
    ProbeItem("backup");
    // A width of -FLT_MIN stretches the button to the right edge. The click only opens the file
    // browser for an import; nothing is converted yet.
    if (ImGui::Button(Tr("Import GBA save... (experimental)", "Importar partida de GBA... (experimental)"),
                      ImVec2(-FLT_MIN, 0)))
        FileBrowserOpen(BrowsePurpose::kImportSave);
    ProbeItem("import");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s",
                          Tr("A save from an emulator (mGBA, VBA, NO$GBA...) or GameShark / Action Replay. It is "
                             "converted to this version if it comes from another region; the current one is backed "
                             "up first.",
                             "Una partida de un emulador (mGBA, VBA, NO$GBA...) o de GameShark / Action Replay. Se "
                             "convierte a esta versi\xC3\xB3n si viene de otra regi\xC3\xB3n; antes se hace una copia "
                             "de la actual."));
    EndCard();
}

// Two columns: the cover on the left, and on the right a group with the versions, the install
// button, PLAY and the save.
void PageHome() {
    float avail = ImGui::GetContentRegionAvail().x;
    // About a third of the page within limits: at scale 1 a width of 1000 gives 340, 600 gives 240
    // (204 is too narrow) and 1200 gives 360.
    float coverW = std::clamp(0.34f * avail, S(240), S(360));
    // The region's bottom as it is with the page at its top: the cover does not grow as it scrolls.
    float regionBottom = ImGui::GetWindowPos().y + ImGui::GetWindowHeight() - ImGui::GetScrollY();
    BeginCard("cover", coverW + S(48));
    Eyebrow(Tr("GAME", "JUEGO"));
    CoverArt(coverW, regionBottom);
    EndCard();
    ImGui::SameLine(0, S(20));
    // The group holds the right column at its own left edge; without it, the items after the first
    // card would start again at the page's left margin.
    ImGui::BeginGroup();
    BeginCard("versions");
    Eyebrow(Tr("VERSIONS", "VERSIONES"));
    VersionRows();
    EndCard();
    if (ImGui::Button(Tr("Install ROM...", "Instalar ROM..."), ImVec2(-FLT_MIN, 0)))
        FileBrowserOpen(BrowsePurpose::kInstallRom);
    ProbeItem("install");
    if (!sDigest[0].empty())
        MutedWrapped(
            Tr("Choose your cartridge dump (or drop it on this window). Its SHA-1 is checked and it is copied into "
               "the roms folder. No ROM is included.",
               "Elige tu volcado del cartucho (o su\xC3\xA9ltalo en esta ventana). Se comprueba su SHA-1 y se copia "
               "en la carpeta roms. No se incluye ninguna ROM."));
    else
        // clang-format off
        MutedWrapped(
            Tr("Choose your cartridge dump (or drop it on this window). Its size and game code are checked and it is "
               "copied into the roms folder. No ROM is included.",
               "Elige tu volcado del cartucho (o su\xC3\xA9ltalo en esta ventana). Se comprueban su tama\xC3\xB1o y "
               "su c\xC3\xB3" "digo de juego y se copia en la carpeta roms. No se incluye ninguna ROM."));
    // clang-format on
    PlayButton();
    // Comes after VersionRows, so a version chosen in this frame already decides which save is
    // shown.
    SaveCard();
    ImGui::EndGroup();
}
