// The mail-address registration request "ЗАЯВКА.XML": built in code page 866 with every
// attribute value escaped, signed with the regulation's key kind, packed as a one-member
// stored ARJ archive and put into the archive folder and the transport's outgoing folder.
#include "exchange/core/exd_mail_request.h"
#include "exchange/core/exd.h"

#include "common/misc.h"
#include "common/xml.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>

namespace tq {

namespace {

// Prepares and sends a request to register a mail address, with one row here for each regulation.
// mMailRegRequest_Init fills the data and the proposed archive folder and name for a kind;
// mMailRegRequest_Write takes them back, builds the XML, signs it and packs the result. The
// columns follow tqMailRequestKind: the fifth picks the signing key, and the last completes the
// request's sentence, its leading blank being the gap between the words.
const tqMailRequestKind kKinds[] = {
    {1, "Заявка ФТС 390П", "ФТС 390-П", "fts390", 6,
     " Положением Банка России от 30.11.2012 №390-П"},
    {2, "Заявка РФМ Приказ № 349", "РФМ 349", "fsfm349", 7,
     " Приказом Росфинмониторинга от 23.12.2014 № 349"},
    {3, "Заявка ФСФМ 550П", "ФСФМ 550-П", "fsfm550", 7,
     " Положением Банка России от 20.07.2016 №550-П"},
    {4, "Заявка ФНС 440П", "ФНС 440-П", "fns440", 4,
     " Положением Банка России от 16.11.2014 №440-П"},
    {5, "Заявка РФМ 600П", "РФМ 600П", "fsfm600p", 7,
     " Положением Банка России от 30.11.2012 №600-П"},
};

// An attribute value as the request carries it: control characters become blanks, markup
// characters become references.
std::string attr(std::string_view v) {
    std::string s(v);
    // The cast to unsigned matters: where char is signed, Cyrillic bytes are negative and would
    // pass the comparison, turning the letters into blanks. The blanks are put in before encoding,
    // so line breaks and tabs do not reach the attribute.
    for (char& c : s)
        if ((unsigned char)c < 0x20)
            c = ' ';
    return cXML::encodeAttr(s);
}

// Adds today's date below the folder. An empty setting stays empty, so no path is made out of the
// date alone.
std::string datedFolder(std::string folder) {
    if (folder.empty())
        return folder;
    folder = fs::withBackslash(folder, fs::kBackslash);
    return folder + dateText(today(), "@d10\\", true);
}

} // namespace

// Returns a pointer into the static table, which the caller must not free, or null for a kind
// outside it.
const tqMailRequestKind* cEXD::mMailRegRequest_Kind(int32_t kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// Fills the request from the settings and, for kinds other than 1 and 2, from the arguments. An
// unknown kind still gets the general text, bank and person, but its task, folder and archive name
// are empty. The folder argument must not be a view of archiveFolder, nor person or phone a view
// of data, because both outputs are reset before the arguments are read.
int cEXD::mMailRegRequest_Init(int32_t kind, std::string_view folder, std::string_view phone,
                               std::string_view person, tqMailRequest& data,
                               std::string& archiveFolder, std::string& archiveName) {
    const tqMailRequestKind* k = mMailRegRequest_Kind(kind);
    data = {};
    data.SZTEXT = leftChars(std::string("Прошу зарегистрировать адрес, с которого направлено данное "
                                  "сообщение, в качестве почтового адреса для обмена "
                                  "сообщениями, предусмотренными") +
                          (k ? k->text : ""),
                      254);
    // Held as a number, so leading zeros of the setting are not carried into the XML: 0123 is
    // written as 123.
    data.REGN = int32_t(detail::textToInt(SZBANKREGN.view()));
    data.SZBANK = leftChars(SZBANKNAME.view(), 63);
    std::string persons = SZPERSONS.str();
    // Takes the first name of a comma-separated list. Without a comma find() gives npos and the
    // whole text is used.
    data.SZFIO = leftChars(persons.substr(0, persons.find(',')), 63);
    archiveFolder.clear();
    archiveName.clear();
    if (!k)
        return 0;
    data.SZTASK = k->task;
    archiveName = k->archive;
    // Kinds 1 and 2 have folders of their own in the settings and get a dated subfolder. They
    // ignore the folder, phone and person arguments, so the person stays the one from the settings
    // and the phone stays empty.
    if (kind == 1)
        archiveFolder = datedFolder(SZFTS_390P_SAVEPATH.str());
    else if (kind == 2)
        archiveFolder = datedFolder(SZSAVEPATHFSFM_407P_TO.str());
    else {
        archiveFolder = leftChars(folder, 254);
        data.SZFIO = leftChars(person, 63);
        data.SZTEL = leftChars(phone, 63);
    }
    return 0;
}

// Returns the text still in the program's code page although the header declares cp866;
// mMailRegRequest_Write converts it before saving and signing, and any other user of this text
// must do the same.
std::string cEXD::mMailRegRequest_Xml(const tqMailRequest& d, int32_t kind) {
    // Double quotes in the bank's name become apostrophes before escaping, so the attribute holds
    // plain characters instead of references.
    std::string bank = d.SZBANK;
    for (char& c : bank)
        if (c == '"')
            c = '\'';
    std::string x = "<?xml version=\"1.0\" encoding=\"cp866\" ?>\r\n";
    x += "<Заявка>\r\n";
    x += "  <Заявитель\r\n";
    x += "     РегНомерКО=\"" + std::to_string(d.REGN) + "\"\r\n";
    x += "     Наименование=\"" + attr(bank) + "\"\r\n";
    x += "     ОтветственныйИсполнитель=\"" + attr(d.SZFIO) + "\"\r\n";
    x += "     Телефон=\"" + attr(d.SZTEL) + "\"\r\n";
    x += "  />\r\n";
    // Kind 4 has its own layout: one element carries the text and no task name is written. The
    // other kinds get a task element and a separate registration element.
    if (kind == 4) {
        x += "  <ТипЗаявки РегистрацияПочтовогоАдреса=\"" + attr(d.SZTEXT) + "\" />\r\n";
    } else {
        x += "  <Задача ИмяЗадачи=\"" + attr(d.SZTASK) + "\" />\r\n";
        x += "  <РегистрацияПочтовогоАдреса Обращение=\"" + attr(d.SZTEXT) + "\" />\r\n";
    }
    x += "</Заявка>\r\n";
    return x;
}

// Returns 1 when the end is reached, 0 when no signing key could be loaded, and -1 when signing or
// packing fails. The unsigned XML is saved first, so it can remain in the folder even when the
// request goes no further.
int cEXD::mMailRegRequest_Write(const tqMailRequest& data, int32_t kind,
                                std::string_view archiveFolder, std::string_view archiveName) {
    mInit();
    std::string xml = mMailRegRequest_Xml(data, kind);
    // Escaped values can outgrow the buffer the request once had; the whole text is kept.
    std::string path = mExpandTokens(std::string(archiveFolder) + "\\ЗАЯВКА.XML", 0, 0, 0, 1024);
    std::string dos = cp1251ToCp866(xml);
    (void)fs::removeFile(path);
    std::string dir = path.substr(0, path.find_last_of('\\'));
    if (!dir.empty())
        (void)fs::createFolders(dir);
    if (Status st = fs::writeAll(path, dos); !st)
        message("Ошибка записи файла",
                "Файл " + path + " не записан.||Подробности: Error write file " + path + "|" +
                    cMisc().mGetErrorText(int32_t(st.code())),
                Icon::Error);

    const tqMailRequestKind* k = mMailRegRequest_Kind(kind);
    // A kind that is not in the table is signed with key kind 4, the default of tqMailRequestKind.
    int32_t signKind = k ? k->signKind : 4;
    ExdCrypto& c = *PCCRYPTO;
    c.mDeleteVirtualDisk();
    std::string key, alias;
    if (PCENGINE->mSetSign(signKind, key, alias) == 0) {
        const char* which = signKind == 6 ? "eSignFTS" : signKind == 7 ? "eSignFSFM" : "eSignFNS";
        message("Заявка на регистрацию почты",
                std::string("Ключ подписи не загружен: заявка не подписана и не отправлена."
                            "||Подробности: ~self.mSetSign(") +
                    which + ", loc:szSign, loc:szSignAlias)",
                Icon::Error);
        return 0;
    }
    // Signing works on this string in place: plain text goes in, and what comes out is both saved
    // as the .s file and packed.
    std::string signedText = dos;
    int rc = c.mSignMemEx(signedText, key);
    if (rc != 0) {
        message("Подпись не выполнена",
                "Заявка не подписана ключом \"" + key + "\": " + c.mErrorText(rc) +
                    "|Проверьте ключевой носитель и ключ подписи в настройках.",
                Icon::Error);
        // The virtual disk is dropped after signing on failure as well as on success, before the
        // method goes on or returns.
        c.mDeleteVirtualDisk();
        return -1;
    }
    c.mDeleteVirtualDisk();
    (void)fs::removeFile(path + ".s");
    if (Status st = fs::writeAll(path + ".s", signedText); !st)
        message("Ошибка записи файла",
                "Файл " + path + ".s не записан.||Подробности: Error write file " + path + ".s|" +
                    cMisc().mGetErrorText(int32_t(st.code())),
                Icon::Error);

    Queue<tqRunFile> one;
    tqRunFile f;
    // The archive member has the plain name without .s, though its content is the signed text.
    f.SZNAME = "ЗАЯВКА.XML";
    f.data = signedText;
    f.LDATE = today();
    f.LTIME = clockNow();
    one.add(f);
    std::string archive;
    // Packing comes before either target is touched, so a failure here leaves earlier archives in
    // place.
    if (mArchiveListInMem(one, archiveName, archive) != 0)
        return -1;
    std::string name = std::string(archiveName) + ".arj";
    std::string inFolder = std::string(archiveFolder) + "\\" + name;
    // ~Path_S~ is expanded to the outgoing folder. The same archive bytes go there and to the
    // archive folder, each time replacing a file of that name.
    std::string out = mExpandTokens("~Path_S~\\" + name, 0, 0, 0, 1024);
    for (const std::string& target : {inFolder, out}) {
        (void)fs::removeFile(target);
        std::string d = target.substr(0, target.find_last_of('\\'));
        if (!d.empty())
            (void)fs::createFolders(d);
        if (Status st = fs::writeAll(target, archive); !st)
            message("Ошибка записи файла",
                    "Файл " + target + " не записан.||Подробности: Error write file " + target +
                        "|" + cMisc().mGetErrorText(int32_t(st.code())),
                    Icon::Error);
    }
    message("Запрос записан", "Выходной файл " + name + "|" + out, Icon::Information);
    return 1;
}

} // namespace tq
