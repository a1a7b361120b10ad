// What every certificate list takes from a certificate record of the library: texts, names,
// key, validity, usage and alternative names. The lists differ only in what they add.
#pragma once

#include "crypto/signatura/signatura.h"
#include "crypto/signatura/spki1.h"

#include <string>

namespace tq {

std::string spkiText(const char* p);
void spkiCopyAltName(const spki::AltName& a, GSPKI_ALTNAME& g);
std::string spkiBlobBytes(const spki::Blob& b);

// R is any record type with fields of these names; one that lacks a field fails to compile where
// the template is used. rdnParser serves only to split the subject.
template <class R> void spkiCopyCertNames(cSignatura& rdnParser, const spki::CertRecord& c, R& r) {
    r.LFIELDS = static_cast<int32_t>(c.FIELDS);
    r.SZISSUER = spkiText(c.ISSUER);
    r.SZSERIALNUMBER = spkiText(c.SERIALNUMBER);
    r.KEYID = spkiText(c.KEYID);
    r.SZALGORITHM = spkiText(c.ALGORITHM);
    r.SZSUBJECT = spkiText(c.SUBJECT);
    // The subject is kept whole above and also split into its parts here. rdn ends with this call,
    // so R's fields must hold their own text and not a view into it.
    GSPKI_RDN rdn;
    rdnParser.mParseRDN(spkiText(c.SUBJECT), rdn);
    r.GSUBJECT_SZCOMMONNAME = rdn.SZCOMMONNAME.view();
    r.GSUBJECT_SZEMAIL = rdn.SZEMAIL.view();
    r.GSUBJECT_SZORGANIZATION = rdn.SZORGANIZATION.view();
    r.GSUBJECT_SZORGANIZATIONUNIT = rdn.SZORGANIZATIONUNIT.view();
    r.GSUBJECT_SZCITY = rdn.SZCITY.view();
    r.GSUBJECT_SZSTATE = rdn.SZSTATE.view();
    r.GSUBJECT_SZTITLE = rdn.SZTITLE.view();
    r.GSUBJECT_SZCOUNTRYCODE = rdn.SZCOUNTRYCODE.view();
    // Each library time fills a pair of fields, the plain name and its _T partner.
    cSignatura::mUnixTime2DateTime(c.NOTBEFORE, r.NOTBEFORE, r.NOTBEFORE_T);
    cSignatura::mUnixTime2DateTime(c.NOTAFTER, r.NOTAFTER, r.NOTAFTER_T);
    cSignatura::mUnixTime2DateTime(c.NOTBEFOREPRIVATE, r.NOTBEFOREPRIVATE, r.NOTBEFOREPRIVATE_T);
    cSignatura::mUnixTime2DateTime(c.NOTAFTERPRIVATE, r.NOTAFTERPRIVATE, r.NOTAFTERPRIVATE_T);
    r.KEYUSAGE = c.KEYUSAGE;
    spkiCopyAltName(c.ISSUERALTNAME, r.GISSUERALTNAME);
    spkiCopyAltName(c.SUBJECTALTNAME, r.GSUBJECTALTNAME);
    // Taken from the group filled on the line before, so it has to stay after that copy.
    r.SZSUBJECTALTNAME = r.GSUBJECTALTNAME.SZORGANIZATIONNAME.view();
}

} // namespace tq
