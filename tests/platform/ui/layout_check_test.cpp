// The layout check every window test runs: it finds controls that lie on each other, that their
// window cuts, buttons too narrow for their text and buttons that show nothing, on every tab
// page; and the kit's rows do
// not give it any.
#include "platform/ui/kit.h"
#include "support/layout_check.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kl {

struct Rec {
    tq::cstring<41> PATH;
    tq::cstring<41> KEY;
    int32_t FLAG = 0;
    int32_t OTHER = 0;
};
TQ_RECORD(Rec, TQ_FIELD(PATH), TQ_FIELD(KEY), TQ_FIELD(FLAG), TQ_FIELD(OTHER))

} // namespace kl

namespace {

using namespace tq::kit;
using tq::test::layoutFaults;

// The faults are UTF-8, as Qt gives texts; literals here are the program's code page.
std::string u8(const char16_t* s) {
    return QString::fromUtf16(s).toStdString();
}

std::string joined(const std::vector<std::string>& v) {
    std::string r;
    for (const std::string& s : v)
        r += s + "\n";
    return r;
}

TEST(LayoutCheck, FindsControlsOnEachOtherCutOrTooNarrowOnEveryPage) {
    QWidget w;
    w.setWindowTitle(u"Проба"_qs);
    w.resize(300, 200);
    auto* tabs = new QTabWidget(&w);
    tabs->setGeometry(0, 0, 300, 200);
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs->addTab(first, u"Первая"_qs);
    tabs->addTab(second, u"Вторая"_qs);
    // The first page: an entry that runs past the window's edge and a cut-short button.
    auto* edit = new QLineEdit(first);
    edit->setGeometry(200, 10, 200, 24);
    auto* narrow = new QPushButton(u"Изменить"_qs, first);
    narrow->setGeometry(10, 50, 24, 24);
    // The second page, not the current one: a button over a prompt and over a check box.
    auto* prompt = new QLabel(u"Путь до архива"_qs, second);
    prompt->setGeometry(10, 10, 120, 20);
    auto* over = new QPushButton(u"..."_qs, second);
    over->setGeometry(100, 10, 40, 24);
    auto* check = new QCheckBox(u"Флаг"_qs, second);
    check->setGeometry(135, 20, 80, 20);
    // A button that shows nothing, and one that shows only its picture.
    auto* blank = new QPushButton(second);
    blank->setGeometry(10, 100, 40, 24);
    auto* pictured = new QPushButton(second);
    pictured->setIcon(w.style()->standardIcon(QStyle::SP_BrowserReload));
    pictured->setGeometry(60, 100, 40, 24);

    tq::test::lookAtLayoutMyself(&w);
    w.show();
    QApplication::processEvents();
    std::vector<std::string> f = layoutFaults(&w);
    std::string all = joined(f);
    EXPECT_NE(all.find(u8(u"[Первая] QLineEdit is cut off")), std::string::npos) << all;
    EXPECT_NE(all.find(u8(u"\"Изменить\" is narrower than its text")), std::string::npos) << all;
    EXPECT_NE(all.find(u8(u"[Вторая] QPushButton \"...\" lies on [Вторая] QCheckBox")),
              std::string::npos)
        << all;
    EXPECT_NE(all.find(u8(u"QLabel \"Путь до архива\" lies on [Вторая] QPushButton")),
              std::string::npos)
        << all;
    EXPECT_NE(all.find(u8(u"[Вторая] QPushButton shows neither a text nor a picture")),
              std::string::npos)
        << all;
    EXPECT_EQ(f.size(), 5u) << all;
    EXPECT_EQ(tabs->currentIndex(), 0) << "the page shown before is shown again";
}

// The rows of the kit: buttons beside a check box, beside a group of rows, after a list, and a
// named lookup, all at the window's own size, lie on nothing and show their whole text.
// A list's column narrower than its heading or than its rows is cut; the kit's lists open with
// their columns wide enough for both.
TEST(LayoutCheck, ListColumnsCutByTheirListAreFaults) {
    QWidget w;
    auto* v = new QVBoxLayout(&w);
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels(
        {u"Очень длинный заголовок"_qs, u"Код"_qs, u"Описание"_qs});
    model.setItem(0, 0, new QStandardItem(u"x"_qs));
    model.setItem(0, 1, new QStandardItem(u"Наименование банка получателя платежа"_qs));
    auto* table = new QTableView(&w);
    table->setModel(&model);
    table->setColumnWidth(0, 30);
    table->setColumnWidth(1, 60);
    v->addWidget(table);
    tq::test::lookAtLayoutMyself(&w);
    w.resize(500, 200);
    w.show();
    QApplication::processEvents();
    const std::string f = joined(layoutFaults(&w));
    EXPECT_NE(f.find("column \"" + u8(u"Очень длинный заголовок") + "\" is narrower than its heading"),
              std::string::npos)
        << f;
    EXPECT_NE(f.find("column \"" + u8(u"Код") + "\" cuts its rows"), std::string::npos) << f;
    // The last column stretches over the rest: never cut.
    EXPECT_EQ(f.find(u8(u"Описание")), std::string::npos) << f;

    tq::Queue<kl::Rec> q;
    kl::Rec r;
    r.PATH = "Наименование банка получателя";
    r.KEY = "1";
    q.add(r);
    Window k("Список");
    ListView& l = k.list(q);
    l.column("PATH", "Название", "", 10).column("KEY", "Очень длинный заголовок", "", 4).column(
        "FLAG", "Флаг", "", 10);
    l.refresh();
    tq::test::lookAtLayoutMyself(&k);
    k.show();
    QApplication::processEvents();
    std::vector<std::string> none = layoutFaults(&k);
    EXPECT_TRUE(none.empty()) << joined(none);
}

TEST(LayoutCheck, KitRowsGiveNoFaults) {
    kl::Rec rec;
    tq::Queue<kl::Rec> q;
    Window w("Настройка");
    Form& bank = w.tab("Банк");
    bank.check("При больших объемах, не сохранять тело сообщения в базе", field(rec, "FLAG"));
    bank.lookup([] {}, {}, "odbc");
    bank.entry("Путь до лога (корень)", field(rec, "PATH"));
    bank.lookup([] {}, "Выбрать папку");
    bank.lookup([] {}, "Доп. пути", "Доп. пути");
    Form& cb = w.tab("Верба ЦБ");
    cb.entry("Подписывать ключом", field(rec, "KEY"));
    cb.lookup([] {});
    auto* label = new QLabel(u"Иванов И.И."_qs, cb.host());
    label->setMinimumWidth(160);
    cb.add(label, true);
    auto* box = new QWidget(cb.host());
    Form group(box);
    group.text("ЦККИ");
    group.entry("Путь до архива (корень)", field(rec, "PATH"));
    group.lookup([] {});
    cb.add(box);
    for (const char* t : {"...", "?", "Тест", "Файл"})
        cb.lookup([] {}, {}, t);
    cb.check("Шифровать как файл", field(rec, "OTHER"));
    Form& sig = w.tab("Сигнатура");
    sig.list(q).column("PATH", "Название", "", 120);
    for (const char* t : {"Вставить", "Изменить", "Удалить", "Сертификаты"})
        sig.lookup([] {}, {}, t);
    w.button("Сохранить", [] {});
    tq::test::lookAtLayoutMyself(&w);
    w.show();
    QApplication::processEvents();
    std::vector<std::string> f = layoutFaults(&w);
    EXPECT_TRUE(f.empty()) << joined(f);
}

} // namespace
