// cNotarius: the reader of notifications and registration certificates. One table per element
// says what each child (attribute or element) becomes; the walk over the tag queue is the same
// for all of them.
#include "notary/notarius.h"

#include "platform/field_checks.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <functional>
#include <initializer_list>
#include <mutex>
#include <set>

namespace tq {

namespace notary_read {

// A cursor over the parsed tag queue. Nested calls share the one position: each callback starts
// with it on its own entry and must leave it on the last entry it used, because the caller goes on
// from there. The first reason for refusal is kept in damage while reading continues;
// mBuff2gNotary then discards the whole record.
class Reader {
public:
    struct Item {
        std::string_view name;
        // Runs with the position on the child's own entry, so an element's callback can call
        // element() with the same name at once.
        std::function<void()> read;
        // A value the format allows once in its element: a second one makes the document
        // ambiguous.
        bool once = false;
    };

    explicit Reader(const tqXML& q) : q_(q) {}

    // Reads the element at the position by its table: 0 read, -1 no entry, -2 another element.
    // The position is left on the element's last entry.
    int element(std::string_view name, std::initializer_list<Item> table) {
        // The element's own level marks its end: entries with a greater level lie inside it.
        const int depth = start(name);
        if (depth < 0)
            return depth;
        // Created anew for each call, so the limit applies within one element. Two pledgors may
        // each have an Email, but one may not have two.
        std::set<const Item*> seen;
        for (;;) {
            // The end of the queue also closes the element, which is how the last one in a
            // document ends.
            if (!q_.has(pos + 1))
                return 0;
            ++pos;
            // This entry belongs to an outer element. Stepping back lets the outer loop advance
            // onto it; without that it would be skipped.
            if (q_.level(pos) <= depth) {
                --pos;
                return 0;
            }
            const std::string_view child = entryName();
            const Item* hit = nullptr;
            for (const Item& i : table)
                if (i.name == child)
                    hit = &i;
            if (!hit) {
                say(std::string(name) + " Тэг не обрабатывается " + std::string(q_.name(pos)));
                return 0;
            }
            // The address of the table item identifies the value, and the table lives as long as
            // the call. Only items marked once are recorded. The second value is still read, so
            // the position stays right, and the refusal follows later.
            if (hit->once && !seen.insert(hit).second && damage.empty())
                damage = "Тэг " + std::string(name) + "/" + std::string(child) + " повторён";
            hit->read();
        }
    }

    // A list element whose children are all `entry` elements, each read by `one`.
    int list(std::string_view name, std::string_view entry, const std::function<void()>& one) {
        // Relies on each callback consuming its entry completely. If one stopped early, the inner
        // entries left over would be compared with the entry's name here and end the list.
        const int depth = start(name);
        if (depth < 0)
            return depth;
        while (q_.has(pos + 1) && q_.level(pos + 1) > depth) {
            ++pos;
            if (q_.name(pos) != entry) {
                say(std::string(name) + " Тэг не обрабатывается " + std::string(q_.name(pos)));
                return 0;
            }
            one();
        }
        return 0;
    }

    // The depth of the element at the position: -1 no entry, -2 another element.
    int start(std::string_view name) const {
        // Only looks and never moves the position, so a caller that gets a negative result is
        // still where it was.
        if (!q_.has(pos))
            return -1;
        if (q_.name(pos) != name) {
            say("Ожидаем " + std::string(name));
            return -2;
        }
        return q_.level(pos);
    }

    // The entry's name as the tables know it: every namespace declaration is "xmlns".
    std::string_view entryName() const {
        // For xmlns:xsi the prefix is "xmlns" and the name "xsi", so one table item catches every
        // declaration. Those items are not marked once, since an element may have several
        // declarations.
        return q_.prefix(pos) == "xmlns" ? std::string_view("xmlns") : q_.name(pos);
    }
    // A default namespace declaration (no prefix of its own).
    bool defaultNamespace() const { return q_.prefix(pos).empty() && q_.name(pos) == "xmlns"; }

    // The rule a value is held to besides its field's width (the field's name, the value: the
    // refusal, empty when it holds).
    using Check = std::string (*)(std::string_view, std::string_view);
    template <std::size_t N>
    Item text(std::string_view name, cstring<N>& field, Check check = nullptr) {
        // The item refers to the field and to this reader, so it must be used while both exist.
        // The tables here are built in the call that consumes them. The final true allows the
        // value once.
        return {name, [this, name, &field, check] { take(name, field, check); }, true};
    }
    template <std::size_t N> Item decoded(std::string_view name, cstring<N>& field) {
        return {name,
                [this, name, &field] {
                    // Entities are decoded before the length is checked, so "&quot;" counts as one
                    // character and not six. N - 1 leaves room for the terminating byte.
                    const std::string v = cXML::decodeEntities(q_[pos].value());
                    refuse(checks::length(name, v, N - 1));
                    field = v;
                },
                true};
    }
    // A value longer than its field is refused, never cut.
    template <std::size_t N>
    void take(std::string_view name, cstring<N>& field, Check check = nullptr) {
        // The checks see the whole value, because value() may return a shortened one. A text too
        // long for its field is thus noticed even though only its head would be stored.
        const std::string_view whole = q_[pos].value();
        refuse(checks::length(name, whole, N - 1));
        if (check)
            refuse(check(name, whole));
        field = value(N);
    }
    void refuse(const std::string& why) {
        // Keeps the first reason only; later ones are often a result of it. Nothing is thrown, so
        // the walk goes on to the end.
        if (!why.empty() && damage.empty())
            damage = "Значение не по формату. " + why;
    }
    // Fields wider than 255 take the whole text, the others its first 254 characters.
    std::string_view value(std::size_t capacity) const {
        tqXMLEntry e = q_[pos];
        return capacity > 255 ? e.value() : e.DATA();
    }

    // An element the reader does not take: said in Russian, the reader's words after it.
    static void say(const std::string& text) {
        // Only informs the user and leaves damage as it is, so an unknown element does not by
        // itself make the document refused. It is static because loadNotary calls it without a
        // reader.
        message("Чтение файла нотариуса",
                "В файле нотариуса есть элемент, который программа не читает: он пропущен, "
                "чтение продолжается.||Подробности: " +
                    text);
    }

    // Entries count from 1. loadNotary sets its own starting point before reading.
    std::size_t pos = 1;
    // Why the document cannot be taken (empty when it can).
    std::string damage;

private:
    // Not owned: the queue must stay unfreed until reading has ended, which mBuff2gNotary observes
    // by freeing it after loadNotary returns.
    const tqXML& q_;
};

// The tag is a parameter because the same three parts occur under both Name and NameForeign.
void name3(Reader& r, std::string_view tag, gNotaryName& n) {
    r.element(tag, {r.text("Last", n.SZLAST), r.text("First", n.SZFIRST),
                    r.text("Middle", n.SZMIDDLE)});
}

// The same fields appear as AddressRF for a person and as Address for a Russian organization,
// hence the tag. The registration mark is kept as text, and the printout compares it with "true".
void addressRF(Reader& r, std::string_view tag, gNotaryAddressRF& a) {
    r.element(tag, {r.text("RegionCode", a.SZREGIONCODE,
                           [](std::string_view f, std::string_view v) { return checks::digits(f, v, 2); }),
                    r.text("Region", a.SZREGION),
                    r.text("District", a.SZDISTRICT), r.text("City", a.SZCITY),
                    r.text("Locality", a.SZLOCALITY), r.text("Street", a.SZSTREET),
                    r.text("House", a.SZHOUSE), r.text("Building", a.SZBUILDING),
                    r.text("Apartment", a.SZAPARTMENT), r.text("registration", a.SZREGISTRATION)});
}

void personDocument(Reader& r, gPersonDocument& d) {
    r.element("PersonDocument", {r.text("Code", d.SZPRIVATEPERSONDOCUMENTCODE),
                                 r.text("Name", d.SZNAME),
                                 r.text("SeriesNumber", d.SZSERIESNUMBER)});
}

void personAddress(Reader& r, gPersonAddress& a) {
    // The kind of address follows from the element that is present. LTYPE is set before the fields
    // are read, and the printout uses it to choose between the two structures.
    r.element("PersonAddress",
              {{"AddressRF",
                [&] {
                    a.LTYPE = 1;
                    addressRF(r, "AddressRF", a.GADDRESSRF);
                }},
               {"AddressForeign", [&] {
                    a.LTYPE = 2;
                    gNotaryAddressForeign& f = a.GADDRESSFOREIGN;
                    r.element("AddressForeign", {r.text("CountryCode", f.SZCOUNTRYCODE),
                                                 r.text("Country", f.SZCOUNTRY),
                                                 r.text("Address", f.SZADDRESS)});
                }}});
}

// LTYPE becomes 1 for a Russian and 2 for a foreign organization, the values that the printout and
// mMakeFileName test. Names are decoded because they often contain quotes written as entities. The
// INN of a Russian organization is checked, while that of a foreign one is held to its length
// only.
void organization(Reader& r, gPartyOrganization& o) {
    r.element(
        "Organization",
        {{"RussianOrganization",
          [&] {
              o.LTYPE = 1;
              gRussianOrganization& g = o.GRUSSIANORGANIZATION;
              r.element("RussianOrganization",
                        {r.decoded("NameFull", g.SZNAMEFULL),
                         r.text("OGRN", g.SZOGRN,
                                [](std::string_view f, std::string_view v) {
                                    return checks::ogrnOf(f, v, 13);
                                }),
                         // As the party window takes it: 10 or 12 digits with the control
                         // digits.
                         r.text("INN", g.SZINN, checks::inn),
                         {"Address", [&] { addressRF(r, "Address", g.GADDRESSRF); }},
                         r.text("Email", g.SZEMAIL)});
          }},
         {"ForeignOrganization", [&] {
              o.LTYPE = 2;
              gForeignOrganization& g = o.GFOREIGNORGANIZATION;
              r.element("ForeignOrganization",
                        {r.decoded("NameFull", g.SZNAMEFULL),
                         r.decoded("NameFullLat", g.SZNAMEFULLLAT),
                         r.text("ForeignRegisterName", g.SZFOREIGNREGISTERNAME),
                         r.text("RN", g.SZRN), r.text("INN", g.SZINN), r.text("Email", g.SZEMAIL),
                         {"Address", [&] {
                              gForeignOrganizationAddress& a = g.GADDRESS;
                              r.element("Address", {r.text("CountryCode", a.SZCOUNTRYCODE),
                                                    r.text("Country", a.SZCOUNTRY),
                                                    r.text("AddressRus", a.SZADDRESSRUS),
                                                    r.text("AddressLat", a.SZADDRESSLAT)});
                          }}});
          }}});
}

// Both kinds of name are stored in GNAME, and LTYPE alone tells them apart: 1 for Name, 2 for
// NameForeign.
void privatePerson(Reader& r, gPartyPrivatePerson& p) {
    r.element("PrivatePerson", {{"Name",
                                 [&] {
                                     p.LTYPE = 1;
                                     name3(r, "Name", p.GNAME);
                                 }},
                                {"NameForeign",
                                 [&] {
                                     p.LTYPE = 2;
                                     name3(r, "NameForeign", p.GNAME);
                                 }},
                                r.text("BirthDate", p.SZBIRTHDATE, checks::isoDate),
                                {"PersonDocument", [&] { personDocument(r, p.GPERSONDOCUMENT); }},
                                {"PersonAddress", [&] { personAddress(r, p.GPERSONADDRESS); }},
                                r.text("Email", p.SZEMAIL)});
}

// Reads pledgors and pledgees alike. For pledgees the list and its entries have the same tag,
// Pledgee, and only the level tells them apart. The queue is created as soon as the list element
// is met, so an empty list differs from an absent one; users of the queue have to allow for both.
void partyList(Reader& r, std::string_view list, std::string_view entry,
               std::optional<Queue<tqParty>>& q) {
    if (!q)
        q.emplace();
    r.list(list, entry, [&] {
        // A fresh record for each entry, so nothing of the previous party remains in fields the
        // next one lacks.
        tqParty p;
        r.element(entry, {{"Organization",
                           [&] {
                               p.LTYPE = 1;
                               organization(r, p.GORGANIZATION);
                           }},
                          {"PrivatePerson", [&] {
                               p.LTYPE = 2;
                               privatePerson(r, p.GPRIVATEPERSON);
                           }}});
        // An entry that names neither an organization nor a person has no kind and is not added.
        if (p.LTYPE) {
            // The summary needs the fields just read and is made before the party goes into the
            // queue.
            cNotarius::mPledgorSummary(p);
            q->add(p);
        }
    });
}

void applicant(Reader& r, gNotificationApplicant& a) {
    // A notification without a representative is written back without one.
    a.FSKIPATTORNEY = 1;
    r.element(
        "NotificationApplicant",
        {{"Role",
          [&] {
              // The code has to be stored before it is compared. Codes 1 and 2 get a description;
              // any other is kept without one.
              r.take("Role", a.SZROLE);
              if (a.SZROLE == "1")
                  a.SZROLEDESC = "Залогодатель";
              else if (a.SZROLE == "2")
                  a.SZROLEDESC = "Залогодержатель(Банк)";
          }},
         {"Organization",
          [&] {
              a.LTYPE = 1;
              auto& o = a.GORGANIZATION;
              r.element("Organization", {r.decoded("NameFull", o.SZNAMEFULL), r.text("URN", o.SZURN),
                                         r.text("UINN", o.SZUINN), r.text("Email", o.SZEMAIL)});
          }},
         {"PrivatePerson",
          [&] {
              a.LTYPE = 2;
              auto& p = a.GPRIVATEPERSON;
              r.element("PrivatePerson", {{"Name", [&] { name3(r, "Name", p.GNAME); }},
                                          r.text("Email", p.SZEMAIL)});
          }},
         {"Attorney", [&] {
              // Takes back the default set above: from here on the notification has a
              // representative.
              a.FSKIPATTORNEY = 0;
              gAttorney& t = a.GATTORNEY;
              r.element("Attorney",
                        {{"Name",
                          [&] {
                              t.LTYPE = 1;
                              name3(r, "Name", t.GNAME);
                          }},
                         {"NameForeign",
                          [&] {
                              t.LTYPE = 2;
                              // name3 fills a gNotaryName, so the foreign name is read into a
                              // local one and copied part by part. Here, unlike for a private
                              // person, the foreign name has a field of its own.
                              gNotaryName n;
                              name3(r, "NameForeign", n);
                              t.GNAMEFOREIGN.SZLAST = n.SZLAST;
                              t.GNAMEFOREIGN.SZFIRST = n.SZFIRST;
                              t.GNAMEFOREIGN.SZMIDDLE = n.SZMIDDLE;
                          }},
                         r.text("BirthDate", t.SZBIRTHDATE, checks::isoDate), r.text("Authority", t.SZAUTHORITY),
                         {"PersonDocument", [&] { personDocument(r, t.GPERSONDOCUMENT); }},
                         {"PersonAddress", [&] { personAddress(r, t.GPERSONADDRESS); }}});
          }}});
}

// Reads form 1 and form 3, which share all their parts except the creation reference number. Form
// 3 passes the field for that number; form 1 passes null.
void formParts(Reader& r, std::string_view tag, gFormUZ1& f, cstring<64>* creationRef) {
    r.element(
        tag,
        {{"CreationReferenceNumber",
          [&] {
              // With a null pointer the element is still known to the table, so its value is
              // dropped without a message.
              if (creationRef)
                  r.take("CreationReferenceNumber", *creationRef);
          }},
         {"PersonalProperties",
          [&] {
              // Created on the first sight of the list, as in partyList, so that a second list
              // element would add to the queue and not replace it.
              if (!f.PQPERSONALPROPERTY)
                  f.PQPERSONALPROPERTY.emplace();
              r.list("PersonalProperties", "PersonalProperty", [&] {
                  tqPersonalProperty p;
                  r.element("PersonalProperty",
                            {{"OtherProperty",
                              [&] {
                                  p.LTYPE = 1;
                                  r.element("OtherProperty",
                                            {r.text("ID", p.GOTHERPROPERTY.SZID),
                                             r.text("Description", p.GOTHERPROPERTY.SZDESCRIPTION)});
                              }},
                             {"VehicleProperty", [&] {
                                  p.LTYPE = 2;
                                  r.element("VehicleProperty",
                                            {r.text("VIN", p.GVEHICLEPROPERTY.SZVIN),
                                             r.text("Description",
                                                    p.GVEHICLEPROPERTY.SZDESCRIPTION)});
                              }}});
                  // Only an item recognised as other property (1) or a vehicle (2) gets a summary
                  // and a place in the queue.
                  if (p.LTYPE) {
                      cNotarius::mPropertySummary(p);
                      f.PQPERSONALPROPERTY->add(p);
                  }
              });
          }},
         {"Pledgors", [&] { partyList(r, "Pledgors", "Pledgor", f.PQPLEDGOR); }},
         {"Pledgee", [&] { partyList(r, "Pledgee", "Pledgee", f.PQPLEDGEE); }},
         {"PledgeContract",
          [&] {
              // The number read here matters beyond the printout: it becomes part of the file name
              // and, for form 1, the key for finding the contract in the core system.
              gPledgeContract& c = f.GPLEDGECONTRACT;
              r.element("PledgeContract",
                        {r.text("Date", c.SZDATE, checks::isoDate), r.text("Number", c.SZNUMBER),
                         r.text("TermOfContract", c.SZTERMOFCONTRACT), r.text("Name", c.SZNAME)});
          }},
         {"NotificationApplicant", [&] { applicant(r, f.GNOTIFICATIONAPPLICANT); }}});
}

// Used for a notification on its own and for the one inside a certificate. The form's element sets
// LTYPE to 1, 2 or 3, and the printout, the file name and the fee texts all branch on that number.
void notificationData(Reader& r, gNotificationData& d) {
    r.element("NotificationData",
              {r.text("version", d.SZVERSION),
               {"FormUZ1",
                [&] {
                    d.LTYPE = 1;
                    formParts(r, "FormUZ1", d.GFORMUZ1, nullptr);
                }},
               {"FormUP1",
                [&] {
                    d.LTYPE = 2;
                    gFormUP1& f = d.GFORMUP1;
                    // This form is read as a reference number and an applicant only. The contract
                    // and client fields of the record are not filled from the document.
                    r.element("FormUP1",
                              {r.text("CreationReferenceNumber", f.SZCREATIONREFERENCENUMBER),
                               {"NotificationApplicant",
                                [&] { applicant(r, f.GNOTIFICATIONAPPLICANT); }}});
                }},
               {"FormUI1", [&] {
                    d.LTYPE = 3;
                    // The record is passed twice: as the form 1 it extends, for the shared parts,
                    // and through the one field of its own.
                    formParts(r, "FormUI1", d.GFORMUI1, &d.GFORMUI1.SZCREATIONREFERENCENUMBER);
                }}});
}

void notification(Reader& r, gPledgeNotificationToNotary& n) {
    auto& a = n.GNOTIFICATIONNOTARYADDRESS;
    r.element("PledgeNotificationToNotary",
              {{"xmlns",
                [&] {
                    // The default namespace is the one the notification is written in; a
                    // declaration with a prefix of its own is kept apart.
                    if (r.defaultNamespace())
                        r.take("xmlns", n.SZXMLNS);
                    else
                        r.take("xmlns:xsi", n.SZXMLNS_XSI);
                }},
               r.text("version", n.SZVERSION), r.text("NotificationId", n.SZNOTIFICATIONID),
               {"NotificationNotaryAddress",
                [&] {
                    r.element("NotificationNotaryAddress",
                              {r.text("DistrictName", a.SZDISTRICTNAME),
                               r.text("NotaryName", a.SZNOTARYNAME),
                               r.text("NotaryID", a.SZNOTARYID)});
                }},
               {"NotificationData", [&] { notificationData(r, n.GNOTIFICATIONDATA); }}});
}

// Reads the frame around a notification: its identifiers, the registration data with the
// notification inside, and the notary's data.
void certificate(Reader& r, gRegistrationCertificate& c) {
    auto& d = c.GREGISTRATIONCERTIFICATEDATA;
    auto& n = c.GREGISTRATIONCERTIFICATENOTARYDATA;
    r.element("RegistrationCertificate",
              {{"xmlns",
                [&] {
                    // Declarations are placed by the order in which they arrive, not by prefix:
                    // the first goes to SZXMLNS_XSI, the second to SZXMLNS_1, the third to
                    // SZXMLNS_2. Any further one overwrites the third.
                    if (c.SZXMLNS_XSI.empty())
                        r.take("xmlns:xsi", c.SZXMLNS_XSI);
                    else if (c.SZXMLNS_1.empty())
                        r.take("xmlns", c.SZXMLNS_1);
                    else
                        r.take("xmlns", c.SZXMLNS_2);
                }},
               r.text("version", c.SZVERSION),
               r.text("RegistrationCertificateId", c.SZREGISTRATIONCERTIFICATEID),
               r.text("NotificationId", c.SZNOTIFICATIONID),
               {"RegistrationCertificateData",
                [&] {
                    r.element("RegistrationCertificateData",
                              {r.text("version", d.SZVERSION),
                               r.text("NotificationReferenceNumber",
                                      d.SZNOTIFICATIONREFERENCENUMBER),
                               r.text("RegistrationTime", d.SZREGISTRATIONTIME),
                               {"NotificationData",
                                [&] { notificationData(r, d.GNOTIFICATIONDATA); }}});
                }},
               {"RegistrationCertificateNotaryData", [&] {
                    // Recovered is listed with an empty callback so that it is accepted and its
                    // value dropped. Without the item it would be reported as unknown and end the
                    // reading of this element.
                    r.element("RegistrationCertificateNotaryData",
                              {r.text("IssuePlace", n.SZISSUEPLACE),
                               r.text("IssueDate", n.SZISSUEDATE),
                               r.text("NotaryName", n.SZNOTARYNAME),
                               r.text("NotaryJobTitle", n.SZNOTARYJOBTITLE),
                               r.text("NotaryJobTitleShort", n.SZNOTARYJOBTITLESHORT),
                               r.text("NotaryID", n.SZNOTARYID), r.text("SignerID", n.SZSIGNERID),
                               r.text("RegistryNumber", n.SZREGISTRYNUMBER),
                               r.text("Tariff", n.SZTARIFF), {"Recovered", [] {}}});
                }}});
}

// The document below the start entry: declaration, comments and the root.
int loadNotary(const tqXML& q, std::size_t start, gNotary& rec, std::string& damage) {
    cNotarius::mResetNotary(rec);
    if (!q.has(start))
        return -1;
    Reader r(q);
    const int depth = q.level(start);
    // The nested readers leave the position on their last entry, so the increment moves on to the
    // next top-level entry. The level test ends the loop when the document does.
    for (r.pos = start + 1; q.has(r.pos) && q.level(r.pos) > depth; ++r.pos) {
        const std::string_view name = q.name(r.pos);
        // The declaration's own entry carries nothing to store; its version, encoding and
        // standalone values follow as entries of their own. The empty branch keeps it from being
        // taken for an unknown element.
        if (name == "xml") {
        } else if (name == "version") {
            r.take("version", rec.SZXMLVERSION);
        } else if (name == "encoding") {
            r.take("encoding", rec.SZENCODING);
        } else if (name == "standalone") {
            r.take("standalone", rec.SZSTANDALONE);
        } else if (name == "Comment") {
            // A comment is no value of the notification: its head is kept.
            rec.SZCOMMENT = r.value(255);
        } else if (name == "PledgeNotificationToNotary") {
            // The kind is set before the content is read. mNotaryReport and the fee methods go by
            // it: 1 is a notification, 2 a certificate.
            rec.LTYPE = 1;
            notification(r, rec.GPLEDGENOTIFICATIONTONOTARY);
        } else if (name == "RegistrationCertificate") {
            rec.LTYPE = 2;
            certificate(r, rec.GREGISTRATIONCERTIFICATE);
        } else {
            Reader::say("mNotariat_Load_gNotary: Тэг не обрабатывается " + std::string(name));
            damage = r.damage;
            return 0;
        }
    }
    damage = r.damage;
    return 0;
}

} // namespace notary_read

// Returns 0 with the record filled, or -1 with the record reset. Parsing and reading are separate
// steps: the first refuses text that is not well-formed, the second refuses values that are
// repeated or break their format.
int cNotarius::mBuff2gNotary(std::string_view text, gNotary& rec) {
    mInit();
    mResetNotary(rec);
    // A document holding a NUL, cut short or not well-formed is no document: nothing of it is
    // taken, so that a damaged answer never names or becomes a file.
    if (text.find('\0') != std::string_view::npos)
        return -1;
    tqXML q;
    PCXML->SZENCODING = "utf-8";
    PCXML->FXML = 1;
    // The parser object is shared with other methods, mUBS_TRANSFER2List among them, so its
    // strictness is put back right after this call and before the result is tested.
    const int32_t strict = PCXML->FSTRICT;
    PCXML->FSTRICT = 1; // received: well-formed or refused
    const int parsed = PCXML->mBuff2XML(q, "Notary", text, "");
    PCXML->FSTRICT = strict;
    if (parsed < 0) {
        // A document read in part is none: the record stays empty.
        PCXML->mFreeQueue(q);
        return -1;
    }
    std::string damage;
    int rc = notary_read::loadNotary(q, 2, rec, damage);
    // The queue can go now, since the reason for refusal has been copied out of the reader.
    PCXML->mFreeQueue(q);
    // Damage counts even when loadNotary returns 0. By then part of the fields are filled, so the
    // record is reset as a whole.
    if (!damage.empty()) {
        mResetNotary(rec);
        return -1;
    }
    if (rc != 0)
        mResetNotary(rec);
    return rc;
}

int cNotarius::mFile2gNotary(std::string_view file, gNotary& rec) {
    mInit();
    if (!fs::exists(file)) {
        message("", "Файл не найден: " + std::string(file));
        return 0;
    }
    // A notification is a few kilobytes; a file far beyond that is no document of ours.
    constexpr uint64_t kMaxDocument = 16u << 20;
    fs::Info info;
    std::string text;
    // The size is tested before the file is read, so one above the limit of 16 MB (16,777,216
    // bytes) is never loaded into memory. The order of the three conditions matters.
    if (!fs::stat(file, info).ok() || info.size > kMaxDocument || !fs::readAll(file, text).ok())
        return 0;
    return mBuff2gNotary(text, rec);
}

} // namespace tq
