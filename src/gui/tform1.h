#pragma once

#include "fixedlayoutwindow.h"
#include "keyrepeat.h"
#include "questionnaire.h"

class DiscardQuestion;
class SpokenStatus;
class QLabel;
class QPushButton;
class QSlider;
class QTextEdit;

// The questionnaire window: the instructions, then one item at a time, rated
// on the track bar.
class TForm1 : public FixedLayoutWindow
{
    Q_OBJECT

public:
    explicit TForm1(Questionnaire &state, QWidget *parent = nullptr);

    void Button2Click(); // Next
    void Button3Click(); // Start again
    void Button1Click(); // Exit

    // Whether the results window holds results that were not printed, which
    // ending the program would throw away.
    void setResultsUnprinted(bool unprinted) { m_resultsUnprinted = unprinted; }
    // The results window has been closed: where the focus is on no control,
    // a screen reader's user hears that the test is over and how to begin
    // another.
    void resultsClosed();

signals:
    // Carries the ratings as they stand at the completion.
    void questionnaireCompleted(const AnswerTable &answers);
    // The window closes and the program ends with it; what the user was
    // to be asked about is given up.
    void programEnding();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showInMemo(const QString &text);
    void focusRating();

    Questionnaire &m_state;
    KeyRepeat m_trackBarKeys;
    DiscardQuestion *m_discardQuestion = nullptr;
    SpokenStatus *m_status = nullptr;
    bool m_resultsUnprinted = false;

    QTextEdit *Memo1 = nullptr;
    QLabel *Image1 = nullptr;
    QSlider *TrackBar2 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label5 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button1 = nullptr;
};
