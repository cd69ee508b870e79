// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrbox.h"

#include "design.h"
#include "platform.h"
#include "widgets.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace morvane {

TErrBox::TErrBox(const std::string& errMsg, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), errMsg_(errMsg)
{
    setWindowTitle(tr("Error Message"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(Design(1110), Design(479));

    BOK = new QPushButton(tr("OK"), this);
    QFont okFont("Arial");
    okFont.setPixelSize(Design(42));
    okFont.setBold(true);
    BOK->setFont(okFont);
    QPalette okPal = BOK->palette();
    okPal.setColor(QPalette::ButtonText, QColor(0xFF, 0x00, 0x00));
    BOK->setPalette(okPal);
    BOK->setDefault(true);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);

    // A long message (a damaged board lists many pieces) scrolls instead of
    // pushing the OK button off the screen.
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(false);
    area_->setBackgroundRole(QPalette::Window);
    // The scroll area places the message itself each time it is laid out.
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A path in the message may be one long word: it wraps inside the box.
    Label1 = new WrappingLabel;
    Label1->setAlignment(Qt::AlignCenter);
    QFont labelFont("Times New Roman");
    labelFont.setPixelSize(Design(49));
    Label1->setFont(labelFont);
    QPalette labelPal = Label1->palette();
    labelPal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    Label1->setPalette(labelPal);
    area_->setWidget(Label1);
}

void TErrBox::showEvent(QShowEvent* event)
{
    FormActivate();
    QDialog::showEvent(event);
}

void TErrBox::FormActivate()
{
    Label1->setText(Caption(errMsg_));
    // A screen reader reads the message as the box opens, with its title.
    setAccessibleDescription(Label1->text());
    const int top = Design(88);
    const int okHeight = Design(108);
    const int wrapWidth = width() - 2 * Design(84);
    Label1->setFixedWidth(std::min(Label1->sizeHint().width(), wrapWidth));
    Label1->setFixedHeight(Label1->heightForWidth(Label1->width()));

    // The box grows for a long message, as far as the screen allows.
    int h = std::max(Design(479), top + Label1->height() + Design(40) + okHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        h = std::min(h, screen->availableGeometry().height() * 9 / 10);
    resize(width(), h);
    BOK->setGeometry(0, h - okHeight, width(), okHeight);
    area_->setGeometry(0, top, width(), h - okHeight - top);
    area_->widget()->move((width() - Label1->width()) / 2, 0);
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->geometry();
        move(owner.center() - rect().center());
    }
}

} // namespace morvane
