// The small widgets the pages are built from, and the bordered cards that hold them.
#pragma once

#include <string>

#include <imgui.h>

// A card caption: a filled square and upper-case letters spaced out.
void Eyebrow(const char* text);

// The launcher's bullet and check mark.
void GameSquare(ImDrawList* draw, ImVec2 centre, float size, bool filled);

// A label with "<" and ">" around the name of a value in 0..count-1; true when it changed.
bool CycleRow(const char* label, const char* tooltip, int& value, int count, const char* const* names);

// A label, an optional help text and an on/off switch; true when clicked.
bool ToggleRow(const char* label, const char* help, int& value);

// One binding cell of the Controls table; a click starts capturing a key or button.
void BindCell(const char* key, bool pad);

// The text a binding cell shows for a gamepad button or a keyboard key.
std::string PadName(int button);
std::string KeyName(int keycode);

// A bordered card as tall as its contents (measured the frame before), width 0 = the rest of
// the line.
void BeginCard(const char* id, float width = 0.0f);
void EndCard();

// Tests watch where the interactive items land: when set, called for each with its name and
// screen rectangle.
using ItemProbe = void (*)(const std::string& name, ImVec2 min, ImVec2 max);
extern ItemProbe gItemProbe;
void ProbeItem(const std::string& name);  // the last item
void ProbeRect(const std::string& name, ImVec2 min, ImVec2 max);

// Small muted text, wrapped at the region's edge.
void MutedWrapped(const char* text);

// An ImGui colour from a palette entry with an opacity multiplier.
ImU32 Col(const ImVec4& c, float alpha = 1.0f);
