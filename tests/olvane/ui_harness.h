// Drives the launcher's user interface without a window: a library context with the
// launcher's style and fonts, frames drawn on demand, and the mouse moved by hand.
#pragma once

#include <map>
#include <string>

#include <imgui.h>

#include "olvane_fixture.h"

struct ItemRect {
    ImVec2 min, max;
    ImVec2 Centre() const { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
    float W() const { return max.x - min.x; }
    float H() const { return max.y - min.y; }
};

class UiTest : public OlvaneTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Draws frames; the items of the last one are in items.
    void Draw(int frames = 1);
    // Moves to the item, presses and releases the left button (three frames).
    void Click(const std::string& name);
    // The first item whose name starts with prefix; fails the test when there is none.
    ItemRect Item(const std::string& prefix);
    bool Has(const std::string& prefix);
    std::map<std::string, ItemRect> items;
};

// The last control of a page among its items: the lowest (then rightmost) one a person works,
// not a card, a label or a drawn line.
std::string LastControl(const std::map<std::string, ItemRect>& items);
