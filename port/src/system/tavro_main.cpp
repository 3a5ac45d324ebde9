// Process entry of Tavro.
#include "port/port.h"

int main(int argc, char** argv) { return PortMain(argc, argv); }
