// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include "terrbox.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace morvane {

QWidget* QtDialogs::Owner() const
{
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // Before the main window is on screen a box is centred on the screen,
    // not over where the hidden window would be.
    return main_ && main_->isVisible() ? main_.data() : nullptr;
}

void QtDialogs::ShowErr(const std::string& text)
{
    errMsg_ = text;
    TErrBox box(errMsg_, Owner());
    box.exec();
}

void QtDialogs::Message(const std::string& text, const std::string& caption)
{
    QMessageBox box(QMessageBox::NoIcon, Caption(caption), Caption(text), QMessageBox::Ok, Owner());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<std::string> QtDialogs::ChooseDirectory(const std::string& initial)
{
    const QString dir = QFileDialog::getExistingDirectory(Owner(), QString(), FromNative(initial));
    if (dir.isEmpty())
        return std::nullopt;
    return ToNative(dir);
}

void QtDialogs::ReportError(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, "Morvane", Caption(text), QMessageBox::Ok, Owner());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace morvane
