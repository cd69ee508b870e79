// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings dialog: the photo directory and four options of the
// settings block. Changes act at once; the file is written at closing.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace morvane {

struct Session;
class Dialogs;
class Outlet;

// The folder button's work, wherever the player presses one: the desktop's
// folder chooser, then the folder chosen taken as the photo directory and
// scanned, unless its path is longer than the settings file keeps. True
// when a folder was taken and scanned.
bool ChoosePhotoFolder(Session& session, Dialogs& dialogs, Outlet& outlet);

class TFSettings : public QDialog {
    Q_OBJECT
public:
    TFSettings(Session& session, Dialogs& dialogs, Outlet& outlet, QWidget* parent);

    QLabel* StaticText1;
    QPushButton* BDirSel;
    QCheckBox* CBDeep;
    QCheckBox* CBRandom;
    QLabel* LFound;
    QCheckBox* CBMovGrp;
    QCheckBox* CBLock;
    QPushButton* BDone;

    // Set when a change asks for the board to be drawn again.
    bool NeedRedraw = false;

    void FormActivate();
    void BDirSelClick();
    void CBDeepChange();
    void CBLockChange();
    void CBMovGrpChange();
    void CBRandomChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Session& session_;
    Dialogs& dialogs_;
    Outlet& outlet_;
};

} // namespace morvane
