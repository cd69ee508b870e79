// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfsettings.h"

#include "design.h"
#include "messages.h"
#include "outlet.h"
#include "platform.h"
#include "session.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>


namespace morvane {

namespace {
// The height goes through Design as the controls' geometry does and is set in pixels, so text and
// boxes keep their proportions whatever the desktop's font resolution.
QFont PixelFont(const QString& family, int designHeight, bool bold)
{
    QFont font(family);
    font.setPixelSize(Design(designHeight));
    font.setBold(bold);
    return font;
}
} // namespace

TFSettings::TFSettings(Session& session, Dialogs& dialogs, Outlet& outlet, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), session_(session), dialogs_(dialogs),
      outlet_(outlet)
{
    setWindowTitle(tr("FSettings"));
    // Comes before the controls are made: the heading and BDone take their geometry from width()
    // and height(), and there is no layout to correct them later.
    setFixedSize(Design(845), Design(751));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xB5, 0xFF, 0xFF));
    setPalette(pal);
    setAutoFillBackground(true);
    // Inherited by the children; of these only BDone, which sets no font of its own, ends up
    // showing it.
    setFont(PixelFont("Arial", 42, true));

    StaticText1 = new QLabel(tr("Puzzle Settings"), this);
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setFont(PixelFont("Times New Roman", 65, true));
    QPalette red = StaticText1->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x22, 0x22));
    StaticText1->setPalette(red);
    StaticText1->setGeometry(0, 0, width(), Design(74));

    BDirSel = new QPushButton(tr("Select Directory"), this);
    BDirSel->setToolTip(tr("Use to select a new directory for photos"));
    BDirSel->setFont(PixelFont("Arial", 39, true));
    // Reached by Tab, as every control of the dialog is, so that the
    // keyboard alone can choose a folder; a click leaves the focus alone.
    BDirSel->setFocusPolicy(Qt::TabFocus);
    BDirSel->setGeometry(Design(88), Design(107), Design(350), Design(66));

    auto checkBox = [this](const QString& caption, int left, int top, int w) {
        auto* box = new QCheckBox(caption, this);
        box->setFont(PixelFont("Arial", 37, false));
        box->setGeometry(Design(left), Design(top), Design(w), Design(46));
        return box;
    };
    CBDeep = checkBox(tr("Search subdirictories for Photos."), 152, 240, 564);
    CBRandom = checkBox(tr("Show Photos in Random Order"), 152, 308, 547);
    CBMovGrp = checkBox(tr("Move Grouped Pieces Together"), 152, 520, 555);
    CBLock = checkBox(tr("Lock Pieces that are in Place"), 152, 590, 505);

    LFound = new QLabel(tr("none"), this);
    // Qt would otherwise guess from the content whether the message is rich text.
    LFound->setTextFormat(Qt::PlainText);
    LFound->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LFound->setWordWrap(true);
    LFound->setFont(PixelFont("Arial", 26, false));
    LFound->setGeometry(Design(72), Design(392), Design(56), Design(31));

    BDone = new QPushButton(tr("Done"), this);
    BDone->setGeometry(0, height() - Design(70), width(), Design(70));
    connect(BDone, &QPushButton::clicked, this, &QDialog::accept);
    // Return closes the dialog from any of its check boxes.
    BDone->setDefault(true);
    // A screen reader names the dialog by its heading rather than its title.
    setAccessibleName(StaticText1->text());

    // Each call puts its second control right after its first, so the chain must run from front to
    // back. Tab then visits the check boxes in this order, not from top to bottom.
    setTabOrder(BDirSel, CBLock);
    setTabOrder(CBLock, CBRandom);
    setTabOrder(CBRandom, CBMovGrp);
    setTabOrder(CBMovGrp, CBDeep);
    setTabOrder(CBDeep, BDone);

    connect(BDirSel, &QPushButton::clicked, this, [this] { outlet_.Guarded([this] { BDirSelClick(); }); });
    // toggled fires on every change of the state, also when the program sets it.
    connect(CBDeep, &QCheckBox::toggled, this, [this] { outlet_.Guarded([this] { CBDeepChange(); }); });
    connect(CBLock, &QCheckBox::toggled, this, [this] { outlet_.Guarded([this] { CBLockChange(); }); });
    connect(CBMovGrp, &QCheckBox::toggled, this, [this] { outlet_.Guarded([this] { CBMovGrpChange(); }); });
    connect(CBRandom, &QCheckBox::toggled, this, [this] { outlet_.Guarded([this] { CBRandomChange(); }); });
}

// Runs at each showing, so the dialog is centred anew and its controls catch up with options
// changed elsewhere in the meantime.
void TFSettings::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->geometry();
        // Both centres are measured from their own origins: an owner at (100, 100) of 1000 by 800
        // has its centre at (599, 499), a dialog of 845 by 751 at (422, 375), so the dialog moves
        // to (177, 124).
        move(owner.center() - rect().center());
    }
    outlet_.Guarded([this] { FormActivate(); });
}

// Copies the game's options into the boxes. setChecked emits toggled where it changes a box, so
// that box's handler runs too and writes the same value back; for CBLock this also sets
// NeedRedraw, and for CBRandom, when it goes on, it mixes the photos.
void TFSettings::FormActivate()
{
    const Options& options = session_.game.options();
    CBLock->setChecked(options.lockOn);
    CBRandom->setChecked(options.randomOn);
    CBMovGrp->setChecked(options.groupOn);
    CBDeep->setChecked(options.deepOn);
    LFound->setText(Caption(session_.library.FoundMsg));
    // The message wraps, so its height is asked for the width it will have. Only the y of the
    // constructor's placing is kept.
    LFound->setGeometry(10, LFound->y(), width(), LFound->heightForWidth(width()));
}

bool ChoosePhotoFolder(Session& session, Dialogs& dialogs, Outlet& outlet)
{
    Game& game = session.game;
    const auto chosen = dialogs.ChooseDirectory(game.options().photoDir);
    // The player closed the chooser without a choice: nothing has changed yet.
    if (!chosen)
        return false;
    // A path the settings file cannot keep whole would be scanned cut, in
    // another folder: it is refused as an argument is, and the old stays.
    if (!game.SetPhotoDir(*chosen)) {
        outlet.Show(message::FolderTooLong(*chosen, PhotoDirMax));
        return false;
    }
    // The folder is already set at this point, so the result is true even when the scan comes back
    // with a complaint to show.
    outlet.Show(session.library.Scan(game.options(), session.random, session.clock));
    return true;
}

void TFSettings::BDirSelClick()
{
    // On false the list was not scanned again, and the message on LFound still holds.
    if (!ChoosePhotoFolder(session_, dialogs_, outlet_))
        return;
    LFound->setText(Caption(session_.library.FoundMsg));
    LFound->setFixedHeight(LFound->heightForWidth(LFound->width()));
}

void TFSettings::CBDeepChange()
{
    // Only the option is set; this handler starts no scan of its own.
    session_.game.SetOption(Option::Deep, CBDeep->isChecked());
}

void TFSettings::CBLockChange()
{
    session_.game.SetOption(Option::Lock, CBLock->isChecked());
    // The frames that show locked pieces follow the option once the dialog closes.
    NeedRedraw = true;
}

void TFSettings::CBMovGrpChange()
{
    session_.game.SetOption(Option::Group, CBMovGrp->isChecked());
}

void TFSettings::CBRandomChange()
{
    session_.game.SetOption(Option::Random, CBRandom->isChecked());
    // Mixing happens only on switching on. Switching off leaves the list in the order it has.
    if (session_.game.options().randomOn)
        session_.library.MixPhotos(session_.random, session_.clock);
}

} // namespace morvane
