#include "categories.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(AnswerTable)

class TestCategories : public QObject
{
    Q_OBJECT

private slots:
    void itemsOfACategory_data();
    void itemsOfACategory();
    void score_data();
    void score();
    void table();
};

void TestCategories::itemsOfACategory_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("sign");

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
    QTEST(ItemCategory(item), "category");
    QTEST(ItemSign(item), "sign");
}

namespace {

AnswerTable filled(int rating)
{
    AnswerTable answers{};
    std::fill(answers.begin() + 1, answers.begin() + FinishStep, rating);
    return answers;
}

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

    for (int k : {1, 7, 20}) {
        const QByteArray name = QByteArray::number(k);
        QTest::addRow("all 0, category %s", name.constData()) << filled(0) << k << 0;
        QTest::addRow("all 5, category %s", name.constData()) << filled(5) << k << 5;
        QTest::addRow("all 10, category %s", name.constData()) << filled(10) << k << 10;
    }
    QTest::newRow("maximum") << withItems(filled(5),
                                          {{1, 10}, {41, 10}, {81, 10}, {21, 0}, {61, 0}})
                             << 1 << 30;
    QTest::newRow("minimum") << withItems(filled(5), {{1, 0}, {41, 0}, {81, 0}, {21, 10}, {61, 10}})
                             << 1 << -20;
    QTest::newRow("each item in its place")
        << withItems(filled(0), {{3, 1}, {23, 2}, {43, 4}, {63, 8}, {83, 16}}) << 3
        << 1 - 2 + 4 - 8 + 16;
    QTest::newRow("neighbouring categories do not count")
        << withItems(filled(0), {{2, 9}, {4, 9}, {22, 9}, {44, 9}, {100, 9}}) << 3 << 0;
    QTest::newRow("slot 0 never counts") << withItems(filled(0), {{0, 10}}) << 1 << 0;
    QTest::newRow("spare slots never count")
        << withItems(filled(0), {{101, 10}, {102, 10}}) << 20 << 0;
}

void TestCategories::score()
{
    QFETCH(AnswerTable, answers);
    QFETCH(int, category);
    QTEST(CategoryScore(answers, category), "score");
}

void TestCategories::table()
{
    for (int k = 1; k <= CategoryCount; ++k) {
        const Category &category = Categories[k - 1];
        const QString number = QString::number(k);
        QVERIFY2(category.label.startsWith(u"(%1) "_s.arg(number)), qPrintable(number));
        QVERIFY2(category.line.startsWith(u"%1. "_s.arg(number)), qPrintable(number));
        QCOMPARE(category.colour & 0xFF000000u, 0u);
    }
    QCOMPARE(Categories[6].line,
             u"7. \"Героический труд\" (службы безопасности, спасатели, пожарники и т.д.)");
    QCOMPARE(Categories[19].colour, 0xC0C0C0u);
}

QTEST_APPLESS_MAIN(TestCategories)
#include "tst_categories.moc"
