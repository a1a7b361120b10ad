// The notices of the Bank of Russia office on the bank's 365-P archives: a single
// "IZVTUB_AFN_" file of 43 characters or an archive of them (archive type 3), texts in the DOS
// code page. A notice binds to every sent file of the archive it names; a notice whose signature
// is not trusted is listed as an error and binds to none.
#include "regulators/tax/fns440_notices.h"
#include "regulators/tax/tax_setting_keys.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_journal.h"
#include "platform/codepage.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/fns_util.h"
#include "regulators/tax/tax_365p_receipts.h"

namespace tq::modules::tax {

using namespace tq::intake;

namespace {

const std::string k365Tag = "365П - ";
const std::string k365Archive = "mScanKVT_ARJ_onType_365p_IZVTUB";

// One 365-P notice as received (signature on), with its own file name.
bool readNotice365(ExdIntakeService& in, QAR& e, std::string B, const std::string& ownName) {
    cEXD& exd = in.exd();
    Queue<tq365pRow>& rows = makeRows<tq365pRow>(e.PQFNS_365P_IN);
    std::string T;
    const bool trusted = in.checkSign(B, 3, T) == 0;
    if (!trusted)
        e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " " + T;
    else
        exd.mLog("----Подпись верна " + T, 1);
    const std::string text = cp866ToCp1251(B);
    m365P_Buff2gIZV(text, e.G365P_IZV);
    const std::string name = trimmedRight(e.G365P_IZV.SZFN.view());
    const std::string result = trimmedRight(e.G365P_IZV.SZCODE.view()) + " " + trimmedRight(e.G365P_IZV.SZDESCR.view());
    e.SZ365P_AFN = name;
    tq365pRow head;
    head.STR = name;
    head.LEVEL = 1;
    head.SZRESULT = trusted ? result : "Подпись не принята: " + T;
    head.SZBUFF = text;
    rows.add(head);
    G365P_FT P;
    mParseFileName365(ownName, 1, P,
                      exd.moduleSettings.number(tax_keys::f365p_Prefix3_to_PB2) != 0);
    exd.mLog(k365Tag + "первый квиток (от ТУ) на " + P.SZREPLYON.str() + " " + T, 1);
    if (!trusted || name.empty())
        return !name.empty();
    Queue<ZN_EXDSent> sent;
    exd.journal().mFill_qSent_By_szGF(upper1251(name), sent);
    exd.mLog(k365Tag + "от ТУ в арх файле " + name + " найдено записей " +
                 std::to_string(sent.records()),
             1);
    const bool positive = trimmedRight(e.G365P_IZV.SZCODE.view()) == "01";
    for (const ZN_EXDSent& s : sent) {
        tq365pRow r;
        r.STR = s.OKUD.view();
        r.LEVEL = 2;
        r.SZRESULT = result;
        for (int i = 0; i < 3; ++i)
            r.SZTYPE[i] = P.SZTYPE[i].view();
        r.SZFN = P.SZFN.view();
        std::string okud = s.OKUD.str();
        if (okud.size() > 1)
            okud[1] = '1';
        r.SZOKUD = okud;
        r.LDATE = e.G365P_IZV.LDATE;
        r.LTIME = e.G365P_IZV.LTIME;
        r.SZDATE = s.DTMO.view();
        r.DTMF = s.DTMF.view();
        r.SZRNKO = s.RNKO.view();
        r.SZBUFF = text;
        r.ID_SENT = s.ID;
        r.CODE = positive ? 1 : -1;
        rows.add(r);
    }
    return true;
}

} // namespace

int mScanKVT_onType_365p_IZVTUB(ExdIntakeService& in, QAR& e) {
    e.ID_SENT = -1;
    e.FOK = 1;
    e.LTYPE = 15;
    e.LSUBTYPE = 1;
    e.SZOKUD = k365Tag + " извещение ТУ БР";
    if (Queue<tq365pRow>* rows = rowsOf<tq365pRow>(e.PQFNS_365P_IN))
        rows->free();
    std::string B(e.PTR ? e.PTR : "", e.PTR && e.LSIZE > 0 ? std::size_t(e.LSIZE) : 0);
    readNotice365(in, e, std::move(B), trimmedRight(e.NAME.view()));
    return 1;
}

int mScanKVT_ARJ_onType_365p_IZVTUB(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    e.ID_SENT = -1;
    e.FOK = 1;
    e.LTYPE = 15;
    e.LSUBTYPE = 1;
    e.SZOKUD = (k365Tag + " " + k365Archive).substr(0, 30);
    // Every notice of the archive keeps its entries.
    if (Queue<tq365pRow>* rows = rowsOf<tq365pRow>(e.PQFNS_365P_IN))
        rows->free();
    const int result = scanNoticeMembers(in, e, list, k365Archive,
                                         [&](std::string block, const std::string& name) {
                                             return readNotice365(in, e, std::move(block), name);
                                         });
    e.SZOKUD = k365Tag + " извещение ТУ БР";
    return result;
}

void assembleFns365Notices(cEXD& exd) {
    registerNoticeScanners(exd, "365p_notices", 3, k365Archive, ExdReceiptKind::Izvtub365p,
                           mScanKVT_ARJ_onType_365p_IZVTUB, mScanKVT_onType_365p_IZVTUB);
}

} // namespace tq::modules::tax
