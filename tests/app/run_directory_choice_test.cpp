/*
 * Tests ChooseRunDirectory, which picks between the program directory and the user's data
 * directory. The first tests use FakeDirectories, a fake DirectoryAccess, to drive the choice
 * rules and record what gets created and refused. The later tests hand SystemDirectoryAccess real
 * directories under a temporary directory. There they check the modes of created directories, the
 * refusal reasons for links, foreign owners, open modes and files, and that a planted link is
 * never followed.
 */
#include "app/run_directory_choice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "support/temp_directory.h"

namespace zorvane {
namespace {

// A file system in which only the listed directories are writable, recording what the choice
// asks to create.
struct FakeDirectories {
    // isWritable matches exact strings, so "/usr/local/bin/" and "/usr/local/bin" are different
    // entries here.
    std::set<std::string> writable;
    // Records every makePrivateDirectory call in order. The fake creation always reports success.
    std::vector<std::string> created;
    // whyNotPrivate returns the mapped reason, or an empty string for any directory not listed,
    // which counts as private.
    std::map<std::string, std::string> notPrivate;  // directory -> why

    // The lambdas capture this, so the FakeDirectories object must outlive the DirectoryAccess
    // returned from here.
    DirectoryAccess Access() {
        return {[this](const std::string& d) { return writable.count(d) > 0; },
                [this](const std::string& d) {
                    created.push_back(d);
                    return true;
                },
                [this](const std::string& d) {
                    auto it = notPrivate.find(d);
                    return it == notPrivate.end() ? std::string() : it->second;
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

// The cases show that a program directory in this list is passed over even when it is writable. A
// trailing slash still matches it, as "/usr/local/bin/" does.
const std::vector<std::string> kInstallDirectories = {"/usr/bin", "/usr/local/bin"};

TEST(RunDirectoryChoiceTest, PicksTheProgramDirectoryOrTheUsersDataDirectory) {
    // Expected results as the table traces them. A writable program directory outside the install
    // list is used as is. Otherwise an absolute, non-empty XDG_DATA_HOME plus "/zorvane" is used,
    // so "/data//" gives "/data/zorvane". Failing that, HOME plus "/.local/share/zorvane" is used,
    // so "/" gives "/.local/share/zorvane". With no absolute home, the program directory comes
    // back even though it is read-only.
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
        EXPECT_EQ(ChooseRunDirectory(situation, fs.Access()).directory, c.expected) << c.name;
        // Only a data directory is created, and only the one chosen.
        const bool dataDirectoryChosen = c.expected != c.programDirectory;
        EXPECT_EQ(fs.created, dataDirectoryChosen ? std::vector<std::string>{c.expected}
                                                  : std::vector<std::string>{})
            << c.name;
    }
}

// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
// bits. That lets the comparisons with 0755 and 0700 work.
mode_t Mode(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Restores the process's umask when the test ends.
class ScopedUmask {
  public:
    // umask returns the mask it replaces. That value is kept so the destructor can put it back.
    explicit ScopedUmask(mode_t mask) : previous(umask(mask)) {}
    ~ScopedUmask() { umask(previous); }

  private:
    mode_t previous;
};

TEST(RunDirectoryChoiceTest, CreatesTheDataDirectoryAndMissingParentsWithMode0700) {
    test_support::TempDirectory temp;
    const std::filesystem::path home = temp.Path() / "home";
    std::filesystem::create_directory(home);
    // Setting the mode explicitly makes the later 0755 check independent of the umask that was in
    // force when create_directory ran.
    chmod(home.c_str(), 0755);
    RunDirectorySituation situation{"/usr/bin", kInstallDirectories, std::nullopt, home.string()};
    {
        // Because the expectations below are 0700, they show that the created modes do not come
        // from this mask.
        ScopedUmask strict(0277);  // would leave new directories unwritable
        EXPECT_EQ(ChooseRunDirectory(situation, SystemDirectoryAccess()).directory,
                  (home / ".local/share/zorvane").string());
    }
    EXPECT_EQ(Mode(home), 0755u) << "an existing directory keeps its mode";
    // All three missing levels are created, and each gets mode 0700, not only the last one.
    for (const char* made : {".local", ".local/share", ".local/share/zorvane"}) {
        EXPECT_EQ(Mode(home / made), 0700u) << made;
    }
    // A second start finds the directory in place.
    EXPECT_EQ(ChooseRunDirectory(situation, SystemDirectoryAccess()).directory,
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
    // makePrivateDirectory fails both on an existing regular file and on a path below one.
    EXPECT_FALSE(access.makePrivateDirectory(file.string())) << "a file is no directory";
    EXPECT_FALSE(access.makePrivateDirectory((file / "below").string()));
}

TEST(RunDirectoryChoiceTest, ADataDirectoryThatIsNotPrivateIsRefusedWithTheReason) {
    FakeDirectories fs;
    fs.notPrivate["/data/zorvane"] = "belongs to another user";
    fs.notPrivate["/opt/z"] = "has mode 0755, not 0700";  // never asked: not a data directory
    fs.writable.insert("/opt/z");
    // "/usr/bin" is an install directory, so the choice falls to "/data" + "/zorvane". That
    // directory is then refused, which leaves no directory and a one-line refusal naming the path
    // and the fake's reason.
    const RunDirectoryChoice refused =
        ChooseRunDirectory({"/usr/bin", kInstallDirectories, "/data", "/home/u"}, fs.Access());
    EXPECT_EQ(refused.directory, std::nullopt);
    EXPECT_EQ(refused.refusal,
              "the data directory /data/zorvane belongs to another user, so it is not used and "
              "no detail page is saved");
    EXPECT_EQ(refused.refusal.find('\n'), std::string::npos);

    // "/opt/z" is writable and outside the install list, so it is chosen. Its entry in notPrivate
    // is never consulted, and the refusal stays empty.
    const RunDirectoryChoice programDirectory =
        ChooseRunDirectory({"/opt/z", kInstallDirectories, "/data", "/home/u"}, fs.Access());
    EXPECT_EQ(programDirectory.directory, "/opt/z");
    EXPECT_EQ(programDirectory.refusal, "");
}

// Owned by nobody: another user's directory, made as root or found among the system's.
std::filesystem::path ForeignDirectory(const std::filesystem::path& parent) {
    const std::filesystem::path made = parent / "foreign";
    // chown to another owner succeeds only as root, hence the branch. Without root, an existing
    // system directory serves instead.
    if (geteuid() == 0) {
        std::filesystem::create_directory(made);
        chmod(made.c_str(), 0700);
        EXPECT_EQ(chown(made.c_str(), 65534, 65534), 0);
        return made;
    }
    return "/root";  // 0700 and root's
}

TEST(RunDirectoryChoiceTest, SystemAccessRefusesALinkAForeignDirectoryAnOpenModeAndAFile) {
    test_support::TempDirectory temp;
    const std::filesystem::path own = temp.Path() / "own";
    std::filesystem::create_directory(own);
    chmod(own.c_str(), 0700);
    const std::filesystem::path open = temp.Path() / "open";
    std::filesystem::create_directory(open);
    chmod(open.c_str(), 0750);
    const std::filesystem::path link = temp.Path() / "link";
    // The link's target is private and owned by the test. The refusal must therefore come from the
    // path being a link itself, not from its target.
    std::filesystem::create_directory_symlink(own, link);
    const std::filesystem::path file = temp.Path() / "file";
    std::ofstream(file.string()) << "x";

    // An empty why means whyNotPrivate accepts the path. Each other entry is the exact reason text
    // expected for that kind of path.
    const struct {
        std::filesystem::path path;
        std::string why;
    } cases[] = {
        {own, ""},
        {link, "is a symbolic link"},
        {ForeignDirectory(temp.Path()), "belongs to another user"},
        {open, "has mode 0750, not 0700"},
        {file, "is not a directory"},
        {temp.Path() / "missing", "cannot be created"},
    };
    const DirectoryAccess access = SystemDirectoryAccess();
    for (const auto& c : cases) {
        EXPECT_EQ(access.whyNotPrivate(c.path.string()), c.why) << c.path;
    }
}

TEST(RunDirectoryChoiceTest, ADataDirectoryPlantedAsALinkIsRefusedNotFollowed) {
    test_support::TempDirectory temp;
    const std::filesystem::path elsewhere = temp.Path() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    chmod(elsewhere.c_str(), 0700);
    const std::filesystem::path data = temp.Path() / "data";
    std::filesystem::create_directory(data);
    // The data directory's final component is a link to a private directory. The choice must
    // report it as a link rather than follow it. With no home given, there is no other data
    // directory to fall back on.
    std::filesystem::create_directory_symlink(elsewhere, data / "zorvane");
    const RunDirectoryChoice choice = ChooseRunDirectory(
        {"/usr/bin", kInstallDirectories, data.string(), std::nullopt}, SystemDirectoryAccess());
    EXPECT_EQ(choice.directory, std::nullopt);
    EXPECT_NE(choice.refusal.find((data / "zorvane").string() + " is a symbolic link"),
              std::string::npos)
        << choice.refusal;
}

}  // namespace
}  // namespace zorvane
