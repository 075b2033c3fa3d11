// The choices that printing makes from what the print server and the user's
// settings say, without a print server: the paper, whether the user named the
// default printer, and how a job that was taken stands.

#include "cupslibrary.h"
#include "jobprogress.h"
#include "lpoptions.h"
#include "paperchoice.h"
#include "printmessages.h"

#include <QPageSize>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// In hundredths of a millimetre, as the print server gives them.
const QSize A4(21000, 29700);
const QSize A5(14800, 21000);
// Letter's 8.5 by 11 inches at 25.4 mm to the inch: 8.5 x 25.4 = 215.9 mm gives 21590, and 11 x
// 25.4 = 279.4 mm gives 27940.
const QSize Letter(21590, 27940);

// Called with a state alone, this is a printer with nothing to report: the one reason "none" and
// no message. Rows that need trouble add reasons, a message or both.
PrinterProgress printer(ipp_pstate_t state, const QByteArrayList &reasons = {"none"},
                        const QString &message = {})
{
    return {u"Results"_s, state, reasons, message};
}

// Both handed to the judging functions and put into the expected texts by lines(), so the two
// sides of a comparison name the printer alike.
const QString Printer = u"«Кабинет 12» (Results)"_s;

// The pattern comes from the program's own PrintMessages, so rewording it there needs no change
// here; the rows check which text is picked and what fills it.
QString says(const QString &text)
{
    return QString::fromUtf8(PrintMessages::PrinterSays).arg(text);
}

// A message as its lines: what happened to the page on Printer, the
// printer's words, what to do.
QString lines(const char *happened, const QStringList &details = {}, const char *next = nullptr)
{
    // arg() puts Printer in the text's placeholder, so a text passed as happened needs one.
    QStringList all{QString::fromUtf8(happened).arg(Printer)};
    all += details;
    if (next)
        all.append(QString::fromUtf8(next));
    // The line break stands only between parts. lines(JobCancelled) is a single line without one
    // at its end, while a text with one detail and a next step has three lines.
    return all.join(u'\n');
}

} // namespace

using namespace PrintMessages;

// Qt Test keeps the cells of a data table by their meta-type, so the types used as columns below
// are declared to it. The macro has to stand outside any namespace, and after the type's full
// definition.
Q_DECLARE_METATYPE(QueuePaper)
Q_DECLARE_METATYPE(JobProgress)
Q_DECLARE_METATYPE(PrintOutcome::Status)
Q_DECLARE_METATYPE(std::optional<JobEnding>)
Q_DECLARE_METATYPE(std::optional<JobProgress>)

class TstPrintChoices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs the two by name: paper_data() fills the table, then paper() runs once for each
    // of its rows. Renaming one without the other breaks the pair.
    void paper_data();
    void paper();
    void unknownPaperIsA4();
    void defaultNamedByUser_data();
    void defaultNamedByUser();
    void jobJudged_data();
    void jobJudged();
    void goneJobJudged_data();
    void goneJobJudged();
    void troubleReported_data();
    void troubleReported();
};

void TstPrintChoices::initTestCase()
{
    // paper() dereferences instance() without a check, and this is what makes that possible. A
    // skip in initTestCase() skips all the tests of the class, those that never touch the library
    // included.
    if (!CupsLibrary::instance())
        QSKIP("libcups cannot be loaded");
}

// The inputs are the paper the user set and the papers of the queues in order, one for a plain
// queue and several for a class. The outputs are the size and name chosen; an invalid QSize() with
// an empty name means that nothing was found.
void TstPrintChoices::paper_data()
{
    QTest::addColumn<QByteArray>("userMedia");
    QTest::addColumn<QList<QueuePaper>>("queues");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("name");

    const QueuePaper none;
    const QueuePaper a4{A4, "iso_a4_210x297mm"};
    // These two give Letter by halves, one by name with an invalid size, the other by size with no
    // name. The rows expect the missing half to be filled in, so both end as 21590 x 27940 with
    // na_letter_8.5x11in.
    const QueuePaper letterByName{QSize(), "na_letter_8.5x11in"};
    const QueuePaper letterBySize{Letter, QByteArray()};
    const QueuePaper a5{A5, "iso_a5_148x210mm"};
    QTest::newRow("nothing known")
        << QByteArray() << QList<QueuePaper>{} << QSize() << QByteArray();
    QTest::newRow("a queue without paper")
        << QByteArray() << QList{none} << QSize() << QByteArray();
    QTest::newRow("an A4 queue") << QByteArray() << QList{a4} << A4 << "iso_a4_210x297mm"_ba;
    QTest::newRow("a queue's Letter by its collection alone")
        << QByteArray() << QList{letterBySize} << Letter << "na_letter_8.5x11in"_ba;
    QTest::newRow("a queue's Letter by its name alone")
        << QByteArray() << QList{letterByName} << Letter << "na_letter_8.5x11in"_ba;
    // 100 hundredths is 1 mm, too small to be a sheet, so the size is dropped while the name
    // beside it still counts: the result is 14800 x 21000, not 100 x 100.
    QTest::newRow("a queue's 1 mm square collection, then its name")
        << QByteArray() << QList{QueuePaper{QSize(100, 100), "iso_a5_148x210mm"}} << A5
        << "iso_a5_148x210mm"_ba;
    // The user's paper goes before the queue's, and the result carries the standard name rather
    // than the spelling that was given: "A5" becomes iso_a5_148x210mm.
    QTest::newRow("the user's A5 by its PPD name on an A4 queue")
        << "A5"_ba << QList{a4} << A5 << "iso_a5_148x210mm"_ba;
    QTest::newRow("the user's Letter by its PWG name on an A4 queue")
        << "na_letter_8.5x11in"_ba << QList{a4} << Letter << "na_letter_8.5x11in"_ba;
    QTest::newRow("the user's legacy IPP name")
        << "na-letter"_ba << QList{a4} << Letter << "na_letter_8.5x11in"_ba;
    // A refused user's paper is treated as if none had been set: the search goes on to the queue
    // instead of ending with nothing.
    QTest::newRow("the user's 1 mm square falls back to the queue")
        << "Custom.1x1mm"_ba << QList{a4} << A4 << "iso_a4_210x297mm"_ba;
    // A length of 297 mm is A4's own, yet the width of 10 mm is enough to refuse the paper. One
    // ordinary side does not make up for the other.
    QTest::newRow("the user's 10 x 297 mm strip falls back to the queue")
        << "Custom.10x297mm"_ba << QList{a4} << A4 << "iso_a4_210x297mm"_ba;
    QTest::newRow("the user's unknown name falls back to the queue")
        << "no-such-paper"_ba << QList{letterByName} << Letter << "na_letter_8.5x11in"_ba;
    // Members are tried in order. The two without paper are passed over, the third gives Letter,
    // and the A5 of the fourth is not reached.
    QTest::newRow("a class: its first member that has paper")
        << QByteArray() << QList{none, none, letterByName, a5} << Letter << "na_letter_8.5x11in"_ba;
    // A5 wins here because it comes first, where the row above has Letter before it: the order
    // decides, not the size.
    QTest::newRow("a class of A5 and Letter printers")
        << QByteArray() << QList{none, a5, letterBySize} << A5 << "iso_a5_148x210mm"_ba;
    QTest::newRow("a class whose printers have none")
        << QByteArray() << QList{none, none, none} << QSize() << QByteArray();
    QTest::newRow("the user's A5 on a class of Letter printers")
        << "A5"_ba << QList{none, letterBySize} << A5 << "iso_a5_148x210mm"_ba;
}

void TstPrintChoices::paper()
{
    QFETCH(QByteArray, userMedia);
    QFETCH(QList<QueuePaper>, queues);
    QFETCH(QSize, size);
    QFETCH(QByteArray, name);
    const Paper paper = choosePaper(userMedia, queues, *CupsLibrary::instance());
    QCOMPARE(paper.size, size);
    QCOMPARE(paper.name, name);
}

// choosePaper() reports that nothing is known as an empty paper, and only pageSize() turns that
// into A4. The two steps are tested apart so that an unknown paper can still be told from a real
// A4.
void TstPrintChoices::unknownPaperIsA4()
{
    QCOMPARE(Paper().pageSize().id(), QPageSize::A4);
    const Paper letter{Letter, "na_letter_8.5x11in"};
    QCOMPARE(letter.pageSize().id(), QPageSize::Letter);
    const Paper a5{A5, "iso_a5_148x210mm"};
    QCOMPARE(a5.pageSize().id(), QPageSize::A5);
}

void TstPrintChoices::defaultNamedByUser_data()
{
    // Optional, because a variable that is not set has to be told from one that is. The lpoptions
    // column holds the contents of the files, the user's before the system's.
    QTest::addColumn<std::optional<QString>>("lpdest");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QList<QByteArray>>("lpoptions");
    QTest::addColumn<std::optional<QString>>("named");
    using Name = std::optional<QString>;
    const Name none;

    QTest::newRow("nothing") << none << QString() << QList<QByteArray>{} << none;
    // $LPDEST outranks $PRINTER: with Kabinet in the first and Other in the second, the name is
    // Kabinet.
    QTest::newRow("$LPDEST") << Name(u"Kabinet"_s) << u"Other"_s << QList<QByteArray>{}
                             << Name(u"Kabinet"_s);
    QTest::newRow("$LPDEST, even empty")
        << Name(u""_s) << QString() << QList<QByteArray>{} << Name(u""_s);
    // $PRINTER in turn outranks the files, so the Default line for Other is not used.
    QTest::newRow("$PRINTER") << none << u"Kabinet"_s << QList{"Default Other\n"_ba}
                              << Name(u"Kabinet"_s);
    // The value lp does not count as a choice by the user; with no files to turn to, no name is
    // left.
    QTest::newRow("$PRINTER's stock lp") << none << u"lp"_s << QList<QByteArray>{} << none;
    QTest::newRow("a Default line")
        << none << QString() << QList{"Default Results\n"_ba} << Name(u"Results"_s);
    // The keyword is matched without regard to case and after leading blanks, and the name ends at
    // the next blank. The line gives "results", its own case kept and media=A5 left out.
    QTest::newRow("a default line in lower case, indented, with options")
        << none << QString() << QList{"  default results media=A5\n"_ba} << Name(u"results"_s);
    // Any blank may part the keyword from the name, and the last line of a file needs no line
    // break.
    QTest::newRow("a Default line after a tab")
        << none << QString() << QList{"Default\tResults"_ba} << Name(u"Results"_s);
    // Within one file a later Default line replaces an earlier one. Between files it is the other
    // way round: the first file with a name wins, as the row with Mine and Other shows.
    QTest::newRow("the last Default line of a file")
        << none << QString() << QList{"Default Results\nDefault Other\n"_ba} << Name(u"Other"_s);
    QTest::newRow("only Dest lines")
        << none << QString() << QList{"Dest Results media=A5\nDest Other\n"_ba} << none;
    // The keyword has to be a whole word, so neither Paper nor A4 is taken for a printer.
    QTest::newRow("a word that begins with Default")
        << none << QString() << QList{"DefaultPaper A4\n"_ba} << none;
    // A bare keyword gives no value at all, not an optional that holds an empty name.
    QTest::newRow("a Default line without a name")
        << none << QString() << QList{"Default\n"_ba} << none;
    QTest::newRow("the system's file names it")
        << none << QString() << QList{"Dest Results media=A5\n"_ba, "Default Other\n"_ba}
        << Name(u"Other"_s);
    QTest::newRow("the user's file before the system's")
        << none << QString() << QList{"Default Mine\n"_ba, "Default Other\n"_ba} << Name(u"Mine"_s);
    QTest::newRow("empty files") << none << QString() << QList{QByteArray(), QByteArray()} << none;
}

void TstPrintChoices::defaultNamedByUser()
{
    QFETCH(std::optional<QString>, lpdest);
    QFETCH(QString, printer);
    QFETCH(QList<QByteArray>, lpoptions);
    QFETCH(std::optional<QString>, named);
    QCOMPARE(namedDefaultPrinter({lpdest, printer, lpoptions}), named);
}

// final says that the watch on the job is over and an answer is due. Where decided is false, the
// status and message cells are only fillers, since jobJudged() returns before it reads them.
void TstPrintChoices::jobJudged_data()
{
    QTest::addColumn<JobProgress>("progress");
    QTest::addColumn<bool>("final");
    // No outcome yet: the job is watched on.
    QTest::addColumn<bool>("decided");
    QTest::addColumn<PrintOutcome::Status>("status");
    QTest::addColumn<QString>("message");

    // The last field, the members of a class, stays empty, which makes this a job on a single
    // printer. Inside the lambda the parameter printer hides the function of that name, so callers
    // build the printer's state themselves.
    const auto job = [](ipp_jstate_t state, const QByteArrayList &reasons,
                        const PrinterProgress &printer, const QString &message = {}) {
        return JobProgress{state, reasons, message, printer, {}};
    };
    const PrinterProgress idle = printer(IPP_PSTATE_IDLE);
    const PrinterProgress busy = printer(IPP_PSTATE_PROCESSING);
    using S = PrintOutcome::Status;

    QTest::newRow("printed") << job(IPP_JSTATE_COMPLETED, {"job-completed-successfully"}, idle)
                             << false << true << S::Accepted << QString();
    QTest::newRow("printing") << job(IPP_JSTATE_PROCESSING, {"job-printing"}, busy) << false
                              << false << S::Accepted << QString();
    // The same progress as in the row above; only final differs. It turns no outcome into
    // Accepted, so a job still printing when the watch ends counts as a success without a message.
    QTest::newRow("still printing at the end of the watch")
        << job(IPP_JSTATE_PROCESSING, {"job-printing"}, busy) << true << true << S::Accepted
        << QString();
    // Counted as printed, with a word that it is still to come.
    QTest::newRow("waiting behind others at the end of the watch")
        << job(IPP_JSTATE_PENDING, {"none"}, busy) << true << true << S::Held
        << lines(WaitsBehindOthers, {}, WaitsBehindOthersNext);
    // The job and the printer say the same thing here, and the expected text quotes it once.
    QTest::newRow("aborted") << job(
        IPP_JSTATE_ABORTED, {"processing-to-stop-point"},
        printer(IPP_PSTATE_IDLE, {"media-empty-error"}, u"Нет бумаги"_s), u"Нет бумаги"_s)
                             << false << true << S::Failed
                             << lines(JobAborted, {says(u"Нет бумаги"_s)}, JobAbortedNext);
    // The job's own message tells of this page; the printer's may be of
    // another.
    QTest::newRow("aborted, the job's message and the printer's differ")
        << job(IPP_JSTATE_ABORTED, {"processing-to-stop-point"},
               printer(IPP_PSTATE_IDLE, {"media-jam-error"}, u"Нет бумаги"_s), u"Замятие бумаги"_s)
        << false << true << S::Failed
        << lines(JobAborted, {says(u"Замятие бумаги"_s)}, JobAbortedNext);
    // With no message of the job's own, the printer's words stand in for it.
    QTest::newRow("aborted, the printer's message only")
        << job(IPP_JSTATE_ABORTED, {"aborted-by-system"},
               printer(IPP_PSTATE_IDLE, {"none"}, u"Filter failed"_s))
        << false << true << S::Failed
        << lines(JobAborted, {says(u"Filter failed"_s)}, JobAbortedNext);
    QTest::newRow("cancelled") << job(IPP_JSTATE_CANCELED, {"job-canceled-by-user"}, idle) << false
                               << true << S::Failed << lines(JobCancelled);
    // In this row and the next two the job is held, and its reason alone picks the text. A hold is
    // reported at once, without waiting for the end of the watch.
    QTest::newRow("held for authentication")
        << job(IPP_JSTATE_HELD, {"cups-held-for-authentication"}, idle) << false << true << S::Held
        << lines(HeldForLogin, {}, HeldForLoginNext);
    QTest::newRow("held until released")
        << job(IPP_JSTATE_HELD, {"job-hold-until-specified"}, idle) << false << true << S::Held
        << lines(HeldUntilReleased, {}, HeldUntilReleasedNext);
    QTest::newRow("held to be retried")
        << job(IPP_JSTATE_HELD, {"resources-are-not-ready"},
               printer(IPP_PSTATE_IDLE, {"media-empty-error"}, u"Нет бумаги"_s), u"Нет бумаги"_s)
        << false << true << S::Held
        << lines(HeldForResources, {says(u"Нет бумаги"_s)}, HeldForResourcesNext);
    // The job itself is merely pending; it is the stopped printer that settles the matter before
    // the watch ends.
    QTest::newRow("a stopped queue")
        << job(IPP_JSTATE_PENDING, {"printer-stopped"},
               printer(IPP_PSTATE_STOPPED, {"paused"}, u"Toner is being replaced"_s))
        << false << true << S::Held
        << lines(QueueStopped, {says(u"Toner is being replaced"_s)}, QueueStoppedNext);
    // An error reason does not settle a job that is still processing, as the printer may yet
    // recover. The next row has the same progress with final set, and there it becomes Held.
    QTest::newRow("an error while printing, before it has lasted")
        << job(IPP_JSTATE_PROCESSING, {"job-printing"},
               printer(IPP_PSTATE_PROCESSING, {"media-empty-error"}, u"Нет бумаги"_s))
        << false << false << S::Accepted << QString();
    QTest::newRow("an error while printing that lasted")
        << job(IPP_JSTATE_PROCESSING, {"job-printing"},
               printer(IPP_PSTATE_PROCESSING, {"media-empty-error"}, u"Нет бумаги"_s))
        << true << true << S::Held
        << lines(PrinterTrouble, {says(u"Нет бумаги"_s)}, PrinterTroubleNext);
    // The printer's message ends in a full stop and the quoted words do not: it is taken off
    // before the words go into the sentence.
    QTest::newRow("a printer switched off")
        << job(IPP_JSTATE_PROCESSING, {"job-printing"},
               printer(IPP_PSTATE_PROCESSING, {"connecting-to-device", "offline-report"},
                       u"The printer may not exist or is unavailable at this time."_s))
        << true << true << S::Held
        << lines(PrinterUnreachable,
                 {says(u"The printer may not exist or is unavailable at this time"_s)},
                 PrinterUnreachableNext);
    // The reason is "none" this time, so the wording of the message has to be enough to reach the
    // same outcome as the row above.
    QTest::newRow("a printer switched off, said in its message alone")
        << job(IPP_JSTATE_PROCESSING, {"job-printing"},
               printer(IPP_PSTATE_PROCESSING, {"none"},
                       u"The printer may not exist or is unavailable at this time."_s))
        << true << true << S::Held
        << lines(PrinterUnreachable,
                 {says(u"The printer may not exist or is unavailable at this time"_s)},
                 PrinterUnreachableNext);
    // The reason ends in -warning, not -error, so the job is judged as if the printer had nothing
    // to report, and its words about paper are not passed on.
    QTest::newRow("a warning is no trouble")
        << job(IPP_JSTATE_PROCESSING, {"job-printing"},
               printer(IPP_PSTATE_PROCESSING, {"media-low-warning"}, u"Мало бумаги"_s))
        << true << true << S::Accepted << QString();

    // The class itself is idle and the job only pending, so the outcome can come from nothing but
    // the members. Their three messages make two lines: the repeated one is given once, in the
    // place where it first appeared.
    JobProgress allStopped = job(IPP_JSTATE_PENDING, {"none"}, idle);
    allStopped.members = {printer(IPP_PSTATE_STOPPED, {"paused"}, u"Нет бумаги"_s),
                          printer(IPP_PSTATE_STOPPED, {"paused"}, u"Нет бумаги"_s),
                          printer(IPP_PSTATE_STOPPED, {"paused"}, u"Замятие"_s)};
    QTest::newRow("a class whose printers are all stopped")
        << allStopped << false << true << S::Held
        << lines(ClassStopped, {says(u"Нет бумаги"_s), says(u"Замятие"_s)}, ClassStoppedNext);
    // One member at work is enough for the job to move on, so nothing is decided yet. When the
    // watch ends the job counts as waiting its turn, and the words of the stopped members are left
    // out.
    JobProgress oneGoes = allStopped;
    oneGoes.members[1].state = IPP_PSTATE_PROCESSING;
    QTest::newRow("a class with one printer at work")
        << oneGoes << false << false << S::Accepted << QString();
    QTest::newRow("a class with one printer at work, at the end of the watch")
        << oneGoes << true << true << S::Held
        << lines(WaitsBehindOthers, {}, WaitsBehindOthersNext);
}

void TstPrintChoices::jobJudged()
{
    QFETCH(JobProgress, progress);
    QFETCH(bool, final);
    QFETCH(bool, decided);
    QFETCH(PrintOutcome::Status, status);
    QFETCH(QString, message);
    const std::optional<PrintOutcome> outcome = judgeJob(progress, Printer, final);
    // QCOMPARE returns from the test when it fails, so past this line the outcome is known to be
    // present or absent as the row says.
    QCOMPARE(outcome.has_value(), decided);
    // An undecided row has passed by now. Going on would read through an empty optional, which is
    // undefined.
    if (!outcome)
        return;
    QCOMPARE(outcome->status, status);
    QCOMPARE(outcome->message, message);
}

// The two inputs are what the server's event said of the job's end and the last progress seen
// before the job was gone. Either may be missing.
void TstPrintChoices::goneJobJudged_data()
{
    QTest::addColumn<std::optional<JobEnding>>("ending");
    QTest::addColumn<std::optional<JobProgress>>("lastSeen");
    QTest::addColumn<PrintOutcome::Status>("status");
    QTest::addColumn<QString>("message");
    using S = PrintOutcome::Status;
    // The printer carries words here, so the rows show which outcomes quote them: the aborted and
    // the vanished job do, the printed one does not.
    const JobProgress printing{IPP_JSTATE_PROCESSING,
                               {"job-printing"},
                               {},
                               printer(IPP_PSTATE_PROCESSING, {"none"}, u"Нет бумаги"_s),
                               {}};
    const QString vanished = lines(JobVanished, {}, PrintAgain);

    // A server that keeps no history forgets a printed job too: its event
    // tells.
    QTest::newRow("its event says it printed")
        << std::optional(JobEnding{IPP_JSTATE_COMPLETED, {"job-completed-successfully"}})
        << std::optional(printing) << S::Accepted << QString();
    // JobEnding is given only a state and reasons, so the quoted words have to come from the
    // progress last seen.
    QTest::newRow("its event says it was aborted")
        << std::optional(JobEnding{IPP_JSTATE_ABORTED, {"aborted-by-system"}})
        << std::optional(printing) << S::Failed
        << lines(JobAborted, {says(u"Нет бумаги"_s)}, JobAbortedNext);
    // The event alone is enough for a verdict; nothing need have been seen of the job before.
    QTest::newRow("its event says it was cancelled")
        << std::optional(JobEnding{IPP_JSTATE_CANCELED, {"job-canceled-by-user"}})
        << std::optional<JobProgress>() << S::Failed << lines(JobCancelled);
    // No event, or none that it ended: never counted as printed.
    QTest::newRow("no event, never seen")
        << std::optional<JobEnding>() << std::optional<JobProgress>() << S::Failed << vanished;
    QTest::newRow("no event, last seen printing")
        << std::optional<JobEnding>() << std::optional(printing) << S::Failed
        << lines(JobVanished, {says(u"Нет бумаги"_s)}, PrintAgain);
}

void TstPrintChoices::goneJobJudged()
{
    QFETCH(std::optional<JobEnding>, ending);
    QFETCH(std::optional<JobProgress>, lastSeen);
    QFETCH(PrintOutcome::Status, status);
    QFETCH(QString, message);
    // Unlike judgeJob(), this returns a plain outcome and not an optional: there is nothing left
    // to watch, so an answer is due at once.
    const PrintOutcome outcome = judgeGoneJob(ending, lastSeen, Printer);
    QCOMPARE(outcome.status, status);
    QCOMPARE(outcome.message, message);
}

// The job is processing in all the rows, so the answer can only turn on the printer's reasons, the
// printer's message and the job's message. Most rows set just one of them to show that it is
// enough by itself.
void TstPrintChoices::troubleReported_data()
{
    QTest::addColumn<JobProgress>("progress");
    QTest::addColumn<bool>("trouble");
    const auto printing = [](const QByteArrayList &reasons, const QString &printerMessage,
                             const QString &jobMessage = {}) {
        return JobProgress{IPP_JSTATE_PROCESSING,
                           {"job-printing"},
                           jobMessage,
                           printer(IPP_PSTATE_PROCESSING, reasons, printerMessage),
                           {}};
    };
    QTest::newRow("printing") << printing({"none"}, QString()) << false;
    QTest::newRow("an error") << printing({"media-empty-error"}, u"Нет бумаги"_s) << true;
    QTest::newRow("a warning") << printing({"media-low-warning"}, u"Мало бумаги"_s) << false;
    // This reason and the two after it lack the -error ending and come with no message, yet they
    // count as trouble by name.
    QTest::newRow("offline") << printing({"offline-report"}, QString()) << true;
    QTest::newRow("connecting") << printing({"connecting-to-device"}, QString()) << true;
    QTest::newRow("timed out") << printing({"timed-out"}, QString()) << true;
    // CUPS's backends, with no reason to go with the message.
    QTest::newRow("unavailable, said by the printer")
        << printing({"none"}, u"The printer may not exist or is unavailable at this time."_s)
        << true;
    QTest::newRow("not responding, said of the job")
        << printing({"none"}, QString(), u"The printer is not responding."_s) << true;
    QTest::newRow("unreachable") << printing({"none"},
                                             u"The printer is unreachable at this time."_s)
                                 << true;
    // The message carries the name of one printer, so it cannot be recognised by comparing it
    // whole with a fixed sentence.
    QTest::newRow("cannot be found")
        << printing({"none"}, u"Unable to locate printer \"printer.invalid\"."_s) << true;
    QTest::newRow("said in Russian")
        << printing({"none"}, u"Принтер может не существовать или недоступен в это время."_s)
        << true;
    // The network backend's, for as long as a switched-off printer leaves the
    // connection unanswered; a printer that answers ends it at once.
    QTest::newRow("connecting, said of the job")
        << printing({"none"}, QString(), u"Connecting to printer."_s) << true;
    QTest::newRow("connecting, said in Russian")
        << printing({"none"}, QString(), u"Подключение к принтеру."_s) << true;
    // A message is not trouble merely by being there; without this row, a check for any text at
    // all would pass the rows above.
    QTest::newRow("a message of another kind")
        << printing({"none"}, u"Printing page 1, 4% complete."_s) << false;
}

void TstPrintChoices::troubleReported()
{
    QFETCH(JobProgress, progress);
    QFETCH(bool, trouble);
    QCOMPARE(reportsTrouble(progress), trouble);
}

// This main creates no application object, so the functions tested here have to work without one
// and without an event loop.
QTEST_APPLESS_MAIN(TstPrintChoices)

#include "tst_printchoices.moc"
