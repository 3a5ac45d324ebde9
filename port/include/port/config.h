#pragma once
// The settings record and the settings file "tavro.ini".

enum PortViewMode {
    PORT_VIEW_ORIGINAL = 0,
    PORT_VIEW_WIDE = 1,
    PORT_VIEW_EXTENDED = 2,
    PORT_VIEW_MAXIMUM = 3,
    PORT_VIEW_AUTO = 4,
};

enum PortScaleMode {
    PORT_SCALE_INTEGER = 0,
    PORT_SCALE_FIT = 1,
    PORT_SCALE_STRETCH = 2,
};

enum PortFilter {
    PORT_FILTER_NEAREST = 0,
    PORT_FILTER_SHARP = 1,
    PORT_FILTER_LINEAR = 2,
};

// The 13 bindable actions, in settings order.
enum PortAction {
    PORT_ACTION_A,
    PORT_ACTION_B,
    PORT_ACTION_L,
    PORT_ACTION_R,
    PORT_ACTION_START,
    PORT_ACTION_SELECT,
    PORT_ACTION_UP,
    PORT_ACTION_DOWN,
    PORT_ACTION_LEFT,
    PORT_ACTION_RIGHT,
    PORT_ACTION_STOCK,
    PORT_ACTION_DODGE,
    PORT_ACTION_UNSTOCK,
    PORT_ACTION_COUNT
};

struct PortConfig {
    int viewMode;
    int zoom;
    int scaleMode;
    int filter;
    int fullscreen;
    int vsync;
    int hudSize;
    int narrowFit;
    int scanlines;
    int colorCorrection;
    int showFps;
    int windowScale;
    int fullscreenWidth;
    int fullscreenHeight;
    int masterVolume;
    int musicVolume;
    int sfxVolume;
    int dodgeButton;
    int stockButton;
    int hdText;
    int cardHudRaise;
    int unstockButton;
    int saveBank;
    int diorama;
    int smoothAudio;
    int remakeMode;
    int remakeDifficulty;
    int remakeFastText;
    int hdHud;
    int aspect;
    int integerZoom;
    int keys[PORT_ACTION_COUNT][2];  // SDL keycodes, 0 = none
    int pad[PORT_ACTION_COUNT];      // SDL gamepad buttons, -1 = none
};

extern PortConfig gPortConfig;
extern float gPortAutoScaleF;

#define PORT_CONFIG_FILE "tavro.ini"
#define PORT_CONFIG_HEADER "# Velmark Lumens: Ledger of Echoes (PC) settings"
#define PORT_CONFIG_VERSION 11
#define PORT_CONFIG_KEY_COUNT 71

// Longest path the programs build; a longer one is an error, never cut.
#define PORT_PATH_MAX 4096
// Longest data folder, leaving room for a file name of 255 characters.
#define PORT_DATA_PATH_MAX (PORT_PATH_MAX - 257)

enum PortDataPathKind {
    PORT_DATA_PATH_DEFAULT,  // none given: the program's own folder
    PORT_DATA_PATH_GIVEN,
    PORT_DATA_PATH_EMPTY,     // given as "": unusable
    PORT_DATA_PATH_TOO_LONG,  // given, but longer than a path can be: unusable
};

void PortConfigSetDataPath(const char* path);
PortDataPathKind PortConfigDataPathKind();
// name in the data folder, in one of four rotating buffers; empty (logged)
// when the data folder is unusable or the path would be too long.
const char* PortConfigPath(const char* name);
void PortConfigLoad();
// Writes the settings file; 1 when it holds the settings. A failure is logged
// and shown as a notice ("tavro.ini could not be saved: ...").
int PortConfigSave();
// The config_version read by the last load (0 when none).
int PortConfigVersionRead();
// Resets gPortConfig to the defaults (tests and a fresh start).
void PortConfigReset();

void PortConfigView(int mode, int* w, int* h);
void PortConfigAutoView(int outW, int outH, int* w, int* h, int* scale);

int PortZoomMin();
int PortZoomMax();
int PortZoomClassicScale();
int PortZoomNormalize(int level);
int PortConfigZoomId(int level);
int PortConfigZoomNext(int level, int dir);
float PortConfigZoomScaleF(int level);
int PortConfigZoomScale(int level);
int PortConfigZoomExact(int level);
int PortConfigZoomHeavy(int level);
