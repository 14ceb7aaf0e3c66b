#pragma once
// Writes a page or a bulletin whole: to a temporary file of kivstat's own
// beside the target, made durable, then renamed over the target. A web
// server or a BBS reading the target sees the old text or the new one,
// never half of either; on a failure the target is left as it was.
#include <string>
#include <string_view>

#include "platform/DosFiles.h"

namespace kiv::stats {

// 0 when done, else the DOS error number of the step that failed.
int WriteWholeFile(platform::DosFiles& files, const std::string& target, std::string_view bytes);

}  // namespace kiv::stats
