#include "regulators/tax_accounts/fns211_requests.h"

#include "common/crc32.h"
#include "exchange/core/exd.h"
#include "exchange/engine/form/form_run.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "regulators/tax_accounts/fns211_list.h"
#include "regulators/tax_accounts/fns211_replies.h"

namespace tq::modules::tax_accounts {

namespace fns211_requests_detail {

// A request file is a few lines; anything larger is not read.
constexpr uint64_t kMaxRequest = 1u << 20;

// True when a file of the name lies in the folder or a folder below it (a few levels: each
// sending keeps its copies one level down).
bool sentBefore(const std::string& folder, std::string_view name, int depth = 3) {
    std::vector<fs::Entry> entries;
    if (folder.empty() || !fs::list(folder, entries).ok())
        return false;
    for (const fs::Entry& e : entries) {
        const bool dir = (e.info.attrib & fs::AttrDirectory) != 0;
        if (!dir && fs::matchMask(e.name, name))
            return true;
        if (dir && !(e.info.attrib & fs::AttrLink) && depth > 0 &&
            sentBefore(fs::withBackslash(folder) + e.name, name, depth - 1))
            return true;
    }
    return false;
}

} // namespace fns211_requests_detail

int mFNS211_ReadRequest(GFNS211& g, std::string_view text) {
    g = GFNS211{};
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        const std::string_view line =
            text.substr(at, end == std::string_view::npos ? text.npos : end - at);
        at = end == std::string_view::npos ? text.size() : end + 2;
        const std::size_t colon = line.find(':');
        const std::string_view key = line.substr(0, colon);
        const std::string_view value =
            colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
        if (key == "ФИОНП") {
            g.FIONP = value;
            g.SZNAME = value;
        } else if (key == "НаимНП") {
            g.NAIMNP = value;
            g.SZNAME = value;
        } else if (key == "НомСч") {
            g.NOMSC = value;
        } else if (key == "КодОКСМ") {
            g.KODOKSM = value;
        } else if (key == "КОДИБ") {
            g.KODIB = value;
        } else if (key == "НаимИБ") {
            g.NAIMIB = value;
        }
    }
    return 0;
}

int mFNS211_FillFiles(cExdFormRun& run, int32_t dos, std::string_view fullMask,
                      Queue<tqFns211>& list) {
    using namespace fns211_requests_detail;
    cEXD& exd = run.exd;
    list.free();
    const std::string folder = fs::folderOf(fullMask), mask = fs::nameOf(fullMask);
    std::vector<fs::Entry> found;
    (void)fs::list(folder, found, mask);
    std::erase_if(found, [](const fs::Entry& e) {
        return (e.info.attrib & (fs::AttrDirectory | fs::AttrSystem)) != 0;
    });
    run.AddTrace("Путь: \"" + folder + "\", маска: \"" + mask +
                 "\". Найдено: " + std::to_string(found.size()));
    if (found.empty())
        return 0;
    const std::string day = cExdFns211List::savePath(exd, run.DATE);
    char bank[32] = {};
    exd.mBankRegnNumFil8(bank, sizeof bank);
    for (const fs::Entry& f : found) {
        const std::string path = folder + f.name;
        std::string data;
        if (f.info.size > kMaxRequest || !fs::readAll(path, data).ok())
            continue;
        tqFns211 e;
        e.SZFN = f.name;
        e.LDATE = f.info.date;
        e.LTIME = f.info.time;
        e.LSIZE = int32_t(f.info.size);
        e.SZFN_FULL = path;
        e.LCTRLSUM = int32_t(Crc32NoFinalXor(data.data(), uint32_t(data.size())));
        const std::string text = data.substr(0, 4095);
        e.SZBUFF = dos ? cp866ToCp1251(text) : text;
        GFNS211 g;
        mFNS211_ReadRequest(g, e.SZBUFF.view());
        e.SZNAME = g.NAIMNP.empty() ? g.FIONP.str() : g.NAIMNP.str();
        e.SZACC = g.NOMSC.view();
        e.SZSWIFT = g.KODIB.view();
        e.SZCOUNTRYCODE = g.KODOKSM.view();
        e.SZBANK = g.NAIMIB.view();
        e.OKUD = mFNS211_Key(f.name);
        e.DTMF = dateText(f.info.date, "@d12") + dateText(f.info.time, "@t05", true);
        e.RNKO = bank;
        e.DTMO = dateText(run.DATE, "@d12");
        const bool sent = sentBefore(day, f.name);
        const int32_t style = sent ? 2 : 3;
        for (int32_t* s : {&e.LSTYLE01, &e.LSTYLE02, &e.LSTYLE03, &e.LSTYLE04, &e.LSTYLE05,
                           &e.LSTYLE06, &e.LSTYLE07, &e.LSTYLE08, &e.LSTYLE09, &e.LSTYLE10})
            *s = style;
        if (sent) {
            e.SZERROR = " Файл уже отправлен. См. " + folder;
            e.LERROR = 1;
        } else {
            e.M = "*";
        }
        list.add(e);
    }
    return 0;
}

} // namespace tq::modules::tax_accounts
