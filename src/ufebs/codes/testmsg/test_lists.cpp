// RequestForm: the test participant lists of the tabs "Тест" and "Тест БЭСП".
#include "ufebs/codes/testmsg/request_form.h"

#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/workplace/ed_tree.h"

#include <cstdlib>

namespace tq {

namespace {

// A list file is a short text; a larger one is not a list.
constexpr uint64_t kMaxListFile = 4u << 20;

// The lines of a list file as (BIC, account): blank lines skipped; the account is what follows
// the first blank, trailing blanks removed. A missing or unreadable file gives no lines.
std::vector<std::pair<std::string, std::string>> readList(std::string_view path) {
    std::vector<std::pair<std::string, std::string>> out;
    fs::Info info;
    std::string text;
    if (!fs::stat(path, info).ok() || info.size > kMaxListFile || !fs::readAll(path, text).ok())
        return out;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + from, end - from);
        from = end + 1;
        line = trimRight(line, " \r\t");
        if (trim(line).empty())
            continue;
        const std::size_t blank = line.find(' ');
        const std::string_view bic = line.substr(0, blank);
        const std::string_view acc = blank == std::string_view::npos
                                         ? std::string_view()
                                         : trimRight(line.substr(blank + 1));
        if (bic.empty())
            continue;
        out.emplace_back(std::string(bic), std::string(acc));
    }
    return out;
}

std::string listPath(std::string_view file, const char* name) {
    if (!file.empty())
        return std::string(file);
    return fs::withSeparator(fs::startFolder()) + name;
}

} // namespace

int RequestForm::loadBicTest(std::string_view file) {
    QBIC_TEST.free();
    for (const auto& [bic, acc] : readList(listPath(file, "BIC_Test.lst"))) {
        if (QBIC_TEST.findIf([&](const tqBicTest& r) { return r.BIC.view() == bic; }))
            continue;
        std::string name;
        u.mGetBankNameByBIC(bic, name);
        if (name.empty())
            continue;
        tqBicTest r;
        r.M = "*";
        r.BIC = bic;
        r.SZACC = acc;
        r.SZNAME = name;
        QBIC_TEST.add(r);
    }
    QBIC_TEST.sortBy([](const tqBicTest& a, const tqBicTest& b) { return a.BIC < b.BIC; });
    if (loadBESPFromED374() > 0)
        markAllBESP(true);
    markAll(true);
    return static_cast<int>(QBIC_TEST.records());
}

void RequestForm::toggleBicTest(std::size_t pos) {
    tqBicTest* r = QBIC_TEST.get(pos);
    if (!r)
        return;
    if (r->M.view() != "*") {
        r->M = "*";
        if (!r->SZBESP.empty())
            r->MBESP = "*";
        ++LCOUNTTEST;
    } else {
        r->M.clear();
        r->MBESP.clear();
        --LCOUNTTEST;
    }
}

void RequestForm::markAll(bool on) {
    LCOUNTTEST = 0;
    for (tqBicTest& r : QBIC_TEST) {
        if (on && r.M.view() != "*" && !r.SZNAME.empty())
            r.M = "*";
        else if (!on)
            r.M.clear();
        if (r.M.view() == "*")
            ++LCOUNTTEST;
    }
}

void RequestForm::markAllBESP(bool on) {
    for (tqBicTest& r : QBIC_TEST) {
        if (!on) {
            if (r.MBESP.view() == "*")
                r.MBESP.clear();
            continue;
        }
        const std::size_t at =
            QBESP_TEST.findIf([&](const tqBespTest& b) { return b.BIC.view() == r.BIC.view(); });
        if (!at)
            continue;
        r.MBESP = "*";
        r.SZBESP = QBESP_TEST[at].SZMEMBERTYPE.view().substr(0, 12);
    }
}

int RequestForm::loadBESPFromED374() {
    QBESP_TEST_SELECTED.free();
    QBESP_TEST.free();
    LRECBESPALL = 0;
    const std::vector<gED374>* list = u.PQof<gED374>("ED374");
    if (!list || list->empty())
        return 0;
    // The last full directory of the day, else the last one.
    const gED374* m = &list->back();
    for (auto it = list->rbegin(); it != list->rend(); ++it)
        if (it->DICTIONMODE.view() == "2") {
            m = &*it;
            break;
        }
    for (const tqTUInfo& tu : m->PQTUINFO) {
        if (tu.PARTICIPATION.view() != "1")
            continue;
        for (const tqCustomerInfo& c : tu.CUSTOMERS) {
            const std::string_view bic = c.BIC.view();
            if (bic.empty() || (bic.size() >= 8 && bic.substr(6, 2) == "00") ||
                c.STOPPAGEMODE.view() == "2")
                continue;
            tqBespTest r;
            r.BIC = bic;
            r.SZNAME = c.NAME.view();
            r.MEMBERTYPE = c.MEMBERTYPE.view();
            r.SZMEMBERTYPE = c.SZMEMBERTYPE.view();
            QBESP_TEST.add(r);
        }
    }
    QBESP_TEST.sortBy([](const tqBespTest& a, const tqBespTest& b) { return a.BIC < b.BIC; });
    LRECBESPALL = static_cast<int32_t>(QBESP_TEST.records());
    return LRECBESPALL;
}

int RequestForm::fillBESP(std::string_view file) {
    LRECBESPALL = LRECBESPSELECTED = 0;
    loadBESPFromED374();
    QBESP_TEST_SELECTED.free();
    for (const auto& [bic, acc] : readList(listPath(file, "BESP_Friend.lst"))) {
        const std::size_t at =
            QBESP_TEST.findIf([&](const tqBespTest& b) { return b.BIC.view() == bic; });
        tqBespTest r;
        if (at)
            r = QBESP_TEST[at];
        else
            r.BIC = bic;
        r.SZACC = acc;
        QBESP_TEST_SELECTED.add(r);
    }
    // The banks of the day's urgent payments: the rows of the urgent system's section of the
    // workplace's summary by banks (level 2 under the first level-1 row of mode 5).
    if (u.PCED_TREE) {
        const Queue<tqNOP>& nop = u.PCED_TREE->PQNOP;
        bool in = false;
        for (const tqNOP& r : nop) {
            const int level = std::abs(r.LEVEL);
            if (level == 1) {
                if (in)
                    break;
                in = r.FNOP == 5;
                continue;
            }
            if (!in || level != 2)
                continue;
            if (QBESP_TEST_SELECTED.findIf(
                    [&](const tqBespTest& b) { return b.BIC.view() == r.STR.view(); }))
                continue;
            tqBespTest b;
            b.BIC = r.STR.view();
            b.SZNAME = r.SZCA.view();
            QBESP_TEST_SELECTED.add(b);
        }
    }
    LRECBESPSELECTED = static_cast<int32_t>(QBESP_TEST_SELECTED.records());
    return LRECBESPSELECTED;
}

std::size_t RequestForm::findBESP(std::string_view bic) {
    if (QBESP_TEST.empty()) {
        fillBESP();
        if (QBESP_TEST.empty())
            return 0;
    }
    BESPCURRENT = QBESP_TEST.findIf([&](const tqBespTest& b) { return b.BIC.view() == trim(bic); });
    return BESPCURRENT;
}

std::string RequestForm::bespText() const {
    std::string out;
    for (const tqBespTest& r : QBESP_TEST_SELECTED) {
        const std::string line =
            r.BIC.str() + " " + r.SZMEMBERTYPE.str() + " " + r.SZNAME.str() + "\r\n";
        if (out.size() + line.size() > 4096)
            break;
        out += line;
    }
    return out;
}

void RequestForm::bespToClipboard() const {
    ui().setClipboard(bespText());
}

} // namespace tq
