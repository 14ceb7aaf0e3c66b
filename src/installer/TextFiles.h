#pragma once
// The installer's text files: the host game's IGM lists, KIVIGM.DAT and
// KTIMELMT.DAT. Every function returns an I/O result number (0 = done).
#include <string>
#include <string_view>

namespace kiv::files {
class SharedFiles;
}
namespace kiv::platform {
class DosFiles;
}

namespace kiv::installer {

// The whole text as it stands in the file, line ends included, up to a
// Ctrl-Z end mark; lines of any length. Opened shared, waiting while another
// node refuses it.
int ReadWholeText(files::SharedFiles& shared, std::string_view name, std::string* text);
// The text's first line, without its line end; empty for an empty file.
std::string FirstLine(std::string_view text);
std::string SecondLine(std::string_view text);

// files::ReplaceWhole, and then a copy under the plain name `temp` that an
// older installer's run cut short left behind is removed.
int ReplaceWhole(platform::DosFiles& files, std::string_view name, std::string_view temp,
                 std::string_view bytes);

// Appends the text at the file's end of text, creating the file when missing.
int AppendText(files::SharedFiles& shared, std::string_view name, std::string_view text);

}  // namespace kiv::installer
