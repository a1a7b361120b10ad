// What the receipt readers share: dates, times and numbers read from receipt texts, and the
// parse of a text with the exchange object's XML reader. Internal to the exchange core.
#pragma once

#include "common/tqxml.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_receipt_readers.h"
#include "platform/clock.h"
#include "platform/field_checks.h"
#include "platform/picture.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq::receipt {

// Three groups of digits with one separator between them ("26.03.2019", "14:05:30");
// false for anything else.
inline bool threeNumbers(std::string_view s, int& a, int& b, int& c) {
    int v[3] = {0, 0, 0};
    std::size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 4)
            v[k] = v[k] * 10 + (s[i++] - '0');
        if (i == start)
            return false;
        if (k < 2) {
            if (i >= s.size() || (s[i] >= '0' && s[i] <= '9'))
                return false;
            ++i;
        }
    }
    if (i != s.size())
        return false;
    a = v[0], b = v[1], c = v[2];
    return true;
}

// dd.mm.yyyy (any one separator) as a day number; 0 when it cannot be read.
inline int32_t readDate(std::string_view s) {
    int d, m, y;
    return threeNumbers(s, d, m, y) ? dateFromYmd(y, m, d) : 0;
}

// hh:mm:ss (any one separator) as a time; 0 when it cannot be read.
inline int32_t readTime(std::string_view s) {
    int h, m, sec;
    if (!threeNumbers(s, h, m, sec) || h > 23 || m > 59 || sec > 59)
        return 0;
    return clockFromHms(h, m, sec);
}

// The number a text starts with (blanks and a sign allowed), 0 when none; never overflows.
inline int32_t readNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool neg = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if (v < 10000000000LL)
            v = v * 10 + (s[i] - '0');
    if (v > INT32_MAX)
        v = INT32_MAX;
    return int32_t(neg ? -v : v);
}

inline std::string hms6(int32_t time) {
    if (!time)
        return {};
    Hms t = hmsFromClock(time);
    char b[16];
    std::snprintf(b, sizeof b, "%02d%02d%02d", t.hour, t.minute, t.second);
    return b;
}

// A text parsed into a tag queue with the exchange object's reader (or a reader of its own
// when the object has none yet); the queue is emptied when the parse goes out of scope.
// rc is the reader's result: negative when the text could not be read to its end.
struct Parsed {
    cXML own;
    cXML* xml;
    tqXML q;
    int rc = 0;
    // Received texts: well-formed XML or refused, whatever the shared reader was set to; an
    // element's long text is kept whole beside the head DATA keeps (whole()).
    Parsed(cXML* shared, std::string_view root, std::string_view text) {
        xml = shared ? shared : &own;
        const int32_t strict = std::exchange(xml->FSTRICT, 1);
        const int32_t keep = std::exchange(xml->FXML, 1);
        rc = xml->mBuff2XML(q, root, text, root);
        xml->FSTRICT = strict;
        xml->FXML = keep;
    }
    ~Parsed() { xml->mFreeQueue(q); }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;
    // The entry's value was longer than the reader keeps of it (DATA holds 254 characters).
    bool longer(std::size_t pos) const { return q[pos].POS2() != 0; }
    // The entry's whole value where the queue kept it (an element's long text), else DATA; with
    // `cut` whether even that is only the value's head.
    std::string_view whole(std::size_t pos, bool& cut) const {
        const tqXMLEntry e = q[pos];
        cut = e.POS2() != 0 && !e.PTR();
        return e.PTR() ? e.value() : e.DATA();
    }
};

// Holds the values of a received text to their fields and formats: a value longer than its
// field or not of its format is refused, never cut, and so is a field given twice where one is
// allowed. The first refusal is kept; the reader then answers kReceiptBadValue.
class Held {
public:
    using Format = std::string (*)(std::string_view field, std::string_view v);

    // A value of the field `name`; `longer`: the XML reader kept only the head of it.
    // `once`: the field may be given only once in the text.
    template <std::size_t N>
    void put(cstring<N>& field, std::string_view v, const char* name, bool longer,
             Format format = nullptr, bool once = true) {
        if (once)
            this->once(&field, name);
        if (!why_.empty())
            return;
        if (longer)
            why_ = std::string(name) + ": не более " + std::to_string(N - 1) +
                   " знаков, получено больше";
        else
            why_ = checks::length(name, v, N - 1);
        if (why_.empty() && format)
            why_ = format(name, v);
        if (why_.empty())
            field = v;
    }
    // A value kept as a number (a day, a time, a count): held to its format, given once, then
    // read with `read`.
    void put(int32_t& field, std::string_view v, const char* name, bool longer, Format format,
             int32_t (*read)(std::string_view), bool once = true) {
        if (once)
            this->once(&field, name);
        if (why_.empty() && longer)
            why_ = std::string(name) + ": значение слишком длинное";
        check(v, name, format);
        if (why_.empty())
            field = read(v);
    }
    // A value with no field of its own held to its format (a count read as a number).
    void check(std::string_view v, const char* name, Format format) {
        if (why_.empty())
            why_ = format(name, v);
    }
    // The refusal of a field given twice, kept by its own marker.
    void once(const void* marker, const char* name) {
        if (!why_.empty())
            return;
        for (const void* f : given_)
            if (f == marker) {
                why_ = std::string(name) + ": поле дано дважды, допустимо одно";
                return;
            }
        given_.push_back(marker);
    }
    bool refused() const { return !why_.empty(); }
    const std::string& why() const { return why_; }

private:
    std::vector<const void*> given_;
    std::string why_;
};

// The dates of the receipts: dd.mm.yyyy, or dd/mm/yyyy as some offices write them; a day that
// exists.
inline std::string receiptDate(std::string_view field, std::string_view v) {
    if (v.size() == 10 && v[2] == '/' && v[5] == '/') {
        std::string dotted(v);
        dotted[2] = dotted[5] = '.';
        return checks::date(field, dotted).empty() ? std::string() : checks::date(field, v);
    }
    return checks::date(field, v);
}

// The times of the receipts: hh:mm:ss, or hh.mm.ss as some offices write them.
inline std::string receiptTime(std::string_view field, std::string_view v) {
    if (v.empty())
        return {};
    auto two = [&](std::size_t at, int max) {
        return v[at] >= '0' && v[at] <= '9' && v[at + 1] >= '0' && v[at + 1] <= '9' &&
               (v[at] - '0') * 10 + (v[at + 1] - '0') <= max;
    };
    if (v.size() == 8 && (v[2] == ':' || v[2] == '.') && v[5] == v[2] && two(0, 23) &&
        two(3, 59) && two(6, 59))
        return {};
    return checks::refusal(field, "время в виде чч:мм:сс, часы 00-23, минуты и секунды 00-59",
                           v);
}

// A count or a size of a receipt: a whole number.
inline std::string receiptNumber(std::string_view field, std::string_view v) {
    return checks::wholeNumber(field, v, 9);
}

// The moment a report was registered: dd.mm.yyyy hh:mm:ss.
inline std::string registrationMoment(std::string_view field, std::string_view v) {
    if (v.size() != 19 || v[10] != ' ' || !checks::date(field, v.substr(0, 10)).empty() ||
        v[13] != ':' || !receiptTime(field, v.substr(11)).empty())
        return checks::refusal(field, "дата и время в виде дд.мм.гггг чч:мм:сс", v);
    return {};
}

// A reader's refusal of a value: logged, given to the caller, the code answered.
inline int refusedValue(cEXD& exd, const char* reader, const Held& held, std::string* why) {
    exd.mLog(std::string(reader) + ": квитанция отвергнута: " + held.why(), 2);
    if (why)
        *why = held.why();
    return kReceiptBadValue;
}

// The failure of a reader: logged and given to the caller, who gets the code.
inline int failed(cEXD& exd, const char* reader, int rc, std::string* why = nullptr) {
    const std::string text = "текст квитанции не прочитан, код " + std::to_string(rc);
    exd.mLog(std::string(reader) + ": " + text, 2);
    if (why)
        *why = text;
    return rc;
}

} // namespace tq::receipt
