#pragma once

#include "categoryscores.h"
#include "fixedlayoutwindow.h"
#include "pageprinter.h"

#include <QDateTime>

class BarChart;
class DiscardQuestion;
class QPlainTextEdit;
class QPushButton;
class SpokenStatus;

// The results window: the chart of the category scores of the last
// completed pass, the congratulation and the list of categories.
class TForm2 : public FixedLayoutWindow
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);
    // Tests hand the printer shorter times.
    explicit TForm2(const JobTimings &printTimings, QWidget *parent = nullptr);

    // Shows the window for a pass that has just been completed, at
    // completedAt, with the chart empty until Result is pressed.
    void Show(const CategoryScores &scores, const QDateTime &completedAt);

    void Button1Click(); // Result
    void Button2Click(); // Exit
    void Button3Click(); // Printout

    // The program ends: the window closes with it without asking, the user
    // having been asked for the program as a whole.
    void endWithProgram() { m_unprinted = false; }

signals:
    // The window holds the results of a pass that were not printed (true),
    // or no longer (false): they were printed or the window was closed.
    void unprintedResultsChanged(bool unprinted);
    // Closed, that is hidden until the next completion.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setUnprinted(bool unprinted);
    void describeChart();

    CategoryScores m_scores;
    QDateTime m_completedAt;
    bool m_shownBefore = false;
    bool m_textsLaidOut = false;
    bool m_unprinted = false;
    DiscardQuestion *m_discardQuestion = nullptr;
    PagePrinter *m_printer = nullptr;
    SpokenStatus *m_status = nullptr;

    BarChart *Chart1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QPushButton *Button3 = nullptr;
};
