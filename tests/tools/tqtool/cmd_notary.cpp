// The notary exchange (the settings file F is ZN_Notarius.ini; its folder becomes the start
// folder, so relative folders and the certificate stores under "crypto\" are found there):
//   notary-new --ini F OUT     the example notification, written into folder OUT; its path
//   notary-read F              the document read from F: kind, form, computed name, parties
//   notary-write F OUT         F read and written again into folder OUT; its path
//   notary-sign --ini F FILE   FILE signed with the certificate CertNotarius into the output
//                              folder of the settings
//   notary-zip --ini F ZIP     the answer archive ZIP (in the answers folder of the settings)
//                              listed and taken out as the window's "Извлечь из архива" does;
//                              the tree's rows, then the number of files written
//   notary-mail --ini F FILE   FILE and FILE.p7s mailed as the output list mails them, without
//                              the question (the mail settings "data\TQ_eMail_Notarius.ini"
//                              under the settings file's folder)
#include "tool.h"

#include "notary/notarius.h"
#include "platform/fs.h"

#include <cstdio>
#include <filesystem>

namespace {

using tq::cNotarius;

// The notary object over a settings file, with the file's folder as the start folder.
bool openNotary(const std::string& cmd, const std::string& ini, cNotarius& n) {
    if (!tqtool::haveSettingsFile(cmd, ini))
        return false;
    const std::filesystem::path p = tqtool::hostPath(ini);
    tq::fs::setStartFolder(p.parent_path().string() + "/");
    n.INIFILE = tq::fs::fromPosix(p.string());
    n.mInit();
    return true;
}

// Writes the notification into the folder argument (made when missing) and prints its path.
int writeInto(cNotarius& n, const tq::gNotary& rec, const std::string& folderArg) {
    n.SZPATHSAVE = tq::fs::withBackslash(tqtool::programPath(folderArg), "\\/");
    (void)tq::fs::createFolders(n.SZPATHSAVE.view());
    std::string path;
    if (n.mNotary2XML(rec, &path) != 1)
        return 1;
    tqtool::writeOut(path + "\n");
    return 0;
}

int notaryNew(const tqtool::Args& a) {
    if (a.size() != 3 || a[0] != "--ini")
        return tqtool::usageError("notary-new");
    cNotarius n;
    if (!openNotary("notary-new", a[1], n))
        return 2;
    tq::gNotary rec = n.mNewNotary(1);
    cNotarius::mFillSampleNotary(rec);
    return writeInto(n, rec, a[2]);
}

void party(const char* what, const tq::tqParty& p) {
    tqtool::writeOut(std::string(what) + ": " + p.SZDESCRIPTION.str() + ": " + p.SZNAME.str() + "\n");
}

int notaryRead(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("notary-read");
    cNotarius n;
    tq::gNotary rec;
    n.mFile2gNotary(tqtool::programPath(a[0]), rec);
    const tq::gNotificationData* d = rec.data();
    if (!d)
        return 1;
    tqtool::writeOut("type: " + std::to_string(rec.LTYPE) + "\nform: " + std::to_string(d->LTYPE) +
                     "\nname: " + cNotarius::mMakeFileName(rec) + "\n");
    if (d->LTYPE == 1 || d->LTYPE == 3) {
        const tq::gFormUZ1& f = d->LTYPE == 1 ? d->GFORMUZ1 : d->GFORMUI1;
        tqtool::writeOut("contract: " + f.GPLEDGECONTRACT.SZNUMBER.str() + "\n");
        if (f.PQPERSONALPROPERTY)
            for (const tq::tqPersonalProperty& p : *f.PQPERSONALPROPERTY)
                tqtool::writeOut("property: " + p.SZTYPE.str() + ": " + p.SZID.str() + "\n");
        if (f.PQPLEDGOR)
            for (const tq::tqParty& p : *f.PQPLEDGOR)
                party("pledgor", p);
        if (f.PQPLEDGEE)
            for (const tq::tqParty& p : *f.PQPLEDGEE)
                party("pledgee", p);
    }
    return 0;
}

int notaryWrite(const tqtool::Args& a) {
    if (a.size() != 2)
        return tqtool::usageError("notary-write");
    cNotarius n;
    tq::gNotary rec;
    n.mFile2gNotary(tqtool::programPath(a[0]), rec);
    return writeInto(n, rec, a[1]);
}

int notarySign(const tqtool::Args& a) {
    if (a.size() != 3 || a[0] != "--ini")
        return tqtool::usageError("notary-sign");
    const std::string file = tqtool::programPath(a[2]);
    cNotarius n;
    if (!openNotary("notary-sign", a[1], n))
        return 2;
    tq::cCrypt32::Cert cert = n.mFindCert(n.mGetINI("CertNotarius", "", 64));
    if (!cert)
        return 1;
    int rc = n.mSignFile(cert, file, n.mPathOut());
    n.PCCRYPT32->mCertFreeCertificateContext(cert);
    return rc == 1 ? 0 : 1;
}

int notaryMail(const tqtool::Args& a) {
    if (a.size() != 3 || a[0] != "--ini")
        return tqtool::usageError("notary-mail");
    const std::string file = tqtool::programPath(a[2]);
    cNotarius n;
    if (!openNotary("notary-mail", a[1], n))
        return 2;
    tq::gNotary rec;
    n.mFile2gNotary(file, rec);
    const std::string subject = "Залог " + cNotarius::mMakeFileName(rec);
    int rc = n.mSendEMail(subject, true, file + ".p7s", tq::fs::nameOf(file) + ".p7s", file,
                          tq::fs::nameOf(file), subject);
    if (rc != 0)
        std::fprintf(stderr, "notary-mail: result %d\n", rc);
    return rc == 0 ? 0 : 1;
}

int notaryZip(const tqtool::Args& a) {
    if (a.size() != 3 || a[0] != "--ini")
        return tqtool::usageError("notary-zip");
    cNotarius n;
    if (!openNotary("notary-zip", a[1], n))
        return 2;
    const std::string zip = tqtool::programPath(a[2]);
    const std::string folder = tq::fs::folderOf(zip);
    tq::Queue<tq::tqNotaryRow> tree;
    n.mZipTree(folder, tree);
    for (const tq::tqNotaryRow& r : tree)
        tqtool::writeOut(std::to_string(r.LLEVEL) + " " + r.SZFN.str() + " | " + r.SZDESC2.str() +
                         "\n");
    int refused = 0;
    const int written = n.mZipExtract(folder, tree, &refused);
    tqtool::writeOut("written " + std::to_string(written) + "\n");
    if (refused)
        tqtool::writeOut("refused " + std::to_string(refused) + "\n");
    return written > 0 && refused == 0 ? 0 : 1;
}

const tqtool::Register notaryCmd1{"notary-new", "notary-new --ini F OUT", notaryNew};
const tqtool::Register notaryCmd2{"notary-read", "notary-read F", notaryRead};
const tqtool::Register notaryCmd3{"notary-write", "notary-write F OUT", notaryWrite};
const tqtool::Register notaryCmd4{"notary-sign", "notary-sign --ini F FILE", notarySign};
const tqtool::Register notaryCmd6{"notary-zip", "notary-zip --ini F ZIP", notaryZip};
const tqtool::Register notaryCmd5{"notary-mail", "notary-mail --ini F FILE", notaryMail};

} // namespace
