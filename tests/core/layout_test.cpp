// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {
// Fixed text sizes stand in for measured ones, so the results do not depend on the fonts of the
// machine that runs the tests.
MeasuredTexts Texts()
{
    MeasuredTexts t;
    t.BExit = {60, 36};
    t.BSelect = {77, 33};
    t.LSize = {150, 40};
    t.LSize2 = {180, 20};
    t.LPuzSiz = {170, 24};
    t.BClipHeight = 33;
    return t;
}
} // namespace

TEST(Layout, WorkedExample1920x1017)
{
    const Layout L = ComputeLayout(1920, 1017, Texts());
    const LayoutValues& v = L.values;
    EXPECT_EQ(v.FontSm, 13);
    EXPECT_EQ(v.FontPix, 13);
    EXPECT_EQ(v.FontMd, 16);
    EXPECT_EQ(v.FontLg, 26);
    EXPECT_EQ(v.IconSz, 41);
    EXPECT_EQ(v.Margin, 10);
    EXPECT_EQ(v.PanelW, 268);
    EXPECT_EQ(L.PW, 222);
    // The panel is centred in PanelW: (268 - 222) / 2 = 23.
    EXPECT_EQ(L.PX, 23);
    EXPECT_EQ(L.PH, 132);
    EXPECT_EQ(L.AW, 27);
    EXPECT_EQ(L.AH, 44);
    EXPECT_EQ(L.AT, 33);
    EXPECT_EQ(L.PPSel, (Rect{23, 559, 222, 132}));
    // LW is three quarters of PanelW, 268 * 0.75 = 201.
    EXPECT_EQ(L.LW, 201);
    EXPECT_EQ(L.LCount, (Rect{33, 508, 201, 30}));
    EXPECT_EQ(L.LPixNum, (Rect{40, 274, 188, 188}));
    EXPECT_EQ(L.LShuf.top, 936);
    EXPECT_EQ(L.LShuf.left, 278);
    EXPECT_EQ(L.K, 8);
    EXPECT_EQ(L.IS, 43);
    EXPECT_EQ(L.IX, 61);
    EXPECT_EQ(L.IY, 952);
    EXPECT_EQ(L.BShowGood, (Rect{195, 964, 43, 43}));
    // The border lies 6 pixels outside the button on each side: 195 - 6, 964 - 6 and 43 + 2 * 6.
    EXPECT_EQ(L.GoodBorder, (Rect{189, 958, 55, 55}));
    EXPECT_EQ(L.STHelp, (Rect{33, 864, 201, 30}));
    EXPECT_EQ(L.LProg, (Rect{33, 905, 201, 25}));
    // The small picture keeps 3 pixels free at the left and right of the panel column, so its
    // width is 268 - 6.
    EXPECT_EQ(L.ISmall, (Rect{3, 3, 262, 248}));
    EXPECT_EQ(L.ArrowPenWidth, 1);
    // The icon row: INum covers columns 184..224 and rows 952..992.
    EXPECT_EQ(L.SBSettings, (Rect{61, 952, 41, 41}));
    EXPECT_EQ(L.ISndOn, (Rect{102, 952, 41, 41}));
    // The on and off icons share one place, as only one of the two is meant to be seen at a time.
    EXPECT_EQ(L.ISndOff, L.ISndOn);
    EXPECT_EQ(L.INum, (Rect{184, 952, 41, 41}));
    EXPECT_EQ(L.INOff, L.INum);
    EXPECT_EQ(L.SLine, (Rect{268, 0, 4, 1017}));
    // PSSel follows PPSel after one margin: 559 + 132 + 10 = 701.
    EXPECT_EQ(L.PSSel, (Rect{23, 701, 222, 132}));
    EXPECT_EQ(L.SDown, (Rect{10, 33, 27, 44}));
    // The right arrow mirrors the left one inside the panel: 222 - 27 - 10 = 185.
    EXPECT_EQ(L.SUp, (Rect{185, 33, 27, 44}));
    EXPECT_EQ(L.LScore, (Rect{10, 10, 0, 0}));
    EXPECT_EQ(L.LScoreCaption, "++\r\n~~");
}

TEST(Layout, ControlsPlacedFromTheirMeasuredSizes)
{
    const Layout L = ComputeLayout(1920, 1017, Texts());
    // The button is set from the bottom right corner by its own measured size, so a longer text
    // grows to the left.
    EXPECT_EQ(L.BExit, (Rect{1920 - 60 - 10, 1017 - 36 - 10, 60, 36}));
    EXPECT_EQ(L.BSelect, (Rect{72, 33, 77, 33}));      // floor((222 - 77) / 2)
    // The clip button is as wide as the panel, so only its height is measured. It lies one margin
    // below BSelect, whose top is AT.
    EXPECT_EQ(L.BClip, (Rect{0, 33 + 33 + 10, 222, 33}));
    // AT2 centres the arrows' row on the height of LSize, so these arrows move with the measured
    // text while SDown and SUp do not.
    EXPECT_EQ(L.AT2, 46);                              // floor((132 - 40) / 2)
    EXPECT_EQ(L.SDownS, (Rect{10, 46, 27, 44}));
    EXPECT_EQ(L.SUpS, (Rect{185, 46, 27, 44}));
    EXPECT_EQ(L.LSize, (Rect{36, 46, 150, 40}));
    // The text is centred, (222 - 180) / 2 = 21, and then moved one margin to the left.
    EXPECT_EQ(L.LSize2, (Rect{21 - 10, 46 + 40 + 10, 180, 20}));
    EXPECT_EQ(L.LPuzSiz, (Rect{26, 5, 170, 24}));
}

TEST(Layout, WorkedExample800x600)
{
    const Layout L = ComputeLayout(800, 600, Texts());
    EXPECT_EQ(L.values.Margin, 4);
    EXPECT_EQ(L.values.PanelW, 112);
    EXPECT_EQ(L.values.FontSm, 8);
    EXPECT_EQ(L.values.FontMd, 10);
    EXPECT_EQ(L.values.FontLg, 16);
    EXPECT_EQ(L.values.IconSz, 28);
    EXPECT_EQ(L.PW, 92);
    EXPECT_EQ(L.PH, 78);
    EXPECT_EQ(L.IY, 563);
}

TEST(Layout, HalvesGoToEvenInTheSinglePrecisionSteps)
{
    // PanelW 102 and 106 come from client widths 729 and 757.
    EXPECT_EQ(ComputeLayout(729, 600, Texts()).values.PanelW, 102);
    // 102 * 0.75 is 76.5 and goes down to 76, while 106 * 0.75 is 79.5 and goes up to 80. Plain
    // rounding up would give 77 for the first, cutting off 79 for the second.
    EXPECT_EQ(ComputeLayout(729, 600, Texts()).LW, 76);
    EXPECT_EQ(ComputeLayout(757, 600, Texts()).values.PanelW, 106);
    EXPECT_EQ(ComputeLayout(757, 600, Texts()).LW, 80);
    // PH 10 and 14 come from client heights 77 and 108.
    EXPECT_EQ(ComputeLayout(800, 77, Texts()).PH, 10);
    // AT is a quarter of PH: 2.5 goes to 2 and 3.5 to 4.
    EXPECT_EQ(ComputeLayout(800, 77, Texts()).AT, 2);
    EXPECT_EQ(ComputeLayout(800, 108, Texts()).PH, 14);
    EXPECT_EQ(ComputeLayout(800, 108, Texts()).AT, 4);
}

TEST(Layout, SizesThatComeOutNegativeAreZero)
{
    // In a 30 x 20 window the margins and fixed insets are larger than the space, so plain
    // subtraction would give negative sizes.
    const Layout L = ComputeLayout(30, 20, Texts());
    for (const Rect& r : {L.BExit, L.LPixNum, L.PPSel, L.SDown, L.SUp, L.BSelect, L.BClip, L.PSSel, L.SDownS,
                          L.SUpS, L.LSize, L.LSize2, L.LPuzSiz, L.SLine, L.LCount, L.SBSettings, L.ISndOn, L.INum,
                          L.BShowGood, L.GoodBorder, L.STHelp, L.LProg, L.ISmall}) {
        EXPECT_GE(r.width, 0);
        EXPECT_GE(r.height, 0);
    }
    EXPECT_EQ(L.ISmall.width, 0); // PanelW 4 - 6
}

namespace {

bool Overlap(const Rect& a, const Rect& b)
{
    // The comparisons are strict, so rectangles that only share an edge do not overlap, for
    // example one that ends at 102 and one that starts there. A rectangle of no width still counts
    // when it lies strictly inside the other.
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
        && b.top < a.top + a.height;
}

} // namespace

// The solve's summary has room for two lines of its font inside the panel,
// on every screen from 1024 x 768 to 3840 x 2160, and covers no other
// control.
TEST(Layout, TheSolveSummaryCoversNoControl)
{
    const Size sizes[] = {{1024, 768}, {1024, 741}, {1280, 800}, {1366, 768}, {1280, 1024},
                          {1920, 1017}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
    for (const Size size : sizes) {
        // The trace names the window size, since the same checks run for every entry.
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Layout L = ComputeLayout(size.width, size.height, Texts());
        const Rect& r = L.LRecord;
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.left + r.width, L.values.PanelW);
        // The text height is judged by the font size alone; a summary box lower than two lines
        // would cut off the second.
        EXPECT_GE(r.height, 2 * L.LRecordFont) << "two lines of its font";
        // BSelect, SDown and the other parts inside the two panels are left out: their positions
        // count from the panel's corner, so PPSel and PSSel are compared in their place.
        const struct {
            const char* name;
            Rect rect;
        } controls[] = {{"LPixNum", L.LPixNum}, {"PPSel", L.PPSel},       {"PSSel", L.PSSel},
                        {"LCount", L.LCount},   {"STHelp", L.STHelp},     {"LProg", L.LProg},
                        {"SBSettings", L.SBSettings}, {"ISndOn", L.ISndOn}, {"INum", L.INum},
                        {"GoodBorder", L.GoodBorder}, {"ISmall", L.ISmall}, {"SLine", L.SLine}};
        for (const auto& c : controls)
            EXPECT_FALSE(Overlap(r, c.rect)) << c.name;
    }
}
