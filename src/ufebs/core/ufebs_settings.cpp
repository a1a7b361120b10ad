// The UFEBS settings: section "UFEBC" of the settings file named by INIFILE (and "BnkSeek" of
// "SpravMFO"), the Bank of Russia client's registry values, and the transport client's folder
// and key profile for the circuit in use.
//
// Installation values (the servers of the core system's folders, the SWIFT BIC, the bank's own
// BIC with its correspondent account) are settings of their own, empty by default: nothing of
// one particular bank is built in.
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"

#include <cstdio>

namespace tq {

namespace {

// Used for all keys but BnkSeek, which lives in section "SpravMFO" and is read and written with
// the section named directly.
constexpr std::string_view kSec = "UFEBC";

// The client's registry values, in the order they are read.
constexpr const char* kKonva[] = {"MEOD_TEXT",
                                  "RBBANK_CHECKED",
                                  "RBCLIENT_CHECKED",
                                  "EBIK_TEXT",
                                  "EBIKRKC_TEXT",
                                  "EKORSCHET_TEXT",
                                  "EFILELSSCHET_TEXT",
                                  "EIDENTSOST_TEXT",
                                  "ETRNAME_TEXT",
                                  "ENAMEFILEDOK_TEXT",
                                  "EDOLGNOST_TEXT",
                                  "RBSYSDATE_CHECKED",
                                  "RBLASTDATE_CHECKED",
                                  "RBNODATE_CHECKED",
                                  "ENSI_TEXT",
                                  "EIN_TEXT",
                                  "ETEMP_TEXT",
                                  "EREPORT_TEXT",
                                  "ERNP_TEXT",
                                  "CBCLEARIN_CHECKED",
                                  "CBCLEARTEMP_CHECKED",
                                  "CBCLEARREP_CHECKED",
                                  "CBCLEARRNP_CHECKED",
                                  "EXML_TEXT",
                                  "EPROSTNAME_TEXT",
                                  "ECODIR_TEXT",
                                  "CBFORMSPRREESTR_CHECKED",
                                  "EFILEPROTOKOL_TEXT",
                                  "EPROTCONTROL_TEXT",
                                  "EPROTXMLKONV_TEXT",
                                  "EPROTXSLTKONV_TEXT",
                                  "EFILELOGCNTR_TEXT",
                                  "CBFILEPROT_CHECKED",
                                  "CBPROTCONTR_CHECKED",
                                  "CBPROTXMLKONV_CHECKED",
                                  "CBPROTXSLTKONV_CHECKED",
                                  "CBFILELOGCNTR_CHECKED",
                                  "CBFULLERR_CHECKED",
                                  "CBERRCONTROL_CHECKED",
                                  "CBCLEARPROTOKOL_CHECKED",
                                  "CBERROW_CHECKED",
                                  "CBSPRAV_CHECKED",
                                  "CBSORT_CHECKED",
                                  "CBFORMSTR_CHECKED",
                                  "CBPRINT_CHECKED",
                                  "RBMAGPRO_CHECKED",
                                  "EFILEPODPIS_TEXT",
                                  "EFILESHIFR_TEXT",
                                  "EKRADRPOL_TEXT",
                                  "CBARHIV_CHECKED",
                                  "CBSHIFR_CHECKED",
                                  "RBSIGNATURA_CHECKED",
                                  "RBEVRDOK_CHECKED",
                                  "RBALLDOK_CHECKED",
                                  "ERPP_TEXT",
                                  "ERPPSKB_TEXT",
                                  "ERPPXML_TEXT",
                                  "ERPPXMLSIG_TEXT",
                                  "CBOBROB_CHECKED",
                                  "CBOBRRAS_CHECKED",
                                  "CBDELFILEPODPIS_CHECKED",
                                  "CBPRIZSHIFR_CHECKED",
                                  "CBPRIZARHIV_CHECKED",
                                  "EMASKAFILE_TEXT",
                                  "CBOBRSPR_CHECKED",
                                  "CBSCRSPR_CHECKED",
                                  "EMASKAFILESPR_TEXT",
                                  "EABONASTRA_TEXT",
                                  "EABONSIGNATURE_TEXT"};

// The start folder in the program's own path form; it supplies the default place of the command
// file in mReadINI.
std::string currentFolder() {
    return fs::fromPosix(fs::startFolder());
}

} // namespace

// A flag of 0 reads the settings, any other value writes them. When mInit fails, neither happens
// and the result is 0.
int cUFEBC::mReadWriteINI(int flag) {
    if (mInit() != 0)
        return 0;
    // Held over the whole read or write, so another thread taking the same lock does not meet
    // half-loaded fields. The mutex is recursive, so code called from here may take it again.
    std::lock_guard<std::recursive_mutex> g(owner_);
    if (flag == 0)
        return mReadINI();
    // A file that could not be written is reported, not passed over.
    return mWriteINI();
}

// Copies the client's values into PQKONVA_REG. Variant 0 is the KONVA_W key, 1 the KONVA key; any
// other variant gives -1, as does a key that is not there.
int cUFEBC::mReadKonvaRegistry(int variant) {
    const char* key = variant == 0   ? "Software\\CB_RF\\KONVA_W\\Setting"
                      : variant == 1 ? "Software\\CB_RF\\KONVA\\Setting"
                                     : nullptr;
    if (!key)
        return -1;
    // The registry is looked up as sections of the settings file: a key is there when a section is
    // named root, backslash, key, with letter case ignored.
    const std::string section = ini::regRootName(ini::HKeyCurrentUser) + "\\" + key;
    bool there = false;
    for (const std::string& s : ini::sections(fs::settingsFile()))
        there = there || equalNoCase1251(s, section);
    if (!there)
        return -1;
    // Cleared only after the key has been found, so a failed call keeps the values of an earlier
    // one.
    PQKONVA_REG.clear();
    for (const char* name : kKonva) {
        std::string v;
        // A value that cannot be read is stored as empty. After a successful call each name of
        // kKonva is thus present in the map.
        if (!ini::regReadString(ini::HKeyCurrentUser, key, name, v))
            v.clear();
        // At most 255 bytes are kept. The cut comes before the backslash is added, so a long
        // folder does not lose its ending to it.
        v = v.substr(0, 255);
        const std::string_view n = name;
        // These values go through withBackslash so that a file name can be appended to them
        // directly.
        if (n == "ENSI_TEXT" || n == "EIN_TEXT" || n == "ETEMP_TEXT" || n == "EREPORT_TEXT" ||
            n == "ERNP_TEXT")
            v = fs::withBackslash(v, fs::kBackslash);
        PQKONVA_REG[name] = v;
    }
    return 0;
}

// Loads the fields from the settings file in an order that matters: several defaults are taken
// from values read a few lines earlier. Two kinds of field exist: those read through "once" keep
// what the object already holds, the rest are overwritten at each call.
int cUFEBC::mReadINI() {
    const std::string file(INIFILE.view());
    auto get = [&](std::string_view key, std::string_view def = {}) {
        // An absent key gives the default, which is empty unless the caller names one.
        return ini::getString(file, kSec, key, def);
    };
    auto flag = [&](std::string_view key) { return edParseWhole(get(key, "0")); };
    // Read only while the field is still empty (the first read into an object).
    auto once = [&](auto& field, std::string_view key, std::string_view def) {
        // A field of blanks counts as empty. After the first read a changed key has no effect on
        // such a field until the field is emptied.
        if (trim(field.view()).empty())
            field = get(key, def);
    };
    // The result is not needed: without the client the map stays as it was, and the lookup of
    // EBIK_TEXT below copes with a missing entry.
    mReadKonvaRegistry(1);

    FCOPY2ABS = flag("fCopyXML2ABS");
    // Reduced to 0 or 1, while the copy flags keep the number as written. mWriteINI does not store
    // this key.
    FVIEWMODE = flag("fViewMode") != 0 ? 1 : 0;
    FCOPY2ABS_TEST = flag("fCopyXML2ABS_Test");
    // The servers serve just to build a default mask. With ABSServer=srv1 and no mask of its own
    // the field becomes \\srv1\MCI\IN\vpГГММ\ДД\, whose letters mMaskPath later replaces by the
    // date; without a server it stays empty.
    const std::string absServer = get("ABSServer"), absTestServer = get("ABSTestServer");
    once(SZPATHCOPY2ABS, "MaskMathXML2ABS",
         absServer.empty() ? "" : "\\\\" + absServer + "\\MCI\\IN\\vpГГММ\\ДД\\");
    once(SZPATHCOPY2DBO, "MaskMathXML2DBO", "H:\\BIC_RF\\ED807\\");
    once(SZPATHCOPY2ABS_TEST, "MaskMathXML2ABS_Test",
         absTestServer.empty() ? "" : "\\\\" + absTestServer + "\\MCI_Test\\IN\\vpГГММ\\ДД\\");
    once(SZMASKFILERNP, "MaskFileRNP", "d:\\toMCI\\RNP_ГГММДД_РР.xml");
    once(SZMASKFILEBESP, "MaskFileBESP", "d:\\toMCI\\BESP\\BESP_ГГММДД_РР.xml");
    once(SZMASKFILEED, "MaskFileED", "d:\\toMCI\\ED\\ED_*.xml");
    // Has to come before the four codes below, which fall back on this field. On the test circuit
    // the key is not read, and the fallback is whatever the field already holds.
    if (FSVK_TEST == 0)
        SZASTRASVKCODE = get("AstraSVKCode");
    // A circuit without a code of its own takes the general one. mWriteINI then stores that value
    // under the circuit's key, and from then on it no longer follows AstraSVKCode.
    auto code = [&](auto& field, std::string_view key) {
        field = get(key);
        if (field.empty())
            field = SZASTRASVKCODE.view();
    };
    code(SZASTRASVKCODE_TEST, "szAstraSVKCode_Test");
    code(SZASTRASVKCODE_SPFS_TEST, "szAstraSVKCode_SPFS_Test");
    code(SZASTRASVKCODE_PROM, "szAstraSVKCode_Prom");
    code(SZASTRASVKCODE_SPFS_PROM, "szAstraSVKCode_SPFS_Prom");
    once(SZMASKFILERNP_TEST, "MaskFileRNP_Test", "d:\\toMCI_Test\\RNP_ГГММДД_РР.xml");
    once(SZMASKFILEBESP_TEST, "MaskFileBESP_Test", "d:\\toMCI_Test\\BESP\\BESP_ГГММДД_РР.xml");
    once(SZMASKFILEED_TEST, "MaskFileED_Test", "d:\\toMCI_Test\\ED\\ED_*.xml");
    SZPATHMASK = get("PathMask");
    // Tested after reading and not passed as a default, so a key that is present but blank also
    // ends with the built-in mask.
    if (SZPATHMASK.empty())
        SZPATHMASK = "d:\\MCI\\VIP\\vpГГММ\\ДД\\";
    SZPATHMASK_SVK_TEST = get("PathMask_Test");
    if (SZPATHMASK_SVK_TEST.empty())
        SZPATHMASK_SVK_TEST = "d:\\MCI\\SVK_Test\\vpГГММ\\ДД\\";
    auto reg = PQKONVA_REG.find("EBIK_TEXT");
    // The BIC comes from the settings file, failing that from the client's EBIK_TEXT, and is empty
    // when neither has it.
    SZBIC = get("BIC", reg == PQKONVA_REG.end() ? "" : reg->second);
    // The facade is told at once, so that it works with the same BIC as this object.
    if (PCISVK)
        PCISVK->setBic(SZBIC.view());
    SZCORRACC = get("CorrAcc");
    if (SZCORRACC.empty()) {
        // The own account is used just when the configured BIC equals OwnBIC; for another BIC it
        // would belong to the wrong bank, so the field stays empty. SZBIC must already be set
        // here.
        const std::string ownBic = get("OwnBIC");
        if (!ownBic.empty() && ownBic == SZBIC.view())
            SZCORRACC = get("OwnCorrAcc");
    }
    SZSWIFTBIC = get("SWIFTBIC");
    // The bank's participant codes, its former account and the senders whose earlier-dated
    // ED101 is let through: installation values, empty by default.
    SZCODE_MAIN = get("BankCodeMain");
    SZCODE_SECOND = get("BankCodeSecond");
    SZCORRACC_OLD = get("CorrAccOld");
    SZFILEMASK = get("FileMask");
    if (SZFILEMASK.empty())
        SZFILEMASK = "*.xml";
    // An absent key gives bnkseek.dbf by name alone; an empty result gives the full default path.
    std::string bnk = cp866ToCp1251(ini::getString(file, "SpravMFO", "BnkSeek", "bnkseek.dbf"));
    SZBANKRF = bnk.empty() ? "\\sprav.mfo\\spr_base\\bnkseek.dbf" : bnk;
    SZPNUPATH = fs::withBackslash(get("PNU_Path"), fs::kBackslash);
    FDOS = flag("fDOS");
    SZCBR_APP = get("CBR_App", "0");
    SZTRS_APP = get("TRS_App", "0");
    SZRUNLOADINABSXML = get("szRunLoadInABSXML");
    SZRUNLOADINABSXML_TEST = get("szRunLoadInABSXML_Test");
    SZUARMCONFIG = cp866ToCp1251(get("UARMConfig", "uarm.config"));
    SZASTRAKBRPATH = cp866ToCp1251(fs::withBackslash(get("AstraKBRPath"), fs::kBackslash));
    // Kept in the OEM code page until the end, because it is also the default of the two paths
    // below. Converting it first would convert their text twice.
    const std::string svk = fs::withBackslash(get("AstraSVKPath"), fs::kBackslash);
    SZASTRASVKPATH_TEST =
        cp866ToCp1251(fs::withBackslash(get("AstraSVKPath_Test", svk), fs::kBackslash));
    SZASTRASVKPATH_PROM =
        cp866ToCp1251(fs::withBackslash(get("AstraSVKPath_Prom", svk), fs::kBackslash));
    SZASTRASVKPATH = cp866ToCp1251(svk);
    SZCBR3PROGRAM = cp866ToCp1251(get("CBR3Program"));
    SZTRS3PROGRAM = cp866ToCp1251(get("TRS3Program"));
    // Without a command of its own the field points to RunKBR_R.cmd in the start folder.
    SZASTRAKBR_CMD_R = get("AstraKBR_CMD_R");
    if (SZASTRAKBR_CMD_R.empty())
        SZASTRAKBR_CMD_R = fs::withBackslash(currentFolder(), fs::kBackslash) + "RunKBR_R.cmd";
    SZSED_DEP_NUM = get("SED_Dep_Num");
    // Read with format 3, while mWriteINI writes dates through dateText; a change to one side has
    // to be matched on the other, or a saved date is not read back.
    LSED_DEP_DATE = mDeformatDT(get("SED_Dep_Date"), 3);
    SZSED_CR_NUM = get("SED_Cr_Num");
    LSED_CR_DATE = mDeformatDT(get("SED_Cr_Date"), 3);
    SZANTIDROPPATH = get("AntiDropPath", "Spr\\AntiDrop\\");
    return 0;
}

// Stores the fields under the keys mReadINI uses. Returns 0 when all writes succeeded and -1 when
// at least one failed.
int cUFEBC::mWriteINI() {
    const std::string file(INIFILE.view());
    bool ok = true;
    auto put = [&](std::string_view key, std::string_view v) {
        // The write stands before "&& ok" on purpose: the other way round, one failure would skip
        // all later keys. So each key is tried and the first failure is still remembered.
        ok = bool(ini::putString(file, kSec, key, v)) && ok;
    };
    auto putFlag = [&](std::string_view key, int32_t v) { put(key, std::to_string(v)); };
    putFlag("fCopyXML2ABS", FCOPY2ABS);
    putFlag("fCopyXML2ABS_Test", FCOPY2ABS_TEST);
    put("MaskMathXML2ABS", SZPATHCOPY2ABS.view());
    put("MaskMathXML2DBO", SZPATHCOPY2DBO.view());
    put("MaskMathXML2ABS_Test", SZPATHCOPY2ABS_TEST.view());
    put("MaskFileRNP", SZMASKFILERNP.view());
    put("MaskFileBESP", SZMASKFILEBESP.view());
    put("MaskFileED", SZMASKFILEED.view());
    put("MaskFileRNP_Test", SZMASKFILERNP_TEST.view());
    put("MaskFileBESP_Test", SZMASKFILEBESP_TEST.view());
    put("MaskFileED_Test", SZMASKFILEED_TEST.view());
    put("szAstraSVKCode_Test", SZASTRASVKCODE_TEST.view());
    put("szAstraSVKCode_Prom", SZASTRASVKCODE_PROM.view());
    put("szAstraSVKCode_SPFS_Test", SZASTRASVKCODE_SPFS_TEST.view());
    put("szAstraSVKCode_SPFS_Prom", SZASTRASVKCODE_SPFS_PROM.view());
    put("PathMask", SZPATHMASK.view());
    put("PathMask_Test", SZPATHMASK_SVK_TEST.view());
    put("FileMask", SZFILEMASK.view());
    put("BIC", SZBIC.view());
    put("BankCodeMain", SZCODE_MAIN.view());
    put("BankCodeSecond", SZCODE_SECOND.view());
    put("CorrAccOld", SZCORRACC_OLD.view());
    put("CorrAcc", SZCORRACC.view());
    put("PNU_Path", SZPNUPATH.view());
    // Mirrors the condition in mReadINI. On the test circuit the field may hold the code put there
    // by mSelectAstraSVK, which must not replace the general one in the file.
    if (FSVK_TEST == 0)
        put("AstraSVKCode", SZASTRASVKCODE.view());
    putFlag("fDOS", FDOS);
    // The BIC may have been changed since the last read, so the facade is given the saved one.
    if (PCISVK)
        PCISVK->setBic(SZBIC.view());
    // These paths are kept in the OEM code page; the fields keep the Windows text.
    put("UARMConfig", cp1251ToCp866(SZUARMCONFIG.view()));
    // Another section, so "put" cannot be used; the write still comes first for the same reason as
    // there.
    ok = bool(ini::putString(file, "SpravMFO", "BnkSeek", cp1251ToCp866(SZBANKRF.view()))) && ok;
    put("AstraKBRPath", cp1251ToCp866(SZASTRAKBRPATH.view()));
    // A circuit whose path is empty is stored with the current folder, the same fallback mReadINI
    // applies.
    auto orSvk = [&](const auto& f) {
        return cp1251ToCp866(f.empty() ? SZASTRASVKPATH.view() : f.view());
    };
    put("AstraSVKPath_Prom", orSvk(SZASTRASVKPATH_PROM));
    put("AstraSVKPath_Test", orSvk(SZASTRASVKPATH_TEST));
    put("AstraSVKPath", cp1251ToCp866(SZASTRASVKPATH.view()));
    put("CBR3Program", cp1251ToCp866(SZCBR3PROGRAM.view()));
    put("TRS3Program", cp1251ToCp866(SZTRS3PROGRAM.view()));
    put("CBR_App", SZCBR_APP.view());
    put("TRS_App", SZTRS_APP.view());
    put("SED_Dep_Num", SZSED_DEP_NUM.view());
    put("SED_Dep_Date", dateText(LSED_DEP_DATE));
    put("SED_Cr_Num", SZSED_CR_NUM.view());
    put("SED_Cr_Date", dateText(LSED_CR_DATE));
    put("AntiDropPath", SZANTIDROPPATH.view());
    put("szRunLoadInABSXML", SZRUNLOADINABSXML.view());
    put("szRunLoadInABSXML_Test", SZRUNLOADINABSXML_TEST.view());
    return ok ? 0 : -1;
}

// Two switches decide: FSVK_TEST picks the circuit, and with it the folder, while FSPFS changes
// just the code within that circuit. The current fields are not touched.
int cUFEBC::mGetAstraSVK(std::string& folder, std::string& code) {
    if (FSVK_TEST) {
        folder = SZASTRASVKPATH_TEST.view();
        code = FSPFS ? SZASTRASVKCODE_SPFS_TEST.view() : SZASTRASVKCODE_TEST.view();
    } else {
        folder = SZASTRASVKPATH_PROM.view();
        code = FSPFS ? SZASTRASVKCODE_SPFS_PROM.view() : SZASTRASVKCODE_PROM.view();
    }
    return 0;
}

// Makes the circuit's folder and code the current ones. Call it after changing FSVK_TEST or FSPFS,
// and again after mReadINI, which sets SZASTRASVKPATH back to the general folder.
int cUFEBC::mSelectAstraSVK() {
    std::string folder, code;
    mGetAstraSVK(folder, code);
    SZASTRASVKPATH = folder;
    SZASTRASVKCODE = code;
    return 0;
}

} // namespace tq
