#pragma once
// The sizes the program's icon is drawn at while it is built, and the names of those pictures:
// each is size × size pixels of premultiplied ARGB32, in the machine's byte order.
#include <QString>

#include <array>

namespace stemning::app {

// The sizes, as app/CMakeLists.txt names them for the files it expects.
inline constexpr std::array IconSizes{STEMNING_ICON_SIZES};

inline QString IconFileName(int size) { return QStringLiteral("icon-%1.argb32").arg(size); }

} // namespace stemning::app
