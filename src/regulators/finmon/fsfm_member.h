// The first steps of every financial-monitoring reader on a member of a received archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tq {

class cEXD;
class ExdIntakeService;
struct QAR;
struct QKVT;
struct qArjList;

namespace modules::finmon {

// The member unpacked and its signature checked with the keys of the kind: -1 not unpacked,
// 0 verified, 1 not verified; logged under the prefix, the check's text appended to the entry's
// result either way. The signature is cut off the block.
int fsfmReadMember(ExdIntakeService& in, QAR& e, const qArjList& m, int kind, const std::string& prefix,
                   std::string& block, std::string& status);

// An archive whose name carries another bank's code (`what`: "БИК банка", "Рег. номер") is set
// aside whole: true, logged under the prefix, shown and the entry's result says so; false when
// the code is the bank's own.
bool fsfmOtherBank(cEXD& exd, QAR& e, const std::string& prefix, const std::string& name,
                   const std::string& what, const std::string& found, const std::string& own);

// A notice that accepts the bank's archive answers the sent record of its receipt row: status 2,
// its texts and names, the notice kept as receipt kinds 1 and 22 (at most kind22 characters of
// it), the row marked for printing with `print`. False, with the log line, for a notice that
// does not accept it or whose names or date cannot be used; nothing is changed then.
bool fsfmAnswerNotice(cEXD& exd, QKVT& k, const std::string& prefix, int32_t print,
                      std::size_t kind22);

} // namespace modules::finmon
} // namespace tq
