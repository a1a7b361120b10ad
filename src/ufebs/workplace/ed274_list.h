// Ed274List: "Ответ на ED273 списком", the bulk answer to the collection orders (ED114) and
// payment requests (ED113) of a business day. The day's orders are listed grouped by payer; the
// operator marks documents with a notification code and an explanation; on leaving, the marked
// documents are answered by one ED274 file each or by one PacketEID holding them all.
//
// The notices are records of the registered type "ED274" filled by label, so the list works with
// whatever library registers that type. Numbers come from the day's reserving allocator: a
// number handed out is reserved at once, registered when its notice went out and given back
// when it did not, so the next notice takes it again.
#pragma once

#include "platform/bound_windows.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

class cUFEBC;
struct EdAny;

// A row of the list: a payer (level 1) or one of its documents (level 2; negative: collapsed).
struct tqED274Mark {
    cstring<255> SZSTR;
    int32_t LLEVEL = 0;
    int32_t LSTYLE01 = 0;
    int32_t ED_TYPE = 0;
    cstring<31> SZED_TYPE;
    int32_t ACCDOCNO = 0;
    int32_t ACCDOCDATE = 0;
    edsum SUM;
    cstring<211> PURPOSE;
    cstring<3> INFOCODE;
    cstring<128> SZINFOCODE;
    cstring<701> SZANNOTATION;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    int32_t PEPD_EDNO = 0; // the message that carried the document (an ED273)
    int32_t PEPD_EDDATE = 0;
    cstring<11> PEPD_EDAUTHOR;
    cstring<13> SZINN;
    cstring<255> SZPAYER;
};
TQ_RECORD(tqED274Mark, TQ_FIELD(SZSTR), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(ED_TYPE),
          TQ_FIELD(SZED_TYPE), TQ_FIELD(ACCDOCNO), TQ_FIELD(ACCDOCDATE).asKind(Kind::Date),
          TQ_FIELD(SUM), TQ_FIELD(PURPOSE), TQ_FIELD(INFOCODE), TQ_FIELD(SZINFOCODE),
          TQ_FIELD(SZANNOTATION), TQ_FIELD(EDNO), TQ_FIELD(EDDATE).asKind(Kind::Date),
          TQ_FIELD(EDAUTHOR), TQ_FIELD(PEPD_EDNO), TQ_FIELD(PEPD_EDDATE).asKind(Kind::Date),
          TQ_FIELD(PEPD_EDAUTHOR), TQ_FIELD(SZINN), TQ_FIELD(SZPAYER))

class Ed274List;

// The windows of the list, bound by the UI library (tests bind their own).
class Ed274ListWindows : public BoundWindows<Ed274ListWindows> {
public:
    virtual ~Ed274ListWindows() = default;
    // The list window: 0 left without creating, 1 single notices, 2 a packet.
    virtual int listWindow(Ed274List& l) = 0;
    // "ED274 найден" for a document an ED274 of the day answers already: 1 "Новый" (mark it),
    // 0 leave it as it was.
    virtual int foundWindow(Ed274List& l, const tqED274Mark& doc, const EdAny& found) = 0;
    // "Изменение" of a row: 1 accepted with `code` and `annotation`, 0 left.
    virtual int editWindow(Ed274List& l, const tqED274Mark& row, std::string& code,
                           std::string& annotation) = 0;
};

class Ed274List {
public:
    explicit Ed274List(cUFEBC& master);

    // The window's filter: a switch that is on lets through only equal values.
    struct Filter {
        bool byNo = false, byDate = true, byDocNo = false, bySum = false;
        int32_t EDNO = 0;
        int32_t EDDATE = 0;
        std::string DOCNO;
        edsum DOCSUM;
    } filter;

    Queue<tqED274Mark> LQED11;
    int32_t LCOUNT = 0; // rows with a mark

    // The whole road of "Ответ на ED273 списком": 1 with no day loaded or after single notices,
    // 2 after a packet, 0 left without creating.
    static int mED274List(cUFEBC& master);

    // The date the window lists, shared by every opening for the run (0 until the first).
    static int32_t& rememberedDate();
    // The short name of a client: the quoted part, trimmed, without a legal-form prefix.
    static std::string mClientShortName(std::string_view text, std::size_t width = 254);
    // The explanation a code gets when it is set from the keys or the popup.
    std::string defaultAnnotation(int code);
    // The text of a code in the code list "InfoCode" ("" when the list has no such code).
    std::string codeText(std::string_view code);
    // The codes of "InfoCode" with their texts, for the edit window's pick list.
    std::vector<std::pair<std::string, std::string>> codes();

    // "Загрузить день" state of the filter's date: "день текущий", "НЕ загружен" or "загружен".
    std::string dayState();
    // Loads the filter's date as a day instance (asks first). 0 loaded.
    int loadDay();
    // The query: the listed day's ED113/ED114 through the filter, grouped by payer INN.
    int mQuery();
    // Counts and totals of the payer rows, LCOUNT.
    void recount();
    // Marks the row at `pos` (a payer row: each of its documents) with `code` (0 clears); an
    // explanation given replaces the default one; `ask`: a document an ED274 of the loaded day
    // answers already is marked only after "ED274 найден".
    void mark(std::size_t pos, int code, const std::string* annotation = nullptr, bool ask = true);
    // The edit window on the row at `pos`; 1 accepted.
    int edit(std::size_t pos);
    // The listed document's views (payer rows: nothing).
    int viewOrder(std::size_t pos);
    int viewPackage(std::size_t pos);

    // "Создать" and "PackecEID": false after "Нет отмеченных записей" or a No to the question.
    bool mAskCreate(bool packet);
    // One ED274 per marked document: the number of notices handed over.
    int mCreateSingles();
    // One PacketEID with an ED274 item per marked document: the packet sending's result.
    int mCreatePacket();

    cUFEBC& master() { return u_; }
    // The day object listed by the last query (the master's own day or an instance; null when
    // the chosen day is not loaded).
    cUFEBC* listed() { return day_; }

private:
    void markOne(tqED274Mark& r, int code, const std::string* annotation, bool ask);
    // The ED274 record of a marked row numbered `no`; an empty handle without the type.
    EdAny notice(const tqED274Mark& r, int32_t no, bool withCodeText);

    cUFEBC& u_;
    cUFEBC* day_ = nullptr;
    std::shared_ptr<cUFEBC> instance_;
};

} // namespace tq
