#include "tform2.h"

#include "barchart.h"
#include "categories.h"
#include "categorypoints.h"
#include "discardquestion.h"
#include "discardtexts.h"
#include "formcontrols.h"
#include "layoutfonts.h"
#include "printmessages.h"
#include "proftestapplication.h"
#include "resultspage.h"
#include "spokenquestionnaire.h"
#include "spokenresults.h"
#include "spokenstatus.h"
#include "windowstyle.h"
#include "windowtexts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The window's fixed layout, in pixels at 96 dpi.
constexpr QPoint FramePosition{53, 110};
constexpr QSize ClientSize{817, 713};
constexpr int DefaultFontSize = 11;

constexpr QRect Chart1Rect{0, 0, 817, 393};
constexpr QRect Button1Rect{8, 400, 121, 33};
constexpr QRect Memo1Rect{144, 400, 561, 33};
constexpr QRect Button2Rect{712, 400, 105, 33};
constexpr QRect Memo2Rect{8, 440, 801, 273};
constexpr QRect Button3Rect{712, 448, 105, 33};

// The chart's name names at most this many categories: with many at one
// score, the rest are counted.
constexpr int ChartNameNames = 5;

QPlainTextEdit *memo(QWidget *parent, const char *name, const QRect &rect)
{
    auto *result = place(new QPlainTextEdit(parent), name, rect);
    result->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    result->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    result->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    result->setTabChangesFocus(true);
    return result;
}

QString categoryList()
{
    QStringList lines;
    for (int k = 1; k <= CategoryCount; ++k)
        lines.append(categoryByNumber(k).line.toString());
    return lines.join(u'\n');
}

} // namespace

TForm2::TForm2(QWidget *parent)
    : TForm2(JobTimings(), parent)
{
}

TForm2::TForm2(const JobTimings &printTimings, QWidget *parent)
    : FixedLayoutWindow(FramePosition, ClientSize, parent)
    , m_discardQuestion(new DiscardQuestion(this))
    , m_printer(new PagePrinter(printTimings, this))
    , m_status(new SpokenStatus(this))
{
    setObjectName(u"Form2"_s);
    setWindowTitle(resultsCaption());
    // The contacts are in the congratulation: the name says only what the
    // window is, however often it is heard.
    setAccessibleName(u"Результаты тестирования"_s);
    setAttribute(Qt::WA_QuitOnClose, false); // closing it only hides it
    QPalette palette = this->palette();
    setDesignColor(palette, QPalette::WindowText, clWindowText);
    setDesignColor(palette, QPalette::ButtonText, clWindowText);
    setPalette(palette);

    Chart1 = place(new BarChart(canvas()), "Chart1", Chart1Rect);
    Button1 = button(canvas(), "Button1", Button1Rect, u"Результат"_s, clWindowText);
    Memo1 = memo(canvas(), "Memo1", Memo1Rect);
    Button2 = button(canvas(), "Button2", Button2Rect, u"Exit"_s, clWindowText);
    Memo2 = memo(canvas(), "Memo2", Memo2Rect);
    // Made after the list, so that it stands on top of the list's corner.
    Button3 = button(canvas(), "Button3", Button3Rect, u"Распечатка"_s, clWindowText);

    Button1->setAccessibleName(u"Результат"_s);
    // Only a completed pass shows the window, and Result is where its focus is.
    Button1->setAccessibleDescription(u"Тест завершён. Показать баллы на диаграмме."_s);
    Memo1->setAccessibleName(u"Поздравление"_s);
    Memo1->setAccessibleDescription(u"Поздравление и контакты школы"_s);
    // Named as it is labelled, so that what is seen is what voice control
    // and a screen reader know.
    Button2->setAccessibleName(u"Exit"_s);
    Button2->setAccessibleDescription(u"Выход: закрыть окно результатов"_s);
    Memo2->setAccessibleName(u"Направления"_s);
    Memo2->setAccessibleDescription(u"Пояснения к двадцати профессиональным направлениям"_s);
    Button3->setAccessibleName(u"Распечатка"_s);
    Button3->setAccessibleDescription(u"Напечатать результаты на принтере по умолчанию"_s);
    describeChart();

    // The chart is reached only once it has bars.
    setTabOrder(Button1, Chart1);
    setTabOrder(Chart1, Button2);
    setTabOrder(Button2, Memo1);
    setTabOrder(Memo1, Memo2);
    setTabOrder(Memo2, Button3);
    Button1->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
}

void TForm2::Show(const CategoryScores &scores, const QDateTime &completedAt)
{
    // Each pass shows its own results, scored at its completion.
    m_scores = scores;
    m_completedAt = completedAt;
    setUnprinted(true);
    Chart1->clear();
    describeChart();
    // What the last user typed into the texts is not for the next one.
    if (m_textsLaidOut) {
        Memo1->setPlainText(congratulationText());
        Memo2->setPlainText(categoryList());
    }
    Button1->setEnabled(true);
    Button1->setFocus();

    if (!m_shownBefore)
        setWindowState(Qt::WindowMaximized);
    else if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    m_shownBefore = true;
    // Wayland lets no program raise, activate or restore a window that is
    // already on the screen; one shown anew comes to the front with the focus.
    if (isVisible() && QGuiApplication::platformName().startsWith(u"wayland"_s))
        hide();
    show();
    raise();
    activateWindow();
}

void TForm2::showEvent(QShowEvent *event)
{
    // The window is made hidden at start-up, where its face and texts would
    // be loaded and laid out for nothing: they come when it is first shown,
    // before it is drawn, and again with each pass.
    if (!m_textsLaidOut) {
        setFont(pixelFont(SansSerifFamily, DefaultFontSize));
        Memo1->setPlainText(congratulationText());
        Memo2->setPlainText(categoryList());
        m_textsLaidOut = true;
    }
    FixedLayoutWindow::showEvent(event);
}

void TForm2::Button1Click()
{
    Button1->setEnabled(false);
    Chart1->setPoints(categoryPoints(m_scores));
    describeChart();
    // Qt would pass the focus on to Exit, where the key that pressed Result
    // would close the window. The chart takes it, where keys do nothing, and
    // a screen reader says the results.
    Chart1->setFocus();
}

void TForm2::describeChart()
{
    // The chart's title, then the scores from the highest, equal scores
    // sharing their place: the best places, as the page prints them in bold
    // (ties with the third too), with a few names however many tie; and in
    // the description all of them.
    if (Chart1->Series1().isEmpty()) {
        Chart1->setAccessibleName(u"Результат. Диаграмма пуста"_s);
        Chart1->setAccessibleDescription(u"Баллы появятся после нажатия кнопки «Результат»."_s);
        return;
    }
    Chart1->setAccessibleName(
        u"Результат. "_s + rankedScoresText(m_scores, bestPlaceCount(m_scores), ChartNameNames));
    Chart1->setAccessibleDescription(u"Все направления, от большего балла к меньшему: "_s
                                     + rankedScoresText(m_scores) + u'.');
}

void TForm2::Button2Click()
{
    close();
}

void TForm2::closeEvent(QCloseEvent *event)
{
    // Closed, the window is hidden until the next pass: its results cannot
    // be had back.
    if (m_unprinted
        && !m_discardQuestion->mayDiscard({DiscardTexts::CloseUnprinted.toString(),
                                           DiscardTexts::Close.toString(),
                                           DiscardTexts::KeepResults.toString()})) {
        event->ignore();
        return;
    }
    setUnprinted(false);
    FixedLayoutWindow::closeEvent(event);
    emit closed();
}

void TForm2::setUnprinted(bool unprinted)
{
    if (m_unprinted == unprinted)
        return;
    m_unprinted = unprinted;
    emit unprintedResultsChanged(unprinted);
}

void TForm2::Button3Click()
{
    // The page goes out in the background; a press meanwhile would print a
    // second one.
    if (m_printer->isPrinting()) {
        ProftestApplication::showError(PrintMessages::printingInProgressMessage());
        return;
    }
    setCursor(Qt::BusyCursor);
    // The results as they stand at the press, whenever the page is drawn;
    // the page is dated by the pass, not by the press.
    const PageDrawer drawPage
        = [scores = m_scores, completedAt = m_completedAt](QPainter &painter, const QRectF &page) {
              drawResultsPage(painter, page, scores, completedAt);
          };
    m_printer->print(QString(), drawPage).then(this, [this](const PrintOutcome &outcome) {
        unsetCursor();
        // Taken by the print system: the page has gone out, or waits there
        // to print later (a held job, a stopped queue).
        if (outcome.status == PrintOutcome::Status::Accepted
            || outcome.status == PrintOutcome::Status::Held)
            setUnprinted(false);
        // A page that went out shows no box: a screen reader's user hears
        // where it went, on the button that sent it.
        if (outcome.status == PrintOutcome::Status::Accepted && isVisible())
            m_status->say(Button3, pagePrinted(outcome.printer));
        // The outcome comes back as a value: nothing is thrown through the
        // toolkit's event delivery. A page that waits will still print: a
        // warning, not an error.
        if (outcome.message.isEmpty())
            return;
        if (outcome.status == PrintOutcome::Status::Held)
            ProftestApplication::showWarning(outcome.message);
        else
            ProftestApplication::showError(outcome.message);
    });
}
