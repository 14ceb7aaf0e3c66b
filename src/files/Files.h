#pragma once
// Small file tests, the one-line append used for logs and the replacement
// of a file whole.
#include <string>
#include <string_view>

namespace kiv::platform {
class DosFiles;
}

namespace kiv::files {

class SharedFiles;

// True when the file is there to be read: it opens for reading, or another
// node holds it and refuses the open for the moment.
bool FileExists(platform::DosFiles& dos, std::string_view name);
// Deletes the file when it exists; 0 or the DOS error of the delete.
int DeleteIfPresent(platform::DosFiles& dos, std::string_view name);
// Appends the line and CR LF to the text file, creating it when missing.
// Waits up to 10 s while another node holds the file; returns the I/O result.
int AppendLine(SharedFiles& shared, std::string_view line, std::string_view name);
// Writes `bytes` to a fresh temporary file named like `like` beside the
// file, makes them durable and renames it over `name`: a reader on another
// node sees the old file or the new one, never a missing, half-written or
// locked one. On a failure the old file stays and the temporary one is
// removed. 0 or the DOS error.
int ReplaceWhole(platform::DosFiles& dos, std::string_view name, std::string_view like, std::string_view bytes);

}  // namespace kiv::files
