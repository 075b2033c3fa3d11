/*
 * Resolves libcups at run time into one table of function pointers. load() does the work and
 * instance() keeps its result, so a failed load is logged once and later calls get the same
 * nullptr.
 */
#include "cupslibrary.h"

#include <QLibrary>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcCups, "proftest.printing.cups")

constexpr int LibraryVersion = 2;

CupsLibrary *load()
{
    static QLibrary library(u"cups"_s, LibraryVersion);
    if (!library.load()) {
        // The user sees only that printing failed; the why is for whoever
        // looks into it.
        qCWarning(lcCups).noquote() << "libcups cannot be loaded:" << library.errorString();
        return nullptr;
    }
    // Static, so that the pointer handed out stays valid after load() returns. One missing
    // function gives up the whole table: callers get nullptr, not a table with gaps.
    static CupsLibrary functions;
#define PROFTEST_CUPS_RESOLVE(name)                                                                \
    functions.name = reinterpret_cast<decltype(functions.name)>(library.resolve(#name));           \
    if (!functions.name) {                                                                         \
        qCWarning(lcCups).noquote() << "libcups lacks" << #name << library.errorString();          \
        return nullptr;                                                                            \
    }
    PROFTEST_CUPS_FUNCTIONS(PROFTEST_CUPS_RESOLVE)
#undef PROFTEST_CUPS_RESOLVE
    return &functions;
}

} // namespace

const CupsLibrary *CupsLibrary::instance()
{
    static const CupsLibrary *const loaded = load();
    return loaded;
}
