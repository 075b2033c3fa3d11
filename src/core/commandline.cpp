/*
 * Turns the argument list into one outcome and the text to print for it, all inside the
 * constructor; the accessors only hand out what it stored. Qt's options are declared to the parser
 * just so that it accepts them and their values; nothing here reads them. A failed parse is looked
 * at first, then help, version and stray arguments, and the first that applies decides. Where none
 * does, the outcome keeps its default, Run, and the text stays empty.
 */
#include "commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

using namespace Qt::StringLiterals;

namespace {

// Qt's options (QGuiApplication, QApplication and the X11 platform) with a
// value, and those without; Qt takes each with one dash or two.
const QStringList QtValueOptions = {
    u"platform"_s,      u"platformpluginpath"_s, u"platformtheme"_s, u"plugin"_s,
    u"qmljsdebugger"_s, u"qwindowgeometry"_s,    u"geometry"_s,      u"qwindowicon"_s,
    u"icon"_s,          u"qwindowtitle"_s,       u"title"_s,         u"session"_s,
    u"style"_s,         u"stylesheet"_s,         u"display"_s,       u"name"_s,
    u"visual"_s,
};
const QStringList QtFlagOptions = {
    u"reverse"_s, u"widgetcount"_s, u"sync"_s, u"nograb"_s, u"dograb"_s, u"testability"_s,
};

QString programName(const QStringList &arguments)
{
    // first() needs a non-empty list, so an empty one gets a fixed name.
    if (arguments.isEmpty())
        return u"proftest"_s;
    const QString &path = arguments.first();
    // lastIndexOf() gives -1 for a separator that is absent, so a bare name is taken whole by
    // mid(0). In "C:\bin\proftest.exe" the last backslash is at 6, and mid(7) gives
    // "proftest.exe".
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // As Qt reads its own: -style and --style alike, -style=Fusion too.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s, u"?"_s});
    const QCommandLineOption version(QStringList{u"v"_s, u"version"_s});
    parser.addOption(help);
    parser.addOption(version);
    // The non-empty value name is what makes the parser expect a value. Without it, the "xcb" of
    // "-platform xcb" would count as a positional argument and be refused below.
    for (const QString &name : QtValueOptions)
        parser.addOption(QCommandLineOption(name, QString(), u"value"_s));
    for (const QString &name : QtFlagOptions)
        parser.addOption(QCommandLineOption(name));

    const QString hint = u"Справка: %1 --help\n"_s.arg(programName(arguments));
    // parse() only reports a failure, where process() would print its own message and end the
    // program.
    if (!parser.parse(arguments)) {
        m_outcome = Outcome::Error;
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.first();
            // A one-letter name is shown with one dash and a longer one with two, however it was
            // typed: "x" gives "-x", "foo" gives "--foo".
            m_text
                = u"Неизвестный параметр: %1%2\n"_s.arg(name.size() == 1 ? u"-"_s : u"--"_s, name);
        } else {
            // The one other failure: an option of Qt's without its value.
            m_text = u"Параметру не хватает значения: %1\n"_s.arg(
                arguments.isEmpty() ? QString() : arguments.last());
        }
        m_text += hint;
        return;
    }
    // Help comes before version, so with both given the usage is shown; either one also hides a
    // stray argument.
    if (parser.isSet(help)) {
        m_outcome = Outcome::Help;
        m_text = usage(programName(arguments));
    } else if (parser.isSet(version)) {
        m_outcome = Outcome::Version;
        m_text = CommandLine::version();
    } else if (!parser.positionalArguments().isEmpty()) {
        m_outcome = Outcome::Error;
        m_text
            = u"Программа не принимает аргументов: %1\n"_s.arg(parser.positionalArguments().first())
            + hint;
    }
}

QString CommandLine::usage(const QString &programName)
{
    return u"Использование: %1 [ПАРАМЕТР…]\n"
           "Профориентационный тест: 100 утверждений, каждое оценивается от 0 до 10\n"
           "баллов, затем результаты по 20 направлениям профессий.\n"
           "Программа запускается из меню или с рабочего стола. Повторный запуск в том\n"
           "же сеансе не открывает второй тест, а выводит на передний план окно уже\n"
           "открытого.\n"
           "\n"
           "Параметры:\n"
           "  -h, --help                 показать эту справку и выйти\n"
           "  -v, --version              показать версию программы и выйти\n"
           "\n"
           "Параметры Qt:\n"
           "  -platform ИМЯ[:НАСТРОЙКИ]  оконная система: xcb (X11), wayland, windows…\n"
           "  -style СТИЛЬ               стиль элементов управления, например Fusion\n"
           "  -reverse                   расположить элементы окон справа налево\n"
           "Прочие параметры Qt и те, что передаёт диспетчер сеанса (-session, -display,\n"
           "-name…), программа оставляет Qt.\n"_s.arg(programName);
}

QString CommandLine::version()
{
    // PROFTEST_VERSION has to be a string literal: it is joined to its neighbours at compile time.
    return u"Proftest " PROFTEST_VERSION "\n"_s;
}
