// Long random sessions of everything a user can do with the two windows,
// checked after every action against a plain model of the behaviour.

#include "barchart.h"
#include "barchartfixtures.h"
#include "barseries.h"
#include "categories.h"
#include "controls.h"
#include "errorboxes.h"
#include "noprintserver.h"
#include "proftestapplication.h"
#include "program.h"
#include "questionanswers.h"
#include "questiontexts.h"
#include "testmain.h"
#include "windowtexts.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The order matters in two places: perform() takes everything from Result onwards as an action in
// the results window, and Action::toString() uses the value as an index into its names. A new kind
// needs its place on the right side of Result and its name at the same position there.
enum class Kind {
    Next,
    StartAgain,
    TrackBarKey,
    TypeInQuestionnaire,
    Result,
    ResultsExit,
    ResultsCloseBox,
    Printout,
    TypeInResults,
    ZoomDrag,
    UnzoomDrag,
    PanDrag,
};

struct Action
{
    Kind kind;
    // A rating, a key, or a drag's offset; for what asks before it throws
    // work away, odd lets the work go and even keeps it.
    int value = 0;

    // Gives the form in which a failing session is reported, such as "Next(7)" or "PanDrag(25)".
    QString toString() const
    {
        // Must have the same entries in the same order as Kind, as the kind's number picks the
        // name.
        static const char *const names[] = {
            "Next",          "StartAgain",  "TrackBarKey",     "TypeInQuestionnaire",
            "Result",        "ResultsExit", "ResultsCloseBox", "Printout",
            "TypeInResults", "ZoomDrag",    "UnzoomDrag",      "PanDrag",
        };
        return u"%1(%2)"_s.arg(QLatin1StringView(names[int(kind)])).arg(value);
    }
};
using Session = std::vector<Action>;

// An action stores a position in this array, not the key itself. Changing the order changes what a
// given seed plays.
constexpr Qt::Key TrackBarKeys[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};

// What the program should show, written as plainly as the rules read.
struct Model
{
    // Typed stands for a text the model does not follow; check() leaves the memo alone until the
    // program writes into it again.
    enum class Memo { Instructions, Item, LineBreak, Nothing, Typed };

    // Runs from 0 to FinishStep; at FinishStep the pass is complete and Next does nothing more.
    int questionNo = 0;
    Memo memo = Memo::Instructions;
    int position = 5;
    // Set by the first completed pass and not taken back afterwards, so from then on a pass can
    // also be broken off halfway.
    bool startAgainEnabled = false;
    // Starting again does not clear the ratings. It need not, since a new pass overwrites every
    // one of them before it is complete.
    AnswerTable ratings{};
    std::optional<AnswerTable> completed; // the last completed pass
    bool resultsVisible = false;
    bool resultEnabled = true;
    bool chartFilled = false;
    bool chartZoomed = false; // zoomed or panned
    bool resultsUnprinted = false; // nothing is printed: there is no printer
    // While set, check() skips the texts of the results window. The next completed pass clears it,
    // because the window then gets its own texts back.
    bool resultsTyped = false;

    void next()
    {
        if (questionNo == FinishStep)
            return; // Next is disabled
        // The rating belongs to the step being left, so it is stored before the step goes up: the
        // first Next fills entry 0 and leads to step 1.
        ratings[questionNo] = position;
        ++questionNo;
        memo = questionNo == FinishStep ? Memo::LineBreak : Memo::Item;
        if (questionNo == FinishStep) {
            startAgainEnabled = true;
            // A copy, so that the ratings of a further pass do not change what the open results
            // are compared with.
            completed = ratings;
            resultsVisible = true;
            resultEnabled = true;
            // A completed pass empties the chart even if the results window is still open with the
            // bars of the one before.
            chartFilled = false;
            chartZoomed = false;
            resultsUnprinted = true;
            resultsTyped = false;
        }
    }

    // Returns whether the program asks first.
    bool startAgain(bool letGo)
    {
        if (!startAgainEnabled)
            return false;
        // At step 0 or 1 at most one answer would be lost, and at FinishStep the pass is already
        // complete, so the question comes from step 2 up to the last one before the end.
        const bool asks = questionNo > 1 && questionNo < FinishStep;
        if (asks && !letGo)
            return true;
        questionNo = 0;
        // The instructions are not shown again: after a new start the memo is empty until the
        // first Next. The track bar keeps its position.
        memo = Memo::Nothing;
        return asks;
    }

    // Takes the answer that will be given and returns whether the program asks. Results once let
    // go count as dealt with, so no further question is due until another pass completes. The bars
    // stay in the hidden chart, which is why chartFilled is left as it is.
    bool closeResults(bool letGo)
    {
        const bool asks = resultsUnprinted;
        if (asks && !letGo)
            return true;
        resultsVisible = false;
        resultsUnprinted = false;
        return asks;
    }

    // Arrow keys move by 1 and page keys by 2, held within 0 to 10: PageUp at 9 gives 10, not 11,
    // and Left at 0 stays at 0.
    void key(Qt::Key key)
    {
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            position = qMax(0, position - 1);
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            position = qMin(10, position + 1);
            break;
        case Qt::Key_PageUp:
            position = qMin(10, position + 2);
            break;
        case Qt::Key_PageDown:
            position = qMax(0, position - 2);
            break;
        case Qt::Key_Home:
            position = 0;
            break;
        case Qt::Key_End:
            position = 10;
            break;
        default:
            break;
        }
    }

    void result()
    {
        // One press counts for each completed pass; next() makes the button usable again.
        if (resultEnabled) {
            resultEnabled = false;
            chartFilled = true;
            chartZoomed = false;
        }
    }
};

QString memoShows(const Model &model)
{
    switch (model.memo) {
    case Model::Memo::Instructions:
        return Instructions.toString();
    case Model::Memo::Item:
        // next() sets Item after moving on and only below FinishStep, so the text is that of the
        // step now reached, followed by a line break.
        return Questions[model.questionNo].toString() + u'\n';
    case Model::Memo::LineBreak:
        return u"\n"_s;
    case Model::Memo::Nothing:
        return QString();
    // The caller tests for Typed beforehand; the empty string returned below is no statement about
    // the memo.
    case Model::Memo::Typed:
        break;
    }
    return QString();
}

QString check(Program &program, const Model &model);

// Carries out one action on the program and the model; returns what went
// wrong, or nothing.
QString perform(Program &program, Model &model, const Action &action)
{
    TForm1 &form1 = program.Form1;
    TForm2 &form2 = program.Form2;
    auto *chart = control<BarChart>(form2, "Chart1");
    // Read before the action, so the drags are aimed at the plot area as it is now.
    const QRect plot = chart->chartGeometry().box.face;

    // A user reaches the results window's controls only while it is open.
    const bool onResults = action.kind >= Kind::Result;
    if (onResults && !form2.isVisible())
        return check(program, model);

    // For actions that do not ask, the answer prepared here goes unused, and the count at the end
    // makes sure of that.
    const bool letGo = action.value % 2 == 1;
    QuestionAnswers answers(letGo ? QuestionAnswers::Answer::Discard
                                  : QuestionAnswers::Answer::Keep);
    bool asks = false;
    switch (action.kind) {
    case Kind::Next:
        // The rating is set on the bar even when Next is disabled. The model does likewise:
        // position changes, while next() returns at once at FinishStep.
        control<QSlider>(form1, "TrackBar2")->setValue(action.value);
        model.position = action.value;
        QTest::mouseClick(control<QPushButton>(form1, "Button2"), Qt::LeftButton);
        model.next();
        break;
    case Kind::StartAgain:
        QTest::mouseClick(control<QPushButton>(form1, "Button3"), Qt::LeftButton);
        asks = model.startAgain(letGo);
        break;
    case Kind::TrackBarKey: {
        const Qt::Key key = TrackBarKeys[action.value % std::size(TrackBarKeys)];
        QTest::keyClick(control(form1, "TrackBar2"), key);
        model.key(key);
        break;
    }
    case Kind::TypeInQuestionnaire:
        QTest::keyClicks(control(form1, "Memo1"), u"abc"_s);
        // Holds until Next or Start again replaces the text; a Start again that is disabled or
        // refused leaves the typed words in place.
        model.memo = Model::Memo::Typed;
        break;
    case Kind::Result:
        QTest::mouseClick(control<QPushButton>(form2, "Button1"), Qt::LeftButton);
        model.result();
        break;
    case Kind::ResultsExit:
        QTest::mouseClick(control<QPushButton>(form2, "Button2"), Qt::LeftButton);
        asks = model.closeResults(letGo);
        break;
    case Kind::ResultsCloseBox:
        form2.close();
        asks = model.closeResults(letGo);
        break;
    // Without a printer one of two messages must appear, and any other ends the session as a
    // failure. Nothing is printed, so the model's results stay unprinted and closing still asks.
    case Kind::Printout: {
        const QString shown = answerMessageBox([&form2] {
            QTest::mouseClick(control<QPushButton>(form2, "Button3"), Qt::LeftButton);
        });
        if (!shown.startsWith(u"There is no default printer currently selected\n"_s)
            && !shown.startsWith(u"CUPS Error.  Code: "_s))
            return u"unexpected printer message: \"%1\""_s.arg(shown);
        break;
    }
    case Kind::TypeInResults:
        QTest::keyClicks(control(form2, action.value % 2 ? "Memo1" : "Memo2"), u"xyz"_s);
        model.resultsTyped = true;
        break;
    case Kind::ZoomDrag: {
        // Starts just inside the top left corner and goes down and to the right by 17 pixels plus
        // the value, so with values from 0 to 39 by 17 to 56.
        const QPoint from = plot.topLeft() + QPoint(5, 5);
        drag(chart, Qt::LeftButton, from, from + QPoint(17 + action.value, 17 + action.value));
        // An empty chart has nothing to zoom into.
        model.chartZoomed = model.chartFilled;
        break;
    }
    case Kind::UnzoomDrag: {
        const QPoint from = plot.center();
        // A drag up and to the left undoes zooming and panning alike, however often either was
        // done.
        drag(chart, Qt::LeftButton, from, from - QPoint(17 + action.value, 17 + action.value));
        model.chartZoomed = false;
        break;
    }
    case Kind::PanDrag: {
        const QPoint from = plot.center();
        // Values from 0 to 39 give offsets from (-20, 20) to (19, -19). A value of 20 gives no
        // movement at all, which must not count as panning.
        const QPoint by(action.value - 20, 20 - action.value);
        drag(chart, Qt::RightButton, from, from + by);
        // Panning leaves a zoomed chart zoomed, and an empty one as it was.
        model.chartZoomed = model.chartZoomed || (model.chartFilled && !by.isNull());
        break;
    }
    }
    // Catches a question left out as well as one too many. A missing question might otherwise go
    // unnoticed, as letting go leads to the same state with or without it.
    if (answers.asked().size() != (asks ? 1 : 0))
        return u"%1 questions asked, expected %2"_s.arg(answers.asked().size()).arg(asks ? 1 : 0);
    return check(program, model);
}

QString check(Program &program, const Model &model)
{
    TForm1 &form1 = program.Form1;
    TForm2 &form2 = program.Form2;
    auto *chart = control<BarChart>(form2, "Chart1");

    // Comes first, since a dialog still open would explain differences found further down.
    if (QApplication::activeModalWidget())
        return u"a window was left open: %1"_s.arg(
            QApplication::activeModalWidget()->windowTitle());
    if (program.questionnaire.QuestionNo() < 0 || program.questionnaire.QuestionNo() > FinishStep)
        return u"step %1 out of range"_s.arg(program.questionnaire.QuestionNo());
    if (program.questionnaire.QuestionNo() != model.questionNo)
        return u"step %1, expected %2"_s.arg(program.questionnaire.QuestionNo())
            .arg(model.questionNo);
    if (control(form1, "Button2")->isEnabled() != (model.questionNo < FinishStep))
        return u"Next enabled while complete, or disabled while not"_s;
    if (control(form1, "Button3")->isEnabled() != model.startAgainEnabled)
        return u"Start again enabled %1"_s.arg(!model.startAgainEnabled);
    if (control<QSlider>(form1, "TrackBar2")->value() != model.position)
        return u"track bar at %1, expected %2"_s.arg(control<QSlider>(form1, "TrackBar2")->value())
            .arg(model.position);
    if (model.memo != Model::Memo::Typed
        && control<QTextEdit>(form1, "Memo1")->toPlainText() != memoShows(model))
        return u"memo shows \"%1\""_s.arg(control<QTextEdit>(form1, "Memo1")->toPlainText());
    if (form2.isVisible() != model.resultsVisible)
        return u"results window visible %1"_s.arg(form2.isVisible());
    // Button and texts are compared from the first completed pass on; before it the results window
    // has not been opened.
    if (model.completed && control(form2, "Button1")->isEnabled() != model.resultEnabled)
        return u"Result enabled %1"_s.arg(!model.resultEnabled);
    if (model.completed && !model.resultsTyped
        && (control<QPlainTextEdit>(form2, "Memo1")->toPlainText() != congratulationText()
            || !control<QPlainTextEdit>(form2, "Memo2")
                    ->toPlainText()
                    .startsWith(categoryByNumber(1).line)))
        return u"the results window's texts are not the program's"_s;

    if (chart->isZoomed() != model.chartZoomed)
        return u"chart zoomed %1"_s.arg(chart->isZoomed());
    const QList<BarPoint> &points = chart->Series1().points();
    // Returns early, so the bars are compared with a pass only when Result has been pressed for
    // it.
    if (!model.chartFilled)
        return points.isEmpty() ? QString() : u"chart holds %1 points"_s.arg(points.size());
    if (points.size() != CategoryCount)
        return u"chart holds %1 points, expected 20"_s.arg(points.size());
    for (int k = 1; k <= CategoryCount; ++k) {
        // The expected score is worked out from the ratings the model kept at completion, not from
        // those of a pass now under way. There is always such a pass here, because the chart gets
        // filled by Result, which needs the open results window.
        if (points[k - 1].y != CategoryScore(*model.completed, k))
            return u"category %1 shows %2, expected %3"_s.arg(k)
                .arg(points[k - 1].y)
                .arg(CategoryScore(*model.completed, k));
    }
    return QString();
}

struct Failure
{
    // Position of the failing action, counted from 0.
    size_t step;
    QString what;
};

// Builds a new program and a new model for each call, so that a shortened session starts from the
// same state as the full one. Stops at the first difference.
std::optional<Failure> play(const Session &session)
{
    Program program;
    program.show();
    Model model;
    for (size_t i = 0; i < session.size(); ++i) {
        if (QString what = perform(program, model, session[i]); !what.isEmpty())
            return Failure{i, what};
    }
    return std::nullopt;
}

Session randomSession(quint32 seed, int length)
{
    // The generator depends on the seed alone, so a reported seed plays the same session again.
    QRandomGenerator random(seed);
    Session session;
    while (int(session.size()) < length) {
        // The roll is out of 1000: 880 go to Next, so that passes get completed, 36 to track bar
        // keys, 20 to Result, and the rest in small shares to the other actions. A roll of 882,
        // for example, gives Start again.
        const int roll = random.bounded(1000);
        // Draws a value from 0 to 10, which serves as a rating for Next and by being odd or even
        // as the answer where the program asks. It is drawn even if a branch below replaces it.
        Action action{Kind::Next, random.bounded(11)};
        if (roll < 880)
            action.kind = Kind::Next;
        else if (roll < 884)
            action.kind = Kind::StartAgain;
        else if (roll < 920)
            action = {Kind::TrackBarKey, random.bounded(int(std::size(TrackBarKeys)))};
        else if (roll < 925)
            action.kind = Kind::TypeInQuestionnaire;
        else if (roll < 945)
            action.kind = Kind::Result;
        else if (roll < 950)
            action.kind = Kind::ResultsExit;
        else if (roll < 955)
            action.kind = Kind::ResultsCloseBox;
        else if (roll < 958)
            action.kind = Kind::Printout;
        else if (roll < 965)
            action = {Kind::TypeInResults, random.bounded(2)};
        else if (roll < 980)
            action = {Kind::ZoomDrag, random.bounded(40)};
        else if (roll < 990)
            action = {Kind::UnzoomDrag, random.bounded(40)};
        else
            action = {Kind::PanDrag, random.bounded(40)};
        session.push_back(action);
    }
    return session;
}

// The shortest failing prefix, then with every stretch of actions dropped
// that the failure does not need, halving the stretches down to one action.
Session shrink(Session session, const Failure &failure)
{
    // What comes after the failing action cannot matter: a failure at step 6 leaves seven actions.
    session.resize(failure.step + 1);
    for (size_t chunk = session.size() / 2; chunk >= 1; chunk /= 2) {
        // The strict comparison keeps the last action, the one that fails, out of every stretch.
        // With 8 actions and a chunk of 4 the first four are tried, then 4 + 4 < 8 ends the round.
        for (size_t i = 0; i + chunk < session.size();) {
            Session shorter = session;
            shorter.erase(shorter.begin() + i, shorter.begin() + i + chunk);
            // Any failure counts, not just the one first seen, so the shortened session may end in
            // a different message.
            if (const auto result = play(shorter)) {
                // The shorter session may fail earlier, so its tail is cut as well. Position i
                // stays, since the actions behind the dropped stretch have moved up to it.
                shorter.resize(result->step + 1);
                session = shorter;
            } else {
                i += chunk;
            }
        }
    }
    return session;
}

} // namespace

class TestUserSessions : public QObject
{
    Q_OBJECT

private slots:
    void randomSessions_data();
    void randomSessions();

private:
    // Printout must meet no printer.
    NoPrintServer m_noPrintServer;
};

// The seeds are fixed, so every run of the test plays the same five sessions.
void TestUserSessions::randomSessions_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("length");

    for (quint32 seed : {1u, 2u, 3u, 4u, 5u})
        QTest::addRow("seed %u", seed) << seed << 4000;
}

void TestUserSessions::randomSessions()
{
    QFETCH(quint32, seed);
    QFETCH(int, length);

    const Session session = randomSession(seed, length);
    const std::optional<Failure> failure = play(session);
    if (!failure)
        return;

    QStringList steps;
    // Plays the session many times over, which is why it is done only after a failure.
    for (const Action &action : shrink(session, *failure))
        steps.append(action.toString());
    // The step and the message belong to the full session; the shortest sequence has its own,
    // smaller numbering.
    QFAIL(qPrintable(u"seed %1, step %2: %3\nshortest sequence (%4 actions): %5"_s.arg(seed)
                         .arg(failure->step)
                         .arg(failure->what)
                         .arg(steps.size())
                         .arg(steps.join(u", "))));
}

PROFTEST_TEST_MAIN(TestUserSessions)

#include "tst_usersessions.moc"
