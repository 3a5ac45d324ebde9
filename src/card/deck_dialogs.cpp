// The deck screens' pop-ups: the equip notice, four error notices and two
// yes/no questions. Each raises its creator's flag byte while it lives.
#include <cstring>

#include "card/deck_menu.h"
#include "key.h"
#include "main.h"
#include "msg/msgwin.h"
#include "rom_texts.h"

// Builds seven pop-ups from one work struct with up to three text runs, which share their draw and
// destroy functions. An init function loads and centres the runs, then EndDialogInit loads the box
// and raises the creator's flag byte. The update returns 0 on a closing key, which ends the task,
// and destroy releases everything and lowers the flag. The creator watches that byte to hold back
// its own input, so the byte must outlive the dialog. The questions do not report an answer; their
// creator reads the same key press itself.
#define DIALOG_RUN_SLOTS 80
#define LANGUAGE_FRENCH 1
#define LANGUAGE_GERMAN 2

// Text 100 wide centred on 240 starts at 70. Passing 242 gives 71, one pixel further right. Text
// wider than `on` gives a negative start.
static s16 Centred(s32 on, s32 width) { return s16((on - width) / 2); }

static void LoadRun(TextSlot* slots, u8* count, const u8* text) {
    *count = LoadTextSlotsBounded(text, slots, DIALOG_RUN_SLOTS);
}

static void BeginDialog(DeckConfirmWork* w) {
    // The clear must come before the slots are set up, or it would wipe them. It also leaves every
    // run count at 0, so runs a dialog does not fill are drawn with no slots.
    memset(w, 0, sizeof *w);
    InitTextSlots(w->textSlots, DIALOG_RUN_SLOTS);
    InitTextSlots(w->textSlots2, DIALOG_RUN_SLOTS);
    InitTextSlots(w->textSlots3, DIALOG_RUN_SLOTS);
    w->textSlotCount3 = 0;
}

static void EndDialogInit(DeckConfirmWork* w, const void* flag) {
    w->palette = LoadObjPalette(DeckAsset(ASSET_DIALOG_BOX_PALETTE), 32);
    w->tiles = LoadObjTiles(DeckAsset(ASSET_DIALOG_BOX_TILES), 3072);
    w->palette2 = LoadObjPalette(DeckAsset(ASSET_CARD00_PALETTE), 32);
    w->unk_790 = 0;
    // Tells FirstUpdate that no update has run yet.
    w->unk_7A4 = 0;
    // Task arguments arrive as const, but this one is the creator's flag byte and is written here
    // and in DeckConfirmDestroy. It may be null.
    w->active = static_cast<u8*>(const_cast<void*>(flag));
    if (w->active) *w->active.get() = 1;
}

// A one-run notice: the text in the second run, centred on `on`.
static void InitNotice(void* work, const void* flag, const LocalizedText* text, s32 on, bool widest, s16 y) {
    auto* w = static_cast<DeckConfirmWork*>(work);
    BeginDialog(w);
    LoadRun(w->textSlots2, &w->textSlotCount2, GetLocalizedString(text));
    // Text with several lines is centred by its widest line; the others use the width of the whole
    // run.
    s32 width = widest ? GetTextSlotsMaxLineWidth(w->textSlots2, w->textSlotCount2)
                       : GetTextSlotsWidth(w->textSlots2, w->textSlotCount2);
    w->x2 = Centred(on, width);
    w->y2 = y;
    EndDialogInit(w, flag);
}

static void Deck_Equip_0(void* work, const void* flag) {
    auto* w = static_cast<DeckConfirmWork*>(work);
    BeginDialog(w);
    // One byte longer than the stored name and zero-filled, so the copy is terminated even when
    // all 20 bytes are in use.
    u8 name[DECK_NAME_SIZE + 1] = {};
    // The name is that of the equipped deck, so the new index must be set before this dialog is
    // opened.
    memcpy(name, GetDeckName(GetActiveDeckIndex()), DECK_NAME_SIZE);
    LoadRun(w->textSlots, &w->textSlotCount, name);
    LoadRun(w->textSlots2, &w->textSlotCount2, GetLocalizedString(&gDeckEquipTextByLanguage));
    w->x = Centred(240, GetTextSlotsWidth(w->textSlots, w->textSlotCount));
    w->x2 = Centred(240, GetTextSlotsWidth(w->textSlots2, w->textSlotCount2));
    // French and German put the deck name on the upper line, y 66, and the message below it at 82;
    // the other languages swap the two.
    bool nameFirst = gLanguage == LANGUAGE_FRENCH || gLanguage == LANGUAGE_GERMAN;
    w->y = nameFirst ? 66 : 82;
    w->y2 = nameFirst ? 82 : 66;
    EndDialogInit(w, flag);
}

static void DeckErrorCpInit(void* w, const void* f) { InitNotice(w, f, &gDeckErrorCpTextByLanguage, 240, true, 68); }
static void DeckErrorNoAttackCardInit(void* w, const void* f) {
    InitNotice(w, f, &gDeckErrorNoAttackCardTextByLanguage, 240, true, 62);
}
static void DeckErrorLastAttackCardInit(void* w, const void* f) {
    InitNotice(w, f, &CartridgeText(gDeckErrorLastAttackCardTextByLanguage), 242, false, 68);
}
static void DeckErrorDeckFullInit(void* w, const void* f) {
    InitNotice(w, f, &gDeckErrorDeckFullTextByLanguage, 243, false, 68);
}

static void InitQuestion(void* work, const void* flag, const LocalizedText* question, s16 y) {
    auto* w = static_cast<DeckConfirmWork*>(work);
    BeginDialog(w);
    LoadRun(w->textSlots, &w->textSlotCount, GetLocalizedString(question));
    LoadRun(w->textSlots2, &w->textSlotCount2, GetLocalizedString(&CartridgeText(gYesChoiceTextByLanguage)));
    LoadRun(w->textSlots3, &w->textSlotCount3, GetLocalizedString(&CartridgeText(gNoChoiceTextByLanguage)));
    w->x = Centred(240, GetTextSlotsWidth(w->textSlots, w->textSlotCount));
    w->y = y;
    // Both answers are centred first and then pushed 20 pixels apart from the middle: an answer 24
    // wide centres at 108, so Yes would start at 88 and No at 128.
    w->x2 = s16(Centred(240, GetTextSlotsWidth(w->textSlots2, w->textSlotCount2)) - 20);
    w->y2 = 88;
    w->x3 = s16(Centred(240, GetTextSlotsWidth(w->textSlots3, w->textSlotCount3)) + 20);
    w->y3 = 88;
    EndDialogInit(w, flag);
}

static void Deck_Yes_No_0(void* w, const void* f) {
    InitQuestion(w, f, &CartridgeText(gDeleteCardConfirmTextByLanguage), 66);
}
static void Deck_Clear_0(void* w, const void* f) { InitQuestion(w, f, &gDeckClearConfirmTextByLanguage, 61); }

// A dialog is opened by a key press; that same press must not close it in
// the frame it opens, so the keys count from its second update on.
static bool FirstUpdate(void* work) {
    auto* w = static_cast<DeckConfirmWork*>(work);
    // The work is cleared at init, so this is 0 exactly once per dialog.
    if (w->unk_7A4) return false;
    w->unk_7A4 = 1;
    return true;
}

static u8 DeckConfirmUpdate(void* work, Task*) {
    if (FirstUpdate(work)) return 1;
    // A mask test, so a closing key counts even when another key is pressed in the same frame.
    return (GetKeysPressed() & (A_BUTTON | START_BUTTON | B_BUTTON)) ? 0 : 1;
}

static u8 DeckConfirmYesNoUpdate(void* work, Task*) {
    if (FirstUpdate(work)) return 1;
    // A and B both just close the question. Which answer was meant is kept by the menu, as in
    // UpdateDeckMenuClearPrompt with its promptChoice.
    return (GetKeysPressed() & (A_BUTTON | B_BUTTON)) ? 0 : 1;
}

static void DeckConfirmDraw(void* work) {
    auto* w = static_cast<DeckConfirmWork*>(work);
    DrawTextSlots(w->x, w->y, w->textSlots, w->palette, 2, w->textSlotCount);
    DrawTextSlots(w->x2, w->y2, w->textSlots2, w->palette, 2, w->textSlotCount2);
    DrawTextSlots(w->x3, w->y3, w->textSlots3, w->palette, 2, w->textSlotCount3);
    // The middle of the 240x160 screen; the box is the same for all dialogs.
    DrawSprite(120, 80, DeckAssetFrame(ASSET_DIALOG_BOX_FRAMES, 0), w->tiles, w->palette2, nullptr, 0, 3);
}

static void DeckConfirmDestroy(void* work) {
    auto* w = static_cast<DeckConfirmWork*>(work);
    // Frees the full 80 slots of each run, not just the filled ones, matching the setup in
    // BeginDialog.
    FreeTextSlots(w->textSlots, DIALOG_RUN_SLOTS);
    FreeTextSlots(w->textSlots2, DIALOG_RUN_SLOTS);
    FreeTextSlots(w->textSlots3, DIALOG_RUN_SLOTS);
    ReleaseObjPalette(w->palette);
    ReleaseObjPalette(w->palette2);
    ReleaseObjTiles(w->tiles);
    // Lowering the flag is what gives the creator its input back.
    if (w->active) *w->active.get() = 0;
}

// clang-format off
#define DIALOG(name, init, update) {name, init, update, DeckConfirmDraw, DeckConfirmDestroy, sizeof(DeckConfirmWork)}
// clang-format on

const TaskDesc gTaskDescDeckEquip = DIALOG("Deck Equip", Deck_Equip_0, DeckConfirmUpdate);
// The four error notices differ only in their init function; A, B or START closes them.
const TaskDesc gTaskDescDeckErrorCp = DIALOG("Deck Error", DeckErrorCpInit, DeckConfirmUpdate);
const TaskDesc gTaskDescDeckErrorNoAttackCard = DIALOG("Deck Error", DeckErrorNoAttackCardInit, DeckConfirmUpdate);
const TaskDesc gTaskDescDeckErrorLastAttackCard = DIALOG("Deck Error", DeckErrorLastAttackCardInit, DeckConfirmUpdate);
const TaskDesc gTaskDescDeckErrorDeckFull = DIALOG("Deck Error", DeckErrorDeckFullInit, DeckConfirmUpdate);
// START does not close the two questions, unlike the notices.
const TaskDesc gTaskDescDeckYesNo = DIALOG("Deck_Yes_No", Deck_Yes_No_0, DeckConfirmYesNoUpdate);
const TaskDesc gTaskDescDeckClear = DIALOG("Deck_Clear", Deck_Clear_0, DeckConfirmYesNoUpdate);
