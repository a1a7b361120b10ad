/*
 * Runs the guarantee form on the BgForm it is given by reference: the fields of the window write
 * into it, and the handler bg_ does the work on it. scan() has mScan rebuild the file rows from
 * the date and options, and next() stores the fields, passes the form with the highlighted
 * certificate to mFormNext and closes the window on 0. Both then refresh the file tree and the run
 * log. The menu, F5 and a chosen row lead to fileItem(), which acts on the highlighted file.
 */
#include "regulators/guarantees/ui/bg_form_window.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "crypto/cryptoapi/crypt32.h"
#include "crypto/der/der.h"
#include "crypto/ui/cert_list_columns.h"
#include "exchange/core/exd.h"
#include "platform/crypto/cryptoapi_api.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace tq::modules::guarantees {

BgFormWindow::BgFormWindow(cEXD_BG& bg, BgForm& f, QWidget* parent)
    : kit::Window("Дата отчета", parent), bg_(bg), f_(f) {
    moveOnWithEnter();
    text("Форма: " + f_.form.szName.str());
    kit::Entry* date = entry("Дата", kit::field(f_.scan, "reportDate"), "@d05.");
    weekday_ = new QLabel(this);
    add(weekday_, true);
    auto dated = [this] {
        tcIO io;
        weekday_->setText(qs(io.mDate2Words(f_.scan.reportDate, 0)));
    };
    // Fills the weekday label for the starting date, before any edit of the field.
    dated();
    QObject::connect(date, &QLineEdit::editingFinished, this, [this, dated] {
        dated();
        scan();
    });

    kit::Form& p = tab("ФТС 545");
    kit::CheckBox* sign = p.check("Создавать УКЭП", kit::field(f_.scan, "sign"));
    for (const char* t :
         {"Подписывать каждый файл", "Усиленной Квалёифицированной", "Электронной Подписью (УКЭП)",
          "в виде отдельного файла со включением в архив"})
        p.text(t);
    p.lookup(
        [this] {
            // The certificate is read at the click, so it is the row highlighted now. With no row
            // or no crypto object the button does nothing.
            const tqCertList* c = f_.certs.get(certs_->current());
            cCrypt32* crypt = bg_.PCEXD ? bg_.PCEXD->PCCRYPT32 : nullptr;
            if (!c || !crypt)
                return;
            if (cCrypt32::Cert cert =
                    crypt->mFindCertBySN(capi::kProvSystemA, capi::kCurrentUser,
                                         c->SZSERIALNUMBER.view(), c->SZSERVER.view(), "MY")) {
                crypt->mViewCert(cert);
                // The context found by the search is held by this code and is released here once
                // the viewer returns. A failed search skips both calls.
                crypt->mCertFreeCertificateContext(cert);
            }
        },
        "Показать сертификат");
    kit::CheckBox* paper = p.check("- бумажные", kit::field(f_.scan, "noPaper"));
    p.text("УКЭП не ставится на бамажные БГ");
    for (kit::CheckBox* c : {sign, paper})
        QObject::connect(c, &QCheckBox::toggled, this, [this, c] {
            // The new state must be in f_.scan before scan() hands it to mScan, or the list would
            // be built with the old option.
            c->store();
            scan();
        });
    p.entry("ПИН код:", kit::field(f_, "SZPIN"))->setEchoMode(QLineEdit::Password);
    certs_ = &certColumns(p.list(f_.certs), "@d05."); // dd.mm.yy
    // Highlights the first certificate whose serial number equals f_.serial. An empty serial or no
    // match leaves the list's selection as it is.
    for (std::size_t i = 1; !f_.serial.empty() && i <= f_.certs.records(); ++i)
        if (f_.certs[i].SZSERIALNUMBER.view() == f_.serial) {
            certs_->select(i);
            break;
        }
    files_ = &p.tree(f_.rows, "LLEVEL");
    kit::CellStyle archive;
    archive.fg = QColor(0x00, 0x00, 0xFF);
    archive.bold = true;
    files_->defineStyle(1, archive);
    files_->defineStyle(2, {QColor(0x00, 0x80, 0x00)});
    files_->defineStyle(3, {QColor(0, 0, 0)});
    files_->defineStyle(4, {QColor(0x80, 0x80, 0x80)});
    files_->defineStyle(5, {QColor(0xFF, 0x00, 0x00)});
    // The last argument of the first six columns names the row field with the cell's style number,
    // 1 to 5 as defined above. The columns from "RSUM" on name none.
    files_->column("SZSTR", "Файл", "", 160, "LSTYLE01")
        .column("LFILEDATE", "Дата", "@d06.", 44, "LSTYLE02")
        .column("LFILETIME", "Время", "@t4", 36, "LSTYLE03")
        .column("LFILESIZE", "Размер", "@n13", 40, "LSTYLE04")
        .column("SZDESC", "Описание", "", 100, "LSTYLE05")
        .column("SZVIDGARANTDESC", "Тип БГ", "", 50, "LSTYLE06")
        .column("RSUM", "Сумма", "@n-18.2", 60)
        .column("SZCLIENT", "Клиент", "", 100)
        .column("SZFULLFN", "Полный путь", "", 160)
        .column("SZOKUD", "OKUD", "", 40)
        .column("SZDTMO", "DTMO", "", 40)
        .column("SZDTMF", "DTMF", "", 60)
        .column("SZRNKO", "RNKO", "", 30)
        .column("LCTRLSUM", "CtrlSum", "", 40)
        .column("SZARHPATH", "Путь архива", "", 160);
    files_->onChoose([this](std::size_t) { fileItem(1); });
    files_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(files_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The separator is not counted, so "Создать БГ" is item 5, the same number that F5 passes.
        // A result of 0 means that no item was chosen.
        if (int n = kit::popup("Просмотр\tEnter|Печать БГ|Просмотр (XML)|Просмотр (Shell)|-|"
                               "Создать БГ\tF5",
                               this, files_->mapToGlobal(at)))
            fileItem(n);
    });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    QObject::connect(f5, &QShortcut::activated, this, [this] { fileItem(5); });
    p.button(
        "Печать",
        [this] {
            std::size_t at = files_->current();
            if (!at) {
                message("", "Сообщение не выбрано!");
                return;
            }
            // Looks for the level 2 row that the highlighted row belongs to. From an archive at
            // row 4 it steps down to row 5; from a level 4 row at 7, with level 3 at 6 and level 2
            // at 5, the loop climbs 7, 6, 5. The bounds are checked again because an archive in
            // the last row would step past the end.
            if (f_.rows[at].LLEVEL == 1)
                ++at;
            while (at >= 1 && at <= f_.rows.records() && f_.rows[at].LLEVEL > 2)
                --at;
            if (at >= 1 && at <= f_.rows.records() && f_.rows[at].LLEVEL == 2)
                message("", "FTS545p печать распоряжения - заглушка");
        },
        "Печать распоряжения");

    kit::Form& run = tab("Выполнение");
    log_ = &run.list(f_.trace)
                .column("DATE", "Дата", "@d06.", 44)
                .column("TIME", "Время", "@t4", 36)
                .column("LSORT", "Шаг", "", 20)
                .column("SZSTR", "Отчет", "", 400);
    button(
        "Обновить", [this] { scan(); }, "Обновить список файлов по маске");
    button("Дальше", [this] { next(); });
    button("Прервать", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    // Comes after both tabs are built, because scan() uses files_ and, through logged(), log_.
    scan();
    files_->setFocus();
}

void BgFormWindow::logged() {
    log_->refresh();
    // Positions start at 1, so the record count is the position of the newest line. An empty trace
    // has no row to highlight.
    if (f_.trace.records())
        log_->select(f_.trace.records());
}

void BgFormWindow::scan() {
    bg_.mScan(f_.scan, f_.trace, f_.rows);
    files_->refresh();
    logged();
}

void BgFormWindow::next() {
    if (!storeAll())
        return;
    const int rc = bg_.mFormNext(f_, f_.certs.get(certs_->current()));
    files_->refresh();
    logged();
    // A result other than 0 keeps the window open, with the files and the log already refreshed.
    if (rc == 0)
        closeWith(0);
}

void BgFormWindow::fileItem(int n) {
    // Creating guarantees needs no highlighted row, so it is handled before the row check. The
    // rescan brings the new files into the list.
    if (n == 5) {
        bg_.mCreateBG(f_.scan.formId, f_.scan.reportDate);
        scan();
        return;
    }
    const tqBgFileRow* r = f_.rows.get(files_->current());
    // Only level 2 rows stand for a file that can be opened; archive headings and the deeper rows
    // are ignored.
    if (!r || r->LLEVEL != 2)
        return;
    const std::string path = r->SZFULLFN.str();
    const bool xml = r->SZSTR.view().find(".xml") != std::string_view::npos;
    const bool sig = r->SZSTR.view().find(".sign") != std::string_view::npos;
    if (n == 2) {
        bg_.mPrintFile_gGarant(path);
    } else if ((n == 1 || n == 4) && xml) {
        bg_.mView_gGarant(path);
    } else if (n == 3 && xml) {
        cXML x;
        x.mInit();
        x.mViewXMLFile(path);
    } else if (sig && bg_.PCEXD && bg_.PCEXD->PCDER) {
        // Menu items 1, 3 and 4 come here for a name that has ".sign" but no ".xml". The DER
        // viewer is reached through the exchange object, so both pointers are checked first.
        bg_.PCEXD->PCDER->mViewDERFile(path);
    }
}

} // namespace tq::modules::guarantees
