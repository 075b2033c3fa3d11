// A floor for start-up with the questionnaire window's content, built from
// stock widgets as plainly as they come: the instructions in a label in the
// memo's face, the scale's digits, a slider, the three buttons in the
// window's faces and the emblem at the size it is shown, on the window's
// colour and in its place. The program's start-up is measured against it.
#include "firstpaintprobe.h"
#include "questiontexts.h"
#include "windowtexts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// The faces the questionnaire window shows. Windows has no Bookman: the
// window brings the face as the program does.
const QString SansSerif = u"Liberation Sans"_s;
#ifdef Q_OS_WIN
const QString Serif = u"URW Bookman"_s;
#else
const QString Serif = u"Bookman Old Style"_s;
#endif

QFont font(const QString &family, int pixelSize, bool bold = false)
{
    QFont result(family);
    result.setPixelSize(pixelSize);
    result.setBold(bold);
    return result;
}

void color(QWidget *widget, QPalette::ColorRole role, QRgb rgb)
{
    QPalette palette = widget->palette();
    palette.setColor(role, QColor::fromRgb(rgb));
    widget->setPalette(palette);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
#ifdef Q_OS_WIN
    QFontDatabase::addApplicationFont(QCoreApplication::applicationDirPath()
                                      + u"/fonts/URWBookman-Demi.otf"_s);
#endif

    QWidget window;
    window.setWindowTitle(QuestionnaireCaption.toString());
    window.move(326, 139);
    window.resize(581, 329);
    window.setFont(font(SansSerif, 17));
    color(&window, QPalette::Window, 0x008080);
    window.setAutoFillBackground(true);

    auto *text = new QLabel(Instructions.toString(), &window);
    text->setGeometry(0, 0, 577, 225);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setFont(font(Serif, 15, true));
    color(text, QPalette::Window, 0xFFFFE1);
    text->setAutoFillBackground(true);

    auto *emblem = new QLabel(&window);
    emblem->setGeometry(0, 232, 97, 97);
    emblem->setPixmap(QPixmap(u":/emblem-97.png"_s));

    auto *slider = new QSlider(Qt::Horizontal, &window);
    slider->setGeometry(176, 232, 241, 25);
    slider->setRange(0, 10);
    slider->setValue(5);
    slider->setTickPosition(QSlider::TicksBelow);

    const QFont digits = font(SansSerif, 17, true);
    for (const auto &[x, width, digit] :
         {std::tuple{184, 11, u"0"_s}, std::tuple{296, 11, u"5"_s}, std::tuple{400, 21, u"10"_s}}) {
        auto *label = new QLabel(digit, &window);
        label->setGeometry(x, 264, width, 20);
        label->setFont(digits);
    }

    auto *next = new QPushButton(u"Далее >>>"_s, &window);
    next->setGeometry(136, 288, 145, 33);
    next->setFont(font(SansSerif, 24, true));
    auto *again = new QPushButton(u"Начать заново"_s, &window);
    again->setGeometry(288, 288, 145, 33);
    again->setEnabled(false);
    auto *exit = new QPushButton(u"Выход"_s, &window);
    exit->setGeometry(440, 288, 137, 33);
    exit->setFont(font(SansSerif, 24));

    new FirstPaintProbe(&window);
    window.show();
    return app.exec();
}
