// Input scripts: parse either takes the text or names the bad line, and a
// taken script plays step by step without surprises.
#include "app/journal.h"
#include "fuzz_common.h"
#include "platform/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vt::Journal j;
    std::string error;
    if (!j.parse(vt::fuzz::text_of(data, size), error)) {
        if (error.rfind("line ", 0) != 0) vt::fuzz::broken("an error that names no line");
        return 0;
    }
    const std::int64_t total = j.total_steps();
    if (total < 0) vt::fuzz::broken("negative length");
    vt::platform::InputState in;
    for (int i = 0; i < 64 && !j.finished(); ++i) {
        in.begin_step();
        j.feed(in);
    }
    return 0;
}
