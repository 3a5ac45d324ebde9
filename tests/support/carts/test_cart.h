#pragma once
// The synthetic cartridge that tools/make_test_cart writes: the story's,
// battle's, field's, halls', doors' and picture-book world's records.
#include "synthetic_cart.h"

SyntheticCart MakeTestCart();
