// InfoWindows: the creation dialogs of the information messages. The UI library binds them
// once at start-up (tests bind their own); unbound, a creation that needs its dialog does
// nothing and answers UFEBS_NOT_AVAILABLE.
#pragma once

#include "platform/bound_windows.h"
#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;
struct gED408;
struct gED431;

// "Создание ED240": what the operator chose.
struct Ed240Form {
    int32_t LDATE = 0;                 // the loaded day (shown)
    cstring<2> EXCHANGETYPECODE = "2"; // one digit
    std::string SZEXCHANGETYPECODE;    // the default code's text (not refreshed)
    int32_t INQUIRYDATE = 0;
    bool PACKET[4] = {};   // PacketEPD, PacketESID, PacketEID, PacketCash
    bool PREVIEW = false;  // "Предпросмотр"
    bool ASPACKET = false; // "Передача пакетом"
    // The packet check boxes as a bit set (1, 2, 4, 8).
    int bits() const {
        return (PACKET[0] ? 1 : 0) | (PACKET[1] ? 2 : 0) | (PACKET[2] ? 4 : 0) |
               (PACKET[3] ? 8 : 0);
    }
};

// A row of the ED242 reconciliation list.
struct tqEd242Row {
    cstring<2> M;     // "*" selected
    cstring<2> SZXML; // "+" the message's .xml file was found
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<101> EDTYPENO;
    int32_t EDPROCESSINGTIME = 0;
    cstring<255> TRANSPORTFILENAME;
    cstring<255> SZFN; // the transport file name without its extension
};

// The reconciliation list of "Создание ED242 по списку" over the day's ED241 list.
class Ed242List {
public:
    Ed242List(cUFEBC& u, const std::vector<tqEDRequisiteList>& source);
    // The distinct non-zero EDDates of the ED241 list, in order of appearance.
    const std::vector<int32_t>& dates() const { return dates_; }
    // Fills the list for a date ("loc:InquiryDate = 0" for 0: the list stays empty).
    void fill(int32_t date);
    // "Выверка": marks what the reconciliation folder lacks.
    void reconcile();
    // Enter or a double click: the row's mark toggles.
    void toggle(std::size_t i);
    // "Выделить все" / "Снять выделение у всех".
    void markAll(bool on);
    std::vector<tqEd242Row> rows;
    int32_t date = 0;
    std::string path; // "Путь выверки:"
    int marked = 0;
    bool preview = false;

private:
    cUFEBC& u_;
    const std::vector<tqEDRequisiteList>& source_;
    std::vector<int32_t> dates_;
};

// "Создание ED431": the application and the dialog's own state.
struct Ed431Form {
    bool FREEINPUT = false; // "Свободный ввод"
};

class InfoWindows : public BoundWindows<InfoWindows> {
public:
    virtual ~InfoWindows() = default;
    // 1 when the operator confirmed "Создать ED240?", else 0.
    virtual int createED240(cUFEBC& u, Ed240Form& f) = 0;
    // 1 when the operator confirmed "Создать ED242?", else 0.
    virtual int createED242(cUFEBC& u, Ed242List& l) = 0;
    // "Создание ED408": 1 "Сохранить", 0 "Выход".
    virtual int editED408(cUFEBC& u, gED408& r) = 0;
    // "Создание ED431": 1 "Сохранить", 0 "Выход".
    virtual int editED431(cUFEBC& u, gED431& r, Ed431Form& f) = 0;
};

// The day's ED241 list (PQEDREQUISITELIST), filled by the ED241 handling of the service
// messages, which registers where it stands; without one the ED242 creation says "База не
// поднята".
using Ed241ListSource = const std::vector<tqEDRequisiteList>* (*)(cUFEBC& u);
Ed241ListSource setEd241ListSource(Ed241ListSource s);
Ed241ListSource ed241ListSource();

} // namespace tq
