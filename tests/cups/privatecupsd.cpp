/*
 * Runs a CUPS scheduler inside one temporary folder and drives it for tests. start() lays out the
 * folder once through prepare(), which fills in the configuration and builds a ServerBin, and then
 * hands over to launch(); restart() goes straight to launch(), so queues and spool carry over.
 * Queues are changed by running the CUPS command line tools against the private socket, jobs are
 * counted over libcups connections, and requests are counted from the access log. Most of the
 * steps that can fail return an error text, where an empty string means success.
 */
#include "privatecupsd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QTest>

#include <cups/cups.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int ToolTimeoutMs = 15000;
constexpr int StartTimeoutMs = 10000;
constexpr int StopTimeoutMs = 5000;
constexpr int ConnectTimeoutMs = 2000;
constexpr int IppPort = 631;
constexpr int LogTailLines = 25;
// The socket path has to fit a sockaddr_un.
constexpr qsizetype MaxSocketPath = 100;

const QStringList SbinFolders{u"/usr/sbin"_s, u"/sbin"_s, u"/usr/local/sbin"_s, u"/usr/bin"_s,
                              u"/usr/local/bin"_s};
// The system's filters and helpers, which the scheduler's own ServerBin
// links to; of its backends only ipp is in, beside the tests' own.
const QStringList ServerBinFolders{u"/usr/lib/cups"_s, u"/usr/libexec/cups"_s};
const QString BackendScheme = u"pagefile"_s;
const QStringList IppSchemes{u"ipp"_s, u"ipps"_s};

const QString ServerBinFolder = u"serverbin"_s;
const QString LogFolder = u"log"_s;

// Made below the temporary folder by prepare(). This list has to stay below LogFolder and
// ServerBinFolder, since the constants are initialised in the order in which they stand here and
// it copies both.
const QStringList Folders{u"etc"_s,   u"etc/ppd"_s,   u"etc/ssl"_s,
                          u"spool"_s, u"spool/tmp"_s, u"cache"_s,
                          u"state"_s, LogFolder,      ServerBinFolder + u"/backend"_s};

// Looks in SbinFolders and not in PATH, so a user's PATH without the sbin folders makes no
// difference. Empty where the tool is not found.
QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name, SbinFolders);
}

QString firstExisting(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

// Looks for the filter folder and returns its parent: /usr/libexec/cups/filter gives
// /usr/libexec/cups. A cups folder without filters is passed over, and an empty string means that
// none was found.
QString systemServerBin()
{
    QStringList paths;
    for (const QString &folder : ServerBinFolders)
        paths.append(folder + u"/filter"_s);
    const QString filters = firstExisting(paths);
    return filters.isEmpty() ? QString() : QFileInfo(filters).path();
}

QString fixture(const QString &name)
{
    return QStringLiteral(PROFTEST_CUPS_FIXTURES) + u'/' + name;
}

// A file that cannot be opened reads as empty, just like an empty one. childProcesses() and
// requestsAnswered() rely on this for files that have gone or are not there yet.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The size is compared in UTF-8 bytes, not in characters, so that a short write counts as a
// failure too.
bool writeAll(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text.toUtf8()) == text.toUtf8().size();
}

// A newline at the end of the file gives an empty last element, which counts as a line here: 100
// lines split into 101 elements, of which mid(76) keeps 24 lines and the empty one.
QString lastLines(const QString &path)
{
    const QStringList lines = readAll(path).split(u'\n');
    return lines.mid(qMax(0, int(lines.size()) - LogTailLines)).join(u'\n');
}

struct HttpDeleter
{
    void operator()(http_t *http) const { httpClose(http); }
};
using HttpPtr = std::unique_ptr<http_t, HttpDeleter>;

// A host that starts with a slash is a local socket to libcups, so the port only fills its place.
// The connection is blocking, and the result is null when nothing accepts it within
// ConnectTimeoutMs; otherwise it closes when the pointer goes.
HttpPtr connectTo(const QString &socket)
{
    return HttpPtr(httpConnect2(socket.toUtf8().constData(), IppPort, nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, ConnectTimeoutMs, nullptr));
}

// The processes whose parent is pid, from /proc.
QList<qint64> childProcesses(qint64 pid)
{
    QList<qint64> children;
    const QDir proc(u"/proc"_s);
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 candidate = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        // "pid (comm) state ppid ...", where comm may hold spaces and parentheses.
        const QString stat = readAll(proc.filePath(entry + u"/stat"_s));
        // Cutting after the last parenthesis keeps a process's name from shifting the fields: "42
        // (a) b) S 7 1" leaves "S", "7", "1", so the parent is fields[1]. A process that ended
        // since the listing reads as empty, yields no fields and is left out.
        const QStringList fields
            = stat.mid(stat.lastIndexOf(u')') + 1).split(u' ', Qt::SkipEmptyParts);
        if (fields.size() > 1 && fields[1].toLongLong() == pid)
            children.append(candidate);
    }
    return children;
}

} // namespace

// The scheduler has to be gone before m_dir is destroyed, which removes the folder that it writes
// to.
PrivateCupsd::~PrivateCupsd()
{
    stop();
}

QString PrivateCupsd::missingRequirement()
{
    // The scheduler starts as root, and the tests' backend runs as root
    // (mode 0700) to write into the test's folder.
    if (geteuid() != 0)
        return u"the test is not running as root"_s;
    for (const QString &name : {u"cupsd"_s, u"lpadmin"_s, u"cupsreject"_s, u"cupsaccept"_s,
                                u"cupsdisable"_s, u"cupsenable"_s, u"pdftoppm"_s}) {
        if (tool(name).isEmpty())
            return name + u" is not installed"_s;
    }
    if (systemServerBin().isEmpty())
        return u"the CUPS scheduler's filters (cups-daemon) are not installed"_s;
    return {};
}

QString PrivateCupsd::socketPath() const
{
    return m_dir.filePath(u"cups.sock"_s);
}

QString PrivateCupsd::serverRoot() const
{
    return m_dir.filePath(u"etc"_s);
}

QString PrivateCupsd::cupsdConf() const
{
    return m_dir.filePath(u"etc/cupsd.conf"_s);
}

QString PrivateCupsd::filesConf() const
{
    return m_dir.filePath(u"etc/cups-files.conf"_s);
}

QString PrivateCupsd::outputFolder(const QString &name) const
{
    return m_dir.filePath(u"pdf-"_s + name);
}

// Each @ROOT@ in the template becomes the temporary folder's path, so the configuration holds
// absolute paths inside it.
QString PrivateCupsd::filled(const QString &templateName) const
{
    QString text = readAll(fixture(templateName));
    text.replace(u"@ROOT@"_s, m_dir.path());
    return text;
}

// Relies on prepare() having made the backend folder, and works once per folder: neither
// QFile::link() nor QFile::copy() replaces a file that is there.
QString PrivateCupsd::makeServerBin() const
{
    // Every file the scheduler runs must be root's and not writable by
    // others, and so must its folders.
    const QDir system(systemServerBin());
    const QDir own(m_dir.filePath(ServerBinFolder));
    for (const QString &entry : system.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The backend folder is a real one and not a link, as the next steps put files into it
        // that must not end up in the system's.
        if (entry != u"backend"_s && !QFile::link(system.filePath(entry), own.filePath(entry)))
            return u"cannot link "_s + own.filePath(entry);
    }
    const QString backend = own.filePath(u"backend/"_s + BackendScheme);
    if (!QFile::copy(fixture(u"pagefile-backend.sh"_s), backend)
        || !QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return u"cannot install the backend as "_s + backend;
    // The system's ipp backend, for queues that print to another server.
    const QString ipp = system.filePath(u"backend/ipp"_s);
    // The scheduler picks a backend by the file name that equals the URI's scheme, hence one link
    // for each scheme to the same program. A system without the ipp backend is no error here.
    for (const QString &scheme : IppSchemes) {
        if (QFileInfo::exists(ipp) && !QFile::link(ipp, own.filePath(u"backend/"_s + scheme)))
            return u"cannot link "_s + own.filePath(u"backend/"_s + scheme);
    }
    return {};
}
QString PrivateCupsd::start()
{
    if (m_prepared)
        return u"the scheduler was started before: restart() starts it again"_s;
    if (const QString error = prepare(); !error.isEmpty())
        return error;
    // Set before launch(), so that after a failed launch the prepared folder is not prepared
    // again: the next attempt is restart()'s. After a failed prepare() it stays false.
    m_prepared = true;
    return launch();
}

QString PrivateCupsd::restart()
{
    if (!m_prepared)
        return u"the scheduler was never started"_s;
    if (isRunning())
        return u"the scheduler is still running"_s;
    return launch();
}

// The order matters: the folders come first, since the configuration files and the ServerBin are
// written into them.
QString PrivateCupsd::prepare()
{
    if (!m_dir.isValid())
        return u"no temporary folder: "_s + m_dir.errorString();
    if (socketPath().size() > MaxSocketPath)
        return u"the temporary folder's path is too long for a socket: "_s + socketPath();
    // The filters run as lp and must reach the spool inside.
    QFile::setPermissions(m_dir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QDir root(m_dir.path());
    for (const QString &folder : Folders) {
        if (!root.mkpath(folder))
            return u"cannot make "_s + root.filePath(folder);
    }
    QString cupsdText = filled(u"cupsd.conf.in"_s);
    // Port 0, the default, means that no TCP line is added.
    if (m_tcpPort > 0)
        cupsdText += u"Listen 127.0.0.1:%1\n"_s.arg(m_tcpPort);
    for (const QString &line : std::as_const(m_extraConfiguration))
        cupsdText += line + u'\n';
    const QString filesText = filled(u"cups-files.conf.in"_s) + u"ServerBin "_s
        + root.filePath(ServerBinFolder) + u'\n';
    if (!writeAll(cupsdConf(), cupsdText) || !writeAll(filesConf(), filesText))
        return u"cannot write the scheduler's configuration"_s;
    return makeServerBin();
}

// Shared by start() and restart(), and returns only when the scheduler accepts a connection or has
// failed to. Output is appended, so a restart keeps what the earlier run wrote.
QString PrivateCupsd::launch()
{
    const QDir root(m_dir.path());
    m_cupsd.setProgram(tool(u"cupsd"_s));
    // With -f cupsd stays in the foreground, so the process that QProcess knows is the scheduler
    // itself. stop(), kill() and the signal on the parent's death all depend on that.
    m_cupsd.setArguments({u"-f"_s, u"-c"_s, cupsdConf(), u"-s"_s, filesConf()});
    m_cupsd.setWorkingDirectory(m_dir.path());
    m_cupsd.setStandardOutputFile(root.filePath(u"log/cupsd.out"_s), QIODevice::Append);
    m_cupsd.setStandardErrorFile(root.filePath(u"log/cupsd.out"_s), QIODevice::Append);
    // Even a crashed test takes its scheduler with it.
    m_cupsd.setChildProcessModifier([] {
        // A parent that blocks the ending signals to sigwait() for them (the
        // print-server tool) would hand the mask on: the scheduler would
        // ignore both the request to stop and its parent's death.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    m_cupsd.start();
    if (!m_cupsd.waitForStarted())
        return u"cupsd did not start: "_s + m_cupsd.errorString();

    // The wait also ends when the process does, so that a scheduler that quits over its
    // configuration fails at once and not after StartTimeoutMs. The state is then checked again to
    // tell the two outcomes apart.
    const bool answers = QTest::qWaitFor(
        [this] { return m_cupsd.state() != QProcess::Running || bool(connectTo(socketPath())); },
        StartTimeoutMs);
    if (m_cupsd.state() != QProcess::Running || !answers)
        return u"cupsd does not answer on its socket:\n"_s + logTail();
    return {};
}

// Asks with SIGTERM first, which lets the scheduler save its state, and falls back to SIGKILL
// after StopTimeoutMs. With both waits it can block for up to 10 seconds.
void PrivateCupsd::stop()
{
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(StopTimeoutMs)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(StopTimeoutMs);
    }
}

void PrivateCupsd::kill()
{
    // Without a running process processId() is 0, which must not be looked up as a parent.
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    // Each filter and backend runs in a process group of its own, which
    // would live on without the scheduler, and print.
    for (const qint64 child : childProcesses(m_cupsd.processId())) {
        // The children go before the scheduler, because once it is dead they get another parent
        // and childProcesses() would not find them. A negative pid addresses the whole process
        // group; where the child leads none, the call fails and the child alone is killed.
        if (::kill(pid_t(-child), SIGKILL) != 0)
            ::kill(pid_t(child), SIGKILL);
    }
    m_cupsd.kill();
    m_cupsd.waitForFinished(StopTimeoutMs);
}

// Puts -h with the private socket before the other arguments, so that the tool talks to this
// scheduler and not to the machine's. A tool that cannot be started, crashes, exits with another
// code than 0 or takes longer than ToolTimeoutMs gives an error text with what it wrote to
// standard error.
QString PrivateCupsd::runTool(const QString &name, const QStringList &arguments) const
{
    QProcess process;
    process.start(tool(name), QStringList{u"-h"_s, socketPath()} + arguments);
    const bool finished = process.waitForFinished(ToolTimeoutMs);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    return name + u' ' + arguments.join(u' ') + u" failed: "_s
        + QString::fromLocal8Bit(process.readAllStandardError());
}

QString PrivateCupsd::addPdfQueue(const QString &name, const QStringList &lpadminOptions)
{
    if (!QDir().mkpath(outputFolder(name)))
        return u"cannot make "_s + outputFolder(name);
    // The place of -E counts: after -p it enables the queue and lets it accept jobs, while before
    // -p it would ask for encryption. The output folder travels in the device URI, and
    // lpadminOptions come last.
    return runTool(u"lpadmin"_s,
                   QStringList{u"-p"_s, name, u"-E"_s, u"-v"_s,
                               BackendScheme + u':' + outputFolder(name), u"-P"_s,
                               fixture(u"pagefile.ppd"_s)}
                       + lpadminOptions);
}

QString PrivateCupsd::setQuota(const QString &name, int pages, int periodSeconds)
{
    return setQueueOptions(name,
                           {u"-o"_s, u"job-page-limit=%1"_s.arg(pages), u"-o"_s,
                            u"job-quota-period=%1"_s.arg(periodSeconds)});
}

QString PrivateCupsd::setBackendMode(const QString &name, const QStringList &lines)
{
    const QString path = QDir(outputFolder(name)).filePath(u"mode"_s);
    // No lines means no mode file, and a file that was not there to begin with is fine. Otherwise
    // the new lines replace the earlier ones as a whole.
    if (lines.isEmpty())
        return QFile::exists(path) && !QFile::remove(path) ? u"cannot remove "_s + path : QString();
    return writeAll(path, lines.join(u'\n') + u'\n') ? QString() : u"cannot write "_s + path;
}

// lpadmin creates the class when the first member is added to it. A member that fails ends the
// loop, and the members added before it stay in the class.
QString PrivateCupsd::addClass(const QString &name, const QStringList &members)
{
    for (const QString &member : members) {
        if (QString error = runTool(u"lpadmin"_s, {u"-p"_s, member, u"-c"_s, name});
            !error.isEmpty())
            return error;
    }
    // Both tools run whatever the other returns; the joined text is empty only if both succeeded.
    return runTool(u"cupsenable"_s, {name}) + runTool(u"cupsaccept"_s, {name});
}

QString PrivateCupsd::setQueueOptions(const QString &name, const QStringList &lpadminOptions)
{
    return runTool(u"lpadmin"_s, QStringList{u"-p"_s, name} + lpadminOptions);
}

QString PrivateCupsd::removeQueue(const QString &name)
{
    return runTool(u"lpadmin"_s, {u"-x"_s, name});
}

QString PrivateCupsd::setServerDefault(const QString &name)
{
    return runTool(u"lpadmin"_s, {u"-d"_s, name});
}

QString PrivateCupsd::reject(const QString &name, const QString &reason)
{
    return runTool(u"cupsreject"_s, {u"-r"_s, reason, name});
}

QString PrivateCupsd::accept(const QString &name)
{
    return runTool(u"cupsaccept"_s, {name});
}

QString PrivateCupsd::disable(const QString &name, const QString &reason)
{
    return runTool(u"cupsdisable"_s, {u"-r"_s, reason, name});
}

QString PrivateCupsd::enable(const QString &name)
{
    return runTool(u"cupsenable"_s, {name});
}

QStringList PrivateCupsd::pdfFiles(const QString &name) const
{
    QStringList files;
    const QDir folder(outputFolder(name));
    // QDir::Time sorts the newest first, so Reversed is what puts the oldest first.
    for (const QString &file :
         folder.entryList({u"*.pdf"_s}, QDir::Files, QDir::Time | QDir::Reversed))
        files.append(folder.filePath(file));
    return files;
}

int PrivateCupsd::activeJobs(const QString &name) const
{
    const HttpPtr http = connectTo(socketPath());
    if (!http)
        return -1;
    cups_job_t *jobs = nullptr;
    // The 0 asks for the jobs of all users, not just the caller's. A failed request gives a
    // negative count, which is returned as it is but must not reach cupsFreeJobs().
    const int count
        = cupsGetJobs2(http.get(), &jobs, name.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(qMax(count, 0), jobs);
    return count;
}

int PrivateCupsd::completedJobs(const QString &name) const
{
    const HttpPtr http = connectTo(socketPath());
    if (!http)
        return -1;
    cups_job_t *jobs = nullptr;
    const int count
        = cupsGetJobs2(http.get(), &jobs, name.toUtf8().constData(), 0, CUPS_WHICHJOBS_COMPLETED);
    // CUPS lists cancelled and aborted jobs as completed too, so the state decides: of 5 jobs
    // listed, with one cancelled and one aborted, 3 are counted.
    int completed = 0;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].state == IPP_JSTATE_COMPLETED)
            ++completed;
    }
    cupsFreeJobs(qMax(count, 0), jobs);
    return count < 0 ? -1 : completed;
}

// The log has one line for each request, so its newlines are the count; it is 0 while there is no
// log.
int PrivateCupsd::requestsAnswered() const
{
    return int(readAll(m_dir.filePath(u"log/access_log"_s)).count(u'\n'));
}

// Takes the count as settled when two readings 200 ms apart agree: readings of 3, 5 and 5 return 5
// after 400 ms. A log that keeps growing is given up on after 25 rounds, about 5 seconds, with the
// last reading.
int PrivateCupsd::requestsAnsweredWhenSettled() const
{
    constexpr int SettleMs = 200;
    constexpr int Attempts = 25;
    int count = requestsAnswered();
    for (int i = 0; i < Attempts; ++i) {
        QTest::qSleep(SettleMs);
        const int now = requestsAnswered();
        if (now == count)
            break;
        count = now;
    }
    return count;
}

QString PrivateCupsd::logTail() const
{
    QString tail = u"--- scheduler log:\n"_s + lastLines(m_dir.filePath(u"log/error_log"_s));
    return tail;
}
