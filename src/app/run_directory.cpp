/*
 * Keeps the run directory in one process-wide optional string, normalised so that joining a name
 * always needs a single slash. InitialiseRunDirectory chooses the directory, makes it current and
 * stores it, or clears it on refusal.
 */
#include "app/run_directory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <iterator>
#include <optional>

#include "app/ansi_text.h"
#include "app/run_directory_choice.h"
#include "install_dirs.h"

namespace zorvane {
namespace {

std::optional<std::string>& Stored() {
    // Starts as the root, stored as empty, so a name resolves to "/name" before any directory is
    // set.
    static std::optional<std::string> directory = std::string();  // the root until set
    return directory;
}

}  // namespace

void SetRunDirectory(const std::string& directory) {
    std::string d = directory;
    // Trailing slashes go, keeping at least one character: "/data//" becomes "/data", and "/"
    // stays "/" until it is cleared below.
    while (d.size() > 1 && d.back() == '/') {
        d.pop_back();
    }
    // The root directory itself becomes empty, so joining gives "/name" with one slash.
    if (d == "/") {
        d.clear();
    }
    Stored() = d;
}

void ClearRunDirectory() {
    Stored().reset();
}

std::string RunDirectoryFile(std::string_view name) {
    if (!Stored()) {
        return "";
    }
    std::string path = *Stored();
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
    const RunDirectoryChoice chosen =
        ChooseRunDirectory(CurrentSituation(programDirectory.toStdString(), installDirectories),
                           SystemDirectoryAccess());
    if (!chosen.directory) {
        std::fprintf(stderr, "zorvane: %s.\n", chosen.refusal.c_str());
        ClearRunDirectory();
        return;
    }
    // Decoded with the file system's encoding, then stored converted to code page 936.
    const QString dir = QFile::decodeName(QByteArray::fromStdString(*chosen.directory));
    QDir::setCurrent(dir);
    SetRunDirectory(QStringToAnsi(dir));
}

}  // namespace zorvane
