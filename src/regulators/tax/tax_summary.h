// The e-mail summary of a received 440-P message: a subject line and an HTML body with the few
// fields an operator acts on and the whole message as an indented list of tags and values.
#pragma once

#include "regulators/tax/fns440_file.h"

#include <cstddef>
#include <cstdint>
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

// cEXD_eMail.mAdd_440P_First: the notification mail on a filed message (its form, its sent
// record, its text and file name, its kind and description), queued with the form's mail
// setting under the key of the sent record and kind. 0.
int mAdd_440P_First(cEXD& exd, int32_t formId, int32_t sentId, std::string_view text,
                    std::string_view fileName, std::string_view okud, std::string_view descr);

// The mail on the office's notice on one of the bank's 440-P archives (the group file `gfId`
// of the form): whether it was accepted, how many sent records it holds and the notice as
// lines of tags and values. 0.
int mMailNoticeArchive(cEXD& exd, int32_t formId, int32_t gfId, std::string_view archive,
                       bool positive, std::size_t records, std::string_view notice);

} // namespace tq::modules::tax
