/*
 * Checks the Russian phrases in which category results are read aloud: the noun after a number,
 * the spoken category names and the ranked list built from both. The smaller pieces are tested one
 * value per row, and ranking() then compares whole sentences, so a wrong noun form fails there
 * too. Expected texts are written out in full, which makes punctuation, dashes and spaces part of
 * what is checked. The tests share no state and can run in any order.
 */
#include "categories.h"
#include "categoryscores.h"
#include "spokenresults.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// ranking_data() puts CategoryScores in a table column and ranking() fetches it back, which goes
// through Qt's metatype system.
Q_DECLARE_METATYPE(CategoryScores)

class TestSpokenResults : public QObject
{
    Q_OBJECT

private slots:
    void pointsTakeTheNounsForm_data();
    void pointsTakeTheNounsForm();
    void namesAreWordsOfTheLabels_data();
    void namesAreWordsOfTheLabels();
    void eachPointsTakeTheNounsForm_data();
    void eachPointsTakeTheNounsForm();
    void ranking_data();
    void ranking();
    void everyCategoryOnce();
};

// The last digit picks the form, except that 11 to 14 take the plural: 21 gives "балл" as 1 does,
// but 11 gives "баллов". The rows sit on both sides of each change of form.
void TestSpokenResults::pointsTakeTheNounsForm_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("text");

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
    // A negative score keeps its sign in the text and takes its form from the magnitude: -13 reads
    // as 13 does, not as 3.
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
    // Category numbers run from 1 to CategoryCount inclusive, unlike the score arrays in
    // ranking_data(), which are indexed from 0.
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
    // heard matches what is seen; the label's "е" may be said as the "ё" it
    // stands for.
    const QString label = categoryByNumber(category).label.toString();
    // Field 0 is the number and field 1 the first word; an abbreviated word loses its full stop
    // here.
    const QString firstWord = label.section(u' ', 1, 1).remove(u'.');
    // Four letters at most are compared, because the label may cut the word short where the spoken
    // name has it whole.
    QVERIFY2(QString(name).replace(u'ё', u'е').startsWith(firstWord.left(4)),
             qPrintable(label + u" / "_s + name));
}

// After "по" the form for 1 changes to "баллу", also for 21 and -1; the other forms stay as in
// pointsText().
void TestSpokenResults::eachPointsTakeTheNounsForm_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << u"по 0 баллов"_s;
    QTest::newRow("1") << 1 << u"по 1 баллу"_s;
    QTest::newRow("3") << 3 << u"по 3 балла"_s;
    QTest::newRow("11") << 11 << u"по 11 баллов"_s;
    QTest::newRow("21") << 21 << u"по 21 баллу"_s;
    QTest::newRow("28") << 28 << u"по 28 баллов"_s;
    QTest::newRow("-1") << -1 << u"по -1 баллу"_s;
    QTest::newRow("-12") << -12 << u"по -12 баллов"_s;
}

void TestSpokenResults::eachPointsTakeTheNounsForm()
{
    QFETCH(int, score);
    QTEST(eachPointsText(score), "text");
}

// "rows" limits the categories listed, not the places, and a tie that begins within the limit is
// finished. "names" limits the categories named over the whole text; the rest of a tie is only
// counted.
void TestSpokenResults::ranking_data()
{
    QTest::addColumn<CategoryScores>("scores");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("names");
    QTest::addColumn<QString>("text");

    std::array<int, CategoryCount> medicineFirst{};
    medicineFirst[2] = 15; // Медицина
    medicineFirst[1] = 12; // Наука
    medicineFirst[3] = 11; // Торговля
    medicineFirst[19] = -3; // Транспорт
    QTest::newRow("three places, none shared")
        << CategoryScores(medicineFirst) << 3 << CategoryCount
        << u"1 место: Медицина — 15 баллов; 2 место: Наука — 12 баллов; "
           u"3 место: Торговля — 11 баллов"_s;

    // The order of assignment does not matter: equal scores are listed by index, so 4 comes before
    // 12.
    std::array<int, CategoryCount> twoFirst{};
    twoFirst[12] = 28; // Художественное творчество
    twoFirst[4] = 28; // Духовность
    twoFirst[1] = 25; // Наука
    twoFirst[0] = 1; // Странствия
    QTest::newRow("two share the first place")
        << CategoryScores(twoFirst) << 3 << CategoryCount
        << u"1–2 место: Духовность и Художественное творчество — по 28 баллов; "
           u"3 место: Наука — 25 баллов"_s;
    QTest::newRow("a place shared beyond the rows is said whole")
        << CategoryScores(twoFirst) << 1 << CategoryCount
        << u"1–2 место: Духовность и Художественное творчество — по 28 баллов"_s;
    // Four names go to the first three groups, so of six names two are left for the sixteen zeros,
    // and 16 - 2 = 14 are counted.
    QTest::newRow("the rest share the fifth place")
        << CategoryScores(twoFirst) << CategoryCount << 6
        << u"1–2 место: Духовность и Художественное творчество — по 28 баллов; "
           u"3 место: Наука — 25 баллов; 4 место: Странствия — 1 балл; "
           u"5–20 место: Медицина, Торговля и ещё 14 направлений с тем же баллом — по 0 баллов"_s;

    QTest::newRow("twenty equal, three named")
        << CategoryScores() << CategoryCount << 3
        << u"1–20 место: Странствия, Наука, Медицина и ещё 17 направлений с тем же баллом "
           u"— по 0 баллов"_s;
    std::array<int, CategoryCount> twoLeft{};
    twoLeft.fill(5);
    twoLeft[0] = 9;
    twoLeft[1] = 7;
    QTest::newRow("one named, one counted")
        << CategoryScores({9, 7, 5, 5}) << 4 << 3
        << u"1 место: Странствия — 9 баллов; 2 место: Наука — 7 баллов; "
           u"3–4 место: Медицина и ещё 1 направление с тем же баллом — по 5 баллов"_s;
    // The first two places use up both names, yet the tie of eighteen still names one and counts
    // 17.
    QTest::newRow("a place named at least once")
        << CategoryScores(twoLeft) << 3 << 2
        << u"1 место: Странствия — 9 баллов; 2 место: Наука — 7 баллов; "
           u"3–20 место: Медицина и ещё 17 направлений с тем же баллом — по 5 баллов"_s;
}

void TestSpokenResults::ranking()
{
    QFETCH(CategoryScores, scores);
    QFETCH(int, rows);
    QFETCH(int, names);
    QTEST(rankedScoresText(scores, rows, names), "text");
}

// All twenty, each named once, the places running from 1 to 20 without a
// gap or a repeat.
void TestSpokenResults::everyCategoryOnce()
{
    // The two zeros, at indexes 2 and 13, are the only tie: fourteen scores are above them, hence
    // places 15–16, and -3 follows at 17.
    const CategoryScores scores(
        {12, -3, 0, 25, 7, -14, 30, 5, 18, -20, 9, 2, 15, 0, -7, 22, 11, 4, 27, 1});
    // Called without limits, so the default arguments must leave no category out or merely
    // counted.
    const QString ranked = rankedScoresText(scores);
    // count() finds substrings, so this also fails if one spoken name is contained in another.
    for (int k = 1; k <= CategoryCount; ++k)
        QCOMPARE(ranked.count(spokenCategoryName(k).toString()), 1);
    QVERIFY2(ranked.startsWith(u"1 место: Героический труд — 30 баллов; "_s), qPrintable(ranked));
    QVERIFY2(ranked.contains(u"; 15–16 место: Медицина и Домашнее хозяйство — по 0 баллов; "
                             u"17 место: Наука — -3 балла; "_s),
             qPrintable(ranked));
    QVERIFY2(ranked.endsWith(u"; 20 место: Юристы, политологи — -20 баллов"_s), qPrintable(ranked));
}

QTEST_APPLESS_MAIN(TestSpokenResults)

#include "tst_spokenresults.moc"
