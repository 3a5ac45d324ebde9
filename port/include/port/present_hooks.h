#pragma once
// Presentation marks the game sets at every screen start: side style, menu
// panel side and header, narrow scenes, the battle intro cover.

// How the margins beside the fitted picture are filled.
enum PortSideStyleId {
    SIDE_STYLE_HEADER = 0,     // the menu header continued while one is shown
    SIDE_STYLE_NOTICE = 1,     // notices and title: the edges' dominant colour
    SIDE_STYLE_LANGUAGE = 2,   // language select: the calmest edge blocks tiled
    SIDE_STYLE_PLAIN = 3,      // blurred reflection only (no screen sets it)
    SIDE_STYLE_MENU = 4,       // menus: the menu background with header and tab
    SIDE_STYLE_ALLMAP = 5,     // all-map: the shown picture's edge continued
    SIDE_STYLE_MENU_FADE = 6,  // menu background dithered out (no screen sets it)
    SIDE_STYLE_DEFAULT = 7,    // column strips of the narrow scene's sides
    SIDE_STYLE_BANDS = 8,      // world select and warp: edge bands and left header
    SIDE_STYLE_GROUND = 9,     // journal: the ground colour with its bands
    SIDE_STYLE_MOVIE = 10,     // movies: the picture cropped to its lit lines
    SIDE_STYLE_FILE = 11,      // file screens: column strips, then edge bands
};
void PortMenuPanelSide(int side);
void PortMenuHeaderSource(void* frame, void* tiles, void* palette);
void PortSideStyle(int style);  // a PortSideStyleId
void PortSceneNarrow(int on);
void PortCoverIntro();
