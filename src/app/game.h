// The game from its command line to its exit status: start-up, the
// fixed-step loop, and what a run leaves behind (trace, dump, screenshot,
// recording, verdict).
#pragma once

namespace vt {

int run_game(int argc, char** argv);

}  // namespace vt
