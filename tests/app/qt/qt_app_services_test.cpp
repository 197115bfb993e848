/*
 * Checks that QtAppServices passes links to the desktop opener unchanged. Each case points the
 * services at a small shell script in a temporary directory, which records its first argument to a
 * file. The test opens a link, waits for that file to appear, and compares its contents with the
 * link.
 */
#include "app/qt/qt_app_services.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "monitor/settings.h"
#include "monitor/update_check.h"
#include "support/temp_directory.h"

namespace zorvane {
namespace {

// A stand-in for the desktop's opener that writes the argument it was given to a file.
class RecordingOpener {
  public:
    RecordingOpener() {
        std::ofstream script(Script());
        // The script writes to a .part file and then renames it. Received waits only for the final
        // name to exist, so the rename keeps it from reading a half-written record. printf '%s'
        // writes the argument with no trailing newline, so the comparison is byte for byte.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << Record() << ".part'\nmv '" << Record()
               << ".part' '" << Record() << "'\n";
        script.close();
        // owner_all replaces the file's permission bits with read, write and execute for the
        // owner. Without the execute bit the services could not run the script.
        std::filesystem::permissions(Script(), std::filesystem::perms::owner_all);
    }
    std::string Script() const { return (dir.Path() / "opener").string(); }
    std::string Record() const { return (dir.Path() / "received").string(); }

    // What the opener received, once it has run.
    std::string Received() const {
        // The result of the wait is ignored. If the opener never runs, the read below yields an
        // empty string and the caller's EXPECT_EQ fails instead.
        QTest::qWaitFor([&] { return std::filesystem::exists(Record()); }, 5000);
        std::ifstream in(Record(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    test_support::TempDirectory dir;
};

TEST(QtAppServicesTest, LinksReachTheOpenerByteForByte) {
    // The three links are the contact link, an address with mixed case, a port, a query and a
    // fragment, and the maker site. Each one gets a fresh opener, so no record carries over
    // between them.
    for (const std::string& link :
         {ContactLink(Settings::BuiltIn().contactUin),
          std::string("http://Example.COM:8080/A?B=C#D"), Settings::BuiltIn().makerSite}) {
        RecordingOpener opener;
        QtAppServices services(opener.Script());
        services.OpenLink(link);
        EXPECT_EQ(opener.Received(), link);
    }
}

TEST(QtAppServicesTest, TheContactLinkKeepsItsCapitals) {
    RecordingOpener opener;
    QtAppServices services(opener.Script());
    services.OpenLink(ContactLink(Settings::BuiltIn().contactUin));
    // An rfind at position 0 that returns 0 is a prefix check: the received link must start with
    // this text, including its capitals.
    EXPECT_EQ(
        opener.Received().rfind("tencent://AddContact/?fromId=50&fromSubId=1&subcmd=all&uin=", 0),
        0u);
}

}  // namespace
}  // namespace zorvane
