// The print layer: strings become tilemap rows at their cells after the
// queued copies run; lengths, clipping, the per-frame limit and numbers.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "bg.h"
#include "debug/print_layer.h"
#include "engine_reset.h"
#include "vtrans.h"

namespace {

struct PrintLayerTest : testing::Test {
    void SetUp() override {
        ResetDisplayEngineForTest();
        SetupBg(0, 0, 30, 0);
        InitPrintLayer(0);
        FlushDma3Queue();
    }
    void TearDown() override { FreePrintLayer(); }
    static u16 Cell(int x, int y) { return GetBgScreenBase(0)[32 * y + x]; }
    // The text of queued line i, read back from its tilemap.
    static std::string LineText(u8 i) {
        const PrintLine* line = GetPrintLine(i);
        std::string s;
        for (int c = 0; line && c < line->length; c++) s += char(line->tilemap[c] & 0xFF);
        return s;
    }
};

TEST_F(PrintLayerTest, StringsLandOnTheirCells) {
    struct Case {
        u8 x, y, color;
        std::string text;
        int firstCell, cells;  // cells written from (x, y)
    };
    const Case cases[] = {
        {3, 4, 2, "AB", 3, 2},
        {0, 0, 15, "", 0, 1},                    // an empty string still takes one cell
        {0, 7, 1, std::string(40, 'x'), 0, 32},  // cut at 32 cells
        {29, 9, 3, "HELLO", 29, 3},              // cut at the right edge, no wrap
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        memset(GetBgScreenBase(0), 0xEE, 2048);
        PrintString(c.x, c.y, c.color, c.text.c_str());
        FlushDma3Queue();
        for (int col = 0; col < 32; col++) {
            bool written = col >= c.firstCell && col < c.firstCell + c.cells;
            u16 expected = written ? u16(u8(c.text.c_str()[col - c.x]) | c.color << 12) : 0xEEEE;
            EXPECT_EQ(Cell(col, c.y), expected)
                << "\"" << c.text << "\" at " << int(c.x) << "," << int(c.y) << " column " << col;
        }
        EXPECT_EQ(Cell(0, c.y + 1), 0xEEEE) << "nothing spills onto the next row";
    }
}

TEST_F(PrintLayerTest, BadInputQueuesNothingVisible) {
    memset(GetBgScreenBase(0), 0, 2048);
    PrintString(0, 0, 0, nullptr);  // a null text takes a line of no cells
    EXPECT_EQ(GetPrintLineCount(), 1);
    EXPECT_EQ(GetPrintLine(0)->length, 0);
    PrintString(32, 0, 0, "A");  // outside the map
    PrintString(0, 40, 0, "A");
    EXPECT_EQ(GetPrintLineCount(), 1);
    FlushDma3Queue();
    for (int i = 0; i < 1024; i++) ASSERT_EQ(GetBgScreenBase(0)[i], 0) << i;
}

TEST_F(PrintLayerTest, ThirtyTwoLinesAFrameUntilTheDrawStep) {
    for (int i = 0; i < 33; i++) PrintString(0, u8(i % 32), 0, "Z");
    EXPECT_EQ(GetPrintLineCount(), PRINT_LINE_MAX);
    gTaskDescPrint.draw(nullptr);  // the print task's draw empties the queue
    EXPECT_EQ(GetPrintLineCount(), 0);
    PrintString(0, 0, 0, "Z");
    EXPECT_EQ(GetPrintLineCount(), 1);
    ClearPrintLines();
    EXPECT_EQ(GetPrintLineCount(), 0);
}

TEST_F(PrintLayerTest, NumbersHexAndBits) {
    PrintNumber(0, 0, 0, 0);
    PrintNumber(0, 1, 0, -5);
    PrintNumber(0, 2, 0, 12345678);
    PrintNumber(0, 3, 0, INT_MIN);
    PrintHex32(0, 4, 0, 0xDEADBEEF);
    PrintBinary16(0, 5, 0, 0x8001);
    const char* expected[] = {"0", "-5", "12345678", "-2147483648", "0xDEADBEEF", "1000000000000001"};
    for (u8 i = 0; i < 6; i++) EXPECT_EQ(LineText(i), expected[i]) << "line " << int(i);
}

TEST(PrintLayer, StringLength) {
    EXPECT_EQ(GetStringLength(nullptr), 0);
    EXPECT_EQ(GetStringLength(""), 1);
    EXPECT_EQ(GetStringLength("abc"), 3);
    EXPECT_EQ(GetStringLength(std::string(300, 'a').c_str()), 300 % 256);
}

}  // namespace
