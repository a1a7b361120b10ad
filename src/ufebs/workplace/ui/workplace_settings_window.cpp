#include "ufebs/workplace/ui/workplace_settings_window.h"

#include "common/xml.h"
#include "platform/base64.h"
#include "platform/field_checks.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui/list_view.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/svk_link.h"
#include "ufebs/incoming/rnp_windows.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/incoming/workplace_services.h"
#include "ufebs/workplace/antidrop.h"
#include "ufebs/workplace/mask_check.h"
#include "ufebs/workplace/pnu_list.h"
#include "ufebs/workplace/workplace_pickers.h"
#include "ufebs/workplace/workplace_shared.h"
#include "ufebs/workplace/workplace_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace tq {

namespace {

using kit::field;

struct Kind {
    const char* id;
    const char* text;
};
constexpr Kind kEncryption[] = {{"0", "Не использовать"}, {"2", "Сигнатура API"}};
constexpr Kind kTransport[] = {{"0", "Не использовать"}, {"3", "Астра СВК"}};

// A choice list of kinds; a kind the settings file holds that the list does not offer is
// shown as its identifier, said to be none of the list, so the choice is never silently
// changed.
template <std::size_t N>
QComboBox* kindList(kit::Form& f, const char* prompt, const Kind (&kinds)[N],
                    std::string_view current) {
    std::vector<std::string> items;
    int at = -1;
    for (std::size_t i = 0; i < N; ++i) {
        items.push_back(std::string(kinds[i].id) + " " + kinds[i].text);
        if (current == kinds[i].id)
            at = static_cast<int>(i);
    }
    if (at < 0) {
        // Said to be none of the program's kinds, so the bare identifier is not taken for one.
        items.push_back(current.empty()
                            ? std::string()
                            : std::string(current) + " - значение не из списка, не используется");
        at = static_cast<int>(items.size()) - 1;
    }
    return f.drop(prompt, items, at);
}

std::string kindOf(QComboBox* c) {
    const std::string t = fromQs(c->currentText());
    return t.substr(0, t.find(' '));
}

// The sheet of tabs a tab page belongs to.
QTabWidget* sheetOf(QWidget* page) {
    for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* t = qobject_cast<QTabWidget*>(w))
            return t;
    return nullptr;
}

// How the key files reach the Bank of Russia's key service.
const char* const kSignaturaHelp =
    "Запросы на сертификаты ключей (файлы *.p10 с ключевого носителя) передаются в "
    "Удостоверяющий центр Банка России вместе с заявлением, оформленным по правилам "
    "Удостоверяющего центра. Адрес и телефоны службы - в договоре об обмене электронными "
    "сообщениями с Банком России. Полученные сертификаты помещаются в справочник "
    "сертификатов (GDBM) набора ключей профиля.";

// The keys, popup and buttons of an edited list of the settings: Enter and "Изменить" change
// (2), Insert and "Вставить" add (1), Delete and "Удалить" delete (3), as the right click's
// "Добавить|Изменить|Удалить" does; `what` names the row in the buttons' tips.
void editedList(kit::Form& f, kit::ListView* list, const char* what, std::function<void(int)> edit) {
    list->onChoose([edit](std::size_t) { edit(2); });
    for (auto [key, mode] : {std::pair{Qt::Key_Insert, 1}, std::pair{Qt::Key_Delete, 3}}) {
        auto* sc = new QShortcut(QKeySequence(key), list);
        sc->setContext(Qt::WidgetShortcut);
        QObject::connect(sc, &QShortcut::activated, list, [edit, m = mode] { edit(m); });
    }
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, list, [list, edit](QPoint at) {
        const int n = kit::popup("Добавить|Изменить|Удалить", list,
                                 list->viewport()->mapToGlobal(at));
        if (n >= 1 && n <= 3)
            edit(n);
    });
    const std::string w(what);
    f.button(
        "Вставить", [edit] { edit(1); }, "Добавить " + w);
    f.button(
        "Изменить", [edit] { edit(2); }, "Изменить " + w);
    f.button(
        "Удалить", [edit] { edit(3); }, "Удалить " + w);
}

// Shows or hides the whole form row that holds `w`: its prompt, field and buttons.
void showRowOf(QWidget* w, bool shown) {
    for (QGridLayout* grid : w->parentWidget()->findChildren<QGridLayout*>()) {
        const int at = grid->indexOf(w);
        if (at < 0)
            continue;
        int row = 0, col = 0, rows = 0, cols = 0;
        grid->getItemPosition(at, &row, &col, &rows, &cols);
        for (int c = 0; c < grid->columnCount(); ++c) {
            QLayoutItem* item = grid->itemAtPosition(row, c);
            if (!item)
                continue;
            if (item->widget())
                item->widget()->setVisible(shown);
            // The buttons beside a field stand in a box of their own.
            if (QLayout* box = item->layout())
                for (int i = 0; i < box->count(); ++i)
                    if (QWidget* b = box->itemAt(i)->widget())
                        b->setVisible(shown);
        }
        return;
    }
    w->setVisible(shown);
}

} // namespace

WorkplaceSettingsWindow::WorkplaceSettingsWindow(cUFEBC& u, QWidget* parent)
    : kit::Window("Настройка", parent), u_(u), settings_(u) {
    moveOnWithEnter();
    settings_.take(rec_);
    kit::Form& g = tab("Общие");
    kit::Entry* bic = g.entry("БИК банка:", field(rec_, "SZBIC"));
    bic->setCheck([](std::string_view v) { return checks::bic("БИК банка", v); });
    g.entry("К/счет:", field(rec_, "SZCORRACC"))->setCheck([bic](std::string_view v) {
        return checks::corrAccount("К/счет", v, trim(fromQs(bic->text())));
    });
    // The shift is recomputed at every opening and never stored.
    u_.mCalcTimeShift();
    const int32_t minutes = u_.LTIMESHIFT / 6000;
    char shift[16];
    std::snprintf(shift, sizeof shift, "%s%02d:%02d", minutes < 0 ? "-" : "",
                  std::abs(minutes) / 60, std::abs(minutes) % 60);
    g.text(std::string("Разница с UTC ") + shift);
    // The settings file the window reads and writes; a zn_UFEBC.ini of the program's folder
    // that is not that file is named, so that its values are not taken for the ones in force.
    std::string file = "Файл настроек: " + u_.INIFILE.str();
    const std::string own = fs::fromPosix(fs::startFolder()) + "\\zn_UFEBC.ini";
    if (fs::toPosix(own) != fs::toPosix(u_.INIFILE.view()) && fs::exists(own)) {
        // Both files are named in the one form: the settings file's own, with its separators.
        const bool posix = u_.INIFILE.view().find('\\') == std::string_view::npos;
        file += " (" + (posix ? fs::toPosix(own) : own) + " не читается)";
    }
    g.text(file);
    kit::Entry* mask = g.entry("Боевой контур: маска пути:", field(rec_, "SZPATHMASK"));
    mask->setToolTip(qs("Путь к папке дня: СС - столетие; ГГ - год; ДД - день; ММ - месяц. "
                        "Например C:\\UFEBS\\vpГГММ\\ДД\\"));
    g.button(
        "Тест", [this] { base64View(); }, "Текущий тест");
    // Ctrl+D in the mask: the code lists.
    auto* codes = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), mask);
    codes->setContext(Qt::WidgetShortcut);
    connect(codes, &QShortcut::activated, this, [this] { WorkplaceServices::mViewListCodes(u_); });
    g.check("Не создавать индекс", field(rec_, "FSKIPWRITINGINDEX"))
        ->setToolTip(qs("(не сохраняется между запускаит)"));
    g.entry("Тестовый контур Маска пути:", field(rec_, "SZPATHMASK_SVK_TEST"))
        ->setToolTip(qs("Путь к папке дня тестового контура: СС - столетие; ГГ - год; ДД - день; "
                        "ММ - месяц. Например C:\\UFEBS_TEST\\vpГГММ\\ДД\\"));
    g.entry("Маски файлов:", field(rec_, "SZFILEMASK"))
        ->setToolTip(qs("Например \"*.xml|*.brak\""));
    g.button(
        "Папка", [this] { WorkplaceShared::mFileListTool(u_); }, "Проверить работу масок");
    g.button(
        "Проверить", [this] { MaskCheck::mCheckMasks(u_); }, "Проверить работу масок");
    g.check("ДОС", field(rec_, "FDOS"))->setToolTip(qs("DOS кодировка (редкие случае)"));
    cbr_ = kindList(g, "Шифрование:", kEncryption, u_.SZCBR_APP.view());
    uarm_ = g.entry("Файл конфигурации УАРМ:", field(rec_, "SZUARMCONFIG"));
    uarmView_ = g.lookup(
        [this] {
            // Every edit is in the object once its field is left.
            if (u_.PCXML)
                u_.PCXML->mViewXMLFile(u_.SZUARMCONFIG.view());
        },
        "Просмотр файла конфигурации (XML)", "Просмотр");
    fileLookup(g, "SZUARMCONFIG", "Выберите файл конфигурации");
    astraKbr_ = g.entry("Папка AstraKBR:", field(rec_, "SZASTRAKBRPATH"));
    folderLookup(g, "SZASTRAKBRPATH", "Выберите директорию");
    trs_ = kindList(g, "Транспорт:", kTransport, u_.SZTRS_APP.view());
    rr_ = g.check("Резервное решение", {});
    rr_->setToolTip(qs("Резервное решение промышленного контура"));
    rrTest_ = g.check("Резервное решение (тест)", {});
    rrTest_->setToolTip(qs("Резервное решение тестового контура"));
    for (QCheckBox* c : {rr_, rrTest_})
        connect(c, &QCheckBox::clicked, this, [this] { writeReserve(); });
    connect(cbr_, &QComboBox::currentIndexChanged, this, [this] {
        u_.SZCBR_APP = kindOf(cbr_);
        applyEncryption(true);
    });
    connect(trs_, &QComboBox::currentIndexChanged, this, [this] {
        u_.SZTRS_APP = kindOf(trs_);
        applyTransport();
    });

    kit::Form& a = tab("Астра");
    astra_ = a.host();
    a.text("Промышленный контур");
    a.entry("Путь до Астры", field(rec_, "SZASTRASVKPATH_PROM"));
    folderLookup(a, "SZASTRASVKPATH_PROM", "Выберите директорию");
    a.entry("Связь УОС:", field(rec_, "SZASTRASVKCODE_PROM"));
    connectionLookup(a, "SZASTRASVKCODE_PROM", false);
    a.entry("Связь ЦОС:", field(rec_, "SZASTRASVKCODE_SPFS_PROM"));
    connectionLookup(a, "SZASTRASVKCODE_SPFS_PROM", false);
    a.text("Стенд совмещенного тестирования");
    a.entry("Путь до Астры:", field(rec_, "SZASTRASVKPATH_TEST"));
    folderLookup(a, "SZASTRASVKPATH_TEST", "Выберите директорию");
    a.entry("Связь УОС: ", field(rec_, "SZASTRASVKCODE_TEST"));
    connectionLookup(a, "SZASTRASVKCODE_TEST", true);
    a.entry("Связь ЦОС: ", field(rec_, "SZASTRASVKCODE_SPFS_TEST"));
    connectionLookup(a, "SZASTRASVKCODE_SPFS_TEST", true);

    kit::Form& r = tab("Справочники");
    r.entry("BnkSeek:", field(rec_, "SZBANKRF"));
    fileLookup(r, "SZBANKRF", "Выберите файл");
    r.lookup(
        [this] {
            mViewBankRF(u_);
        },
        "Посмотреть загруженый справочник банков РФ", "Проверить");
    r.entry("Путь для PNU*.xls:", field(rec_, "SZPNUPATH"))
        ->setToolTip(qs("Путь к PNU*.xls файлам по 193-Т\nЕсли пусто - то проверки нет"));
    folderLookup(r, "SZPNUPATH", "Выберите папку с PNU*.xls файлами");
    r.lookup(
        [this] {
            PnuList::mShowPNU(u_);
        },
        {}, "Проверить");
    r.entry("AntiDropPath (*.xls):", field(rec_, "SZANTIDROPPATH"));
    r.lookup(
        [this] {
            AntiDrop::mAntiDropViewBase(u_);
        },
        "Загрузить и посмотреть", "Проверить");
    folderLookup(r, "SZANTIDROPPATH", "Выберите путь до файлов *.xml (\"База дропов.xls\")",
                 "Выбрать файл");

    kit::Form& abs = tab("АБС");
    for (const bool test : {false, true}) {
        const std::string t = test ? "_TEST" : "";
        abs.text(test ? "Тестовый контур" : "Промышленный контур");
        abs.entry(test ? "PacketEPD РНП (из АБС): " : "PacketEPD РНП (из АБС):",
                  field(rec_, "SZMASKFILERNP" + t));
        abs.entry(test ? "EPD срочные (из АБС): " : "EPD срочные (из АБС):",
                  field(rec_, "SZMASKFILEBESP" + t));
        abs.entry(test ? "ED одиночные (из АБС): " : "ED одиночные (из АБС):",
                  field(rec_, "SZMASKFILEED" + t));
        abs.check("При разборе копировать XML файлы для импорта в АБС",
                  field(rec_, "FCOPY2ABS" + t));
        abs.entry(test ? "Маска пути в АБС " : "Маска пути в АБС",
                  field(rec_, "SZPATHCOPY2ABS" + t));
        if (!test)
            abs.entry("Для ДБО ED807:", field(rec_, "SZPATHCOPY2DBO"));
        abs.entry(test ? "Запуск загрузки в АБС: " : "Запуск загрузки в АБС:",
                  field(rec_, "SZRUNLOADINABSXML" + t));
    }

    buildConnections(tab("TCP\\IP"));
    buildSignatura(tab("Сигнатура"));

    // Every edit goes into the object as soon as its field is left.
    for (kit::Entry* e : findChildren<kit::Entry*>())
        connect(e, &QLineEdit::editingFinished, this, [this] { apply(); });
    for (kit::CheckBox* c : findChildren<kit::CheckBox*>())
        connect(c, &QCheckBox::toggled, this, [this] { apply(); });

    endRows();
    button(
        "Номера АРМ", [this] { WorkplacePickers::mSetARMNumbers(u_); },
        "Изменить номера АРМ\nПо умолчанию - 00");
    button(
        "СЭД",
        [this] {
            if (WorkplaceWindows* w = WorkplaceWindows::bound())
                w->sedSettingsWindow(u_);
        },
        "Настройка СЭД\nОбмен ED4*");
    button(
        "СПФС",
        [this] {
            if (WorkplaceWindows* w = WorkplaceWindows::bound())
                w->cosSettingsWindow(u_);
        },
        "Настройка СПФС\nОбмен ED503 - ED599");
    button(
        "Сохранить", [this] { save(); }, "Сохранить установки в INI файле");
    button("Test", [this] { transportTest(0); });
    button("ТестWinInet", [this] { transportTest(4); });
    button("ТестHTTPAuth", [this] { transportTest(3); });
    button(
        "Выход", [this] { closeWith(0); }, "Завершить");
    kit::setListStyle(this, 10);
    resize(700, 520);
    (void)settings_.defaultLogin();
    // The workplace chose its key when it opened: the operator's choice stays.
    applyEncryption(false);
    applyTransport();
}

void WorkplaceSettingsWindow::buildConnections(kit::Form& f) {
    tcpip_ = f.host();
    // The transport server's connections live in the UFEBS object while the program runs.
    if (!u_.PQCONNECTIONS)
        u_.PQCONNECTIONS = std::make_unique<Queue<tqSvkConnection>>();
    f.text("Каналы:");
    connections_ = &f.list(*u_.PQCONNECTIONS);
    connections_->column("ID", "ID", "", 16)
        .column("SZNAME", "Название", "", 80)
        .column("LSTATUS", "Статус", "", 30)
        .column("SZPROT", "Протокол", "", 40)
        .column("SZADDR", "Адрес", "", 60)
        .column("LPORT", "Порт", "", 26)
        .column("SZIF", "Интерфейс", "", 50)
        .column("SZPHONES", "Доп.телефоны", "", 60)
        .column("SZDESC", "Описание", "", 100)
        .codes("LSTATUS",
               {{"0", "Не активно"}, {"1", "Активно"}, {"2", "По умолчанию"}, {"3", "Тестовое"}});
    editedList(f, connections_, "связь", [this](int mode) { editConnection(mode); });
    connections_->refresh();
}

void WorkplaceSettingsWindow::editConnection(int mode) {
    // The connections are kept by the transport-server client, which comes with the encryption
    // "Сигнатура API": without it the buttons say so.
    if (!u_.PCISVK) {
        message("Связь",
                "Связи с транспортным сервером ведет клиент транспортного сервера: выберите "
                "\"Сигнатура API\" в поле \"Шифрование:\" на вкладке \"Общие\".",
                Icon::Information);
        return;
    }
    Queue<tqSvkConnection>& list = *u_.PQCONNECTIONS;
    const std::size_t pos = connections_->current();
    tqSvkConnection current;
    if (const tqSvkConnection* r = list.get(pos))
        current = *r;
    else if (mode != 1)
        return; // changing and deleting need a selected connection
    SvkLink link(u_);
    if (link.mSVK_EditConnection(list, current, mode) != 0) {
        (void)link.mSVK_SaveConnections(0);
        (void)settings_.defaultConnection();
    }
    connections_->refresh();
    if (mode == 1 && !list.empty())
        connections_->select(list.records());
}

void WorkplaceSettingsWindow::applyTransport() {
    // The transport server ("2") works through the connections of "TCP\IP"; the Astra client
    // ("3") through its folders; "0" neither. Another kind leaves the sheet as it is.
    const std::string kind = kindOf(trs_);
    if (kind != "0" && kind != "2" && kind != "3")
        return;
    for (auto [page, shown] : {std::pair{tcpip_, kind == "2"}, std::pair{astra_, kind == "3"}})
        if (QTabWidget* sheet = sheetOf(page))
            sheet->setTabVisible(sheet->indexOf(page), shown);
}

void WorkplaceSettingsWindow::connectionLookup(kit::Form& f, const char* label, bool test) {
    f.lookup(
        [this, label, test] {
            // The folder as typed so far counts; it ends with a backslash before the client's
            // connection list is read from it.
            if (!storeAll())
                return;
            kit::FieldRef folder =
                field(rec_, test ? "SZASTRASVKPATH_TEST" : "SZASTRASVKPATH_PROM");
            if (!folder.get().empty())
                folder.set(fs::withBackslash(folder.get()));
            apply();
            kit::FieldRef r = field(rec_, label);
            std::string name = r.get();
            SvkLink(u_).mSVK_SelectConnection(name, test ? 1 : 0);
            r.set(name.substr(0, 64));
            loadAll();
            apply();
        },
        "Выбор соединения Астра СВК");
}

void WorkplaceSettingsWindow::buildSignatura(kit::Form& f) {
    signatura_ = f.host();
    f.text(kSignaturaHelp)->setWordWrap(true);
    profiles_ = &f.list(qProfiles_);
    profiles_->column("ID", "ID", "", 16)
        .column("SZNAME", "Название", "", 80)
        .column("SZKEYSETTYPE", "Набор ключей", "", 64)
        .column("LVZ", "Вариант защиты", "", 76)
        .column("SZERROR", "Предупреждения", "", 120, "LSTYLEERR")
        .column("SZPSE_P", "Processing|PSE", "", 80)
        .column("SZGDBM_P", "Processing|GDMB", "", 80)
        .column("FLAGINIT_P", "Processing|ФлагINIT", "", 30)
        .column("FLAG_P", "Processing|Флаг", "", 20)
        .column("SZLDAP_P", "Processing|lDAP", "", 0)
        .column("SZPSE_C", "Control|PSE", "", 80)
        .column("SZGDBM_C", "Control|GDMB", "", 80)
        .column("FLAGINIT_C", "Control|ФлагINIT", "", 30)
        .column("FLAG_C", "Control|Флаг", "", 20)
        .column("SZLDAP_C", "Control|lDAP", "", 0);
    profiles_->setColumnHidden(9, true);
    profiles_->setColumnHidden(14, true);
    profiles_->defineStyle(1, {QColor(Qt::red)});
    editedList(f, profiles_, "профиль", [this](int mode) { editProfile(mode); });
    keys_ = new QComboBox(f.host());
    keys_->setToolTip(qs("Профиль | Владелец | Издатель | Действует с | Действует по | Ключ | "
                         "БИК | Расширения | Владелец Сертификата | Описание"));
    auto* keyLine = new QWidget(f.host());
    auto* h = new QHBoxLayout(keyLine);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(qs("Ключ:"), keyLine));
    keys_->setParent(keyLine);
    h->addWidget(keys_, 1);
    f.add(keyLine);
    connect(keys_, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && static_cast<std::size_t>(i) < keyRows_.size())
            u_.ID_CERT = keyRows_[static_cast<std::size_t>(i)].ID;
    });
    certInfo_ = new QLabel(f.host());
    certInfo_->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    f.add(certInfo_);
}

bool WorkplaceSettingsWindow::tcpipShown() const {
    QTabWidget* sheet = sheetOf(tcpip_);
    return sheet && sheet->isTabVisible(sheet->indexOf(tcpip_));
}

bool WorkplaceSettingsWindow::signaturaShown() const {
    QTabWidget* sheet = sheetOf(signatura_);
    return sheet && sheet->isTabVisible(sheet->indexOf(signatura_));
}

void WorkplaceSettingsWindow::applyEncryption(bool select) {
    // Only the client's own encryption ("2") has key-set profiles.
    const std::string kind = kindOf(cbr_);
    const bool own = kind == "2";
    // A new choice brings the transport-server client up for "2" and lets it go for the
    // others; the UARM configuration is read for the kinds that use it. A client made here
    // traces into the object's lists as the one before did (the object hands it the sink).
    if (select && (kind == "0" || kind == "2" || kind == "3" || kind == "4")) {
        if (own)
            u_.mCreateISVK(u_.FSVK_TEST);
        else
            u_.mKillISVK();
        if (kind == "2" || kind == "3")
            TransportOut(u_).mReadUARMConfig();
    }
    if (QTabWidget* sheet = sheetOf(signatura_))
        sheet->setTabVisible(sheet->indexOf(signatura_), own);
    // What each kind uses: the reserve solution the client ("2"), the AstraKBR folder the Astra
    // encryption ("3"), the UARM configuration the UARM ("4"); "0" none of them.
    if (kind == "0" || own || kind == "3" || kind == "4") {
        rr_->setVisible(own);
        rrTest_->setVisible(own);
        showRowOf(astraKbr_, kind == "3");
        showRowOf(uarm_, kind == "4");
    }
    if (own)
        refreshKeys(select);
}

void WorkplaceSettingsWindow::readReserve() {
    int32_t rr = 0;
    int32_t rrTest = 0;
    if (!u_.PCISVK || u_.PCISVK->reserveFlags(rr, rrTest) != 0)
        return;
    const QSignalBlocker b1(rr_);
    const QSignalBlocker b2(rrTest_);
    rr_->setChecked(rr != 0);
    rrTest_->setChecked(rrTest != 0);
}

void WorkplaceSettingsWindow::writeReserve() {
    if (!u_.PCISVK)
        return;
    u_.PCISVK->setReserveFlags(rr_->isChecked() ? 1 : 0, rrTest_->isChecked() ? 1 : 0);
    readReserve();
}

void WorkplaceSettingsWindow::editProfile(int mode) {
    // Without the client the profile steps do nothing.
    IsvkFacade* f = u_.PCISVK;
    if (!f)
        return;
    const std::size_t pos = profiles_->current();
    if (mode == 1) {
        f->addKeySetProfile(qProfiles_.get(pos) ? pos : 0);
    } else {
        // Changing and deleting need a selected profile.
        if (!qProfiles_.get(pos))
            return;
        if (mode == 2)
            f->changeKeySetProfile(pos);
        else
            f->deleteKeySetProfile(pos);
    }
    refreshKeys(true);
}

void WorkplaceSettingsWindow::refreshKeys(bool select) {
    const std::size_t at = profiles_->current();
    qProfiles_.free();
    keys_->clear();
    keyRows_.clear();
    certInfo_->clear();
    if (!u_.PCISVK) {
        profiles_->refresh();
        return;
    }
    readReserve();
    // The contour's keys of the profiles and their expiry check, then the profiles as the
    // client holds them now (with the warnings that check left).
    std::string info;
    const bool keys = KeyProfiles::mFill(u_, keyRows_, info) == 0;
    u_.PCISVK->keySetProfiles(qProfiles_);
    profiles_->refresh();
    if (qProfiles_.get(at))
        profiles_->select(at);
    else if (!qProfiles_.empty())
        profiles_->select(1);
    if (!keys)
        return;
    for (const tqKeyProfile& r : keyRows_)
        keys_->addItem(qs(KeyProfiles::rowText(r)), r.ID);
    int pick = select ? -1 : KeyProfiles::indexOf(keyRows_, u_.ID_CERT);
    if (pick < 0)
        pick = KeyProfiles::chosen(keyRows_, u_.FSVK_TEST != 0);
    if (pick >= 0) {
        keys_->setCurrentIndex(pick);
        u_.ID_CERT = keyRows_[static_cast<std::size_t>(pick)].ID;
    }
    certInfo_->setText(qs(info));
}

void WorkplaceSettingsWindow::folderLookup(kit::Form& f, const char* label, const char* title,
                                           const char* text) {
    f.lookup(
        [this, label, title] {
            kit::FieldRef r = field(rec_, label);
            const std::string folder = ui().pickFolder(title, r.get());
            if (folder.empty())
                return; // a cancelled dialog leaves the field as it was
            r.set(folder);
            loadAll();
            apply();
        },
        {}, text);
}

void WorkplaceSettingsWindow::fileLookup(kit::Form& f, const char* label, const char* title) {
    f.lookup([this, label, title] {
        kit::FieldRef r = field(rec_, label);
        FilePick pick;
        pick.title = title;
        pick.folder = fs::folderOf(r.get());
        pick.name = r.get();
        const std::vector<std::string> chosen = ui().pickFiles(pick);
        if (chosen.empty() || chosen.front().empty()) {
            focusPreviousChild(); // a cancelled dialog leaves the field as it was
            return;
        }
        r.set(chosen.front());
        loadAll();
        apply();
        focusNextChild();
    });
}

void WorkplaceSettingsWindow::base64View() {
    // The current test text: "Work\BASE64\Base64.txt" of the current folder, decoded.
    std::string text;
    if (!fs::readAll("Work\\BASE64\\Base64.txt", text).ok())
        return;
    std::string bytes;
    Base64Rules lax;
    lax.skip = " \t\r\n";
    (void)decodeBase64(text, bytes, lax); // what reads before a fault is shown
    if (bytes.size() > 4024)
        bytes.resize(4024);
    ui().setClipboard(bytes);
    message("", bytes);
}

void WorkplaceSettingsWindow::transportTest(int number) {
    if (!u_.PCISVK) {
        message("Тест",
                "Клиент транспортного сервера не запущен: выберите \"Сигнатура API\" в поле "
                "\"Шифрование:\" на вкладке \"Общие\".||Подробности: "
                "self.pcUFEBC.pcISVK &= NULL",
                Icon::Warning);
        return;
    }
    if (number == 0)
        u_.PCISVK->testED999();
    else
        u_.PCISVK->test(number);
}

void WorkplaceSettingsWindow::apply() {
    settings_.put(rec_);
}

void WorkplaceSettingsWindow::save() {
    if (!storeAll())
        return;
    apply();
    if (settings_.save() != 0)
        message("Настройка", "Ошибка записи " + u_.INIFILE.str(), Icon::Warning);
    settings_.take(rec_);
    loadAll();
}

} // namespace tq
