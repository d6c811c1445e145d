/*
 * Draws the level of each harmonic along a note and lets the user choose a stretch of it by mouse
 * or keyboard. Times here are the caller's: a frame's own seconds plus offset_. Show stores the
 * note, finds the strongest level that the scale hangs from, and sets the first stretch. Dragging,
 * clicking and the keys then go through SetStretch, which fits the stretch to the note, renews the
 * accessible description, repaints, and emits stretchChosen if the user has settled on it.
 */
#include "note_timeline.h"
#include "tr.h"

#include "over_time_text.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace stemning::ui {
namespace {

constexpr double RangeDb = 60;          // the scale: from the strongest level down this far
constexpr double ShortestStretch = 0.03; // seconds
constexpr double ClickStretch = 0.2;     // a click, not a drag, picks this long a stretch around it
constexpr int LeftMargin = 34, BottomMargin = 16, TopMargin = 9, Edge = 4;

// A colour for each harmonic, the fundamental's darkest: distinct on white and on black.
const QColor HarmonicColours[HarmonicCount] = {
    QColor(0x1f, 0x4e, 0x9c), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
    QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f),
    QColor(0xbc, 0xbd, 0x22), QColor(0x17, 0xbe, 0xcf), QColor(0x39, 0x3b, 0x79), QColor(0xad, 0x49, 0x4a),
    QColor(0x63, 0x79, 0x39), QColor(0xe7, 0xba, 0x52),
};

} // namespace

NoteTimeline::NoteTimeline(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("deltonerOverTid"));
    setAccessibleName(Tr("Deltonerne over tid"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(120);
}

void NoteTimeline::Show(const NoteOverTime &note, double offsetSeconds, double from, double to) {
    note_ = note;
    offset_ = offsetSeconds;
    strongestDb_ = NoLevelDb;
    for (const NoteFrame &frame : note_.frames) {
        strongestDb_ = std::max<double>(strongestDb_, *std::max_element(frame.harmonicDb.begin(), frame.harmonicDb.end()));
    }
    // Not chosen by the user, so no signal goes back to whoever called Show. It comes last because
    // the limits depend on the note and offset just stored.
    SetStretch(from, to, false);
}

// A frame's time is its middle, so the note reaches half a hop beyond the first and last ones.
// With offset 2, a first frame at 0.05 and hops of 0.1, it starts at 2.0. An empty note spans one
// second, which keeps the axis from having no length.
double NoteTimeline::Start() const {
    return note_.frames.empty() ? offset_ : offset_ + note_.frames.front().seconds - note_.hopSeconds / 2;
}

double NoteTimeline::End() const {
    return note_.frames.empty() ? offset_ + 1 : offset_ + note_.frames.back().seconds + note_.hopSeconds / 2;
}

QRectF NoteTimeline::Plot() const {
    return QRectF(LeftMargin, TopMargin, width() - LeftMargin - Edge, height() - TopMargin - BottomMargin);
}

// Held to the plot: a position left or right of it gives the note's start or end, so a drag may
// leave the widget.
double NoteTimeline::TimeAt(double x) const {
    const QRectF plot = Plot();
    return Start() + std::clamp((x - plot.left()) / plot.width(), 0.0, 1.0) * (End() - Start());
}

double NoteTimeline::XAt(double seconds) const {
    const QRectF plot = Plot();
    return plot.left() + (seconds - Start()) / std::max(1e-9, End() - Start()) * plot.width();
}

// With the strongest at -12 dB, a level of -42 lies 30 below and lands halfway down; everything
// under -72 lies along the bottom edge.
double NoteTimeline::YAt(double db) const {
    const QRectF plot = Plot();
    const double below = std::clamp(strongestDb_ - db, 0.0, RangeDb);
    return plot.top() + below / RangeDb * plot.height();
}

void NoteTimeline::SetStretch(double from, double to, bool chosen) {
    // The length is settled before the place, so a stretch pushed past an end slides back whole
    // instead of being cut. In a note from 0 to 2, asking for 1.9 to 2.2 gives 1.7 to 2.0.
    const double length = std::clamp(to - from, ShortestStretch, End() - Start());
    from_ = std::clamp(from, Start(), End() - length);
    to_ = from_ + length;
    Describe();
    update();
    if (chosen) {
        emit stretchChosen(from_, to_);
    }
}

void NoteTimeline::Describe() {
    // The description counts from the note's own beginning, so the offset is taken off again.
    setAccessibleDescription(QString::fromStdString(lesson::OverTimeDescription(note_, from_ - offset_, to_ - offset_)));
}

void NoteTimeline::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = Plot();
    painter.fillRect(rect(), palette().color(QPalette::Base));
    QColor shade = palette().color(QPalette::Highlight);
    shade.setAlpha(70);
    painter.fillRect(QRectF(QPointF(XAt(from_), plot.top()), QPointF(XAt(to_), plot.bottom())), shade);
    // The scale: 0, -20, -40 and -60 dB against the strongest, and the seconds along the note.
    painter.setPen(palette().color(QPalette::Text));
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.8);
    painter.setFont(small);
    for (int db = 0; db <= int(RangeDb); db += 20) {
        const double y = YAt(strongestDb_ - db);
        painter.drawLine(QPointF(plot.left() - 3, y), QPointF(plot.left(), y));
        painter.drawText(QRectF(0, y - 8, LeftMargin - 5, 16), Qt::AlignRight | Qt::AlignVCenter,
                         db == 0 ? Tr("0 dB") : QString::number(-db));
    }
    painter.drawRect(plot);
    const double seconds = End() - Start();
    // Keeps the labels few enough to read: a note of 4 seconds is marked at each whole second, one
    // of 2 seconds at each half.
    const double step = seconds > 8 ? 2 : seconds > 3 ? 1 : seconds > 1 ? 0.5 : 0.1;
    // Begins at the first multiple of the step inside the note: from 2.3 with steps of 0.5, at
    // 2.5. The small addition keeps a mark that falls right at the end when rounding has put t
    // slightly above it.
    for (double t = std::ceil(Start() / step) * step; t <= End() + 1e-9; t += step) {
        const double x = XAt(t);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
        const QString label = LocaleInUse().toString(t, 'f', step < 1 ? 1 : 0) + QStringLiteral(" s");
        const double half = painter.fontMetrics().horizontalAdvance(label) / 2.0 + 1; // kept inside at the ends
        const double middle = std::clamp(x, half, width() - half);
        painter.drawText(QRectF(middle - half, plot.bottom() + 2, 2 * half, BottomMargin - 2), Qt::AlignHCenter | Qt::AlignTop,
                         label);
    }
    painter.setClipRect(plot);
    // Tested before it is lowered, so the unsigned k runs down to 0 and stops without wrapping
    // round.
    for (std::size_t k = HarmonicCount; k-- > 0;) { // the fundamental drawn last, on top
        QPainterPath path;
        for (std::size_t i = 0; i < note_.frames.size(); ++i) {
            const QPointF at(XAt(offset_ + note_.frames[i].seconds), YAt(note_.frames[i].harmonicDb[k]));
            i == 0 ? path.moveTo(at) : path.lineTo(at);
        }
        painter.setPen(QPen(HarmonicColours[k], k == 0 ? 2.0 : 1.2));
        painter.drawPath(path);
    }
    if (hasFocus()) {
        // The focus frame follows the widget's edge, outside the plot the curves were clipped to.
        painter.setClipping(false);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void NoteTimeline::mousePressEvent(QMouseEvent *event) {
    // Without frames there is nothing to choose, and with dragging_ left unset the move and
    // release handlers do nothing either.
    if (event->button() == Qt::LeftButton && !note_.frames.empty()) {
        dragging_ = true;
        anchor_ = TimeAt(event->position().x());
        setFocus(Qt::MouseFocusReason);
    }
}

void NoteTimeline::mouseMoveEvent(QMouseEvent *event) {
    if (dragging_) {
        const double t = TimeAt(event->position().x());
        // The anchor may be either end, as a drag can go left. The stretch is shown as it moves,
        // but stretchChosen waits for the release.
        SetStretch(std::min(anchor_, t), std::max(anchor_, t), false);
    }
}

void NoteTimeline::mouseReleaseEvent(QMouseEvent *event) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    const double t = TimeAt(event->position().x());
    if (std::abs(t - anchor_) < ShortestStretch) { // a click or a tap: a stretch around it
        // Close to an end SetStretch moves it inside: a click at 0.05 in a note from 0 asks for
        // -0.05 to 0.15 and gets 0 to 0.2.
        SetStretch(t - ClickStretch / 2, t + ClickStretch / 2, true);
    } else {
        SetStretch(std::min(anchor_, t), std::max(anchor_, t), true);
    }
}

void NoteTimeline::keyPressEvent(QKeyEvent *event) {
    // A fortieth of the note, but at least 10 ms: 0.05 seconds in a note of 2 seconds.
    const double step = std::max(0.01, (End() - Start()) / 40);
    const double length = to_ - from_;
    const bool longer = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        longer ? SetStretch(from_, to_ - step, true) : SetStretch(from_ - step, to_ - step, true);
        break;
    case Qt::Key_Right:
        // With Shift only the later end moves. Once it stands at the note's end, the stretch still
        // grows, since SetStretch then moves its beginning earlier: 1.8 to 2.0 becomes 1.75 to
        // 2.0.
        longer ? SetStretch(from_, to_ + step, true) : SetStretch(from_ + step, to_ + step, true);
        break;
    case Qt::Key_Home:
        SetStretch(Start(), Start() + length, true);
        break;
    case Qt::Key_End:
        SetStretch(End() - length, End(), true);
        break;
    default:
        // Passed on so that keys such as Tab and Escape still work in the window around it.
        QWidget::keyPressEvent(event);
    }
}

} // namespace stemning::ui
