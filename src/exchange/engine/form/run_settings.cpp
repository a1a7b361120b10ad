/*
 * Fills the exchange object with what a form run reads. loadRunSettings() first leaves the
 * settings to the object's own loader, and only when that answers EXD_NOT_AVAILABLE does it fetch
 * them key by key through text() and settingNumber(). The form types and the default steps follow
 * on either path. All results land in the cEXD passed in; nothing is kept here.
 */
#include "exchange/engine/form/run_settings.h"

#include "exchange/core/exd.h"

#include <cstdlib>

namespace tq {

namespace {

// N is taken from the field, so one helper serves text fields of every size.
template <std::size_t N>
void text(cEXD& e, const char* key, cstring<N>& field, const char* def = "") {
    field = e.mGetIniValue(key, def);
}
// The fallback goes to mGetIniValue() as text and is converted like a stored value. A stored text
// that does not begin with a number therefore gives 0, not the fallback: "1x" gives 1, "yes" gives
// 0.
void settingNumber(cEXD& e, const char* key, int32_t& field, const char* def = "0") {
    field = std::atoi(e.mGetIniValue(key, def).c_str());
}

} // namespace

int loadRunSettings(cEXD& e) {
    e.mInit();
    if (e.mLoadSettings() == EXD_NOT_AVAILABLE) {
        // Key and field names differ in places: szVerbaPath lands in SZBASEDIR, szVerbaPathFNS in
        // SZBASEDIRFNS. Nothing here adds a closing backslash to a path; this default carries one,
        // that of szKFMPath does not.
        text(e, "szVerbaPath", e.SZBASEDIR, "data\\verba_ow\\DiskA_17\\");
        text(e, "szVerbaSign", e.SZVERBASIGN);
        text(e, "szVerbaCode", e.SZVERBACODE);
        text(e, "szVerbaCodeFor", e.SZVERBACODEFOR);
        text(e, "szVerbaVirtualDisk", e.SZVERBAVIRTUALDISK);
        text(e, "szVerbaPathFNS", e.SZBASEDIRFNS);
        text(e, "szVerbaSignFNS", e.SZVERBASIGNFNS);
        text(e, "szFNSPath", e.SZFNSPATH);
        text(e, "szFNSVDisk", e.SZFNSVDISK);
        text(e, "szFNSCodeBy", e.SZFNSCODEBY);
        text(e, "szFNSCodeFor", e.SZFNSCODEFOR);
        text(e, "szVerbaPathFTS", e.SZBASEDIRFTS);
        text(e, "szVerbaSignFTS", e.SZVERBASIGNFTS);
        text(e, "szFTSPath", e.SZFTSPATH);
        text(e, "szFTSVDisk", e.SZFTSVDISK);
        text(e, "szFTSCodeBy", e.SZFTSCODEBY);
        text(e, "szFTSCodeFor", e.SZFTSCODEFOR);
        text(e, "szVBKCodeFor", e.SZVBKCODEFOR);
        text(e, "szKFMPath", e.SZKFMPATH, "data\\verba_ow\\DiskA_KO2FS_17");
        text(e, "szKFMVDisk", e.SZKFMVDISK, "B:");
        text(e, "szKFMCodeBy", e.SZKFMCODEBY);
        text(e, "szKFMCodeFor", e.SZKFMCODEFOR);
        settingNumber(e, "fSignKFMa", e.FSIGNKFMA);
        text(e, "szBaseDirKFMa", e.SZBASEDIRKFMA);
        text(e, "szVerbaSignKFMa", e.SZVERBASIGNKFMA);
        text(e, "szCryPath", e.SZCRYPATH, "data\\verba_ow\\DiskA_FS2KO_17");
        text(e, "szCryCodeReceiver", e.SZCRYCODERECEIVER);
        text(e, "szDITPath", e.SZDITPATH, "data\\verba_ow\\DiskA_DIT2KO_17");
        text(e, "szDITCodeReceiver", e.SZDITCODERECEIVER);
        text(e, "szBankRegn", e.SZBANKREGN);
        text(e, "szNumFil", e.SZNUMFIL, "0");
        text(e, "szBankBIC", e.SZBANKBIC);
        text(e, "szBankName", e.SZBANKNAME);
        text(e, "szPerson", e.SZPERSON);
        text(e, "szTransportType", e.SZTRANSPORTTYPE, "0");
        text(e, "szAstraPath", e.SZASTRAPATH);
        text(e, "szAstraEXE", e.SZASTRAEXE);
        text(e, "szAstraMailBox", e.SZASTRAMAILBOX);
        text(e, "szAstraUser", e.SZASTRAUSER);
        text(e, "szAstraS", e.SZASTRAS);
        text(e, "szAstraR", e.SZASTRAR);
        text(e, "szRex400_Send", e.SZREX400_SEND);
        text(e, "szPSD_Send", e.SZPSD_SEND);
        text(e, "szUTA_Send", e.SZUTA_SEND);
        settingNumber(e, "fUTA_PathNotAddSendTo", e.FUTA_PATHNOTADDSENDTO);
        settingNumber(e, "fUTA_KlikoTxtKeepFN", e.FUTA_KLIKOTXTKEEPFN);
        settingNumber(e, "fLog", e.FLOG, "1");
        text(e, "szLogPath", e.SZLOGPATH, "Log");
        settingNumber(e, "fUseGZip", e.FUSEGZIP);
        settingNumber(e, "fLowRegisterTRNFile", e.FLOWREGISTERTRNFILE, "1");
        // With both fallbacks, status 0 and an empty szEXD_XML_szPathToTU, MakeXmlContainer()
        // writes no container and only leaves a trace line; status 1 does not need that path.
        settingNumber(e, "fEXD_XML_Status", e.FEXD_XML_STATUS);
        text(e, "szEXD_XML_szPathToTU", e.SZEXD_XML_SZPATHTOTU);
    }
    // A list that already has entries is kept whole, so a second call adds no duplicates.
    if (e.PQTYPE && e.PQTYPE->empty()) {
        // The form types the form run tells apart, by the names the forms list shows.
        const std::pair<int32_t, const char*> types[] = {
            {1, "Отчетность ЦБ"},
            {4, "ФСФМ (fz115)"},
            {5, "Валютные нарушения (308-П) до 01.01.2013"},
            {8, "Учредители"},
            {9, "Форма 665 XML"},
            {11, "Архив со вложениями из Kliko"},
            {16, "Валютные нарушения 4498У"}};
        // The numbers are what the run compares with form.lType: 1 and 11, for example, make it
        // look for the report's XML version.
        for (const auto& [id, name] : types) {
            tqFormType t;
            t.ID = id;
            t.SZDESC = name;
            e.PQTYPE->add(t);
        }
    }
    e.mFill_qDefSteps(1);
    return 0;
}

} // namespace tq
