#include "formats/xls/xls_filter.h"

#include "platform/codepage.h"
#include "platform/text_trim.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace tq {

namespace {

struct Value {
    std::string text;
};

bool asNumber(const std::string& s, double& d) {
    std::string t(trim(s));
    if (t.empty())
        return false;
    for (char& c : t)
        if (c == ',')
            c = '.';
    char* end = nullptr;
    d = std::strtod(t.c_str(), &end);
    return end && *end == 0;
}

bool truth(const Value& v) {
    double d;
    if (asNumber(v.text, d))
        return d != 0;
    return !trimRight(v.text).empty();
}

class Parser {
public:
    Parser(std::string_view e, const std::function<std::string(std::string_view)>& f)
        : s_(e), field_(f) {}

    XlsFilterResult run() {
        XlsFilterResult r;
        Value v;
        bool single = true;
        if (!orExpr(v, single) || (skip(), pos_ != s_.size())) {
            r.error = err_ ? err_ : 800;
            r.errorText = err_ == 801 ? "Unknown variable" : "Bad expression syntax";
            return r;
        }
        r.value = v.text;
        return r;
    }

private:
    void skip() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t'))
            ++pos_;
    }
    bool word(std::string_view w) {
        skip();
        if (s_.size() - pos_ < w.size())
            return false;
        for (std::size_t i = 0; i < w.size(); ++i)
            if (cp1251Upper(static_cast<unsigned char>(s_[pos_ + i])) != static_cast<unsigned char>(w[i]))
                return false;
        std::size_t after = pos_ + w.size();
        if (after < s_.size()) {
            unsigned char c = static_cast<unsigned char>(s_[after]);
            if (std::isalnum(c) || c == '_')
                return false;
        }
        pos_ = after;
        return true;
    }
    bool orExpr(Value& v, bool& single) {
        if (!andExpr(v, single))
            return false;
        while (word("OR")) {
            Value r;
            bool s2;
            if (!andExpr(r, s2))
                return false;
            v.text = truth(v) || truth(r) ? "1" : "0";
            single = false;
        }
        return true;
    }
    bool andExpr(Value& v, bool& single) {
        if (!notExpr(v, single))
            return false;
        while (word("AND")) {
            Value r;
            bool s2;
            if (!notExpr(r, s2))
                return false;
            v.text = truth(v) && truth(r) ? "1" : "0";
            single = false;
        }
        return true;
    }
    bool notExpr(Value& v, bool& single) {
        if (word("NOT")) {
            if (++depth_ > 64 || !notExpr(v, single))
                return false;
            --depth_;
            v.text = truth(v) ? "0" : "1";
            single = false;
            return true;
        }
        return compare(v, single);
    }
    bool compare(Value& v, bool& single) {
        if (!primary(v, single))
            return false;
        skip();
        std::string op;
        for (std::string_view o : {"<>", "<=", ">=", "=", "<", ">"})
            if (s_.substr(pos_, o.size()) == o) {
                op = o;
                pos_ += o.size();
                break;
            }
        if (op.empty())
            return true;
        Value r;
        bool s2;
        if (!primary(r, s2))
            return false;
        int c;
        double a, b;
        if (asNumber(v.text, a) && asNumber(r.text, b))
            c = a < b ? -1 : a > b ? 1 : 0;
        else {
            std::string_view x = trimRight(v.text), y = trimRight(r.text);
            c = x < y ? -1 : x > y ? 1 : 0;
        }
        bool res = op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0 : op == ">" ? c > 0
                   : op == "<=" ? c <= 0 : c >= 0;
        v.text = res ? "1" : "0";
        single = false;
        return true;
    }
    bool reference(Value& v) {
        // pos_ at "~": letters up to the closing "~".
        std::size_t end = s_.find('~', pos_ + 1);
        if (end == std::string_view::npos)
            return false;
        std::string letters = upper1251(s_.substr(pos_ + 1, end - pos_ - 1));
        pos_ = end + 1;
        v.text = field_(letters);
        return true;
    }
    bool primary(Value& v, bool& single) {
        single = true;
        skip();
        if (pos_ >= s_.size())
            return false;
        char c = s_[pos_];
        if (c == '(') {
            ++pos_;
            if (++depth_ > 64 || !orExpr(v, single))
                return false;
            --depth_;
            skip();
            if (pos_ >= s_.size() || s_[pos_] != ')')
                return false;
            ++pos_;
            return true;
        }
        if (c == '~')
            return reference(v);
        if (c == '\'' || c == '"') {
            // A quoted reference is still a reference.
            if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '~') {
                std::size_t save = pos_;
                ++pos_;
                if (reference(v) && pos_ < s_.size() && s_[pos_] == c) {
                    ++pos_;
                    return true;
                }
                pos_ = save;
            }
            std::string t;
            ++pos_;
            for (;;) {
                if (pos_ >= s_.size())
                    return false;
                if (s_[pos_] == c) {
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == c) {
                        t += c;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                t += s_[pos_++];
            }
            v.text = t;
            return true;
        }
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
            std::size_t b = pos_++;
            while (pos_ < s_.size() && ((s_[pos_] >= '0' && s_[pos_] <= '9') || s_[pos_] == '.'))
                ++pos_;
            v.text = std::string(s_.substr(b, pos_ - b));
            double d;
            return asNumber(v.text, d);
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0)
            err_ = 801;
        return false;
    }

    std::string_view s_;
    const std::function<std::string(std::string_view)>& field_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    int err_ = 0;
};

} // namespace

XlsFilterResult evalXlsFilter(std::string_view expr,
                              const std::function<std::string(std::string_view)>& field) {
    return Parser(expr, field).run();
}

} // namespace tq
