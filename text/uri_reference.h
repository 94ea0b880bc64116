#pragma once

#include <optional>
#include <string>
#include <string_view>

// URI references as RFC 3986 reads them: split into their five parts (Appendix B, the scheme by
// its own grammar) and resolved against a base (section 5.2, the strict reading: a reference
// with a scheme is never read as relative to a base of the same scheme).
namespace linkstow::uri {

struct Parts
{
    std::optional<std::string_view> scheme;
    std::optional<std::string_view> authority;
    std::string_view path;
    std::optional<std::string_view> query;
    std::optional<std::string_view> fragment;
};

Parts split(std::string_view reference);

// Whether the reference starts with a scheme and so stands on its own.
bool isAbsolute(std::string_view reference);

// The reference without its fragment ("#..." and what follows).
std::string_view withoutFragment(std::string_view reference);

// The path with its "." and ".." segments worked out (section 5.2.4).
std::string removeDotSegments(std::string_view path);

// The same, appended to `out`; what `out` held before stays.
void appendWithoutDotSegments(std::string_view path, std::string& out);

// The target of the reference: against the base where the reference has no scheme; nothing when
// neither has one, for then there is nothing to resolve against.
std::optional<std::string> resolve(std::string_view base, std::string_view reference);

// The same against a base split once for many references.
std::optional<std::string> resolve(const Parts& base, std::string_view reference);

// The same into `target`, false where there is nothing to resolve against; `scratch` is room of
// the caller's, so that resolving many references allocates nothing once both have grown.
bool resolveInto(const Parts& base, std::string_view reference, std::string& target, std::string& scratch);

} // namespace linkstow::uri
