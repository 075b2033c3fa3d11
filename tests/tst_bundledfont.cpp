#include "bundledfont.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

using namespace Qt::StringLiterals;

// The copy of the shipped face that the build puts beside the test, where the
// program finds its own.
static QString shippedFace()
{
    return QCoreApplication::applicationDirPath() + u"/fonts/URWBookman-Demi.otf"_s;
}

// A face the system has, by a name that is not a substitute.
static QString installedFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (!family.contains(u'[') && QFont::substitutes(family).isEmpty())
            return family;
    }
    return {};
}

class TestBundledFont : public QObject
{
    Q_OBJECT

private slots:
    void provideFamily_data();
    void provideFamily();
};

void TestBundledFont::provideFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("fontFile");
    QTest::addColumn<bool>("provided");
    QTest::addColumn<QString>("resolvedTo");

    QTest::newRow("missing face, shipped file")
        << u"Proftest Absent Face"_s << shippedFace() << true << u"Bookman"_s;
    QTest::newRow("missing face, no such file")
        << u"Proftest Absent Face Two"_s << shippedFace() + u".missing"_s << false << QString();
    QTest::newRow("installed face")
        << installedFamily() << shippedFace() << false << installedFamily();
}

void TestBundledFont::provideFamily()
{
    QFETCH(QString, family);
    QFETCH(QString, fontFile);
    QFETCH(bool, provided);
    QFETCH(QString, resolvedTo);
    QVERIFY(!family.isEmpty());
    QVERIFY(QFile::exists(shippedFace()));

    QCOMPARE(::provideFamily(family, fontFile), provided);

    QFont font(family);
    font.setPixelSize(15);
    font.setBold(true);
    if (!resolvedTo.isEmpty())
        QVERIFY2(QFontInfo(font).family().contains(resolvedTo),
                 qPrintable(QFontInfo(font).family()));
    // Only a face that was registered is put in for the name.
    QCOMPARE(QFont::substitutes(family).isEmpty(), !provided);
}

QTEST_MAIN(TestBundledFont)
#include "tst_bundledfont.moc"
