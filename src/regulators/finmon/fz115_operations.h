// The 321-P operations browse: the operation files sent to financial monitoring, read back from
// the FSFM archive folders for a range of days, each record classified by its codes against the
// reference workbook (mandatory control, suspicion, the department that answers for it), and
// the one-page certificates "Справка об операции" of the chosen records. The window shows this
// model.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "platform/report.h"
#include "regulators/finmon/fz115_op_tree.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tq {
class cEXD;
}

namespace tq::modules::finmon {

// A code and its description (sheets 1 and 2 of the workbook).
struct tqPns375Code {
    cstring<8> SZCODE;
    cstring<1024> SZDESCR;
};
TQ_RECORD(tqPns375Code, TQ_FIELD(SZCODE), TQ_FIELD(SZDESCR))

// A department with its employee and chief (sheet 3).
struct tqPns375Dep {
    cstring<31> SZDEP;
    cstring<64> SZFIO1, SZFIO2;
    cstring<255> SZDESCR;
};
TQ_RECORD(tqPns375Dep, TQ_FIELD(SZDEP), TQ_FIELD(SZFIO1), TQ_FIELD(SZFIO2), TQ_FIELD(SZDESCR))

class cFz115Operations {
public:
    // What the certificates of a print take.
    enum class Choice { Current, File, Day, All };

    explicit cFz115Operations(cEXD& exd);

    // The form of type 4 and its archive mask, and the workbook: false (the operator told)
    // when there is no such form or mask.
    bool open();
    // The workbook's sheets read again: false (the operator told) when it is missing.
    bool readWorkbook();
    // The days from..to read into the tree. The records whose codes fit no rule are counted
    // in `unclassified` and told once.
    void load();
    // The marks, texts and names of a record row from its codes.
    void classify(tqFz115OpRow& r);
    // What a set of codes makes of a record (the rules of classify).
    tqFz115OpKind kindOf(std::string_view VO, std::string_view DOP_V,
                         std::string_view PRIZ6001) const;
    // Marks the record rows of the choice for a row (from 1); the count marked.
    std::size_t mark(Choice c, std::size_t pos);
    // The certificates of the marked rows (one page each); empty with none marked.
    report::Report certificates() const;
    // "Печать ...": the choice marked and its certificates printed on the chosen printer,
    // shown in the preview first when it is asked for. 0.
    int print(Choice c, std::size_t pos);
    // Enter on a file row: the DBF browser on the file.
    void browse(std::size_t pos);
    std::string workbookPath() const;

    cEXD& exd() const { return exd_; }
    int32_t dateFrom = 0, dateTo = 0;
    int32_t formId = 0;
    std::string formName, mask;
    std::size_t unclassified = 0;
    // The printer the certificates go to (empty: the program's) and whether they are shown
    // in the preview first.
    std::string printer;
    int32_t preview = 1;
    cFz115OpTree rows;
    Queue<tqPns375Code> codes, signs;
    Queue<tqPns375Dep> deps;

private:
    std::string describe(const Queue<tqPns375Code>& q, std::string_view code) const;
    void department(tqFz115OpKind& k, std::string_view dep) const;
    cEXD& exd_;
    // The kinds of the loaded rows by their codes as read.
    std::unordered_map<std::string, uint32_t> kindIndex_;
    // The descriptions of sheets 1 and 2 by their codes.
    std::map<std::string, std::string> codeIndex_, signIndex_;
    // The departments' employee and chief by the department's code.
    std::map<std::string, std::pair<std::string, std::string>> depIndex_;
};

// Opens the operations browse (the frame's entry "Отчет "Сведения об операции" (ФСФМ 375-П)").
int mFZ115_OperationsWindow(cEXD& exd);

} // namespace tq::modules::finmon
