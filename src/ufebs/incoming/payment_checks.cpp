/*
 * Checks a payment's fields before sending and collects the findings as lines of one text. The
 * main check reads members by path, picks the rules by the payment's type number and adds up steps
 * worth 0 or -1, so -3 means that three of them found something. A finding does not end the run,
 * so one pass reports them together. The party check and the start of a run are function pointers
 * held once for the process; while unset, they give 0.
 */
#include "ufebs/incoming/payment_checks.h"

#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"

#include <cstdio>

namespace tq {

namespace {

const char* kEol = "\r\n";

// The message must have a type, and the type a table: both are followed without a test.
std::string val(const EdAny& a, std::string_view path) {
    return edValueText(*a.type->table, a.rec.get(), path);
}

PaymentChecks::PartyCheck& partyCheck() {
    static PaymentChecks::PartyCheck c = nullptr;
    return c;
}

PaymentChecks::RunBegin& runBegin() {
    static PaymentChecks::RunBegin b = nullptr;
    return b;
}

gParty partyOf(const EdAny& a, std::string_view side) {
    const std::string p(side);
    gParty g;
    g.PERSONALACC = val(a, p + "/PERSONALACC");
    g.INN = val(a, p + "/INN");
    g.KPP = val(a, p + "/KPP");
    g.NAME = val(a, p + "/NAME");
    g.GBANK.BIC = val(a, p + "/GBANK/BIC");
    g.GBANK.CORRESPACC = val(a, p + "/GBANK/CORRESPACC");
    return g;
}

} // namespace

// Both pointers are replaced together, so a call that leaves out the second argument also clears a
// run start set earlier.
void PaymentChecks::setPartyCheck(PartyCheck check, RunBegin begin) {
    partyCheck() = check;
    runBegin() = begin;
}

int PaymentChecks::mCheckIT_Party(const gParty& party, int role, std::string& text) {
    return partyCheck() ? partyCheck()(u_, party, role, text) : 0;
}

PaymentChecks::PaymentChecks(cUFEBC& u) : u_(u) {}

int PaymentChecks::mCheckIT_Begin() {
    return runBegin() ? runBegin()(u_) : 0;
}

int PaymentChecks::mCheckIT_Priority(int32_t priority, std::string& text) {
    if (priority >= 0 && priority <= 5)
        return 0;
    text += " Поле Priority: значение \"" + std::to_string(priority) +
            "\" не входит в допустимые [0,1,2,3,4,5]" + kEol;
    return -1;
}

// A late date and a bad number each add a line, but together they still return a single -1.
int PaymentChecks::mCheckIT_AccDoc(const gAccDoc& doc, std::string& text) {
    int r = 0;
    // The dates are day numbers and are subtracted directly: a document 10 days old passes, one 11
    // days old is overdue. A current date of 0 skips the test, and a document dated ahead gives a
    // negative difference and passes.
    if (u_.LDATE && u_.LDATE - doc.ACCDOCDATE > 10) {
        text += "Документ просрочен: Поле Дата Документа . Дата док: " +
                dateText(doc.ACCDOCDATE, "@d06.", true) +
                " Тек.Дата: " + dateText(u_.LDATE, "@d06.", true) + kEol;
        r = -1;
    }
    const std::string no(trim(doc.ACCDOCNO.view()));
    const int32_t n = edParseWhole(no);
    if (n < 1 || n > 999999) {
        text += "Номер документа неверный .  " + no + kEol;
        r = -1;
    }
    return r;
}

int PaymentChecks::mCheckIT_30301(const gParty& payee, std::string_view purpose,
                                  std::string& text) {
    // An account shorter than five characters just fails to match, as substr from 0 does not
    // throw. The second number may stand anywhere in the purpose.
    if (payee.PERSONALACC.view().substr(0, 5) == "30301" &&
        purpose.find("40820") != std::string_view::npos) {
        // Appended: the hits of the earlier checks (fraud base, PNU) must stay in the text.
        text += std::string("30301-40820 Проверьте наличие КВВО в назначении платежа (если оно "
                            "там нужно)") +
                kEol;
        return -1;
    }
    return 0;
}

int PaymentChecks::check(const EdAny& a, std::string_view systemCode, std::string& text,
                         bool& checked) {
    checked = true;
    const int n = a.type->number;
    const std::string sc(trim(systemCode));
    const std::string kind(trim(val(a, "PAYTKIND")));
    int found = 0;
    // The processing-system code against the payment kind.
    if (n == 101 || n == 108) {
        // System code 05 goes with kinds 4 and 5 alone: 05 with kind 0 is a finding, while 01, 02
        // or an empty code passes with any kind.
        if (sc == "05" && kind != "4" && kind != "5") {
            text += std::string("Поле Вид Платежа для БЭСПа недопустимо") + kEol;
            --found;
        } else if (!sc.empty() && sc != "01" && sc != "02" && sc != "05") {
            text += std::string("Поле Признак системы обработки недопустимо") + kEol;
            --found;
        }
    } else if (n == 110) {
        // The rule is turned round for ED110: here 01 and 02 limit the kind to 0, 2 or 3, and 05
        // is refused.
        if ((sc == "01" || sc == "02") && kind != "0" && kind != "2" && kind != "3") {
            text += std::string("Поле Вид Платежа для массовых платежей недопустимо") + kEol;
            --found;
        } else if (!sc.empty() && sc != "01" && sc != "02") {
            text += std::string("Поле Признак системы обработки недопустимо") + kEol;
            --found;
        }
    } else if (n >= 102 && n <= 105) {
        if (!sc.empty() && sc != "01" && sc != "02") {
            text += std::string("Поле Признак системы обработки недопустимо") + kEol;
            --found;
        }
    } else if (n != 111) {
        // Tells a type without rules from a payment without findings, as both return 0. ED111 gets
        // past this point, but none of the later tests applies to it, so it returns 0 with checked
        // left true.
        checked = false;
        return 0;
    }
    if (n == 101 || (n >= 103 && n <= 105))
        found += mCheckIT_Priority(edParseWhole(val(a, "PRIORITY")), text);
    // The parties: ED101 and ED108 both, the others the payee only (ED111 none).
    if (n == 101 || n == 108)
        found += mCheckIT_Party(partyOf(a, "GPAYER"), 1, text) ? -1 : 0;
    // Any nonzero answer is turned into -1, so the workplace's function cannot upset the count by
    // its choice of value.
    if (n != 111)
        found += mCheckIT_Party(partyOf(a, "GPAYEE"), 2, text) ? -1 : 0;
    if (n == 101 || n == 108) {
        gAccDoc doc;
        doc.ACCDOCNO = val(a, "GACCDOC/ACCDOCNO");
        doc.ACCDOCDATE = edParseWhole(val(a, "GACCDOC/ACCDOCDATE"));
        found += mCheckIT_AccDoc(doc, text);
    }
    if (n == 101) {
        // The account is enough here, since the reminder reads nothing else of the party.
        gParty payee;
        payee.PERSONALACC = val(a, "GPAYEE/PERSONALACC");
        found += mCheckIT_30301(payee, val(a, "PURPOSE"), text);
    }
    return found;
}

} // namespace tq
