// cNotarius: the object, its settings file and the personal document types.
#include "notary/notarius.h"

#include "platform/fs.h"
#include "platform/ini.h"

#include <filesystem>

namespace tq {

// Construction sets nothing up; mInit has to run before the utility objects are used. The
// destructor releases them at program exit.
cNotarius gNotarius;

namespace {

constexpr const char* kSection = "Notarius";

} // namespace

cNotarius::~cNotarius() {
    // After an earlier explicit mKill the pointers are empty, and this call just sets INITED to 0
    // again.
    mKill();
}

// Repeated calls return at once. A different settings file must therefore be named in INIFILE
// before the first call, or mKill must come between, for the values read below to come from it.
int cNotarius::mInit() {
    if (INITED)
        return 0;
    if (INIFILE.empty())
        INIFILE = "ZN_Notarius.ini";
    // A helper object that is already in place is kept and not initialised a second time; the same
    // holds for the two below.
    if (!PCCRYPT32) {
        PCCRYPT32 = std::make_unique<cCrypt32>();
        PCCRYPT32->mInit();
    }
    if (!PCIO) {
        PCIO = std::make_unique<tcIO>();
        PCIO->mInit();
    }
    if (!PCXML) {
        PCXML = std::make_unique<cXML>();
        PCXML->mInit();
    }
    INITED = 1;
    mFillDocTypes();
    SZFNIMPORT = mGetINI("NotariusFNImport", "work\\Notarius\\NotariusImport.txt");
    // The capacity matches the cstring<31> field, so at most 30 characters are taken.
    SZVERSION = mGetINI("Version", "2.3", 31);
    SZXMLNS = mGetINI("XMLNS", "http://notariat.ru/eisn/ruzdi/types/2.3");
    return 0;
}

// Each helper is shut down before its pointer is released. Settings and document types stay in
// memory; a later mInit reads and fills them anew.
int cNotarius::mKill() {
    if (PCXML)
        PCXML->mKill();
    if (PCIO)
        PCIO->mKill();
    if (PCCRYPT32)
        PCCRYPT32->mKill();
    PCXML.reset();
    PCIO.reset();
    PCCRYPT32.reset();
    INITED = 0;
    return 0;
}

std::string cNotarius::mGetINI(std::string_view key, std::string_view def,
                               std::size_t capacity) const {
    // The fallback name lets settings be read before mInit has filled INIFILE.
    const std::string file = INIFILE.empty() ? std::string("ZN_Notarius.ini") : INIFILE.str();
    std::string v = ini::getString(file, kSection, key, def);
    // Capacity 0 means no limit and is tested first, because 0 - 1 would wrap round to a huge
    // unsigned number. With 31, a value of 40 characters is cut to 30.
    if (capacity && v.size() > capacity - 1)
        v.resize(capacity - 1);
    return v;
}

void cNotarius::mOwnerOnly(const std::string& file) {
    std::error_code ec;
    // `replace` also takes away rights that the group and others had before. The form with an
    // error code is used so that a failure does not throw.
    std::filesystem::permissions(
        fs::toPosix(file), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace, ec);
}

int cNotarius::mPutINI(std::string_view key, std::string_view value) const {
    const std::string file = INIFILE.empty() ? std::string("ZN_Notarius.ini") : INIFILE.str();
    // The file holds the representative's personal data: its owner alone reads it, from its
    // first byte on.
    if (!fs::exists(file) && fs::writeAll(file, "").ok())
        mOwnerOnly(file);
    Status st = ini::putString(file, kSection, key, value);
    // Repeated after the write to cover a file that already existed with wider rights.
    mOwnerOnly(file);
    // Tells only whether the key was written, not whether the rights could be set.
    return st.ok() ? 0 : -1;
}

// Like the three folders below, this is read from the settings on each call, so a changed folder
// takes effect without another mInit. The closing backslash lets callers append a file name
// directly.
std::string cNotarius::mPathIn() const {
    return fs::withBackslash(mGetINI("NotariusPathIn", "work\\Notarius\\In\\"), "\\/");
}
std::string cNotarius::mPathOut() const {
    return fs::withBackslash(mGetINI("NotariusPathOut", "work\\Notarius\\Out\\"), "\\/");
}
std::string cNotarius::mPathFrom() const {
    return fs::withBackslash(mGetINI("NotariusPathFrom", "work\\Notarius\\From\\"), "\\/");
}
std::string cNotarius::mPathArh() const {
    return fs::withBackslash(mGetINI("NotariusPathArh", "work\\Notarius\\Arh\\"), "\\/");
}

std::string cNotarius::mMailIniFile() const {
    // The closing separator is removed because the text appended next begins with its own
    // backslash.
    return fs::withoutBackslash(fs::fromPosix(fs::startFolder()), "\\/") +
           "\\data\\TQ_eMail_Notarius.ini";
}

std::string cNotarius::mSecretsFile() const {
    // Uses the same fallback as mGetINI, so the secrets file follows the settings file actually in
    // use.
    const std::string file = INIFILE.empty() ? std::string("ZN_Notarius.ini") : INIFILE.str();
    return fs::folderOf(file) + "TQ_EXD.secrets";
}

// The codes are text, which keeps the leading zero of "01". They have gaps, so a row's position is
// not its code: "21" is in row 17. Look entries up by CODE.
int cNotarius::mFillDocTypes() {
    static const char* const kTypes[][2] = {
        {"01", "Паспорт гражданина СССР"},
        {"02", "Загранпаспорт гражданина СССР"},
        {"03", "Свидетельство о рождении"},
        {"04", "Удостоверение личности офицера"},
        {"05", "Справка об освобождении из места лишения свободы"},
        {"06", "Паспорт Минморфлота"},
        {"07", "Военный билет"},
        {"08", "Временное удостоверение, выданное взамен военного билета"},
        {"09", "Дипломатический паспорт"},
        {"10", "Паспорт иностранного гражданина"},
        {"11", "Свидетельство о рассмотрении ходатайства о признании лица беженцем на территории "
               "Российской Федерации по существу"},
        {"12", "Вид на жительство в Российской Федерации"},
        {"13", "Удостоверение беженца"},
        {"14", "Временное удостоверение личности гражданина Российской Федерации"},
        {"15", "Разрешение на временное проживание в Российской Федерации"},
        {"18", "Свидетельство о предоставлении временного убежища на территории Российской "
               "Федерации"},
        {"21", "Паспорт гражданина Российской Федерации"},
        {"22", "Загранпаспорт гражданина Российской Федерации"},
        {"23", "Свидетельство о рождении, выданное уполномоченным органом иностранного "
               "государства"},
        {"24", "Удостоверение личности военнослужащего Российской Федерации"},
        {"26", "Паспорт моряка"},
        {"27", "Военный билет офицера запаса"},
        {"60", "Документы, подтверждающие факт регистрации по месту жительства (пребывания)"},
        {"61", "Свидетельство о регистрации по месту жительства"},
        {"62", "Вид на жительство иностранного гражданина"},
        {"63", "Свидетельство о регистрации по месту пребывания"},
        {"81", "Свидетельство о смерти"},
        {"91", "Иные документы"},
    };
    // Emptied first, so that filling again after mKill and mInit does not double the rows.
    QDOCTYPES.free();
    for (const auto& t : kTypes) {
        tqDocType d;
        d.CODE = t[0];
        d.NAME = t[1];
        QDOCTYPES.add(d);
    }
    return 0;
}

} // namespace tq
