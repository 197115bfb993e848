#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "net/inet/cookies.h"
#include "text/text_search.h"

// Input: a flag byte (UniqueJoin by separator), the sent list, the received list and the
// separator (each ended by a zero byte), then a raw response header block.
namespace {

using namespace zorvane;

// True when the text's last character is a lead byte without its second byte; such a byte
// swallows a separator put after it, so entries no longer come apart where they were joined.
bool EndsInLoneLead(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        at += static_cast<unsigned char>(text[at]) >= 0x80 ? 2 : 1;
    }
    return at > text.size();
}

bool AnyEndsInLoneLead(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        if (EndsInLoneLead(entry)) {
            return true;
        }
    }
    return false;
}

bool Contains(const std::vector<std::string>& list, const std::string& entry) {
    return IndexOfText(list, entry) != -1;
}

void CheckCollect(std::string_view block) {
    std::string collected = CollectReceivedCookies(block);
    size_t lines = SplitText(block, "\r\n").size();
    // One entry per line at most, and an entry holds no ";" of its own.
    FUZZ_CHECK(SplitText(collected, "; ").size() <= lines);
    FUZZ_CHECK(collected.size() <= block.size());
}

void CheckMerge(const std::string& sentIn, const std::string& receivedIn) {
    std::string sent = sentIn;
    std::string received = receivedIn;
    std::string merged = MergeCookies(sent, received);
    FUZZ_CHECK(sent == merged);
    FUZZ_CHECK(received == RemoveSpaces(receivedIn));
    std::vector<std::string> newEntries = SplitText(received, ";");
    std::vector<std::string> oldEntries = SplitText(RemoveSpaces(sentIn), ";");
    if (AnyEndsInLoneLead(newEntries) || AnyEndsInLoneLead(oldEntries)) {
        return;
    }
    std::vector<std::string> entries = SplitText(merged, "; ");
    FUZZ_CHECK(std::set<std::string>(entries.begin(), entries.end()).size() == entries.size());
    for (const std::string& entry : entries) {
        FUZZ_CHECK(!entry.ends_with("=deleted"));
        FUZZ_CHECK(Contains(newEntries, entry) || Contains(oldEntries, entry));
    }
    std::vector<std::string> names;
    for (const std::string& entry : newEntries) {
        names.push_back(CookieName(entry));
        FUZZ_CHECK(entry.empty() || entry.ends_with("=deleted") || Contains(entries, entry));
    }
    // The first sent entry of a name that nothing received carries stays.
    for (const std::string& entry : oldEntries) {
        std::string name = CookieName(entry);
        bool kept = !Contains(names, name) && !entry.empty() && !entry.ends_with("=deleted");
        FUZZ_CHECK(!kept || Contains(entries, entry));
        names.push_back(name);
    }
}

void CheckNamesAndItems(const std::string& text, const std::string& separator, bool bySeparator) {
    std::string name = CookieName(text);
    FUZZ_CHECK(TrimSpaces(name) == name);
    FUZZ_CHECK(FindText(name, "=") == -1);

    std::vector<std::string> characters = SplitCharacters(text);
    std::string joined;
    for (size_t i = 0; i < characters.size(); ++i) {
        FUZZ_CHECK(characters[i].size() == 1 || characters[i].size() == 2);
        int index = IndexOfText(characters, characters[i]);
        FUZZ_CHECK(index >= 1 && static_cast<size_t>(index) <= i + 1);
        FUZZ_CHECK(characters[static_cast<size_t>(index) - 1] == characters[i]);
        joined += characters[i];
    }
    FUZZ_CHECK(joined == text);

    std::string unique = UniqueJoin(text, separator, bySeparator);
    size_t items = bySeparator ? SplitText(text, separator).size() : characters.size();
    FUZZ_CHECK(unique.size() <= text.size() + items * separator.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorvane::fuzz::FuzzFields fields(data, size);
    bool bySeparator = fields.Flag();
    std::string sent = fields.Text();
    std::string received = fields.Text();
    std::string separator = fields.Text();
    std::string block = fields.Rest();
    CheckCollect(block);
    CheckMerge(sent, received);
    CheckMerge(sent, CollectReceivedCookies(block));
    CheckNamesAndItems(sent, separator, bySeparator);
    return 0;
}
