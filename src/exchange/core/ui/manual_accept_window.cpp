#include "exchange/core/ui/manual_accept_window.h"

#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/ui/kvt_view_window.h"
#include "exchange/core/ui/sent_columns.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ui/qt_ui.h"

#include <QFont>
#include <QPlainTextEdit>

namespace tq {

ManualAcceptWindow::ManualAcceptWindow(cEXD& exd, tqSecondReceiptEntry& entry, QWidget* parent)
    : kit::Window("Ручной прием вторичной ИЭС2", parent), exd_(exd), entry_(entry) {
    moveOnWithEnter();
    refresh();
    const tqSecondReceiptEntry& e = entry_;
    kit::Form& main = tab("Общее");
    main.text("Форма: " + e.SZDESCR + "   ID_List: " + std::to_string(e.ID_LIST) +
              "   ID_Sent: " + std::to_string(e.ID_SENT));
    main.text("ОКУД: " + e.SZOKUD + "   Рег.номер: " + exd_.SZBANKREGN.str() +
              "   Отчетная дата: " + e.SZDTMO);
    main.text("Формирование: " + e.SZDTMF + "   Регистрация: " + e.SZDTMR +
              "   Прием: " + e.SZDTMG);
    main.text("Результат1: " + e.SZRESULTAT1);
    main.text("Результат2: " + e.SZRESULTAT2);
    main.text("Контр. сумма: " + std::to_string(e.LCTRLSUM) + "   fOK1: " + std::to_string(e.FOK1) +
              "   fOK2: " + std::to_string(e.FOK2));
    main.text("Архив: " + exd_.SZSAVEDIR.str());
    sentList_ = &main.list(sent_);
    addSentColumns(*sentList_, true);
    sentList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sentList_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        int c = kit::popup("Печать|-|Обновить", this, sentList_->viewport()->mapToGlobal(p));
        if (c == 1 && !sent_.empty())
            exd_.PCENGINE->mPrintKVTByID(sent_[1].ID, 0, 0, 0);
        else if (c == 2)
            refresh();
    });
    kvtList_ = &main.list(kvt_)
                    .column("ID", "ID", "@n_9", 30)
                    .column("ID_Sent", "ID_Sent", "@n_9", 30)
                    .column("lTypeKVT", "Тип", "@n_6", 24)
                    .column("szKVT", "Файл", "", 90)
                    .column("szText", "Текст", "@s200", 160);
    kvtList_->onChoose([this](std::size_t) { viewReceipt(); });
    kvtList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(kvtList_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        int c = kit::popup("Просмотр|-|Удалить запись|-|Обновить", this,
                           kvtList_->viewport()->mapToGlobal(p));
        if (c == 1)
            viewReceipt();
        else if (c == 2)
            deleteReceipt();
        else if (c == 3)
            refresh();
    });
    kit::Form& second = tab("KVT2 - Новая ИЭС2");
    second.text("Файл: " + e.SZFILE2);
    second.text("Полный путь: " + e.SZFN2);
    second.text("Архив: " + e.SZAFN + "   Квитанция: " + e.SZKVT5);
    auto* text = new QPlainTextEdit(second.host());
    text->setReadOnly(true);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    text->setFont(courier);
    text->setPlainText(qs(e.SZBUFF2));
    second.add(text);

    button(
        "Обработать", [this] { process(); }, "Принять эту ИЭС2 как основную");
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 520), kit::dialogUnitsY(this, 300));
    std::size_t main2 = kvt_.findIf([](const tqKvtText& k) { return k.lTypeKVT == 2; });
    if (main2)
        kvtList_->select(main2);
}

void ManualAcceptWindow::refresh() {
    exd_.journal().mFill_qSent_ByID(entry_.ID_SENT, sent_);
    kvt_.free();
    exd_.journal().mFill_qKVT_BySent(entry_.ID_SENT, kvt_);
    if (sentList_)
        sentList_->refresh();
    if (kvtList_)
        kvtList_->refresh();
}

void ManualAcceptWindow::process() {
    int rc = exd_.mManualAccept_Process(entry_, sent_, kvt_);
    refresh();
    if (rc == 1 && !sent_.empty())
        exd_.PCENGINE->mPrintKVTByID(sent_[1].ID, 0, 0, 0);
}

void ManualAcceptWindow::viewReceipt() {
    const tqKvtText* k = kvt_.get(kvtList_->current());
    if (!k)
        return;
    std::string text = k->szText.str(), name = k->szKVT.str();
    exd_.journal().mGetKVTFileFromDB_Short(k->ID_Sent, k->lTypeKVT, text, name);
    kit::runModal<KvtViewWindow>(exd_, k->ID_Sent, k->lTypeKVT, name, text, this);
}

void ManualAcceptWindow::deleteReceipt() {
    const tqKvtText* k = kvt_.get(kvtList_->current());
    if (!k)
        return;
    if (!askYesNo("Внимание!", "Удалить запись KVT.ID = " + std::to_string(k->ID) + "?", BtnNo))
        return;
    exd_.journal().mDeleteKVT(k->ID);
    refresh();
}

int manualAcceptWindow(cEXD& exd, tqSecondReceiptEntry& entry) {
    Queue<ZN_EXDSent> sent;
    exd.journal().mFill_qSent_ByIDs(entry.ID_SENT, sent);
    if (sent.empty()) {
        message("Квитанция не принята вручную",
                "Отчет квитанции не найден в журнале отправленных.||Подробности: Запись "
                "не найдена ID_Sent = " +
                    std::to_string(entry.ID_SENT), Icon::Warning);
        return 0;
    }
    if (entry.LTYPE != 1) {
        message("Квитанция не принята вручную", "Пока только для отчетов ЦБ клико", Icon::Warning);
        return 0;
    }
    if (entry.LCTRLSUM == 0)
        entry.LCTRLSUM = uint32_t(sent[1].lCtrlSum);
    exd.SZSAVEDIR = exd.mExpandTokens(exd.SZMASKSAVEDIR.view(), entry.ID_LIST, 0, today());
    if (!exd.SZSAVEDIR.view().empty())
        (void)fs::createFolders(exd.SZSAVEDIR.view());
    int32_t st = sent[1].lStatus;
    if (st != 2 && st != -2 && st != -1)
        message("Квитанция не принята вручную",
                "Вручную принимается квитанция отчета, отправленного с ответом или отказом, а "
                "у этого отчета состояние " +
                    std::to_string(st) +
                    ".||Подробности: EXDSent.lStatus должен быть 2 или -2|получено " +
                    std::to_string(st),
                Icon::Warning);
    kit::runModal<ManualAcceptWindow>(exd, entry);
    return 0;
}

} // namespace tq
