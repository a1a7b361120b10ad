#include "regulators/tax/tax_request_tree.h"
#include "regulators/tax/tax_setting_keys.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_queues.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/exd_tax_accounts_services.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/huge_pages.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax/fns440_dbo.h"
#include "regulators/tax/fns440_file.h"
#include "regulators/tax/fns440_reader.h"
#include "regulators/tax/fns_util.h"
#include "regulators/tax/tax_365p_receipts.h"
#include "regulators/tax/tax_check_results.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

namespace tq::modules::tax {

namespace {

using Sent = Tax440TreeSent;

// A date written dd.mm.yyyy; 0 for another text.
int32_t dotDate(std::string_view t) {
    t = trim(t);
    if (t.size() != 10 || t[2] != '.' || t[5] != '.')
        return 0;
    auto num = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const int d = num(0, 2), m = num(3, 2), y = num(6, 4);
    return d > 0 && m > 0 && y > 0 ? dateFromYmd(y, m, d) : 0;
}

// A date of the 440-P messages, yyyy-mm-dd as their schemas give it, as a day; 0 when it is not
// one.
int32_t isoDateOf(std::string_view t) {
    t = trim(t);
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return 0;
    return dotDate(std::string(t.substr(8, 2)) + "." + std::string(t.substr(5, 2)) + "." +
                   std::string(t.substr(0, 4)));
}

// A journal time stamp yyyymmdd or yyyymmddhhmmss; other lengths leave both as they were.
void dateTime14(std::string_view t, int32_t& date, int32_t& time) {
    t = trim(t);
    if (t.size() != 8 && t.size() != 14)
        return;
    date = intake::dateOf8(t.substr(0, 8));
    auto two = [&](std::size_t at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
    time = t.size() == 14 ? clockFromHms(two(8), two(10), two(12)) : 0;
}

// The fields of the tree a document gives: views of its text, of literals or of texts kept in
// the tree's store.
struct DocFields {
    bool known = false;
    std::string refused; // why the text was refused: a value read not of its format
    std::string_view descr, nn, no, inn, client, sum;
    int32_t date = 0, sort = 0;
};

// The request kinds ("ВидЗапр" 1, 2, 3, another) as the tree names them.
constexpr std::string_view kRequestDescr[] = {"Запрос  о наличии счетов", "Запрос  об остатках",
                                              "Запрос  выписки", "Запрос "};

// The 365-P kinds the tree shows, with the keys of the fields it takes from each (empty: the
// kind has no such field). The names are the client's name, then the entrepreneur's.
struct Kind365Fields {
    std::string_view typeInf, descr, nn, date, no, inn, name, fio, sum;
    int32_t sort;
};
constexpr Kind365Fields kTree365[] = {
    {"РЕШЕНПРИОСТ", "Приостановление", "НомРешПр", "ДатаРешПр", "НаимНО", "ИНННП", "НаимНП",
     "ФИОИП", "СумВзыск", 1},
    {"ОСТАТКИ", "Приостановление на бумаге", "НомЗапр", "ДатаЗапр", "", "ИНННП", "НаимНП", "ФИОИП",
     "", 2},
    {"РЕШЕНОТМЕНА", "Отмена", "НомРешПр", "ДатаРешПр", "НаимНО", "ИНННП", "НаимНП", "ФИОИП", "", 3},
    {"ПОРУЧЕНИЕНО", "Инкассо", "НомПоруч", "ДатаПоруч", "", "ИНННП", "Плательщ", "", "СумПоруч", 4},
    {"ЗАПРОСНО", "Запрос ", "НомЗапр", "ДатаЗапр", "НаимНО", "ИНННП", "НаимНП", "ФИОИП", "", 5},
};

// The fields of the tree a 365-P text gives, read in one pass over its lines as the 365-P
// reader reads them: the kind from the service part (the lines before the first "@@@" or
// "==="), the fields from the lines after it up to the next "===", blanks cut on the right.
// Each value read is held as the 365-P reader holds it (its field's length and its key's
// format) and a key read given twice is refused: the refusal is in `refused`, nothing else
// then kept. A text that never reaches its "===" line leaves its last line unchecked (it may
// be kept cut to a field). `typeInf` is the kind read. The fields are views of the text; a sum
// written anew is kept by `keep`.
template <class Keep>
DocFields fields365(std::string_view text, std::string_view& typeInf, Keep&& keep) {
    text = trimRight(text);
    enum { Office, Group, Done } part = Office;
    const Kind365Fields* kind = nullptr;
    std::string_view type, nn, date, no, inn, name, fio, sum, vid;
    std::string refused;
    unsigned given = 0; // the keys read so far, a bit each
    auto hold = [&](unsigned bit, std::string_view kindName, std::string_view key,
                    std::string_view value, bool last) {
        if ((given & bit) != 0) {
            std::string_view tag = kindName;
            for (const Kind365& k : kinds365())
                if (k.typeInf == kindName)
                    tag = k.tag;
            refused = "365P " + std::string(tag.empty() ? "Служебная часть" : tag) + ". " +
                      std::string(key) + ": поле дано дважды, допустимо одно";
            return false;
        }
        given |= bit;
        if (!last)
            refused = check365Value(kindName, key, value);
        return refused.empty();
    };
    std::size_t at = 0;
    while (part != Done && at <= text.size()) {
        // The line and its first colon, found in one pass over its bytes.
        std::size_t end = at, colon = std::string_view::npos;
        for (; end < text.size() && text[end] != '\n'; ++end)
            if (text[end] == ':' && colon == std::string_view::npos)
                colon = end - at;
        std::string_view l = text.substr(at, end - at);
        at = end + 1;
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        const std::string_view t = trimRight(l);
        if (t == "===" || (part == Office && t == "@@@")) {
            if (part == Office) {
                for (const Kind365Fields& k : kTree365)
                    if (k.typeInf == type)
                        kind = &k;
                part = kind ? Group : Done;
                if (at > text.size())
                    break;
            } else {
                part = Done;
            }
            continue;
        }
        if (t == "@@@" || t == "###")
            continue;
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = trimRight(l.substr(0, colon));
        const std::string_view value = trimRight(l.substr(colon + 1));
        // The last line of a text that never reached its "===" line.
        const bool last = end >= text.size();
        if (part == Office) {
            if (key == "ТипИнф") {
                if (!hold(1u << 0, {}, key, value, last))
                    break;
                type = value;
            }
            continue;
        }
        std::string_view* into = nullptr;
        unsigned bit = 0;
        if (key == kind->nn)
            into = &nn, bit = 1u << 1;
        else if (key == kind->date)
            into = &date, bit = 1u << 2;
        else if (key == kind->inn)
            into = &inn, bit = 1u << 3;
        else if (key == kind->name)
            into = &name, bit = 1u << 4;
        else if (!kind->no.empty() && key == kind->no)
            into = &no, bit = 1u << 5;
        else if (!kind->fio.empty() && key == kind->fio)
            into = &fio, bit = 1u << 6;
        else if (!kind->sum.empty() && key == kind->sum)
            into = &sum, bit = 1u << 7;
        else if (kind->sort == 5 && key == "ВидЗапр")
            into = &vid, bit = 1u << 8;
        if (into) {
            if (!hold(bit, kind->typeInf, key, value, last))
                break;
            *into = into == &vid ? value.substr(0, 1) : value;
        }
        if (end == text.size())
            break;
    }
    if (!refused.empty()) {
        typeInf = type;
        DocFields f;
        f.refused = std::move(refused);
        return f;
    }
    if (part == Office) // no line ended the service part
        for (const Kind365Fields& k : kTree365)
            if (k.typeInf == type)
                kind = &k;
    typeInf = type;
    DocFields f;
    if (!kind)
        return f;
    f.known = true;
    f.descr = kind->descr;
    if (kind->sort == 5)
        f.descr = kRequestDescr[vid == "1" ? 0 : vid == "2" ? 1 : vid == "3" ? 2 : 3];
    f.nn = nn;
    f.no = no;
    f.inn = inn;
    f.client = kind->fio.empty() || !trimRight(name).empty() ? name : fio;
    if (kind->sort == 1) {
        f.sum = keep(money365OrBlank(kopecks365(sum)));
    } else if (kind->sort == 4) {
        // Written in kopecks: a whole number.
        const std::string whole = fns440Trim(sum);
        f.sum = keep(
            money365OrBlank(whole.find('.') == std::string::npos ? kopecks365(whole) / 100 : 0));
    }
    f.date = dotDate(date);
    f.sort = kind->sort;
    return f;
}

// A 440-P message: the documents of the same kinds as the 365-P table, the others by the kind
// the message names. The fields are views of the message's; a sum, a kind and a payer's made
// anew are kept by `keep`.
template <class Keep> DocFields fields440(const gFile& g, Keep&& keep) {
    DocFields f;
    f.known = true;
    auto payer = [&](const GSVPL& p) {
        std::string inn, name;
        mPayer440(p, inn, name);
        f.inn = keep(inn);
        f.client = keep(name);
    };
    if (const GRPO* d = g.as<GRPO>()) {
        f.descr = "Приостановление";
        f.sort = 1;
        f.nn = d->SZNOMRESHPR;
        f.date = isoDateOf(d->SZDATARESHPR);
        f.no = d->gSVNO.SZNAIMNO;
        payer(d->gSVPL);
        f.sum = keep(d->FSZSUMVZYSK);
    } else if (const GROO* d = g.as<GROO>()) {
        f.descr = "Отмена";
        f.sort = 3;
        f.nn = d->SZNOMRESHPR;
        f.date = isoDateOf(d->SZDATARESHPR);
        f.no = d->gSVNO.SZNAIMNO;
        payer(d->gSVPL);
    } else if (const GPoruch* d =
                   g.as<GPNO>() ? static_cast<const GPoruch*>(g.as<GPNO>()) : g.as<GPKO>()) {
        f.descr = "Инкассо";
        f.sort = 4;
        f.nn = d->SZNOMPORUCH;
        f.date = isoDateOf(d->SZDATAPORUCH);
        f.inn = d->SZINNNP;
        f.client = d->SZPLATELSH;
        f.sum = keep(d->FSZSUMPLAT);
    } else if (const GZapros* d = g.as<GZSN>()   ? static_cast<const GZapros*>(g.as<GZSN>())
                                  : g.as<GZSO>() ? static_cast<const GZapros*>(g.as<GZSO>())
                                                 : g.as<GZSV>()) {
        f.descr = kRequestDescr[g.as<GZSN>() ? 0 : g.as<GZSO>() ? 1 : 2];
        f.sort = 5;
        f.nn = d->SZNOMZAPR;
        f.date = isoDateOf(d->SZDATAZAPR);
        f.no = d->gSVNO.SZNAIMNO;
        payer(d->gSVPL);
    } else if (!g.SZTIPINF.empty()) {
        // Claims, deposit orders and decisions on orders: shown under their kind.
        f.descr = keep(g.SZTIPINF);
        f.sort = 6;
    } else {
        f.known = false;
    }
    return f;
}

} // namespace

std::string mTaxReceiptDescr(std::string_view text) {
    const std::string_view t = trim(text);
    if (!t.empty() && t.front() == '<') {
        gFile g;
        std::vector<std::string> errors;
        mBuff2gFile(t, g, errors);
        if (const GKWT* k = g.as<GKWT>())
            return trimmedRight(k->SZCODE + " " + k->SZREZULTAT);
        if (const GIZV* z = g.as<GIZV>())
            return trimmedRight(z->SZKODREZPROVERKI + " " + z->SZKODREZPROVERKI_DESC);
        return {};
    }
    G365P_KWT k;
    m365P_Buff2gKWT(text, k);
    return k.SZDESCR.str();
}

cExd440PRequestTree::cExd440PRequestTree(cEXD& exd, int32_t formId) : exd_(exd), formId_(formId) {
    defaultPeriod(today());
}

void cExd440PRequestTree::defaultPeriod(int32_t day) {
    const Ymd back = ymdFromDate(day - 35);
    from = dateFromYmd(back.year, back.month, 1);
    to = day;
}

namespace {

// The slot of a stored text's kind in a sent record, -1 for a kind the tree does not read.
int textSlot(int32_t kind) {
    switch (kind) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 6:
        return 3;
    case 24:
        return 4;
    default:
        return -1;
    }
}

} // namespace

const Tax440TreeStored* cExd440PRequestTree::stored(const Tax440TreeSent& s, int32_t kind) {
    const int slot = textSlot(kind);
    return slot < 0 ? nullptr : s.texts[slot];
}

char* cExd440PRequestTree::Store::room(std::size_t size, std::size_t align) {
    auto pad = [&] { return std::size_t(-reinterpret_cast<uintptr_t>(at_) & (align - 1)); };
    if (!at_ || size + pad() > left_) {
        const std::size_t need = size + align;
        // The next block kept from an earlier load when it is large enough, else a new one as
        // large as all before it; past the first megabyte a block is of 8 MB at least, on
        // huge pages from its start (a 4 KB page costs a fault of its own).
        if (next_ < blocks_.size() && blocks_[next_].second < need)
            blocks_.resize(next_);
        if (next_ == blocks_.size()) {
            std::size_t total = 0;
            for (const auto& b : blocks_)
                total += b.second;
            std::size_t bytes = std::max({std::size_t(64) << 10, total, need});
            char* p = nullptr;
            if (total >= (std::size_t(1) << 20)) {
                bytes = std::max(bytes, 4 * kHugePage);
                bytes = (bytes + kHugePage - 1) & ~(kHugePage - 1);
                p = static_cast<char*>(std::aligned_alloc(kHugePage, bytes));
                adviseHugePages(p, bytes);
            } else {
                p = static_cast<char*>(std::malloc(bytes));
            }
            if (!p)
                throw std::bad_alloc();
            blocks_.emplace_back(std::unique_ptr<char, Free>(p), bytes);
        }
        at_ = blocks_[next_].first.get();
        left_ = blocks_[next_].second;
        ++next_;
    }
    const std::size_t skip = pad();
    char* p = at_ + skip;
    at_ = p + size;
    left_ -= skip + size;
    return p;
}

std::string_view cExd440PRequestTree::Store::keep(std::string_view text) {
    if (text.empty())
        return std::string_view("", 0);
    char* p = room(text.size() + 1, 1);
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    return {p, text.size()};
}

std::string_view cExd440PRequestTree::Store::keepStored(std::string_view stored) {
    if (stored.empty())
        return std::string_view("", 0);
    char* p = room(stored.size() + 1, 1);
    mUnescapeKVTTextTo(stored, p);
    p[stored.size()] = 0;
    return {p, stored.size()};
}

void cExd440PRequestTree::Store::clear() {
    next_ = 0;
    at_ = nullptr;
    left_ = 0;
}

namespace {

// A key's first sixteen bytes as two numbers that order as the key does (bytes unsigned, those
// past its end as 0: a key holds no NUL), so that sorting compares numbers and looks at the
// text itself only when two keys begin alike.
struct TextOrder {
    uint64_t high = 0, low = 0;
    std::string_view text;

    explicit TextOrder(std::string_view t) : text(t) {
        unsigned char b[16] = {};
        if (!t.empty())
            std::memcpy(b, t.data(), std::min<std::size_t>(t.size(), 16));
        std::memcpy(&high, b, 8);
        std::memcpy(&low, b + 8, 8);
        if constexpr (std::endian::native == std::endian::little) {
            high = __builtin_bswap64(high);
            low = __builtin_bswap64(low);
        }
    }
    // Below 0, 0 or above 0 as `a`'s text compares with `b`'s.
    friend int compare(const TextOrder& a, const TextOrder& b) {
        if (a.high != b.high)
            return a.high < b.high ? -1 : 1;
        if (a.low != b.low)
            return a.low < b.low ? -1 : 1;
        if (a.text.size() <= 16 && b.text.size() <= 16)
            return int(a.text.size()) - int(b.text.size());
        return a.text.substr(std::min<std::size_t>(a.text.size(), 16))
            .compare(b.text.substr(std::min<std::size_t>(b.text.size(), 16)));
    }
};

// The fields of a sent record and of a stored text the tree reads: the walks read no others.
constexpr std::string_view kSentFields[] = {"ID",       "ID_GF",    "lStatus",   "OKUD",
                                            "DTMO",     "DTMF",     "DTMR",      "DTMG",
                                            "szSignBy", "szTIED1",  "szTIED2",   "szKVT1_FN",
                                            "szKVT2_FN"};
constexpr std::string_view kKvtFields[] = {"lTypeKVT", "szKVT"};

} // namespace

void cExd440PRequestTree::readSent() {
    // Each record is visited in the journal's own buffer; only the fields the tree shows are
    // read and kept.
    exd_.journal().mForEachSent_ByList_inDateRange(formId_, from, to, [&](const ZN_EXDSent& s) {
        Sent& t = *store_.make<Sent>(1);
        sent_.push_back(&t);
        t.ID = s.ID;
        t.ID_GF = s.ID_GF;
        t.lStatus = s.lStatus;
        // The texts one after another, each with a NUL after it, kept at once.
        const std::string_view parts[Sent::Texts] = {trimRight(s.OKUD.view()),
                                                     s.DTMO.view(),
                                                     s.DTMF.view(),
                                                     s.DTMR.view(),
                                                     s.DTMG.view(),
                                                     s.szSignBy.view(),
                                                     s.szTIED1.view(),
                                                     s.szTIED2.view(),
                                                     s.szKVT1_FN.view(),
                                                     s.szKVT2_FN.view()};
        std::size_t size = 0;
        for (int i = 0; i < Sent::Texts; ++i) {
            t.sizes[i] = uint8_t(std::min<std::size_t>(parts[i].size(), 255));
            size += t.sizes[i] + 1u;
        }
        char* all = store_.chars(size);
        t.chars = all;
        for (int i = 0; i < Sent::Texts; ++i) {
            std::memcpy(all, parts[i].data(), t.sizes[i]);
            all += t.sizes[i];
            *all++ = 0;
        }
        const std::string_view okud = parts[Sent::OKUD];
        if (!okud.empty()) {
            t.SZSORT2[0] = okud[0] == '_' ? '0' : okud[0];
            if (okud.size() > 1)
                t.SZSORT2[1] = okud[1];
        }
    }, kSentFields);
    if (sent_.empty())
        return;
    // The texts of kinds 1, 2, 3, 6 and 24 of the period's records, the first of each kind:
    // the journal gives them in the order of their records' IDs, which the records are walked
    // in beside them.
    std::vector<std::pair<int32_t, uint32_t>> byId;
    byId.reserve(sent_.size());
    for (std::size_t i = 0; i < sent_.size(); ++i)
        byId.emplace_back(sent_[i]->ID, uint32_t(i));
    std::sort(byId.begin(), byId.end());
    std::size_t at = 0;
    exd_.journal().mForEachKVT_BySentRangeStored(
        byId.front().first, byId.back().first, [&](const ZN_EXDKvt& k, std::string_view stored) {
            const int slot = textSlot(k.lTypeKVT);
            if (slot < 0)
                return;
            while (at < byId.size() && byId[at].first < k.ID_Sent)
                ++at;
            if (at == byId.size() || byId[at].first != k.ID_Sent)
                return;
            const Tax440TreeStored*& mine = sent_[byId[at].second]->texts[slot];
            if (mine)
                return;
            // Copied into the store (its escapes undone on the way): the journal's buffer serves
            // the next text. Texts of records not in the period, or not the first of their
            // kind, are never copied.
            Tax440TreeStored& kept = *store_.make<Tax440TreeStored>(1);
            kept.name = keep(trimRight(k.szKVT.view())).data();
            kept.text = store_.keepStored(stored);
            mine = &kept;
        },
        kKvtFields);
    // The key order: the key after its first two characters, then those two ("_" as "0"),
    // sorted over the keys side by side. The two come as one number that orders as their text
    // does: each character (as an unsigned byte) plus one, none being 0.
    struct Key {
        TextOrder tail;
        uint32_t head, pos;
    };
    std::vector<Key> keys;
    keys.reserve(sent_.size());
    for (uint32_t i = 0; i < sent_.size(); ++i) {
        const std::string_view k = sent_[i]->text(Sent::OKUD), two = sent_[i]->sort2();
        const uint32_t c0 = two.size() > 0 ? uint32_t(uint8_t(two[0])) + 1 : 0;
        const uint32_t c1 = two.size() > 1 ? uint32_t(uint8_t(two[1])) + 1 : 0;
        keys.push_back(
            {TextOrder(k.size() > 2 ? k.substr(2) : std::string_view()), c0 << 9 | c1, i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        const int c = compare(a.tail, b.tail);
        return c != 0 ? c < 0 : a.head < b.head;
    });
    order_.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        order_[i] = keys[i].pos;
}

void cExd440PRequestTree::take(uint32_t pos, int type, gFile& scratch440) {
    const Sent& s = *sent_[pos];
    // A 440-P message of the tax office is stored as kind 24; a 365-P text as kind 6; the bank's
    // file on a paper suspension as kind 3.
    const Tax440TreeStored* k = type == 1 ? stored(s, 6) : stored(s, 3);
    bool is440 = false;
    if (!k && type == 1) {
        k = stored(s, 24);
        is440 = k != nullptr;
    }
    if (!k) {
        message("Запрос не показан",
                "Квитанция записи " + std::to_string(s.ID) +
                    " журнала отправленных не найдена в журнале квитанций.||Подробности: get(qKVT, "
                    "qKVT.ID_Sent,qKVT.lTypeKVT) не найдено " +
                    std::to_string(s.ID) + " " + std::to_string(type == 1 ? 6 : 3));
        return;
    }
    const std::string_view okud = s.text(Sent::OKUD);
    auto keeper = [this](std::string_view t) { return keep(t); };
    DocFields f;
    std::string_view codeNalog, nnn;
    int32_t nameDate = 0;
    // A text refused by its reader is no document of the tree: the load tells which file and
    // why, and fails.
    auto refuse = [&](const std::string& why) {
        refused_.push_back("Файл " + std::string(k->name) + " не прочитан: " + why);
    };
    if (is440) {
        std::vector<std::string> errors;
        if (mBuff2gFile(k->text, scratch440, errors) != 0) {
            refuse(errors.empty() ? std::string("текст поврежден") : errors.back());
            return;
        }
        f = fields440(scratch440, keeper);
        if (!f.known)
            message("Запрос не распознан",
                    "Вид сведений \"" + scratch440.SZTIPINF +
                        "\" запроса ФНС не распознан.||Подробности: Add_Primo нераспознанный "
                        "TypeInf: \"" +
                        scratch440.SZTIPINF + "\".");
        G440P_FT ft;
        mParseFileName440(k->name, 1, ft);
        codeNalog = keep(trimRight(ft.SZCODENALOG.view()));
        if (trimRight(f.nn).empty())
            nnn = keep(trimRight(ft.SZNNN.view()));
        nameDate = ft.LDATE;
    } else {
        std::string_view typeInf;
        f = fields365(k->text, typeInf, keeper);
        if (!f.refused.empty()) {
            refuse(f.refused);
            return;
        }
        if (!f.known)
            message("Запрос не распознан",
                    "Вид сведений \"" + std::string(typeInf) +
                        "\" запроса ФНС не распознан.||Подробности: Add_Primo нераспознанный "
                        "TypeInf: \"" +
                        std::string(typeInf) + "\".");
        G365P_FT ft;
        mParseFileName365(k->name, 1, ft);
        codeNalog = keep(trimRight(ft.SZCODENALOG.view()));
        if (trimRight(f.nn).empty())
            nnn = keep(trimRight(ft.SZNNN.view()));
        nameDate = ft.LDATE;
    }
    Tax440TreeDoc& d = docs_[docCount_++];
    const char head[2] = {type == 1 ? '0' : okud[0], okud[1]};
    d.SZOKUD2 = keep({head, 2});
    d.SZOKUD = okud.substr(2);
    d.PTR = pos;
    d.LTYPE = type;
    d.is440 = is440;
    d.stored = k;
    d.SZDESCR = f.descr;
    d.LSORT = f.sort;
    // The texts the rows show, kept with a NUL after them.
    d.NN = keep(trimRight(f.nn));
    d.DATE = f.date;
    d.SZNO = keep(trimRight(f.no));
    d.SZINN = keep(trimRight(f.inn));
    d.SZSUM = f.sum;
    d.KODNO = codeNalog;
    if (d.NN.empty()) {
        // No number in the text: the name's number (without its leading zeros) and date.
        long long n = 0;
        bool number = !nnn.empty();
        for (char c : nnn) {
            if (c < '0' || c > '9') {
                number = false;
                break;
            }
            n = n * 10 + (c - '0');
        }
        d.NN = number ? keep(std::to_string(n)) : nnn;
        d.DATE = nameDate;
    }
    d.ID_SENT = s.ID;
    d.ID_GF = s.ID_GF;
    const auto [client, met] = inns_.try_emplace(d.SZINN, uint32_t(clients_.records()));
    d.client = client->second;
    if (met) {
        tq440pTreeClient& c = clients_.items().emplace_back();
        c.SZINN = d.SZINN;
        c.SZCLIENT = trimLeft(cEXD::mShortOrgName(f.client));
    }
}

void cExd440PRequestTree::indexReplies() {
    // The bank's files by the key of the request they answer: 440-P keys cut at their first
    // "-", 365-P keys at 14 characters; both begin with "__", so the rest is kept.
    std::vector<std::pair<TextOrder, uint32_t>> index;
    index.reserve(order_.size());
    for (uint32_t i : order_) {
        const std::string_view okud = sent_[i]->text(Sent::OKUD);
        if (sent_[i]->used || okud.size() < 2)
            continue;
        const std::string_view tail = okud.substr(2);
        const std::string_view k440 = tail.substr(0, tail.find('-')), k365 = tail.substr(0, 12);
        index.emplace_back(TextOrder(k440), i);
        if (k365 != k440)
            index.emplace_back(TextOrder(k365), i);
    }
    std::stable_sort(index.begin(), index.end(),
                     [](const auto& a, const auto& b) { return compare(a.first, b.first) < 0; });
    replies_.clear();
    replies_.reserve(index.size());
    for (const auto& [key, pos] : index)
        replies_.emplace_back(key.text, pos);
    // The documents were taken in key order, so their keys come in the order of the index:
    // one walk along both finds each document's replies (a key lower than the last starts
    // the walk again from the beginning).
    std::size_t at = 0;
    TextOrder previous{std::string_view()};
    for (Tax440TreeDoc& d : std::span(docs_, docCount_)) {
        const TextOrder key(d.SZOKUD);
        if (compare(key, previous) < 0)
            at = 0;
        previous = key;
        while (at < index.size() && compare(index[at].first, key) < 0)
            ++at;
        std::size_t last = at;
        while (last < index.size() && compare(index[last].first, key) == 0)
            ++last;
        d.firstReply = uint32_t(at);
        d.lastReply = uint32_t(last);
    }
}

int cExd440PRequestTree::hiddenLists(Queue<tq440pTreeSentRow>& sent,
                                     Queue<tq440pTreeDocRow>& docs) {
    sent.free();
    docs.free();
    if (loadedFrom_ == 0 && loadedTo_ == 0)
        return 0; // nothing loaded yet
    std::unordered_map<int32_t, bool> used;
    for (const Sent* t : sent_)
        used[t->ID] = t->used;
    const int rc = exd_.journal().mForEachSent_ByList_inDateRange(
        formId_, loadedFrom_, loadedTo_, [&](const ZN_EXDSent& s) {
            tq440pTreeSentRow r;
            r.ID = s.ID;
            r.ID_List = s.ID_List;
            r.lCtrlSum = s.lCtrlSum;
            r.OKUD = s.OKUD.view();
            r.RNKO = s.RNKO.view();
            r.DTMO = s.DTMO.view();
            r.DTMF = s.DTMF.view();
            r.DTMR = s.DTMR.view();
            r.DTMG = s.DTMG.view();
            r.szSignBy = s.szSignBy.view();
            r.szTIED1 = s.szTIED1.view();
            r.szTIED2 = s.szTIED2.view();
            r.szKVT1_FN = s.szKVT1_FN.view();
            r.szKVT2_FN = s.szKVT2_FN.view();
            r.szKVT3_FN = s.szKVT3_FN.view();
            r.lStatus = s.lStatus;
            r.szSentBy = s.szSentBy.view();
            r.szStr = s.szStr.view();
            r.ID_GF = s.ID_GF;
            r.szDummy = s.szDummy.view();
            const std::string_view okud = trimRight(s.OKUD.view());
            r.SZSORT1 = okud.substr(std::min<std::size_t>(okud.size(), 2));
            std::string head(okud.substr(0, 2));
            if (!head.empty() && head[0] == '_')
                head[0] = '0';
            r.SZSORT2 = head;
            const auto u = used.find(s.ID);
            r.FUSED = u != used.end() && u->second ? 1 : 0;
            sent.add(r);
        });
    std::unordered_map<std::string_view, std::string_view> names;
    for (const tq440pTreeClient& c : clients_)
        names.emplace(trimRight(c.SZINN.view()), c.SZCLIENT.view());
    for (std::size_t i = 0; i < docCount_; ++i) {
        const Tax440TreeDoc& d = docs_[i];
        tq440pTreeDocRow r;
        r.SZINN = d.SZINN;
        if (const auto n = names.find(trimRight(d.SZINN)); n != names.end())
            r.SZCLIENT = n->second;
        r.KODNO = d.KODNO;
        r.SZNO = d.SZNO;
        r.DATE = d.DATE;
        r.NN = d.NN;
        r.SZDESCR = d.SZDESCR;
        r.SZOKUD = d.SZOKUD;
        r.SZOKUD2 = d.SZOKUD2;
        r.LSORT = d.LSORT;
        r.LTYPE = d.LTYPE;
        if (d.stored) {
            r.SZFN = std::string_view(d.stored->name);
            r.SZBUFF = d.stored->text.substr(0, 8000);
        }
        r.PTR = int32_t(d.PTR) + 1;
        r.ID_SENT = d.ID_SENT;
        r.ID_GF = d.ID_GF;
        r.SZSUM = d.SZSUM;
        docs.add(r);
    }
    return rc < 0 ? -1 : 0;
}

int cExd440PRequestTree::load() {
    exd_.mInit();
    if (auto* offices = exd_.modules().handler<ExdTaxAccountsServices>())
        offices->mLoadTaxOffices();
    exd_.mWStatus_Open();
    exd_.mWStatus_SetProp(1, cEXD::StatusProp::Text, "Выборка данных");
    // The rows go first: they point into everything else.
    rows_.free();
    clients_.free();
    docs_ = nullptr;
    docCount_ = 0;
    inns_.clear();
    groupFiles_.clear();
    replies_.clear();
    sent_.clear();
    order_.clear();
    store_.clear();
    refused_.clear();
    loadedFrom_ = from;
    loadedTo_ = to;
    readSent();
    exd_.mWStatus_SetProp(1, cEXD::StatusProp::Text, "Отработка данных");
    exd_.mWStatus_SetProp(2, cEXD::StatusProp::Text, "Поиск первичных запросов");
    std::size_t documents = 0;
    for (const Sent* t : sent_) {
        const std::string_view okud = t->text(Sent::OKUD);
        documents += okud.substr(0, 2) == "__" || okud.substr(0, 3) == "2_B";
    }
    docs_ = store_.make<Tax440TreeDoc>(documents);
    {
        // The 440-P group, read into again for every message.
        gFile scratch440;
        for (uint32_t i : order_) {
            const std::string_view okud = sent_[i]->text(Sent::OKUD);
            if (okud.substr(0, 2) == "__") {
                take(i, 1, scratch440);
                sent_[i]->used = true;
            } else if (okud.substr(0, 3) == "2_B") {
                take(i, 2, scratch440);
            }
        }
        mFree_gFile(scratch440);
    }
    indexReplies();
    std::stable_sort(clients_.begin(), clients_.end(),
                     [](const tq440pTreeClient& a, const tq440pTreeClient& b) {
                         return a.SZCLIENT.view() < b.SZCLIENT.view();
                     });
    exd_.mWStatus_SetProp(1, cEXD::StatusProp::Text, "Построение дерева");
    build();
    exd_.mWStatus_Close();
    if (refused_.empty())
        return 0;
    // One box for the load: the first files refused, and how many more.
    constexpr std::size_t kShown = 20;
    std::string text = "Документы налоговой не прочитаны и не показаны в дереве:";
    for (std::size_t i = 0; i < refused_.size() && i < kShown; ++i)
        text += "|" + refused_[i];
    if (refused_.size() > kShown)
        text += "|... и еще файлов: " + std::to_string(refused_.size() - kShown);
    for (const std::string& line : refused_)
        exd_.mLog(line, 1);
    message("Документы не прочитаны", text, Icon::Warning);
    return -1;
}

const std::string& cExd440PRequestTree::groupFile(int32_t id) {
    auto it = groupFiles_.find(id);
    if (it == groupFiles_.end()) {
        std::string gf;
        if (id != 0)
            exd_.journal().mGet_GF_FN_Short(id, gf);
        it = groupFiles_.emplace(id, trimmedRight(gf)).first;
    }
    return it->second;
}

std::string cExd440PRequestTree::officeName(const Tax440TreeDoc& d) {
    if (!d.SZNO.empty())
        return std::string(d.SZNO);
    auto* offices = exd_.modules().handler<ExdTaxAccountsServices>();
    std::string name;
    if (offices && offices->mTaxOfficeName(d.KODNO, name) == 0)
        return name;
    return "Налоговая не найдена " + std::to_string(offices ? offices->mTaxOfficeCount() : 0);
}

std::string cExd440PRequestTree::archiveFolder(std::size_t pos) const {
    const tq440pTreeRow* row = rows_.get(pos);
    if (!row)
        return {};
    std::string path = exd_.moduleSettings.text(tax_keys::szFNS_365p_SavePath);
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    const std::string gf = row->SZ_GF.str();
    if (gf.size() >= 28)
        path += gf.substr(20, 4) + "\\" + gf.substr(24, 2) + "\\" + gf.substr(26, 2) + "\\";
    return path + gf + "\\";
}

void cExd440PRequestTree::build() {
    rows_.free();
    // The documents client by client (in the order the clients were met), and each client's by
    // office, date, number and kind.
    const std::span<const Tax440TreeDoc> docs(docs_, docCount_);
    std::vector<uint32_t> firstDoc(clients_.records() + 1, 0), byClient(docs.size());
    for (const Tax440TreeDoc& d : docs)
        ++firstDoc[d.client + 1];
    for (std::size_t c = 1; c < firstDoc.size(); ++c)
        firstDoc[c] += firstDoc[c - 1];
    {
        std::vector<uint32_t> at(firstDoc.begin(), firstDoc.end() - 1);
        for (uint32_t i = 0; i < docs.size(); ++i)
            byClient[at[docs[i].client]++] = i;
    }
    // The office and the number as numbers that order as their texts, side by side.
    struct Order {
        TextOrder office, nn;
        int32_t date, sort;
    };
    std::vector<Order> orders;
    orders.reserve(docs.size());
    for (const Tax440TreeDoc& d : docs)
        orders.push_back({TextOrder(d.KODNO), TextOrder(d.NN), d.DATE, d.LSORT});
    for (std::size_t c = 0; c + 1 < firstDoc.size(); ++c)
        std::stable_sort(byClient.begin() + firstDoc[c], byClient.begin() + firstDoc[c + 1],
                         [&](uint32_t x, uint32_t y) {
                             const Order &a = orders[x], &b = orders[y];
                             if (const int o = compare(a.office, b.office); o != 0)
                                 return o < 0;
                             if (a.date != b.date)
                                 return a.date < b.date;
                             if (const int n = compare(a.nn, b.nn); n != 0)
                                 return n < 0;
                             return a.sort < b.sort;
                         });
    // Room for every row at once: a client, and per document at most an office, a request, the
    // document and its replies.
    std::size_t room = clients_.records() + 3 * docs.size();
    for (const Tax440TreeDoc& d : docs)
        room += d.lastReply - d.firstReply;
    std::vector<tq440pTreeRow>& rows = rows_.items();
    rows.reserve(room);
    adviseHugePages(rows.data(), rows.capacity() * sizeof(tq440pTreeRow));
    std::string made, dateShown;
    int32_t dateOfShown = 0;
    for (tq440pTreeClient& c : clients_) {
        tq440pTreeRow& client = rows.emplace_back();
        client.SZSTR.point(c.SZCLIENT.c_str());
        client.LICON = 1;
        client.LLEVEL = 1;
        client.LSTYLE01 = 1;
        client.SZSTATUS.point(c.SZINN.c_str());
        client.LSTYLE_SZSTATUS = 1;
        client.SZINN.point(c.SZINN.c_str());
        c.PTR = int32_t(rows_.records());
        exd_.mWStatus_SetProp(2, cEXD::StatusProp::Text, c.SZCLIENT.view());
        bool haveOffice = false, haveRequest = false;
        std::string_view office, nn;
        int32_t date = 0;
        // The documents whose INN is the client's as the client's record holds it.
        const auto met = inns_.find(trimRight(c.SZINN.view()));
        const uint32_t* first = byClient.data();
        const uint32_t* last = first;
        if (met != inns_.end()) {
            first += firstDoc[met->second];
            last += firstDoc[met->second + 1];
        }
        for (const uint32_t* it = first; it != last; ++it) {
            const Tax440TreeDoc& d = docs_[*it];
            if (!haveOffice || d.KODNO != office) {
                haveOffice = true;
                office = d.KODNO;
                haveRequest = false;
                if (!d.KODNO.empty()) {
                    tq440pTreeRow& r = rows.emplace_back();
                    made.assign(d.KODNO).append(" ").append(officeName(d));
                    put(r.SZSTR, made);
                    r.LICON = 1;
                    r.LLEVEL = 2;
                    r.LSTYLE01 = 2;
                    r.KODNO.point(d.KODNO.data());
                    r.SZINN.point(d.KODNO.data());
                }
            }
            const Sent& s = *sent_[d.PTR];
            if (!haveRequest || d.DATE != date || d.NN != nn) {
                haveRequest = true;
                date = d.DATE;
                nn = d.NN;
                if (!d.NN.empty() || d.DATE != 0) {
                    tq440pTreeRow& r = rows.emplace_back();
                    made.assign("№ ").append(d.NN).append(" от ");
                    if (d.DATE) {
                        if (dateShown.empty() || d.DATE != dateOfShown) {
                            dateShown = dateText(d.DATE, "@d05.", true);
                            dateOfShown = d.DATE;
                        }
                        made.append(dateShown);
                    }
                    put(r.SZSTR, made);
                    r.LICON = 1;
                    r.LLEVEL = 3;
                    r.LSTYLE01 = 3;
                    r.KODNO.point(d.KODNO.data());
                    r.NN.point(d.NN.data());
                    r.DATE = d.DATE;
                    r.SZINN.point(d.NN.data());
                    r.ID_SENT = d.ID_SENT;
                    dateTime14(s.text(Sent::DTMO), r.LDATE1, r.LTIME1);
                }
            }
            tq440pTreeRow& r = rows.emplace_back();
            r.SZSTR.point(d.SZDESCR.data());
            r.LICON = 3;
            r.LLEVEL = 4;
            r.SZSTATUS.point(d.SZSUM.data());
            r.LSTYLE_SZSTATUS = 5;
            r.SZOKUD.point(d.SZOKUD.data());
            r.SZOKUD2.point(d.SZOKUD2.data());
            r.SZDESCR.point(d.SZDESCR.data());
            const char* name = d.stored->name;
            if (const char* dot = std::strchr(name, '.'))
                put(r.SZFN1, {name, std::size_t(dot - name)});
            else
                r.SZFN1.point(name);
            r.SZBUFF.point(d.stored->text.data());
            r.text.point(d.stored->text);
            r.is440 = d.is440;
            r.KODNO.point(d.KODNO.data());
            r.NN.point(d.NN.data());
            r.DATE = d.DATE;
            r.SZINN.point(d.SZINN.data());
            r.ID_SENT = d.ID_SENT;
            r.ID_GF = d.ID_GF;
            r.SZ_GF.point(groupFile(d.ID_GF).c_str());
            dateTime14(s.text(Sent::DTMF), r.LDATE1, r.LTIME1);
            r.SZRESULT1.point(s.text(Sent::SignBy).data());
            addReplies(d);
        }
    }
}

void cExd440PRequestTree::addReplies(const Tax440TreeDoc& d) {
    // The bank's files whose key, read back to the request's, is the document's.
    for (uint32_t at = d.firstReply; at < d.lastReply; ++at) {
        const Sent& s = *sent_[replies_[at].second];
        tq440pTreeRow& r = rows_.items().emplace_back();
        r.LICON = 3;
        r.LLEVEL = 5;
        dateTime14(s.text(Sent::DTMR), r.LDATE1, r.LTIME1);
        r.SZFN1.point(s.text(Sent::KVT1_FN).data());
        r.SZRESULT1.point(s.text(Sent::TIED1).data());
        dateTime14(s.text(Sent::DTMG), r.LDATE2, r.LTIME2);
        r.SZFN2.point(s.text(Sent::KVT2_FN).data());
        r.SZRESULT2.point(s.text(Sent::TIED2).data());
        if (const Tax440TreeStored* k = stored(s, 1)) {
            r.SZKVT1.point(k->name);
            r.notice.point(k->text);
        }
        if (const Tax440TreeStored* k = stored(s, 2)) {
            r.SZKVT2.point(k->name);
            r.receipt.point(k->text);
        }
        if (const Tax440TreeStored* k = stored(s, 3)) {
            r.SZFN.point(k->name);
            r.text.point(k->text);
            r.SZBUFF.point(k->text.data());
        }
        const std::string_view whole = trim(r.text);
        r.is440 = !whole.empty() && whole.front() == '<';
        const std::string_view F = r.SZFN.view();
        const std::string_view sort2 = s.sort2();
        switch (sort2.empty() ? 0 : sort2[0]) {
        case '1':
            r.SZSTR.point("Получено банком");
            break;
        case '2':
            r.SZSTR.point("Извещение на исполнение");
            if (F.find("BOS") != std::string_view::npos) {
                std::string t = "Остатки";
                if (F.size() > 3 && F[3] != '1')
                    t += std::string(" (повтор ") + F[3] + ")";
                put(r.SZSTR, t);
            } else if (F.find("BV") != std::string_view::npos) {
                std::string t = "Выписка";
                if (F.size() > 4 && F.substr(3, 2) != "00")
                    t += " ч." + std::string(F.substr(3, 2));
                if (F.size() > 2 && F[2] != '1')
                    t += std::string(" (исправление № ") + F[2] + ")";
                put(r.SZSTR, t);
            } else if (F.find("PB2") != std::string_view::npos) {
                r.SZSTR.point("Отказ в исполнении");
                r.LSTYLE01 = 4;
                r.LERR = 3;
                put(r.SZERR, mTaxReceiptDescr(r.text));
            }
            break;
        case '3':
            put(r.SZSTR, mTaxReceiptDescr(r.text));
            r.LSTYLE01 = 4;
            break;
        default:
            put(r.SZSTR, "?-" + std::string(sort2));
            break;
        }
        switch (s.lStatus) {
        case 0:
            r.SZSTATUS.point("Создано");
            r.LSTYLE_SZSTATUS = 3;
            break;
        case 2:
            r.SZSTATUS.point("Принято");
            r.LSTYLE_SZSTATUS = 2;
            break;
        case -1:
            r.SZSTATUS.point("Ошибки!");
            r.LSTYLE_SZSTATUS = 4;
            r.LSTYLE_RESULT1 = 4;
            r.LERR = 1;
            put(r.SZERR, mTaxReceiptDescr(r.notice));
            break;
        case -2:
            r.SZSTATUS.point("Ошибки!");
            r.LSTYLE_SZSTATUS = 4;
            r.LSTYLE_RESULT2 = 4;
            r.LERR = 2;
            put(r.SZERR, mTaxReceiptDescr(r.receipt));
            break;
        default:
            put(r.SZSTATUS, std::to_string(s.lStatus));
            break;
        }
        const std::string_view okud = s.text(Sent::OKUD);
        // The key after its first two characters, two blanks and those two (as sorted).
        char descr[256 + 4];
        const std::string_view tail = okud.size() > 2 ? okud.substr(2) : std::string_view();
        std::memcpy(descr, tail.data(), tail.size());
        std::memcpy(descr + tail.size(), "  ", 2);
        std::memcpy(descr + tail.size() + 2, sort2.data(), sort2.size());
        put(r.SZDESCR, {descr, tail.size() + 2 + sort2.size()});
        r.SZOKUD.point(okud.data());
        r.ID_SENT = s.ID;
        r.ID_GF = d.ID_GF;
        r.SZ_GF.point(groupFile(d.ID_GF).c_str());
        r.KODNO.point(d.KODNO.data());
        if (s.lStatus == 0)
            liveState(r);
    }
}

void cExd440PRequestTree::liveState(tq440pTreeRow& row) {
    if (!exd_.PQKVT)
        return;
    for (const QKVT& k : *exd_.PQKVT) {
        if (k.ID_LIST != formId_ || trimRight(k.SZOKUD.view()) != trimRight(row.SZOKUD.view()))
            continue;
        int style = 0;
        if (k.FOK1 == -1) {
            row.SZSTATUS.point("Не принято ТУ БР");
            style = 4;
        } else if (k.FOK1 == 1 && k.FOK2 == -1) {
            row.SZSTATUS.point("Ошибка от ФНС");
            style = 4;
        } else if (k.FOK1 == 1 && k.FOK2 == 0) {
            row.SZSTATUS.point("Принято ТУ БР");
            style = 2;
        } else if (k.FOK1 == 1 && k.FOK2 == 1) {
            row.SZSTATUS.point("Принято ФНС (не разобрано)");
            style = 2;
        } else {
            message("Квитанции запроса",
                    "Квитанция с неизвестным состоянием не показана в списке.||Подробности: "
                    "FOK1 = " +
                        std::to_string(k.FOK1),
                    Icon::Warning);
            continue;
        }
        row.LSTYLE_SZSTATUS = style;
        dateTime14(k.SZDTMR.view(), row.LDATE1, row.LTIME1);
        put(row.SZFN1, k.SZFILE1.view());
        put(row.SZRESULT1, k.SZRESULTAT1.view());
        row.LSTYLE_LDATE1 = row.LSTYLE_LTIME1 = row.LSTYLE_FN1 = row.LSTYLE_RESULT1 = style;
        // The queue is the engine's: the row keeps its own copy of the notice.
        std::string_view& notice = *store_.make<std::string_view>(1);
        notice = keep(k.SZBUFF1.view());
        row.notice.point(notice);
    }
}

void cExd440PRequestTree::findClients(std::string_view text, Queue<tq440pTreeClient>& found) const {
    found.free();
    const std::string want = upper1251(trim(text));
    for (const tq440pTreeClient& c : clients_)
        if (upper1251(c.SZCLIENT.view()).find(want) != std::string::npos)
            found.add(c);
}

void cExd440PRequestTree::maskBankCode() {
    std::string code =
        exd_.mGetIniValue("szFNSBankCode7", "", "Код банка (7 цифр), скрываемый по Ctrl+D");
    code = trimmedRight(code);
    if (code.size() != 7)
        return;
    auto mask = [&](auto& field) {
        if (field.view().find(code) == std::string_view::npos)
            return;
        std::string t = field.str();
        for (std::size_t at; (at = t.find(code)) != std::string::npos;)
            t.replace(at, code.size(), "4567890");
        put(field, t);
    };
    for (tq440pTreeRow& r : rows_) {
        mask(r.SZFN);
        mask(r.SZFN1);
        mask(r.SZFN2);
    }
}

std::string cExd440PRequestTree::statusText(std::size_t pos) const {
    const tq440pTreeRow* r = rows_.get(pos);
    if (!r)
        return {};
    return std::abs(r->LLEVEL) <= 2 ? r->SZSTR.str() : r->SZERR.str();
}

cExd440PRequestTree::ViewTarget cExd440PRequestTree::viewOf(std::size_t pos) const {
    const tq440pTreeRow* r = rows_.get(pos);
    if (!r)
        return {};
    const int level = std::abs(r->LLEVEL);
    if ((level == 2 || level == 3) && !trimmedRight(r->KODNO.view()).empty())
        return {View::TaxOffice, r->KODNO.str()};
    if (level == 4) {
        if (trimmedRight(r->SZFN1.view()).empty())
            return {};
        if (r->SZFN1.view().substr(0, 3) != "IZV")
            return {r->is440 ? View::Message440 : View::Document, std::string(r->text)};
        return {View::Receipt, std::string(r->notice)};
    }
    if (level == 5)
        return bankFileOf(pos);
    return {};
}

cExd440PRequestTree::ViewTarget cExd440PRequestTree::bankFileOf(std::size_t pos) const {
    const tq440pTreeRow* r = rows_.get(pos);
    if (!r || trimmedRight(r->SZFN.view()).empty())
        return {};
    if (r->SZFN.view().substr(0, 2) != "PB")
        return {r->is440 ? View::Message440 : View::Document, std::string(r->text)};
    switch (r->LERR) {
    case 1:
        return {View::Receipt, std::string(r->notice)};
    case 2:
        return {View::Receipt, std::string(r->receipt)};
    default:
        return {r->is440 ? View::Message440 : View::Receipt, std::string(r->text)};
    }
}

cExd440PRequestTree::ViewTarget cExd440PRequestTree::receiptOf(std::size_t pos) const {
    const tq440pTreeRow* r = rows_.get(pos);
    if (!r || r->receipt.empty())
        return {};
    return {View::Receipt, std::string(r->receipt)};
}

int mRequestTreeWindow(cEXD& exd, int32_t formId) {
    if (exd.mInit() != 0)
        return 0;
    cExd440PRequestTree tree(exd, formId);
    if (Tax440TreeWindows* w = Tax440TreeWindows::bound())
        w->treeWindow(tree);
    else
        tree.load();
    return 0;
}

} // namespace tq::modules::tax
