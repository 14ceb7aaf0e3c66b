/*
 * Turns an error number into a short English text by searching a fixed table from the top, with
 * one fallback text for numbers it does not list.
 */
#include "util/ErrorText.h"

namespace kiv::util {

namespace {

// The text points to a string literal, so the table owns no memory and can be constexpr.
struct Entry {
  int number;
  const char* text;
};

// The search does not depend on the ascending order, but numbers must stay unique: the first match
// wins and a second entry would never be reached.
constexpr Entry kTexts[] = {
    {1, "Invalid function number"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {18, "No more files"},
    {19, "Symbolic link refused"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {150, "Disk is write-protected"},
    {151, "Bad drive request struct length"},
    {152, "Drive not ready"},
    {154, "CRC error in data"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector Not Found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware failure"},
    {163, "Now that is a strange one, even the disk looks puzzled (unknown)"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {203, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation"},
    {208, "Overlay manager not installed"},
    {209, "Overlay file read error"},
    {210, "Object not initialized"},
    {211, "Call to abstract method"},
    {212, "Stream registration error"},
    {213, "Collection index out of range"},
    {214, "Collection overflow error"},
    {215, "Arithmetic overflow error"},
    {216, "General Protection fault"},
    {255, "Control Break Exit"},
};

}  // namespace

// Number 5 passes the entries 1 to 4 and returns "File access denied", as a string of the caller's
// own.
std::string ErrorText(int number) {
  for (const Entry& e : kTexts)
    if (e.number == number) return e.text;
  // Gaps in the table end here, 7 for one. So does 0, so a caller has to test for success before
  // asking for a text.
  return "Unknown Error";
}

}  // namespace kiv::util
