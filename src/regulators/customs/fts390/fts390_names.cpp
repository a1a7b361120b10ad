/*
 * Turns a 390-P file name into its separate fields and a lookup key, SZOKUD. mParseFileName clears
 * the group, splits off the extension and hands the rest to NameReader, which cuts it at
 * underscores and picks a reading by the first part or by the number of parts. The readings nest:
 * a receipt or an answer advances pos_, marks its place in route_ and lets the reading of the
 * inner name fill the remaining fields. An empty SZOKUD at the end means the name was not
 * recognised.
 */
#include "regulators/customs/fts390/fts390_names.h"

#include "exchange/core/journal_records.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/number_text.h"
#include "platform/ui_port.h"

#include <string>
#include <vector>

namespace tq::modules::customs {

namespace {

constexpr std::size_t kMaxParts = 16;
constexpr std::size_t kPartWidth = 30;
const std::string_view kCustoms = "FTS0000";
// The caption of the boxes a questionable name shows.
constexpr const char* kQuestionable = "Имя файла 390-П не распознано";

// The name's parts at "_" (the last of them takes the rest), each cut to its width.
std::vector<std::string> splitName(std::string_view s) {
    std::vector<std::string> parts;
    while (true) {
        // The sixteenth part is not searched for a further underscore, so it takes the whole
        // remainder, still cut to 30 characters. Two adjacent underscores give an empty part,
        // which keeps the later parts at their positions.
        std::size_t cut = parts.size() + 1 < kMaxParts ? s.find('_') : std::string_view::npos;
        parts.emplace_back(s.substr(0, std::min(cut, kPartWidth)));
        if (cut == std::string_view::npos)
            break;
        s.remove_prefix(cut + 1);
    }
    return parts;
}

std::string afterFirstUnderscore(std::string_view name) {
    std::size_t cut = name.find('_');
    return cut == std::string_view::npos ? std::string() : std::string(name.substr(cut + 1));
}

// A kind or prefix: three characters, two when the third is a digit.
std::string kindOf(std::string_view part) {
    std::string_view k = part.substr(0, 3);
    // "TPO1..." gives "TPO", while "UV1..." gives "UV", because the digit there already belongs to
    // the next field.
    if (k.size() == 3 && asciiDigit(k[2]))
        k = k.substr(0, 2);
    return std::string(k);
}

// Good for one read(): pos_, types_ and route_ build up during the pass and are not reset. It
// keeps views of the name and the stem, so both strings must outlive it.
class NameReader {
public:
    NameReader(std::string_view name, std::string_view work, int quiet, GFTS390P_FT& g)
        : name_(name), work_(work), quiet_(quiet), g_(g), parts_(splitName(work)) {}

    int read() {
        const std::string& first = part(1);
        // The fixed first parts are tested before the part count, because PB1 or KVT followed by a
        // three-part message also makes four parts and would otherwise be read as a prefixed
        // message.
        if (first == "AFT")
            archive();
        else if (first == "KVT")
            receipt();
        else if (first == "IZVTTUB")
            notice();
        else if (first == "PB1" || first == "PB2")
            pushType(first), answer(first);
        else if (parts_.size() == 3)
            readMessage();
        else if (parts_.size() == 4 || parts_.size() == 6 || parts_.size() == 8)
            prefixed();
        // This outranks rc_: without a key the result is unknown, whatever else was read.
        if (g_.SZOKUD.empty())
            return kFts390NameUnknown;
        return rc_;
    }

private:
    // Counts from 1 and gives an empty string for a part that is absent, so the readers can ask
    // for sender, date or number without checking the length of the name first.
    const std::string& part(std::size_t i) const {
        static const std::string none;
        return i >= 1 && i <= parts_.size() ? parts_[i - 1] : none;
    }
    void pushType(std::string_view kind) {
        // The longest nesting, such as KVT, PB1 and TPO, fills exactly the three slots of SZTYPE.
        if (types_ < 3)
            g_.SZTYPE[types_++] = kind;
    }
    void appendDescr(std::string_view text) { g_.SZDESCR = g_.SZDESCR.str() + std::string(text); }
    std::string route() const { return std::string(route_, 2); }

    // IZVTTUB_AFT_<sender>_<receiver>_<yyyymmdd>_<number>: the territorial office's notice on
    // an archive.
    void notice() {
        pushType("IZVTTUB");
        g_.SZDESCR = "Извещение на ";
        g_.SZREPLYON = afterFirstUnderscore(name_);
        pos_ = 2;
        if (part(pos_) == "AFT") {
            route_[1] = '1';
            archive();
        } else if (quiet_ == 0) {
            tq::message(kQuestionable, "Извещение пришло не архивный файл " + std::string(name_));
        }
        g_.LTYPE = 3;
    }

    // KVT_<name of the file answered>: the customs' receipt.
    void receipt() {
        pushType("KVT");
        g_.SZDESCR = "Квитанция";
        // Taken from the full name, so the extension stays: "KVT_X.xml" gives "X.xml".
        g_.SZREPLYON = afterFirstUnderscore(name_);
        pos_ = 2;
        route_[1] = '2';
        const std::string head = part(pos_).substr(0, 3);
        if (head == "PB1" || head == "PB2")
            pushType(head), answer(head);
        else if (!part(pos_).empty() && part(pos_)[0] == 'B')
            prefixed();
        else
            readMessage();
        // Set last, because the nested readings store their own LTYPE.
        g_.LTYPE = 3;
    }

    // AFT_<sender>_<receiver>_<yyyymmdd>_<number>, from the current part.
    void archive() {
        pushType(part(pos_));
        g_.SZA.clear();
        g_.SZCODENALOG.clear();
        g_.SZSENDER = part(pos_ + 1);
        g_.SZRECEIVER = part(pos_ + 2);
        g_.SZDATE = part(pos_ + 3);
        g_.SZNNN = part(pos_ + 4);
        if (g_.SZSENDER == kCustoms) {
            g_.SZCODEBANK = g_.SZRECEIVER.view();
            g_.SZDIRECTION = "I";
        } else if (g_.SZRECEIVER == kCustoms) {
            g_.SZCODEBANK = g_.SZSENDER.view();
            g_.SZDIRECTION = "O";
        } else {
            if (quiet_ == 0)
                tq::message(kQuestionable, "Непонятный (отправитель-получатель) |" + g_.SZTYPE[0].str() + "|" +
                                    std::string(name_));
            // Reading goes on, so the key and date are still filled; only the bank code and the
            // direction stay empty.
            rc_ = kFts390NameParties;
        }
        // Past the first part, the archive is the one a notice names. Date 20240115 and number
        // 00001 then give "_1IZV24011500001"; an archive from customs standing alone with that
        // number gives "__AFTI00001".
        if (pos_ != 1) {
            const std::string date = g_.SZDATE.str();
            g_.SZOKUD = route() + "IZV" + (date.size() > 2 ? date.substr(2, 6) : std::string()) +
                        g_.SZNNN.str();
        } else {
            g_.SZOKUD = route() + g_.SZTYPE[0].str() + g_.SZDIRECTION.str() + g_.SZNNN.str();
        }
        appendDescr(" Арх.файл");
        g_.LDATE = journalDateValue(g_.SZDATE.view());
    }

    // PB1 or PB2 answering a customs message: the message's name follows.
    void answer(std::string_view kind) {
        const bool confirmation = kind == "PB1";
        g_.SZDESCR = confirmation ? "Подтверждение" : "Отказ в исполнении";
        route_[0] = confirmation ? '1' : '3';
        ++pos_;
        g_.SZREPLYON = afterFirstUnderscore(name_);
        readMessage();
        g_.LTYPE = 3;
    }

    // <kind><a><bank code>_<customs code><yyyymmdd>_<number>, from the current part.
    void readMessage() {
        const std::string& p = part(pos_);
        const std::string kind = kindOf(p);
        g_.LTYPE = kind == "UV" ? 2 : 4;
        pushType(kind);
        // kind is a prefix of p, so this position is at most the length of p and substr cannot
        // throw, even on an empty part.
        g_.SZA = p.substr(kind.size(), 1);
        g_.SZCODEBANK = p.size() > kind.size() + 1 ? p.substr(kind.size() + 1) : std::string();
        const std::string& next = part(pos_ + 1);
        if (g_.LTYPE == 2) {
            g_.SZCODENALOG.clear();
            g_.SZDATE = next;
        } else {
            // "770120240115" splits into code 7701 and date 20240115.
            g_.SZCODENALOG = next.substr(0, 4);
            g_.SZDATE = next.size() > 4 ? next.substr(4, 8) : std::string();
        }
        g_.SZNNN = part(pos_ + 2);
        const std::string upper = upper1251(kind);
        if (upper == "TPO") {
            appendDescr("-Приостановление");
        } else if (upper == "TOO") {
            appendDescr("-Отмена приостановления");
        } else if (upper == "UV") {
            appendDescr("-Уведомление");
        } else if (upper == "AFT") {
            g_.LDATE = journalDateValue(g_.SZDATE.view());
            return;
        } else {
            tq::message(kQuestionable, "Нераспознано " + kind + " в " + std::string(work_));
            return;
        }
        // "TPO11234567_770120240115_00001" gives "__TPO1770100001"; its receipt gives the same key
        // with route "_2". The bank code and the date do not enter the key.
        g_.SZOKUD = route() + kind + g_.SZA.str() + g_.SZCODENALOG.str() + g_.SZNNN.str();
        g_.LDATE = journalDateValue(g_.SZDATE.view());
    }

    // <prefix>_<message name>: a bank message with a prefix part.
    void prefixed() {
        const std::string prefix = kindOf(part(pos_));
        ++pos_;
        // Only the first route character changes, so a receipt for a prefixed message keeps its
        // "2" in the second.
        route_[0] = '2';
        pushType(prefix);
        readMessage();
        g_.LTYPE = 4;
    }

    std::string_view name_;
    std::string_view work_;
    int quiet_;
    GFTS390P_FT& g_;
    std::vector<std::string> parts_;
    std::size_t pos_ = 1;
    std::size_t types_ = 0;
    // Not zero-terminated, which is why route() passes the length.
    char route_[2] = {'_', '_'};
    int rc_ = 0;
};

} // namespace

int mParseFileName(std::string_view name, int quiet, GFTS390P_FT& g) {
    g = GFTS390P_FT{};
    if (name.empty())
        return kFts390NameEmpty;
    // No format has a name that no folder can hold (a separator, a control character, a
    // character Windows forbids, more than a name's length): such a name gets no key.
    if (!fs::isPlainName(name))
        return kFts390NameUnknown;
    const std::string lower = lower1251(name);
    std::string work = lower;
    // The position found in the lowered copy cuts the original name, so lower1251 must keep every
    // character at its place. With several dots, the last one starts the extension.
    std::size_t dot = lower.rfind('.');
    if (dot != std::string::npos) {
        g.SZEXT = lower.substr(dot + 1);
        work = std::string(name.substr(0, dot));
    }
    g.SZFN = work;
    const int rc = NameReader(name, work, quiet, g).read();
    // A date the name gives is a day of the calendar (not 31 February, not month 13).
    if (rc != kFts390NameUnknown && !g.SZDATE.empty() && g.LDATE == 0) {
        // Replaces kFts390NameParties too, and drops the fields already read. An empty date does
        // not come here.
        g = GFTS390P_FT{};
        return kFts390NameUnknown;
    }
    return rc;
}

} // namespace tq::modules::customs
