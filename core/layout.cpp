// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout.h"

#include "rounding.h"

#include <algorithm>

namespace morvane {

namespace {

// Turns the client size and the measured texts into the rectangles and font sizes of the window's
// controls. ComputeLayoutValues comes first, because the window needs its fonts to measure the
// texts that ComputeLayout then takes. ComputeLayout derives the same values again, so both calls
// need the same client size. Inside it the order matters too: later rectangles are built from the
// edges of earlier ones.
int32_t R(double x) { return RoundToInt(x); }
// Both factors and the product in single precision.
int32_t RSingle(int32_t a, float f) { return RoundToInt(static_cast<float>(a) * f); }
// Clears the lowest bit, so 269 becomes 268; meant for values from 0 to 0xFFFFFF, as the mask
// drops the higher bits too.
int32_t Even(int32_t x) { return x & 0xFFFFFE; }

// In a tiny window a subtraction can make a size negative; it becomes 0 here, while the position
// is left as computed.
Rect Bounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return {left, top, std::max(width, 0), std::max(height, 0)};
}

// A text centred in the control panel, LW wide.
Rect PlaceLabel(int32_t top, int32_t size, int32_t lw, int32_t panelW)
{
    const int32_t width = std::max(lw, 0);
    return Bounds((panelW - width) / 2, top, width, R(size * 1.9));
}

} // namespace

// Fonts and icons follow the shorter side, margin and panel the width alone. At 1920 x 1080,
// FontMd is 17 (17.28), IconSz 42 (42.4) and PanelW 268 (268.8, made even).
LayoutValues ComputeLayoutValues(int32_t clientW, int32_t clientH)
{
    const int32_t m = std::min(clientW, clientH);
    LayoutValues v;
    v.FontSm = R(m * 0.013);
    v.FontPix = R(m * 0.013);
    v.FontMd = R(m * 0.016);
    v.FontLg = R(m * 0.026);
    v.IconSz = R(m * 0.03 + 10);
    v.Margin = R(clientW * 0.005);
    v.PanelW = Even(R(clientW * 0.14));
    return v;
}

Layout ComputeLayout(int32_t cw, int32_t ch, const MeasuredTexts& t)
{
    Layout L;
    L.values = ComputeLayoutValues(cw, ch);
    const LayoutValues& v = L.values;
    const int32_t margin = v.Margin;
    const int32_t panelW = v.PanelW;

    L.BExit = Bounds(cw - t.BExit.width - margin, ch - t.BExit.height - margin, t.BExit.width, t.BExit.height);
    const int32_t pixW = R(panelW * 0.7);
    L.LPixNum = Bounds(R(panelW * 0.15), panelW + 6, pixW, pixW);
    L.ArrowPenWidth = R(panelW * 0.005);

    L.PW = Even(R(panelW * 0.83));
    // PanelW and PW are both even, so this halves without a remainder and the selector panels have
    // equal space on both sides: (268 - 222) / 2 = 23.
    L.PX = (panelW - L.PW) / 2;
    L.PH = Even(R(ch * 0.13));
    L.AW = R(L.PW * 0.12);
    L.AH = R(L.PH * 0.33);
    L.AT = RSingle(L.PH, 0.25f);

    L.PPSel = Bounds(L.PX, R(ch * 0.55), L.PW, L.PH);
    L.SDown = Bounds(margin, L.AT, L.AW, L.AH);
    L.SUp = Bounds(L.PW - margin - L.AW, L.AT, L.AW, L.AH);
    L.BSelect = Bounds(FloorHalf(L.PPSel.width - t.BSelect.width), L.AT, t.BSelect.width, t.BSelect.height);
    L.BClip = Bounds(0, L.BSelect.top + L.BSelect.height + margin, L.PW, t.BClipHeight);

    L.PSSel = Bounds(L.PX, L.PPSel.top + L.PPSel.height + margin, L.PW, L.PH);
    // The same formula as the top of LSize below, so the size arrows and the size text start at
    // one height.
    L.AT2 = FloorHalf(L.PSSel.height - t.LSize.height);
    L.SDownS = Bounds(margin, L.AT2, L.AW, L.AH);
    L.SUpS = Bounds(L.PW - margin - L.AW, L.AT2, L.AW, L.AH);
    L.LSize = Bounds(FloorHalf(L.PSSel.width - t.LSize.width), FloorHalf(L.PSSel.height - t.LSize.height),
                     t.LSize.width, t.LSize.height);
    L.LSize2 = Bounds(FloorHalf(L.PSSel.width - t.LSize2.width) - margin, L.LSize.top + L.LSize.height + margin,
                      t.LSize2.width, t.LSize2.height);
    L.LPuzSiz = Bounds((L.PW - t.LPuzSiz.width) / 2, margin / 2, t.LPuzSiz.width, t.LPuzSiz.height);
    L.SLine = Bounds(panelW, 0, 4, ch);

    L.LW = RSingle(panelW, 0.75f);
    L.LCount = PlaceLabel(RSingle(ch, 0.5f), v.FontMd, L.LW, panelW);
    L.LCountFont = v.FontMd;
    L.LRecordFont = v.FontSm;
    const int32_t recordTop = L.LPixNum.top + L.LPixNum.height + margin;
    // Fills what is left between the picture and the count label, one margin clear of each; when
    // nothing is left, Bounds makes the height 0.
    L.LRecord = Bounds(margin, recordTop, panelW - 2 * margin, L.LCount.top - margin - recordTop);
    L.LShuf = Bounds(panelW + margin, R(ch * 0.92), 0, 0);

    L.K = R(panelW * 0.03);
    L.IS = R(panelW * 0.16);
    L.IX = R(std::min(cw, ch) * 0.05 + 10);
    L.IY = ch - v.IconSz - 3 * L.K;
    L.SBSettings = Bounds(L.IX, L.IY, v.IconSz, v.IconSz);
    L.ISndOn = Bounds(L.IX + v.IconSz, L.IY, v.IconSz, v.IconSz);
    L.ISndOff = L.ISndOn;
    // Starts three icon widths from IX, after settings, sound and a gap one icon wide. The on and
    // off icons of a pair share one rectangle.
    L.INum = Bounds(L.IX + 3 * v.IconSz, L.IY, v.IconSz, v.IconSz);
    L.INOff = L.INum;

    L.BShowGood = Bounds(panelW - 3 * margin - L.IS, ch - margin - L.IS, L.IS, L.IS);
    // The border reaches 6 pixels beyond the button on every side, hence 12 more in width and
    // height.
    L.GoodBorder = Bounds(L.BShowGood.left - 6, L.BShowGood.top - 6, L.BShowGood.width + 12,
                          L.BShowGood.height + 12);

    const int32_t helpTop = R(ch * 0.85);
    L.STHelp = PlaceLabel(helpTop, v.FontMd, L.LW, panelW);
    L.STHelpFont = v.FontMd;
    L.LProg = PlaceLabel(helpTop + R(ch * 0.04), v.FontSm, L.LW, panelW);
    L.LProgFont = v.FontSm;
    L.ISmall = Bounds(3, 3, panelW - 6, panelW - 20);

    L.LScore = Bounds(margin, margin, 0, 0);
    L.LScoreCaption = "++\r\n~~";
    return L;
}

} // namespace morvane
