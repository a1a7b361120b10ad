// The step executor: the run's state, the dispatch by step kind and the end of a run.
#include "exchange/engine/form/form_run.h"

#include "common/misc.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_windows.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <filesystem>
#include <mutex>

namespace tq {

// Carries one run of a form from opening to release. mOpen loads the form and sorts its steps;
// mRunSteps then walks them by INDEX, hands each one to runKind and acts on the End value that
// comes back: go on, pause, fail or finish. A paused run keeps its blocks, mapped drives and trace
// in the object until the next call. Failed and completed runs both pass through endRun, which
// frees what the run holds and then writes the trace; a failed run first undoes its files and sent
// records in takeBack.
int FormRunWindows::openFormWindow(cEXD&, int32_t) {
    return EXD_NOT_AVAILABLE;
}

cExdFormRun::cExdFormRun(cEXD& e, int32_t formId, int32_t date) : exd(e), keys_(e) {
    form.ID = formId;
    // A date of 3 or less counts as not given: 0 or 3 becomes today's date, 4 is taken as it is.
    DATE = date > 3 ? date : today();
}

cExdFormRun::~cExdFormRun() {
    mClose();
}

bool cExdFormRun::mOpen() {
    exd.mInit();
    const int32_t id = form.ID;
    // The journal answers an empty record for a form it does not hold.
    if (exd.journal().mGet_EXDList_rec(form, id) != 0 || form.ID != id || id == 0) {
        // The failed read may have overwritten form.ID, so the requested number is put back.
        form.ID = id;
        return false;
    }
    exd.journal().mFill_qSteps(steps, form.ID, 1);
    steps.sortBy([](const ZN_EXDStep& a, const ZN_EXDStep& b) { return a.lSort < b.lSort; });
    // INDEX names the step last executed, and steps are numbered from 1. mRunSteps adds 1 before
    // it reads, so 0 makes it begin with the first step.
    INDEX = 0;
    LCOUNTSIGN = LCOUNTCRYPT = 1;
    state_ = State::Ready;
    return true;
}

void cExdFormRun::AddTrace(std::string_view text) {
    tqRunMsg m;
    DateTime now = localNow();
    m.DATE = now.date;
    m.TIME = now.time;
    m.LSORT = step.lSort;
    m.SZSTR = text;
    trace.add(m);
    if (FormRunWindows* w = FormRunWindows::bound())
        w->traced(*this);
}

// On a strict failure out has still been filled with the expansion, so callers must go by the
// result. Without strict an unknown token is passed over silently.
bool cExdFormRun::expand(std::string_view text, std::string& out, bool strict, std::size_t size) {
    std::string unknown;
    out = exd.mExpandTokensStrict(trimRight(text), form.ID, modeFlags, DATE, unknown, size);
    if (strict && !unknown.empty()) {
        AddTrace("Неизвестный параметр ~" + unknown +
                 "~ в шаблоне: " + std::string(trimRight(text)));
        return false;
    }
    return true;
}

tqMemBlock* cExdFormRun::block(std::string_view name) {
    for (tqMemBlock& b : blocks)
        if (b.SZNAME.view() == name)
            return &b;
    return nullptr;
}

std::string cExdFormRun::blockName(std::string_view param) {
    std::string name;
    expand(param, name, false);
    name = std::string(trimRight(name));
    // Names are cut alike when a block is stored and when it is looked up, so a 35-character name
    // in two steps still finds the same block.
    return name.substr(0, std::min<std::size_t>(name.size(), 30));
}

std::string cExdFormRun::runFolder() {
    if (runFolder_.empty()) {
        std::string path;
        // When no folder can be made the result is empty, and the next call tries again.
        if (fs::createTempFolder(fs::tempFolder(), "tqrun", path))
            runFolder_ = path;
    }
    return runFolder_;
}

bool cExdFormRun::place(std::string_view target, std::string_view data, std::string& error) {
    error.clear();
    if (Status st = fs::writeAtomic(target, data); !st) {
        error = cMisc().mGetErrorText(int32_t(st.code()));
        return false;
    }
    // Remembered after the write succeeded, so takeBack does not touch a target this run failed to
    // write.
    placed_.emplace_back(target);
    return true;
}

void cExdFormRun::takeBack() {
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it)
        if (fs::exists(*it)) {
            (void)fs::removeFile(*it);
            AddTrace("Файл убран: " + *it);
        }
    placed_.clear();
    // The report did not go out: the journal must not say it did.
    for (auto it = addedSent_.rbegin(); it != addedSent_.rend(); ++it) {
        const int32_t id = *it;
        exd.journal().mPutAF(2, id, "", "Ext_CB_XML_FN");
        exd.journal().mPutAF(2, id, "", "Ext_CB_XML_UniqIDOES");
        exd.journal().mPutAF(2, id, "", "Ext_CB_XML_UniqIDTK");
        for (int32_t code = 1; code <= 3; ++code)
            exd.journal().mSent_EI_Set(id, code, "");
        // The record's extra fields and codes 1 to 3 are emptied before the record itself is
        // deleted, while its ID still leads to them.
        if (exd.journal().mDeleteSentWithKVT(id) == 1)
            AddTrace("Запись об отправке удалена: ID = " + std::to_string(id));
        if (ID_Sent == id)
            ID_Sent = 0;
    }
    if (!addedSent_.empty())
        exd.journal().mLoad_qAF_Own(1);
    addedSent_.clear();
}

bool cExdFormRun::mapDrive(std::string_view letter, std::string_view folder) {
    if (!fs::defineDrive(letter, folder))
        return false;
    drives_.emplace_back(std::string(letter), std::string(folder));
    return true;
}

bool cExdFormRun::unmapDrive(std::string_view letter) {
    for (auto it = drives_.rbegin(); it != drives_.rend(); ++it)
        if (upper1251(it->first) == upper1251(letter)) {
            // The entry is dropped even if the removal fails; FreeRunBuffers loops until drives_
            // is empty and would otherwise never end.
            bool ok = bool(fs::removeDrive(it->first, it->second, true));
            lastMapped_ = it->second;
            // A reverse iterator's base() points one element further on, hence the std::next. The
            // letter may be a view into this very entry, as in FreeRunBuffers, so it must not be
            // read after the erase.
            drives_.erase(std::next(it).base());
            return ok;
        }
    lastMapped_.clear();
    return false;
}

bool cExdFormRun::mappedByRun(std::string_view letter) const {
    for (const auto& d : drives_)
        if (!letter.empty() && upper1251(d.first) == upper1251(letter))
            return true;
    return false;
}

bool cExdFormRun::deletableFolder(std::string_view folder) {
    namespace sfs = std::filesystem;
    if (trim(folder).empty())
        return false;
    std::error_code ec;
    auto norm = [&](const std::string& p) {
        sfs::path n = sfs::weakly_canonical(sfs::path(p), ec).lexically_normal();
        std::string s = n.string();
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    };
    const std::string target = norm(fs::toPosix(folder));
    if (target.empty() || target == "/")
        return false;
    std::vector<std::string> roots = {norm(fs::startFolder())};
    // For a folder such as "D:\out\x" the root of "D:" counts as a data root too, beside the start
    // folder.
    if (folder.size() >= 2 && folder[1] == ':')
        roots.push_back(norm(fs::toPosix(std::string(folder.substr(0, 2)) + "\\")));
    // The folder must be longer than the root and have "/" right after it: with the root
    // "/srv/data", "/srv/data/out" passes, while "/srv/data" itself and "/srv/database" do not.
    for (const std::string& root : roots)
        if (target.size() > root.size() && target.compare(0, root.size(), root) == 0 &&
            target[root.size()] == '/')
            return true;
    return false;
}

cExdFormRun::State cExdFormRun::mRunSteps() {
    if (state_ == State::Ended)
        return state_;
    // A run that went through its steps says last what became of the report: sent when the run
    // made its record in "Отправленные" (shown there with its registration date once the
    // receipt comes), otherwise only done.
    auto traceDone = [this] {
        if (!addedSent_.empty())
            AddTrace("Отчет отправлен: запись об отправке ID = " +
                     std::to_string(addedSent_.back()) +
                     " добавлена в \"Отправленные\"; дата регистрации будет указана по "
                     "квитанции");
        else
            AddTrace("Форма выполнена: все шаги пройдены");
    };
    if (FormRunWindows* w = FormRunWindows::bound())
        w->setNext(*this, false);
    nextEnabled = false;
    for (;;) {
        // Counting up before the step is read is what lets a later call resume after a pause.
        ++INDEX;
        if (INDEX > int32_t(steps.records())) {
            AddTrace("Больше нет шагов");
            FreeRunBuffers();
            traceDone();
            if (FormRunWindows* w = FormRunWindows::bound())
                w->setCloseText(*this, "Закрыть");
            endRun();
            return state_;
        }
        step = steps[std::size_t(INDEX)];
        if (step.lStatus == 0) {
            AddTrace("Шаг неактивен " + std::to_string(step.lStep));
            continue;
        }
        // Unlike an inactive step, a step passed over for want of FASKABS leaves no trace line.
        if ((step.lFlag & 4) && !FASKABS)
            continue;
        const int32_t at = INDEX;
        End e = runKind(step.lStep);
        // A step asks to be run again by lowering INDEX. If step 3 sets it to 2 and answers
        // Return, 2 < 3 marks the run as waiting for the operator, and the next call counts up to
        // 3 again.
        waitsForOperator_ = e == End::Return && INDEX < at;
        switch (e) {
        case End::Next:
            continue;
        case End::Pause:
        case End::Return:
            state_ = State::Paused;
            // A step that waits for a choice keeps "Дальше" off until the choice is made.
            nextEnabled = !waitsForChoice;
            // The flag holds for one pause; the step must set it again if it pauses once more
            // without a choice.
            waitsForChoice = false;
            if (FormRunWindows* w = FormRunWindows::bound())
                w->setNext(*this, nextEnabled);
            return state_;
        case End::Fail:
            failed_ = true;
            // Must come before endRun, which unmaps the drives the placed files may lie on and
            // writes the trace that should hold the lines added here.
            takeBack();
            endRun();
            return state_;
        case End::Finish:
            // Freed ahead of traceDone so that the release lines come before the outcome. endRun
            // frees once more and finds nothing left.
            FreeRunBuffers();
            traceDone();
            if (step.lStep == 35)
                if (FormRunWindows* w = FormRunWindows::bound())
                    w->close(*this);
            endRun();
            return state_;
        }
    }
}

cExdFormRun::End cExdFormRun::runKind(int32_t kind) {
    // A step kind a module carries out.
    if (ExdHandoff h = exd.modules().handoff(kind))
        return h(*this);
    switch (kind) {
    case 1:
        return kLoad();
    case 2:
        return kSign();
    case 3:
        return kEncrypt();
    case 4:
        return kWrite();
    case 5:
        return kRun();
    case 6:
        return kFree();
    case 7:
        return kMove();
    case 8:
        return kSaveExt();
    case 10:
        return kInit();
    case 11:
    case 26:
        return End::Next;
    case 12:
        return kMapDrive();
    case 13:
        return kUnmapDrive();
    case 15:
        return kChooseFile();
    case 16:
        return kQuery();
    case 17:
        return kDelete();
    case 18:
        return kCopy();
    case 21:
        return kShow();
    case 22:
        return kCtrlSum();
    case 23:
        return kByMask();
    case 24:
        return kDecryptList();
    case 25:
        return kZip();
    case 27:
        return kHandleList();
    case 28:
        return kArchiveList();
    case 29:
        return kTransfer();
    case 30:
        return kPrint();
    case 35:
        return kClose();
    default:
        return ExdModules::unprovidedStepKind(kind);
    }
}

void cExdFormRun::FreeRunBuffers() {
    {
        // The lock lives in a block of its own, so it is given up before the drives and files are
        // released.
        auto lock = cExdKeys::keyUse();
        keys_.mDeleteVirtualDisk();
    }
    while (!drives_.empty())
        unmapDrive(drives_.back().first);
    exd.mFree_qRunBuffers(QLIST_ARJ);
    for (const tqMemBlock& b : blocks)
        AddTrace("Буффер освобожден " + b.SZNAME.str());
    blocks.free();
    byMask.free();
    transferFiles.free();
    // The parts are emptied but kept, so references obtained from part() stay valid until the run
    // object is destroyed.
    for (auto& [type, p] : parts_)
        p->mFree();
    if (!runFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(fs::toPosix(runFolder_), ec);
        runFolder_.clear();
    }
}

void cExdFormRun::endRun() {
    if (state_ == State::Ended)
        return;
    FreeRunBuffers();
    // Written after the release, so its lines reach the day file too; the check of state_ above
    // keeps a second call from writing the trace twice.
    exd.mQLog2File(trace, form.ID, DATE, form.szName.view());
    state_ = State::Ended;
    nextEnabled = false;
    if (FormRunWindows* w = FormRunWindows::bound())
        w->setNext(*this, false);
}

void cExdFormRun::mClose() {
    // The window and the destructor may both close the run. Closing a paused run does not take
    // back files it has placed; only a failed step does that.
    if (closed_)
        return;
    closed_ = true;
    endRun();
}

} // namespace tq
