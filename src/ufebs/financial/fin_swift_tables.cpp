// The field tables of ED503, ED508, ED540, ED541 and ED542, the ED503 containers' texts and
// the writers of the three types the bank sends.
#include "common/tqxml.h"
#include "platform/base64.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/fin_letter.h"
#include "ufebs/financial/fin_swift_deps.h"
#include "ufebs/financial/fin_swift_records.h"
#include "ufebs/financial/fin_type.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/workplace/workplace_tools.h"

#include <algorithm>
#include <cstddef>

namespace tq {

namespace {

// Maps five message types between XML and their records, and builds the XML text of ED503, ED540
// and ED542. On reading, the tables bind XML names to record fields, and hooks attached to rows
// fill the display names and titles from the codes just read. The MT texts of an ED503 need a
// second pass, finReadSWIFTDocuments, which decodes and checks them once the container rows exist.
// The writers do not go through the tables: they put the text together in a fixed order with attr,
// so a new field has to be added in both places.
template <class T, auto Uis, auto Name> void nameOfUis(cUFEBC& u, void* r) {
    T& g = edRecord<T>(r);
    // The lookup fills a growing string first and the fixed-length field takes it from there. The
    // string starts empty, so a lookup that sets nothing blanks the old name instead of leaving it
    // beside a new UIS.
    std::string s;
    DayServices::mGetNameByUIS(u, (g.*Uis).view(), s);
    g.*Name = s;
}
// The fields are template arguments, so one body serves several pairs and still has the plain
// function signature a row hook needs. ED503 uses it twice, for the sender's and the receiver's
// SWIFT BIC.
template <class T, auto Bic, auto Name> void nameOfSwiftBic(cUFEBC& u, void* r) {
    T& g = edRecord<T>(r);
    g.*Name = finNameBySWIFTBIC(u, (g.*Bic).view());
}

// The key rows shared by the five message tables. The record must have XMLNS, EDNO, EDDATE,
// EDAUTHOR and SZEDAUTHOR under these names. There is no comma after the last row, so the table
// that uses the macro supplies it.
#define SWIFT_KEY_ROWS(T)                                                                          \
    ED_ROW(T, XMLNS, "xmlns", Xmlns), ED_ROW(T, EDNO, "EDNo", Whole).F(),                          \
        ED_ROW(T, EDDATE, "EDDate", Date).F(),                                                     \
        ED_ROW(T, EDAUTHOR, "EDAuthor", Text)                                                      \
            .F()                                                                                   \
            .then(&nameOfUis<T, &T::EDAUTHOR, &T::SZEDAUTHOR>)

// Adds name="value" with no blank on either side; the callers place the separators, which is how
// they control the line layout. The value is escaped but the name goes in as it is, so it must be
// a valid XML name.
void attr(std::string& out, std::string_view name, std::string_view value) {
    out += name;
    out += "=\"";
    out += cUFEBC::escapeAttr(value);
    out += '"';
}

} // namespace

const EdTable& tFinReply() {
    using T = gFinReply;
    // A local static is built on the first call and lives until the program ends, so the returned
    // reference can be kept. It also means one table can call another while it is being built,
    // whatever the order of the source files.
    static const EdTable t = edTable<T>("GREPLY", {
                                                      ED_ROW(T, TYPE, "Type", Whole),
                                                      ED_ROW(T, ANNOTATION, "Annotation", Text),
                                                      ED_BLOCK(T, GEDREF, "EDRef", tEDRef("EDRef")),
                                                  });
    return t;
}
// The reply comes from linking the answers, not from the message's own XML, so the row is excluded
// from both reading and writing. It stays in the table as part of the record's description.
#define FIN_REPLY_ROW(T) ED_BLOCK(T, GREPLY, "GREPLY", tFinReply()).noRead().noWrite()

// The code is compared as exact text: "3" has a title, "03" gives an empty one.
std::string finRepeatReceptInqText(std::string_view code) {
    if (code == "1")
        return "Получение электронного сообщения";
    if (code == "3")
        return "Получение электронных сообщений определенного типа";
    return {};
}

// An unknown code gives an empty text, so the hook in tED540 clears the title rather than keeping
// one from an earlier code.
std::string finExchangeTypeText(std::string_view code) {
    if (code == "1")
        return "Информация передана из УЭО в ЦОС";
    if (code == "2")
        return "Информация передана из ЦОС в УЭО";
    return {};
}

// ---- ED503 ----------------------------------------------------------------------------------

const EdTable& tSWIFTContainer() {
    using T = tqSWIFTContainer;
    static const EdTable t = [] {
        EdTable x = edTable<T>(
            "SWIFTContainer",
            {
                ED_ROW(T, FORMATTYPE, "FormatType", Text).then([](cUFEBC&, void* r) {
                    // The title is derived when FormatType is read. Code that sets FORMATTYPE by
                    // itself has to set SZFORMATTYPE too.
                    edRecord<T>(r).SZFORMATTYPE = finMTName(edRecord<T>(r).FORMATTYPE.view());
                }),
                ED_ROW(T, TERMINALSESSIONNUM, "TerminalSessionNum", Text),
                // The Base64 text is decoded by the envelope's reader (finReadSWIFTDocuments).
                edRow("SWIFTDocument", "SWIFTDOCUMENT", EdKind::Text, 0, 0).elem().noWrite(),
            });
        return x;
    }();
    return t;
}

const EdTable& tED503() {
    using T = gED503;
    // The table is built inside a lambda because edFileIdAt still has to change it after the rows
    // are listed; the static itself is const from then on.
    static const EdTable t = [] {
        EdTable x = edTable<T>(
            "ED503",
            {
                SWIFT_KEY_ROWS(T),
                ED_ROW(T, SENDERSWIFTBIC, "SenderSWIFTBIC", Text)
                    .then(&nameOfSwiftBic<T, &T::SENDERSWIFTBIC, &T::SZSENDERSWIFTBIC>),
                ED_ROW(T, ACTUALRECEIVER, "ActualReceiver", Text)
                    .then(&nameOfUis<T, &T::ACTUALRECEIVER, &T::SZACTUALRECEIVER>),
                ED_ROW(T, RECEIVERSWIFTBIC, "ReceiverSWIFTBIC", Text)
                    .then(&nameOfSwiftBic<T, &T::RECEIVERSWIFTBIC, &T::SZRECEIVERSWIFTBIC>),
                ED_ROW(T, SWIFTCONTAINERQUANTITY, "SWIFTContainerQuantity", Whole).F(),
                FIN_REPLY_ROW(T),
                ED_LIST(T, PQSWIFTCONTAINER, "SWIFTContainer", tSWIFTContainer(), tqSWIFTContainer),
                ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED")),
                finSigRow<T>(),
            });
        edFileIdAt<T>(x);
        return x;
    }();
    return t;
}

// Braces are counted over the whole text, not just between blocks. "{1:A}{4:B-}{5:{CHK:C}}"
// passes: the depth reaches 2 in block 5 and returns to 0. Cut by its last character, it still
// ends with "}" but the depth stays at 1, so it fails.
bool finMtWhole(std::string_view text) {
    const std::size_t block4 = text.find("{4:");
    // The search for "-}" starts at block 4, so the same two characters in an earlier block do not
    // count as its end. A text with no block 4 at all is refused as well.
    if (block4 == std::string_view::npos || text.find("-}", block4) == std::string_view::npos)
        return false;
    int depth = 0;
    for (char c : text) {
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        // A closing brace before its opening one must fail here, because "}{" would add up to zero
        // at the end.
        if (depth < 0)
            return false;
    }
    // Blanks and line ends after the last block are tolerated; any other trailing character makes
    // the text fail.
    const std::size_t last = text.find_last_not_of(" \r\n");
    return depth == 0 && last != std::string_view::npos && text[last] == '}';
}

// Matches the n-th SWIFTContainer element with the n-th row, so it must run on the rows as they
// were read, before any is removed or reordered. A fault does not stop the pass: each is logged
// and the result turns false, while the containers that passed keep their decoded texts.
bool finReadSWIFTDocuments(cUFEBC& u, gED503& r, const tqXML& q, std::size_t root) {
    bool whole = true;
    const auto bad = [&](const std::string& what) {
        u.mXML_Log(1, "Обработка ED503. " + what);
        whole = false;
    };
    // The containers were read in document order, each one; their texts are found the same way.
    const std::size_t last = q.subtreeEnd(root);
    const int L = q.level(root);
    std::size_t i = 0;
    // The end of the subtree is included, and an index of 0 means there is no next entry. The walk
    // starts at whatever follows the root, which need not be a direct child element, hence the
    // checks of level, name and kind in the body.
    for (std::size_t p = root + 1; p && p <= last; p = q.nextAtLevel(p, L + 1, last)) {
        if (q.level(p) != L + 1 || q.name(p) != "SWIFTContainer" || !q[p].isElement())
            continue;
        // Keeps the index inside the vector if the document has more matching elements than there
        // are rows.
        if (i >= r.PQSWIFTCONTAINER.size())
            break;
        // The counter moves on before any check, so a faulty container still uses up its row and
        // the next ones stay aligned. It also makes the logged number start at 1: row 0 is
        // reported as container 1.
        tqSWIFTContainer& c = r.PQSWIFTCONTAINER[i++];
        const std::size_t d = q.child(p, "SWIFTDocument");
        if (!d) {
            bad("Контейнер " + std::to_string(i) + " без \"SWIFTDocument\"");
            continue;
        }
        // A text that does not decode whole, or an MT whose text block is never closed, was
        // damaged or cut on its way: nothing of it is shown or forwarded as if whole.
        std::string text;
        // The raw text is checked before it is decoded, and a decoding result of zero or less
        // counts as damage too. The row is then skipped with SWIFTDOCUMENT untouched, and
        // finWriteED503 leaves out rows whose text is empty.
        if (!wholeBase64(q[d].value()) || u.mBase64Decode(q[d].value(), text) <= 0) {
            bad("Неверное значение \"SWIFTDocument\" контейнера " + std::to_string(i) +
                ": текст Base64 поврежден или оборван");
            continue;
        }
        if (!finMtWhole(text)) {
            bad("Неверное значение \"SWIFTDocument\" контейнера " + std::to_string(i) +
                ": сообщение SWIFT оборвано или без закрытого блока 4");
            continue;
        }
        // Line ends are adjusted before the text is stored, so the full text and its excerpt for
        // the lists agree.
        WorkplaceTools::mIsTextBuff(text);
        c.SWIFTDOCUMENT = std::move(text);
        // The excerpt is taken from the stored field because the local text has just been moved
        // away. A text shorter than 254 characters is taken whole.
        c.SZSWIFTDOCUMENT = std::string_view(c.SWIFTDOCUMENT).substr(0, 254);
    }
    // This runs before the removal below, so the logged number is still the container's position
    // in the document.
    for (std::size_t k = 0; k < r.PQSWIFTCONTAINER.size(); ++k)
        if (r.PQSWIFTCONTAINER[k].FORMATTYPE.empty())
            bad("Контейнер " + std::to_string(k + 1) + " без \"FormatType\"");
    // The count is compared only when nothing else was wrong, so an earlier fault does not bring a
    // second message. With a quantity of 3 and two containers read, the line is logged and the
    // result is false.
    if (whole && r.SWIFTCONTAINERQUANTITY != static_cast<int32_t>(r.PQSWIFTCONTAINER.size()))
        bad("SWIFTContainerQuantity " + std::to_string(r.SWIFTCONTAINERQUANTITY) +
            " не равно числу контейнеров " + std::to_string(r.PQSWIFTCONTAINER.size()));
    // Removes something only after a fault, since each row without a format has already been
    // reported above.
    std::erase_if(r.PQSWIFTCONTAINER,
                  [](const tqSWIFTContainer& c) { return c.FORMATTYPE.empty(); });
    return whole;
}

// Replaces whatever the output held. SWIFTCONTAINERQUANTITY of the record is not used; the number
// is counted from the rows.
int finWriteED503(cUFEBC& u, const gED503& r, std::string& out) {
    out = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    out += "<ED503 xmlns=\"urn:cbr-ru:ed:v2.0\"\r\n ";
    attr(out, "EDNo", std::to_string(r.EDNO));
    out += "\r\n ";
    attr(out, "EDDate", edDateText(r.EDDATE));
    out += "\r\n ";
    attr(out, "EDAuthor", r.EDAUTHOR.view());
    out += ' ';
    attr(out, "SenderSWIFTBIC", r.SENDERSWIFTBIC.view());
    out += ' ';
    attr(out, "ActualReceiver", r.ACTUALRECEIVER.view());
    out += ' ';
    attr(out, "ReceiverSWIFTBIC", r.RECEIVERSWIFTBIC.view());
    out += ' ';
    // The count is of the containers that go: a record without a text is left out.
    const auto written =
        std::count_if(r.PQSWIFTCONTAINER.begin(), r.PQSWIFTCONTAINER.end(),
                      [](const tqSWIFTContainer& c) { return !c.SWIFTDOCUMENT.empty(); });
    attr(out, "SWIFTContainerQuantity", std::to_string(written));
    out += ">\r\n";
    for (const tqSWIFTContainer& c : r.PQSWIFTCONTAINER) {
        if (c.SWIFTDOCUMENT.empty())
            continue;
        out += "  <SWIFTContainer ";
        attr(out, "FormatType", c.FORMATTYPE.view());
        out += ' ';
        attr(out, "TerminalSessionNum", c.TERMINALSESSIONNUM.view());
        out += ">\r\n   <SWIFTDocument>";
        // The MT text whole, through the transport client's encoder when there is one.
        out += finBase64(u, c.SWIFTDOCUMENT);
        out += "</SWIFTDocument>\r\n  </SWIFTContainer>\r\n";
    }
    out += "</ED503>\r\n";
    return 1;
}

// ---- ED508 ----------------------------------------------------------------------------------

const EdTable& tSWIFTErrCodeList() {
    using T = tqSWIFTErrCodeList;
    // Both values are child elements here, not attributes, which is what elem() marks on each row.
    static const EdTable t = edTable<T>(
        "SWIFTErrCodeList", {
                                ED_ROW(T, SWIFTERRCODE, "SWIFTErrCode", Text).elem(),
                                ED_ROW(T, SWIFTERRANNOTATION, "SWIFTErrAnnotation", Text).elem(),
                            });
    return t;
}

const EdTable& tSWIFTDocCtrlInfo() {
    using T = tqSWIFTDocCtrlInfo;
    // Building this table calls tSWIFTErrCodeList, so the inner table is complete first. Nested
    // tables must not refer back to one still being built, since re-entering the initialisation of
    // a local static is undefined.
    static const EdTable t = edTable<T>(
        "SWIFTDocCtrlInfo",
        {
            ED_ROW(T, TERMINALSESSIONNUM, "TerminalSessionNum", Text).elem(),
            ED_ROW(T, SWIFTCTRLCODE, "SWIFTCtrlCode", Text).elem(),
            ED_ROW(T, ANNOTATION, "Annotation", Text).elem(),
            // An error without a code is read and dropped.
            ED_LIST(T, PQSWIFTERRCODELIST, "SWIFTErrCodeList", tSWIFTErrCodeList(),
                    tqSWIFTErrCodeList)
                .onlyWhen([](const void* e) {
                    // The filter gets an untyped pointer, so the cast must name the same row type
                    // as the list; the compiler cannot check that.
                    return !static_cast<const tqSWIFTErrCodeList*>(e)->SWIFTERRCODE.empty();
                }),
        });
    return t;
}

const EdTable& tED508() {
    using T = gED508;
    // Both the receiver's UIS and the sender's SWIFT BIC get their names while reading. EDRefID
    // holds the key of the message this notice answers.
    static const EdTable t = [] {
        EdTable x = edTable<T>(
            "ED508", {
                         SWIFT_KEY_ROWS(T),
                         ED_ROW(T, EDRECEIVER, "EDReceiver", Text)
                             .then(&nameOfUis<T, &T::EDRECEIVER, &T::SZEDRECEIVER>),
                         ED_ROW(T, SENDERSWIFTBIC, "SenderSWIFTBIC", Text)
                             .then(&nameOfSwiftBic<T, &T::SENDERSWIFTBIC, &T::SZSENDERSWIFTBIC>),
                         ED_BLOCK(T, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                         // An entry without a session number is read and dropped.
                         ED_LIST(T, PQSWIFTDOCCTRLINFO, "SWIFTDocCtrlInfo", tSWIFTDocCtrlInfo(),
                                 tqSWIFTDocCtrlInfo)
                             .onlyWhen([](const void* e) {
                                 return !static_cast<const tqSWIFTDocCtrlInfo*>(e)
                                             ->TERMINALSESSIONNUM.empty();
                             }),
                         finSigRow<T>(),
                     });
        edFileIdAt<T>(x);
        return x;
    }();
    return t;
}

// ---- ED542 ----------------------------------------------------------------------------------

const EdTable& tED542() {
    using T = gED542;
    static const EdTable t = [] {
        EdTable x = edTable<T>(
            "ED542", {
                         SWIFT_KEY_ROWS(T),
                         ED_ROW(T, REPEATRECEPTINQCODE, "RepeatReceptInqCode", Text)
                             .F()
                             .then([](cUFEBC&, void* r) {
                                 edRecord<T>(r).SZREPEATRECEPTINQCODE = finRepeatReceptInqText(
                                     edRecord<T>(r).REPEATRECEPTINQCODE.view());
                             }),
                         ED_ROW(T, EDTYPENO, "EDTypeNo", Text).then([](cUFEBC&, void* r) {
                             // The display field takes the type number itself, with no title
                             // looked up.
                             edRecord<T>(r).SZEDTYPENO = edRecord<T>(r).EDTYPENO.view();
                         }),
                         ED_ROW(T, ARMNO, "ARMNo", Text),
                         FIN_REPLY_ROW(T),
                         ED_BLOCK(T, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                         finSigRow<T>(),
                     });
        edFileIdAt<T>(x);
        return x;
    }();
    return t;
}

int finWriteED542(cUFEBC&, const gED542& r, std::string& out) {
    // The number decides which part is written: 1 adds the EDRefID element, 3 adds the EDTypeNo
    // attribute, any other value adds neither. The attribute itself carries the code's text as the
    // record holds it.
    const int32_t code = edParseWhole(r.REPEATRECEPTINQCODE.view());
    out = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    out += "<ED542 xmlns=\"urn:cbr-ru:ed:v2.0\"\r\n ";
    attr(out, "EDNo", std::to_string(r.EDNO));
    out += "\r\n ";
    attr(out, "EDDate", edDateText(r.EDDATE));
    out += "\r\n ";
    attr(out, "EDAuthor", r.EDAUTHOR.view());
    out += "\r\n ";
    attr(out, "RepeatReceptInqCode", r.REPEATRECEPTINQCODE.view());
    out += "\r\n";
    // With code 3 the attribute is written even when EDTYPENO is empty, so the caller must fill it
    // first. With code 1 a type number left in the record is not sent.
    if (code == 3) {
        out += ' ';
        attr(out, "EDTypeNo", r.EDTYPENO.view());
        out += "\r\n";
    }
    if (!r.ARMNO.empty()) {
        out += ' ';
        attr(out, "ARMNo", r.ARMNO.view());
        out += "\r\n";
    }
    // Closes the start tag, so every attribute has to be added above this line and the child
    // element below it.
    out += " >\r\n";
    if (code == 1) {
        out += " <EDRefID\r\n  ";
        attr(out, "EDNo", std::to_string(r.GEDREFID.EDNO));
        out += "\r\n  ";
        attr(out, "EDDate", edDateText(r.GEDREFID.EDDATE));
        out += "\r\n  ";
        attr(out, "EDAuthor", r.GEDREFID.EDAUTHOR.view());
        out += "\r\n />\r\n";
    }
    out += "</ED542>\r\n";
    return 1;
}

// ---- ED540 ----------------------------------------------------------------------------------

const EdTable& tED540() {
    using T = gED540;
    static const EdTable t = [] {
        EdTable x = edTable<T>("ED540", {
                                            SWIFT_KEY_ROWS(T),
                                            ED_ROW(T, EXCHANGETYPECODE, "ExchangeTypeCode", Text)
                                                .F()
                                                .then([](cUFEBC&, void* r) {
                                                    // The title follows the code on each read, through
                                                    // the same function that is open to other callers.
                                                    edRecord<T>(r).SZEXCHANGETYPECODE =
                                                        finExchangeTypeText(
                                                            edRecord<T>(r).EXCHANGETYPECODE.view());
                                                }),
                                            ED_ROW(T, EDTYPENO, "EDTypeNo", Text),
                                            ED_ROW(T, INQUIRYDATE, "InquiryDate", Date),
                                            ED_ROW(T, ARMNO, "ARMNo", Text),
                                            FIN_REPLY_ROW(T),
                                            finSigRow<T>(),
                                        });
        edFileIdAt<T>(x);
        return x;
    }();
    return t;
}

// The request has attributes only. Type number, date and ARMNo are left out when unset, rather
// than written with empty values.
int finWriteED540(cUFEBC&, const gED540& r, std::string& out) {
    out = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    out += "<ED540 xmlns=\"urn:cbr-ru:ed:v2.0\"\r\n ";
    attr(out, "EDNo", std::to_string(r.EDNO));
    out += "\r\n ";
    attr(out, "EDDate", edDateText(r.EDDATE));
    out += "\r\n ";
    attr(out, "EDAuthor", r.EDAUTHOR.view());
    out += "\r\n ";
    attr(out, "ExchangeTypeCode", r.EXCHANGETYPECODE.view());
    out += "\r\n";
    if (!r.EDTYPENO.empty()) {
        out += ' ';
        attr(out, "EDTypeNo", r.EDTYPENO.view());
        out += "\r\n";
    }
    // Zero stands for no date, so it must not reach the date formatting.
    if (r.INQUIRYDATE != 0) {
        out += ' ';
        attr(out, "InquiryDate", edDateText(r.INQUIRYDATE));
        out += "\r\n";
    }
    if (!r.ARMNO.empty()) {
        out += ' ';
        attr(out, "ARMNo", r.ARMNO.view());
        out += "\r\n";
    }
    out += ">\r\n</ED540>\r\n";
    return 1;
}

// ---- ED541 ----------------------------------------------------------------------------------

const EdTable& tED541() {
    using T = gED541;
    static const EdTable t = [] {
        EdTable x = edTable<T>(
            "ED541", {
                         SWIFT_KEY_ROWS(T),
                         ED_ROW(T, EDRECEIVER, "EDReceiver", Text)
                             .then(&nameOfUis<T, &T::EDRECEIVER, &T::SZEDRECEIVER>),
                         // A requisite without a number is read but not kept.
                         ED_LIST(T, PQEDREQUISITELIST, "EDRequisiteList", tEDRequisiteList(),
                                 tqEDRequisiteList)
                             .onlyWhen([](const void* e) {
                                 // A number of 0 is how a missing EDNo shows in the row, which
                                 // starts from zero like the other keys.
                                 return static_cast<const tqEDRequisiteList*>(e)->EDNO != 0;
                             }),
                         ED_BLOCK(T, GPARTINFO, "PartInfo", tPartInfo()),
                         ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED")),
                         finSigRow<T>(),
                     });
        edFileIdAt<T>(x);
        // Every requisite row carries the file of its answer.
        x.afterAll = [](cUFEBC&, void* r) {
            // This has to wait until the list is filled and the answer's own file ID is set. Just
            // the ID is copied; the other position fields of each row stay as they are.
            for (tqEDRequisiteList& e : edRecord<T>(r).PQEDREQUISITELIST)
                e.GFILEPOS.ID = edRecord<T>(r).GFILEPOS.ID;
        };
        return x;
    }();
    return t;
}

} // namespace tq
