/*
 * Lists the certificates of one key set and runs the menu actions on them. refresh() has the
 * manager fill q_ and ctx_ together, and the list, the counter and each later action work from
 * that pair. An import changes what the context holds, so it is followed by another refresh(),
 * while the views and requests leave the list alone. The destructor gives both the records and the
 * context back to the manager.
 */
#include "crypto/ui/signatura_keys_window.h"

#include "platform/crypto/signatura_api.h"

namespace tq {

namespace {
// The order here fixes the numbers menuAction() switches on, and the "-" separators are not
// counted. The update entry is the ninth piece of the string but item 7, and the DER file view at
// the end is item 10. A new entry in the middle shifts the cases after it and the kinds table.
const char* const kMenu = "Просмотр сертификата|Просмотр дампа сертификата (через CertUtil.exe)|-|"
                          "Импортировать сертификат в DER-кодировке|"
                          "Импортировать список отозванных сертификатов в DER-кодировке|"
                          "Импортировать свой новый сертификат и установить как рабочий|"
                          "Импортировать объекты из PKCS7|-|"
                          "Обновить объекты (Импортировать обновление от Центра Регистрации)|-|"
                          "Создать запрос на новый сертификат с генерацией новой ключевой пары|"
                          "Создать запрос на отзыв текущего рабочего сертификата|"
                          "Просмотр файла в DER";
} // namespace

SignaturaKeysWindow::SignaturaKeysWindow(cSignatura& s, std::string_view pse, uint32_t flags,
                                         std::string_view gdbm, QWidget* parent)
    : kit::Window("SPKI_CertList", parent), s_(s), flags_(flags) {
    v_.SZPSE = pse;
    v_.SZGDBM = gdbm;
    entry("ПСП:", kit::field(v_, "SZPSE"), "@s255", 240)->setReadOnly(true);
    entry("ЛСП:", kit::field(v_, "SZGDBM"), "@s255", 240)->setReadOnly(true);
    entry("Записей:", kit::field(v_, "LCOUNT"), "@n6", 30)->setReadOnly(true);
    list_ = &list(q_)
                 .column("SZSUBJECTALTNAME", "Имя", "@s64", 80, "LSTYLE11")
                 .column("SZDESC", "Описание", "@s20", 40, "LSTYLE01")
                 .column("SZDESC1", "Серия", "@s64", 40, "LSTYLE01_1")
                 .column("GSUBJECT_SZCOMMONNAME", "Владелец|Общее имя", "@s64", 80, "LSTYLE03")
                 .column("GSUBJECT_SZEMAIL", "Владелец|Почта", "@s64", 60, "LSTYLE04")
                 .column("GSUBJECT_SZORGANIZATION", "Владелец|Орг.", "@s64", 60, "LSTYLE05")
                 .column("GSUBJECT_SZORGANIZATIONUNIT", "Владелец|Подразд.", "@s64", 50, "LSTYLE06")
                 .column("GSUBJECT_SZCITY", "Владелец|Контур", "@s32", 40, "LSTYLE07")
                 .column("GSUBJECT_SZSTATE", "Владелец|Рег.", "@s64", 40, "LSTYLE08")
                 .column("GSUBJECT_SZTITLE", "Владелец|Должность", "@s64", 40, "LSTYLE09")
                 .column("GSUBJECT_SZCOUNTRYCODE", "Владелец|Стр.", "@s6", 16, "LSTYLE10")
                 .column("NOTBEFORE", "Сертификат|с", "@d05.", 32)
                 .column("NOTBEFORE_T", "Сертификат|Время", "@t4", 24)
                 .column("NOTAFTER", "Сертификат|по", "@d05.", 32)
                 .column("NOTAFTER_T", "Сертификат|Время", "@t4", 24)
                 .column("NOTBEFOREPRIVATE", "Секретный ключ|с", "@d05.", 32)
                 .column("NOTBEFOREPRIVATE_T", "Секретный ключ|Время", "@t4", 24)
                 .column("NOTAFTERPRIVATE", "Секретный ключ|по", "@d05.", 32)
                 .column("NOTAFTERPRIVATE_T", "Секретный ключ|Время", "@t4", 24)
                 .column("SZSERIALNUMBER", "Серийный номер", "@s128", 80, "LSTYLE02")
                 .column("KEYID", "Идентификатор ключа", "@s128", 80);
    // Windows colours are BGR: 800000h is navy, 008000h green, FF0000h blue.
    list_->defineStyle(1, {QColor(0, 0, 0x80)});
    list_->defineStyle(2, {QColor(0, 0x80, 0)});
    list_->defineStyle(3, {QColor(0, 0, 0xFF)});
    // Choosing a row does the same as the first menu entry, the certificate view.
    list_->onChoose([this](std::size_t) { menuAction(1); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // popup gives 0 when nothing was picked, and no action runs then. The point arrives in
        // viewport coordinates, hence the mapping to the screen.
        if (int item = kit::popup(kMenu, this, list_->viewport()->mapToGlobal(at)))
            menuAction(item);
    });
    button("Проба", [this] {
        if (ctx_)
            s_.mEncryptFile(ctx_);
    });
    button("Выход", [this] { closeWith(0); });
    setListStyle(this, 10);
    enter2Tab(this);
    // Comes last because it writes into list_ and the bound fields, which must exist by then.
    refresh();
}

SignaturaKeysWindow::~SignaturaKeysWindow() {
    // ctx_ is 0 when no context was opened, and then there is nothing to give back. The records go
    // first, since mFreeCertList still needs the live context.
    if (ctx_) {
        s_.mFreeCertList(q_, ctx_);
        s_.mFreeContext(ctx_);
    }
}

void SignaturaKeysWindow::refresh() {
    s_.mLoadContext(q_, ctx_, flags_, v_.SZGDBM.view(), v_.SZPSE.view());
    // Counted after the load, and loadAll() then brings the new number into the read-only field.
    v_.LCOUNT = static_cast<int32_t>(q_.records());
    list_->refresh();
    loadAll();
}

void SignaturaKeysWindow::menuAction(int item) {
    // Positions in the list and in q_ start at 1, and 0 means no current row. rec points into q_,
    // so it must not be used once refresh() has refilled the queue.
    std::size_t pos = list_->current();
    const QSPKI_CERTLIST* rec = pos ? &q_[pos] : nullptr;
    switch (item) {
    case 1:
        if (rec)
            s_.mViewCert(*rec, ctx_);
        break;
    case 2:
        // A record may come without DATA, and the dump needs the encoded bytes it holds.
        if (rec && rec->DATA)
            s_.mDumpCert(rec->DATA->encoded);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: {
        // Must stay in menu order, as the item indexes it: item 5 gives kinds[2], the own
        // certificate.
        static const int32_t kinds[] = {spki::kImportCert, spki::kImportCrl, spki::kImportOwnCert,
                                        spki::kImportPkcs7, spki::kImportUpdate};
        s_.mImport(ctx_, kinds[item - 3]);
        // Runs whatever the import came to, as its result is not looked at here.
        refresh();
        break;
    }
    case 8:
        s_.mRequest(ctx_, q_, lastRequest_);
        break;
    case 9:
        s_.mExport(ctx_, spki::kExportRevocation, lastRequest_);
        break;
    case 10: {
        FilePick pick;
        pick.title = "Выберите файл";
        std::vector<std::string> chosen = ui().pickFiles(pick);
        if (!chosen.empty())
            s_.viewDerFile(chosen.front());
        break;
    }
    default:
        break;
    }
}

} // namespace tq
