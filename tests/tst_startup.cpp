// The program as started from a shell, a desktop or a session manager: what
// it answers on its command line, what it says when there is no window
// system, and one copy per desktop session.

#include "singleinstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int ExitMs = 20000;

QString programPath()
{
    return QString::fromUtf8(PROFTEST_PROGRAM);
}

// A desktop session of its own for each test, so that no copy of another
// run, and no other test, shares it: a display name that no display has
// (the copies started here run offscreen).
QString privateSession()
{
    return u":test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void commandLine_data();
    void commandLine();
    void noWindowSystem_data();
    void noWindowSystem();
    void secondStartHandsOver_data();
    void secondStartHandsOver();
    void startsAtOnceMakeOneCopy();
    void secondClaimInOneProcess();
#ifndef Q_OS_WIN
    void sessionNames_data();
    void sessionNames();
#endif

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DISPLAY"_s, m_session);
        return environment;
    }
    Run run(const QStringList &arguments, const QProcessEnvironment &environment) const
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(programPath(), arguments);
        Run result;
        if (!process.waitForFinished(ExitMs)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitCode();
        result.status = process.exitStatus();
        // Windows' text streams end their lines in CR LF.
        result.out = QString::fromUtf8(process.readAllStandardOutput()).replace(u"\r\n"_s, u"\n"_s);
        result.err = QString::fromUtf8(process.readAllStandardError()).replace(u"\r\n"_s, u"\n"_s);
        return result;
    }

    QString m_session;
};

void TestStartup::init()
{
    m_session = privateSession();
    // This process's own claims name the same session as its children.
    qputenv("DISPLAY", m_session.toUtf8());
}

void TestStartup::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString usage = u"^Использование: proftest(\\.exe)? \\[ПАРАМЕТР…\\]\\n(.|\\n)*"
                          "-platform(.|\\n)*-style(.|\\n)*-reverse"_s;
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << 0 << usage << QString();
    QTest::newRow("--help among Qt's options")
        << QStringList{u"-style"_s, u"Fusion"_s, u"--help"_s} << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0
                               << u"^Proftest \\d+\\.\\d+\\.\\d+\\n$"_s << QString();
    QTest::newRow("-v") << QStringList{u"-v"_s} << 0 << u"^Proftest \\d+\\.\\d+\\.\\d+\\n$"_s
                        << QString();
    const QString hint = u"\\nСправка: proftest(\\.exe)? --help\\n$"_s;
    QTest::newRow("an unknown option") << QStringList{u"--frobnicate"_s} << 2 << u"^$"_s
                                       << u"^Неизвестный параметр: --frobnicate"_s + hint;
    QTest::newRow("an unknown letter")
        << QStringList{u"-x"_s} << 2 << u"^$"_s << u"^Неизвестный параметр: -x"_s + hint;
    QTest::newRow("an unknown option after Qt's")
        << QStringList{u"-reverse"_s, u"-platform"_s, u"offscreen"_s, u"--full-screen"_s} << 2
        << u"^$"_s << u"^Неизвестный параметр: --full-screen"_s + hint;
    QTest::newRow("an argument") << QStringList{u"results.txt"_s} << 2 << u"^$"_s
                                 << u"^Программа не принимает аргументов: results.txt"_s + hint;
    QTest::newRow("Qt's option without its value")
        << QStringList{u"-platform"_s} << 2 << u"^$"_s
        << u"^Параметру не хватает значения: -platform"_s + hint;
}

// Answered before any window system is reached: without a display, as over
// ssh or in a package's build.
void TestStartup::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcessEnvironment noDisplay = environment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        noDisplay.remove(name);
    const Run result = run(arguments, noDisplay);
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(QRegularExpression(out).match(result.out).hasMatch(), qPrintable(result.out));
    if (err.isEmpty())
        QCOMPARE(result.err, QString());
    else
        QVERIFY2(QRegularExpression(err).match(result.err).hasMatch(), qPrintable(result.err));
}

void TestStartup::noWindowSystem_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables"); // NAME=value, or NAME alone to unset it
    QTest::addColumn<QString>("line");

    const QString fromDesktop
        = u" Запустите программу из графического сеанса: из меню или с рабочего стола\\.$"_s;
#ifndef Q_OS_WIN
    QTest::newRow("no display")
        << QStringList() << QStringList{u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s}
        << u"^Не удалось открыть окно: нет рабочего стола \\(не задан дисплей DISPLAY\\)\\."_s
            + fromDesktop;
    QTest::newRow("a display with nothing there")
        << QStringList()
        << QStringList{u"DISPLAY=:93"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s}
        << u"^Не удалось открыть окно: дисплей X11 «:93» недоступен\\."_s + fromDesktop;
    QTest::newRow("Wayland without a compositor")
        << QStringList()
        << QStringList{u"QT_QPA_PLATFORM=wayland"_s, u"WAYLAND_DISPLAY=wayland-93"_s}
        << u"^Не удалось открыть окно: композитор Wayland «wayland-93» не найден\\."_s
            + fromDesktop;
#endif
    QTest::newRow("a platform that is not there")
        << QStringList{u"-platform"_s, u"nosuch"_s} << QStringList()
        << u"^Не удалось открыть окно: оконной системы «nosuch» нет\\. Укажите в -platform "
           "одну из названных ниже или запустите программу без него из графического сеанса\\.$"_s;
}

// One Russian line, then what the platform said; exit code 1, not an abort
// with a core file.
void TestStartup::noWindowSystem()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(QString, line);
#ifdef Q_OS_WIN
    // Qt shows its own box, in English, before it reports the failure, to a
    // program without a console: what a start from the desktop has.
    QSKIP("On Windows Qt's own message box comes first and waits");
#endif
    QProcessEnvironment environment = this->environment();
    for (const QString &variable : variables) {
        const qsizetype equals = variable.indexOf(u'=');
        if (equals < 0)
            environment.remove(variable);
        else
            environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    const Run result = run(arguments, environment);
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 1);
    const QStringList lines = result.err.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 2, qPrintable(result.err)); // the platform's detail follows
    QVERIFY2(QRegularExpression(line).match(lines.first()).hasMatch(), qPrintable(result.err));
    QVERIFY2(!result.err.contains(u"Reinstalling"_s), qPrintable(result.err));
    QVERIFY2(result.err.contains(u"Available platform plugins are:"_s), qPrintable(result.err));
}

void TestStartup::secondStartHandsOver_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("token");
    QTest::newRow("from the desktop") << QStringList() << QString();
    QTest::newRow("with an activation token") << QStringList() << u"token-4711"_s;
    // A session manager's start and Qt's own options go on to Qt.
    QTest::newRow("with Qt's and a session manager's options")
        << QStringList{u"-session"_s, u"1a2b3c_4d"_s,      u"-name"_s,
                       u"proftest"_s, u"--style=Fusion"_s, u"-reverse"_s}
        << QString();
}

// The copy that holds the session is this test; the second start asks it to
// come to the front and ends, quickly, without opening a window.
void TestStartup::secondStartHandsOver()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, token);
    SingleInstance first(SingleInstance::sessionName());
    QVERIFY(!first.handedOver());
    first.listen();
    QSignalSpy requests(&first, &SingleInstance::activationRequested);

    QProcessEnvironment environment = this->environment();
    if (!token.isEmpty())
        environment.insert(u"XDG_ACTIVATION_TOKEN"_s, token);
    QProcess second;
    second.setProcessEnvironment(environment);
    QElapsedTimer elapsed;
    elapsed.start();
    second.start(programPath(), arguments);
    QVERIFY(second.waitForFinished(ExitMs));
    qInfo("the second start ended after %lld ms", elapsed.elapsed());
    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, ExitMs);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
#ifdef Q_OS_WIN
    QCOMPARE(requests.first().first().toString(), QString()); // no tokens on Windows
#else
    QCOMPARE(requests.first().first().toString(), token);
#endif
}

// A double click on the desktop icon that starts the program twice at once,
// or more often: one copy runs, the others end.
void TestStartup::startsAtOnceMakeOneCopy()
{
    constexpr int Starts = 3;
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < Starts; ++i) {
        starts.push_back(std::make_unique<QProcess>());
        starts.back()->setProcessEnvironment(environment());
    }
    for (const auto &start : starts)
        start->start(programPath(), {});
    for (const auto &start : starts)
        QVERIFY(start->waitForStarted(ExitMs));

    const auto finished = [&] {
        int count = 0;
        for (const auto &start : starts)
            count += start->state() == QProcess::NotRunning;
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(finished(), Starts - 1, ExitMs);
    // The one left runs on; the others handed over to it.
    QTest::qWait(500);
    QCOMPARE(finished(), Starts - 1);
    for (const auto &start : starts) {
        if (start->state() != QProcess::NotRunning) {
            start->kill();
            start->waitForFinished(ExitMs);
            continue;
        }
        QCOMPARE(start->exitStatus(), QProcess::NormalExit);
        QCOMPARE(start->exitCode(), 0);
    }
}

void TestStartup::secondClaimInOneProcess()
{
    SingleInstance first(SingleInstance::sessionName());
    first.listen();
    QSignalSpy requests(&first, &SingleInstance::activationRequested);
    SingleInstance second(SingleInstance::sessionName());
    QVERIFY(!first.handedOver());
    QVERIFY(second.handedOver());
    QTRY_COMPARE(requests.count(), 1);

#ifdef Q_OS_WIN
    QSKIP("Wine has one session: another session's name is not tried here");
#endif
    // Another session is another name.
    qputenv("DISPLAY", privateSession().toUtf8());
    SingleInstance elsewhere(SingleInstance::sessionName());
    QVERIFY(!elsewhere.handedOver());
}

#ifndef Q_OS_WIN
void TestStartup::sessionNames_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("otherDisplay");
    QTest::addColumn<QString>("otherWayland");
    QTest::addColumn<bool>("same");
    QTest::newRow("one display") << u":0"_s << QString() << u":0"_s << QString() << true;
    QTest::newRow("its screen named") << u":0"_s << QString() << u":0.0"_s << QString() << true;
    QTest::newRow("two displays") << u":0"_s << QString() << u":1"_s << QString() << false;
    QTest::newRow("two compositors")
        << u":0"_s << u"wayland-0"_s << u":0"_s << u"wayland-1"_s << false;
}

// Two desktops of one user, at two displays or two compositors, each get a
// copy; one desktop gets one.
void TestStartup::sessionNames()
{
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, otherDisplay);
    QFETCH(QString, otherWayland);
    const auto nameAt = [](const QString &x11, const QString &compositor) {
        qputenv("DISPLAY", x11.toUtf8());
        qputenv("WAYLAND_DISPLAY", compositor.toUtf8());
        return SingleInstance::sessionName();
    };
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    const QByteArray savedWayland = qgetenv("WAYLAND_DISPLAY");
    const QString one = nameAt(display, wayland);
    const QString other = nameAt(otherDisplay, otherWayland);
    qputenv("DISPLAY", savedDisplay);
    qputenv("WAYLAND_DISPLAY", savedWayland);
    QTEST(one == other, "same");
}
#endif

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
