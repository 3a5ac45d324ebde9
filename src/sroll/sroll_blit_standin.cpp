// Staff-roll row blitters: filled in with the staff-roll text renderer.
#include "sroll/sroll_blit.h"

// Gives the eighteen blitter functions empty bodies, so that code and tables naming them link
// while buf stays untouched; sroll_blit.cpp defines the same names, so a program can link only one
// of the two files.
void SrollBlit1bppWidth0(SrollBlit*) {}
void SrollBlit1bppWidth1(SrollBlit*) {}
void SrollBlit1bppWidth2(SrollBlit*) {}
void SrollBlit1bppWidth3(SrollBlit*) {}
void SrollBlit1bppWidth4(SrollBlit*) {}
void SrollBlit1bppWidth5(SrollBlit*) {}
void SrollBlit1bppWidth6(SrollBlit*) {}
void SrollBlit1bppWidth7(SrollBlit*) {}
void SrollBlit1bppWidth8(SrollBlit*) {}
void SrollBlit2bppWidth0(SrollBlit*) {}
void SrollBlit2bppWidth1(SrollBlit*) {}
void SrollBlit2bppWidth2(SrollBlit*) {}
void SrollBlit2bppWidth3(SrollBlit*) {}
void SrollBlit2bppWidth4(SrollBlit*) {}
void SrollBlit2bppWidth5(SrollBlit*) {}
void SrollBlit2bppWidth6(SrollBlit*) {}
void SrollBlit2bppWidth7(SrollBlit*) {}
void SrollBlit2bppWidth8(SrollBlit*) {}
