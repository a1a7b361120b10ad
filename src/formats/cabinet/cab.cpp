/*
 * Loads the cabinet library at run time and runs a trial that creates and releases one
 * cabinet-creation context. mInit fills the table FA with entry points, which mGetDllVersion and
 * mInitCab then call through casts, so it has to run first. mInitCab passes the free functions
 * here as callbacks and the cCAB object as their context pointer, which is how the scratch file's
 * name gets back into the object. mKill empties the table again, after which mInit can load the
 * library anew.
 */
#include "formats/cabinet/cab.h"

#include "common/binding_library.h"
#include "common/tcio.h"
#include "formats/cabinet/cabinet_api.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tq {

namespace {

using namespace cabinet;

std::string addr(const void* p) {
    char b[32];
    std::snprintf(b, sizeof b, "%p", p);
    return b;
}

void say(const std::string& text) {
    message("Пробное создание кабинета", "Шаг создания кабинета.||Подробности: " + text);
}

int fnFCIFilePlaced(CabParams*, const char*, long, int, void*) {
    say("fnFCIFilePlaced");
    return 0;
}

// Zeroed memory. A size of 0 is raised to 1, so that a null result can only mean that memory ran
// out.
void* fnFCIAlloc(unsigned long size) {
    say("fnFCIAlloc " + std::to_string(size));
    return std::calloc(1, size ? size : 1);
}

void fnFCIFree(void* block) {
    say("fnFCIFree");
    std::free(block);
}

// A handle is an open file of the file layer; -1 is no handle, as the library expects.
intptr_t fnFCIOpen(const char* file, int oflag, int pmode, int* err, void* pv) {
    // The file object lives on the heap and its address serves as the handle, so it has to stay
    // alive until fnFCIClose deletes it. The file is opened in Create mode whatever oflag says;
    // the flags are only shown.
    auto* f = new fs::File;
    if (!f->open(file, fs::Mode::Create)) {
        delete f;
        f = nullptr;
    }
    intptr_t fd = f ? reinterpret_cast<intptr_t>(f) : -1;
    say("fnFCIOpen||p_pszFile = " + addr(file) + "|p_oflag = " + std::to_string(oflag) +
        "|p_pmode = " + std::to_string(pmode) + "|p_err = " + addr(err) + "|p_pv = " + addr(pv) +
        "||loc:szFN = " + file + "|" + std::to_string(fd));
    return fd;
}

unsigned fnFCIRead(intptr_t, void*, unsigned, int*, void*) {
    say("fnFCIRead ");
    return 0;
}

unsigned fnFCIWrite(intptr_t, void*, unsigned, int*, void*) {
    say("fnFCIWrite");
    return 0;
}

// The context's scratch file is closed and removed when the context is released: the trial
// leaves nothing behind.
int fnFCIClose(intptr_t handle, int*, void*) {
    say("fnFCIClose ");
    // -1 is the failed open and 0 would be a null pointer; neither has an object behind it.
    if (handle != -1 && handle != 0)
        delete reinterpret_cast<fs::File*>(handle);
    return 0;
}

long fnFCISeek(intptr_t, long, int, int*, void*) {
    say("fnFCISeek");
    return 0;
}

int fnFCIDelete(const char* file, int*, void*) {
    say("fnFCIDelete");
    (void)fs::removeFile(file); // the callback answers 0 whatever happens
    return 0;
}

// A scratch name of our own in the temporary folder, never a fixed name on a drive root.
int fnFCIGetTempFile(char* buffer, int size, void* pv) {
    // The text is built before the buffer is overwritten, so it shows what the library passed in.
    // strnlen keeps the read within size even if the buffer holds no NUL.
    std::string shown = "fnFCIGetTempFile|pszTempName = " + addr(buffer) +
                        "|cbTempName = " + std::to_string(size) + "|p_pv = " + addr(pv) + "||" +
                        std::string(buffer, strnlen(buffer, static_cast<std::size_t>(size)));
    std::string programName;
    if (!fs::createTempFile(fs::tempFolder(), "cabinet_", programName))
        return 0;
    copyCut(buffer, static_cast<std::size_t>(size), programName);
    // pv is the object that mInitCab handed to FCICreate.
    if (auto* self = static_cast<cCAB*>(pv))
        self->lastTempFile = programName;
    say(shown + "|" + programName);
    return 1;
}

int fnFCIGetNextCabinet(CabParams* p, unsigned long, void*) {
    say("fnFCIGetNextCabinet");
    char name[32];
    // The remainder keeps the number to two digits: cabinet 1 becomes FCISample01.cab and cabinet
    // 101 gets the same name.
    std::snprintf(name, sizeof name, "FCISample%02d.cab", p->cabinetNumber % 100);
    copyCut(p->cabinetName, sizeof p->cabinetName, name);
    return 1;
}

} // namespace

cCAB::cCAB() = default;

// mKill releases the library and PCIO but leaves the two queues, which live as long as the object
// and are deleted here.
cCAB::~cCAB() {
    mKill();
    delete PQCAB;
    delete PQBUFFLIST;
}

void cCAB::missing(const char* name) const {
    error("Ошибка библиотеки CAB", "В библиотеке " + DLLNAME.str() + " нет функции " + name +
                                       ": действие не выполнено.||Подробности: Function \"" + name +
                                       "\"wasn't found in " + DLLNAME.str());
}

// Does nothing when the library is already loaded. Otherwise it succeeds only if every name in
// kEntries resolves, so after a 0 the slots listed there can be called without gaps.
int cCAB::mInit() {
    if (DLLHANDLE)
        return 0;
    // Has to come before the library is opened, since it registers what answers to the name
    // cabinet.dll.
    cabinet::registerStandIn();
    DLLHANDLE = openBindingLibrary(DLLNAME, "cabinet.dll");
    if (!DLLHANDLE)
        return -1;
    std::memset(FA, 0, sizeof FA);
    for (const auto& e : cabinet::kEntries) {
        // Slots count from 1 and the array from 0: FCICreate has slot 10 and is called as FA[9],
        // FCIDestroy has slot 14 and is called as FA[13].
        FA[e.slot - 1] = dyn::getProcAddress(DLLHANDLE, e.name);
        if (!FA[e.slot - 1]) {
            // One missing entry undoes the whole load. With the handle null and the table cleared,
            // no pointer into the released library remains and a later mInit starts from the
            // beginning.
            dyn::freeLibrary(DLLHANDLE);
            DLLHANDLE = nullptr;
            std::memset(FA, 0, sizeof FA);
            missing(e.name);
            return -2;
        }
    }
    const char* ver = reinterpret_cast<GetDllVersionFn>(FA[0])();
    // SZVER has 31 bytes, so 30 characters are taken and one is left for the NUL. A null version
    // gives an empty text.
    SZVER = ver ? std::string_view(ver).substr(0, 30) : std::string_view();
    if (!PCIO) {
        PCIO = new tcIO;
        PCIO->mInit();
    }
    // The queues outlive mKill, so a second mInit finds them in place and keeps them.
    if (!PQCAB)
        PQCAB = new Queue<qCAB>;
    if (!PQBUFFLIST)
        PQBUFFLIST = new Queue<qCabBuffList>;
    return 0;
}

int cCAB::mKill() {
    if (DLLHANDLE)
        dyn::freeLibrary(DLLHANDLE);
    DLLHANDLE = nullptr;
    std::memset(FA, 0, sizeof FA);
    if (PCIO) {
        PCIO->mKill();
        delete PCIO;
        PCIO = nullptr;
    }
    return 0;
}

const char* cCAB::mGetDllVersion() {
    if (!FA[0]) {
        missing("GetDllVersion");
        return nullptr;
    }
    return reinterpret_cast<GetDllVersionFn>(FA[0])();
}

int cCAB::mInitCab() {
    CabParams p;
    p.mediaSize = 1048576;
    p.folderThreshold = 1048576;
    p.setId = 555;
    p.cabinetNumber = 1;
    p.diskNumber = 0;
    // Called directly to name the first cabinet. It reads cabinetNumber, so that field has to be
    // set before; with 1 the name is FCISample01.cab.
    fnFCIGetNextCabinet(&p, 0, this);
    // The program's current folder: the one relative paths resolve against.
    std::string cwd = fs::fromPosix(fs::startFolder());
    if (cwd.empty()) {
        error("", "Пробный кабинет не подготовлен: папка программы не определена.||Подробности: "
                  "Ошибка mInitCab");
        return -1;
    }
    copyCut(p.cabinetPath, sizeof p.cabinetPath, cwd);
    // The slot stays null until mInit has loaded the library.
    if (!FA[9]) {
        missing("FCICreate");
        return 0;
    }
    ErrorRecord erf;
    void* ctx = reinterpret_cast<FCICreateFn>(FA[9])(
        &erf, fnFCIFilePlaced, fnFCIAlloc, fnFCIFree, fnFCIOpen, fnFCIRead, fnFCIWrite,
        fnFCIClose, fnFCISeek, fnFCIDelete, fnFCIGetTempFile, &p, this);
    // The trial's context is released again, with its scratch file.
    if (ctx && FA[13])
        reinterpret_cast<FCIDestroyFn>(FA[13])(ctx);
    message("", "Пробное создание кабинета выполнено.||Подробности: Done");
    return 0;
}

} // namespace tq
