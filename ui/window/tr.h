#pragma once

// The catalogue's texts as Qt strings: Tr("Ren treklang") is the caption in the language in use.
#include "catalogue.h"

#include <QLocale>
#include <QString>

namespace stemning::ui {

inline QString Tr(const char *danish) { return QString::fromUtf8(text::Tr(danish)); }
inline QString Tr(const char *context, const char *danish) { return QString::fromUtf8(text::Tr(context, danish)); }

// Numbers written as the language in use writes them: "2,5" in Danish, "2.5" in English.
inline QLocale LocaleInUse() {
    const std::string_view code = text::LanguageInUse();
    return QLocale(QString::fromUtf8(code.data(), qsizetype(code.size())));
}

} // namespace stemning::ui
