// The e-mail summary of a received 440-P message: a subject line and an HTML body with the few
// fields an operator acts on and the whole message as an indented list of tags and values.
#pragma once

#include "regulators/tax/fns440_file.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

// The body (cut at bodySize, never inside an entity; empty for a type without a summary) and
// the subject (cut at subjectSize) of the message text named `fileName`. Every value is
// escaped. Result 0.
int mHTML_gFile(cEXD& exd, std::string& body, std::size_t bodySize, std::string& subject,
                std::size_t subjectSize, std::string_view text, std::string_view fileName);

} // namespace tq::modules::tax
