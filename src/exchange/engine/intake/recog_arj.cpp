// Received ARJ archives: the archive type from the name recorded in the main header, from the
// member names and from nested archives, and the dispatch to the scanner of the type.
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq {

using namespace intake;

namespace {

// The archive type of the core's own form (the reserve-requirement archives).
constexpr int32_t kArchiveFor = 1;

// The extension comes back in upper case and without its dot: "a.b.arj" gives "ARJ", while a name
// with no dot, or one that ends in a dot, gives an empty string. The rules' extensions are
// compared with this result as it stands, so they have to be written in upper case.
std::string lastExt(std::string_view n) {
    std::size_t d = n.rfind('.');
    return d == std::string_view::npos ? std::string() : upper1251(n.substr(d + 1));
}
// Fits a number to exactly four characters: "12" becomes "0012", "12345" keeps its last four as
// "2345", and a blank number becomes "0000".
std::string four(std::string_view digits) {
    std::string d(trim(digits));
    if (d.size() < 4)
        d.insert(0, 4 - d.size(), '0');
    return d.substr(d.size() - 4);
}

// The rules of the archive type (ExdModules::archiveRules) as the bank reads them: "%R" and
// "%F" in a rule's text stand for the bank's registration and branch numbers.
class ArchiveRules {
public:
    explicit ArchiveRules(cEXD& exd)
        : all_(exd.modules().archiveRules()), regn_(four(exd.SZBANKREGN.view())),
          fil_(four(exd.SZNUMFIL.view())) {}
    // The first rule of the site after `after` that matches the name (`ext`: the extension the
    // rule's is held against); null: none.
    const ExdArchiveRule* find(ExdArchiveSite site, std::string_view name, std::string_view ext,
                               const ExdArchiveRule* after = nullptr) const {
        // Passing the previous hit as `after` resumes right behind it, so a caller can walk all
        // matching rules in table order. `after` has to be a pointer into this same table, because
        // the loop runs on from it until it meets the table's end.
        const ExdArchiveRule* at = after ? after + 1 : all_.data();
        for (; at != all_.data() + all_.size(); ++at)
            if (at->site == site && matches(*at, name, ext))
                return at;
        return nullptr;
    }

private:
    bool matches(const ExdArchiveRule& r, std::string_view name, std::string_view ext) const {
        // Length 0 accepts any length; otherwise the whole name, extension included, must have
        // exactly that many characters.
        if (r.length != 0 && name.size() != static_cast<std::size_t>(r.length))
            return false;
        // A null extension accepts any. The value tested is the caller's `ext`, which need not
        // belong to `name`: for a nested archive the two come from different members.
        if (r.ext && ext != r.ext)
            return false;
        const std::string text = expand(r.text);
        switch (r.match) {
        case ExdArchiveMatch::Begins:
            return name.starts_with(text);
        case ExdArchiveMatch::Contains:
            return name.find(text) != std::string_view::npos;
        case ExdArchiveMatch::Part: {
            // The first part must equal the rule's text in full, not just begin with it. `second`
            // is then a prefix of the next part, and `secondLength`, unless 0, fixes that part's
            // whole length. The code counts on nameParts to give at least two entries for any name
            // that gets this far.
            const std::vector<std::string> p = nameParts(name);
            if (p[0] != text)
                return false;
            if (!r.second)
                return true;
            return p[1].starts_with(r.second) &&
                   (r.secondLength == 0 || p[1].size() == static_cast<std::size_t>(r.secondLength));
        }
        }
        return false;
    }
    std::string expand(std::string_view text) const {
        std::string out;
        // With a registration number of "0012" the text "A%R_" becomes "A0012_". A percent sign
        // before any other character, or at the very end of the text, is copied unchanged.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 1 < text.size() &&
                (text[i + 1] == 'R' || text[i + 1] == 'F')) {
                out += text[i + 1] == 'R' ? regn_ : fil_;
                ++i;
            } else {
                out += text[i];
            }
        }
        return out;
    }
    // The pointers that find returns refer to the table viewed here, not to copies, so comparing
    // and stepping them is valid.
    std::span<const ExdArchiveRule> all_;
    std::string regn_, fil_;
};

// `method`: the recogniser that met the name, named in the box's details (none for a
// container's member).
void warnLength(const ExdArchiveRule& r, std::string_view name, std::string_view method = {}) {
    message("Квитанция не распознана",
            std::string(r.lengthText) + " Непонятая длина файла " + std::string(name) + "|" +
                std::to_string(name.size()) +
                (method.empty() ? std::string() : "||Подробности: " + std::string(method)),
            Icon::Warning);
}

} // namespace

// Gives the entry to the scanner a module registered for this archive type and passes on its
// result. When there is none, the type's scanner name and the entry's name go to
// unprovidedScanner, whose result is returned instead.
int cExdIntake::callScanner(int32_t archiveType, Queue<QAR>& qAr, QAR& e,
                            const Queue<qArjList>& list) {
    if (ExdReceiptScanner s = exd_.modules().archiveScanner(archiveType))
        return s(exd_, qAr, e, list);
    return ExdModules::unprovidedScanner(exd_, exd_.modules().archiveScannerName(archiveType),
                                         trimRight(e.NAME.view()));
}

int cExdIntake::callScanner(ExdReceiptKind kind, Queue<QAR>& qAr, QAR& e) {
    // Receipts found by kind come without an archive listing, so the scanner gets an empty queue
    // and must not index into it.
    if (ExdReceiptScanner s = exd_.modules().receiptScanner(kind))
        return s(exd_, qAr, e, Queue<qArjList>());
    return ExdModules::unprovidedScanner(exd_, ExdModules::receiptScannerName(kind),
                                         trimRight(e.NAME.view()));
}

// Unpacks one listed member of the entry's archive into `out`. Callers treat any result but 0 as
// failure; -2 marks an entry that holds no data. `out` is cleared first, so that early exit leaves
// no text of a previous member behind.
int cExdIntake::unpack(const QAR& e, const qArjList& m, std::string& out) {
    out.clear();
    if (!e.PTR || e.LSIZE <= 0)
        return -2;
    return arj_->mUnARJ_Member2Heap(std::string_view(e.PTR, static_cast<std::size_t>(e.LSIZE)), m,
                                    out);
}

// Gives the entry a new block with `data` at its start and `extra` spare bytes behind, which LSIZE
// does not count. The new block is allocated before the old one is freed, so a failed allocation
// leaves the entry as it was. `data` must lie outside the entry's current block, since that block
// is freed before the copy.
void cExdIntake::setEntryData(QAR& e, std::string_view data, std::size_t extra) {
    char* block = exd_.PCIO->mHeapAlloc(data.size() + extra + 1);
    if (!block)
        return;
    exd_.PCIO->mHeapFree(e.PTR);
    std::memcpy(block, data.data(), data.size());
    e.PTR = block;
    e.PSTR = block;
    e.LSIZE = static_cast<int32_t>(data.size());
}

int cExdIntake::mCheckNameBIC(std::string_view name) {
    // The five characters 2 to 6 of the name are held against characters 5 to 9 of the bank's own
    // BIC and then of each branch's. A name too short to give any such characters matches nobody,
    // because an empty part is refused.
    const std::string part = chars(name, 2, 6);
    auto matches = [&](std::string_view bic) { return !part.empty() && chars(bic, 5, 9) == part; };
    if (matches(exd_.SZBANKBIC.view()))
        return 1;
    if (exd_.PQBRANCH)
        for (const tqBranch& b : *exd_.PQBRANCH)
            if (matches(b.SZBIC.view()))
                return 1;
    exd_.mLog("Не для вас (по БИКу) " + part + " = " + chars(exd_.SZBANKBIC.view(), 5, 9), 1);
    return 0;
}

int cExdIntake::mScanKVT_ARJ(Queue<QAR>& qAr, QAR& e) {
    Queue<qArjList> list;
    if (e.PTR && e.LSIZE > 0)
        arj_->mARJ_ListBuff(e.PTR, static_cast<uint32_t>(e.LSIZE), list);
    // An entry without data also ends here, since its list was never filled. The result -1 means
    // that the archive could not be read, while an archive that was read but not recognised gives
    // 0.
    if (list.empty()) {
        exd_.mLog("mScanKVT_ARJ: ARJ файл не распознан (records(qUnARJ) = 0)", 1);
        return -1;
    }
    if (std::abs(list[1].LEVEL) != 1) {
        exd_.mLog("mScanKVT_ARJ: Сообщите разработчику:|abs(qUnARJ.level) != 1|", 1);
        return -1;
    }
    // Record 1 of the list carries the name from the archive's own header; the members start at
    // record 2. The name is put in upper case because the fixed names below and the header rules
    // are compared exactly.
    const std::string name = upper1251(trimRight(list[1].SZFN.view())).substr(0, 62);
    if (name == "TMP.ARJ")
        return mScanKVT_ARJ_TMP(qAr, e, list);
    if (name == "TRNS.ARJ")
        return mScanKVT_ARJ_TRNS(qAr, e, list);
    if (name == "FORSEND.ARJ" || name == "KVIT.ARJ" || name == "UV.ARJ")
        return mScanKVT_ARJ_FORSEND(qAr, e, list);
    const std::vector<std::string> p = nameParts(name);
    auto unknown = [&] {
        exd_.mLog("mScanKVT_ARJ:  нераспознанный тип " + p[0] + " архива: " + name, 1);
    };
    const ArchiveRules rules(exd_);
    const std::string ext = lastExt(name);
    // A Members rule that finds no type is the one case that leads on to the next matching rule;
    // the other actions return at once. The order of the rules therefore decides which one takes
    // effect.
    for (const ExdArchiveRule* r = rules.find(ExdArchiveSite::Header, name, ext); r;
         r = rules.find(ExdArchiveSite::Header, name, ext, r)) {
        switch (r->action) {
        case ExdArchiveAction::Type:
            return mScanKVT_ARJ_onType(qAr, e, list, r->type);
        case ExdArchiveAction::Keep:
            if (r->lengthText)
                warnLength(*r, name, "mScanKVT_ARJ");
            // Type 0 still goes through the common dispatch: unless something is registered for
            // it, the archive is logged there as unrecognised and the result is 0.
            return mScanKVT_ARJ_onType(qAr, e, list, 0);
        case ExdArchiveAction::Members: {
            int32_t t = 0;
            mScanKVT_ARJ_ByMembers(e, list, t);
            if (t != 0)
                return mScanKVT_ARJ_onType(qAr, e, list, t);
            break;
        }
        case ExdArchiveAction::Unknown:
            unknown();
            return 0;
        }
    }
    // Reached when no header rule matched or when the matching ones settled nothing; the member
    // names are the last resort before the archive is reported as unknown.
    int32_t type = 0;
    mScanKVT_ARJ_ByMembers(e, list, type);
    if (type != 0)
        return mScanKVT_ARJ_onType(qAr, e, list, type);
    unknown();
    return 0;
}

// Works out the type from the member list and writes `type` only on a match, so callers pass in 0
// and read 0 as not found. The loop does not stop at a hit: a later matching name replaces an
// earlier one, but nested archives are opened only while the type is still 0.
int cExdIntake::mScanKVT_ARJ_ByMembers(QAR& e, const Queue<qArjList>& list, int32_t& type) {
    bool prefix = false, nested = false;
    const ArchiveRules rules(exd_);
    for (const qArjList& m : list) {
        const std::string n(trimRight(m.SZFN.view()));
        if (std::abs(m.LEVEL) == 1) {
            // The level 1 records decide how the deeper ones after them are examined. A name
            // starting with "{" turns on the comparison by name, a "GU" name of 21 characters
            // turns on the opening of nested archives, and a name that fits no case turns on both.
            // Neither flag is turned off again within the list.
            if (n.starts_with("{"))
                prefix = true;
            else if (const ExdArchiveRule* r = rules.find(ExdArchiveSite::Top, n, lastExt(n)))
                type = r->type;
            else if (n.starts_with("GU")) {
                if (n.size() == 21)
                    nested = true;
            } else
                prefix = nested = true;
            continue;
        }
        if (prefix)
            if (const ExdArchiveRule* r = rules.find(ExdArchiveSite::Inner, n, lastExt(n)))
                type = r->type;
        if (nested && type == 0) {
            std::string data;
            if (unpack(e, m, data) != 0) {
                message("Квитанция не распознана",
                        "Вложенный архив квитанции " + e.NAME.str() +
                            " не распакован: архив поврежден.||Подробности: Err UnArj",
                        Icon::Warning);
                // One damaged member does not end the search; the next may still give the type.
                continue;
            }
            Queue<qArjList> inner;
            if (arj_->mARJ_ListBuff(data.data(), static_cast<uint32_t>(data.size()), inner) != 0 ||
                inner.empty()) {
                message("Квитанция не распознана",
                        "Вложенный архив квитанции " + e.NAME.str() +
                            " пуст или поврежден: его список файлов не прочитан.||Подробности: "
                            "Err ScanTXT",
                        Icon::Warning);
                continue;
            }
            // The nested archive's type by its first member's letter and its second's kind.
            if (inner.records() >= 2) {
                // Record 1 of the nested list is its header record and record 2 its first stored
                // file, so the rule is tested with the name from one and the extension from the
                // other. That is why at least two records are needed.
                const std::string first = upper1251(trimLeft(inner[1].SZFN.view()));
                const std::string ext = lastExt(trimRight(inner[2].SZFN.view()));
                if (const ExdArchiveRule* r = rules.find(ExdArchiveSite::Nested, first, ext))
                    type = r->type;
            }
        }
    }
    return 0;
}

int cExdIntake::mScanKVT_ARJ_TMP(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list) {
    const ArchiveRules rules(exd_);
    std::string last;
    // Starts at 2 to pass over the header record. The first member that fits a rule decides, and
    // `last` keeps the name most recently looked at for the log line when none does.
    for (std::size_t i = 2; i <= list.records(); ++i) {
        last = upper1251(trimRight(list[i].SZFN.view()));
        if (const ExdArchiveRule* r = rules.find(ExdArchiveSite::Temp, last, lastExt(last)))
            return mScanKVT_ARJ_onType(qAr, e, list, r->type);
    }
    exd_.mLog("mScanKVT_ARJ_TMP нераспознал архив " + last, 1);
    return 0;
}

int cExdIntake::mScanKVT_ARJ_TRNS(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list) {
    const ArchiveRules rules(exd_);
    std::string last;
    for (std::size_t i = 2; i <= list.records(); ++i) {
        last = upper1251(trimRight(list[i].SZFN.view()));
        if (const ExdArchiveRule* r = rules.find(ExdArchiveSite::Transport, last, lastExt(last))) {
            // The log line is optional in a rule and null when there is nothing to say.
            if (r->logLine)
                exd_.mLog(r->logLine, 1);
            return mScanKVT_ARJ_onType(qAr, e, list, r->type);
        }
    }
    exd_.mLog("mScanKVT_ARJ_TRNS нераспознал архив " + last, 1);
    return 0;
}

int cExdIntake::mScanKVT_ARJ_FORSEND(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list) {
    const ArchiveRules rules(exd_);
    int32_t type = 0;
    std::string n;
    // Upper case on both sides makes the comparison with the member's name independent of its
    // letter case.
    const std::string header = upper1251("Заголовок.xml");
    for (std::size_t i = 2; i <= list.records(); ++i) {
        const qArjList& m = list[i];
        n = upper1251(trimRight(m.SZFN.view())).substr(0, 126);
        if (n == header) {
            std::string data;
            if (unpack(e, m, data) != 0) {
                exd_.mLog("mScanKVT_ARJ_FORSEND Ошибка встроенного UnArj: " +
                              std::string(m.SZFN.view()),
                          1);
                continue;
            }
            tqZagolovok z;
            std::string why;
            if (mParse_Zagolovok(exd_, data, z, &why) < 0) {
                // An unreadable header names no kind: the members decide as if it were absent.
                exd_.mLog("mScanKVT_ARJ_FORSEND Заголовок.xml не прочитан: " + why, 2);
                continue;
            }
            // This code in the header settles the type at once, whatever other members follow. Any
            // other code is only logged, and the header's own name then goes through the member
            // rules below like the rest.
            if (z.KOD.view() == "ФОР") {
                type = kArchiveFor;
                break;
            }
            exd_.mLog("mScanKVT_ARJ_FORSEND не распознал gZagolovok.Kod = " +
                          std::string(z.KOD.view()),
                      1);
        }
        // A rule without `stop` sets the type only provisionally. If member 2 sets type 7 without
        // it and member 3 sets type 9 with it, the archive is of type 9.
        bool stop = false;
        if (const ExdArchiveRule* r = rules.find(ExdArchiveSite::Member, n, lastExt(n))) {
            if (r->action == ExdArchiveAction::Type)
                type = r->type;
            if (r->lengthText)
                warnLength(*r, n);
            stop = r->stop;
        } else if (int32_t t = exd_.modules().archiveTypeOfCode(nameParts(n)[0]); t != 0) {
            // The archive types named by their code (the modules' and the owners').
            type = t, stop = true;
        }
        if (stop)
            break;
    }
    // Here `n` is the last name examined, which is the final member's unless a rule with `stop`
    // ended the loop earlier without giving a type.
    if (type == 0)
        if (const ExdArchiveRule* r = rules.find(ExdArchiveSite::LastName, n, lastExt(n)))
            type = r->type;
    if (type != 0)
        return mScanKVT_ARJ_onType(qAr, e, list, type);
    exd_.mLog("mScanKVT_ARJ_FORSEND не распознал архив " + n, 1);
    return 0;
}

// The last step of all the recognition paths. The core's own form comes first, then a module's
// intake scanner, which also gets this object, and then the plain archive scanner.
int cExdIntake::mScanKVT_ARJ_onType(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list,
                                    int32_t type) {
    // The reserve-requirement archives of the core's own form.
    if (type == kArchiveFor)
        return mScanKVT_ARJ_onType_FOR(e, list);
    // The other archive types are read by the module that provides them.
    if (ExdIntakeScanner scan = exd_.modules().intakeScanner(type))
        return scan(*this, qAr, e, list);
    // A type counts as unknown only when it has neither a name nor a scanner. A named type without
    // a scanner goes on to callScanner, which reports it as not provided.
    if (exd_.modules().archiveScannerName(type).empty() && !exd_.modules().archiveScanner(type)) {
        exd_.mLog("mScanKVT_ARJ_onType не распознан тип архива " + std::to_string(type), 1);
        return 0;
    }
    return callScanner(type, qAr, e, list);
}

} // namespace tq
