// Journal subcommands: a journal in a folder of its own (the folder is the data folder; the
// settings and secrets files are looked for in it too). Every verb works on the journal the
// program would open with those settings: DIR/<registration number><branch number>/.
#include "tool.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/settings/exd_io.h"
#include "platform/isam/isam_file.h"
#include "program_exchange.h"

#include <cstdlib>
#include <iostream>

namespace tqtool {
namespace {

int fileByTable(const std::string& name) {
    for (int i = 0; i < tq::jfCount; ++i) {
        const tq::JournalFileInfo& f = tq::journalFile(i);
        if (name == f.fileName || name == f.label || name == f.table->record->typeName)
            return i;
    }
    return -1;
}

int journalCmd(const Args& a) {
    if (a.size() < 2)
        return usageError("journal");
    const std::string& verb = a[0];
    auto e = journalExchange(a[1]);
    auto failed = [&](const std::string& what) {
        std::fprintf(stderr, "journal %s: %s (%s)\n", verb.c_str(), shown(what).c_str(),
                     shown(e->journal().mJournalFolder()).c_str());
        return 1;
    };
    if (verb == "init")
        return e->journal().mOpenFiles() == 1 ? 0 : failed("the journal cannot be opened");
    if (verb == "add-sent") {
        // journal add-sent DIR OKUD RNKO DTMO DTMF [CTRLSUM [ID_LIST]]
        if (a.size() < 6)
            return usageError("journal");
        int32_t sum = a.size() > 6 ? std::atoi(a[6].c_str()) : 0;
        int32_t list = a.size() > 7 ? std::atoi(a[7].c_str()) : 1;
        int32_t id = e->journal().mAdd_EXDSent_Short(list, sum, 0, "", a[5], a[4], a[3], a[2]);
        if (id == 0)
            return failed("the sent record was not added");
        if (e->journal().mCloseFiles() != 0)
            return failed("the journal's last writes are not on the disk");
        std::cout << id << "\n";
        return 0;
    }
    if (verb == "add-form") {
        // journal add-form DIR TYPE NAME [CODE [FOLDER]] [--active]: a form of the type with
        // the type's default steps, as the form editor and its "по умолчанию" leave it; with
        // --active switched on, as the operator switches it on.
        const bool active = a.back() == "--active";
        const std::size_t n = a.size() - (active ? 1 : 0);
        if (n < 4 || n > 6)
            return usageError("journal");
        const std::string& type = a[2];
        if (type.empty() || type.size() > 4 ||
            type.find_first_not_of("0123456789") != std::string::npos ||
            std::atoi(type.c_str()) == 0) {
            std::fprintf(stderr, "journal add-form: no such form type: %s\n", shown(type).c_str());
            return 2;
        }
        tq::ZN_EXDList form;
        form.lType = std::atoi(type.c_str());
        form.szName = a[3];
        if (n > 4)
            form.szCode = a[4];
        if (n > 5)
            form.szFN = a[5];
        form.lStatus = active ? 1 : 0;
        // The type's set is built in memory, then written with the form, so that a failed
        // write is seen and no form is ever there without its steps.
        tq::Queue<tq::ZN_EXDStep> steps;
        if (e->mDefStepsOf(form, steps) != 0)
            return failed("the type has no default steps here");
        std::string error;
        const int32_t id = e->journal().mAdd_EXDListWithSteps(form, steps, error);
        if (id == 0)
            return failed("the form was not added: " + error);
        if (e->journal().mCloseFiles() != 0)
            return failed("the journal's last writes are not on the disk");
        std::cout << id << "\n";
        return 0;
    }
    if (verb == "export" || verb == "import") {
        // journal export DIR LIST | journal import DIR LIST: LIST is EXDList, EXDStep, EXDSent,
        // EXDGF, EXDKVT (or its text file's name) or "all"; the text files are DIR/Exp/ and
        // DIR/imp/.
        if (a.size() != 3)
            return usageError("journal");
        auto& io = *static_cast<tq::cEXD_IO*>(e->service<tq::ExdIoService>());
        io.SZFOLDER = programPath(a[1]);
        if (io.mPrepareFolders() != 0)
            return failed("the folders Exp and imp cannot be made in " + a[1]);
        std::vector<int> lists;
        for (int l = 0; l < tq::cEXD_IO::ioCount; ++l)
            if (a[2] == "all" || a[2] == tq::cEXD_IO::mListTitle(l) ||
                a[2] == tq::cEXD_IO::mExportFileName(l))
                lists.push_back(l);
        if (lists.empty()) {
            std::fprintf(stderr, "no such list: %s\n", shown(a[2]).c_str());
            return 2;
        }
        for (int l : lists) {
            const std::string title = tq::cEXD_IO::mListTitle(l);
            if (verb == "export") {
                if (io.mFillList(l) != 0 || io.mExportList(l) != 0)
                    return failed(title + " was not exported");
                std::cout << tq::cEXD_IO::mExportFileName(l) << "\n";
                continue;
            }
            if (io.mImportList(l, false) != 0)
                return failed(title + " was not imported");
            std::cout << tq::cEXD_IO::mListTitle(l) << "\t" << io.LLOADED << "\t" << io.LSKIPPED
                      << "\n";
        }
        return 0;
    }
    if (verb == "dump" || verb == "make-v1") {
        if (a.size() < 3)
            return usageError("journal");
        int file = fileByTable(a[2]);
        if (file < 0) {
            std::fprintf(stderr, "no such table: %s\n", shown(a[2]).c_str());
            return 2;
        }
        if (verb == "make-v1") {
            // An empty file of the table in its older layout, as older installations left it.
            return e->journal().mCreateOlderFile(file) ? 0 : failed("the older file was not made");
        }
        if (e->journal().mOpenFile(file) != 0 && e->journal().mOpenFiles() == 0)
            return failed("the journal cannot be opened");
        tq::isam::IsamFile* f = e->journal().file(file);
        if (!f)
            return failed(std::string(a[2]) + " cannot be opened");
        const tq::RecordDesc& d = *f->table().record;
        std::vector<char> rec(d.cppSize);
        f->setStart(0);
        std::string out;
        while (f->next(rec.data()) == tq::isam::Ok) {
            for (std::size_t i = 1; i <= d.count(); ++i)
                out +=
                    (i > 1 ? "\t" : "") + d.at(int(i))->f->label + "=" + d.get(rec.data(), int(i));
            for (std::size_t m = 0; m < f->table().memos.size(); ++m)
                out += "\t" + f->table().memos[m] + "=" + f->memo(int(m));
            out += "\n";
        }
        if (f->errorCode() != tq::isam::RecordNotAvailable)
            return failed(a[2] + " cannot be read: " + f->errorText());
        writeOut(out);
        return 0;
    }
    return usageError("journal");
}

int logCmd(const Args& a) {
    if (a.size() != 1)
        return usageError("log");
    tq::cEXD e;
    e.mInit();
    e.mLog(a[0], 1);
    if (e.HLOG)
        return 0;
    std::fprintf(stderr, "log: the exchange log cannot be written\n");
    return 1;
}

Register journalReg{"journal",
                    "journal init DIR | add-sent DIR OKUD RNKO DTMO DTMF [CTRLSUM [ID_LIST]] | "
                    "add-form DIR TYPE NAME [CODE [FOLDER]] [--active] | "
                    "dump DIR TABLE | make-v1 DIR TABLE | export DIR LIST | import DIR LIST",
                    journalCmd};
Register logReg{"log", "log TEXT   (one line of the exchange log, in the start folder)", logCmd};

} // namespace
} // namespace tqtool
