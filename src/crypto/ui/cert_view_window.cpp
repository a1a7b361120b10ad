/*
 * Shows one certificate in read-only entries and a list of its properties. The constructor has
 * mCertViewList() fill g_ and props_ from the context, copies the texts into line edits and binds
 * the list to props_. The buttons go back to the same binding and context later on, so both must
 * stay valid until the window closes.
 */
#include "crypto/ui/cert_view_window.h"

#include "crypto/ui/cert_test_sign_window.h"
#include "platform/clock.h"
#include "platform/picture.h"

#include <cstdio>

#include <QLineEdit>

namespace tq {

namespace {

// A zero time gives an empty text, so an unset time is not shown as midnight. Otherwise the parts
// are padded to two digits, as in 09.05.00.
std::string timeText(int32_t t) {
    if (!t)
        return "";
    Hms h = hmsFromClock(t);
    char b[16];
    std::snprintf(b, sizeof b, "%02d.%02d.%02d", h.hour, h.minute, h.second);
    return b;
}

} // namespace

CertViewWindow::CertViewWindow(cCrypt32& c, cCrypt32::Cert ctx, QWidget* parent)
    : kit::Window("Просмотр Сертификата", parent), c_(c), ctx_(ctx), g_(std::make_unique<GCMI>()) {
    // Has to come before the entries are built, because they copy the values out of g_ and do not
    // follow later changes.
    c.mCertViewList(ctx, *g_, props_);
    const GCMI& g = *g_;
    // With beside set the prompt is left out, which is how the SHA-1 hash follows the serial
    // number without a caption. Inside the constructor this name hides QWidget::show().
    auto show = [this](std::string_view prompt, std::string_view value, bool beside = false) {
        if (!beside)
            text(prompt);
        auto* e = new QLineEdit(qs(value));
        e->setReadOnly(true);
        add(e, true);
    };
    show("Серийный номер:", g.SZSERIALNUMBER.view());
    show("", g.HXSHA1_HASH.view(), true);
    show("Кому выдан:", g.SZFIO.view());
    show("Действителен с:", dateText(g.DDATE1, "@d6.") + " " + timeText(g.DTIME1) + " - " +
                                dateText(g.DDATE2, "@d6.") + " " + timeText(g.DTIME2));
    show("Кем выдан:", g.SZCA.view());
    show("Субъект:", g.SZSUBJECT.view());
    show("Поставщик:", g.SZISSUER.view());
    show("Алгоритм:", g.SZALGORITHMOID.str() + " " + g.SZALGORITHM.str());
    show("Контейнер:", g.SZCONTAINER.view());
    show("Провайдер:", g.SZPROVIDER.view());
    show("IssuerUniqueId:", g.SZISSUERUNIQUEID.view());
    show("SubjectUniqueId:", g.SZSUBJECTUNIQUEID.view());
    list(props_)
        .column("STR", "Название", "@s60", 120)
        .column("ID", "ID", "@n6", 24)
        .column("SZDESC", "Str", "@s255", 240);
    button("Проба", [this] {
        CertTestSignWindow t(c_, ctx_, this);
        t.run();
    });
    button("Просмотр", [this] { c_.mCryptUIDlgViewContext(ctx_); });
    button("DER-", [this] {
        c_.mDERList(g_->SZSERIALNUMBER.view(), ctx_->pbCertEncoded, ctx_->cbCertEncoded);
    });
    button("Выход", [this] { closeWith(0); });
    setListStyle(this, 10);
    enter2Tab(this);
}

} // namespace tq
