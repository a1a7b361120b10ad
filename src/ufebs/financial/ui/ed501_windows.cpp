/*
 * Builds the letter editor and the letter view and joins their widgets to the objects that do the
 * work. In the editor, handlers that call Ed501Editor first run takeFields() and afterwards
 * usually showEditor(), so typed values reach the object before its state is written back over the
 * fields. The view holds its own Ed501View and swaps the widget in which the document appears:
 * plain text, rich text, a picture or a member list. Both windows end through closeWith(), with 1
 * for a letter created or accepted and 0 for leaving. The editor window keeps references to the
 * workplace and the editor, so both must outlive it.
 */
#include "ufebs/financial/ui/ed501_editor_window.h"
#include "ufebs/financial/ui/ed501_view_window.h"

#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/financial/ed501_editor.h"
#include "ufebs/financial/fin_letter.h"
#include "ufebs/financial/fin_type.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/workplace/workplace_pickers.h"
#include "ufebs/workplace/workplace_tools.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tq {

namespace {

QFont fixed() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

// The button belongs to its parent, so callers need not delete it. The last argument becomes the
// Qt object name, by which a widget can be found independently of its caption.
QPushButton* makeButton(QWidget* parent, const char* text, const char* tip, const char* name) {
    auto* b = new QPushButton(qs(text), parent);
    // An empty tip sets no tooltip. The pointer is read here, so callers pass an empty literal and
    // never null.
    if (*tip)
        b->setToolTip(qs(tip));
    b->setObjectName(name);
    return b;
}

// The host's column of rows, into which the window adds its own rows and widgets.
QVBoxLayout* vboxOf(QWidget* host) {
    // The cast gives null when the host has no layout, and a new box then installs itself on the
    // host. Qt does not accept a second layout on a widget, so a host passed here should have
    // either none or a vertical box.
    auto* v = qobject_cast<QVBoxLayout*>(host->layout());
    if (!v)
        v = new QVBoxLayout(host);
    return v;
}

// Bytes as the program's text for a text field (a zero shows as a blank).
QString shownBytes(std::string_view b) {
    // Works on a copy, so the caller's bytes stay as they are. The length does not change: the
    // three bytes 'A', 0, 'B' become "A B". The result is for display, as a blank that was a zero
    // can't be told from a real one.
    std::string s(b);
    for (char& c : s)
        if (c == 0)
            c = ' ';
    return qs(s);
}

} // namespace

// ---- "Создание ED501"
// -----------------------------------------------------------------------------

Ed501EditorWindow::Ed501EditorWindow(cUFEBC& u, Ed501Editor& e, QWidget* parent)
    : kit::Window("Создание ED501", parent), u_(u), e_(e) {
    moveOnWithEnter();
    setObjectName("Ed501EditorWindow");
    auto* top = new QGridLayout();
    top->addWidget(new QLabel(qs("EDAuthor:"), host()), 0, 0);
    // Author and date are labels, and takeFields() does not write them back; they stay as the
    // editor had them when the window opened.
    top->addWidget(new QLabel(qs(e.EDAUTHOR), host()), 0, 1);
    ownName_ = new QLabel(qs(e.ownName), host());
    top->addWidget(ownName_, 0, 2, 1, 3);
    top->addWidget(new QLabel(qs("EDDate:"), host()), 1, 0);
    top->addWidget(new QLabel(qs(dateText(e.EDDATE) + "  " + infoWeekday(e.EDDATE)), host()), 1, 1);
    QPushButton* import = makeButton(host(), "Импорт", "", "import");
    top->addWidget(import, 1, 2);
    top->addWidget(new QLabel(qs("EDNo:"), host()), 1, 3);
    edNo_ = new QSpinBox(host());
    edNo_->setObjectName("edNo");
    // The workplace's limits apply when its upper limit is above zero: 1000 and 1999 give a range
    // of 1000 to 1999. With an upper limit of 0 the lower one is ignored too, and the range is 0
    // to 999999999.
    edNo_->setRange(u.LMAXEDNO_COS > 0 ? u.LMINEDNO_COS : 0,
                    u.LMAXEDNO_COS > 0 ? u.LMAXEDNO_COS : 999999999);
    // Has to follow setRange(): a new spin box runs from 0 to 99 and would turn 5000 into 99. A
    // number outside the range is moved to its nearest end, and takeFields() then passes that
    // value to the editor.
    edNo_->setValue(e.EDNO);
    top->addWidget(edNo_, 1, 4);
    rur6_ = new QCheckBox(qs("В формате RUR6"), host());
    top->addWidget(rur6_, 1, 5);
    vboxOf(host())->addLayout(top);

    auto* tabs = new QTabWidget(host());
    auto* t1 = new QWidget(tabs);
    auto* l1 = new QVBoxLayout(t1);
    auto* about = new QLabel(
        qs("ED501 - конверт для передачи электронных сообщений в форматах, согласованных "
           "участниками электронного обмена. Документ собственного формата передается в "
           "элементе ProprietoryDocument, приложение к нему - в ProprietoryAttachment."),
        t1);
    about->setWordWrap(true);
    l1->addWidget(about);
    auto* rl = new QHBoxLayout();
    rl->addWidget(new QLabel(qs("Получатель:"), t1));
    receiver_ = new QLineEdit(qs(e.ACTUALRECEIVER), t1);
    receiver_->setObjectName("receiver");
    // The limit also cuts text set by the program, so showEditor() can't display a longer
    // identifier than ten characters.
    receiver_->setMaxLength(10);
    receiver_->setToolTip(qs("(ActualReceiver), Уникальный идентификатор получателя ЭД – УИС. "
                             "Заполняется значением УИС адресата сообщения"));
    rl->addWidget(receiver_);
    QPushButton* choose = makeButton(t1, "Выбрать получателя сообщения", "", "chooseReceiver");
    rl->addWidget(choose);
    receiverName_ = new QLabel(qs(e.receiverName), t1);
    receiverName_->setObjectName("receiverName");
    rl->addWidget(receiverName_, 1);
    l1->addLayout(rl);
    auto* al = new QHBoxLayout();
    al->addWidget(new QLabel(qs("Приложение к документу (ProprietoryAttachment):"), t1));
    QPushButton* file = makeButton(t1, "Выбрать файл (не более 16000 байт!)", "", "chooseFile");
    al->addWidget(file);
    l1->addLayout(al);
    attachment_ = new QPlainTextEdit(t1);
    attachment_->setObjectName("attachment");
    attachment_->setFont(fixed());
    attachment_->setMaximumHeight(80);
    attachment_->setToolTip(qs("Может использоваться для передачи дополнительной информации\r\nс "
                               "целью оптимизации алгоритма обработки документа собственного "
                               "формата"));
    l1->addWidget(attachment_);
    auto* dl = new QHBoxLayout();
    dl->addWidget(new QLabel(qs("Документ собственного формата (ProprietoryDocument):"), t1));
    QPushButton* clear = makeButton(t1, "Очистить поле Document", "", "clearDocument");
    dl->addWidget(clear);
    l1->addLayout(dl);
    document_ = new QPlainTextEdit(t1);
    document_->setObjectName("document");
    document_->setFont(fixed());
    l1->addWidget(document_, 1);
    tabs->addTab(t1, qs("ED501 ЭС в собственных форматах участников электронного обмена"));

    auto* t2 = new QWidget(tabs);
    auto* l2 = new QGridLayout(t2);
    l2->addWidget(new QLabel(qs("EDAuthor:"), t2), 0, 0);
    initAuthor_ = new QLineEdit(t2);
    initAuthor_->setObjectName("initAuthor");
    initAuthor_->setMaxLength(10);
    l2->addWidget(initAuthor_, 0, 1);
    initName_ = new QLabel(t2);
    l2->addWidget(initName_, 0, 2);
    l2->addWidget(new QLabel(qs("EDDate:"), t2), 1, 0);
    initDate_ = new QLineEdit(t2);
    initDate_->setObjectName("initDate");
    l2->addWidget(initDate_, 1, 1);
    l2->addWidget(new QLabel(qs("EDNo:"), t2), 2, 0);
    initNo_ = new QLineEdit(t2);
    initNo_->setObjectName("initNo");
    l2->addWidget(initNo_, 2, 1);
    QPushButton* pick = makeButton(t2, "Выбрать", "Выбрать ЭПС", "pickAnswered");
    l2->addWidget(pick, 3, 1);
    l2->setRowStretch(4, 1);
    tabs->addTab(t2, qs("InitalED Идентификаторы исходного ЭС"));
    vboxOf(host())->addWidget(tabs, 1);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    QPushButton* quit = makeButton(host(), "Выход", "", "quit");
    QPushButton* create = makeButton(host(), "Создать", "", "create");
    bottom->addWidget(quit);
    bottom->addWidget(create);
    vboxOf(host())->addLayout(bottom);

    // editingFinished comes on Enter and on loss of focus, so the entry is handled however the
    // operator leaves the field. The fields are taken first because showEditor() would otherwise
    // replace unsaved typing elsewhere. Its setText() does not emit this signal, so the handler
    // does not start itself again.
    connect(receiver_, &QLineEdit::editingFinished, this, [this] {
        takeFields();
        e_.receiverEntry();
        showEditor();
    });
    connect(initAuthor_, &QLineEdit::editingFinished, this, [this] {
        takeFields();
        e_.refreshAnsweredName();
        // Just the name label is renewed here; the other widgets are left alone, as no full redraw
        // is needed for a looked-up name.
        initName_->setText(qs(e_.initialName));
    });
    connect(choose, &QPushButton::clicked, this, [this] { chooseReceiver(); });
    connect(file, &QPushButton::clicked, this, [this] {
        takeFields();
        // On false the widgets stay as the operator left them. On true the redraw also locks or
        // unlocks the document field according to loadedSize.
        if (e_.chooseFile())
            showEditor();
    });
    // The other fields are taken before clearing, so that the redraw brings back what was typed in
    // them.
    connect(clear, &QPushButton::clicked, this, [this] {
        takeFields();
        e_.clearDocument();
        showEditor();
    });
    connect(import, &QPushButton::clicked, this, [this] {
        takeFields();
        // Zero from the import means no redraw; any other result shows the editor's new state.
        if (e_.runImport() != 0)
            showEditor();
    });
    connect(pick, &QPushButton::clicked, this, [this] {
        takeFields();
        if (e_.pickAnswered())
            showEditor();
    });
    connect(quit, &QPushButton::clicked, this, [this] { closeWith(0); });
    connect(create, &QPushButton::clicked, this, [this] { createLetter(); });
    resize(820, 620);
    // Comes last because it writes to widgets on both tabs, and all of them must exist by now. It
    // also fills the fields that were created empty, such as the document and the original
    // message's key.
    showEditor();
}

// Must not run while the widgets hold typing that has not been taken, since it overwrites every
// input field.
void Ed501EditorWindow::showEditor() {
    edNo_->setValue(e_.EDNO);
    rur6_->setChecked(e_.RUR6 != 0);
    receiver_->setText(qs(e_.ACTUALRECEIVER));
    receiverName_->setText(qs(e_.receiverName));
    attachment_->setPlainText(qs(e_.attachment));
    document_->setPlainText(shownBytes(e_.document));
    // A document loaded from a file is locked. The field shows blanks in place of zero bytes, so
    // its text could not be turned back into the file's bytes.
    document_->setReadOnly(e_.loadedSize != 0);
    initAuthor_->setText(qs(e_.GINITIALED.EDAUTHOR.view()));
    initDate_->setText(qs(edDateText(e_.GINITIALED.EDDATE)));
    // Number 0 means that no original message is given and is shown as an empty field.
    // takeFields() reads the empty field back as 0, so the two agree.
    initNo_->setText(e_.GINITIALED.EDNO ? QString::number(e_.GINITIALED.EDNO) : QString());
    initName_->setText(qs(e_.initialName));
}

// Copies the fields without checking them or reporting errors; it can be called at any moment,
// also with half-filled fields.
void Ed501EditorWindow::takeFields() {
    e_.EDNO = edNo_->value();
    e_.RUR6 = rur6_->isChecked() ? 1 : 0;
    e_.ACTUALRECEIVER = fromQs(receiver_->text().trimmed());
    // Line ends are passed on as a single LF here, unlike those of the document below.
    e_.attachment = fromQs(attachment_->toPlainText());
    // A loaded file stays as it was loaded; a typed document is taken with CR LF line ends.
    if (e_.loadedSize == 0) {
        // toPlainText() separates lines with a lone LF, even if the text was set with CR LF.
        // Adding a CR before each LF therefore does not double it, however often the text goes to
        // the screen and back.
        std::string d = fromQs(document_->toPlainText());
        std::string crlf;
        for (char c : d) {
            // With "a", LF, "b" the CR goes in just before the LF, and three characters become
            // four: "a", CR, LF, "b".
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        e_.document = crlf;
    }
    e_.GINITIALED.EDAUTHOR = fromQs(initAuthor_->text().trimmed());
    e_.GINITIALED.EDDATE = edParseDate(fromQs(initDate_->text().trimmed()));
    // toInt() gives 0 for an empty field and for text that is not a number, such as "12a"; both
    // then count as no original message.
    e_.GINITIALED.EDNO = initNo_->text().trimmed().toInt();
}

void Ed501EditorWindow::createLetter() {
    takeFields();
    // A result of 1 closes the window with 1. With any other result it stays open for corrections,
    // redrawn because create() works on the same editor object.
    if (e_.create() == 1)
        closeWith(1);
    else
        showEditor();
}

void Ed501EditorWindow::chooseReceiver() {
    // The chooser works on the editor object, not on the widgets, so the typed values have to be
    // there first.
    takeFields();
    if (e_.chooseReceiver())
        showEditor();
}

// ---- The letter's view -------------------------------------------------------------------------

Ed501ViewWindow::Ed501ViewWindow(cUFEBC& u, const gED501& r, int mode, QWidget* parent)
    : kit::Window("Просмотр ED501", parent), u_(u), v_(u, r, mode) {
    moveOnWithEnter();
    setObjectName("Ed501ViewWindow");
    setWindowTitle(qs(v_.title()));
    // Refers to the letter held by v_. The handlers below ask v_.letter() again when they run, as
    // this local name ends with the constructor.
    const gED501& g = v_.letter();
    auto* tabs = new QTabWidget(host());
    auto* t1 = new QWidget(tabs);
    auto* l1 = new QVBoxLayout(t1);
    auto* head = new QGridLayout();
    int row = 0;
    // Adds one caption and value to the grid and moves row on. It captures row by reference, so
    // its calls can be mixed with widgets placed directly.
    auto line = [&](const char* label, const std::string& value) {
        head->addWidget(new QLabel(qs(label), t1), row, 0);
        auto* v = new QLabel(qs(value), t1);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        head->addWidget(v, row, 1);
        ++row;
    };
    QPushButton* fileButton =
        makeButton(t1, "Файл:", "Просмотр исходного файла средствами ОС", "file");
    head->addWidget(fileButton, row, 0);
    // The file name shares its row with the button; the increment in this call then moves to the
    // next one.
    head->addWidget(
        new QLabel(qs(std::to_string(g.GFILEPOS.ID) + "  " + g.GFILEPOS.SZFN.str()), t1), row++, 1);
    line("XMLNS:", g.XMLNS.str());
    line("EDNo:", std::to_string(g.EDNO));
    line("EDDate:", dateText(g.EDDATE));
    line("EDAuthor:", g.EDAUTHOR.str() + "  " + g.SZEDAUTHOR.str());
    line("ActualReceiver:", g.ACTUALRECEIVER.str() + "  " + g.SZACTUALRECEIVER.str());
    // A number of 0 marks a letter that answers none, and the value stays empty instead of showing
    // a zero key.
    line("InitialED:", g.GINITIALED.EDNO
                           ? std::to_string(g.GINITIALED.EDNO) + "  " +
                                 dateText(g.GINITIALED.EDDATE) + "  " + g.GINITIALED.EDAUTHOR.str()
                           : std::string());
    // The letter this one answers, beside its key.
    QPushButton* viewInitial = makeButton(t1, "Просмотр", "", "viewInitial");
    // line() has already moved past the key, hence the minus one. The file takes row 0 and the six
    // lines take rows 1 to 6, so row is 7 here and the button lands in row 6. A line added between
    // the two would misplace it.
    head->addWidget(viewInitial, row - 1, 2);
    head->setColumnStretch(1, 1);
    l1->addLayout(head);

    auto* ar = new QHBoxLayout();
    ar->addWidget(new QLabel(
        qs("Attachment: " + std::to_string(g.PROPRIETORYATTACHMENT.size()) + " байт"), t1));
    auto* attDos = new QCheckBox(qs("Dos"), t1);
    QPushButton* attTxt = makeButton(t1, "txt", "Преобразовать из Unicode", "attTxt");
    QPushButton* attSave = makeButton(t1, "Сохранить", "Сохранить в файл", "attSave");
    ar->addWidget(attDos);
    ar->addWidget(attTxt);
    ar->addWidget(attSave);
    ar->addStretch(1);
    l1->addLayout(ar);
    attachment_ = new QPlainTextEdit(t1);
    attachment_->setReadOnly(true);
    attachment_->setFont(fixed());
    attachment_->setMaximumHeight(70);
    l1->addWidget(attachment_);

    auto* dr = new QHBoxLayout();
    dr->addWidget(new QLabel(qs("Document: " + std::to_string(g.PROPRIETORYDOCUMENT.size()) +
                                " байт  " + v_.kind.description),
                             t1));
    docDos_ = new QCheckBox(qs("Dos"), t1);
    QPushButton* docTxt = makeButton(t1, "txt", "Преобразовать из Unicode", "docTxt");
    QPushButton* docSave = makeButton(t1, "Сохранить", "Сохранить в файл", "docSave");
    QPushButton* docOpen = makeButton(t1, "Открыть", "Открыть документ средствами ОС", "docOpen");
    showButton_ = makeButton(t1, "Показать", "", "show");
    // Checkable, so that one button both opens and closes the contents; showContents() receives
    // the new state through toggled.
    showButton_->setCheckable(true);
    dr->addWidget(docDos_);
    dr->addWidget(docTxt);
    dr->addWidget(docSave);
    dr->addWidget(docOpen);
    dr->addWidget(showButton_);
    dr->addStretch(1);
    l1->addLayout(dr);
    document_ = new QPlainTextEdit(t1);
    document_->setObjectName("document");
    document_->setReadOnly(true);
    document_->setFont(fixed());
    rich_ = new QTextEdit(t1);
    rich_->setObjectName("rich");
    rich_->setReadOnly(true);
    // Starts hidden, as the member list does below; showDocument() reveals this one for rich text,
    // and showContents() reveals the list for a ZIP.
    rich_->hide();
    members_ = new QTreeWidget(t1);
    members_->setObjectName("members");
    members_->setRootIsDecorated(false);
    members_->setHeaderLabels({qs("m"), qs("Имя"), qs("Дата"), qs("Время"), qs("Размер"),
                               qs("ZIP размер"), qs("в %"), qs("Зашифр"), qs("Путь")});
    // Without this policy Qt would not emit customContextMenuRequested, and the menu with the open
    // command would not appear.
    members_->setContextMenuPolicy(Qt::CustomContextMenu);
    members_->hide();
    l1->addWidget(document_, 1);
    l1->addWidget(rich_, 1);
    l1->addWidget(members_, 1);
    tabs->addTab(t1, qs("Сооб"));

    auto* t2 = new QWidget(tabs);
    auto* l2 = new QGridLayout(t2);
    const gReply501& rep = g.GREPLY;
    l2->addWidget(new QLabel(qs("EDType:"), t2), 0, 0);
    l2->addWidget(new QLabel(rep.TYPE ? QString::number(rep.TYPE) : QString(), t2), 0, 1);
    l2->addWidget(new QLabel(qs("Annotation:"), t2), 1, 0);
    l2->addWidget(new QLabel(qs(rep.ANNOTATION.view()), t2), 1, 1);
    l2->addWidget(new QLabel(qs("CtrlTime:"), t2), 2, 0);
    l2->addWidget(new QLabel(qs(edTimeText(rep.CTRLTIME)), t2), 2, 1);
    l2->addWidget(new QLabel(qs("EDRef:"), t2), 3, 0);
    l2->addWidget(new QLabel(qs(rep.GEDREF.EDNO ? std::to_string(rep.GEDREF.EDNO) + "  " +
                                                      dateText(rep.GEDREF.EDDATE) + "  " +
                                                      rep.GEDREF.EDAUTHOR.str()
                                                : std::string()),
                             t2),
                  3, 1);
    QPushButton* viewReply = makeButton(t2, "Просмотр", "", "viewReply");
    l2->addWidget(viewReply, 3, 2);
    // The letter's passage.
    auto* hist = new QTreeWidget(t2);
    hist->setObjectName(QStringLiteral("history"));
    hist->setRootIsDecorated(false);
    hist->setHeaderLabels({qs("Описание"), qs("Дата"), qs("Время"), qs("Рейс"), qs("ED type"),
                           qs("EDRef"), qs("Файл")});
    for (const tqEDLog& h : v_.history())
        hist->addTopLevelItem(new QTreeWidgetItem(
            {qs(h.STR.view()), qs(dateText(h.DATE)), qs(edTimeText(h.TIME)), qs(h.SZRACE.view()),
             qs(h.ED_TYPE.view()),
             qs(std::to_string(h.EDNO) + " " + dateText(h.EDDATE) + " " + h.EDAUTHOR.str()),
             qs(h.SZFN.view())}));
    l2->addWidget(hist, 4, 0, 1, 3);
    l2->setRowStretch(4, 1);
    tabs->addTab(t2, qs("Отв"));
    vboxOf(host())->addWidget(tabs, 1);

    auto* bottom = new QHBoxLayout();
    QPushButton* answer = makeButton(host(), "Ответ", "Написать ответ\r\nED501", "answer");
    QPushButton* toAbs = makeButton(host(), "в АБС", "Загрузить в АБС", "toAbs");
    QPushButton* contacts =
        makeButton(host(), "Список", "Список банков, работающих с ED501", "contacts");
    QPushButton* print = makeButton(host(), "Печать", "", "print");
    bottom->addWidget(answer);
    bottom->addWidget(toAbs);
    bottom->addWidget(contacts);
    bottom->addWidget(print);
    bottom->addStretch(1);
    // Stays null outside modes 1 and 2, so it has to be tested before it is connected below.
    QPushButton* accept = nullptr;
    if (mode == 1 || mode == 2) {
        accept = makeButton(host(), mode == 2 ? "В МЦИ" : "Принять",
                            mode == 2 ? "v2 Отправить ED" : "", "accept");
        if (mode == 1)
            accept->setToolTip(qs("Обработать файл:\r\nсохранить его в " + g.GFILEPOS.SZFN.str()));
        bottom->addWidget(accept);
        // In these two modes the button that opens the source file is hidden, while the name
        // beside it stays visible.
        fileButton->hide();
    }
    QPushButton* quit = makeButton(host(), "Выход", "", "quit");
    bottom->addWidget(quit);
    vboxOf(host())->addLayout(bottom);

    // Without an attachment or a document its buttons have nothing to convert or save.
    for (QPushButton* b : {attTxt, attSave})
        b->setEnabled(!g.PROPRIETORYATTACHMENT.empty());
    for (QPushButton* b : {docTxt, docSave, docOpen})
        b->setEnabled(!g.PROPRIETORYDOCUMENT.empty());
    attachment_->setPlainText(shownBytes(v_.att));
    showDocument();
    // The kind decides the show button and the document's "Dos" box.
    showButton_->setVisible(!v_.kind.showHint.empty());
    showButton_->setEnabled(!v_.kind.showHint.empty());
    showButton_->setToolTip(qs(v_.kind.showHint));
    docDos_->setVisible(v_.kind.number == 0);
    docDos_->setEnabled(v_.kind.number == 0);

    connect(fileButton, &QPushButton::clicked, this, [this] {
        if (!v_.letter().GFILEPOS.SZFN.empty())
            ui().shellOpen(v_.letter().GFILEPOS.SZFN.view());
    });
    connect(attDos, &QCheckBox::toggled, this, [this](bool on) {
        // The first argument picks the part, false for the attachment and true for the document,
        // as it does in unicodeText(). The text is read again from v_ afterwards.
        v_.setDos(false, on);
        attachment_->setPlainText(shownBytes(v_.att));
    });
    connect(docDos_, &QCheckBox::toggled, this, [this](bool on) {
        v_.setDos(true, on);
        showDocument();
    });
    // Opens the converted text in a window of its own. Empty text opens nothing. The lambda is
    // copied into both button handlers because the local one is gone when the constructor returns.
    auto unicode = [this](bool doc) {
        const std::string t = v_.unicodeText(doc);
        if (t.empty())
            return;
        kit::Window w("Просмотр ", this);
        auto* e = new QPlainTextEdit(qs(t), w.host());
        e->setReadOnly(true);
        e->setFont(fixed());
        vboxOf(w.host())->addWidget(e, 1);
        // The size is counted in bytes of the converted string, which need not equal the number of
        // characters.
        vboxOf(w.host())->addWidget(new QLabel(QString::number(t.size()), w.host()));
        auto* save = makeButton(w.host(), "Сохранить", "Сохранить в файл", "save");
        auto* close = makeButton(w.host(), "Закрыть", "", "close");
        vboxOf(w.host())->addWidget(save);
        vboxOf(w.host())->addWidget(close);
        // The handler holds its own copy of the text, and with the window as context the
        // connection ends when that window is destroyed.
        connect(save, &QPushButton::clicked, &w, [this, t] { v_.saveAs(v_.unicodeSaveName(), t); });
        connect(close, &QPushButton::clicked, &w, [&w] { w.closeWith(0); });
        w.run();
    };
    connect(attTxt, &QPushButton::clicked, this, [unicode] { unicode(false); });
    connect(docTxt, &QPushButton::clicked, this, [unicode] { unicode(true); });
    // Saves the attachment as the letter holds it, not v_.att, which is the text on screen. The
    // document is saved from v_.doc, the same bytes that showDocument() displays.
    connect(attSave, &QPushButton::clicked, this, [this] {
        if (!v_.letter().PROPRIETORYATTACHMENT.empty())
            v_.saveAs(v_.attachmentSaveName(), v_.letter().PROPRIETORYATTACHMENT);
    });
    connect(docSave, &QPushButton::clicked, this, [this] {
        if (!v_.doc.empty())
            v_.saveAs(v_.documentSaveName(), v_.doc);
    });
    connect(docOpen, &QPushButton::clicked, this, [this] {
        if (!v_.doc.empty())
            v_.openDocument();
    });
    connect(showButton_, &QPushButton::toggled, this, [this](bool on) { showContents(on); });
    // Enter or a double click on a member opens it.
    connect(members_, &QTreeWidget::itemActivated, this, [this] { openSelectedMember(); });
    connect(members_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m(this);
        QAction* open = m.addAction(qs("Открыть"));
        // A dismissed menu returns null, which never equals the action, so nothing opens. The
        // point is in the coordinates of the viewport, not of the whole list, and is mapped from
        // there.
        if (m.exec(members_->viewport()->mapToGlobal(p)) == open)
            openSelectedMember();
    });
    // A key without a number names no message: the operator is told there is nothing to show.
    auto viewKey = [this](const gEDRef& k, const char* what) {
        if (k.EDNO)
            u_.mViewED_ByRef(k.EDAUTHOR.view(), k.EDDATE, k.EDNO);
        else
            message("Просмотр", std::string("В письме не указан ") + what + ": показывать нечего.",
                    Icon::Information);
    };
    connect(viewInitial, &QPushButton::clicked, this,
            [this, viewKey] { viewKey(v_.letter().GINITIALED, "исходный ЭС (InitialED)"); });
    connect(viewReply, &QPushButton::clicked, this,
            [this, viewKey] { viewKey(v_.letter().GREPLY.GEDREF, "ЭС ответа"); });
    connect(answer, &QPushButton::clicked, this, [this] {
        // The answer is tied to this letter by its number, date and author. The key is a local
        // whose address is passed on, so it is valid just for the duration of the call.
        gEDRef k;
        k.EDNO = v_.letter().EDNO;
        k.EDDATE = v_.letter().EDDATE;
        k.EDAUTHOR = v_.letter().EDAUTHOR.view();
        ed501Create(u_, &k);
    });
    connect(toAbs, &QPushButton::clicked, this, [this] {
        WorkplaceTools::mMakeXML2ABSCmd(u_, v_.letter().GFILEPOS.SZFN.view(), 0, u_.LDATE);
    });
    connect(contacts, &QPushButton::clicked, this,
            [this] { WorkplacePickers::mED501Contacts(u_, v_.contactsBic(), 0); });
    connect(print, &QPushButton::clicked, this, [this] { v_.print(); });
    // The click just closes with 1; whatever accepting or sending means is left to the code that
    // opened the window.
    if (accept)
        connect(accept, &QPushButton::clicked, this, [this] { closeWith(1); });
    connect(quit, &QPushButton::clicked, this, [this] { closeWith(0); });
    resize(860, 640);
}

// Runs on opening and again after the document's "Dos" box changes. The plain field is filled for
// rich text too, although rich_ then covers for it with the text from rtfText().
void Ed501ViewWindow::showDocument() {
    document_->setPlainText(shownBytes(v_.doc));
    if (v_.kind.rtf) {
        rich_->setPlainText(qs(v_.rtfText()));
        document_->hide();
        rich_->show();
    }
}

void Ed501ViewWindow::showContents(bool on) {
    // Each call drops the previous picture, and deleting the widget also takes it out of the
    // layout. On the first call the pointer is null, which delete accepts. Resetting it keeps the
    // next call from deleting the same widget twice.
    delete picture_;
    picture_ = nullptr;
    if (!on) {
        members_->hide();
        members_->setEnabled(false);
        // Released, the button returns to the widget that showDocument() chose: rich text for that
        // kind, the plain field for the others.
        if (v_.kind.rtf)
            rich_->show();
        else
            document_->show();
        return;
    }
    document_->hide();
    rich_->hide();
    if (v_.kind.picture) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Bytes that can't be decoded leave the image null, with width and height 0. The area then
        // appears empty with both scroll bars off. The wait cursor is restored before anything
        // else, since each override needs its own restore.
        QImage img;
        img.loadFromData(reinterpret_cast<const uchar*>(v_.doc.data()),
                         static_cast<int>(v_.doc.size()));
        QApplication::restoreOverrideCursor();
        // The tab page is the parent, so the picture is destroyed with the window if the button is
        // never released.
        picture_ = new QScrollArea(document_->parentWidget());
        picture_->setObjectName("picture");
        picture_->setBackgroundRole(QPalette::Base);
        auto* label = new QLabel(picture_);
        label->setPixmap(QPixmap::fromImage(img));
        label->setStyleSheet(QStringLiteral("background: white"));
        picture_->setWidget(label);
        // Each direction is judged separately against 200 pixels: an image of 640 by 150 gets a
        // horizontal bar when needed and no vertical one.
        picture_->setHorizontalScrollBarPolicy(img.width() > 200 ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
        picture_->setVerticalScrollBarPolicy(img.height() > 200 ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
        // The area goes to the end of the page's box, with the same stretch as the hidden document
        // had, and so takes over its space.
        if (auto* box = qobject_cast<QVBoxLayout*>(document_->parentWidget()->layout()))
            box->addWidget(picture_, 1);
        return;
    }
    if (v_.kind.zip) {
        // The members are read again on each press. The list has to be cleared first, or a second
        // press would show every member twice.
        Queue<qZipList> list;
        v_.zipMembers(list);
        members_->clear();
        // The nine values follow the order of the headers set in the constructor. The name must
        // stay in column 1, where openSelectedMember() looks for it.
        for (const qZipList& z : list)
            members_->addTopLevelItem(new QTreeWidgetItem(
                {qs(z.MARK.view()), qs(z.NAME.view()), qs(dateText(z.DATE)), qs(edTimeText(z.TIME)),
                 QString::number(z.SIZE), QString::number(z.PSIZE),
                 QString::number(z.RATIO, 'f', 2), qs(z.ENCR.view()), qs(z.PATH.view())}));
        members_->show();
        members_->setEnabled(true);
    }
}

void Ed501ViewWindow::openSelectedMember() {
    // There is no current item when the list is empty or nothing has been chosen; the context menu
    // can still be used then, so the null test is needed.
    QTreeWidgetItem* it = members_->currentItem();
    if (!it)
        return;
    // Passes on the name as displayed in column 1; column 0 holds the mark.
    v_.openMember(fromQs(it->text(1)));
}

} // namespace tq
