// The window's tests run in one offscreen QApplication. Built with
// LARKSTONEFOLD_TEST_SCALE_FACTOR, they run on a screen of that device pixel
// ratio, as on a high-density laptop display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    // Also when the test list is read at build time, where ctest's
    // environment does not apply.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The toolkit wants a private runtime folder; one of the run's own, gone
    // with it.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
#ifdef LARKSTONEFOLD_TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", LARKSTONEFOLD_TEST_SCALE_FACTOR);
#endif
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
