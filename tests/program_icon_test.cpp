// The icon the real program gives its window on X: the pictures it carries are its drawing,
// as Qt's SVG renderer draws it at each size.
#include "support/program_fixture.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace stemning {
namespace {

// The pictures of a window's _NET_WM_ICON by their width: width, height, then its pixels as
// unpremultiplied ARGB, each picture in turn.
std::map<int, QImage> WindowIconPictures(const std::string &display, xcb_window_t window) {
    // xcb_connect gives an object even when it fails, so the disconnect below is always due; the
    // replies are then null and the map stays empty.
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    const char *name = "_NET_WM_ICON";
    // The 1 asks for the atom only if it already exists, so a display where nobody has used the
    // name gives XCB_NONE. Replies are allocated with malloc, hence std::free as the deleter.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr),
        &std::free);
    std::map<int, QImage> pictures;
    if (atom != nullptr && atom->atom != XCB_NONE) {
        // The length limit counts 32-bit units. The four expected pictures need 16² + 32² + 64² +
        // 128² pixels and 8 sizes, 21768 units, far below 1 << 20.
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 1 << 20),
                                   nullptr),
            &std::free);
        if (reply != nullptr && reply->format == 32) {
            const auto *values = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
            // The length comes in bytes, four to a value.
            const std::size_t count = xcb_get_property_value_length(reply.get()) / 4;
            for (std::size_t at = 0; at + 2 <= count;) {
                const int width = static_cast<int>(values[at]);
                const int height = static_cast<int>(values[at + 1]);
                at += 2;
                // A size that is not positive or runs past the data ends the reading, and the
                // pictures before it are kept. A 16 x 16 picture takes 2 + 256 values, so the next
                // one starts at 258. The product is taken in size_t, so large sizes do not
                // overflow an int.
                if (width <= 0 || height <= 0 || at + std::size_t(width) * height > count) {
                    break;
                }
                QImage picture(width, height, QImage::Format_ARGB32);
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        picture.setPixel(x, y, values[at++]);
                    }
                }
                // Of two pictures with the same width the first stays, as emplace does not
                // replace.
                pictures.emplace(width, picture);
            }
        }
    }
    xcb_disconnect(connection);
    return pictures;
}

// The drawing at `size`, drawn as an icon engine draws an SVG: into a clear premultiplied picture.
QImage DrawingAt(int size) {
    QSvgRenderer renderer(QStringLiteral(STEMNING_SOURCE_DIR "/data/dk.quorvale.Stemning.svg"));
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; what the drawing leaves bare must be clear for the
    // comparison.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    // The same unpremultiplied format as the window's pictures, so pixels can be compared as plain
    // numbers.
    return picture.convertToFormat(QImage::Format_ARGB32);
}

class ProgramIcon : public testing::ProgramTest {};

TEST_F(ProgramIcon, IsTheDrawingAtTheFourSizesOfAWindowIcon) {
    StartBinary(STEMNING_BINARY, "unix:/nonexistent/socket");
    ASSERT_FALSE(window_.empty()) << "no window appeared; the program wrote:\n" << ProgramLog();
    const std::map<int, QImage> pictures = WindowIconPictures(display_.Name(), std::stoul(window_));
    std::vector<int> sizes;
    for (const auto &[width, picture] : pictures) {
        sizes.push_back(width);
        EXPECT_EQ(picture.height(), width);
    }
    // The map is ordered by width, so the sizes come out ascending whatever their order in the
    // property.
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 64, 128}));
    for (const auto &[size, picture] : pictures) {
        const QImage drawn = DrawingAt(size);
        // Counted rather than expected one by one, so a wrong picture gives one failure and not
        // thousands.
        int differing = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                differing += picture.pixel(x, y) != drawn.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << "pixels of the " << size << "-pixel picture that are not the drawing's";
    }
}

} // namespace
} // namespace stemning
