/*
 * Checks the path from ratings to ranking: an item number gives a category and a sign,
 * CategoryScore() sums one category, CategoryScores::fromAnswers() gathers the twenty sums, and
 * rankedCategories() and bestPlaceCount() work on those. The table of category texts and colours
 * and the refusal of numbers outside 1 to 20 are tested beside it. Answer tables are indexed by
 * item number from 1, so filled() leaves slot 0 out and withItems() sets it only where a row is
 * about it.
 */
#include "categories.h"
#include "categoryscores.h"

#include <QTest>

#include <algorithm>
#include <climits>
#include <stdexcept>

using namespace Qt::StringLiterals;

// Qt Test stores the values of its data columns by meta-type, so both types are declared to the
// meta-type system for addColumn() and QFETCH.
Q_DECLARE_METATYPE(AnswerTable)
Q_DECLARE_METATYPE(CategoryScores)

class TestCategories : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs these slots by name: X_data() fills the table, then X() runs once for each
    // row. Renaming one of a pair means renaming the other.
    void itemsOfACategory_data();
    void itemsOfACategory();
    void score_data();
    void score();
    void scoresOfAPass_data();
    void scoresOfAPass();
    void ranking_data();
    void ranking();
    void bestPlaces_data();
    void bestPlaces();
    void table();
    void numbersOutOfRangeAreRefused_data();
    void numbersOutOfRangeAreRefused();
};

void TestCategories::itemsOfACategory_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("sign");

    // The category is (item - 1) % 20 + 1, and the sign flips with each block of twenty items.
    // Item 40 ends the second block, so it is category 20 with -1; item 96 lies in the fifth, so
    // it is category 16 with +1. Most rows sit at the edges of blocks, where an error of one would
    // show.
    QTest::newRow("1") << 1 << 1 << 1;
    QTest::newRow("5") << 5 << 5 << 1;
    QTest::newRow("20") << 20 << 20 << 1;
    QTest::newRow("21") << 21 << 1 << -1;
    QTest::newRow("40") << 40 << 20 << -1;
    QTest::newRow("41") << 41 << 1 << 1;
    QTest::newRow("60") << 60 << 20 << 1;
    QTest::newRow("61") << 61 << 1 << -1;
    QTest::newRow("80") << 80 << 20 << -1;
    QTest::newRow("81") << 81 << 1 << 1;
    QTest::newRow("96") << 96 << 16 << 1;
    QTest::newRow("100") << 100 << 20 << 1;
}

void TestCategories::itemsOfACategory()
{
    QFETCH(int, item);
    // QTEST reads the named column as the type of the value under test, so the function's return
    // type has to match the type given to addColumn().
    QTEST(itemCategory(item), "category");
    QTEST(itemSign(item), "sign");
}

namespace {

AnswerTable filled(int rating)
{
    // The braces zero the whole table; the fill then leaves slot 0 and the slots from FinishStep
    // on at 0.
    AnswerTable answers{};
    std::fill(answers.begin() + 1, answers.begin() + FinishStep, rating);
    return answers;
}

// Works on its own copy of the table, so the caller's stays as it was. A later pair for the same
// item replaces an earlier one.
AnswerTable withItems(AnswerTable answers, std::initializer_list<std::pair<int, int>> ratings)
{
    for (const auto &[item, rating] : ratings)
        answers[item] = rating;
    return answers;
}

} // namespace

void TestCategories::score_data()
{
    QTest::addColumn<AnswerTable>("answers");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("score");

    // Three items count for a category and two against it, so a uniform rating r scores 3r - 2r =
    // r. The loop takes the first category, one in between and the last.
    for (int k : {1, 7, 20}) {
        const QByteArray name = QByteArray::number(k);
        QTest::addRow("all 0, category %s", name.constData()) << filled(0) << k << 0;
        QTest::addRow("all 5, category %s", name.constData()) << filled(5) << k << 5;
        QTest::addRow("all 10, category %s", name.constData()) << filled(10) << k << 10;
    }
    // The two extremes for ratings of 0 to 10: 3 * 10 - 2 * 0 = 30 here, and 3 * 0 - 2 * 10 = -20
    // in the next row.
    QTest::newRow("maximum") << withItems(filled(5),
                                          {{1, 10}, {41, 10}, {81, 10}, {21, 0}, {61, 0}})
                             << 1 << 30;
    QTest::newRow("minimum") << withItems(filled(5), {{1, 0}, {41, 0}, {81, 0}, {21, 10}, {61, 10}})
                             << 1 << -20;
    // Powers of two make each item's part visible: the sum is 11, and a dropped item or a wrong
    // sign gives another number.
    QTest::newRow("each item in its place")
        << withItems(filled(0), {{3, 1}, {23, 2}, {43, 4}, {63, 8}, {83, 16}}) << 3
        << 1 - 2 + 4 - 8 + 16;
    // Category 3 consists of items 3, 23, 43, 63 and 83, and the rated items here are none of
    // them.
    QTest::newRow("neighbouring categories do not count")
        << withItems(filled(0), {{2, 9}, {4, 9}, {22, 9}, {44, 9}, {100, 9}}) << 3 << 0;
    QTest::newRow("slot 0 never counts") << withItems(filled(0), {{0, 10}}) << 1 << 0;
    // Beyond what the track bar gives: the sum of 32-bit ints wraps, without
    // undefined behaviour on the way.
    QTest::newRow("ratings beyond int's range wrap")
        << withItems(filled(0), {{1, INT_MAX}, {41, INT_MAX}}) << 1 << -2;
    // Item 100 is the last one of category 20; the slots after it exist in the table but belong to
    // no item.
    QTest::newRow("spare slots never count")
        << withItems(filled(0), {{101, 10}, {102, 10}}) << 20 << 0;
}

void TestCategories::score()
{
    QFETCH(AnswerTable, answers);
    QFETCH(int, category);
    QTEST(CategoryScore(answers, category), "score");
}

void TestCategories::scoresOfAPass_data()
{
    QTest::addColumn<AnswerTable>("answers");
    QTest::addColumn<CategoryScores>("scores");

    QTest::newRow("all 0") << filled(0) << CategoryScores();
    QTest::newRow("all 5") << filled(
        5) << CategoryScores({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    // Category k scores k: its first item up to 10, its third the rest.
    AnswerTable rising{};
    for (int k = 1; k <= CategoryCount; ++k) {
        // Category 15 gets 10 from item 15 and 5 from item 55, both of which count for it. No
        // rating goes above 10.
        rising[k] = std::min(k, 10);
        rising[k + 2 * CategoryCount] = k - rising[k];
    }
    QTest::newRow("rising") << rising << CategoryScores({1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                         11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    // Items 7 and 47 give category 7 its 20. Item 21 counts against category 1, hence -3, and item
    // 40 against category 20, hence -10. The 10 in slot 0 shows up nowhere.
    QTest::newRow("for, against and slot 0")
        << withItems(filled(0),
                     {{0, 10}, {7, 10}, {47, 10}, {17, 8}, {4, 8}, {2, 8}, {40, 10}, {21, 3}})
        << CategoryScores({-3, 8, 0, 8, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, -10});
}

void TestCategories::scoresOfAPass()
{
    QFETCH(AnswerTable, answers);
    QFETCH(CategoryScores, scores);
    const CategoryScores scored = CategoryScores::fromAnswers(answers);
    // Compared one by one first, so that a failure shows the differing scores; the comparison of
    // the whole objects after it also exercises their equality operator.
    for (int k = 1; k <= CategoryCount; ++k)
        QCOMPARE(scored.score(k), scores.score(k));
    QCOMPARE(scored, scores);
}

void TestCategories::ranking_data()
{
    QTest::addColumn<CategoryScores>("scores");
    QTest::addColumn<QList<int>>("expected");

    QList<int> inOrder;
    for (int k = 1; k <= CategoryCount; ++k)
        inOrder.append(k);
    QTest::newRow("equal scores keep category order")
        << CategoryScores({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}) << inOrder;
    QTest::newRow("rising scores come out reversed")
        << CategoryScores({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
        << QList<int>(inOrder.crbegin(), inOrder.crend());
    // Category 7 leads with 20, then 2, 4 and 17 share 8 and keep their numeric order, the zeros
    // follow likewise, and -3 comes before -10.
    QTest::newRow("ties in category order, negatives last")
        << CategoryScores({-3, 8, 0, 8, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, -10})
        << QList<int>{7, 2, 4, 17, 3, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 1, 20};
}

void TestCategories::ranking()
{
    QFETCH(CategoryScores, scores);
    QTEST(rankedCategories(scores), "expected");
}

void TestCategories::bestPlaces_data()
{
    QTest::addColumn<CategoryScores>("scores");
    QTest::addColumn<int>("count");

    // The count covers the categories that score at least as much as the third in the ranking. It
    // is 3 without a tie at that place, and grows with each further category on the same score:
    // 10, 9, 5, 5 gives 4.
    QTest::newRow("three distinct best")
        << CategoryScores({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
        << 3;
    QTest::newRow("a tie with the third")
        << CategoryScores({-3, 8, 0, 8, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, -10}) << 4;
    QTest::newRow("a tie for the third place")
        << CategoryScores({10, 9, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) << 4;
    QTest::newRow("a tie above the third only")
        << CategoryScores({9, 9, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) << 3;
    QTest::newRow("all equal") << CategoryScores(
        {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5})
                               << 20;
}

void TestCategories::bestPlaces()
{
    QFETCH(CategoryScores, scores);
    QTEST(bestPlaceCount(scores), "count");
}

void TestCategories::table()
{
    for (int k = 1; k <= CategoryCount; ++k) {
        const Category &category = categoryByNumber(k);
        const QString number = QString::number(k);
        QVERIFY2(category.label.startsWith(u"(%1) "_s.arg(number)), qPrintable(number));
        QVERIFY2(category.line.startsWith(u"%1. "_s.arg(number)), qPrintable(number));
        // Colours use the low 24 bits only; the top byte has to stay clear.
        QCOMPARE(category.color & 0xFF000000u, 0u);
    }
    QCOMPARE(categoryByNumber(7).line,
             u"7. \"Героический труд\" (службы безопасности, спасатели, пожарники и т.д.)");
    QCOMPARE(categoryByNumber(20).color, 0xC0C0C0u);
}

void TestCategories::numbersOutOfRangeAreRefused_data()
{
    QTest::addColumn<int>("k");
    // 0 and 21 are the nearest numbers outside the range. INT_MIN is the case where computing k -
    // 1 before checking the range would overflow.
    QTest::newRow("0") << 0;
    QTest::newRow("21") << 21;
    QTest::newRow("-1") << -1;
    QTest::newRow("INT_MIN") << INT_MIN;
    QTest::newRow("INT_MAX") << INT_MAX;
}

void TestCategories::numbersOutOfRangeAreRefused()
{
    // In every build, not only where assertions are compiled in: nothing
    // reads past the tables.
    QFETCH(int, k);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, categoryByNumber(k));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, CategoryScore(filled(1), k));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, CategoryScores().score(k));
    try {
        // Called again because the macro above does not hand out the exception it caught. That the
        // call throws is already established here, as a failed check would have left the function.
        categoryByNumber(k);
    } catch (const std::out_of_range &error) {
        // What the error box would show, should it ever get there.
        QCOMPARE(QString::fromUtf8(error.what()), u"Нет направления с номером %1"_s.arg(k));
    }
}

// No application object is created, so the functions tested here have to work without one.
QTEST_APPLESS_MAIN(TestCategories)
#include "tst_categories.moc"
