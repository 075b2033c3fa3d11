#pragma once

#include "categoryscores.h"
#include "fixedlayoutwindow.h"
#include "pageprinter.h"

class BarChart;
class QPlainTextEdit;
class QPushButton;

// The results window: the chart of the category scores of the last
// completed pass, the congratulation and the list of categories.
class TForm2 : public FixedLayoutWindow
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    // Shows the window for a pass that has just been completed, with the
    // chart empty until Result is pressed.
    void Show(const CategoryScores &scores);

    void Button1Click(); // Result
    void Button2Click(); // Exit
    void Button3Click(); // Printout

protected:
    void showEvent(QShowEvent *event) override;

private:
    CategoryScores m_scores;
    bool m_shownBefore = false;
    bool m_textsLaidOut = false;
    PagePrinter *m_printer = new PagePrinter(this);

    BarChart *Chart1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QPushButton *Button3 = nullptr;
};
