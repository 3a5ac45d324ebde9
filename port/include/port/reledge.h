#pragma once
// Optional gameplay modes (remake rules, difficulty, fast dialogue, one-button
// actions) and the per-save record "tavro_reledge.ini" of how each save file's
// game was started.

#define PORT_RELEDGE_FILE "tavro_reledge.ini"
#define PORT_RELEDGE_SLOTS 40

int PortReledgeActive();
void PortReledgeSetActive(int active);
// Damage after the difficulty; player is nonzero for damage dealt to the player.
int PortScaleDamage(int damage, int player);
int PortFastText();
int PortQolButtons();
void PortSetQolButtons(int on);

// Called by the save record after a file was written / loaded: -1 the suspend
// record, 0-1 the first story's files, 2-3 the second story's.
void PortReledgeSaved(int file);
void PortReledgeLoaded(int file);

// The record slot of a save file in the current save bank.
int PortReledgeSlot(int file);
// The table value of a slot (0 when none or out of range); reads the file first.
int PortReledgeRecord(int slot);
// Forgets the table and the rules in force (tests and a fresh start).
void PortReledgeReset();
