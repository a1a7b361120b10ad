// cNotarius: the common fields of the bank's notifications (a template in the settings file)
// and the import of notifications from the core banking system's key=value text file.
#include "notary/notarius.h"

#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdlib>
#include <functional>

namespace tq {

namespace {

// Key tables of the text file: a key, the kind its group chooses (0: none) and where its value
// goes.
template <class Target> struct KeyRow {
    // Compared whole and with case against the text left of the equals sign.
    const char* key;
    int kind;
    // A plain function pointer, which the capture-free lambdas of TQ_TO convert to, so the tables
    // need no objects of their own.
    void (*set)(Target&, std::string_view);
};

// Makes a setter for one nested field. The type of t is deduced from the table's Target when the
// lambda converts to the pointer, so a path that the target lacks fails to compile.
#define TQ_TO(path) [](auto& t, std::string_view v) { t.path = v; }

const KeyRow<gPledgeContract> kContract[] = {
    {"Name", 0, TQ_TO(SZNAME)},
    {"Date", 0, TQ_TO(SZDATE)},
    {"Number", 0, TQ_TO(SZNUMBER)},
    {"TermOfContract", 0, TQ_TO(SZTERMOFCONTRACT)},
};

// This table and kVehicle share a target type but fill different members of it. Both have a
// "Description" key, so the section of the file must choose the table.
const KeyRow<tqPersonalProperty> kOther[] = {
    {"ID", 0, TQ_TO(GOTHERPROPERTY.SZID)},
    {"Description", 0, TQ_TO(GOTHERPROPERTY.SZDESCRIPTION)},
};

const KeyRow<tqPersonalProperty> kVehicle[] = {
    {"VIN", 0, TQ_TO(GVEHICLEPROPERTY.SZVIN)},
    {"Description", 0, TQ_TO(GVEHICLEPROPERTY.SZDESCRIPTION)},
};

// Kind 1 marks the keys of a Russian organisation and kind 2 those of a foreign one. The kind ends
// up in the organisation's LTYPE through kindAllows, so one party can't mix both groups.
const KeyRow<gPartyOrganization> kOrganization[] = {
    {"RussianOrganization.NameFull", 1, TQ_TO(GRUSSIANORGANIZATION.SZNAMEFULL)},
    {"RussianOrganization.OGRN", 1, TQ_TO(GRUSSIANORGANIZATION.SZOGRN)},
    {"RussianOrganization.INN", 1, TQ_TO(GRUSSIANORGANIZATION.SZINN)},
    {"RussianOrganization.Email", 1, TQ_TO(GRUSSIANORGANIZATION.SZEMAIL)},
    {"RussianOrganization.Address.RegionCode", 1, TQ_TO(GRUSSIANORGANIZATION.GADDRESSRF.SZREGIONCODE)},
    {"RussianOrganization.Address.Region", 1, TQ_TO(GRUSSIANORGANIZATION.GADDRESSRF.SZREGION)},
    {"RussianOrganization.Address.District", 1, TQ_TO(GRUSSIANORGANIZATION.GADDRESSRF.SZDISTRICT)},
    {"RussianOrganization.Address.City", 1, TQ_TO(GRUSSIANORGANIZATION.GADDRESSRF.SZCITY)},
    {"RussianOrganization.Address.Locality", 1, TQ_TO(GRUSSIANORGANIZATION.GADDRESSRF.SZLOCALITY)},
    {"RussianOrganization.Address.Street", 1, TQ_TO(GRUSSIANORGANIZATION.GADDRESSRF.SZSTREET)},
    {"RussianOrganization.Address.House", 1, TQ_TO(GRUSSIANORGANIZATION.GADDRESSRF.SZHOUSE)},
    {"RussianOrganization.Address.Building", 1, TQ_TO(GRUSSIANORGANIZATION.GADDRESSRF.SZBUILDING)},
    {"RussianOrganization.Address.Apartment", 1, TQ_TO(GRUSSIANORGANIZATION.GADDRESSRF.SZAPARTMENT)},
    {"ForeignOrganization.NameFull", 2, TQ_TO(GFOREIGNORGANIZATION.SZNAMEFULL)},
    {"ForeignOrganization.NameFullLat", 2, TQ_TO(GFOREIGNORGANIZATION.SZNAMEFULLLAT)},
    {"ForeignOrganization.ForeignRegisterName", 2, TQ_TO(GFOREIGNORGANIZATION.SZFOREIGNREGISTERNAME)},
    {"ForeignOrganization.RN", 2, TQ_TO(GFOREIGNORGANIZATION.SZRN)},
    {"ForeignOrganization.INN", 2, TQ_TO(GFOREIGNORGANIZATION.SZINN)},
    {"ForeignOrganization.Email", 2, TQ_TO(GFOREIGNORGANIZATION.SZEMAIL)},
    {"ForeignOrganization.Address.CountryCode", 2, TQ_TO(GFOREIGNORGANIZATION.GADDRESS.SZCOUNTRYCODE)},
    {"ForeignOrganization.Address.Country", 2, TQ_TO(GFOREIGNORGANIZATION.GADDRESS.SZCOUNTRY)},
    {"ForeignOrganization.Address.AddressRus", 2, TQ_TO(GFOREIGNORGANIZATION.GADDRESS.SZADDRESSRUS)},
    {"ForeignOrganization.Address.AddressLat", 2, TQ_TO(GFOREIGNORGANIZATION.GADDRESS.SZADDRESSLAT)},
};

// Kind 1 and 2: the person's name; kind 3: the person's address in Russia.
const KeyRow<gPartyPrivatePerson> kPerson[] = {
    {"Name.Last", 1, TQ_TO(GNAME.SZLAST)},
    {"Name.First", 1, TQ_TO(GNAME.SZFIRST)},
    {"Name.Middle", 1, TQ_TO(GNAME.SZMIDDLE)},
    {"NameForeign.Last", 2, TQ_TO(GNAME.SZLAST)},
    {"NameForeign.First", 2, TQ_TO(GNAME.SZFIRST)},
    {"NameForeign.Middle", 2, TQ_TO(GNAME.SZMIDDLE)},
    {"BirthDate", 0, TQ_TO(SZBIRTHDATE)},
    {"EMail", 0, TQ_TO(SZEMAIL)},
    {"PersonDocument.PrivatePersonDocumentCode", 0, TQ_TO(GPERSONDOCUMENT.SZPRIVATEPERSONDOCUMENTCODE)},
    {"PersonDocument.Name", 0, TQ_TO(GPERSONDOCUMENT.SZNAME)},
    {"PersonDocument.SeriesNumber", 0, TQ_TO(GPERSONDOCUMENT.SZSERIESNUMBER)},
    {"PersonAddress.AddressRF.Registration", 3, TQ_TO(GPERSONADDRESS.GADDRESSRF.SZREGISTRATION)},
    {"PersonAddress.AddressRF.RegionCode", 3, TQ_TO(GPERSONADDRESS.GADDRESSRF.SZREGIONCODE)},
    {"PersonAddress.AddressRF.Region", 3, TQ_TO(GPERSONADDRESS.GADDRESSRF.SZREGION)},
    {"PersonAddress.AddressRF.District", 3, TQ_TO(GPERSONADDRESS.GADDRESSRF.SZDISTRICT)},
    {"PersonAddress.AddressRF.City", 3, TQ_TO(GPERSONADDRESS.GADDRESSRF.SZCITY)},
    {"PersonAddress.AddressRF.Locality", 3, TQ_TO(GPERSONADDRESS.GADDRESSRF.SZLOCALITY)},
    {"PersonAddress.AddressRF.Street", 3, TQ_TO(GPERSONADDRESS.GADDRESSRF.SZSTREET)},
    {"PersonAddress.AddressRF.House", 3, TQ_TO(GPERSONADDRESS.GADDRESSRF.SZHOUSE)},
    {"PersonAddress.AddressRF.Building", 3, TQ_TO(GPERSONADDRESS.GADDRESSRF.SZBUILDING)},
    {"PersonAddress.AddressRF.Apartment", 3, TQ_TO(GPERSONADDRESS.GADDRESSRF.SZAPARTMENT)},
};

#undef TQ_TO

// N is deduced from the array, so a table can grow without a count to maintain. An unknown key
// gives nullptr, and the import passes over it.
template <class Target, std::size_t N>
const KeyRow<Target>* findKey(const KeyRow<Target> (&table)[N], std::string_view key) {
    for (const KeyRow<Target>& r : table)
        if (key == r.key)
            return &r;
    return nullptr;
}

// The kind a key's group chooses: set when still 0, the value taken only while it is the
// key's kind.
bool kindAllows(int32_t& kind, int keyKind) {
    if (keyKind == 0)
        return true;
    // The first key with a kind decides. With kind 0, "RussianOrganization.INN" sets it to 1 and
    // is taken; a later "ForeignOrganization.INN" has kind 2, finds 1 and is refused.
    if (kind == 0)
        kind = keyKind;
    return kind == keyKind;
}

} // namespace

namespace {

// The template's keys with the fields of the bank as pledgee they fill.
template <class Org, class F> void pledgeeKeys(Org& o, F&& f) {
    // One list serves both directions: mLoadCommonFields passes a callback that fills the field,
    // mSaveCommonFields one that writes it to the settings from a const object. A key added here
    // is therefore loaded and saved alike.
    f("Pledgee_RO_NameFull", o.SZNAMEFULL);
    f("Pledgee_RO_OGRN", o.SZOGRN);
    f("Pledgee_RO_INN", o.SZINN);
    f("Pledgee_RO_EMail", o.SZEMAIL);
    f("Pledgee_RO_RegionCode", o.GADDRESSRF.SZREGIONCODE);
    f("Pledgee_RO_Region", o.GADDRESSRF.SZREGION);
    f("Pledgee_RO_District", o.GADDRESSRF.SZDISTRICT);
    f("Pledgee_RO_City", o.GADDRESSRF.SZCITY);
    f("Pledgee_RO_Locality", o.GADDRESSRF.SZLOCALITY);
    f("Pledgee_RO_Street", o.GADDRESSRF.SZSTREET);
    f("Pledgee_RO_House", o.GADDRESSRF.SZHOUSE);
    f("Pledgee_RO_Building", o.GADDRESSRF.SZBUILDING);
    f("Pledgee_RO_Apartment", o.GADDRESSRF.SZAPARTMENT);
}

// The template's keys of the applicant organisation.
template <class App, class F> void applicantKeys(App& a, F&& f) {
    f("NARO_NameFull", a.GORGANIZATION.SZNAMEFULL);
    f("NARO_URN", a.GORGANIZATION.SZURN);
    f("NARO_UINN", a.GORGANIZATION.SZUINN);
    f("NARO_EMail", a.GORGANIZATION.SZEMAIL);
}

// The template's keys of the applicant's representative: his Russian name, his birth date,
// authority and identity document, and his Russian address.
template <class Att, class F> void attorneyNameKeys(Att& t, F&& f) {
    // Name, person and address are separate functions because saving writes the name and the
    // address only for their Russian kinds, while loading takes all three through attorneyKeys.
    f("NAA_RFIO_Last", t.GNAME.SZLAST);
    f("NAA_RFIO_First", t.GNAME.SZFIRST);
    f("NAA_RFIO_Middle", t.GNAME.SZMIDDLE);
}
template <class Att, class F> void attorneyPersonKeys(Att& t, F&& f) {
    f("NAA_FIO_BirthDate", t.SZBIRTHDATE);
    f("NAA_FIO_Authority", t.SZAUTHORITY);
    f("NAA_FIO_PD_Code", t.GPERSONDOCUMENT.SZPRIVATEPERSONDOCUMENTCODE);
    f("NAA_FIO_PD_Name", t.GPERSONDOCUMENT.SZNAME);
    f("NAA_FIO_PD_SeriesNumber", t.GPERSONDOCUMENT.SZSERIESNUMBER);
}
template <class Att, class F> void attorneyAddressKeys(Att& t, F&& f) {
    // Through auto& the address stays const when the representative is const, so the same code
    // serves saving.
    auto& ad = t.GPERSONADDRESS.GADDRESSRF;
    f("NAA_FIO_PA_Reg", ad.SZREGISTRATION);
    f("NAA_FIO_PA_RegionCode", ad.SZREGIONCODE);
    f("NAA_FIO_PA_Region", ad.SZREGION);
    f("NAA_FIO_PA_District", ad.SZDISTRICT);
    f("NAA_FIO_PA_City", ad.SZCITY);
    f("NAA_FIO_PA_Locality", ad.SZLOCALITY);
    f("NAA_FIO_PA_Street", ad.SZSTREET);
    f("NAA_FIO_PA_House", ad.SZHOUSE);
    f("NAA_FIO_PA_Building", ad.SZBUILDING);
    f("NAA_FIO_PA_Apartment", ad.SZAPARTMENT);
}
template <class Att, class F> void attorneyKeys(Att& t, F&& f) {
    attorneyNameKeys(t, f);
    attorneyPersonKeys(t, f);
    attorneyAddressKeys(t, f);
}

// The applicant of the notification data's form (nullptr for another form).
template <class Data> auto* applicantOf(Data& d) {
    // The form number picks the member: 1, 3 and 2 each have their own applicant. As a template it
    // gives a const pointer for const data, and callers must test for nullptr. LTYPE has to be set
    // before the call.
    return d.LTYPE == 1   ? &d.GFORMUZ1.GNOTIFICATIONAPPLICANT
           : d.LTYPE == 3 ? &d.GFORMUI1.GNOTIFICATIONAPPLICANT
           : d.LTYPE == 2 ? &d.GFORMUP1.GNOTIFICATIONAPPLICANT
                          : nullptr;
}

} // namespace

// Sets up a notification of the given form from the settings: header and new id, then the bank as
// pledgee for forms 1 and 3, then the applicant. A form without an applicant ends early, also with
// 0.
int cNotarius::mLoadCommonFields(gPledgeNotificationToNotary& n, int32_t form) const {
    // Text that is no number, an empty one too, gives 0, and then the representative is filled in.
    const int32_t skip = static_cast<int32_t>(std::strtol(mGetINI("NAA_Skip").c_str(), nullptr, 10));
    n.SZXMLNS = SZXMLNS.view();
    n.SZVERSION = SZVERSION;
    n.SZNOTIFICATIONID = mNewNotificationId();
    gNotificationData& d = n.GNOTIFICATIONDATA;
    d.LTYPE = form;
    d.SZVERSION = SZVERSION;
    // Overwrites whatever the field held with the text from the settings.
    auto get = [this](const char* key, auto& field) { field = mGetINI(key, "", 4001); };
    if (form == 1 || form == 3) {
        // Form 3 is handled through its gFormUZ1 part. The reference binds to the member inside d,
        // so what is filled below lands in the notification itself.
        gFormUZ1& f = form == 1 ? d.GFORMUZ1 : static_cast<gFormUZ1&>(d.GFORMUI1);
        // The three lists are created only when absent, so existing property and pledgors survive.
        // mImportTXT relies on them being there: it adds to them without a test.
        if (!f.PQPERSONALPROPERTY)
            f.PQPERSONALPROPERTY.emplace();
        if (!f.PQPLEDGOR)
            f.PQPLEDGOR.emplace();
        if (!f.PQPLEDGEE)
            f.PQPLEDGEE.emplace();
        // Emptied first, so that a repeated call leaves the bank as the only pledgee instead of
        // adding it twice.
        f.PQPLEDGEE->free();
        tqParty bank;
        // Both kinds are set to 1, an organisation and a Russian one, to match the member that
        // pledgeeKeys fills on the next lines.
        bank.LTYPE = 1;
        bank.GORGANIZATION.LTYPE = 1;
        pledgeeKeys(bank.GORGANIZATION.GRUSSIANORGANIZATION, get);
        // Runs once the fields are filled and before the party is added to the list.
        mPledgeeSummary(bank);
        f.PQPLEDGEE->add(bank);
    }
    gNotificationApplicant* a = applicantOf(d);
    if (!a)
        return 0;
    a->SZROLE = "2";
    a->SZROLEDESC = "Залогодержатель(Банк)";
    // These three kinds select the Russian organisation, name and address, the only variants the
    // template has keys for.
    a->LTYPE = 1;
    a->GATTORNEY.LTYPE = 1;
    a->GATTORNEY.GPERSONADDRESS.LTYPE = 1;
    applicantKeys(*a, get);
    a->FSKIPATTORNEY = skip;
    // With skip set the representative's fields stay as they were; only the flag tells of it.
    if (!skip)
        attorneyKeys(a->GATTORNEY, get);
    return 0;
}

// The reverse of mLoadCommonFields: takes the bank's fields out of a notification and keeps them
// as the template for later ones. Parts of another kind than the template's are passed over, so
// their old settings stay.
int cNotarius::mSaveCommonFields(const gPledgeNotificationToNotary& n) const {
    auto put = [this](const char* key, const auto& field) { mPutINI(key, field.view()); };
    // The notary's address does not depend on the form, so it is written before any test of LTYPE.
    const auto& notary = n.GNOTIFICATIONNOTARYADDRESS;
    put("NotaryDistrictName", notary.SZDISTRICTNAME);
    put("NotaryName", notary.SZNOTARYNAME);
    put("NotaryID", notary.SZNOTARYID);
    const gNotificationData& d = n.GNOTIFICATIONDATA;
    if (d.LTYPE == 1 || d.LTYPE == 3) {
        const gFormUZ1& f = d.LTYPE == 1 ? d.GFORMUZ1 : static_cast<const gFormUZ1&>(d.GFORMUI1);
        // The bank as pledgee is a Russian organisation: a foreign first pledgee is no template.
        if (f.PQPLEDGEE && !f.PQPLEDGEE->empty() && (*f.PQPLEDGEE)[1].GORGANIZATION.LTYPE == 1)
            pledgeeKeys((*f.PQPLEDGEE)[1].GORGANIZATION.GRUSSIANORGANIZATION, put);
    }
    const gNotificationApplicant* a = applicantOf(d);
    if (!a)
        return 0;
    if (a->LTYPE == 1)
        applicantKeys(*a, put);
    // NAA_Skip is the bank's own setting, set in the file by hand: never written here.
    const gAttorney& t = a->GATTORNEY;
    // A name of another kind would go into the Russian name keys, so it is left out. Birth date,
    // authority and document are common to both kinds and are written regardless.
    if (t.LTYPE == 1)
        attorneyNameKeys(t, put);
    attorneyPersonKeys(t, put);
    if (t.GPERSONADDRESS.LTYPE == 1)
        attorneyAddressKeys(t, put);
    return 0;
}

// Returns the number of notifications read, -1 when the file can't be used and -2 when it has no
// lines. The list is emptied first, so after an error it holds nothing.
int cNotarius::mImportTXT(Queue<tqImportTXT>& list) {
    mInit();
    list.free();
    const std::string file = SZFNIMPORT.str();
    std::string text;
    // An import file is a few hundred kilobytes; one beyond this is no import file.
    constexpr uint64_t kMaxImport = 64u << 20;
    fs::Info info;
    // The tests run in this order and stop at the first failure, so the size is known before
    // anything is read and a file above 64 MiB is never loaded.
    if (!fs::exists(file) || !fs::stat(file, info).ok() || info.size > kMaxImport ||
        !fs::readAll(file, text).ok()) {
        message("", "Файл не найден " + file);
        return -1;
    }
    // The lines are views into text, which must stay unchanged until the loop over them is done.
    std::vector<std::string_view> lines;
    for (std::size_t from = 0; from < text.size();) {
        // Only CR LF ends a line. For "A\r\nB" the first line ends at 1 and the next starts at 3;
        // there the search fails, the end becomes 4, and the start moves to 6, past the text,
        // which ends the loop.
        std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos)
            end = text.size();
        // A line is cut to 4095 characters; the next one still starts after the real line end.
        lines.push_back(std::string_view(text).substr(from, std::min<std::size_t>(end - from, 4095)));
        from = end + 2;
    }
    if (lines.empty())
        return -2;
    // The section says which object the key=value lines belong to. It holds until the next header
    // line.
    enum class Section { None, Contract, Other, Vehicle, Organization, Person } section = Section::None;
    // Points at the notification being filled inside the list, and is taken anew after each add.
    // It is null until the first "FormUZ1".
    tqImportTXT* row = nullptr;
    auto form = [&]() -> gFormUZ1& { return row->GNOTARY.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1; };
    // The file name is computed from the notification's contents, so this runs only when they are
    // complete: at the next "FormUZ1" and after the last line.
    auto finish = [&] {
        if (row)
            row->SZDESC = mMakeFileName(row->GNOTARY);
    };
    for (std::string_view raw : lines) {
        const std::string_view line = trimRight(raw);
        if (line == "FormUZ1") {
            finish();
            tqImportTXT r;
            mXML_DefHeader(r.GNOTARY);
            r.GNOTARY.LTYPE = 1;
            // Must come before any section line, since it creates the property and pledgor lists
            // those lines add to.
            mLoadCommonFields(r.GNOTARY.GPLEDGENOTIFICATIONTONOTARY, 1);
            row = list.get(list.add(r));
            // Without this reset a key right after "FormUZ1" would be handled in the old section,
            // and back() below would be called on a list that is still empty.
            section = Section::None;
            continue;
        }
        // Anything before the first "FormUZ1" is ignored.
        if (!row)
            continue;
        if (line == "PledgeContract") {
            section = Section::Contract;
            continue;
        }
        // Each such header adds a new item, so two vehicle blocks in a row give two items. The
        // keys after it go to the last one.
        if (line == "PersonalProperty.OtherProperty" || line == "PersonalProperty.VehicleProperty") {
            section = line == "PersonalProperty.OtherProperty" ? Section::Other : Section::Vehicle;
            tqPersonalProperty p;
            p.LTYPE = section == Section::Other ? 1 : 2;
            form().PQPERSONALPROPERTY->add(p);
            continue;
        }
        if (line == "Pledgor.Organization" || line == "Pledgor.PrivatePerson") {
            section = line == "Pledgor.Organization" ? Section::Organization : Section::Person;
            tqParty p;
            p.LTYPE = section == Section::Organization ? 1 : 2;
            form().PQPLEDGOR->add(p);
            continue;
        }
        // The first equals sign splits the line, so a value may contain more of them: "Description
        // = a=b" gives the key "Description" and the value "a=b". Lines without one are ignored.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || section == Section::None)
            continue;
        const std::string_view key = trimRight(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        gFormUZ1& f = form();
        switch (section) {
        case Section::Contract:
            if (auto* k = findKey(kContract, key))
                k->set(f.GPLEDGECONTRACT, value);
            break;
        case Section::Other:
        case Section::Vehicle: {
            // The last item exists here, because these sections are entered only together with an
            // add.
            tqPersonalProperty& p = f.PQPERSONALPROPERTY->items().back();
            if (p.LTYPE != (section == Section::Other ? 1 : 2))
                break;
            if (auto* k = section == Section::Other ? findKey(kOther, key) : findKey(kVehicle, key))
                k->set(p, value);
            // Refreshed after each key, so the summary is up to date whichever key comes last.
            mPropertySummary(p);
            break;
        }
        case Section::Organization:
        case Section::Person: {
            tqParty& p = f.PQPLEDGOR->items().back();
            if (p.LTYPE != (section == Section::Organization ? 1 : 2))
                break;
            if (section == Section::Organization) {
                // The key is looked up first, so an unknown key can't fix the organisation's kind.
                if (auto* k = findKey(kOrganization, key); k && kindAllows(p.GORGANIZATION.LTYPE, k->kind))
                    k->set(p.GORGANIZATION, value);
            } else if (auto* k = findKey(kPerson, key)) {
                gPartyPrivatePerson& person = p.GPRIVATEPERSON;
                // Address keys are judged by the kind of the address, the others by that of the
                // person, so the two are settled independently.
                int32_t& kind = k->kind == 3 ? person.GPERSONADDRESS.LTYPE : person.LTYPE;
                // Kind 3 exists only in the table; in the address the Russian kind is 1.
                // "PersonAddress.AddressRF.City" thus sets the address's LTYPE to 1 and leaves the
                // person's alone, while "BirthDate", with kind 0, changes neither.
                if (kindAllows(kind, k->kind == 3 ? 1 : k->kind))
                    k->set(person, value);
            }
            mPledgorSummary(p);
            break;
        }
        case Section::None:
            break;
        }
    }
    // No further "FormUZ1" follows the last notification, so its name is made here.
    finish();
    return static_cast<int>(list.records());
}

} // namespace tq
