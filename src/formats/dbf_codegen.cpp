/*
 * Turns the structure list of a loaded table into three source texts and writes a finished text to
 * disk. Each generator walks the list once, in order, and switches on dbfTypeOf to choose the SQL
 * expression, the member type or the bind call. The entry typed '*' is no table field: the SELECT
 * gives it a constant, the other two emit nothing for it. The generators only return strings;
 * dbfSaveGenerated does the writing and tells the operator.
 */
#include "formats/dbf_codegen.h"

#include "common/misc.h"
#include "formats/dbf_file.h"
#include "platform/ui_port.h"

#include <algorithm>

namespace tq {

namespace {

constexpr const char* kEol = "\r\n";

// A DBF name as a C++ member name.
std::string member(std::string_view name) {
    // Works byte by byte, so each byte outside A-Z, a-z, 0-9 and _ becomes one underscore. A
    // leading digit or an empty name gets an F in front: "1ST-NAME" gives "F1ST_NAME".
    std::string m;
    for (char c : name) {
        bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        m += ok ? c : '_';
    }
    if (m.empty() || (m[0] >= '0' && m[0] <= '9'))
        m = "F" + m;
    return m;
}

// A text inside a C++ string literal.
std::string literal(std::string_view s) {
    std::string o;
    for (char c : s) {
        if (c == '"' || c == '\\')
            o += '\\';
        o += c;
    }
    return o;
}

std::string padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

} // namespace

std::string dbfGenSql(const Queue<tqDBFStruct>& st, std::string_view tableFile) {
    std::string o = std::string("Select ") + kEol;
    for (const tqDBFStruct& e : st) {
        std::string n = e.NAME.str();
        switch (dbfTypeOf(e)) {
        case '*':
            // No comma here: each field line brings its own leading comma, so the select list is
            // well formed when this entry comes first.
            o += "        1";
            break;
        case 'D':
            o += "        ,'" + n + "' = convert(varchar," + n + ",104)";
            break;
        default:
            o += "        ,'" + n + "' = " + n;
            break;
        }
        o += kEol;
    }
    o += "  From " + std::string(tableFile) + kEol;
    return o;
}

// Builds the struct, the TQ_RECORD list, the list format and the field list in one pass, so all
// four keep the same column order. Code uses the cleaned name m; the external name, the format and
// the field list keep the table's own name n.
std::string dbfGenRecord(const Queue<tqDBFStruct>& st) {
    std::string decl = std::string("struct qCLW {") + kEol;
    std::string fields = std::string("TQ_RECORD(qCLW");
    std::string format, names;
    for (const tqDBFStruct& e : st) {
        char t = dbfTypeOf(e);
        if (t == '*')
            continue;
        std::string n = e.NAME.str(), m = member(n), len = std::to_string(e.LENGTH);
        std::string type, ext = n, pic, part;
        switch (t) {
        case 'D':
            type = "tq::cstring<9>";
            pic = "@p####.##.##p";
            part = "40R(2)|M~" + n + "~@p####.##.##p@";
            break;
        case 'L':
        case 'I':
            type = "int32_t";
            pic = "@n11";
            part = "40R(2)|M~" + n + "~@n11@";
            break;
        case 'C':
            // One byte more than the field, for the closing zero: length 20 gives cstring<21>,
            // picture @s20 and S(100).
            type = "tq::cstring<" + std::to_string(e.LENGTH + 1) + ">";
            pic = "@s" + len;
            part = "100L(2)|M~" + n + "~S(" + std::to_string(e.LENGTH * 5) + ")@s" + len + "@";
            break;
        default: {
            // Numbers are kept as decimals (never floating point) where they fit one.
            bool number = t == 'N' || t == 'F';
            // At least one digit is declared even for LENGTH 0, and places never exceed digits. N
            // with 10 digits and 2 places becomes decimal<10, 2>; numbers over 18 digits and the
            // remaining types become double.
            int digits = std::max<int>(e.LENGTH, 1), places = std::min<int>(e.P, digits);
            if (number && digits <= 18)
                type =
                    "tq::decimal<" + std::to_string(digits) + ", " + std::to_string(places) + ">";
            else
                type = "double";
            ext = n + "/F=" + std::string(1, t) + len;
            // A number without places leaves them out: N of length 5 is written /F=N5, with two
            // places /F=N5.2. Types other than N and F carry the places even when zero.
            if (!number || e.P)
                ext += "." + std::to_string(e.P);
            pic = "@n18.2b";
            part = "70R(2)|M~" + n + "~@n18.2b@";
            break;
        }
        }
        decl += "    " + padded(type, 22) + " " + m + ";" + kEol;
        // The comma opens each entry, so the last one leaves none before the closing bracket.
        fields += std::string(",") + kEol + "          TQ_FIELD(" + m + ").name(\"" + literal(ext) +
                  "\").picture(\"" + pic + "\")";
        format += part;
        names += (names.empty() ? "" : ",") + n;
    }
    std::string o = decl + "};" + kEol + fields + ")" + kEol + kEol;
    o += "// List format of the columns." + std::string(kEol);
    o += "constexpr const char* kqCLWFormat = \"" + literal(format) + "\";" + kEol + kEol;
    o += "// The field list that binds the table to qCLW in mDBF2Queue." + std::string(kEol);
    o += "constexpr const char* kqCLWFields = \"" + literal(names) + "\";";
    return o;
}

std::string dbfGenBind(const Queue<tqDBFStruct>& st) {
    std::string o;
    auto line = [&](const std::string& s) { o += s + kEol; };
    line("  cMSSQL.mDBcmd(sql);");
    line("  if (cMSSQL.mDBsqlexec() == SUCCEED) {");
    line("    while (cMSSQL.mDBresults() == SUCCEED) {");
    line("      if (cMSSQL.mDBcmdrow() == FAIL) continue;");
    // Binding is written once, ahead of the row loop, but a date has to be converted for each row,
    // so these assignments are collected here and put inside that loop.
    std::string dates;
    int k = 0, n = -1;
    for (const tqDBFStruct& e : st) {
        // Counts each entry, also one that gets no bind call, so a column's number stays its place
        // in the list: with '*' first at 0, the next field is 1.
        ++n;
        std::string m = member(e.NAME.view()), col = std::to_string(n);
        switch (dbfTypeOf(e)) {
        case 'L':
        case 'I':
            line("      cMSSQL.mDBbind_Long(" + col + ", qCLW." + m + ");");
            break;
        case 'C':
            line("      cMSSQL.mDBbind_Str(" + col + ", qCLW." + m + ");");
            break;
        case 'N':
        case 'F':
            line("      cMSSQL.mDBbind_Real(" + col + ", qCLW." + m + ");");
            break;
        case 'D': {
            std::string dt = "DT" + std::to_string(++k);
            line("      cMSSQL.mDBbind_DateTime(" + col + ", " + dt + ", sizeof(" + dt + "));");
            dates += "          qCLW." + m + " = cMSSQL.mDI2Date(" + dt + ");" + kEol;
            break;
        }
        default:
            break;
        }
    }
    line("      while (cMSSQL.mDBnextrow() != NO_MORE_ROWS) {");
    o += dates;
    line("");
    line("          q.add(qCLW);");
    line("      }");
    line("    }");
    line("  }");
    return o;
}

int dbfSaveGenerated(std::string_view file, const std::string& text) {
    if (Status st = fs::writeAtomic(file, text); !st) {
        message("Ошибка записи файла",
                "Файл " + std::string(file) + " не записан.||Подробности: Error WriteFile |" +
                    std::string(file) + "|" + failureText(st),
                Icon::Error, BtnOk, BtnOk);
        return -1;
    }
    message("Файл сохранен",
            "Файл сохранен: " + std::string(file) + "||Подробности: Saved to " + std::string(file),
            Icon::Information, BtnOk, BtnOk);
    return 0;
}

} // namespace tq
