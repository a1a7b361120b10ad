// Received ARJ archives: the archive type from the name recorded in the main header, from the
// member names and from nested archives, and the dispatch to the scanner of the type.
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq {

using namespace intake;

namespace {

bool begins(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}
std::string lastExt(std::string_view n) {
    std::size_t d = n.rfind('.');
    return d == std::string_view::npos ? std::string() : upper(n.substr(d + 1));
}
std::string four(std::string_view digits) {
    std::string d(trim(digits));
    if (d.size() < 4)
        d.insert(0, 4 - d.size(), '0');
    return d.substr(d.size() - 4);
}

} // namespace

int cExdIntake::callScanner(int32_t archiveType, Queue<QAR>& qAr, QAR& e,
                            const Queue<qArjList>& list) {
    if (ExdReceiptScanner s = exd_.modules().archiveScanner(archiveType))
        return s(exd_, qAr, e, list);
    return ExdModules::unprovidedScanner(exd_, ExdModules::archiveScannerName(archiveType),
                                         trimRight(e.NAME.view()));
}

int cExdIntake::callScanner(ExdReceiptKind kind, Queue<QAR>& qAr, QAR& e) {
    if (ExdReceiptScanner s = exd_.modules().receiptScanner(kind))
        return s(exd_, qAr, e, Queue<qArjList>());
    return ExdModules::unprovidedScanner(exd_, ExdModules::receiptScannerName(kind),
                                         trimRight(e.NAME.view()));
}

int cExdIntake::unpack(const QAR& e, const qArjList& m, std::string& out) {
    out.clear();
    if (!e.PTR || e.LSIZE <= 0 || m.LDATAOFFSET > static_cast<uint32_t>(e.LSIZE) ||
        m.COMPRESSED_SIZE > static_cast<uint32_t>(e.LSIZE) - m.LDATAOFFSET)
        return -2;
    int rc = arj_->mUnARJ_Buff2Heap(e.PTR + m.LDATAOFFSET, m.COMPRESSED_SIZE, out, m.METHOD, m.LCRC,
                                    m.ORIGINAL_SIZE);
    if (rc != 0) {
        out.clear();
        return rc;
    }
    // The block carries a NUL after the data.
    if (out.size() > m.ORIGINAL_SIZE)
        out.resize(m.ORIGINAL_SIZE);
    return 0;
}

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

int32_t cExdIntake::mAccTypeByLetter(char letter) {
    switch (letter) {
    case 'O':
    case 'N':
    case 'U':
        return 5;
    case 'P':
        return 9;
    case 'S':
        return 8;
    default:
        return 0;
    }
}

int cExdIntake::mScanKVT_ARJ(Queue<QAR>& qAr, QAR& e) {
    Queue<qArjList> list;
    if (e.PTR && e.LSIZE > 0)
        arj_->mARJ_ListBuff(e.PTR, static_cast<uint32_t>(e.LSIZE), list);
    if (list.empty()) {
        exd_.mLog("mScanKVT_ARJ: ARJ файл не распознан (records(qUnARJ) = 0)", 1);
        return -1;
    }
    if (std::abs(list[1].LEVEL) != 1) {
        exd_.mLog("mScanKVT_ARJ: Сообщите разработчику:|abs(qUnARJ.level) != 1|", 1);
        return -1;
    }
    const std::string name = upper(trimRight(list[1].SZFN.view())).substr(0, 62);
    if (name == "TMP.ARJ")
        return mScanKVT_ARJ_TMP(qAr, e, list);
    if (name == "TRNS.ARJ")
        return mScanKVT_ARJ_TRNS(qAr, e, list);
    if (name == "FORSEND.ARJ" || name == "KVIT.ARJ" || name == "UV.ARJ")
        return mScanKVT_ARJ_FORSEND(qAr, e, list);
    const std::vector<std::string> p = nameParts(name);
    const std::size_t L = name.size();
    int32_t type = 0;
    auto unknown = [&] {
        exd_.mLog("mScanKVT_ARJ:  нераспознанный тип " + p[0] + " архива: " + name, 1);
    };
    if (p[0] == "AFN") {
        if (L == 36)
            type = 4;
        else if (L == 38)
            type = 35;
        else
            message("mScanKVT_ARJ", "AFN Непонятая длина файла " + name + "|" + std::to_string(L),
                    Icon::Warning);
        return mScanKVT_ARJ_onType(qAr, e, list, type);
    }
    if (p[0] == "UV") {
        if (L == 24)
            return mScanKVT_ARJ_onType(qAr, e, list, 16);
        unknown();
        return 0;
    }
    if (p[0] == "GU") {
        if ((begins(p[1], "NN") || begins(p[1], "ON")) && p[1].size() == 21)
            return mScanKVT_ARJ_onType(qAr, e, list, 17);
        int rc = 0;
        for (char first : {'S', 'P'}) {
            if (!begins(p[1], std::string(1, first)) || p[1].size() != 18)
                continue;
            int32_t t = 0;
            mScanKVT_ARJ_ByMembers(e, list, t);
            if (t != 0)
                rc = mScanKVT_ARJ_onType(qAr, e, list, t), type = t;
        }
        if (type != 0)
            return rc;
    } else if (p[0] == "ZRFM") {
        return mScanKVT_ARJ_onType(qAr, e, list, 19);
    } else if (begins(name, "UV")) {
        if (L == 23 || L == 20)
            return mScanKVT_ARJ_onType(qAr, e, list, 16);
    } else if (begins(name, "NN") || begins(name, "ON")) {
        if (L == 21)
            return mScanKVT_ARJ_onType(qAr, e, list, 17);
    }
    if (begins(p[0], "{")) {
        mScanKVT_ARJ_ByMembers(e, list, type);
        if (type != 0)
            return mScanKVT_ARJ_onType(qAr, e, list, type);
    }
    if (p[0].empty() && p[1] == "AFN")
        return mScanKVT_ARJ_onType(qAr, e, list, 35);
    mScanKVT_ARJ_ByMembers(e, list, type);
    if (type != 0)
        return mScanKVT_ARJ_onType(qAr, e, list, type);
    unknown();
    return 0;
}

int cExdIntake::mScanKVT_ARJ_ByMembers(QAR& e, const Queue<qArjList>& list, int32_t& type) {
    bool prefix = false, nested = false;
    for (const qArjList& m : list) {
        const std::string n(trimRight(m.SZFN.view()));
        if (std::abs(m.LEVEL) == 1) {
            if (begins(n, "{"))
                prefix = true;
            else if (begins(n, "GU")) {
                if (n.size() == 24)
                    type = 17;
                else if (n.size() == 21)
                    nested = true;
            } else if (begins(n, "NN") || begins(n, "ON"))
                type = 17;
            else
                prefix = nested = true;
            continue;
        }
        if (prefix) {
            const std::string f4 = n.substr(0, 4);
            if (f4 == "UVAN" || f4 == "UVBN")
                type = 16;
            else if (f4 == "UVDI")
                type = 18;
            else if (f4 == "AFN_")
                type = 4;
        }
        if (nested && type == 0) {
            std::string data;
            if (unpack(e, m, data) != 0) {
                message("mScanKVT_ARJ_ByMembers", "Err UnArj", Icon::Warning);
                continue;
            }
            Queue<qArjList> inner;
            if (arj_->mARJ_ListBuff(data.data(), static_cast<uint32_t>(data.size()), inner) != 0 ||
                inner.empty()) {
                message("mScanKVT_ARJ_ByMembers", "Err ScanTXT", Icon::Warning);
                continue;
            }
            std::string_view innerName = trimLeft(inner[1].SZFN.view());
            const int32_t candidate =
                innerName.empty() ? 0 : mAccTypeByLetter(upper(innerName.substr(0, 1))[0]);
            if (inner.records() >= 2) {
                const std::string ext = lastExt(trimRight(inner[2].SZFN.view()));
                if (ext == "TXT")
                    type = candidate;
                else if (ext == "XML")
                    type = 17;
            }
        }
    }
    return 0;
}

int cExdIntake::mScanKVT_ARJ_TMP(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list) {
    std::string last;
    for (std::size_t i = 2; i <= list.records(); ++i) {
        last = upper(trimRight(list[i].SZFN.view()));
        if (last.find("_CKKI.XML") != std::string::npos)
            return mScanKVT_ARJ_onType(qAr, e, list, 6);
    }
    exd_.mLog("mScanKVT_ARJ_TMP нераспознал архив " + last, 1);
    return 0;
}

int cExdIntake::mScanKVT_ARJ_TRNS(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list) {
    const std::string r = four(exd_.SZBANKREGN.view()), f = four(exd_.SZNUMFIL.view());
    std::string last;
    for (std::size_t i = 2; i <= list.records(); ++i) {
        last = upper(trimRight(list[i].SZFN.view()));
        int32_t type = 0;
        const char* line = nullptr;
        const char c = last.empty() ? '\0' : last[0];
        if (last.substr(0, 10) == r + "_" + f + "_")
            type = 7, line = "---------------ФТС 2 квиток";
        else if (last.substr(0, 8) == r + f)
            type = 7, line = "---------------ФТС 2 квиток ТИП 2";
        else if (c == 'O' || c == 'N')
            type = 5, line = "---------------ФНС 2 квиток";
        else if (c == 'P')
            type = 9, line = "---------------ПФ 2 квиток";
        else if (c == 'S')
            type = 8, line = "---------------ФСС 2 квиток";
        else if (c == 'U')
            type = 5, line = "---------------ФНС КЭСП 2 квиток";
        if (type) {
            exd_.mLog(line, 1);
            return mScanKVT_ARJ_onType(qAr, e, list, type);
        }
    }
    exd_.mLog("mScanKVT_ARJ_TRNS нераспознал архив " + last, 1);
    return 0;
}

int cExdIntake::mScanKVT_ARJ_FORSEND(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list) {
    int32_t type = 0;
    std::string n;
    const std::string header = upper("Заголовок.xml");
    for (std::size_t i = 2; i <= list.records(); ++i) {
        const qArjList& m = list[i];
        n = upper(trimRight(m.SZFN.view())).substr(0, 126);
        if (n == header) {
            std::string data;
            if (unpack(e, m, data) != 0) {
                exd_.mLog("mScanKVT_ARJ_FORSEND Ошибка встроенного UnArj: " +
                              std::string(m.SZFN.view()),
                          1);
                continue;
            }
            tqZagolovok z;
            mParse_Zagolovok(exd_, data, z);
            if (z.KOD.view() == "ФОР") {
                type = 1;
                break;
            }
            exd_.mLog("mScanKVT_ARJ_FORSEND не распознал gZagolovok.Kod = " +
                          std::string(z.KOD.view()),
                      1);
        }
        const std::vector<std::string> p = nameParts(n);
        const std::string ext = lastExt(n);
        const std::size_t L = n.size();
        bool stop = true;
        const std::string& a = p[0];
        if (a == "IZVTUB") {
            if (L == 43)
                type = 3;
            else if (L == 45)
                type = 34;
            else
                message("mScanKVT_ARJ",
                        "IZVTUB_AFN Непонятая длина файла " + n + "|" + std::to_string(L),
                        Icon::Warning);
        } else if (a == "AFN") {
            if (L == 36)
                type = 4;
            else if (L == 38)
                type = 35;
            else
                message("mScanKVT_ARJ", "AFN Непонятая длина файла " + n + "|" + std::to_string(L),
                        Icon::Warning);
        } else if (a == "UVPSKR") {
            type = ext == "TXT" ? 12 : ext == "XML" ? 38 : 0;
        } else if (a == "UVPSEI") {
            type = ext == "XML" ? 39 : 0;
        } else if (a == "UVDCKR") {
            type = 40, stop = false;
        } else if (a == "UVDCEI") {
            type = 41, stop = false;
        } else if (a == "CB") {
            if (p[1] == "550P")
                type = 32;
            else
                stop = false;
        } else {
            // The archive types named by their code (the modules' and the owners').
            stop = false;
            if (int32_t t = exd_.modules().archiveTypeOfCode(a); t != 0)
                type = t, stop = true;
        }
        if (stop)
            break;
    }
    if (type == 0) {
        const std::string r = four(exd_.SZBANKREGN.view()), f = four(exd_.SZNUMFIL.view());
        const std::string lo = upper(n.substr(0, 3));
        if (begins(n, "UVARHOS") || begins(n, "UVARHSPD") || begins(n, "UVARHVBK"))
            type = 42;
        else if (begins(n, "UVOS") || begins(n, "KVITOS"))
            type = 43;
        else if (lo == "UVZ")
            type = 13;
        else if (!n.empty() && (n[0] == 'Y' || n[0] == 'y') && n.size() == 18)
            type = 14;
        else if (n.size() == 23 && begins(n, r + f))
            type = 7;
    }
    if (type != 0)
        return mScanKVT_ARJ_onType(qAr, e, list, type);
    exd_.mLog("mScanKVT_ARJ_FORSEND не распознал архив " + n, 1);
    return 0;
}

int cExdIntake::mScanKVT_ARJ_onType(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list,
                                    int32_t type) {
    // The reserve-requirement archives of the core's own form.
    if (type == 1)
        return mScanKVT_ARJ_onType_FOR(e, list);
    // The other archive types are read by the module that provides them.
    if (ExdIntakeScanner scan = exd_.modules().intakeScanner(type))
        return scan(*this, qAr, e, list);
    if (ExdModules::archiveScannerName(type).empty() && !exd_.modules().archiveScanner(type)) {
        exd_.mLog("mScanKVT_ARJ_onType не распознан тип архива " + std::to_string(type), 1);
        return 0;
    }
    return callScanner(type, qAr, e, list);
}

} // namespace tq
