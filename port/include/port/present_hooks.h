#pragma once
// Presentation marks the game sets at every screen start: side style, menu
// panel side and header, narrow scenes, the battle intro cover.
void PortMenuPanelSide(int side);
void PortMenuHeaderSource(void* frame, void* tiles, void* palette);
void PortSideStyle(int style);
void PortSceneNarrow(int on);
void PortCoverIntro();
