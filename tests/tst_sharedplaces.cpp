/*
 * Checks how equal scores share a range of places. A table of literal score lists goes through
 * sharedPlaces() and is compared as text, then one full set of category scores is compared as
 * place values beside the order that rankedCategories() gives.
 */
#include "categoryscores.h"
#include "scorelists.h"
#include "sharedplace.h"

#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSharedPlaces : public QObject
{
    Q_OBJECT

private slots:
    void equalScoresSharePlaces_data();
    void equalScoresSharePlaces();
    void categoriesInRankingOrder();
};

void TestSharedPlaces::equalScoresSharePlaces_data()
{
    // Every row lists its scores from highest to lowest.
    QTest::addColumn<QList<int>>("scores");
    QTest::addColumn<QStringList>("places");

    QTest::newRow("no scores") << QList<int>{} << QStringList{};
    QTest::newRow("one score") << QList<int>{7} << QStringList{u"1"_s};
    QTest::newRow("all different") << QList<int>{30, 20, 10} << QStringList{u"1"_s, u"2"_s, u"3"_s};
    QTest::newRow("two share the first place")
        << QList<int>{28, 28, 25} << QStringList{u"1–2"_s, u"1–2"_s, u"3"_s};
    QTest::newRow("two share the second place")
        << QList<int>{30, 25, 25, 20} << QStringList{u"1"_s, u"2–3"_s, u"2–3"_s, u"4"_s};
    QTest::newRow("three share the last place")
        << QList<int>{5, 0, 0, 0} << QStringList{u"1"_s, u"2–4"_s, u"2–4"_s, u"2–4"_s};
    // A tie moves on the place after it: the two 9s fill 1 and 2, so the three 4s fill 3 to 5 and
    // the 1 stands at 6.
    QTest::newRow("two ties in a row")
        << QList<int>{9, 9, 4, 4, 4, 1}
        << QStringList{u"1–2"_s, u"1–2"_s, u"3–5"_s, u"3–5"_s, u"3–5"_s, u"6"_s};
    QTest::newRow("ties below zero")
        << QList<int>{3, -2, -2, -20} << QStringList{u"1"_s, u"2–3"_s, u"2–3"_s, u"4"_s};
    QStringList allEqual;
    for (int i = 0; i < CategoryCount; ++i)
        allEqual.append(u"1–20"_s);
    // Parentheses matter here: braces would make a list of two numbers, not CategoryCount zeros.
    QTest::newRow("twenty equal") << QList<int>(CategoryCount, 0) << allEqual;
}

void TestSharedPlaces::equalScoresSharePlaces()
{
    QFETCH(QList<int>, scores);
    QStringList seen;
    for (const SharedPlace &place : sharedPlaces(scores))
        seen.append(place.text());
    // Takes the expected list from the row's "places" column, so that column needs no QFETCH.
    QTEST(seen, "places");
}

// The categories' places follow their ranking, equal scores in the order of
// the categories sharing the place they fill.
void TestSharedPlaces::categoriesInRankingOrder()
{
    // Духовность (5) and Художественное творчество (13) at 28, Наука (2) at
    // 25, the rest at 0.
    QList<int> list(CategoryCount, 0);
    // Indexes start at 0 and category numbers at 1, so list[4] is category 5.
    list[4] = 28;
    list[12] = 28;
    list[1] = 25;
    const CategoryScores scores = scoresOf(list);
    const QList<SharedPlace> places = sharedPlaces(scores);
    const QList<int> ranking = rankedCategories(scores);
    // A wrong size ends the test here, before places[19] is read.
    QCOMPARE(places.size(), CategoryCount);
    QCOMPARE(ranking.mid(0, 3), (QList<int>{5, 13, 2}));
    QCOMPARE(places[0], (SharedPlace{1, 2}));
    QCOMPARE(places[1], (SharedPlace{1, 2}));
    QCOMPARE(places[2], (SharedPlace{3, 3}));
    // Three categories stand above, so the 17 at zero fill 4 to 20.
    QCOMPARE(places[3], (SharedPlace{4, 20}));
    QCOMPARE(places[19], (SharedPlace{4, 20}));
}

QTEST_APPLESS_MAIN(TestSharedPlaces)

#include "tst_sharedplaces.moc"
