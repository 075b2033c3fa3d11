// A whole pass through the real windows, driven in-process: 101 presses of
// Next, Result, and one paint of the results window; beside it the floor:
// the same texts set into a bare QTextEdit, directly and by a bare button.
#include "benchstats.h"
#include "controls.h"
#include "proftestapplication.h"
#include "program.h"
#include "questionnaire.h"

#include <QCommandLineParser>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTextEdit>

#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int DefaultPasses = 5;
// The floor's editor has the questionnaire memo's size.
constexpr QSize MemoSize{577, 225};

using Clock = std::chrono::steady_clock;

template<typename Work> double timeMs(Work &&work)
{
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What the memo is given on each press, as the window builds it.
QStringList pressTexts()
{
    Questionnaire state;
    QStringList texts;
    for (int press = 1; press <= FinishStep; ++press)
        texts.append(state.Next(0).text.toString() + u'\n');
    return texts;
}

struct Results
{
    Samples press; // Next, items 1..100
    Samples pressPaint; // the same with the memo's repaint
    Samples completion; // the 101st Next, which opens the results window
    Samples result; // Result: the 20 bars
    Samples resultsPaint; // one paint of the whole results window
    QSize resultsSize;
    Samples floorSet;
    Samples floorSetPaint;
    Samples floorClick; // a bare button whose click sets the text
};

// The floor: a bare editor of the memo's size, and a bare button that sets
// the next text in it, for the cost of a click beside that of the text.
class Floor
{
public:
    explicit Floor(const QStringList &texts)
        : m_texts(texts)
    {
        m_edit->setGeometry(QRect(QPoint(0, 0), MemoSize));
        m_button->move(0, MemoSize.height());
        QObject::connect(m_button, &QPushButton::clicked, m_edit, [this] {
            m_edit->setPlainText(m_texts[m_next]);
            m_next = (m_next + 1) % m_texts.size();
        });
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            qFatal("The floor's window was not shown");
    }

    QTextEdit *edit() const { return m_edit; }
    QPushButton *button() const { return m_button; }

private:
    QStringList m_texts;
    qsizetype m_next = 0;
    QWidget m_window;
    QTextEdit *m_edit = new QTextEdit(&m_window);
    QPushButton *m_button = new QPushButton(u"Next"_s, &m_window);
};

// Every press of the program alternates with one of the floor, so that a
// slow spell of the machine costs both alike.
void runPass(const QStringList &texts, Floor &floor, Results &results)
{
    Program program;
    TForm1 &form1 = program.Form1;
    TForm2 &form2 = program.Form2;
    program.show();
    if (!QTest::qWaitForWindowExposed(&form1))
        qFatal("The questionnaire window was not shown");

    auto *next = control<QPushButton>(form1, "Button2");
    QWidget *memo = control<QTextEdit>(form1, "Memo1")->viewport();
    for (qsizetype press = 0; press < texts.size(); ++press) {
        const double click = timeMs([&] { QTest::mouseClick(next, Qt::LeftButton); });
        const double paint = timeMs([&] { memo->repaint(); });
        if (press + 1 < texts.size()) {
            results.press.append(click);
            results.pressPaint.append(click + paint);
        } else {
            results.completion.append(click);
        }

        QTextEdit *edit = floor.edit();
        const double set = timeMs([&] { edit->setPlainText(texts[press]); });
        const double floorPaint = timeMs([&] { edit->viewport()->repaint(); });
        results.floorSet.append(set);
        results.floorSetPaint.append(set + floorPaint);
        results.floorClick.append(
            timeMs([&] { QTest::mouseClick(floor.button(), Qt::LeftButton); }));
    }
    if (!form2.isVisible() || next->isEnabled())
        qFatal("The pass did not complete after %lld presses",
               static_cast<long long>(texts.size()));
    if (!QTest::qWaitForWindowExposed(&form2))
        qFatal("The results window was not shown");

    auto *result = control<QPushButton>(form2, "Button1");
    results.result.append(timeMs([&] { QTest::mouseClick(result, Qt::LeftButton); }));
    results.resultsPaint.append(timeMs([&] { form2.repaint(); }));
    results.resultsSize = form2.size();
}

void printRow(const char *step, const Samples &samples, const char *floorName = "",
              const Samples &floor = {})
{
    const double ms = median(samples);
    if (floor.isEmpty()) {
        std::printf("| %s | %.4f | | | |\n", step, ms);
        return;
    }
    const double floorMs = median(floor);
    std::printf("| %s | %.4f | %s | %.4f | %.2f |\n", step, ms, floorName, floorMs, ms / floorMs);
}

} // namespace

int main(int argc, char *argv[])
{
    // The program's own application object, so that the pass runs with what
    // it sets up at start-up (the translation among it).
    ProftestApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Times whole passes through the questionnaire."_s);
    parser.addHelpOption();
    const QCommandLineOption passesOption(u"passes"_s, u"Passes, each in new windows."_s,
                                          u"count"_s, QString::number(DefaultPasses));
    parser.addOption(passesOption);
    parser.process(app);
    const int passes = std::max(1, parser.value(passesOption).toInt());

    const QStringList texts = pressTexts();
    Floor floor(texts);

    Results results;
    for (int pass = 0; pass < passes; ++pass)
        runPass(texts, floor, results);

    std::printf("A whole pass, median over %d passes of %lld presses each (platform %s)\n\n",
                passes, static_cast<long long>(texts.size()),
                qPrintable(QGuiApplication::platformName()));
    std::printf("| step | proftest, ms | floor | floor, ms | ratio |\n");
    std::printf("|---|--:|---|--:|--:|\n");
    printRow("Next press (items 1-100)", results.press, "bare QTextEdit::setPlainText",
             results.floorSet);
    printRow("Next press + memo repaint", results.pressPaint, "the same + repaint",
             results.floorSetPaint);
    printRow("Next press (items 1-100)", results.press, "click on a bare button that sets it",
             results.floorClick);
    printRow("101st Next press (opens the results window)", results.completion);
    printRow("Result press (20 bars)", results.result);
    const QByteArray paintStep = QByteArrayLiteral("paint of the whole results window, ")
        + QByteArray::number(results.resultsSize.width()) + " x "
        + QByteArray::number(results.resultsSize.height());
    printRow(paintStep.constData(), results.resultsPaint);
    return 0;
}
