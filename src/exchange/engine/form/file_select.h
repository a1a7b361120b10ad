// cExdFileSelect: the tab "Выбрать файл" of the form window. A step lists the files of one of
// its folders; the file under the cursor becomes the run's selected file, and for the forms of
// 115-FZ (whose owner marks their file choice as a DBF's) and of founders (type 8) its contents
// are read: the DBF records of a 115-FZ file, or the founders of an UCH_F2 text with the totals
// of their shares.
#pragma once

#include "common/files_queue.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cEXD;

// A record of a 115-FZ DBF file, by the file's field names.
struct tqDbfFz115 {
    cstring<31> NUMB_P;
    cstring<31> DATE_P;
    cstring<31> VO;
    cstring<31> DOP_V;
    cstring<31> SUME;
    cstring<31> SUM;
    cstring<255> PRIM_1;
    cstring<31> NUM_PAY_D;
    cstring<31> DATE_PAY_D;
    cstring<255> NAMEU0;
    cstring<255> NAMEU1;
    cstring<255> NAME_B3;
    cstring<255> NAMEU3;
};
TQ_RECORD(tqDbfFz115, TQ_FIELD(NUMB_P), TQ_FIELD(DATE_P), TQ_FIELD(VO), TQ_FIELD(DOP_V),
          TQ_FIELD(SUME), TQ_FIELD(SUM), TQ_FIELD(PRIM_1), TQ_FIELD(NUM_PAY_D),
          TQ_FIELD(DATE_PAY_D), TQ_FIELD(NAMEU0), TQ_FIELD(NAMEU1), TQ_FIELD(NAME_B3),
          TQ_FIELD(NAMEU3))

// A founder of an UCH_F2 text. The shares are kept as their texts; the totals are exact.
struct tqUch {
    cstring<31> SZOPER;
    cstring<255> SZNAME;
    int32_t LOPER = 0;
    cstring<31> PLANPCT, PLANSUM, PAIDPCT, PAIDSUM, VOTES;
    cstring<14> SZDATE;
    cstring<255> SZADDRESS;
    cstring<255> SZDOC;
};
TQ_RECORD(tqUch, TQ_FIELD(SZOPER), TQ_FIELD(SZNAME), TQ_FIELD(LOPER), TQ_FIELD(PLANPCT),
          TQ_FIELD(PLANSUM), TQ_FIELD(PAIDPCT), TQ_FIELD(PAIDSUM), TQ_FIELD(VOTES),
          TQ_FIELD(SZDATE), TQ_FIELD(SZADDRESS), TQ_FIELD(SZDOC))

class cExdFileSelect {
public:
    explicit cExdFileSelect(cEXD& exd) : exd_(exd) {}

    // The kind of a 115-FZ file by the fifth character of its name.
    static int32_t mFz115FileKind(std::string_view name);

    // The step's folders (its first parameter expanded, split at ",").
    void setPaths(std::vector<std::string> paths);
    // The form type's file choice reads the chosen file's records (the founders' list of type 8,
    // the DBF of a type whose owner says so): its form goes on only once a file is chosen.
    static bool choiceReadsRecords(cEXD& exd, int32_t formType);
    // Lists the files of the path into the folder list (with their kinds where the form type's
    // choice reads a DBF), puts the cursor on the last file and takes it.
    void ListSelectFileFolder(std::size_t pathIndex, int32_t formType);
    // The file of the row becomes the selected one and, where the choice reads records, is read.
    void RefreshSelectedFile(std::size_t row, int32_t formType);
    // Makes the file of the row the selected file: false (nothing selected) without one.
    bool TakeSelectedFile(std::size_t row);
    // The selected 115-FZ file: its records loaded (kind 1) or counted (2 to 4).
    void LoadSelectedDbf();
    // The founders of the selected UCH_F2 text.
    void LoadUchF2();
    // A totals column as its heading shows it.
    static std::string total(int64_t value, int decimals);

    std::vector<std::string> paths;
    std::size_t pathIndex = 0;
    Queue<tqFiles> QALLFILES; // FLAG holds the kind
    std::size_t current = 0;  // the row under the cursor
    Queue<tqDbfFz115> QDBF;
    int32_t LDBFREC = 0;
    bool dbfShown = false;
    Queue<tqUch> QUCH;
    int32_t LUCHREC = 0;
    // Totals of planned %, planned sum, paid %, paid sum and votes, in ten-thousandths.
    int64_t totals[5] = {};
    bool selected = false;    // "Дальше" may go on
    std::string title;        // the window title
    bool noRecognise = false; // the step's "Не распозновать"

private:
    cEXD& exd_;
};

} // namespace tq
