// Stand-ins for link play's player summaries (sio_standin.h).
#include "sio_standin.h"

__attribute__((weak)) CharaLinkData gCharaLinkSend;
__attribute__((weak)) CharaLinkData gCharaLinkRecv;
