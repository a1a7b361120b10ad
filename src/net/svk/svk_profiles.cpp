// Key-set profiles of the transport-server client: the list, its file "SPKI_Profiles.xml",
// the one-time conversion from "SPKI_Profiles.dbf", the changes the profile window accepts and
// the check of secret keys that expire soon.
//
// Values are written with XML escapes and read back with them decoded, so a name or path with
// "&", "<" or a quotation mark survives the round trip. A new profile takes the largest ID in
// use plus one, so an ID freed by a delete is never given to another profile.
#include "common/misc.h"
#include "common/tcio.h"
#include "common/xml.h"
#include "crypto/signatura/spki1.h"
#include "formats/dbf.h"
#include "net/svk/svk.h"
#include "net/svk/svk_key_windows.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace tq {

namespace {

// The order matters: profilesText pairs entry i with the i-th key set of its own array and builds
// the element name from it, so entry 2 gives "KeySet_ARMKBRN". profilesFromTags compares against
// those full names, so a changed spelling here must be changed there too.
constexpr const char* kKeySetNames[4] = {"Processing", "Control", "ARMKBRN", "Control1"};

// One row of the DBF list. It has room for a single key set, and mProfilesDbf2Xml carries over
// neither SZDISKA nor the four dummy columns.
struct DbfProfileRow {
    int32_t ID = 0;
    cstring<256> SZNAME, SZPSE, SZGDBM, SZLDAP;
    int32_t FLAGINIT = 0;
    cstring<256> SZDISKA;
    int32_t LFLAG = 0;
    cstring<256> SZDUMMY1, SZDUMMY2, SZDUMMY3, SZDUMMY4;
};
TQ_RECORD(DbfProfileRow, TQ_FIELD(ID), TQ_FIELD(SZNAME).name("szName"),
          TQ_FIELD(SZPSE).name("szPSE"), TQ_FIELD(SZGDBM).name("szGDBM"),
          TQ_FIELD(SZLDAP).name("szLDAP"), TQ_FIELD(FLAGINIT).name("FlagINIT"),
          TQ_FIELD(SZDISKA).name("szDiskA"), TQ_FIELD(LFLAG).name("lFlag"),
          TQ_FIELD(SZDUMMY1).name("szDummy1"), TQ_FIELD(SZDUMMY2).name("szDummy2"),
          TQ_FIELD(SZDUMMY3).name("szDummy3"), TQ_FIELD(SZDUMMY4).name("szDummy4"))

int32_t number(std::string_view s) {
    // Surrounding blanks are dropped first because from_chars accepts no leading white space. Text
    // without a leading number, or a number too large for int32_t, leaves v at 0; "12abc" gives
    // 12.
    s = trim(s);
    int32_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

} // namespace

// The default name is stored in the member itself, so a blank setting is replaced for good on the
// first call and loading and saving use the same file.
std::string cSVK::profileFileName() {
    if (trim(SZSPKI_PROFILES2.view()).empty())
        SZSPKI_PROFILES2 = "SPKI_Profiles.xml";
    return SZSPKI_PROFILES2.str();
}

// Builds the whole file in memory, so that writeProfilesFile can replace the old one in a single
// step. SZERROR and the LSTYLE fields are not written and do not survive a reload.
std::string cSVK::profilesText(const Queue<gSPKIProfile>& list) {
    std::string t = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n";
    t += "<ProFileList" + cXML::attribute("Version", "1") + ">\r\n";
    for (const gSPKIProfile& p : list) {
        t += "  <ProFile" + cXML::attribute("ID", std::to_string(p.ID)) + cXML::attribute("Name", p.SZNAME.view()) +
             cXML::attribute("KeysSetType", p.SZKEYSETTYPE.view()) + cXML::attribute("VZ", std::to_string(p.LVZ)) +
             cXML::attribute("Flag", std::to_string(p.LFLAG)) + ">\r\n";
        const GSPKI_KEYSET* sets[4] = {&p.GKEYSET_PROCESSING, &p.GKEYSET_CONTROL,
                                       &p.GKEYSET_ARMKBRN, &p.GKEYSET_CONTROL1};
        for (int i = 0; i < 4; ++i) {
            const GSPKI_KEYSET& k = *sets[i];
            std::string_view type = trim(k.TYPE.view());
            // A set with a blank type counts as not filled in and gets no element; its paths are
            // dropped with it.
            if (type.empty())
                continue;
            if (std::find_if(std::begin(kKeySetNames), std::end(kKeySetNames),
                             [&](const char* n) { return type == n; }) == std::end(kKeySetNames)) {
                message("", std::string(type) + " не распознан");
                continue;
            }
            std::string el = std::string("KeySet_") + kKeySetNames[i];
            t += "    <" + el + cXML::attribute("Type", type) + cXML::attribute("PSE", k.SZPSE.view()) +
                 cXML::attribute("GDBM", k.SZGDBM.view()) + cXML::attribute("LDAP", k.SZLDAP.view()) +
                 cXML::attribute("FlagINIT", std::to_string(k.FLAGINIT)) + cXML::attribute("Flag", std::to_string(k.FLAG)) + ">\r\n";
            t += "    </" + el + ">\r\n";
        }
        t += "  </ProFile>\r\n";
    }
    t += "</ProFileList>\r\n";
    return t;
}

// Walks the flat tag list by nesting level, counted from ProFileList: depth 1 holds the ProFile
// elements, depth 2 a profile's attributes and its KeySet elements, depth 3 the attributes of a
// key set. Profiles are appended to `out`, which is not emptied here. A text without ProFileList
// adds nothing and still returns 0.
int cSVK::profilesFromTags(const tqXML& q, Queue<gSPKIProfile>& out) {
    std::size_t n = q.records();
    std::size_t start = 0;
    // Entries are numbered from 1, which leaves 0 free to mean that no ProFileList was found.
    for (std::size_t i = 1; i <= n; ++i)
        if (q[i].isElement() && q[i].STR() == "ProFileList") {
            start = i;
            break;
        }
    if (!start)
        return 0;
    const int base = q[start].level();
    gSPKIProfile cur;
    bool open = false;
    GSPKI_KEYSET* ks = nullptr;
    // A profile is stored only when the next one begins or the list ends, because its attributes
    // and key sets arrive after its own tag. One without a usable ID is dropped. KBR always gets
    // variant 1, so a KBR profile with VZ="3" in the file is loaded with LVZ 1.
    auto finish = [&] {
        if (!open)
            return;
        if (cur.SZKEYSETTYPE.view() == "KBR")
            cur.LVZ = 1;
        if (cur.ID != 0)
            out.add(cur);
        open = false;
    };
    for (std::size_t i = start + 1; i <= n; ++i) {
        tqXMLEntry e = q[i];
        // An entry back at the level of ProFileList, or above it, lies outside the list.
        if (e.level() <= base)
            break;
        if (!e.isElement() && !e.isAttribute())
            continue;
        std::string name(e.STR());
        std::string value = cXML::decodeEntities(e.value());
        int depth = e.level() - base;
        if (depth == 1) {
            if (name == "Version")
                continue;
            if (name == "ProFile" && e.isElement()) {
                finish();
                // `cur` is reused for each profile; without the reset, an attribute missing from
                // this one would keep the value of the profile before.
                cur = gSPKIProfile{};
                open = true;
                // `ks` points into `cur`, so a pointer left from the profile before would let
                // attributes land in a set this profile has not opened.
                ks = nullptr;
                continue;
            }
            message("Профили ключей", "Неизвестный элемент файла профилей " + name +
                                           ": он пропущен.||Подробности: ProFileList|" + name);
        } else if (depth == 2 && open) {
            if (name == "ID")
                cur.ID = number(value);
            else if (name == "VZ")
                cur.LVZ = number(value);
            else if (name == "Flag")
                cur.LFLAG = number(value);
            else if (name == "Name")
                cur.SZNAME = std::string_view(value).substr(0, 63);
            else if (name == "KeysSetType")
                cur.SZKEYSETTYPE = std::string_view(value).substr(0, 10);
            else if (name == "KeySet_Processing")
                ks = &cur.GKEYSET_PROCESSING;
            else if (name == "KeySet_Control")
                ks = &cur.GKEYSET_CONTROL;
            else if (name == "KeySet_Control1")
                ks = &cur.GKEYSET_CONTROL1;
            else if (name == "KeySet_ARMKBRN")
                ks = &cur.GKEYSET_ARMKBRN;
            else
                message("Профили ключей", "Неизвестный элемент профиля " + name +
                                           ": он пропущен.||Подробности: ProFile|" + name);
        } else if (depth == 3 && open && ks) {
            std::string_view v(value);
            if (name == "Type")
                ks->TYPE = v.substr(0, 30);
            else if (name == "PSE")
                ks->SZPSE = v.substr(0, 254);
            else if (name == "GDBM")
                ks->SZGDBM = v.substr(0, 254);
            else if (name == "LDAP")
                ks->SZLDAP = v.substr(0, 254);
            else if (name == "FlagINIT")
                ks->FLAGINIT = number(v);
            else if (name == "Flag")
                ks->FLAG = number(v);
            else
                message("Профили ключей", "Неизвестный элемент набора ключей " + name +
                                           ": он пропущен.||Подробности: KeySet_Processing|" +
                                           name);
        }
    }
    // No further ProFile tag follows the last profile, so it has to be stored here.
    finish();
    return 0;
}

// With reload 0 the file is read only while the list is empty, which makes the call cheap enough
// to stand at the start of other methods. Any other value empties the list first, and changes that
// were not saved are lost. The result is 0 in all cases, so a caller must look at the list itself.
int cSVK::mLoadProfiles(int32_t reload) {
    if (mInit(0) != 0)
        return 0;
    profiles();
    if (reload)
        profiles().free();
    if (!profiles().empty())
        return 0;
    std::string file = profileFileName();
    if (!fs::exists(file) && fs::exists("SPKI_Profiles.dbf"))
        mProfilesDbf2Xml("SPKI_Profiles.dbf", file);
    // Asked again because the conversion may have failed to write the file.
    if (!fs::exists(file))
        return 0;
    cXML xml;
    xml.mInit();
    tqXML q;
    xml.mXML_NextFile(q, file);
    profilesFromTags(q, profiles());
    xml.mFreeQueue(q);
    return 0;
}

// Reports a failed write to the user itself and returns -1, so callers need no message of their
// own.
int cSVK::writeProfilesFile(const std::string& file, const std::string& text) {
    Status st = fs::writeAtomic(file, text);
    if (!st.ok()) {
        message("Ошибка записи файла", "Ошибка создания|\"" + file + "\"|" +
                                           cMisc().mGetErrorText(static_cast<int32_t>(st.code())));
        return -1;
    }
    return 0;
}

int cSVK::mSaveProfiles() {
    if (mInit(0) != 0)
        return 0;
    profiles();
    std::string file = profileFileName();
    // An empty list is stored as no file at all, not as an empty ProFileList. A failed removal is
    // not reported.
    if (profiles().empty()) {
        (void)fs::removeFile(file);
        return 0;
    }
    writeProfilesFile(file, profilesText(profiles()));
    return 0;
}

// Goes by way of the XML file and leaves the list in memory alone; mLoadProfiles reads the result
// afterwards. Every row becomes a KBR profile of variant 1 with only its Processing set filled.
int cSVK::mProfilesDbf2Xml(std::string_view dbf, std::string_view xmlFile) {
    Queue<DbfProfileRow> rows;
    cDBF reader;
    reader.mDBF2Queue(dbf, rows, cDBF::kUpperNames, 0,
                      "ID,szName,szPSE,szGDBM,szLDAP,FlagINIT,szDiskA,lFlag,szDummy1,szDummy2,"
                      "szDummy3,szDummy4");
    Queue<gSPKIProfile> list;
    for (const DbfProfileRow& r : rows) {
        gSPKIProfile p;
        p.ID = r.ID;
        p.SZNAME = trimRight(r.SZNAME.view()).substr(0, 127);
        p.SZKEYSETTYPE = "KBR";
        p.LVZ = 1;
        p.LFLAG = r.LFLAG;
        p.GKEYSET_PROCESSING.TYPE = "Processing";
        p.GKEYSET_PROCESSING.SZPSE = trimRight(r.SZPSE.view());
        p.GKEYSET_PROCESSING.SZGDBM = trimRight(r.SZGDBM.view());
        p.GKEYSET_PROCESSING.SZLDAP = trimRight(r.SZLDAP.view());
        p.GKEYSET_PROCESSING.FLAGINIT = r.FLAGINIT;
        list.add(p);
    }
    writeProfilesFile(std::string(xmlFile), profilesText(list));
    return 0;
}

// Creates the queue on first use, so the reference is always valid; the owner object carries the
// matching delete.
Queue<gSPKIProfile>& cSVK::profiles() {
    if (!PQSPKI_PROFILES2)
        PQSPKI_PROFILES2 = SvkOwned<Queue<gSPKIProfile>>(new Queue<gSPKIProfile>,
                                                         [](Queue<gSPKIProfile>* q) { delete q; });
    return *PQSPKI_PROFILES2;
}

// IDs 1, 2 and 5 give 6, as gaps are not filled; an empty list gives 1.
int32_t cSVK::newProfileId() {
    int32_t top = 0;
    for (const auto& p : profiles())
        top = std::max(top, p.ID);
    return top + 1;
}

// Returns a copy for the window to edit, so the list stays unchanged until applyProfile. In mode 1
// the profile at `pos`, if there is one, serves as the template and only its ID and FLAGINIT
// values are replaced.
gSPKIProfile cSVK::profileForWindow(int32_t mode, std::size_t pos) {
    gSPKIProfile rec;
    if (profiles().get(pos))
        rec = *profiles().get(pos);
    if (mode == 1) {
        rec.ID = newProfileId();
        for (GSPKI_KEYSET* k : {&rec.GKEYSET_PROCESSING, &rec.GKEYSET_CONTROL, &rec.GKEYSET_ARMKBRN,
                                &rec.GKEYSET_CONTROL1})
            k->FLAGINIT = 0x1 | 0x4 | 0x8;
    }
    const char* names[4] = {"Processing", "Control", "ARMKBRN", "Control1"};
    GSPKI_KEYSET* sets[4] = {&rec.GKEYSET_PROCESSING, &rec.GKEYSET_CONTROL, &rec.GKEYSET_ARMKBRN,
                             &rec.GKEYSET_CONTROL1};
    // All four types are set even for unused sets, since profilesText leaves out a set whose type
    // is blank.
    for (int i = 0; i < 4; ++i)
        sets[i]->TYPE = names[i];
    return rec;
}

// Returns the text of the refusal, or an empty string when the profile is acceptable. applyProfile
// does not ask again, and a KBR profile saved with variant 3 would come back from the reload as
// variant 1.
std::string cSVK::profileCheck(const gSPKIProfile& rec) {
    if (rec.SZKEYSETTYPE.view() == "KBR" && rec.LVZ == 3)
        return "Для набора ключей \"" + rec.SZKEYSETTYPE.str() + "\" вариант защиты " +
               std::to_string(rec.LVZ) + " невозможен!";
    return {};
}

// Mode 1 adds, 2 replaces and 3 deletes. An unknown mode or a position the list refuses returns -1
// before anything is saved.
int cSVK::applyProfile(int32_t mode, std::size_t pos, const gSPKIProfile& rec) {
    profiles();
    if (mode == 1) {
        gSPKIProfile r = rec;
        // Never a second profile under one ID, whatever the window's ID field was set to.
        if (r.ID <= 0 || mFindProfile(r.ID))
            r.ID = newProfileId();
        profiles().add(r);
    } else if (mode == 2) {
        if (!profiles().put(pos, rec))
            return -1;
    } else if (mode == 3) {
        if (!profiles().del(pos))
            return -1;
    } else {
        return -1;
    }
    mSaveProfiles();
    // Reading the file back gives the list the form the parser produces, so memory matches what
    // was stored.
    mLoadProfiles(1);
    return 0;
}

// Returns -99 when initialisation fails, otherwise 0, even if no window is bound.
int cSVK::mProfileWindow(int32_t mode, std::size_t pos) {
    if (mInit(0) != 0)
        return -99;
    mLoadProfiles(0);
    if (SvkKeyWindows* w = SvkKeyWindows::bound())
        w->profileWindow(*this, mode, pos);
    return 0;
}

// Opens the key sets each profile works with, counts the secret keys near or past their end, and
// leaves the warning in the profile's SZERROR and LSTYLEERR. The result is always 0.
int cSVK::mCheckExpiringKeys() {
    if (mInit(0) != 0 || !PCSPKI1)
        return 0;
    mLoadProfiles(0);
    const int32_t now = today();
    for (gSPKIProfile& p : profiles()) {
        // Cleared before the flag test, so a profile that is no longer checked does not keep an
        // old warning.
        p.SZERROR.clear();
        p.LSTYLEERR = 0;
        // Both low bits must be set: LFLAG 3 or 7 is checked, 1 or 2 is not.
        if ((p.LFLAG & 3) != 3)
            continue;
        std::vector<const GSPKI_KEYSET*> sets;
        // KBR checks Processing alone; KBRN adds ARMKBRN, and Control only for variant 3. Any
        // other type leaves `sets` empty and gets no warning.
        std::string_view type = p.SZKEYSETTYPE.view();
        if (type == "KBR") {
            sets = {&p.GKEYSET_PROCESSING};
        } else if (type == "KBRN") {
            sets = {&p.GKEYSET_PROCESSING};
            if (p.LVZ == 3)
                sets.push_back(&p.GKEYSET_CONTROL);
            sets.push_back(&p.GKEYSET_ARMKBRN);
        }
        int soon = 0, ended = 0;
        for (const GSPKI_KEYSET* k : sets) {
            if (k->SZPSE.empty() || k->SZGDBM.empty())
                continue;
            Queue<QSPKI_CERTLIST> list;
            int32_t ctx = 0;
            mOpenCtxByPath(list, ctx, static_cast<uint32_t>(k->FLAGINIT), k->SZGDBM.view(),
                           k->SZPSE.view());
            // Only the certificate list is needed from here on, so the context is released at
            // once; otherwise each check would leave contexts open.
            if (ctx)
                PCSPKI1->mVCERT_Uninitialize(ctx);
            for (const auto& c : list) {
                // Days left, from day numbers: with today 80000, an end on 80031 gives 31 and
                // counts as soon, 80032 does not, and 80000 itself gives 0 and counts as ended. An
                // end date of 0 means none is given and is kept out of the ended count.
                int32_t left = c.NOTAFTERPRIVATE - now;
                if (left >= 1 && left <= 31)
                    ++soon;
                else if (c.FWORKING && c.NOTAFTERPRIVATE != 0 && left <= 0)
                    ++ended;
            }
        }
        std::string err;
        if (soon > 0)
            err = "Истекает срок секретных ключей. Кол-во " + std::to_string(soon);
        // A working key that has already ended is warned about too: it signs nothing more.
        if (ended > 0)
            err += std::string(err.empty() ? "" : ". ") + "Истек срок секретных ключей. Кол-во " +
                   std::to_string(ended);
        if (!err.empty()) {
            p.SZERROR = err;
            p.LSTYLEERR = 1;
        }
    }
    return 0;
}

// 0 stands both for an unknown ID and for failed initialisation.
int32_t cSVK::mProfileVZ(int32_t id) {
    if (mInit(0) != 0)
        return 0;
    mLoadProfiles(0);
    const gSPKIProfile* p = mFindProfile(id);
    return p ? p->LVZ : 0;
}

} // namespace tq
