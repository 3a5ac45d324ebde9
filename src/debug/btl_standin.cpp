// Stand-in for the battle core: the launcher's test spawn asks for the
// battle's actor pool here. The battle core's own definition (task pool 0 of
// gBtlWork) replaces this weak default when it lands.
#include "debug/chkbtl.h"

__attribute__((weak)) TaskPool* ChkBtlActorPool() { return nullptr; }
