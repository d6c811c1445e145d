/*
 * Finds the guide page for the language in use and shows it either in the desktop's browser or in
 * a window of its own. GuidePage serves both ways, as it works on a folder on disk and on a Qt
 * resource folder alike. The window loads its page once, when it is built, and filters its text
 * browser's keys to catch Escape.
 */
#include "guide_window.h"
#include "tr.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace stemning::ui {

QString GuidePage(const QString &folder) {
    const std::string_view code = text::LanguageInUse();
    const QString own = QStringLiteral("%1/%2/index.html").arg(folder, QString::fromUtf8(code.data(), qsizetype(code.size())));
    // With the code "de", <folder>/de/index.html is chosen if it exists; otherwise the Danish page
    // is the fallback, and its own existence is not checked here.
    if (code != text::Danish && QFileInfo::exists(own)) {
        return own;
    }
    return folder + QStringLiteral("/index.html");
}

bool OpenInstalledGuideForScreenReader() {
    if (!QAccessible::isActive()) {
        return false;
    }
    const QFileInfo guide(GuidePage(QDir(QCoreApplication::applicationDirPath())
                                        .filePath(QStringLiteral("../share/doc/stemning/vejledning"))));
    // The canonical path resolves the ".." and any symbolic links; isFile is tested first because
    // the canonical path of a missing file is empty.
    return guide.isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(guide.canonicalFilePath()));
}

GuideWindow::GuideWindow(QWidget *owner) : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("Vejledning"));
    setWindowTitle(Tr("Vejledning"));
    // Closing deletes the window, so a pointer kept to it must notice that; GuideOpener holds a
    // QPointer, which turns null, and builds a new window next time.
    setAttribute(Qt::WA_DeleteOnClose);
    // The application's text size, not the designed window's 11 pixels: a guide is read.
    setFont(QApplication::font());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setObjectName(QStringLiteral("guideText"));
    browser_->setAccessibleName(Tr("Vejledning"));
    browser_->setOpenExternalLinks(false);
    // QTextBrowser takes a URL, so ":/guide/index.html" becomes "qrc:/guide/index.html".
    browser_->setSource(QUrl(QStringLiteral("qrc") + GuidePage(QStringLiteral(":/guide"))));
    browser_->installEventFilter(this);
    resize(620, 640);
}

bool GuideWindow::eventFilter(QObject *watched, QEvent *event) {
    // The text takes every key it is given; Escape is the window's.
    if (watched == browser_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a bare Escape closes; with Shift or another modifier the key goes on to the text.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace stemning::ui
