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
