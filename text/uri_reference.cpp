/*
 * Splits URI references into views and writes the target of a reference against a base. The views
 * in Parts point into the string that was split, which must outlive them. Both resolve overloads
 * end in resolveInto, which recomposes the target part by part and passes a reference's path
 * through appendWithoutDotSegments. A part that is absent and one that is empty stay distinct all
 * the way: "a?" has an empty query and keeps its '?', "a" has none.
 */
#include "text/uri_reference.h"

#include "text/ascii.h"

namespace linkstow::uri {

namespace {

// The part before the first ':' is a scheme only where it reads as one: a letter, then letters,
// digits, '+', '-' or '.'; "a/b:c" and ":x" have none.
std::optional<std::string_view> schemeOf(std::string_view reference)
{
    const size_t colon = reference.find(':');
    if (colon == std::string_view::npos || colon == 0 || !ascii::isLetter(reference[0]))
        return std::nullopt;
    for (size_t i = 1; i < colon; ++i) {
        const char c = reference[i];
        if (!ascii::isLetter(c) && !ascii::isDigit(c) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }
    return reference.substr(0, colon);
}

void appendAuthority(std::optional<std::string_view> authority, std::string& out)
{
    if (authority)
        out.append("//").append(*authority);
}

void appendQueryAndFragment(std::optional<std::string_view> query, std::optional<std::string_view> fragment,
                            std::string& out)
{
    if (query)
        out.append("?").append(*query);
    if (fragment)
        out.append("#").append(*fragment);
}

} // namespace

Parts split(std::string_view reference)
{
    Parts parts;
    parts.scheme = schemeOf(reference);
    std::string_view rest = parts.scheme ? reference.substr(parts.scheme->size() + 1) : reference;
    // The fragment is cut off before the query is looked for, because a '?' after the '#' belongs
    // to the fragment: "a#b?c" has the fragment "b?c" and no query.
    if (const size_t hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
    }
    if (const size_t question = rest.find('?'); question != std::string_view::npos) {
        parts.query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        // In "//host/p" the search from 2 finds 6, so the authority is the 4 characters "host" and
        // the path "/p". "///x" gives an empty authority and the path "/x".
        const size_t pathStart = rest.find('/', 2);
        parts.authority = rest.substr(2, pathStart == std::string_view::npos ? std::string_view::npos : pathStart - 2);
        rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    }
    parts.path = rest;
    return parts;
}

bool isAbsolute(std::string_view reference) { return schemeOf(reference).has_value(); }

// Without a '#', find gives npos and substr then keeps the whole reference.
std::string_view withoutFragment(std::string_view reference) { return reference.substr(0, reference.find('#')); }

std::string removeDotSegments(std::string_view path)
{
    std::string output;
    appendWithoutDotSegments(path, output);
    return output;
}

// Each segment is appended once and removed at most once, so the work is linear in the path.
void appendWithoutDotSegments(std::string_view input, std::string& output)
{
    // Where the appended path begins. A ".." never cuts below it, so the scheme and authority
    // already in `output` survive a path such as "/../../x".
    const size_t base = output.size();
    const auto removeLastSegment = [&output, base] {
        const size_t slash = output.rfind('/');
        output.resize(slash == std::string::npos || slash < base ? base : slash);
    };
    // "/a/b/../c" appends "/a" and "/b", drops "/b" at "/../" and appends "/c", which leaves
    // "/a/c". The prefixes removed stop short of the slash that opens the next segment.
    while (!input.empty()) {
        if (input.starts_with("../")) {
            input.remove_prefix(3);
        } else if (input.starts_with("./") || input.starts_with("/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../")) {
            input.remove_prefix(3);
            removeLastSegment();
        } else if (input == "/..") {
            input = "/";
            removeLastSegment();
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            // The search starts at 1 so that a leading slash stays with its segment.
            const size_t next = input.find('/', 1);
            const size_t length = next == std::string_view::npos ? input.size() : next;
            output.append(input.substr(0, length));
            input.remove_prefix(length);
        }
    }
}

std::optional<std::string> resolve(std::string_view base, std::string_view reference)
{
    return resolve(split(base), reference);
}

std::optional<std::string> resolve(const Parts& base, std::string_view reference)
{
    std::string target;
    std::string scratch;
    if (!resolveInto(base, reference, target, scratch))
        return std::nullopt;
    return target;
}

// Section 5.2.2, each part written as 5.3 recomposes it.
bool resolveInto(const Parts& base, std::string_view reference, std::string& target, std::string& scratch)
{
    // `base` and `reference` must not view `target` or `scratch`, which are overwritten while both
    // are still being read. Where the call returns false, `target` is left empty.
    target.clear();
    const Parts r = split(reference);
    if (!r.scheme && !base.scheme)
        return false;
    target.append(r.scheme ? *r.scheme : *base.scheme).append(":");
    if (r.scheme || r.authority) {
        appendAuthority(r.authority, target);
        appendWithoutDotSegments(r.path, target);
        appendQueryAndFragment(r.query, r.fragment, target);
        return true;
    }
    appendAuthority(base.authority, target);
    // An empty path keeps the base's path as it stands; "#s" keeps the base's query too, while
    // "?y" replaces it. The base's own fragment is never carried over.
    if (r.path.empty()) {
        target.append(base.path);
        appendQueryAndFragment(r.query ? r.query : base.query, r.fragment, target);
        return true;
    }
    if (r.path.front() == '/') {
        appendWithoutDotSegments(r.path, target);
    } else {
        // Section 5.2.3: the reference's path beside the base's last segment.
        const size_t slash = base.path.rfind('/');
        scratch.clear();
        if (base.authority && base.path.empty())
            scratch.append("/");
        else if (slash != std::string_view::npos)
            scratch.append(base.path.substr(0, slash + 1));
        // With the base path "/a/b" and the reference "c", `scratch` holds "/a/" and becomes
        // "/a/c".
        scratch.append(r.path);
        appendWithoutDotSegments(scratch, target);
    }
    appendQueryAndFragment(r.query, r.fragment, target);
    return true;
}

} // namespace linkstow::uri
