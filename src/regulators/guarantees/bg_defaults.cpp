// cEXD_BG: the guarantor defaults file, the principal directory, the module's settings.
#include "regulators/guarantees/bg_windows.h"
#include "regulators/guarantees/cexd_bg.h"
#include "regulators/guarantees/xml_tag_table.h"

#include "exchange/core/exd.h"
#include "formats/xls/cxls.h"
#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq::modules::guarantees {

namespace {

// Both key tables below write to this one section of the same file, so a key name must stay unique
// across the two of them.
constexpr std::string_view kSection = "GarantSved";

// Ties a settings key to the function that finds its field. The function takes a void pointer so
// that one table type serves both groups, and nothing checks that the group handed in is the one
// the table was built for.
struct IniKey {
    std::string_view key;
    TagField (*field)(void* group);
};

using GS = gGarantSved;
using SPD = gSvedeniaPodpisant;

// Reaches a field one level down: Outer picks the nested group, Inner the field in it. The cast is
// unchecked, so the pointer must really be a G.
template <class G, auto Outer, auto Inner> TagField inner(void* g) {
    return TagField::of((static_cast<G*>(g)->*Outer).*Inner);
}

// Address and licence values are stored flat beside the guarantor's own, without a prefix for the
// nested group. Renaming a key here makes the value already stored under the old name read as
// empty.
const IniKey kGarant[] = {
    {"SZNAIMGARANT", tagField<GS, &GS::SZNAIMGARANT>},
    {"SZNAIMGARANTSOKR", tagField<GS, &GS::SZNAIMGARANTSOKR>},
    {"SZOKPOGARANT", tagField<GS, &GS::SZOKPOGARANT>},
    {"SZINNGARANT", tagField<GS, &GS::SZINNGARANT>},
    {"SZOGRN", tagField<GS, &GS::SZOGRN>},
    {"SZBIC", tagField<GS, &GS::SZBIC>},
    {"SZNOMKORSCHET", tagField<GS, &GS::SZNOMKORSCHET>},
    {"SZINDEX", inner<GS, &GS::GADRESSGARANT, &gAdressGarant::SZINDEX>},
    {"SZKODSTRANY", inner<GS, &GS::GADRESSGARANT, &gAdressGarant::SZKODSTRANY>},
    {"SZNAIMSTRANY", inner<GS, &GS::GADRESSGARANT, &gAdressGarant::SZNAIMSTRANY>},
    {"SZKODOKATO", inner<GS, &GS::GADRESSGARANT, &gAdressGarant::SZKODOKATO>},
    {"SZNASELPUNKT", inner<GS, &GS::GADRESSGARANT, &gAdressGarant::SZNASELPUNKT>},
    {"SZULISADOMOFIS", inner<GS, &GS::GADRESSGARANT, &gAdressGarant::SZULISADOMOFIS>},
    {"SZNOMLIC", inner<GS, &GS::GLICENCE, &gLicence::SZNOMLIC>},
    {"LDATALIC", inner<GS, &GS::GLICENCE, &gLicence::LDATALIC>},
};

// Used with gSvedeniaPodpisant only, since the accessors cast the pointer to that type.
const IniKey kSigners[] = {
    {"SZFIO1", tagField<SPD, &SPD::SZFIO1>},
    {"SZPOST1", tagField<SPD, &SPD::SZPOST1>},
    {"SZPOLNOMDOC1", tagField<SPD, &SPD::SZPOLNOMDOC1>},
    {"SZFIO2", tagField<SPD, &SPD::SZFIO2>},
    {"SZPOST2", tagField<SPD, &SPD::SZPOST2>},
    {"SZPOLNOMDOC2", tagField<SPD, &SPD::SZPOLNOMDOC2>},
};

// Reads the group, or writes it: false, said to the operator, when a value was not written.
template <std::size_t N>
bool iniGroup(const std::string& file, const IniKey (&keys)[N], void* group, int load) {
    // Gathers the result of each put, so that one message after the loop covers the whole group
    // instead of one per key.
    ini::Writes writes;
    for (const IniKey& k : keys) {
        const TagField f = k.field(group);
        if (load) {
            // A key that is absent reads as the empty default, and the field is then cleared.
            // Loading therefore replaces the whole group and keeps nothing the caller had in it.
            const std::string v = ini::getString(file, kSection, k.key, "");
            if (f.text) {
                // One byte of the capacity is kept for the terminator: a field with cap 10 takes
                // at most 9 bytes and a longer value is cut. The capacity must be at least 1, or
                // the subtraction would wrap.
                const std::size_t n = std::min(v.size(), f.cap - 1);
                std::memcpy(f.text, v.data(), n);
                // Zeroes the whole tail, so nothing of a longer earlier value stays behind the new
                // one.
                std::memset(f.text + n, 0, f.cap - n);
            } else {
                // A field without a text pointer is a day number, kept in the file as date text.
                // An empty or unreadable date becomes 0, the value for no date.
                std::string day;
                *f.day = !v.empty() && readPicture("@d10-", v, day) ? std::atoi(day.c_str()) : 0;
            }
        } else {
            // The length is bounded by the capacity, so a text that fills its field without a
            // terminator is still read within it. Day 0 is written as an empty value, which loads
            // back as 0.
            const std::string v = f.text ? std::string(f.text, strnlen(f.text, f.cap))
                                         : (*f.day ? dateText(*f.day, "@d10-") : std::string());
            writes.put(file, kSection, k.key, v);
        }
    }
    if (!writes.ok())
        message("Данные по КО не сохранены", writes.failure(), Icon::Error);
    return writes.ok();
}

// The group that does not match the residence sign is emptied.
void clearOtherGroup(gSvedeniaPrincipal& p) {
    // "0" empties the GPRINCIPALREZ group and "1" the GPRINCIPALNEREZ group. With any other sign,
    // an empty one included, both groups stay as they are.
    if (p.SZPRIZNAKREZ == "0")
        p.GPRINCIPALREZ = {};
    else if (p.SZPRIZNAKREZ == "1")
        p.GPRINCIPALNEREZ = {};
}

} // namespace

// A non-zero `load` fills g from the defaults file, zero writes g to it. The folder is created
// only before writing, and its result is dropped because the return value rests on the writes
// themselves.
int cEXD_BG::mIniGarantSved(gGarantSved& g, int load) {
    if (!load)
        (void)fs::createFolders(LISTS.SPR);
    return iniGroup(defaultsFile(), kGarant, &g, load) ? 0 : -1;
}

// Works as mIniGarantSved does and on the same file, so saving the signers touches only their own
// keys and leaves the guarantor's in place.
int cEXD_BG::mIniPodpisant(gSvedeniaPodpisant& s, int load) {
    if (!load)
        (void)fs::createFolders(LISTS.SPR);
    return iniGroup(defaultsFile(), kSigners, &s, load) ? 0 : -1;
}

// Flattens the nested groups into one row, a column for each value. It must mirror group(): a
// field handled in only one of the two is lost on the way through the directory file.
tqPrincipal tqPrincipal::of(const gSvedeniaPrincipal& p) {
    tqPrincipal r;
    r.SZTIPPRINCIPAL = p.SZTIPPRINCIPAL.view();
    r.SZNAIMPRINCIPAL = p.SZNAIMPRINCIPAL.view();
    r.SZNAIMPRINCIPALSOKR = p.SZNAIMPRINCIPALSOKR.view();
    r.SZKODJAZYKA = p.SZKODJAZYKA.view();
    r.SZPRIZNAKREZ = p.SZPRIZNAKREZ.view();
    const gPrincipalRez& z = p.GPRINCIPALREZ;
    r.SZOKPOPRINCIPAL = z.SZOKPOPRINCIPAL.view();
    r.SZPRINCIPALINN = z.SZPRINCIPALINN.view();
    r.SZOGRNOGRNIP = z.SZOGRNOGRNIP.view();
    r.SZKPP = z.SZKPP.view();
    r.SZBIC = z.SZBIC.view();
    r.SZNOMKORSCHET = z.SZNOMKORSCHET.view();
    r.SZNOMRASCHSCHET = z.SZNOMRASCHSCHET.view();
    const gPrincipalNerez& n = p.GPRINCIPALNEREZ;
    // The row has no nesting, so the values of GPRINCIPALNEREZ have their own columns, told from
    // those of GPRINCIPALREZ by the SZ_ prefix.
    r.SZ_PRINCIPALINN = n.SZ_PRINCIPALINN.view();
    r.SZ_KPP = n.SZ_KPP.view();
    r.SZ_BIC = n.SZ_BIC.view();
    r.SZ_NOMKORSCHET = n.SZ_NOMKORSCHET.view();
    r.SZ_NOMRASCHSCHET = n.SZ_NOMRASCHSCHET.view();
    const gDocument& d = p.GDOCUMENT;
    r.SZKODDOC = d.SZKODDOC.view();
    r.SZNAIMDOC = d.SZNAIMDOC.view();
    r.SZSERIADOC = d.SZSERIADOC.view();
    r.SZNOMERDOC = d.SZNOMERDOC.view();
    // The sheet holds the date as text. The picture must be the one group() reads with, or the
    // date comes back as 0.
    r.SZDATADOC = dateText(d.LDATADOC, "@d06.");
    r.SZMAINORGDOC = d.SZMAINORGDOC.view();
    const gAdressPrincipal& a = p.GADRESSPRINCIPAL;
    r.SZINDEXPRINC = a.SZINDEXPRINC.view();
    r.SZKODSTRANY = a.SZKODSTRANY.view();
    r.SZNAIMSTRANY = a.SZNAIMSTRANY.view();
    r.SZOBLAST = a.SZOBLAST.view();
    r.SZNASELPUNKT = a.SZNASELPUNKT.view();
    r.SZULISADOMOFIS = a.SZULISADOMOFIS.view();
    return r;
}

// The way back from a directory row to the nested record. Each text loses its trailing blanks, so
// padding in a cell does not get into the guarantee.
gSvedeniaPrincipal tqPrincipal::group() const {
    gSvedeniaPrincipal p;
    p.SZTIPPRINCIPAL = trimRight(SZTIPPRINCIPAL.view());
    p.SZNAIMPRINCIPAL = trimRight(SZNAIMPRINCIPAL.view());
    p.SZNAIMPRINCIPALSOKR = trimRight(SZNAIMPRINCIPALSOKR.view());
    p.SZKODJAZYKA = trimRight(SZKODJAZYKA.view());
    p.SZPRIZNAKREZ = trimRight(SZPRIZNAKREZ.view());
    gPrincipalRez& z = p.GPRINCIPALREZ;
    z.SZOKPOPRINCIPAL = trimRight(SZOKPOPRINCIPAL.view());
    z.SZPRINCIPALINN = trimRight(SZPRINCIPALINN.view());
    z.SZOGRNOGRNIP = trimRight(SZOGRNOGRNIP.view());
    z.SZKPP = trimRight(SZKPP.view());
    z.SZBIC = trimRight(SZBIC.view());
    z.SZNOMKORSCHET = trimRight(SZNOMKORSCHET.view());
    z.SZNOMRASCHSCHET = trimRight(SZNOMRASCHSCHET.view());
    gPrincipalNerez& n = p.GPRINCIPALNEREZ;
    n.SZ_PRINCIPALINN = trimRight(SZ_PRINCIPALINN.view());
    n.SZ_KPP = trimRight(SZ_KPP.view());
    n.SZ_BIC = trimRight(SZ_BIC.view());
    n.SZ_NOMKORSCHET = trimRight(SZ_NOMKORSCHET.view());
    n.SZ_NOMRASCHSCHET = trimRight(SZ_NOMRASCHSCHET.view());
    gDocument& d = p.GDOCUMENT;
    d.SZKODDOC = trimRight(SZKODDOC.view());
    d.SZNAIMDOC = trimRight(SZNAIMDOC.view());
    d.SZSERIADOC = trimRight(SZSERIADOC.view());
    d.SZNOMERDOC = trimRight(SZNOMERDOC.view());
    std::string day;
    // An empty cell, or one that does not fit the picture, gives day 0 and no error.
    d.LDATADOC =
        readPicture("@d06.", trimRight(SZDATADOC.view()), day) ? std::atoi(day.c_str()) : 0;
    d.SZMAINORGDOC = trimRight(SZMAINORGDOC.view());
    gAdressPrincipal& a = p.GADRESSPRINCIPAL;
    a.SZINDEXPRINC = trimRight(SZINDEXPRINC.view());
    a.SZKODSTRANY = trimRight(SZKODSTRANY.view());
    a.SZNAIMSTRANY = trimRight(SZNAIMSTRANY.view());
    a.SZOBLAST = trimRight(SZOBLAST.view());
    a.SZNASELPUNKT = trimRight(SZNASELPUNKT.view());
    a.SZULISADOMOFIS = trimRight(SZULISADOMOFIS.view());
    return p;
}

// Refills the directory from its file, cleans out the rows that are no principals and sorts the
// rest. A file that does not exist counts as an empty directory and returns 0; otherwise the
// reader's code is returned.
int cEXD_BG::mLoadPrincipals() {
    // Emptied before the check for the file, so that a missing file does not leave the rows of an
    // earlier load.
    PQPRINCIPALS.free();
    const std::string file = principalsFile();
    if (!fs::exists(file))
        return 0;
    XlsQueue<tqPrincipal> view(PQPRINCIPALS);
    char sheet[64] = {};
    const int rc =
        xlRun::iReadInQueue(nullptr, file, view, 0, "", sheet, sizeof sheet, 1, nullptr, 0);
    // The writer puts the sheet's title and the column headings above the principals: rows
    // without a short name, or with the heading's.
    for (std::size_t p = PQPRINCIPALS.records(); p >= 1; --p) {
        // Rows count from 1 and are visited from the last to the first, so a deletion does not
        // shift the rows still to be looked at.
        const std::string_view key = trimRight(PQPRINCIPALS[p].SZNAIMPRINCIPALSOKR);
        if (key.empty() || key == "НаимПринципалСокр")
            PQPRINCIPALS.del(p);
    }
    PQPRINCIPALS.sortBy([](const tqPrincipal& a, const tqPrincipal& b) {
        return a.SZNAIMPRINCIPALSOKR.view() < b.SZNAIMPRINCIPALSOKR.view();
    });
    return rc;
}

// With `pick` set, copies a principal chosen from the directory into p; without it, stores p in
// the directory. Returns 1 when done, 0 when nothing was chosen or the file was not written. The
// short name is the key, and a row without one is dropped at the next load.
int cEXD_BG::mPrincipals(gSvedeniaPrincipal& p, int pick) {
    mLoadPrincipals();
    if (pick) {
        BgWindows* w = BgWindows::bound();
        const std::size_t row = w ? w->pickPrincipal(*this) : 0;
        // Row 0 stands both for no choice and for no window bound. Numbers run from 1 to
        // records(), so a larger one is refused before it is used as an index.
        if (!row || row > PQPRINCIPALS.records())
            return 0;
        p = PQPRINCIPALS[row].group();
        // A row in the file may have both groups filled, so the choice is reduced to the one its
        // residence sign calls for.
        clearOtherGroup(p);
        return 1;
    }
    // This changes the caller's record too, so the guarantee in hand and the directory row agree.
    clearOtherGroup(p);
    const tqPrincipal r = tqPrincipal::of(p);
    bool replaced = false;
    for (tqPrincipal& e : PQPRINCIPALS)
        if (!replaced && e.SZNAIMPRINCIPALSOKR == r.SZNAIMPRINCIPALSOKR) {
            // Only the first row with this short name is replaced; the flag keeps later ones
            // untouched. A name not found is added as a new principal.
            e = r;
            replaced = true;
        }
    if (!replaced)
        PQPRINCIPALS.add(r);
    // An added row, or one replaced, is brought into short name order before the file is written.
    PQPRINCIPALS.sortBy([](const tqPrincipal& a, const tqPrincipal& b) {
        return a.SZNAIMPRINCIPALSOKR.view() < b.SZNAIMPRINCIPALSOKR.view();
    });
    (void)fs::createFolders(LISTS.SPR);
    std::string widths;
    // One width for each column of tqPrincipal: 5 general values, 7 and 5 for the two residence
    // groups, 6 for the document and 6 for the address make 29. A new column needs this number
    // raised.
    for (int i = 0; i < 29; ++i)
        widths += i ? ",6000" : "6000";
    char name[512] = {};
    // The writer takes a character buffer with its size, not a string, so the path is copied; the
    // buffer has room for 511 bytes and the terminator.
    std::snprintf(name, sizeof name, "%s", principalsFile().c_str());
    XlsQueue<tqPrincipal> view(PQPRINCIPALS);
    cXLS xls;
    // The writer reports success as 0, which is turned into this method's 1.
    return xlRun::iWriteFromQueue(&xls, name, sizeof name, view, 2, nullptr, widths, 0,
                                  "Principals") == 0
               ? 1
               : 0;
}

// Runs at each opening of a form. The code list is filled every time, the document list only while
// it is still empty.
int cEXD_BG::mInit() {
    cBgLists::mFill_ListCodeBG(LISTS.PQLISTCODEBG, 0);
    if (LISTS.PQLISTDOC.empty())
        LISTS.mFill_ListDoc();
    FINIT = 1;
    return 0;
}

// Both results are reset first, so without PCEXD the caller gets -1 along with sign 0 and an empty
// serial, not leftovers.
int cEXD_BG::mGetSettings(int32_t& sign, std::string& certSN) {
    sign = 0;
    certSN.clear();
    if (!PCEXD)
        return -1;
    // The setting is text: one that does not begin with a number gives 0, which leaves signing
    // off.
    sign = std::atoi(PCEXD->mGetIniValue("f545Sign", "0", "ФТС БГ (545П) Ставить УКЭП").c_str());
    certSN =
        PCEXD->mGetIniValue("545CertSN", "", "ФТС БГ (545П) Серийный номер УКЭП").substr(0, 64);
    return 0;
}

// Stops at the first failure: when the sign is not stored, the serial is not tried and the earlier
// one stays. The serial is cut to 64 characters, the same limit as in reading.
int cEXD_BG::mPutSettings(int32_t sign, std::string_view certSN) {
    if (!PCEXD)
        return -1;
    int rc = PCEXD->mPutIniValue("f545Sign", std::to_string(sign));
    if (rc == 0)
        rc = PCEXD->mPutIniValue("545CertSN", certSN.substr(0, 64));
    return rc;
}

} // namespace tq::modules::guarantees
