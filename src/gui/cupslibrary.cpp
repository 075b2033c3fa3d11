/*
 * Loads the CUPS library at run time and shares one table of its functions, or null on failure.
 */
#include "cupslibrary.h"

#include <QLibrary>

using namespace Qt::StringLiterals;

namespace {

constexpr int LibraryVersion = 2;

CupsLibrary *load()
{
    static QLibrary library(u"cups"_s, LibraryVersion);
    if (!library.load())
        return nullptr;
    static CupsLibrary functions;
// One unresolved name rejects the whole table, so callers need to check only the table's pointer.
#define PROFTEST_CUPS_RESOLVE(name)                                                                \
    functions.name = reinterpret_cast<decltype(functions.name)>(library.resolve(#name));           \
    if (!functions.name)                                                                           \
        return nullptr;
    PROFTEST_CUPS_FUNCTIONS(PROFTEST_CUPS_RESOLVE)
#undef PROFTEST_CUPS_RESOLVE
    return &functions;
}

} // namespace

const CupsLibrary *CupsLibrary::instance()
{
    // Runs once even under concurrent calls; a null result is kept, not retried.
    static const CupsLibrary *const loaded = load();
    return loaded;
}
