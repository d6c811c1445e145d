/*
 * Picks the language at start and offers the others in a menu. The choice travels through one key
 * in the remembered-choices file: Choose writes it and LanguageAtStart reads it at the next start.
 * A real change also switches the texts at once, and only then is switched emitted, so that
 * whoever rebuilds the window gets the new language.
 */
#include "language_switch.h"

#include "catalogue.h"
#include "language_choice.h"
#include "qt_language.h"
#include "remembered_choices.h"
#include "tr.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSettings>
#include <QWidget>

namespace stemning::ui {
namespace {

const QString RememberedKey = QStringLiteral("language");

} // namespace

std::string LanguageAtStart() {
    const QString remembered = QSettings(RememberedChoicesFile(), QSettings::IniFormat).value(RememberedKey).toString();
    // A remembered code that has no catalogue counts as no choice, and the system's language is
    // used.
    if (!remembered.isEmpty() && text::HasLanguage(remembered.toStdString())) {
        return remembered.toStdString();
    }
    return text::LanguageOfSystem();
}

LanguageSwitch::LanguageSwitch(QWidget *window) : QObject(window), menu_(new QMenu(Tr("Sprog"), window)) {
    menu_->setObjectName(QStringLiteral("mnuSprog"));
    auto *group = new QActionGroup(menu_);
    for (const text::LanguageName &language : text::Languages()) {
        QAction *action = menu_->addAction(QString::fromStdString(language.name));
        action->setObjectName(QStringLiteral("actSprog_") + QString::fromStdString(language.code));
        action->setCheckable(true);
        action->setChecked(language.code == text::LanguageInUse());
        group->addAction(action);
        // The lambda outlives the loop, so it holds its own copy of the code.
        const std::string code = language.code;
        connect(action, &QAction::triggered, this, [this, code] { Choose(code); });
    }
}

void LanguageSwitch::Choose(const std::string &code) {
    // Written before the comparison, so that picking the language already in use also fixes it for
    // later starts.
    QSettings(RememberedChoicesFile(), QSettings::IniFormat).setValue(RememberedKey, QString::fromStdString(code));
    if (code == text::LanguageInUse()) {
        return;
    }
    UseLanguageInQt(code);
    emit switched();
}

} // namespace stemning::ui
