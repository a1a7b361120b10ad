// The notice is read in four stages: its header up to the line "Файл ...", the lines of the
// files it lists, the result line, and the lines of its signature.
#include "regulators/tax_accounts/uv_text.h"

#include "platform/field_checks.h"
#include "platform/picture.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tq::modules::tax_accounts {

namespace uv_text_detail {

// A notice never lists more files than this; a larger count is hostile and is refused.
constexpr long kMaxListed = 100000;

// Words 1 to 16 of a line split at every blank, at most 63 characters each, the last taking
// the rest of the line.
std::array<std::string, 17> words(std::string_view line, bool* cut = nullptr) {
    std::array<std::string, 17> w;
    std::size_t at = 0;
    for (int i = 1; i <= 16 && at <= line.size(); ++i) {
        const std::size_t blank = i == 16 ? std::string_view::npos : line.find(' ', at);
        std::string_view piece =
            line.substr(at, blank == std::string_view::npos ? line.npos : blank - at);
        w[i] = std::string(piece.substr(0, 63));
        if (cut && piece.size() > 63)
            *cut = true;
        if (blank == std::string_view::npos)
            break;
        at = blank + 1;
    }
    return w;
}

int32_t dateOf(std::string_view s) {
    std::string v;
    return readPicture("@d06.", s, v) ? std::atoi(v.c_str()) : 0;
}

int32_t timeOf(std::string_view s) {
    std::string v;
    return readPicture("@t04", s, v) ? std::atoi(v.c_str()) : 0;
}

std::string part(std::string_view s, std::size_t from, std::size_t to) {
    if (from == 0 || from > s.size())
        return {};
    return std::string(s.substr(from - 1, to - from + 1));
}

} // namespace uv_text_detail

int mFTS_ParseUvText(std::string_view text, tqTxtUvOnArj& g,
                     std::vector<std::pair<std::string, std::string>>& files, std::string* why) {
    using namespace uv_text_detail;
    g = tqTxtUvOnArj{};
    files.clear();
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end == std::string_view::npos ? text.npos : end - at));
        at = end == std::string_view::npos ? text.size() : end + 2;
    }
    enum { Header, List, Result, Sign } stage = Header;
    long listed = 0;
    std::string refused;
    unsigned given = 0; // the lines read so far, a bit each
    // A value held to its rule (empty: right) and its line given once.
    auto hold = [&](unsigned bit, std::string_view name, std::string rule) {
        if (!refused.empty())
            return;
        if ((given & bit) != 0)
            refused = std::string(name) + ": строка дана дважды, допустима одна";
        else
            refused = std::move(rule);
        given |= bit;
    };
    for (std::size_t n = 0; n < lines.size() && refused.empty(); ++n) {
        const std::string_view line = lines[n];
        bool cut = false; // a word longer than 63 characters, which the split cuts
        const auto w = words(line, &cut);
        if (cut && (stage == Header || stage == Sign) &&
            (w[1] == "Дата" || w[1] == "Время" || w[1] == "Регистрационный" || w[1] == "Файл")) {
            refused = w[1] + ": слово строки длиннее 63 знаков";
            break;
        }
        switch (stage) {
        case Header:
            if (w[1] == "Дата") {
                const std::string& d = w[7].empty() ? w[6] : w[7];
                hold(1u << 0, "Дата получения архива", checks::date("Дата получения архива", d));
                g.LDATEARJ = dateOf(d);
            } else if (w[1] == "Время") {
                hold(1u << 1, "Время получения архива",
                     checks::time("Время получения архива", w[7]));
                g.LTIMEARJ = timeOf(w[7]);
            } else if (w[1] == "Регистрационный") {
                hold(1u << 2, "Регистрационный номер",
                     checks::length("Регистрационный номер", w[8], g.SZBANKREG.capacity - 1));
                g.SZBANKREG = w[8];
            } else if (w[1] == "Файл") {
                const std::string name = w[2].substr(0, w[2].find(','));
                hold(1u << 3, "Файл", checks::length("Файл", name, g.SZFNARJ.capacity - 1));
                // A number may be written with the comma that ends its part of the line.
                auto number = [](std::string_view v) {
                    return v.ends_with(',') ? v.substr(0, v.size() - 1) : v;
                };
                hold(1u << 4, "Размер", checks::wholeNumber("Размер", number(w[4]), 9));
                hold(1u << 5, "Файлов", checks::wholeNumber("Файлов", number(w[6]), 9));
                if (refused.empty() && std::atol(w[6].c_str()) > kMaxListed)
                    refused = "Файлов: не более " + std::to_string(kMaxListed) + ", получено " +
                              w[6];
                g.SZFNARJ = name;
                g.LFILESIZE = int32_t(std::atol(w[4].c_str()));
                g.NREC = int32_t(std::clamp(std::atol(w[6].c_str()), 0L, kMaxListed));
                stage = g.NREC > 0 ? List : Result;
            }
            if (n == 3) {
                const std::string_view bic = trimRight(line);
                if (bic.size() == 9 && bic.find_first_not_of("0123456789") == bic.npos)
                    g.SZBANKBIC = bic;
            }
            break;
        case List:
            // A listed line is a file name of the bank's archive (63 characters at most).
            if (std::string r = checks::length("Строка списка файлов", line, 63); !r.empty())
                refused = std::move(r);
            files.emplace_back(std::string(), std::string(line));
            if (++listed >= g.NREC)
                stage = Result;
            break;
        case Result:
            hold(1u << 6, "Результат",
                 checks::length("Результат", line, g.SZRESULT.capacity - 1));
            g.SZRESULT = line;
            if (line.rfind("принят", 0) == 0 || line.rfind("ПРИНЯТ", 0) == 0 ||
                line.rfind("Принят", 0) == 0)
                g.LRESULT = 1;
            stage = Sign;
            break;
        case Sign:
            if (w[1] == "Дата") {
                hold(1u << 7, "Дата подписи", checks::date("Дата подписи", w[4]));
                g.LDATEUV = dateOf(w[4]);
            } else if (w[1] == "Время") {
                hold(1u << 8, "Время подписи", checks::time("Время подписи", w[4]));
                g.LTIMEUV = timeOf(w[4]);
            } else if (w[1] == "Оператор") {
                hold(1u << 9, "Оператор",
                     checks::length("Оператор", line, g.SZOPER.capacity - 1));
                g.SZOPER = line;
            } else if (w[1] == "Телефон") {
                hold(1u << 10, "Телефон",
                     checks::length("Телефон", line, g.SZPHONES.capacity - 1));
                g.SZPHONES = line;
            }
            break;
        }
    }
    // A notice cut short: no line naming the archive, fewer files than it counts, no result.
    if (refused.empty() && stage == Header)
        refused = "нет строки \"Файл\" с именем архива";
    else if (refused.empty() && (stage == List || stage == Result))
        refused = "текст обрывается до строки результата";
    if (!refused.empty()) {
        g = tqTxtUvOnArj{};
        files.clear();
        if (why)
            *why = "Уведомление ТУ: " + refused;
        return -1;
    }
    return 0;
}

int mFTS_ParseUvText_Keys(std::string_view text, tqTxtUvOnArj& g,
                          std::vector<std::pair<std::string, std::string>>& files,
                          std::string* why) {
    if (mFTS_ParseUvText(text, g, files, why) != 0)
        return -1;
    for (auto& [key, line] : files)
        key = uv_text_detail::part(line, 1, 2) + uv_text_detail::part(line, 39, 50);
    return 0;
}

} // namespace tq::modules::tax_accounts
