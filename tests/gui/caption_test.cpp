// SPDX-License-Identifier: GPL-3.0-or-later
// The photo's caption in the panel: folder and file names from outside,
// however long and whether or not they have spaces, shown whole inside the
// label's box on screens of one and two device pixels per pixel.

#include "fakes.h"
#include "library.h"
#include "terrbox.h"
#include "widgets.h"

#include <QCoreApplication>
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

// Every character of the label's text on one of its lines, every line inside
// the label's box, and the text painted at ratios 1 and 2 on those lines.
void ExpectWhole(WrappingLabel& label)
{
    const QRectF box = label.contentsRect();
    const std::vector<WrappingLabel::Line> lines = label.Lines();
    QString shown;
    for (const WrappingLabel::Line& line : lines) {
        shown += line.text;
        EXPECT_GE(line.box.left(), box.left()) << line.text.toStdString();
        EXPECT_LE(line.box.right(), box.right()) << line.text.toStdString();
        EXPECT_GE(line.box.top(), box.top()) << line.text.toStdString();
        EXPECT_LE(line.box.bottom(), box.bottom()) << line.text.toStdString();
    }
    EXPECT_EQ(shown.toStdString(), label.text().remove('\n').toStdString());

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
            ExpectWhole(label);
        }
    }
}

TEST(Caption, AnErrorBoxShowsALongPathWhole)
{
    TErrBox box("Cannot open /tmp/e2e/photos/a_photo_name_far_too_long_for_one_line_of_any_box.jpg\r\n\r\n"
                "There is no such file or folder.",
                nullptr);
    box.show();
    QCoreApplication::processEvents();
    WrappingLabel& label = *box.Label1;
    // In the middle of the box as it is shown, not only as it was laid out.
    const QPoint at = label.mapTo(&box, QPoint());
    EXPECT_NEAR(at.x(), (box.width() - label.width()) / 2, 1);
    EXPECT_LE(at.x() + label.width(), box.width());
    ExpectWhole(label);
}
