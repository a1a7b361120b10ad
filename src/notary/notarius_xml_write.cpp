// cNotarius: the XML writer of a pledge notification (UTF-8, one element per line, one blank of
// indentation per level, lines ended by CR LF).
#include "notary/notarius.h"

#include "common/xml.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

namespace notary_write {

// Turns a gNotary record into XML text and saves it as a file. One Out object travels through the
// helper functions, collecting text in s and problems in the caller's error list, while the level
// passed down sets the indentation. A problem doesn't stop the walk: the helpers carry on, so one
// pass gathers the unsupported types it meets. mXML_PledgeNotificationToNotary drives the helpers
// and succeeds only if the list is empty, and mNotary2XML then writes the file. Nothing pairs the
// tags automatically, so each open needs a close with the same level and name.
class Out {
public:
    // Keeps a reference, not a copy: the list must outlive this object, and the caller reads the
    // problems from it afterwards.
    explicit Out(std::vector<std::string>& errors) : errors_(errors) {}

    // A leaf: nothing at all for an empty value (trailing blanks removed); "&", "<" and ">"
    // escaped, the value in UTF-8.
    void leaf(int level, std::string_view name, std::string_view value) {
        // Trimming comes before the emptiness test, so a value of three blanks counts as empty and
        // writes no element.
        value = trimRight(value);
        if (value.empty())
            return;
        // Only the value is escaped, before the tags are put around it; escaping the finished line
        // would destroy its own angle brackets.
        const std::string v = cXML::escape(value, cXML::kEscText);
        s.append(static_cast<std::size_t>(level), ' ');
        s += "<" + std::string(name) + ">" + cp1251ToUtf8(v) + "</" + std::string(name) + ">\r\n";
    }
    // The attributes text goes directly after the name, so it must bring its own leading blank, as
    // the result of attr does.
    void open(int level, std::string_view name, std::string_view attributes = {}) {
        s.append(static_cast<std::size_t>(level), ' ');
        s += "<" + std::string(name) + std::string(attributes) + ">\r\n";
    }
    void close(int level, std::string_view name) {
        s.append(static_cast<std::size_t>(level), ' ');
        s += "</" + std::string(name) + ">\r\n";
    }
    // Records the problem and returns normally; the caller goes on writing and must still close
    // what it opened.
    void fail(std::string text) { errors_.push_back(std::move(text)); }

    // Public because the driver appends the XML declaration, the comment and the NotificationId
    // line directly and finally moves the whole text out.
    std::string s;

private:
    std::vector<std::string>& errors_;
};

// The leading blank lets results be chained: attr("a", "1") + attr("b", "2") gives two attributes
// separated by one blank. Unlike a leaf, an empty value still produces the attribute, with empty
// quotes.
std::string attr(std::string_view name, std::string_view value) {
    return " " + std::string(name) + "=\"" + std::string(value) + "\"";
}

// The tag is a parameter because Name and NameForeign share the same three children. The enclosing
// element appears even if all three parts are empty.
void name3(Out& o, int l, std::string_view tag, const gNotaryName& n) {
    o.open(l, tag);
    o.leaf(l + 1, "Last", n.SZLAST);
    o.leaf(l + 1, "First", n.SZFIRST);
    o.leaf(l + 1, "Middle", n.SZMIDDLE);
    o.close(l, tag);
}

// Writes no element of its own: the caller opens one first and passes the level of the children. A
// person's address goes inside AddressRF with a registration attribute, an organization's inside a
// plain Address.
void addressLeaves(Out& o, int l, const gNotaryAddressRF& a) {
    o.leaf(l, "RegionCode", a.SZREGIONCODE);
    o.leaf(l, "Region", a.SZREGION);
    o.leaf(l, "District", a.SZDISTRICT);
    o.leaf(l, "City", a.SZCITY);
    o.leaf(l, "Locality", a.SZLOCALITY);
    o.leaf(l, "Street", a.SZSTREET);
    o.leaf(l, "House", a.SZHOUSE);
    o.leaf(l, "Building", a.SZBUILDING);
    o.leaf(l, "Apartment", a.SZAPARTMENT);
}

void document(Out& o, int l, const gPersonDocument& d) {
    o.open(l, "PersonDocument");
    o.leaf(l + 1, "Code", d.SZPRIVATEPERSONDOCUMENTCODE);
    o.leaf(l + 1, "Name", d.SZNAME);
    o.leaf(l + 1, "SeriesNumber", d.SZSERIESNUMBER);
    o.close(l, "PersonDocument");
}

// LTYPE selects the address member that is read: 1 for GADDRESSRF, 2 for GADDRESSFOREIGN. Another
// value is recorded as an error, and the element is still closed.
void personAddress(Out& o, int l, const gPersonAddress& a) {
    o.open(l, "PersonAddress");
    if (a.LTYPE == 1) {
        o.open(l + 1, "AddressRF", attr("registration", a.GADDRESSRF.SZREGISTRATION));
        addressLeaves(o, l + 2, a.GADDRESSRF);
        o.close(l + 1, "AddressRF");
    } else if (a.LTYPE == 2) {
        o.open(l + 1, "AddressForeign");
        o.leaf(l + 2, "CountryCode", a.GADDRESSFOREIGN.SZCOUNTRYCODE);
        o.leaf(l + 2, "Country", a.GADDRESSFOREIGN.SZCOUNTRY);
        o.leaf(l + 2, "Address", a.GADDRESSFOREIGN.SZADDRESS);
        o.close(l + 1, "AddressForeign");
    } else {
        o.fail("Недопустимо pgAddressPrivatePerson.lType = " + std::to_string(a.LTYPE));
    }
    o.close(l, "PersonAddress");
}

// Expects LTYPE 1 or 2, which parties checks before calling. For another value it writes nothing
// and reports nothing, so a new caller needs the same check.
void party(Out& o, int l, const tqParty& p) {
    if (p.LTYPE == 1) {
        const gPartyOrganization& g = p.GORGANIZATION;
        o.open(l, "Organization");
        // A second LTYPE, independent of the party's own: a party with LTYPE 1 whose organization
        // has LTYPE 2 is written as ForeignOrganization inside Organization.
        if (g.LTYPE == 1) {
            const gRussianOrganization& r = g.GRUSSIANORGANIZATION;
            o.open(l + 1, "RussianOrganization");
            o.leaf(l + 2, "NameFull", r.SZNAMEFULL);
            o.leaf(l + 2, "OGRN", r.SZOGRN);
            o.leaf(l + 2, "INN", r.SZINN);
            o.open(l + 2, "Address");
            addressLeaves(o, l + 3, r.GADDRESSRF);
            o.close(l + 2, "Address");
            o.leaf(l + 2, "Email", r.SZEMAIL);
            o.close(l + 1, "RussianOrganization");
        } else if (g.LTYPE == 2) {
            const gForeignOrganization& f = g.GFOREIGNORGANIZATION;
            o.open(l + 1, "ForeignOrganization");
            o.leaf(l + 2, "NameFull", f.SZNAMEFULL);
            o.leaf(l + 2, "NameFullLat", f.SZNAMEFULLLAT);
            o.leaf(l + 2, "ForeignRegisterName", f.SZFOREIGNREGISTERNAME);
            o.leaf(l + 2, "RN", f.SZRN);
            o.leaf(l + 2, "INN", f.SZINN);
            o.open(l + 2, "Address");
            o.leaf(l + 3, "CountryCode", f.GADDRESS.SZCOUNTRYCODE);
            o.leaf(l + 3, "Country", f.GADDRESS.SZCOUNTRY);
            o.leaf(l + 3, "AddressRus", f.GADDRESS.SZADDRESSRUS);
            o.leaf(l + 3, "AddressLat", f.GADDRESS.SZADDRESSLAT);
            o.close(l + 2, "Address");
            o.leaf(l + 2, "Email", f.SZEMAIL);
            o.close(l + 1, "ForeignOrganization");
        } else {
            o.fail("pgOrganization.lType = " + std::to_string(g.LTYPE));
        }
        o.close(l, "Organization");
    } else if (p.LTYPE == 2) {
        const gPartyPrivatePerson& g = p.GPRIVATEPERSON;
        o.open(l, "PrivatePerson");
        // Both kinds of person keep their name in GNAME; LTYPE changes only the tag around it.
        if (g.LTYPE == 1 || g.LTYPE == 2)
            name3(o, l + 1, g.LTYPE == 1 ? "Name" : "NameForeign", g.GNAME);
        else
            o.fail("Недопустимо  pgPrivatePerson.lType = " + std::to_string(g.LTYPE));
        o.leaf(l + 1, "BirthDate", g.SZBIRTHDATE);
        document(o, l + 1, g.GPERSONDOCUMENT);
        personAddress(o, l + 1, g.GPERSONADDRESS);
        o.leaf(l + 1, "Email", g.SZEMAIL);
        o.close(l, "PrivatePerson");
    }
}

// The list element is written even when the queue is absent or empty, in which case it has no
// entries. The what argument serves only the error text, where it tells which list held the bad
// entry.
void parties(Out& o, int l, std::string_view list, std::string_view entry, std::string_view what,
             const std::optional<Queue<tqParty>>& q) {
    o.open(l, list);
    if (q)
        for (const tqParty& p : *q) {
            o.open(l + 1, entry);
            if (p.LTYPE == 1 || p.LTYPE == 2)
                party(o, l + 2, p);
            else
                o.fail("Недопустимо " + std::string(what) + ".lType = " + std::to_string(p.LTYPE));
            o.close(l + 1, entry);
        }
    o.close(l, list);
}

// The applicant and the attorney are checked separately: an applicant LTYPE of 3 together with an
// attorney LTYPE of 0 gives two errors in one pass.
void applicant(Out& o, int l, const gNotificationApplicant& a) {
    o.open(l, "NotificationApplicant");
    o.leaf(l + 1, "Role", a.SZROLE);
    if (a.LTYPE == 1) {
        o.open(l + 1, "Organization");
        o.leaf(l + 2, "NameFull", a.GORGANIZATION.SZNAMEFULL);
        o.leaf(l + 2, "URN", a.GORGANIZATION.SZURN);
        o.leaf(l + 2, "UINN", a.GORGANIZATION.SZUINN);
        o.leaf(l + 2, "Email", a.GORGANIZATION.SZEMAIL);
        o.close(l + 1, "Organization");
    } else if (a.LTYPE == 2) {
        // The registry's format for an applicant who is a private person is not settled here:
        // such a notification is refused rather than sent without its applicant.
        o.fail("gPrivatePersonNA  Заглушка");
    } else {
        o.fail("Недопустимо gPledgeNotificationApplicant.lType = " + std::to_string(a.LTYPE));
    }
    // The flag drops the whole Attorney element. When it is not set, the attorney's LTYPE must be
    // 1 or 2, or the notification is refused.
    if (!a.FSKIPATTORNEY) {
        const gAttorney& t = a.GATTORNEY;
        o.open(l + 1, "Attorney");
        if (t.LTYPE == 1)
            name3(o, l + 2, "Name", t.GNAME);
        else if (t.LTYPE == 2)
            name3(o, l + 2, "NameForeign",
                  gNotaryName{t.GNAMEFOREIGN.SZLAST, t.GNAMEFOREIGN.SZFIRST, t.GNAMEFOREIGN.SZMIDDLE});
        else
            o.fail("Недопустимо pgAttorney.lType = " + std::to_string(t.LTYPE));
        o.leaf(l + 2, "BirthDate", t.SZBIRTHDATE);
        o.leaf(l + 2, "Authority", t.SZAUTHORITY);
        document(o, l + 2, t.GPERSONDOCUMENT);
        personAddress(o, l + 2, t.GPERSONADDRESS);
        o.close(l + 1, "Attorney");
    }
    o.close(l, "NotificationApplicant");
}

// Shared by FormUZ1 and FormUI1; the caller opens the form element. With l = 3, a Pledgor stands
// at level 4, its Organization at 5, RussianOrganization at 6 and the leaves of its Address at 8.
void formUZ1Parts(Out& o, int l, const gFormUZ1& f) {
    // Here an absent queue leaves the element out altogether, unlike the party lists below; a
    // queue that is present but empty still gives an empty PersonalProperties.
    if (f.PQPERSONALPROPERTY) {
        o.open(l, "PersonalProperties");
        for (const tqPersonalProperty& p : *f.PQPERSONALPROPERTY) {
            o.open(l + 1, "PersonalProperty");
            if (p.LTYPE == 1) {
                o.open(l + 2, "OtherProperty");
                o.leaf(l + 3, "ID", p.GOTHERPROPERTY.SZID);
                o.leaf(l + 3, "Description", p.GOTHERPROPERTY.SZDESCRIPTION);
                o.close(l + 2, "OtherProperty");
            } else if (p.LTYPE == 2) {
                o.open(l + 2, "VehicleProperty");
                o.leaf(l + 3, "VIN", p.GVEHICLEPROPERTY.SZVIN);
                o.leaf(l + 3, "Description", p.GVEHICLEPROPERTY.SZDESCRIPTION);
                o.close(l + 2, "VehicleProperty");
            } else {
                o.fail("вид имущества " + std::to_string(p.LTYPE) +
                       " не транспортное средство и не иное имущество (pgPersonalProperties."
                       "pqPersonalProperty.lType = " +
                       std::to_string(p.LTYPE) + ")");
            }
            o.close(l + 1, "PersonalProperty");
        }
        o.close(l, "PersonalProperties");
    }
    parties(o, l, "Pledgors", "Pledgor", "pgPledgors.pqPledgor", f.PQPLEDGOR);
    // The list and its entries share one tag, so each Pledgee entry is nested in an outer Pledgee.
    parties(o, l, "Pledgee", "Pledgee", "pgPledgees.pqPledgee", f.PQPLEDGEE);
    const gPledgeContract& c = f.GPLEDGECONTRACT;
    o.open(l, "PledgeContract");
    o.leaf(l + 1, "Name", c.SZNAME);
    o.leaf(l + 1, "Date", c.SZDATE);
    o.leaf(l + 1, "Number", c.SZNUMBER);
    o.leaf(l + 1, "TermOfContract", c.SZTERMOFCONTRACT);
    o.close(l, "PledgeContract");
    applicant(o, l, f.GNOTIFICATIONAPPLICANT);
}

} // namespace notary_write

// Needs an empty errors list on entry, since the result is simply whether the list is empty at the
// end. The version argument goes on NotificationData; the root element takes its version from the
// record.
bool cNotarius::mXML_PledgeNotificationToNotary(const gNotary& rec, std::string_view version,
                                                std::string& out,
                                                std::vector<std::string>& errors) {
    using namespace notary_write;
    Out o(errors);
    o.s = "<?xml" + attr("version", rec.SZXMLVERSION) + attr("encoding", rec.SZENCODING) + "?>\r\n";
    if (!rec.SZCOMMENT.empty())
        o.s += "<!-- " + rec.SZCOMMENT.str() + " -->\r\n";
    const gPledgeNotificationToNotary& n = rec.GPLEDGENOTIFICATIONTONOTARY;
    o.open(0, "PledgeNotificationToNotary", attr("version", n.SZVERSION) + attr("xmlns", n.SZXMLNS));
    o.s += " <NotificationId>" + n.SZNOTIFICATIONID.str() + "</NotificationId>\r\n";
    // The notary's ID decides for the whole block: without it, the district and notary names are
    // not written either.
    if (!n.GNOTIFICATIONNOTARYADDRESS.SZNOTARYID.empty()) {
        o.open(1, "NotificationNotaryAddress");
        o.leaf(2, "DistrictName", n.GNOTIFICATIONNOTARYADDRESS.SZDISTRICTNAME);
        o.leaf(2, "NotaryName", n.GNOTIFICATIONNOTARYADDRESS.SZNOTARYNAME);
        o.leaf(2, "NotaryID", n.GNOTIFICATIONNOTARYADDRESS.SZNOTARYID);
        o.close(1, "NotificationNotaryAddress");
    }
    o.open(1, "NotificationData", attr("version", version));
    const gNotificationData& d = n.GNOTIFICATIONDATA;
    // LTYPE picks the form: 1 is FormUZ1, 2 is FormUP1 with only a reference number and an
    // applicant, 3 is FormUI1, which puts a reference number before the same parts as FormUZ1.
    switch (d.LTYPE) {
    case 1:
        o.open(2, "FormUZ1");
        formUZ1Parts(o, 3, d.GFORMUZ1);
        o.close(2, "FormUZ1");
        break;
    case 2:
        o.open(2, "FormUP1");
        o.leaf(3, "CreationReferenceNumber", d.GFORMUP1.SZCREATIONREFERENCENUMBER);
        applicant(o, 3, d.GFORMUP1.GNOTIFICATIONAPPLICANT);
        o.close(2, "FormUP1");
        break;
    case 3:
        o.open(2, "FormUI1");
        o.leaf(3, "CreationReferenceNumber", d.GFORMUI1.SZCREATIONREFERENCENUMBER);
        formUZ1Parts(o, 3, d.GFORMUI1);
        o.close(2, "FormUI1");
        break;
    default:
        o.fail("pgNotary.gPledgeNotificationToNotary.gNotificationData.lType = " +
               std::to_string(d.LTYPE) + " не поддерживается");
    }
    o.close(1, "NotificationData");
    o.close(0, "PledgeNotificationToNotary");
    // The text is handed over even after errors, possibly with parts left out, so the caller must
    // check the result before using it.
    out = std::move(o.s);
    return errors.empty();
}

// Returns 1 when the file has been written and is found on disk, otherwise 0. The path argument
// may be null.
int cNotarius::mNotary2XML(const gNotary& rec, std::string* path) {
    mInit();
    if (rec.LTYPE != 1) {
        message("", "В файл для нотариуса записывается только уведомление о залоге: документ не "
                    "записан.||Подробности: pgNotary.lType = " + std::to_string(rec.LTYPE) +
                    " не поддерживается");
        return 0;
    }
    // The name is made of the pledge's values, which may come from an import: it names a
    // file of the folder or nothing is written.
    const std::string name = mMakeFileName(rec) + ".xml";
    if (!fs::isPlainName(name)) {
        message("Уведомление не записано",
                "Недопустимое имя файла уведомления: " + name + "|Файл уведомления не записан.",
                Icon::Error);
        return 0;
    }
    // The name is appended with no separator, so SZPATHSAVE must already end with one.
    const std::string file = SZPATHSAVE.str() + name;
    // Set before the text is built: the caller can receive a path even though the function then
    // returns 0 and writes no file.
    if (path)
        *path = file;
    std::string text;
    std::vector<std::string> errors;
    if (!mXML_PledgeNotificationToNotary(rec, SZVERSION.view(), text, errors)) {
        // Nothing half-built goes to the registry: the file is not written at all.
        std::string why;
        // Joins the problems with a bar between them and none in front: "a" and "b" become "a|b".
        for (const std::string& e : errors)
            why += (why.empty() ? "" : "|") + e;
        message("Уведомление не записано",
                "В уведомлении о залоге есть часть, которую нельзя записать для нотариуса: файл "
                "уведомления не записан.||Подробности: " +
                    why,
                Icon::Error);
        return 0;
    }
    // Reached only once the text is complete, so a refused notification leaves an earlier file of
    // the same name in place. If the write below fails after the removal, the earlier file is
    // gone.
    if (fs::exists(file))
        (void)fs::removeFile(file);
    // A nonzero result counts as failure and ends with 0, without a message from this function.
    if (PCIO->Buff2File(file, text.data(), text.size()) != 0)
        return 0;
    return fs::exists(file) ? 1 : 0;
}

} // namespace tq
