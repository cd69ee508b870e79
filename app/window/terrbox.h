// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error box: one modal window per message, closed with its OK button.

#include <QDialog>

#include <string>

class QPushButton;
class QScrollArea;

namespace morvane {

class WrappingLabel;

class TErrBox : public QDialog {
    Q_OBJECT
public:
    TErrBox(const std::string& errMsg, QWidget* owner);

    QPushButton* BOK;
    WrappingLabel* Label1;

    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string errMsg_;
    QScrollArea* area_;
};

} // namespace morvane
