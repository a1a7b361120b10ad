// The load check of each form type: the report's keys and control sum, then the sent check.
#include "exchange/core/exd.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/core/exd_intake_text.h"

#include "common/crc32.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstdlib>

namespace tq {

namespace {

std::vector<std::string> checkLines(std::string_view text, bool dos) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t e = text.find("\r\n", at);
        std::string_view l =
            text.substr(at, e == std::string_view::npos ? std::string_view::npos : e - at);
        std::string s(l.substr(0, std::min<std::size_t>(l.size(), 254)));
        out.push_back(dos ? cp866ToCp1251(s) : s);
        if (e == std::string_view::npos)
            break;
        at = e + 2;
    }
    if (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

std::string sub(std::string_view s, std::size_t from1, std::size_t to1) {
    if (s.size() < from1)
        return {};
    return std::string(s.substr(from1 - 1, std::min(s.size(), to1) - from1 + 1));
}

// The fields of a line of quoted values separated by `","`.
std::vector<std::string> quotedFields(std::string_view line, std::size_t max) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (out.size() < max) {
        std::size_t e = line.find("\",\"", at);
        std::string f(
            line.substr(at, e == std::string_view::npos ? std::string_view::npos : e - at));
        std::string_view t = trim(f);
        if (!t.empty() && t.front() == '"')
            t.remove_prefix(1);
        if (!t.empty() && t.back() == '"')
            t.remove_suffix(1);
        out.emplace_back(trim(t));
        if (e == std::string_view::npos)
            break;
        at = e + 3;
    }
    return out;
}

} // namespace

void cExdFormRun::RememberLoadedFile(std::string_view path) {
    std::string full(trimRight(path));
    exd.SZFULLNAME = full;
    std::size_t slash = full.find_last_of("\\/");
    exd.SZSAVEPATH = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    exd.SZFNSAVE = slash == std::string::npos ? full : full.substr(slash + 1);
    exd.SFDATE = exd.SFTIME = exd.SFSIZE = 0;
    fs::Info info;
    if (fs::stat(full, info)) {
        exd.SFDATE = info.date;
        exd.SFTIME = info.time;
        exd.SFSIZE = int32_t(info.size);
    }
}

bool cExdFormRun::loadCheck() {
    const tqMemBlock& b = blocks[blocks.records()];
    switch (form.lType) {
    case 1:
    case 2:
    case 11:
        return CheckTransferFile(b.data) || OKUD.empty();
    case 8:
        return CheckTransferFile(b.data);
    case 9:
        return CheckF665(b.data);
    default:
        break;
    }
    switch (exd.modules().formTypeTraits(form.lType).loadCheck) {
    case ExdLoadCheck::SelectedFile:
        return CheckSelectedFile();
    case ExdLoadCheck::Report308P:
        return Check308P(b.data);
    case ExdLoadCheck::None:
        break;
    }
    return true;
}

bool cExdFormRun::CheckTransferFile(std::string_view text) {
    OKUD.clear();
    RNKO.clear();
    DTMO.clear();
    DTMF.clear();
    ctrlSum = 0;
    const bool keys = form.lType == 1 || form.lType == 8 || form.lType == 11;
    if (form.lType == 11)
        LoadElectronicCopy();
    std::vector<std::string> ls = checkLines(text, form.lDOS != 0);
    int state = 0; // 0 outside, 1 in the report, 2 in a form
    std::string formName;
    for (const std::string& l : ls) {
        if (state == 0) {
            if (l.starts_with("BEGIN_REPORT "))
                state = 1;
            continue;
        }
        if (state == 1) {
            if (l.starts_with("END_REPORT ")) {
                ctrlSum = std::atoi(l.substr(11).c_str());
                break;
            }
            if (l.starts_with("BEGIN_FORM ")) {
                formName = l.substr(11);
                formName = formName.substr(0, formName.find(' '));
                state = 2;
            }
            continue;
        }
        if (l.starts_with("END_FORM ") || l == "END_FORM") {
            state = 1;
            continue;
        }
        if (form.lType == 11) {
            static const char* const named[] = {"KGK_OP", "KZL_OP", "KHK_OP", "KBM_OP",
                                                "KCL_OP", "KVM_OP", "KWM_OP"};
            bool attached = formName.find("_OP") != std::string::npos &&
                            formName.find("_OP1") == std::string::npos;
            for (const char* n : named)
                attached |= formName == n;
            if (attached) {
                AddTransferDocument(l);
                continue;
            }
        }
        if (keys && formName.starts_with("EXD_") && l.size() >= 10) {
            std::string k = l.substr(1, 4);
            std::string v = l.substr(8, l.size() - 9);
            if (k == "OKUD")
                OKUD = v;
            else if (k == "RNKO")
                RNKO = v;
            else if (k == "DTMO")
                DTMO = v;
            else if (k == "DTMF")
                DTMF = v;
        }
    }
    for (std::size_t i = 0; i + 1 < ls.size(); ++i)
        if (ls[i].starts_with("BEGIN_FORM SOD_")) {
            std::vector<std::string> f = quotedFields(ls[i + 1], 16);
            if (f.size() >= 1)
                xmlForm = f[0].substr(0, std::min<std::size_t>(f[0].size(), 30));
            if (f.size() >= 13)
                XML_UNIQIDOES = f[12].substr(0, std::min<std::size_t>(f[12].size(), 63));
            break;
        }
    return CheckReportKeys();
}

void cExdFormRun::LoadElectronicCopy() {
    QLIST_ARJ.free();
    tqRunFile t;
    t.STR = "Отчет";
    t.LEVEL = 1;
    t.LTYPE = 1;
    t.SZNAME = exd.mGetIniValue("fLowRegisterTRNFile", "1") == "1" ? "transfer" : "TRANSFER";
    t.SZFN = "transfer.arj";
    t.SZDESC = "Транспортный файл";
    t.STYLE1 = 1;
    QLIST_ARJ.add(t);
    const std::string docs = exd.SZSAVEPATH.str() + "Documents\\";
    auto loaded = [&](tqRunFile& e, const char* missing) {
        fs::Info info;
        if (fs::stat(e.SZFN.view(), info) && !(info.attrib & fs::AttrDirectory) &&
            fs::readAll(e.SZFN.view(), e.data)) {
            e.LSIZE = e.LPSIZE = int32_t(e.data.size());
            e.LDATE = info.date;
            e.LTIME = info.time;
            e.STYLE1 = 1;
            return true;
        }
        e.STYLE1 = 3;
        e.SZDESC = missing;
        return false;
    };
    tqRunFile copy;
    copy.STR = "Электр.отчет";
    copy.LEVEL = 2;
    copy.LTYPE = 2;
    copy.SZNAME = exd.SZFNSAVE;
    copy.SZFN = docs + exd.SZFNSAVE.str();
    if (loaded(copy, "Файл не найден! (4)"))
        copy.SZDESC = "Файл электронной копии";
    QLIST_ARJ.add(copy);
    tqRunFile h;
    h.STR = "Заголовок";
    h.LEVEL = 2;
    h.LTYPE = 3;
    h.SZNAME = "Заголовок.xml";
    h.SZFN = docs + "Заголовок.xml";
    if (loaded(h, "Файл не найден! (5)")) {
        // The header's comment, else its kind; its bank number and report date are compared
        // with the settings and the run (the operator is told, the run goes on).
        auto attr = [&](const char* name) {
            std::string key = std::string(name) + "=\"";
            std::size_t a = h.data.find(key);
            if (a == std::string::npos)
                return std::string();
            a += key.size();
            std::size_t b = h.data.find('"', a);
            return b == std::string::npos ? std::string() : h.data.substr(a, b - a);
        };
        std::string desc = attr("Comment");
        h.SZDESC = desc.empty() ? attr("Код") : desc;
        std::string regn = attr("РегНомер");
        if (!regn.empty()) {
            while (regn.size() < 4)
                regn = "0" + regn;
            if (regn != exd.SZBANKREGN.view())
                message("", "Несовпадение рег.номера банка. В Установках: " + exd.SZBANKREGN.str() +
                                "|В файле " + h.SZFN.str() + ": " + regn);
        }
        std::string date = attr("ОтчетнаяДата");
        const std::string run = dateText(DATE, "@d10-", true);
        if (!date.empty() && date != run)
            message("", "Несовпадение даты отчета " + run + " " + date);
    }
    QLIST_ARJ.add(h);
    tqRunFile node;
    node.STR = "Вложения";
    node.LEVEL = 2;
    node.LTYPE = 0;
    QLIST_ARJ.add(node);
}

void cExdFormRun::AddTransferDocument(std::string_view line) {
    if (line.size() < 2)
        return;
    std::vector<std::string> f = quotedFields(line.substr(1, line.size() - 2), 5);
    f.resize(5);
    tqRunFile a;
    a.ID = std::atoi(f[0].c_str());
    a.STR = f[0];
    a.LEVEL = 3;
    a.LTYPE = 4;
    a.SZNAME = f[1];
    a.SZEXT = f[2];
    a.SZDESC = f[4];
    a.SZFN = exd.SZSAVEPATH.str() + "Documents\\" + f[1];
    fs::Info info;
    // A name from the report stays inside the documents folder.
    if (fs::isPlainName(f[1]) && fs::stat(a.SZFN.view(), info) &&
        !(info.attrib & fs::AttrDirectory)) {
        a.LDATE = info.date;
        a.LTIME = info.time;
        if (int64_t(info.size) == std::atoll(f[3].c_str()) && fs::readAll(a.SZFN.view(), a.data)) {
            a.LSIZE = a.LPSIZE = int32_t(a.data.size());
            a.STYLE1 = 1;
        } else {
            a.STYLE1 = 2;
            a.SZDESC = "Размер не совпадает.";
        }
    } else {
        a.STYLE1 = 3;
        a.SZDESC = "Файл не найден! (6)";
    }
    QLIST_ARJ.add(a);
}

bool cExdFormRun::CheckSelectedFile() {
    OKUD = upper1251(exd.SZFNSAVE.view());
    RNKO = exd.SZBANKREGN.str();
    DTMO = dateText(DATE, "@d12", true);
    DTMF = dateText(exd.SFDATE, "@d12", true) + intake::hms6(exd.SFTIME);
    ctrlSum = exd.SFSIZE;
    return CheckReportKeys();
}

bool cExdFormRun::Check308P(std::string_view text) {
    OKUD.clear();
    RNKO.clear();
    DTMO.clear();
    DTMF.clear();
    ctrlSum = int32_t(Crc32NoFinalXor(text.data(), uint32_t(text.size())));
    std::vector<std::string> ls = checkLines(text, form.lDOS != 0);
    auto line = [&](std::size_t n) -> const std::string* {
        return n <= ls.size() ? &ls[n - 1] : nullptr;
    };
    if (const std::string* l = line(1)) {
        if (!l->starts_with("UNB+НАРУШЕНИЯ")) {
            AddTrace("Неверная 1-ая строка: " + *l);
            OK = 0;
            return false;
        }
        OKUD = "308P";
    }
    if (const std::string* l = line(3)) {
        if (!l->starts_with("DTM+")) {
            AddTrace("Неверная 3-я строка: " + *l);
            OK = 0;
            return false;
        }
        int month = std::atoi(sub(*l, 33, 34).c_str());
        int year = 2000 + std::atoi(sub(*l, 35, 36).c_str());
        if (++month > 12) {
            month = 1;
            ++year;
        }
        char b[16];
        std::snprintf(b, sizeof b, "%04d%02d01", year, month);
        DTMO = b;
        DTMF = sub(*l, 13, 16) + sub(*l, 10, 11) + sub(*l, 7, 8) + sub(*l, 20, 21) +
               sub(*l, 23, 24) + sub(*l, 26, 27);
    }
    if (const std::string* l = line(4)) {
        if (!l->starts_with("NAD+")) {
            AddTrace("Неверная 4-я строка: " + *l);
            OK = 0;
            return false;
        }
        std::size_t a = l->find('+');
        std::size_t b = l->find('+', a + 1);
        std::string f = l->substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
        RNKO = std::string(trimRight(f.size() > 2 ? f.substr(2) : std::string()));
    }
    if (const std::string* l = line(6)) {
        if (!l->starts_with("UNH+")) {
            AddTrace("Неверная 6-я строка: " + *l);
            OK = 0;
            return false;
        }
        ctrlSum = std::atoi(l->substr(4).c_str());
    }
    return CheckReportKeys();
}

bool cExdFormRun::CheckF665(std::string_view text) {
    OKUD.clear();
    RNKO.clear();
    DTMO.clear();
    DTMF.clear();
    ctrlSum = int32_t(Crc32NoFinalXor(text.data(), uint32_t(text.size())));
    std::vector<std::string> ls = checkLines(text, form.lDOS != 0);
    bool in = false;
    std::string month, monthRaw;
    int year = 0;
    for (const std::string& l : ls) {
        if (!in) {
            in = l.starts_with("<THEADER ");
            continue;
        }
        if (l == "</THEADER>")
            break;
        if (l.empty() || l[0] != '<')
            continue;
        std::size_t gt = l.find('>');
        if (gt == std::string::npos)
            continue;
        std::string tag = l.substr(1, std::min<std::size_t>(gt - 1, 30));
        std::size_t close = l.find("</" + tag, gt);
        if (close == std::string::npos)
            continue;
        std::string value(trimRight(l.substr(gt + 1, close - gt - 1)));
        std::string t = upper1251(tag);
        if (t == "REPTYPE") {
            if (value == "0409665_2")
                OKUD = "F665";
            else if (value == "0409665_3")
                OKUD = "0409665";
            else
                message("", "Неизвестный тип отчета (REPTYPE): " + value);
        } else if (t == "REGNUM") {
            RNKO = value;
        } else if (t == "MONTH") {
            monthRaw = value;
            month = upper1251(value);
        } else if (t == "YEAR") {
            year = std::atoi(value.c_str());
        } else if (t == "DATE") {
            int d = 0, m = 0, y = 0;
            if (std::sscanf(value.c_str(), "%d.%d.%d", &d, &m, &y) == 3) {
                char b[24];
                std::snprintf(b, sizeof b, "%04d%02d%02d000000", y, m, d);
                DTMF = b;
            }
        }
    }
    static const char* const months[] = {"ЯНВАРЬ",   "ФЕВРАЛЬ", "МАРТ",   "АПРЕЛЬ",
                                         "МАЙ",      "ИЮНЬ",    "ИЮЛЬ",   "АВГУСТ",
                                         "СЕНТЯБРЬ", "ОКТЯБРЬ", "НОЯБРЬ", "ДЕКАБРЬ"};
    int m = 0;
    for (int i = 0; i < 12; ++i)
        if (month == months[i])
            m = i + 1;
    char b[16];
    if (m == 12)
        std::snprintf(b, sizeof b, "%04d0101", year + 1);
    else if (m > 0)
        std::snprintf(b, sizeof b, "%04d%02d01", year, m + 1);
    else {
        std::snprintf(b, sizeof b, "%d", year);
        message("Отчетный период не распознан",
                "Месяц отчетного периода \"" + monthRaw +
                    "\" не распознан: проверьте поле месяца в файле отчета.||Подробности: "
                    "Scan_buffer_XML665|Поле Month не распознано:|DTMO = " +
                    std::string(b) +
                        "|Month = " + month + "|Year = " + std::to_string(year) +
                        "|исходное поле = " + monthRaw);
    }
    DTMO = b;
    if (DTMO != dateText(DATE, "@d12", true) &&
        message("Внимание!",
                "Дата отчета \"" + DTMO + "\" не совпадает с заданной \"" +
                    dateText(DATE, "@d12", true) + "\"!||Продолжать?",
                Icon::Warning, BtnYes | BtnNo, BtnNo) != BtnYes) {
        OK = 0;
        return false;
    }
    return CheckAlreadySentBySum();
}

} // namespace tq
