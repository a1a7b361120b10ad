#include "exchange/core/exd.h"

#include "common/grp.h"
#include "common/que.h"
#include "common/tcio.h"
#include "common/xml.h"
#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_odbc.h"
#include "exchange/core/exd_zip.h"
#include "platform/fs.h"
#include "platform/status_window.h"
#include "platform/ui_port.h"

namespace tq {

cEXD gEXD;

cEXD::cEXD()
    : modules_(std::make_unique<ExdModules>(*this)),
      services_(std::make_unique<ExdServices>(*this)),
      journal_(std::make_unique<ExdJournal>(*this)) {}

// The one place the object lets go of what it made. The order is fixed: users before what they
// use.
//  1. the journal files (closed; the journal object itself goes last, with the members);
//  2. the transport-server facade;
//  3. the modules' handlers and the services of lower subsystems, the settings handler;
//  4. the services made through the registered makers (signing and encryption, engine,
//     ODBC extension, zip, archiver);
//  5. the cryptography library's objects (Signatura profiles, then Verba-OW, DER reader and
//     CryptoAPI binding), released by that library (pfCryptoKill) since only it knows their
//     types; the services of step 4 may use them, so they go after those;
//  6. the utility objects (XML reader, queue helper, file I/O, group helper);
//  7. the shared lists.
// The public pointers stay raw for their many readers; nothing else deletes what they hold.
cEXD::~cEXD() {
    journal_->mCloseFiles();
    mKill_ISVK();
    modules_.reset();
    services_.reset();
    delete PCEXD_DEF;
    delete PCCRYPTO;
    delete PCENGINE;
    delete PCODBC_EXT;
    delete PCZIP;
    delete PCARJ;
    mKillSignatura();
    if (pfCryptoKill)
        pfCryptoKill(*this);
    delete PCXML;
    delete PCQUE;
    delete PCIO;
    delete PCGRP;
    delete PQSIGNEXT;
    delete PQCRYPTEXT;
    delete PQDEFSTEPS;
    delete PQSTEPS;
    delete PQTYPE_GROUP;
    delete PQTYPE;
    delete PQTYPEGF;
    delete PQTYPEPERIOD;
    delete PQAUTO;
    delete PQBRANCH;
    delete PQZN_EXD_AF;
}

int cEXD::mInitSignatura() {
    if (!PCEXD_SIGNATURA && pfSignaturaInit)
        pfSignaturaInit(*this);
    return 0;
}

int cEXD::mKillSignatura() {
    if (PCEXD_SIGNATURA && pfSignaturaKill)
        pfSignaturaKill(*this);
    return 0;
}

namespace {

template <class T> Queue<T>* made(Queue<T>*& q) {
    if (!q)
        q = new Queue<T>();
    return q;
}

void fillCodes(Queue<tqCode>& q, std::initializer_list<std::pair<int32_t, const char*>> rows) {
    q.free();
    for (auto& [id, text] : rows) {
        tqCode c;
        c.ID = id;
        c.SZDESC = text;
        q.add(c);
    }
    q.sortBy([](const tqCode& a, const tqCode& b) { return a.ID < b.ID; });
}

} // namespace

void cEXD::registerSettingsHandler(std::function<std::unique_ptr<ExdSettingsHandler>()> make) {
    makeSettings_ = std::move(make);
}
void cEXD::registerCrypto(std::function<std::unique_ptr<ExdCrypto>()> make) {
    makeCrypto_ = std::move(make);
}
void cEXD::registerEngine(std::function<std::unique_ptr<ExdEngine>()> make) {
    makeEngine_ = std::move(make);
}

int cEXD::mInit() {
    std::call_once(once_, [this] {
        if (INIFILE.empty())
            INIFILE = "TQ_EXD.ini";
        if (DBATYPE == 0)
            DBATYPE = 1;
        if (PICACC.empty())
            PICACC = "@p#####.###.#.#####.######pb";
        if (!PCIO) {
            PCIO = new tcIO();
            PCIO->mInit();
        }
        // The services of the lower-level subsystems (workbooks, journal export ...).
        services_->initAll();
        if (!PCGRP) {
            PCGRP = new cGRP();
            PCGRP->mInit();
        }
        if (!PCXML) {
            PCXML = new cXML();
            PCXML->mInit();
        }
        if (!PCQUE) {
            PCQUE = new cQUE();
            PCQUE->FHIDEEXT = true;
            PCQUE->mInit();
        }
        // The DER reader and the CryptoAPI binding (with the settings file).
        if (pfCryptoInit)
            pfCryptoInit(*this);

        // The registered modules' handlers.
        modules_->initHandlers();
        if (!PCEXD_DEF) {
            PCEXD_DEF = makeSettings_ ? makeSettings_().release() : nullptr;
            if (!PCEXD_DEF)
                PCEXD_DEF = new ExdSettingsHandler();
            (void)PCEXD_DEF->mInit();
            PCEXD_DEF->PCEXD = this;
        }
        if (!PCCRYPTO) {
            PCCRYPTO = makeCrypto_ ? makeCrypto_().release() : nullptr;
            if (!PCCRYPTO)
                PCCRYPTO = new ExdCrypto();
            PCCRYPTO->PCEXD = this;
            (void)PCCRYPTO->mInit();
        }
        if (!PCENGINE) {
            PCENGINE = makeEngine_ ? makeEngine_().release() : nullptr;
            if (!PCENGINE)
                PCENGINE = new ExdEngine();
            PCENGINE->PCEXD = this;
            (void)PCENGINE->mInit();
        }

        made(PQSIGNEXT);
        made(PQCRYPTEXT);
        if (!PQDEFSTEPS) {
            made(PQDEFSTEPS);
            (void)mFill_qDefSteps(0);
        }
        if (!PQSTEPS) {
            made(PQSTEPS);
            (void)mFillStepKinds(0);
        }
        if (!PQTYPE_GROUP)
            fillCodes(*made(PQTYPE_GROUP), {{0, "незадано"},
                                            {1, "Отчеты ЦБ"},
                                            {2, "Отчеты ЦБ ВК"},
                                            {3, "ФСФМ"},
                                            {4, "ФНС"},
                                            {5, "ФТС"},
                                            {6, "Файлы для КО"},
                                            {99, "Прочие"}});
        if (!PQTYPE) {
            made(PQTYPE);
            (void)PCEXD_DEF->mFillFormTypes();
        }
        if (!PQTYPEGF)
            fillCodes(*made(PQTYPEGF), {{0, "- незадано"},
                                        {1, "365П - исходящие"},
                                        {2, "ФТС ПС"},
                                        {3, "ФНС счета"},
                                        {6, "365П - входящие"},
                                        {8, "ФТС ГТД"}});
        if (!PQTYPEPERIOD) {
            static const struct {
                int32_t id;
                const char* text;
                int32_t cls;
            } rows[] = {{0, "- незадано", 99},
                        {1, "Ежедневная", 1},
                        {2, "Ежемесячная", 4},
                        {3, "Квартальная", 5},
                        {4, "Годовая", 7},
                        {5, "Декадная (1,11,21)", 3},
                        {6, "Пятидневная", 2},
                        {7, "Текущая", 1},
                        {8, "За прошлый месяц (308-П)", 4},
                        {9, "Следующий квартал", 5},
                        {10, "Полугодовая", 6}};
            Queue<tqPeriod>& q = *made(PQTYPEPERIOD);
            for (const auto& r : rows) {
                tqPeriod p;
                p.ID = r.id;
                p.SZDESC = r.text;
                p.LFLAG = r.cls;
                q.add(p);
            }
            q.sortBy([](const tqPeriod& a, const tqPeriod& b) { return a.ID < b.ID; });
        }
        made(PQAUTO);
        made(PQBRANCH);
        made(PQZN_EXD_AF);
        FLOG = 1;
        SZLOGPATH = "log";
        INITED = 1;
    });
    return 0;
}

} // namespace tq
