// The name box cut: text is UTF-8 on every system.
#include "extract/link_finder.h"
#include "tests/support/fake_clipboard.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

// The limit counts bytes, not characters; nameBox is the name expected after one press.
struct CutCase
{
    const char* name;
    std::string clipboard;
    int32_t limit;
    std::string nameBox;
};

// A character that does not fit whole is left out: "ab" and the first of two bytes would make 3,
// so "ab" remains. Where the text is not valid UTF-8 there is nothing to keep whole, and the cut
// falls at the exact byte.
TEST(NameCutUtf8, KeepsWholeCharactersWithinTheLimit)
{
    for (const CutCase& c : {
             CutCase { "NeverSplitsACharacter", "ftp://x.y ab\xC3\xA9z", 3, "ab" },
             CutCase { "AfterWholeCharacter",
                       "ftp://x.y a\xE2\x82\xAC"
                       "b",
                       4, "a\xE2\x82\xAC" },
             CutCase { "InsideFourByteCharacter", "ftp://x.y \xF0\x9F\x94\x97xyz", 3, "" },
             CutCase { "LatinOneBytesCutAsBytes", "ftp://x.y \xE9\xE9\xE9\xE9", 2, "\xE9\xE9" },
             CutCase { "TruncatedSequenceCutAsBytes", "ftp://x.y a\xE2\x82", 2, "a\xE2" },
         }) {
        // Names the row in any failure inside the loop.
        SCOPED_TRACE(c.name);
        FakeClipboard clipboard(c.clipboard);
        std::string url;
        std::string name;
        bool found = false;
        parse(clipboard, NameMarks {}, c.limit, url, name, found);
        EXPECT_EQ(name, c.nameBox);
    }
}

} // namespace
} // namespace linkstow
