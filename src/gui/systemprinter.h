#pragma once

#include <QString>

#include <functional>

class QPainter;
class QRectF;

// Prints one page on the system's default printer through Qt's own printer
// support, for systems without CUPS. It reports what Qt learns of a failure;
// a job that the print system drops later goes unnoticed.
class SystemPrinter
{
public:
    // Draws the page in logical units of 1/96 inch; page is the whole sheet.
    using PageDrawer = std::function<void(QPainter &painter, const QRectF &page)>;

    SystemPrinter() = default;
    Q_DISABLE_COPY_MOVE(SystemPrinter)

    // Throws std::runtime_error with a UTF-8 message, without a closing full
    // stop, when the page cannot be printed.
    void print(const QString &title, const PageDrawer &drawPage);

private:
    bool m_printing = false;
};
