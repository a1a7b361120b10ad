/*
 * Edits one signing profile, or shows it for deletion or viewing, depending on the mode. The
 * constructor unpacks the record rec_ into the flat values v_, to which the entries are bound.
 * From then on storeAll() takes the entries into v_ and loadAll() puts v_ back on the screen, so
 * an action that reads v_ calls storeAll() first and stops if it fails. accept() packs v_ into a
 * copy of rec_ and passes it to applyProfile() with the mode and position.
 */
#include "crypto/ui/exd_profile_window.h"

#include <QCheckBox>
#include <QPushButton>
#include <QShortcut>

namespace tq {

// Any mode other than 1, 2 or 3 counts as viewing.
std::string ExdProfileWindow::title(int mode) {
    switch (mode) {
    case 1:
        return "Добавить запись";
    case 2:
        return "Изменить запись";
    case 3:
        return "Удалить запись";
    default:
        return "Просмотр записи";
    }
}

ExdProfileWindow::ExdProfileWindow(cEXD_Signatura& s, int mode, std::size_t pos, QWidget* parent)
    : kit::Window(title(mode), parent), s_(s), mode_(mode), pos_(pos) {
    s_.mInit();
    const Queue<QSPKI_PROFILE>& q = *s_.PQSPKI_PROFILES;
    if (mode == 1)
        rec_ = s_.newProfile(pos);
    else if (pos >= 1 && pos <= q.records())
        rec_ = q[pos];
    v_.ID = rec_.ID;
    v_.SZNAME = rec_.SZNAME.view();
    // The flag bits become plain 0 or 1 because each check box is bound to a field of its own.
    // accept() puts the bits together again.
    v_.FACTIVE = rec_.LFLAG & cEXD_Signatura::kActive ? 1 : 0;
    v_.FLOAD = rec_.LFLAG & cEXD_Signatura::kLoadAtStart ? 1 : 0;
    v_.FDEFAULT = rec_.LFLAG & cEXD_Signatura::kDefault ? 1 : 0;
    v_.FTEST = rec_.LFLAG & cEXD_Signatura::kForTesting ? 1 : 0;
    v_.SZPSE = rec_.GKEYSET.SZPSE.view();
    v_.SZGDBM = rec_.GKEYSET.SZGDBM.view();
    v_.SZLDAP = rec_.GKEYSET.SZLDAP.view();
    auto fi = static_cast<uint32_t>(rec_.GKEYSET.FLAGINIT);
    v_.FNOCRL = fi & cEXD_Signatura::kNoCrlUpdate ? 1 : 0;
    v_.FEXPIRING = fi & cEXD_Signatura::kShowExpiring ? 1 : 0;
    // Set whatever FLAGINIT holds; the other four initialisation boxes are read from its bits.
    v_.FNOLDAP = 1;
    v_.FKEEPKEY = fi & cEXD_Signatura::kKeepKey ? 1 : 0;
    v_.FNOSECRET = fi & cEXD_Signatura::kNoSecretKey ? 1 : 0;
    // A default name for an empty setting. It reaches the setting itself only through accept().
    v_.SZPROFILES = s_.SZSPKI_PROFILES.empty() ? std::string_view("EXD_Profiles.xml")
                                               : s_.SZSPKI_PROFILES.view();

    id_ = entry("ID:", kit::field(v_, "ID"), "@n6", 30);
    id_->setReadOnly(true);
    // Ctrl+H unlocks the ID for typing; accept() takes the ID from the entry in either case.
    auto* unlock = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
    connect(unlock, &QShortcut::activated, this, [this] { id_->setReadOnly(false); });
    entry("Название", kit::field(v_, "SZNAME"), "@s128", 200);
    active_ = check("Запись активна", kit::field(v_, "FACTIVE"));
    load_ = check("Грузить при запуске (проверка)", kit::field(v_, "FLOAD"));
    default_ = check("Использовать по умолчанию", kit::field(v_, "FDEFAULT"));
    check("Для тестирования", kit::field(v_, "FTEST"));
    // default_ is not connected, since no other box depends on it.
    for (QCheckBox* b : {static_cast<QCheckBox*>(active_), static_cast<QCheckBox*>(load_)})
        connect(b, &QCheckBox::toggled, this, [this] { enableFlags(); });
    kit::Form& keys = tab("Отчетность");
    keys.entry("ПСП", kit::field(v_, "SZPSE"), "@s255", 200);
    keys.lookup([this] { choosePse(); }, "Выбрать Персональный справочник пользователя");
    keys.entry("ЛСП", kit::field(v_, "SZGDBM"), "@s255", 200);
    keys.lookup([this] { chooseGdbm(); }, "Выбрать Локальный справочник пользователя");
    keys.entry("LDAP", kit::field(v_, "SZLDAP"), "@s255", 200);
    // The LDAP address is typed in: its button has nothing to choose from and says so.
    QPushButton* ldap =
        keys.lookup([] {}, "Ничего не выполняет: адрес LDAP вводится в поле вручную");
    ldap->setObjectName(QStringLiteral("LdapLookup"));
    ldap->setEnabled(false);
    // The paths are taken as typed, before any saving, while the flags are those the record had
    // when the window opened. The certificates are shown only if both paths are filled in.
    keys.button("Сертификаты", [this] {
        if (!storeAll())
            return;
        if (!v_.SZPSE.empty() && !v_.SZGDBM.empty())
            s_.mViewKeys(v_.SZPSE.view(), static_cast<uint32_t>(rec_.GKEYSET.FLAGINIT),
                         v_.SZGDBM.view());
    });
    keys.text("Флаги инициализации");
    keys.check("Не выполнять автоматическое обновление СОС при инициализации",
               kit::field(v_, "FNOCRL"));
    keys.check("Показывать объекты с истекающим сроком действия при инициализации",
               kit::field(v_, "FEXPIRING"));
    keys.check("Не использовать сетевые справочники (LDAP)", kit::field(v_, "FNOLDAP"));
    keys.check("Не выгружать ключ при завершении работы (только со СКЗИ Верба-OW)",
               kit::field(v_, "FKEEPKEY"));
    keys.check("Контекст без доступа к секретному ключу", kit::field(v_, "FNOSECRET"));
    keys.button("Проба", [this] {
        if (!storeAll())
            return;
        s_.mTest(v_.SZPSE.view(), static_cast<uint32_t>(rec_.GKEYSET.FLAGINIT), v_.SZGDBM.view());
    });
    kit::Entry* file = entry("Файл профилей", kit::field(v_, "SZPROFILES"), "@s255", 200);
    button("Да", [this] { accept(); });
    button("Отмена", [this] { closeWith(0); });
    loadAll();
    // Comes after all tabs are built, because findChildren() searches the nested widgets that
    // exist at that moment. The buttons stay enabled, so the deletion can still be confirmed.
    if (mode == 3) {
        for (QWidget* w : findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w))
                w->setEnabled(false);
    } else if (mode == 4) {
        file->setEnabled(false);
    }
    enableFlags();
    enter2Tab(this);
}

void ExdProfileWindow::enableFlags() {
    // When deleting, the boxes are already disabled; going on would enable them again for an
    // active record.
    if (mode_ == 3)
        return;
    // A profile can be loaded at start only if active, and be the default only if both active and
    // loaded. Unticking the first box disables the other two but leaves their ticks as they are.
    load_->setEnabled(active_->isChecked());
    default_->setEnabled(active_->isChecked() && load_->isChecked());
}

// storeAll() comes first because loadAll() at the end rewrites the entries from v_, and anything
// typed but not stored would be lost. An empty path is given a default name before the dialog
// opens, so that name stays in the entry even if the choice is cancelled.
void ExdProfileWindow::choosePse() {
    if (!storeAll())
        return;
    if (v_.SZPSE.empty())
        v_.SZPSE = "local.pse";
    FilePick pick;
    pick.title = "Выберите файл local.pse";
    pick.name = v_.SZPSE.str();
    std::vector<std::string> chosen = ui().pickFiles(pick);
    if (!chosen.empty())
        v_.SZPSE = chosen.front();
    loadAll();
}

void ExdProfileWindow::chooseGdbm() {
    if (!storeAll())
        return;
    if (v_.SZGDBM.empty())
        v_.SZGDBM = "local.gdbm";
    FilePick pick;
    pick.title = "Выберите файл local.gdbm";
    pick.name = v_.SZGDBM.str();
    std::vector<std::string> chosen = ui().pickFiles(pick);
    // An empty list means that nothing was chosen, and the path stays as it was.
    if (!chosen.empty())
        v_.SZGDBM = chosen.front();
    loadAll();
}

void ExdProfileWindow::accept() {
    if (!storeAll())
        return;
    // Starts from the loaded record, so fields without an entry in this window keep their values.
    QSPKI_PROFILE r = rec_;
    r.ID = v_.ID;
    r.SZNAME = v_.SZNAME.view();
    r.LFLAG =
        (v_.FACTIVE ? cEXD_Signatura::kActive : 0) | (v_.FLOAD ? cEXD_Signatura::kLoadAtStart : 0) |
        (v_.FDEFAULT ? cEXD_Signatura::kDefault : 0) | (v_.FTEST ? cEXD_Signatura::kForTesting : 0);
    r.GKEYSET.SZPSE = v_.SZPSE.view();
    r.GKEYSET.SZGDBM = v_.SZGDBM.view();
    r.GKEYSET.SZLDAP = v_.SZLDAP.view();
    r.GKEYSET.FLAGINIT = static_cast<int32_t>(cEXD_Signatura::flagInitFromBoxes(
        v_.FNOCRL != 0, v_.FEXPIRING != 0, v_.FKEEPKEY != 0, v_.FNOSECRET != 0));
    // Viewing leaves the profile file setting alone. In the other modes it is set before
    // applyProfile(), so that call already sees the new path.
    if (mode_ != 4)
        s_.SZSPKI_PROFILES = v_.SZPROFILES.view();
    s_.applyProfile(mode_, pos_, r);
    closeWith(1);
}

} // namespace tq
