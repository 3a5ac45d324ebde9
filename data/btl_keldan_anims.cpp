/*
 * Sorts the battle actor's cartridge sprite data into three tables, two of which work as a pair.
 * An animation number picks a row of gKeldanAnims, whose set index picks the address triple in
 * gKeldanAnimSets and whose animId picks the animation inside that set. Run and jump sprites stay
 * outside this numbering in gKeldanDirSets, and the blade has a triple of its own.
 */
#include "btl_keldan_anims.h"

// Sets 1-24 of the side view, in the order the animation list numbers them.
const KeldanAnimSet gKeldanAnimSets[KELDAN_ANIM_SET_COUNT] = {
    {0x09F59A10, 0x09F59A44, 0x0890C4E4},  // 1 ll50
    {0x09F59A60, 0x09F59A6C, 0x0890ECE6},  // 2 ll51
    {0x09F59A98, 0x09F59AAC, 0x08910FEA},  // 3 ll55
    {0x09F59AC0, 0x09F59AD4, 0x089120DA},  // 4 ll57
    {0x09F59B90, 0x09F59BA8, 0x0891909E},  // 5 ll56
    {0x09F59AE8, 0x09F59B08, 0x08913298},  // 6 ll58
    {0x09F59C00, 0x09F59C14, 0x0891D300},  // 7 ll59
    {0x09F59C98, 0x09F59CB4, 0x08923F9C},  // 8 ll61
    {0x09F59C28, 0x09F59C48, 0x0891E880},  // 9 ll60
    {0x09F59B1C, 0x09F59B44, 0x08914FA0},  // 10 ll65
    {0x09F59B4C, 0x09F59B60, 0x08916840},  // 11 ll08
    {0x09F59B64, 0x09F59B80, 0x089178FE},  // 12 ll09
    {0x09F59BDC, 0x09F59BF0, 0x0891BF00},  // 13 ll54
    {0x09F59BBC, 0x09F59BD8, 0x0891A3F8},  // 14 ll66
    {0x09F59744, 0x09F59760, 0x088F5A26},  // 15 ll07
    {0x09F59D04, 0x09F59D1C, 0x089285F2},  // 16 ll67
    {0x09F59D2C, 0x09F59D6C, 0x0892979E},  // 17 ll68
    {0x09F59DB0, 0x09F59E08, 0x0892E560},  // 18 ll69
    {0x09F59E18, 0x09F59E50, 0x0893470A},  // 19 ll70
    {0x09F59E64, 0x09F59E9C, 0x08937C72},  // 20 ll71
    {0x09F59EA0, 0x09F59EC0, 0x0893B604},  // 21 ll72
    {0x09F59EC4, 0x09F59EE8, 0x0893D4EC},  // 22 ll73
    {0x09F59EEC, 0x09F59F1C, 0x0893FBAC},  // 23 ll74
    {0x09F59F28, 0x09F59F54, 0x08942D20},  // 24 ll75
};

// Rows are written with the set numbers 1-24 of the table above, and the macro stores them from 0,
// so A(10, 0) becomes {9, 0}. The cast would turn a set of 0 into 255 without a compile error.
#define A(set, anim) {uint8_t((set) - 1), (anim)}
// Position is the animation number, so inserting or dropping a row renumbers all that follow.
const KeldanAnimRef gKeldanAnims[KELDAN_ANIM_COUNT] = {
    A(1, 0),  A(2, 0),  A(3, 4),  A(3, 3),  A(3, 0),  A(3, 1),  A(3, 2),  A(4, 4),  A(4, 3),  A(4, 0),   // 0-9
    A(4, 1),  A(4, 2),  A(5, 4),  A(5, 3),  A(5, 0),  A(5, 1),  A(5, 2),  A(6, 4),  A(6, 3),  A(6, 0),   // 10-19
    A(6, 1),  A(6, 2),  A(7, 4),  A(7, 3),  A(7, 0),  A(7, 1),  A(7, 2),  A(8, 5),  A(8, 4),  A(8, 1),   // 20-29
    A(8, 2),  A(8, 3),  A(9, 4),  A(9, 3),  A(9, 0),  A(9, 1),  A(9, 2),  A(10, 0), A(1, 2),  A(1, 3),   // 30-39
    A(1, 4),  A(1, 6),  A(11, 0), A(12, 0), A(12, 1), A(12, 2), A(12, 3), A(13, 3), A(13, 2), A(13, 0),  // 40-49
    A(13, 1), A(14, 0), A(15, 0), A(16, 0), A(17, 0), A(17, 1), A(17, 2), A(17, 3), A(16, 1), A(16, 3),  // 50-59
    A(18, 0), A(18, 1), A(18, 2), A(18, 3), A(19, 0), A(19, 1), A(19, 2), A(19, 3), A(20, 0), A(21, 0),  // 60-69
    A(22, 0), A(23, 0), A(23, 1), A(23, 2), A(24, 0), A(24, 1), A(24, 2),                                // 70-76
};
#undef A

// Five columns per group: jump, side view is 1 * 5 + 3 = row 8, ll03.
const KeldanAnimSet gKeldanDirSets[KELDAN_DIR_SET_COUNT] = {
    {0x09F5959C, 0x09F595BC, 0x088E8002},  // run: ff02
    {0x09F599B8, 0x09F599D8, 0x0890941A},  // bb02
    {0x09F59668, 0x09F59688, 0x088EE696},  // fl02
    {0x09F596EC, 0x09F5970C, 0x088F2EC4},  // ll02
    {0x09F597E4, 0x09F59804, 0x088FB2F2},  // bl02
    {0x09F595C0, 0x09F595DC, 0x088E945A},  // jump: ff03
    {0x09F599DC, 0x09F599F8, 0x0890AC98},  // bb03
    {0x09F5968C, 0x09F596A8, 0x088EFCC2},  // fl03
    {0x09F59710, 0x09F5972C, 0x088F46D6},  // ll03
    {0x09F59808, 0x09F59824, 0x088FCBB8},  // bl03
};

// No row of gKeldanAnims can reach this set.
const KeldanAnimSet gKeldanBladeSet = {0x09F59D7C, 0x09F59DAC, 0x0892D5AE};  // ll68w
