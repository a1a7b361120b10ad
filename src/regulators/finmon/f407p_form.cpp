// The 407-P message window's model: the message folders of the form's root read and checked,
// the order print, and one message handed to the transport run.
#include "regulators/finmon/f407p_form.h"

#include "common/tcio.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_handler_of.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/finmon/f407p.h"
#include "regulators/finmon/finmon_windows.h"
#include "regulators/finmon/fsfm_form_steps.h"
#include "regulators/finmon/rfm349_names.h"

#include <algorithm>
#include <cstdlib>

namespace tq::modules::finmon {

namespace {

// The message files and attachments the window reads or checks are small; a larger one is
// looked at by its size and date only.
constexpr uint64_t kDiMostRead = 4u << 20;
// This style doubles as the error mark: attachment, toSend and listing compare against it, so it
// must differ from the ordinary styles 1, 2 and 3.
constexpr int32_t kDiRed = 5;

// Changes the Latin letters a to z and leaves other bytes alone, so Cyrillic text passes unchanged
// whatever the locale is.
std::string diUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// Sets the whole line to one style. Call it before marking single columns, since it overwrites
// them.
void diStyles(tqF407PRow& r, int32_t s) {
    r.LSTYLE00 = r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 = r.LSTYLE06 = s;
}

// A stated "dd.mm.yyyy" as a day number; 0 when it is not one.
int32_t diDate(std::string_view s) {
    // The shape is checked by position before the numbers are cut out: "05.03.2024" gives year
    // 2024, month 3, day 5, while "5.3.2024" has 8 characters and gives 0. Month and day ranges
    // are not checked here.
    const std::string t = trimmedRight(s);
    if (t.size() != 10 || t[2] != '.' || t[5] != '.')
        return 0;
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
        if (t[i] < '0' || t[i] > '9')
            return 0;
    return dateFromYmd(std::atoi(t.substr(6, 4).c_str()), std::atoi(t.substr(3, 2).c_str()),
                       std::atoi(t.substr(0, 2).c_str()));
}

// A stated "hh:mm:ss" as a time of day; 0 when it is not one.
int32_t diTime(std::string_view s) {
    // Works like diDate: "09:05:30" is split into 9, 5 and 30, while "9:05:30" has 7 characters
    // and gives 0.
    const std::string t = trimmedRight(s);
    if (t.size() != 8 || t[2] != ':' || t[5] != ':')
        return 0;
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
        if (t[i] < '0' || t[i] > '9')
            return 0;
    return clockFromHms(std::atoi(t.substr(0, 2).c_str()), std::atoi(t.substr(3, 2).c_str()),
                        std::atoi(t.substr(6, 2).c_str()));
}

// Times compared to the second.
bool diSameSecond(int32_t a, int32_t b) {
    // The values count hundredths of a second from 1. 101 and 200 both give 1 and match, while 201
    // gives 2. An unread time of 0 gives -1 / 100 = 0 and so matches the first second of the day.
    return (a - 1) / 100 == (b - 1) / 100;
}

std::string diStamp(int32_t date, int32_t time) {
    return dateText(date, "@d12", true) + dateText(time, "@t05", true);
}

} // namespace

// A date of 0 is allowed here: load then replaces it with the date of the form's period.
cF407PFormModel::cF407PFormModel(cEXD& exd, int32_t formId, int32_t date)
    : exd_(exd), formId_(formId), date_(date) {}

// The trace gathered by load, the refreshes and the transport run is written once, when the model
// goes away. The model keeps a reference to the cEXD object, which therefore has to outlive it.
cF407PFormModel::~cF407PFormModel() {
    if (!QTRACE.empty())
        exd_.mQLog2File(QTRACE, formId_, date_, formName_);
}

// Can return null. load checks this and refuses; later methods use the result unchecked, so they
// may be called only after load has succeeded.
cEXD_407P* cF407PFormModel::handler() const {
    return exdHandler<cEXD_407P>(exd_);
}

bool cF407PFormModel::load() {
    if (!handler())
        return false;
    FsfmFormSteps st;
    if (!fsfmReadFormSteps(exd_, formId_, 51, "Маска папок: ", 52, QTRACE, st))
        return false;
    const ZN_EXDList& form = st.form;
    formName_ = st.name;
    // The masks are kept unexpanded, so that a change of date can expand them again in
    // mRefreshTree.
    pathMask_ = st.pathMask;
    folderMask_ = st.listMask;
    outMask_ = st.outMask;
    if (!date_)
        date_ = cEXD::mGetPeriodDate(today(), form.lPeriod);
    mRefreshTree();
    return true;
}

// Rebuilds the rows for the new date; row positions taken before the call no longer hold.
void cF407PFormModel::setDate(int32_t date) {
    date_ = date;
    mRefreshTree();
}

// Reads the folders again and builds the tree as a flat list, where a folder line (level 1) is
// followed directly by its own lines. The size sum, print and toSend depend on this order.
void cF407PFormModel::mRefreshTree() {
    rows.free();
    const std::string folderMask = exd_.mExpandTokens(folderMask_, formId_, 0, date_);
    std::string root = exd_.mExpandTokens(pathMask_, formId_, 0, date_);
    (void)fs::createFolders(root);
    root = fs::withBackslash(root, fs::kBackslash);
    exd_.mQLog(QTRACE, "Путь поиска: " + root + folderMask);
    exd_.mQLog(QTRACE, "Путь архива: " + handler()->mF407P_GetArhPath(date_));
    // Set before the folders are read, because addFolderLine copies it into each folder line.
    outFolder_ = exd_.mExpandTokens(outMask_, formId_, 0, date_);
    std::vector<fs::Entry> found;
    (void)fs::list(root, found, folderMask);
    for (const fs::Entry& e : found) {
        if (!(e.info.attrib & fs::AttrDirectory))
            continue;
        // Characters 28 to 30 of the folder name hold the "201" of a folder that sends attachments
        // again; it has no message file and needs the other loader.
        if (rfm349::charsAt(e.name, 28, 30) == "201")
            loadResendFolder(root, e.name);
        else
            loadMessageFolder(root, e.name);
    }
    // Each folder line: the sum of the sizes of its lines.
    int32_t size = 0;
    // Runs from the bottom up, so the lines of a folder are summed before its own line is reached.
    // With a folder, then lines of 300 and 200, the sum is 500 when level 1 comes up; it is stored
    // there and reset for the folder above.
    for (std::size_t i = rows.records(); i >= 1; --i) {
        if (rows[i].LLEVEL != 1) {
            size += rows[i].LFILESIZE;
            continue;
        }
        rows[i].LFILESIZE = size;
        size = 0;
    }
}

// Reads the key fields out of a file name. A wrong length only warns and the name is still parsed.
// An unrecognised name leaves the three fields of the row unset, with a warning unless it begins
// with VB.
void cF407PFormModel::keyOf(std::string_view name, tqF407PRow& r) {
    const std::string n = trimmedRight(name);
    const std::string kind = diUpper(n.substr(0, 2));
    if (kind == "DI" && n.size() != 51)
        message("Предупреждение!", "Длина имени файла DI д.б. = 51|Текущее значение = " +
                                       std::to_string(n.size()) + "||" + n);
    if (kind == "IN") {
        // A name without a dot makes rfind return npos, and the minimum then takes the whole name
        // as the stem.
        const std::string stem = n.substr(0, std::min(n.rfind('.'), n.size()));
        if (stem.size() != 55)
            message("Предупреждение!",
                    "Длина имени файла INC без расширения д.б. = 55|Текущее значение = " +
                        std::to_string(stem.size()) + "||" + n);
    }
    std::string rnko, dtmo, okud;
    if (!handler()->mF407P_GetOKUD(n, rnko, dtmo, okud)) {
        if (kind != "VB")
            message("Предупреждение!", "Имя файла не распознано: \"" + n +
                                           "\"||Подробности: cEXD.mF407P_GetOKUD: Файл нераспознан \"" +
                                           n + "\"");
        return;
    }
    r.SZOKUD = okud;
    r.SZDTMO = dtmo;
    r.SZRNKO = rnko;
}

void cF407PFormModel::addFolderLine(const std::string& folder, const std::string& path) {
    tqF407PRow f;
    f.SZSTR = folder;
    f.LICON = f.LLEVEL = 1;
    diStyles(f, 1);
    f.SZDESC = outFolder_;
    f.SZFULLFN = path;
    rows.add(f);
}

// Lists a message folder when exactly one message file fits the mask. With none or several the
// folder does not appear in the tree, and the reason goes to the trace.
void cF407PFormModel::loadMessageFolder(const std::string& root, const std::string& folder) {
    const std::string path = root + folder + "\\";
    const std::string mask = exd_.mExpandTokens(
        "DI_??????????????????????????_~BankBIC~????????.xml", formId_, 0, date_);
    std::vector<fs::Entry> found, files;
    (void)fs::list(path, found, mask);
    for (const fs::Entry& e : found)
        if (!(e.info.attrib & fs::AttrDirectory))
            files.push_back(e);
    if (files.empty()) {
        exd_.mQLog(QTRACE, "Файл DI_*.xml не найден по маске|" + path + mask);
        return;
    }
    if (files.size() > 1) {
        exd_.mQLog(QTRACE, "Файл DI_*.xml должен быть один по маске|" + path + mask +
                               "|Найдено:" + std::to_string(files.size()));
        return;
    }
    // The folder line must be added before the message and its attachments, as membership is given
    // by position alone.
    addFolderLine(folder, path);

    const fs::Entry& di = files[0];
    // In a 51-character name these are the 44 characters between "DI_" and ".xml". Each
    // attachment's name has to contain them.
    const std::string keyPart = rfm349::charsAt(di.name, 4, 47);
    tqF407PRow m;
    m.SZSTR = di.name;
    m.LICON = m.LLEVEL = 2;
    diStyles(m, 2);
    m.LFILEDATE = di.info.date;
    m.LFILETIME = di.info.time;
    // Larger files are held at INT32_MAX, since a plain conversion could turn the size negative.
    m.LFILESIZE = int32_t(std::min<uint64_t>(di.info.size, INT32_MAX));
    m.SZDESC = "Электронное сообщение";
    m.SZFULLFN = path + di.name;
    keyOf(di.name, m);
    m.SZDTMF = diStamp(m.LFILEDATE, m.LFILETIME);
    m.LCTRLSUM = m.LFILESIZE;
    std::string why;
    // The parse result decides the rest: on failure the row is still added, so that the user sees
    // which message is at fault and why.
    const int read = handler()->m407p_ParseDI(m.SZFULLFN.view(), m.DI, &why);
    m.DI.SZDIFM = folder;
    m.SZDESC = cEXD::mShortOrgName(m.DI.NAIM.view());
    if (read != 0) {
        // A message not read whole is shown red with the reason, without its attachments, and
        // is not sent.
        diStyles(m, kDiRed);
        // toSend recognises an unread message by the beginning of this text together with the red
        // style. Change the wording in both places or the message will no longer be held back.
        m.SZDESC = "Сообщение не прочитано: " + (why.empty() ? std::string("файл поврежден") : why);
        rows.add(std::move(m));
        return;
    }
    // A copy is needed because m is moved into the rows, and the calls below add more rows while
    // the attachment list is still being read.
    const G407P_DI message = m.DI;
    rows.add(std::move(m));
    // The count comes from the message file, so it is held between 0 and the size of the array: a
    // stated -1 reads nothing.
    const int32_t count = std::clamp<int32_t>(message.LINCCOUNT, 0, int32_t(message.GINC.size()));
    for (int32_t i = 0; i < count; ++i)
        attachment(path, keyPart, path + di.name, message.GINC[std::size_t(i)]);
}

// Builds an attachment's row from what the message states and compares it with the file on disk.
// The row is added whatever the outcome; a missing file or a wrong name turns it wholly red.
void cF407PFormModel::attachment(const std::string& folderPath, const std::string& keyPart,
                                 const std::string& diPath, const tq407pInc& a) {
    tqF407PRow r;
    const std::string name = trimmedRight(a.IMFILEVLOJ.view());
    r.SZSTR = name;
    r.LICON = r.LLEVEL = 3;
    r.SZVID = trimmedRight(a.KODVIDINF.view());
    r.SZDESC = trimmedRight(a.SZKODVIDINF.view());
    r.SZFULLFN = folderPath + name;
    int32_t style = 3;
    fs::Info info;
    // A name the message gives must be a file of the folder itself.
    const bool plain = fs::isPlainName(name);
    // The name is tested first, so no path outside the folder is looked up. A directory of that
    // name does not count as the file.
    const bool there =
        plain && fs::stat(r.SZFULLFN.view(), info).ok() && !(info.attrib & fs::AttrDirectory);
    if (!there) {
        message("", "Файл " + r.SZFULLFN.str() + " указан в " + diPath + "|но не найден!");
        style = kDiRed;
    }
    if (!plain || name.find(keyPart) == std::string::npos) {
        message("", "Неверное имя вложения " + name + "||имя файла должно содержать \"" + keyPart +
                        "\"");
        style = kDiRed;
    }
    keyOf(name, r);
    diStyles(r, style);
    // Size, date and time are the stated ones, not those of the file. Text that is not a number
    // gives 0.
    r.LFILESIZE = std::atoi(trimmedRight(a.RAZMFILEVLOJ.view()).c_str());
    r.LFILEDATE = diDate(a.DATFILEVLOJ.view());
    r.LFILETIME = diTime(a.VREMFILEVLOJ.view());
    r.SZDTMF = diStamp(r.LFILEDATE, r.LFILETIME);
    r.LCTRLSUM = r.LFILESIZE;
    // The comparison needs a file that was found, otherwise `info` has nothing to compare with.
    // Differences mark single columns: a stated 1024 against a real 1000 makes LSTYLE04 red, while
    // LSTYLE00 stays 3.
    if (style != kDiRed) {
        // A negative stated size becomes 0 before the conversion to unsigned, where it would
        // otherwise turn into a huge number.
        if (uint64_t(std::max(r.LFILESIZE, 0)) != info.size)
            r.LSTYLE04 = kDiRed;
        if (r.LFILEDATE != info.date)
            r.LSTYLE02 = kDiRed;
        if (!diSameSecond(r.LFILETIME, info.time))
            r.LSTYLE03 = kDiRed;
    }
    const std::string up = diUpper(r.SZFULLFN.str());
    if (there && r.SZVID.str() == "04" && up.find(".TXT") != std::string::npos)
        statementCheck(r);
    if (there && r.SZVID.str() == "91")
        clientTypeCheck(r);
    rows.add(std::move(r));
}

// The files here stand at level 2 directly under the folder, with icon 3. print and send use that
// icon to tell them from a message line, which has icon 2.
void cF407PFormModel::loadResendFolder(const std::string& root, const std::string& folder) {
    const std::string path = root + folder + "\\";
    std::vector<fs::Entry> found, files;
    (void)fs::list(path, found, "*.*");
    for (const fs::Entry& e : found)
        if (!(e.info.attrib & fs::AttrDirectory))
            files.push_back(e);
    if (files.empty()) {
        exd_.mQLog(QTRACE, "Вложений не найдено по маске|" + path + "*.*");
        return;
    }
    addFolderLine(folder, path);
    for (const fs::Entry& e : files) {
        // A message file is reported and kept out of the rows, so it is not sent along; the
        // remaining files are still listed.
        if (diUpper(e.name.substr(0, 3)) == "DI_") {
            message("", "При повторном отправленнии вложения (MMM = 201) файла сообщения "
                        "(DI_*.xml) быть не должно!||" +
                            e.name);
            continue;
        }
        tqF407PRow r;
        r.SZSTR = e.name;
        r.LLEVEL = 2;
        r.LICON = 3;
        diStyles(r, 3);
        r.SZFULLFN = path + e.name;
        r.LFILESIZE = int32_t(std::min<uint64_t>(e.info.size, INT32_MAX));
        r.LFILEDATE = e.info.date;
        r.LFILETIME = e.info.time;
        r.LCTRLSUM = r.LFILESIZE;
        r.SZDTMF = diStamp(r.LFILEDATE, r.LFILETIME);
        keyOf(e.name, r);
        if (diUpper(e.name.substr(0, 4)) == "INC_") {
            // No message describes these files, so the kind is read from the name: "INC_04..."
            // gives "04" from characters 5 and 6.
            r.SZVID = rfm349::charsAt(e.name, 5, 6);
            std::string text;
            cEXD_407P::mF407P_GetKindText(r.SZVID.view(), text);
            r.SZDESC = text;
        }
        const std::string up = diUpper(r.SZFULLFN.str());
        if (r.SZVID.str() == "04" && up.find(".TXT") != std::string::npos)
            statementCheck(r);
        if ((r.SZVID.str() == "09" || r.SZVID.str() == "91") &&
            up.find(".XML") != std::string::npos)
            r.FXML = 1;
        rows.add(std::move(r));
    }
}

// Compares the file name stated in the first line of a text statement with the real name. It only
// informs: the row's style stays the same, and a file that cannot be read or has no tag is passed
// over silently.
void cF407PFormModel::statementCheck(const tqF407PRow& r) {
    std::string head;
    {
        fs::File f;
        if (!f.open(r.SZFULLFN.view(), fs::Mode::Read).ok())
            return;
        head.resize(254);
        std::size_t got = 0;
        if (!f.read(head.data(), head.size(), got).ok())
            return;
        head.resize(got);
    }
    // The text is converted from the DOS code page before the Cyrillic tag is searched for; in the
    // raw bytes it would not match.
    head = cp866ToCp1251(head);
    // If no line end lies within the bytes read, find gives npos and the whole piece counts as the
    // first line.
    head = head.substr(0, head.find('\r'));
    const std::string tag = "ИдФайл:";
    if (head.rfind(tag, 0) != 0)
        return;
    const std::string text = trimmedRight(std::string_view(head).substr(tag.size(), 127));
    const std::string name = r.SZSTR.str();
    if (text == name) {
        message("Проверка ИдФайл", "Имя файла в первой строке выписки верно:|" + text + "|" + name);
        return;
    }
    message("", r.SZFULLFN.str() + "||Первая строка в TXT (DOS кодировка) выписке д.б.:|ИдФайл:\"" +
                    name + "\"||т.е. содержать имя самого вложения||Сейчас:|\"" + head +
                    "\"||Сравниваем:|\"" + text + "\"|\"" + name + "\"");
}

void cF407PFormModel::clientTypeCheck(const tqF407PRow& r) {
    fs::Info info;
    // The size is checked before parsing, so a file over the 4 MB limit is left unchecked rather
    // than loaded.
    if (!exd_.PCXML || !fs::stat(r.SZFULLFN.view(), info).ok() || info.size > kDiMostRead)
        return;
    tqXML q;
    if (exd_.PCXML->mXML_NextFile(q, r.SZFULLFN.view()) >= 0)
        for (std::size_t i = 1; i <= q.records(); ++i) {
            // The level is compared without its sign, so an element stored with level -5 is
            // checked like one with 5.
            if (std::abs(q.level(i)) != 5 || q.name(i) != "ТипКлиент")
                continue;
            const std::string value(trim(q.data(i)));
            if (value != "2")
                message("Внимание!",
                        "В inc_91 поле \"ТипКлиент\" д.б. равно \"2\"|В файле - \"" + value + "\"");
        }
    // Runs after a failed read as well, so that whatever the parser put into the queue is
    // released.
    exd_.PCXML->mFreeQueue(q);
}

// Prints the order of the message that the chosen row belongs to. With a folder in row 1, its
// message in row 2 and attachments in rows 3 and 4, both row 1 and row 4 lead to row 2.
void cF407PFormModel::print(std::size_t pos) {
    if (pos < 1 || pos > rows.records()) {
        message("", "Сообщение не выбрано!");
        return;
    }
    if (rows[pos].LLEVEL == 1)
        ++pos;
    else
        while (pos > 1 && rows[pos].LLEVEL > 2)
            --pos;
    // A message line of a message folder (a folder sending attachments again has none).
    if (pos <= rows.records() && rows[pos].LLEVEL == 2 && rows[pos].LICON == 2)
        handler()->mF407P_PrintOrder(rows[pos].DI);
}

// Copies the folder line and the lines under it into `out`, whichever of them was chosen. `out` is
// emptied first, so it holds nothing when the result is false.
bool cF407PFormModel::toSend(std::size_t pos, Queue<tqF407PRow>& out) {
    out.free();
    if (pos < 1 || pos > rows.records()) {
        message("", "Сообщение не выбрано!");
        return false;
    }
    std::size_t at = pos;
    while (at > 1 && rows[at].LLEVEL != 1)
        --at;
    if (rows[at].LLEVEL != 1) {
        message("Сообщение не найдено",
                "Над выбранной строкой нет строки сообщения: выберите сообщение в "
                "списке.||Подробности: Не вышли на уровень 1 Сообщения! (уровень " +
                    std::to_string(rows[at].LLEVEL) + ")");
        return false;
    }
    // Only an unread message holds the folder back. Other red marks, such as a missing attachment
    // or a differing size, do not stop the sending here.
    for (std::size_t i = at + 1; i <= rows.records() && rows[i].LLEVEL != 1; ++i)
        if (rows[i].LLEVEL == 2 && rows[i].LSTYLE00 == kDiRed &&
            rows[i].SZDESC.view().starts_with("Сообщение не прочитано")) {
            message("Сообщение не отправлено",
                    "Сообщение " + rows[i].SZSTR.str() + " не отправлено.|" + rows[i].SZDESC.str());
            return false;
        }
    out.add(rows[at]);
    for (std::size_t i = at + 1; i <= rows.records() && rows[i].LLEVEL != 1; ++i)
        out.add(rows[i]);
    return true;
}

// Turns the rows into transport input and starts the run. `lines` must be a separate queue, as
// toSend provides, because the refresh at the end frees the model's own rows.
int cF407PFormModel::send(const Queue<tqF407PRow>& lines) {
    std::vector<QF407P> input;
    for (const tqF407PRow& r : lines) {
        QF407P e;
        // Files sent again stand at level 2 in the tree and are changed to 3 below, which leaves
        // level 2 in the input to message lines.
        e.LEVEL = r.LLEVEL;
        e.STR = r.SZSTR.str();
        e.DESC = r.SZDESC.str();
        e.FULLFN = r.SZFULLFN.str();
        e.LFILEDATE = r.LFILEDATE;
        e.LFILETIME = r.LFILETIME;
        e.LFILESIZE = r.LFILESIZE;
        e.LCTRLSUM = r.LCTRLSUM;
        e.OKUD = diUpper(r.SZOKUD.str());
        e.RNKO = r.SZRNKO.str();
        e.DTMO = r.SZDTMO.str();
        e.DTMF = r.SZDTMF.str();
        // The transport run journals the order of a message line; the files a folder sends
        // again carry none.
        if (r.LICON == 2)
            e.DI = r.DI;
        else if (r.LLEVEL > 1)
            e.LEVEL = 3;
        input.push_back(std::move(e));
    }
    const int rc = handler()->mF407P_MakeTransport(QTRACE, input, date_, formId_);
    // The tree is read again whether or not the run succeeded, so the rows show what is in the
    // folders afterwards.
    mRefreshTree();
    return rc;
}

ExdStepEnd cF407PFormModel::next() {
    Queue<tqF407PRow> lines;
    // A refusal by toSend has already been explained to the user and no transport was started, so
    // the step pauses rather than fails.
    if (!toSend(chosen_, lines))
        return ExdStepEnd::Pause;
    return send(lines) == 0 ? ExdStepEnd::Finish : ExdStepEnd::Fail;
}

void cF407PFormModel::choose(int row) {
    // The window counts rows from 0 and the model from 1: row 0 becomes 1. A negative row, meaning
    // no choice, becomes 0, which toSend rejects.
    chosen_ = row < 0 ? 0 : std::size_t(row) + 1;
}

void cF407PFormModel::open(std::size_t pos) {
    if (pos >= 1 && pos <= rows.records() && exd_.PCIO)
        exd_.PCIO->mShellOpen(rows[pos].SZFULLFN.view());
}

// Gives an empty text for a row other than level 2. lineMenuItem uses that as its own check, so
// the two agree on which rows have a menu.
std::string cF407PFormModel::lineMenu(std::size_t pos) const {
    if (pos < 1 || pos > rows.records() || rows[pos].LLEVEL != 2)
        return {};
    const bool xml = rows[pos].FXML != 0;
    return std::string(xml ? "" : "~") + "Просмотр TXT|Просмотр XML|-|" + (xml ? "" : "~") +
           "Печать текущей";
}

void cF407PFormModel::lineMenuItem(int item, std::size_t pos) {
    // This also covers a position out of range, so it has to come before rows[pos] is read.
    if (lineMenu(pos).empty())
        return;
    const std::string path = rows[pos].SZFULLFN.str();
    // The numbers follow the order of the texts in lineMenu with the separator not counted, which
    // makes printing item 3.
    if (item == 1 && exd_.PCIO) {
        exd_.PCIO->mViewTxtFile(path, 0);
    } else if (item == 2 && exd_.PCXML) {
        tqXML q;
        if (exd_.PCXML->mXML_NextFile(q, path) >= 0)
            exd_.PCXML->mViewXMLQueue(q);
        exd_.PCXML->mFreeQueue(q);
    } else if (item == 3 && exd_.PCIO) {
        std::string text;
        if (mReadXMLFileAsText(exd_, path, text, 8000) == 0)
            exd_.PCIO->mViewBuff(text, 0, path);
    }
}

int mReadXMLFileAsText(cEXD& exd, std::string_view path, std::string& out, std::size_t length) {
    out.clear();
    fs::Info info;
    // The order matters: the size is known before the file is read, so a file over the limit is
    // not loaded. `out` is cleared again on failure because a broken read may have left part of
    // the text in it.
    if (!fs::stat(path, info).ok() || info.size > kDiMostRead || !fs::readAll(path, out).ok()) {
        message("Файл не прочитан", "Файл не прочитан|" + std::string(path), Icon::Error);
        out.clear();
        return -1;
    }
    exd.mXMLBuff2Text(out, length);
    // The limit is applied once more after the conversion, so the caller gets at most `length`
    // characters whatever the conversion returned.
    if (out.size() > length)
        out.resize(length);
    return 0;
}

std::vector<std::pair<std::string, std::string>> cF407PFormModel::defaults() const {
    return {{"Форма", formName_},
            {"Дата", dateText(date_, "@d06.") + " " +
                         (exd_.PCIO ? exd_.PCIO->mDate2Words(date_, 0) : std::string())}};
}

// Gives the tree as plain text, indented two spaces per level below the first: a level 3 line
// starts with four. A closing "!" marks a line that is red as a whole or in its date, time or size
// column.
std::vector<std::string> cF407PFormModel::listing() const {
    std::vector<std::string> l;
    for (const tqF407PRow& r : rows) {
        std::string line(std::size_t(std::max(r.LLEVEL - 1, 0)) * 2, ' ');
        line += r.SZSTR.str() + " " + std::to_string(r.LFILESIZE) + " " + r.SZDESC.str();
        if (r.LLEVEL > 1)
            line += " " + r.SZOKUD.str() + " " + r.SZDTMO.str() + " " + r.SZRNKO.str();
        if (r.LSTYLE00 == kDiRed || r.LSTYLE02 == kDiRed || r.LSTYLE03 == kDiRed ||
            r.LSTYLE04 == kDiRed)
            line += " !";
        l.push_back(line);
    }
    return l;
}

// The model lives on the stack for as long as the window runs, so the window must not keep it
// afterwards. The result is 0 even when loading fails or no window is bound, and the destructor
// still writes the trace gathered so far.
int openF407PWindow(cEXD& exd, int32_t formId) {
    cF407PFormModel model(exd, formId, 0);
    if (!model.load())
        return 0;
    if (FinmonWindows* w = FinmonWindows::bound())
        w->mF407PFormRunWindow(model);
    return 0;
}

} // namespace tq::modules::finmon

namespace tq {

int cEXD_407P::mF407P_FormRunWindow(int32_t formId) {
    // Without PCEXD there is nothing to build the model on; this is the one case that returns -1.
    if (!PCEXD)
        return -1;
    return modules::finmon::openF407PWindow(*PCEXD, formId);
}

} // namespace tq
