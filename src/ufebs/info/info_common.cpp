#include "ufebs/info/info_common.h"

#include "common/tqxml.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/transport_out.h"

#include <mutex>
#include <unordered_map>

namespace tq {

void infoLookupCode(cUFEBC& u, std::string_view list, std::string_view code, std::string& out) {
    out.clear();
    if (code.empty())
        return;
    if (list == kError) {
        u.mGetErrorCodeText(code, out);
        return;
    }
    // A directory of thousands of entries looks up some fifteen codes each: the object's code
    // lists are indexed once per thread (again when another object's lists are asked).
    struct Index {
        const cUFEBC* owner = nullptr;
        std::size_t rows = 0;
        std::unordered_map<std::string, std::string> texts;
    };
    thread_local Index index;
    u.mInit();
    const auto* codes = u.PQLISTCODE.get();
    if (!codes) {
        u.mGetCodeText(list, code, out);
        return;
    }
    if (index.owner != &u || index.rows != codes->records()) {
        index.owner = &u;
        index.rows = codes->records();
        index.texts.clear();
        for (const tqListCode& r : *codes) {
            std::string key = r.SZTYPE.str();
            key += '\0';
            key += r.SZCODE.view();
            index.texts.emplace(std::move(key), r.SZDESC.str());
        }
    }
    std::string key(list.substr(0, 30));
    key += '\0';
    key += code.substr(0, 30);
    if (auto it = index.texts.find(key); it != index.texts.end())
        out = it->second;
}

int infoExpect(tqXML& q, std::size_t pos, std::string_view name) {
    if (!q.has(pos))
        return -1;
    if (q.name(pos) != name) {
        message("Файл не прочитан",
                "Файл не прочитан: на месте элемента \"" + std::string(q.name(pos)) +
                    "\" ожидается элемент \"" + std::string(name) +
                    "\".||Подробности: Ожидаем " + std::string(name),
                Icon::None, BtnOk, BtnOk);
        return -2;
    }
    return 0;
}

std::string infoDateDMY(int32_t date) {
    const std::string s = edDateText(date);
    if (s.size() != 10)
        return {};
    return s.substr(8, 2) + "." + s.substr(5, 2) + "." + s.substr(0, 4);
}

bool infoSignIfAsked(cUFEBC& u, const EdType& type, void* rec, const char* caller) {
    gSigValue* sig = edSigValue(type, rec);
    if (!sig || !sig->SZDATA.empty() || u.mGetProfileVZ() != 3)
        return true;
    // Nothing leaves without its protection code when the profile asks for one.
    EdAny view;
    view.type = &type;
    view.rec = EdRecord(std::shared_ptr<void>(rec, [](void*) {}));
    const int r = edRegistry().createZK(u, view);
    if (r != 1 || sig->SZDATA.empty()) {
        message(caller, "ЗК не сформирован. " + type.name + " не создан.", Icon::Error, BtnOk,
                BtnOk);
        return false;
    }
    return true;
}

int infoHandOver(cUFEBC& u, const EdType& type, void* rec, const char* caller) {
    char* base = static_cast<char*>(rec);
    int32_t& no = *reinterpret_cast<int32_t*>(base + type.offEDNo);
    if (no == 0)
        no = infoFreeEDNo(u);
    if (no == 0) {
        // No message leaves with EDNo 0.
        message(caller, "Нет свободного номера EDNo. " + type.name + " не создан.", Icon::Warning,
                BtnOk, BtnOk);
        return 0;
    }
    if (!infoSignIfAsked(u, type, rec, caller))
        return 0;
    std::string text;
    if (!type.write || type.write(u, rec, text, 0) != 0)
        return 0;
    u.FENCENV_SKIPPREVIEW = 0;
    const int32_t date = *reinterpret_cast<int32_t*>(base + type.offEDDate);
    const std::string author(edAuthor(type, rec));
    int32_t handed = no;
    // The creations' one hand-over (the transport, or what a caller put in its place).
    EdHandOverFn handOver = edHandOver();
    const int r = handOver ? handOver(u, text, handed, date, author, type.name)
                           : TransportOut(u).mNewMessageFile(text, handed, date, author, type.name);
    if (r != 0)
        DayServices::mAddED2List(u, author, date, no);
    return r != 0 ? 1 : 0;
}

} // namespace tq
