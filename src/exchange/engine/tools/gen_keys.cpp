#include "exchange/engine/tools/gen_keys.h"

#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_setting_keys.h"
#include "platform/clock.h"
#include "platform/field_checks.h"
#include "platform/fs.h"
#include "platform/number_text.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstdlib>

namespace tq {

namespace {

// The default a setting of the exchange's catalogue has when the settings file holds none (the
// value the settings window shows).
std::string catalogueDefault(std::string_view key) {
#define TQ_GENKEYS_T(name, field, size, kind, def, ...)                                          \
    if (key == #name)                                                                              \
        return def;
#define TQ_GENKEYS_N(...)
    EXD_SETTING_KEYS(TQ_GENKEYS_T, TQ_GENKEYS_N)
#undef TQ_GENKEYS_T
#undef TQ_GENKEYS_N
    return {};
}

} // namespace

cExdGenKeys::cExdGenKeys(cEXD& exd) : exd_(exd) {}

cExdGenKeys::~cExdGenKeys() {
    if (w_)
        w_->mKill();
}

bool cExdGenKeys::range(std::string_view text, int32_t& low, int32_t& high, int32_t max) {
    low = high = 0;
    std::size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return false;
    low = std::atoi(std::string(trim(text.substr(0, dash))).c_str());
    high = std::atoi(std::string(trim(text.substr(dash + 1))).c_str());
    // A limit the field cannot hold (five digits of a key number, a negative one, the two
    // the wrong way round) limits nothing.
    if (low < 1 || high < 1 || low > max || high > max || low > high) {
        low = high = 0;
        return false;
    }
    return true;
}

std::string cExdGenKeys::refusal() const {
    if (std::string s = checks::keySeries("Серия", g.SZSER.view()); !s.empty())
        return s;
    auto within = [](const char* field, int32_t n, bool limited, int32_t low, int32_t high,
                     int32_t max) -> std::string {
        const int32_t lo = limited ? low : 0, hi = limited ? high : max;
        if (n >= lo && n <= hi)
            return {};
        return std::string(field) + ": от " + std::to_string(lo) + " до " + std::to_string(hi) +
               ". Введено \"" + std::to_string(n) + "\"";
    };
    if (std::string s = within("Номер ключа", keyNum, keyLimited, keyLow, keyHigh, 9999);
        !s.empty())
        return s;
    if (std::string s = within("Личный код", signNum, signLimited, signLow, signHigh, 99);
        !s.empty())
        return s;
    return checks::regNumber("Рег.номер", trim(g.SZBANKREGN.view()));
}

bool cExdGenKeys::open() {
    exd_.mInit();
    if (exd_.mCheckAccess("GenKey", "v.ZN_EXD") != 0)
        return false;
    // The key-generation entries are those of the Verba-OW library itself here.
    w_ = std::make_unique<tcWBotho>();
    if (w_->mInit() != 0)
        return false;
    loadSettings();
    persons.clear();
    std::string_view all = exd_.SZPERSONS.view();
    for (std::size_t from = 0; from <= all.size();) {
        std::size_t comma = std::min(all.find(',', from), all.size());
        if (std::string_view p = trim(all.substr(from, comma - from)); !p.empty())
            persons.emplace_back(p);
        from = comma + 1;
    }
    g.FGENCRYPT = g.FGENSIGN = g.LSETHD = 1;
    keyNum = keyLimited ? keyLow : 0;
    signNum = signLimited ? signLow : 0;
    const std::string tu(trim(exd_.SZGENTUNAME.view()));
    if (!tu.empty() && tu != "-")
        g.SZBANK = tu;
    g.SZBANKREGN = exd_.SZBANKREGN;
    g.SZBANKNAME = exd_.SZBANKNAME;
    g.SZFIO = exd_.SZGENFIO;
    g.SZSER = exd_.mGetIniValue("GenKeyes_LastSer", "");
    computeAttributes();
    computeOutputFolder(ymdFromDate(today()).year);
    return true;
}

void cExdGenKeys::loadSettings() {
    exd_.mLoadSettings();
    // The key-generation settings are read here as they stand in the settings file.
    exd_.SZGENPATH = exd_.mGetIniValue("szGenPath", "data\\verba_ow\\PathGenKeys\\");
    exd_.SZGENTUNAME = exd_.mGetIniValue("szGenTUName", "ГУ Банка России по ЦФО");
    exd_.SZGENFIO = exd_.mGetIniValue("szGenFIO", "");
    // The ranges the settings show (their defaults when the file has none) limit the numbers.
    exd_.SZGENKEYNUMS = exd_.mGetIniValue("szGenKeyNums", catalogueDefault("szGenKeyNums"));
    exd_.SZGENSIGNNUMS = exd_.mGetIniValue("szGenSignNums", catalogueDefault("szGenSignNums"));
    exd_.SZPERSONS = exd_.mGetIniValue("szPersons", exd_.SZPERSONS.view());
    exd_.SZBANKREGN = exd_.mGetIniValue("szBankRegn", exd_.SZBANKREGN.view());
    exd_.SZBANKNAME = exd_.mGetIniValue("szBankName", exd_.SZBANKNAME.view());
    keyLimited = range(exd_.SZGENKEYNUMS.view(), keyLow, keyHigh);
    signLimited = range(exd_.SZGENSIGNNUMS.view(), signLow, signHigh, 99);
}

void cExdGenKeys::computeAttributes() {
    std::string a = g.SZBANKREGN.str() + ", " + g.SZBANKNAME.str();
    if (!trim(g.SZFIO.view()).empty())
        a += "," + g.SZFIO.str();
    g.SZATTRIB = a;
}

void cExdGenKeys::computeOutputFolder(int32_t year) {
    g.SZKEYNUM = zeroPadded(keyNum, 4);
    g.SZSIGNNUM = zeroPadded(signNum, 2);
    std::string base(trimRight(exd_.SZGENPATH.view()));
    if (base.empty())
        base = "data\\verba_ow\\PathGenKeys\\";
    base = fs::withoutSeparators(base);
    std::string path =
        base + "\\y" + std::to_string(year) + "_" + g.SZSER.str() + "_" + g.SZKEYNUM.str();
    if (g.FGENSIGN == 1)
        path += "_" + g.SZSIGNNUM.str();
    path += "\\";
    g.SZVDPATH = path;
    g.SZPATHOUT = path;
}

int cExdGenKeys::create() {
    if (!w_)
        return -1;
    g.SZKEYNUM = zeroPadded(keyNum, 4);
    g.SZSIGNNUM = zeroPadded(signNum, 2);
    // The key identifiers carry the series in six characters: without it nothing is made.
    if (g.SZSER.view().size() != 6 || g.SZSER.view().find(' ') != std::string_view::npos) {
        message("Внимание!", "Серия ключей должна состоять из 6 символов!", Icon::Warning);
        return -1;
    }
    // The series and the numbers name the output folder and the keys: a value the key
    // identifiers cannot hold (a path separator in the series, five digits) makes nothing.
    if (std::string why = refusal(); !why.empty()) {
        message("Ключи не созданы", why + "|Исправьте поле и повторите.", Icon::Warning);
        return -1;
    }
    g.SZDEV = "b:";
    g.SZHD = "b:";
    g.LCREATEVD = 1;
    if (int rc = w_->mCreateKeys(g))
        return rc;
    exd_.mPutIniValue("GenKeyes_LastSer", g.SZSER.view());
    return 0;
}

} // namespace tq
