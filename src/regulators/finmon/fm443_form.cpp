// The FM443 form window's names: the report keys of the bank's message files and the archive
// folder of a report date; the window and its run are the shared outgoing form's.
#include "regulators/finmon/finmon_setting_keys.h"
#include "regulators/finmon/fm443.h"

#include "exchange/core/exd.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "regulators/finmon/rfm349_form.h"
#include "regulators/finmon/rfm349_names.h"
#include "regulators/tax_accounts/f311_names.h"

namespace tq {

int cEXD_443P::mFM443_FormRunWindow(int32_t formId) {
    // Without an exchange object there is nothing to open the window on, and the answer is -1.
    if (!PCEXD)
        return -1;
    return modules::finmon::openRfm349Window(*PCEXD, modules::finmon::kind443(), formId);
}

int cEXD_443P::mFM443_mRunMake(Queue<tqRunMsg>& trace, Queue<modules::finmon::tqRfm349Row>& list,
                               int32_t date, int32_t formId) {
    if (!PCEXD)
        return -1;
    return modules::finmon::rfm349RunMake(*PCEXD, modules::finmon::kind443(), trace, list, date,
                                          formId);
}

int cEXD_443P::mFM443_ParseFileName(std::string_view name, std::string& okud, std::string& dtmo,
                                    std::string& rnko) {
    okud.clear();
    dtmo.clear();
    rnko.clear();
    const std::string n(trimRight(name));
    const std::size_t dot = n.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : n.substr(dot + 1);
    // The extension is compared without regard to case, while the leading S must be a capital.
    for (char& c : ext)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    if (n.empty() || n[0] != 'S' || ext != "XML")
        return 0;
    // A name of this length is read by the tax-account parser; only the OKUD key gains the FM443_
    // prefix.
    if (n.size() == 52) {
        const auto g = modules::tax_accounts::mF311_ParseFileName(n);
        okud = "FM443_" + g.OKUD.str();
        dtmo = g.DTMO.str();
        rnko = g.RNKO.str();
        return 1;
    }
    if (n.size() != 36)
        return 0;
    std::string s = n;
    // The XML check above guarantees a dot, so find cannot fail here. Turning it into an
    // underscore makes the extension one more part.
    s[s.find('.')] = '_';
    std::vector<std::string> p = rfm349::splitParts(s, 8);
    // A name with fewer parts gets empty ones, so p[0] to p[4] can be read.
    p.resize(8);
    if (p[0] != "SKO443")
        return 0;
    // Another bank's message keeps no keys: it is listed, and not sent under ours.
    if (p[2] == std::string(trimRight(PCEXD->SZBANKBIC.view()))) {
        char regn[16] = {};
        PCEXD->mBankRegnNumFil(regn, sizeof regn);
        rnko = std::string(trimRight(regn));
        dtmo = p[3];
        // SKO443_1_044000000_20240115_0001.xml, with our BIC in the third part, gives dtmo
        // 20240115 and okud FM443_SKO44310001.
        okud = "FM443_" + p[0] + p[1] + p[4];
    }
    return 1;
}

int cEXD_443P::mFM443_GetArhPath(int32_t date, std::string& path) {
    path.clear();
    std::string root(trim(PCEXD->moduleSettings.text(finmon_keys::szSavePathFM_443_to)));
    if (root.empty())
        return 0;
    if (root.back() != '\\' && root.back() != '/')
        root += '\\';
    // Picture @d12 gives year, month and day as eight digits: 15 January 2024 is 20240115, and the
    // default root yields work\FM443\Arh\2024\01\15\.
    const std::string ymd = dateText(date, "@d12", true);
    path = root + ymd.substr(0, 4) + "\\" + ymd.substr(4, 2) + "\\" + ymd.substr(6, 2) + "\\";
    return 1;
}

} // namespace tq
