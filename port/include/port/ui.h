#pragma once
// The options overlay's calls from the game: the title screen opens the
// overlay and shows its hint, the new-game file menu opens the wizard, and
// the intro movie shows the skip prompt.

// Opens the new-game wizard; the story's first mode runs once it closes.
void PortUiOpenNewGame();
// Opens the overlay on its main page (also a developer switch).
void PortUiOpenOptions();
// Keeps the title screen's "SELECT  Options" hint for two more frames.
void PortUiTitleHint();
// 1 while the movie's press-again-to-skip window is open.
void PortUiSkipPrompt(int visible);
