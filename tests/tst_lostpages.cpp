// Every way a page can vanish on its way to paper, made to happen against
// private print servers: the page is printed only where the print server
// says so; a lost page says so, and its results stay unprinted, so that
// closing them asks; a page that waits says what it waits for and counts as
// printed. The box comes on the first press, within the job's bound, and
// the window closes at once.

#include "categoryscores.h"
#include "cupsprinter.h"
#include "errorboxes.h"
#include "printscene.h"
#include "printtestenvironment.h"
#include "printtimings.h"
#include "privatecupsd.h"
#include "questionanswers.h"
#include "servergate.h"
#include "stalledlookup.h"
#include "testmain.h"
#include "tform2.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cups/cups.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int JobTimeoutMs = 20000;
// Closing a window never waits longer, whatever the print server does.
constexpr qint64 ClosingLimitMs = 2000;
// The bound of the jobs here: short, so that the silent rows end soon.
constexpr std::chrono::milliseconds Bound = 2s;

const QString Queue = u"Results"_s;

// What is done to the print server, and when.
enum class Fault {
    DefaultQueueDeleted, // before the press
    QueueStopped,
    QueueDeletedWhileThePageWaits, // behind another page, as the job is looked at
    NameLookupNeverEnds,
    NameUnknown,
};

CategoryScores risingScores()
{
    return CategoryScores(
        {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
}

QPushButton *printoutButton(TForm2 &form)
{
    return form.findChild<QPushButton *>(u"Button3"_s);
}

bool jobEnded(TForm2 &form)
{
    return !form.findChild<CupsPrinter *>()->isPrinting()
        && form.cursor().shape() != Qt::BusyCursor;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TstLostPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void everyLostPageIsReported_data();
    void everyLostPageIsReported();

private:
    PrivateCupsd m_cupsd;
    PrintTestEnvironment m_environment{m_cupsd};
};

void TstLostPages::initTestCase()
{
    const QString missing = PrivateCupsd::missingRequirement();
    if (!missing.isEmpty())
        QSKIP(qPrintable(u"Printing is tested against a private CUPS scheduler, but "_s + missing));
    REQUIRE_OK(m_environment.enter());
    REQUIRE_OK(m_cupsd.start());
}

void TstLostPages::cleanupTestCase()
{
    m_cupsd.stop();
}

void TstLostPages::cleanup()
{
    m_environment.pointAtPrivateScheduler();
    m_cupsd.removeQueue(Queue);
}

void TstLostPages::everyLostPageIsReported_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QMessageBox::Icon>("icon");
    // The box's text, with the queue and the print server in braces.
    QTest::addColumn<QString>("text");
    // Closing the results then asks nothing.
    QTest::addColumn<bool>("countsAsPrinted");
    // From the press to the box, at most.
    QTest::addColumn<int>("boxWithinMs");

    const int bound = int(Bound.count());
    const QString unavailable
        = u"CUPS Error.  Code: %1.\n"_s.arg(int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));

    QTest::newRow("the default queue deleted")
        << Fault::DefaultQueueDeleted << QMessageBox::Critical
        << u"There is no default printer currently selected\nПринтер по умолчанию не выбран. "
           "Выберите его в настройках принтеров системы или обратитесь к администратору."_s
        << false << bound;
    QTest::newRow("a stopped queue")
        << Fault::QueueStopped << QMessageBox::Warning
        << u"Страница ждёт в очереди принтера «{queue}»: очередь остановлена. Страница будет "
           "напечатана, когда очередь снова запустят\nСообщение принтера: «Paused»."_s
        << true << bound;
    QTest::newRow("the queue deleted while the page waits")
        << Fault::QueueDeletedWhileThePageWaits << QMessageBox::Critical
        << u"Страница не напечатана: задание пропало из очереди принтера «{queue}», не дойдя до "
           "печати. Нажмите «Распечатка» снова."_s
        << false << bound;
    QTest::newRow("a name lookup that never ends")
        << Fault::NameLookupNeverEnds << QMessageBox::Critical
        << unavailable
            + u"Сервер печати «{server}» не удалось найти в сети за 2 с. Проверьте подключение к "
              "сети или попросите администратора проверить имя сервера печати."_s
        << false << bound + 1000;
    QTest::newRow("a name that no one knows") << Fault::NameUnknown << QMessageBox::Critical
                                              << unavailable
            + u"Сервер печати «{server}» не найден в сети. Проверьте подключение к сети или "
              "попросите администратора проверить имя сервера печати."_s
                                              << false << bound;
}

void TstLostPages::everyLostPageIsReported()
{
    QFETCH(Fault, fault);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, text);
    QFETCH(bool, countsAsPrinted);
    QFETCH(int, boxWithinMs);

    const bool slowPrinter = fault == Fault::QueueDeletedWhileThePageWaits;
    PrintScene scene
        = setUpPrintScene(m_cupsd, m_environment,
                          {.queue = Queue,
                           .backendMode = slowPrinter ? QStringList{u"delay=60"_s} : QStringList(),
                           .gated = true,
                           .timeout = Bound},
                          risingScores());
    REQUIRE_OK(scene.error);
    ServerGate &gate = *scene.gate;
    std::unique_ptr<TForm2> &form = scene.form;
    const QString server = u"print.school.example"_s;
    std::unique_ptr<StalledLookup> lookup;
    std::unique_ptr<CupsPrinter> other;

    switch (fault) {
    case Fault::DefaultQueueDeleted:
        REQUIRE_OK(m_cupsd.removeQueue(Queue));
        break;
    case Fault::QueueStopped:
        // As cupsdisable leaves it without a reason.
        REQUIRE_OK(m_cupsd.disable(Queue, u"Paused"_s));
        break;
    case Fault::QueueDeletedWhileThePageWaits: {
        // Another page takes the printer for a minute.
        other = std::make_unique<CupsPrinter>(quickPrintTimings(1s));
        const QFuture<PrintOutcome> ahead
            = other->print(u"ahead"_s, [](QPainter &, const QRectF &) {});
        QTRY_VERIFY_WITH_TIMEOUT(ahead.isFinished(), JobTimeoutMs);
        QCOMPARE(m_cupsd.activeJobs(Queue), 1);
        gate.holdAnswersTo(IPP_OP_GET_JOB_ATTRIBUTES);
        break;
    }
    case Fault::NameLookupNeverEnds:
    case Fault::NameUnknown:
        m_environment.pointAt(server);
        lookup = std::make_unique<StalledLookup>(fault == Fault::NameUnknown
                                                     ? StalledLookup::Kind::UnknownName
                                                     : StalledLookup::Kind::NeverEnds);
        break;
    }

    std::optional<BoxWatcher> watcher(std::in_place);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(printoutButton(*form), Qt::LeftButton);
    if (fault == Fault::QueueDeletedWhileThePageWaits) {
        // The page is taken and looked at: the queue goes just then.
        QTRY_VERIFY_WITH_TIMEOUT(gate.heldBytes() > 0, JobTimeoutMs);
        REQUIRE_OK(m_cupsd.removeQueue(Queue));
        gate.open();
    }
    QVERIFY(QTest::qWaitFor([&] { return jobEnded(*form); }, JobTimeoutMs));
    const qint64 toBox = clock.elapsed();

    QCOMPARE(watcher->boxes().size(), 1);
    const BoxReading box = watcher->boxes().first();
    watcher.reset();
    QCOMPARE(box.text, QString(text).replace(u"{queue}"_s, Queue).replace(u"{server}"_s, server));
    QCOMPARE(box.icon, icon);
    QVERIFY2(toBox <= boxWithinMs, qPrintable(u"%1 ms"_s.arg(toBox)));

    QuestionAnswers answers(QuestionAnswers::Answer::Keep);
    QCOMPARE(form->close(), countsAsPrinted);
    QCOMPARE(answers.asked().isEmpty(), countsAsPrinted);

    clock.restart();
    form.reset();
    other.reset();
    QVERIFY2(clock.elapsed() < ClosingLimitMs, qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
}

PROFTEST_TEST_MAIN(TstLostPages)
#include "tst_lostpages.moc"
