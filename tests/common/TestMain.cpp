// The main of every test program: gives the process a temporary HOME and XDG folders (so no
// test reads or writes the real user's files), and for widget tests a QApplication on the
// offscreen platform.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#ifdef GLIMMORA_TEST_GUI
#include "TestApplication.h"
#endif

namespace {

void PointHomeAt(const QString &root)
{
    const auto makeAndSet = [&](const char *variable, const QString &folder) {
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    };
    makeAndSet("HOME", root + "/home");
    makeAndSet("XDG_CONFIG_HOME", root + "/home/.config");
    makeAndSet("XDG_DATA_HOME", root + "/home/.local/share");
    makeAndSet("XDG_CACHE_HOME", root + "/home/.cache");
    makeAndSet("XDG_RUNTIME_DIR", root + "/runtime");
    QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

#ifdef GLIMMORA_TEST_GUI
__attribute__((weak)) std::unique_ptr<QApplication> MakeTestApplication(int &argc, char **argv)
{
    return std::make_unique<QApplication>(argc, argv);
}
#endif

int main(int argc, char *argv[])
{
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    PointHomeAt(root.path());
    testing::InitGoogleTest(&argc, argv);
#ifdef GLIMMORA_TEST_GUI
    const std::unique_ptr<QApplication> app = MakeTestApplication(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
