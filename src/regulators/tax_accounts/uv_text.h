// The territorial office's text notice on a bank's transport archive: when it came, the archive
// it is about, the files the archive held, the result and who signed the notice.
#pragma once

#include "exchange/core/exd_receipt_queues.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq::modules::tax_accounts {

// Reads the notice into g and its list lines into files (key empty, line): 0. Every value is
// held to its format (dates dd.mm.yyyy, times, the size and the count whole numbers, texts to
// their fields) and each line of the header and the signature given once; a value refused or a
// text cut short (no "Файл" line, fewer listed files than counted, no result) answers -1, g
// and files left empty and the reason in `why` when given.
int mFTS_ParseUvText(std::string_view text, tqTxtUvOnArj& g,
                     std::vector<std::pair<std::string, std::string>>& files,
                     std::string* why = nullptr);
// The same; each listed line's key is its characters 1 to 2 followed by 39 to 50.
int mFTS_ParseUvText_Keys(std::string_view text, tqTxtUvOnArj& g,
                          std::vector<std::pair<std::string, std::string>>& files,
                          std::string* why = nullptr);

} // namespace tq::modules::tax_accounts
