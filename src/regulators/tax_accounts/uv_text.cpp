// The notice is read in four stages: its header up to the line "Файл ...", the lines of the
// files it lists, the result line, and the lines of its signature.
#include "regulators/tax_accounts/uv_text.h"

#include "platform/picture.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tq::modules::tax_accounts {

namespace uv_text_detail {

// A notice never lists more files than this; a larger count is hostile and is cut to it.
constexpr long kMaxListed = 100000;

// Words 1 to 16 of a line split at every blank, at most 63 characters each, the last taking
// the rest of the line.
std::array<std::string, 17> words(std::string_view line) {
    std::array<std::string, 17> w;
    std::size_t at = 0;
    for (int i = 1; i <= 16 && at <= line.size(); ++i) {
        const std::size_t blank = i == 16 ? std::string_view::npos : line.find(' ', at);
        std::string_view piece =
            line.substr(at, blank == std::string_view::npos ? line.npos : blank - at);
        w[i] = std::string(piece.substr(0, 63));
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
                     std::vector<std::pair<std::string, std::string>>& files) {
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
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const auto w = words(line);
        switch (stage) {
        case Header:
            if (w[1] == "Дата")
                g.LDATEARJ = dateOf(w[7].empty() ? w[6] : w[7]);
            else if (w[1] == "Время")
                g.LTIMEARJ = timeOf(w[7]);
            else if (w[1] == "Регистрационный")
                g.SZBANKREG = w[8];
            else if (w[1] == "Файл") {
                g.SZFNARJ = w[2].substr(0, w[2].find(','));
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
            files.emplace_back(std::string(), std::string(line));
            if (++listed >= g.NREC)
                stage = Result;
            break;
        case Result:
            g.SZRESULT = line;
            if (line.rfind("принят", 0) == 0 || line.rfind("ПРИНЯТ", 0) == 0 ||
                line.rfind("Принят", 0) == 0)
                g.LRESULT = 1;
            stage = Sign;
            break;
        case Sign:
            if (w[1] == "Дата")
                g.LDATEUV = dateOf(w[4]);
            else if (w[1] == "Время")
                g.LTIMEUV = timeOf(w[4]);
            else if (w[1] == "Оператор")
                g.SZOPER = line;
            else if (w[1] == "Телефон")
                g.SZPHONES = line;
            break;
        }
    }
    return 0;
}

int mFTS_ParseUvText_Keys(std::string_view text, tqTxtUvOnArj& g,
                          std::vector<std::pair<std::string, std::string>>& files) {
    mFTS_ParseUvText(text, g, files);
    for (auto& [key, line] : files)
        key = uv_text_detail::part(line, 1, 2) + uv_text_detail::part(line, 39, 50);
    return 0;
}

} // namespace tq::modules::tax_accounts
