/*
 * Switches Qt's own texts and the default locale to Danish.
 */
#include "danish_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace stemning::ui {

// Only a success is remembered: later calls then return true without installing a second
// translator, while a failed load is tried again.
bool LoadDanishQtTexts() {
    static QTranslator *translator = nullptr;
    if (translator != nullptr) {
        return true;
    }
    auto *candidate = new QTranslator(QCoreApplication::instance());
    if (!candidate->load(QLocale(QLocale::Danish, QLocale::Denmark), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete candidate;
        return false;
    }
    // Installing does not take ownership; the application owns it as parent.
    QCoreApplication::installTranslator(candidate);
    translator = candidate;
    return true;
}

void UseDanishLocale() { QLocale::setDefault(QLocale(QLocale::Danish, QLocale::Denmark)); }

} // namespace stemning::ui
