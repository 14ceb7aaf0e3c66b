#pragma once
// Small file tests and the one-line append used for logs.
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

}  // namespace kiv::files
