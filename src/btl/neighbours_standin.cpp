// Stand-ins for what the battle calls of the card battle, the field and the
// developer modes until their owners land. Weak: the owners' definitions
// replace them, and each owner deletes its section.
#include "btl/btl_collider.h"
#include "btl/btl_neighbours.h"

#define WEAK __attribute__((weak))


// Field: no floor story yet.
WEAK void AdvanceFloorStory() {}
