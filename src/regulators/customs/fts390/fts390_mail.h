// The notification mail on a received customs 390-P decision: its subject and HTML body.
#pragma once

#include "regulators/customs/fts390/fts390_message.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

// The payer's name of a decision: an individual's three names, an organisation's short name.
std::string fts390PayerName(const tqSvedPl& payer);

// The subject and body of the mail on the received message `text` of file `fileName`. Every
// received value in the body is HTML-escaped. 0.
int mMailText(cEXD_FTS390p& handler, cEXD& exd, std::string_view fileName, std::string_view text,
              std::string& subject, std::string& body);

// Queues the notification mail on a decision handed over to the core banking system (its form,
// sent record, text, file name, OKUD and description) through the account messages module,
// which sends it only when the form's mail setting names an account: its answer (without that
// module, the core's answer for a missing handler).
int mAdd_FTS390p_First(cEXD& exd, int32_t formId, int32_t sentId, std::string_view text,
                       std::string_view fileName, std::string_view okud, std::string_view descr);

} // namespace tq::modules::customs
