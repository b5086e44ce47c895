// How long a sound file plays, read from its header without decoding it.
#pragma once

#include <string>

namespace vt::platform {

// Length in seconds of a WAV or Ogg Vorbis file (recognised by content, not
// by name). Negative when the file is missing, of another kind or damaged.
double sound_file_length(const std::string& path);

}  // namespace vt::platform
