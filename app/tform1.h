#pragma once
// The main window: the control panel on the left, the board on the right.
// Its handlers translate the player's actions into calls of the game's
// rules; as the game's view it paints the board and sets the labels.

#include "app/platform.h"
#include "app/session.h"
#include "core/layout.h"
#include "core/view.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace morvane {

class ClickLabel;
class ImageControl;
class ShapeControl;
class TFSettings;

// The platform pieces the window uses.
struct Services {
    PictureDecoder& decoder;
    SoundPlayer& sound;
    Clipboard& clipboard;
    DocumentOpener& opener;
    Dialogs& dialogs;
};

class TForm1 : public QWidget, public GameView {
    Q_OBJECT
public:
    TForm1(Session& session, Services services);
    ~TForm1() override;

    // Controls, owned by the window.
    QLabel* LCount;
    QLabel* LPixNum;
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

    // The settings dialog, created hidden with the window.
    TFSettings* FSettings = nullptr;

    // Event handlers.
    void FormCreate();
    void FormActivate();
    void FormResize();
    void FormKeyDown(int key);
    void FormClose();
    void IPuzzleMouseDown(Qt::MouseButton button, int x, int y);
    void ISmallClick();
    void BSelectClick();
    void BClipClick();
    void SBSoundClick();
    void INumClick();
    void BShowGoodClick();
    void BExitClick();
    void STHelpClick();
    void SDownSMouseDown(ShapeControl* sender);
    void SDownMouseDown();
    void SUpMouseDown();
    void BSettingsClick();

    // Modes and toggles.
    void SetMode(bool setup);
    void ShowSndIcon();
    void ShowNumIcon();

    // Pictures.
    void AdjPixSiz(const std::string& caller);
    void ShowPix();
    bool LoadPix();
    bool LoadClip();
    void DrawPreview();
    void StepPix(bool forward);
    bool ClipHasBitmap();

    // Settings file and the saved puzzle.
    void LoadIni();
    void SaveIni();
    bool RestoreGame();

    // Fits the picture on show to the client area the window has now,
    // keeping the board as it is, and draws preview and board again.
    void RefitBoard();

    void InitPuzCanvas();
    bool RestoreOld() const { return restoreOld_; }
    bool Activated() const { return activated_; }

    // The two bitmaps of the board.
    const QImage& PuzzleBitmap() const { return puzzle_; }
    const QImage& PreviewBitmap() const { return preview_; }
    // Puts a picture into the preview as if a load had drawn it.
    void SetPreviewBitmap(const QImage& image);

    // GameView.
    void DrawCell(int32_t cell) override;
    void DrawBoard() override;
    void MarkSel(uint32_t cell, uint8_t colourIndex) override;
    void DrawGroupLinks() override;
    void RepaintPuzzle() override;
    void PlaceBoardImages(const Rect& bounds) override;
    void SetScoreText(const std::string& text) override;
    void HideCount() override;
    void ShowCount(const CountLabel& label) override;
    void SetShufText(const std::string& text) override;
    void SetSizeTexts(const std::string& size, const std::string& size2) override;
    void PlaySound(const std::string& file) override;
    void ShowErr(const std::string& text) override;

    // Runs a handler; a failure it does not handle itself reaches the
    // general error report and the game goes on.
    void Guarded(const std::function<void()>& handler);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ShowCtrls(const std::vector<QWidget*>& show, const std::vector<QWidget*>& hide);
    void PlaceSizeTexts();
    // The whole caption of a text placed in the panel, widened or in a
    // smaller font where the panel is narrow.
    void ShowWholeCaption(QLabel* label, int panelW);
    // A smaller font until the self-sizing label is at most `room` wide;
    // true when it had to shrink.
    static bool ShrinkToFit(QLabel* label, int room);
    void FitPreviewLabel();
    // The first activation's two ways in.
    bool ContinueSavedPuzzle();
    void StartFromPhoto();
    void ShowFoundMsg();
    void PlaceSelectorLabels(const Layout& layout);
    static void FitCaption(QLabel* label, int points);

    Session& session_;
    Game& game_;
    Services services_;
    QImage puzzle_;
    QImage preview_;
    QFont numberFont_;
    std::string loadErr_;
    bool restoreOld_ = false;
    bool activated_ = false;
    bool shown_ = false;
    // The score label has shown a score; the layout keeps it from then on.
    bool scoreShown_ = false;
    // The client area the board was last fitted to.
    QSize fittedClient_;
    // The first activation waits until the window manager has given the
    // window its final size; refits wait until a burst of resizes is over.
    QTimer* activateTimer_ = nullptr;
    QTimer* refitTimer_ = nullptr;
};

} // namespace morvane
