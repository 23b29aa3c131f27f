#pragma once

// Read first in every batch of test sources (cmake/VorlaTestBatches.cmake), where each source
// sits in a namespace of its own: QTEST_MAIN and its variants define vorlaTestMain_<TestClass>()
// in that namespace instead of main(), with the same body, and the test's program calls it.
// qtest.h is guarded, so the source's own include of it keeps these definitions.
#include <QtTest/qtest.h>

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                       \
    int vorlaTestMain_##TestObject(int argc, char *argv[])                                      \
    {                                                                                            \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                       \
        __VA_ARGS__                                                                              \
        TestObject tc;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                               \
        return QTest::qExec(&tc, argc, argv);                                                    \
    }

