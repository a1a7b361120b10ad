// Transport envelopes of the transport-server client: one written around a message file, one
// read back. The keys are those of the key-set profile file (--profiles, else
// "SPKI_Profiles.xml" of the current folder; the first profile unless --profile names another).
#include "tool.h"

#include "common/xml.h"
#include "net/svk/svk.h"
#include "platform/clock.h"
#include "platform/fs.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace tqtool {

namespace {

using namespace tq;

// What both commands take from their arguments. A profile of 0 means none was chosen, and start()
// replaces it with the first loaded one; rest collects whatever is not a known option.
struct Options {
    std::string type, file, out, ini, profiles, bic = "044525000";
    int32_t profile = 0;
    int32_t test = 0;
    Args rest;
};

// Fails just when an option lacks its value. An unknown option lands in rest, where the callers'
// demand for exactly one entry refuses it: "--foo OUT" gives two.
bool parse(const Args& a, Options& o) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Moves i past the value it takes, so the loop does not see that value as an argument of
        // its own.
        auto value = [&](std::string& v) {
            if (i + 1 >= a.size())
                return false;
            v = a[++i];
            return true;
        };
        std::string v;
        if (a[i] == "--type") {
            if (!value(o.type))
                return false;
        } else if (a[i] == "--file") {
            if (!value(o.file))
                return false;
        } else if (a[i] == "--ini") {
            if (!value(o.ini))
                return false;
        } else if (a[i] == "--profiles") {
            if (!value(o.profiles))
                return false;
        } else if (a[i] == "--bic") {
            if (!value(o.bic))
                return false;
        } else if (a[i] == "--profile") {
            if (!value(v))
                return false;
            // Text that is not a number becomes 0 and so selects the first profile.
            o.profile = std::atoi(v.c_str());
        } else if (a[i] == "--test") {
            o.test = 1;
        } else {
            o.rest.push_back(a[i]);
        }
    }
    return true;
}

// The order matters: the INI name is set before mInit, and the profile file before mLoadProfiles
// reads it. The chosen ID is written back to o, where the callers take it from.
bool start(cSVK& svk, Options& o) {
    svk.INIFILE = o.ini.empty() ? std::string("zn_svk.ini") : o.ini;
    if (svk.mInit(0) != 0) {
        std::fprintf(stderr, "the client cannot start\n");
        return false;
    }
    svk.SZBIC = o.bic;
    if (!o.profiles.empty())
        svk.SZSPKI_PROFILES2 = o.profiles;
    svk.mLoadProfiles(0);
    // Records count from 1, and get(1) tests that there is a first one before its ID is read.
    if (o.profile == 0 && svk.profiles().get(1))
        o.profile = svk.profiles()[1].ID;
    if (!svk.mFindProfile(o.profile)) {
        std::fprintf(stderr, "no key-set profile %d\n", o.profile);
        return false;
    }
    return true;
}

int envelopeWrite(const Args& a) {
    Options o;
    if (!parse(a, o) || o.type.empty() || o.file.empty() || o.rest.size() != 1)
        return usageError("envelope-write");
    std::string msg;
    // The message is read before the client starts, so a wrong file name fails early.
    if (!readFileBytes(o.file, msg)) {
        std::fprintf(stderr, "cannot read %s\n", shown(o.file).c_str());
        return 1;
    }
    cSVK svk;
    if (!start(svk, o))
        return 1;
    GDOCINFO doc;
    doc.DOCFORMAT = "1";
    // Both spellings are accepted: "101" becomes "ED101", and "ED101" stays as it is.
    doc.DOCTYPE = (o.type.rfind("ED", 0) == 0 ? "" : "ED") + o.type;
    // Number, date and author from the message itself.
    cXML xml;
    xml.mInit();
    tqXML q;
    xml.mBuff2XML(q, "СВК-файл", msg, o.file);
    for (std::size_t i = 1; i <= q.records(); ++i) {
        std::string_view name = q[i].STR(), v = q[i].value();
        // Each field is filled from the first entry that gives a value, so later entries of the
        // same name do not replace it. Text without leading digits leaves the number at 0.
        if (name == "EDNo" && !doc.GEDREFID_.EDNO)
            std::from_chars(v.data(), v.data() + v.size(), doc.GEDREFID_.EDNO);
        else if (name == "EDDate" && !doc.GEDREFID_.EDDATE && v.size() >= 10)
            doc.GEDREFID_.EDDATE = dateFromYmd(std::atoi(std::string(v.substr(0, 4)).c_str()),
                                               std::atoi(std::string(v.substr(5, 2)).c_str()),
                                               std::atoi(std::string(v.substr(8, 2)).c_str()));
        else if (name == "EDAuthor" && doc.GEDREFID_.EDAUTHOR.empty())
            doc.GEDREFID_.EDAUTHOR = v;
    }
    // Freed after the loop, because name and v are views of the queue's texts.
    xml.mFreeQueue(q);
    // The envelope is given the bare file name, cut after the last slash of either kind, while the
    // file itself is written to the full path: "out/a.xml" passes "a.xml".
    std::string name = o.rest[0];
    std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    std::string env;
    int rc = svk.mCreateEnvelope(name, o.profile, msg, doc, o.test, env);
    // An empty envelope counts as a failure even with code 0, so no empty file is written.
    if (rc != 0 || env.empty()) {
        std::fprintf(stderr, "no envelope (%d)\n", rc);
        return 1;
    }
    if (!fs::writeAtomic(o.rest[0], env).ok()) {
        std::fprintf(stderr, "cannot write %s\n", shown(o.rest[0]).c_str());
        return 1;
    }
    return 0;
}

int envelopeRead(const Args& a) {
    Options o;
    if (!parse(a, o) || o.rest.size() != 1)
        return usageError("envelope-read");
    cSVK svk;
    if (!start(svk, o))
        return 1;
    cSVK::IncomingObject obj;
    int rc = svk.mObjectFromFile2Buff(o.rest[0], o.profile, obj);
    // The header is printed before rc is checked, so its fields are shown even for an envelope
    // whose body could not be opened.
    if (obj.header) {
        const GMESSAGEINFO& m = obj.header->ENV.GHEADER.GMESSAGEINFO_;
        const GACKNOWLEDGEMENTINFO& k = obj.header->ENV.GHEADER.GACKNOWLEDGEMENTINFO_;
        std::string lines =
            "To=" + m.SZTO.str() + "\nFrom=" + m.SZFROM.str() + "\nMessageID=" + m.MESSAGEID.str() +
            "\nCorrelationMessageID=" + m.CORRELATIONMESSAGEID.str() +
            "\nMessageType=" + m.MESSAGETYPE.str() + "\nPriority=" + m.PRIORITY.str() +
            "\nLegacyTransportFileName=" + m.LEGACYTRANSPORTFILENAME.str() +
            "\nCreateTime=" + m.CREATETIME.str() + "\nSendTime=" + m.SENDTIME.str() +
            "\nAcknowledgementType=" + k.ACKNOWLEDGEMENTTYPE.str() +
            "\nResultCode=" + k.RESULTCODE.str() + "\n";
        writeOut(lines);
    }
    if (rc != 0) {
        std::fprintf(stderr, "the envelope cannot be opened\n");
        return 1;
    }
    // Printed on success alone, so output without a "Body=" line means that the content was not
    // obtained.
    writeOut("Body=" + obj.name + " " + std::to_string(obj.text.size()) + "\n");
    return 0;
}

const Register svkEnvelopeCmd1{
    "envelope-write",
    "envelope-write --type N --file F OUT [--profile ID] [--profiles XML] [--bic BIC] "
    "[--ini INI] [--test]   (F wrapped in a transport envelope)",
    envelopeWrite};
const Register svkEnvelopeCmd2{
    "envelope-read",
    "envelope-read FILE [--profile ID] [--profiles XML] [--ini INI]   (header fields, then "
    "\"Body=\" name and size)",
    envelopeRead};

} // namespace

} // namespace tqtool
