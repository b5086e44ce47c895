// Speedrun files (a route's bests, a run to verify): the reader takes the
// text or says why not; what it takes writes back to the same record, and
// its splits file is well formed.
#include "app/lss.h"
#include "app/runfile.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = vt::fuzz::text_of(data, size);
    vt::Route r = vt::Route::tutorial;
    vt::RouteBests b;
    std::string error;
    if (!vt::bests_from_json(text, r, b, error)) {
        if (error.empty()) vt::fuzz::broken("a refusal without a reason");
        return 0;
    }
    vt::Route r2 = vt::Route::tutorial;
    vt::RouteBests back;
    if (!vt::bests_from_json(vt::bests_to_json(r, b), r2, back, error) || r2 != r)
        vt::fuzz::broken("a file it read does not read back once written");
    if (back.best_segments != b.best_segments || back.attempts != b.attempts || bool(back.best) != bool(b.best))
        vt::fuzz::broken("the written file holds another record");
    if (b.best && (back.best->splits != b.best->splits || back.best->journal != b.best->journal ||
                   back.best->ghost.frames.size() != b.best->ghost.frames.size()))
        vt::fuzz::broken("the written run differs");
    const std::string xml = vt::lss_text(r, b, true);
    if (b.best && xml.find("</Run>") == std::string::npos) vt::fuzz::broken("a splits file without its end");
    for (const vt::Split& s : b.best ? b.best->splits : std::vector<vt::Split>{})
        (void)vt::format_time(s.time);
    return 0;
}
