/*
 * Turns the launcher's palette and design sizes into an ImGui style, loads the system font in
 * three sizes and uploads two pictures as OpenGL textures. Sizes go through S, which reads sScale
 * when called, so after a scale change ApplyStyle and LoadFonts both have to run again. The work
 * needs a current ImGui context and, for the pictures, a current OpenGL context. Results land in
 * globals, where a picture that fails to load leaves the earlier values.
 */
#include "style.h"

#include <cstring>
#include <vector>

#include <GL/gl.h>
#include <fontconfig/fontconfig.h>
#include <stb_image.h>

#include "launcher.h"
#include "platform.h"
#include "versions.h"

ImFont* sFontBody = nullptr;
ImFont* sFontSmall = nullptr;
ImFont* sFontTitle = nullptr;
unsigned sBoxArt = 0;
int sBoxW = 0, sBoxH = 0;
unsigned sLogo = 0;
int sLogoW = 0, sLogoH = 0;

float S(float designSize) { return designSize * sScale; }

void ApplyStyle() {
    ImGuiStyle& style = ImGui::GetStyle();
    // Starting from a fresh style keeps repeated calls from adding up: at scale 2 the window
    // padding is 48 by 40 each time. Colour slots not set below keep the library's defaults.
    style = ImGuiStyle();
    style.WindowPadding = ImVec2(S(24), S(20));
    style.FramePadding = ImVec2(S(14), S(9));
    style.ItemSpacing = ImVec2(S(10), S(10));
    style.ScrollbarSize = S(12);
    style.GrabMinSize = S(14);
    style.ChildRounding = style.FrameRounding = style.ScrollbarRounding = style.GrabRounding = 0.0f;
    style.ChildBorderSize = style.FrameBorderSize = 1.0f;

    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = kText;
    c[ImGuiCol_TextDisabled] = kMuted;
    c[ImGuiCol_WindowBg] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_ChildBg] = kPanel;
    c[ImGuiCol_PopupBg] = kPanel;
    c[ImGuiCol_Border] = kBorder;
    c[ImGuiCol_FrameBg] = kControl;
    c[ImGuiCol_FrameBgHovered] = kControlHover;
    c[ImGuiCol_FrameBgActive] = kControlHover;
    c[ImGuiCol_ScrollbarGrab] = kBorder;
    c[ImGuiCol_CheckMark] = kAccent;
    c[ImGuiCol_SliderGrab] = kAccent;
    c[ImGuiCol_SliderGrabActive] = kAccent;
    c[ImGuiCol_Button] = kControl;
    c[ImGuiCol_ButtonHovered] = kControlHover;
    c[ImGuiCol_ButtonActive] = kAccentDim;
    c[ImGuiCol_Header] = kControl;
    c[ImGuiCol_HeaderHovered] = kControlHover;
    c[ImGuiCol_HeaderActive] = kAccentDim;
    c[ImGuiCol_TableBorderStrong] = kBorder;
    c[ImGuiCol_TableBorderLight] = kBorder;
    c[ImGuiCol_TableRowBgAlt] = ImVec4(0, 0, 0, 0.025f);
    c[ImGuiCol_NavHighlight] = kFocus;
    c[ImGuiCol_ModalWindowDimBg] = ImVec4(kText.x, kText.y, kText.z, 0.3f);
}

std::string FindFont(const char* pattern) {
    std::string path;
    // A configuration of our own, destroyed after the look-up, leaves nothing behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    FcPattern* pat = FcNameParse((const FcChar8*)pattern);
    if (pat) {
        // Both substitutions have to come before FcFontMatch, which expects a completed pattern.
        // The match is the closest font, so the path may belong to another family than the one
        // asked for.
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        FcPattern* match = FcFontMatch(config, pat, &result);
        if (match) {
            FcChar8* file = nullptr;
            // The string belongs to match, so it is copied into path before match is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) path = (const char*)file;
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(config);
    return path;
}

// Read through the checked open; the atlas owns and frees the copy.
static ImFont* AddFont(const std::string& path, float size, const ImFontConfig* config, const ImWchar* ranges) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes) || bytes.empty()) return nullptr;
    // The atlas frees this block with ImGui's allocator, so it has to come from IM_ALLOC; the
    // vector's own memory would not do.
    void* data = IM_ALLOC(bytes.size());
    memcpy(data, bytes.data(), bytes.size());
    return ImGui::GetIO().Fonts->AddFontFromMemoryTTF(data, int(bytes.size()), size, config, ranges);
}

void LoadFonts() {
    // Inclusive pairs ended by 0. The atlas keeps the pointer until it builds its glyphs, so the
    // array is static.
    static const ImWchar kRanges[] = {0x20, 0xFF, 0x2190, 0x2193, 0x25B6, 0x25C0, 0};
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    sFontBody = sFontSmall = sFontTitle = nullptr;
    std::string body = FindFont("DejaVu Sans:style=Book");
    std::string title = FindFont("DejaVu Sans:style=Bold");
    if (!IsFile(title)) title = body;
    ImFontConfig config;
    config.OversampleH = 2;
    if (IsFile(body)) {
        sFontBody = AddFont(body, S(18), &config, kRanges);
        sFontSmall = AddFont(body, S(14), &config, kRanges);
        sFontTitle = AddFont(title, S(34), &config, kRanges);
    }
    // One failed size discards all three, since Clear also drops the fonts that did load; the
    // pointers are then set together to the built-in font.
    if (!sFontBody || !sFontSmall || !sFontTitle) {
        atlas->Clear();
        ImFontConfig builtin;
        builtin.SizePixels = S(16);
        sFontBody = sFontSmall = sFontTitle = atlas->AddFontDefault(&builtin);
    }
}

void LoadTexture(const std::filesystem::path& path, unsigned& id, int& w, int& h) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) return;
    int width, height, channels;
    // The 4 asks for RGBA whatever the file holds, which matches the upload format below; channels
    // receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), (int)bytes.size(), &width, &height, &channels, 4);
    if (!pixels) return;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        // OpenGL's default minifying filter expects mipmaps, and without them the texture would be
        // incomplete, so a filter that needs none is set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        id = texture;
        w = width;
        h = height;
    }
    stbi_image_free(pixels);
}

void LoadArt() {
    std::filesystem::path assets = sRoot / "assets";
    std::filesystem::path box = assets / "boxart.png";
    if (!IsFile(box)) box = assets / "boxart.jpg";
    LoadTexture(box, sBoxArt, sBoxW, sBoxH);
    LoadTexture(assets / "logo.png", sLogo, sLogoW, sLogoH);
}
