#include "exchange/engine/steps/step_editor.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/form/step_param.h"
#include "exchange/engine/steps/step_slots.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/isam/isam_file.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <filesystem>

namespace tq {

namespace {

constexpr int kOk = 0;
// The load step's third parameter: the connect flag (1) and the user name (31); the password
// that followed them lives in the secrets file.
constexpr std::size_t kLoadUserEnd = 32;
constexpr std::size_t kLoadPasswordEnd = 63;
constexpr const char* kSecretsSection = "EXDSteps";

// Puts value into the slot from1..from1+width-1 of the parameter, padding what comes before;
// the blanks the parameter already ended in stay, so the other slots keep their bytes.
void setSlot(std::string& param, std::size_t from1, std::size_t width, std::string_view value) {
    const std::size_t formerLength = param.size();
    std::string v(value.substr(0, std::min(value.size(), width)));
    if (param.size() < from1 - 1 + width)
        param.resize(from1 - 1 + width, ' ');
    param.replace(from1 - 1, width, v + std::string(width - v.size(), ' '));
    while (param.size() > formerLength && param.back() == ' ')
        param.pop_back();
}

struct TokenRule {
    int32_t kind;
    int param;                // 1..3
    std::size_t from1, width; // width 0: the whole parameter
};

// Where a kind keeps a key, a recipient or a folder, and the settings that may stand there, in
// the order they are compared.
struct TokenSlot {
    TokenRule at;
    std::vector<std::pair<std::string, std::string>> settings; // value, token
};

std::vector<TokenSlot> tokenSlots(const cEXD& e) {
    return {
        {{2, 1, 1, 0},
         {{e.SZVERBASIGN.str(), "~VerbaSign~"}, {e.SZVERBASIGNFNS.str(), "~VerbaSignFNS~"}}},
        {{2, 3, 34, 128}, {{e.SZVERBAVIRTUALDISK.str(), "~VerbaVirtualDisk~"}}},
        {{3, 1, 1, 33},
         {{e.SZVERBACODE.str(), "~VerbaCode~"},
          {e.SZKFMCODEBY.str(), "~szKFMCodeBy~"},
          {e.SZFNSCODEBY.str(), "~szFNSCodeBy~"}}},
        {{3, 3, 1, 0},
         {{e.SZVERBACODEFOR.str(), "~VerbaCodeFor~"},
          {e.SZKFMCODEFOR.str(), "~szKFMCodeFor~"},
          {e.SZFNSCODEFOR.str(), "~szFNSCodeFor~"}}},
        {{3, 1, 67, 128}, {{e.SZVERBAVIRTUALDISK.str(), "~VerbaVirtualDisk~"}}},
        {{24, 2, 1, 0}, {{e.SZCRYCODERECEIVER.str(), "~CryCodeReceiver~"}}},
    };
}

std::string slotOf(const std::string& param, const TokenRule& r) {
    if (r.width == 0)
        return std::string(trim(param));
    return stepParam(param, r.from1, r.from1 + r.width - 1);
}

void putSlot(cstring<255>& param, const TokenRule& r, std::string_view value) {
    if (r.width == 0) {
        param = value;
        return;
    }
    std::string p = param.str();
    setSlot(p, r.from1, r.width, value);
    param = p;
}

void apos2Quote(cstring<255>& f) {
    std::string s = f.str();
    for (char& c : s)
        if (c == '\'')
            c = '"';
    f = s;
}

} // namespace

cExdStepEditor::cExdStepEditor(cEXD& e, int32_t id) : exd(e), formId(id) {}

bool cExdStepEditor::mOpen() {
    exd.mInit();
    (void)exd.journal().mOpenFiles();
    if (formId != 0) {
        ZN_EXDList f;
        if (exd.journal().mGet_EXDList_rec(f, formId) != 0 || f.ID != formId || f.lStatus == 0) {
            message("", "Форма неактивна!");
            return false;
        }
        formType = f.lType;
    }
    FillForms();
    RefreshStepList();
    return true;
}

void cExdStepEditor::FillForms() {
    forms.free();
    tqStepForm all;
    all.SZTEXT = "0 - По умолчанию";
    forms.add(all);
    Queue<ZN_EXDList> list;
    exd.journal().mFill_qList(list);
    for (const ZN_EXDList& f : list) {
        if (f.lStatus != 1)
            continue;
        tqStepForm e;
        e.ID = f.ID;
        e.LTYPE = f.lType;
        e.SZTEXT = std::to_string(f.ID) + " " + f.szName.str();
        forms.add(e);
    }
}

void cExdStepEditor::RefreshStepList() {
    steps.free();
    // The list shows what a run of the form would run: its own steps, or the default steps.
    exd.journal().mFill_qSteps(steps, formId, 1);
    steps.sortBy([](const ZN_EXDStep& a, const ZN_EXDStep& b) {
        return a.ID_List != b.ID_List ? a.ID_List < b.ID_List : a.lSort < b.lSort;
    });
    Queue<ZN_EXDStep> own;
    exd.journal().mGetSteps(own, formId);
    defaults_ = own.empty();
}

std::string cExdStepEditor::note() const {
    return defaults_ ? "Шаги по умолчанию не меняются!" : "";
}

bool cExdStepEditor::mayEdit() {
    return exd.mCheckAccess("ListEdit", "v.ZN_EXDStep") == 0;
}

bool cExdStepEditor::swapSort(std::size_t row, std::size_t other) {
    const ZN_EXDStep* a = steps.get(row);
    const ZN_EXDStep* b = steps.get(other);
    if (!a) {
        message("Ошибка перемещения шага", "Шаг не прочитан из списка: порядок шагов не изменен.||"
                                           "Подробности: Error get rec = " +
                                               std::to_string(row));
        return false;
    }
    if (!b) {
        message("Ошибка перемещения шага",
                std::string("Соседний шаг не прочитан из списка: порядок шагов не изменен.||"
                            "Подробности: ") +
                    (other < row ? "Error get recUP = " : "Error get recDown = ") +
                    std::to_string(other));
        return false;
    }
    const int32_t idA = a->ID, idB = b->ID;
    std::string error;
    int failedId = 0;
    exd.journal().mWithJournal([&] {
        isam::IsamFile* f = exd.journal().file(jfSteps);
        if (!f) {
            error = "get(dbEXDStep,s:iID) ";
            failedId = idA;
            return -1;
        }
        ZN_EXDStep ra, rb;
        ra.ID = idA;
        rb.ID = idB;
        if (f->get(1, &ra) != kOk) {
            error = "get(dbEXDStep,s:iID) " + f->errorText();
            failedId = idA;
            return -1;
        }
        if (f->get(1, &rb) != kOk) {
            error = "get(dbEXDStep,s:iID) " + f->errorText();
            failedId = idB;
            return -1;
        }
        // Both writes or none: a step never keeps its neighbour's place alone.
        if (f->begin() != kOk) {
            error = "put(dbEXDStep) " + f->errorText();
            failedId = idA;
            return -1;
        }
        const int32_t sortA = ra.lSort, sortB = rb.lSort;
        ra.lSort = sortB;
        rb.lSort = sortA;
        // put writes over the record last read: each is read again before its write.
        ZN_EXDStep scratch;
        scratch.ID = idB;
        bool ok = f->get(1, &scratch) == kOk && f->put(&rb) == kOk;
        scratch.ID = idA;
        ok = ok && f->get(1, &scratch) == kOk && f->put(&ra) == kOk;
        if (!ok) {
            error = "put(dbEXDStep) " + f->errorText();
            failedId = idA;
            f->rollback();
            return -1;
        }
        if (f->commit() != kOk) {
            error = "put(dbEXDStep) " + f->errorText();
            failedId = idA;
            f->rollback();
            return -1;
        }
        return 0;
    });
    if (!error.empty()) {
        message("Ошибка записи шага",
                "Шаг не записан в файл шагов: порядок шагов не изменен.||Подробности: " + error +
                    "|ID = " + std::to_string(failedId),
                Icon::Error);
        return false;
    }
    return true;
}

std::size_t cExdStepEditor::MoveStepUp(std::size_t row) {
    if (defaults_ || row <= 1 || row > steps.records() || !mayEdit())
        return 0;
    const int32_t id = steps[row].ID;
    if (!swapSort(row, row - 1))
        return 0;
    RefreshStepList();
    return steps.findIf([&](const ZN_EXDStep& s) { return s.ID == id; });
}

std::size_t cExdStepEditor::MoveStepDown(std::size_t row) {
    if (defaults_ || row == 0 || row >= steps.records() || !mayEdit())
        return 0;
    const int32_t id = steps[row].ID;
    if (!swapSort(row, row + 1))
        return 0;
    RefreshStepList();
    return steps.findIf([&](const ZN_EXDStep& s) { return s.ID == id; });
}

bool cExdStepEditor::ReadStep(int32_t id, ZN_EXDStep& out) {
    std::string error;
    exd.journal().mWithJournal([&] {
        isam::IsamFile* f = exd.journal().file(jfSteps);
        ZN_EXDStep r;
        r.ID = id;
        if (!f || f->get(1, &r) != kOk) {
            error = "Error: get(dbEXDSteps, s:iID) " + (f ? f->errorText() : std::string()) +
                    "|ID = " + std::to_string(id);
            return -1;
        }
        out = r;
        return 0;
    });
    if (!error.empty()) {
        message("Ошибка чтения шага",
                "Шаг не прочитан из файла шагов: его могли удалить или изменить с другого "
                "места.||Подробности: " +
                    error,
                Icon::Error);
        return false;
    }
    return true;
}

void cExdStepEditor::ToTokens(ZN_EXDStep& s) const {
    for (const TokenSlot& t : tokenSlots(exd)) {
        if (t.at.kind != s.lStep)
            continue;
        cstring<255>& p = stepParamField(s, t.at.param);
        const std::string value = slotOf(p.str(), t.at);
        if (value.empty())
            continue;
        for (const auto& [setting, token] : t.settings)
            if (!setting.empty() && trim(setting) == value) {
                putSlot(p, t.at, token);
                break;
            }
    }
}

void cExdStepEditor::FromTokens(ZN_EXDStep& s) const {
    for (const TokenSlot& t : tokenSlots(exd)) {
        if (t.at.kind != s.lStep)
            continue;
        cstring<255>& p = stepParamField(s, t.at.param);
        const std::string value = slotOf(p.str(), t.at);
        for (const auto& [setting, token] : t.settings)
            if (value == token) {
                putSlot(p, t.at, trim(setting));
                break;
            }
    }
}

std::string cExdStepEditor::password(int32_t stepId) const {
    if (stepId == 0)
        return {};
    return ini::getString(exd.mSecretsFile(), kSecretsSection,
                          "Step" + std::to_string(stepId) + "_Password", "");
}

bool cExdStepEditor::putPassword(int32_t stepId, std::string_view pass) const {
    const std::string file = exd.mSecretsFile();
    const std::string key = "Step" + std::to_string(stepId) + "_Password";
    if (pass.empty() && ini::getString(file, kSecretsSection, key, "").empty())
        return true;
    ini::Writes writes;
    writes.put(file, kSecretsSection, key, pass);
    if (!writes.ok()) {
        message("Пароль шага не сохранен", writes.failure(), Icon::Error);
        return false;
    }
    std::error_code ec;
    std::filesystem::permissions(
        fs::toPosix(file), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace, ec);
    return true;
}

std::string cExdStepEditor::shownParam3(const ZN_EXDStep& s) const {
    if (s.lStep != 1)
        return s.szParam3.str();
    std::string p = s.szParam3.str().substr(0, std::min(s.szParam3.size(), kLoadUserEnd));
    if (!password(s.ID).empty()) {
        p.resize(kLoadUserEnd, ' ');
        p += "********";
    }
    return p;
}

int32_t cExdStepEditor::SaveStep(Mode mode, ZN_EXDStep rec, std::string_view typedPassword) {
    if (mode == Mode::View)
        return 0;
    if (defaults_ && mode != Mode::Insert) {
        return 0;
    }
    apos2Quote(rec.szParam1);
    apos2Quote(rec.szParam2);
    apos2Quote(rec.szParam3);
    {
        std::string n = rec.szStep.str();
        for (char& c : n)
            if (c == '\'')
                c = '"';
        rec.szStep = n;
    }
    ToTokens(rec);
    std::string pass(typedPassword);
    if (rec.lStep == 1) {
        // A password typed into the slot itself goes to the secrets file as well.
        const std::string p3 = rec.szParam3.str();
        if (pass.empty() && p3.size() > kLoadUserEnd)
            pass = stepParam(p3, kLoadUserEnd + 1, kLoadPasswordEnd);
        rec.szParam3 = p3.substr(0, std::min(p3.size(), kLoadUserEnd));
    }
    if (mode == Mode::Insert)
        rec.ID_List = formId;

    std::string error;
    int32_t id = rec.ID;
    exd.journal().mWithJournal([&] {
        isam::IsamFile* f = exd.journal().file(jfSteps);
        if (!f) {
            error = "Add(dbEXDStep) ";
            return -1;
        }
        if (mode == Mode::Insert) {
            id = exd.journal().addWithNewId(jfSteps, &rec);
            if (id == 0)
                error = "Add(dbEXDStep) " + f->errorText();
            return 0;
        }
        ZN_EXDStep cur;
        cur.ID = rec.ID;
        if (f->get(1, &cur) != kOk) {
            error = "get(dbEXDStep,s:iID) " + f->errorText() + "|ID = " + std::to_string(rec.ID);
            return -1;
        }
        if (mode == Mode::Change) {
            if (f->put(&rec) != kOk)
                error = "put(dbEXDStep) " + f->errorText() + "|ID = " + std::to_string(rec.ID);
        } else if (f->remove() != kOk) {
            error = "delete(dbEXDStep) " + f->errorText() + "|ID = " + std::to_string(rec.ID);
        }
        return 0;
    });
    if (!error.empty()) {
        const char* what = mode == Mode::Insert ? "Новый шаг не записан в файл шагов."
                           : mode == Mode::Change ? "Изменения шага не записаны в файл шагов."
                                                  : "Шаг не удален из файла шагов.";
        message(mode == Mode::Delete ? "Ошибка удаления шага" : "Ошибка записи шага",
                std::string(what) + "||Подробности: " + error, Icon::Error);
        return 0;
    }
    // The step itself is written; a password that was not is said by putPassword.
    if (mode == Mode::Delete)
        (void)putPassword(id, "");
    else if (rec.lStep == 1)
        (void)putPassword(id, pass);
    RefreshStepList();
    return id;
}

void cExdStepEditor::ShowStepKindPanel(ZN_EXDStep& s, bool isNew, std::string_view defaultPrinter) {
    if (s.lStep == 25) {
        std::string p = s.szParam3.str();
        if (p.size() < 131)
            p.resize(131, ' ');
        for (std::size_t at : {128u, 129u, 130u})
            if (p[at] != '0' && p[at] != '1')
                p[at] = '0';
        s.szParam3 = p;
    } else if (s.lStep == 30 && isNew) {
        std::string p = s.szParam3.str();
        setSlot(p, 66, 1, "1");
        setSlot(p, 67, 31, "Courier New");
        setSlot(p, 98, 6, "8");
        setSlot(p, 105, 4, "80");
        setSlot(p, 109, 4, "40");
        if (!defaultPrinter.empty())
            setSlot(p, 1, 65, defaultPrinter);
        s.szParam3 = p;
    }
}

void cExdStepEditor::DefaultQuery(ZN_EXDStep& s) {
    s.szParam1 = "exec ~SP~ '~NumForm~', '~y4~~m2~~d2~'";
    s.szParam2 = "D~NumForm~";
}

std::size_t cExdStepEditor::rowAfter(int32_t id) const {
    std::size_t row = steps.findIf([&](const ZN_EXDStep& s) { return s.ID < id; });
    return row ? row : (steps.empty() ? 0 : 1);
}

int cExdStepEditor::ClearAllSteps() {
    if (formId == 0 || !mayEdit())
        return -1;
    Queue<ZN_EXDStep> none;
    int rc = exd.journal().mReplaceStepsOfForm(formId, none);
    RefreshStepList();
    return rc;
}

int cExdStepEditor::FillDefaultSteps() {
    if (formId == 0 || !mayEdit() || !exd.PQDEFSTEPS)
        return -1;
    Queue<ZN_EXDStep> q;
    for (const tqDefStep& d : *exd.PQDEFSTEPS) {
        ZN_EXDStep s;
        copyByName(d, s);
        s.ID = 0;
        s.ID_List = formId;
        q.add(s);
    }
    int rc = exd.journal().mReplaceStepsOfForm(formId, q);
    RefreshStepList();
    return rc;
}

int cExdStepEditor::ImportSteps(int32_t fromForm) {
    if (formId == 0 || fromForm == formId || !mayEdit())
        return -1;
    Queue<ZN_EXDStep> q;
    exd.journal().mGetSteps(q, fromForm);
    if (q.empty()) {
        message("Импорт из другой формы", "У формы " + std::to_string(fromForm) + " нет шагов");
        return -1;
    }
    for (ZN_EXDStep& s : q)
        s.ID_List = formId;
    int rc = exd.journal().mReplaceStepsOfForm(formId, q);
    RefreshStepList();
    return rc;
}

} // namespace tq
