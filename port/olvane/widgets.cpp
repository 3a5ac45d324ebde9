/*
 * Draws the launcher's rows, binding cells, squares and captions with ImGui, partly as ordinary
 * items and partly as shapes put straight on the window's draw list. Such shapes take no layout
 * space, so a Dummy or an InvisibleButton reserves it and gives the probe a rectangle. Rows change
 * the caller's int in place and report the change, while a binding cell only marks its key as
 * being captured. Cards depend on state kept between frames: EndCard stores the height that the
 * next BeginCard with the same id reads, so the two calls must pair up.
 */
#include "widgets.h"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <imgui_internal.h>

#include "launcher.h"
#include "settings.h"
#include "style.h"

ItemProbe gItemProbe = nullptr;

void ProbeRect(const std::string& name, ImVec2 min, ImVec2 max) {
    if (gItemProbe) gItemProbe(name, min, max);
}

// Reads the last item's rectangle, so it must come straight after the item it names, before
// another item is submitted.
void ProbeItem(const std::string& name) { ProbeRect(name, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()); }

void MutedWrapped(const char* text) {
    ImGui::PushFont(sFontSmall);
    ImGui::PushStyleColor(ImGuiCol_Text, kMuted);
    ImGui::TextWrapped("%s", text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

// GetColorU32 also multiplies in the style's global alpha, so shapes drawn by hand fade together
// with ordinary items.
ImU32 Col(const ImVec4& c, float alpha) { return ImGui::GetColorU32(ImVec4(c.x, c.y, c.z, c.w * alpha)); }

void GameSquare(ImDrawList* draw, ImVec2 c, float size, bool filled) {
    float h = size * 0.5f;
    if (!filled) {
        draw->AddRectFilled(ImVec2(c.x - h, c.y - h), ImVec2(c.x + h, c.y + h), Col(kBorder));
        return;
    }
    draw->AddRectFilled(ImVec2(c.x - h, c.y - h), ImVec2(c.x + h, c.y + h), Col(kText));
    // For size 100, the accent square is 50 wide inside the 100 wide outer one, with darker strips
    // 8 thick along its left and top edges.
    float q = size * 0.25f;
    float strip = 0.08f * size;
    draw->AddRectFilled(ImVec2(c.x - q, c.y - q), ImVec2(c.x + q, c.y + q), Col(kAccent));
    draw->AddRectFilled(ImVec2(c.x - q, c.y - q), ImVec2(c.x - q + strip, c.y + q), Col(kAccentDim));
    draw->AddRectFilled(ImVec2(c.x - q, c.y - q), ImVec2(c.x + q, c.y - q + strip), Col(kAccentDim));
}

void Eyebrow(const char* text) {
    ImGui::PushFont(sFontSmall);
    float h = ImGui::GetTextLineHeight();
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    GameSquare(draw, ImVec2(p.x + 0.4f * h, p.y + 0.5f * h), 0.8f * h, true);
    float x = p.x + 1.1f * h;
    // Letters are drawn one at a time to add S(2.2f) after each. Decoding UTF-8 keeps a multi-byte
    // letter whole: an accented capital of two bytes advances s by 2.
    for (const char* s = text; *s;) {
        unsigned int ch;
        int n = ImTextCharFromUtf8(&ch, s, nullptr);
        if (n <= 0) break;
        draw->AddText(ImVec2(x, p.y), Col(kText), s, s + n);
        x += ImGui::CalcTextSize(s, s + n).x + S(2.2f);
        s += n;
    }
    ImGui::Dummy(ImVec2(x - p.x, h));
    ImGui::PopFont();
    ImGui::Spacing();
}

bool CycleRow(const char* label, const char* tooltip, int& value, int count, const char* const* names) {
    float avail = ImGui::GetContentRegionAvail().x;
    float startX = ImGui::GetCursorPosX();
    float w = std::min(avail * 0.5f, S(300));
    float f = ImGui::GetFrameHeight();
    bool changed = false;
    ImGui::PushID(label);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    if (tooltip && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tooltip);
    ProbeItem(std::string(label) + "/label");
    ImGui::SameLine(startX + avail - w);
    if (ImGui::Button("<", ImVec2(f, f))) {
        // Wraps below zero: with count 3, value 0 gives (0 + 3 - 1) % 3 = 2. The inner remainder
        // first brings a value beyond the range back, and count must be at least 1.
        value = ((value % count) + count - 1) % count;
        changed = true;
    }
    ProbeItem(std::string(label) + "/<");
    ImGui::SameLine(0, S(6));
    ImVec2 box = ImGui::GetCursorScreenPos();
    // What is left of w after two square buttons and the two S(6) gaps beside the box.
    ImVec2 boxSize(w - 2 * f - S(12), f);
    ImGui::Dummy(boxSize);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(box, ImVec2(box.x + boxSize.x, box.y + boxSize.y), Col(kControl), S(6));
    // Only the lookup is clamped, so an out-of-range value stays as it is until a button is
    // pressed: with count 3, value 7 shows the last name.
    const char* name = names[std::clamp(value, 0, count - 1)];
    ImVec2 ts = ImGui::CalcTextSize(name);
    ImVec2 at(box.x + (boxSize.x - ts.x) * 0.5f, box.y + (boxSize.y - ts.y) * 0.5f);
    draw->PushClipRect(box, ImVec2(box.x + boxSize.x, box.y + boxSize.y), true);
    draw->AddText(at, Col(kText), name);
    draw->PopClipRect();
    // The box's Dummy is still the last item here, because draw list text is not an item; the
    // text's own rectangle is therefore passed explicitly.
    ProbeItem(std::string(label) + "/value=" + name);
    ProbeRect(std::string(label) + "/text", at, ImVec2(at.x + ts.x, at.y + ts.y));
    ImGui::SameLine(0, S(6));
    if (ImGui::Button(">", ImVec2(f, f))) {
        value = ((value % count) + count + 1) % count;
        changed = true;
    }
    ProbeItem(std::string(label) + "/>");
    ImGui::PopID();
    return changed;
}

static void FocusOutline(ImVec2 min, ImVec2 max, float gap, float thickness, const ImVec4& colour) {
    // Tests the last item, so the caller must draw the outline before submitting anything else.
    // ImGui hides the highlight while the mouse is in use, and the outline follows that.
    if (!ImGui::IsItemFocused() || GImGui->NavDisableHighlight) return;
    ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x - gap, min.y - gap), ImVec2(max.x + gap, max.y + gap), Col(colour),
                                        0.0f, 0, thickness);
}

bool ToggleRow(const char* label, const char* help, int& value) {
    float avail = ImGui::GetContentRegionAvail().x;
    ImVec2 row = ImGui::GetCursorScreenPos();
    ImGui::PushID(label);
    ImGui::BeginGroup();
    ImGui::TextUnformatted(label);
    if (help) {
        ImGui::PushFont(sFontSmall);
        ImGui::PushStyleColor(ImGuiCol_Text, kMuted);
        // Wraps the help text S(24) short of the S(52) wide switch, so the two can't overlap.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + avail - S(52) - S(24));
        ImGui::TextUnformatted(help);
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        ImGui::PopFont();
    }
    // Closing the group makes label and help one item, whose bottom edge gives the height to
    // centre the switch on.
    ImGui::EndGroup();
    ProbeItem(std::string(label) + "/label");
    ImVec2 groupMax = ImGui::GetItemRectMax();
    float centreY = (row.y + groupMax.y) * 0.5f;
    ImVec2 sw(row.x + avail - S(52), centreY - S(14));
    ImGui::SetCursorScreenPos(sw);
    bool clicked = ImGui::InvisibleButton("##toggle", ImVec2(S(52), S(28)));
    // Any non-zero value counts as on: 5 becomes 0, and the next click makes it 1.
    if (clicked) value = !value;
    ProbeItem(std::string(label) + "/toggle");
    ImVec2 swMax = ImGui::GetItemRectMax();
    FocusOutline(sw, swMax, S(3), S(2), kFocus);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    float size = 0.8f * S(28);
    ImVec2 sq(swMax.x - S(14), centreY);
    GameSquare(draw, sq, size, value != 0);
    ImGui::PushFont(sFontSmall);
    const char* word = value ? Tr("On", "S\xC3\xAD") : Tr("Off", "No");
    ImVec2 ts = ImGui::CalcTextSize(word);
    draw->AddText(ImVec2(sq.x - size * 0.5f - S(6) - ts.x, centreY - ts.y * 0.5f), Col(value ? kText : kMuted), word);
    ImGui::PopFont();
    // The switch was placed by hand, so the cursor goes back to the left edge below the taller of
    // text and switch. The empty Dummy then makes ImGui count that position in the window's
    // content size.
    ImGui::SetCursorScreenPos(ImVec2(row.x, std::max(groupMax.y, swMax.y)));
    ImGui::Dummy(ImVec2(0, 0));
    ImGui::PopID();
    return clicked;
}

std::string PadName(int button) {
    static const char* const kNames[] = {
        "A",           "B",  "X",  "Y",  "Back",         "Guide",        "Start",
        "L3",          "R3", "LB", "RB", "\xE2\x86\x91", "\xE2\x86\x93", "\xE2\x86\x90",
        "\xE2\x86\x92"};
    if (button < 0) return "-";
    // The table follows SDL's button order from 0 (A) to 14 (right on the pad); higher numbers use
    // SDL's own name.
    if (button <= 14) return kNames[button];
    const char* name = SDL_GameControllerGetStringForButton((SDL_GameControllerButton)button);
    return name && *name ? name : "?";
}

std::string KeyName(int keycode) {
    if (keycode == 0) return "-";
    const char* name = SDL_GetKeyName((SDL_Keycode)keycode);
    // SDL returns an empty string for a key without a name. Returning a std::string copies the
    // text out of SDL's buffer, which a later call may reuse.
    return name && *name ? name : "?";
}

void BindCell(const char* key, bool pad) {
    bool capturing = sCapture == key;
    std::string label = capturing ? Tr("Press...", "Pulsa...") : pad ? PadName(Ini(key)) : KeyName(Ini(key));
    // ImGui hides what follows "##" but hashes it into the ID, so two unbound cells that both show
    // "-" remain separate buttons.
    label += "##";
    label += key;
    if (capturing) {
        ImGui::PushStyleColor(ImGuiCol_Button, kAccent);
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, kAccent);
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, kAccent);
        ImGui::PushStyleColor(ImGuiCol_Text, kInk);
    }
    if (ImGui::Button(label.c_str(), ImVec2(-FLT_MIN, 0))) {
        sCapture = key;
        sCapturePad = pad;
    }
    // Tests the local flag and not sCapture, which the click above may just have changed; the pops
    // must match the pushes made before the button.
    if (capturing) ImGui::PopStyleColor(4);
    ProbeItem(key);
}

// Heights measured at the end of each card, used when it opens the next frame.
struct OpenCard {
    ImGuiID key;
    // Not copied: the caller's string must stay valid until EndCard.
    const char* name;
};
// Works as a stack, so a card opened inside another is closed first.
static std::vector<OpenCard> sCards;

void BeginCard(const char* id, float width) {
    // Taken before BeginChild, while the surrounding window is current. EndCard stores the height
    // after EndChild, so both use that window's storage.
    ImGuiID key = ImGui::GetID(id);
    // Unmeasured, a card starts one pixel tall (0 would fill the region) and is measured.
    float height = ImGui::GetStateStorage()->GetFloat(key, 1.0f);
    sCards.push_back({key, id});
    ImGui::BeginChild(id, ImVec2(width, height), true,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    // The library skips the items of a card scrolled out of sight; laid out all the same, it
    // keeps its height, so the page's region can scroll to it.
    ImGui::GetCurrentWindow()->SkipItems = false;
}

void EndCard() {
    const ImGuiStyle& style = ImGui::GetStyle();
    // Must be measured before EndChild. The cursor stands one item spacing below the last item, so
    // that is swapped for the bottom padding: cursor 108, spacing 8 and padding 12 give 112.
    float height = ImGui::GetCursorPosY() - style.ItemSpacing.y + style.WindowPadding.y;
    ImGui::EndChild();
    OpenCard card = sCards.back();
    sCards.pop_back();
    ProbeItem(std::string("card/") + card.name);
    ImGui::GetStateStorage()->SetFloat(card.key, std::max(height, 1.0f));
}
