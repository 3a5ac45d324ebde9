#pragma once
// The options overlay's screens as the game opens them.
void PortUiOpenNewGame();
// Opens the overlay on its main page (also a developer switch).
void PortUiOpenOptions();
void PortUiTitleHint();
