// Wide-view calls with nothing behind them yet: the picture stays the GBA's
// 240x160, so every call records nothing and every query answers "none".
// The OAM position and overlay calls are the renderer's own (ppu_ext.cpp).
#include "port/wideview.h"

int gPortSpriteShiftX;
int gPortSpriteShiftY;
int gPortTextChar;
int gPortTextStyle;
int gPortHeaderDraw;
int gPortHdHudPart;
int gPortHudDigit;

void PortSetBgShiftX(int, int) {}
void PortDockBg(int, int) {}
void PortBgSplit(int, int) {}
void PortBgSplitBands(int, int) {}
void PortBgClip(int, int) {}
void PortSetBgWorld(int, PortWorldTileFunc, int, int) {}
void PortLatchBgMaps(const BgEntry*) {}
void PortSetBattleView(int) {}
void PortSetBattleArenaBands(int, int, int, int, int, int) {}

void PortScreenBg(int, int) {}
void PortScreenBegin() {}
void PortScreenEnd() {}
int PortTakeScreenMark() { return 0; }
int PortScreenMarginX() { return 0; }

void PortHudBegin(int, int) {}
void PortHudBeginAt(int, int) {}
void PortHudEnd() {}
int PortWideMarginX() { return 0; }

void PortSpriteTag(int) {}
void PortOamTagsReset() {}
void PortOamSetSource(int, int) {}
void PortOamSetText(int, int, int) {}

void PortSetSpotlight(int) {}
int PortSpotlightActive() { return 0; }

void PortMenuHeaderAt(int) {}
void PortMenuTabSprite(void*, void*, void*) {}
void PortMenuTabBg(int, int, int, int) {}
void PortMenuBandSource(int, int, void*, void*, void*) {}
void PortMenuLatch() {}
int PortMenuSliding() { return 0; }
