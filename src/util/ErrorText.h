#pragma once
// Short English texts for DOS file errors, I/O and run-time errors, as the
// error reports and ERROR.LOG name them.
#include <string>

namespace kiv::util {

std::string ErrorText(int number);

}  // namespace kiv::util
