#pragma once

#include <string>

namespace stemning::lesson {

// Why the system refused a file, in the window's Danish whatever the machine's locale: the
// common reasons in words of our own, the rest in the system's text.
std::string DanishReason(int error);
// The same in the system's own English, for the command line.
std::string EnglishReason(int error);

// Not an errno: a path that names something other than a regular file (a FIFO, a device, a
// socket) where a regular file is needed.
inline constexpr int NotARegularFile = -1;

} // namespace stemning::lesson
