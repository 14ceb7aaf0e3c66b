#pragma once
// How files are made in a folder shared by the sysop and the BBS's door
// user: the group's rights follow the folder's, links planted under a name
// are told apart, and temporary names are fresh.
#include <cstdint>
#include <string>

namespace kiv::platform {

// True when the path's last component is a symbolic link.
bool IsLink(const std::string& path);

// A file (or folder) just made at `path`, open as `fd`, becomes the group's
// to read and write (a folder: also to enter) when its folder is
// group-writable, whatever the umask; its other bits, setgid included, stay.
void ShareLikeFolder(int fd, const std::string& path);

// A part for a fresh temporary name: random, with the count for a system
// whose random source is not there.
std::string UniquePart(uint64_t count);

}  // namespace kiv::platform
