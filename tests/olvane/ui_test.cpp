/*
 * Works the launcher's pages through the harness and checks layout, stored settings, saved files
 * and notices. A test sets globals such as sPage or sState, draws so that the page picks them up,
 * then looks items up by name or clicks them, and reads the outcome from the globals and the files
 * under root. Names carry the words shown, as in "/value=" and "/status=", so finding a name also
 * checks the text. After a change of page, size or state, a Draw has to come before the next
 * lookup or click.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

#include "file_browser.h"
#include "launcher.h"
#include "platform.h"
#include "settings.h"
#include "style.h"
#include "ui_harness.h"
#include "versions.h"
#include "widgets.h"

namespace fs = std::filesystem;

namespace {

using Ui = UiTest;

// Rectangles overlap when they do so on both axes. If one ends at x 100 and the other starts
// there, 100 + 0.5 < 100 is false, so neighbours that touch pass.
bool Overlap(const ItemRect& a, const ItemRect& b) {
    const float e = 0.5f;  // shared edges are not an overlap
    return a.min.x + e < b.max.x && b.min.x + e < a.max.x && a.min.y + e < b.max.y && b.min.y + e < a.max.y;
}

// An edge may stick out by up to half a pixel and still count as inside, which leaves room for
// rounding.
bool Inside(const ItemRect& inner, const ItemRect& outer) {
    const float e = 0.5f;
    return inner.min.x + e >= outer.min.x && inner.max.x <= outer.max.x + e && inner.min.y + e >= outer.min.y &&
           inner.max.y <= outer.max.y + e;
}

// On every page, in both languages: no two widgets overlap, nothing leaves the window's
// width, and every value fits its box.
TEST_F(Ui, NoOverlapsOrClippedValues) {
    ImGui::GetIO().DisplaySize = ImVec2(1180, 1600);  // tall enough that nothing scrolls
    for (bool spanish : {false, true}) {
        sSpanish = spanish;
        // The two have to agree, as the language button leaves them: 1 with Spanish, 2 with
        // English.
        sUiLanguage = spanish ? 1 : 2;
        for (int page = 0; page < 5; ++page) {
            sPage = page;
            // More than one frame, because ImGui takes some sizes, such as the scroll range, from
            // the frame before.
            Draw(3);
            std::string where = "page " + std::to_string(page) + (spanish ? " es" : " en");
            std::vector<std::pair<std::string, ItemRect>> leaves;
            for (auto& [name, rect] : items) {
                EXPECT_GE(rect.min.x, 0.0f) << where << " " << name;
                EXPECT_LE(rect.max.x, 1180.0f) << where << " " << name;
                // The page and the cards enclose other items, so they would overlap with
                // everything in them.
                if (name == "page" || name.rfind("card/", 0) == 0 || name.find("/text") != std::string::npos ||
                    name.find("/code") != std::string::npos || name.find("/status=") != std::string::npos ||
                    name.find("/tables=") != std::string::npos)  // drawn inside its row
                    continue;
                leaves.push_back({name, rect});
            }
            for (size_t i = 0; i < leaves.size(); ++i)
                for (size_t j = i + 1; j < leaves.size(); ++j)
                    EXPECT_FALSE(Overlap(leaves[i].second, leaves[j].second))
                        << where << ": " << leaves[i].first << " overlaps " << leaves[j].first;
            for (auto& [name, rect] : items) {
                size_t at = name.find("/text");
                if (at == std::string::npos) continue;
                // A row records its words as "/text" and the box around them as "/value=" plus the
                // value. Looking up by prefix finds the box whatever value it shows.
                ItemRect box = Item(name.substr(0, at) + "/value=");
                EXPECT_TRUE(Inside(rect, box)) << where << ": the value of " << name.substr(0, at) << " is clipped";
            }
            // Cards of one column do not overlap either.
            std::vector<std::pair<std::string, ItemRect>> cards;
            for (auto& [name, rect] : items)
                if (name.rfind("card/", 0) == 0) cards.push_back({name, rect});
            for (size_t i = 0; i < cards.size(); ++i)
                for (size_t j = i + 1; j < cards.size(); ++j)
                    EXPECT_FALSE(Overlap(cards[i].second, cards[j].second))
                        << where << ": " << cards[i].first << " and " << cards[j].first;
        }
    }
}

// The fixed sizes of the shell and the Home page at scale 1.
TEST_F(Ui, HomeLayoutAtScaleOne) {
    Draw(3);
    ItemRect home = Item("page/0"), controls = Item("page/4");
    EXPECT_FLOAT_EQ(home.min.x, 24.0f);
    EXPECT_FLOAT_EQ(home.min.y, controls.min.y);
    EXPECT_FLOAT_EQ(Item("language").W(), 190.0f);
    EXPECT_FLOAT_EQ(Item("language").max.x, 1180.0f - 24.0f);
    ItemRect cover = Item("card/cover");
    EXPECT_FLOAT_EQ(cover.min.x, 24.0f);
    // Margins of 24 on both sides of 1180 leave 1132, and 0.34 of that is 384.88, which is over
    // the limit of 360.
    EXPECT_FLOAT_EQ(cover.W(), 360.0f + 48.0f);  // 0.34 x 1132 held to 360, plus the margins
    ItemRect versions = Item("card/versions");
    // The cover card ends at 24 + 408 = 432, so this card starts at 452.
    EXPECT_FLOAT_EQ(versions.min.x, cover.max.x + 20.0f);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Item("version/" + std::to_string(i)).H(), 64.0f);
    EXPECT_FLOAT_EQ(Item("version/1").min.y, Item("version/0").max.y + 10.0f);
    EXPECT_FLOAT_EQ(Item("play").H(), 72.0f);
    EXPECT_GT(Item("play").min.y, Item("install").max.y);
    EXPECT_FLOAT_EQ(Item("cover-art").W(), 360.0f);
    EXPECT_FLOAT_EQ(Item("cover-art").H(), 450.0f);  // room for the whole art at the design size
}

// In a window as low as a 720-pixel display leaves (1180 x 720), every page in both
// languages reaches its last control by the wheel, wherever the pointer rests on the page;
// cards out of sight keep the height they have in a tall window, and the cover fits.
TEST_F(Ui, LowWindowScrollsEveryPageToItsLastControl) {
    // A part of the last control's name, for pages 0 to 4. Row names are translated, so these are
    // parts that read the same in both languages. A control added at the end of a page needs its
    // name here.
    const char* last[5] = {"import", "/>", "sfx_volume", "/toggle", "reset-controls"};
    ImGuiIO& io = ImGui::GetIO();
    // Runs 0 and 1 have no dump, 2 and 3 have one, and the odd runs are Spanish. The bare runs
    // must come first, because the program and the save file made in run 2 stay on disk.
    for (int run = 0; run < 4; ++run) {
        bool installed = run >= 2, spanish = run % 2;
        if (installed) {
            PutProgram(0);
            sState[0].verified = true;
            sState[0].tables = "data: 29 of 29 tables from the dump; placeholders: none";
            WriteText(root / "tavro.sav", "x");
        }
        sSpanish = spanish;
        sUiLanguage = spanish ? 1 : 2;
        for (int page = 0; page < 5; ++page) {
            std::string where = "page " + std::to_string(page) + (spanish ? " es" : " en") +
                                (installed ? ", installed" : ", no dump");
            sPage = page;
            io.DisplaySize = ImVec2(1180, 1600);
            Draw(3);
            std::map<std::string, float> tall;
            // The cover is left out because it shrinks to fit a low window, while the other cards
            // must keep their height.
            for (auto& [name, rect] : items)
                if (name.rfind("card/", 0) == 0 && name != "card/cover") tall[name] = rect.H();
            // Taken from the tall window, where the whole page is laid out in view, and looked for
            // again in the low one after scrolling.
            std::string lastName = LastControl(items);
            EXPECT_NE(lastName.find(last[page]), std::string::npos) << where << ": " << lastName;

            io.DisplaySize = ImVec2(1180, 720);
            Click("page/" + std::to_string(page));  // as a person goes there: the pointer moves
            Draw(2);
            ItemRect region = Item("page");
            if (page == 0) {
                EXPECT_LE(Item("card/cover").max.y, region.max.y + 0.5f) << "the cover is whole";
                EXPECT_LT(Item("cover-art").H(), 450.0f);
            }
            // Out of sight as well: the scroll bar spans the whole page from the start.
            for (auto& [name, h] : tall) EXPECT_FLOAT_EQ(Item(name).H(), h) << where << ": " << name << " at the top";
            float coverH = page == 0 ? Item("cover-art").H() : 0.0f;
            io.MousePos = ImVec2(region.Centre().x, region.Centre().y);
            for (int i = 0; i < 12; ++i) {
                // ImGui clears the wheel at the end of a frame, so it is set again for each.
                // Negative is down, and twelve frames of two make 24 notches.
                io.MouseWheel = -2.0f;
                Draw();
            }
            io.MouseWheel = 0.0f;
            Draw(2);
            EXPECT_TRUE(Inside(Item(lastName), Item("page"))) << where << ": " << lastName << " stays out of reach";
            for (auto& [name, h] : tall) EXPECT_FLOAT_EQ(Item(name).H(), h) << where << ": " << name << " at the end";
            if (page == 0) {
                EXPECT_FLOAT_EQ(Item("cover-art").H(), coverH) << "the cover does not grow as it scrolls";
            }
        }
    }
}

TEST_F(Ui, GraphicsChangeLandsInTheFileInTheSameFrame) {
    ImGui::GetIO().DisplaySize = ImVec2(1180, 1600);
    sPage = 1;
    Draw(3);
    EXPECT_TRUE(Has("View/value=Auto (fill window)"));
    ImGuiIO& io = ImGui::GetIO();
    // The click is done by hand and not with Click, so that the state between press and release
    // can be checked: the press alone must not write the file.
    io.MousePos = Item("View/>").Centre();
    Draw();
    io.MouseDown[0] = true;
    Draw();
    EXPECT_FALSE(fs::exists(root / "tavro.ini"));
    io.MouseDown[0] = false;
    Draw();  // the click lands in this frame, and so does the file
    // The stored 4 is the last choice, so the next one wraps round to 0.
    EXPECT_EQ(Ini("view_mode"), 0);
    // The line break in front keeps the key from matching the tail of a longer key, and the one
    // behind keeps 0 from matching the start of a longer value.
    EXPECT_NE(ReadText(root / "tavro.ini").find("\nview_mode=0\n"), std::string::npos);

    Click("View/<");  // 0 wraps to 4
    EXPECT_EQ(Ini("view_mode"), 4);
    Click("Zoom (Auto view)/>");  // x4 -> x3 at 1280x720
    // zoom counts in halves: x4 is stored as 8 and x3 as 6.
    EXPECT_EQ(Ini("zoom"), 6);
    Click("Scanlines/>");
    EXPECT_EQ(Ini("scanlines"), 25);
    EXPECT_NE(ReadText(root / "tavro.ini").find("\nscanlines=25\n"), std::string::npos);
}

TEST_F(Ui, GraphicsShowsStoredValues) {
    ImGui::GetIO().DisplaySize = ImVec2(1180, 1600);
    sPage = 1;
    // Set past the loader, which would have rounded 7 up to 8, so the page itself has to cope with
    // values that are not among its choices.
    Ini("zoom") = 7;
    Ini("scanlines") = 60;
    Ini("window_scale") = 99;
    Ini("fullscreen_width") = 1234;
    Ini("fullscreen_height") = 567;
    Draw(2);
    EXPECT_TRUE(Has("Zoom (Auto view)/value=x4"));
    // 60 is not a choice of this row and shows as 50%. In the same way a window scale of 99 shows
    // as 8x, and 1234x567 shows as the desktop size.
    EXPECT_TRUE(Has("Scanlines/value=50%"));
    EXPECT_TRUE(Has("Window size/value=8x"));
    EXPECT_TRUE(Has("Fullscreen resolution/value=Desktop ("));
    // One step down and one up ends on 50 and not on the stored 60, since the steps run over the
    // row's choices.
    Click("Scanlines/<");
    Click("Scanlines/>");
    EXPECT_EQ(Ini("scanlines"), 50);
    EXPECT_EQ(Ini("fullscreen_width"), 1234);  // untouched until the row is changed
    Ini("fullscreen") = 1;
    Ini("fullscreen_width") = 3840;
    Ini("fullscreen_height") = 2160;
    Draw(2);
    // A larger screen only makes room for more; the stored 7 still shows as x4.
    EXPECT_TRUE(Has("Zoom (Auto view)/value=x4"));
    Ini("zoom") = 200;
    Draw();
    // 200 halves would be x100, so the label is held to a limit, which is x13 at 3840x2160.
    EXPECT_TRUE(Has("Zoom (Auto view)/value=x13"));
}

TEST_F(Ui, SoundAndEnhancementsSaveAtOnce) {
    sPage = 2;
    Draw(2);
    ImGuiIO& io = ImGui::GetIO();
    ItemRect slider = Item("master_volume");
    // One pixel inside the left end, where the slider stands for 0; the default volume is 100, so
    // the press has to change it.
    io.MousePos = ImVec2(slider.min.x + 1, slider.Centre().y);
    Draw();
    io.MouseDown[0] = true;
    Draw();  // a slider changes while it is held
    EXPECT_EQ(Ini("master_volume"), 0);
    EXPECT_NE(ReadText(root / "tavro.ini").find("\nmaster_volume=0\n"), std::string::npos);
    // Released before the page changes, or the next Click would begin with the button already
    // down.
    io.MouseDown[0] = false;
    Draw();

    sPage = 3;
    Draw(2);
    Click("HD text/toggle");
    EXPECT_EQ(Ini("hd_text"), 1);
    EXPECT_NE(ReadText(root / "tavro.ini").find("\nhd_text=1\n"), std::string::npos);
    // This one is on by default, so the click turns it off.
    Click("One-button dodge roll/toggle");
    EXPECT_EQ(Ini("dodge_button"), 0);
}

TEST_F(Ui, ControlsCellsAndReset) {
    ImGui::GetIO().DisplaySize = ImVec2(1180, 1600);
    sPage = 4;
    // Two bindings are emptied and one setting that is not a control is changed. The reset has to
    // bring back the first two and leave view_mode alone.
    Ini("kb_select_2") = 0;
    Ini("pad_unstock") = -1;
    Ini("view_mode") = 2;
    Draw(2);
    // Pad buttons count from 0, so an empty pad binding is -1, while an empty key binding is 0.
    // Mixing them up would turn "none" into a real button, as pad_a is 0 by default.
    EXPECT_EQ(PadName(-1), "-");
    EXPECT_EQ(KeyName(0), "-");
    EXPECT_EQ(PadName(15), SDL_GameControllerGetStringForButton((SDL_GameControllerButton)15));
    EXPECT_EQ(PadName(11), "\xE2\x86\x91");
    Click("kb_a");
    EXPECT_EQ(sCapture, "kb_a");
    EXPECT_FALSE(sCapturePad);
    // A second cell can be clicked while the first still waits for its key: the capture moves over
    // to it.
    Click("pad_b");
    EXPECT_EQ(sCapture, "pad_b");
    EXPECT_TRUE(sCapturePad);
    // No key or button is pressed in this test, so the capture is ended by hand before the reset.
    sCapture.clear();
    Click("reset-controls");
    EXPECT_EQ(Ini("kb_select_2"), 1073742053);
    EXPECT_EQ(Ini("pad_unstock"), 8);
    EXPECT_EQ(Ini("view_mode"), 2);
    EXPECT_NE(ReadText(root / "tavro.ini").find("\npad_unstock=8\n"), std::string::npos);
}

TEST_F(Ui, LanguageButtonSwitchesAndSaves) {
    Draw(2);
    EXPECT_TRUE(Has("card/versions"));
    Click("language");
    EXPECT_EQ(sUiLanguage, 1);
    EXPECT_TRUE(sSpanish);
    EXPECT_NE(ReadText(root / "olvane.ini").find("ui_language=1"), std::string::npos);
    sPage = 1;
    Draw(2);
    // The row's name changes with the language as well as its value, so a lookup by label only
    // works in the language it was written for.
    EXPECT_TRUE(Has("Vista/value=Auto (llenar ventana)"));
    Click("language");
    EXPECT_EQ(sUiLanguage, 2);
    EXPECT_FALSE(sSpanish);
}

TEST_F(Ui, VersionRowsAndPlay) {
    fs::create_directories(root / "bin");
    // The file is empty and not executable, so its being there is enough for Play to set sLaunch.
    WriteText(root / "bin" / "tavro_us", "");
    sState[1].verified = true;
    sState[1].exePath = root / "bin" / "tavro_us";
    sState[2].verified = true;
    sState[2].exePath = root / "bin" / "tavro_jp";  // missing
    Draw(2);
    Click("version/0");  // no ROM: cannot be selected
    EXPECT_EQ(sSelected, 0);
    Click("play");
    EXPECT_FALSE(sLaunch);
    // A checked dump whose program is missing can still be selected; only Play refuses it.
    Click("version/2");
    EXPECT_EQ(sSelected, 2);
    Click("play");
    EXPECT_FALSE(sLaunch);  // its program is missing
    Click("version/1");
    EXPECT_EQ(sSelected, 1);
    EXPECT_NE(ReadText(root / "olvane.ini").find("version=us"), std::string::npos);
    Click("play");
    EXPECT_TRUE(sLaunch);
}

TEST_F(Ui, GameLanguageRowOnlyForEurope) {
    ImGui::GetIO().DisplaySize = ImVec2(1180, 1600);
    Draw(2);
    // The fixture leaves version 0 selected, the one that has this row.
    EXPECT_TRUE(Has("Game language/value=Choose at start"));
    Click("Game language/>");
    EXPECT_EQ(sGameLanguage, 1);
    EXPECT_NE(ReadText(root / "olvane.ini").find("game_language=en"), std::string::npos);
    sSelected = 1;
    Draw(2);
    EXPECT_FALSE(Has("Game language/"));
}

TEST_F(Ui, NoticeShowsForEightSeconds) {
    Draw();
    PostNotice("hello", false);
    Draw();
    EXPECT_TRUE(Has("notice"));
    // Now each frame counts as one second. The frame drawn after posting and these seven make just
    // over 7 seconds, under the limit of eight; the two after them make just over 9.
    ImGui::GetIO().DeltaTime = 1.0f;
    Draw(7);
    EXPECT_TRUE(Has("notice"));
    Draw(2);
    EXPECT_FALSE(Has("notice"));
    // A notice posted after one has run out gets its own time and shows again.
    PostNotice("again", true);
    Draw();
    EXPECT_TRUE(Has("notice"));
}

TEST_F(Ui, StickyNoticeStaysUntilDismissed) {
    PutProgram(0);
    sState[0].verified = true;
    sState[0].lastRunFailed = true;
    Draw();
    // The last argument makes the notice stay. Its text has two lines, so the dismiss button is
    // tried on a notice taller than one line.
    PostNotice("The game closed with an error; see /x/tavro.log.\nThe chosen cartridge dump was not found.", true,
               true);
    // Twenty seconds, well past the eight after which an ordinary notice goes.
    ImGui::GetIO().DeltaTime = 1.0f;
    Draw(20);
    EXPECT_TRUE(Has("notice"));
    EXPECT_TRUE(Has("version/0/status=Closed with an error"));
    Click("notice/dismiss");
    Draw();
    EXPECT_FALSE(Has("notice"));
}

TEST_F(Ui, RowStatusSaysWhatWasChecked) {
    // Only version 0 gets a program, so the three rows show three states: playable, checked but
    // without a program, and no dump.
    PutProgram(0);
    sState[0].verified = true;
    sState[1].verified = true;  // no program for it here
    Draw(2);
    EXPECT_TRUE(Has("version/0/status=Size and game code checked"));
    EXPECT_TRUE(Has("version/1/status=Cannot be played with this build"));
    EXPECT_TRUE(Has("version/2/status=No ROM"));
    // Until the digest has been compared, the row names the lesser checks that were made;
    // "Verified" is kept for this one.
    sState[0].digestChecked = true;
    Draw();
    EXPECT_TRUE(Has("version/0/status=Verified"));
    // Beside the check, what the last game took from the dump.
    sState[0].tables = "data: 1 of 1 tables from the dump; placeholders: none";
    sState[2].tables = "data: 0 of 1 tables from the dump; placeholders: card catalogue";  // no dump: not shown
    Draw();
    EXPECT_TRUE(Has("version/0/tables=data: 1 of 1 tables from the dump; placeholders: none"));
    EXPECT_FALSE(Has("version/2/tables=data: 0 of 1 tables from the dump; placeholders: card catalogue"));
    // A line of the small font of its own, clear of the check's line and of the row's rule,
    // cut short with an ellipsis when longer than the row.
    for (const char* tables : {"data: 1 of 1 tables from the dump; placeholders: none",
                               "data: 0 of 29 tables from the dump; placeholders: card catalogue, fixed messages, "
                               "event backgrounds, attack names, shop packs, world logos, staff roll"}) {
        sState[0].tables = tables;
        Draw(2);
        ItemRect line = Item("version/0/tables="), code = Item("version/0/code"), row = Item("version/0");
        // A height of exactly one font size means that the long text was cut and did not wrap onto
        // a second line.
        EXPECT_FLOAT_EQ(line.H(), sFontSmall->FontSize);
        EXPECT_GE(line.min.y, code.max.y + 4.0f);
        EXPECT_LE(line.max.y, row.max.y - 3.0f - 4.0f);  // the rule is the row's last 3 pixels
        EXPECT_LE(line.max.x, row.max.x - 18.0f);
        // The gap is measured from the row's own bottom, so the next row has to move down if the
        // extra line makes this one taller.
        EXPECT_FLOAT_EQ(Item("version/1").min.y, row.max.y + 10.0f);
    }
}

TEST_F(Ui, SaveLineAndBackupButton) {
    ImGui::GetIO().DisplaySize = ImVec2(1180, 1600);
    Draw(2);
    // The click on the disabled button must do nothing at all, not even post an error.
    Click("backup");  // disabled without a save
    EXPECT_TRUE(sNotice.empty());
    WriteText(root / "tavro.sav", "x");
    Draw();
    Click("backup");
    // rfind from position 0 tests the start only, as the rest of the backup's name is not fixed
    // here.
    EXPECT_EQ(sNotice.rfind("Backup saved to backups/tavro-", 0), 0u) << sNotice;
}

}  // namespace

namespace {

TEST_F(Ui, FileBrowserInstallsTheChosenDump) {
    fs::create_directories(root / "dumps" / "sub");
    // The version comes from the code inside the dump and not from the file's name: game.gba is
    // installed as roms/Q4XE.gba and selects version 1.
    WriteBytes(root / "dumps" / "game.gba", MakeDump("Q4XE"));
    WriteText(root / "dumps" / "notes.txt", "not a dump");
    // Sets the starting folder, so that the list holds what this test has made and not what the
    // machine has.
    FileBrowserSetFolder(root);
    Draw(2);
    Click("install");
    Draw();
    ASSERT_TRUE(FileBrowserIsOpen());
    EXPECT_TRUE(Has("browser/entry/dumps"));
    Click("browser/entry/dumps");
    Click("browser/open");  // a folder opens
    Draw();
    EXPECT_TRUE(Has("browser/entry/sub"));
    EXPECT_TRUE(Has("browser/entry/game.gba"));
    EXPECT_FALSE(Has("browser/entry/notes.txt"));  // filtered out
    Click("browser/entry/game.gba");
    // The same button that entered the folder now takes the file and closes the browser, depending
    // on what is selected.
    Click("browser/open");
    EXPECT_FALSE(FileBrowserIsOpen());
    // No program was put in place for this version, yet the dump is installed and selected; the
    // notice says why it cannot be played.
    EXPECT_EQ(sNotice, "ROM installed: USA, but this build cannot play that version (it has no game program for it).");
    EXPECT_TRUE(fs::exists(root / "roms" / "Q4XE.gba"));
    EXPECT_EQ(sSelected, 1);
}

TEST_F(Ui, FileBrowserCancelDoesNothing) {
    WriteBytes(root / "old.sav", MakeSaveImage('3'));
    FileBrowserSetFolder(root);
    ImGui::GetIO().DisplaySize = ImVec2(1180, 1600);
    Draw(2);
    Click("import");
    Draw();
    ASSERT_TRUE(FileBrowserIsOpen());
    Click("browser/entry/old.sav");
    Click("browser/cancel");
    EXPECT_FALSE(FileBrowserIsOpen());
    EXPECT_TRUE(sNotice.empty());
    EXPECT_FALSE(fs::exists(root / "tavro.sav"));
    // The same file goes through with "open", which shows that the cancel kept it out before and
    // not something in the file.
    Click("import");
    Draw();
    Click("browser/entry/old.sav");
    Click("browser/open");
    EXPECT_EQ(sNotice, "Save imported into tavro.sav (8 blocks)");
}

}  // namespace

namespace {

// "Open folder" that cannot open it names the folder and the reason.
TEST_F(Ui, OpenFolderFailureNamesTheFolder) {
    // Copied into a string, because the pointer from getenv may no longer hold the old value after
    // setenv.
    std::string path = getenv("PATH") ? getenv("PATH") : "";
    fs::path bin = root / "bin";
    fs::create_directories(bin);
    // PATH now names one empty folder, so xdg-open cannot be found whatever the machine has
    // installed.
    setenv("PATH", bin.c_str(), 1);
    ImGui::GetIO().DisplaySize = ImVec2(1180, 1600);
    Draw(2);
    Click("open-folder");
    EXPECT_TRUE(sNoticeError);
    EXPECT_EQ(sNotice,
              "Could not open the folder " + root.string() + ": xdg-open, which opens folders, is not installed.");

    // A file browser that runs and fails.
    WriteText(bin / "xdg-open", "#!/bin/sh\nexit 3\n");
    // The script needs the execute bit to be started. It names /bin/sh by its full path, so the
    // shortened PATH does not stop it.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    sNotice.clear();
    Click("open-folder");
    // Starting the helper worked, so there is nothing to report yet; its failure is known only
    // once it has ended.
    EXPECT_EQ(sNotice, "");
    std::vector<fs::path> failed;
    // Waits in steps of 10 ms, at most 500 of them or about 5 seconds, and stops as soon as a
    // failure is reported.
    for (int i = 0; i < 500 && failed.empty(); i++) {
        usleep(10000);
        ReapHelpers(&failed);
    }
    // Put back before the ASSERT below, which leaves the test on failure and would pass the short
    // PATH on to later tests.
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], root);
    // Builds the message from a folder and a reason alone, so this wording can be checked without
    // a desktop that behaves that way.
    EXPECT_EQ(FolderNotOpened(root, 0),
              "Could not open the folder " + root.string() + ": the desktop has no program set for folders.");
}

}  // namespace
