#include "app/run_directory_choice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "support/temp_directory.h"

namespace zorvane {
namespace {

// A file system in which only the listed directories are writable, recording what the choice
// asks to create.
struct FakeDirectories {
    std::set<std::string> writable;
    std::vector<std::string> created;

    DirectoryAccess Access() {
        return {[this](const std::string& d) { return writable.count(d) > 0; },
                [this](const std::string& d) {
                    created.push_back(d);
                    return true;
                }};
    }
};

struct ChoiceCase {
    const char* name;
    std::string programDirectory;
    bool programDirectoryWritable;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

const std::vector<std::string> kInstallDirectories = {"/usr/bin", "/usr/local/bin"};

TEST(RunDirectoryChoiceTest, PicksTheProgramDirectoryOrTheUsersDataDirectory) {
    const ChoiceCase cases[] = {
        {"writable build tree", "/src/build/src", true, "/x", "/home/u", "/src/build/src"},
        {"read-only, XDG_DATA_HOME set", "/opt/z", false, "/data", "/home/u", "/data/zorvane"},
        {"read-only, no XDG_DATA_HOME", "/opt/z", false, std::nullopt, "/home/u",
         "/home/u/.local/share/zorvane"},
        {"read-only, relative XDG_DATA_HOME", "/opt/z", false, "data", "/home/u",
         "/home/u/.local/share/zorvane"},
        {"read-only, empty XDG_DATA_HOME", "/opt/z", false, "", "/home/u",
         "/home/u/.local/share/zorvane"},
        {"trailing slashes", "/opt/z", false, "/data//", "/home/u/", "/data/zorvane"},
        {"home is the root", "/opt/z", false, std::nullopt, "/", "/.local/share/zorvane"},
        {"install directory, writable (root)", "/usr/bin", true, std::nullopt, "/root",
         "/root/.local/share/zorvane"},
        {"install directory with a slash", "/usr/local/bin/", true, "/d", "/root", "/d/zorvane"},
        {"read-only, no usable home", "/opt/z", false, "rel", std::nullopt, "/opt/z"},
        {"read-only, relative home", "/opt/z", false, std::nullopt, "home/u", "/opt/z"},
    };
    for (const ChoiceCase& c : cases) {
        FakeDirectories fs;
        if (c.programDirectoryWritable) {
            fs.writable.insert(c.programDirectory);
        }
        RunDirectorySituation situation{c.programDirectory, kInstallDirectories, c.xdgDataHome,
                                        c.home};
        EXPECT_EQ(ChooseRunDirectory(situation, fs.Access()), c.expected) << c.name;
        // Only a data directory is created, and only the one chosen.
        const bool dataDirectoryChosen = c.expected != c.programDirectory;
        EXPECT_EQ(fs.created, dataDirectoryChosen ? std::vector<std::string>{c.expected}
                                                  : std::vector<std::string>{})
            << c.name;
    }
}

mode_t Mode(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Restores the process's umask when the test ends.
class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : previous(umask(mask)) {}
    ~ScopedUmask() { umask(previous); }

  private:
    mode_t previous;
};

TEST(RunDirectoryChoiceTest, CreatesTheDataDirectoryAndMissingParentsWithMode0700) {
    test_support::TempDirectory temp;
    const std::filesystem::path home = temp.Path() / "home";
    std::filesystem::create_directory(home);
    chmod(home.c_str(), 0755);
    RunDirectorySituation situation{"/usr/bin", kInstallDirectories, std::nullopt, home.string()};
    {
        ScopedUmask strict(0277);  // would leave new directories unwritable
        EXPECT_EQ(ChooseRunDirectory(situation, SystemDirectoryAccess()),
                  (home / ".local/share/zorvane").string());
    }
    EXPECT_EQ(Mode(home), 0755u) << "an existing directory keeps its mode";
    for (const char* made : {".local", ".local/share", ".local/share/zorvane"}) {
        EXPECT_EQ(Mode(home / made), 0700u) << made;
    }
    // A second start finds the directory in place.
    EXPECT_EQ(ChooseRunDirectory(situation, SystemDirectoryAccess()),
              (home / ".local/share/zorvane").string());
}

TEST(RunDirectoryChoiceTest, SystemAccessReportsWritableDirectoriesAndFailedCreation) {
    test_support::TempDirectory temp;
    DirectoryAccess access = SystemDirectoryAccess();
    EXPECT_TRUE(access.isWritable(temp.Path().string()));
    EXPECT_FALSE(access.isWritable((temp.Path() / "missing").string()));

    const std::filesystem::path file = temp.Path() / "file";
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_FALSE(access.makePrivateDirectory(file.string())) << "a file is no directory";
    EXPECT_FALSE(access.makePrivateDirectory((file / "below").string()));
}

}  // namespace
}  // namespace zorvane
