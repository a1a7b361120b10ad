// The notification record of the notary exchange: a pledge notification the bank sends to the
// notary pledge registry, or the registration certificate the registry returns for it, with its
// three kinds of list entries (pledged property, pledgors, pledgees).
//
// A list is absent until someone needs it (std::nullopt), which the writer tells apart from an
// empty list. Texts are CP1251; a text(n) field holds at most n - 1 characters.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <cstdint>
#include <optional>

namespace tq {

struct gNotaryName {
    cstring<61> SZLAST, SZFIRST, SZMIDDLE;
};

// A foreign citizen's name; the last three fields are never read or written.
struct gNotaryNameForeign {
    cstring<61> SZLAST, SZFIRST, SZMIDDLE, SZLAST2, SZFIRST2, SZMIDDLE2;
};

struct gNotaryAddressRF {
    cstring<3> SZREGIONCODE;
    cstring<61> SZREGION, SZDISTRICT, SZCITY, SZLOCALITY, SZSTREET;
    cstring<9> SZHOUSE, SZBUILDING, SZAPARTMENT;
    cstring<6> SZREGISTRATION; // "true": place of registration (a private person's address)
};

struct gNotaryAddressForeign {
    cstring<3> SZCOUNTRYCODE;
    cstring<61> SZCOUNTRY;
    cstring<255> SZADDRESS;
};

struct gPersonDocument {
    cstring<3> SZPRIVATEPERSONDOCUMENTCODE;
    cstring<255> SZNAME;
    cstring<26> SZSERIESNUMBER;
};

struct gPersonAddress {
    int32_t LTYPE = 0; // 1 Russian, 2 foreign
    gNotaryAddressRF GADDRESSRF;
    gNotaryAddressForeign GADDRESSFOREIGN;
};

struct gRussianOrganization {
    cstring<1001> SZNAMEFULL;
    cstring<14> SZOGRN, SZINN;
    gNotaryAddressRF GADDRESSRF;
    cstring<61> SZEMAIL;
};

struct gForeignOrganizationAddress {
    cstring<3> SZCOUNTRYCODE;
    cstring<61> SZCOUNTRY;
    cstring<255> SZADDRESSRUS, SZADDRESSLAT;
};

struct gForeignOrganization {
    cstring<1001> SZNAMEFULL, SZNAMEFULLLAT, SZFOREIGNREGISTERNAME;
    cstring<51> SZRN, SZINN;
    gForeignOrganizationAddress GADDRESS;
    cstring<61> SZEMAIL;
};

struct gPartyOrganization {
    int32_t LTYPE = 0; // 1 Russian, 2 foreign
    gRussianOrganization GRUSSIANORGANIZATION;
    gForeignOrganization GFOREIGNORGANIZATION;
};

// A private person; GNAME and the first three fields of GNAMEFOREIGN are one storage, so the
// record keeps one name and both kinds read it.
struct gPartyPrivatePerson {
    int32_t LTYPE = 0; // 1 name by Russian rules, 2 a foreign citizen's name
    gNotaryName GNAME;
    cstring<13> SZBIRTHDATE;
    gPersonDocument GPERSONDOCUMENT;
    gPersonAddress GPERSONADDRESS;
    cstring<61> SZEMAIL;
};

// A pledgor or a pledgee.
struct tqParty {
    int32_t LTYPE = 0; // 1 organisation, 2 private person
    cstring<31> SZDESCRIPTION;
    cstring<255> SZNAME;
    gPartyOrganization GORGANIZATION;
    gPartyPrivatePerson GPRIVATEPERSON;
};
using tqPledgor = tqParty;
using tqPledgee = tqParty;

struct tqPersonalProperty {
    int32_t LTYPE = 0; // 1 other movable property, 2 vehicle
    cstring<31> SZTYPE;
    cstring<31> SZID;
    cstring<255> SZDESCRIPTION;
    struct {
        cstring<31> SZVIN;
        cstring<4001> SZDESCRIPTION;
    } GVEHICLEPROPERTY;
    struct {
        cstring<31> SZID;
        cstring<4001> SZDESCRIPTION;
    } GOTHERPROPERTY;
};

struct gPledgeContract {
    cstring<4001> SZNAME;
    cstring<13> SZDATE;
    cstring<61> SZNUMBER;
    cstring<13> SZTERMOFCONTRACT;
};

struct gAttorney {
    int32_t LTYPE = 0; // 1 GNAME, 2 GNAMEFOREIGN
    gNotaryName GNAME;
    gNotaryNameForeign GNAMEFOREIGN;
    cstring<13> SZBIRTHDATE;
    cstring<1001> SZAUTHORITY;
    gPersonDocument GPERSONDOCUMENT;
    gPersonAddress GPERSONADDRESS;
};

struct gNotificationApplicant {
    cstring<2> SZROLE;
    cstring<31> SZROLEDESC;
    int32_t LTYPE = 0; // 1 organisation, 2 private person
    cstring<31> SZTYPE;
    struct {
        cstring<1001> SZNAMEFULL;
        cstring<51> SZURN, SZUINN;
        cstring<61> SZEMAIL;
    } GORGANIZATION;
    struct {
        gNotaryName GNAME;
        cstring<61> SZEMAIL;
    } GPRIVATEPERSON;
    int32_t FSKIPATTORNEY = 0;
    gAttorney GATTORNEY;
};

// FormUZ1 (a pledge arises) and, with the registration number and the bank's contract and
// client, FormUI1 (a registered pledge changes).
struct gFormUZ1 {
    std::optional<Queue<tqPersonalProperty>> PQPERSONALPROPERTY;
    std::optional<Queue<tqPledgor>> PQPLEDGOR;
    std::optional<Queue<tqPledgee>> PQPLEDGEE;
    gPledgeContract GPLEDGECONTRACT;
    gNotificationApplicant GNOTIFICATIONAPPLICANT;
};

struct gFormUP1 {
    cstring<64> SZCREATIONREFERENCENUMBER;
    cstring<64> SZCONTRACT;
    cstring<255> SZCLIENT;
    gNotificationApplicant GNOTIFICATIONAPPLICANT;
};

struct gFormUI1 : gFormUZ1 {
    cstring<64> SZCREATIONREFERENCENUMBER;
    cstring<64> SZCONTRACT;
    cstring<255> SZCLIENT;
};

struct gNotificationData {
    cstring<31> SZVERSION;
    int32_t LTYPE = 0; // 1 FormUZ1, 2 FormUP1, 3 FormUI1
    gFormUZ1 GFORMUZ1;
    gFormUP1 GFORMUP1;
    gFormUI1 GFORMUI1;
};

struct gRegistrationCertificate {
    cstring<31> SZVERSION;
    cstring<255> SZXMLNS_XSI, SZXMLNS_1, SZXMLNS_2;
    cstring<64> SZREGISTRATIONCERTIFICATEID;
    cstring<64> SZNOTIFICATIONID;
    struct {
        cstring<31> SZVERSION;
        cstring<64> SZNOTIFICATIONREFERENCENUMBER;
        cstring<31> SZREGISTRATIONTIME;
        gNotificationData GNOTIFICATIONDATA;
    } GREGISTRATIONCERTIFICATEDATA;
    struct {
        cstring<255> SZISSUEPLACE;
        cstring<31> SZISSUEDATE;
        cstring<128> SZNOTARYNAME;
        cstring<255> SZNOTARYJOBTITLE, SZNOTARYJOBTITLESHORT;
        cstring<31> SZNOTARYID, SZSIGNERID, SZREGISTRYNUMBER, SZTARIFF;
    } GREGISTRATIONCERTIFICATENOTARYDATA;
};

struct gPledgeNotificationToNotary {
    cstring<64> SZXMLNS_XSI;
    cstring<64> SZXMLNS;
    cstring<31> SZVERSION;
    cstring<128> SZNOTIFICATIONID;
    struct {
        cstring<255> SZDISTRICTNAME, SZNOTARYNAME;
        cstring<9> SZNOTARYID;
    } GNOTIFICATIONNOTARYADDRESS;
    gNotificationData GNOTIFICATIONDATA;
};

struct gNotary {
    cstring<31> SZXMLVERSION;
    cstring<31> SZENCODING;
    cstring<255> SZCOMMENT;
    cstring<31> SZSTANDALONE;
    int32_t LTYPE = 0; // 1 pledge notification, 2 registration certificate
    gRegistrationCertificate GREGISTRATIONCERTIFICATE;
    gPledgeNotificationToNotary GPLEDGENOTIFICATIONTONOTARY;

    // The notification data of the document: the notification's, or the one registered by
    // the certificate; nullptr for another kind.
    gNotificationData* data() {
        return LTYPE == 1   ? &GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA
               : LTYPE == 2 ? &GREGISTRATIONCERTIFICATE.GREGISTRATIONCERTIFICATEDATA.GNOTIFICATIONDATA
                            : nullptr;
    }
    const gNotificationData* data() const { return const_cast<gNotary*>(this)->data(); }
};

} // namespace tq
