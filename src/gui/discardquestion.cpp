/*
 * Puts a modal question to the user and lets the end of the desktop session answer it. The session
 * signal sets a flag that settles later questions and clicks the discard button of an open box, so
 * exec() returns as if the user had chosen it.
 */
#include "discardquestion.h"

#include "messagebox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

DiscardQuestion::DiscardQuestion(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &DiscardQuestion::endSession);
}

bool DiscardQuestion::mayDiscard(const DiscardWarning &warning)
{
    if (m_sessionEnding)
        return true;
    MessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), warning.text,
                   QMessageBox::NoButton, m_window);
    QPushButton *discard = box.addButton(warning.discardCaption, QMessageBox::DestructiveRole);
    QPushButton *keep = box.addButton(warning.keepCaption, QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    // The pointer clears itself when the box goes, so endSession() cannot click a deleted button.
    m_openDiscardButton = discard;
    box.exec();
    return box.clickedButton() == discard;
}

void DiscardQuestion::endSession()
{
    m_sessionEnding = true;
    if (m_openDiscardButton)
        m_openDiscardButton->click();
}
