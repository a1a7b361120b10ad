#include "regulators/tax/tax_branch_notice.h"

#include "exchange/core/exd.h"
#include "formats/dbf.h"
#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax/tax_bank_xml.h"
#include "regulators/tax/tax_text.h"

#include <algorithm>
#include <cstdlib>

namespace tq::modules::tax {

namespace {

long asNumber(std::string_view s) {
    return std::atol(std::string(trim(s)).c_str());
}

} // namespace

cExd440PBranchNotice::cExd440PBranchNotice(cEXD& exd, std::string iniFile, gFile& notice)
    : exd_(exd), ini_(std::move(iniFile)), g_(notice) {
    if (!g_.as<GBUV>())
        g_.doc = GBUV{};
}

void cExd440PBranchNotice::open() {
    g_.SZTIPINF = "УВЕБНОБМЕН";
    P440Bank bank = p440Bank(exd_);
    bank.iniFile = ini_;
    mInitHeader(bank, g_);
    agreementDate = dateFromDotted(ini::getString(ini_, "BUV", "DataZaklDog", ""));
    supplementaryDate = dateFromDotted(ini::getString(ini_, "BUV", "DataDopSogl", ""));
    condP = std::atoi(ini::getString(ini_, "BUV", "P", "0").c_str());
    condZ = std::atoi(ini::getString(ini_, "BUV", "Z", "0").c_str());
    noticeDate = today();
    eventDate = today() + 3;
    GBUV& n = notice();
    n.SZKODSOB = "11";
    GSVBANK& b = n.gSVBANK;
    b.SZREGNOM = exd_.SZBANKREGN.str();
    b.SZNOMFIL = asNumber(exd_.SZNUMFIL.view()) != 0 ? exd_.SZNUMFIL.str() : "0";
    b.SZBIK = exd_.SZBANKBIC.str();
    b.SZNAIMBANK = exd_.SZBANKNAME.str();
    b.SZINNBANK = ini::getString(ini_, "BUV", "INNBank", "");
    b.SZKPPBANK = ini::getString(ini_, "BUV", "KPPBank", "");
    GSVBANK& nb = n.gSVBANKNOV;
    for (auto [to, from] : {std::pair{&nb.SZREGNOM, &b.SZREGNOM},
                            {&nb.SZNOMFIL, &b.SZNOMFIL},
                            {&nb.SZBIK, &b.SZBIK},
                            {&nb.SZNAIMBANK, &b.SZNAIMBANK},
                            {&nb.SZINNBANK, &b.SZINNBANK},
                            {&nb.SZKPPBANK, &b.SZKPPBANK}})
        if (to->empty())
            *to = *from;
    configured.clear();
    const std::string list = ini::getString(ini_, "BUV", "Filials", "");
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        const std::string_view f = trim(std::string_view(list).substr(at, comma - at));
        if (!f.empty())
            configured.emplace_back(f);
        at = comma + 1;
    }
    std::sort(configured.begin(), configured.end());
    setEventCode("11");
}

void cExd440PBranchNotice::setEventCode(std::string_view code) {
    if (code != "11" && code != "12" && code != "13")
        return;
    code_ = code;
    notice().SZKODSOB = code_;
    if (code_ == "11" && agreementDate == 0)
        agreementDate = today();
    if (code_ == "12" && supplementaryDate == 0)
        supplementaryDate = today();
}

int cExd440PBranchNotice::loadBranches() {
    const std::string path = ini::getString(ini_, "BUV", "bnkseek", "");
    if (trim(path).empty()) {
        message("", "Не задано путь к файлу bnkseek");
        return -1;
    }
    directory.free();
    cDBF dbf;
    dbf.mInit();
    dbf.mDBF2Queue(path, directory, cDBF::kOem2Ansi | cDBF::kUpperNames, 0,
                   "REAL,NAMEP,NEWNUM,REGN");
    directory.sortBy([](const tq440PBnkSeek& a, const tq440PBnkSeek& b) {
        return a.SZREGN.view() < b.SZREGN.view();
    });
    if (directory.empty())
        return -1;
    const long regn = asNumber(exd_.SZBANKREGN.view());
    const long ownBranch = asNumber(exd_.SZNUMFIL.view());
    const std::string regnText = std::to_string(regn);
    std::size_t first =
        directory.findIf([&](const tq440PBnkSeek& e) { return trim(e.SZREGN.view()) == regnText; });
    if (first == 0) {
        message("", "не найден " + regnText);
        return -1;
    }
    branches.free();
    for (std::size_t i = first; i <= directory.records(); ++i) {
        const tq440PBnkSeek& e = directory[i];
        const std::string_view regnField = trim(e.SZREGN.view());
        const std::size_t slash = regnField.find('/');
        const std::string_view r = regnField.substr(0, slash);
        const std::string f =
            slash == std::string_view::npos ? "0" : std::string(regnField.substr(slash + 1));
        if (asNumber(r) != regn)
            break;
        if (asNumber(f) == ownBranch || !trim(e.SZREAL.view()).empty())
            continue;
        tq440PBranchRow row;
        row.SZNOMFIL = f;
        row.SZBIK = trimRight(e.SZBIC.view());
        row.SZNAIMFIL = trimRight(e.SZNAME.view());
        if (std::binary_search(configured.begin(), configured.end(), f))
            row.M = "*";
        branches.add(row);
    }
    return 0;
}

void cExd440PBranchNotice::toggle(std::size_t row) {
    if (tq440PBranchRow* r = branches.get(row))
        r->M = r->M.empty() ? "*" : "";
}

void cExd440PBranchNotice::markAll(bool marked) {
    for (tq440PBranchRow& r : branches)
        r.M = marked ? "*" : "";
}

void cExd440PBranchNotice::confirm() {
    GBUV& n = notice();
    n.SZKODUSL =
        std::to_string(condR != 0) + std::to_string(condP != 0) + std::to_string(condZ != 0);
    n.SZDATAUVED = isoDateText(noticeDate);
    n.SZDATASOB = isoDateText(eventDate);
    if (n.SZKODSOB == "11")
        n.SZDATAZAKLDOG = isoDateText(agreementDate);
    else if (n.SZKODSOB == "12")
        n.SZDATADOPSOGL = isoDateText(supplementaryDate);
    n.PQFILIALS.clear();
    for (const tq440PBranchRow& r : branches)
        if (r.M == "*")
            n.PQFILIALS.push_back({r.SZNOMFIL.str(), r.SZBIK.str(), r.SZNAIMFIL.str()});
}

} // namespace tq::modules::tax
