// The two classifiers of the tax service's file names. They share one walk over the name's
// parts; what differs (the number of parts, the document table, the bank replies and the names
// not meant for the bank) is chosen by the variant.
#include "regulators/tax/fns_names.h"

#include "exchange/core/exd_intake_text.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/number_text.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <array>
#include <cctype>
#include <cstring>
#include <vector>

namespace tq::modules::tax {

namespace {

// Turns a tax service file name into a filled record and a key, SZOKUD, that ties a file to the
// document it concerns. The name is cut at "_", and `run` picks a handler by the first part or,
// failing that, by the number of parts. Handlers for receipts, notices and replies peel off their
// own part, mark the key's two-character prefix and hand the rest to `document` or `archive`,
// which build the key. They share the part index, the prefix and the type list, so the prefix has
// to be set before the inner handler runs, and what the outer one overrides has to be set after.
struct DocType {
    std::string_view type;
    std::string_view descr;
    std::string_view key; // empty: the type itself
};

// 440-P document types; BVD's key gets its extra parts in the document name.
constexpr DocType kDocs440[] = {
    {"RPO", "-Приостановление"},
    {"ROO", "-Отмена приостановления"},
    {"PNO", "-Поручение на списание"},
    {"PPD", "-Поручение на перечисление"},
    {"PKO", "-Поручение на перевод"},
    {"APN", "-Приостановление Поручений"},
    {"APO", "-Отмена Поручений"},
    {"APZ", "-Отзыв Поручений"},
    {"TRB", "-Требование"},
    {"TRG", "-Требование по гарантии"},
    {"ZSN", "-Запрос о счетах"},
    {"ZSO", "-Запрос об остатках"},
    {"ZSV", "-Запрос выписок"},
    {"ZBN", "-Счета на б\\н"},
    {"RBN", "-Приостановление на б\\н"},
    {"ZBO", "-Остатки на б\\н"},
    {"PBN", "-неисполнение поруч НО б\\н"},
    {"PNP", "-неисполнение поруч НО б\\н"},
    {"BNP", "-неисполнение поруч НП б\\н"},
    {"BUV", "-Уведомление"},
    {"BZ1", "-Запрос на повтор"},
    {"BNS", "-Сведения о счетах"},
    {"BOS", "-Сведения об остатках"},
    {"BVS", "-Выписка осн"},
    {"BVD", "-Выписка доп"},
    {"ZBV", "-Выписка б/н"},
};

// 365-P document types with their one-character key parts; BV also keeps its part number.
constexpr DocType kDocs365[] = {
    {"BUV", "-Уведомление", "BUV"},
    {"RBN", "-Приостановление", "B"},
    {"RPO", "-Приостановление", "P"},
    {"ROO", "-Отмена приостановления", "O"},
    {"PNO", "-Поручение на списание", "N"},
    {"ZNO", "-Запрос налогового органа", "Z"},
    {"TRB", "-Требование", "T"},
    {"TRG", "-Требование по гарантии", "G"},
    {"BNS", "-Наличии счетов", "A"},
    {"BOS", "-Сведения об остатках", "S"},
    {"BV", "-Выписка", "V"},
};

// A start past the end gives an empty view, where `substr` would throw: short parts reach here
// with fixed offsets.
std::string_view sub(std::string_view s, std::size_t pos, std::size_t n = std::string_view::npos) {
    return pos >= s.size() ? std::string_view() : s.substr(pos, n);
}

// A text joined from parts in place, as long as any field it goes into can hold.
class Joined {
public:
    Joined& operator<<(std::string_view part) {
        // Text past the buffer's end is dropped silently, and a full buffer takes nothing more.
        const std::size_t n = std::min(part.size(), sizeof d_ - size_);
        if (n)
            std::memcpy(d_ + size_, part.data(), n);
        size_ += n;
        return *this;
    }
    std::string_view view() const { return {d_, size_}; }

private:
    // Not initialized: only the first `size_` bytes are ever read.
    char d_[256];
    std::size_t size_ = 0;
};

// `more` written after the field's text, cut at its capacity as an assignment cuts.
template <std::size_t N> void appendTo(cstring<N>& field, std::string_view more) {
    // Joined outside the field, because the field's present text is itself one of the parts.
    Joined j;
    j << field.view() << more;
    field = j.view();
}

// One classification: the record, the name's parts and the working values.
template <class G, bool k440> class Classifier {
public:
    Classifier(G& g, int silent, bool prefix3) : g_(g), silent_(silent), prefix3_(prefix3) {}

    // One object classifies one name: the prefix, the part index, the type count and the result
    // are not reset here. The parts are views into `name`, which must outlive the call.
    int run(std::string_view name) {
        g_ = G{};
        if (name.empty())
            return kNameEmpty;
        // No format has a name that no folder can hold (a separator, a control character, a
        // character Windows forbids, more than a name's length): such a name gets no key.
        if (!fs::isPlainName(name))
            return refuse(name);
        // The working name keeps its own case with or without an extension: the types are
        // compared case-sensitively, so a lower-cased name would classify as nothing.
        const std::size_t dot = name.rfind('.');
        // Without a dot `substr(0, npos)` keeps the whole name; with several, only the text after
        // the last one is the extension.
        work_ = name.substr(0, dot);
        if (dot != std::string_view::npos)
            g_.SZEXT = lower1251(name.substr(dot + 1));
        split();
        g_.SZFN = work_;
        const std::string_view p0 = part(0);
        const std::size_t n = count_;
        // The first part is tested before the number of parts, since a receipt or a reply may also
        // have three or four parts and would otherwise be read as something else.
        if (p0 == "AFN" || (p0 == "AFD" && k440)) {
            archive(0);
        } else if (p0 == "KWTFCB") {
            receipt();
        } else if (p0 == "IZVTUB") {
            notice();
        } else if (!k440 && p0 == "KWTFCT") {
            show("Эта квитанция не для банка " + std::string(work_));
        } else if (!k440 && (p0 == "IZVUPB" || p0 == "IZVTUG" || p0 == "IZVUPT")) {
            show("Это извещение не для банка " + std::string(work_));
        } else if (p0 == "PB1" || p0 == "PB2") {
            storeType(p0);
            reply(p0 == "PB1", 0);
        } else if (p0 == "BZ1" && k440) {
            // The request's own part is skipped and the rest is read as a bank reply. The
            // description, the key's first character and LTYPE are written afterwards, because
            // `bankReply` sets all three itself.
            i_ = 1;
            bankReply();
            g_.SZDESCR = "Запрос квитанции";
            setKeyChar(0, '8');
            g_.LTYPE = 3;
        } else if (n == 3) {
            document();
        } else if (k440 && (n == 4 || n == 6 || n == 8)) {
            // One part for the reply and three for the document make 4; the sent date and file
            // number make 6; the two extra parts of a BVD make 8.
            bankReply();
        } else if (!k440 && n == 4) {
            bankReply();
        } else if (!k440) {
            show("Массив " + std::to_string(n));
        }
        // The key tells whether the name was recognized. Unlike `refuse`, this exit leaves the
        // fields already filled in the record.
        if (g_.SZOKUD.empty()) {
            if (!k440)
                show("Нераспознан  " + std::string(work_));
            return kNameNoKey;
        }
        // A date the name gives is a day of the calendar (not 31 February, not month 13).
        bool real = realDate(g_.SZDATE.view(), g_.LDATE);
        if constexpr (k440)
            real = real && realDate(g_.SZDATESENT.view(), g_.LDATESENT);
        if (!real)
            return refuse(name);
        // Either 0 or kNameNoMifns; in the latter case the record and its key are filled all the
        // same.
        return result_;
    }

private:
    static constexpr std::size_t kParts = k440 ? 16 : 8;

    int refuse(std::string_view name) {
        g_ = G{};
        if (!k440)
            show("Нераспознан  " + std::string(name));
        return kNameNoKey;
    }
    // A missing date is accepted; a date text that converted to 0 is not.
    static bool realDate(std::string_view text, int32_t date) { return text.empty() || date != 0; }

    // The parts at "_", at most kParts, the last taking the rest (trailing blanks removed).
    void split() {
        std::string_view rest = trimRight(work_);
        count_ = 0;
        while (count_ + 1 < kParts) {
            const std::size_t at = rest.find('_');
            if (at == std::string_view::npos)
                break;
            // The part is cut at 30 bytes, but the walk moves on past the whole of it. Empty parts
            // count too: "A__B" has three.
            parts_[count_++] = rest.substr(0, std::min<std::size_t>(at, 30));
            rest.remove_prefix(at + 1);
        }
        parts_[count_++] = rest.substr(0, std::min<std::size_t>(rest.size(), 30));
    }
    std::string_view part(std::size_t k) const {
        // An index past the last part gives an empty view, so handlers read optional parts without
        // checking the count.
        return k < count_ ? parts_[k] : std::string_view();
    }
    void storeType(std::string_view t) {
        // Types are kept from the outermost inwards, as in KWTFCB, PB1, RPO; a fourth would be
        // dropped.
        if (types_ < 3)
            g_.SZTYPE[types_++] = t;
    }
    void setKeyChar(std::size_t at, char c) {
        std::string k = g_.SZOKUD.str();
        if (at < k.size()) {
            k[at] = c;
            g_.SZOKUD = k;
        }
    }
    void show(const std::string& text, std::string_view caption = "") {
        if (!silent_)
            message(caption, text, Icon::Warning);
    }
    void replyOn() {
        // Taken from the working name, not from the parts, which are cut at 30 bytes. The cut is
        // at the first "_", so a reply inside a receipt sets the same value again.
        const std::size_t at = work_.find('_');
        g_.SZREPLYON = at == std::string_view::npos ? std::string_view() : work_.substr(at + 1);
    }

    // `i` is the place of the archive's type; sender, receiver, date and number follow it. It is 0
    // for an archive itself and 1 inside a notice.
    void archive(std::size_t i) {
        storeType(part(i));
        g_.SZA.clear();
        g_.SZCODENALOG.clear();
        g_.SZDATE = part(i + 3);
        g_.SZNNN = part(i + 4);
        g_.SZSENDER = part(i + 1);
        g_.SZRECEIVER = part(i + 2);
        if (g_.SZSENDER == "MIFNS00") {
            g_.SZCODEBANK = g_.SZRECEIVER.view();
            g_.SZDIRECTION = "I";
        } else if (g_.SZRECEIVER == "MIFNS00") {
            g_.SZCODEBANK = g_.SZSENDER.view();
            g_.SZDIRECTION = "O";
        } else {
            // The key is still built below, with the bank code and direction left empty.
            result_ = kNameNoMifns;
            show("Непонятный (отправитель-получатель) |" + g_.SZTYPE[0].str() + "|" +
                 std::string(work_));
        }
        // An archive's key has the type, direction and number, as in "__AFNI" plus the number. A
        // notice's has the date without its century: 20240115 gives "_1IZV240115" plus the number.
        if (i == 0)
            g_.SZOKUD = prefix_ + g_.SZTYPE[0].str() + g_.SZDIRECTION.str() + g_.SZNNN.str();
        else
            g_.SZOKUD = prefix_ + "IZV" + std::string(sub(g_.SZDATE.view(), 2, 6)) + g_.SZNNN.str();
        g_.SZDESCR = g_.SZDESCR.str() + " Арх.файл";
        g_.LDATE = intake::dateOf8(g_.SZDATE.view());
    }

    void notice() {
        storeType("IZVTUB");
        g_.SZDESCR = "Извещение на ";
        replyOn();
        i_ = 1;
        if (part(1) == "AFN" || (k440 && part(1) == "AFD")) {
            // Set before `archive`, which copies the prefix into the key.
            prefix_[1] = '1';
            archive(1);
        } else {
            show("Извещение пришло не архивный файл " + std::string(work_));
        }
        g_.LTYPE = 3;
    }

    void receipt() {
        storeType("KWTFCB");
        g_.SZDESCR = "Квитанция";
        replyOn();
        i_ = 1;
        prefix_[1] = '2';
        const std::string_view t = part(1).substr(0, 3);
        // BUV goes first: it also begins with "B", yet it is a document and not a bank reply.
        if (t == "BUV") {
            document();
        } else if (t == "PB1" || t == "PB2") {
            storeType(part(1));
            reply(t == "PB1", 1);
        } else if (!part(1).empty() && part(1)[0] == 'B') {
            bankReply();
        } else {
            document();
        }
        // Set last, over the value `document` or `bankReply` has given.
        g_.LTYPE = 3;
    }

    // A confirmation (PB1) or refusal (PB2) whose type part stands at index i.
    void reply(bool confirmation, std::size_t i) {
        if (confirmation) {
            g_.SZDESCR = "Подтверждение";
            prefix_[0] = '1';
        } else {
            g_.SZDESCR = "Отказ в исполнении";
            // For 365-P a refusal shares '2' with the bank replies unless the caller asked for
            // '3'.
            prefix_[0] = k440 || prefix3_ ? '3' : '2';
        }
        i_ = i + 1;
        replyOn();
        document();
        g_.LTYPE = 3;
    }

    // Reads three parts from `i_` on. For RPO17654321_123420240115_000123, SZA is "1", the bank
    // code 7654321, the tax office code 1234, the date 20240115 and the number 000123. The key is
    // "__RPO11234000123" under 440-P and "__P11234000123" under 365-P.
    void document() {
        const std::string_view p = part(i_);
        std::string_view t = p.substr(0, 3);
        std::size_t split = 4;
        // A digit in third place means a two-letter type, as in "BV1": the digit becomes SZA and
        // the bank code starts one character earlier.
        if (t.size() == 3 && asciiDigit(t[2])) {
            t = t.substr(0, 2);
            split = 3;
        }
        g_.LTYPE = t == "BUV" ? 2 : 4;
        storeType(t);
        g_.SZA = sub(p, split - 1, 1);
        g_.SZCODEBANK = sub(p, split);
        if (t == "BUV") {
            g_.SZCODENALOG.clear();
            g_.SZDATE = part(i_ + 1);
        } else {
            g_.SZCODENALOG = sub(part(i_ + 1), 0, 4);
            g_.SZDATE = sub(part(i_ + 1), 4, 8);
        }
        g_.SZNNN = part(i_ + 2);
        const std::string T = upper1251(t);
        const DocType* found = nullptr;
        if constexpr (k440) {
            for (const DocType& d : kDocs440)
                if (T == d.type)
                    found = &d;
        } else {
            for (const DocType& d : kDocs365)
                if (T == d.type)
                    found = &d;
        }
        // An unknown type leaves SZOKUD as it was.
        if (found) {
            appendTo(g_.SZDESCR, found->descr);
            Joined key;
            key << prefix_ << (found->key.empty() ? std::string_view(T) : found->key);
            if (!k440 && T == "BV") {
                g_.SZNPART = sub(p, 3, 2);
                key << g_.SZA.view() << g_.SZNPART.view();
            } else {
                key << g_.SZA.view();
            }
            key << g_.SZCODENALOG.view() << g_.SZNNN.view();
            if (k440 && T == "BVD")
                key << "-" << part(i_ + 5) << part(i_ + 6);
            g_.SZOKUD = key.view();
        } else if (k440 && T != "AFN" && T != "AFD") {
            // Shown only when the caller asks for messages: the intake classifies unattended.
            show("Нераспознано " + T + " в " + std::string(work_), "440П");
        }
        g_.LDATE = intake::dateOf8(g_.SZDATE.view());
    }

    // The reply's part comes first, then the document it answers. `document` builds the key from
    // that document, and the reply's own marks are added to its end.
    void bankReply() {
        const std::string_view p = part(i_);
        std::string_view r = p.substr(0, 3);
        std::string_view k = sub(p, 3, 1);
        if (r.size() == 3 && asciiDigit(r[2])) {
            k = r.substr(2, 1);
            r = r.substr(0, 2);
        }
        // A "1" adds nothing to the key. So BNS1 and BNS2 answering the same request get keys that
        // differ by a final "2".
        if (k == "1")
            k = {};
        const std::string_view kept = sub(p, 3, 2);
        // From here `i_` is the answered document's place, and the offsets below count from it,
        // whether or not a receipt's part stands in front.
        ++i_;
        prefix_[0] = k440 && r == "BNP" ? '4' : '2';
        storeType(r);
        document();
        g_.LTYPE = 4;
        auto front = [&](std::string_view text) { g_.SZDESCR = std::string(text) + g_.SZDESCR.str(); };
        if constexpr (k440) {
            const char* text = r == "BNS"   ? "-Наличие счетов"
                               : r == "BOS" ? "-Сведения об остатках"
                               : r == "BVS" ? "-Выписка"
                               : r == "BVD" ? "-Выписка"
                               : r == "BNP" ? "-Неисполнение"
                                            : nullptr;
            // Other replies keep the key `document` built, with no sent date or file number.
            if (!text)
                return;
            front(text);
            Joined key;
            key << g_.SZOKUD.view() << k;
            if (r == "BVD")
                key << "-" << part(i_ + 5) << "-" << part(i_ + 6);
            g_.SZOKUD = key.view();
            g_.SZDATESENT = part(i_ + 3);
            g_.LDATESENT = intake::dateOf8(g_.SZDATESENT.view());
            g_.SZNOMFIL = part(i_ + 4);
        } else {
            if (r == "BNS" || r == "BOS") {
                front(r == "BNS" ? "-Наличие счетов" : "-Сведения об остатках");
                appendTo(g_.SZOKUD, k);
            } else if (r == "BV") {
                front("-Выписка");
                Joined key;
                // For "BV203" the key gains "2-03".
                key << g_.SZOKUD.view() << k << "-" << kept;
                g_.SZOKUD = key.view();
            }
        }
    }

    G& g_;
    int silent_;
    bool prefix3_;
    std::string_view work_;                      // the name without its extension
    std::array<std::string_view, kParts> parts_; // the first count_ are the name's
    std::size_t count_ = 0;
    std::size_t i_ = 0;
    std::size_t types_ = 0;
    // The first character marks a reply, refusal or confirmation, the second a notice ('1') or a
    // receipt ('2'); "_" means none. A receipt for a confirmation thus starts its key with "12".
    std::string prefix_ = "__";
    int result_ = 0;
};

} // namespace

std::string_view nameKindText(int32_t ltype) {
    // The classifiers here set 2, 3 and 4; an archive outside a notice gets no kind from them.
    switch (ltype) {
    case 1: return "Заявка";
    case 2: return "Уведомление";
    case 3: return "Служебный";
    case 4: return "Эл.Документ";
    default: return "";
    }
}

int mParseFileName440(std::string_view name, int silent, G440P_FT& g) {
    return Classifier<G440P_FT, true>(g, silent, false).run(name);
}

int mParseFileName365(std::string_view name, int silent, G365P_FT& g, bool prefix3ToPb2) {
    return Classifier<G365P_FT, false>(g, silent, prefix3ToPb2).run(name);
}

std::string mGetIDFromFileName(std::string_view name) {
    G365P_FT g;
    // The return code is dropped: an unrecognized name gives an empty string. Messages are on, so
    // it may also show a warning.
    mParseFileName365(name, 0, g);
    return g.SZOKUD.str().substr(0, 63);
}

std::string mGetFileOKUD(std::string_view name) {
    G440P_FT g;
    mParseFileName440(name, 0, g);
    return g.SZOKUD.str();
}

// Brings a reply's key back to the form its request has: "12RPO11234000123" becomes
// "__RPO11234000123", and anything from the first dash on is cut.
std::string mGetRequestOKUD440(std::string_view okud) {
    std::string k(okud);
    for (std::size_t i = 0; i < 2 && i < k.size(); ++i)
        k[i] = '_';
    if (const std::size_t dash = k.find('-'); dash != std::string::npos)
        k.resize(dash);
    return k;
}

std::string mGetRequestOKUD365(std::string_view okud) {
    std::string k(okud);
    for (std::size_t i = 0; i < 2 && i < k.size(); ++i)
        k[i] = '_';
    // Two prefix characters, a one-letter type, SZA, four of the tax office code and a
    // six-character number make 14; what a reply added after them is cut.
    if (k.size() > 14)
        k.resize(14);
    return k;
}

bool isTaxFileName(std::string_view name) {
    // A plain file name, with neither ".." nor a token mark in it.
    if (!fs::isPlainName(name) || name.find("..") != std::string_view::npos ||
        name.find('~') != std::string_view::npos)
        return false;
    G440P_FT a;
    G365P_FT b;
    const int r440 = mParseFileName440(name, 1, a);
    const int r365 = mParseFileName365(name, 1, b);
    // One format is enough. An archive name with MIFNS00 on neither side still counts, while a
    // name without a key does not.
    return r440 == 0 || r440 == kNameNoMifns || r365 == 0 || r365 == kNameNoMifns;
}

} // namespace tq::modules::tax
