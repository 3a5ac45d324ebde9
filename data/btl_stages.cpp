// The battle stage pictures, one row per stage picture.
#include "btl_stages.h"

// clang-format off
const BtlStageDef gBtlStageDefs[BTL_STAGE_COUNT] = {
    // tiles       size    map          palette      size   bands                       fade
    {0x08F6EF3C, 0,      0x08F7D318, 0x08F6581C, 320, 24, 488, 64, 24, 64,   9},   // humanoid 158
    {0x08CA0D3C, 0x4000, 0x08F79960, 0x08F64C3C, 224, 48, 464, 72, 392, 72,  10},  // humanoid 159
    {0x08F7042C, 0,      0x08F7D724, 0x08F6595C, 192, 48, 464, 64, 400, 64,  10},  // humanoid 160
    {0x08F756FC, 0,      0x08F7E83C, 0x08F65C7C, 128, 48, 464, 72, 384, 80,  20},  // humanoid 165
    {0x08F728C0, 0,      0x08F7DED0, 0x08F65A9C, 192, 48, 464, 64, 376, 88,  10},  // humanoid 172, 175
    {0x08F74484, 0,      0x08F7E498, 0x08F65B5C, 288, 48, 464, 64, 400, 64,  5},   // humanoid 177
    {0x08C9CD3C, 0x4000, 0x08F79520, 0x08F64B7C, 192, 48, 464, 96, 368, 96,  5},   // tutorials 178, 179
    {0x08F71C40, 0,      0x08F7DB78, 0x08F65A1C, 128, 48, 464, 96, 400, 64,  20},  // other humanoid and tutorial
    {0x08CA4D3C, 0x4000, 0x08F79DEC, 0x08F64D1C, 320, 48, 464, 64, 392, 72,  10},  // battle 120, stage 2
    {0x08CA8D3C, 0x4000, 0x08F7A224, 0x08F64E5C, 192, 48, 464, 96, 400, 64,  10},  // stage 1
    {0x08CB4D3C, 0x4000, 0x08F7B498, 0x08F650DC, 256, 48, 464, 72, 400, 64,  10},  // stage 3
    {0x08CACD3C, 0x4000, 0x08F7A7A8, 0x08F64F1C, 192, 48, 464, 64, 400, 64,  10},  // stage 4
    {0x08CB0D3C, 0x4000, 0x08F7ADFC, 0x08F64FDC, 256, 48, 464, 96, 368, 96,  10},  // stage 5
    {0x08CB8D3C, 0x4000, 0x08F7B958, 0x08F651DC, 224, 48, 464, 64, 400, 64,  5},   // stage 7
    {0x08CBCD3C, 16064,  0x08F7BE78, 0x08F652BC, 320, 48, 464, 96, 400, 64,  5},   // stage 8
    {0x08CC0BFC, 0x4000, 0x08F7C274, 0x08F653FC, 288, 48, 464, 64, 384, 80,  10},  // stage 9
    {0x08CC4BFC, 0x4000, 0x08F7C6CC, 0x08F6551C, 224, 48, 464, 96, 368, 96,  10},  // stage 10
    {0x08C9CD3C, 0x4000, 0x08F79520, 0x08F64B7C, 192, 48, 464, 96, 368, 96,  5},   // stage 11
    {0x08CCCBFC, 0x4000, 0x08F7CFB4, 0x08F6573C, 224, 48, 464, 64, 400, 64,  20},  // stage 12
    {0x08CC8BFC, 0x4000, 0x08F7CB08, 0x08F655FC, 320, 48, 464, 64, 400, 64,  10},  // stage 13
    {0x08CA0D3C, 0x4000, 0x08F79960, 0x08F64C3C, 224, 48, 464, 72, 392, 72,  11},  // stage 6 and others
};
// clang-format on
