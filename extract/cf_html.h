#pragma once

#include "extract/clipboard.h"

#include <optional>
#include <string_view>

namespace linkstow {

// The HTML form in the bytes of the Windows clipboard's "HTML Format" (CF_HTML), as browsers write
// it: a header of "Name:value" lines (ended by CR LF, LF or CR, names in any case), then the HTML,
// UTF-8. The HTML is the part between the header's StartFragment and EndFragment, else between
// StartHTML and EndHTML: byte offsets from the first byte of the data. The page's address is the
// value of SourceURL.
//
// Nothing when neither pair is given as numbers, or when the offsets lie: a pair out of order, an
// offset inside the header or past the end of the data, or a fragment outside the HTML the header
// names around it.
std::optional<HtmlForm> htmlFormOfCfHtml(std::string_view data);

} // namespace linkstow
