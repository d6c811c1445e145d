/*
 * Switches the catalogue first, then reads back the language it settled on and lets that choose
 * both Qt's default locale and the translator for Qt's own texts. At most one translator from here
 * is installed, held in a file-wide pointer.
 */
#include "qt_language.h"

#include "catalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace stemning::ui {
namespace {

QTranslator *qtTexts = nullptr;

QLocale LocaleOf(std::string_view code) {
    if (code == text::Danish) {
        return QLocale(QLocale::Danish, QLocale::Denmark);
    }
    return QLocale(QString::fromUtf8(code.data(), qsizetype(code.size())));
}

// Qt's own texts for `locale`; Qt's built-in texts are English, and so is the test catalogue.
bool LoadQtTexts(const QLocale &locale) {
    // The old texts go first, so that a switch to English, or a load that fails, leaves Qt with
    // its built-in ones.
    if (qtTexts != nullptr) {
        QCoreApplication::removeTranslator(qtTexts);
        delete qtTexts;
        qtTexts = nullptr;
    }
    // QLocale turns a code it does not know into the C locale, which counts as English here.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C) {
        return true;
    }
    auto *candidate = new QTranslator(QCoreApplication::instance());
    if (!candidate->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete candidate;
        return false;
    }
    QCoreApplication::installTranslator(candidate);
    qtTexts = candidate;
    return true;
}

} // namespace

bool UseLanguageInQt(std::string_view code) {
    text::UseLanguage(code);
    const std::string_view used = text::LanguageInUse();
    const QLocale locale = used == text::PseudoLanguageCode ? QLocale(QLocale::English) : LocaleOf(used);
    QLocale::setDefault(locale);
    return LoadQtTexts(locale);
}

} // namespace stemning::ui
