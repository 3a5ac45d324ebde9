/*
 * Draws one launcher frame from top to bottom: a gradient, a header with the language switch, the
 * logo, the page buttons, the current page in a scrolling child, and the notice. State shared with
 * the rest of the launcher, such as sPage and sNotice, is read and changed directly while drawing,
 * so a click on a page button already affects the page drawn below it. The file browser comes
 * last, and the file it returns goes to the ROM installer or the save importer.
 */
#include "frame.h"

#include <imgui.h>

#include "file_browser.h"
#include "launcher.h"
#include "pages.h"
#include "port/version.h"
#include "saves.h"
#include "settings.h"
#include "style.h"
#include "versions.h"
#include "widgets.h"

static void Background() {
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    ImVec2 size = ImGui::GetIO().DisplaySize;
    // Both gradients meet at 42% of the height in the same colour, kInkLift, so no edge shows; on
    // a display 1000 pixels high that is y = 420.
    float band = size.y * 0.42f;
    draw->AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(size.x, band), Col(kInk), Col(kInk), Col(kInkLift),
                                  Col(kInkLift));
    draw->AddRectFilledMultiColor(ImVec2(0, band), size, Col(kInkLift), Col(kInkLift), Col(kInk), Col(kInk));
}

static void Header() {
    ImGui::PushFont(sFontSmall);
    float right = ImGui::GetContentRegionAvail().x - S(190);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(kAccent, "RETAVRO  \xC2\xB7  PC PORT  \xC2\xB7  v" PORT_VERSION);
    // The offset counts from the window's left edge, so the start position is added: with content
    // 1000 wide from x = 20 and a button of 190, right is 810 and the button spans 830 to 1020.
    ImGui::SameLine(ImGui::GetCursorStartPos().x + right);
    const char* caption = sUiLanguage == 1 ? "Idioma: Espa\xC3\xB1ol" : "Language: English";
    if (ImGui::Button(caption, ImVec2(S(190), 0))) {
        sUiLanguage = sUiLanguage == 1 ? 2 : 1;
        // Tr reads only sSpanish, so it has to change together with sUiLanguage.
        sSpanish = sUiLanguage == 1;
        SaveLauncherState();
    }
    ProbeItem("language");
    ImGui::PopFont();
}

static void Logo() {
    // The height test also keeps the width calculation from dividing by zero; a 400x200 picture at
    // height 124 is drawn 248 wide.
    if (sLogo && sLogoH > 0) {
        float h = S(124);
        ImGui::Image((ImTextureID)(intptr_t)sLogo, ImVec2(h * sLogoW / sLogoH, h));
        return;
    }
    ImGui::PushFont(sFontTitle);
    ImGui::TextUnformatted("Velmark Lumens: Ledger of Echoes");
    ImGui::PopFont();
}

static void PageButtons() {
    // The Spanish word is split into two literals because a hex escape takes in every hex digit
    // that follows: the f of ficos would otherwise join \xA1.
    const char* names[5] = {Tr("Home", "Inicio"),
                            Tr("Graphics",
                               "Gr\xC3\xA1"
                               "ficos"),
                            Tr("Sound", "Sonido"), Tr("Enhancements", "Mejoras"), Tr("Controls", "Controles")};
    for (int i = 0; i < 5; ++i) {
        if (i) ImGui::SameLine(0, S(6));
        bool current = sPage == i;
        ImGui::PushStyleColor(ImGuiCol_Button, current ? kText : kControl);
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, current ? kText : kControlHover);
        ImGui::PushStyleColor(ImGuiCol_Text, current ? kInk : kText);
        ImGui::PushID(i);
        if (ImGui::Button(names[i])) sPage = i;
        ImGui::PopID();
        ImGui::PopStyleColor(3);
        ProbeItem("page/" + std::to_string(i));
    }
}

bool gPageAtEnd = false;
static float sPageScrollMax = 0.0f;

float PageScrollMax() { return sPageScrollMax; }

bool NoticeShown() { return !sNotice.empty() && (sNoticeSticky || UiTime() - sNoticeTime < kNoticeSeconds); }

// A sticky notice (a failed game) may take a few lines and has its own button to go.
static float NoticeHeight() { return sNoticeSticky && NoticeShown() ? S(88) : S(28); }

static void Notice() {
    if (!NoticeShown()) return;
    ImGui::PushFont(sFontSmall);
    ImGui::PushStyleColor(ImGuiCol_Text, sNoticeError ? kBad : kGood);
    if (sNoticeSticky) {
        ImGui::PushTextWrapPos(ImGui::GetContentRegionMax().x - S(110));
        ImGui::TextUnformatted(sNotice.c_str());
        ImGui::PopTextWrapPos();
    } else {
        ImGui::TextUnformatted(sNotice.c_str());
    }
    ImGui::PopStyleColor();
    ImGui::PopFont();
    ProbeItem("notice");
    if (sNoticeSticky) {
        ImGui::SameLine(ImGui::GetContentRegionMax().x - S(100));
        if (ImGui::Button(Tr("Dismiss", "Cerrar"), ImVec2(S(100), 0))) sNotice.clear();
        ProbeItem("notice/dismiss");
    }
}

void Frame(SDL_Window*) {
    Background();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("olvane", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::PopStyleVar();
    Header();
    Logo();
    PageButtons();
    ImGui::Spacing();
    ImGui::Spacing();
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    // A region of its own per page: each scrolls on its own and a page opens where it was left.
    ImGui::PushID(sPage);
    // Some height is set aside for the notice even when none is shown, so a brief notice does not
    // shift the page.
    ImGui::BeginChild("page", ImVec2(0, ImGui::GetContentRegionAvail().y - NoticeHeight()), false);
    ImGui::PopStyleColor();
    // ImGui applies a requested scroll when the child next begins, and the maximum comes from
    // content it measured before, so reaching the end takes more than one frame.
    if (gPageAtEnd) ImGui::SetScrollY(ImGui::GetScrollMaxY());
    switch (sPage) {
        case 0: PageHome(); break;
        case 1: PageGraphics(); break;
        case 2: PageSound(); break;
        case 3: PageEnhancements(); break;
        default: PageControls(); break;
    }
    // Must be read before EndChild, while the child is still the current window.
    sPageScrollMax = ImGui::GetScrollMaxY();
    ImGui::EndChild();
    ImGui::PopID();
    ProbeItem("page");
    Notice();

    std::filesystem::path chosen;
    switch (FileBrowserDraw(chosen)) {
        case BrowsePurpose::kInstallRom: InstallRom(chosen); break;
        case BrowsePurpose::kImportSave: ImportSave(sSelected, chosen); break;
        case BrowsePurpose::kNone: break;
    }
    ImGui::End();
}
