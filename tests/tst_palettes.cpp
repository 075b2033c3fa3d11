// The windows keep the design's look, and stay readable, whatever palette the
// desktop gives the program: a light one, a dark one, high contrast.

#include "controls.h"
#include "pixels.h"
#include "programfixture.h"
#include "questionnaireconstants.h"
#include "scorelists.h"
#include "testmain.h"
#include "windowstyle.h"

#include <QApplication>
#include <QHash>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <array>
#include <cmath>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// A palette as qt6ct's colour schemes write one: the colours of the 21 roles
// in the order of QPalette::ColorRole, the same in every group but for the
// disabled texts.
QPalette schemePalette(const std::array<QRgb, QPalette::NColorRoles> &colors, QRgb disabledText)
{
    QPalette palette;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::ColorRole(role), QColor::fromRgba(colors[role]));
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor::fromRgba(disabledText));
    return palette;
}

// qt6ct's "darker" scheme (/usr/share/qt6ct/colors/darker.conf).
QPalette darkerPalette()
{
    return schemePalette({0xffffffff, 0xff424245, 0xff979797, 0xff5e5c5b, 0xff302f2e, 0xff4a4947,
                          0xffffffff, 0xffffffff, 0xffffffff, 0xff3d3d3d, 0xff222020, 0xffe7e4e0,
                          0xff12608a, 0xfff9f9f9, 0xff0986d3, 0xffa70b06, 0xff5c5b5a, 0xffffffff,
                          0xff3f3f36, 0xffffffff, 0x80ffffff},
                         0xff808080);
}

// A high-contrast black desktop: white on black everywhere.
QPalette highContrastPalette()
{
    QPalette palette(QColor(Qt::black), QColor(Qt::black));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        palette.setColor(role, Qt::white);
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
    return palette;
}

// GTK's Adwaita dark, as Qt's GTK platform theme hands it on.
QPalette adwaitaDarkPalette()
{
    QPalette palette(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(0xee, 0xee, 0xec));
    palette.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    palette.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    return palette;
}

// The colour of a control's face (the commonest in its middle) and of the
// text on it (of the pixels, the one that stands out most from the face).
struct Legibility
{
    QColor face;
    QColor text;
    double contrast = 0;
};

Legibility legibility(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    Legibility result;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            result.face = QColor(it.key());
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double contrast = contrastRatio(QColor(it.key()), result.face);
        if (contrast > result.contrast) {
            result.contrast = contrast;
            result.text = QColor(it.key());
        }
    }
    return result;
}

// The commonest colour of the pixels within `width` outside area.
QColor around(const QImage &image, const QRect &area, int gap, int width)
{
    QHash<QRgb, int> counts;
    const QRect outer = area.adjusted(-gap - width, -gap - width, gap + width, gap + width);
    const QRect inner = area.adjusted(-gap, -gap, gap, gap);
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (image.rect().contains(x, y) && !inner.contains(x, y))
                ++counts[image.pixel(x, y)];
    QRgb commonest = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    }
    return QColor(commonest);
}

const std::pair<const char *, QPalette> Palettes[] = {
    {"the default palette", QPalette()},
    {"qt6ct's darker", darkerPalette()},
    {"high contrast black", highContrastPalette()},
    {"Adwaita dark", adwaitaDarkPalette()},
};

} // namespace

class TestPalettes : public QObject, private ProgramFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void readable_data();
    void readable();
    void dialogsFollowTheDesktop();
    void focusStandsOut_data();
    void focusStandsOut();
    void luminanceAsDefined_data();
    void luminanceAsDefined();

private:
    void showBothWindows();

    QPalette m_startPalette;
};

void TestPalettes::initTestCase()
{
    m_startPalette = QApplication::palette();
}

void TestPalettes::cleanup()
{
    endProgram();
    QApplication::setPalette(m_startPalette);
}

void TestPalettes::showBothWindows()
{
    startProgram();
    program->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1));
    form2->Show(scoresOf(VariedScores), SomeCompletionTime);
    QVERIFY(QTest::qWaitForWindowExposed(form2));
}

enum class When { AtStart, WhileOpen };

void TestPalettes::readable_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<When>("when");
    const std::pair<const char *, QPalette> palettes[] = {
        {"the default palette", QApplication::palette()},
        {"qt6ct's darker", darkerPalette()},
        {"high contrast black", highContrastPalette()},
        {"Adwaita dark", adwaitaDarkPalette()},
    };
    for (const auto &[name, palette] : palettes) {
        QTest::addRow("%s", name) << palette << When::AtStart;
        QTest::addRow("%s, switched to while open", name) << palette << When::WhileOpen;
    }
}

// Every caption stands out from its face by 4.5:1, or 3:1 for the large
// captions of the questionnaire window, and keeps the design's colour; each
// text box's text likewise; the questionnaire stays teal.
void TestPalettes::readable()
{
    QFETCH(QPalette, palette);
    QFETCH(When, when);
    if (when == When::AtStart)
        QApplication::setPalette(palette);
    showBothWindows();
    if (when == When::WhileOpen) {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
    }

    struct Caption
    {
        QWidget *window;
        const char *name;
        QColor color; // the design's
        double contrast;
    };
    const Caption captions[] = {
        {form1, "Button2", QColor(0xFF, 0x00, 0xFF), 3.0}, // Далее >>>, 24 px bold
        {form1, "Button1", QColor(0x00, 0x00, 0xFF), 3.0}, // Выход, 24 px
        {form2, "Button1", QColor(Qt::black), 4.5},
        {form2, "Button2", QColor(Qt::black), 4.5},
        {form2, "Button3", QColor(Qt::black), 4.5},
    };
    // Start again is disabled in the first pass: enabled, it shows its caption.
    QTest::mouseClick(control(*form1, "Button2"), Qt::LeftButton);
    for (const Caption &caption : captions) {
        const QImage image = rendered(*caption.window);
        const QRect area = rectIn(*caption.window, *control(*caption.window, caption.name))
                               .adjusted(4, 4, -4, -4);
        const Legibility seen = legibility(image, area);
        QVERIFY2(seen.contrast >= caption.contrast,
                 qPrintable(u"%1 %2: %3 on %4, %5 : 1"_s
                                .arg(caption.window->objectName(), QLatin1StringView(caption.name),
                                     seen.text.name(), seen.face.name())
                                .arg(seen.contrast, 0, 'f', 2)));
        // In the design's colour; small antialiased text has few pixels of
        // exactly that colour.
        QVERIFY2(pixelsNear(image, area, caption.color) > 10, caption.name);
    }

    for (const auto &[window, name] :
         {std::pair<QWidget *, const char *>{form1, "Memo1"}, {form2, "Memo1"}, {form2, "Memo2"}}) {
        const QImage image = rendered(*window);
        const QRect area = rectIn(*window, *control(*window, name)).adjusted(3, 3, -3, -3);
        const Legibility seen = legibility(image, area);
        QVERIFY2(seen.contrast >= 4.5,
                 qPrintable(u"%1 %2: %3 : 1"_s.arg(window->objectName(), QLatin1StringView(name))
                                .arg(seen.contrast, 0, 'f', 2)));
    }
    const QImage questionnaire = rendered(*form1);
    QCOMPARE(questionnaire.pixelColor(form1->width() - 2, form1->height() - 2),
             QColor(0x00, 0x80, 0x80));
}

// The program's own boxes are the desktop's: only the windows keep the design.
void TestPalettes::dialogsFollowTheDesktop()
{
    QApplication::setPalette(darkerPalette());
    showBothWindows();
    QPalette seen;
    QTimer::singleShot(0, form1, [&seen] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        seen = box->palette();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::mouseClick(control(*form1, "Button1"), Qt::LeftButton);
    QCOMPARE(seen.color(QPalette::Window), darkerPalette().color(QPalette::Window));
    QCOMPARE(seen.color(QPalette::Button), darkerPalette().color(QPalette::Button));
}

void TestPalettes::focusStandsOut_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("results"); // in the results window
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasFace"); // a button; a track bar stands on the window
    for (const auto &[paletteName, palette] : Palettes) {
        const QPalette used = paletteName == Palettes[0].first ? m_startPalette : palette;
        for (const auto &[results, name, hasFace] : {std::tuple{false, "Button1", true},
                                                     {false, "Button2", true},
                                                     {false, "Button3", true},
                                                     {false, "TrackBar2", false},
                                                     {true, "Button1", true},
                                                     {true, "Button2", true},
                                                     {true, "Button3", true}}) {
            QTest::addRow("%s, %s %s", paletteName, results ? "results" : "questionnaire", name)
                << used << results << QString::fromLatin1(name) << hasFace;
        }
    }
}

// The keyboard focus is a frame whose pixels stand out by 3 : 1 from the
// window around the control and from the button's face (WCAG 2.4.13):
// measured from outside the control inwards, on the lines through the middle
// of each side, over the pixels that the focus changes.
void TestPalettes::focusStandsOut()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, results);
    QFETCH(QString, name);
    QFETCH(bool, hasFace);
    QApplication::setPalette(palette);
    showBothWindows();
    // Start again is enabled once a pass is complete.
    if (!results && name == u"Button3") {
        for (int press = 0; press <= QuestionCount; ++press)
            QTest::mouseClick(control(*form1, "Button2"), Qt::LeftButton);
    }
    QWidget *window = results ? static_cast<QWidget *>(form2) : form1;
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWidget *target = control(*window, name.toLatin1().constData());
    QVERIFY(target->isEnabled());
    target->setFocus();
    QVERIFY(target->hasFocus());
    const QImage focused = rendered(*window);
    // A button with the focus is the default one, which the style tints:
    // without the focus, it is drawn as the default still, so that only
    // what shows the focus differs.
    auto *button = qobject_cast<QPushButton *>(target);
    target->clearFocus();
    if (button)
        button->setDefault(true);
    const QImage unfocused = rendered(*window);
    if (button)
        button->setDefault(false);

    const QRect area = rectIn(*window, *target);
    const QColor behind = around(unfocused, area, 2, 3);
    // The face where the frame meets it, clear of the caption.
    const QColor face = around(unfocused, area.adjusted(10, 10, -10, -10), 0, 4);
    constexpr int Band = 8;
    const QPoint middle = area.center();
    // From the outside in, for each side.
    const QList<QList<QPoint>> sides = [&] {
        QList<QList<QPoint>> lines(4);
        for (int i = 0; i < Band; ++i) {
            lines[0].append({area.left() + i, middle.y()});
            lines[1].append({area.right() - i, middle.y()});
            lines[2].append({middle.x(), area.top() + i});
            lines[3].append({middle.x(), area.bottom() - i});
        }
        return lines;
    }();
    for (const QList<QPoint> &line : sides) {
        // The pixels that the focus changes, from the outside in.
        QList<QColor> frame;
        for (const QPoint &point : line) {
            if (focused.pixel(point) == unfocused.pixel(point))
                break;
            frame.append(QColor(focused.pixel(point)));
        }
        const QString seen = [&] {
            QStringList colors;
            for (const QColor &color : frame)
                colors.append(color.name());
            return u"%1 %2 at %3,%4: frame %5, window %6, face %7"_s.arg(window->objectName(), name)
                .arg(line.first().x())
                .arg(line.first().y())
                .arg(colors.join(u' '), behind.name(), face.name());
        }();
        QVERIFY2(frame.size() >= 2, qPrintable(seen));
        QVERIFY2(contrastRatio(frame.first(), behind) >= 3, qPrintable(seen));
        if (hasFace)
            QVERIFY2(contrastRatio(frame.last(), face) >= 3, qPrintable(seen));
    }
}

void TestPalettes::luminanceAsDefined_data()
{
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<double>("luminance");
    // Values from the definition's formula, to seven places.
    QTest::newRow("black") << QRgb(0xFF000000) << 0.0;
    QTest::newRow("white") << QRgb(0xFFFFFFFF) << 1.0;
    QTest::newRow("grey 128") << QRgb(0xFF808080) << 0.2158605;
    QTest::newRow("teal, the questionnaire's window") << QRgb(0xFF008080) << 0.1699686;
    QTest::newRow("fuchsia, Next's caption") << QRgb(0xFFFF00FF) << 0.2848;
    QTest::newRow("the lowest curved step") << QRgb(0xFF0B0B0B) << 0.0033465;
    QTest::newRow("the highest straight step") << QRgb(0xFF0A0A0A) << 0.0030353;
}

// The luminance that the contrasts and the focus frame's colour are judged
// by, for every channel value as the sRGB definition gives it.
void TestPalettes::luminanceAsDefined()
{
    QFETCH(QRgb, color);
    QFETCH(double, luminance);
    QVERIFY2(qAbs(relativeLuminance(color) - luminance) < 5e-7,
             qPrintable(QString::number(relativeLuminance(color), 'f', 9)));
    for (int channel = 0; channel < 256; ++channel) {
        const double c = channel / 255.0;
        const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        QVERIFY2(qAbs(relativeLuminance(qRgb(channel, channel, channel)) - linear) < 1e-12,
                 qPrintable(QString::number(channel)));
    }
}

PROFTEST_TEST_MAIN(TestPalettes)
#include "tst_palettes.moc"
