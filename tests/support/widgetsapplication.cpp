// Widget tests need a QApplication; one is made before the first test and kept
// to the end. The test main has already chosen the offscreen platform. A test
// program that needs it lists this file among its sources.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

class WidgetsApplication : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "zrv_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] ::testing::Environment* const g_widgetsApplication =
    ::testing::AddGlobalTestEnvironment(new WidgetsApplication);

}  // namespace
