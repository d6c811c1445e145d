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

bool OpenInstalledGuideForScreenReader() {
    if (!QAccessible::isActive()) {
        return false;
    }
    const QFileInfo guide(QDir(QCoreApplication::applicationDirPath())
                              .filePath(QStringLiteral("../share/doc/stemning/vejledning/index.html")));
    return guide.isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(guide.canonicalFilePath()));
}

GuideWindow::GuideWindow(QWidget *owner) : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("Vejledning"));
    setWindowTitle(Tr("Vejledning"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The application's text size, not the designed window's 11 pixels: a guide is read.
    setFont(QApplication::font());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setObjectName(QStringLiteral("guideText"));
    browser_->setAccessibleName(Tr("Vejledning"));
    browser_->setOpenExternalLinks(false);
    browser_->setSource(QUrl(QStringLiteral("qrc:/guide/index.html")));
    browser_->installEventFilter(this);
    resize(620, 640);
}

bool GuideWindow::eventFilter(QObject *watched, QEvent *event) {
    // The text takes every key it is given; Escape is the window's.
    if (watched == browser_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace stemning::ui
