#pragma once
// The sizes the program's icon is drawn at while it is built, and the names of those pictures:
// each is size × size pixels of premultiplied ARGB32, in the machine's byte order.
#include <QString>

#include <array>

namespace stemning::app {

// The sizes Qt's X11 window gives a window system for an icon that has no fixed sizes.
inline constexpr std::array<int, 4> IconSizes{16, 32, 64, 128};

inline QString IconFileName(int size) { return QStringLiteral("icon-%1.argb32").arg(size); }

} // namespace stemning::app
