#include "text/uri_reference.h"

#include "text/ascii.h"

namespace linkstow::uri {

namespace {

// The part before the first ':' is a scheme only where it reads as one: a letter, then letters,
// digits, '+', '-' or '.'; "a/b:c" and ":x" have none. So the first byte that is none of these
// tells: a scheme ends there only at a ':'.
std::optional<std::string_view> schemeOf(std::string_view reference)
{
    if (reference.empty() || !ascii::isLetter(reference[0]))
        return std::nullopt;
    size_t i = 1;
    for (; i < reference.size(); ++i) {
        const char c = reference[i];
        if (!ascii::isLetter(c) && !ascii::isDigit(c) && c != '+' && c != '-' && c != '.')
            break;
    }
    if (i == reference.size() || reference[i] != ':')
        return std::nullopt;
    return reference.substr(0, i);
}

// The first position from `from` on that holds `c`, or npos. References are short, and a loop
// ends sooner than a call to memchr would.
size_t positionOf(std::string_view text, char c, size_t from = 0)
{
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == c)
            return i;
    }
    return std::string_view::npos;
}

// Whether a path holds a segment "." or "..", the only segments that removing them changes.
bool hasDotSegment(std::string_view path)
{
    for (size_t i = positionOf(path, '.'); i != std::string_view::npos; i = positionOf(path, '.', i + 1)) {
        if (i > 0 && path[i - 1] != '/')
            continue;
        const size_t end = i + 1 < path.size() && path[i + 1] == '.' ? i + 2 : i + 1;
        if (end == path.size() || path[end] == '/')
            return true;
    }
    return false;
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
    size_t end = 0;
    while (end < rest.size() && rest[end] != '?' && rest[end] != '#')
        ++end;
    if (end < rest.size() && rest[end] == '?') {
        const size_t hash = positionOf(rest, '#', end + 1);
        parts.query = rest.substr(end + 1, hash == std::string_view::npos ? std::string_view::npos : hash - end - 1);
        if (hash != std::string_view::npos)
            parts.fragment = rest.substr(hash + 1);
    } else if (end < rest.size()) {
        parts.fragment = rest.substr(end + 1);
    }
    rest = rest.substr(0, end);
    if (rest.starts_with("//")) {
        const size_t pathStart = positionOf(rest, '/', 2);
        parts.authority = rest.substr(2, pathStart == std::string_view::npos ? std::string_view::npos : pathStart - 2);
        rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    }
    parts.path = rest;
    return parts;
}

bool isAbsolute(std::string_view reference) { return schemeOf(reference).has_value(); }

std::string_view withoutFragment(std::string_view reference) { return reference.substr(0, positionOf(reference, '#')); }

std::string removeDotSegments(std::string_view path)
{
    std::string output;
    appendWithoutDotSegments(path, output);
    return output;
}

// Each segment is appended once and removed at most once, so the work is linear in the path.
void appendWithoutDotSegments(std::string_view input, std::string& output)
{
    if (!hasDotSegment(input)) {
        output.append(input);
        return;
    }
    // What stood in `output` before stays: the last segment is looked for behind it only, so that
    // a path appended to a long text costs no more than the path.
    const size_t base = output.size();
    const auto removeLastSegment = [&output, base] {
        size_t end = output.size();
        while (end > base && output[end - 1] != '/')
            --end;
        output.resize(end > base ? end - 1 : base);
    };
    const auto is = [&input](size_t at, char c) { return at < input.size() && input[at] == c; };
    const auto endsSegment = [&input](size_t at) { return at == input.size() || input[at] == '/'; };
    size_t i = 0;
    while (i < input.size()) {
        if (is(i, '.') && is(i + 1, '.') && endsSegment(i + 2)) { // "../" removed, ".." the last
            i += 3;
        } else if (is(i, '.') && endsSegment(i + 1)) { // "./" removed, "." the last
            i += 2;
        } else if (is(i, '/') && is(i + 1, '.') && endsSegment(i + 2)) { // "/./" and "/." become "/"
            if (i + 2 == input.size()) {
                output += '/';
                break;
            }
            i += 2;
        } else if (is(i, '/') && is(i + 1, '.') && is(i + 2, '.') && endsSegment(i + 3)) { // "/../", "/.."
            removeLastSegment();
            if (i + 3 == input.size()) {
                output += '/';
                break;
            }
            i += 3;
        } else {
            size_t next = i + 1;
            while (next < input.size() && input[next] != '/')
                ++next;
            output.append(input, i, next - i);
            i = next;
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

bool resolveInto(const Parts& base, std::string_view reference, std::string& target, std::string& scratch)
{
    target.clear();
    return appendResolved(base, reference, target, scratch);
}

// Section 5.2.2, each part written as 5.3 recomposes it.
bool appendResolved(const Parts& base, std::string_view reference, std::string& target, std::string& scratch)
{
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
    if (r.path.empty()) {
        target.append(base.path);
        appendQueryAndFragment(r.query ? r.query : base.query, r.fragment, target);
        return true;
    }
    if (r.path.front() == '/') {
        appendWithoutDotSegments(r.path, target);
    } else {
        // Section 5.2.3: the reference's path beside the base's last segment. The directory ends
        // in '/', so the two hold a dot segment only where one of them does.
        const size_t slash = base.path.rfind('/');
        std::string_view directory;
        if (base.authority && base.path.empty())
            directory = "/";
        else if (slash != std::string_view::npos)
            directory = base.path.substr(0, slash + 1);
        if (!hasDotSegment(directory) && !hasDotSegment(r.path)) {
            target.append(directory).append(r.path);
        } else {
            scratch.assign(directory).append(r.path);
            appendWithoutDotSegments(scratch, target);
        }
    }
    appendQueryAndFragment(r.query, r.fragment, target);
    return true;
}

} // namespace linkstow::uri
