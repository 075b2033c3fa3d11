#include "chartgeometry.h"
#include "controls.h"
#include "program.h"
#include "resultspage.h"
#include "testmain.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// On Linux, run in a private fontconfig with only the stand-ins of the
// program's faces, Liberation Sans and URW Bookman: none of the design's own
// faces, no fontconfig aliases, no general fallback. On Windows, in the Wine
// prefix: Liberation's faces, Wine's own, among them a bitmap MS Sans Serif
// as every Windows has, and the URW Bookman the program brings.
class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyFaceResolvesToItsStandIn_data();
    void everyFaceResolvesToItsStandIn();

private:
    std::unique_ptr<Program> program;
};

void TestFonts::initTestCase()
{
#ifdef Q_OS_WIN
    const QStringList families = QFontDatabase::families();
    QVERIFY(families.contains(u"MS Sans Serif"_s));
    QVERIFY(!QFontDatabase::isScalable(u"MS Sans Serif"_s));
    for (const QString &missing : {u"Microsoft Sans Serif"_s, u"Arial"_s, u"Bookman Old Style"_s})
        QVERIFY2(!families.contains(missing), qPrintable(missing));
#else
    // Besides the generic names that Qt lists for fontconfig's defaults.
    QStringList families = QFontDatabase::families();
    families.removeIf([](const QString &family) {
        return QStringList{u"Monospace"_s, u"Sans Serif"_s, u"Serif"_s}.contains(family);
    });
    for (QString &family : families)
        family = family.section(u" ["_s, 0, 0);
    families.removeDuplicates();
    families.sort();
    QCOMPARE(families, QStringList({u"Liberation Sans"_s, u"URW Bookman"_s}));
#endif
    program = std::make_unique<Program>();
}

void TestFonts::cleanupTestCase()
{
    program.reset();
}

void TestFonts::everyFaceResolvesToItsStandIn_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");

    const QString sans = u"Liberation Sans"_s;
    const QString bookman = u"URW Bookman"_s;
    const auto add = [](const QString &row, const QFont &font, const QString &family, bool bold) {
        QTest::newRow(qPrintable(row)) << font << family << bold;
    };
    const auto controls = [&](QWidget &window, const QString &title,
                              const QList<std::tuple<const char *, QString, bool>> &expected) {
        add(title, window.font(), sans, false);
        for (const auto &[name, family, bold] : expected)
            add(title + u": "_s + QLatin1StringView(name), control(window, name)->font(), family,
                bold);
    };
    controls(program->Form1, u"questionnaire window"_s,
             {{"Memo1", bookman, true},
              {"Label4", sans, true},
              {"Label1", sans, true},
              {"Label5", sans, true},
              {"Button2", sans, true},
              {"Button3", sans, false},
              {"Button1", sans, false}});
    program->Form2.show(); // the results window takes its face at its first show
    controls(program->Form2, u"results window"_s,
             {{"Button1", sans, false},
              {"Memo1", sans, false},
              {"Button2", sans, false},
              {"Memo2", sans, false},
              {"Button3", sans, false}});
    add(u"chart's title"_s, chartTitleFont(), sans, true);
    add(u"chart's marks and legend"_s, chartTextFont(), sans, false);
    add(u"page's text"_s, resultsPageFont(), sans, false);
    add(u"page's three best"_s, resultsPageFont(true), sans, true);
}

void TestFonts::everyFaceResolvesToItsStandIn()
{
    QFETCH(QFont, font);
    QFETCH(QString, family);
    // The stand-in alone, so that no fallback fonts are looked up for it.
    QCOMPARE(font.families(), QStringList{family});
    const QFontInfo resolved(font);
    QVERIFY2(resolved.family().startsWith(family), qPrintable(resolved.family()));
    QTEST(resolved.bold(), "bold");
}

PROFTEST_TEST_MAIN(TestFonts)

#include "tst_fonts.moc"
