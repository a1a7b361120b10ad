#include "exchange/core/ui/kvt_inspect_window.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/ui/packed_files_window.h"
#include "platform/ui/qt_ui.h"

#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace tq {

KvtInspectWindow::KvtInspectWindow(cEXD& exd, QKVT& entry, QWidget* parent)
    : kit::Window("Отчет об отправке ОЭС", parent), exd_(exd), e_(entry) {
    moveOnWithEnter();
    // A copy for the entries (their edits never reach the list); the heap blocks stay the
    // list's to free.
    shown_ = e_;
    const int32_t type = e_.LTYPE;

    kit::Form& g = tab("Общее");
    auto ro = [&](std::string_view prompt, const char* label) {
        g.entry(prompt, kit::field(shown_, label))->setReadOnly(true);
    };
    ro("Форма:", "ID_LIST");
    ro("Флаги:", "LFLAG");
    ro("Тип:", "LTYPE");
    ro("Подтип:", "LSUBTYPE");
    ro("Тип записи:", "LTYPEREC");
    ro("KVT1 есть:", "FEXISTKVT1");
    ro("KVT2 есть:", "FEXISTKVT2");
    ro("ID_Sent:", "ID_SENT");
    ro("ОКУД:", "SZOKUD");
    ro("ИЭС:", "SZIES");
    ro("Рег.номер:", "SZRNKO");
    ro("ИЭС n:", "SZIES_N");
    ro("Отчетная дата:", "SZDTMO");
    ro("Время формирования:", "SZDTMF");
    ro("Время регистрации:", "SZDTMR");
    ro("Результат регистрации:", "SZRESULTAT1");
    ro("Время приема:", "SZDTMG");
    ro("Результат приема:", "SZRESULTAT2");
    ro("Контрольная сумма:", "LCTRLSUM");
    ro("KVT4:", "SZKVT4_FULL");
    ro("KVT5:", "SZKVT5_FULL");
    ro("fOK1:", "FOK1");
    ro("fOK2:", "FOK2");
    ro("На печать:", "FTOPRINT");
    ro("SavePath:", "SZSAVEPATH");
    ro("Транспортный файл:", "SZFNTR");
    ro("Дата ГФ:", "LDATE_GF");
    ro("ID_GF:", "ID_GF");
    ro("ID_qAr:", "ID_QAR");
    ro("ID_qAr2:", "ID_QAR2");
    ro("Дата файла:", "DFILEDATE");
    ro("Время файла:", "TFILETIME");
    ro("SaveDirKVT:", "SZSAVEDIRKVT");
    ro("SaveDirUv:", "SZSAVEDIRUV");
    QLabel* accountPrompt = g.text("Счет:");
    const ExdFormTypeTraits& traits = exd.modules().formTypeTraits(type);
    account_ = traits.inspectAccount == ExdInspectAccount::Grouped
                   ? cEXD::mViewKVT_Account(e_.SZACC.view())
                   : e_.SZACC.str();
    QLabel* account = g.text(account_);
    account->setObjectName(QStringLiteral("account"));
    QLabel* accountName = g.text("Название: " + e_.SZACCNAME.str());
    QLabel* transport = g.text("Файл 365П: " + e_.SZAFN.str());

    kit::Form& k1 = tab("KVT1");
    k1.entry("Файл:", kit::field(shown_, "SZFILE1"))->setReadOnly(true);
    k1.entry("Имя:", kit::field(shown_, "SZFN1"))->setReadOnly(true);
    k1.lookup([this] { showOrigin(1); }, "Исходные данные (szOriginBuff1, lOriginBuff1Len)");
    kvt1_ = textBox(k1, e_.SZBUFF1.view());
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), kvt1_);
    save->setContext(Qt::WidgetShortcut);
    connect(save, &QShortcut::activated, this, [this] { saveKvt1(); });

    kit::Form& k2 = tab("KVT2");
    k2.entry("Файл:", kit::field(shown_, "SZFILE2"))->setReadOnly(true);
    k2.entry("Имя:", kit::field(shown_, "SZFN2"))->setReadOnly(true);
    k2.lookup([this] { showOrigin(2); }, "Исходные данные (szOriginBuff2, lOriginBuff2Len)");
    k2.lookup([this] { showOrigin(3); }, "szBuffFile2");
    textBox(k2, e_.SZBUFF2.view());

    kit::Form& k3 = tab("Отчет");
    k3.entry("Файл:", kit::field(shown_, "SZFILE3"))->setReadOnly(true);
    k3.entry("Имя:", kit::field(shown_, "SZFN3"))->setReadOnly(true);
    textBox(k3, e_.SZBUFF3.view());

    kit::Form& k0 = tab("KVT0");
    k0.entry("Файл:", kit::field(shown_, "SZFILE0"))->setReadOnly(true);
    k0.entry("Имя:", kit::field(shown_, "SZFN0"))->setReadOnly(true);
    textBox(k0, e_.SZBUFF0.view());

    kit::Form& s = tab("УКЭП");
    s.entry("Файл подписи:", kit::field(shown_, "SZFILESIGN"))->setReadOnly(true);
    s.entry("Размер двоичной части:", kit::field(shown_, "LBINSIZE"))->setReadOnly(true);
    s.entry("Проверка:", kit::field(shown_, "SZCHECKSIGN"))->setReadOnly(true);
    s.entry("Подписал:", kit::field(shown_, "SZSIGNEDBY"))->setReadOnly(true);
    treeView_ = &s.tree(tree_, "LLEVEL");
    treeView_->column("STR", "Элемент", "", 160, "LICON")
        .column("LPOS", "Позиция", "", 30)
        .column("LSIZE", "Размер", "", 30)
        .column("SZDATA", "Значение", "", 200);
    s.button("Загрузить", [this] { loadSign(); });

    // The 440-P and 365-P document viewers belong to the tax-service module.
    view440_ = button("Просмотр 440П", [this] {
        ExdActionContext c{exd_};
        c.window = this;
        c.id = e_.ID_SENT;
        c.formType = e_.LTYPE;
        c.receipt = &e_;
        exd_.modules().runAction(ExdWindow::ReceiptInspect, "Просмотр 440П", c);
    });
    button("Закрыть", [this] { closeWith(0); });

    // What the entry's form type shows.
    QTabWidget* t = tabs_;
    auto hide = [t](std::string_view title) {
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == qs(title))
                t->setTabVisible(i, false);
    };
    bool accountShown = traits.inspectAccount == ExdInspectAccount::Grouped;
    view440_->setVisible(traits.inspect440);
    transport->setVisible(traits.inspect440);
    if (traits.inspect440 && e_.LSUBTYPE == 1) {
        hide("KVT2");
        hide("Отчет");
    } else if (!traits.inspectReport) {
        hide("Отчет");
    }
    if (traits.inspectAccount == ExdInspectAccount::IfGiven)
        accountShown = !e_.SZACC.view().empty();
    accountPrompt->setVisible(accountShown);
    account->setVisible(accountShown);
    accountName->setVisible(accountShown);
    if (e_.SZFILE0.view().empty() && e_.SZBUFF0.empty())
        hide("KVT0");
    if (e_.SZFILESIGN.view().empty())
        hide("УКЭП");
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 520), kit::dialogUnitsY(this, 320));
}

QPlainTextEdit* KvtInspectWindow::textBox(kit::Form& f, std::string_view text) {
    auto* box = new QPlainTextEdit(f.host());
    box->setReadOnly(true);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    box->setFont(courier);
    box->setPlainText(qs(text));
    f.add(box);
    return box;
}

bool KvtInspectWindow::tabShown(std::string_view title) const {
    QTabWidget* t = tabs_;
    for (int i = 0; i < t->count(); ++i)
        if (t->tabText(i) == qs(title))
            return t->isTabVisible(i);
    return false;
}

QString KvtInspectWindow::accountText() const {
    return qs(account_);
}

int KvtInspectWindow::saveKvt1() {
    return exd_.mViewKVT_SaveKVT1(e_);
}

int KvtInspectWindow::loadSign() {
    int rc = exd_.mViewKVT_LoadSign(e_, tree_);
    treeView_->refresh();
    return rc;
}

void KvtInspectWindow::showOrigin(int which) {
    std::string_view data = which == 1   ? e_.SZORIGINBUFF1.view()
                            : which == 2 ? e_.SZORIGINBUFF2.view()
                                         : e_.SZBUFFFILE2.view();
    int32_t len = which == 1   ? e_.LORIGINBUFF1LEN
                  : which == 2 ? e_.LORIGINBUFF2LEN
                               : int32_t(e_.SZBUFFFILE2.size());
    std::string caption = which == 3 ? std::string("szBuffFile2")
                                     : "Исходные данные (szOriginBuff" + std::to_string(which) +
                                           ", lOriginBuff" + std::to_string(which) + "Len)";
    if (which != 3 && data.substr(0, 3) == "!?:") {
        // A buffer that packs several files is listed file by file.
        viewPackedFiles(data.substr(0, std::size_t(std::max<int32_t>(len, 0))));
        return;
    }
    message(caption, std::string(data) + "||Длина: " + std::to_string(len), Icon::Information);
}

int kvtInspectWindow(cEXD& exd, QKVT& entry) {
    kit::runModal<KvtInspectWindow>(exd, entry);
    return 0;
}

} // namespace tq
