// A receipt search over archives made by the arj tool, with files signed and encrypted by the
// Verba-OW test tools for the bank's keys, and the tax intake's settings in a private folder.
#pragma once

#include "common/tcio.h"
#include "exchange/engine/engine_fixture.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "platform/text_trim.h"
#include "regulators/tax/tax_bank_xml.h"
#include "regulators/tax/tax_setting_keys.h"
#include "support/test_env.h"

#include <cstring>
#include <filesystem>

namespace tq::test {

namespace sfs = std::filesystem;
using sfs::path;

// Builds signed, encrypted or packed inputs and hands them to the receipt search as heap-held
// queue records. Bytes travel as strings: signedFile and arj write them to disk, run the outside
// tool and read the result back, so their outputs can be nested before entry or item copies them
// into a record. Records from entry collect in the fixture's own qAr, those from item in lists the
// caller supplies. Helpers that return values check with EXPECT, so a failed tool marks the test
// but does not stop it.
struct TaxIntakeFixture : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        // These paths and codes are given twice: to the ini before mInit, then straight to exd and
        // its module settings after it. A change to one must be made in both.
        for (auto [k, v] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"szTransportType", "0"},
                 {"szCryPath", keys("0001ABCDEF")},
                 {"szFNSPath", keys("0001ABCDEF")},
                 {"szFNSCodeBy", "0001ABCDEF"},
                 {"szGenPB1_Path", fs::fromPosix((dir / "pb1").string()) + "\\"},
                 {"szFNS_365p_SavePath", fs::fromPosix((dir / "arch").string()) + "\\"}})
            exd->mPutIniValue(k, v);
        exd->mInit();
        exd->SZTRANSPORTTYPE = "0";
        exd->SZCRYPATH = keys("0001ABCDEF");
        exd->SZFNSPATH = keys("0001ABCDEF");
        exd->SZFNSCODEBY = "0001ABCDEF";
        exd->moduleSettings.set(tax_keys::szGenPB1_Path,
                                fs::fromPosix((dir / "pb1").string()) + "\\");
        exd->moduleSettings.set(tax_keys::szFNS_365p_SavePath,
                                fs::fromPosix((dir / "arch").string()) + "\\");
        // The sender of the bank's confirmations, which the tax service's schema requires.
        const std::string module = fs::toPosix(modules::tax::p440Bank(*exd).iniFile);
        sfs::create_directories(path(module).parent_path());
        test::writeFile(module, "[BUV]\r\nTelOtpr=1\r\nDoljOtpr=Chief\r\nFamOtpr=Petrov\r\n");
    }
    void TearDown() override {
        // Frees the records added through entry before the base fixture shuts down. Records added
        // through item sit in the caller's lists and are not touched here.
        exd->mFree_qAr_Main(qAr);
        EngineFixture::TearDown();
    }
    // A file of the tax service signed by its key; encrypted for the bank when asked.
    std::string signedFile(const std::string& name, const std::string& body, bool encrypt) {
        path f = dir / "files" / name;
        sfs::create_directories(f.parent_path());
        test::writeFile(f, body);
        EXPECT_EQ(test::tqtool({"verba-sign", (dir / "base").string(), "0002ABCDEF01", f.string()})
                      .exitCode,
                  0);
        // Signing and encrypting both rewrite the same file in place, so the signature ends up
        // inside the encryption.
        if (encrypt) {
            EXPECT_EQ(test::tqtool({"verba-encrypt", (dir / "base").string(), "0002ABCDEF01",
                                    "0001ABCDEF", f.string()})
                          .exitCode,
                      0);
        }
        return test::readFile(f);
    }
    std::string arj(const std::string& archive,
                    const std::vector<std::pair<std::string, std::string>>& members) {
        // A new folder for each call: "arj a" adds to an archive that already exists, so a second
        // call with the same archive name would otherwise pick up the first call's members.
        path work = dir / ("arj_" + std::to_string(++arjCount));
        sfs::create_directories(work);
        for (const auto& [name, bytes] : members) {
            test::writeFile(work / name, bytes);
            // One run per member, all adding to one archive. -e drops the folder from the stored
            // name, -y answers the prompts, -m0 stores without compression.
            test::RunResult r = test::run(
                {"arj", "a", "-e", "-y", "-m0", (work / archive).string(), (work / name).string()});
            EXPECT_EQ(r.exitCode, 0) << r.out;
        }
        return test::readFile(work / archive);
    }
    std::string signedArchive(const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& members) {
        const std::string a = arj(name, members);
        // Only the archive as a whole is signed here; members that need a signature must come from
        // signedFile already.
        return signedFile(name, a, false);
    }
    QAR& entry(std::string_view name, const std::string& bytes) {
        QAR e;
        e.NAME = name;
        // One byte more than the data, which LSIZE leaves out: 10 bytes take an 11-byte buffer and
        // LSIZE 10.
        e.PTR = exd->PCIO->mHeapAlloc(bytes.size() + 1);
        std::memcpy(e.PTR, bytes.data(), bytes.size());
        e.PSTR = e.PTR;
        e.LSIZE = static_cast<int32_t>(bytes.size());
        qAr.add(e);
        // Queue positions start at 1, so records() is the position of the record just added.
        return qAr[qAr.records()];
    }
    // A received item of the receipt lists holding `bytes`, as the receipt search reads it.
    QAR& item(ExdReceiptLists& lists, std::string_view name, const std::string& bytes) {
        QAR a;
        a.NAME = name;
        a.PTR = exd->PCIO->mHeapAlloc(bytes.size() + 1);
        std::memcpy(a.PTR, bytes.data(), bytes.size());
        a.LSIZE = int32_t(bytes.size());
        lists.qAr.add(a);
        // The local record lets go of the buffer, which now belongs to the one in the lists.
        a.PTR = nullptr;
        return lists.qAr[lists.qAr.records()];
    }
    // The entry's archive listed as the receipt search lists it.
    Queue<qArjList> listOf(cExdIntake& in, const QAR& e) {
        Queue<qArjList> list;
        EXPECT_EQ(in.arj().mARJ_ListBuff(e.PTR, uint32_t(e.LSIZE), list), 0);
        return list;
    }
    // The result code of a confirmation, by xmllint.
    std::string pb1Code(const path& file) {
        // local-name() matches whatever the namespace. string() of no match is empty, so a missing
        // element or attribute comes back as "" and not as an error.
        test::RunResult r = test::run(
            {"xmllint", "--xpath",
             test::utf8(u8"string(//*[local-name()='Результат']/@КодРезПроверки)"), file.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return std::string(trimRight(r.out, " \r\n"));
    }
    std::vector<path> filesUnder(const path& p) {
        std::vector<path> out;
        // A folder that was never created counts as empty. The order of the files found is
        // unspecified.
        if (sfs::exists(p))
            for (const auto& e : sfs::recursive_directory_iterator(p))
                if (e.is_regular_file())
                    out.push_back(e.path());
        return out;
    }

    Queue<QAR> qAr;
    int arjCount = 0;
};

} // namespace tq::test
