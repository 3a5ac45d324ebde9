// The journal's tree: 21 entries (menus over lists), the flag and children
// lists, the item names and the 16 detail tables, one record per list item.
//
// PLACEHOLDER DATA: the tree, the flag lists and the table numbers are the
// game's; the names, the body lines and the pictures are not known yet. Every
// name and line is English and stands for all five languages, and every
// record shows the same placeholder pictures.
#include "pipwick_data.h"

#include "asset_addresses.h"

// Fills the five language slots of a LocalizedText with one string. The outer braces open the
// struct and the inner ones its array of texts, so ONE_TEXT("STORY") becomes {{"STORY", "STORY",
// "STORY", "STORY", "STORY"}}. A name that differs by language has to be written out with its five
// strings instead, in the language order the other text tables use.
#define ONE_TEXT(text) {{text, text, text, text, text}}
// Builds a LocalizedLineTable: five pointers to one array of lines, then five line counts, both by
// language. The count n is typed by hand, since the pointers do not carry the array's length.
// LINES(kLines000, 2) gives kLines000 five times and then 2 five times. A count above the array's
// size would let a reader run past its end; one below it would hide the last lines. A language
// with lines of its own needs its pointer and its count changed in the same slot.
#define LINES(name, n) {{name, name, name, name, name}, {n, n, n, n, n}}

namespace {

// Story page names, records 000 to 016. The number in the text is one higher than the record
// number: 000 reads Chapter 1 and 016 reads Chapter 17. The three-digit suffix is the key that
// ties a record together: the flag lists hold it as a number, and the record macros further down
// paste it onto kRecord and kText. Renaming a constant therefore means changing its kText partner,
// the name lists and the detail tables as well.
constexpr LocalizedText kRecord000 = ONE_TEXT("Chapter 1");
constexpr LocalizedText kRecord001 = ONE_TEXT("Chapter 2");
constexpr LocalizedText kRecord002 = ONE_TEXT("Chapter 3");
constexpr LocalizedText kRecord003 = ONE_TEXT("Chapter 4");
constexpr LocalizedText kRecord004 = ONE_TEXT("Chapter 5");
constexpr LocalizedText kRecord005 = ONE_TEXT("Chapter 6");
constexpr LocalizedText kRecord006 = ONE_TEXT("Chapter 7");
constexpr LocalizedText kRecord007 = ONE_TEXT("Chapter 8");
constexpr LocalizedText kRecord008 = ONE_TEXT("Chapter 9");
constexpr LocalizedText kRecord009 = ONE_TEXT("Chapter 10");
constexpr LocalizedText kRecord010 = ONE_TEXT("Chapter 11");
constexpr LocalizedText kRecord011 = ONE_TEXT("Chapter 12");
constexpr LocalizedText kRecord012 = ONE_TEXT("Chapter 13");
constexpr LocalizedText kRecord013 = ONE_TEXT("Chapter 14");
constexpr LocalizedText kRecord014 = ONE_TEXT("Chapter 15");
constexpr LocalizedText kRecord015 = ONE_TEXT("Chapter 16");
constexpr LocalizedText kRecord016 = ONE_TEXT("Chapter 17");
// From here the number in the text is the record number itself. Records 017 to 041 are the 25
// people of entry 11. Eight of them, 017, 021, 022, 036, 038, 039, 040 and 041, are listed again
// by entry 18 through a pointer to the same constant, so a new name shows up in both lists.
constexpr LocalizedText kRecord017 = ONE_TEXT("Character 17");
constexpr LocalizedText kRecord018 = ONE_TEXT("Character 18");
constexpr LocalizedText kRecord019 = ONE_TEXT("Character 19");
constexpr LocalizedText kRecord020 = ONE_TEXT("Character 20");
constexpr LocalizedText kRecord021 = ONE_TEXT("Character 21");
constexpr LocalizedText kRecord022 = ONE_TEXT("Character 22");
constexpr LocalizedText kRecord023 = ONE_TEXT("Character 23");
constexpr LocalizedText kRecord024 = ONE_TEXT("Character 24");
constexpr LocalizedText kRecord025 = ONE_TEXT("Character 25");
constexpr LocalizedText kRecord026 = ONE_TEXT("Character 26");
constexpr LocalizedText kRecord027 = ONE_TEXT("Character 27");
constexpr LocalizedText kRecord028 = ONE_TEXT("Character 28");
constexpr LocalizedText kRecord029 = ONE_TEXT("Character 29");
constexpr LocalizedText kRecord030 = ONE_TEXT("Character 30");
constexpr LocalizedText kRecord031 = ONE_TEXT("Character 31");
constexpr LocalizedText kRecord032 = ONE_TEXT("Character 32");
constexpr LocalizedText kRecord033 = ONE_TEXT("Character 33");
constexpr LocalizedText kRecord034 = ONE_TEXT("Character 34");
constexpr LocalizedText kRecord035 = ONE_TEXT("Character 35");
constexpr LocalizedText kRecord036 = ONE_TEXT("Character 36");
constexpr LocalizedText kRecord037 = ONE_TEXT("Character 37");
constexpr LocalizedText kRecord038 = ONE_TEXT("Character 38");
constexpr LocalizedText kRecord039 = ONE_TEXT("Character 39");
constexpr LocalizedText kRecord040 = ONE_TEXT("Character 40");
constexpr LocalizedText kRecord041 = ONE_TEXT("Character 41");
// Records 042 to 083 are the people of entry 12, 40 names because two numbers in the range are not
// used. Six of them, 050, 057, 061, 067, 072 and 075, also make up the whole of entry 19.
constexpr LocalizedText kRecord042 = ONE_TEXT("Character 42");
constexpr LocalizedText kRecord043 = ONE_TEXT("Character 43");
constexpr LocalizedText kRecord044 = ONE_TEXT("Character 44");
constexpr LocalizedText kRecord045 = ONE_TEXT("Character 45");
constexpr LocalizedText kRecord046 = ONE_TEXT("Character 46");
constexpr LocalizedText kRecord047 = ONE_TEXT("Character 47");
constexpr LocalizedText kRecord048 = ONE_TEXT("Character 48");
constexpr LocalizedText kRecord049 = ONE_TEXT("Character 49");
constexpr LocalizedText kRecord050 = ONE_TEXT("Character 50");
constexpr LocalizedText kRecord051 = ONE_TEXT("Character 51");
constexpr LocalizedText kRecord052 = ONE_TEXT("Character 52");
// There is no record 053: the names go from 052 to 054, and the line tables, the flag list of
// entry 12 and its detail table skip the number too. The later numbers are not moved down to close
// the gap, so a suffix still equals its flag number.
constexpr LocalizedText kRecord054 = ONE_TEXT("Character 54");
constexpr LocalizedText kRecord055 = ONE_TEXT("Character 55");
constexpr LocalizedText kRecord056 = ONE_TEXT("Character 56");
constexpr LocalizedText kRecord057 = ONE_TEXT("Character 57");
constexpr LocalizedText kRecord058 = ONE_TEXT("Character 58");
constexpr LocalizedText kRecord059 = ONE_TEXT("Character 59");
constexpr LocalizedText kRecord060 = ONE_TEXT("Character 60");
constexpr LocalizedText kRecord061 = ONE_TEXT("Character 61");
constexpr LocalizedText kRecord062 = ONE_TEXT("Character 62");
constexpr LocalizedText kRecord063 = ONE_TEXT("Character 63");
constexpr LocalizedText kRecord064 = ONE_TEXT("Character 64");
constexpr LocalizedText kRecord065 = ONE_TEXT("Character 65");
constexpr LocalizedText kRecord066 = ONE_TEXT("Character 66");
constexpr LocalizedText kRecord067 = ONE_TEXT("Character 67");
// Record 068 is left out in the same way as 053. Together the two gaps make 248 records out of the
// numbers 000 to 249, so code that loops over the numbers cannot assume a record behind each of
// them.
constexpr LocalizedText kRecord069 = ONE_TEXT("Character 69");
constexpr LocalizedText kRecord070 = ONE_TEXT("Character 70");
constexpr LocalizedText kRecord071 = ONE_TEXT("Character 71");
constexpr LocalizedText kRecord072 = ONE_TEXT("Character 72");
constexpr LocalizedText kRecord073 = ONE_TEXT("Character 73");
constexpr LocalizedText kRecord074 = ONE_TEXT("Character 74");
constexpr LocalizedText kRecord075 = ONE_TEXT("Character 75");
constexpr LocalizedText kRecord076 = ONE_TEXT("Character 76");
constexpr LocalizedText kRecord077 = ONE_TEXT("Character 77");
constexpr LocalizedText kRecord078 = ONE_TEXT("Character 78");
constexpr LocalizedText kRecord079 = ONE_TEXT("Character 79");
constexpr LocalizedText kRecord080 = ONE_TEXT("Character 80");
constexpr LocalizedText kRecord081 = ONE_TEXT("Character 81");
constexpr LocalizedText kRecord082 = ONE_TEXT("Character 82");
constexpr LocalizedText kRecord083 = ONE_TEXT("Character 83");
// Records 084 to 118, the 35 foes of entry 13. The run has no gaps, so a foe's position in that
// entry is its record number minus 84: record 100 is item 16.
constexpr LocalizedText kRecord084 = ONE_TEXT("Foe 84");
constexpr LocalizedText kRecord085 = ONE_TEXT("Foe 85");
constexpr LocalizedText kRecord086 = ONE_TEXT("Foe 86");
constexpr LocalizedText kRecord087 = ONE_TEXT("Foe 87");
constexpr LocalizedText kRecord088 = ONE_TEXT("Foe 88");
constexpr LocalizedText kRecord089 = ONE_TEXT("Foe 89");
constexpr LocalizedText kRecord090 = ONE_TEXT("Foe 90");
constexpr LocalizedText kRecord091 = ONE_TEXT("Foe 91");
constexpr LocalizedText kRecord092 = ONE_TEXT("Foe 92");
constexpr LocalizedText kRecord093 = ONE_TEXT("Foe 93");
constexpr LocalizedText kRecord094 = ONE_TEXT("Foe 94");
constexpr LocalizedText kRecord095 = ONE_TEXT("Foe 95");
constexpr LocalizedText kRecord096 = ONE_TEXT("Foe 96");
constexpr LocalizedText kRecord097 = ONE_TEXT("Foe 97");
constexpr LocalizedText kRecord098 = ONE_TEXT("Foe 98");
constexpr LocalizedText kRecord099 = ONE_TEXT("Foe 99");
constexpr LocalizedText kRecord100 = ONE_TEXT("Foe 100");
constexpr LocalizedText kRecord101 = ONE_TEXT("Foe 101");
constexpr LocalizedText kRecord102 = ONE_TEXT("Foe 102");
constexpr LocalizedText kRecord103 = ONE_TEXT("Foe 103");
constexpr LocalizedText kRecord104 = ONE_TEXT("Foe 104");
constexpr LocalizedText kRecord105 = ONE_TEXT("Foe 105");
constexpr LocalizedText kRecord106 = ONE_TEXT("Foe 106");
constexpr LocalizedText kRecord107 = ONE_TEXT("Foe 107");
constexpr LocalizedText kRecord108 = ONE_TEXT("Foe 108");
constexpr LocalizedText kRecord109 = ONE_TEXT("Foe 109");
// Records 110 and 111 are listed by entry 13 only. Entry 20, the other foe list, goes from 109
// straight to 112, so the same foe can have a different position in the two lists.
constexpr LocalizedText kRecord110 = ONE_TEXT("Foe 110");
constexpr LocalizedText kRecord111 = ONE_TEXT("Foe 111");
constexpr LocalizedText kRecord112 = ONE_TEXT("Foe 112");
constexpr LocalizedText kRecord113 = ONE_TEXT("Foe 113");
constexpr LocalizedText kRecord114 = ONE_TEXT("Foe 114");
constexpr LocalizedText kRecord115 = ONE_TEXT("Foe 115");
constexpr LocalizedText kRecord116 = ONE_TEXT("Foe 116");
constexpr LocalizedText kRecord117 = ONE_TEXT("Foe 117");
constexpr LocalizedText kRecord118 = ONE_TEXT("Foe 118");
// Records 119 to 135 are the 17 attack cards of entry 4, the first of the card lists. None of them
// is listed under the second root, entry 14, so a change to these names touches one list only.
constexpr LocalizedText kRecord119 = ONE_TEXT("Attack card 119");
constexpr LocalizedText kRecord120 = ONE_TEXT("Attack card 120");
constexpr LocalizedText kRecord121 = ONE_TEXT("Attack card 121");
constexpr LocalizedText kRecord122 = ONE_TEXT("Attack card 122");
constexpr LocalizedText kRecord123 = ONE_TEXT("Attack card 123");
constexpr LocalizedText kRecord124 = ONE_TEXT("Attack card 124");
constexpr LocalizedText kRecord125 = ONE_TEXT("Attack card 125");
constexpr LocalizedText kRecord126 = ONE_TEXT("Attack card 126");
constexpr LocalizedText kRecord127 = ONE_TEXT("Attack card 127");
constexpr LocalizedText kRecord128 = ONE_TEXT("Attack card 128");
constexpr LocalizedText kRecord129 = ONE_TEXT("Attack card 129");
constexpr LocalizedText kRecord130 = ONE_TEXT("Attack card 130");
constexpr LocalizedText kRecord131 = ONE_TEXT("Attack card 131");
constexpr LocalizedText kRecord132 = ONE_TEXT("Attack card 132");
// Record 133 stands between 132 and 134 here but is the last item of entry 4. The order of the
// constants has no effect on the screen order, which comes from the name, flag and detail lists.
constexpr LocalizedText kRecord133 = ONE_TEXT("Attack card 133");
constexpr LocalizedText kRecord134 = ONE_TEXT("Attack card 134");
constexpr LocalizedText kRecord135 = ONE_TEXT("Attack card 135");
// Records 136 to 149 are the 14 magic cards of entry 5. Their list follows the record numbers up
// to 143 and then departs from them, so the position of a card past item 7 has to be looked up in
// the list.
constexpr LocalizedText kRecord136 = ONE_TEXT("Magic card 136");
constexpr LocalizedText kRecord137 = ONE_TEXT("Magic card 137");
constexpr LocalizedText kRecord138 = ONE_TEXT("Magic card 138");
constexpr LocalizedText kRecord139 = ONE_TEXT("Magic card 139");
constexpr LocalizedText kRecord140 = ONE_TEXT("Magic card 140");
constexpr LocalizedText kRecord141 = ONE_TEXT("Magic card 141");
constexpr LocalizedText kRecord142 = ONE_TEXT("Magic card 142");
constexpr LocalizedText kRecord143 = ONE_TEXT("Magic card 143");
constexpr LocalizedText kRecord144 = ONE_TEXT("Magic card 144");
constexpr LocalizedText kRecord145 = ONE_TEXT("Magic card 145");
constexpr LocalizedText kRecord146 = ONE_TEXT("Magic card 146");
constexpr LocalizedText kRecord147 = ONE_TEXT("Magic card 147");
constexpr LocalizedText kRecord148 = ONE_TEXT("Magic card 148");
constexpr LocalizedText kRecord149 = ONE_TEXT("Magic card 149");
// Records 150 to 156 are the seven item cards of entry 6. They are listed in number order, which
// makes the position the record number minus 150: record 153 is item 3.
constexpr LocalizedText kRecord150 = ONE_TEXT("Item card 150");
constexpr LocalizedText kRecord151 = ONE_TEXT("Item card 151");
constexpr LocalizedText kRecord152 = ONE_TEXT("Item card 152");
constexpr LocalizedText kRecord153 = ONE_TEXT("Item card 153");
constexpr LocalizedText kRecord154 = ONE_TEXT("Item card 154");
constexpr LocalizedText kRecord155 = ONE_TEXT("Item card 155");
constexpr LocalizedText kRecord156 = ONE_TEXT("Item card 156");
// Records 157 to 163 are the seven friend cards of entry 7, where 161 comes before 160.
constexpr LocalizedText kRecord157 = ONE_TEXT("Friend card 157");
constexpr LocalizedText kRecord158 = ONE_TEXT("Friend card 158");
constexpr LocalizedText kRecord159 = ONE_TEXT("Friend card 159");
constexpr LocalizedText kRecord160 = ONE_TEXT("Friend card 160");
constexpr LocalizedText kRecord161 = ONE_TEXT("Friend card 161");
constexpr LocalizedText kRecord162 = ONE_TEXT("Friend card 162");
constexpr LocalizedText kRecord163 = ONE_TEXT("Friend card 163");
// Records 164 to 208 are 45 of the 49 enemy cards in entry 8. The other four have the numbers 246
// to 249, so a range check on 164 to 208 would miss them. Twenty of the 49 are listed a second
// time by entry 16.
constexpr LocalizedText kRecord164 = ONE_TEXT("Enemy card 164");
constexpr LocalizedText kRecord165 = ONE_TEXT("Enemy card 165");
constexpr LocalizedText kRecord166 = ONE_TEXT("Enemy card 166");
constexpr LocalizedText kRecord167 = ONE_TEXT("Enemy card 167");
constexpr LocalizedText kRecord168 = ONE_TEXT("Enemy card 168");
constexpr LocalizedText kRecord169 = ONE_TEXT("Enemy card 169");
constexpr LocalizedText kRecord170 = ONE_TEXT("Enemy card 170");
constexpr LocalizedText kRecord171 = ONE_TEXT("Enemy card 171");
constexpr LocalizedText kRecord172 = ONE_TEXT("Enemy card 172");
constexpr LocalizedText kRecord173 = ONE_TEXT("Enemy card 173");
constexpr LocalizedText kRecord174 = ONE_TEXT("Enemy card 174");
constexpr LocalizedText kRecord175 = ONE_TEXT("Enemy card 175");
constexpr LocalizedText kRecord176 = ONE_TEXT("Enemy card 176");
constexpr LocalizedText kRecord177 = ONE_TEXT("Enemy card 177");
constexpr LocalizedText kRecord178 = ONE_TEXT("Enemy card 178");
constexpr LocalizedText kRecord179 = ONE_TEXT("Enemy card 179");
constexpr LocalizedText kRecord180 = ONE_TEXT("Enemy card 180");
constexpr LocalizedText kRecord181 = ONE_TEXT("Enemy card 181");
constexpr LocalizedText kRecord182 = ONE_TEXT("Enemy card 182");
constexpr LocalizedText kRecord183 = ONE_TEXT("Enemy card 183");
constexpr LocalizedText kRecord184 = ONE_TEXT("Enemy card 184");
constexpr LocalizedText kRecord185 = ONE_TEXT("Enemy card 185");
constexpr LocalizedText kRecord186 = ONE_TEXT("Enemy card 186");
constexpr LocalizedText kRecord187 = ONE_TEXT("Enemy card 187");
constexpr LocalizedText kRecord188 = ONE_TEXT("Enemy card 188");
constexpr LocalizedText kRecord189 = ONE_TEXT("Enemy card 189");
constexpr LocalizedText kRecord190 = ONE_TEXT("Enemy card 190");
constexpr LocalizedText kRecord191 = ONE_TEXT("Enemy card 191");
constexpr LocalizedText kRecord192 = ONE_TEXT("Enemy card 192");
constexpr LocalizedText kRecord193 = ONE_TEXT("Enemy card 193");
constexpr LocalizedText kRecord194 = ONE_TEXT("Enemy card 194");
constexpr LocalizedText kRecord195 = ONE_TEXT("Enemy card 195");
constexpr LocalizedText kRecord196 = ONE_TEXT("Enemy card 196");
constexpr LocalizedText kRecord197 = ONE_TEXT("Enemy card 197");
constexpr LocalizedText kRecord198 = ONE_TEXT("Enemy card 198");
constexpr LocalizedText kRecord199 = ONE_TEXT("Enemy card 199");
constexpr LocalizedText kRecord200 = ONE_TEXT("Enemy card 200");
constexpr LocalizedText kRecord201 = ONE_TEXT("Enemy card 201");
constexpr LocalizedText kRecord202 = ONE_TEXT("Enemy card 202");
constexpr LocalizedText kRecord203 = ONE_TEXT("Enemy card 203");
constexpr LocalizedText kRecord204 = ONE_TEXT("Enemy card 204");
constexpr LocalizedText kRecord205 = ONE_TEXT("Enemy card 205");
constexpr LocalizedText kRecord206 = ONE_TEXT("Enemy card 206");
constexpr LocalizedText kRecord207 = ONE_TEXT("Enemy card 207");
constexpr LocalizedText kRecord208 = ONE_TEXT("Enemy card 208");
// Map cards are counted from 0 in the text while the record numbers start at 209, so the card
// number is the record number minus 209: record 222 reads Map card 13. The 26 names, Map card 0 to
// Map card 25, are all items of entry 9, though not in this order.
constexpr LocalizedText kRecord209 = ONE_TEXT("Map card 0");
constexpr LocalizedText kRecord210 = ONE_TEXT("Map card 1");
constexpr LocalizedText kRecord211 = ONE_TEXT("Map card 2");
constexpr LocalizedText kRecord212 = ONE_TEXT("Map card 3");
constexpr LocalizedText kRecord213 = ONE_TEXT("Map card 4");
constexpr LocalizedText kRecord214 = ONE_TEXT("Map card 5");
constexpr LocalizedText kRecord215 = ONE_TEXT("Map card 6");
constexpr LocalizedText kRecord216 = ONE_TEXT("Map card 7");
constexpr LocalizedText kRecord217 = ONE_TEXT("Map card 8");
constexpr LocalizedText kRecord218 = ONE_TEXT("Map card 9");
constexpr LocalizedText kRecord219 = ONE_TEXT("Map card 10");
constexpr LocalizedText kRecord220 = ONE_TEXT("Map card 11");
constexpr LocalizedText kRecord221 = ONE_TEXT("Map card 12");
constexpr LocalizedText kRecord222 = ONE_TEXT("Map card 13");
constexpr LocalizedText kRecord223 = ONE_TEXT("Map card 14");
constexpr LocalizedText kRecord224 = ONE_TEXT("Map card 15");
constexpr LocalizedText kRecord225 = ONE_TEXT("Map card 16");
constexpr LocalizedText kRecord226 = ONE_TEXT("Map card 17");
constexpr LocalizedText kRecord227 = ONE_TEXT("Map card 18");
constexpr LocalizedText kRecord228 = ONE_TEXT("Map card 19");
constexpr LocalizedText kRecord229 = ONE_TEXT("Map card 20");
constexpr LocalizedText kRecord230 = ONE_TEXT("Map card 21");
constexpr LocalizedText kRecord231 = ONE_TEXT("Map card 22");
constexpr LocalizedText kRecord232 = ONE_TEXT("Map card 23");
constexpr LocalizedText kRecord233 = ONE_TEXT("Map card 24");
constexpr LocalizedText kRecord234 = ONE_TEXT("Map card 25");
// Records 235 to 244 appear only in the lists under entry 14, the second root. They are shared out
// over three lists: 235 and 236 are story pages in entry 15, 237 to 242 are characters in entry
// 18, and 243 and 244 are cards in entry 16.
constexpr LocalizedText kRecord235 = ONE_TEXT("Second story 235");
constexpr LocalizedText kRecord236 = ONE_TEXT("Second story 236");
// The six records 237 to 242 are mixed with eight records from the 017 to 041 range in entry 18.
// They are the only ones of that list without a place in entry 11.
constexpr LocalizedText kRecord237 = ONE_TEXT("Second story 237");
constexpr LocalizedText kRecord238 = ONE_TEXT("Second story 238");
constexpr LocalizedText kRecord239 = ONE_TEXT("Second story 239");
constexpr LocalizedText kRecord240 = ONE_TEXT("Second story 240");
constexpr LocalizedText kRecord241 = ONE_TEXT("Second story 241");
constexpr LocalizedText kRecord242 = ONE_TEXT("Second story 242");
// Records 243 and 244 open the card list of entry 16, ahead of its enemy cards, and are built with
// CARD_RECORD like the rest of that list.
constexpr LocalizedText kRecord243 = ONE_TEXT("Second story 243");
constexpr LocalizedText kRecord244 = ONE_TEXT("Second story 244");
// The single item of entry 10. Its text carries no number, but the constant keeps the suffix 245
// because the flag list and CARD_RECORD go by that number.
constexpr LocalizedText kRecord245 = ONE_TEXT("Premium cards");
// Records 246 to 249 are enemy cards numbered apart from the main run. In entry 8 they sit at
// items 35, 42, 47 and 48, between or after cards of the 164 to 208 range. Of the four only 248 is
// also part of entry 16.
constexpr LocalizedText kRecord246 = ONE_TEXT("Enemy card 246");
constexpr LocalizedText kRecord247 = ONE_TEXT("Enemy card 247");
constexpr LocalizedText kRecord248 = ONE_TEXT("Enemy card 248");
constexpr LocalizedText kRecord249 = ONE_TEXT("Enemy card 249");
// Menu labels have no record behind them: no flag number, no line table and no detail. The first
// number in the constant's name is the entry the label belongs to and the second its position
// there. These three label both roots, entries 0 and 14.
constexpr LocalizedText kMenu00Item0 = ONE_TEXT("STORY");
constexpr LocalizedText kMenu00Item1 = ONE_TEXT("CARD INDEX");
constexpr LocalizedText kMenu00Item2 = ONE_TEXT("CHARACTERS");
// Seven labels for the card menu, entry 2, which has one list below it for each label. The second
// tree has no such menu: its CARD INDEX item leads to the single list of entry 16.
constexpr LocalizedText kMenu02Item0 = ONE_TEXT("ATTACK CARDS");
constexpr LocalizedText kMenu02Item1 = ONE_TEXT("MAGIC CARDS");
constexpr LocalizedText kMenu02Item2 = ONE_TEXT("ITEM CARDS");
constexpr LocalizedText kMenu02Item3 = ONE_TEXT("FRIEND CARDS");
constexpr LocalizedText kMenu02Item4 = ONE_TEXT("ENEMY CARDS");
constexpr LocalizedText kMenu02Item5 = ONE_TEXT("MAP CARDS");
constexpr LocalizedText kMenu02Item6 = ONE_TEXT("PREMIUM CARDS");
// These three labels serve two menus, entry 3 in the first tree and entry 17 in the second. The
// lists behind them differ: FRIENDS leads to entry 11 in one and to entry 18 in the other.
constexpr LocalizedText kMenu03Item0 = ONE_TEXT("FRIENDS");
constexpr LocalizedText kMenu03Item1 = ONE_TEXT("PEOPLE MET");
constexpr LocalizedText kMenu03Item2 = ONE_TEXT("FOES");
// The body lines of record 000. The array takes its size from its initialisers, two here, and that
// size has to be repeated in the LINES call that follows. One string is one line of the page, so a
// longer sentence has to be split by hand into further strings, and the count raised with it.
constexpr const char* kLines000[] = {"Chapter 1: line 1 of 2.", "Chapter 1: line 2 of 2."};
// Joins the lines to their counts. The suffix must be that of the name constant, since the record
// macros paste one number onto both kRecord and kText; a missing partner is a compile error, while
// two swapped tables would compile and put the wrong body under a name.
constexpr LocalizedLineTable kText000 = LINES(kLines000, 2);
constexpr const char* kLines001[] = {"Chapter 2: line 1 of 3.", "Chapter 2: line 2 of 3.", "Chapter 2: line 3 of 3."};
constexpr LocalizedLineTable kText001 = LINES(kLines001, 3);
constexpr const char* kLines002[] = {"Chapter 3: line 1 of 4.", "Chapter 3: line 2 of 4.", "Chapter 3: line 3 of 4.", "Chapter 3: line 4 of 4."};
constexpr LocalizedLineTable kText002 = LINES(kLines002, 4);
constexpr const char* kLines003[] = {"Chapter 4: line 1 of 5.", "Chapter 4: line 2 of 5.", "Chapter 4: line 3 of 5.", "Chapter 4: line 4 of 5.", "Chapter 4: line 5 of 5."};
constexpr LocalizedLineTable kText003 = LINES(kLines003, 5);
constexpr const char* kLines004[] = {"Chapter 5: line 1 of 6.", "Chapter 5: line 2 of 6.", "Chapter 5: line 3 of 6.", "Chapter 5: line 4 of 6.", "Chapter 5: line 5 of 6.", "Chapter 5: line 6 of 6."};
constexpr LocalizedLineTable kText004 = LINES(kLines004, 6);
// Seven lines is the longest body in the file and two the shortest. The count follows from the
// record number as number % 6 + 2: record 005 gives 5 + 2 = 7.
constexpr const char* kLines005[] = {"Chapter 6: line 1 of 7.", "Chapter 6: line 2 of 7.", "Chapter 6: line 3 of 7.", "Chapter 6: line 4 of 7.", "Chapter 6: line 5 of 7.", "Chapter 6: line 6 of 7.", "Chapter 6: line 7 of 7."};
constexpr LocalizedLineTable kText005 = LINES(kLines005, 7);
// The line counts start over here, as 6 % 6 + 2 = 2. Neighbouring records therefore have different
// lengths, and a count copied along with a line from the record above would not fit.
constexpr const char* kLines006[] = {"Chapter 7: line 1 of 2.", "Chapter 7: line 2 of 2."};
constexpr LocalizedLineTable kText006 = LINES(kLines006, 2);
constexpr const char* kLines007[] = {"Chapter 8: line 1 of 3.", "Chapter 8: line 2 of 3.", "Chapter 8: line 3 of 3."};
constexpr LocalizedLineTable kText007 = LINES(kLines007, 3);
constexpr const char* kLines008[] = {"Chapter 9: line 1 of 4.", "Chapter 9: line 2 of 4.", "Chapter 9: line 3 of 4.", "Chapter 9: line 4 of 4."};
constexpr LocalizedLineTable kText008 = LINES(kLines008, 4);
constexpr const char* kLines009[] = {"Chapter 10: line 1 of 5.", "Chapter 10: line 2 of 5.", "Chapter 10: line 3 of 5.", "Chapter 10: line 4 of 5.", "Chapter 10: line 5 of 5."};
constexpr LocalizedLineTable kText009 = LINES(kLines009, 5);
constexpr const char* kLines010[] = {"Chapter 11: line 1 of 6.", "Chapter 11: line 2 of 6.", "Chapter 11: line 3 of 6.", "Chapter 11: line 4 of 6.", "Chapter 11: line 5 of 6.", "Chapter 11: line 6 of 6."};
constexpr LocalizedLineTable kText010 = LINES(kLines010, 6);
constexpr const char* kLines011[] = {"Chapter 12: line 1 of 7.", "Chapter 12: line 2 of 7.", "Chapter 12: line 3 of 7.", "Chapter 12: line 4 of 7.", "Chapter 12: line 5 of 7.", "Chapter 12: line 6 of 7.", "Chapter 12: line 7 of 7."};
constexpr LocalizedLineTable kText011 = LINES(kLines011, 7);
constexpr const char* kLines012[] = {"Chapter 13: line 1 of 2.", "Chapter 13: line 2 of 2."};
constexpr LocalizedLineTable kText012 = LINES(kLines012, 2);
constexpr const char* kLines013[] = {"Chapter 14: line 1 of 3.", "Chapter 14: line 2 of 3.", "Chapter 14: line 3 of 3."};
constexpr LocalizedLineTable kText013 = LINES(kLines013, 3);
constexpr const char* kLines014[] = {"Chapter 15: line 1 of 4.", "Chapter 15: line 2 of 4.", "Chapter 15: line 3 of 4.", "Chapter 15: line 4 of 4."};
constexpr LocalizedLineTable kText014 = LINES(kLines014, 4);
constexpr const char* kLines015[] = {"Chapter 16: line 1 of 5.", "Chapter 16: line 2 of 5.", "Chapter 16: line 3 of 5.", "Chapter 16: line 4 of 5.", "Chapter 16: line 5 of 5."};
constexpr LocalizedLineTable kText015 = LINES(kLines015, 5);
constexpr const char* kLines016[] = {"Chapter 17: line 1 of 6.", "Chapter 17: line 2 of 6.", "Chapter 17: line 3 of 6.", "Chapter 17: line 4 of 6.", "Chapter 17: line 5 of 6.", "Chapter 17: line 6 of 6."};
constexpr LocalizedLineTable kText016 = LINES(kLines016, 6);
// The first character body. The number in the lines equals the record number from here to record
// 208, whereas the chapters before it count one higher.
constexpr const char* kLines017[] = {"Character 17: line 1 of 7.", "Character 17: line 2 of 7.", "Character 17: line 3 of 7.", "Character 17: line 4 of 7.", "Character 17: line 5 of 7.", "Character 17: line 6 of 7.", "Character 17: line 7 of 7."};
constexpr LocalizedLineTable kText017 = LINES(kLines017, 7);
constexpr const char* kLines018[] = {"Character 18: line 1 of 2.", "Character 18: line 2 of 2."};
constexpr LocalizedLineTable kText018 = LINES(kLines018, 2);
constexpr const char* kLines019[] = {"Character 19: line 1 of 3.", "Character 19: line 2 of 3.", "Character 19: line 3 of 3."};
constexpr LocalizedLineTable kText019 = LINES(kLines019, 3);
constexpr const char* kLines020[] = {"Character 20: line 1 of 4.", "Character 20: line 2 of 4.", "Character 20: line 3 of 4.", "Character 20: line 4 of 4."};
constexpr LocalizedLineTable kText020 = LINES(kLines020, 4);
constexpr const char* kLines021[] = {"Character 21: line 1 of 5.", "Character 21: line 2 of 5.", "Character 21: line 3 of 5.", "Character 21: line 4 of 5.", "Character 21: line 5 of 5."};
constexpr LocalizedLineTable kText021 = LINES(kLines021, 5);
constexpr const char* kLines022[] = {"Character 22: line 1 of 6.", "Character 22: line 2 of 6.", "Character 22: line 3 of 6.", "Character 22: line 4 of 6.", "Character 22: line 5 of 6.", "Character 22: line 6 of 6."};
constexpr LocalizedLineTable kText022 = LINES(kLines022, 6);
constexpr const char* kLines023[] = {"Character 23: line 1 of 7.", "Character 23: line 2 of 7.", "Character 23: line 3 of 7.", "Character 23: line 4 of 7.", "Character 23: line 5 of 7.", "Character 23: line 6 of 7.", "Character 23: line 7 of 7."};
constexpr LocalizedLineTable kText023 = LINES(kLines023, 7);
constexpr const char* kLines024[] = {"Character 24: line 1 of 2.", "Character 24: line 2 of 2."};
constexpr LocalizedLineTable kText024 = LINES(kLines024, 2);
constexpr const char* kLines025[] = {"Character 25: line 1 of 3.", "Character 25: line 2 of 3.", "Character 25: line 3 of 3."};
constexpr LocalizedLineTable kText025 = LINES(kLines025, 3);
constexpr const char* kLines026[] = {"Character 26: line 1 of 4.", "Character 26: line 2 of 4.", "Character 26: line 3 of 4.", "Character 26: line 4 of 4."};
constexpr LocalizedLineTable kText026 = LINES(kLines026, 4);
constexpr const char* kLines027[] = {"Character 27: line 1 of 5.", "Character 27: line 2 of 5.", "Character 27: line 3 of 5.", "Character 27: line 4 of 5.", "Character 27: line 5 of 5."};
constexpr LocalizedLineTable kText027 = LINES(kLines027, 5);
constexpr const char* kLines028[] = {"Character 28: line 1 of 6.", "Character 28: line 2 of 6.", "Character 28: line 3 of 6.", "Character 28: line 4 of 6.", "Character 28: line 5 of 6.", "Character 28: line 6 of 6."};
constexpr LocalizedLineTable kText028 = LINES(kLines028, 6);
constexpr const char* kLines029[] = {"Character 29: line 1 of 7.", "Character 29: line 2 of 7.", "Character 29: line 3 of 7.", "Character 29: line 4 of 7.", "Character 29: line 5 of 7.", "Character 29: line 6 of 7.", "Character 29: line 7 of 7."};
constexpr LocalizedLineTable kText029 = LINES(kLines029, 7);
constexpr const char* kLines030[] = {"Character 30: line 1 of 2.", "Character 30: line 2 of 2."};
constexpr LocalizedLineTable kText030 = LINES(kLines030, 2);
constexpr const char* kLines031[] = {"Character 31: line 1 of 3.", "Character 31: line 2 of 3.", "Character 31: line 3 of 3."};
constexpr LocalizedLineTable kText031 = LINES(kLines031, 3);
constexpr const char* kLines032[] = {"Character 32: line 1 of 4.", "Character 32: line 2 of 4.", "Character 32: line 3 of 4.", "Character 32: line 4 of 4."};
constexpr LocalizedLineTable kText032 = LINES(kLines032, 4);
constexpr const char* kLines033[] = {"Character 33: line 1 of 5.", "Character 33: line 2 of 5.", "Character 33: line 3 of 5.", "Character 33: line 4 of 5.", "Character 33: line 5 of 5."};
constexpr LocalizedLineTable kText033 = LINES(kLines033, 5);
constexpr const char* kLines034[] = {"Character 34: line 1 of 6.", "Character 34: line 2 of 6.", "Character 34: line 3 of 6.", "Character 34: line 4 of 6.", "Character 34: line 5 of 6.", "Character 34: line 6 of 6."};
// The count of 6 matches the array above it: 34 % 6 is 4, plus 2. The count must be checked again
// whenever a line is added or taken away, because the compiler does not compare the two.
constexpr LocalizedLineTable kText034 = LINES(kLines034, 6);
constexpr const char* kLines035[] = {"Character 35: line 1 of 7.", "Character 35: line 2 of 7.", "Character 35: line 3 of 7.", "Character 35: line 4 of 7.", "Character 35: line 5 of 7.", "Character 35: line 6 of 7.", "Character 35: line 7 of 7."};
constexpr LocalizedLineTable kText035 = LINES(kLines035, 7);
constexpr const char* kLines036[] = {"Character 36: line 1 of 2.", "Character 36: line 2 of 2."};
constexpr LocalizedLineTable kText036 = LINES(kLines036, 2);
constexpr const char* kLines037[] = {"Character 37: line 1 of 3.", "Character 37: line 2 of 3.", "Character 37: line 3 of 3."};
constexpr LocalizedLineTable kText037 = LINES(kLines037, 3);
constexpr const char* kLines038[] = {"Character 38: line 1 of 4.", "Character 38: line 2 of 4.", "Character 38: line 3 of 4.", "Character 38: line 4 of 4."};
constexpr LocalizedLineTable kText038 = LINES(kLines038, 4);
constexpr const char* kLines039[] = {"Character 39: line 1 of 5.", "Character 39: line 2 of 5.", "Character 39: line 3 of 5.", "Character 39: line 4 of 5.", "Character 39: line 5 of 5."};
constexpr LocalizedLineTable kText039 = LINES(kLines039, 5);
constexpr const char* kLines040[] = {"Character 40: line 1 of 6.", "Character 40: line 2 of 6.", "Character 40: line 3 of 6.", "Character 40: line 4 of 6.", "Character 40: line 5 of 6.", "Character 40: line 6 of 6."};
constexpr LocalizedLineTable kText040 = LINES(kLines040, 6);
constexpr const char* kLines041[] = {"Character 41: line 1 of 7.", "Character 41: line 2 of 7.", "Character 41: line 3 of 7.", "Character 41: line 4 of 7.", "Character 41: line 5 of 7.", "Character 41: line 6 of 7.", "Character 41: line 7 of 7."};
constexpr LocalizedLineTable kText041 = LINES(kLines041, 7);
constexpr const char* kLines042[] = {"Character 42: line 1 of 2.", "Character 42: line 2 of 2."};
constexpr LocalizedLineTable kText042 = LINES(kLines042, 2);
constexpr const char* kLines043[] = {"Character 43: line 1 of 3.", "Character 43: line 2 of 3.", "Character 43: line 3 of 3."};
constexpr LocalizedLineTable kText043 = LINES(kLines043, 3);
constexpr const char* kLines044[] = {"Character 44: line 1 of 4.", "Character 44: line 2 of 4.", "Character 44: line 3 of 4.", "Character 44: line 4 of 4."};
constexpr LocalizedLineTable kText044 = LINES(kLines044, 4);
constexpr const char* kLines045[] = {"Character 45: line 1 of 5.", "Character 45: line 2 of 5.", "Character 45: line 3 of 5.", "Character 45: line 4 of 5.", "Character 45: line 5 of 5."};
constexpr LocalizedLineTable kText045 = LINES(kLines045, 5);
constexpr const char* kLines046[] = {"Character 46: line 1 of 6.", "Character 46: line 2 of 6.", "Character 46: line 3 of 6.", "Character 46: line 4 of 6.", "Character 46: line 5 of 6.", "Character 46: line 6 of 6."};
constexpr LocalizedLineTable kText046 = LINES(kLines046, 6);
constexpr const char* kLines047[] = {"Character 47: line 1 of 7.", "Character 47: line 2 of 7.", "Character 47: line 3 of 7.", "Character 47: line 4 of 7.", "Character 47: line 5 of 7.", "Character 47: line 6 of 7.", "Character 47: line 7 of 7."};
constexpr LocalizedLineTable kText047 = LINES(kLines047, 7);
constexpr const char* kLines048[] = {"Character 48: line 1 of 2.", "Character 48: line 2 of 2."};
constexpr LocalizedLineTable kText048 = LINES(kLines048, 2);
constexpr const char* kLines049[] = {"Character 49: line 1 of 3.", "Character 49: line 2 of 3.", "Character 49: line 3 of 3."};
constexpr LocalizedLineTable kText049 = LINES(kLines049, 3);
constexpr const char* kLines050[] = {"Character 50: line 1 of 4.", "Character 50: line 2 of 4.", "Character 50: line 3 of 4.", "Character 50: line 4 of 4."};
constexpr LocalizedLineTable kText050 = LINES(kLines050, 4);
constexpr const char* kLines051[] = {"Character 51: line 1 of 5.", "Character 51: line 2 of 5.", "Character 51: line 3 of 5.", "Character 51: line 4 of 5.", "Character 51: line 5 of 5."};
constexpr LocalizedLineTable kText051 = LINES(kLines051, 5);
constexpr const char* kLines052[] = {"Character 52: line 1 of 6.", "Character 52: line 2 of 6.", "Character 52: line 3 of 6.", "Character 52: line 4 of 6.", "Character 52: line 5 of 6.", "Character 52: line 6 of 6."};
constexpr LocalizedLineTable kText052 = LINES(kLines052, 6);
// With 053 left out, a seven-line body is followed by none: record 052 has 6 lines and 054 has 54
// % 6 + 2 = 2. The length goes by the record number and not by the position in the file.
constexpr const char* kLines054[] = {"Character 54: line 1 of 2.", "Character 54: line 2 of 2."};
constexpr LocalizedLineTable kText054 = LINES(kLines054, 2);
constexpr const char* kLines055[] = {"Character 55: line 1 of 3.", "Character 55: line 2 of 3.", "Character 55: line 3 of 3."};
constexpr LocalizedLineTable kText055 = LINES(kLines055, 3);
constexpr const char* kLines056[] = {"Character 56: line 1 of 4.", "Character 56: line 2 of 4.", "Character 56: line 3 of 4.", "Character 56: line 4 of 4."};
constexpr LocalizedLineTable kText056 = LINES(kLines056, 4);
constexpr const char* kLines057[] = {"Character 57: line 1 of 5.", "Character 57: line 2 of 5.", "Character 57: line 3 of 5.", "Character 57: line 4 of 5.", "Character 57: line 5 of 5."};
constexpr LocalizedLineTable kText057 = LINES(kLines057, 5);
constexpr const char* kLines058[] = {"Character 58: line 1 of 6.", "Character 58: line 2 of 6.", "Character 58: line 3 of 6.", "Character 58: line 4 of 6.", "Character 58: line 5 of 6.", "Character 58: line 6 of 6."};
constexpr LocalizedLineTable kText058 = LINES(kLines058, 6);
constexpr const char* kLines059[] = {"Character 59: line 1 of 7.", "Character 59: line 2 of 7.", "Character 59: line 3 of 7.", "Character 59: line 4 of 7.", "Character 59: line 5 of 7.", "Character 59: line 6 of 7.", "Character 59: line 7 of 7."};
constexpr LocalizedLineTable kText059 = LINES(kLines059, 7);
constexpr const char* kLines060[] = {"Character 60: line 1 of 2.", "Character 60: line 2 of 2."};
constexpr LocalizedLineTable kText060 = LINES(kLines060, 2);
constexpr const char* kLines061[] = {"Character 61: line 1 of 3.", "Character 61: line 2 of 3.", "Character 61: line 3 of 3."};
constexpr LocalizedLineTable kText061 = LINES(kLines061, 3);
constexpr const char* kLines062[] = {"Character 62: line 1 of 4.", "Character 62: line 2 of 4.", "Character 62: line 3 of 4.", "Character 62: line 4 of 4."};
constexpr LocalizedLineTable kText062 = LINES(kLines062, 4);
constexpr const char* kLines063[] = {"Character 63: line 1 of 5.", "Character 63: line 2 of 5.", "Character 63: line 3 of 5.", "Character 63: line 4 of 5.", "Character 63: line 5 of 5."};
constexpr LocalizedLineTable kText063 = LINES(kLines063, 5);
constexpr const char* kLines064[] = {"Character 64: line 1 of 6.", "Character 64: line 2 of 6.", "Character 64: line 3 of 6.", "Character 64: line 4 of 6.", "Character 64: line 5 of 6.", "Character 64: line 6 of 6."};
constexpr LocalizedLineTable kText064 = LINES(kLines064, 6);
constexpr const char* kLines065[] = {"Character 65: line 1 of 7.", "Character 65: line 2 of 7.", "Character 65: line 3 of 7.", "Character 65: line 4 of 7.", "Character 65: line 5 of 7.", "Character 65: line 6 of 7.", "Character 65: line 7 of 7."};
constexpr LocalizedLineTable kText065 = LINES(kLines065, 7);
constexpr const char* kLines066[] = {"Character 66: line 1 of 2.", "Character 66: line 2 of 2."};
constexpr LocalizedLineTable kText066 = LINES(kLines066, 2);
constexpr const char* kLines067[] = {"Character 67: line 1 of 3.", "Character 67: line 2 of 3.", "Character 67: line 3 of 3."};
constexpr LocalizedLineTable kText067 = LINES(kLines067, 3);
// Record 068 has neither a name nor lines, so the arrays go from 067 to 069. Nothing in the tables
// below refers to the number; a CHARACTER_RECORD(068) would fail to compile for want of both
// constants.
constexpr const char* kLines069[] = {"Character 69: line 1 of 5.", "Character 69: line 2 of 5.", "Character 69: line 3 of 5.", "Character 69: line 4 of 5.", "Character 69: line 5 of 5."};
constexpr LocalizedLineTable kText069 = LINES(kLines069, 5);
constexpr const char* kLines070[] = {"Character 70: line 1 of 6.", "Character 70: line 2 of 6.", "Character 70: line 3 of 6.", "Character 70: line 4 of 6.", "Character 70: line 5 of 6.", "Character 70: line 6 of 6."};
constexpr LocalizedLineTable kText070 = LINES(kLines070, 6);
constexpr const char* kLines071[] = {"Character 71: line 1 of 7.", "Character 71: line 2 of 7.", "Character 71: line 3 of 7.", "Character 71: line 4 of 7.", "Character 71: line 5 of 7.", "Character 71: line 6 of 7.", "Character 71: line 7 of 7."};
constexpr LocalizedLineTable kText071 = LINES(kLines071, 7);
constexpr const char* kLines072[] = {"Character 72: line 1 of 2.", "Character 72: line 2 of 2."};
constexpr LocalizedLineTable kText072 = LINES(kLines072, 2);
constexpr const char* kLines073[] = {"Character 73: line 1 of 3.", "Character 73: line 2 of 3.", "Character 73: line 3 of 3."};
constexpr LocalizedLineTable kText073 = LINES(kLines073, 3);
constexpr const char* kLines074[] = {"Character 74: line 1 of 4.", "Character 74: line 2 of 4.", "Character 74: line 3 of 4.", "Character 74: line 4 of 4."};
constexpr LocalizedLineTable kText074 = LINES(kLines074, 4);
constexpr const char* kLines075[] = {"Character 75: line 1 of 5.", "Character 75: line 2 of 5.", "Character 75: line 3 of 5.", "Character 75: line 4 of 5.", "Character 75: line 5 of 5."};
constexpr LocalizedLineTable kText075 = LINES(kLines075, 5);
constexpr const char* kLines076[] = {"Character 76: line 1 of 6.", "Character 76: line 2 of 6.", "Character 76: line 3 of 6.", "Character 76: line 4 of 6.", "Character 76: line 5 of 6.", "Character 76: line 6 of 6."};
constexpr LocalizedLineTable kText076 = LINES(kLines076, 6);
constexpr const char* kLines077[] = {"Character 77: line 1 of 7.", "Character 77: line 2 of 7.", "Character 77: line 3 of 7.", "Character 77: line 4 of 7.", "Character 77: line 5 of 7.", "Character 77: line 6 of 7.", "Character 77: line 7 of 7."};
constexpr LocalizedLineTable kText077 = LINES(kLines077, 7);
constexpr const char* kLines078[] = {"Character 78: line 1 of 2.", "Character 78: line 2 of 2."};
constexpr LocalizedLineTable kText078 = LINES(kLines078, 2);
constexpr const char* kLines079[] = {"Character 79: line 1 of 3.", "Character 79: line 2 of 3.", "Character 79: line 3 of 3."};
constexpr LocalizedLineTable kText079 = LINES(kLines079, 3);
constexpr const char* kLines080[] = {"Character 80: line 1 of 4.", "Character 80: line 2 of 4.", "Character 80: line 3 of 4.", "Character 80: line 4 of 4."};
constexpr LocalizedLineTable kText080 = LINES(kLines080, 4);
constexpr const char* kLines081[] = {"Character 81: line 1 of 5.", "Character 81: line 2 of 5.", "Character 81: line 3 of 5.", "Character 81: line 4 of 5.", "Character 81: line 5 of 5."};
constexpr LocalizedLineTable kText081 = LINES(kLines081, 5);
constexpr const char* kLines082[] = {"Character 82: line 1 of 6.", "Character 82: line 2 of 6.", "Character 82: line 3 of 6.", "Character 82: line 4 of 6.", "Character 82: line 5 of 6.", "Character 82: line 6 of 6."};
constexpr LocalizedLineTable kText082 = LINES(kLines082, 6);
constexpr const char* kLines083[] = {"Character 83: line 1 of 7.", "Character 83: line 2 of 7.", "Character 83: line 3 of 7.", "Character 83: line 4 of 7.", "Character 83: line 5 of 7.", "Character 83: line 6 of 7.", "Character 83: line 7 of 7."};
constexpr LocalizedLineTable kText083 = LINES(kLines083, 7);
// Foe bodies, records 084 to 118. Both foe lists, entries 13 and 20, point to these line tables
// through their detail records, so the lines exist once although 33 of the foes appear twice.
constexpr const char* kLines084[] = {"Foe 84: line 1 of 2.", "Foe 84: line 2 of 2."};
constexpr LocalizedLineTable kText084 = LINES(kLines084, 2);
constexpr const char* kLines085[] = {"Foe 85: line 1 of 3.", "Foe 85: line 2 of 3.", "Foe 85: line 3 of 3."};
constexpr LocalizedLineTable kText085 = LINES(kLines085, 3);
constexpr const char* kLines086[] = {"Foe 86: line 1 of 4.", "Foe 86: line 2 of 4.", "Foe 86: line 3 of 4.", "Foe 86: line 4 of 4."};
constexpr LocalizedLineTable kText086 = LINES(kLines086, 4);
constexpr const char* kLines087[] = {"Foe 87: line 1 of 5.", "Foe 87: line 2 of 5.", "Foe 87: line 3 of 5.", "Foe 87: line 4 of 5.", "Foe 87: line 5 of 5."};
constexpr LocalizedLineTable kText087 = LINES(kLines087, 5);
constexpr const char* kLines088[] = {"Foe 88: line 1 of 6.", "Foe 88: line 2 of 6.", "Foe 88: line 3 of 6.", "Foe 88: line 4 of 6.", "Foe 88: line 5 of 6.", "Foe 88: line 6 of 6."};
constexpr LocalizedLineTable kText088 = LINES(kLines088, 6);
constexpr const char* kLines089[] = {"Foe 89: line 1 of 7.", "Foe 89: line 2 of 7.", "Foe 89: line 3 of 7.", "Foe 89: line 4 of 7.", "Foe 89: line 5 of 7.", "Foe 89: line 6 of 7.", "Foe 89: line 7 of 7."};
constexpr LocalizedLineTable kText089 = LINES(kLines089, 7);
constexpr const char* kLines090[] = {"Foe 90: line 1 of 2.", "Foe 90: line 2 of 2."};
constexpr LocalizedLineTable kText090 = LINES(kLines090, 2);
constexpr const char* kLines091[] = {"Foe 91: line 1 of 3.", "Foe 91: line 2 of 3.", "Foe 91: line 3 of 3."};
constexpr LocalizedLineTable kText091 = LINES(kLines091, 3);
constexpr const char* kLines092[] = {"Foe 92: line 1 of 4.", "Foe 92: line 2 of 4.", "Foe 92: line 3 of 4.", "Foe 92: line 4 of 4."};
constexpr LocalizedLineTable kText092 = LINES(kLines092, 4);
constexpr const char* kLines093[] = {"Foe 93: line 1 of 5.", "Foe 93: line 2 of 5.", "Foe 93: line 3 of 5.", "Foe 93: line 4 of 5.", "Foe 93: line 5 of 5."};
constexpr LocalizedLineTable kText093 = LINES(kLines093, 5);
constexpr const char* kLines094[] = {"Foe 94: line 1 of 6.", "Foe 94: line 2 of 6.", "Foe 94: line 3 of 6.", "Foe 94: line 4 of 6.", "Foe 94: line 5 of 6.", "Foe 94: line 6 of 6."};
constexpr LocalizedLineTable kText094 = LINES(kLines094, 6);
constexpr const char* kLines095[] = {"Foe 95: line 1 of 7.", "Foe 95: line 2 of 7.", "Foe 95: line 3 of 7.", "Foe 95: line 4 of 7.", "Foe 95: line 5 of 7.", "Foe 95: line 6 of 7.", "Foe 95: line 7 of 7."};
constexpr LocalizedLineTable kText095 = LINES(kLines095, 7);
constexpr const char* kLines096[] = {"Foe 96: line 1 of 2.", "Foe 96: line 2 of 2."};
constexpr LocalizedLineTable kText096 = LINES(kLines096, 2);
constexpr const char* kLines097[] = {"Foe 97: line 1 of 3.", "Foe 97: line 2 of 3.", "Foe 97: line 3 of 3."};
constexpr LocalizedLineTable kText097 = LINES(kLines097, 3);
constexpr const char* kLines098[] = {"Foe 98: line 1 of 4.", "Foe 98: line 2 of 4.", "Foe 98: line 3 of 4.", "Foe 98: line 4 of 4."};
constexpr LocalizedLineTable kText098 = LINES(kLines098, 4);
constexpr const char* kLines099[] = {"Foe 99: line 1 of 5.", "Foe 99: line 2 of 5.", "Foe 99: line 3 of 5.", "Foe 99: line 4 of 5.", "Foe 99: line 5 of 5."};
constexpr LocalizedLineTable kText099 = LINES(kLines099, 5);
constexpr const char* kLines100[] = {"Foe 100: line 1 of 6.", "Foe 100: line 2 of 6.", "Foe 100: line 3 of 6.", "Foe 100: line 4 of 6.", "Foe 100: line 5 of 6.", "Foe 100: line 6 of 6."};
constexpr LocalizedLineTable kText100 = LINES(kLines100, 6);
constexpr const char* kLines101[] = {"Foe 101: line 1 of 7.", "Foe 101: line 2 of 7.", "Foe 101: line 3 of 7.", "Foe 101: line 4 of 7.", "Foe 101: line 5 of 7.", "Foe 101: line 6 of 7.", "Foe 101: line 7 of 7."};
constexpr LocalizedLineTable kText101 = LINES(kLines101, 7);
constexpr const char* kLines102[] = {"Foe 102: line 1 of 2.", "Foe 102: line 2 of 2."};
constexpr LocalizedLineTable kText102 = LINES(kLines102, 2);
constexpr const char* kLines103[] = {"Foe 103: line 1 of 3.", "Foe 103: line 2 of 3.", "Foe 103: line 3 of 3."};
constexpr LocalizedLineTable kText103 = LINES(kLines103, 3);
constexpr const char* kLines104[] = {"Foe 104: line 1 of 4.", "Foe 104: line 2 of 4.", "Foe 104: line 3 of 4.", "Foe 104: line 4 of 4."};
constexpr LocalizedLineTable kText104 = LINES(kLines104, 4);
constexpr const char* kLines105[] = {"Foe 105: line 1 of 5.", "Foe 105: line 2 of 5.", "Foe 105: line 3 of 5.", "Foe 105: line 4 of 5.", "Foe 105: line 5 of 5."};
constexpr LocalizedLineTable kText105 = LINES(kLines105, 5);
constexpr const char* kLines106[] = {"Foe 106: line 1 of 6.", "Foe 106: line 2 of 6.", "Foe 106: line 3 of 6.", "Foe 106: line 4 of 6.", "Foe 106: line 5 of 6.", "Foe 106: line 6 of 6."};
constexpr LocalizedLineTable kText106 = LINES(kLines106, 6);
constexpr const char* kLines107[] = {"Foe 107: line 1 of 7.", "Foe 107: line 2 of 7.", "Foe 107: line 3 of 7.", "Foe 107: line 4 of 7.", "Foe 107: line 5 of 7.", "Foe 107: line 6 of 7.", "Foe 107: line 7 of 7."};
constexpr LocalizedLineTable kText107 = LINES(kLines107, 7);
constexpr const char* kLines108[] = {"Foe 108: line 1 of 2.", "Foe 108: line 2 of 2."};
constexpr LocalizedLineTable kText108 = LINES(kLines108, 2);
constexpr const char* kLines109[] = {"Foe 109: line 1 of 3.", "Foe 109: line 2 of 3.", "Foe 109: line 3 of 3."};
constexpr LocalizedLineTable kText109 = LINES(kLines109, 3);
// This body and the next, records 110 and 111, are reached through the detail table of entry 13
// alone.
constexpr const char* kLines110[] = {"Foe 110: line 1 of 4.", "Foe 110: line 2 of 4.", "Foe 110: line 3 of 4.", "Foe 110: line 4 of 4."};
constexpr LocalizedLineTable kText110 = LINES(kLines110, 4);
constexpr const char* kLines111[] = {"Foe 111: line 1 of 5.", "Foe 111: line 2 of 5.", "Foe 111: line 3 of 5.", "Foe 111: line 4 of 5.", "Foe 111: line 5 of 5."};
constexpr LocalizedLineTable kText111 = LINES(kLines111, 5);
constexpr const char* kLines112[] = {"Foe 112: line 1 of 6.", "Foe 112: line 2 of 6.", "Foe 112: line 3 of 6.", "Foe 112: line 4 of 6.", "Foe 112: line 5 of 6.", "Foe 112: line 6 of 6."};
constexpr LocalizedLineTable kText112 = LINES(kLines112, 6);
constexpr const char* kLines113[] = {"Foe 113: line 1 of 7.", "Foe 113: line 2 of 7.", "Foe 113: line 3 of 7.", "Foe 113: line 4 of 7.", "Foe 113: line 5 of 7.", "Foe 113: line 6 of 7.", "Foe 113: line 7 of 7."};
constexpr LocalizedLineTable kText113 = LINES(kLines113, 7);
constexpr const char* kLines114[] = {"Foe 114: line 1 of 2.", "Foe 114: line 2 of 2."};
constexpr LocalizedLineTable kText114 = LINES(kLines114, 2);
constexpr const char* kLines115[] = {"Foe 115: line 1 of 3.", "Foe 115: line 2 of 3.", "Foe 115: line 3 of 3."};
constexpr LocalizedLineTable kText115 = LINES(kLines115, 3);
constexpr const char* kLines116[] = {"Foe 116: line 1 of 4.", "Foe 116: line 2 of 4.", "Foe 116: line 3 of 4.", "Foe 116: line 4 of 4."};
constexpr LocalizedLineTable kText116 = LINES(kLines116, 4);
constexpr const char* kLines117[] = {"Foe 117: line 1 of 5.", "Foe 117: line 2 of 5.", "Foe 117: line 3 of 5.", "Foe 117: line 4 of 5.", "Foe 117: line 5 of 5."};
constexpr LocalizedLineTable kText117 = LINES(kLines117, 5);
constexpr const char* kLines118[] = {"Foe 118: line 1 of 6.", "Foe 118: line 2 of 6.", "Foe 118: line 3 of 6.", "Foe 118: line 4 of 6.", "Foe 118: line 5 of 6.", "Foe 118: line 6 of 6."};
constexpr LocalizedLineTable kText118 = LINES(kLines118, 6);
// Card bodies start here. They use the same line table type as the chapters and characters, so the
// kind of record does not show in the text data; it is the record macro chosen in the detail table
// that makes the difference in pictures.
constexpr const char* kLines119[] = {"Attack card 119: line 1 of 7.", "Attack card 119: line 2 of 7.", "Attack card 119: line 3 of 7.", "Attack card 119: line 4 of 7.", "Attack card 119: line 5 of 7.", "Attack card 119: line 6 of 7.", "Attack card 119: line 7 of 7."};
constexpr LocalizedLineTable kText119 = LINES(kLines119, 7);
constexpr const char* kLines120[] = {"Attack card 120: line 1 of 2.", "Attack card 120: line 2 of 2."};
constexpr LocalizedLineTable kText120 = LINES(kLines120, 2);
constexpr const char* kLines121[] = {"Attack card 121: line 1 of 3.", "Attack card 121: line 2 of 3.", "Attack card 121: line 3 of 3."};
constexpr LocalizedLineTable kText121 = LINES(kLines121, 3);
constexpr const char* kLines122[] = {"Attack card 122: line 1 of 4.", "Attack card 122: line 2 of 4.", "Attack card 122: line 3 of 4.", "Attack card 122: line 4 of 4."};
constexpr LocalizedLineTable kText122 = LINES(kLines122, 4);
constexpr const char* kLines123[] = {"Attack card 123: line 1 of 5.", "Attack card 123: line 2 of 5.", "Attack card 123: line 3 of 5.", "Attack card 123: line 4 of 5.", "Attack card 123: line 5 of 5."};
constexpr LocalizedLineTable kText123 = LINES(kLines123, 5);
constexpr const char* kLines124[] = {"Attack card 124: line 1 of 6.", "Attack card 124: line 2 of 6.", "Attack card 124: line 3 of 6.", "Attack card 124: line 4 of 6.", "Attack card 124: line 5 of 6.", "Attack card 124: line 6 of 6."};
constexpr LocalizedLineTable kText124 = LINES(kLines124, 6);
constexpr const char* kLines125[] = {"Attack card 125: line 1 of 7.", "Attack card 125: line 2 of 7.", "Attack card 125: line 3 of 7.", "Attack card 125: line 4 of 7.", "Attack card 125: line 5 of 7.", "Attack card 125: line 6 of 7.", "Attack card 125: line 7 of 7."};
constexpr LocalizedLineTable kText125 = LINES(kLines125, 7);
constexpr const char* kLines126[] = {"Attack card 126: line 1 of 2.", "Attack card 126: line 2 of 2."};
constexpr LocalizedLineTable kText126 = LINES(kLines126, 2);
constexpr const char* kLines127[] = {"Attack card 127: line 1 of 3.", "Attack card 127: line 2 of 3.", "Attack card 127: line 3 of 3."};
constexpr LocalizedLineTable kText127 = LINES(kLines127, 3);
constexpr const char* kLines128[] = {"Attack card 128: line 1 of 4.", "Attack card 128: line 2 of 4.", "Attack card 128: line 3 of 4.", "Attack card 128: line 4 of 4."};
constexpr LocalizedLineTable kText128 = LINES(kLines128, 4);
constexpr const char* kLines129[] = {"Attack card 129: line 1 of 5.", "Attack card 129: line 2 of 5.", "Attack card 129: line 3 of 5.", "Attack card 129: line 4 of 5.", "Attack card 129: line 5 of 5."};
constexpr LocalizedLineTable kText129 = LINES(kLines129, 5);
constexpr const char* kLines130[] = {"Attack card 130: line 1 of 6.", "Attack card 130: line 2 of 6.", "Attack card 130: line 3 of 6.", "Attack card 130: line 4 of 6.", "Attack card 130: line 5 of 6.", "Attack card 130: line 6 of 6."};
constexpr LocalizedLineTable kText130 = LINES(kLines130, 6);
constexpr const char* kLines131[] = {"Attack card 131: line 1 of 7.", "Attack card 131: line 2 of 7.", "Attack card 131: line 3 of 7.", "Attack card 131: line 4 of 7.", "Attack card 131: line 5 of 7.", "Attack card 131: line 6 of 7.", "Attack card 131: line 7 of 7."};
constexpr LocalizedLineTable kText131 = LINES(kLines131, 7);
constexpr const char* kLines132[] = {"Attack card 132: line 1 of 2.", "Attack card 132: line 2 of 2."};
constexpr LocalizedLineTable kText132 = LINES(kLines132, 2);
constexpr const char* kLines133[] = {"Attack card 133: line 1 of 3.", "Attack card 133: line 2 of 3.", "Attack card 133: line 3 of 3."};
constexpr LocalizedLineTable kText133 = LINES(kLines133, 3);
constexpr const char* kLines134[] = {"Attack card 134: line 1 of 4.", "Attack card 134: line 2 of 4.", "Attack card 134: line 3 of 4.", "Attack card 134: line 4 of 4."};
constexpr LocalizedLineTable kText134 = LINES(kLines134, 4);
constexpr const char* kLines135[] = {"Attack card 135: line 1 of 5.", "Attack card 135: line 2 of 5.", "Attack card 135: line 3 of 5.", "Attack card 135: line 4 of 5.", "Attack card 135: line 5 of 5."};
constexpr LocalizedLineTable kText135 = LINES(kLines135, 5);
// Magic card bodies, records 136 to 149. They stand in number order here, while
// sPipwickEntry05Details picks them in the order of its list.
constexpr const char* kLines136[] = {"Magic card 136: line 1 of 6.", "Magic card 136: line 2 of 6.", "Magic card 136: line 3 of 6.", "Magic card 136: line 4 of 6.", "Magic card 136: line 5 of 6.", "Magic card 136: line 6 of 6."};
constexpr LocalizedLineTable kText136 = LINES(kLines136, 6);
constexpr const char* kLines137[] = {"Magic card 137: line 1 of 7.", "Magic card 137: line 2 of 7.", "Magic card 137: line 3 of 7.", "Magic card 137: line 4 of 7.", "Magic card 137: line 5 of 7.", "Magic card 137: line 6 of 7.", "Magic card 137: line 7 of 7."};
constexpr LocalizedLineTable kText137 = LINES(kLines137, 7);
constexpr const char* kLines138[] = {"Magic card 138: line 1 of 2.", "Magic card 138: line 2 of 2."};
constexpr LocalizedLineTable kText138 = LINES(kLines138, 2);
constexpr const char* kLines139[] = {"Magic card 139: line 1 of 3.", "Magic card 139: line 2 of 3.", "Magic card 139: line 3 of 3."};
constexpr LocalizedLineTable kText139 = LINES(kLines139, 3);
constexpr const char* kLines140[] = {"Magic card 140: line 1 of 4.", "Magic card 140: line 2 of 4.", "Magic card 140: line 3 of 4.", "Magic card 140: line 4 of 4."};
constexpr LocalizedLineTable kText140 = LINES(kLines140, 4);
constexpr const char* kLines141[] = {"Magic card 141: line 1 of 5.", "Magic card 141: line 2 of 5.", "Magic card 141: line 3 of 5.", "Magic card 141: line 4 of 5.", "Magic card 141: line 5 of 5."};
constexpr LocalizedLineTable kText141 = LINES(kLines141, 5);
constexpr const char* kLines142[] = {"Magic card 142: line 1 of 6.", "Magic card 142: line 2 of 6.", "Magic card 142: line 3 of 6.", "Magic card 142: line 4 of 6.", "Magic card 142: line 5 of 6.", "Magic card 142: line 6 of 6."};
constexpr LocalizedLineTable kText142 = LINES(kLines142, 6);
constexpr const char* kLines143[] = {"Magic card 143: line 1 of 7.", "Magic card 143: line 2 of 7.", "Magic card 143: line 3 of 7.", "Magic card 143: line 4 of 7.", "Magic card 143: line 5 of 7.", "Magic card 143: line 6 of 7.", "Magic card 143: line 7 of 7."};
constexpr LocalizedLineTable kText143 = LINES(kLines143, 7);
constexpr const char* kLines144[] = {"Magic card 144: line 1 of 2.", "Magic card 144: line 2 of 2."};
constexpr LocalizedLineTable kText144 = LINES(kLines144, 2);
constexpr const char* kLines145[] = {"Magic card 145: line 1 of 3.", "Magic card 145: line 2 of 3.", "Magic card 145: line 3 of 3."};
constexpr LocalizedLineTable kText145 = LINES(kLines145, 3);
constexpr const char* kLines146[] = {"Magic card 146: line 1 of 4.", "Magic card 146: line 2 of 4.", "Magic card 146: line 3 of 4.", "Magic card 146: line 4 of 4."};
constexpr LocalizedLineTable kText146 = LINES(kLines146, 4);
constexpr const char* kLines147[] = {"Magic card 147: line 1 of 5.", "Magic card 147: line 2 of 5.", "Magic card 147: line 3 of 5.", "Magic card 147: line 4 of 5.", "Magic card 147: line 5 of 5."};
constexpr LocalizedLineTable kText147 = LINES(kLines147, 5);
constexpr const char* kLines148[] = {"Magic card 148: line 1 of 6.", "Magic card 148: line 2 of 6.", "Magic card 148: line 3 of 6.", "Magic card 148: line 4 of 6.", "Magic card 148: line 5 of 6.", "Magic card 148: line 6 of 6."};
constexpr LocalizedLineTable kText148 = LINES(kLines148, 6);
constexpr const char* kLines149[] = {"Magic card 149: line 1 of 7.", "Magic card 149: line 2 of 7.", "Magic card 149: line 3 of 7.", "Magic card 149: line 4 of 7.", "Magic card 149: line 5 of 7.", "Magic card 149: line 6 of 7.", "Magic card 149: line 7 of 7."};
constexpr LocalizedLineTable kText149 = LINES(kLines149, 7);
// Item card bodies, seven records from 150 to 156, with 2 to 7 lines and then 2 again for record
// 156.
constexpr const char* kLines150[] = {"Item card 150: line 1 of 2.", "Item card 150: line 2 of 2."};
constexpr LocalizedLineTable kText150 = LINES(kLines150, 2);
constexpr const char* kLines151[] = {"Item card 151: line 1 of 3.", "Item card 151: line 2 of 3.", "Item card 151: line 3 of 3."};
constexpr LocalizedLineTable kText151 = LINES(kLines151, 3);
constexpr const char* kLines152[] = {"Item card 152: line 1 of 4.", "Item card 152: line 2 of 4.", "Item card 152: line 3 of 4.", "Item card 152: line 4 of 4."};
constexpr LocalizedLineTable kText152 = LINES(kLines152, 4);
constexpr const char* kLines153[] = {"Item card 153: line 1 of 5.", "Item card 153: line 2 of 5.", "Item card 153: line 3 of 5.", "Item card 153: line 4 of 5.", "Item card 153: line 5 of 5."};
constexpr LocalizedLineTable kText153 = LINES(kLines153, 5);
constexpr const char* kLines154[] = {"Item card 154: line 1 of 6.", "Item card 154: line 2 of 6.", "Item card 154: line 3 of 6.", "Item card 154: line 4 of 6.", "Item card 154: line 5 of 6.", "Item card 154: line 6 of 6."};
constexpr LocalizedLineTable kText154 = LINES(kLines154, 6);
constexpr const char* kLines155[] = {"Item card 155: line 1 of 7.", "Item card 155: line 2 of 7.", "Item card 155: line 3 of 7.", "Item card 155: line 4 of 7.", "Item card 155: line 5 of 7.", "Item card 155: line 6 of 7.", "Item card 155: line 7 of 7."};
constexpr LocalizedLineTable kText155 = LINES(kLines155, 7);
constexpr const char* kLines156[] = {"Item card 156: line 1 of 2.", "Item card 156: line 2 of 2."};
constexpr LocalizedLineTable kText156 = LINES(kLines156, 2);
// Friend card bodies. The tables for 160 and 161 are in number order here and change places only
// in the lists of entry 7.
constexpr const char* kLines157[] = {"Friend card 157: line 1 of 3.", "Friend card 157: line 2 of 3.", "Friend card 157: line 3 of 3."};
constexpr LocalizedLineTable kText157 = LINES(kLines157, 3);
constexpr const char* kLines158[] = {"Friend card 158: line 1 of 4.", "Friend card 158: line 2 of 4.", "Friend card 158: line 3 of 4.", "Friend card 158: line 4 of 4."};
constexpr LocalizedLineTable kText158 = LINES(kLines158, 4);
constexpr const char* kLines159[] = {"Friend card 159: line 1 of 5.", "Friend card 159: line 2 of 5.", "Friend card 159: line 3 of 5.", "Friend card 159: line 4 of 5.", "Friend card 159: line 5 of 5."};
constexpr LocalizedLineTable kText159 = LINES(kLines159, 5);
constexpr const char* kLines160[] = {"Friend card 160: line 1 of 6.", "Friend card 160: line 2 of 6.", "Friend card 160: line 3 of 6.", "Friend card 160: line 4 of 6.", "Friend card 160: line 5 of 6.", "Friend card 160: line 6 of 6."};
constexpr LocalizedLineTable kText160 = LINES(kLines160, 6);
constexpr const char* kLines161[] = {"Friend card 161: line 1 of 7.", "Friend card 161: line 2 of 7.", "Friend card 161: line 3 of 7.", "Friend card 161: line 4 of 7.", "Friend card 161: line 5 of 7.", "Friend card 161: line 6 of 7.", "Friend card 161: line 7 of 7."};
constexpr LocalizedLineTable kText161 = LINES(kLines161, 7);
constexpr const char* kLines162[] = {"Friend card 162: line 1 of 2.", "Friend card 162: line 2 of 2."};
constexpr LocalizedLineTable kText162 = LINES(kLines162, 2);
constexpr const char* kLines163[] = {"Friend card 163: line 1 of 3.", "Friend card 163: line 2 of 3.", "Friend card 163: line 3 of 3."};
constexpr LocalizedLineTable kText163 = LINES(kLines163, 3);
// Enemy card bodies, the longest run of card texts, up to record 208. The four cards from 246 on
// have theirs at the end of the block.
constexpr const char* kLines164[] = {"Enemy card 164: line 1 of 4.", "Enemy card 164: line 2 of 4.", "Enemy card 164: line 3 of 4.", "Enemy card 164: line 4 of 4."};
constexpr LocalizedLineTable kText164 = LINES(kLines164, 4);
constexpr const char* kLines165[] = {"Enemy card 165: line 1 of 5.", "Enemy card 165: line 2 of 5.", "Enemy card 165: line 3 of 5.", "Enemy card 165: line 4 of 5.", "Enemy card 165: line 5 of 5."};
constexpr LocalizedLineTable kText165 = LINES(kLines165, 5);
constexpr const char* kLines166[] = {"Enemy card 166: line 1 of 6.", "Enemy card 166: line 2 of 6.", "Enemy card 166: line 3 of 6.", "Enemy card 166: line 4 of 6.", "Enemy card 166: line 5 of 6.", "Enemy card 166: line 6 of 6."};
constexpr LocalizedLineTable kText166 = LINES(kLines166, 6);
constexpr const char* kLines167[] = {"Enemy card 167: line 1 of 7.", "Enemy card 167: line 2 of 7.", "Enemy card 167: line 3 of 7.", "Enemy card 167: line 4 of 7.", "Enemy card 167: line 5 of 7.", "Enemy card 167: line 6 of 7.", "Enemy card 167: line 7 of 7."};
constexpr LocalizedLineTable kText167 = LINES(kLines167, 7);
constexpr const char* kLines168[] = {"Enemy card 168: line 1 of 2.", "Enemy card 168: line 2 of 2."};
constexpr LocalizedLineTable kText168 = LINES(kLines168, 2);
constexpr const char* kLines169[] = {"Enemy card 169: line 1 of 3.", "Enemy card 169: line 2 of 3.", "Enemy card 169: line 3 of 3."};
constexpr LocalizedLineTable kText169 = LINES(kLines169, 3);
constexpr const char* kLines170[] = {"Enemy card 170: line 1 of 4.", "Enemy card 170: line 2 of 4.", "Enemy card 170: line 3 of 4.", "Enemy card 170: line 4 of 4."};
constexpr LocalizedLineTable kText170 = LINES(kLines170, 4);
constexpr const char* kLines171[] = {"Enemy card 171: line 1 of 5.", "Enemy card 171: line 2 of 5.", "Enemy card 171: line 3 of 5.", "Enemy card 171: line 4 of 5.", "Enemy card 171: line 5 of 5."};
constexpr LocalizedLineTable kText171 = LINES(kLines171, 5);
constexpr const char* kLines172[] = {"Enemy card 172: line 1 of 6.", "Enemy card 172: line 2 of 6.", "Enemy card 172: line 3 of 6.", "Enemy card 172: line 4 of 6.", "Enemy card 172: line 5 of 6.", "Enemy card 172: line 6 of 6."};
constexpr LocalizedLineTable kText172 = LINES(kLines172, 6);
constexpr const char* kLines173[] = {"Enemy card 173: line 1 of 7.", "Enemy card 173: line 2 of 7.", "Enemy card 173: line 3 of 7.", "Enemy card 173: line 4 of 7.", "Enemy card 173: line 5 of 7.", "Enemy card 173: line 6 of 7.", "Enemy card 173: line 7 of 7."};
constexpr LocalizedLineTable kText173 = LINES(kLines173, 7);
constexpr const char* kLines174[] = {"Enemy card 174: line 1 of 2.", "Enemy card 174: line 2 of 2."};
constexpr LocalizedLineTable kText174 = LINES(kLines174, 2);
constexpr const char* kLines175[] = {"Enemy card 175: line 1 of 3.", "Enemy card 175: line 2 of 3.", "Enemy card 175: line 3 of 3."};
constexpr LocalizedLineTable kText175 = LINES(kLines175, 3);
constexpr const char* kLines176[] = {"Enemy card 176: line 1 of 4.", "Enemy card 176: line 2 of 4.", "Enemy card 176: line 3 of 4.", "Enemy card 176: line 4 of 4."};
constexpr LocalizedLineTable kText176 = LINES(kLines176, 4);
constexpr const char* kLines177[] = {"Enemy card 177: line 1 of 5.", "Enemy card 177: line 2 of 5.", "Enemy card 177: line 3 of 5.", "Enemy card 177: line 4 of 5.", "Enemy card 177: line 5 of 5."};
constexpr LocalizedLineTable kText177 = LINES(kLines177, 5);
constexpr const char* kLines178[] = {"Enemy card 178: line 1 of 6.", "Enemy card 178: line 2 of 6.", "Enemy card 178: line 3 of 6.", "Enemy card 178: line 4 of 6.", "Enemy card 178: line 5 of 6.", "Enemy card 178: line 6 of 6."};
constexpr LocalizedLineTable kText178 = LINES(kLines178, 6);
constexpr const char* kLines179[] = {"Enemy card 179: line 1 of 7.", "Enemy card 179: line 2 of 7.", "Enemy card 179: line 3 of 7.", "Enemy card 179: line 4 of 7.", "Enemy card 179: line 5 of 7.", "Enemy card 179: line 6 of 7.", "Enemy card 179: line 7 of 7."};
constexpr LocalizedLineTable kText179 = LINES(kLines179, 7);
constexpr const char* kLines180[] = {"Enemy card 180: line 1 of 2.", "Enemy card 180: line 2 of 2."};
constexpr LocalizedLineTable kText180 = LINES(kLines180, 2);
constexpr const char* kLines181[] = {"Enemy card 181: line 1 of 3.", "Enemy card 181: line 2 of 3.", "Enemy card 181: line 3 of 3."};
constexpr LocalizedLineTable kText181 = LINES(kLines181, 3);
constexpr const char* kLines182[] = {"Enemy card 182: line 1 of 4.", "Enemy card 182: line 2 of 4.", "Enemy card 182: line 3 of 4.", "Enemy card 182: line 4 of 4."};
constexpr LocalizedLineTable kText182 = LINES(kLines182, 4);
constexpr const char* kLines183[] = {"Enemy card 183: line 1 of 5.", "Enemy card 183: line 2 of 5.", "Enemy card 183: line 3 of 5.", "Enemy card 183: line 4 of 5.", "Enemy card 183: line 5 of 5."};
constexpr LocalizedLineTable kText183 = LINES(kLines183, 5);
constexpr const char* kLines184[] = {"Enemy card 184: line 1 of 6.", "Enemy card 184: line 2 of 6.", "Enemy card 184: line 3 of 6.", "Enemy card 184: line 4 of 6.", "Enemy card 184: line 5 of 6.", "Enemy card 184: line 6 of 6."};
constexpr LocalizedLineTable kText184 = LINES(kLines184, 6);
constexpr const char* kLines185[] = {"Enemy card 185: line 1 of 7.", "Enemy card 185: line 2 of 7.", "Enemy card 185: line 3 of 7.", "Enemy card 185: line 4 of 7.", "Enemy card 185: line 5 of 7.", "Enemy card 185: line 6 of 7.", "Enemy card 185: line 7 of 7."};
constexpr LocalizedLineTable kText185 = LINES(kLines185, 7);
constexpr const char* kLines186[] = {"Enemy card 186: line 1 of 2.", "Enemy card 186: line 2 of 2."};
constexpr LocalizedLineTable kText186 = LINES(kLines186, 2);
constexpr const char* kLines187[] = {"Enemy card 187: line 1 of 3.", "Enemy card 187: line 2 of 3.", "Enemy card 187: line 3 of 3."};
constexpr LocalizedLineTable kText187 = LINES(kLines187, 3);
constexpr const char* kLines188[] = {"Enemy card 188: line 1 of 4.", "Enemy card 188: line 2 of 4.", "Enemy card 188: line 3 of 4.", "Enemy card 188: line 4 of 4."};
constexpr LocalizedLineTable kText188 = LINES(kLines188, 4);
constexpr const char* kLines189[] = {"Enemy card 189: line 1 of 5.", "Enemy card 189: line 2 of 5.", "Enemy card 189: line 3 of 5.", "Enemy card 189: line 4 of 5.", "Enemy card 189: line 5 of 5."};
constexpr LocalizedLineTable kText189 = LINES(kLines189, 5);
constexpr const char* kLines190[] = {"Enemy card 190: line 1 of 6.", "Enemy card 190: line 2 of 6.", "Enemy card 190: line 3 of 6.", "Enemy card 190: line 4 of 6.", "Enemy card 190: line 5 of 6.", "Enemy card 190: line 6 of 6."};
constexpr LocalizedLineTable kText190 = LINES(kLines190, 6);
constexpr const char* kLines191[] = {"Enemy card 191: line 1 of 7.", "Enemy card 191: line 2 of 7.", "Enemy card 191: line 3 of 7.", "Enemy card 191: line 4 of 7.", "Enemy card 191: line 5 of 7.", "Enemy card 191: line 6 of 7.", "Enemy card 191: line 7 of 7."};
constexpr LocalizedLineTable kText191 = LINES(kLines191, 7);
constexpr const char* kLines192[] = {"Enemy card 192: line 1 of 2.", "Enemy card 192: line 2 of 2."};
constexpr LocalizedLineTable kText192 = LINES(kLines192, 2);
constexpr const char* kLines193[] = {"Enemy card 193: line 1 of 3.", "Enemy card 193: line 2 of 3.", "Enemy card 193: line 3 of 3."};
constexpr LocalizedLineTable kText193 = LINES(kLines193, 3);
constexpr const char* kLines194[] = {"Enemy card 194: line 1 of 4.", "Enemy card 194: line 2 of 4.", "Enemy card 194: line 3 of 4.", "Enemy card 194: line 4 of 4."};
constexpr LocalizedLineTable kText194 = LINES(kLines194, 4);
constexpr const char* kLines195[] = {"Enemy card 195: line 1 of 5.", "Enemy card 195: line 2 of 5.", "Enemy card 195: line 3 of 5.", "Enemy card 195: line 4 of 5.", "Enemy card 195: line 5 of 5."};
constexpr LocalizedLineTable kText195 = LINES(kLines195, 5);
constexpr const char* kLines196[] = {"Enemy card 196: line 1 of 6.", "Enemy card 196: line 2 of 6.", "Enemy card 196: line 3 of 6.", "Enemy card 196: line 4 of 6.", "Enemy card 196: line 5 of 6.", "Enemy card 196: line 6 of 6."};
constexpr LocalizedLineTable kText196 = LINES(kLines196, 6);
constexpr const char* kLines197[] = {"Enemy card 197: line 1 of 7.", "Enemy card 197: line 2 of 7.", "Enemy card 197: line 3 of 7.", "Enemy card 197: line 4 of 7.", "Enemy card 197: line 5 of 7.", "Enemy card 197: line 6 of 7.", "Enemy card 197: line 7 of 7."};
constexpr LocalizedLineTable kText197 = LINES(kLines197, 7);
constexpr const char* kLines198[] = {"Enemy card 198: line 1 of 2.", "Enemy card 198: line 2 of 2."};
constexpr LocalizedLineTable kText198 = LINES(kLines198, 2);
constexpr const char* kLines199[] = {"Enemy card 199: line 1 of 3.", "Enemy card 199: line 2 of 3.", "Enemy card 199: line 3 of 3."};
constexpr LocalizedLineTable kText199 = LINES(kLines199, 3);
constexpr const char* kLines200[] = {"Enemy card 200: line 1 of 4.", "Enemy card 200: line 2 of 4.", "Enemy card 200: line 3 of 4.", "Enemy card 200: line 4 of 4."};
constexpr LocalizedLineTable kText200 = LINES(kLines200, 4);
constexpr const char* kLines201[] = {"Enemy card 201: line 1 of 5.", "Enemy card 201: line 2 of 5.", "Enemy card 201: line 3 of 5.", "Enemy card 201: line 4 of 5.", "Enemy card 201: line 5 of 5."};
constexpr LocalizedLineTable kText201 = LINES(kLines201, 5);
constexpr const char* kLines202[] = {"Enemy card 202: line 1 of 6.", "Enemy card 202: line 2 of 6.", "Enemy card 202: line 3 of 6.", "Enemy card 202: line 4 of 6.", "Enemy card 202: line 5 of 6.", "Enemy card 202: line 6 of 6."};
constexpr LocalizedLineTable kText202 = LINES(kLines202, 6);
constexpr const char* kLines203[] = {"Enemy card 203: line 1 of 7.", "Enemy card 203: line 2 of 7.", "Enemy card 203: line 3 of 7.", "Enemy card 203: line 4 of 7.", "Enemy card 203: line 5 of 7.", "Enemy card 203: line 6 of 7.", "Enemy card 203: line 7 of 7."};
constexpr LocalizedLineTable kText203 = LINES(kLines203, 7);
constexpr const char* kLines204[] = {"Enemy card 204: line 1 of 2.", "Enemy card 204: line 2 of 2."};
constexpr LocalizedLineTable kText204 = LINES(kLines204, 2);
constexpr const char* kLines205[] = {"Enemy card 205: line 1 of 3.", "Enemy card 205: line 2 of 3.", "Enemy card 205: line 3 of 3."};
constexpr LocalizedLineTable kText205 = LINES(kLines205, 3);
constexpr const char* kLines206[] = {"Enemy card 206: line 1 of 4.", "Enemy card 206: line 2 of 4.", "Enemy card 206: line 3 of 4.", "Enemy card 206: line 4 of 4."};
constexpr LocalizedLineTable kText206 = LINES(kLines206, 4);
constexpr const char* kLines207[] = {"Enemy card 207: line 1 of 5.", "Enemy card 207: line 2 of 5.", "Enemy card 207: line 3 of 5.", "Enemy card 207: line 4 of 5.", "Enemy card 207: line 5 of 5."};
constexpr LocalizedLineTable kText207 = LINES(kLines207, 5);
constexpr const char* kLines208[] = {"Enemy card 208: line 1 of 6.", "Enemy card 208: line 2 of 6.", "Enemy card 208: line 3 of 6.", "Enemy card 208: line 4 of 6.", "Enemy card 208: line 5 of 6.", "Enemy card 208: line 6 of 6."};
constexpr LocalizedLineTable kText208 = LINES(kLines208, 6);
// The lines use the map card's own number, counted from 0, while the constants keep the record
// number: kLines209 holds the text of Map card 0. When looking for a card's text, add 209 to its
// number, so that Map card 25 is found in kLines234.
constexpr const char* kLines209[] = {"Map card 0: line 1 of 7.", "Map card 0: line 2 of 7.", "Map card 0: line 3 of 7.", "Map card 0: line 4 of 7.", "Map card 0: line 5 of 7.", "Map card 0: line 6 of 7.", "Map card 0: line 7 of 7."};
constexpr LocalizedLineTable kText209 = LINES(kLines209, 7);
constexpr const char* kLines210[] = {"Map card 1: line 1 of 2.", "Map card 1: line 2 of 2."};
constexpr LocalizedLineTable kText210 = LINES(kLines210, 2);
constexpr const char* kLines211[] = {"Map card 2: line 1 of 3.", "Map card 2: line 2 of 3.", "Map card 2: line 3 of 3."};
constexpr LocalizedLineTable kText211 = LINES(kLines211, 3);
constexpr const char* kLines212[] = {"Map card 3: line 1 of 4.", "Map card 3: line 2 of 4.", "Map card 3: line 3 of 4.", "Map card 3: line 4 of 4."};
constexpr LocalizedLineTable kText212 = LINES(kLines212, 4);
constexpr const char* kLines213[] = {"Map card 4: line 1 of 5.", "Map card 4: line 2 of 5.", "Map card 4: line 3 of 5.", "Map card 4: line 4 of 5.", "Map card 4: line 5 of 5."};
constexpr LocalizedLineTable kText213 = LINES(kLines213, 5);
constexpr const char* kLines214[] = {"Map card 5: line 1 of 6.", "Map card 5: line 2 of 6.", "Map card 5: line 3 of 6.", "Map card 5: line 4 of 6.", "Map card 5: line 5 of 6.", "Map card 5: line 6 of 6."};
constexpr LocalizedLineTable kText214 = LINES(kLines214, 6);
constexpr const char* kLines215[] = {"Map card 6: line 1 of 7.", "Map card 6: line 2 of 7.", "Map card 6: line 3 of 7.", "Map card 6: line 4 of 7.", "Map card 6: line 5 of 7.", "Map card 6: line 6 of 7.", "Map card 6: line 7 of 7."};
constexpr LocalizedLineTable kText215 = LINES(kLines215, 7);
constexpr const char* kLines216[] = {"Map card 7: line 1 of 2.", "Map card 7: line 2 of 2."};
constexpr LocalizedLineTable kText216 = LINES(kLines216, 2);
constexpr const char* kLines217[] = {"Map card 8: line 1 of 3.", "Map card 8: line 2 of 3.", "Map card 8: line 3 of 3."};
constexpr LocalizedLineTable kText217 = LINES(kLines217, 3);
constexpr const char* kLines218[] = {"Map card 9: line 1 of 4.", "Map card 9: line 2 of 4.", "Map card 9: line 3 of 4.", "Map card 9: line 4 of 4."};
constexpr LocalizedLineTable kText218 = LINES(kLines218, 4);
constexpr const char* kLines219[] = {"Map card 10: line 1 of 5.", "Map card 10: line 2 of 5.", "Map card 10: line 3 of 5.", "Map card 10: line 4 of 5.", "Map card 10: line 5 of 5."};
constexpr LocalizedLineTable kText219 = LINES(kLines219, 5);
constexpr const char* kLines220[] = {"Map card 11: line 1 of 6.", "Map card 11: line 2 of 6.", "Map card 11: line 3 of 6.", "Map card 11: line 4 of 6.", "Map card 11: line 5 of 6.", "Map card 11: line 6 of 6."};
constexpr LocalizedLineTable kText220 = LINES(kLines220, 6);
constexpr const char* kLines221[] = {"Map card 12: line 1 of 7.", "Map card 12: line 2 of 7.", "Map card 12: line 3 of 7.", "Map card 12: line 4 of 7.", "Map card 12: line 5 of 7.", "Map card 12: line 6 of 7.", "Map card 12: line 7 of 7."};
constexpr LocalizedLineTable kText221 = LINES(kLines221, 7);
constexpr const char* kLines222[] = {"Map card 13: line 1 of 2.", "Map card 13: line 2 of 2."};
constexpr LocalizedLineTable kText222 = LINES(kLines222, 2);
constexpr const char* kLines223[] = {"Map card 14: line 1 of 3.", "Map card 14: line 2 of 3.", "Map card 14: line 3 of 3."};
constexpr LocalizedLineTable kText223 = LINES(kLines223, 3);
constexpr const char* kLines224[] = {"Map card 15: line 1 of 4.", "Map card 15: line 2 of 4.", "Map card 15: line 3 of 4.", "Map card 15: line 4 of 4."};
constexpr LocalizedLineTable kText224 = LINES(kLines224, 4);
constexpr const char* kLines225[] = {"Map card 16: line 1 of 5.", "Map card 16: line 2 of 5.", "Map card 16: line 3 of 5.", "Map card 16: line 4 of 5.", "Map card 16: line 5 of 5."};
constexpr LocalizedLineTable kText225 = LINES(kLines225, 5);
constexpr const char* kLines226[] = {"Map card 17: line 1 of 6.", "Map card 17: line 2 of 6.", "Map card 17: line 3 of 6.", "Map card 17: line 4 of 6.", "Map card 17: line 5 of 6.", "Map card 17: line 6 of 6."};
constexpr LocalizedLineTable kText226 = LINES(kLines226, 6);
constexpr const char* kLines227[] = {"Map card 18: line 1 of 7.", "Map card 18: line 2 of 7.", "Map card 18: line 3 of 7.", "Map card 18: line 4 of 7.", "Map card 18: line 5 of 7.", "Map card 18: line 6 of 7.", "Map card 18: line 7 of 7."};
constexpr LocalizedLineTable kText227 = LINES(kLines227, 7);
constexpr const char* kLines228[] = {"Map card 19: line 1 of 2.", "Map card 19: line 2 of 2."};
constexpr LocalizedLineTable kText228 = LINES(kLines228, 2);
constexpr const char* kLines229[] = {"Map card 20: line 1 of 3.", "Map card 20: line 2 of 3.", "Map card 20: line 3 of 3."};
constexpr LocalizedLineTable kText229 = LINES(kLines229, 3);
constexpr const char* kLines230[] = {"Map card 21: line 1 of 4.", "Map card 21: line 2 of 4.", "Map card 21: line 3 of 4.", "Map card 21: line 4 of 4."};
constexpr LocalizedLineTable kText230 = LINES(kLines230, 4);
constexpr const char* kLines231[] = {"Map card 22: line 1 of 5.", "Map card 22: line 2 of 5.", "Map card 22: line 3 of 5.", "Map card 22: line 4 of 5.", "Map card 22: line 5 of 5."};
constexpr LocalizedLineTable kText231 = LINES(kLines231, 5);
constexpr const char* kLines232[] = {"Map card 23: line 1 of 6.", "Map card 23: line 2 of 6.", "Map card 23: line 3 of 6.", "Map card 23: line 4 of 6.", "Map card 23: line 5 of 6.", "Map card 23: line 6 of 6."};
constexpr LocalizedLineTable kText232 = LINES(kLines232, 6);
constexpr const char* kLines233[] = {"Map card 24: line 1 of 7.", "Map card 24: line 2 of 7.", "Map card 24: line 3 of 7.", "Map card 24: line 4 of 7.", "Map card 24: line 5 of 7.", "Map card 24: line 6 of 7.", "Map card 24: line 7 of 7."};
constexpr LocalizedLineTable kText233 = LINES(kLines233, 7);
constexpr const char* kLines234[] = {"Map card 25: line 1 of 2.", "Map card 25: line 2 of 2."};
constexpr LocalizedLineTable kText234 = LINES(kLines234, 2);
// Bodies of the ten records that only the second tree lists. The chapters, characters, cards and
// foes it shares with the first tree need no second copy, as its detail tables point to the same
// kText constants.
constexpr const char* kLines235[] = {"Second story 235: line 1 of 3.", "Second story 235: line 2 of 3.", "Second story 235: line 3 of 3."};
constexpr LocalizedLineTable kText235 = LINES(kLines235, 3);
constexpr const char* kLines236[] = {"Second story 236: line 1 of 4.", "Second story 236: line 2 of 4.", "Second story 236: line 3 of 4.", "Second story 236: line 4 of 4."};
constexpr LocalizedLineTable kText236 = LINES(kLines236, 4);
constexpr const char* kLines237[] = {"Second story 237: line 1 of 5.", "Second story 237: line 2 of 5.", "Second story 237: line 3 of 5.", "Second story 237: line 4 of 5.", "Second story 237: line 5 of 5."};
constexpr LocalizedLineTable kText237 = LINES(kLines237, 5);
constexpr const char* kLines238[] = {"Second story 238: line 1 of 6.", "Second story 238: line 2 of 6.", "Second story 238: line 3 of 6.", "Second story 238: line 4 of 6.", "Second story 238: line 5 of 6.", "Second story 238: line 6 of 6."};
constexpr LocalizedLineTable kText238 = LINES(kLines238, 6);
constexpr const char* kLines239[] = {"Second story 239: line 1 of 7.", "Second story 239: line 2 of 7.", "Second story 239: line 3 of 7.", "Second story 239: line 4 of 7.", "Second story 239: line 5 of 7.", "Second story 239: line 6 of 7.", "Second story 239: line 7 of 7."};
constexpr LocalizedLineTable kText239 = LINES(kLines239, 7);
constexpr const char* kLines240[] = {"Second story 240: line 1 of 2.", "Second story 240: line 2 of 2."};
constexpr LocalizedLineTable kText240 = LINES(kLines240, 2);
constexpr const char* kLines241[] = {"Second story 241: line 1 of 3.", "Second story 241: line 2 of 3.", "Second story 241: line 3 of 3."};
constexpr LocalizedLineTable kText241 = LINES(kLines241, 3);
constexpr const char* kLines242[] = {"Second story 242: line 1 of 4.", "Second story 242: line 2 of 4.", "Second story 242: line 3 of 4.", "Second story 242: line 4 of 4."};
constexpr LocalizedLineTable kText242 = LINES(kLines242, 4);
constexpr const char* kLines243[] = {"Second story 243: line 1 of 5.", "Second story 243: line 2 of 5.", "Second story 243: line 3 of 5.", "Second story 243: line 4 of 5.", "Second story 243: line 5 of 5."};
constexpr LocalizedLineTable kText243 = LINES(kLines243, 5);
constexpr const char* kLines244[] = {"Second story 244: line 1 of 6.", "Second story 244: line 2 of 6.", "Second story 244: line 3 of 6.", "Second story 244: line 4 of 6.", "Second story 244: line 5 of 6.", "Second story 244: line 6 of 6."};
constexpr LocalizedLineTable kText244 = LINES(kLines244, 6);
// Record 245 gets 245 % 6 + 2 = 7 lines. It is the only body of entry 10.
constexpr const char* kLines245[] = {"Premium cards: line 1 of 7.", "Premium cards: line 2 of 7.", "Premium cards: line 3 of 7.", "Premium cards: line 4 of 7.", "Premium cards: line 5 of 7.", "Premium cards: line 6 of 7.", "Premium cards: line 7 of 7."};
constexpr LocalizedLineTable kText245 = LINES(kLines245, 7);
// The rest of the enemy cards, 246 to 249. They follow the premium record in number order; their
// place among the other enemy cards is set in the lists of entry 8.
constexpr const char* kLines246[] = {"Enemy card 246: line 1 of 2.", "Enemy card 246: line 2 of 2."};
constexpr LocalizedLineTable kText246 = LINES(kLines246, 2);
constexpr const char* kLines247[] = {"Enemy card 247: line 1 of 3.", "Enemy card 247: line 2 of 3.", "Enemy card 247: line 3 of 3."};
constexpr LocalizedLineTable kText247 = LINES(kLines247, 3);
constexpr const char* kLines248[] = {"Enemy card 248: line 1 of 4.", "Enemy card 248: line 2 of 4.", "Enemy card 248: line 3 of 4.", "Enemy card 248: line 4 of 4."};
constexpr LocalizedLineTable kText248 = LINES(kLines248, 4);
constexpr const char* kLines249[] = {"Enemy card 249: line 1 of 5.", "Enemy card 249: line 2 of 5.", "Enemy card 249: line 3 of 5.", "Enemy card 249: line 4 of 5.", "Enemy card 249: line 5 of 5."};
// The last line table. A new record would need a name, a line array and a table like these inside
// the namespace, and then one place each in a name list, a flag list and a detail table, at the
// same position in all three, along with a higher item count in that entry's row.
constexpr LocalizedLineTable kText249 = LINES(kLines249, 5);
}  // namespace

// Children are indices into sPipwickEntries: item 0 opens entry 1, item 1 entry 2 and item 2 entry
// 3. The position matches that of the label in the names list below. Moving a row of
// sPipwickEntries means changing the numbers here and the parent numbers of the rows as well.
const u16 gPipwickEntry00Children[3] = {1, 2, 3};
// The labels of the root menu, in the order of its children. The array holds pointers to constants
// in the unnamed namespace, which live as long as the program, so nothing has to be freed or
// copied. The rows for entries 0 and 14 both use this array, so the two roots must keep the same
// number of items in the same order.
const LocalizedText* const gPipwickEntry00Names[3] = {&kMenu00Item0, &kMenu00Item1, &kMenu00Item2};
// The story list, where item number and flag number are the same, 0 to 16. This is the only list
// in which that holds throughout, so a mix-up of position and flag would not show here but would
// in the other lists.
const u16 gPipwickEntry01Flags[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// Item i names the record whose number is flag i in the list above. Three arrays have to agree
// like this for a list: the flags, the names and the detail table. Nothing checks it at compile
// time beyond the array sizes.
const LocalizedText* const gPipwickEntry01Names[17] = {&kRecord000, &kRecord001, &kRecord002, &kRecord003, &kRecord004, &kRecord005, &kRecord006, &kRecord007, &kRecord008, &kRecord009, &kRecord010, &kRecord011, &kRecord012, &kRecord013, &kRecord014, &kRecord015, &kRecord016};
// Entry numbers of the seven card lists, 4 to 10, so the child is the item number plus 4: item 4,
// ENEMY CARDS, opens entry 8. All seven rows name entry 2 as their parent.
const u16 gPipwickEntry02Children[7] = {4, 5, 6, 7, 8, 9, 10};
// Label i belongs to child i. A further card list would need a label here, a child number above, a
// new row in sPipwickEntries and the count of 7 raised in the row of entry 2.
const LocalizedText* const gPipwickEntry02Names[7] = {&kMenu02Item0, &kMenu02Item1, &kMenu02Item2, &kMenu02Item3, &kMenu02Item4, &kMenu02Item5, &kMenu02Item6};
// The menu of the characters branch: the two lists of people are entries 11 and 12 and the foes
// are entry 13. Each of these rows has 3 as its parent, which leads back here.
const u16 gPipwickEntry03Children[3] = {11, 12, 13};
// Shared by entries 3 and 17. Their children differ, but both have three in the same sense:
// friends, people met, foes. A fourth label would need a fourth child in both menus and a count of
// 4 in both rows.
const LocalizedText* const gPipwickEntry03Names[3] = {&kMenu03Item0, &kMenu03Item1, &kMenu03Item2};
// Number order breaks at the end: items 14 and 15 are flags 134 and 135, and flag 133 is last as
// item 16. So item + 119 gives the flag for items 0 to 13 only.
const u16 gPipwickEntry04Flags[17] = {119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 134, 135, 133};
// The names repeat the departure at the end, with kRecord133 after kRecord135. Sorting this list
// by suffix without doing the same to the flags and details would put three cards under the wrong
// names.
const LocalizedText* const gPipwickEntry04Names[17] = {&kRecord119, &kRecord120, &kRecord121, &kRecord122, &kRecord123, &kRecord124, &kRecord125, &kRecord126, &kRecord127, &kRecord128, &kRecord129, &kRecord130, &kRecord131, &kRecord132, &kRecord134, &kRecord135, &kRecord133};
// The first eight flags run from 136 to 143; after them come 146, 145, 148, 144, 147 and 149. Item
// 10 is therefore flag 148 and not 146. The 14 numbers are those from 136 to 149, each once.
const u16 gPipwickEntry05Flags[14] = {136, 137, 138, 139, 140, 141, 142, 143, 146, 145, 148, 144, 147, 149};
// Fourteen pointers in the order of the flags above: item 8 is kRecord146 and item 11 kRecord144.
// The explicit size makes a surplus pointer a compile error, but a pointer left out would only
// leave the last slot null.
const LocalizedText* const gPipwickEntry05Names[14] = {&kRecord136, &kRecord137, &kRecord138, &kRecord139, &kRecord140, &kRecord141, &kRecord142, &kRecord143, &kRecord146, &kRecord145, &kRecord148, &kRecord144, &kRecord147, &kRecord149};
// An unbroken run, so the flag is the item number plus 150. The values are stored as u16, which
// leaves ample room above 249, the highest flag in the file.
const u16 gPipwickEntry06Flags[7] = {150, 151, 152, 153, 154, 155, 156};
// Seven names for seven flags. With this few items the list can be compared by eye: kRecord150 to
// kRecord156 in number order.
const LocalizedText* const gPipwickEntry06Names[7] = {&kRecord150, &kRecord151, &kRecord152, &kRecord153, &kRecord154, &kRecord155, &kRecord156};
// Items 3 and 4 are exchanged against number order, flag 161 first and then 160. The exchange is
// repeated in the names and in the details.
const u16 gPipwickEntry07Flags[7] = {157, 158, 159, 161, 160, 162, 163};
// kRecord161 precedes kRecord160 to stay in step with the flags. Putting only this list in number
// order would give card 160 the flag and body of card 161, and the other way round.
const LocalizedText* const gPipwickEntry07Names[7] = {&kRecord157, &kRecord158, &kRecord159, &kRecord161, &kRecord160, &kRecord162, &kRecord163};
// The longest list, 49 items. It does not follow the record numbers: it opens with 164, 172, 188
// and then 165. The late numbers 246 to 249 are worked in at items 35, 42, 47 and 48. There is no
// formula from item to flag, so code that starts from a flag has to search this list.
const u16 gPipwickEntry08Flags[49] = {164, 172, 188, 165, 166, 167, 168, 173, 174, 175, 176, 189, 177, 178, 169, 179, 190, 180, 181, 182, 183, 184, 191, 185, 186, 187, 170, 171, 194, 192, 193, 195, 201, 197, 204, 246, 196, 198, 200, 199, 202, 203, 247, 206, 205, 207, 208, 248, 249};
// The same 49 records as pointers. To check an edit, compare the two lists at the places where the
// order jumps: item 1 is 172, item 14 is 169, item 26 is 170, item 35 is 246 and item 44 is 205 in
// both.
const LocalizedText* const gPipwickEntry08Names[49] = {&kRecord164, &kRecord172, &kRecord188, &kRecord165, &kRecord166, &kRecord167, &kRecord168, &kRecord173, &kRecord174, &kRecord175, &kRecord176, &kRecord189, &kRecord177, &kRecord178, &kRecord169, &kRecord179, &kRecord190, &kRecord180, &kRecord181, &kRecord182, &kRecord183, &kRecord184, &kRecord191, &kRecord185, &kRecord186, &kRecord187, &kRecord170, &kRecord171, &kRecord194, &kRecord192, &kRecord193, &kRecord195, &kRecord201, &kRecord197, &kRecord204, &kRecord246, &kRecord196, &kRecord198, &kRecord200, &kRecord199, &kRecord202, &kRecord203, &kRecord247, &kRecord206, &kRecord205, &kRecord207, &kRecord208, &kRecord248, &kRecord249};
// Map cards, with 210 before 209, so the first item is Map card 1 and the second Map card 0. From
// a card number, add 209 and search: Map card 2 is flag 211, found at item 17. The last four
// items, 231 to 234, are in number order again.
const u16 gPipwickEntry09Flags[26] = {210, 209, 215, 216, 213, 212, 228, 229, 230, 221, 220, 222, 223, 227, 225, 226, 217, 211, 218, 214, 224, 219, 231, 232, 233, 234};
// The 26 map card names in list order. The number at the end of a name's text is the map card's
// own number and matches neither the item position nor the flag.
const LocalizedText* const gPipwickEntry09Names[26] = {&kRecord210, &kRecord209, &kRecord215, &kRecord216, &kRecord213, &kRecord212, &kRecord228, &kRecord229, &kRecord230, &kRecord221, &kRecord220, &kRecord222, &kRecord223, &kRecord227, &kRecord225, &kRecord226, &kRecord217, &kRecord211, &kRecord218, &kRecord214, &kRecord224, &kRecord219, &kRecord231, &kRecord232, &kRecord233, &kRecord234};
// A list of one. It is still an array, since a row in sPipwickEntries takes a pointer to flags and
// an item count, 1 in this case.
const u16 gPipwickEntry10Flags[1] = {245};
// The single name that goes with flag 245. The menu label that leads here, PREMIUM CARDS, is a
// text of its own, kMenu02Item6, so changing one leaves the other as it is.
const LocalizedText* const gPipwickEntry10Names[1] = {&kRecord245};
// Flags 17 to 41 without a gap, flag = item + 17. The numbers are decimal here and so written
// without the leading zero of the constants: 017 in code would be an octal number with the value
// 15.
const u16 gPipwickEntry11Flags[25] = {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};
// The 25 names for flags 17 to 41. Entry 18 points to some of the same constants but arranges them
// differently, so an item position from one list means nothing in the other.
const LocalizedText* const gPipwickEntry11Names[25] = {&kRecord017, &kRecord018, &kRecord019, &kRecord020, &kRecord021, &kRecord022, &kRecord023, &kRecord024, &kRecord025, &kRecord026, &kRecord027, &kRecord028, &kRecord029, &kRecord030, &kRecord031, &kRecord032, &kRecord033, &kRecord034, &kRecord035, &kRecord036, &kRecord037, &kRecord038, &kRecord039, &kRecord040, &kRecord041};
// Flags 42 to 83 without 53 and 68. The distance between item and flag grows at each gap: items 0
// to 10 are item + 42, items 11 to 24 item + 43, and items 25 to 39 item + 44. Item 11 is thus
// flag 54 and item 39 flag 83.
const u16 gPipwickEntry12Flags[40] = {42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83};
// Forty names with the same two gaps, kRecord054 right after kRecord052 and kRecord069 right after
// kRecord067. A pointer for a left-out number cannot slip in, since no such constant exists.
const LocalizedText* const gPipwickEntry12Names[40] = {&kRecord042, &kRecord043, &kRecord044, &kRecord045, &kRecord046, &kRecord047, &kRecord048, &kRecord049, &kRecord050, &kRecord051, &kRecord052, &kRecord054, &kRecord055, &kRecord056, &kRecord057, &kRecord058, &kRecord059, &kRecord060, &kRecord061, &kRecord062, &kRecord063, &kRecord064, &kRecord065, &kRecord066, &kRecord067, &kRecord069, &kRecord070, &kRecord071, &kRecord072, &kRecord073, &kRecord074, &kRecord075, &kRecord076, &kRecord077, &kRecord078, &kRecord079, &kRecord080, &kRecord081, &kRecord082, &kRecord083};
// The foes, flag = item + 84 throughout: item 34 is flag 118. This is the full set; the list of
// entry 20 is a part of it.
const u16 gPipwickEntry13Flags[35] = {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118};
// The 35 foe names in flag order. The pointers at items 26 and 27, records 110 and 111, have no
// use in the other foe list.
const LocalizedText* const gPipwickEntry13Names[35] = {&kRecord084, &kRecord085, &kRecord086, &kRecord087, &kRecord088, &kRecord089, &kRecord090, &kRecord091, &kRecord092, &kRecord093, &kRecord094, &kRecord095, &kRecord096, &kRecord097, &kRecord098, &kRecord099, &kRecord100, &kRecord101, &kRecord102, &kRecord103, &kRecord104, &kRecord105, &kRecord106, &kRecord107, &kRecord108, &kRecord109, &kRecord110, &kRecord111, &kRecord112, &kRecord113, &kRecord114, &kRecord115, &kRecord116, &kRecord117, &kRecord118};
// The second root. Its items carry the labels of entry 0 but open entries 15, 16 and 17, which
// name 14 as their parent. The two trees share no entry, only names and records, so moving down
// from here does not lead into the first tree.
const u16 gPipwickEntry14Children[3] = {15, 16, 17};
// Six story pages: the first four chapters, shared with entry 1, and then records 235 and 236.
// Flags 0 to 3 appear in both story lists, so whatever state is kept under them is the same state
// for both.
const u16 gPipwickEntry15Flags[6] = {0, 1, 2, 3, 235, 236};
// The position equals the flag for the first four items only; items 4 and 5 are records 235 and
// 236. An entry 1 position from 4 on therefore points to a different page here.
const LocalizedText* const gPipwickEntry15Names[6] = {&kRecord000, &kRecord001, &kRecord002, &kRecord003, &kRecord235, &kRecord236};
// Records 243 and 244 come first, followed by 20 enemy cards taken from entry 8. Those keep the
// relative order they have there: 164, 188, 173, 189 and so on up to 248, with the others skipped.
// Attack, magic, item, friend, map and premium cards are not in this list.
const u16 gPipwickEntry16Flags[22] = {243, 244, 164, 188, 173, 189, 178, 169, 180, 182, 191, 195, 201, 197, 204, 196, 198, 200, 199, 202, 203, 248};
// The names for the 22 flags above. Items 2 to 21 point to the constants entry 8 uses too, for
// example kRecord188, which is item 3 here and item 2 there.
const LocalizedText* const gPipwickEntry16Names[22] = {&kRecord243, &kRecord244, &kRecord164, &kRecord188, &kRecord173, &kRecord189, &kRecord178, &kRecord169, &kRecord180, &kRecord182, &kRecord191, &kRecord195, &kRecord201, &kRecord197, &kRecord204, &kRecord196, &kRecord198, &kRecord200, &kRecord199, &kRecord202, &kRecord203, &kRecord248};
// Entry numbers for FRIENDS, PEOPLE MET and FOES in the second tree. As a path: entry 14, item 2
// leads to entry 17; its item 1 leads to entry 19; item 0 of that list is flag 75. On the way back
// the parents are 17, then 14, then -1.
const u16 gPipwickEntry17Children[3] = {18, 19, 20};
// A mixed list: flags 237 to 242 stand among eight flags from the 17 to 41 range, and neither
// group is kept together. The order starts 21, 237, 17 and ends 39, 242, so it can only be looked
// up and not worked out.
const u16 gPipwickEntry18Flags[14] = {21, 237, 17, 22, 36, 238, 239, 40, 240, 241, 38, 41, 39, 242};
// Fourteen names in the order of the flags. Note that the constants keep three digits, so flag 17
// at item 2 goes with kRecord017 and flag 40 at item 7 with kRecord040.
const LocalizedText* const gPipwickEntry18Names[14] = {&kRecord021, &kRecord237, &kRecord017, &kRecord022, &kRecord036, &kRecord238, &kRecord239, &kRecord040, &kRecord240, &kRecord241, &kRecord038, &kRecord041, &kRecord039, &kRecord242};
// Six flags, all of them also in entry 12, but in an order of their own: 75, 57, 67, 50, 61, 72.
// Entry 12 has them in rising order, so its positions do not carry over.
const u16 gPipwickEntry19Flags[6] = {75, 57, 67, 50, 61, 72};
// Each pointer goes with the flag at the same position: item 3 is flag 50 and kRecord050.
const LocalizedText* const gPipwickEntry19Names[6] = {&kRecord075, &kRecord057, &kRecord067, &kRecord050, &kRecord061, &kRecord072};
// The foes without 110 and 111, hence 33 instead of 35. Items 0 to 25 are item + 84, as in entry
// 13; items 26 to 32 are item + 86, so item 26 is flag 112, which is item 28 in entry 13.
const u16 gPipwickEntry20Flags[33] = {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 112, 113, 114, 115, 116, 117, 118};
// The names leave out the same two foes as the flags. The list is written out in full since a
// pointer to gPipwickEntry13Names could serve only the first 26 items before the names ran two
// behind the flags.
const LocalizedText* const gPipwickEntry20Names[33] = {&kRecord084, &kRecord085, &kRecord086, &kRecord087, &kRecord088, &kRecord089, &kRecord090, &kRecord091, &kRecord092, &kRecord093, &kRecord094, &kRecord095, &kRecord096, &kRecord097, &kRecord098, &kRecord099, &kRecord100, &kRecord101, &kRecord102, &kRecord103, &kRecord104, &kRecord105, &kRecord106, &kRecord107, &kRecord108, &kRecord109, &kRecord112, &kRecord113, &kRecord114, &kRecord115, &kRecord116, &kRecord117, &kRecord118};
// A pointer to the first root label, for code that needs the labels without going through an
// entry. The array's length is lost on the way: the item count of 3 has to come from the entry
// rows or be known to the user. Since entries 0 and 14 use the same labels, this one pointer does
// for both roots.
const LocalizedText* const* const gPipwickRootNames = gPipwickEntry00Names;

// Address of the background map for entry n. The maps lie one after the other, 2048 bytes apart,
// which is 32 x 32 two-byte entries: ENTRY_MAP(2) is the base + 4096 and ENTRY_MAP(20) the base +
// 40960. The u on 2048 keeps the product unsigned, and the brackets around n allow an expression
// as the argument.
#define ENTRY_MAP(n) (AssetAddr(ASSET_PIPWICK_ENTRY_MAPS) + 2048u * (n))

// The values of a row are the map, the names, the item count, the parent entry, the children, the
// flags and the detail table number. A menu has children, null flags and 0 as its table number; a
// list has null children, flags and a number from 1 to 16. Roots have -1 as parent. Row position
// is the entry number that children and parents refer to. The count has to equal the length of the
// names and of the children or flags, as those are passed as bare pointers.
const PipwickEntry sPipwickEntries[PIPWICK_ENTRY_COUNT] = {
    {ENTRY_MAP(0), gPipwickEntry00Names, 3, -1, gPipwickEntry00Children, nullptr, 0},
    {ENTRY_MAP(1), gPipwickEntry01Names, 17, 0, nullptr, gPipwickEntry01Flags, 1},
    {ENTRY_MAP(2), gPipwickEntry02Names, 7, 0, gPipwickEntry02Children, nullptr, 0},
    {ENTRY_MAP(3), gPipwickEntry03Names, 3, 0, gPipwickEntry03Children, nullptr, 0},
    {ENTRY_MAP(4), gPipwickEntry04Names, 17, 2, nullptr, gPipwickEntry04Flags, 2},
    {ENTRY_MAP(5), gPipwickEntry05Names, 14, 2, nullptr, gPipwickEntry05Flags, 3},
    {ENTRY_MAP(6), gPipwickEntry06Names, 7, 2, nullptr, gPipwickEntry06Flags, 4},
    {ENTRY_MAP(7), gPipwickEntry07Names, 7, 2, nullptr, gPipwickEntry07Flags, 5},
    {ENTRY_MAP(8), gPipwickEntry08Names, 49, 2, nullptr, gPipwickEntry08Flags, 6},
    {ENTRY_MAP(9), gPipwickEntry09Names, 26, 2, nullptr, gPipwickEntry09Flags, 7},
    {ENTRY_MAP(10), gPipwickEntry10Names, 1, 2, nullptr, gPipwickEntry10Flags, 8},
    {ENTRY_MAP(11), gPipwickEntry11Names, 25, 3, nullptr, gPipwickEntry11Flags, 9},
    {ENTRY_MAP(12), gPipwickEntry12Names, 40, 3, nullptr, gPipwickEntry12Flags, 10},
    {ENTRY_MAP(13), gPipwickEntry13Names, 35, 3, nullptr, gPipwickEntry13Flags, 11},
    {ENTRY_MAP(14), gPipwickEntry00Names, 3, -1, gPipwickEntry14Children, nullptr, 0},
    {ENTRY_MAP(15), gPipwickEntry15Names, 6, 14, nullptr, gPipwickEntry15Flags, 12},
    {ENTRY_MAP(16), gPipwickEntry16Names, 22, 14, nullptr, gPipwickEntry16Flags, 13},
    {ENTRY_MAP(17), gPipwickEntry03Names, 3, 14, gPipwickEntry17Children, nullptr, 0},
    {ENTRY_MAP(18), gPipwickEntry18Names, 14, 17, nullptr, gPipwickEntry18Flags, 14},
    {ENTRY_MAP(19), gPipwickEntry19Names, 6, 17, nullptr, gPipwickEntry19Flags, 15},
    {ENTRY_MAP(20), gPipwickEntry20Names, 33, 17, nullptr, gPipwickEntry20Flags, 16},
};

// Expands to three values in a row, frame, palette and tiles, for the picture part of a detail.
// The macro stands for part of a brace list, so its commas separate fields; dropping or adding a
// value would shift whatever follows it in the record.
#define PICTURE AssetAddr(ASSET_PIPWICK_PICTURE_FRAME), AssetAddr(ASSET_PIPWICK_PICTURE_PALETTE), AssetAddr(ASSET_PIPWICK_PICTURE_TILES)
// The same three parts, frame, palette and tiles, for the layer that goes with the picture.
// NO_LAYER has to supply the same number of values, or the backdrop fields behind it would be
// filled from the wrong positions.
#define LAYER AssetAddr(ASSET_PIPWICK_LAYER_FRAME), AssetAddr(ASSET_PIPWICK_LAYER_PALETTE), AssetAddr(ASSET_PIPWICK_LAYER_TILES)
// Three zeros in place of frame, palette and tiles. The story records use it, so for them a zero
// has to be understood as no layer and not as an address.
#define NO_LAYER 0, 0, 0
// Five values: map, palette and tiles, then two plain numbers. Unlike the picture and the layer,
// the backdrop starts with a map and not a frame. Only STORY_RECORD uses it.
#define BACKDROP AssetAddr(ASSET_PIPWICK_BACKDROP_MAP), AssetAddr(ASSET_PIPWICK_BACKDROP_PALETTE), AssetAddr(ASSET_PIPWICK_BACKDROP_TILES), 64, 1024
// Five values again, to keep the record's fields in line. The addresses and the last number are 0,
// but the fourth value is 32 and not 0, so a test for a missing backdrop has to look at an address
// and not at that field.
#define NO_BACKDROP 0, 0, 0, 32, 0
// Story pages carry a backdrop; cards a face layer; characters a portrait frame.
#define STORY_RECORD(f) {&kRecord##f, &kText##f, PICTURE, NO_LAYER, BACKDROP, 0, 0}
// Used for the card lists, entries 4 to 10 and 16. It differs from STORY_RECORD in two places:
// LAYER stands where a story page has NO_LAYER, and NO_BACKDROP where it has BACKDROP. The
// argument f is only pasted onto the two names, never read as a number, so three digits must be
// written as in the constants; CARD_RECORD(99) would look for kRecord99, which does not exist.
#define CARD_RECORD(f) {&kRecord##f, &kText##f, PICTURE, LAYER, NO_BACKDROP, 0, 0}
// Expands to the same values as CARD_RECORD; the separate name keeps people and foes apart from
// cards in the tables, so a change to one kind can be made here without touching the other. The
// leading zero in an argument such as 017 does no harm, as the digits are pasted before they could
// be read as an octal number.
#define CHARACTER_RECORD(f) {&kRecord##f, &kText##f, PICTURE, LAYER, NO_BACKDROP, 0, 0}

// Detail table number 1, for entry 1. Item i here is the page behind name i and flag i of that
// entry. An argument such as 008 is not a valid octal number, but the macro only joins it to
// kRecord and kText, so it never reaches the compiler as one.
const PipwickDetail sPipwickEntry01Details[17] = {
    STORY_RECORD(000), STORY_RECORD(001), STORY_RECORD(002), STORY_RECORD(003),
    STORY_RECORD(004), STORY_RECORD(005), STORY_RECORD(006), STORY_RECORD(007),
    STORY_RECORD(008), STORY_RECORD(009), STORY_RECORD(010), STORY_RECORD(011),
    STORY_RECORD(012), STORY_RECORD(013), STORY_RECORD(014), STORY_RECORD(015),
    STORY_RECORD(016),
};
// Table number 2, for entry 4. CARD_RECORD(133) stands at the end, as in the flag and name lists;
// this third copy of the order has to be changed together with the other two.
const PipwickDetail sPipwickEntry04Details[17] = {
    CARD_RECORD(119), CARD_RECORD(120), CARD_RECORD(121), CARD_RECORD(122),
    CARD_RECORD(123), CARD_RECORD(124), CARD_RECORD(125), CARD_RECORD(126),
    CARD_RECORD(127), CARD_RECORD(128), CARD_RECORD(129), CARD_RECORD(130),
    CARD_RECORD(131), CARD_RECORD(132), CARD_RECORD(134), CARD_RECORD(135),
    CARD_RECORD(133),
};
// Table number 3, for entry 5. The third row of four shows the changed order best: 146, 145, 148,
// 144 are items 8 to 11, the same as in the flags.
const PipwickDetail sPipwickEntry05Details[14] = {
    CARD_RECORD(136), CARD_RECORD(137), CARD_RECORD(138), CARD_RECORD(139),
    CARD_RECORD(140), CARD_RECORD(141), CARD_RECORD(142), CARD_RECORD(143),
    CARD_RECORD(146), CARD_RECORD(145), CARD_RECORD(148), CARD_RECORD(144),
    CARD_RECORD(147), CARD_RECORD(149),
};
// Table number 4, for entry 6, in number order from 150 to 156. Table numbers follow the order of
// the list entries and leave out the menus, which is why entry 6 has number 4.
const PipwickDetail sPipwickEntry06Details[7] = {
    CARD_RECORD(150), CARD_RECORD(151), CARD_RECORD(152), CARD_RECORD(153),
    CARD_RECORD(154), CARD_RECORD(155), CARD_RECORD(156),
};
// Table number 5, for entry 7, with 161 at item 3 and 160 at item 4. Swapping them back here alone
// would show the names of the list over the wrong bodies.
const PipwickDetail sPipwickEntry07Details[7] = {
    CARD_RECORD(157), CARD_RECORD(158), CARD_RECORD(159), CARD_RECORD(161),
    CARD_RECORD(160), CARD_RECORD(162), CARD_RECORD(163),
};
// Table number 6, for entry 8. The records stand four to a row, so an item is found at row item /
// 4 and column item % 4: item 35 is row 8, column 3, counted from 0, which is CARD_RECORD(246) and
// agrees with flag 246 at item 35.
const PipwickDetail sPipwickEntry08Details[49] = {
    CARD_RECORD(164), CARD_RECORD(172), CARD_RECORD(188), CARD_RECORD(165),
    CARD_RECORD(166), CARD_RECORD(167), CARD_RECORD(168), CARD_RECORD(173),
    CARD_RECORD(174), CARD_RECORD(175), CARD_RECORD(176), CARD_RECORD(189),
    CARD_RECORD(177), CARD_RECORD(178), CARD_RECORD(169), CARD_RECORD(179),
    CARD_RECORD(190), CARD_RECORD(180), CARD_RECORD(181), CARD_RECORD(182),
    CARD_RECORD(183), CARD_RECORD(184), CARD_RECORD(191), CARD_RECORD(185),
    CARD_RECORD(186), CARD_RECORD(187), CARD_RECORD(170), CARD_RECORD(171),
    CARD_RECORD(194), CARD_RECORD(192), CARD_RECORD(193), CARD_RECORD(195),
    CARD_RECORD(201), CARD_RECORD(197), CARD_RECORD(204), CARD_RECORD(246),
    CARD_RECORD(196), CARD_RECORD(198), CARD_RECORD(200), CARD_RECORD(199),
    CARD_RECORD(202), CARD_RECORD(203), CARD_RECORD(247), CARD_RECORD(206),
    CARD_RECORD(205), CARD_RECORD(207), CARD_RECORD(208), CARD_RECORD(248),
    CARD_RECORD(249),
};
// Table number 7, for entry 9. The arguments are record numbers, not map card numbers:
// CARD_RECORD(210) in the first place is Map card 1 and CARD_RECORD(209) in the second Map card 0.
const PipwickDetail sPipwickEntry09Details[26] = {
    CARD_RECORD(210), CARD_RECORD(209), CARD_RECORD(215), CARD_RECORD(216),
    CARD_RECORD(213), CARD_RECORD(212), CARD_RECORD(228), CARD_RECORD(229),
    CARD_RECORD(230), CARD_RECORD(221), CARD_RECORD(220), CARD_RECORD(222),
    CARD_RECORD(223), CARD_RECORD(227), CARD_RECORD(225), CARD_RECORD(226),
    CARD_RECORD(217), CARD_RECORD(211), CARD_RECORD(218), CARD_RECORD(214),
    CARD_RECORD(224), CARD_RECORD(219), CARD_RECORD(231), CARD_RECORD(232),
    CARD_RECORD(233), CARD_RECORD(234),
};
// Table number 8, for entry 10, with a single record. An item position above 0 would read outside
// the array.
const PipwickDetail sPipwickEntry10Details[1] = {
    CARD_RECORD(245),
};
// Table number 9, for entry 11, and the first one built with CHARACTER_RECORD. Record = item + 17,
// in step with the flags.
const PipwickDetail sPipwickEntry11Details[25] = {
    CHARACTER_RECORD(017), CHARACTER_RECORD(018), CHARACTER_RECORD(019), CHARACTER_RECORD(020),
    CHARACTER_RECORD(021), CHARACTER_RECORD(022), CHARACTER_RECORD(023), CHARACTER_RECORD(024),
    CHARACTER_RECORD(025), CHARACTER_RECORD(026), CHARACTER_RECORD(027), CHARACTER_RECORD(028),
    CHARACTER_RECORD(029), CHARACTER_RECORD(030), CHARACTER_RECORD(031), CHARACTER_RECORD(032),
    CHARACTER_RECORD(033), CHARACTER_RECORD(034), CHARACTER_RECORD(035), CHARACTER_RECORD(036),
    CHARACTER_RECORD(037), CHARACTER_RECORD(038), CHARACTER_RECORD(039), CHARACTER_RECORD(040),
    CHARACTER_RECORD(041),
};
// Table number 10, for entry 12. The gaps show at items 11 and 25, where 054 follows 052 and 069
// follows 067. A record put in for one of the gaps would move the later ones on by one against the
// flags and names unless those lists grew too.
const PipwickDetail sPipwickEntry12Details[40] = {
    CHARACTER_RECORD(042), CHARACTER_RECORD(043), CHARACTER_RECORD(044), CHARACTER_RECORD(045),
    CHARACTER_RECORD(046), CHARACTER_RECORD(047), CHARACTER_RECORD(048), CHARACTER_RECORD(049),
    CHARACTER_RECORD(050), CHARACTER_RECORD(051), CHARACTER_RECORD(052), CHARACTER_RECORD(054),
    CHARACTER_RECORD(055), CHARACTER_RECORD(056), CHARACTER_RECORD(057), CHARACTER_RECORD(058),
    CHARACTER_RECORD(059), CHARACTER_RECORD(060), CHARACTER_RECORD(061), CHARACTER_RECORD(062),
    CHARACTER_RECORD(063), CHARACTER_RECORD(064), CHARACTER_RECORD(065), CHARACTER_RECORD(066),
    CHARACTER_RECORD(067), CHARACTER_RECORD(069), CHARACTER_RECORD(070), CHARACTER_RECORD(071),
    CHARACTER_RECORD(072), CHARACTER_RECORD(073), CHARACTER_RECORD(074), CHARACTER_RECORD(075),
    CHARACTER_RECORD(076), CHARACTER_RECORD(077), CHARACTER_RECORD(078), CHARACTER_RECORD(079),
    CHARACTER_RECORD(080), CHARACTER_RECORD(081), CHARACTER_RECORD(082), CHARACTER_RECORD(083),
};
// Table number 11, for entry 13, the last list of the first tree. Foes use CHARACTER_RECORD as
// well, so they have a layer and no backdrop.
const PipwickDetail sPipwickEntry13Details[35] = {
    CHARACTER_RECORD(084), CHARACTER_RECORD(085), CHARACTER_RECORD(086), CHARACTER_RECORD(087),
    CHARACTER_RECORD(088), CHARACTER_RECORD(089), CHARACTER_RECORD(090), CHARACTER_RECORD(091),
    CHARACTER_RECORD(092), CHARACTER_RECORD(093), CHARACTER_RECORD(094), CHARACTER_RECORD(095),
    CHARACTER_RECORD(096), CHARACTER_RECORD(097), CHARACTER_RECORD(098), CHARACTER_RECORD(099),
    CHARACTER_RECORD(100), CHARACTER_RECORD(101), CHARACTER_RECORD(102), CHARACTER_RECORD(103),
    CHARACTER_RECORD(104), CHARACTER_RECORD(105), CHARACTER_RECORD(106), CHARACTER_RECORD(107),
    CHARACTER_RECORD(108), CHARACTER_RECORD(109), CHARACTER_RECORD(110), CHARACTER_RECORD(111),
    CHARACTER_RECORD(112), CHARACTER_RECORD(113), CHARACTER_RECORD(114), CHARACTER_RECORD(115),
    CHARACTER_RECORD(116), CHARACTER_RECORD(117), CHARACTER_RECORD(118),
};
// Table number 12, for entry 15. The first four records are the same as in sPipwickEntry01Details,
// name, body and pictures; they are built a second time because a table has to hold its records
// side by side, but the texts behind the pointers are shared.
const PipwickDetail sPipwickEntry15Details[6] = {
    STORY_RECORD(000), STORY_RECORD(001), STORY_RECORD(002), STORY_RECORD(003),
    STORY_RECORD(235), STORY_RECORD(236),
};
// Table number 13, for entry 16. The macro has to suit the list and not the name: records 243 and
// 244 read Second story like 235 and 236, yet they use CARD_RECORD here while those two use
// STORY_RECORD, and so they get a layer in place of a backdrop.
const PipwickDetail sPipwickEntry16Details[22] = {
    CARD_RECORD(243), CARD_RECORD(244), CARD_RECORD(164), CARD_RECORD(188),
    CARD_RECORD(173), CARD_RECORD(189), CARD_RECORD(178), CARD_RECORD(169),
    CARD_RECORD(180), CARD_RECORD(182), CARD_RECORD(191), CARD_RECORD(195),
    CARD_RECORD(201), CARD_RECORD(197), CARD_RECORD(204), CARD_RECORD(196),
    CARD_RECORD(198), CARD_RECORD(200), CARD_RECORD(199), CARD_RECORD(202),
    CARD_RECORD(203), CARD_RECORD(248),
};
// Table number 14, for entry 18. Both the shared people and the records 237 to 242 are built with
// CHARACTER_RECORD, so the two groups are laid out alike. The order is that of the flags: item 1
// is 237 and item 13 is 242.
const PipwickDetail sPipwickEntry18Details[14] = {
    CHARACTER_RECORD(021), CHARACTER_RECORD(237), CHARACTER_RECORD(017), CHARACTER_RECORD(022),
    CHARACTER_RECORD(036), CHARACTER_RECORD(238), CHARACTER_RECORD(239), CHARACTER_RECORD(040),
    CHARACTER_RECORD(240), CHARACTER_RECORD(241), CHARACTER_RECORD(038), CHARACTER_RECORD(041),
    CHARACTER_RECORD(039), CHARACTER_RECORD(242),
};
// Table number 15, for entry 19. Six records in the flags' order, 075 first and 072 last; the
// arguments keep their leading zero to match the constants.
const PipwickDetail sPipwickEntry19Details[6] = {
    CHARACTER_RECORD(075), CHARACTER_RECORD(057), CHARACTER_RECORD(067), CHARACTER_RECORD(050),
    CHARACTER_RECORD(061), CHARACTER_RECORD(072),
};
// Table number 16, for entry 20 and the highest number in use. After 109 at item 25 comes 112 at
// item 26, in step with the flags and names. Using the table of entry 13 for this list would show
// foe 110 in place of foe 112, and each later foe would be two off.
const PipwickDetail sPipwickEntry20Details[33] = {
    CHARACTER_RECORD(084), CHARACTER_RECORD(085), CHARACTER_RECORD(086), CHARACTER_RECORD(087),
    CHARACTER_RECORD(088), CHARACTER_RECORD(089), CHARACTER_RECORD(090), CHARACTER_RECORD(091),
    CHARACTER_RECORD(092), CHARACTER_RECORD(093), CHARACTER_RECORD(094), CHARACTER_RECORD(095),
    CHARACTER_RECORD(096), CHARACTER_RECORD(097), CHARACTER_RECORD(098), CHARACTER_RECORD(099),
    CHARACTER_RECORD(100), CHARACTER_RECORD(101), CHARACTER_RECORD(102), CHARACTER_RECORD(103),
    CHARACTER_RECORD(104), CHARACTER_RECORD(105), CHARACTER_RECORD(106), CHARACTER_RECORD(107),
    CHARACTER_RECORD(108), CHARACTER_RECORD(109), CHARACTER_RECORD(112), CHARACTER_RECORD(113),
    CHARACTER_RECORD(114), CHARACTER_RECORD(115), CHARACTER_RECORD(116), CHARACTER_RECORD(117),
    CHARACTER_RECORD(118),
};
