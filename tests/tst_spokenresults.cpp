/*
 * Checks the Russian text in which the results are spoken: the noun after a number of points, the
 * category names, and the ranking put together from both. Each test has a data function whose rows
 * Qt Test hands to the test one at a time. The ranking rows rest on the other two results, since
 * their texts hold the same names and noun forms. Nothing here needs a window or an event loop, so
 * the tests run without an application object.
 */
#include "categories.h"
#include "categoryscores.h"
#include "spokenresults.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets the scores travel in a QVariant, which is how QFETCH gets them back in ranking().
Q_DECLARE_METATYPE(CategoryScores)

class TestSpokenResults : public QObject
{
    Q_OBJECT

private slots:
    void pointsTakeTheNounsForm_data();
    void pointsTakeTheNounsForm();
    void namesAreWordsOfTheLabels_data();
    void namesAreWordsOfTheLabels();
    void ranking_data();
    void ranking();
};

void TestSpokenResults::pointsTakeTheNounsForm_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("text");

    // The last digit picks the form, except that 11 to 14 take the form of 5: 21 goes with 1, but
    // 11 does not. Negative scores follow their absolute value. In C++ -13 % 10 is -3, so a
    // remainder taken with its sign would miss every case.
    QTest::newRow("0") << 0 << u"0 баллов"_s;
    QTest::newRow("1") << 1 << u"1 балл"_s;
    QTest::newRow("2") << 2 << u"2 балла"_s;
    QTest::newRow("4") << 4 << u"4 балла"_s;
    QTest::newRow("5") << 5 << u"5 баллов"_s;
    QTest::newRow("11") << 11 << u"11 баллов"_s;
    QTest::newRow("12") << 12 << u"12 баллов"_s;
    QTest::newRow("14") << 14 << u"14 баллов"_s;
    QTest::newRow("15") << 15 << u"15 баллов"_s;
    QTest::newRow("21") << 21 << u"21 балл"_s;
    QTest::newRow("22") << 22 << u"22 балла"_s;
    QTest::newRow("30") << 30 << u"30 баллов"_s;
    QTest::newRow("-1") << -1 << u"-1 балл"_s;
    QTest::newRow("-3") << -3 << u"-3 балла"_s;
    QTest::newRow("-13") << -13 << u"-13 баллов"_s;
    QTest::newRow("-20") << -20 << u"-20 баллов"_s;
}

void TestSpokenResults::pointsTakeTheNounsForm()
{
    QFETCH(int, score);
    QTEST(pointsText(score), "text");
}

void TestSpokenResults::namesAreWordsOfTheLabels_data()
{
    QTest::addColumn<int>("category");
    for (int k = 1; k <= CategoryCount; ++k)
        QTest::addRow("%d", k) << k;
}

void TestSpokenResults::namesAreWordsOfTheLabels()
{
    QFETCH(int, category);
    const QString name = spokenCategoryName(category).toString();
    // Whole words, nothing a reader would spell out: no number, no
    // abbreviation's full stop or hyphen.
    QVERIFY2(QRegularExpression(u"^[А-ЯЁ][а-яё]+(,? [а-яё]+)*$"_s).match(name).hasMatch(),
             qPrintable(name));
    // It starts as the chart's label does after its number, so that what is
    // heard matches what is seen.
    const QString label = categoryByNumber(category).label.toString();
    // The word after the label's number, without the full stop of an abbreviation. Its first four
    // letters are enough, since the label may shorten what the spoken name says in full.
    const QString firstWord = label.section(u' ', 1, 1).remove(u'.');
    QVERIFY2(name.startsWith(firstWord.left(4)), qPrintable(label + u" / "_s + name));
}

void TestSpokenResults::ranking_data()
{
    QTest::addColumn<CategoryScores>("scores");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");

    // Category numbers start at 1 and this array at 0, so index 2 is category 3. The braces set
    // the sixteen categories not named below to 0.
    std::array<int, CategoryCount> medicineFirst{};
    medicineFirst[2] = 15; // Медицина
    medicineFirst[1] = 12; // Наука
    medicineFirst[3] = 11; // Торговля
    medicineFirst[19] = -3; // Транспорт
    QTest::newRow("three places") << CategoryScores(medicineFirst) << 3
                                  << u"1. Медицина — 15 баллов; 2. Наука — 12 баллов; "
                                     u"3. Торговля — 11 баллов"_s;

    // Indexes 4 and 9 share 7 points, so the lower one comes first. The fourth place goes to index
    // 1, the first of those left at 0.
    std::array<int, CategoryCount> ties{};
    ties[9] = 7; // Юристы, политологи
    ties[4] = 7; // Духовность
    ties[0] = 1; // Странствия
    QTest::newRow("ties in category order")
        << CategoryScores(ties) << 4
        << u"1. Духовность — 7 баллов; 2. Юристы, политологи — 7 баллов; "
           u"3. Странствия — 1 балл; 4. Наука — 0 баллов"_s;

    QTest::newRow("the last place, below zero")
        << CategoryScores(medicineFirst) << CategoryCount << u"20. Транспорт — -3 балла"_s;
}

void TestSpokenResults::ranking()
{
    QFETCH(CategoryScores, scores);
    QFETCH(int, places);
    QFETCH(QString, text);
    const QString ranked = rankedScoresText(scores, places);
    // For all twenty places the row gives only the end of the text; nineteen separators show that
    // there are twenty entries.
    if (places == CategoryCount) {
        QCOMPARE(ranked.count(u"; "_s), CategoryCount - 1);
        QVERIFY2(ranked.endsWith(text), qPrintable(ranked));
        // Every category once.
        for (int k = 1; k <= CategoryCount; ++k)
            QCOMPARE(ranked.count(spokenCategoryName(k).toString() + u" — "_s), 1);
    } else {
        QCOMPARE(ranked, text);
    }
}

QTEST_APPLESS_MAIN(TestSpokenResults)

#include "tst_spokenresults.moc"
