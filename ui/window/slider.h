#pragma once

#include <QScrollBar>

#include <cmath>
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
    // The same as a key press on the slider sets it: the slider keeps the keyboard.
    void SetShownValueByKeyboard(int shown);

    // The value with its unit, as a screen reader should say it ("440 Hz"), and how much of
    // that unit one step of the slider is (a step of the length is 0.05 seconds); the text is
    // empty when the number alone says it.
    using ValueText = std::function<QString(int shown)>;
    void SetValueText(ValueText text, double unitsPerStep = 1.0) {
        valueText_ = std::move(text);
        unitsPerStep_ = unitsPerStep;
    }
    bool HasValueText() const { return static_cast<bool>(valueText_); }
    QString SpokenValue() const { return valueText_ ? valueText_(ShownValue()) : QString(); }
    // A shown value as it is said: with its unit where it has one.
    QString SpokenValueOf(int shown) const { return valueText_ ? valueText_(shown) : QString::number(shown); }
    // The value, its range and its step in the unit of the value text.
    double InUnits(int shown) const { return shown * unitsPerStep_; }
    int FromUnits(double units) const { return static_cast<int>(std::lround(units / unitsPerStep_)); }

    // Space and Enter on the slider ask for the tone to be played.
    void SetPlaysOnEnter(bool plays) { playsOnEnter_ = plays; }

signals:
    void playRequested();
    // The keyboard focus came or went (`focus`), or the pointer or a finger (not `focus`).
    void pointed(bool focus, bool on);
    // A digit, or a minus sign where the slider goes below 0, was typed on the slider: the
    // start of an exact value.
    void typingStarted(const QString &typed);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void PaintBar(QPaintEvent *event);

    bool movedByKeyboard_ = false;
    bool negated_ = false;
    bool playsOnEnter_ = false;
    ValueText valueText_;
    double unitsPerStep_ = 1.0;
};

} // namespace stemning::ui
