/*
 * Builds the KFO report text, stores it as a KFB file and reads it back to confirm that it belongs
 * to the requested bank and date. mPS_VBK_KFB drives the rest: it lists the volumes, composes the
 * text from them and the requisites only when the file is missing, then parses whatever file is
 * there. The writer and the parser share a fixed line layout, so composeKfo, klikoKeyLine and
 * mKliko_GetKeys have to change together.
 */
#include "regulators/cbr_reports/kliko_report.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/record.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/cbr_reports/report_dates.h"

#include <cstdio>
#include <cstdlib>

namespace tq::modules::cbr_reports {

namespace {

// A KFB file larger than this is not a KFO report of ours.
constexpr std::size_t kMaxKfb = 4u << 20;

} // namespace

// Nothing stands between the quotes and the comma.
std::string klikoKeyLine(std::string_view key, std::string_view value) {
    return "\"" + std::string(key) + "\",\"" + std::string(value) + "\"\r\n";
}

// Walks the lines with a state: 0 before BEGIN_REPORT, 1 inside the report but between forms, 2
// inside a form, 3 after END_REPORT. The keys are reset first, so nothing of an earlier parse
// remains. If a key occurs twice, the later value stays.
int mKliko_GetKeys(std::string_view text, KlikoKeys& keys) {
    keys = KlikoKeys{};
    int state = 0;
    std::string form;
    std::size_t at = 0;
    // The last line may lack its CR LF: end then becomes the text size, and the step of 2 carries
    // the position past it, which ends the loop.
    while (at <= text.size() && state != 3) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, std::min<std::size_t>(end - at, 511));
        at = end + 2;
        switch (state) {
        case 0:
            if (line.starts_with("BEGIN_REPORT "))
                state = 1;
            break;
        case 1:
            if (line.starts_with("END_REPORT ")) {
                keys.ctrlSum = std::atoi(std::string(line.substr(11)).c_str());
                state = 3;
            } else if (line.starts_with("BEGIN_FORM ")) {
                // The form name ends at the first blank, so "EXD_FO FULL" gives "EXD_FO".
                std::string_view name = line.substr(11, 30);
                form = std::string(name.substr(0, name.find(' ')));
                state = 2;
            }
            break;
        case 2:
            if (line.starts_with("END_FORM ")) {
                state = 1;
            } else if (form.starts_with("EXD_") && line.size() >= 9) {
                // Positions are fixed for a four-letter key. In "OKUD","PSVBK" the key fills
                // positions 1 to 4 and the value starts at 8; the line has 14 characters, and 14 -
                // 9 = 5 is the value's length without its closing quote. The size test above keeps
                // that subtraction from going below zero. A longer key such as OKATO reads as OKAT
                // and matches nothing.
                const std::string_view key = line.substr(1, 4);
                std::string value(line.substr(8, std::min<std::size_t>(line.size() - 9, 30)));
                if (key == "OKUD")
                    keys.OKUD = value;
                else if (key == "RNKO")
                    keys.RNKO = value;
                else if (key == "DTMO")
                    keys.DTMO = value;
                else if (key == "DTMF")
                    keys.DTMF = value;
            }
            break;
        }
    }
    return 0;
}

// The order is that of the ini file; composeKfo asks by key and has its own order. The count must
// stay equal to kCount, since values is indexed in parallel.
const gReq::Field gReq::kFields[gReq::kCount] = {
    {"BNK_RUKDLG", 255, "BNK_RUKDLG"},
    {"BNK_RUK_FIO", 255, "BNK_RUK_FIO"},
    {"BNK_BUHDLG", 255, "BNK_BUHDLG"},
    {"BNK_BUH_FIO", 255, "BNK_BUH_FIO"},
    {"REP_OI_DOLG", 255, "REP_OI_DOLG"},
    {"REP_OI_FIO", 255, "REP_OI_FIO"},
    {"REP_OI_PHONE", 255, "REP_OI_PHONE"},
    {"EXE_DATE", 12, "15.03.2018"},
    {"EXE_VERS", 12, "1.38"},
    {"BNK_ADRJ", 255, "Юридический адрес"},
    {"BNK_ADRF", 255, "Фактический адрес"},
    {"BNK_OKPO", 31, "12345678"},
    {"BNK_SOATO", 31, "45"},
    {"BNK_TYPE", 31, "B"},
    {"BNK_STATE", 31, "B"},
};

// An unknown key gives an empty string instead of an error, so a misspelt key in composeKfo would
// show only as an empty value in the report. The static string keeps the returned reference valid.
const std::string& gReq::operator[](std::string_view key) const {
    static const std::string none;
    for (std::size_t i = 0; i < kCount; ++i)
        if (key == kFields[i].key)
            return values[i];
    return none;
}

int mReqIni(gReq& req, int32_t mode, std::string_view file) {
    if (mode != 1 && mode != 2)
        return 0;
    if (mode == 1)
        for (std::size_t i = 0; i < gReq::kCount; ++i) {
            const gReq::Field& f = gReq::kFields[i];
            std::string v = ini::getString(file, "VBK", f.key, f.def);
            // The capacity counts a terminating zero, so EXE_VERS with capacity 12 keeps at most
            // 11 characters.
            if (v.size() >= f.capacity)
                v.resize(f.capacity - 1);
            req.values[i] = std::move(v);
        }
    (void)fs::createFolders(fs::folderOf(file));
    // Runs for mode 1 as well, so after a read the file holds all the keys, with defaults for
    // those it lacked and long values already cut.
    for (std::size_t i = 0; i < gReq::kCount; ++i)
        (void)ini::putString(file, "VBK", gReq::kFields[i].key, req.values[i]);
    return 0;
}

// The result is placed between quotes in the key lines and between apostrophes in the header, so
// neither sign may remain in it. For example, Bank "X" Y becomes Bank X Y: each quote turns into a
// blank, and a blank after another blank is dropped.
std::string klikoBankName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '"' || c == '\'')
            c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    out = std::string(trimRight(out));
    // Trimmed once more because the cut at 127 can fall just after a blank.
    if (out.size() > 127)
        out = std::string(trimRight(std::string_view(out).substr(0, 127)));
    return out;
}

void listVbkVolumes(cEXD& exd, std::string_view folder, Queue<tqFiles>& files) {
    files.free();
    const std::string num8 = exd.mBankIdentity(cEXD::BankIdentity::NumFil8);
    tcIO io;
    Queue<tqFiles> found;
    for (const char* prefix : {"KR_", "VBK"}) {
        found.free();
        io.mDir2Queue(found, folder, true, std::string(prefix) + num8 + "_??????.a??");
        for (const tqFiles& f : found)
            files.add(f);
    }
    // The two prefixes are searched one after the other, so the joined list needs its own sort.
    // composeKfo numbers the volumes in this order.
    files.sortBy([](const tqFiles& a, const tqFiles& b) {
        return detail::compareText(a.NAME.view(), b.NAME.view(), false) < 0;
    });
}

std::string composeKfo(cEXD& exd, const gReq& req, const Queue<tqFiles>& files, int32_t date,
                       int32_t nowDate, int32_t nowTime) {
    const std::string crlf = "\r\n";
    const std::string name = klikoBankName(exd.SZBANKNAME.view());
    const std::string hhmm = timeHms(nowTime, true, true), hhmmss = timeHms(nowTime, false);
    const long fil = std::atol(exd.SZNUMFIL.c_str());
    // Branch 7 is written as 0007, but branch 0 as a single 0.
    char filn[16];
    std::snprintf(filn, sizeof filn, "%04ld", fil);

    std::string s = "BEGIN_REPORT KFO " + dateDmy(date) + " " + dateDmy(nowDate) + " " + hhmm +
                    " " + req["EXE_DATE"] + " " +
                    exd.mBankIdentity(cEXD::BankIdentity::SlashNumFil4) + " ''" + name + "'' " +
                    crlf;
    s += "BEGIN_FORM REKW FULL" + crlf;
    s += klikoKeyLine("BNK_MNSNUM", "");
    s += klikoKeyLine("BNK_REGN", exd.SZBANKREGN.view());
    s += klikoKeyLine("BNK_N", "");
    std::string filnLine = klikoKeyLine("BNK_FILN", fil == 0 ? "0" : filn);
    // Puts a blank after the closing quote, just before the two characters of CR LF.
    filnLine.insert(filnLine.size() - 2, " ");
    s += filnLine;
    s += klikoKeyLine("BNK_BIK", exd.SZBANKBIC.view());
    s += klikoKeyLine("BNK_NAME", name);
    s += klikoKeyLine("BNK_SNAME", name);
    for (const char* k : {"BNK_ADRJ", "BNK_ADRF", "BNK_OKPO", "BNK_SOATO", "BNK_TYPE", "BNK_STATE",
                          "BNK_RUKDLG", "BNK_RUK_FIO", "BNK_BUHDLG", "BNK_BUH_FIO", "REP_OI_DOLG",
                          "REP_OI_FIO", "REP_OI_PHONE", "EXE_DATE", "EXE_VERS"})
        s += klikoKeyLine(k, req[k]);
    s += "END_FORM REKW 0" + crlf;
    s += "BEGIN_FORM KFO_OP FULL" + crlf;
    int n = 0;
    for (const tqFiles& f : files) {
        std::string fname(trimRight(f.NAME.view()));
        if (fname.size() > 63)
            fname.resize(63);
        // The extension is taken from the name already cut to 63 characters. A first volume
        // KR_12345678_000001.a01 of 2048 bytes gives "1","KR_12345678_000001.a01","a01","2048","".
        const std::size_t dot = fname.rfind('.');
        const std::string ext = dot == std::string::npos ? "" : fname.substr(dot + 1);
        s += "\"" + std::to_string(++n) + "\",\"" + fname + "\",\"" + ext + "\",\"" +
             std::to_string(f.SIZE) + "\",\"\"" + crlf;
    }
    s += "END_FORM KFO_OP 0" + crlf;
    // This is the form mKliko_GetKeys reads back. OKUD, RNKO and DTMO must be written exactly as
    // mPS_VBK_KFB expects them, or each new report would fail its own check.
    s += "BEGIN_FORM EXD_FO FULL" + crlf;
    s += klikoKeyLine("OKUD", "PSVBK");
    s += klikoKeyLine("OKATO", "45");
    s += klikoKeyLine("OKPO", "12345678");
    s += klikoKeyLine("RNKO", exd.mBankIdentity(cEXD::BankIdentity::SlashNumFil));
    s += klikoKeyLine("BIKKO", exd.SZBANKBIC.view());
    s += klikoKeyLine("DTMO", dateYmd(date));
    s += klikoKeyLine("DTME", dateYmd(date));
    // Eight digits of date and six of time, 14 in all, well within the 30 characters the parser
    // keeps.
    s += klikoKeyLine("DTMF", dateYmd(nowDate) + hhmmss);
    s += "END_FORM EXD_FO 0" + crlf;
    s += "BEGIN_FORM KFO_PROT FULL" + crlf;
    s += "END_FORM KFO_PROT 0" + crlf;
    s += "END_REPORT 0" + crlf;
    return s;
}

std::string kfbFileName(cEXD& exd, int32_t date) {
    return exd.mBankIdentity(cEXD::BankIdentity::UnderNumFil) + "_" + dateYmd(date, "-") + ".KFB";
}

// The folder must end with a separator, because the file name is appended directly. Both output
// texts are cleared at the start and set only on success, while the volume list is filled in
// either case.
bool mPS_VBK_KFB(cEXD& exd, std::string_view folder, int32_t date, std::string& dtmf,
                 Queue<tqFiles>& files, std::string& reportName) {
    const std::string rnko = exd.mBankIdentity(cEXD::BankIdentity::SlashNumFil);
    listVbkVolumes(exd, folder, files);
    dtmf.clear();
    reportName.clear();
    const std::string name = kfbFileName(exd, date);
    const std::string path = std::string(folder) + name;
    // A file already there is not rewritten, so repeated calls for one date return the DTMF stored
    // at its first writing.
    if (!fs::exists(path)) {
        gReq req;
        mReqIni(req, 1);
        const DateTime now = localNow();
        const std::string text = composeKfo(exd, req, files, date, now.date, now.time);
        // A write error is only logged here; the operator hears of it from the check below, which
        // finds no file.
        if (Status st = fs::writeAtomic(path, cp1251ToCp866(text)); !st)
            exd.mLog("mPS_VBK_KFB: " + path + ": код " + std::to_string(st.code()));
    }
    fs::Info info;
    // The size is tested before the file is read into memory.
    if (!fs::exists(path) || !fs::stat(path, info) || info.size > kMaxKfb) {
        message("Отчет ВБК не записан", "Не удалось записать файл " + path, Icon::Error);
        return false;
    }
    std::string raw;
    (void)fs::readAll(path, raw);
    KlikoKeys keys;
    mKliko_GetKeys(cp866ToCp1251(raw), keys);
    const std::string dtmo = dateYmd(date);
    bool same = true;
    // Each differing key gets its own message, and the checks go on after the first difference. A
    // file without the identity form has empty keys and so fails all three.
    auto check = [&](std::string_view key, const std::string& read, const std::string& expected) {
        if (read == expected)
            return;
        same = false;
        message("Отчет ВБК записан неверно",
                "Ключ " + std::string(key) + " в файле " + path +
                    " не тот, что у этого отчета: заголовок отчета не создан.||Подробности: " +
                    read + " != " + expected,
                Icon::Error);
    };
    check("OKUD", keys.OKUD, "PSVBK");
    check("RNKO", keys.RNKO, rnko);
    check("DTMO", keys.DTMO, dtmo);
    if (!same)
        return false;
    dtmf = keys.DTMF;
    reportName = name;
    return true;
}

} // namespace tq::modules::cbr_reports
