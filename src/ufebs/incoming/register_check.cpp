#include "ufebs/incoming/register_check.h"

#include "platform/in_place_order.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/prefetch.h"
#include "platform/proc.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/packet_zk.h"
#include "ufebs/incoming/payment_checks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tq {

namespace {

// The name a register written anew takes: PEPD_<yyyymmdd>_<number of nine digits>.xml.
std::string pepdFileName(int32_t date, int32_t no) {
    char tail[24];
    std::snprintf(tail, sizeof tail, "_%09d.xml", no);
    return "PEPD_" + dateText(date, "@d12", true) + tail;
}

bool keeps(int type) {
    return type == 101 || type == 103 || type == 104 || type == 105 || type == 107 || type == 108;
}

// A text member of a message by its path, for reading and writing in place.
char* textAt(const EdAny& a, std::string_view path, std::size_t& cap) {
    const void* base = nullptr;
    const EdField* f = edFieldAt(*a.type->table, a.rec.get(), path, &base);
    if (!f || (f->kind != EdKind::Text && f->kind != EdKind::TextNum))
        return nullptr;
    cap = f->cap;
    // The path walked the message's own (mutable) record.
    return const_cast<char*>(static_cast<const char*>(base)) + f->offset;
}

std::string getText(const EdAny& a, std::string_view path) {
    std::size_t cap = 0;
    const char* p = textAt(a, path, cap);
    return p ? std::string(p, strnlen(p, cap)) : std::string();
}
void setText(const EdAny& a, std::string_view path, std::string_view v) {
    std::size_t cap = 0;
    if (char* p = textAt(a, path, cap))
        copyCut(p, cap, v);
}
edsum* sumOf(const EdAny& a) {
    for (const EdField& f : a.type->table->fields)
        if (std::string_view(f.label) == "SUM" && f.kind == EdKind::Amount)
            return reinterpret_cast<edsum*>(static_cast<char*>(a.rec.get()) + f.offset);
    return nullptr;
}

// The bytes of the next message its code's text reads are asked for while this one is checked.
void prefetchCodeText(const EdAny& next) {
    if (next && next.type->zkPrefetch)
        next.type->zkPrefetch(next.rec.get());
}

std::string sumText(int64_t kop) {
    char b[40];
    std::snprintf(b, sizeof b, "%lld.%02lld", static_cast<long long>(kop / 100),
                  static_cast<long long>(std::llabs(kop % 100)));
    return b;
}

PacketEpdWriter& writer() {
    static PacketEpdWriter w;
    return w;
}

} // namespace

void registerPacketEpdWriter(PacketEpdWriter w) {
    writer() = std::move(w);
}

int writePacketFile(cUFEBC& u, std::string_view path, gPacket& head,
                    const std::vector<EdAny>& items) {
    return writer() ? writer()(u, path, head, items) : 0;
}

RegisterCheck::RegisterCheck(cUFEBC& owner, gPacket& head, std::vector<tqED1__>& payments, int mode,
                             int lvz)
    : u(owner), HEAD(head), PAYMENTS(payments), MODE(mode), LVZ(lvz) {
    SAVESUM = head.SUM;
    SAVESYSTEMCODE = head.SYSTEMCODE.str();
}

void RegisterCheck::answerStatus(tqPaymentRow& row) {
    std::vector<tqHistoryRow> h;
    gEDRef ref;
    ref.EDNO = row.ED.EDNO;
    ref.EDDATE = row.ED.EDDATE;
    ref.EDAUTHOR = row.ED.EDAUTHOR.view();
    // A write-off settles the payment whatever else came; a control pass may still be
    // followed by a refusal.
    DayServices::mHistoryAdd_ED206(u, ref, h);
    DayServices::mHistoryAdd_ED205(u, ref, h);
    DayServices::mHistoryAdd_ED201(u, ref, h);
    for (const tqHistoryRow& r : h) {
        row.ED.GED_STATUS = r.GREF;
        if (r.ED_TYPE == 201) {
            row.ED.MCI_SZSTATUS = "Отбракован";
            row.ED.MCI_SZSTATUS_STYLE = 3;
            row.ED.MCI_STATUS = 3;
            row.ED.MCI_ERROR_STR = r.SZTEXT.view();
            ++REJECTED;
            REJECTEDSUM.v += row.ED.SUM.v;
            return;
        }
        if (r.ED_TYPE == 205) {
            row.ED.MCI_SZSTATUS = "Прошел контроль";
            row.ED.MCI_SZSTATUS_STYLE = 2;
            row.ED.MCI_STATUS = 2;
            row.ED.MCI_ERROR_STR.clear();
            continue;
        }
        row.ED.MCI_SZSTATUS = "Списан";
        row.ED.MCI_SZSTATUS_STYLE = 1;
        row.ED.MCI_STATUS = 1;
        row.ED.MCI_ERROR_STR.clear();
        return;
    }
}

void RegisterCheck::fill() {
    REJECTED = 0;
    REJECTEDSUM = edsum{};
    QED1.clear();
    // The sending view marks each payment's code as its row is made, while its message is at
    // hand: the same step, payment by payment in the same order, as a pass over the list.
    const bool marks = V2 && MODE == 2 && LVZ == 3;
    if (marks)
        ZKBAD = 0;
    for (std::size_t i = 0; i < PAYMENTS.size(); ++i) {
        const tqED1__& p = PAYMENTS[i];
        if (HEAD.GFILEPOS.ID && p.GFILEPOS.ID != HEAD.GFILEPOS.ID)
            continue;
        // The bytes that the code's text of the message after next reads are asked for, and
        // the handle of the one after that: a row's own work between is too short for them.
        // So is the payment's own row, which its row of the view copies whole: between two
        // codes' texts the rows are not read ahead as a plain pass over the list has them.
        if (marks && i + 3 < PAYMENTS.size())
            PAYMENTS[i + 3].SZBUFFER.rec.prefetch();
        if (marks && i + 2 < PAYMENTS.size()) {
            prefetchCodeText(PAYMENTS[i + 2].SZBUFFER);
            prefetchBytes(&PAYMENTS[i + 2], sizeof(tqED1__));
        }
        tqPaymentRow row;
        row.ED = p;
        row.RSAVESUM = p.SUM;
        if (keeps(p.ED_TYPE) && p.SZBUFFER) {
            row.SZSAVESYSTEMCODE = getText(p.SZBUFFER, "SYSTEMCODE");
            row.SZSAVEPAYMENTPRECEDENCE = getText(p.SZBUFFER, "PAYMENTPRECEDENCE");
            row.SZSAVEPAYTKIND = getText(p.SZBUFFER, "PAYTKIND");
            if (const gSigValue* s = edSigValue(p.SZBUFFER))
                row.GSAVESIGVALUE = *s;
        }
        if (MODE == 0)
            answerStatus(row);
        if (marks)
            zkMark(row);
        QED1.push_back(row);
    }
    sort();
    changeIndicator();
    if (REJECTED > 0)
        SZCHECKING +=
            " Отбраковано: " + std::to_string(REJECTED) + " на сумму " + sumText(REJECTEDSUM.v);
}

bool RegisterCheck::changeIndicator() {
    bool changed = false;
    for (const tqPaymentRow& r : QED1) {
        if (r.ED.SUM.v != r.RSAVESUM.v) {
            changed = true;
            break;
        }
        if (keeps(r.ED.ED_TYPE) && r.ED.SZBUFFER) {
            const gSigValue* s = edSigValue(r.ED.SZBUFFER);
            if (getText(r.ED.SZBUFFER, "SYSTEMCODE") != r.SZSAVESYSTEMCODE.view() ||
                getText(r.ED.SZBUFFER, "PAYMENTPRECEDENCE") != r.SZSAVEPAYMENTPRECEDENCE.view() ||
                (s && s->SZDATA.view() != r.GSAVESIGVALUE.SZDATA.view())) {
                changed = true;
                break;
            }
        }
    }
    SZCHANGED = changed ? "Изменен" : "";
    return changed;
}

int RegisterCheck::checkIT() {
    SZCHECKING = "Проверка платежей";
    ERRORS = 0;
    QED1_CHECK.clear();
    PaymentChecks checks(u);
    checks.mCheckIT_Begin();
    for (const tqPaymentRow& r : QED1) {
        std::string text;
        bool checked = false;
        // The register checks ED101 to ED105, ED110 and ED111; an ED108 has its check in its
        // own window only.
        const int ret = r.ED.SZBUFFER && r.ED.ED_TYPE != 108
                            ? checks.check(r.ED.SZBUFFER, HEAD.SYSTEMCODE.view(), text, checked)
                            : 0;
        if (!checked) {
            message("Проверка реестра",
                    "Тип " + std::to_string(r.ED.ED_TYPE) + " не проверяется||Подробности: CheckIT",
                    Icon::Information);
            continue;
        }
        if (ret == 0)
            continue;
        tqCheckRow c;
        c.RET = ret;
        c.SZNOTE = text;
        c.STYLE01 = c.STYLE02 = 1;
        c.GED1 = r.ED;
        QED1_CHECK.push_back(c);
        ++ERRORS;
    }
    SZCHECKING.clear();
    return ERRORS;
}

int RegisterCheck::reconcile() {
    std::vector<tqReestrDoc> docs;
    // A failing query has said why itself.
    if (!u.mABS_GetReestrDocs(HEAD.EDDATE, std::to_string(HEAD.EDNO), &docs))
        return 0;
    if (docs.size() != QED1.size()) {
        message("Ошибка!",
                "Кол-во не совпадает!|в АБС - " + std::to_string(docs.size()) + "|в пакете - " +
                    std::to_string(QED1.size()),
                Icon::Error);
        return 0;
    }
    const std::string stop = "|-|Проверка прекращается.";
    for (const tqPaymentRow& r : QED1) {
        const tqED1__& p = r.ED;
        auto d = std::find_if(docs.begin(), docs.end(),
                              [&](const tqReestrDoc& x) { return x.NUM_DOC_RC == p.EDNO; });
        if (d == docs.end()) {
            message("Ошибка!",
                    "Документ с EDNo " + std::to_string(p.EDNO) + " не найден в РНП в АБС" + stop,
                    Icon::Error);
            return 0;
        }
        const std::string caption = std::to_string(p.EDNO);
        auto mismatch = [&](const char* head, std::string_view abs, const char* tail,
                            std::string_view xml) {
            message(caption,
                    std::string(head) + "\"" + std::string(abs) + "\"|" + tail + "\"" +
                        std::string(xml) + "\"" + stop,
                    Icon::Error);
            return 0;
        };
        if (trim(d->STRACCOUNT_PAYER.view()) != trim(p.PAYERPERSONALACC.view()))
            return mismatch("Счет плательщика в РНП АБС ", d->STRACCOUNT_PAYER.view(),
                            "не равен счету плательщика в файле РНП XML ",
                            p.PAYERPERSONALACC.view());
        if (trim(d->BIC_BANK_BEN.view()) != trim(p.PAYEEBANKBIC.view()))
            return mismatch("БИК банка получателя в РНП АБС ", d->BIC_BANK_BEN.view(),
                            "не равен БИКу банка получателя в файле РНП XML ",
                            p.PAYEEBANKBIC.view());
        if (trim(d->ACC_BEN.view()) != trim(p.PAYEEPERSONALACC.view()))
            return mismatch("Счет получателя в РНП АБС ", d->ACC_BEN.view(),
                            "не равен счету получателя в файле РНП XML ",
                            p.PAYEEPERSONALACC.view());
        // Kopecks against kopecks: the core system's roubles rounded once.
        const int64_t abs = std::llround(d->SUMMA_PAYMENT * 100.0);
        if (abs != p.SUM.v)
            return mismatch("Сумма платежа в РНП АБС ", sumText(abs),
                            "не равена сумме платежа в файле РНП XML ", sumText(p.SUM.v));
    }
    message("Проверено", "Все верно!", Icon::Information);
    return 1;
}

void RegisterCheck::sort() {
    // The rows are large: ordered by position, each moved once.
    if (FSORTBYSUM)
        stableSortRows(QED1, [](const tqPaymentRow& a, const tqPaymentRow& b) {
            return a.ED.SUM.v > b.ED.SUM.v;
        });
    else
        stableSortRows(QED1, [](const tqPaymentRow& a, const tqPaymentRow& b) {
            return std::tie(a.ED.EDAUTHOR, a.ED.EDDATE, a.ED.EDNO) <
                   std::tie(b.ED.EDAUTHOR, b.ED.EDDATE, b.ED.EDNO);
        });
}

void RegisterCheck::testOneRouble(bool on) {
    if (!u.FSVK_TEST)
        return;
    FTEST_MODIFYSUM = on;
    HEAD.SUM.v = on ? static_cast<int64_t>(HEAD.EDQUANTITY) * 100 : SAVESUM.v;
    for (tqPaymentRow& r : QED1) {
        r.ED.SUM.v = on ? 100 : r.RSAVESUM.v;
        if (keeps(r.ED.ED_TYPE) && r.ED.SZBUFFER) {
            if (edsum* s = sumOf(r.ED.SZBUFFER))
                *s = r.ED.SUM;
            if (gSigValue* g = edSigValue(r.ED.SZBUFFER))
                g->SZDATA.clear();
        }
    }
    if (V2 && MODE == 2 && LVZ == 3)
        zkStep();
    changeIndicator();
}

void RegisterCheck::testUrgent(bool on) {
    if (!u.FSVK_TEST)
        return;
    FTEST_NEWSYSTEMCODE = on;
    HEAD.SYSTEMCODE = on ? std::string("05") : SAVESYSTEMCODE;
    std::string text;
    u.mGetSystemCodeText(HEAD.SYSTEMCODE.view(), text);
    HEAD.SZSYSTEMCODE = text;
    for (tqPaymentRow& r : QED1) {
        if (!keeps(r.ED.ED_TYPE) || !r.ED.SZBUFFER)
            continue;
        const EdAny& a = r.ED.SZBUFFER;
        setText(a, "SYSTEMCODE", HEAD.SYSTEMCODE.view());
        if (gSigValue* g = edSigValue(a))
            g->SZDATA.clear();
        // Unticked, each payment gets back the kind it was read with.
        const std::string kind = on ? std::string("4") : r.SZSAVEPAYTKIND.str();
        setText(a, "PAYTKIND", kind);
        std::string kindText;
        u.mGetCodeText("PaytKind", kind, kindText);
        setText(a, "SZPAYTKIND", kindText);
        setText(a, "PAYMENTPRECEDENCE",
                on ? std::string_view("63") : r.SZSAVEPAYMENTPRECEDENCE.view());
    }
    if (V2 && MODE == 2 && LVZ == 3)
        zkStep();
    changeIndicator();
}

void RegisterCheck::clearCodes() {
    // Every mark goes with the codes it stood for.
    for (tqPaymentRow& r : QED1) {
        r.SZZK.clear();
        r.ZKSTYLE = 0;
        if (keeps(r.ED.ED_TYPE) && r.ED.SZBUFFER)
            if (gSigValue* g = edSigValue(r.ED.SZBUFFER))
                g->SZDATA.clear();
    }
    changeIndicator();
}

void RegisterCheck::zkStep() {
    ZKBAD = 0;
    for (std::size_t i = 0; i < QED1.size(); ++i) {
        if (i + 1 < QED1.size())
            prefetchCodeText(QED1[i + 1].ED.SZBUFFER);
        zkMark(QED1[i]);
    }
}

void RegisterCheck::zkMark(tqPaymentRow& r) {
    const PacketZkMark m = PacketZk::step(u, "PacketEPD", r.ED.ED_TYPE, r.ED.SZBUFFER);
    r.SZZK = m.text;
    r.ZKSTYLE = m.style;
    if (m.failed)
        ++ZKBAD;
}

int RegisterCheck::writeAnew() {
    if (MODE != 2 || LVZ != 3 || HEAD.FKA != 0 || !changeIndicator())
        return 1;
    if (!writer()) {
        message("", "Запись пакета недоступна", Icon::Warning);
        return 0;
    }
    const std::string name = pepdFileName(HEAD.EDDATE, HEAD.EDNO);
    // Beside the register it replaces, so it moves into the day with the rest of the run.
    std::string folder = fs::folderOf(HEAD.GFILEPOS.SZFN.view());
    if (folder.empty())
        folder = u.SZCURRPATH.str();
    const std::string path = folder.empty() ? name : fs::withBackslash(folder) + name;
    std::vector<EdAny> items;
    for (const tqPaymentRow& r : QED1)
        if (r.ED.SZBUFFER)
            items.push_back(r.ED.SZBUFFER);
    if (writer()(u, path, HEAD, items) != 1) {
        message("Реестр не сохранен", "Файл не сохранен " + path, Icon::Error);
        return 0;
    }
    HEAD.SZFN_NEW = path;
    HEAD.FCHANGED = 1;
    SAVEDFILE = path;
    return 1;
}

int RegisterCheck::runAstraKBR() {
    u.mSelectAstraSVK();
    HEAD.FASTRAKBR = 1;
    const std::string program(u.SZASTRAKBR_CMD_R.view());
    if (program.empty()) {
        message("AstraKBR",
                "Не задана команда шифрования AstraKBR (ключ \"AstraKBR_CMD_R\"): реестр не "
                "зашифрован.||Подробности: CMD не задан",
                Icon::Warning);
        return -1;
    }
    // The file names go as arguments of their own: a blank or a quote in them stays theirs.
    const std::vector<std::string> argv{
        fs::toPosix(program), fs::toPosix(HEAD.GFILEPOS.SZFN.view()),
        fs::toPosix(fs::withBackslash(u.SZASTRASVKPATH.view()) + "mailbox\\SVK\\s\\"),
        dateText(HEAD.EDDATE, "@d06.", true)};
    proc::Options o;
    o.workDir = fs::folderOf(program);
    const proc::Result r = proc::run(argv, o);
    return r.started ? r.exitCode : -4;
}

} // namespace tq
