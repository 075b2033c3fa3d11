#pragma once

#include <QString>

#include <functional>

class QPainter;
class QRectF;

// Prints one page on the default CUPS destination and checks the print
// system's answer at every step, so that a refused job is reported rather
// than silently lost. The printer is looked up on each call, never before.
class CupsPrinter
{
public:
    // Draws the page in logical units of 1/96 inch; page is the whole sheet.
    using PageDrawer = std::function<void(QPainter &painter, const QRectF &page)>;

    CupsPrinter() = default;
    Q_DISABLE_COPY_MOVE(CupsPrinter)

    // Renders the page and sends it as a job named title. Throws
    // std::runtime_error with a UTF-8 message, without a closing full stop,
    // when the page cannot be printed.
    void print(const QString &title, const PageDrawer &drawPage);

private:
    bool m_printing = false;
};
