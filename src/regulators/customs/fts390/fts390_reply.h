// The bank's answers to customs under 390-P: the confirmation of a received file (PB1 positive,
// PB2 with results) and the bank's notification (UV), written as windows-1251 XML.
#pragma once

#include "regulators/customs/fts390/fts390_message.h"

#include <string>
#include <string_view>

namespace tq::modules::customs {

// The namespace of the confirmation.
inline constexpr const char* kFts390ReplyNamespace = "urn:cbr-390P:PT:v1.01";

// Writes the message the group's SZTIPINF names ("Подтверждение" or "Уведомление") into
// `folder`; `path` gets the full path of the file written (empty when none). 0 written; -1 for
// a group of another kind; -2 when the confirmation's variant is neither 1 nor 2 or the name of
// the file answered is no plain file name; -3 when the file could not be written.
int mWriteReply(cEXD_FTS390p& handler, const gFTS390p_File& g, std::string_view folder,
                std::string& path);
int mWriteReplyTo(cEXD_FTS390p& handler, const gFTS390p_File& g, std::string_view folder);

// The positive confirmation of a received file: variant 1, a new identifier, the file's name,
// the check's date and time, one result "01".
gFTS390p_File positiveConfirmation(std::string_view fileName, int32_t date, int32_t time);

} // namespace tq::modules::customs
