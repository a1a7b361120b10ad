/*
 * Puts one signature profile of a cSVK on screen for adding, changing or deleting. The constructor
 * copies the record into rec_ and spreads its bit flags and four key sets over v_, to whose fields
 * the controls are bound. storeAll brings the controls' contents into v_ and loadAll shows v_
 * again, so the handlers store before they read or change v_. acceptProfile rebuilds a record from
 * rec_, v_ and the two combo boxes and passes it to applyProfile; the cancel button skips that
 * step.
 */
#include "net/ui/svk_profile_window.h"

#include "platform/ui_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>

namespace tq {

namespace {
// The order is shared with v_.K and both `sets` arrays: index i must mean the same key set in all
// of them. The names are also stored as each set's TYPE, so they are data as well as first tab
// captions.
constexpr const char* kSetNames[4] = {"Processing", "Control", "ARMKBRN", "Control1"};
} // namespace

std::string SvkProfileWindow::title(int32_t mode) {
    switch (mode) {
    case 1:
        return "Добавить запись";
    case 2:
        return "Изменить запись";
    default:
        return "Удалить запись";
    }
}

// For "KBR" just tab 0 is in use, whatever the variant. Otherwise `i` indexes a table of four and
// must be 0 to 3. For example, "KBRN" with variant 3 and tab 1 gives "Простановка КА", while
// variant 1 marks the same tab as not used.
std::string SvkProfileWindow::tabCaption(std::string_view kind, int32_t variant, int i) {
    if (kind == "KBR")
        return i == 0 ? "Простановка КА и шифрование"
                      : "В наборе ключей \"" + std::string(kind) + "\" не используется";
    if (variant == 3) {
        static const char* t[4] = {"Простановка ЗК", "Простановка КА", "Шифрование",
                                   "Не используется"};
        return t[i];
    }
    static const char* t[4] = {"Простановка КА", "В варианте защиты 1 не используется",
                               "Шифрование", "В варианте защиты 1 не используется"};
    return t[i];
}

SvkProfileWindow::SvkProfileWindow(cSVK& svk, int32_t mode, std::size_t pos, QWidget* parent)
    : kit::Window("Профиль (Сигнатура)", parent), svk_(svk), mode_(mode), pos_(pos) {
    setWindowTitle(qs(title(mode)));
    rec_ = svk_.profileForWindow(mode, pos);
    v_.ID = rec_.ID;
    v_.SZNAME = rec_.SZNAME.view();
    // Each of the low four bits of LFLAG becomes one box: a value of 5 (1 + 4) ticks active and
    // default and leaves the other two clear.
    v_.FACTIVE = rec_.LFLAG & 1 ? 1 : 0;
    v_.FLOAD = rec_.LFLAG & 2 ? 1 : 0;
    v_.FDEFAULT = rec_.LFLAG & 4 ? 1 : 0;
    v_.FTEST = rec_.LFLAG & 8 ? 1 : 0;
    v_.SZPROFILES = svk_.SZSPKI_PROFILES2.empty() ? std::string_view("SPKI_Profiles.xml")
                                                  : svk_.SZSPKI_PROFILES2.view();
    const GSPKI_KEYSET* sets[4] = {&rec_.GKEYSET_PROCESSING, &rec_.GKEYSET_CONTROL,
                                   &rec_.GKEYSET_ARMKBRN, &rec_.GKEYSET_CONTROL1};
    for (int i = 0; i < 4; ++i) {
        KeySet& k = v_.K[static_cast<std::size_t>(i)];
        k.SZPSE = sets[i]->SZPSE.view();
        k.SZGDBM = sets[i]->SZGDBM.view();
        k.SZLDAP = sets[i]->SZLDAP.view();
        // FLAGINIT is saved through a cast to int32_t and is negative when the top bits are set;
        // the cast back to unsigned restores the same bits for the masks below.
        auto fi = static_cast<uint32_t>(sets[i]->FLAGINIT);
        k.FNOCRL = fi & 0x1 ? 1 : 0;
        k.FEXPIRING = fi & 0x2 ? 1 : 0;
        k.FKEEPKEY = fi & 0x8 ? 1 : 0;
        // One set bit among the top four is enough to tick the box; flagInit writes all four back.
        k.FNOSECRET = fi & 0xF0000000u ? 1 : 0;
    }

    kit::Entry* id = entry("ID:", kit::field(v_, "ID"), "@n6", 30);
    id->setReadOnly(true);
    auto* unlock = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
    connect(unlock, &QShortcut::activated, this, [id] { id->setReadOnly(false); });
    entry("Название", kit::field(v_, "SZNAME"), "@s63", 200);
    kind_ = drop("Набор ключей", {"КБР", "КБР-Н"}, rec_.SZKEYSETTYPE.view() == "KBRN" ? 1 : 0);
    // The box index is the variant less one. Clamping keeps a stored value outside 1 to 3 on a
    // real entry: 0 selects "1" (index 0) and 7 selects "3" (index 2).
    variant_ = drop("Вариант защиты", {"1", "2", "3"}, std::clamp(rec_.LVZ, 1, 3) - 1);
    active_ = check("Запись активна", kit::field(v_, "FACTIVE"));
    load_ = check("Грузить при запуске (проверка)", kit::field(v_, "FLOAD"));
    default_ = check("Использовать по умолчанию", kit::field(v_, "FDEFAULT"));
    check("Для тестирования", kit::field(v_, "FTEST"));
    for (QCheckBox* b : {static_cast<QCheckBox*>(active_), static_cast<QCheckBox*>(load_)})
        connect(b, &QCheckBox::toggled, this, [this] { enableFlags(); });
    for (int i = 0; i < 4; ++i) {
        KeySet& k = v_.K[static_cast<std::size_t>(i)];
        kit::Form& t = tab(kSetNames[i]);
        t.entry("ПСП", kit::field(k, "SZPSE"), "@s255", 200);
        // `i` is captured by value because the handler runs long after the loop has ended.
        t.lookup([this, i] { choose(i, true); }, "Выбрать Персональный справочник пользователя");
        t.entry("ЛСП", kit::field(k, "SZGDBM"), "@s255", 200);
        t.lookup([this, i] { choose(i, false); }, "Выбрать Локальный справочник пользователя");
        t.entry("LDAP", kit::field(k, "SZLDAP"), "@s255", 200);
        t.button("Сертификаты", [this, i] {
            if (!storeAll())
                return;
            // Read after storeAll, so the certificate menu gets the paths and flags as they stand
            // in the controls now; it opens only when both paths are filled.
            const KeySet& s = v_.K[static_cast<std::size_t>(i)];
            if (!s.SZPSE.empty() && !s.SZGDBM.empty())
                svk_.mCertMenuWindow(s.SZPSE.view(), flagInit(s), s.SZGDBM.view());
        });
        t.text("Флаги инициализации");
        t.check("Не выполнять автоматическое обновление СОС при инициализации",
                kit::field(k, "FNOCRL"));
        t.check("Показывать объекты с истекающим сроком действия при инициализации",
                kit::field(k, "FEXPIRING"));
        t.check("Не выгружать ключ при завершении работы (только со СКЗИ Верба-OW)",
                kit::field(k, "FKEEPKEY"));
        t.check("Контекст без доступа к секретному ключу", kit::field(k, "FNOSECRET"));
    }
    entry("Файл профилей", kit::field(v_, "SZPROFILES"), "@s255", 200);
    button("Да", [this] {
        if (acceptProfile())
            closeWith(1);
    });
    button("Отмена", [this] { closeWith(0); });
    connect(kind_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { kindChanged(); });
    connect(variant_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { kindChanged(); });
    loadAll();
    // Deletion shows the record without letting it be edited. This runs after all controls exist,
    // since findChildren sees just those already made, and it leaves the push buttons alone so
    // that the deletion can be confirmed.
    if (mode == 3)
        for (QWidget* w : findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w) ||
                qobject_cast<QComboBox*>(w))
                w->setEnabled(false);
    // The boxes got their first indexes before their signals were connected, so the captions and
    // enabled states are set by hand once.
    kindChanged();
    enableFlags();
    setListStyle(this, 10);
    enter2Tab(this);
}

// Keeps the rule that "KBR" goes with variant 1. If variant 3 is selected when the kind turns to
// "KBR", setCurrentIndex(0) fires the signal and enters this method again; that inner call finds
// index 0 and does not recurse further.
void SvkProfileWindow::kindChanged() {
    const bool kbr = kind_->currentIndex() == 0;
    if (kbr && variant_->currentIndex() != 0)
        variant_->setCurrentIndex(0);
    if (mode_ != 3)
        variant_->setEnabled(!kbr);
    std::string kind = kbr ? "KBR" : "KBRN";
    for (int i = 0; i < 4; ++i)
        tabs_->setTabText(i, qs(tabCaption(kind, variant_->currentIndex() + 1, i)));
}

// Loading can be chosen for an active profile, and default for one that is active and loaded. Only
// the enabled state changes here, not the ticks. Mode 3 returns early so that the disabled boxes
// stay disabled.
void SvkProfileWindow::enableFlags() {
    if (mode_ == 3)
        return;
    load_->setEnabled(active_->isChecked());
    default_->setEnabled(active_->isChecked() && load_->isChecked());
}

void SvkProfileWindow::choose(int i, bool pse) {
    // loadAll at the end rewrites every bound control, so edits not stored first would be lost.
    if (!storeAll())
        return;
    KeySet& k = v_.K[static_cast<std::size_t>(i)];
    auto& f = pse ? k.SZPSE : k.SZGDBM;
    // An empty path gets the usual file name as the picker's suggestion; it stays in the field
    // when nothing is picked.
    if (f.empty())
        f = pse ? "local.pse" : "local.gdbm";
    FilePick pick;
    pick.title = pse ? "Выберите файл local.pse" : "Выберите файл local.gdbm";
    pick.name = f.str();
    std::vector<std::string> chosen = ui().pickFiles(pick);
    if (!chosen.empty())
        f = chosen.front();
    loadAll();
}

// The value is built from the boxes alone. No box ticked gives 0x4; FNOCRL with FKEEPKEY gives 0x1
// + 0x4 + 0x8 = 0xD.
uint32_t SvkProfileWindow::flagInit(const KeySet& k) {
    // The window always asks for no network directories (0x4).
    return (k.FNOCRL ? 0x1u : 0u) | (k.FEXPIRING ? 0x2u : 0u) | 0x4u | (k.FKEEPKEY ? 0x8u : 0u) |
           (k.FNOSECRET ? 0xF0000000u : 0u);
}

bool SvkProfileWindow::acceptProfile() {
    if (!storeAll())
        return false;
    // Starting from the loaded record keeps what the window does not edit, such as the LFLAG bits
    // above the low four.
    gSPKIProfile r = rec_;
    r.ID = v_.ID;
    r.SZNAME = v_.SZNAME.view();
    r.SZKEYSETTYPE = kind_->currentIndex() == 0 ? "KBR" : "KBRN";
    r.LVZ = variant_->currentIndex() + 1;
    std::string refusal = cSVK::profileCheck(r);
    // A refusal does not stop a deletion, so a profile that fails the check can still be removed.
    if (mode_ != 3 && !refusal.empty()) {
        message("", refusal);
        return false;
    }
    // Replaces the low four bits and keeps the rest: 0x15 with active and load ticked becomes 0x10
    // + 1 + 2 = 0x13.
    r.LFLAG = (r.LFLAG & ~0xF) | (v_.FACTIVE ? 1 : 0) | (v_.FLOAD ? 2 : 0) | (v_.FDEFAULT ? 4 : 0) |
              (v_.FTEST ? 8 : 0);
    GSPKI_KEYSET* sets[4] = {&r.GKEYSET_PROCESSING, &r.GKEYSET_CONTROL, &r.GKEYSET_ARMKBRN,
                             &r.GKEYSET_CONTROL1};
    for (int i = 0; i < 4; ++i) {
        const KeySet& k = v_.K[static_cast<std::size_t>(i)];
        sets[i]->TYPE = kSetNames[i];
        sets[i]->SZPSE = k.SZPSE.view();
        sets[i]->SZGDBM = k.SZGDBM.view();
        sets[i]->SZLDAP = k.SZLDAP.view();
        sets[i]->FLAGINIT = static_cast<int32_t>(flagInit(k));
    }
    // Nothing in svk_ is changed until the check has passed, and the profiles file name is in
    // place before applyProfile runs.
    svk_.SZSPKI_PROFILES2 = v_.SZPROFILES.view();
    svk_.applyProfile(mode_, pos_, r);
    return true;
}

} // namespace tq
