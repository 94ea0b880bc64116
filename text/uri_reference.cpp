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

// Section 5.2.3: the reference's path beside the base's last segment.
std::string merge(const Parts& base, std::string_view path)
{
    const size_t slash = base.path.rfind('/');
    const std::string_view directory = base.authority && base.path.empty() ? std::string_view("/")
        : slash == std::string_view::npos                                  ? std::string_view()
                                                                           : base.path.substr(0, slash + 1);
    std::string merged;
    merged.reserve(directory.size() + path.size());
    merged.append(directory).append(path);
    return merged;
}

// Section 5.3.
std::string recompose(std::optional<std::string_view> scheme, std::optional<std::string_view> authority,
                      std::string_view path, std::optional<std::string_view> query,
                      std::optional<std::string_view> fragment)
{
    std::string target;
    target.reserve((scheme ? scheme->size() + 1 : 0) + (authority ? authority->size() + 2 : 0) + path.size()
                   + (query ? query->size() + 1 : 0) + (fragment ? fragment->size() + 1 : 0));
    if (scheme)
        target.append(*scheme).append(":");
    if (authority)
        target.append("//").append(*authority);
    target.append(path);
    if (query)
        target.append("?").append(*query);
    if (fragment)
        target.append("#").append(*fragment);
    return target;
}

} // namespace

Parts split(std::string_view reference)
{
    Parts parts;
    parts.scheme = schemeOf(reference);
    std::string_view rest = parts.scheme ? reference.substr(parts.scheme->size() + 1) : reference;
    if (const size_t hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
    }
    if (const size_t question = rest.find('?'); question != std::string_view::npos) {
        parts.query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        const size_t pathStart = rest.find('/', 2);
        parts.authority = rest.substr(2, pathStart == std::string_view::npos ? std::string_view::npos : pathStart - 2);
        rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    }
    parts.path = rest;
    return parts;
}

bool isAbsolute(std::string_view reference) { return schemeOf(reference).has_value(); }

std::string_view withoutFragment(std::string_view reference) { return reference.substr(0, reference.find('#')); }

// Each segment is appended once and removed at most once, so the work is linear in the path.
std::string removeDotSegments(std::string_view input)
{
    std::string output;
    output.reserve(input.size());
    const auto removeLastSegment = [&output] {
        const size_t slash = output.rfind('/');
        output.resize(slash == std::string::npos ? 0 : slash);
    };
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
            const size_t next = input.find('/', 1);
            const size_t length = next == std::string_view::npos ? input.size() : next;
            output.append(input.substr(0, length));
            input.remove_prefix(length);
        }
    }
    return output;
}

std::optional<std::string> resolve(std::string_view base, std::string_view reference)
{
    return resolve(split(base), reference);
}

// Section 5.2.2.
std::optional<std::string> resolve(const Parts& base, std::string_view reference)
{
    const Parts r = split(reference);
    if (r.scheme)
        return recompose(r.scheme, r.authority, removeDotSegments(r.path), r.query, r.fragment);
    if (!base.scheme)
        return std::nullopt;
    if (r.authority)
        return recompose(base.scheme, r.authority, removeDotSegments(r.path), r.query, r.fragment);
    if (r.path.empty())
        return recompose(base.scheme, base.authority, base.path, r.query ? r.query : base.query, r.fragment);
    const std::string path = r.path.front() == '/' ? removeDotSegments(r.path) : removeDotSegments(merge(base, r.path));
    return recompose(base.scheme, base.authority, path, r.query, r.fragment);
}

} // namespace linkstow::uri
