/*
 * Reads the territorial office's text notice into GPS_UV and passes it on to TBSVK. mView_PS_Uv
 * drives both steps: it parses the text, lets the flag or the user's window decide, and then calls
 * the export. Parsing goes line by line, knowing a line by its first words and taking values by
 * word number. The export copies the result into plain structures that point at local storage,
 * valid for the length of the call.
 */
#include "regulators/customs/deal_passports/ps_notice.h"

#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/deal_passports/ps_receipts.h"
#include "regulators/customs/declarations/gtd_windows.h"
#include "regulators/customs/declarations/tbsvk_link.h"
#include "regulators/customs/declarations/tq_ext.h"
#include "regulators/customs/declarations/tq_ext_fields.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tq::modules::customs {

namespace {

// Words 1 to 32 of a line, each up to 64 characters: every blank separates.
std::array<std::string, 33> words(std::string_view line) {
    // Element 0 stays empty, so w[1] is the first word, and words past the end are empty too. Two
    // blanks in a row make an empty word and shift the rest: "a  b" gives "a", "", "b". For the
    // last word blank is npos, and the limit of 64 covers that.
    std::array<std::string, 33> w;
    std::size_t at = 0;
    for (int i = 1; i <= 32; ++i) {
        const std::size_t blank = line.find(' ', at);
        w[i] = std::string(line.substr(at, std::min<std::size_t>(blank - at, 64)));
        if (blank == std::string_view::npos)
            break;
        at = blank + 1;
    }
    return w;
}

std::string withoutComma(const std::string& w) {
    return !w.empty() && w.back() == ',' ? w.substr(0, w.size() - 1) : w;
}

} // namespace

std::string mPS_NumberOfFile(std::string_view fileName) {
    // Takes up to 22 characters after the "PS": "PS12345678_0001_0000_1_9.xml" gives
    // "12345678/0001/0000/1/9". A name of two characters or fewer gives an empty number.
    std::string n(fileName.size() > 2 ? fileName.substr(2, 22) : std::string_view());
    n.erase(trimRight(n).size());
    std::replace(n.begin(), n.end(), '_', '/');
    return n;
}

std::string mPS_RegnForTbsvk(std::string_view regn) {
    const auto four = [](std::string_view part) {
        char b[16];
        std::snprintf(b, sizeof b, "%04ld", std::strtol(std::string(part).c_str(), nullptr, 10));
        return std::string(b);
    };
    // Both parts are padded to four digits when there is a slash: "1/2" gives "0001/0002". Without
    // one, the number is kept as written and "/0000" is added.
    const std::size_t slash = regn.find('/');
    if (slash == std::string_view::npos)
        return std::string(regn) + "/0000";
    return four(regn.substr(0, slash)) + "/" + four(regn.substr(slash + 1));
}

int mView_PS_Uv_Read(std::string_view text, GPS_UV& g) {
    g = GPS_UV{};
    const std::vector<std::string> lines = psLinesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const auto w = words(line);
        // The values below are picked by word number, so they depend on the exact number of words
        // and blanks in the label before them.
        if (w[1] == "Территориальное" && w[2] == "учреждение") {
            g.SZTU = w[3];
            std::string name;
            for (int k = 4; k <= 32 && !w[k].empty(); ++k)
                name += (name.empty() ? "" : " ") + w[k];
            g.SZTU_NAME = name;
        } else if (w[1] == "Дата" && w[2] == "получения") {
            g.SZDATEARJ = w[7];
            g.LDATEARJ = psDateOf(w[7]);
        } else if (w[1] == "Время" && w[2] == "получения") {
            g.SZTIMEARJ = w[7];
            g.LTIMEARJ = psTimeOf(w[7]);
        } else if (w[1] == "Регистрационный" && w[2] == "номер") {
            g.SZBANKREGN = w[8];
        } else if (w[1] == "Файл") {
            // Words 2, 4 and 6 are the name, the size and the file count; the first two may end in
            // a comma. A count that isn't a number becomes 0, and no file lines are read.
            g.SZFNARJ = withoutComma(w[2]);
            g.SZSIZEARJ = withoutComma(w[4]);
            g.LSIZEARJ = std::atoi(g.SZSIZEARJ.c_str());
            g.SZCOUNTARJ = w[6];
            g.NREC = std::atoi(w[6].c_str());
            // The archive's files: the lines that follow, as many as the count says.
            for (int32_t n = 0; n < g.NREC; ++n) {
                if (i + 1 >= lines.size()) {
                    message("Уведомление ТУ прочитано не полностью",
                            "В уведомлении меньше строк с файлами, чем указано (" +
                                std::to_string(g.NREC) +
                                ").||Подробности: get(qReport, loc:i)",
                            Icon::Warning);
                    break;
                }
                const std::string_view file = trim(lines[i + 1]);
                if (file.substr(0, 2) != "PS") {
                    message("", "Начало файла д.б. PS|" + std::string(lines[i + 1]), Icon::Warning);
                    break;
                }
                tqPsUvFile f;
                f.SZFN = file;
                g.PQPS_UV_LIST.add(f);
                ++i;
            }
        } else {
            // The verdict is recognised just at the start of a line. When no such line comes, the
            // result keeps its initial value from GPS_UV.
            if (w[1] == "не" && w[2] == "принят") {
                g.SZRESULT = "не принят";
                g.LRESULT = 0;
            } else if (w[1] == "принят") {
                g.SZRESULT = "принят";
                g.LRESULT = 1;
            }
            if (w[1] == "Дата" && w[2] == "направления") {
                g.SZDATEUV = w[4];
                g.LDATEUV = psDateOf(w[4]);
            } else if (w[1] == "Время" && w[2] == "направления") {
                g.SZTIMEUV = w[4];
                g.LTIMEUV = psTimeOf(w[4]);
            } else if (w[1] == "Телефон") {
                g.SZPHONE = w[2];
            } else if (w[1] == "Оператор") {
                const std::size_t at = line.find("Оператор");
                // The rest of the line is taken whole, because an operator's name may have several
                // words.
                g.SZOPER = trim(line.substr(at + std::strlen("Оператор")));
            }
        }
    }
    return 0;
}

int mView_PS_Uv_Export(cEXD& exd, const GPS_UV& g) {
    if (g.PQPS_UV_LIST.empty()) {
        message("Уведомление не выгружено в ТБСВК",
                "В уведомлении нет ни одного файла: выгружать в ТБСВК нечего.||Подробности: "
                "gPS_Uv.pqPS_Uv_List - записей нет, выгружать нечего",
                Icon::Warning);
        return 0;
    }
    // The vector gets its full size before list takes its address, and must not grow afterwards.
    // files and list have to outlive the call, since r holds pointers to them.
    std::vector<tq_ext_ps_file> files(g.PQPS_UV_LIST.records());
    std::size_t i = 0;
    for (const tqPsUvFile& f : g.PQPS_UV_LIST) {
        tqExtPut(files[i].SZFNXML, f.SZFN.view());
        tqExtPut(files[i].SZPS, mPS_NumberOfFile(f.SZFN.view()));
        ++i;
    }
    tq_ext_ps_list list{int32_t(files.size()), files.data()};
    tq_ext_ps_notice r{};
    tqExtPut(r.SZTU, g.SZTU.view());
    tqExtPut(r.SZTU_NAME, g.SZTU_NAME.view());
    tqExtPut(r.SZBANKREGN, mPS_RegnForTbsvk(g.SZBANKREGN.view()));
    tqExtPut(r.SZFNARJ, g.SZFNARJ.view());
    tqExtPut(r.SZRESULT, g.SZRESULT.view());
    tqExtPut(r.SZERROR, g.SZERROR.view());
    tqExtPut(r.SZOPER, g.SZOPER.view());
    tqExtPut(r.SZPHONE, g.SZPHONE.view());
    r.LDATEARJ = g.LDATEARJ;
    r.LTIMEARJ = g.LTIMEARJ;
    r.LDATEUV = g.LDATEUV;
    r.LTIMEUV = g.LTIMEUV;
    r.LSIZEARJ = g.LSIZEARJ;
    r.LRESULT = g.LRESULT;
    r.NREC = g.NREC;
    r.PQPS_UV_LIST = &list;
    const std::string_view arj = g.SZFNARJ.view();
    // The first four letters of the archive name give the type, in upper case only: "PSEI" is 1,
    // "PSKR" is 2 and anything else is 0.
    r.FTYPE = arj.substr(0, 4) == "PSEI" ? 1 : arj.substr(0, 4) == "PSKR" ? 2 : 0;
    if (cExdTbsvk::mTBSVK_Open(exd) != 1)
        return 0;
    (void)cExdTbsvk::mTBSVK_Call(TQ_EXT_PS_NOTICE, &r);
    cExdTbsvk::mTBSVK_Close();
    // 1 means that the link was opened and the call was made; the call's own result is dropped.
    return 1;
}

int mView_PS_Uv(cEXD& exd, std::string_view text, int flag, void* parent) {
    GPS_UV g;
    mView_PS_Uv_Read(text, g);
    // Flag 0 exports without asking. Flag 1 shows the notice and exports if the window says so, or
    // not at all when no window is bound. Any other flag just parses the text.
    bool exportIt = flag == 0;
    if (flag == 1) {
        GtdWindows* w = GtdWindows::bound();
        exportIt = w && w->psNoticeView(g, true, parent);
    }
    if (exportIt)
        mView_PS_Uv_Export(exd, g);
    return 0;
}

} // namespace tq::modules::customs
