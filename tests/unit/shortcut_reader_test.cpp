/*
 * Checks the way from a shortcut file to an address that may be opened, first in parts and then as
 * a whole. shortcutUrl takes the address out of a stream, schemeOf names its scheme, and
 * foreignMailField and brokenMailHeader look for mail fields to refuse; tables of strings drive
 * most of these tests. The tests on ShortcutOnDisk then write real files and check the verdict of
 * readShortcutFile, together with the scheme or field it reports for a refusal.
 */
#include "storage/shortcut_reader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

struct ShortcutCase
{
    const char* name;
    std::string file;
    // nullopt means that the file holds no address in its [InternetShortcut] section.
    std::optional<std::string> url;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case shows its name in place
// of a dump of its bytes.
void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.name; }

class ShortcutFiles : public testing::TestWithParam<ShortcutCase>
{};

TEST_P(ShortcutFiles, GiveTheirAddress)
{
    std::istringstream in(GetParam().file);
    EXPECT_EQ(shortcutUrl(in), GetParam().url);
}

// Files as LinkStow, browsers and the file managers of other systems write them.
INSTANTIATE_TEST_SUITE_P(
    RealWorld, ShortcutFiles,
    testing::Values(
        ShortcutCase {
            "LinkStowQuickSave",
            ";Saved by LinkStow on 12/22/26 3:04:05 pm\r\n[InternetShortcut]\r\nURL=https://example.org/a\r\n",
            "https://example.org/a" },
        ShortcutCase { "WindowsExplorer",
                       "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,11\r\n[InternetShortcut]\r\nIDList=\r\n"
                       "URL=https://www.example.com/page?id=1&x=2#top\r\nIconFile=https://www.example.com/"
                       "favicon.ico\r\nIconIndex=1\r\nHotKey=0\r\n",
                       "https://www.example.com/page?id=1&x=2#top" },
        ShortcutCase {
            "DefaultSectionFirst",
            "[DEFAULT]\r\nBASEURL=https://wrong.example/\r\nURL=https://wrong.example/\r\n[InternetShortcut]\r\n"
            "URL=https://right.example/\r\n",
            "https://right.example/" },
        ShortcutCase { "BrowserLfLines", "[InternetShortcut]\nURL=https://developer.example.org/en-US/\n",
                       "https://developer.example.org/en-US/" },
        ShortcutCase { "ByteOrderMarkAndUtf8",
                       "\xEF\xBB\xBF[InternetShortcut]\r\nURL=https://example.org/\xC3\xBC\x62\x65r\r\n",
                       "https://example.org/\xC3\xBC\x62\x65r" },
        ShortcutCase { "LowerCaseNamesAndBlanks", "\n  [ internetshortcut ]\n\n  url =  https://example.org/b  \n",
                       "https://example.org/b" },
        ShortcutCase { "NoFinalLineBreak", "[InternetShortcut]\r\nURL=mailto:someone@example.org",
                       "mailto:someone@example.org" },
        ShortcutCase { "KeysAfterTheAddress", "[InternetShortcut]\nURL=ftp://ftp.example.org/pub/\nIconIndex=0\n",
                       "ftp://ftp.example.org/pub/" },
        ShortcutCase { "NoSectionLine", "URL=https://example.org/\n", std::nullopt },
        ShortcutCase { "OtherSectionOnly", "[Desktop Entry]\nURL=https://example.org/\n", std::nullopt },
        ShortcutCase { "CommentedOut", "[InternetShortcut]\n;URL=https://example.org/\n", std::nullopt },
        ShortcutCase { "Empty", "", std::nullopt }),
    [](const testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.name); });

TEST(SchemeOf, IsTheLowerCasedPartBeforeTheColon)
{
    EXPECT_EQ(schemeOf("HTTPS://example.org/"), "https");
    EXPECT_EQ(schemeOf("svn+ssh://host/repo"), "svn+ssh");
    EXPECT_EQ(schemeOf("javascript:alert(1)"), "javascript");
    EXPECT_EQ(schemeOf("C:\\Windows\\notepad.exe"), "c");
    EXPECT_EQ(schemeOf("example.org/page"), "");
    EXPECT_EQ(schemeOf("//example.org/page"), "");
    EXPECT_EQ(schemeOf("1http://example.org/"), "");
    EXPECT_EQ(schemeOf("ht tp://example.org/"), "");
    EXPECT_EQ(schemeOf(":no-scheme"), "");
}

// Shared by the tests of foreignMailField and of brokenMailHeader. The field is the name expected
// to be reported, spelled as in the address, and nullopt means that the check lets the address
// pass.
struct MailCase
{
    const char* name;
    std::string url;
    std::optional<std::string> field;
};

void PrintTo(const MailCase& c, std::ostream* os) { *os << c.name; }

class MailFields : public testing::TestWithParam<MailCase>
{};

// The accepted names are those of the message itself, such as to, cc, bcc, subject, body and
// in-reply-to; the first other name is returned.
TEST_P(MailFields, OnlyThoseThatCarryAMessagePass) { EXPECT_EQ(foreignMailField(GetParam().url), GetParam().field); }

// Fields are split at ";" as well as at "&", and a %3F among the recipients starts a query too.
// Names must match exactly once decoded, so a plus sign, blank, tab or NUL beside a name makes it
// foreign. An encoded equals sign does not end the name: attach%3D/etc/passwd is reported whole.
INSTANTIATE_TEST_SUITE_P(
    Refused, MailFields,
    testing::Values(
        MailCase { "Attach", "mailto:a@example.org?attach=/etc/passwd", "attach" },
        MailCase { "AttachmentInAnyCase", "MAILTO:a@example.org?subject=x&Attachment=~/.ssh/id_rsa", "Attachment" },
        MailCase { "AfterASemicolon", "mailto:a@example.org?body=x;attach=a", "attach" },
        MailCase { "PercentEncodedName", "mailto:a@example.org?%61ttach=/etc/shadow", "%61ttach" },
        MailCase { "QueryEncodedInTheRecipients", "mailto:a@example.org%3Fattach=/etc/passwd", "attach" },
        MailCase { "EqualsSignEncoded", "mailto:?to=a@example.org&attach%3D/etc/passwd", "attach%3D/etc/passwd" },
        MailCase { "PlusBeforeTheName", "mailto:a@example.org?subject=x&+attach=/etc/passwd", "+attach" },
        MailCase { "BlankBeforeTheName", "mailto:a@example.org?subject=x& attach=y", " attach" },
        MailCase { "VerticalTabBeforeTheName", "mailto:a@example.org?%0Battach=/etc/passwd", "%0Battach" },
        MailCase { "NulAfterTheName", "mailto:a@example.org?attach%00=/etc/passwd", "attach%00" },
        MailCase { "Attachments", "mailto:a@example.org?attachments=/etc/passwd", "attachments" },
        MailCase { "Insert", "mailto:a@example.org?insert=/etc/passwd", "insert" },
        MailCase { "AnyOtherHeader", "mailto:a@example.org?subject=x&X-Priority=1", "X-Priority" },
        MailCase { "FirstOfSeveral", "mailto:?from=x&attach=y", "from" }));

// Names are compared after decoding and in any case, so %73ubject passes as subject. Only names
// count: the %26 and %3D in the BODY value do not start a field called attach. Empty fields
// between separators are skipped, and an address of another scheme is not checked at all.
INSTANTIATE_TEST_SUITE_P(
    HandedOn, MailFields,
    testing::Values(
        MailCase { "FieldNamesInTheirValues", "mailto:a@example.org?subject=attach&body=attachment", std::nullopt },
        MailCase { "EveryMessageFieldInAnyCase",
                   "mailto:a@example.org?To=b@example.org&CC=c@example.org&bcc=d@example.org&Subject=Hi&BODY=x%26"
                   "attach%3Dy&In-Reply-To=%3Cid%40example.org%3E",
                   std::nullopt },
        MailCase { "PercentEncodedMessageField", "mailto:a@example.org?%73ubject=hi", std::nullopt },
        MailCase { "EmptyFields", "mailto:a@example.org?&subject=x&", std::nullopt },
        MailCase { "NoQuery", "mailto:a@example.org", std::nullopt },
        MailCase { "OtherScheme", "https://example.org/?attach=x", std::nullopt }));

class MailHeaders : public testing::TestWithParam<MailCase>
{};

// Returns the name of the first field, other than the body, whose decoded value holds a CR or LF;
// either byte alone is enough.
TEST_P(MailHeaders, OnlyTheBodyMayBreakItsLines) { EXPECT_EQ(brokenMailHeader(GetParam().url), GetParam().field); }

// A line break among the recipients before the query is reported as "to", although no such name is
// written there. In the last case the recipients are decoded first: %3Fsubject=x%250A becomes
// ?subject=x%0A, a query whose value then decodes to a line feed.
INSTANTIATE_TEST_SUITE_P(
    Refused, MailHeaders,
    testing::Values(
        MailCase { "SubjectWithCrLf", "mailto:a@example.org?subject=%0D%0ABcc:%20evil@x", "subject" },
        MailCase { "LoneLfInTo", "mailto:?to=a@example.org%0ABcc:evil@x", "to" },
        MailCase { "LoneCrInCc", "mailto:a@example.org?cc=b@example.org%0d", "cc" },
        MailCase { "Bcc", "mailto:a@example.org?body=ok&bcc=x%0A", "bcc" },
        MailCase { "InReplyToInAnyCase", "mailto:a@example.org?In-Reply-To=%3Cid%3E%0D%0AX:1", "In-Reply-To" },
        MailCase { "NameAsWritten", "mailto:a@example.org?%73ubject=a%0Ab", "%73ubject" },
        MailCase { "AfterASemicolon", "mailto:a@example.org?body=x;subject=%0A", "subject" },
        MailCase { "RecipientsBeforeTheQuery", "mailto:a@example.org%0D%0ABcc:evil@x?subject=hi", "to" },
        MailCase { "RawLineBreakInTheValue", "mailto:a@example.org?subject=a\nb", "subject" },
        MailCase { "QueryHiddenInTheRecipients", "mailto:a@example.org%3Fsubject=x%250ABcc:evil@x", "subject" }));

// In a normal query a value is decoded once, so %250D ends as the text %0D and not as a CR. Other
// control bytes such as tab and NUL do not count as line breaks.
INSTANTIATE_TEST_SUITE_P(
    HandedOn, MailHeaders,
    testing::Values(MailCase { "BodyWithLineBreaks", "mailto:a@example.org?subject=Hi&body=line%201%0D%0Aline%202",
                               std::nullopt },
                    MailCase { "BodyInAnyCase", "mailto:a@example.org?BODY=a%0Ab", std::nullopt },
                    MailCase { "OtherControlBytes", "mailto:a@example.org?subject=a%09b%00c", std::nullopt },
                    MailCase { "EncodedPercentIsNoLineBreak", "mailto:a@example.org?subject=%250D%250A", std::nullopt },
                    MailCase { "NoQuery", "mailto:a@example.org", std::nullopt },
                    MailCase { "OtherScheme", "https://example.org/?subject=%0D%0A", std::nullopt }));

// Gives each test a folder of its own for real shortcut files and removes it afterwards.
class ShortcutOnDisk : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        m_folder = fs::temp_directory_path()
            / ("linkstow-shortcut-" + std::to_string(getpid()) + "-"
               + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        // With an error_code remove_all reports a failure there and does not throw out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string write(const std::string& name, const std::string& content) const
    {
        const std::string path = (m_folder / name).string();
        // Binary mode keeps CRLF and LF as the test wrote them on every platform. The temporary
        // stream is closed at the end of the statement, so the content is in the file before the
        // path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string withUrl(const std::string& url) const
    {
        // The name is the same at each call, so a test that loops over addresses overwrites its
        // one file.
        return write("link.url", "[InternetShortcut]\r\nURL=" + url + "\r\n");
    }

    fs::path m_folder;
};

TEST_F(ShortcutOnDisk, OpensWebAndMailAddressesInAnyCase)
{
    for (const char* url : { "http://example.org/", "https://example.org/a?b=c", "ftp://ftp.example.org/",
                             "mailto:someone@example.org", "HTTPS://EXAMPLE.ORG/", "Mailto:someone@example.org" }) {
        const ShortcutAddress address = readShortcutFile(withUrl(url));
        EXPECT_EQ(address.verdict, ShortcutVerdict::Open) << url;
        // Case is ignored only to judge the scheme; the address itself comes back as it was
        // written.
        EXPECT_EQ(address.url, url);
    }
}

TEST_F(ShortcutOnDisk, RefusesEveryOtherScheme)
{
    // Each address goes with the scheme expected in the result. The last has no scheme and is
    // still refused as RefusedScheme, with an empty one, so nothing is put in front of it to
    // complete it.
    const std::pair<const char*, const char*> cases[] = {
        { "file:///etc/passwd", "file" },
        { "javascript:alert(document.cookie)", "javascript" },
        { "data:text/html,<script>alert(1)</script>", "data" },
        { "smb://server/share/setup.exe", "smb" },
        { "steam://run/440", "steam" },
        { "C:\\Windows\\System32\\calc.exe", "c" },
        { "example.org/page", "" },
    };
    for (const auto& [url, scheme] : cases) {
        const ShortcutAddress address = readShortcutFile(withUrl(url));
        EXPECT_EQ(address.verdict, ShortcutVerdict::RefusedScheme) << url;
        EXPECT_EQ(address.scheme, scheme) << url;
    }
}

TEST_F(ShortcutOnDisk, RefusesMailWithAFieldThatCarriesNoMessage)
{
    const ShortcutAddress address = readShortcutFile(withUrl("mailto:a@example.org?subject=x&Attach=/etc/passwd"));
    EXPECT_EQ(address.verdict, ShortcutVerdict::RefusedMailField);
    // The name keeps the capital it has in the file, although it was compared without regard to
    // case.
    EXPECT_EQ(address.field, "Attach");
    // The same words as values of subject and body are no field names, so this address opens.
    EXPECT_EQ(readShortcutFile(withUrl("mailto:a@example.org?subject=attach&body=attachment")).verdict,
              ShortcutVerdict::Open);
}

TEST_F(ShortcutOnDisk, RefusesMailWithALineBreakInAHeader)
{
    // subject is an accepted field, so it is the line break in its value that gets the address
    // refused.
    const ShortcutAddress address = readShortcutFile(withUrl("mailto:a@example.org?subject=%0D%0ABcc:%20evil@x"));
    EXPECT_EQ(address.verdict, ShortcutVerdict::RefusedMailLineBreak);
    EXPECT_EQ(address.field, "subject");
    // The same CRLF is allowed in the body, where a message has lines.
    EXPECT_EQ(readShortcutFile(withUrl("mailto:a@example.org?subject=Hi&body=a%0D%0Ab")).verdict,
              ShortcutVerdict::Open);
}

// A section without the key, a key without a value and a text without any section all end in the
// same verdict.
TEST_F(ShortcutOnDisk, RefusesFilesWithoutAnAddress)
{
    EXPECT_EQ(readShortcutFile(write("none.url", "[InternetShortcut]\r\nIconIndex=0\r\n")).verdict,
              ShortcutVerdict::NoAddress);
    EXPECT_EQ(readShortcutFile(write("empty.url", "[InternetShortcut]\r\nURL=\r\n")).verdict,
              ShortcutVerdict::NoAddress);
    EXPECT_EQ(readShortcutFile(write("text.url", "just some notes\n")).verdict, ShortcutVerdict::NoAddress);
}

TEST_F(ShortcutOnDisk, RefusesFilesLargerThanOneMebibyte)
{
    // The head ends with a semicolon, which makes the filler a comment: both files hold the same
    // valid address, and their size alone decides.
    const std::string head = "[InternetShortcut]\nURL=https://example.org/\n;";
    // Filled up to exactly the limit, which is still accepted; one more byte below makes the file
    // too large.
    const std::string exact = head + std::string(kMaxShortcutFileSize - head.size(), 'x');
    EXPECT_EQ(readShortcutFile(write("exact.url", exact)).verdict, ShortcutVerdict::Open);
    EXPECT_EQ(readShortcutFile(write("large.url", exact + "x")).verdict, ShortcutVerdict::TooLarge);
}

TEST_F(ShortcutOnDisk, ReadsLongAddressesWhole)
{
    // The address has 23 + 200000 bytes, so a line buffer of fixed size would show up as a
    // shortened address.
    const std::string url = "https://example.org/?q=" + std::string(200000, 'a');
    const ShortcutAddress read = readShortcutFile(withUrl(url));
    EXPECT_EQ(read.verdict, ShortcutVerdict::Open);
    EXPECT_EQ(read.url, url);
}

// A missing file and a folder get the same verdict, so a caller cannot tell them apart by it.
TEST_F(ShortcutOnDisk, RefusesWhatCannotBeRead)
{
    EXPECT_EQ(readShortcutFile((m_folder / "missing.url").string()).verdict, ShortcutVerdict::Unreadable);
    EXPECT_EQ(readShortcutFile(m_folder.string()).verdict, ShortcutVerdict::Unreadable);
}

} // namespace
} // namespace linkstow
