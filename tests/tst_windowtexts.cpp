/*
 * Checks the wording shown to users: the title derived from a program path, the full stop added to
 * a message, and the contact texts. Qt Test runs each private slot and pairs it by name with its
 * _data slot, whose rows it feeds in one at a time. Column names are matched as strings at run
 * time, so a rename must be made in both slots.
 */
#include "applicationtitle.h"
#include "contacts.h"
#include "errormessage.h"
#include "windowtexts.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestWindowTexts : public QObject
{
    Q_OBJECT

private slots:
    void title_data();
    void title();
    void fullStop_data();
    void fullStop();
    void contacts();
};

void TestWindowTexts::title_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("plain name") << u"proftest"_s << u"proftest"_s;
    QTest::newRow("folder") << u"/usr/local/bin/proftest"_s << u"proftest"_s;
    QTest::newRow("upper case with extension")
        << u"C:\\Program Files\\PROFTEST.EXE"_s << u"Proftest"_s;
    QTest::newRow("cut at the first full stop") << u"/opt/Pro.test.bin"_s << u"Pro"_s;
    QTest::newRow("mixed case") << u"myTest"_s << u"mytest"_s;
    QTest::newRow("capital first kept") << u"ProfTest"_s << u"Proftest"_s;
    // Folders must go before the cut at the full stop: cutting first would leave "/home/a" and
    // give "a".
    QTest::newRow("full stop in a folder only") << u"/home/a.b/Run"_s << u"Run"_s;
    QTest::newRow("one character") << u"x"_s << u"x"_s;
    QTest::newRow("Cyrillic name") << u"/opt/ТЕСТ.exe"_s << u"Тест"_s;
}

void TestWindowTexts::title()
{
    QFETCH(QString, path);
    QTEST(applicationTitle(path), "title");
}

void TestWindowTexts::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    // The rows fit comparing the last character's code with that of the full stop, 0x2E: "/"
    // (0x2F) gains one, while ")" (0x29) and a blank (0x20) don't.
    QTest::newRow("letter") << u"Printing in progress"_s << u"Printing in progress."_s;
    QTest::newRow("full stop") << u"Done."_s << u"Done."_s;
    QTest::newRow("exclamation") << u"Stop!"_s << u"Stop!"_s;
    QTest::newRow("parenthesis") << u"(busy)"_s << u"(busy)"_s;
    QTest::newRow("digit") << u"Code: 5"_s << u"Code: 5."_s;
    QTest::newRow("slash sorts after") << u"a/"_s << u"a/."_s;
    QTest::newRow("blank sorts before") << u"trailing "_s << u"trailing "_s;
    QTest::newRow("Cyrillic") << u"Ошибка печати"_s << u"Ошибка печати."_s;
    QTest::newRow("second line decides")
        << u"The printer did not accept the print job\nDestination is busy"_s
        << u"The printer did not accept the print job\nDestination is busy."_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestWindowTexts::fullStop()
{
    QFETCH(QString, message);
    QTEST(withFullStop(message), "shown");
}

void TestWindowTexts::contacts()
{
    const QString telephone = ContactTelephone.toString();
    const QString email = ContactEmail.toString();
    // With empty contacts the comparisons below could pass on texts that lack them.
    QVERIFY(!telephone.isEmpty() && !email.isEmpty());

    QCOMPARE(resultsCaption(),
             u"ГЭР \"Солмарта\".По всем вопросам обращайтесь по телефонам: "_s + telephone
                 + u" или по E-mail: "_s + email);

    const QStringList lines = congratulationText().split(u'\n');
    // A failed QCOMPARE leaves the function, so the indexing below stays within the list.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].endsWith(u"окончанием тестирования. По "));
    QCOMPARE(lines[1],
             u"всем вопросам обращайтесь по телефонам: "_s + telephone
                 + u" или по электронной почте "_s + email);
    QCOMPARE(lines[2], u" "_s);
}

// Creates no application object, so these tests can't rely on one.
QTEST_APPLESS_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
