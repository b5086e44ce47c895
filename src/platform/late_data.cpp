/*
 * Asks the page's `Module.vtData` object through inline JavaScript in a browser build, reading 0
 * while that object is absent; in other builds the counts are 0 and waiting does nothing.
 */
#include "platform/late_data.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace vt::platform {

#ifdef __EMSCRIPTEN__
int late_parts_arrived() {
    return EM_ASM_INT({ return Module.vtData ? Module.vtData.arrived : 0; });
}
double late_part_received(int i) {
    return EM_ASM_DOUBLE({ return Module.vtData ? (Module.vtData.received[$0] || 0) : 0; }, i);
}
void late_data_waited() {
    EM_ASM({ if (Module.vtData) Module.vtData.waited(); });
}
#else
void late_data_waited() {}
int late_parts_arrived() { return 0; }
double late_part_received(int) { return 0; }
#endif

}  // namespace vt::platform
