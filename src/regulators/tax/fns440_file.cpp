// The root reader of the 440-P message file and the reads of a text or a file into the group.
#include "regulators/tax/fns440_file.h"

#include "common/xml.h"
#include "exchange/core/exd.h"
#include "platform/fs.h"
#include "regulators/tax/fns440_schema.h"

#include <cstring>

namespace tq::modules::tax {

namespace {

template <class D, int (*Reader)(Fns440Read&, std::size_t&, D&)>
void document(Fns440Read& r, gFile& g, std::size_t& pos) {
    // One document to a file: a second one would replace the first.
    if (!std::holds_alternative<std::monostate>(g.doc) && r.damage.empty())
        r.damage = "Обработка Файл. Второй документ в файле: \"" + std::string(r.q.name(pos)) + "\"";
    // Read in its place in the group: a record made there is as fresh as a new one.
    D& d = g.doc.emplace<D>();
    r.fresh = true;
    Reader(r, pos, d);
}

void skip(Fns440Read&, gFile&, std::size_t&) {}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The declaration a 440-P file opens with, in its usual form:
// <?xml version="1.0" encoding="windows-1251"?> (or "UTF-8"; either quote, any case of the
// encoding's name). Returns the bytes it takes, 0 when the text opens otherwise; `utf8` says
// which encoding it names. The parse then starts after it from that encoding, as it would
// after reading it (no entry of the declaration is made: the readers pass over instructions).
std::size_t usualDeclaration(std::string_view t, bool& utf8) {
    std::size_t i = 0;
    // Literal words are compared at their known length, without a call.
    auto word = [&]<std::size_t N>(const char(&w)[N]) {
        if (t.size() - i < N - 1 || std::memcmp(t.data() + i, w, N - 1) != 0)
            return false;
        i += N - 1;
        return true;
    };
    auto blanks = [&] {
        const std::size_t from = i;
        while (i < t.size() && blank(t[i]))
            ++i;
        return i > from;
    };
    // A quoted value; the quote that closes it is the one that opened it.
    auto quoted = [&](std::string_view& v) {
        if (i >= t.size() || (t[i] != '"' && t[i] != '\''))
            return false;
        const char quote = t[i];
        const std::size_t from = ++i;
        while (i < t.size() && t[i] != quote && i - from <= 16)
            ++i;
        if (i >= t.size() || t[i] != quote)
            return false;
        v = t.substr(from, i++ - from);
        return true;
    };
    // ASCII letters in any case.
    auto named = [](std::string_view v, std::string_view lower) {
        if (v.size() != lower.size())
            return false;
        for (std::size_t k = 0; k < v.size(); ++k)
            if ((v[k] >= 'A' && v[k] <= 'Z' ? char(v[k] - 'A' + 'a') : v[k]) != lower[k])
                return false;
        return true;
    };
    std::string_view version, encoding;
    if (!(word("<?xml") && blanks() && word("version=") && quoted(version) && version == "1.0" &&
          blanks() && word("encoding=") && quoted(encoding)))
        return 0;
    blanks();
    if (!word("?>"))
        return 0;
    utf8 = named(encoding, "utf-8");
    if (!utf8 && !named(encoding, "windows-1251"))
        return 0;
    // A UTF-8 mark right after it would be read as the text's own mark.
    if (t.substr(i, 3) == "\xEF\xBB\xBF")
        return 0;
    return i;
}

} // namespace

int mXML_File(Fns440Read& r, std::size_t& pos, gFile& g) {
    using F = Fns440Field<gFile>;
    static const Fns440Element<gFile> e{"Файл",
                                        {},
                                        "cEXD_440P.mXML_File Ожидаем ",
                                        {F{"xmlns", nullptr, false, skip},
                                         F{"noNamespaceSchemaLocation", nullptr, false, skip},
                                         F{"ТипИнф", &gFile::SZTIPINF},
                                         F{"ИдЭС", &gFile::SZIDES},
                                         F{"ВерсПрог", &gFile::SZVERSPROG},
                                         F{"ТелОтпр", &gFile::SZTELOTPR},
                                         F{"ДолжнОтпр", &gFile::SZDOLJOTPR},
                                         F{"ФамОтпр", &gFile::SZFAMOTPR},
                                         F{"ВерсФорм", &gFile::SZVERSFORM},
                                         F{"РЕШНОПРИОС", nullptr, false, document<GRPO, mXML_RPO>},
                                         F{"РЕШНООТМЕН", nullptr, false, document<GROO, mXML_ROO>},
                                         F{"ПОРУЧСЧЕТН", nullptr, false, document<GPNO, mXML_PNO>},
                                         F{"ПОРУЧПЕРЕВ", nullptr, false, document<GPPD, mXML_PPD>},
                                         F{"ПОРУЧКЭСПН", nullptr, false, document<GPKO, mXML_PKO>},
                                         F{"РЕШНОПДПОР", nullptr, false, document<GAPN, mXML_APN>},
                                         F{"РЕШНООТПОР", nullptr, false, document<GAPO, mXML_APO>},
                                         F{"РЕШНОТЗПОР", nullptr, false, document<GAPZ, mXML_APZ>},
                                         F{"ЗАПНОНАЛИЧ", nullptr, false, document<GZSN, mXML_ZSN>},
                                         F{"ЗАПНООСТАТ", nullptr, false, document<GZSO, mXML_ZSO>},
                                         F{"ЗАПНОВЫПИС", nullptr, false, document<GZSV, mXML_ZSV>},
                                         F{"ТРЕБНОПЕРН", nullptr, false, document<GTRB, mXML_TRB>},
                                         F{"ТРЕБНОУПБГ", nullptr, false, document<GTRG, mXML_TRG>},
                                         F{"ИЗВЦБКОНТР", nullptr, false, document<GIZV, mXML_IZV>},
                                         F{"КВТНОПРИНТ", nullptr, false, document<GKWT, mXML_KWT>},
                                         F{"ПОДБНПРИНТ", nullptr, false, document<GPB, mXML_PB>},
                                         F{"СПРБНОСТАТ", nullptr, false, document<GBOS, mXML_BOS>},
                                         F{"ЗПРБНКВИТН", nullptr, false, document<GBZ1, mXML_BZ1>}}};
    return fns440Read(r, pos, g, e);
}

int mBuff2gFile(std::string_view text, gFile& g, std::vector<std::string>& errors) {
    // The group as made, its texts' room kept: its fields emptied and its document let go of.
    for (std::string gFile::*f :
         {&gFile::SZIDES, &gFile::SZTIPINF, &gFile::SZVERSPROG, &gFile::SZTELOTPR,
          &gFile::SZDOLJOTPR, &gFile::SZFAMOTPR, &gFile::SZVERSFORM})
        (g.*f).clear();
    g.doc.emplace<std::monostate>();
    cXML xml;
    xml.FSTRICT = 1; // received: well-formed or refused
    xml.FXML = 1;    // long values are kept whole
    bool utf8 = false;
    const std::size_t declaration = usualDeclaration(text, utf8);
    if (declaration)
        xml.SZENCODING = utf8 ? "utf-8" : "windows-1251";
    // The text is parsed straight into the queue, without the root and file entries a parse of
    // a file or packet begins with: the readers look for "Файл" only. Its unchanged values are
    // read from the text, which stays while the queue is read.
    const std::string_view body = text.substr(declaration);
    tqXML q;
    q.keepSource(body);
    std::size_t parsed = 0;
    // One whole document: one root, nothing but blanks, comments and instructions beside it.
    const int rc = xml.mXML_FindNextTag(q, body, 2, parsed, true);
    if (rc < 0) {
        if (xml.PQXMLERROR && xml.PQXMLERROR->records() > 0)
            errors.push_back("Файл не прочитан: " + xml.PQXMLERROR->get(1)->DESC.str());
        return rc;
    }
    Fns440Read r(q);
    r.plain = declaration && !utf8;
    std::size_t root = 0;
    for (std::size_t pos = 1; pos <= q.records(); ++pos) {
        if (!q[pos].isElement())
            continue;
        if (!root)
            root = pos;
        if (q.name(pos) != "Файл")
            continue;
        // A document the tax service's schema covers is held to it whole before it is read:
        // "Файл" as the root, every element, attribute and value as the schema gives them.
        // (Any element of it with a schema makes it one: the others then break the schema.)
        bool covered = false;
        const std::size_t end = q.subtreeEnd(pos);
        for (std::size_t k = q.nextAtLevel(pos, q.level(pos) + 1, end); k && !covered;
             k = q.nextAtLevel(k, q.level(pos) + 1, end))
            covered = q[k].isElement() && xsd::hasSchema(q.name(k));
        if (covered) {
            std::string why = pos != root ? "Обработка Файл. Файл не корень документа"
                                          : xsd::check(q, pos);
            if (why.empty())
                why = xsd::mixedText(body);
            if (!why.empty()) {
                g.doc.emplace<std::monostate>();
                errors = {"Файл не по схеме: " + why};
                return -1;
            }
        }
        r.fresh = true;
        mXML_File(r, pos, g);
        break;
    }
    errors = std::move(r.errors);
    // A text that holds no document the reader knows is no message: refused, never an empty
    // success.
    if (r.damage.empty() && std::holds_alternative<std::monostate>(g.doc))
        r.damage = "Файл не прочитан: нет документа";
    if (!r.damage.empty()) {
        // Nothing of an ambiguous document is kept.
        mFree_gFile(g);
        g.doc.emplace<std::monostate>();
        errors.push_back(r.damage);
        return -1;
    }
    return 0;
}

int mBuff2gFile(cEXD& exd, std::string_view text, gFile& g) {
    std::vector<std::string> errors;
    const int rc = mBuff2gFile(text, g, errors);
    for (const std::string& line : errors)
        exd.mWriteLog(line, 1);
    return rc;
}

int mFile2gFile(cEXD& exd, std::string_view fileName, gFile& g) {
    std::string text;
    if (!fs::readAll(fileName, text).ok()) {
        exd.mLog("Не удалось прочитать файл " + std::string(fileName), 1);
        return -1;
    }
    return mBuff2gFile(exd, text, g);
}

int mFree_gFile(gFile& g) {
    std::visit(
        [](auto& d) {
            using D = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<D, GRPO> || std::is_same_v<D, GROO>) {
                d.PQSCHET.clear();
                d.PQKESP.clear();
            } else if constexpr (std::is_base_of_v<GAPx, D>) {
                d.PQOTOZVPORUCH.clear();
                d.PQPRIOSTPORUCH.clear();
                d.PQVOZOBNPORUCH.clear();
            } else if constexpr (std::is_base_of_v<GZapros, D>) {
                d.PQPOUKAZANNYM.clear();
            } else if constexpr (std::is_same_v<D, GPB> || std::is_same_v<D, GKWT>) {
                d.PQREZULTAT.clear();
            } else if constexpr (std::is_same_v<D, GBUV>) {
                d.PQFILIALS.clear();
            }
        },
        g.doc);
    return 0;
}

} // namespace tq::modules::tax
