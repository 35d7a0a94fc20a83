// Creates the QApplication the widget tests need (offscreen) before any test runs.
#include <gtest/gtest.h>

#include <QApplication>

namespace {
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "kolva_tests";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv); // lives until the process ends
    }
};
const auto *g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
} // namespace
