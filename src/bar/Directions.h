#pragma once
// The codes the bar's key reader gives for the keypad's 4, 6, 8 and 2.
#include <cstdint>

namespace kiv::bar::dir {

constexpr uint8_t kLeft = 129, kRight = 130, kUp = 131, kDown = 132;

}  // namespace kiv::bar::dir
