#include "bundledfont.h"
#include "layoutfonts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

using namespace Qt::StringLiterals;

// Run where the memo's face and its stand-in are missing, as on Windows: in
// a private fontconfig with the Liberation faces only on Linux, in the Wine
// prefix on Windows.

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
    void initTestCase();
    void cleanup();
    void provideFace_data();
    void provideFace();
};

void TestBundledFont::initTestCase()
{
    QVERIFY(QFile::exists(shippedFace()));
    QVERIFY2(!hasFaceFor(MemoFamily), "the memo's face or its stand-in is installed");
}

void TestBundledFont::cleanup()
{
    QFontDatabase::removeAllApplicationFonts();
}

void TestBundledFont::provideFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("fontFile");
    QTest::addColumn<bool>("provided");

    QTest::newRow("memo's face missing, shipped file")
        << MemoFamily.toString() << shippedFace() << true;
    QTest::newRow("memo's face missing, no such file")
        << MemoFamily.toString() << shippedFace() + u".missing"_s << false;
    QTest::newRow("sans serif face, its stand-in installed")
        << SansSerifFamily.toString() << shippedFace() << false;
    QTest::newRow("installed face") << installedFamily() << shippedFace() << false;
}

void TestBundledFont::provideFace()
{
    QFETCH(QString, family);
    QFETCH(QString, fontFile);
    QFETCH(bool, provided);
    QVERIFY(!family.isEmpty());
    const QStringList before = QFontDatabase::families();

    QCOMPARE(::provideFace(family, fontFile), provided);

    // The file's face is found among the stand-ins, by its own name, and
    // nothing stands in for any name.
    QCOMPARE(QFontDatabase::families() != before, provided);
    QVERIFY(QFont::substitutes(family).isEmpty());
    QVERIFY(QFont::substitutes(MemoFamily.toString()).isEmpty());
    const QFont memo = pixelFont(MemoFamily, 15, true);
    const QFontInfo resolved(memo);
    QCOMPARE(resolved.family().contains(u"Bookman"), provided);
    if (provided) {
        QVERIFY2(resolved.family().startsWith(memo.families().constFirst()),
                 qPrintable(resolved.family()));
        QVERIFY(resolved.bold());
    }
}

QTEST_MAIN(TestBundledFont)
#include "tst_bundledfont.moc"
