// Build step: draws the program's icon at the sizes a window icon is given on X11 (16, 32, 64
// and 128 pixels), with Qt's own icon engine, into files of bare pixels that the program
// carries. The window then shows ready pictures instead of loading the SVG engine and drawing
// the icon four times before it can appear; bare pixels, as reading even a PNG makes Qt load
// every image plugin it has.
//   render_icon ICON.svg OUTPUT_FOLDER
#include "icon_sizes.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_icon ICON.svg OUTPUT_FOLDER\n");
        return 2;
    }
    const QGuiApplication app(argc, argv);
    const QIcon drawing(QString::fromLocal8Bit(argv[1]));
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    for (const int size : stemning::app::IconSizes) {
        // Premultiplied, as the engine draws it: the window turns it into the window system's
        // ARGB32 as it did the drawn icon.
        const QImage picture =
            drawing.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QString path = folder.filePath(stemning::app::IconFileName(size));
        QFile file(path);
        const auto bytes = static_cast<qint64>(picture.sizeInBytes());
        if (picture.width() != size || picture.height() != size || !file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char *>(picture.constBits()), bytes) != bytes || !file.flush()) {
            std::fprintf(stderr, "render_icon: could not draw %s at %d pixels into %s\n", argv[1], size,
                         qPrintable(path));
            return 1;
        }
    }
    return 0;
}
