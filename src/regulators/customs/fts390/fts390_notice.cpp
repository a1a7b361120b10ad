#include "regulators/customs/fts390/fts390_notice.h"

#include "exchange/core/exd.h"
#include "formats/dbf.h"
#include "platform/ini.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstdlib>

namespace tq::modules::customs {

namespace {

long numberOf(std::string_view s) {
    return std::atol(std::string(trim(s)).c_str());
}

// The registration part and the branch part of a directory number "N" or "N/F".
std::pair<std::string_view, std::string_view> splitRegn(std::string_view regn) {
    const std::size_t slash = regn.find('/');
    if (slash == std::string_view::npos)
        return {regn, "0"};
    return {regn.substr(0, slash), regn.substr(slash + 1)};
}

} // namespace

cExdFts390Notice::cExdFts390Notice(cEXD& exd, std::string iniFile, gFTS390p_File& g)
    : exd_(exd), ini_(std::move(iniFile)), g_(g) {}

void cExdFts390Notice::open() {
    g_.SZTIPINF = "Уведомление";
    mSetNewID(g_);
    tqUved& n = notice();
    n.SZBIK = exd_.SZBANKBIC.view();
    n.SZNAIMB = exd_.SZBANKNAME.view();
    preset.clear();
    const std::string list = ini::getString(ini_, "UV", "Filials", "");
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        if (const std::string_view f = trim(std::string_view(list).substr(at, end - at));
            !f.empty())
            preset.emplace_back(f);
        at = end + 1;
    }
    std::sort(preset.begin(), preset.end());
    branches.free();
}

int cExdFts390Notice::loadBranches() {
    const std::string path(trim(ini::getString(ini_, "UV", "bnkseek", "")));
    if (path.empty()) {
        message("", "Не задано путь к файлу bnkseek");
        return -1;
    }
    directory.free();
    cDBF dbf;
    dbf.mInit();
    dbf.mDBF2Queue(path, directory, cDBF::kOem2Ansi | cDBF::kUpperNames, 0,
                   "REAL,NAMEP,NEWNUM,REGN");
    directory.sortBy([](const tqFts390BnkSeek& a, const tqFts390BnkSeek& b) {
        return a.SZREGN.view() < b.SZREGN.view();
    });
    if (directory.empty())
        return -1;
    const long regn = numberOf(exd_.SZBANKREGN.view());
    const std::size_t first = directory.findIf([&](const tqFts390BnkSeek& e) {
        const std::string_view t = trim(e.SZREGN.view());
        return t.find('/') == std::string_view::npos && numberOf(t) == regn;
    });
    if (first == 0 || regn == 0) {
        message("", "не найден " + std::string(trim(exd_.SZBANKREGN.view())));
        return -1;
    }
    branches.free();
    for (std::size_t i = first; i <= directory.records(); ++i) {
        const tqFts390BnkSeek& e = directory[i];
        const auto [r, f] = splitRegn(trim(e.SZREGN.view()));
        if (numberOf(r) != regn)
            break;
        if (numberOf(f) == 0 || !trim(e.SZREAL.view()).empty())
            continue;
        tqFts390Filial row;
        row.SZNOMFIL = f;
        row.SZBIK = trimRight(e.SZBIC.view());
        row.SZNAIMFIL = trimRight(e.SZNAME.view());
        if (std::binary_search(preset.begin(), preset.end(), std::string(f)))
            row.M = "*";
        branches.add(row);
    }
    return 0;
}

void cExdFts390Notice::toggle(std::size_t row) {
    if (tqFts390Filial* r = branches.get(row))
        r->M = r->M.empty() ? "*" : "";
}

void cExdFts390Notice::markAll(bool marked) {
    for (tqFts390Filial& r : branches)
        r.M = marked ? "*" : "";
}

void cExdFts390Notice::confirm() {
    std::vector<std::string>& out = notice().PQFILIALS;
    out.clear();
    for (const tqFts390Filial& r : branches)
        if (r.M == "*")
            out.push_back(r.SZNOMFIL.str());
}

} // namespace tq::modules::customs
