#include "app/run_directory.h"

#include <QCoreApplication>
#include <QDir>

#include "app/ansi_text.h"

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
    QString dir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(dir);
    SetRunDirectory(QStringToAnsi(dir));
}

}  // namespace zorvane
