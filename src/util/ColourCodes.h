#pragma once
// The backtick colour codes that every writer shares, the kit's and the
// bar's alike: `1 to `9 are the colours 1 to 9, `0 `! `@ `# `$ `% the bright
// ones 10 to 15. Each writer adds codes of its own around these (the kit's
// backgrounds and blinking colours, the bar's background letters).
namespace kiv::util {

// The colour of a plain foreground code, or -1 for any other character.
constexpr int PlainForeground(char code) {
  if (code >= '1' && code <= '9') return code - '0';
  switch (code) {
    case '0': return 10;
    case '!': return 11;
    case '@': return 12;
    case '#': return 13;
    case '$': return 14;
    case '%': return 15;
    default: return -1;
  }
}

}  // namespace kiv::util
