// Texts of the card selling screen. The question is English in every
// language until translations exist; the notice has English only.
#include "menu/ms_charge.h"
#include "msg/text.h"

const LocalizedText gMsChargeConfirmTextByLanguage = {
    {"Trade in for points?", "Trade in for points?", "Trade in for points?", "Trade in for points?",
     "Trade in for points?"}};
const LocalizedText gMsChargeNoticeTextByLanguage = {
    {"Sorry, wemmo--we can't accept\x1F" "any more cards.", "", "", "", ""}};
