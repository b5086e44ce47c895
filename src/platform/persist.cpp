// The browser keeps the game's files in memory; the page mounts the settings
// folder on IndexedDB, and every save is written back to it from here.
#include "platform/files.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace vt::platform {

void persist_saved_files() {
#ifdef __EMSCRIPTEN__
    // One write-back at a time; saves during one are gathered into the next.
    EM_ASM({
        if (typeof IDBFS === 'undefined' || typeof window === 'undefined') return;
        var s = Module.vtPersist || (Module.vtPersist = {busy: false, again: false});
        if (s.busy) { s.again = true; return; }
        var run = function() {
            s.busy = true;
            s.again = false;
            FS.syncfs(false, function(err) {
                s.busy = false;
                if (err) console.warn('settings were not saved: ' + err);
                if (s.again) run();
                else if (Module.onSettingsSaved) Module.onSettingsSaved();
            });
        };
        run();
    });
#endif
}

}  // namespace vt::platform
