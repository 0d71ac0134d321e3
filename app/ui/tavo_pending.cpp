// Slots and operations of the window whose real bodies live in the files of their own concern. Each is removed
// from here when its file defines it.
#include "app/ui/tavo.h"


