#pragma once

#include "harmonic_picture.h"

#include "spoken_list.h"

namespace stemning::ui {

// The harmonics view's rows, one under the other: each harmonic's curve and numbers, then the
// sum. A screen reader reads each row as its numbers ("3. deltone: 1320 Hz, e tre, plus 2
// cent, minus 9,6 dB"). M silences the current row's harmonic or lets it sound again, S keeps
// it alone, a double click silences it too.
class HarmonicRowsList : public SpokenList {
    Q_OBJECT

public:
    explicit HarmonicRowsList(QWidget *parent);

    // Shows `picture`, keeping the current row on the same harmonic where it still has one.
    void Show(const HarmonicsPicture &picture);
    const HarmonicsPicture &Picture() const { return picture_; }
    // The curves' width: the plot's 330 pixels, or less with the numbers under each curve.
    void SetCurveWidth(int width);
    // The harmonic k of the current row, or -1 on the sum.
    int CurrentHarmonic() const;
    QSize sizeHint() const override;

signals:
    void muteAsked(int k);
    void soloAsked(int k);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    HarmonicsPicture picture_;
    int curveWidth_ = CurveWidth;
};

} // namespace stemning::ui
