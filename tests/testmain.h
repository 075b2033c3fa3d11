#pragma once

#include "proftestapplication.h"

#include <QTest>

// The main() of a test that runs under the program's own application object,
// with its translations, fonts and error box.
#define PROFTEST_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        ProftestApplication app(argc, argv);                                                       \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
