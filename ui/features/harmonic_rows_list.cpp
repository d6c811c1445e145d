/*
 * Keeps a list whose items carry each row's texts and harmonic, while a delegate draws the same
 * rows from one stored picture. New data comes in through Show, which rewrites the items in place
 * and finds the current row again by its harmonic rather than its position. The curve width is
 * kept apart from the picture, so it outlives each new one. Keys and double clicks change nothing
 * here: they leave as signals, and the owner answers with another picture.
 */
#include "harmonic_rows_list.h"
#include "tr.h"

#include "contrast.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace stemning::ui {
namespace {

constexpr int HarmonicRole = Qt::UserRole; // harmonic k, or -1 for the sum

// Paints an item as its row of the picture: the list holds the rows' texts for a screen
// reader and the keyboard, the picture is drawn from the same data.
class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(HarmonicRowsList *list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        painter->save();
        const bool current = (option.state & QStyle::State_HasFocus) != 0 ||
                             ((option.state & QStyle::State_Selected) != 0);
        // The item's row number doubles as the picture's row, so the order Show fills in must stay
        // that of picture_.rows, with the sum last.
        PaintRow(*painter, option.rect, list_->Picture(), index.row(), current, HighContrast(), option.palette);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        return {RowWidth(list_->Picture()), RowHeight(list_->Picture(), index.row(), option.fontMetrics.height())};
    }

private:
    HarmonicRowsList *list_;
};

} // namespace

HarmonicRowsList::HarmonicRowsList(QWidget *parent) : SpokenList(parent) {
    setObjectName(QStringLiteral("lstDeltoner"));
    setAccessibleName(Tr("Deltonerne"));
    setItemDelegate(new RowDelegate(this));
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // its width is counted in, so no row is cut
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        const int k = item->data(HarmonicRole).toInt();
        if (k >= 0) {
            emit muteAsked(k);
        }
    });
}

void HarmonicRowsList::Show(const HarmonicsPicture &picture) {
    const int keep = CurrentHarmonic();
    // CurrentHarmonic gives -1 both for the sum and for no current row; currentRow tells the two
    // apart.
    const bool sumWasCurrent = currentRow() >= 0 && keep < 0;
    picture_ = picture;
    picture_.curveWidth = curveWidth_;
    picture_.textBelow = curveWidth_ < CurveWidth;
    const int count = static_cast<int>(picture_.rows.size()) + 1;
    // Items are reused and only the surplus or shortfall is changed at the end, so a refresh does
    // not clear the current row as emptying the list would.
    while (this->count() > count) {
        delete takeItem(this->count() - 1);
    }
    while (this->count() < count) {
        addItem(new QListWidgetItem);
    }
    int current = -1;
    for (int r = 0; r < count; ++r) {
        QListWidgetItem *row = item(r);
        const bool sum = r + 1 == count;
        // Numbers count from 1 and k from 0: the row numbered 3 carries k = 2.
        const int k = sum ? -1 : picture_.rows[static_cast<std::size_t>(r)].number - 1;
        row->setData(HarmonicRole, k);
        row->setText(sum ? Tr("Summen") : RowText(picture_, r));
        row->setData(Qt::AccessibleTextRole, sum ? SumSpokenText(picture_) : SpokenRowText(picture_, r));
        if ((k >= 0 && k == keep) || (sum && sumWasCurrent)) {
            current = r;
        }
    }
    // When the kept harmonic has no row any longer, current is still -1 and the list's own choice
    // of row stands.
    if (current >= 0 && current != currentRow()) {
        setCurrentRow(current);
    }
    doItemsLayout(); // rows change height as their harmonics grow louder or softer
    viewport()->update();
}

void HarmonicRowsList::SetCurveWidth(int width) {
    // Show overwrites picture_ whole and takes the width from curveWidth_, so both are set here.
    curveWidth_ = width;
    picture_.curveWidth = width;
    picture_.textBelow = width < CurveWidth;
    setMinimumWidth(sizeHint().width());
    doItemsLayout();
}

int HarmonicRowsList::CurrentHarmonic() const {
    const QListWidgetItem *row = currentItem();
    return row == nullptr ? -1 : row->data(HarmonicRole).toInt();
}

QSize HarmonicRowsList::sizeHint() const {
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return {RowWidth(picture_) + 2 * frameWidth() + scrollBar, 14 * 26 + 2 * SumRowHeight};
}

void HarmonicRowsList::keyPressEvent(QKeyEvent *event) {
    const int k = CurrentHarmonic();
    // The keypad flag is masked out; with Shift, Ctrl or Alt held, M and S go on to the base
    // class, as they do on the sum.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && k >= 0 && (event->key() == Qt::Key_M || event->key() == Qt::Key_S)) {
        event->accept();
        if (event->key() == Qt::Key_M) {
            emit muteAsked(k);
        } else {
            emit soloAsked(k);
        }
        return;
    }
    SpokenList::keyPressEvent(event);
}

void HarmonicRowsList::changeEvent(QEvent *event) {
    SpokenList::changeEvent(event);
    // Row heights come from the font's metrics, so the layout is worked out anew along with the
    // repaint.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        doItemsLayout();
        viewport()->update();
    }
}

} // namespace stemning::ui
