#include "ufebs/incoming/ui/packet_window.h"

#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/decimal.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/packet_eid_print.h"
#include "ufebs/incoming/packet_register_print.h"
#include "ufebs/incoming/ui/check_errors_window.h"

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace tq {

namespace {

std::string title(std::string_view kind, bool v2) {
    if (v2) {
        if (kind == "PacketEPD")
            return "v2 Просмотр EPD";
        if (kind == "PacketESID")
            return "v2 Просмотр PESID";
        if (kind == "PacketEID")
            return "v2 Просмотр PacketEID";
        return "Просмотр PacketCash";
    }
    if (kind == "PacketEPD")
        return "Просмотр EPD";
    if (kind == "PacketESID")
        return "Просмотр PESID";
    if (kind == "PacketEID")
        return "Просмотр PacketEID";
    return "Просмотр PacketCash";
}

QTableWidget* table(QWidget* host, std::initializer_list<const char*> heads) {
    auto* t = new QTableWidget(0, static_cast<int>(heads.size()), host);
    QStringList h;
    for (const char* s : heads)
        h << qs(s);
    t->setHorizontalHeaderLabels(h);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void put(QTableWidget* t, int r, int c, const std::string& s) {
    t->setItem(r, c, new QTableWidgetItem(qs(s)));
}

// A protection-code mark in its style: 1 green, 2 blue, 3 red, all bold.
void putMark(QTableWidget* t, int r, int c, const std::string& s, int style) {
    auto* it = new QTableWidgetItem(qs(s));
    if (style >= 1 && style <= 3) {
        it->setForeground(style == 1   ? QColor(0, 128, 0)
                          : style == 2 ? QColor(Qt::blue)
                                       : QColor(Qt::red));
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
    }
    t->setItem(r, c, it);
}

std::string packetClock(int32_t clock) {
    if (clock <= 0)
        return {};
    const Hms t = hmsFromClock(clock);
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return b;
}

std::string packetName(cUFEBC& u, std::string_view stored, std::string_view uis) {
    std::string name(stored);
    if (name.empty())
        DayServices::mGetNameByUIS(u, uis, name);
    return name;
}

// The header as each kind's window lays it out.
std::vector<std::pair<const char*, std::string>> headerFields(cUFEBC& u, const gPacket& h) {
    const std::string_view kind = h.ED_TYPE.view();
    std::string date = dateText(h.EDDATE, "@d06.");
    if (h.EDDATE > 0) {
        tcIO io;
        date += "  " + io.mDate2Words(h.EDDATE, 0);
    }
    std::string file = h.GFILEPOS.SZFN.str();
    if (h.GFILEPOS.ID != 0)
        file = std::to_string(h.GFILEPOS.ID) + "  " + file;
    std::vector<std::pair<const char*, std::string>> f = {
        {"Файл:", file},
        {"XMLNS:", h.XMLNS.str()},
        {"№ пакета:", std::to_string(h.EDNO)},
        {"Дата:", date},
    };
    if (kind == "PacketEPD") {
        f.push_back({"Отправитель:", h.EDAUTHOR.str()});
        f.push_back({"Получатель:", h.EDRECEIVER.str()});
        f.push_back({"Количество:", std::to_string(h.EDQUANTITY)});
        f.push_back({"Общая сумма:", formatScaled(h.SUM.v, 2)});
        f.push_back({"Признак системы обработки:",
                     h.SYSTEMCODE.str() + " " + h.SZSYSTEMCODE.str()});
        return f;
    }
    const bool names = kind != "PacketESID";
    f.push_back({"Отправитель:",
                 h.EDAUTHOR.str() +
                     (names ? "  " + packetName(u, h.SZEDAUTHOR.view(), h.EDAUTHOR.view()) : "")});
    f.push_back({"Получатель:",
                 h.EDRECEIVER.str() +
                     (names ? "  " + packetName(u, h.SZEDRECEIVER.view(), h.EDRECEIVER.view())
                            : "")});
    f.push_back({"Время содания:", packetClock(h.EDCREATIONTIME)});
    if (kind == "PacketCash")
        f.push_back({"Идентификаторы исходного ЭС:",
                     h.GINITIALED.EDNO ? std::to_string(h.GINITIALED.EDNO) + "  " +
                                             dateText(h.GINITIALED.EDDATE, "@d06.") + "  " +
                                             h.GINITIALED.EDAUTHOR.str()
                                       : std::string()});
    return f;
}

} // namespace

PacketWindow::PacketWindow(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments,
                           std::vector<tqED2>& others, int mode, QWidget* parent, bool v2)
    : kit::Window(title(head.ED_TYPE.view(), v2), parent), u_(u), head_(head), payments_(payments),
      others_(others), mode_(mode), epd_(head.ED_TYPE.view() == "PacketEPD"), v2_(v2) {
    moveOnWithEnter();
    if (v2 && mode == 2)
        vz_ = u.mGetProfileVZ();
    header_ = table(host(), {"Поле", "Значение"});
    // The header as each kind's window shows it; the second format's windows give the count
    // and the time of the packet's making, and add the protection variant and the
    // authentication code.
    const std::string kind(head.ED_TYPE.view());
    std::vector<std::pair<const char*, std::string>> fields = headerFields(u, head);
    if (epd_) {
        fields.push_back({"SessionID", head.SESSIONID.str()});
    } else if (v2 && kind != "PacketCash") {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (std::string_view(fields[i].first) == "Время содания:") {
                fields[i] = {"Количество ЭС в пакете:", std::to_string(head.EDQUANTITY)};
                fields.insert(fields.begin() + static_cast<long>(i) + 1,
                              {"Время составления ЭС:", edTimeText(head.EDCREATIONTIME)});
                break;
            }
    }
    fields.push_back(
        {"КА", head.FKA ? (head.FKA_RESULT == 1 ? "проверен" : "не подтвержден") : ""});
    if (v2) {
        fields.push_back({"Вариант защиты", std::to_string(vz_)});
        fields.push_back({"КА проставлена", std::to_string(head.FKA)});
        fields.push_back({"Результат проверки КА", std::to_string(head.FKA_RESULT)});
    }
    header_->setRowCount(static_cast<int>(fields.size()));
    for (int r = 0; r < static_cast<int>(fields.size()); ++r) {
        put(header_, r, 0, fields[r].first);
        put(header_, r, 1, fields[r].second);
        if (epd_ && std::string_view(fields[r].first) == "Дата:")
            dateRow_ = r, dateText_ = fields[r].second;
        if (epd_ && std::string_view(fields[r].first) == "Общая сумма:")
            sumRow_ = r;
        if (epd_ && std::string_view(fields[r].first) == "Признак системы обработки:")
            codeRow_ = r;
    }
    header_->resizeColumnsToContents();
    header_->horizontalHeader()->setStretchLastSection(true);
    header_->setMaximumHeight(220);
    endRows();
    v_->addWidget(header_);
    // The answer to a payment packet, when it has one.
    if (epd_ && !head.CTRLCODE.empty()) {
        reply_ = new QGroupBox(qs("Ответ"), host());
        auto* form = new QFormLayout(reply_);
        auto line = [&](const char* label, const std::string& value) {
            auto* e = new QLineEdit(qs(value), reply_);
            e->setReadOnly(true);
            form->addRow(qs(label), e);
        };
        line("Код:", head.CTRLCODE.str());
        line("Время:", packetClock(head.CTRLTIME));
        line("Описание:", head.ANNOTATION.str());
        line("Ошибка:", head.ERRORDIAGNOSTIC.str());
        auto* view = new QPushButton(qs("Просмотр"), reply_);
        view->setToolTip(qs("Просмотр ответного ED"));
        form->addRow(QString(), view);
        connect(view, &QPushButton::clicked, this, [this] {
            const gEDRef& r = head_.GREPLYED;
            if (r.EDNO != 0)
                u_.mViewED_ByRef(r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
        });
        v_->addWidget(reply_);
    }
    if (epd_) {
        check_ = std::make_unique<RegisterCheck>(u, head, payments, mode,
                                                 v2 && mode == 2 ? vz_ : u.mGetProfileVZ());
        check_->V2 = v2;
        check_->fill();
        if (v2)
            rows_ = table(host(), {"Тип", "EDRef\nEDNo", "EDRef\nEDDate", "EDRef\nEDAuthor",
                                   "№", "Дата", "Сумма", "МЦИ", "Счет клиента", "Получатель",
                                   "Плательщик", "Статус", "Назначение", "Файл\nID",
                                   "Файл\nPos1", "Файл\nPos2", "Файл\nИмя", "ЗК"});
        else
            rows_ = table(host(), {"Тип", "EDRef\nEDNo", "EDRef\nEDDate", "EDRef\nEDAuthor",
                                   "№", "Дата", "Сумма", "Получатель", "Плательщик", "Статус",
                                   "Назначение", "Файл\nID", "Файл\nИмя", "ЗК"});
    } else {
        fillOwn();
        if (v2 && mode == 2 && vz_ == 3) {
            const std::string root(head.ED_TYPE.view());
            for (const OwnRow& o : own_) {
                marks_.push_back(o.pay ? PacketZk::step(u, root, o.pay->ED_TYPE, o.pay->SZBUFFER)
                                       : PacketZk::step(u, root, o.other->ED_TYPE,
                                                        o.other->SZBUFFER));
                zkBad_ += marks_.back().failed ? 1 : 0;
                zkChanged_ = zkChanged_ || marks_.back().computed;
            }
        }
        if (v2)
            rows_ = table(host(), {"Тип ED\nID", "Тип ED\nОписание", "EDRef\nEDNo",
                                   "EDRef\nEDDate", "EDRef\nEDAuthor", "ЗК"});
        else
            rows_ = table(host(), {"Тип ED\nID", "Тип ED\nОписание", "EDRef\nEDNo",
                                   "EDRef\nEDDate", "EDRef\nEDAuthor", "ЗК", "Файл\nID",
                                   "Файл\nИмя"});
    }
    v_->addWidget(rows_, 1);
    if (epd_) {
        error_ = new QLineEdit(host());
        error_->setReadOnly(true);
        v_->addWidget(error_);
    }
    checking_ = new QLabel(host());
    v_->addWidget(checking_);
    showRows();
    connect(rows_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { openRow(r); });
    if (epd_)
        connect(rows_, &QTableWidget::currentCellChanged, this,
                [this](int, int, int, int) { showHeadMarks(); });
    if (mode == 1 || mode == 2) {
        const std::string hint =
            mode == 2 ? "Отправить файл: " + head.GFILEPOS.SZFN.str()
                      : "Обработать файл:\r\nсохранить его в " + head.GFILEPOS.SZFN.str();
        accept_ = button(
            v2 && mode == 2 ? "v2 Отправить файл: " + head.GFILEPOS.SZFN.str()
            : mode == 2     ? std::string("В МЦИ")
                            : std::string("Принять"),
            [this] { onAccept(); }, v2 && mode == 2 ? std::string("В МЦИ") : hint);
    }
    // The sending view hides the source file: the accept button names it.
    if (mode != 1 && !(mode == 2 && (v2 || epd_)))
        button(
            "Файл:", [this] { ui().shellOpen(head_.GFILEPOS.SZFN.view()); },
            "Просмотр исходного файла средствами ОС");
    if (epd_) {
        if (mode != 1)
            button(
                "Выверка с АБС", [this] { check_->reconcile(); },
                "Запросить в АБС документы этого реестра\nи проверить ключевые поля\nБИК и "
                "Р\\С  отправителя и получателя\nСумму платежа");
        auto* sortBox = new QCheckBox(qs("Сортировка по сумме"), host());
        sortBox->setChecked(true);
        v_->addWidget(sortBox);
        connect(sortBox, &QCheckBox::toggled, this, [this](bool on) {
            check_->FSORTBYSUM = on;
            check_->sort();
            showRows();
        });
        // The test switches: the test circuit only, never over a packet's own code.
        if (mode == 2 && u.FSVK_TEST && check_->LVZ == 3 && head.SYSTEMCODE.view() != "05" &&
            head.FKA == 0) {
            auto* urgent = new QCheckBox(qs("Отправить как \"Срочно\""), host());
            v_->addWidget(urgent);
            connect(urgent, &QCheckBox::toggled, this, [this](bool on) {
                check_->testUrgent(on);
                showRows();
            });
        }
        if (v2 && mode == 2 && fs::exists(u.SZASTRAKBR_CMD_R.view()))
            button("AstraKBR", [this] {
                // The command runs on a worker; the window waits for its answer.
                workers_.run<int>(
                    "AstraKBR", [this] { return check_->runAstraKBR(); },
                    [](int rc) {
                        message("AstraKBR", "Код завершения: " + std::to_string(rc),
                                rc == 0 ? Icon::Information : Icon::Warning);
                    });
            });
        if (mode == 2 && u.FSVK_TEST && head.FKA == 0) {
            auto* rouble = new QCheckBox(qs("Все суммы по 1 руб"), host());
            v_->addWidget(rouble);
            connect(rouble, &QCheckBox::toggled, this, [this](bool on) {
                check_->testOneRouble(on);
                showRows();
            });
        }
        auto* ctrlT = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
        // Written anew as on acceptance, the window stays open.
        connect(ctrlT, &QShortcut::activated, this, [this] { check_->writeAnew(); });
        auto* ctrlS = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
        connect(ctrlS, &QShortcut::activated, this, [this] {
            check_->clearCodes();
            showRows();
        });
    }
    // The packet's authentication code, where the sending view works with codes.
    if (v2 && mode == 2 && vz_ == 3)
        button(
            "Просмотр КА", [this] { PacketZk::viewKA(u_, head_); },
            "Показать код аутентификации пакета и данные его подписи");
    if (head.ED_TYPE.view() == "PacketEID")
        button("Печать", [this] { PacketEidPrint::mPrintPacketEID(u_, head_, payments_); });
    if (epd_)
        button("Печать", [this] {
            // The register in the window's order, with the statuses the window shows.
            std::vector<tqED1__> list;
            list.reserve(check_->QED1.size());
            for (const tqPaymentRow& row : check_->QED1)
                list.push_back(row.ED);
            PacketRegisterPrint::mPrintRegister(u_, head_, list);
        });
    button("Выход", [this] { closeWith(0); });
    resize(900, 620);
}

void PacketWindow::showRows() {
    rows_->setRowCount(0);
    if (epd_) {
        rows_->setRowCount(static_cast<int>(check_->QED1.size()));
        for (int r = 0; r < rows_->rowCount(); ++r) {
            const tqPaymentRow& row = check_->QED1[static_cast<std::size_t>(r)];
            const tqED1__& e = row.ED;
            std::vector<std::string> cells = {"ED" + std::to_string(e.ED_TYPE),
                                              std::to_string(e.EDNO),
                                              edDateText(e.EDDATE),
                                              e.EDAUTHOR.str(),
                                              e.ACCDOCNO ? std::to_string(e.ACCDOCNO) : "",
                                              edDateText(e.ACCDOCDATE),
                                              formatScaled(e.SUM.v, 2)};
            if (v2_) {
                cells.push_back(e.SZTRIP.str());
                cells.push_back(e.PAYERPERSONALACC.str());
            }
            cells.push_back(e.PAYEENAME.str());
            cells.push_back(e.PAYERNAME.str());
            const int status = static_cast<int>(cells.size());
            cells.push_back(e.MCI_SZSTATUS.str());
            cells.push_back(e.PURPOSE.str());
            cells.push_back(e.GFILEPOS.ID ? std::to_string(e.GFILEPOS.ID) : "");
            if (v2_) {
                cells.push_back(std::to_string(e.GFILEPOS.POS1));
                cells.push_back(std::to_string(e.GFILEPOS.POS2));
            }
            cells.push_back(e.GFILEPOS.SZFN.str());
            for (int c = 0; c < static_cast<int>(cells.size()); ++c)
                if (c == status)
                    putMark(rows_, r, c, cells[static_cast<std::size_t>(c)], e.MCI_SZSTATUS_STYLE);
                else
                    put(rows_, r, c, cells[static_cast<std::size_t>(c)]);
            putMark(rows_, r, static_cast<int>(cells.size()), row.SZZK.str(), row.ZKSTYLE);
        }
        rows_->resizeColumnsToContents();
        checking_->setText(qs(check_->SZCHECKING));
        showHeadMarks();
        return;
    }
    rows_->setRowCount(static_cast<int>(own_.size()));
    const bool files = rows_->columnCount() > 6;
    for (int r = 0; r < rows_->rowCount(); ++r) {
        const OwnRow& o = own_[static_cast<std::size_t>(r)];
        std::string desc;
        if (o.pay)
            u_.mGetEDTypeTextByNo(o.pay->ED_TYPE, desc);
        const int type = o.pay ? o.pay->ED_TYPE : o.other->ED_TYPE;
        put(rows_, r, 0, "ED" + std::to_string(type));
        put(rows_, r, 1, o.pay ? desc : o.other->SZEDTYPE.str());
        put(rows_, r, 2, std::to_string(o.pay ? o.pay->EDNO : o.other->EDNO));
        put(rows_, r, 3, dateText(o.pay ? o.pay->EDDATE : o.other->EDDATE, "@d05."));
        put(rows_, r, 4, o.pay ? o.pay->EDAUTHOR.str() : o.other->EDAUTHOR.str());
        if (static_cast<std::size_t>(r) < marks_.size())
            putMark(rows_, r, 5, marks_[static_cast<std::size_t>(r)].text,
                    marks_[static_cast<std::size_t>(r)].style);
        else if (o.other)
            putMark(rows_, r, 5, o.other->MCI_SZSTATUS.str(), o.other->MCI_SZSTATUS_STYLE);
        if (files) {
            const int32_t id = o.pay ? o.pay->GFILEPOS.ID : o.other->GFILEPOS.ID;
            put(rows_, r, 6, id ? std::to_string(id) : std::string());
            put(rows_, r, 7, o.pay ? o.pay->GFILEPOS.SZFN.str() : o.other->GFILEPOS.SZFN.str());
        }
    }
}

void PacketWindow::fillOwn() {
    own_.clear();
    const std::string_view kind = head_.ED_TYPE.view();
    const int32_t id = head_.GFILEPOS.ID;
    auto mine = [id](int32_t fileId) { return id == 0 || fileId == id; };
    struct Key {
        std::string_view author;
        int32_t date, no;
    };
    auto key = [](const OwnRow& o) {
        return o.pay ? Key{o.pay->EDAUTHOR.view(), o.pay->EDDATE, o.pay->EDNO}
                     : Key{o.other->EDAUTHOR.view(), o.other->EDDATE, o.other->EDNO};
    };
    auto byKey = [&key](const OwnRow& a, const OwnRow& b) {
        const Key x = key(a), y = key(b);
        if (x.author != y.author)
            return x.author < y.author;
        if (x.date != y.date)
            return x.date < y.date;
        return x.no < y.no;
    };
    // A PacketCash shows its other messages only; the second format's shows them as the
    // packet holds them.
    const bool sorted = !(v2_ && kind == "PacketCash");
    std::vector<OwnRow> pays;
    if (kind != "PacketCash")
        for (const tqED1__& e : payments_)
            if (mine(e.GFILEPOS.ID))
                pays.push_back({&e, nullptr});
    for (const tqED2& e : others_)
        if (mine(e.GFILEPOS.ID))
            own_.push_back({nullptr, &e});
    if (mode_ == 0 || v2_) {
        // The payments first, then the whole list in key order.
        own_.insert(own_.begin(), pays.begin(), pays.end());
        if (sorted)
            std::stable_sort(own_.begin(), own_.end(), byKey);
        return;
    }
    // Processing and sending: the other messages in key order, the payments after them as
    // they stand.
    if (sorted)
        std::stable_sort(own_.begin(), own_.end(), byKey);
    own_.insert(own_.end(), pays.begin(), pays.end());
}

void PacketWindow::showHeadMarks() {
    if (!epd_ || !check_)
        return;
    auto joined = [](std::string text, const std::string& mark) {
        return mark.empty() ? text : text + "  " + mark;
    };
    if (dateRow_ >= 0) {
        // The variant is the sending view's (the key set's profile when the window opened).
        const std::string variant = mode_ == 2 ? std::to_string(check_->LVZ) : std::string();
        put(header_, dateRow_, 1, joined(joined(dateText_, check_->SZCHANGED), variant));
    }
    // The total and the system code as they stand now (the test edits change them); the
    // urgent test's code is drawn bold.
    if (sumRow_ >= 0)
        put(header_, sumRow_, 1, formatScaled(head_.SUM.v, 2));
    if (codeRow_ >= 0) {
        put(header_, codeRow_, 1, head_.SYSTEMCODE.str() + " " + head_.SZSYSTEMCODE.str());
        if (QTableWidgetItem* it = header_->item(codeRow_, 1)) {
            QFont f = it->font();
            f.setBold(check_->FTEST_NEWSYSTEMCODE);
            it->setFont(f);
        }
    }
    if (error_) {
        const int r = rows_->currentRow();
        error_->setText(qs(r >= 0 && static_cast<std::size_t>(r) < check_->QED1.size()
                               ? check_->QED1[static_cast<std::size_t>(r)].ED.MCI_ERROR_STR.str()
                               : std::string()));
    }
}

void PacketWindow::openRow(int row) {
    if (row < 0)
        return;
    const std::size_t i = static_cast<std::size_t>(row);
    if (epd_) {
        if (i < check_->QED1.size() && check_->QED1[i].ED.SZBUFFER)
            edRegistry().view(u_, check_->QED1[i].ED.SZBUFFER, 0);
        return;
    }
    const std::string_view kind = head_.ED_TYPE.view();
    if (i >= own_.size())
        return;
    if (const tqED1__* p = own_[i].pay) {
        if (p->SZBUFFER)
            edRegistry().view(u_, p->SZBUFFER, 0);
        return;
    }
    const tqED2& e = *own_[i].other;
    const int n = e.ED_TYPE;
    auto shown = [n](std::initializer_list<int> l) {
        return std::find(l.begin(), l.end(), n) != l.end();
    };
    if (kind == "PacketCash" && !shown({280, 462, 463, 464, 465})) {
        message("", "Просмотр ED" + std::to_string(n) +
                        " в кассовом пакете не предусмотрен.||Подробности: Не прописан "
                        "mXML_ViewPacketCash.ED" +
                        std::to_string(n));
        return;
    }
    if (kind == "PacketEID" && !shown({208, 213, 214, 243, 244, 274, 275, 276, 277})) {
        message("", "Просмотр ED" + std::to_string(n) +
                        " в пакете ЭИД не предусмотрен.||Подробности: Не прописан "
                        "mXML_ViewPacketEID.ED" +
                        std::to_string(n));
        return;
    }
    if (kind == "PacketESID" && (n == 318 || n == 319))
        return;
    if (e.SZBUFFER)
        edRegistry().view(u_, e.SZBUFFER, 0);
}

void PacketWindow::runChecks() {
    if (!epd_)
        return;
    check_->checkIT();
    showRows();
    if (check_->ERRORS > 0) {
        kit::runModal<CheckErrorsWindow>(u_, *check_, this);
    }
}

void PacketWindow::onAccept() {
    // A code that does not verify keeps the packet from leaving.
    if (v2_ && mode_ == 2 && zkFailures() > 0) {
        message("Внимание!",
                "ЗК НЕ верен или не создан: " + std::to_string(zkFailures()) +
                    "||Пакет не может быть отправлен.",
                Icon::Error);
        return;
    }
    if (mode_ == 2 && check_ && check_->ERRORS > 0 &&
        message("Внимание!",
                "Внимание! Были ошибки! " + std::to_string(check_->ERRORS) + "||Продолжать?",
                Icon::Warning, BtnYes | BtnNo, BtnNo) != BtnYes)
        return;
    if (v2_ && mode_ == 2 && vz_ == 3 && head_.FKA == 0) {
        if (check_) {
            if (check_->writeAnew() != 1) {
                closeWith(0);
                return;
            }
        } else if (zkChanged_ && !writeAnew()) {
            closeWith(0);
            return;
        }
    }
    closeWith(1);
}

bool PacketWindow::writeAnew() {
    const std::string_view kind = head_.ED_TYPE.view();
    char tail[24];
    std::snprintf(tail, sizeof tail, "_%09d.xml", head_.EDNO);
    const std::string name = std::string(kind == "PacketCash"  ? "PacketCash"
                                         : kind == "PacketEID" ? "PEID"
                                                               : "PESID") +
                             "_" + dateText(head_.EDDATE, "@d12", true) + tail;
    std::string folder = fs::folderOf(head_.GFILEPOS.SZFN.view());
    if (folder.empty())
        folder = u_.SZCURRPATH.str();
    const std::string path = folder.empty() ? name : fs::withBackslash(folder) + name;
    std::vector<EdAny> items;
    for (const tqED1__& e : payments_)
        if (e.SZBUFFER)
            items.push_back(e.SZBUFFER);
    for (const tqED2& e : others_)
        if (e.SZBUFFER)
            items.push_back(e.SZBUFFER);
    if (writePacketFile(u_, path, head_, items) != 1) {
        message("Пакет не сохранен", "Файл не сохранен " + path, Icon::Error);
        return false;
    }
    head_.SZFN_NEW = path;
    head_.FCHANGED = 1;
    return true;
}

} // namespace tq
