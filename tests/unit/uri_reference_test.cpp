/*
 * Checks how a URI reference is resolved against a base and how a reference is split into its
 * parts. Two tables share one fixture and one base, so a row holds only the reference and its
 * target; the first has ordinary references, the second odd ones, such as paths that climb above
 * the root. Separate tests cover what that base cannot show: a missing scheme, a base without a
 * path, and the split itself.
 */
#include "text/uri_reference.h"

#include <gtest/gtest.h>
#include <string>

namespace linkstow::uri {
namespace {

struct ResolveCase
{
    const char* name;
    std::string reference;
    std::string target;
};

// Makes a failing row print its name instead of the raw bytes of the struct.
void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }

class ReferenceResolution : public testing::TestWithParam<ResolveCase>
{};

// The base of the examples of RFC 3986, section 5.4.
TEST_P(ReferenceResolution, GivesTheTargetAgainstTheExamplesBase)
{
    // The result is an optional, so a reference that fails to resolve is unequal to any target and
    // fails the row. The last segment of the base, "d;p", is dropped before a relative path is
    // joined, which is why "g" gives "/b/c/g".
    EXPECT_EQ(resolve("http://a/b/c/d;p?q", GetParam().reference), GetParam().target);
}

// Used by both tables. GoogleTest needs these names unique within a table and made of letters and
// digits.
std::string caseName(const testing::TestParamInfo<ResolveCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Normal, ReferenceResolution,
    testing::Values(
        ResolveCase { "OtherScheme", "g:h", "g:h" }, ResolveCase { "Segment", "g", "http://a/b/c/g" },
        ResolveCase { "DotSegment", "./g", "http://a/b/c/g" },
        ResolveCase { "SegmentWithSlash", "g/", "http://a/b/c/g/" }, ResolveCase { "AbsolutePath", "/g", "http://a/g" },
        ResolveCase { "NetworkPath", "//g", "http://g" }, ResolveCase { "QueryOnly", "?y", "http://a/b/c/d;p?y" },
        ResolveCase { "SegmentAndQuery", "g?y", "http://a/b/c/g?y" },
        ResolveCase { "FragmentOnly", "#s", "http://a/b/c/d;p?q#s" },
        ResolveCase { "SegmentAndFragment", "g#s", "http://a/b/c/g#s" },
        ResolveCase { "SegmentQueryFragment", "g?y#s", "http://a/b/c/g?y#s" },
        ResolveCase { "ParameterOnly", ";x", "http://a/b/c/;x" },
        ResolveCase { "SegmentAndParameter", "g;x", "http://a/b/c/g;x" },
        ResolveCase { "ParameterQueryFragment", "g;x?y#s", "http://a/b/c/g;x?y#s" },
        ResolveCase { "Empty", "", "http://a/b/c/d;p?q" }, ResolveCase { "Dot", ".", "http://a/b/c/" },
        ResolveCase { "DotSlash", "./", "http://a/b/c/" }, ResolveCase { "DotDot", "..", "http://a/b/" },
        ResolveCase { "DotDotSlash", "../", "http://a/b/" }, ResolveCase { "DotDotSegment", "../g", "http://a/b/g" },
        ResolveCase { "TwoDotDots", "../..", "http://a/" }, ResolveCase { "TwoDotDotsSlash", "../../", "http://a/" },
        ResolveCase { "TwoDotDotsSegment", "../../g", "http://a/g" }),
    caseName);

// Surplus ".." segments stop at the root. Dots count only as whole path segments, so "g.." stays,
// while a slash inside a parameter does split the path: in "g;x=1/../y" the ".." removes "g;x=1".
// Dots in a query or fragment are left alone.
INSTANTIATE_TEST_SUITE_P(Abnormal, ReferenceResolution,
                         testing::Values(ResolveCase { "AboveTheRoot", "../../../g", "http://a/g" },
                                         ResolveCase { "FarAboveTheRoot", "../../../../g", "http://a/g" },
                                         ResolveCase { "RootDot", "/./g", "http://a/g" },
                                         ResolveCase { "RootDotDot", "/../g", "http://a/g" },
                                         ResolveCase { "TrailingDot", "g.", "http://a/b/c/g." },
                                         ResolveCase { "LeadingDot", ".g", "http://a/b/c/.g" },
                                         ResolveCase { "TrailingDots", "g..", "http://a/b/c/g.." },
                                         ResolveCase { "LeadingDots", "..g", "http://a/b/c/..g" },
                                         ResolveCase { "DotThenDotDot", "./../g", "http://a/b/g" },
                                         ResolveCase { "DotAtTheEnd", "./g/.", "http://a/b/c/g/" },
                                         ResolveCase { "DotInside", "g/./h", "http://a/b/c/g/h" },
                                         ResolveCase { "DotDotInside", "g/../h", "http://a/b/c/h" },
                                         ResolveCase { "DotInAParameter", "g;x=1/./y", "http://a/b/c/g;x=1/y" },
                                         ResolveCase { "DotDotInAParameter", "g;x=1/../y", "http://a/b/c/y" },
                                         ResolveCase { "DotInTheQuery", "g?y/./x", "http://a/b/c/g?y/./x" },
                                         ResolveCase { "DotDotInTheQuery", "g?y/../x", "http://a/b/c/g?y/../x" },
                                         ResolveCase { "DotInTheFragment", "g#s/./x", "http://a/b/c/g#s/./x" },
                                         ResolveCase { "DotDotInTheFragment", "g#s/../x", "http://a/b/c/g#s/../x" },
                                         ResolveCase { "SameSchemeIsNotRelative", "http:g", "http:g" }),
                         caseName);

TEST(ReferenceResolution, NeedsASchemeOnOneSide)
{
    // Without a scheme in the base or the reference there is no absolute target, and the result is
    // empty.
    EXPECT_EQ(resolve("", "a/b"), std::nullopt);
    EXPECT_EQ(resolve("/a/b", "c"), std::nullopt);
    // A reference with its own scheme needs no base. Its dot segments are still removed, so
    // "/a/./b/../c" becomes "/a/c", and the scheme keeps its capitals.
    EXPECT_EQ(resolve("", "HTTPS://h/a/./b/../c"), "HTTPS://h/a/c");
}

TEST(ReferenceResolution, ABaseWithoutPathGetsOneBeforeASegment)
{
    // The base has a host but an empty path, so a slash goes in between; otherwise the host would
    // become "hx".
    EXPECT_EQ(resolve("https://h", "x"), "https://h/x");
    // A reference with only a query keeps the base path, here empty, and no slash is added.
    EXPECT_EQ(resolve("https://h?q", "?r"), "https://h?r");
    // Without a host no slash is added: "a@b" is the whole last segment and is replaced.
    EXPECT_EQ(resolve("mailto:a@b", "c"), "mailto:c");
}

TEST(ReferenceParts, SchemeOnlyByItsGrammar)
{
    // A scheme starts with a letter, followed by letters, digits, "+", "-" or ".". The failing
    // lines break this with a leading digit, a slash before the colon and an empty scheme.
    EXPECT_TRUE(isAbsolute("a+b-c.d:x"));
    EXPECT_FALSE(isAbsolute("1a:x"));
    EXPECT_FALSE(isAbsolute("a/b:c"));
    EXPECT_FALSE(isAbsolute(":x"));
    // The first "?" opens the query and the first "#" the fragment, so later ones are ordinary
    // characters of their part. The separators themselves are not stored.
    const Parts parts = split("s://u@h:1/p/q?x=1?y#f#g");
    EXPECT_EQ(parts.scheme, "s");
    EXPECT_EQ(parts.authority, "u@h:1");
    EXPECT_EQ(parts.path, "/p/q");
    EXPECT_EQ(parts.query, "x=1?y");
    EXPECT_EQ(parts.fragment, "f#g");
}

} // namespace
} // namespace linkstow::uri
