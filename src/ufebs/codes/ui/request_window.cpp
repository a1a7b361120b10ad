/*
 * Builds the request window on top of a RequestForm: a combo box picks a message type and the
 * sheet shows just that type's page. Entries write into the form's fields as the operator edits
 * them. The way back runs through loaders_ and refreshLists_, closures collected while the pages
 * are built, which reload() runs before applyDependent() shows, hides or greys the parts that
 * depend on a chosen code. Since those closures hold references into the form, the form must
 * outlive the window. Handlers that pass their result to made() close the window when it is
 * non-zero.
 */
#include "ufebs/codes/ui/request_window.h"

#include "platform/clock.h"
#include "platform/field_checks.h"
#include "platform/ui/entry.h"
#include "platform/fs.h"
#include "platform/ui_port.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/list_view.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_text.h"
#include "ufebs/codes/testmsg/request_form.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/info/info_frame.h"

#include <cstdio>
#include <cstdlib>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tq {

namespace {

// Joins the lines with a line break before each one but the first, so three strings give a label
// of three paragraphs. Word wrap is needed because the texts are long: without it the label would
// ask for the width of its longest line.
QLabel* describe(QWidget* host, std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines)
        s += (s.empty() ? "" : "\n") + std::string(l);
    auto* t = new QLabel(qs(s), host);
    t->setWordWrap(true);
    return t;
}

// The handler calls fn without testing it, so fn must not be empty; refGroup() passes a do-nothing
// lambda for its disabled button for this reason. The host is the context of the connection, which
// therefore ends when the host is destroyed.
QPushButton* pushButton(QWidget* host, const char* text, std::function<void()> fn,
                        const char* tip = nullptr) {
    auto* b = new QPushButton(qs(text), host);
    if (tip)
        b->setToolTip(qs(tip));
    QObject::connect(b, &QPushButton::clicked, host, [fn] { fn(); });
    return b;
}

// Appends below whatever the page already holds, so the order of the calls is the order on screen.
// The cast is unchecked: the page's host has to carry a QVBoxLayout.
void put(kit::Form& p, QWidget* w) {
    static_cast<QVBoxLayout*>(p.host()->layout())->addWidget(w);
}

// A time as hh:mm:ss, blank when 0.
std::string timeText(int32_t t) {
    // The ED210 time entries store 0 when they are emptied, so this branch lets an emptied entry
    // load back as empty instead of as a time.
    if (!t)
        return {};
    const Hms h = hmsFromClock(t);
    // The text takes eight characters and the terminator: 9 h 5 min 7 s gives "09:05:07".
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", h.hour, h.minute, h.second);
    return b;
}

} // namespace

// The order of the steps matters here. The tabs are made first, then each page is filled and
// registers its loaders, and only then can reload() put the form's values on screen and showType()
// choose the page.
RequestWindow::RequestWindow(RequestForm& f, QWidget* parent)
    : kit::Window("Создание запроса", parent), f_(f) {
    // ---- Head ---------------------------------------------------------------------------------
    auto* head = new QFormLayout();
    types_ = new QComboBox(host());
    types_->setObjectName("typeList");
    // The name is what the operator sees; the type code travels as the item's data. The selection
    // handler and findData() below work with the data, so two types with the same name would still
    // be told apart.
    for (const tqEDType& t : f.QEDTYPE)
        types_->addItem(qs(t.SZNAME.view()), qs(t.SZTYPE.view()));
    head->addRow(qs("Запрос:"), types_);
    auto* bank = new QLabel(qs(f.SZBANK), host());
    auto* author = textField(
        host(), [&f] { return f.req.EDAUTHOR.str(); },
        [&f](const std::string& v) { f.req.EDAUTHOR = v; });
    author->setMaxLength(10);
    auto* row = new QHBoxLayout();
    row->addWidget(author);
    row->addWidget(bank, 1);
    head->addRow(qs("EDAuthor:"), row);
    auto* wd = new QLabel(host());
    // The weekday label has to exist before this call, because dateField() copies its pointer into
    // the closures that update it.
    auto* date = dateField(host(), f.req.EDDATE, wd);
    row = new QHBoxLayout();
    row->addWidget(date);
    row->addWidget(wd, 1);
    head->addRow(qs("EDDate:"), row);
    auto* no = textField(
        host(), [&f] { return std::to_string(f.req.EDNO); },
        [&f](const std::string& v) {
            // Runs on every keystroke, so half-typed numbers are normal and are simply not stored.
            // With bounds 100 and 200, typing "150" passes through 1 and 15, which leave EDNO as
            // it was, and then stores 150.
            const int32_t n = static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 10));
            if (n >= f.u.LMINEDNO_TU && n <= f.u.LMAXEDNO_TU)
                f.req.EDNO = n;
        });
    no->setObjectName("edNo");
    // Nine digits reach at most 999999999, which fits int32_t, so the narrowing cast in the setter
    // keeps the value. The same limit is passed to wholeNumber() below.
    no->setMaxLength(9);
    // A number outside the range of the bank's messages to the centre is refused and the entry
    // shows again the number the message will carry.
    connect(no, &QLineEdit::editingFinished, this, [this, no] {
        const int32_t lo = f_.u.LMINEDNO_TU, hi = f_.u.LMAXEDNO_TU;
        // A check returns an empty string to accept the text and a message to refuse it. The
        // bounds are captured by value, as the lambda is stored in the list handed to
        // checkLines().
        const bool ok = kit::checkLines({{no, "EDNo:", [lo, hi](std::string_view v) {
                                              std::string r = checks::wholeNumber("EDNo", v, 9);
                                              if (!r.empty())
                                                  return r;
                                              // A string_view need not end in a null character,
                                              // which strtol() relies on, hence the copy into a
                                              // string.
                                              const long n = std::strtol(std::string(v).c_str(),
                                                                         nullptr, 10);
                                              if (n >= lo && n <= hi)
                                                  return std::string();
                                              return "EDNo: номер от " + std::to_string(lo) +
                                                     " до " + std::to_string(hi) +
                                                     ". Введено \"" + std::string(v) + "\"";
                                          }}});
        if (!ok)
            no->setText(qs(std::to_string(f_.req.EDNO)));
    });
    row = new QHBoxLayout();
    row->addWidget(no);
    row->addWidget(new QLabel(qs("VZ " + std::to_string(f.LVZ)), host()), 1);
    head->addRow(qs("EDNo:"), row);
    auto* ack = new QCheckBox(qs("НЕ запрашивать транспортную квитанцию"), host());
    // The state is set before the signal is connected, so opening the window does not call
    // mSVK_SetNoAckRequest(). A later toggle stores the flag and passes it on at once, without
    // waiting for a create button.
    ack->setChecked(f.FNOREQUESTACK == 1);
    connect(ack, &QCheckBox::toggled, this, [&f](bool on) {
        f.FNOREQUESTACK = on ? 1 : 0;
        TransportOut(f.u).mSVK_SetNoAckRequest(f.FNOREQUESTACK);
    });
    head->addRow(QString(), ack);
    v_->addLayout(head);

    // ---- The sheet ----------------------------------------------------------------------------
    sheet_ = tabs();
    sheet_->setObjectName("sheet");
    // page() and showType() use RequestForm::tabOf() as an index into these tabs, so they have to
    // be added in the order of the table and before the first page is filled.
    for (const RequestForm::Tab& t : RequestForm::tabs())
        tab(t.caption);
    // The button handlers capture this lambda by value: they run after the constructor has
    // returned, when the local variable no longer exists.
    auto close = [this](int r) { made(r); };

    { // ED214
        Form& p = page("ED214");
        put(p,
            describe(p.host(), {"Извещение об акцепте о согласии на полную оплату платежного "
                                "требования (ED103) или о полном/частичном отказе от акцепта."}));
        p.button(
            "Создать", [this, close] { close(f_.createED214()); },
            "Запрос будет создан в отдельном окне");
    }
    { // ED240
        Form& p = page("ED240");
        QWidget* h = p.host();
        put(p, describe(h, {"Запрос информации о переданных/полученных ЭС.",
                            "Запрос составляется и направляется участником в адрес УБР(ВЦ)."}));
        auto* form = new QFormLayout();
        auto* code = codeField(
            h, f.pick("ExchangeTypeCode"), [&f] { return f.G240.EXCHANGETYPECODE.str(); },
            [&f](const std::string& v) { f.G240.EXCHANGETYPECODE = v; },
            [this] {
                // The chosen code is already in the form here, because codeField() calls its
                // setter before this callback. The form reacts to the code first, and
                // applyDependent() then copies its flags, such as ED240SESSION, to the widgets.
                f_.onED240Code();
                applyDependent();
            });
        code->setObjectName("ed240Code");
        form->addRow(qs("Тип запроса информации:"), code);
        form->addRow(qs("Тип ЭС:"),
                     codeField(
                         h, f.pick("EDTypeNo"), [&f] { return f.G240.EDTYPENO.str(); },
                         [&f](const std::string& v) { f.G240.EDTYPENO = v; }));
        auto* session = textField(
            h, [&f] { return f.G240.GSESSION.SESSIONID.str(); },
            [&f](const std::string& v) { f.G240.GSESSION.SESSIONID = v; });
        session->setMaxLength(1);
        session->setObjectName("ed240Session");
        auto* sessionPrompt = new QLabel(qs("Номер рейса (SessionID):"), h);
        form->addRow(sessionPrompt, session);
        // The prompt and the entry are remembered as a pair so that applyDependent() treats them
        // alike; hiding the entry alone would leave its label standing in the form.
        ed240Session_[0] = sessionPrompt;
        ed240Session_[1] = session;
        auto* wd240 = new QLabel(h);
        auto* d = new QHBoxLayout();
        d->addWidget(dateField(h, f.G240.INQUIRYDATE, wd240));
        d->addWidget(wd240, 1);
        form->addRow(qs("Дата ЭД (InquiryDate):"), d);
        form->addRow(qs("Номер АРМ.:"), textField(
                                            h, [&f] { return f.G240.ARMNO.str(); },
                                            [&f](const std::string& v) { f.G240.ARMNO = v; }));
        // The form layout was created without a parent. Adding it here places it under the
        // description and passes its ownership to the page's layout; the buttons and groups added
        // afterwards follow it.
        static_cast<QVBoxLayout*>(h->layout())->addLayout(form);
        p.button("Создать", [this, close] { close(f_.create("ED240")); });
    }
    { // ED242
        Form& p = page("ED242");
        QWidget* h = p.host();
        put(p, describe(h, {"Запрос на повторное получение сообщения",
                            "Запрос составляется и направляется участником в адрес УБР(ВЦ) и "
                            "предполагает повторное получение сообщений, направленных УБР(ВЦ) в "
                            "адрес УЭО."}));
        auto* form = new QFormLayout();
        auto* code = codeField(
            h, f.pick("RepeatReceptInqCode"), [&f] { return f.G242.REPEATRECEPTINQCODE.str(); },
            [&f](const std::string& v) { f.G242.REPEATRECEPTINQCODE = v; },
            [this] {
                f_.onED242Code();
                applyDependent();
            });
        code->setObjectName("ed242Code");
        form->addRow(qs("Тип запроса:"), code);
        auto* typePrompt = new QLabel(qs("Тип ЭС:"), h);
        auto* type = codeField(
            h, f.pick("EDTypeNo"), [&f] { return f.G242.EDTYPENO.str(); },
            [&f](const std::string& v) { f.G242.EDTYPENO = v; });
        form->addRow(typePrompt, type);
        // Kept as a pair for applyDependent(), which shows and enables both while the form's
        // ED242TYPE flag is set.
        ed242Type_[0] = typePrompt;
        ed242Type_[1] = type;
        form->addRow(qs("Номер АРМ"), textField(
                                          h, [&f] { return f.G242.ARMNO.str(); },
                                          [&f](const std::string& v) { f.G242.ARMNO = v; }));
        form->addRow(qs("Номер рейса (SessionID):"),
                     textField(
                         h, [&f] { return f.G242.GSESSION.SESSIONID.str(); },
                         [&f](const std::string& v) { f.G242.GSESSION.SESSIONID = v; }));
        static_cast<QVBoxLayout*>(h->layout())->addLayout(form);
        // The entries do not watch the form, so values that a pick writes into it stay invisible
        // until reload() runs. A zero result from the pick leaves the screen as it is.
        ed242Ref_ = refGroup(h, "Исходный EDRefID", f.G242.GEDREFID, [this] {
            if (f_.pickED242())
                reload();
        });
        put(p, ed242Ref_);
        p.button("Создать", [this, close] { close(f_.create("ED242")); });
    }
    { // ED244
        Form& p = page("ED244");
        put(p, describe(p.host(), {"Ответ на запрос по ЭПС участника составляется и направляется "
                                   "участником в адрес ПБР(ВЦ) в ответ на ED243"}));
        // The result is not handed to made(), so this page leaves the window open whatever
        // createED244() returns.
        p.button(
            "Создать v2", [this] { f_.createED244(); },
            "Ответ версия 2 будет создан в отдельном окне");
    }
    { // ED243
        Form& p = page("ED243");
        QWidget* h = p.host();
        auto* form = new QFormLayout();
        auto* code = codeField(
            h, f.pick("EDDefineRequestCode"), [&f] { return f.G243.EDDEFINEREQUESTCODE.str(); },
            [&f](const std::string& v) { f.G243.EDDEFINEREQUESTCODE = v; },
            [this] {
                f_.onED243Code();
                // A full reload, not just applyDependent(), so that field values changed by the
                // form's reaction to the code are shown too. It cannot loop back into this
                // callback, since the combo box's loader blocks its signals.
                reload();
            });
        code->setObjectName("ed243Code");
        code->setToolTip(qs("(EDDefineRequestCode) Код запроса"));
        form->addRow(qs("Код запроса"), code);
        static_cast<QVBoxLayout*>(h->layout())->addLayout(form);
        auto* orig = new QGroupBox(qs("Идендификатор исходного ЭПС OriginalEPD"), h);
        auto* of = new QFormLayout(orig);
        of->addRow(qs("No:"), textField(
                                  orig, [&f] { return std::to_string(f.G243.GORIGINALEPD.EDNO); },
                                  [&f](const std::string& v) {
                                      // atoi() reads the leading digits and ignores the rest:
                                      // "12a" is stored as 12, and an emptied entry as 0.
                                      f.G243.GORIGINALEPD.EDNO = std::atoi(v.c_str());
                                  }));
        of->addRow(qs("EDDate:"), dateField(orig, f.G243.GORIGINALEPD.EDDATE));
        auto* name = new QLabel(orig);
        auto* a = textField(
            orig, [&f] { return f.G243.GORIGINALEPD.EDAUTHOR.str(); },
            [&f, name](const std::string& v) {
                // The author is stored first and its name is then looked up from the same typed
                // text, so the label follows each keystroke.
                f.G243.GORIGINALEPD.EDAUTHOR = v;
                name->setText(qs(f.nameByUIS(v)));
            });
        auto* ar = new QHBoxLayout();
        ar->addWidget(a);
        ar->addWidget(name, 1);
        of->addRow(qs("EDAuthor:"), ar);
        auto* btns = new QHBoxLayout();
        btns->addWidget(pushButton(orig, "Выбрать ЭПС", [this] {
            if (f_.pickED243())
                reload();
        }));
        btns->addWidget(pushButton(
            orig, "Запрос в АБС",
            [this] {
                if (f_.importED243())
                    reload();
            },
            "Запрос в АБС - Импорт запроса из невыясненных ПД"));
        btns->addWidget(pushButton(orig, "Просмотр ЭПС", [this] { f_.viewED243Payment(); }));
        of->addRow(btns);
        put(p, orig);
        ed243Details_ =
            new QGroupBox(qs("Реквизиты ЭПС, поясняющие запрос EDDefineRequestInfo"), h);
        ed243Details_->setObjectName("ed243Details");
        auto* df = new QFormLayout(ed243Details_);
        // The closures below capture d by reference, which binds them to the form's own record and
        // not to this local name. They therefore stay valid after the constructor returns, as long
        // as the form lives.
        gEDDefineRequestInfo& d = f.G243.GEDDEFINEREQUESTINFO;
        df->addRow(qs("Дата выписки р/д"), dateField(ed243Details_, d.ACCDOCDATE));
        df->addRow(qs("Номер р/д"), textField(
                                        ed243Details_, [&d] { return d.ACCDOCNO.str(); },
                                        [&d](const std::string& v) { d.ACCDOCNO = v; }));
        auto* acc = textField(
            ed243Details_, [&d] { return d.ACC.str(); }, [&d](const std::string& v) { d.ACC = v; });
        acc->setObjectName("ed243Acc");
        df->addRow(qs("Счет"), acc);
        // The outcome of setText() is ignored because the text may be half typed at this point.
        // The amount is judged when the create button is pressed, by the check of this entry in
        // ed243Lines.
        auto* sum = textField(
            ed243Details_, [&d] { return d.SUM.text(); },
            [&d](const std::string& v) { (void)d.SUM.setText(v); });
        df->addRow(qs("Сумма"), sum);
        // Kept as a member because the wording of the prompt is the form's to choose:
        // applyDependent() sets it again from ED243NAMEPROMPT.
        ed243NamePrompt_ = new QLabel(qs(f.ED243NAMEPROMPT), ed243Details_);
        df->addRow(ed243NamePrompt_, textField(
                                         ed243Details_, [&d] { return d.NAME.str(); },
                                         [&d](const std::string& v) { d.NAME = v; }));
        put(p, ed243Details_);
        ed243Mask_ = new QGroupBox(qs("Шаблон для запроса полей - FieldQueryMask"), h);
        ed243Mask_->setObjectName("ed243Mask");
        auto* mf = new QVBoxLayout(ed243Mask_);
        gFieldQueryMask& m = d.GFIELDQUERYMASK;
        // Pairs each caption with the form field behind it, so that one loop can build all the
        // boxes. A further box needs a new row here and a field in gFieldQueryMask.
        const std::pair<const char*, cstring<2>*> boxes[] = {
            {"60 - ИНН плательщика", &m.FIELD60},
            {"61 - ИНН получателя", &m.FIELD61},
            {"101 - Статус составителя р\\д", &m.FIELD101},
            {"102 - КПП плательщика", &m.FIELD102},
            {"103 - КПП получателя", &m.FIELD103},
            {"104 - КБК", &m.FIELD104},
            {"105 - ОКАТО", &m.FIELD105},
            {"106 - Основание налог. пл.", &m.FIELD106},
            {"107 - Налоговый период", &m.FIELD107},
            {"108 - Номер н\\д", &m.FIELD108},
            {"109 - Дата н\\д", &m.FIELD109},
            {"110 - Тип н\\пл.", &m.FIELD110}};
        for (const auto& [text, field] : boxes) {
            auto* c = new QCheckBox(qs(text), ed243Mask_);
            // The handlers need their own copy of the pointer. The table of boxes is gone once the
            // constructor returns, while the field it points to lives in the form.
            cstring<2>* v = field;
            // A ticked box is stored as "1" and a cleared one as an empty string. The loader below
            // ticks the box for "1" alone; when that changes the box this handler runs as well and
            // writes the "1" back unchanged.
            connect(c, &QCheckBox::toggled, c, [v](bool on) { *v = on ? "1" : ""; });
            loaders_.push_back([c, v] { c->setChecked(v->view() == "1"); });
            mf->addWidget(c);
        }
        put(p, ed243Mask_);
        // A value the rules refuse is not sent as the last one that read.
        const std::vector<kit::LineCheck> ed243Lines{
            {a, "OriginalEPD EDAuthor",
             [](std::string_view v) { return checks::uis("OriginalEPD EDAuthor", v); }},
            {acc, "Счет", [](std::string_view v) { return checks::account("Счет", v, {}); }},
            {sum, "Сумма", [](std::string_view v) { return checks::amount("Сумма", v); }}};
        // The list of checks is copied into the handler, as the local one does not outlive the
        // constructor. The checks read the text on screen, not the stored fields, so they also
        // catch input that a setter could not take over; create() runs only when checkLines()
        // accepts all three entries.
        p.button("Создать", [this, close, ed243Lines] {
            if (kit::checkLines(ed243Lines))
                close(f_.create("ED243"));
        });
        p.button(
            "Создать v2", [this, close] { close(f_.createED243v2()); },
            "Запрос версия 2 будет создан в отдельном окне");
    }
    { // ED274
        Form& p = page("ED274");
        QWidget* h = p.host();
        put(p, describe(h, {"Уведомление о возврате (аннулировании) выставляемого на оплату "
                            "инкассового поручения, выставляемого на оплату платежного требования "
                            "или частичном акцепте"}));
        auto* form = new QFormLayout();
        auto* name = new QLabel(h);
        // A picked payment brings its author as the receiver: its name is shown too.
        loaders_.push_back([name, &f] {
            // An empty receiver clears the label without a lookup, so no name is left over from an
            // earlier payment.
            name->setText(f.G274.EDRECEIVER.empty() ? QString()
                                                    : qs(f.nameByUIS(f.G274.EDRECEIVER.view())));
        });
        auto* rcv = textField(
            h, [&f] { return f.G274.EDRECEIVER.str(); },
            [&f, name](const std::string& v) {
                f.G274.EDRECEIVER = v;
                name->setText(qs(f.nameByUIS(v)));
            });
        auto* rr = new QHBoxLayout();
        rr->addWidget(rcv);
        rr->addWidget(name, 1);
        form->addRow(qs("Получатель"), rr);
        form->addRow(qs("Код уведомления:"),
                     codeField(
                         h, f.pick("InfoCode"), [&f] { return f.G274.INFOCODE.str(); },
                         [&f](const std::string& v) { f.G274.INFOCODE = v; }));
        auto* ann = new QComboBox(h);
        // Editable, so the two items are ready-made texts and the operator may type another.
        // currentTextChanged, connected below, covers both ways of setting the annotation.
        ann->setEditable(true);
        ann->addItem(qs("Находится в очереди неисполненных распоряжений."));
        ann->addItem(qs("Находится в очереди ожидающих акцепта распоряжения."));
        // Adding the first item to an empty combo box selects it and puts its text into the edit
        // line, so the form's annotation is written over it afterwards. The signal is connected
        // after that, otherwise the ready-made text would replace ANNOTATION.
        ann->setEditText(qs(f.G274.ANNOTATION.view()));
        connect(ann, &QComboBox::currentTextChanged, this,
                [&f](const QString& s) { f.G274.ANNOTATION = fromQs(s); });
        form->addRow(qs("Текст пояснения:"), ann);
        static_cast<QVBoxLayout*>(h->layout())->addLayout(form);
        // Both callbacks are empty and a reason is given instead, so the group shows a disabled
        // pick button whose tip sends the operator to the group below. The numbers can still be
        // typed in by hand.
        put(p, refGroup(h, "Исходный ED273", f.G274.GINITIALED, {}, {},
                        "ED273 берется вместе с распоряжением, выбранным в группе "
                        "\"Исходный EDRefID\""));
        put(p, refGroup(h, "Исходный EDRefID", f.G274.GEDREFID, [this] {
                if (f_.pickED274())
                    reload();
            }));
        p.button("Создать", [this, close, rcv] {
            if (kit::checkLines({{rcv, "Получатель", [](std::string_view v) {
                                      return checks::uis("Получатель", v);
                                  }}}))
                close(f_.create("ED274"));
        });
    }
    page("ED275"); // empty
    {              // ED276
        Form& p = page("ED276");
        QWidget* h = p.host();
        put(p, describe(h, {"Уведомление о результатах отзыва выставленного на оплату платежного "
                            "требования / инкассового поручения – ED276"}));
        auto* form = new QFormLayout();
        auto* name = new QLabel(h);
        loaders_.push_back([name, &f] { name->setText(qs(f.G276.SZEDRECEIVER.view())); });
        auto* rcv = textField(
            h, [&f] { return f.G276.EDRECEIVER.str(); },
            [&f, name](const std::string& v) {
                f.G276.EDRECEIVER = v;
                // The name is kept in the form next to the receiver, and the loader above shows
                // the stored name without looking it up. Both have to change together, or a reload
                // would show the name of the previous receiver.
                f.G276.SZEDRECEIVER = f.nameByUIS(v);
                name->setText(qs(f.G276.SZEDRECEIVER.view()));
            });
        auto* rr = new QHBoxLayout();
        rr->addWidget(rcv);
        rr->addWidget(name, 1);
        form->addRow(qs("Получатель"), rr);
        form->addRow(qs("Код уведомления:"),
                     codeField(
                         h, f.pick("InfoCode_ED276"), [&f] { return f.G276.INFOCODE.str(); },
                         [&f](const std::string& v) { f.G276.INFOCODE = v; }));
        static_cast<QVBoxLayout*>(h->layout())->addLayout(form);
        // Passing both callbacks gives the group a pick button and a view button. The pick can
        // also bring in values for the rest of the page, such as the EDRefID group below, hence
        // the full reload().
        put(p, refGroup(
                   h, "Идентификаторы исходного ЭС ED275", f.G276.GINITIALED,
                   [this] {
                       if (f_.pickED276())
                           reload();
                   },
                   [this] { f_.viewRef(f_.G276.GINITIALED); }));
        put(p, refGroup(
                   h, "Исходный EDRefID", f.G276.GEDREFID, {},
                   [this] { f_.viewRef(f_.G276.GEDREFID); },
                   "Ссылка берется из ED275, выбранного в группе \"Идентификаторы исходного ЭС "
                   "ED275\""));
        p.button("Создать", [this, close, rcv] {
            if (kit::checkLines({{rcv, "Получатель", [](std::string_view v) {
                                      return checks::uis("Получатель", v);
                                  }}}))
                close(f_.create("ED276"));
        });
    }
    // The place of this call does not decide the order of the tabs: page() finds the page by its
    // type.
    buildTest(page("TestSVK"));
    buildBesp(page("TestSVKBESP"));
    { // ED202
        Form& p = page("ED202");
        QWidget* h = p.host();
        put(p,
            describe(h, {"Запрос по ЭПС (пакету ЭПС)",
                         "составляется и направляется участником в адрес обслуживающего УБР "
                         "(ВЦ) и может содержать следующие виды запросов:",
                         "-    о статусе (результате контроля) отправленного/полученного ранее "
                         "ЭПС;",
                         "-    запрос копии отправленного/полученного ранее ЭПС;",
                         "-    о результате контроля отправленного/полученного ранее пакета ЭПС.",
                         "Ответ ED205, ED215, ED201"}));
        auto* form = new QFormLayout();
        form->addRow(qs("EDInquiryCode:"),
                     codeField(
                         h, f.pick("EDInquiryCode"), [&f] { return f.G202.EDINQUIRYCODE.str(); },
                         [&f](const std::string& v) { f.G202.EDINQUIRYCODE = v; }));
        static_cast<QVBoxLayout*>(h->layout())->addLayout(form);
        put(p, refGroup(h, "Исходный EDRefID", f.G202.GEDREFID, [this] {
                if (f_.pickED202())
                    reload();
            }));
        p.button("Создать", [this, close] { close(f_.create("ED202")); });
    }
    { // ED203
        Form& p = page("ED203");
        QWidget* h = p.host();
        put(p, describe(h, {"Запрос по группе ЭПСсоставляется и направляется участником в адрес "
                            "обслуживающего УБР (ВЦ) и содержит запрос на получение "
                            "идентификаторов ЭПС, копий ЭПС, имеющих одинаковый статус "
                            "(\"оплачен\", \"отложен\", \"аннулирован\" и другие). Ответ - ED207, "
                            "ED215"}));
        auto* form = new QFormLayout();
        form->addRow(qs("Получатель"), textField(
                                           h, [&f] { return f.G203.EDRECEIVER.str(); },
                                           [&f](const std::string& v) { f.G203.EDRECEIVER = v; }));
        form->addRow(qs("Номер счета:"), textField(
                                             h, [&f] { return f.G203.ACC.str(); },
                                             [&f](const std::string& v) { f.G203.ACC = v; }));
        form->addRow(qs("Что запрашиваем:"),
                     codeField(
                         h, f.pick("StatusCode"), [&f] { return f.G203.STATUSCODE.str(); },
                         [&f](const std::string& v) { f.G203.STATUSCODE = v; }));
        auto* ret = new QComboBox(h);
        ret->addItem(qs("1 - идентификаторы ЭПС"));
        ret->addItem(qs("2 - копии полей ЭПС"));
        // "1" selects the first item and any other code the second. Signals are not blocked here,
        // so a change of index is also written back: with an empty code the first load moves the
        // box from item 0 to item 1, and the handler below stores "2".
        loaders_.push_back(
            [ret, &f] { ret->setCurrentIndex(f.G203.GROUPINQUIRYCODE.view() == "1" ? 0 : 1); });
        connect(ret, &QComboBox::currentIndexChanged, this,
                [&f](int i) { f.G203.GROUPINQUIRYCODE = i == 0 ? "1" : "2"; });
        form->addRow(qs("Что возвращать:"), ret);
        static_cast<QVBoxLayout*>(h->layout())->addLayout(form);
        p.button("Создать", [this, close] { close(f_.create("ED203")); });
    }
    { // ED204
        Form& p = page("ED204");
        QWidget* h = p.host();
        put(p, describe(h, {"Запрос об отзыве ЭПС (пакета ЭПС)",
                            "-    об отзыве составленного им ЭПС, и не исполненного на момент "
                            "получения запроса по причине недостаточности средств на счете (ЭПС "
                            "помещён во внутридневную очередь).",
                            "-    об отзыве составленного им пакета ЭПС, и не исполненного на "
                            "момент получения запроса (при дискретном режиме обмена)"}));
        auto* form = new QFormLayout();
        form->addRow(qs("Code:"), codeField(
                                      h, f.pick("Code"), [&f] { return f.G204.CODE.str(); },
                                      [&f](const std::string& v) { f.G204.CODE = v; }));
        static_cast<QVBoxLayout*>(h->layout())->addLayout(form);
        put(p, refGroup(h, "Исходный EDRefID", f.G204.GEDREFID, [this] {
                if (f_.pickED204())
                    reload();
            }));
        p.button("Создать", [this, close] { close(f_.create("ED204")); });
    }
    { // ED210
        Form& p = page("ED210");
        QWidget* h = p.host();
        put(p, describe(h, {"Запрос выписки из лицевого счета запрос промежуточной или свернутой "
                            "выписки из счета участника, отчета о текущем остатке на счете "
                            "участника, либо извещения о задолженности по внутридневному "
                            "кредиту."}));
        auto* form = new QFormLayout();
        form->addRow(qs("Получатель"), textField(
                                           h, [&f] { return f.G210.EDRECEIVER.str(); },
                                           [&f](const std::string& v) { f.G210.EDRECEIVER = v; }));
        form->addRow(qs("AbstractRequest*:"),
                     codeField(
                         h, f.pick("AbstractRequest"),
                         [&f] { return f.G210.ABSTRACTREQUEST.str(); },
                         [&f](const std::string& v) { f.G210.ABSTRACTREQUEST = v; }));
        auto* wd210 = new QLabel(h);
        auto* d = new QHBoxLayout();
        d->addWidget(dateField(h, f.G210.ABSTRACTDATE, wd210));
        d->addWidget(wd210, 1);
        form->addRow(qs("AbstractDate*:"), d);
        // The helper itself is used only while this page is being built, but the closures it
        // creates live on. They refer to the form's BEGINTIME and ENDTIME through t, so only a
        // field of the form may be passed in, not a temporary or a local.
        auto timeField = [&](int32_t& t) {
            return textField(
                h, [&t] { return timeText(t); },
                [&t](const std::string& v) { t = v.empty() ? 0 : edParseTime(v); });
        };
        form->addRow(qs("BeginTime:"), timeField(f.G210.BEGINTIME));
        form->addRow(qs("EndTime:"), timeField(f.G210.ENDTIME));
        form->addRow(qs("Номер счета:"), textField(
                                             h, [&f] { return f.G210.ACC.str(); },
                                             [&f](const std::string& v) { f.G210.ACC = v; }));
        form->addRow(qs("Номер рейса:"), textField(
                                             h, [&f] { return f.G210.SESSIONID.str(); },
                                             [&f](const std::string& v) { f.G210.SESSIONID = v; }));
        static_cast<QVBoxLayout*>(h->layout())->addLayout(form);
        p.button("Создать", [this, close] { close(f_.create("ED210")); });
    }
    { // ED218
        Form& p = page("ED218");
        QWidget* h = p.host();
        put(p, describe(h, {"Запрос выходной формы. запрос формы в соответствии с Договором "
                            "обмена."}));
        auto* form = new QFormLayout();
        form->addRow(qs("ReportID:"),
                     codeField(
                         h, f.pick("ReportID"), [&f] { return f.G218.REPORTID.str(); },
                         [&f](const std::string& v) { f.G218.REPORTID = v; }));
        auto* wd218 = new QLabel(h);
        auto* d = new QHBoxLayout();
        d->addWidget(dateField(h, f.G218.REPORTDATE, wd218));
        d->addWidget(wd218, 1);
        form->addRow(qs("ReportDate:"), d);
        form->addRow(qs("MakingStatusCode:"),
                     codeField(
                         h, f.pick("MakingStatusCode"),
                         [&f] { return f.G218.MAKINGSTATUSCODE.str(); },
                         [&f](const std::string& v) { f.G218.MAKINGSTATUSCODE = v; }));
        static_cast<QVBoxLayout*>(h->layout())->addLayout(form);
        p.button("Создать", [this, close] { close(f_.create("ED218")); });
    }
    { // ED373
        Form& p = page("ED373");
        QWidget* h = p.host();
        auto* form = new QFormLayout();
        gED373& g = f.G373;
        // The field type is deduced so that strings of different capacities can share the helper.
        // Each closure refers to the field of the form itself, not to the helper's parameter,
        // which makes it usable after the helper has returned.
        auto text = [&](const char* prompt, auto& field) {
            form->addRow(qs(prompt), textField(
                                         h, [&field] { return field.str(); },
                                         [&field](const std::string& v) { field = v; }));
        };
        // The list name serves twice, as the prompt on screen and as the key for f.pick().
        // Changing it to improve the prompt would therefore also change which list of codes is
        // looked up.
        auto codes = [&](const char* list, auto& field) {
            form->addRow(qs(list), codeField(
                                       h, f.pick(list), [&field] { return field.str(); },
                                       [&field](const std::string& v) { field = v; }));
        };
        text("Получатель", g.EDRECEIVER);
        codes("DictionRequest", g.DICTIONREQUEST);
        text("TUCode", g.TUCODE);
        codes("Participation", g.PARTICIPATION);
        codes("MemberType", g.MEMBERTYPE);
        text("OURBIC", g.OURBIC);
        text("BIC", g.BIC);
        codes("RegistrationMode", g.REGISTRATIONMODE);
        codes("DisconnectionMode", g.DISCONNECTIONMODE);
        codes("StoppageMode", g.STOPPAGEMODE);
        static_cast<QVBoxLayout*>(h->layout())->addLayout(form);
        p.button("Создать", [this, close] { close(f_.create("ED373")); });
    }
    { // ED999
        Form& p = page("ED999");
        put(p, describe(p.host(),
                        {"Используется для проверки доступности компонентов автоматизированной "
                         "системы. Позволяет проверить правильность работы транспорта и средств "
                         "защиты и проверки подлинности ЭС в профилактический период времени "
                         "после смены ключей, не приступая к штатной работе автоматизированной "
                         "системы."}));
        p.button("Создать", [this, close] { close(f_.create("ED999")); });
    }

    // Closes with the result the form holds at that moment, so a request made earlier without
    // closing the window is still reported if the form recorded it there.
    button("Выход", [this] { closeWith(f_.RESULT); });
    connect(types_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The index is -1 when nothing is selected, as happens below when the type is not in the
        // list; there is then no item data to read.
        if (i >= 0)
            showType(fromQs(types_->itemData(i).toString()));
    });
    // Needs all the pages in place: it runs the loaders they registered, and applyDependent() at
    // its end uses widgets created on three of them.
    reload();
    const int at = types_->findData(qs(f.req.SZTYPE.view()));
    types_->setCurrentIndex(at);
    // Called directly as well, because the handler above does not cover every start.
    // setCurrentIndex() emits nothing when the index stays the same, for example for the first
    // type, which became current when it was added; and for a type that is not in the list the
    // handler ignores -1.
    showType(f.req.SZTYPE.view());
    // Locking comes after the selection, and only the combo box is disabled: the page of the given
    // type stays editable, but the operator cannot move to another type.
    if (f.req.FLOCK)
        types_->setEnabled(false);
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(760, 620);
}

// The value returned by run() is dropped; the caller gets the form's RESULT, whichever way the
// window was closed.
int RequestWindow::runForm() {
    run();
    return f_.RESULT;
}

// The type must be one that RequestForm::tabOf() knows. Its result goes straight into the index,
// without the test for a negative value that showType() makes.
kit::Form& RequestWindow::page(const char* type) {
    Form& p = *pages_[static_cast<std::size_t>(RequestForm::tabOf(type))];
    return p;
}

void RequestWindow::showType(std::string_view type) {
    const int at = RequestForm::tabOf(type);
    // The sheet is as large as the page it shows: the hidden pages ask for no room.
    for (int i = 0; i < sheet_->count(); ++i) {
        // An unknown type gives a negative position that matches no tab, so all of them are
        // hidden.
        sheet_->setTabVisible(i, i == at);
        if (QWidget* page = sheet_->widget(i))
            page->setSizePolicy(i == at ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                i == at ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    // Selecting comes after the loop, when the wanted tab is visible again and the others are
    // hidden, so that changes of the current tab during hiding do not matter.
    if (at >= 0)
        sheet_->setCurrentIndex(at);
}

// Copies the form's state to the screen. It has to be called after any action that changes the
// form from outside the entries, such as a pick, a fill or a mark. Entries come first, then lists
// with their counters, and the dependent state last.
void RequestWindow::reload() {
    for (auto& l : loaders_)
        l();
    for (auto& l : refreshLists_)
        l();
    applyDependent();
}

// Decides nothing itself: it mirrors flags that the form keeps, so the form must have reacted to a
// new code before this is called. The widgets it uses are created by the pages ED240, ED242 and
// ED243 and are not tested for null, so it must not run before those are built.
void RequestWindow::applyDependent() {
    for (QWidget* w : ed240Session_) {
        w->setVisible(f_.ED240SESSION);
        w->setEnabled(f_.ED240SESSION);
    }
    for (QWidget* w : ed242Type_) {
        w->setVisible(f_.ED242TYPE);
        w->setEnabled(f_.ED242TYPE);
    }
    ed242Ref_->setVisible(f_.ED242REF);
    // These two groups are greyed, not hidden, so the operator still sees which details other
    // request codes take and the page keeps its height.
    ed243Details_->setEnabled(f_.ED243DETAILS);
    ed243Mask_->setEnabled(f_.ED243MASK);
    ed243NamePrompt_->setText(qs(f_.ED243NAMEPROMPT));
}

// Zero keeps the window and its entries open for another attempt. Any other value, a negative one
// included, closes it and is passed on as its result.
void RequestWindow::made(int result) {
    if (result != 0)
        closeWith(result);
}

// Ties an entry to a value through two closures: set receives the text after each edit, get
// supplies it on each reload. The entry stays empty until the first reload(). Whatever the
// closures refer to must live as long as the entry.
QLineEdit* RequestWindow::textField(QWidget* host, std::function<std::string()> get,
                                    std::function<void(const std::string&)> set) {
    auto* e = new QLineEdit(host);
    // textEdited is emitted for the operator's typing but not for setText(), so a reload does not
    // send the loaded text back through the setter.
    connect(e, &QLineEdit::textEdited, e, [e, set] { set(fromQs(e->text())); });
    // The entry with the focus is skipped, since rewriting it would disturb typing: a time only
    // partly entered would be replaced by its parsed form. It keeps its own text until a reload
    // finds the focus elsewhere.
    loaders_.push_back([e, get] {
        if (!e->hasFocus())
            e->setText(qs(get()));
    });
    return e;
}

// Shows the texts of the pick list and stores the codes. The rows are copied into the box once, so
// later changes to the pick list do not appear in it. The optional after callback is for codes on
// which other parts of the page depend.
QComboBox* RequestWindow::codeField(QWidget* host, Queue<tqPickCode>& pick,
                                    std::function<std::string()> get,
                                    std::function<void(const std::string&)> set,
                                    std::function<void()> after) {
    auto* c = new QComboBox(host);
    for (const tqPickCode& r : pick)
        c->addItem(qs(r.SZTEXT.view()), qs(r.SZCODE.view()));
    loaders_.push_back([c, get] {
        // Without the blocker a reload would run the setter and the after callback, and where that
        // callback itself reloads, the calls could nest. A stored code that is not in the list
        // gives index -1: the box goes blank and the form keeps its code.
        const QSignalBlocker quiet(c);
        c->setCurrentIndex(c->findData(qs(get())));
    });
    // Connected after the items are added, because adding the first one selects it and would
    // otherwise write its code into the form. The setter runs before the after callback, which may
    // rely on the new code.
    connect(c, &QComboBox::currentIndexChanged, c, [c, set, after](int i) {
        if (i < 0)
            return;
        set(fromQs(c->itemData(i).toString()));
        if (after)
            after();
    });
    return c;
}

// Date is held by reference in the closures, so it has to be a field of the form. The weekday
// label is optional; with a null pointer only the date itself is shown.
QLineEdit* RequestWindow::dateField(QWidget* host, int32_t& date, QLabel* weekday) {
    auto* e = new QLineEdit(host);
    e->setInputMask(QStringLiteral("9999-99-99"));
    e->setMaximumWidth(110);
    auto show = [weekday, &date] {
        if (weekday)
            weekday->setText(qs(RequestForm::weekday(date)));
    };
    // Typing alone does not change the date. With an input mask Qt emits editingFinished only once
    // every required digit is present, so "2024-0" left unfinished keeps the stored date.
    connect(e, &QLineEdit::editingFinished, e, [e, &date, show] {
        date = edParseDate(fromQs(e->text()));
        show();
    });
    // There is no focus test as in textField(): a reload replaces even a date that is being typed
    // with the stored one.
    loaders_.push_back([e, &date, show] {
        e->setText(qs(edDateText(date)));
        show();
    });
    return e;
}

// Builds the three entries of a message reference over ref, which must be a field of the form
// because the closures keep referring to it. The buttons depend on the arguments: a pickOff text
// gives a disabled pick button and takes precedence over pick, a pick callback alone gives a
// working one, and neither gives none. The view button is added independently when view is set.
QGroupBox* RequestWindow::refGroup(QWidget* host, const char* title, gEDRef& ref,
                                   std::function<void()> pick, std::function<void()> view,
                                   const char* pickOff) {
    auto* g = new QGroupBox(qs(title), host);
    auto* form = new QFormLayout(g);
    form->addRow(qs("EDNo:"),
                 textField(
                     g, [&ref] { return std::to_string(ref.EDNO); },
                     [&ref](const std::string& v) { ref.EDNO = std::atoi(v.c_str()); }));
    form->addRow(qs("EDDate:"), dateField(g, ref.EDDATE));
    form->addRow(qs("EDAuthor:"), textField(
                                      g, [&ref] { return ref.EDAUTHOR.str(); },
                                      [&ref](const std::string& v) { ref.EDAUTHOR = v; }));
    auto* row = new QHBoxLayout();
    if (pickOff) {
        // The text becomes the tip that explains why the button is off. The empty lambda only
        // satisfies pushButton(), which needs something to call.
        QPushButton* b = pushButton(g, "Выбрать", [] {}, pickOff);
        b->setEnabled(false);
        row->addWidget(b);
    } else if (pick) {
        row->addWidget(pushButton(g, "Выбрать", pick));
    }
    if (view)
        row->addWidget(pushButton(g, "Просмотр", view));
    form->addRow(row);
    return g;
}

// The page works on the form's own list: marks, fills and test batches go to f_, and reload() then
// brings the rows and the counter up to date.
void RequestWindow::buildTest(Form& p) {
    QWidget* h = p.host();
    auto* count = new QLabel(h);
    count->setObjectName("testCount");
    auto* top = new QHBoxLayout();
    top->addWidget(pushButton(
        h, "Заполнить",
        [this] {
            // An empty list says what it needs: the file in the start folder, with BICs the
            // bank directory knows.
            if (f_.loadBicTest() == 0)
                message("Заполнить",
                        "Список тестовых банков пуст: файл BIC_Test.lst в папке " +
                            fs::fromPosix(fs::startFolder()) +
                            " не найден или в нем нет БИК, известных справочнику банков "
                            "(BnkSeek).|Каждая строка файла: БИК и, через пробел, счет.",
                        Icon::Information);
            // Also runs after the message about an empty list, so the rows and the counter reflect
            // the failed fill.
            reload();
        },
        "Заполнить список из файла BIC_Test.lst"));
    top->addWidget(new QLabel(qs("Сумма (коп.):"), h));
    // The amount is a whole number of kopecks: "150000" means 1500 roubles. Text that does not
    // start with a number is stored as 0.
    auto* sum = textField(
        h, [this] { return std::to_string(f_.LSUM2SEND); },
        [this](const std::string& v) { f_.LSUM2SEND = std::atoll(v.c_str()); });
    top->addWidget(sum);
    top->addWidget(count, 1);
    static_cast<QVBoxLayout*>(h->layout())->addLayout(top);
    kit::ListView& l = p.list(f_.QBIC_TEST);
    l.setObjectName("bicTest");
    // The first argument names a field of the row record, so it has to match a name registered for
    // tqBicTest with TQ_FIELD.
    l.column("M", "m", "", 10)
        .column("BIC", "БИК", "", 50)
        .column("SZACC", "Счет", "", 90)
        .column("MBESP", "БЭСП Выбор", "", 48)
        .column("SZBESP", "БЭСП Участник", "", 64)
        .column("SZNAME", "Название", "", 200);
    l.onChoose([this](std::size_t pos) {
        f_.toggleBicTest(pos);
        reload();
    });
    // Without this policy Qt does not emit customContextMenuRequested, and the menu below would
    // not open.
    l.setContextMenuPolicy(Qt::CustomContextMenu);
    kit::ListView* lp = &l;
    connect(&l, &QWidget::customContextMenuRequested, this, [this, lp](const QPoint& at) {
        // Separators are not counted in the result: of the seven parts, five can be chosen, and
        // "Тест РР" is number 5. An item inserted in the middle shifts the numbers of the cases
        // after it. The position is mapped through the viewport because a scroll area reports it
        // in viewport coordinates.
        const int item = kit::popup("Снять выделение у всех|Выделить все|-|Снять выделение у "
                                    "всех БЭСП|Выделить все БЭСП|-|Тест РР",
                                    lp, lp->viewport()->mapToGlobal(at));
        switch (item) {
        case 1:
            f_.markAll(false);
            break;
        case 2:
            f_.markAll(true);
            break;
        case 3:
            f_.markAllBESP(false);
            break;
        case 4:
            f_.markAllBESP(true);
            break;
        case 5:
            f_.testRR();
            break;
        default:
            // Reached when no item was chosen; nothing has changed, so the reload is skipped.
            return;
        }
        reload();
    });
    // The counter is shown together with the rows, so every action that ends in reload() keeps the
    // two in step.
    refreshLists_.push_back([lp, count, this] {
        lp->refresh();
        count->setText(qs("Отмечено: " + std::to_string(f_.LCOUNTTEST)));
    });
    auto* btns = new QHBoxLayout();
    // Read once while the page is built: the test buttons keep that state for as long as this
    // window exists.
    const bool test = f_.u.FSVK_TEST != 0;
    // `marked`: the batch goes to the marked banks only, else to every bank of the list.
    auto testButton = [&](const char* text, std::function<int()> fn, bool marked = true) {
        // fn and marked are copied into the handler, since both are parameters that end with this
        // call. With five banks listed and none marked, "ED109" stops at the message, while
        // "ED243", created with marked set to false, goes ahead; an empty list stops both.
        QPushButton* b = pushButton(h, text, [this, fn, marked] {
            // No bank to send to: the batch would make nothing, so the operator learns why.
            if (f_.QBIC_TEST.empty() || (marked && f_.LCOUNTTEST == 0)) {
                message("Тест",
                        f_.QBIC_TEST.empty()
                            ? "Список тестовых банков пуст: заполните его кнопкой "
                              "\"Заполнить\"."
                            : "Не отмечен ни один банк: отметьте банки списка (Enter или двойной "
                              "щелчок по строке).",
                        Icon::Information);
                return;
            }
            fn();
            reload();
        });
        b->setEnabled(test);
        // A disabled button says why it is off.
        if (!test)
            b->setToolTip(qs("Тестовые платежи создаются только на тестовом контуре "
                             "(\"Тестовый контур\" в окне УФЭБС)"));
        btns->addWidget(b);
    };
    testButton("Пакет EPD", [this] { return f_.testPacketED101(false); });
    testButton("Срочные", [this] { return f_.testPacketED101(true); });
    testButton("Срочные ED107", [this] { return f_.testED107(); });
    testButton("ED109", [this] { return f_.testED109(); });
    testButton("ED243", [this] { return f_.testED243(); }, false);
    testButton("ED108", [this] { return f_.testED108(); });
    // Made with pushButton() directly, so it is enabled outside the test circuit too; it shows the
    // message and creates nothing.
    btns->addWidget(pushButton(h, "ED273", [] {
        message("ED273", "Тестовые ED273 из этого окна не создаются.", Icon::Information);
    }));
    static_cast<QVBoxLayout*>(h->layout())->addLayout(btns);
}

// Two lists share the page: above, all the participants, and below, the selected ones. Handlers
// take the current row at the moment of the click, which is why they capture pointers to the views
// and not row numbers.
void RequestWindow::buildBesp(Form& p) {
    QWidget* h = p.host();
    auto* all = new QLabel(h);
    auto* chosen = new QLabel(h);
    auto* top = new QHBoxLayout();
    top->addWidget(pushButton(
        h, "Заполнить",
        [this] {
            f_.fillBESP();
            // The participants come from the loaded day's ED374 only.
            if (f_.QBESP_TEST.empty())
                message("Заполнить",
                        "Список участников БЭСП пуст: в загруженном дне нет справочника "
                        "участников ED374. Загрузите день, в котором он есть.",
                        Icon::Information);
            reload();
        },
        "Заполнить список из ED374"));
    top->addWidget(new QLabel(qs("Поиск БИК:"), h));
    // A plain entry and not a textField(): the search text belongs to no field of the form, so a
    // reload leaves it alone.
    auto* search = new QLineEdit(h);
    top->addWidget(search);
    top->addWidget(all, 1);
    static_cast<QVBoxLayout*>(h->layout())->addLayout(top);
    kit::ListView& l = p.list(f_.QBESP_TEST);
    l.setObjectName("bespAll");
    l.column("BIC", "БИК", "", 50)
        .column("SZMEMBERTYPE", "Участие", "", 80)
        .column("SZNAME", "Название", "", 200);
    kit::ListView* la = &l;
    connect(search, &QLineEdit::returnPressed, this, [this, search, la] {
        // A position of 0 means that no participant was found, and the selection is then cleared
        // so that an earlier row is not mistaken for the match. The row is selected after
        // reload(), once the view has been refreshed, and the focus moves to the list.
        const std::size_t at = f_.findBESP(fromQs(search->text()));
        reload();
        if (at)
            la->select(at);
        else
            la->clearSelection();
        la->setFocus();
    });
    auto* b1 = new QHBoxLayout();
    // Here the result goes to made(), so a non-zero value closes the window. The buttons under the
    // lower list ignore their results and reload instead, which lets the operator go on with
    // further participants.
    b1->addWidget(pushButton(h, "Создать", [this, la] { made(f_.bespCreate(la->current())); }));
    b1->addStretch(1);
    static_cast<QVBoxLayout*>(h->layout())->addLayout(b1);
    auto* sel = new QHBoxLayout();
    sel->addWidget(new QLabel(qs("Выбранные"), h));
    sel->addWidget(chosen, 1);
    static_cast<QVBoxLayout*>(h->layout())->addLayout(sel);
    kit::ListView& s = p.list(f_.QBESP_TEST_SELECTED);
    s.setObjectName("bespSelected");
    s.column("BIC", "БИК", "", 50)
        .column("MEMBERTYPE", "Уч", "", 16)
        .column("SZACC", "Счет", "", 90)
        .column("SZNAME", "Название", "", 200);
    kit::ListView* ls = &s;
    auto* b2 = new QHBoxLayout();
    b2->addWidget(pushButton(h, "Создать", [this, ls] {
        f_.bespCreateSelected(ls->current());
        reload();
    }));
    b2->addWidget(pushButton(h, "Создать всем", [this] {
        f_.bespCreateAll();
        reload();
    }));
    b2->addWidget(pushButton(
        h, "В буфер", [this] { f_.bespToClipboard(); }, "Список в буфер обмена (ClipBoard)"));
    b2->addStretch(1);
    static_cast<QVBoxLayout*>(h->layout())->addLayout(b2);
    // One closure refreshes both lists and both counters, because an action on one list may change
    // the other.
    refreshLists_.push_back([this, la, ls, all, chosen] {
        la->refresh();
        ls->refresh();
        all->setText(qs("Всего: " + std::to_string(f_.LRECBESPALL)));
        chosen->setText(qs("Выбрано: " + std::to_string(f_.LRECBESPSELECTED)));
    });
}

} // namespace tq
