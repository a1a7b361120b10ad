#include "ufebs/core/ed_frame.h"

#include "common/tqxml.h"
#include "platform/clock.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_outgoing_check.h"
#include "ufebs/core/ed_view.h"
#include "ufebs/core/ufebs.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace tq {

namespace {

std::atomic<EdHandOverFn> gHandOver{nullptr};

// Every hand-over passes the check of the message first: a message the Bank of Russia would
// refuse is neither numbered nor handed over, and the operator is told which field it lacks.
int checkedHandOver(cUFEBC& u, std::string& text, int32_t& edNo, int32_t edDate,
                    std::string_view author, std::string_view type) {
    EdHandOverFn fn = gHandOver.load();
    if (!fn)
        return 0;
    if (const std::string fault = edOutgoingFault(text, type); !fault.empty()) {
        message("Сообщение не отправлено", fault, Icon::Error);
        return 0;
    }
    return fn(u, text, edNo, edDate, author, type);
}

} // namespace

EdFrameGroup& EdFrameModel::group(std::string title, bool answer) {
    if (tabs.empty())
        tabs.emplace_back();
    EdFrameGroup g;
    g.title = std::move(title);
    g.answer = answer;
    tabs.back().groups.push_back(std::move(g));
    return tabs.back().groups.back();
}

EdFrameTab& EdFrameModel::tab(std::string title) {
    // The first tab is the window itself until a type names it.
    if (tabs.size() == 1 && tabs[0].title.empty() && tabs[0].groups.empty()) {
        tabs[0].title = std::move(title);
        return tabs[0];
    }
    tabs.push_back(EdFrameTab{std::move(title), {}});
    return tabs.back();
}

EdHandOverFn setEdHandOver(EdHandOverFn fn) {
    // The checking hand-over given back is no hand-over of its own: what stands stays.
    if (fn == &checkedHandOver)
        return gHandOver.load();
    return gHandOver.exchange(fn);
}
EdHandOverFn edHandOver() {
    return gHandOver.load() ? &checkedHandOver : nullptr;
}

int edGuard(const EdType& t, const cUFEBC* u) {
    if (u)
        return 1;
    if (!t.policy.guard.empty())
        message("Сообщение " + t.name,
                "Класс сообщения не связан с хранилищем УФЭБС: действие не выполнено.||"
                "Подробности: " +
                    t.policy.guard,
                Icon::Warning);
    return 0;
}

int edReadFrame(cUFEBC& u, const EdType& t, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
    if (!t.table)
        return UFEBS_NOT_AVAILABLE;
    if (t.policy.reader == EdReaderStyle::Ed8xx) {
        t.table->clear(rec);
        if (!q.has(pos))
            return -1;
        if (q.name(pos) != t.table->name) {
            message("Файл не прочитан",
                "Файл не прочитан: на месте элемента \"" + std::string(q.name(pos)) +
                    "\" ожидается элемент \"" + std::string(t.table->name) +
                    "\".||Подробности: Ожидаем " + std::string(t.table->name),
                Icon::Warning);
            return -2;
        }
    }
    return edRead(u, *t.table, rec, q, pos, fileId);
}

int edLoadFrame(cUFEBC& u, const EdAny& msg, const EdLoadContext& at) {
    const EdType& t = *msg.type;
    const void* rec = msg.rec.get();
    const bool skip = t.policy.skipDateFlag && !at.checkDate;
    if (!skip && !u.mCheckEDDate(t.name + " EDDate", edDate(t, rec)))
        return -1;
    if (u.mXML_CheckUniqueED(at, edAuthor(t, rec), edDate(t, rec), t.name, t.name, edNo(t, rec)) !=
        0)
        return -1;
    EdDayList* l = u.PQ(t.name);
    if (!l)
        return -1;
    // A message its caller releases right after is moved in, nested lists and all.
    void* added = l->at(at.take ? l->take(msg.rec.get()) : l->add(rec));
    if (t.offFileId >= 0)
        *reinterpret_cast<int32_t*>(static_cast<char*>(added) + t.offFileId) = at.fileId;
    if (t.policy.afterLoad)
        t.policy.afterLoad(u, added, at);
    return 0;
}

std::string edFrameFileName(cUFEBC& u, const EdType& t, const void* rec) {
    const Ymd d = ymdFromDate(edDate(t, rec));
    char day[8], no[16];
    std::snprintf(day, sizeof day, "_%02d_", d.day);
    std::snprintf(no, sizeof no, "%09d", edNo(t, rec));
    std::string name =
        std::string(u.SZCURRPATH.view()) + (t.table ? t.table->name : t.name.c_str());
    name += day;
    if (t.policy.nameWithAuthor)
        name += std::string(edAuthor(t, rec)) + "_";
    return name + no + ".xml";
}

gSigValue* edSigValue(const EdType& t, void* rec) {
    if (!rec)
        return nullptr;
    long off = t.offSigValue;
    if (off == EdType::kOffUnknown)
        off = t.table ? edSigValueOffset(*t.table) : -1;
    return off < 0 ? nullptr : reinterpret_cast<gSigValue*>(static_cast<char*>(rec) + off);
}

gSigValue* edSigValue(const EdAny& a) {
    return a ? edSigValue(*a.type, a.rec.get()) : nullptr;
}

int edWriteZK(cUFEBC& u, const EdType& t, void* rec, std::string& out, int level) {
    // What no message may carry never leaves: a reader would refuse it, and a code over it would
    // protect another value than the one shown.
    if (t.table) {
        if (const std::string bad = edBadValue(*t.table, rec); !bad.empty()) {
            const std::string text =
                t.name + ": неверное значение поля " + bad + ": сообщение не создано";
            u.mTrace(text, 1);
            message("Внимание!", text, Icon::Warning);
            out.clear();
            return 0;
        }
    }
    gSigValue* sig = edSigValue(t, rec);
    if (sig && sig->SZDATA.empty() && u.mGetProfileVZ() == 3) {
        const int made = t.createZK ? t.createZK(u, rec) : 0;
        // A code that fills its field to the last byte was cut: it would never verify.
        if (made != 1 || sig->SZDATA.empty() || sig->SZDATA.size() + 1 >= sig->SZDATA.capacity) {
            sig->SZDATA = "";
            u.mTrace("Защитный код " + t.name + " не создан: сообщение не отправляется", 1);
            message("Сообщение не отправлено", "Защитный код " + t.name + " не создан: сообщение не отправляется",
                    Icon::Error);
            out.clear();
            return 0;
        }
    }
    if (!t.write)
        return 0;
    return t.write(u, rec, out, level) == 1 ? 1 : 0;
}

int edCheckSig(cUFEBC& u, const EdType& t, void* rec) {
    const gSigValue* sig = edSigValue(t, rec);
    if (!sig || sig->SZDATA.empty() || u.mGetProfileVZ() != 3)
        return -1;
    // Only a check that holds counts: no client (-1) or no check at all is no signature.
    return t.checkZK && t.checkZK(u, rec) == 1 ? 1 : 0;
}

std::function<void()> edRefAction(cUFEBC& u, const gEDRef& ref) {
    const gEDRef r = ref;
    return [&u, r] {
        if (r.EDNO != 0)
            u.mViewED_ByRef(r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
    };
}

EdFrameModel edFrameModel(cUFEBC& u, const EdType& t, void* rec, int mode,
                          const std::function<void(EdFrameModel&)>& fill) {
    EdFrameModel m;
    m.mode = mode;
    std::string desc;
    u.mGetEDTypeText(t.table ? std::string_view(t.table->name) : std::string_view(t.name), desc);
    m.title =
        std::string(t.table ? t.table->name : t.name.c_str()) + (desc.empty() ? "" : " " + desc);
    if (t.offFileId >= 0) {
        int32_t id;
        std::memcpy(&id, static_cast<const char*>(rec) + t.offFileId, sizeof id);
        m.fileId = id;
        m.fileName = edFilePos(t, rec)->SZFN.str();
    }
    m.fileButton = mode == 0 || mode == 3;
    if (gSigValue* sig = edSigValue(t, rec)) {
        m.hasSig = true;
        m.sigText = sig->SZDATA.str();
        const EdType* tp = &t;
        m.viewSig = [&u, tp, rec] {
            if (tp->viewZK) {
                tp->viewZK(u, rec);
                return;
            }
            const gSigValue* s = edSigValue(*tp, rec);
            message("Защитный код (SigValue)", s->SZDATA.empty() ? std::string("ЗК не найдено") : s->SZDATA.str());
        };
    }
    bool verified = false;
    const bool vz3 = u.mGetProfileVZ() == 3;
    // Sending checks the code the message carries where the key set protects with codes.
    if (mode == 2 && vz3 && m.hasSig && !m.sigText.empty()) {
        const int r = edCheckSig(u, t, rec);
        verified = r == 1;
        if (r >= 0) {
            m.status = verified ? "Подпись верна" : "Подпись НЕ верна";
            m.statusBad = !verified;
        }
    }
    if (mode == 1) {
        m.acceptText = "Принять";
        m.acceptHint = "Обработать файл:\r\nсохранить его в " + m.fileName;
    } else if (mode == 2) {
        m.acceptText = "В МЦИ";
        m.acceptHint = "v2 Отправить ED";
        if (vz3 && m.hasSig && !verified)
            m.mayAccept = [] { return askYesNo("Внимание!", "ЗК не верен! Продолжать?", BtnNo); };
    }
    if (fill)
        fill(m);
    if (mode == 2)
        for (EdFrameTab& tb : m.tabs)
            std::erase_if(tb.groups, [](const EdFrameGroup& g) { return g.answer; });
    return m;
}

int edFrameView(cUFEBC& u, const EdType& t, void* rec, int mode,
                const std::function<void(EdFrameModel&)>& fill) {
    if (!edGuard(t, &u))
        return 0;
    gFilePos* fp = edFilePos(t, rec);
    if ((mode == 1 || mode == 3) && fp && fp->SZFN.empty() && t.defaultFileName)
        fp->SZFN = t.defaultFileName(u, t, rec);
    if (mode == 3)
        return 1;
    EdFrameWindows* w = EdFrameWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    const EdFrameModel m = edFrameModel(u, t, rec, mode, fill);
    return w->viewFrame(m) == 1 ? 1 : 0;
}

} // namespace tq
