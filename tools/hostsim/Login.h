#pragma once
// The short login of `hostsim serve`: on a caller's telnet socket, before
// kiv speaks telnet on it, the client is in its default line mode (it echoes
// and edits the line itself), so the prompt reads whole lines and leaves
// out the client's telnet commands.
#include <string>

namespace kiv::hostsim {

// Writes all of `text` to the socket (false once the caller is gone).
bool SendText(int fd, const std::string& text);

// One line the caller typed, without its end; false when the caller hung up
// or typed nothing for `idleMs`. Reads a byte at a time, so that nothing
// after the line's end is taken from kiv.
bool ReadLoginLine(int fd, int idleMs, std::string* line);

// Asks for a player of the world (a number, a name, or "new" for a new
// one) up to three times; the player's number, 0 when none was chosen.
int ChoosePlayer(int fd, const std::string& world, int node, int nodes);

}  // namespace kiv::hostsim
