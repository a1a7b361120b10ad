/*
 * Cuts report keys out of file names by fixed positions, counted from 1 with both ends included,
 * and turns result codes and short dates into their stored form. The intake looks up sent reports
 * by these keys, so empty keys leave a file unbound. The date helper serves both the archive name
 * reader and the intake.
 */
#include "regulators/customs/control_statements/vbk_names.h"

#include "exchange/core/exd_intake_text.h"
#include "exchange/core/journal_records.h"
#include "platform/ui_port.h"

#include <cctype>

namespace tq::modules::customs {

using intake::chars;

int mVBK_GetOKUD_From_FN(std::string_view name, std::string& RNKO, std::string& OKUD) {
    // Callers pass fresh strings and take an empty OKUD to mean that the name gave no keys.
    if (name.size() != 39)
        return 0;
    OKUD = chars(name, 4, 11) + chars(name, 22, 25);
    RNKO = chars(name, 13, 16) + chars(name, 18, 21);
    return 0;
}

int mDIVBK_GetUKUD_From_FN(cEXD* exd, std::string_view name, std::string& RNKO, std::string& DTMO,
                           std::string& OKUD) {
    RNKO.clear();
    DTMO.clear();
    OKUD.clear();
    const std::string head = chars(name, 1, 5);
    if (head != "DIVBK" && head != "DFMVK") {
        if (exd)
            message("Ключи ВБК не определены",
                    "Имя файла " + std::string(name) +
                        " не начинается с DIVBK или DFMVK: ключи отчета по нему не найти."
                        "||Подробности: mDIVBK_GetUKUD_From_FN: " + head,
                    Icon::Warning);
        return 0;
    }
    OKUD = "DIVBK_" + chars(name, 24, 26);
    if (const int32_t d = vbkDateOf6(chars(name, 17, 22)))
        DTMO = journalDate(d);
    RNKO = chars(name, 7, 10);
    // "DIVBK_1234_0000_260115_001" gives RNKO "1234", DTMO "20260115" and OKUD "DIVBK_001". With
    // branch 0002 RNKO is "12340002".
    const std::string branch = chars(name, 12, 15);
    if (branch != "0000")
        RNKO += branch;
    return 0;
}

std::string vbkReceiptResult(std::string_view rez) {
    if (rez == "0")
        return "подтверждено";
    if (rez == "1")
        return "не подтверждено";
    if (rez == "2")
        return "ВБК отсутствует в ДФМиВК";
    if (rez == "3")
        return "ошибка формата";
    return "????";
}

int32_t vbkDateOf6(std::string_view yymmdd) {
    if (yymmdd.size() != 6)
        return 0;
    for (char c : yymmdd)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0;
    // The century is fixed: "260115" is read as 20260115.
    return intake::dateOf8("20" + std::string(yymmdd));
}

std::string vbkMemberToken(std::string_view folder, std::string_view member) {
    std::string f(folder);
    for (std::size_t i = 0; i + 5 <= f.size(); ++i) {
        std::string part = f.substr(i, 5);
        for (char& c : part)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        // "in\~nnn~" with member "DFMVK_1234_0000_260115_001" gives "in\260115_001".
        if (part == "~NNN~")
            return f.replace(i, 5, chars(member, 17, 26));
    }
    return f;
}

} // namespace tq::modules::customs
