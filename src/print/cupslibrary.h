/*
 * Turns one list of libcups functions into a struct of function pointers, so that callers reach
 * libcups through an object instead of linking to it. The CUPS headers supply only types and
 * declarations here. Code that holds a CupsLibrary writes cups.ippPort() much as it would a direct
 * call, but the call goes through the pointer. The list is the single place to add a function.
 * instance() has to be checked for null before its first use; HttpDeleter and IppDeleter can skip
 * that check, because a connection or a message to free exists only once the library has been
 * loaded.
 */
#pragma once

#include <cups/cups.h>
#include <cups/pwg.h>

// The libcups functions that printing uses.
#define PROFTEST_CUPS_FUNCTIONS(X)                                                                 \
    X(cupsCancelDestJob)                                                                           \
    X(cupsCopyDestInfo)                                                                            \
    X(cupsCreateDestJob)                                                                           \
    X(cupsDoRequest)                                                                               \
    X(cupsEncryption)                                                                              \
    X(cupsFindDestDefault)                                                                         \
    X(cupsFinishDestDocument)                                                                      \
    X(cupsFreeDestInfo)                                                                            \
    X(cupsFreeDests)                                                                               \
    X(cupsFreeJobs)                                                                                \
    X(cupsGetJobs2)                                                                                \
    X(cupsGetNamedDest)                                                                            \
    X(cupsGetOption)                                                                               \
    X(cupsLastError)                                                                               \
    X(cupsLastErrorString)                                                                         \
    X(cupsServer)                                                                                  \
    X(cupsSetPasswordCB2)                                                                          \
    X(cupsSetServer)                                                                               \
    X(cupsStartDestDocument)                                                                       \
    X(cupsUser)                                                                                    \
    X(cupsWriteRequestData)                                                                        \
    X(httpAddrFreeList)                                                                            \
    X(httpAddrGetList)                                                                             \
    X(httpClearFields)                                                                             \
    X(httpClose)                                                                                   \
    X(httpConnect2)                                                                                \
    X(httpPost)                                                                                    \
    X(httpReconnect2)                                                                              \
    X(httpSetField)                                                                                \
    X(httpSetLength)                                                                               \
    X(httpSetTimeout)                                                                              \
    X(httpUpdate)                                                                                  \
    X(ippAddBoolean)                                                                               \
    X(ippAddInteger)                                                                               \
    X(ippAddString)                                                                                \
    X(ippAddStrings)                                                                               \
    X(ippDelete)                                                                                   \
    X(ippFindAttribute)                                                                            \
    X(ippFirstAttribute)                                                                           \
    X(ippGetCollection)                                                                            \
    X(ippGetCount)                                                                                 \
    X(ippGetGroupTag)                                                                              \
    X(ippGetInteger)                                                                               \
    X(ippGetName)                                                                                  \
    X(ippGetString)                                                                                \
    X(ippNewRequest)                                                                               \
    X(ippNextAttribute)                                                                            \
    X(ippPort)                                                                                     \
    X(pwgMediaForLegacy)                                                                           \
    X(pwgMediaForPPD)                                                                              \
    X(pwgMediaForPWG)                                                                              \
    X(pwgMediaForSize)

// libcups, loaded at the first print rather than with the program: it brings
// a score of libraries of its own (TLS, Kerberos, service discovery) that the
// start-up need not pay for.
struct CupsLibrary
{
// Takes each pointer's type from the CUPS header, so that a signature is never written twice and a
// name the header does not declare stops the build. For ippPort it yields decltype(&::ippPort)
// ippPort = nullptr. The operand of decltype is not evaluated, so naming the function here leaves
// no symbol for the linker to find. The leading :: is needed because the member has the function's
// own name: a plain name would mean the function before the declaration and the member after it,
// which C++ does not allow within a class.
#define PROFTEST_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
    // One member for each entry, in the order of the list, and null until the library's symbols
    // are filled in. The list takes the macro to apply as its parameter, so it can be expanded
    // again with another one, for instance to look each name up by its text, without a second list
    // to keep in step. Dropping an entry that is still used fails to compile at the caller. Since
    // instance() gives a pointer to const, its users can call the functions but not redirect them.
    PROFTEST_CUPS_FUNCTIONS(PROFTEST_CUPS_MEMBER)
#undef PROFTEST_CUPS_MEMBER

    // The library with every function found, or nullptr when it cannot be
    // loaded; tried once.
    static const CupsLibrary *instance();
};
