#include "ufebs/incoming/workplace_services.h"

#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_codes.h"
#include "ufebs/core/ufebs_hooks.h"
#include "ufebs/incoming/tool_windows.h"

#include <cstdio>
#include <cstdlib>

namespace tq {

namespace {

const tqListED* countOf(const cUFEBC& u, std::string_view type) {
    if (!u.PQLISTED)
        return nullptr;
    for (const tqListED& l : *u.PQLISTED)
        if (l.SZED.view() == type)
            return &l;
    return nullptr;
}

bool knownType(const cUFEBC& u, std::string_view type) {
    if (!u.PQEDTYPE)
        return false;
    for (const tqEDType& t : *u.PQEDTYPE)
        if (t.SZTYPE.view() == type)
            return true;
    return false;
}

// A text as a C++ string literal of the code-table filler.
std::string literal(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\r' || c == '\n') {
            out += ' ';
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// A code as four digits when it is a whole number ("1", "1.0"), else as it stands.
std::string code4(std::string_view code) {
    const std::string c(trim(code));
    char* end = nullptr;
    const double v = std::strtod(c.c_str(), &end);
    if (!c.empty() && end && *end == 0 && v >= 0 && v < 10000 && v == static_cast<long>(v)) {
        char b[16];
        std::snprintf(b, sizeof b, "%04ld", static_cast<long>(v));
        return b;
    }
    return c;
}

} // namespace

int WorkplaceServices::mShowTypeTabs(cUFEBC& u, std::vector<TypeTabControl>& controls) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const std::string text = controls[i].text.substr(0, 31);
        if (text.compare(0, 2, "ED") != 0)
            continue;
        const std::string type = text.substr(0, 5);
        if (!knownType(u, type))
            continue;
        const tqListED* l = countOf(u, type);
        if (l) {
            if (i > 0 && controls[i - 1].setText)
                controls[i - 1].setText(std::to_string(l->COUNT) +
                                        (l->ISSKIPPED ? " (пропущен)" : ""));
            if (controls[i].showParent)
                controls[i].showParent(true);
        } else if (controls[i].showParent) {
            controls[i].showParent(false);
        }
    }
    return 0;
}

int WorkplaceServices::mSelectTestED(cUFEBC& u, gTestEDParams& params) {
    u.mInit();
    const UfebsCodeTables& t = ufebsCodeTables();
    return t.selectTestED ? t.selectTestED(u, params) : UFEBS_NOT_AVAILABLE;
}

int WorkplaceServices::mABS_FindED(cUFEBC& u, std::string_view author, int32_t no, int32_t date) {
    const std::shared_ptr<UfebsHooks> h = ufebsHooks();
    if (!h) {
        message("Поиск в АБС не выполнен",
                "Расширение банка для работы с АБС не загружено: поиск документа в АБС не "
                "выполнен.||Подробности: Не задан класс для запуска",
                Icon::Warning);
        return -1;
    }
    if (!h->provides(UfebsHooks::Proc::Abs)) {
        message("Поиск в АБС не выполнен",
                "Расширение банка не умеет работать с АБС: поиск документа в АБС не "
                "выполнен.||Подробности: Не задана функция для запуска",
                Icon::Warning);
        return -2;
    }
    // The block is the caller's own: two windows searching at once never share one.
    gABSFindED block;
    block.SZCODE = u.SZCODE.view();
    block.EDNO = no;
    block.EDDATE = date;
    block.EDAUTHOR = author;
    return h->abs(3, &block);
}

int WorkplaceServices::mViewListCodes(cUFEBC& u) {
    if (u.mInit() != 0)
        return 0;
    if (ToolWindows* w = ToolWindows::bound())
        w->viewListCodes(u);
    return 0;
}

std::string WorkplaceServices::codesWorkbook(cUFEBC& u) {
    const std::string v =
        ini::getString(u.INIFILE.view(), "UFEBC", "CodesWorkbook", "d:\\UFEBS_Codes.xls");
    return v.empty() ? std::string("d:\\UFEBS_Codes.xls") : v;
}

std::string WorkplaceServices::codesSource(std::string_view listType,
                                           const std::vector<tqCodeRow>& rows,
                                           std::size_t maxChars) {
    std::string out;
    for (const tqCodeRow& r : rows) {
        if (trim(r.SZCODE.view()).empty())
            continue;
        std::string block = "// " + std::string(listType) + "\n";
        block += "{" + literal(code4(r.SZCODE.view())) + ",\n";
        block += " " + literal(trim(r.SZDESC.view())) + ",\n";
        block += " " + literal(trim(r.SZFULLDESC.view())) + "},\n\n";
        // Whole entries only: a text cut inside one would not compile.
        if (out.size() + block.size() > maxChars)
            break;
        out += block;
    }
    return out;
}

int WorkplaceServices::mCodesAid(cUFEBC& u, std::string_view workbook, std::string& out) {
    (void)u;
    out.clear();
    if (!fs::exists(workbook)) {
        message("Список кодов", "Не найден файл " + std::string(workbook), Icon::Warning);
        return -1;
    }
    Queue<tqCodeRow> rows;
    XlsQueue<tqCodeRow> view(rows);
    char sheet[256] = {};
    xlRun::iReadInQueue(nullptr, workbook, view, 0, "", sheet, sizeof sheet, 1, nullptr, 0);
    std::vector<tqCodeRow> list(rows.begin(), rows.end());
    const std::string text = codesSource(sheet, list, 128000);
    std::string path(workbook);
    const std::size_t dot = path.find_last_of('.');
    const std::size_t sep = path.find_last_of("\\/");
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep))
        path.resize(dot);
    path += ".inc";
    if (!fs::writeAtomic(path, text).ok()) {
        message("Список кодов", "Ошибка записи " + path, Icon::Warning);
        return -2;
    }
    out = path;
    message("Список кодов", "Список кодов записан в файл " + path);
    return 0;
}

} // namespace tq
