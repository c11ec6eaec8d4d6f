// The popup is a real widget, which needs a QApplication; one is made before
// the first test and kept to the end.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

class NotifierApplication : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[24] = "zrv_notifier_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] ::testing::Environment* const g_notifierApplication =
    ::testing::AddGlobalTestEnvironment(new NotifierApplication);

}  // namespace
