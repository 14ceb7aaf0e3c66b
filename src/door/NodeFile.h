#pragma once
// The node's keyword file NODE<n>.DAT, and the reading of the small DOS text
// files the start-up needs (this one and the hand-off file).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::platform {
class DosFiles;
}

namespace kiv::door {

struct NodeSettings;

// Reads a DOS text file whole into lines: CR LF, LF or CR end a line, a
// Ctrl-Z ends the text, and a line longer than 255 characters keeps its
// first 255. Returns the DOS error of the open (0 when read).
int ReadTextLines(platform::DosFiles& files, std::string_view name, std::vector<std::string>& lines);

std::string NodeFileName(int node);  // "NODE<n>.DAT"

// Applies one line; a value the keyword does not allow gives the error
// message for the sysop.
std::optional<std::string> ApplyNodeLine(std::string_view line, NodeSettings& node);

// Applies the lines in order and stops at the first error.
std::optional<std::string> ApplyNodeFile(const std::vector<std::string>& lines, NodeSettings& node);

}  // namespace kiv::door
