#include "app/run_directory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <iterator>

#include "app/ansi_text.h"
#include "app/run_directory_choice.h"
#include "install_dirs.h"

namespace zorvane {
namespace {

std::string& Stored() {
    static std::string directory;
    return directory;
}

}  // namespace

void SetRunDirectory(const std::string& directory) {
    std::string d = directory;
    while (d.size() > 1 && d.back() == '/') {
        d.pop_back();
    }
    // The root directory itself becomes empty, so joining gives "/name" with one slash.
    if (d == "/") {
        d.clear();
    }
    Stored() = d;
}

const std::string& RunDirectory() {
    return Stored();
}

std::string RunDirectoryFile(std::string_view name) {
    std::string path = RunDirectory();
    path += '/';
    path += name;
    return path;
}

QString FileSystemPath(const std::string& path) {
    return AnsiToQString(path);
}

void InitialiseRunDirectory() {
    const QByteArray programDirectory = QFile::encodeName(QCoreApplication::applicationDirPath());
    const std::vector<std::string> installDirectories(std::begin(install_dirs::kProgramDirectories),
                                                      std::end(install_dirs::kProgramDirectories));
    const std::string chosen =
        ChooseRunDirectory(CurrentSituation(programDirectory.toStdString(), installDirectories),
                           SystemDirectoryAccess());
    const QString dir = QFile::decodeName(QByteArray::fromStdString(chosen));
    QDir::setCurrent(dir);
    SetRunDirectory(QStringToAnsi(dir));
}

}  // namespace zorvane
