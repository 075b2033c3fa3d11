#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QMessageBox;
class QPushButton;
class QWidget;

// What to ask before an action throws away work that cannot be had back.
struct DiscardWarning
{
    QString text;
    QString discardCaption; // the button that lets the work go
    QString keepCaption; // the button that keeps it
};

// Asks a window's user before an action throws their work away. Keeping it is
// the default: Enter, Space and Escape keep it. Once the desktop session ends
// nothing is asked any more, and a question still open lets the work go: a
// box must not hold up the log-out or shut-down.
class DiscardQuestion : public QObject
{
public:
    explicit DiscardQuestion(QWidget *window);

    // True when the work may go.
    bool mayDiscard(const DiscardWarning &warning);

private:
    void endSession();

    QWidget *m_window;
    bool m_sessionEnding = false;
    QPointer<QPushButton> m_openDiscardButton;
};
