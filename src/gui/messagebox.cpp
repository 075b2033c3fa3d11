#include "messagebox.h"

#include <QLayout>
#include <QScreen>

MessageBox::MessageBox(Icon icon, const QString &title, const QString &text,
                       StandardButtons buttons, QWidget *parent)
    : QMessageBox(icon, title, text, buttons, parent)
{
    setTextFormat(Qt::PlainText);
}

void MessageBox::showEvent(QShowEvent *event)
{
    // QMessageBox sizes itself here. A word too long for any line makes it
    // as wide as a small screen, and the window frame then reaches past the
    // screen's edges; a tenth of the width is left for the frame.
    QMessageBox::showEvent(event);
    const int limit = screen()->availableGeometry().width() * 9 / 10;
    if (width() <= limit)
        return;
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(limit)
                                                     : layout()->totalMinimumSize().height();
    setFixedSize(limit, height);
    adjustPosition(parentWidget());
}
