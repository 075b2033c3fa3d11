// What the program says at start of the faces the system lacks, on machines
// with only some of them: each run of this test takes the row that names the
// faces its private fontconfig has (tests/CMakeLists.txt).

#include "missingfaces.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

class TestMissingFaces : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
};

void TestMissingFaces::lines_data()
{
    QTest::addColumn<QStringList>("expected");
    const QString liberation = u"Нет шрифтов «MS Sans Serif» и «Arial» и их замены Liberation "
                               "Sans: надписи будут видны квадратами. Установите пакет "
                               "fonts-liberation."_s;
    const QString bookman = u"Нет шрифта «Bookman Old Style» и его замены URW Bookman: надписи "
                            "будут видны квадратами. Установите пакет fonts-urw-base35."_s;
    QTest::newRow("no faces") << QStringList{liberation, bookman};
    QTest::newRow("other faces only") << QStringList{liberation, bookman};
    QTest::newRow("no Bookman") << QStringList{bookman};
    QTest::newRow("the stand-ins") << QStringList();
}

void TestMissingFaces::lines()
{
    QFETCH(QStringList, expected);
    QCOMPARE(missingFaceLines(), expected);
}

QTEST_MAIN(TestMissingFaces)
#include "tst_missingfaces.moc"
