// The guarantee file: the element tables, the writer and the reader of cEXD_BG.
#include "regulators/guarantees/cexd_bg.h"
#include "regulators/guarantees/xml_tag_table.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/field_checks.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <array>

namespace tq::modules::guarantees {

namespace {

// Turns a guarantee into its XML file and back through one tree of element tables, which ties each
// attribute name to a member of gGarant or of a nested group. documentText walks the tree to write
// and mLoad_gGarant walks the same tree to read, so a field added to a table works both ways.
// Saving first writes a copy to a temporary file and loads it again, and refuses what the loader
// refuses. UNKNOWN and REFUSED carry the outcome of a load: elements passed over, and the reason
// the file was turned down. mNew_gGarant fills a fresh record with its starting values.
constexpr TagWrite kAlways = TagWrite::Always;
constexpr TagWrite kNotBlank = TagWrite::NotBlank;

template <class R, auto M>
TagAttr attr(std::string_view name, TagWrite w = kAlways, bool decode = false) {
    // The member is a template argument, so tagField is instantiated per field and a table row can
    // hold a plain pointer to it while the record itself travels as void*.
    return {name, &tagField<R, M>, w, decode};
}
template <class R, auto M> TagAttr text(std::string_view name, TagWrite w = kAlways) {
    // Differs from attr in the decode flag alone.
    return attr<R, M>(name, w, true);
}

// The same held to a rule of its kind when read.
template <class R, auto M>
TagAttr checked(std::string_view name, std::string (*check)(std::string_view, std::string_view),
                TagWrite w = kAlways) {
    // The check gets the field's name and its value and returns the refusal text, empty when the
    // value is accepted. Decoding stays off for these fields.
    TagAttr a = attr<R, M>(name, w);
    a.check = check;
    return a;
}
// The guarantor is an organisation, so its INN must have the 10-digit form; the principal's goes
// through checks::inn with no length fixed here.
std::string innOrg(std::string_view f, std::string_view v) {
    return checks::innOf(f, v, 10);
}
// For the same reason the guarantor's OGRN is held to the 13 digits of an organisation.
std::string ogrnOrg(std::string_view f, std::string_view v) {
    return checks::ogrnOf(f, v, 13);
}
// An account's shape; its key is held against the BIC beside it once the record is read
// (accountKeysRefusal).
std::string accountShape(std::string_view f, std::string_view v) {
    // The empty BIC limits the test to the shape. XML attributes may come in any order, so the BIC
    // may not have been read yet at this moment.
    return checks::account(f, v, {});
}
std::string corrShape(std::string_view f, std::string_view v) {
    return checks::corrAccount(f, v, {});
}

// A signer's value, written when the signer's name is not blank.
template <auto M, auto Name> TagAttr signer(std::string_view name) {
    TagAttr a = text<gSvedeniaPodpisant, M>(name);
    // Name is a template argument, so the lambda captures nothing. The record it is handed is the
    // whole signers group, which lets one field's writing depend on another field.
    a.when = [](void* r) { return !allBlanks(static_cast<gSvedeniaPodpisant*>(r)->*Name); };
    return a;
}

// A child written only when `when` holds for its parent.
template <class Parent, auto Member>
TagChild groupIf(const TagElement& e, bool (*when)(const Parent&)) {
    // Only `records`, which the writer asks for, is replaced. Reading stays as tagGroup set it up,
    // so a group present in a file is read even where the condition would keep it from being
    // written.
    TagChild c = tagGroup<Parent, Member>(e);
    c.records = [when](void* p) {
        Parent& parent = *static_cast<Parent*>(p);
        return when(parent) ? std::vector<void*>{&(parent.*Member)} : std::vector<void*>{};
    };
    return c;
}

// A repeated child kept in a list of the guarantee: a new record per element, kept when
// `keep` holds for it; written when the list exists and `applies` holds.
template <class Item, auto List>
TagChild listOf(const TagElement& e, bool (*keep)(const Item&), bool (*applies)(const gGarant&)) {
    // The functions follow in the order open, close, enumerate: the first two serve the reader,
    // the third the writer.
    return {&e,
            [](void* p) -> void* {
                auto& list = static_cast<gGarant*>(p)->*List;
                // The list is created by its first element, so a file without such elements leaves
                // the optional empty.
                if (!list)
                    list.emplace();
                // This pointer holds good only until the next element is appended, since the
                // vector may then move its records. One element is filled and closed before the
                // next is opened.
                return &list->emplace_back();
            },
            [keep](void* p) {
                // Runs once the element's values are in, because `keep` needs them. Dropping the
                // only record leaves an existing, empty list.
                auto& list = static_cast<gGarant*>(p)->*List;
                if (!keep(list->back()))
                    list->pop_back();
            },
            [applies](void* p) {
                gGarant& g = *static_cast<gGarant*>(p);
                std::vector<void*> out;
                // A list that no longer applies, say after the obligation kind was changed, is
                // left out of the file but stays in memory.
                if ((g.*List) && applies(g))
                    for (auto& item : *(g.*List))
                        out.push_back(&item);
                return out;
            },
            true};
}

using GS = gGarantSved;
using AG = gAdressGarant;
using SP = gSvedeniaPrincipal;
using PR = gPrincipalRez;
using PN = gPrincipalNerez;
using DC = gDocument;
using AP = gAdressPrincipal;
using SB = gSvedeniaBene;
using SPD = gSvedeniaPodpisant;
using TV = gSvedeniaTovar;
using MK = gSvedeniaMarki;
using RO = decltype(MK::GREKVOBYAZAT);
using ZM = decltype(MK::GZAYAVMARKI);

// The accounts of a record read against the BIC beside them: the guarantor's correspondent
// account and the resident principal's accounts (the refusal naming the field, empty when they
// agree; an account beside an empty BIC keeps its shape alone).
std::string accountKeysRefusal(const gGarant& g) {
    const gGarantSved& gs = g.GGARANTSVED;
    if (std::string why = checks::corrAccount("СведенияГарант/НомКорСчет",
                                              trimRight(gs.SZNOMKORSCHET.view()),
                                              trimRight(gs.SZBIC.view()));
        !why.empty())
        return why;
    // A non-resident's accounts are not tested for a key, so the check ends here for any flag
    // other than "1".
    if (g.GSVEDENIAPRINCIPAL.SZPRIZNAKREZ != "1")
        return {};
    const gPrincipalRez& r = g.GSVEDENIAPRINCIPAL.GPRINCIPALREZ;
    const std::string_view bic = trimRight(r.SZBIC.view());
    if (std::string why = checks::corrAccount("ПринципалРез/НомКорСчет",
                                              trimRight(r.SZNOMKORSCHET.view()), bic);
        !why.empty())
        return why;
    // Reached only when the correspondent account has passed, so one refusal is reported at a
    // time.
    return checks::account("ПринципалРез/НомРасчСчет", trimRight(r.SZNOMRASCHSCHET.view()), bic);
}

// Members are initialised in the order they are declared, so inner elements stand before the
// elements that refer to them and the root comes last. The list children keep the addresses of
// their sibling members, which is why the one instance lives in tables() and must not be copied or
// moved.
struct Tables {
    TagElement adressGaranta{
        "АдресГаранта",
        {attr<AG, &AG::SZINDEX>("Индекс"), attr<AG, &AG::SZKODSTRANY>("КодСтраны"),
         text<AG, &AG::SZNAIMSTRANY>("НаимСтраны"), attr<AG, &AG::SZKODOKATO>("КодОКАТО"),
         text<AG, &AG::SZNASELPUNKT>("НаселПункт"), text<AG, &AG::SZULISADOMOFIS>("УлицаДомОфис")},
        {}};
    TagElement licence{"Лицензия",
                       {text<gLicence, &gLicence::SZNOMLIC>("НомЛиц"),
                        attr<gLicence, &gLicence::LDATALIC>("ДатаЛиц")},
                       {}};
    TagElement garant{
        "СведенияГарант",
        {text<GS, &GS::SZNAIMGARANT>("НаимГарант"),
         text<GS, &GS::SZNAIMGARANTSOKR>("НаимГарантСокр"),
         attr<GS, &GS::SZOKPOGARANT>("ОКПОГарант"), checked<GS, &GS::SZINNGARANT>("ИННГарант", innOrg),
         checked<GS, &GS::SZOGRN>("ОГРН", ogrnOrg), checked<GS, &GS::SZBIC>("БИК", checks::bic),
         checked<GS, &GS::SZNOMKORSCHET>("НомКорСчет", corrShape)},
        {tagGroup<GS, &GS::GADRESSGARANT>(adressGaranta), tagGroup<GS, &GS::GLICENCE>(licence)}};
    // The INN is the one attribute written even when blank; the others are left out when empty.
    // The two accounts are checked for shape here and for their key in accountKeysRefusal.
    TagElement rez{"ПринципалРез",
                   {attr<PR, &PR::SZOKPOPRINCIPAL>("ОКПОПринципал", kNotBlank),
                    checked<PR, &PR::SZPRINCIPALINN>("ПринципалИНН", checks::inn),
                    checked<PR, &PR::SZOGRNOGRNIP>("ОГРНОГРНИП", checks::ogrn, kNotBlank),
                    checked<PR, &PR::SZKPP>("КПП", checks::kpp, kNotBlank),
                    checked<PR, &PR::SZBIC>("БИК", checks::bic, kNotBlank),
                    checked<PR, &PR::SZNOMKORSCHET>("НомКорСчет", corrShape, kNotBlank),
                    checked<PR, &PR::SZNOMRASCHSCHET>("НомРасчСчет", accountShape, kNotBlank)},
                   {}};
    // Element attributes share their names with the resident's, but foreign numbers need not
    // follow Russian rules, so the INN, KPP and accounts are taken as they come.
    TagElement nerez{"ПринципалНерез",
                     {attr<PN, &PN::SZ_PRINCIPALINN>("ПринципалИНН", kNotBlank),
                      attr<PN, &PN::SZ_KPP>("КПП", kNotBlank),
                      checked<PN, &PN::SZ_BIC>("БИК", checks::bic, kNotBlank),
                      attr<PN, &PN::SZ_NOMKORSCHET>("НомКорСчет", kNotBlank),
                      attr<PN, &PN::SZ_NOMRASCHSCHET>("НомРасчСчет", kNotBlank)},
                     {}};
    // The group as a whole depends on the document code, so most attributes need no blank test of
    // their own: once the element is written, its code is known to be filled.
    TagElement document{"Документ",
                        {attr<DC, &DC::SZKODDOC>("КодДок"), text<DC, &DC::SZNAIMDOC>("НаимДок"),
                         text<DC, &DC::SZSERIADOC>("СерияДок", kNotBlank),
                         text<DC, &DC::SZNOMERDOC>("НомерДок", kNotBlank),
                         attr<DC, &DC::LDATADOC>("ДатаДок"),
                         text<DC, &DC::SZMAINORGDOC>("НаимОргДок")},
                        {}};
    TagElement adressPrincipal{
        "АдресПринципал",
        {attr<AP, &AP::SZINDEXPRINC>("ИндексПринц"), attr<AP, &AP::SZKODSTRANY>("КодСтраны"),
         text<AP, &AP::SZNAIMSTRANY>("НаимСтраны"), text<AP, &AP::SZOBLAST>("Область", kNotBlank),
         text<AP, &AP::SZNASELPUNKT>("НаселПункт"), text<AP, &AP::SZULISADOMOFIS>("УлицаДомОфис")},
        {}};
    // The resident flag picks at most one of the first two groups, and the document goes in only
    // with a code. Both tests look at the parent, which is why groupIf passes it the principal and
    // not the group.
    TagElement principal{
        "СведенияПринципал",
        {attr<SP, &SP::SZTIPPRINCIPAL>("ТипПринципал"),
         text<SP, &SP::SZNAIMPRINCIPAL>("НаимПринципал"),
         text<SP, &SP::SZNAIMPRINCIPALSOKR>("НаимПринципалСокр", kNotBlank),
         attr<SP, &SP::SZKODJAZYKA>("КодЯзыка"), attr<SP, &SP::SZPRIZNAKREZ>("ПризнакРез")},
        {groupIf<SP, &SP::GPRINCIPALREZ>(rez, [](const SP& p) { return p.SZPRIZNAKREZ == "1"; }),
         groupIf<SP, &SP::GPRINCIPALNEREZ>(nerez,
                                           [](const SP& p) { return p.SZPRIZNAKREZ == "0"; }),
         groupIf<SP, &SP::GDOCUMENT>(document,
                                     [](const SP& p) { return !allBlanks(p.GDOCUMENT.SZKODDOC); }),
         tagGroup<SP, &SP::GADRESSPRINCIPAL>(adressPrincipal)}};
    TagElement bene{"СведенияБенефициар",
                    {attr<SB, &SB::SZKODTO>("КодТО"), text<SB, &SB::SZNAIMTO>("НаимТО")},
                    {}};
    TagElement tovar{"СведенияТовар", {text<TV, &TV::SZINFOTOVAR>("ИнфоТовар")}, {}};
    TagElement rekvObyazat{"РеквОбязат", {text<RO, &RO::SZNOMOBYAZAT>("НомОбязат")}, {}};
    TagElement zayavMarki{"ЗаявМарки",
                          {attr<ZM, &ZM::LDATAZAYAVMARK>("ДатаЗаявМарк"),
                           text<ZM, &ZM::SZNOMZAYAVMARK>("НомЗаявМарк")},
                          {}};
    // The obligation's number is optional and its element disappears when blank; the stamp
    // application has no such condition.
    TagElement marki{
        "СведенияМарки",
        {attr<MK, &MK::LSROKOBYAZAT>("СрокОбязат"), text<MK, &MK::SZNAIMOBYAZAT>("НаимОбязат")},
        {groupIf<MK, &MK::GREKVOBYAZAT>(
             rekvObyazat, [](const MK& m) { return !allBlanks(m.GREKVOBYAZAT.SZNOMOBYAZAT); }),
         tagGroup<MK, &MK::GZAYAVMARKI>(zayavMarki)}};
    // A signer's three values go together: the name decides.
    TagElement podpisant{"СведенияПодписант",
                         {signer<&SPD::SZFIO1, &SPD::SZFIO1>("ФИО1"),
                          signer<&SPD::SZPOST1, &SPD::SZFIO1>("Должность1"),
                          signer<&SPD::SZPOLNOMDOC1, &SPD::SZFIO1>("ПолномДок1"),
                          signer<&SPD::SZFIO2, &SPD::SZFIO2>("ФИО2"),
                          signer<&SPD::SZPOST2, &SPD::SZFIO2>("Должность2"),
                          signer<&SPD::SZPOLNOMDOC2, &SPD::SZFIO2>("ПолномДок2")},
                         {}};
    // The declaration's version and encoding and the leading comment are outside this element, so
    // documentText and mLoad_gGarant handle them by hand. A goods record is kept on reading if its
    // text is not blank, a stamp record if its date is not zero.
    TagElement root{
        "Гарантия",
        {attr<gGarant, &gGarant::XMLNS>("xmlns"), attr<gGarant, &gGarant::SZIDDOCUM>("ИдДокум"),
         attr<gGarant, &gGarant::SZVIDGARANT>("ВидГарант"),
         text<gGarant, &gGarant::SZNOMERGARANT>("НомерГарант"),
         attr<gGarant, &gGarant::LDATAGARANT>("ДатаВыдачи"),
         attr<gGarant, &gGarant::LDATAVSTUP>("ДатаВступ"),
         attr<gGarant, &gGarant::LSROKDEIST>("СрокДейст"),
         attr<gGarant, &gGarant::SZSUMMA>("Сумма"),
         attr<gGarant, &gGarant::SZVIDOBYAZT>("ВидОбязат"),
         attr<gGarant, &gGarant::SZTIPGARANT>("ТипГарант"),
         attr<gGarant, &gGarant::SZPRIZNPEREOFORM>("ПризнПереоформ", kNotBlank),
         text<gGarant, &gGarant::SZNOMPREDGARANT>("НомПредГарант", kNotBlank),
         attr<gGarant, &gGarant::SZPRIZNOTZV>("ПризнОтзв"),
         attr<gGarant, &gGarant::SZSOGLSUMMA>("СоглСумма"),
         attr<gGarant, &gGarant::SZSOGLASIETIP>("СогласиеТип"),
         attr<gGarant, &gGarant::SZSOGLFACT>("СоглФакт"),
         attr<gGarant, &gGarant::SZOBAZSUMMA>("ОбязатСумма"),
         attr<gGarant, &gGarant::SZSROKOPLATA>("СрокОплата"),
         attr<gGarant, &gGarant::SZBKI>("БКИ", kNotBlank)},
        {tagGroup<gGarant, &gGarant::GGARANTSVED>(garant),
         tagGroup<gGarant, &gGarant::GSVEDENIAPRINCIPAL>(principal),
         tagGroup<gGarant, &gGarant::GSVEDENIABENE>(bene),
         listOf<TV, &gGarant::PQSVEDENIATOVAR>(
             tovar, [](const TV& t) { return !allBlanks(t.SZINFOTOVAR); },
             [](const gGarant& g) { return cEXD_BG::mIsTovar(g.SZTIPGARANT, g.SZVIDOBYAZT) == 1; }),
         listOf<MK, &gGarant::PQSVEDENIAMARKI>(
             marki, [](const MK& m) { return m.LSROKOBYAZAT != 0; },
             [](const gGarant& g) { return cEXD_BG::mIsMarki(g.SZVIDOBYAZT) == 1; }),
         groupIf<gGarant, &gGarant::GSVEDENIAPODPISANT>(podpisant, [](const gGarant& g) {
             // Both conditions are needed: the kind is not electronic and at least one signer is
             // named. Otherwise the element would stand empty.
             const auto& s = g.GSVEDENIAPODPISANT;
             // A number 1 as the kind: "1", " 1" or "01" alike.
             const bool electronic = std::atoi(g.SZVIDGARANT.c_str()) == 1;
             return !electronic && (!allBlanks(s.SZFIO1) || !allBlanks(s.SZFIO2));
         })}};
};

const Tables& tables() {
    // Built on the first call and shared by all later ones; C++ guarantees a single initialisation
    // even with several threads.
    static const Tables t;
    return t;
}

} // namespace

// Tells whether the goods list applies. Type "0" always has goods; type "1" has them unless the
// kind is one of the twelve listed: ("1", "200000") gives 1 and ("1", "080100") gives 0. Any other
// type, a blank one included, gives 0. The comparison is exact, so codes must come without
// padding.
int cEXD_BG::mIsTovar(std::string_view tip, std::string_view vid) {
    static constexpr std::array<std::string_view, 12> kNoGoods{
        "060100", "060200", "060300", "060400", "060500", "060600",
        "060700", "070100", "070200", "070300", "080100", "080200"};
    if (tip == "0")
        return 1;
    if (tip == "1")
        return std::find(kNoGoods.begin(), kNoGoods.end(), vid) == kNoGoods.end() ? 1 : 0;
    return 0;
}

// The two stamp kinds are also in the no-goods list above, so with type "1" they bring the stamp
// list in place of the goods list; with type "0" both lists apply.
int cEXD_BG::mIsMarki(std::string_view vid) {
    return vid == "080100" || vid == "080200" ? 1 : 0;
}

// Takes the record by non-const reference because the defaults below are stored in it, not just
// written out.
std::string cEXD_BG::documentText(gGarant& g) {
    if (allBlanks(g.SZCOMMENT))
        g.SZCOMMENT = "Generated by TQ_EXD";
    // A record built without a declaration is written as a new one is: an empty version is no
    // XML, and the reader refuses it.
    if (allBlanks(g.SZXMLVERSION))
        g.SZXMLVERSION = "1.0";
    // The encoding is printed as the record holds it and nothing is converted here, so callers set
    // SZENCODING to "UTF-8" first.
    std::string out = "<?xml version=\"" + g.SZXMLVERSION.str() + "\" encoding=\"" +
                      g.SZENCODING.str() + "\"?>\r\n<!-- " + g.SZCOMMENT.str() + " -->\r\n";
    writeTagElement(out, tables().root, &g, 1);
    return out;
}

// Returns the reason the record cannot be saved, or an empty string when there is no objection.
// `prompt` may be null; otherwise it receives the label of the field at fault.
std::string cEXD_BG::mSaveRefusal(const gGarant& g, std::string* prompt) {
    auto refuse = [prompt](const char* at, std::string text) {
        if (prompt)
            *prompt = at;
        return text;
    };
    if (g.SZSUMMA.v < 0)
        return refuse("Сумма:",
                      "Сумма гарантии не может быть отрицательной: " + g.SZSUMMA.text() + ".");
    // An unset date, 0, is not compared. The same day for issue and expiry passes; only an earlier
    // expiry is refused.
    if (g.LSROKDEIST != 0 && g.LDATAGARANT != 0 && g.LSROKDEIST < g.LDATAGARANT)
        return refuse(
            "СрокДейст:",
            "Срок действия гарантии (СрокДейст: " + dateText(g.LSROKDEIST, "@d10-") +
                ") раньше даты ее выдачи (ДатаВыдачи: " + dateText(g.LDATAGARANT, "@d10-") + ").");
    // The file as it would be written, read back as every reader of the program reads it.
    gGarant copy = g;
    // The trial works on a copy because documentText fills in blanks and the encoding is
    // overwritten, and g must stay as the operator left it.
    copy.SZENCODING = "UTF-8";
    const std::string text = documentText(copy);
    std::string path;
    // Without a temporary file the trial cannot be made. That says nothing about the record, so no
    // refusal is returned.
    if (!fs::createTempFile(fs::tempFolder(), "bg", path) || !fs::writeAtomic(path, text)) {
        (void)fs::removeFile(path);
        return {};
    }
    // The trial load clears and refills both members, so the values of the operator's own last
    // load are put aside and restored afterwards.
    const std::vector<std::string> unknown = UNKNOWN;
    const std::string refused = REFUSED;
    gGarant back;
    const int rc = mLoad_gGarant(back, path);
    std::string why;
    // A failed load with an empty REFUSED means that no rule turned the values down and the XML
    // itself was not readable, hence the general text.
    if (rc != 0)
        why = !REFUSED.empty() ? REFUSED
                               : std::string("Файл гарантии с этими значениями не читается "
                                             "программой: в значении есть знак, которого XML не "
                                             "допускает (управляющий символ).");
    mFree_gGarant(back);
    // Has to follow the building of `why`, which takes its text from REFUSED.
    UNKNOWN = unknown;
    REFUSED = refused;
    (void)fs::removeFile(path);
    // A refusal found by reading back is not tied to one label, so the caller gets an empty one.
    // When the record passes, `prompt` is not touched.
    if (!why.empty() && prompt)
        prompt->clear();
    return why;
}

// Returns 1 when the file is in place and 0 otherwise.
int cEXD_BG::mSave_gGarant(gGarant& g, std::string_view path) {
    // A record the program would not read back is not written (REFUSED says why).
    if (std::string why = mSaveRefusal(g); !why.empty()) {
        REFUSED = why;
        return 0;
    }
    // The text is written in UTF-8 whatever the file read declared.
    g.SZENCODING = "UTF-8";
    // Built anew from g, now carrying the same encoding as the trial copy had.
    const std::string text = documentText(g);
    (void)fs::createFolders(fs::folderOf(path));
    if (!fs::writeAtomic(path, text))
        return 0;
    return fs::exists(path) ? 1 : 0;
}

// Puts both lists back to "not created", which differs from existing but empty. The other fields
// keep their values.
int cEXD_BG::mFree_gGarant(gGarant& g) {
    g.PQSVEDENIATOVAR.reset();
    g.PQSVEDENIAMARKI.reset();
    return 0;
}

// Returns 0 when the guarantee was read and -1 when not. Unknown elements do not fail the load;
// they are listed in UNKNOWN. After -1 the record may be partly filled, since a refusal can come
// midway.
int cEXD_BG::mLoad_gGarant(gGarant& g, std::string_view path) {
    mFree_gGarant(g);
    UNKNOWN.clear();
    REFUSED.clear();
    fs::Info info;
    // A missing or oversized file ends here, before parsing, with REFUSED empty.
    if (!fs::stat(path, info) || info.size > kMaxFile)
        return -1;
    cXML x;
    x.mInit();
    x.FXML = 1; // long values whole
    x.FSTRICT = 1;
    tqXML q;
    const int rc = x.mXML_NextFile(q, path);
    // At least two records are required because the level of the second one is read below.
    bool bad = rc < 0 || q.records() < 2;
    bool haveRoot = false;
    // The whole queue is searched for errors first, so a file broken near its end puts nothing
    // into the record.
    for (std::size_t p = 1; !bad && p <= q.records(); ++p)
        if (q.kind(p) == XmlKind::Error || q.kind(p) == XmlKind::NotXml)
            bad = true;
    if (!bad) {
        // Top-level items lie one level below the second record. The walk starts after it and
        // passes over anything at another depth.
        const int docLevel = q.level(2) + 1;
        for (std::size_t p = 3; p <= q.records(); ++p) {
            if (q.level(p) != docLevel)
                continue;
            const std::string_view name = q.name(p);
            if (name == "xml") {
                for (std::size_t c = p + 1; c <= q.subtreeEnd(p); ++c) {
                    if (q.name(c) == "version")
                        g.SZXMLVERSION = q[c].value();
                    else if (q.name(c) == "encoding")
                        g.SZENCODING = q[c].value();
                }
                // Jumps to the last record of the subtree; the loop's own increment then lands on
                // the next item. The other branches move on in the same way.
                p = q.subtreeEnd(p);
            } else if (name == "Comment") {
                g.SZCOMMENT = q[p].value();
            } else if (name == tables().root.name && q[p].isElement() && !haveRoot) {
                // Only the first root element is read. A second one falls to the last branch and
                // is noted as unknown.
                haveRoot = true;
                p = readTagElement(q, p, tables().root, &g, UNKNOWN, REFUSED);
                // The keys can be tested only now, with BIC, accounts and resident flag all read.
                // An earlier refusal is kept and not replaced.
                if (REFUSED.empty())
                    REFUSED = accountKeysRefusal(g);
                if (!REFUSED.empty())
                    break;
            } else {
                UNKNOWN.push_back("Тэг не обрабатывается " + std::string(name));
                p = q.subtreeEnd(p);
            }
        }
    }
    // Reached on good and bad input alike, as nothing returns between the parse and this line.
    x.mFreeQueue(q);
    return bad || !haveRoot || !REFUSED.empty() ? -1 : 0;
}

void cEXD_BG::mNewNumber_gGarant(gGarant& g) {
    // Read once, so the date and time in the number belong to the same moment even around
    // midnight.
    const DateTime now = localNow();
    // The number contains the guarantor's INN, so GGARANTSVED has to be filled before this is
    // called.
    g.SZNOMERGARANT = "БГ_" + g.GGARANTSVED.SZINNGARANT.str() + "_" +
                      dateText(now.date, "@d012", true) + "_" + dateText(now.time, "@t05", true);
    tcIO io;
    // A GUID's text is 36 characters, or 38 with braces, so 40 leaves room for the terminating
    // zero.
    char guid[40] = {};
    io.mNewGUIDText(guid, sizeof guid);
    g.SZIDDOCUM = lower1251(guid);
}

// Prepares a new guarantee. Dates already set are kept, while the flags, codes, number and amount
// are overwritten whatever they held.
int cEXD_BG::mNew_gGarant(gGarant& g) {
    if (!g.PQSVEDENIATOVAR)
        g.PQSVEDENIATOVAR.emplace();
    if (!g.PQSVEDENIAMARKI)
        g.PQSVEDENIAMARKI.emplace();
    const DateTime now = localNow();
    if (g.LDATAGARANT == 0)
        g.LDATAGARANT = now.date;
    if (g.LDATAVSTUP == 0)
        g.LDATAVSTUP = now.date;
    // Thirty days from today, by adding to the day number.
    if (g.LSROKDEIST == 0)
        g.LSROKDEIST = now.date + 30;
    g.SZVIDGARANT = "1";
    g.SZTIPGARANT = "0";
    g.SZPRIZNOTZV = "1";
    g.SZSOGLSUMMA = "1";
    g.SZSOGLASIETIP = "1";
    g.SZSOGLFACT = "1";
    g.SZOBAZSUMMA = "1";
    g.SZSROKOPLATA = "7";
    mIniGarantSved(g.GGARANTSVED, 1);
    if (std::atoi(g.SZVIDGARANT.c_str()) != 1)
        mIniPodpisant(g.GSVEDENIAPODPISANT, 1);
    // Comes after mIniGarantSved because the number is built from the guarantor's INN.
    mNewNumber_gGarant(g);
    g.SZXMLVERSION = "1.0";
    g.SZENCODING = "UTF-8";
    g.SZCOMMENT = "Generated by TQ_EXD";
    g.XMLNS = "urn:cbr-garant:gar3:v0.3..3";
    // With type "0" set above, this kind gives a goods list and no stamp list.
    g.SZVIDOBYAZT = "010080";
    g.GSVEDENIABENE.SZKODTO = "10000000";
    // Looked up by the same code as SZKODTO; change both together so that code and name agree.
    g.GSVEDENIABENE.SZNAIMTO = LISTS.customsName("10000000");
    g.SZSUMMA.v = 150000000;
    return 0;
}

} // namespace tq::modules::guarantees
