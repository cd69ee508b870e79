// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's proportional layout: every position, size and font size
// of the control panel is a proportion of the client size. Texts that size
// themselves are measured by the window at the fonts chosen here and passed
// in, so the arithmetic stays a pure function.

#include <cstdint>
#include <string>

namespace morvane {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Rect&) const = default;
};

struct Size {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Size&) const = default;
};

// The layout values that other parts of the game read (font sizes in points).
struct LayoutValues {
    int32_t Margin = 0;
    int32_t PanelW = 0;
    int32_t FontSm = 0;
    int32_t FontPix = 0;
    int32_t FontMd = 0;
    int32_t FontLg = 0;
    int32_t IconSz = 0;
};

LayoutValues ComputeLayoutValues(int32_t clientW, int32_t clientH);

// Sizes of the self-sizing controls, measured at the fonts of the layout
// values: BExit and LPuzSiz at FontMd, LSize at FontLg, LSize2 at FontSm.
// BSelect has a fixed size.
struct MeasuredTexts {
    Size BExit;
    Size BSelect;
    Size LSize;
    Size LSize2;
    Size LPuzSiz;
    int32_t BClipHeight = 0;
};

// Every placed control; children of the two selector panels are relative to
// their panel. Widths and heights never come out negative.
struct Layout {
    LayoutValues values;
    // Working values, kept for inspection.
    int32_t PW = 0, PX = 0, PH = 0, AW = 0, AH = 0, AT = 0, AT2 = 0, LW = 0;
    int32_t K = 0, IS = 0, IX = 0, IY = 0;
    int32_t ArrowPenWidth = 0; // pen of SUp and SDown

    Rect BExit, LPixNum, PPSel, SDown, SUp, BSelect, BClip;
    Rect PSSel, SDownS, SUpS, LSize, LSize2, LPuzSiz, SLine;
    Rect LCount, LShuf, SBSettings, ISndOn, ISndOff, INum, INOff;
    Rect BShowGood, GoodBorder, STHelp, LProg, ISmall, LScore;
    // Font sizes of the placed texts (points).
    int32_t LCountFont = 0, STHelpFont = 0, LProgFont = 0;
    // The summary of a solved puzzle (moves, time, par, best): across the
    // panel in the gap between LPixNum and LCount, clear of every other
    // control; the window takes a smaller font when its text needs one.
    Rect LRecord;
    int32_t LRecordFont = 0;
    std::string LScoreCaption;
};

Layout ComputeLayout(int32_t clientW, int32_t clientH, const MeasuredTexts& measured);

} // namespace morvane
