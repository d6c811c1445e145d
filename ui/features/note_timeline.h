#pragma once

#include "note_over_time.h"

#include <QWidget>

namespace stemning::ui {

// The recorded note over time, beside the analysis' result: each of the 14 harmonics' levels
// in dB (against the strongest, with a scale) across the note, and the analysed stretch
// shaded. The student picks another stretch by dragging across it (a finger's touch arrives as
// the mouse), or from the keyboard: Left and Right move it, Shift with them makes it longer or
// shorter, Home and End take it to the note's start and end. A screen reader reads it as the
// strongest harmonics at the start, in the stretch and at the end.
class NoteTimeline : public QWidget {
    Q_OBJECT

public:
    explicit NoteTimeline(QWidget *parent);

    // The note, its frames' times `offsetSeconds` after the recording's start, and the stretch
    // from `from` to `to`, in seconds from the recording's start.
    void Show(const NoteOverTime &note, double offsetSeconds, double from, double to);
    double From() const { return from_; }
    double To() const { return to_; }
    QSize sizeHint() const override { return {380, 150}; }

signals:
    // A stretch picked by the student, in seconds from the recording's start.
    void stretchChosen(double from, double to);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRectF Plot() const;
    double Start() const;
    double End() const;
    double TimeAt(double x) const;
    double XAt(double seconds) const;
    double YAt(double db) const;
    void SetStretch(double from, double to, bool chosen);
    void Describe();

    NoteOverTime note_;
    double offset_ = 0, from_ = 0, to_ = 0, strongestDb_ = 0;
    double anchor_ = 0;
    bool dragging_ = false;
};

} // namespace stemning::ui
