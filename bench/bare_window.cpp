// The anchors of screen_bench: the least a Qt program does for the same task as the window.
//   bare_window label   a window of the window's size that shows one label (both load fonts)
//   bare_window box     a button that repaints a box of the plot's size when clicked
//   bare_window drag    a slider of a harmonic slider's size that repaints that box as it moves
#include "layout.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <cstring>

namespace {

using namespace stemning::ui;

// Repaints itself white with one dark line whose height follows the value it is given.
class RepaintedBox : public QWidget {
public:
    using QWidget::QWidget;
    void Show(int value) {
        value_ = value;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const int y = (value_ - HarmonicMinimum) * (height() - 1) / (HarmonicMaximum - HarmonicMinimum);
        painter.fillRect(0, y, width(), 1, Qt::black);
    }

private:
    int value_ = 0;
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const char *mode = argc > 1 ? argv[1] : "label";
    QWidget window;
    window.setFixedSize(ClientWidth, ClientHeight);
    if (std::strcmp(mode, "label") == 0) {
        auto *label = new QLabel(QStringLiteral("Lyt til tonen alene"), &window);
        label->move(16, 16);
    } else {
        auto *box = new RepaintedBox(&window);
        box->setGeometry(Rect(ControlNamed("Panel4").geometry)); // the plot's box
        if (std::strcmp(mode, "box") == 0) {
            auto *button = new QPushButton(QStringLiteral("Savtak"), &window);
            button->setGeometry(Rect(ControlNamed("btnSavtak").geometry));
            QObject::connect(button, &QPushButton::clicked, box, [box, low = false]() mutable {
                low = !low;
                box->Show(low ? HarmonicMaximum : HarmonicMinimum);
            });
        } else {
            auto *slider = new QScrollBar(Qt::Vertical, &window);
            slider->setRange(HarmonicMinimum, HarmonicMaximum);
            slider->setGeometry(HarmonicColumns()[3].sliderLeft, SineSliderTop, HarmonicColumns()[3].sliderWidth,
                                SliderHeight);
            QObject::connect(slider, &QScrollBar::valueChanged, box, &RepaintedBox::Show);
        }
    }
    window.show();
    return QApplication::exec();
}
