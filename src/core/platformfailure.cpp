/*
 * Holds back Qt's messages while the application object starts. The constructor installs a handler
 * that stores them, and release() passes them on to the handler that was there before. A fatal
 * message that comes while they are held instead prints the explanation and the stored detail, and
 * ends the process. The state is in globals because Qt's handler is a plain function with no
 * object passed to it, so this works for one object at a time.
 */
#include "platformfailure.h"

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QtMessageHandler previousHandler = nullptr;
bool held = false;
QList<std::pair<QtMsgType, QString>> heldMessages;

void writeLine(const QString &line)
{
    // Written straight to the stream, as UTF-8: a line sent through Qt's logging would come back
    // to handleMessage().
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

QStringList heldTexts()
{
    QStringList texts;
    for (const auto &[type, text] : std::as_const(heldMessages))
        texts << text;
    return texts;
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!held) {
        previousHandler(type, context, message);
        return;
    }
    // "default" is the category of plain qWarning() and its like and says nothing, so only other
    // categories are put before the text.
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    const QString text
        = category.isEmpty() || category == u"default"_s ? message : category + u": "_s + message;
    if (type != QtFatalMsg) {
        heldMessages.append({type, text});
        return;
    }
    // The fatal message is stored too, so that the search for the platform's name and the detail
    // both cover it.
    heldMessages.append({type, text});
    const QStringList messages = heldTexts();
    // Inferred from the lack of Qt's complaint, so it is also true when no plugin is named;
    // explanation() therefore tests for an empty platform before it looks at this.
    const bool found = !messages.join(u'\n').contains(u"Could not find the Qt platform plugin"_s);
    writeLine(PlatformFailure::explanation(PlatformFailure::failedPlatform(messages), found,
                                           qEnvironmentVariable("DISPLAY"),
                                           qEnvironmentVariable("WAYLAND_DISPLAY")));
    for (const QString &line : PlatformFailure::detail(messages))
        writeLine(line);
    // std::_Exit() need not write out stdio buffers, so this is done by hand.
    std::fflush(stderr);
    // Nothing of the program has started: nothing to clean up, no core to dump.
    std::_Exit(1);
}

} // namespace

PlatformFailure::PlatformFailure()
{
    // Set before the handler is installed: until previousHandler has its value, a message must be
    // stored and not passed on.
    held = true;
    previousHandler = qInstallMessageHandler(handleMessage);
}

PlatformFailure::~PlatformFailure()
{
    // Does nothing after an earlier release(); otherwise what is still held goes out now.
    release();
    qInstallMessageHandler(previousHandler);
}

void PlatformFailure::release()
{
    if (!held)
        return;
    // Cleared first, so that a message logged during the loop goes straight through instead of
    // into the store.
    held = false;
    const auto messages = std::exchange(heldMessages, {});
    // The original context is not kept, so an empty one goes along; the category already stands in
    // the text.
    for (const auto &[type, text] : messages)
        previousHandler(type, QMessageLogContext(), text);
}

QString PlatformFailure::explanation(const QString &platform, bool found, const QString &x11Display,
                                     const QString &waylandDisplay)
{
    const QString fromDesktop
        = u" Запустите программу из графического сеанса: из меню или с рабочего стола."_s;
    if (platform == u"xcb"_s) {
        if (x11Display.isEmpty())
            return u"Не удалось открыть окно: нет рабочего стола (не задан дисплей DISPLAY)."_s
                + fromDesktop;
        return u"Не удалось открыть окно: дисплей X11 «%1» недоступен."_s.arg(x11Display)
            + fromDesktop;
    }
    // The prefix also covers names such as "wayland-egl". wayland-0 is the name that Wayland
    // clients try when WAYLAND_DISPLAY is not set.
    if (platform.startsWith(u"wayland"_s)) {
        return u"Не удалось открыть окно: композитор Wayland «%1» не найден."_s.arg(
                   waylandDisplay.isEmpty() ? u"wayland-0"_s : waylandDisplay)
            + fromDesktop;
    }
    if (platform.isEmpty())
        return u"Не удалось открыть окно: оконная система не найдена."_s + fromDesktop;
    if (found)
        return u"Не удалось открыть окно: оконная система «%1» не запустилась."_s.arg(platform)
            + fromDesktop;
    return u"Не удалось открыть окно: оконной системы «%1» нет. Укажите в -platform одну из "
           "названных ниже или запустите программу без него из графического сеанса."_s.arg(
               platform);
}

QStringList PlatformFailure::detail(const QStringList &messages)
{
    // Each [^.]* stops at the next full stop, so only the advice goes and what follows it stays,
    // such as the list of plugins that explanation() refers to as named below.
    static const QRegularExpression advice(
        u"This application failed to start because [^.]*\\.( Reinstalling [^.]*\\.)?"_s);
    QStringList lines;
    for (const QString &message : messages) {
        QString text = message;
        text.remove(advice);
        for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        }
    }
    return lines;
}

QString PlatformFailure::failedPlatform(const QStringList &messages)
{
    static const QRegularExpression named(u"Qt platform plugin \"([^\"]*)\""_s);
    QString platform;
    for (const QString &message : messages) {
        auto match = named.globalMatch(message);
        // Each match overwrites the one before, so the last plugin named wins: "wayland" and then
        // "xcb" gives "xcb".
        while (match.hasNext())
            platform = match.next().captured(1);
    }
    return platform;
}
