/*
 * Checks the questionnaire's wording: the form of the numbered items, the empty slots around them,
 * a few items word for word, and the line structure of the instructions. The tests read Questions
 * and Instructions directly and keep no state between them, so their order does not matter.
 */
#include "questiontexts.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

class TestQuestionTexts : public QObject
{
    Q_OBJECT

private slots:
    void items();
    void spareSlotsAreEmpty();
    void quotedItems_data();
    void quotedItems();
    void instructions();
};

void TestQuestionTexts::items()
{
    for (int n = 1; n <= QuestionCount; ++n) {
        const QString text = Questions[n].toString();
        const QByteArray context = QByteArray::number(n) + ": " + text.toUtf8();
        // The number in the text must agree with the index, so a dropped or swapped entry shows
        // up: Questions[5] has to begin with "5. ".
        QVERIFY2(text.startsWith(u"%1. "_s.arg(n)), context);
        QVERIFY2(!text.contains(u'\n') && !text.contains(u'\r'), context);
        // The size counts UTF-16 units, with the number and its dot included.
        QVERIFY2(text.size() >= 28 && text.size() <= 226, context);
        QVERIFY2(!text.endsWith(u' '), context);
        // Each statement is Russian prose, not a stray placeholder.
        QVERIFY2(text.contains(QRegularExpression(u"[а-яА-Я]{3}"_s)), context);
    }
}

void TestQuestionTexts::spareSlotsAreEmpty()
{
    QVERIFY(Questions[0].isEmpty());
    QVERIFY(Questions[FinishStep].isEmpty());
    QVERIFY(Questions[TableSize - 1].isEmpty());
}

void TestQuestionTexts::quotedItems_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");

    QTest::newRow("5") << 5 << u"5. Отдавать все силы служению Богу."_s;
    QTest::newRow("96") << 96 << u"96. Организовывать, руководить людьми."_s;
    // Adjacent literals are joined before the suffix applies, so the column receives one string.
    QTest::newRow("65, holidays are celebrated")
        << 65
        << u"65. Считать выпивки и застолья с коллегами и клиентами неотъемлемой частью работы "
           u"(\"обмывать\" сделки, премии, отмечать праздники)."_s;
    QTest::newRow("68, addressed to the reader")
        << 68 << u"68. Делать на работе все по-своему, так, как Вы сами считаете нужным."_s;
    QTest::newRow("74, what the money is spent on")
        << 74
        << u"74. Тратить все деньги на предметы роскоши, чтобы поддерживать свой имидж "
           u"(дорогие машины, одежду, часы)."_s;
}

void TestQuestionTexts::quotedItems()
{
    QFETCH(int, item);
    QTEST(Questions[item].toString(), "text");
}

void TestQuestionTexts::instructions()
{
    const QStringList lines = Instructions.toString().split(u'\n');
    // A mismatch returns from the test here, which keeps the fixed indices below in range.
    QCOMPARE(lines.size(), 13); // twelve lines and the empty one after them
    QVERIFY(lines.last().isEmpty());
    for (int i = 0; i < 11; ++i)
        QVERIFY2(lines[i].endsWith(u' '), qPrintable(lines[i]));
    QVERIFY(lines[7].endsWith(u"  "));
    QVERIFY(lines[11].endsWith(u'!'));
    QVERIFY(Instructions.contains(u"ЕЖЕДНЕВНО"));
    QVERIFY(Instructions.contains(u"10-ти балльную шкалу, от 0 до 10 баллов"));
    QVERIFY(Instructions.contains(u"(далее — вопросов)"));
}

QTEST_APPLESS_MAIN(TestQuestionTexts)
#include "tst_questiontexts.moc"
