#include <gtest/gtest.h>

#include <QApplication>

#include "app/program_font.h"

namespace {

// Window tests run on Qt's offscreen platform with one application object for the run.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setFont(zorvane::ProgramFont());
    }
    void TearDown() override { delete app; }

  private:
    QApplication* app = nullptr;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
