// cExdTbsvkSync: the comparison of the bank's customs-declaration archives recorded in the
// journal with the currency-control database (the window "Синхронизация с ТБСВК "Контракты""),
// without its window: the lists built from the journal, the comparison, the add and the update.
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "regulators/customs/declarations/tq_ext.h"
#include "regulators/customs/gtd_group_dummy.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq {

class cEXD;

// One archive (group file) of the lists "Архивы исходящие" and "Архивы входящие".
struct tqTbsvkArchive {
    int32_t ID_GF = 0;
    int32_t LYEAR = 0;
    cstring<31> SZSTATUS;
    int32_t LSTYLE_SZSTATUS = 0;
    cstring<64> SZARJ;
    int32_t LSTYLE_SZARJ = 0;
    int32_t LDATEREPORT = 0;
    int32_t LDATEARJ = 0;
    int32_t LSTYLE_LDATEARJ = 0;
    int32_t LTIMEARJ = 0;
    int32_t LSTYLE_LTIMEARJ = 0;
    int32_t LSIZEARJ = 0;
    int32_t LSTYLE_LSIZEARJ = 0;
    int32_t LCOUNT = 0;
    int32_t LSTYLE_LCOUNT = 0;
    int32_t LDATEIN = 0;
    int32_t LSTYLE_LDATEIN = 0;
    int32_t LTIMEIN = 0;
    int32_t LSTYLE_LTIMEIN = 0;
    int32_t LDATE3 = 0;
    int32_t LSTYLE_LDATE3 = 0;
    int32_t LTIME3 = 0;
    int32_t LSTYLE_LTIME3 = 0;
    cstring<31> SZRESULT;
    cstring<31> LSTYLE_SZRESULT;
    int32_t PRIZ_ARXIB = 0;
    int32_t DATA_NAPR = 0;
    int32_t LRESULT = 0;
    int32_t LSTATUS = 0; // the action: 0 none, 1 add, 2 update, 3 to 5 only shown
    cstring<64> SZFIO;
    GGTD_DUMMY dummy;
    // The database's answer.
    cstring<26> SURROGAT;
    cstring<51> FILE_ARXIB;
    int32_t DATA_ARXIB = 0, TIME_ARXIB = 0, SIZE_ARXIB = 0, KOL_ARXIB = 0;
    cstring<4> NOM_ARXIB;
    int32_t FCHECKDT = 0;
    // The archive's documents (outgoing archives only).
    std::shared_ptr<std::vector<tq_ext_doc>> PQDT;
};
TQ_RECORD(tqTbsvkArchive, TQ_FIELD(ID_GF).name("ID"), TQ_FIELD(LYEAR).name("Год"),
          TQ_FIELD(SZSTATUS).name("Статус"), TQ_FIELD(LSTYLE_SZSTATUS), TQ_FIELD(SZARJ).name("Имя"),
          TQ_FIELD(LSTYLE_SZARJ), TQ_FIELD(LDATEREPORT).asKind(Kind::Date).name("от"),
          TQ_FIELD(LDATEARJ).asKind(Kind::Date).name("Дата"), TQ_FIELD(LSTYLE_LDATEARJ),
          TQ_FIELD(LTIMEARJ).asKind(Kind::Time).name("Время"), TQ_FIELD(LSTYLE_LTIMEARJ),
          TQ_FIELD(LSIZEARJ).name("Размер"), TQ_FIELD(LSTYLE_LSIZEARJ),
          TQ_FIELD(LCOUNT).name("Записей"), TQ_FIELD(LSTYLE_LCOUNT),
          TQ_FIELD(LDATEIN).asKind(Kind::Date), TQ_FIELD(LSTYLE_LDATEIN),
          TQ_FIELD(LTIMEIN).asKind(Kind::Time), TQ_FIELD(LSTYLE_LTIMEIN),
          TQ_FIELD(LDATE3).asKind(Kind::Date), TQ_FIELD(LSTYLE_LDATE3),
          TQ_FIELD(LTIME3).asKind(Kind::Time), TQ_FIELD(LSTYLE_LTIME3),
          TQ_FIELD(SZRESULT).name("Результат"), TQ_FIELD(LSTYLE_SZRESULT), TQ_FIELD(PRIZ_ARXIB),
          TQ_FIELD(DATA_NAPR).asKind(Kind::Date), TQ_FIELD(LRESULT), TQ_FIELD(LSTATUS),
          TQ_FIELD(SZFIO), TQ_FIELD(SURROGAT), TQ_FIELD(FILE_ARXIB),
          TQ_FIELD(DATA_ARXIB).asKind(Kind::Date), TQ_FIELD(TIME_ARXIB).asKind(Kind::Time),
          TQ_FIELD(SIZE_ARXIB), TQ_FIELD(KOL_ARXIB), TQ_FIELD(NOM_ARXIB), TQ_FIELD(FCHECKDT))

class cExdTbsvkSync {
public:
    explicit cExdTbsvkSync(cEXD& exd);
    // Closes the link when this comparison opened it.
    ~cExdTbsvkSync();
    cExdTbsvkSync(const cExdTbsvkSync&) = delete;
    cExdTbsvkSync& operator=(const cExdTbsvkSync&) = delete;

    // Fills the lists from the journal; false when no form of type 17 is there.
    bool load();
    // "ТБСВК": opens the link, connects once, and checks every outgoing archive. 0, or the
    // negative answer of the connect (told to the operator as "Ошибка N").
    int compare();
    // The action of the outgoing archive (1-based): add (1) or update (2); the answer of the
    // request, 0 when the line has no such action.
    int act(std::size_t row);
    // The popup of an outgoing archive: its action ("Добавить", "Изменить" or the disabled
    // "Пропуск") and "Печать".
    std::string popupMenu(std::size_t row) const;
    // The values of the update of the line (what "Изменить" sends).
    static tq_ext_update updateOf(const tqTbsvkArchive& line);

    cEXD& exd() const { return exd_; }

    int32_t formId = 0;
    std::string bank; // "RRRR/FFFF"
    Queue<tqTbsvkArchive> QGF, QGF_IN;
    Queue<ZN_EXDSent> outgoing, incoming;

private:
    void check(tqTbsvkArchive& line);
    tqTbsvkArchive lineOf(int32_t idGF);
    cEXD& exd_;
    bool opened_ = false, connected_ = false;
};

// Every status text of an action.
const char* tbsvkStatusText(int32_t action);

} // namespace tq
