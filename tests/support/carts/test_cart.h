#pragma once
// The synthetic cartridge that tools/make_test_cart writes: the story's,
// battle's, field's, halls', doors' and picture-book world's records.
#include "synthetic_cart.h"

SyntheticCart MakeTestCart();

// make_test_cart's command line: OUT.gba writes the cartridge and says so on
// standard output; --help prints the usage there; anything else prints it to
// standard error. The exit status.
int MakeTestCartMain(int argc, char** argv);
