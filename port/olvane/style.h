// The launcher's light look: palette, style metrics, fonts and pictures.
#pragma once

#include <filesystem>
#include <string>

#include <imgui.h>

inline const ImVec4 kInk{1.0f, 1.0f, 1.0f, 1.0f};
inline const ImVec4 kInkLift{0.965f, 0.957f, 0.957f, 1.0f};
inline const ImVec4 kPanel{0.988f, 0.984f, 0.984f, 1.0f};
inline const ImVec4 kPanelHover{0.925f, 0.91f, 0.91f, 1.0f};
inline const ImVec4 kBorder{0.71f, 0.678f, 0.678f, 1.0f};
inline const ImVec4 kText{0.031f, 0.031f, 0.031f, 1.0f};
inline const ImVec4 kMuted{0.42f, 0.396f, 0.396f, 1.0f};
inline const ImVec4 kControl{0.91f, 0.894f, 0.894f, 1.0f};
inline const ImVec4 kControlHover{0.835f, 0.812f, 0.812f, 1.0f};
inline const ImVec4 kAccentDim{0.612f, 0.063f, 0.0f, 1.0f};
inline const ImVec4 kAccent{1.0f, 0.063f, 0.0f, 1.0f};
inline const ImVec4 kFocus{0.031f, 0.031f, 0.031f, 1.0f};
inline const ImVec4 kGood{0.09f, 0.52f, 0.22f, 1.0f};
inline const ImVec4 kWarn{0.78f, 0.42f, 0.0f, 1.0f};
inline const ImVec4 kBad{0.8f, 0.063f, 0.0f, 1.0f};

extern ImFont* sFontBody;
extern ImFont* sFontSmall;
extern ImFont* sFontTitle;

extern unsigned sBoxArt;
extern int sBoxW, sBoxH;
extern unsigned sLogo;
extern int sLogoW, sLogoH;

// A design size in pixels at the current user-interface scale.
float S(float designSize);

// Style metrics and colour slots, from the library's defaults.
void ApplyStyle();

// Body, small and title fonts from the system's fonts (DejaVu Sans through fontconfig); the
// library's own font at 16 x scale for all three when none can be loaded.
void LoadFonts();

// Path of the font fontconfig matches for a pattern such as "DejaVu Sans:style=Bold"; empty
// when fontconfig finds no file.
std::string FindFont(const char* pattern);

// Decodes a picture into an OpenGL texture; on any failure nothing is written.
void LoadTexture(const std::filesystem::path& path, unsigned& id, int& w, int& h);

// The box art and the logo from sRoot/assets.
void LoadArt();
