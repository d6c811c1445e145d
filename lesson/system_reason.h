#pragma once

#include <string>

namespace stemning::lesson {

// Why the system refused a file, in the program's language (Danish, whatever the machine's
// locale, unless another was chosen): the common reasons in words of our own, the rest in the
// system's text.
std::string DanishReason(int error);
// The same in the system's own English, for the command line.
std::string EnglishReason(int error);

// A reason that the sound and recording code gives in English ("sound server: Connection
// refused", "it holds no sound", a system error's text), in the window's Danish: each part
// between ": " is looked up in the same table as the system's reasons; a part that is not
// known stays as it is.
std::string DanishReasonText(const std::string &english);

// Not an errno: a path that names something other than a regular file (a FIFO, a device, a
// socket) where a regular file is needed.
inline constexpr int NotARegularFile = -1;

} // namespace stemning::lesson
