// For now the overlay only exists, so the pause menu and the options screen
// find it; the virtual keys, the layout file and the editor arrive with the
// touch controls themselves.
#include "touch/touch_overlay.h"

namespace vt {

static KindDef<TouchOverlay> touch_overlay_kind{"touch_overlay",
                                                {.depth = -999, .persistent = true}};

}  // namespace vt
