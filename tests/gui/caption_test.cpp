// SPDX-License-Identifier: GPL-3.0-or-later
// The photo's caption in the panel: folder and file names from outside,
// however long and whether or not they have spaces, shown whole inside the
// label's box on screens of one and two device pixels per pixel.

#include "fakes.h"
#include "library.h"
#include "widgets.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// The pixels of the label's text, painted on white at a device pixel ratio.
QImage Painted(QWidget& label, int ratio)
{
    QImage image(label.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool Ink(QRgb pixel)
{
    return qGray(pixel) < 160;
}

} // namespace

TEST(Caption, ALongNameOrFolderWrapsInsideTheLabelWithNothingCutOff)
{
    const std::string wallpapers = "/usr/share/wallpapers";
    const std::string deep = "/home/player/Pictures/Holidays_2023_Bretagne_Finistere_Crozon_Camaret_sur_Mer";
    struct Case {
        const char* what;
        std::string caption;
    };
    for (const Case& c :
         {Case{"a name without spaces", PhotoCaption(4, 12, wallpapers + "/Next/plasma__Grey_2560x1600.jpg", wallpapers)},
          {"a folder without spaces", PhotoCaption(0, 3, deep + "/IMG_4711.jpg", deep)},
          {"names with spaces", PhotoCaption(1, 6, "/photos/Alpine Lake in the Early Morning Light.jpg", "/photos")},
          {"a restored puzzle", "Restored Picture= plasma__Grey_2560x1600_with_a_longer_tail.jpg"}}) {
        for (const QSize client : {QSize(1920, 1017), QSize(1024, 741)}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << client.width() << " x " << client.height());
            Window w;
            w.Resize(client.width(), client.height());
            WrappingLabel& label = *w.form->Panel().LPixNum;
            label.setText(Caption(c.caption));
            const QRectF box = label.contentsRect();

            // Every character on a line, every line inside the box.
            const std::vector<WrappingLabel::Line> lines = label.Lines();
            QString shown;
            for (const WrappingLabel::Line& line : lines) {
                shown += line.text;
                EXPECT_GE(line.box.left(), box.left()) << line.text.toStdString();
                EXPECT_LE(line.box.right(), box.right()) << line.text.toStdString();
                EXPECT_LE(line.box.bottom(), box.bottom()) << line.text.toStdString();
            }
            EXPECT_EQ(shown, label.text().remove('\n'));

            // Painted, the text lies on those lines: in the label, nothing of
            // it left out at either end.
            for (const int ratio : {1, 2}) {
                const QImage image = Painted(label, ratio);
                int outside = 0;
                std::vector<int> onLine(lines.size(), 0);
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        if (!Ink(image.pixel(x, y)))
                            continue;
                        const QPointF at((x + 0.5) / ratio, (y + 0.5) / ratio);
                        bool on = false;
                        for (std::size_t i = 0; i < lines.size(); ++i)
                            if (lines[i].box.adjusted(-1, -1, 1, 1).contains(at)) {
                                ++onLine[i];
                                on = true;
                            }
                        outside += on ? 0 : 1;
                    }
                EXPECT_EQ(outside, 0) << "at ratio " << ratio;
                for (std::size_t i = 0; i < lines.size(); ++i)
                    EXPECT_EQ(onLine[i] > 0, !lines[i].text.trimmed().isEmpty())
                        << "at ratio " << ratio << ": " << lines[i].text.toStdString();
            }
        }
    }
}
