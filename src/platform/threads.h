// Whether this build can start threads. The browser build has none (threads
// there need cross-origin isolation headers most game portals do not send),
// so work that elsewhere runs beside the game runs on its own thread instead.
#pragma once

namespace vt::platform {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

}  // namespace vt::platform
