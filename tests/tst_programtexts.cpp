// The Russian texts the program adds beyond the design's own, as one table:
// every message of printing, by itself and as the print paths put it
// together, the questions before work is lost and the spoken statuses. Each
// reads as docs/glossary.md says: every Russian sentence ends with its own
// «.», «?» or «!», no retired word, an outside text only under its label,
// and a message ends with what to do.

#include "countednoun.h"
#include "discardtexts.h"
#include "jobprogress.h"
#include "printmessages.h"
#include "spokenquestionnaire.h"
#include "spoolerjob.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString Printer = u"«Кабинет 12» (Results)"_s;
// What a printer or the print service says, passed on.
const QString Outside = u"Toner is being replaced."_s;

const QRegularExpression Cyrillic(u"[А-Яа-яЁё]"_s);

// The design's own lines, which stay as they are: the English print
// messages and the CUPS error line.
bool isDesignLine(const QString &line)
{
    static const QRegularExpression design(
        u"^(Printing in progress|There is no default printer currently selected|"
        "Printer selected is not valid|CUPS Error\\.  Code: -?\\d+\\.)$"_s);
    return design.match(line).hasMatch();
}

// The labels an outside text stands under.
QStringList labels()
{
    QStringList all;
    for (const char *label : {PrintMessages::PrinterSays, PrintMessages::Reason})
        all.append(QString::fromUtf8(label).section(u'«', 0, 0) + u'«');
    return all;
}

JobProgress job(ipp_jstate_t state, const QByteArrayList &reasons,
                ipp_pstate_t printerState = IPP_PSTATE_IDLE,
                const QByteArrayList &printerReasons = {"none"})
{
    return {state, reasons, Outside, {u"Results"_s, printerState, printerReasons, Outside}, {}};
}

QString judged(const JobProgress &progress)
{
    return judgeJob(progress, Printer, true).value_or(PrintOutcome()).message;
}

SpoolerLook listed(std::chrono::milliseconds at, quint32 job, quint32 printer = 0)
{
    return {at, SpoolerLook::Queue::Listed, job, Outside, printer};
}

QString spooled(const QList<SpoolerLook> &looks)
{
    const JobTimings timings;
    return judgeSpoolerJob(looks, Printer, timings, true).value_or(PrintOutcome()).message;
}

} // namespace

class TestProgramTexts : public QObject
{
    Q_OBJECT

private slots:
    void sentencesEndAndUseTheGlossary_data();
    void sentencesEndAndUseTheGlossary();
    void messagesEndWithWhatToDo_data();
    void messagesEndWithWhatToDo();
    void secondsAreSaidInWords_data();
    void secondsAreSaidInWords();

private:
    void addTexts();
    void addMessages();
};

void TestProgramTexts::addTexts()
{
    for (const PrintMessages::NamedText &text : PrintMessages::Texts)
        QTest::newRow(text.name) << QString::fromUtf8(text.text);
    using namespace DiscardTexts;
    QTest::newRow("LeaveTest") << LeaveTest.toString();
    QTest::newRow("RestartTest") << RestartTest.toString();
    QTest::newRow("LeaveUnprinted") << LeaveUnprinted.toString();
    QTest::newRow("CloseUnprinted") << CloseUnprinted.toString();
    QTest::newRow("NewTestBegun") << NewTestBegun.toString();
    QTest::newRow("TestOver") << TestOver.toString();
    QTest::newRow("pagePrinted, named") << pagePrinted(Printer);
    QTest::newRow("pagePrinted, unnamed") << pagePrinted(QString());
}

// Every message as the print paths put it together, each with an outside
// text where the path passes one on.
void TestProgramTexts::addMessages()
{
    using namespace PrintMessages;
    using namespace SpoolerStatus;
    QTest::newRow("in progress") << printingInProgressMessage();
    QTest::newRow("no default printer") << noDefaultPrinterMessage();
    QTest::newRow("printer not valid") << printerNotValidMessage();
    QTest::newRow("named printer not valid") << printerNotValidMessage(u"Кабинет 12"_s);

    QTest::newRow("aborted") << judged(job(IPP_JSTATE_ABORTED, {"aborted-by-system"}));
    QTest::newRow("cancelled") << judged(job(IPP_JSTATE_CANCELED, {"job-canceled-by-user"}));
    QTest::newRow("held for a login")
        << judged(job(IPP_JSTATE_HELD, {"cups-held-for-authentication"}));
    QTest::newRow("held until released")
        << judged(job(IPP_JSTATE_HELD, {"job-hold-until-specified"}));
    QTest::newRow("held to be retried")
        << judged(job(IPP_JSTATE_HELD, {"resources-are-not-ready"}));
    QTest::newRow("stopped") << judged(
        job(IPP_JSTATE_PENDING, {"none"}, IPP_PSTATE_STOPPED, {"paused"}));
    JobProgress allStopped = job(IPP_JSTATE_PENDING, {"none"});
    allStopped.members = {allStopped.printer, allStopped.printer};
    for (PrinterProgress &member : allStopped.members)
        member.state = IPP_PSTATE_STOPPED;
    QTest::newRow("a class stopped") << judged(allStopped);
    QTest::newRow("unreachable") << judged(
        job(IPP_JSTATE_PENDING, {"none"}, IPP_PSTATE_PROCESSING, {"offline-report"}));
    QTest::newRow("in trouble") << judged(
        job(IPP_JSTATE_PENDING, {"none"}, IPP_PSTATE_PROCESSING, {"media-empty-error"}));
    QTest::newRow("behind others")
        << judged(job(IPP_JSTATE_PENDING, {"none"}, IPP_PSTATE_PROCESSING));
    QTest::newRow("gone")
        << judgeGoneJob(std::nullopt, job(IPP_JSTATE_PROCESSING, {"none"}), Printer).message;
    QTest::newRow("silent service") << judgeSilentServer(Printer, 15).message;

    QTest::newRow("spooler: paused job") << spooled({listed(0ms, JobPaused)});
    QTest::newRow("spooler: paused printer") << spooled({listed(0ms, 0, PrinterPaused)});
    QTest::newRow("spooler: blocked") << spooled({listed(0ms, JobBlockedDevq)});
    QTest::newRow("spooler: deleted") << spooled({listed(0ms, JobDeleted)});
    QTest::newRow("spooler: offline") << spooled({listed(0ms, 0, PrinterOffline)});
    QTest::newRow("spooler: out of paper") << spooled({listed(0ms, JobPaperOut, PrinterPaperOut)});
    QTest::newRow("spooler: left the list")
        << spooled({listed(0ms, 0), {25ms, SpoolerLook::Queue::Absent, 0, {}, 0}});
}

void TestProgramTexts::sentencesEndAndUseTheGlossary_data()
{
    QTest::addColumn<QString>("text");
    addTexts();
    addMessages();
}

void TestProgramTexts::sentencesEndAndUseTheGlossary()
{
    QFETCH(QString, text);
    QVERIFY(!text.isEmpty());
    for (const QString &line : text.split(u'\n')) {
        // A line of the program's own is Russian; an English one is the
        // design's, whole, never a text passed on without its label.
        if (!line.contains(Cyrillic)) {
            QVERIFY2(isDesignLine(line), qPrintable(line));
            continue;
        }
        // Its last sentence has its stop; one inside it has its own, as a
        // capital after a bare space would show (but for a key's name, which
        // has its capital as on the keyboard).
        static const QRegularExpression ended(u"[.?!]$"_s);
        QVERIFY2(ended.match(line).hasMatch(), qPrintable(line));
        static const QRegularExpression unstopped(u"[а-яё»] (?!Пробел)[А-ЯЁ][а-яё]"_s);
        const QString noNames = QString(line).remove(QRegularExpression(u"«[^«»]*»"_s));
        QVERIFY2(!unstopped.match(noNames).hasMatch(), qPrintable(line));
        QCOMPARE(line.count(u'«'), line.count(u'»'));
    }

    const QString lower = text.toLower();
    static const QStringList retired{
        u"система печати"_s, u"системы печати"_s, u"сервер печати"_s,
        u"сервера печати"_s, u"очеред"_s,         u"задани"_s,
        u"задерж"_s,         u"выпуст"_s,         u"сбой системы"_s,
    };
    for (const QString &word : retired)
        QVERIFY2(!lower.contains(word), qPrintable(word + u" in: "_s + text));
    // CUPS only in the design's line; the school in «ёлочки»; the reader a
    // lower-case «вы» within a sentence; seconds in words.
    QVERIFY2(!QString(text).remove(u"CUPS Error."_s).contains(u"CUPS"_s), qPrintable(text));
    QVERIFY2(!text.contains(u"\"Солмарта\""_s), qPrintable(text));
    static const QRegularExpression politeCapital(u"[а-яё,] В(ы|ас|ам|ами|аш)(?![а-я])"_s);
    QVERIFY2(!politeCapital.match(text).hasMatch(), qPrintable(text));
    static const QRegularExpression abbreviatedSeconds(u"\\d\\s*(с|сек)(?![а-я])"_s);
    QVERIFY2(!abbreviatedSeconds.match(text).hasMatch(), qPrintable(text));
}

void TestProgramTexts::messagesEndWithWhatToDo_data()
{
    QTest::addColumn<QString>("text");
    addMessages();
}

// The last line says what to do, or what follows by itself; an outside text
// stands on a line of its own under its label, before it.
void TestProgramTexts::messagesEndWithWhatToDo()
{
    QFETCH(QString, text);
    const QStringList lines = text.split(u'\n');
    static const QRegularExpression step(
        u"(нажмите|попросите|проверьте|дождитесь|выберите|закройте|напечатается|повторит)"_s,
        QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(step.match(lines.last()).hasMatch(), qPrintable(text));
    const QString passedOn = QString(Outside).chopped(1);
    const QStringList known = labels();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(passedOn))
            continue;
        QVERIFY2(i < lines.size() - 1, qPrintable(text));
        const QString &line = lines[i];
        QVERIFY2(std::any_of(known.cbegin(), known.cend(),
                             [&line](const QString &label) { return line.startsWith(label); }),
                 qPrintable(line));
        QVERIFY2(line.endsWith(passedOn + u"»."_s), qPrintable(line));
    }
}

void TestProgramTexts::secondsAreSaidInWords_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("said");
    QTest::newRow("1") << qint64(1) << u"1\u00A0секунду"_s;
    QTest::newRow("2") << qint64(2) << u"2\u00A0секунды"_s;
    QTest::newRow("4") << qint64(4) << u"4\u00A0секунды"_s;
    QTest::newRow("5") << qint64(5) << u"5\u00A0секунд"_s;
    QTest::newRow("11") << qint64(11) << u"11\u00A0секунд"_s;
    QTest::newRow("12") << qint64(12) << u"12\u00A0секунд"_s;
    QTest::newRow("15") << qint64(15) << u"15\u00A0секунд"_s;
    QTest::newRow("21") << qint64(21) << u"21\u00A0секунду"_s;
    QTest::newRow("22") << qint64(22) << u"22\u00A0секунды"_s;
    QTest::newRow("111") << qint64(111) << u"111\u00A0секунд"_s;
    QTest::newRow("121") << qint64(121) << u"121\u00A0секунду"_s;
}

// After «за» and «уже»: the accusative, with a space that never breaks.
void TestProgramTexts::secondsAreSaidInWords()
{
    QFETCH(qint64, seconds);
    QTEST(secondsText(seconds), "said");
}

QTEST_APPLESS_MAIN(TestProgramTexts)

#include "tst_programtexts.moc"
