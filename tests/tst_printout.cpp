// Printout as pupils use it: a double click prints one page, results that
// have gone to the printer are let go without a question, and each page
// carries the time its pass was completed.

#include "chartfixtures.h"
#include "controls.h"
#include "errorboxes.h"
#include "mouseclicks.h"
#include "printtestenvironment.h"
#include "privatecupsd.h"
#include "programfixture.h"
#include "questionanswers.h"
#include "scorelists.h"
#include "spokenstatus.h"
#include "testmain.h"
#include "tform2.h"

#include <QAccessible>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>

using namespace Qt::StringLiterals;

namespace {

const QString Queue = u"Printout"_s;
constexpr int JobMs = 20000;

} // namespace

class TestPrintout : public QObject, private ProgramFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void clicksPrintOnePage_data();
    void clicksPrintOnePage();
    void printedResultsGoWithoutAQuestion_data();
    void printedResultsGoWithoutAQuestion();
    void pagesCarryTheirPassesCompletionTime();
    void aPrintedPageIsSaid_data();
    void aPrintedPageIsSaid();

private:
    // Printout, then until the job has ended: the window's busy cursor goes.
    void waitForTheJob() const
    {
        QTRY_VERIFY_WITH_TIMEOUT(form2->cursor().shape() != Qt::BusyCursor, JobMs);
    }

    // Answers every statement of a pass by Next, the last at completedAt.
    void completePass(const QDateTime &completedAt);
    // Printout, and the text of the page that it printed.
    QString printedText();

    PrivateCupsd m_cupsd;
    PrintTestEnvironment m_environment{m_cupsd};
    QDateTime m_now; // the questionnaire's clock, where the test sets it
};

void TestPrintout::initTestCase()
{
    const QString missing = PrivateCupsd::missingRequirement();
    if (!missing.isEmpty())
        QSKIP(qPrintable(u"Printing is tested against a private CUPS scheduler, but "_s + missing));
    REQUIRE_OK(m_environment.enter());
    REQUIRE_OK(m_cupsd.start());
    REQUIRE_OK(m_cupsd.addPdfQueue(Queue));
    REQUIRE_OK(m_cupsd.setServerDefault(Queue));
}

void TestPrintout::cleanupTestCase()
{
    m_cupsd.stop();
}

void TestPrintout::init()
{
    startProgram();
    form2->Show(scoresOf(VariedScores), SomeCompletionTime);
    QVERIFY(QTest::qWaitForWindowExposed(form2));
}

void TestPrintout::cleanup()
{
    SpokenStatus::setListeningForTesting(std::nullopt);
    endProgram();
    REQUIRE_OK(m_cupsd.accept(Queue));
}

void TestPrintout::clicksPrintOnePage_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("pages");
    QTest::newRow("a click") << 1 << 0 << 1;
    QTest::newRow("a double click") << 2 << 80 << 1;
    QTest::newRow("a triple click") << 3 << 80 << 1;
    QTest::newRow("two clicks beyond the double-click interval")
        << 2 << doubleClickInterval() + 50 << 2;
}

// The local queue takes the page at once: the first job is over before the
// second click of a double click comes, which still prints nothing more.
void TestPrintout::clicksPrintOnePage()
{
    QFETCH(int, clicks);
    QFETCH(int, gapMs);
    QFETCH(int, pages);
    const int before = m_cupsd.completedJobs(Queue);
    BoxWatcher boxes;
    clickRepeatedly(control(*form2, "Button3"), clicks, gapMs, [this] { waitForTheJob(); });
    waitForTheJob();
    QTRY_COMPARE_WITH_TIMEOUT(m_cupsd.completedJobs(Queue) + m_cupsd.activeJobs(Queue) - before,
                              pages, JobMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_cupsd.activeJobs(Queue), 0, JobMs);
    QCOMPARE(m_cupsd.completedJobs(Queue) - before, pages);
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.texts()));
}

void TestPrintout::printedResultsGoWithoutAQuestion_data()
{
    QTest::addColumn<bool>("accepted"); // the queue takes the page
    QTest::addColumn<bool>("byQuestionnaire"); // ended from the questionnaire
    QTest::newRow("printed, results window closed") << true << false;
    QTest::newRow("printed, program ended") << true << true;
    QTest::newRow("refused, results window closed") << false << false;
    QTest::newRow("refused, program ended") << false << true;
}

// Once the page has gone out, the results can go without asking; a page the
// printer refused leaves them as unprinted as before.
void TestPrintout::printedResultsGoWithoutAQuestion()
{
    QFETCH(bool, accepted);
    QFETCH(bool, byQuestionnaire);
    if (!accepted)
        REQUIRE_OK(m_cupsd.reject(Queue, u"Нет бумаги"_s));
    program->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1));
    {
        BoxWatcher boxes;
        QTest::mouseClick(control(*form2, "Button3"), Qt::LeftButton);
        waitForTheJob();
        QTRY_COMPARE(boxes.boxes().size(), accepted ? 0 : 1);
    }

    QuestionAnswers answers(QuestionAnswers::Answer::Keep);
    if (byQuestionnaire)
        form1->close();
    else
        QTest::mouseClick(control(*form2, "Button2"), Qt::LeftButton);
    QCOMPARE(answers.asked().size(), accepted ? 0 : 1);
    QWidget *closed = byQuestionnaire ? static_cast<QWidget *>(form1) : form2;
    QCOMPARE(closed->isVisible(), !accepted);
}

void TestPrintout::completePass(const QDateTime &completedAt)
{
    auto *next = control<QPushButton>(*form1, "Button2");
    m_now = completedAt.addSecs(-15 * 60);
    for (int press = 1; press < FinishStep; ++press)
        QTest::mouseClick(next, Qt::LeftButton);
    m_now = completedAt;
    QTest::mouseClick(next, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(form2));
}

QString TestPrintout::printedText()
{
    const QStringList before = m_cupsd.pdfFiles(Queue);
    BoxWatcher boxes;
    QTest::mouseClick(control(*form2, "Button3"), Qt::LeftButton);
    waitForTheJob();
    if (!boxes.boxes().isEmpty()) {
        QTest::qFail(qPrintable(boxes.texts()), __FILE__, __LINE__);
        return {};
    }
    QStringList pages;
    if (!QTest::qWaitFor(
            [&] {
                pages = m_cupsd.pdfFiles(Queue);
                for (const QString &page : before)
                    pages.removeAll(page);
                return m_cupsd.activeJobs(Queue) == 0 && pages.size() == 1;
            },
            JobMs)) {
        QTest::qFail("the page did not come out", __FILE__, __LINE__);
        return {};
    }
    QProcess pdftotext;
    pdftotext.start(QStandardPaths::findExecutable(u"pdftotext"_s),
                    {u"-layout"_s, pages.first(), u"-"_s});
    if (!pdftotext.waitForFinished(JobMs) || pdftotext.exitCode() != 0) {
        QTest::qFail("pdftotext failed", __FILE__, __LINE__);
        return {};
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}

// The page says when its pass was completed, by the questionnaire's clock,
// however long after it is printed; a further pass's page says its own.
void TestPrintout::pagesCarryTheirPassesCompletionTime()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    endProgram();
    startProgram([this] { return m_now; });
    program->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1));

    completePass(QDateTime(QDate(2026, 12, 25), QTime(14, 5, 40)));
    m_now = QDateTime(QDate(2026, 12, 25), QTime(14, 31));
    QString text = printedText();
    QVERIFY2(text.endsWith(u"25 декабря 2026 г., 14:05"_s), qPrintable(text.right(60)));

    // The results window stays open; Start again, and a pass the next day.
    QTest::mouseClick(control<QPushButton>(*form1, "Button3"), Qt::LeftButton);
    completePass(QDateTime(QDate(2026, 12, 26), QTime(9, 12)));
    m_now = QDateTime(QDate(2026, 12, 26), QTime(10, 0));
    text = printedText();
    QVERIFY2(text.endsWith(u"26 декабря 2026 г., 09:12"_s), qPrintable(text.right(60)));
}

void TestPrintout::aPrintedPageIsSaid_data()
{
    QTest::addColumn<bool>("listening"); // a screen reader
    QTest::newRow("with a screen reader") << true;
    QTest::newRow("without") << false;
}

// A page that went out shows no box; a screen reader's user hears where it
// went as Printout is presented anew, described by it until the focus moves on.
void TestPrintout::aPrintedPageIsSaid()
{
    QFETCH(bool, listening);
    SpokenStatus::setListeningForTesting(listening);
    form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QWidget *printout = control(*form2, "Button3");
    const QString own = printout->accessibleDescription();
    printout->setFocus();
    const QAccessible::Id before
        = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(printout));
    BoxWatcher boxes;
    QTest::keyClick(printout, Qt::Key_Space);
    waitForTheJob();
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.texts()));
    QCOMPARE(QApplication::focusWidget(), printout);
    const QAccessible::Id after
        = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(printout));
    if (!listening) {
        QCOMPARE(printout->accessibleDescription(), own);
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(printout->accessibleDescription(),
             u"Страница отправлена на принтер «%1»."_s.arg(Queue));
    QVERIFY(after != before);
    QTest::keyClick(printout, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != printout);
    QCOMPARE(printout->accessibleDescription(), own);
}

PROFTEST_TEST_MAIN(TestPrintout)
#include "tst_printout.moc"
