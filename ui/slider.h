#pragma once

#include <QScrollBar>

#include <functional>

namespace stemning::ui {

// The window's sliders: a scroll bar that shows where the keyboard focus is, tells whether the
// change under way comes from the keyboard, and reports its value as the window shows it (a
// harmonic slider reads the negated position, so its top is 100).
class Slider : public QScrollBar {
    Q_OBJECT

public:
    Slider(Qt::Orientation orientation, QWidget *parent);

    // Whether the value is changing because of a key press on this slider.
    bool MovedByKeyboard() const { return movedByKeyboard_; }

    // The value as the window shows it, and the slider position that shows `shown`.
    void SetShowsNegated(bool negated) { negated_ = negated; }
    int ShownValue() const { return negated_ ? -value() : value(); }
    int ShownMinimum() const { return negated_ ? -maximum() : minimum(); }
    int ShownMaximum() const { return negated_ ? -minimum() : maximum(); }
    void SetShownValue(int shown) { setValue(negated_ ? -shown : shown); }

    // The value with its unit, as a screen reader should say it ("440 Hz"); empty when the
    // number alone says it.
    using ValueText = std::function<QString(int shown)>;
    void SetValueText(ValueText text) { valueText_ = std::move(text); }
    bool HasValueText() const { return static_cast<bool>(valueText_); }
    QString SpokenValue() const { return valueText_ ? valueText_(ShownValue()) : QString(); }

    // Space and Enter on the slider ask for the tone to be played.
    void SetPlaysOnEnter(bool plays) { playsOnEnter_ = plays; }

signals:
    void playRequested();
    // The focused slider's value with its unit changed: a screen reader should say it.
    void spokenValueChanged(const QString &spoken);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool movedByKeyboard_ = false;
    bool negated_ = false;
    bool playsOnEnter_ = false;
    ValueText valueText_;
};

} // namespace stemning::ui
