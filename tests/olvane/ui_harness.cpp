/*
 * Runs the launcher's interface without a window and notes where each item was drawn. SetUp
 * creates the ImGui context and hooks Record into gItemProbe; each frame of Draw then refills
 * items, which Item and Has search by prefix and Click uses to place the mouse. Positions are
 * those of the last frame, so Draw has to come before a lookup.
 */
#include "ui_harness.h"

#include "frame.h"
#include "launcher.h"
#include "style.h"
#include "widgets.h"

static std::map<std::string, ItemRect>* sItems = nullptr;

static void Record(const std::string& name, ImVec2 min, ImVec2 max) {
    if (sItems) (*sItems)[name] = ItemRect{min, max};
}

void UiTest::SetUp() {
    OlvaneTest::SetUp();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1180, 760);
    io.DeltaTime = 1.0f / 60.0f;
    ApplyStyle();
    LoadFonts();
    unsigned char* pixels;
    int w, h;
    // ImGui needs a built font atlas before NewFrame. With no renderer to ask for it, this call
    // builds it and the pixels go unused.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.Fonts->SetTexID((ImTextureID)(intptr_t)1);
    sItems = &items;
    gItemProbe = Record;
}

void UiTest::TearDown() {
    gItemProbe = nullptr;
    sItems = nullptr;
    ImGui::DestroyContext();
    OlvaneTest::TearDown();
}

void UiTest::Draw(int frames) {
    for (int i = 0; i < frames; ++i) {
        items.clear();
        ImGui::NewFrame();
        ImGui::PushFont(sFontBody);
        Frame(nullptr);
        ImGui::PopFont();
        ImGui::Render();
    }
}

ItemRect UiTest::Item(const std::string& prefix) {
    // Names are sorted, so if any name has the prefix, the first one not below it does:
    // "version/0" finds the row before "version/0/code".
    auto it = items.lower_bound(prefix);
    if (it == items.end() || it->first.compare(0, prefix.size(), prefix) != 0) {
        ADD_FAILURE() << "no item " << prefix;
        return ItemRect{};
    }
    return it->second;
}

bool UiTest::Has(const std::string& prefix) {
    auto it = items.lower_bound(prefix);
    return it != items.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

void UiTest::Click(const std::string& name) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = Item(name).Centre();
    Draw();
    io.MouseDown[0] = true;
    Draw();
    io.MouseDown[0] = false;
    Draw();
}

std::string LastControl(const std::map<std::string, ItemRect>& items) {
    std::string last;
    ItemRect at{};
    for (auto& [name, rect] : items) {
        if (name == "page" || name == "language" || name.rfind("page/", 0) == 0 || name.rfind("notice", 0) == 0 ||
            name.rfind("card/", 0) == 0 || name == "cover-art")
            continue;
        bool drawn = false;
        for (const char* part : {"/label", "/value=", "/text", "/status=", "/tables=", "/code"})
            drawn = drawn || name.find(part) != std::string::npos;
        if (drawn) continue;
        // Bottoms within half a pixel count as the same line, where the item further right wins.
        if (last.empty() || rect.max.y > at.max.y + 0.5f || (rect.max.y > at.max.y - 0.5f && rect.max.x > at.max.x)) {
            last = name;
            at = rect;
        }
    }
    return last;
}
