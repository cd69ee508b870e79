// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's controls: built as the window's design has them, laid out
// in proportion to the client area, switched between setup and play, and
// given the texts the game shows; the game's status labels. Nothing here
// decides anything of the game.

#include "layout.h"
#include "progress.h"
#include "view.h"
#include "widgets.h"

#include <QCoreApplication>

#include <string>
#include <vector>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace morvane {

class Game;

class ControlPanel final : public StatusLabels {
    Q_DECLARE_TR_FUNCTIONS(ControlPanel)

public:
    // Builds the controls on the main window, in the design's stacking order.
    explicit ControlPanel(QWidget* form);
    ControlPanel(const ControlPanel&) = delete;
    ControlPanel& operator=(const ControlPanel&) = delete;

    QLabel* LCount;
    WrappingLabel* LPixNum;
    QLabel* LShuf;
    QLabel* LProg;
    ClickLabel* STHelp;
    ImageControl* IPreview;
    ShapeControl* SLine;
    ImageControl* IPuzzle;
    ImageControl* ISmall;
    QFrame* PPSel;
    ShapeControl* SDown;
    ShapeControl* SUp;
    ClickLabel* BSelect;
    ClickLabel* BClip;
    QFrame* PSSel;
    QLabel* LPuzSiz;
    ShapeControl* SDownS;
    ShapeControl* SUpS;
    QLabel* LSize;
    QLabel* LSize2;
    ImageControl* ISndOn;
    ImageControl* ISndOff;
    ImageControl* SBSettings;
    ImageControl* INum;
    ImageControl* INOff;
    ClickLabel* LPrev;
    QPushButton* BExit;
    QPushButton* BShowGood;
    ShapeControl* GoodBorder;
    QLabel* LScore;
    QPlainTextEdit* MDebug;
    // The summary of a solved puzzle: moves, time, par and the best so far.
    ClickLabel* LRecord;

    // Places, sizes and fonts every control for a client area of cw x ch;
    // the layout values that the rest of the window reads.
    LayoutValues ApplyLayout(int cw, int ch);
    const LayoutValues& Values() const { return values_; }

    // The controls of setup or of play; the clipboard label enabled as told.
    void ShowMode(bool setup, bool clipEnabled);
    void ShowSoundIcons(bool soundOn);
    void ShowNumberIcons(bool numsOn);
    void ShowGoodBorder(bool goodOn);
    void ShowPreviewCaption(const std::string& caption);

    // The status labels. The summary of a solve goes with the "Solved!" it
    // stands beside.
    void SetScoreText(const std::string& text) override;
    void HideCount() override;
    void ShowCount(const CountLabel& label) override;
    void SetShufText(const std::string& text) override;
    void SetSizeTexts(const std::string& size, const std::string& size2) override;
    // The solve's summary in its place, in a smaller font when it needs one.
    void ShowRecord(const std::string& text);
    void HideRecord();

private:
    void ShowCtrls(const std::vector<QWidget*>& show, const std::vector<QWidget*>& hide);
    void PlaceSelectorLabels(const Layout& layout);
    void PlaceSizeTexts();
    // Each line of the preview label's caption on a line of its own.
    void FitPreviewLabel();
    void FitRecord();

    QWidget* form_;
    LayoutValues values_;
    int recordFont_ = 0;
    // The score label has shown a score; the layout keeps it from then on.
    bool scoreShown_ = false;
};

// Every control of the panel and the board, as a screen reader reads them:
// each with its role and name, and a press that runs what a click runs.
void DescribeWindow(ControlPanel& panel, Game& game);

} // namespace morvane
