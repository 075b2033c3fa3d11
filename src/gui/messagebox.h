#pragma once

#include <QMessageBox>

// The program's message box. Its text is plain text: words from a print
// server or the system in it show as the characters they are, never as
// markup, links or pictures. However long a word in it, the box, frame
// included, stays within the screen.
class MessageBox : public QMessageBox
{
public:
    MessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
               QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
};
