// The receipt report "KVT": one page group per receipt entry marked for printing (a header
// with the sent report's data and the outcomes of its receipts, the receipt texts and the
// signature section), shown in the print preview; and the print of one sent record's
// receipts as the journal holds them.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/core/exd_windows.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake_kinds.h"
#include "exchange/engine/intake/intake_text.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <set>
#include <vector>

namespace tq {

using namespace intake;

namespace {

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string_view::npos) {
            out.emplace_back(text.substr(pos));
            break;
        }
        out.emplace_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

std::string printShowDate(std::string_view ymd) {
    if (ymd.size() < 8)
        return std::string(ymd);
    return std::string(ymd.substr(6, 2)) + "." + std::string(ymd.substr(4, 2)) + "." +
           std::string(ymd.substr(0, 4));
}

std::string showMoment(std::string_view m) {
    if (m.size() < 14)
        return printShowDate(m);
    return printShowDate(m) + " " + std::string(m.substr(8, 2)) + ":" +
           std::string(m.substr(10, 2)) + ":" + std::string(m.substr(12, 2));
}

// The pages being drawn: lines of Courier New top to bottom; a page break starts a new page
// and a full page goes on by itself.
class Pages {
public:
    explicit Pages(report::Report& r) : r_(r) {}
    void line(std::string_view text, bool bold = false) {
        if (!page_ || y_ + kLine > kBottom)
            newPage();
        report::Font f{"Courier New", 8, bold};
        page_->text(kLeft, y_, kWidth, kLine, text, f);
        y_ += kLine;
    }
    void lines(std::string_view text) {
        for (const std::string& l : splitLines(text))
            line(l);
    }
    void rule() {
        if (!page_)
            newPage();
        page_->line(kLeft, y_ + kLine / 2, kLeft + kWidth, y_ + kLine / 2);
        y_ += kLine;
    }
    void pb() { page_ = nullptr; }

private:
    void newPage() {
        page_ = &r_.addPage();
        y_ = 600;
    }
    static constexpr int kLeft = 600, kWidth = 7200, kLine = 118, kBottom = 11300;
    report::Report& r_;
    report::Page* page_ = nullptr;
    int y_ = 0;
};

} // namespace

report::Report ExdIntake::mReportKVT_Pages(const Queue<QKVT>& q, int32_t fromQueue) {
    report::Report r;
    r.title = "KVT";
    Pages p(r);
    std::set<int32_t> groupsDone;
    const IntakeKinds kinds(exd);
    for (const QKVT& e : q) {
        if (e.FTOPRINT != 1 || (e.LFLAG & 64))
            continue;
        auto regulator = [&] {
            ExdIntakeHandler* h = handlerFor(e.LTYPE);
            if (!h || h->mIntakePrint(e.LTYPE, e, r) == EXD_NOT_AVAILABLE)
                exd.mLog("mReportKVT: печать типа " + std::to_string(e.LTYPE) + " не подключена",
                         2);
            p.pb();
        };
        if (const ExdIntakeKind* k = kinds.find(e.LTYPE); k && k->print != ExdIntakePrint::Core) {
            if (k->print == ExdIntakePrint::Handler)
                regulator();
            continue;
        }
        if (e.LTYPE == 26) {
            if (e.LSUBTYPE == 0 || e.LSUBTYPE == 1) {
                p.line("Запрос Росфинмониторинга (349-П)", true);
                p.line("Дата: " + printShowDate(e.SZDTMO.view()));
                p.line("Сформирован: " + showMoment(e.SZDTMF.view()));
                p.line("Получен: " + showMoment(e.SZDTMR.view()));
                p.line("Результат проверки: " + e.SZRESULTAT1.str());
                p.line("Файл-запрос: " + e.SZFILE1.str());
                p.line("Архивный файл: " + e.SZKVT4.str());
                p.line("Транспортный файл: " + e.SZFNTR.str());
                p.lines(e.SZBUFF1.view());
                p.pb();
            } else if (e.LSUBTYPE == 2) {
                p.line("Уведомление ТУ на архивный файл КО (349-П)", true);
                p.line("Дата: " + printShowDate(e.SZDTMO.view()));
                p.line("Результат обработки: " + e.SZRESULTAT1.str());
                p.rule();
                p.line("Файл: " + e.SZFILE1.str() + "  " + e.SZKVT4.str());
                p.rule();
                p.lines(e.SZBUFF1.view());
                p.rule();
                p.line("Файл: " + e.SZFILE2.str());
                p.rule();
                p.lines(e.SZBUFF2.view());
                p.pb();
            }
            continue;
        }
        if (e.LTYPE == 21 || (e.LTYPE == 29 && e.LSUBTYPE == 1)) {
            if (!groupsDone.insert(e.ID_GF).second)
                continue;
        }
        if (e.LTYPE == 29 && e.LSUBTYPE == 0)
            continue;
        // ---- the general page ----
        ZN_EXDSent s;
        if (exd.journal().mGet_EXDSent_ByID(s, e.ID_SENT) != 0 || s.ID == 0)
            continue;
        ZN_EXDList form;
        exd.journal().mGet_EXDList_rec(form, s.ID_List);
        if (form.ID == 0)
            continue;
        std::string status, name1, name2;
        std::string file1 = s.szKVT1_FN.str(), file2 = s.szKVT2_FN.str();
        if (fromQueue == 1) {
            s.DTMR = e.SZDTMR.view();
            s.DTMG = e.SZDTMG.view();
            s.szTIED1 = e.SZRESULTAT1.view().substr(0, 120);
            s.szTIED2 = e.SZRESULTAT2.view().substr(0, 120);
            file1 = e.SZFILE1.str();
        }
        if (e.LTYPE == 21) {
            name1 = e.SZKVT4.str(), name2 = e.SZKVT5.str(), file2 = e.SZFILE2.str();
            status = e.FOK2 == -1  ? "НЕ принято"
                     : e.FOK2 == 1 ? "Принято"
                     : e.FOK2 == 2 ? "Принято частично"
                                   : "";
        } else if (e.LTYPE == 29) {
            name1 = e.SZKVT4.str();
            status = e.FOK1 == -1 ? "НЕ принято" : e.FOK1 == 1 ? "Принято" : "";
        } else if (e.LTYPE != 4 && e.LTYPE != 6) {
            name1 = e.SZKVT4.str(), name2 = e.SZKVT5.str(), file2 = e.SZFILE2.str();
        }
        if (name1.empty())
            name1 = e.SZKVT4.str();
        if (name2.empty())
            name2 = e.SZKVT5.str();
        std::string formName = form.szName.str();
        std::string text1 = e.SZBUFF1.str(), text2 = e.SZBUFF2.str();

        auto hat = [&] {
            p.line("ID = " + std::to_string(s.ID) + "   " + printShowDate(ymd8(today())));
            p.line("Отчет об отправке ОЭС", true);
            p.line(formName, true);
            p.line("Сообщение: " + s.OKUD.str() + "   " + status);
            p.line("Рег.номер: " + s.RNKO.str());
            p.line("Отчетная дата: " + printShowDate(s.DTMO.view()));
            p.line("Время формирования ОЭС: " + showMoment(s.DTMF.view()));
            p.line("Время регистрации ОЭС: " + showMoment(s.DTMR.view()));
            p.line("Результат регистрации ОЭС: " + s.szTIED1.str());
            p.line("Время приема ОЭС: " + showMoment(s.DTMG.view()));
            p.line("Результат приема ОЭС: " + s.szTIED2.str());
        };
        auto body1 = [&] {
            p.rule();
            p.line("Файл: " + file1 + "  " + name1);
            p.lines(text1);
        };
        auto body2 = [&] {
            if (text2.empty())
                return;
            std::vector<std::string> l = splitLines(text2);
            auto head = [&] {
                p.rule();
                p.line("Файл: " + file2 + "  " + name2);
            };
            head();
            if (l.size() <= 44) {
                for (const std::string& x : l)
                    p.line(x);
                return;
            }
            std::size_t at = 0;
            for (; at < 45 && at < l.size(); ++at)
                p.line(l[at]);
            do {
                p.pb();
                head();
                for (std::size_t n = 0; n < 81 && at < l.size(); ++n, ++at)
                    p.line(l[at]);
            } while (at < l.size());
        };
        auto signature = [&] {
            p.rule();
            p.line("Исполнитель: " + form.szPerson.str());
            p.line("Контактное лицо: " + form.szContacts.str());
            if (!s.szSignBy.empty())
                p.line("Подписано: " + s.szSignBy.str());
            p.line("Отправил: " + s.szSentBy.str());
        };
        auto ks = [&] { p.line("Контрольная сумма: " + std::to_string(uint32_t(s.lCtrlSum))); };
        if (e.LTYPE != 27)
            exd.mLog("Печать ", 1);
        switch (e.LTYPE) {
        case 27:
            if (e.LTYPEREC == 1 || e.LTYPEREC == 4) {
                if (e.LTYPEREC == 1) {
                    p.line("Квитанция таможенного органа", true);
                    p.line(formName + "  ID = " + std::to_string(s.ID));
                    p.line("Квитанция: " + e.SZFILE1.str());
                }
                body1();
                body2();
                signature();
                p.pb();
            } else if (e.LTYPEREC == 2) {
                p.line("Электронное сообщение таможенного органа", true);
                p.line(formName);
                p.line("Файл с ЭС: " + e.SZFILE1.str());
                body1();
                p.line("УКЭП", true);
                p.line("Подписано: " + e.SZSIGNEDBY.str());
                p.pb();
            }
            break;
        case 10: {
            p.line("Отчет об Приеме ОЭС", true);
            p.line(formName);
            p.line("Сообщение: " + s.OKUD.str());
            p.line("Рег.номер: " + s.RNKO.str());
            p.line("Отчетная дата: " + printShowDate(s.DTMO.view()));
            p.line("Время приема ОЭС: " + showMoment(s.DTMG.view()));
            p.line("Результат приема ОЭС: " + s.szTIED2.str());
            if (std::size_t cut = text2.find("Файлы сохранены в:"); cut != std::string::npos)
                text2.resize(cut);
            body2();
            std::string folder(trimRight(form.szFN.view()));
            p.line("Файы сохранены в: " + folder + "\\" + s.DTMO.str() + "\\");
            p.line("Отчетность для регулирования: " + formName);
            p.line("Отчетность по ОКУД: " + s.OKUD.str());
            p.line("Время формирования ОЭС: " + showMoment(s.DTMF.view()));
            p.line("Время регистрации ОЭС: " + showMoment(s.DTMR.view()));
            p.line("Результат регистрации ОЭС: " + s.szTIED1.str());
            ks();
            if (!text1.empty())
                body1();
            signature();
            p.pb();
            break;
        }
        case 13:
            formName = e.LTYPEREC == 0 ? "ПС ФТС" : e.LTYPEREC == 1 ? "ПС(5,6) ФНС" : "ПС ФНС";
            status = s.szTIED2.str();
            name2 = e.SZKVT5.str();
            if (e.LTYPEREC != 0)
                file2 = e.SZFILE2.str();
            hat();
            ks();
            body1();
            body2();
            signature();
            p.pb();
            break;
        case 6: {
            if (e.LSUBTYPE >= 1 && e.LSUBTYPE <= 3)
                status = e.LSUBTYPE == 1 ? "ФНС" : e.LSUBTYPE == 2 ? "ПФ" : "ФСС";
            else
                message("", "p_qKVT.lSubType = " + std::to_string(e.LSUBTYPE) + " не распознан");
            if (e.LSUBTYPE == 2 || e.LSUBTYPE == 3) {
                s.DTMG = e.SZDTMG.view();
                s.szTIED2 = e.SZRESULTAT2.view().substr(0, 120);
            }
            hat();
            std::string p1, p2, p3, p4;
            exd.mSplitSentStr(s.szStr.view(), &p1, &p2, &p3, &p4);
            std::string acc = p2.empty() ? e.SZACC.str() : p2;
            std::string holder = p2.empty() ? e.SZACCNAME.str() : p1;
            if (name1.empty()) {
                file1 = e.SZFILE3.str();
                file2 = e.SZFILE2.str();
            }
            if (!e.FBUFF1_XML) {
                std::vector<std::string> l = splitLines(text1);
                bool hit = false;
                for (const std::string& x : l)
                    hit = hit || (x.rfind("SB", 0) == 0 &&
                                  upper1251(trimRight(x)) == upper1251(trimRight(file1)));
                if (hit) {
                    std::string kept;
                    for (const std::string& x : l)
                        if (x.rfind("SB", 0) != 0 ||
                            upper1251(trimRight(x)) == upper1251(trimRight(file1)))
                            kept += (kept.empty() ? "" : "\r\n") + x;
                    text1 = kept;
                }
            }
            p.line("Счет: " + acc);
            p.line("Название: " + holder);
            body1();
            body2();
            signature();
            p.pb();
            break;
        }
        case 4:
            hat();
            p.line("Размер: " + std::to_string(text1.size()));
            body1();
            body2();
            signature();
            p.pb();
            break;
        default:
            hat();
            ks();
            body1();
            body2();
            signature();
            p.pb();
            break;
        }
    }
    return r;
}

int ExdIntake::mReportKVT(const Queue<QKVT>& q, std::string_view printerName, int32_t fromQueue,
                          int32_t copies) {
    bool any = false;
    for (const QKVT& e : q)
        any = any || e.FTOPRINT == 1;
    if (q.empty() || !any)
        return 0;
    (void)printerName;
    (void)copies;
    report::Report r = mReportKVT_Pages(q, fromQueue);
    if (r.pages.empty())
        return 0;
    if (ExdSentWindows* w = cEXD::sentWindows())
        w->mShowReport(r);
    else
        exd.mLog("mReportKVT: окно просмотра не подключено", 2);
    return 0;
}

int ExdIntake::buildKvtOfSent(const ZN_EXDSent& s, const ZN_EXDList& form, int32_t subType,
                              int32_t fromFiles, QKVT& e) {
    std::string dir = form.lType == 4 ? exd.SZMASKSAVEDIRFSFM.str() : exd.SZMASKSAVEDIR.str();
    dir = exd.mExpandTokens(dir, form.ID, 0, dateOf8(s.DTMO.view()));
    (void)fs::createFolders(dir);
    e = QKVT{};
    e.ID_SENT = s.ID;
    e.LTYPE = form.lType;
    e.LSUBTYPE = subType;
    std::string text, file;
    auto kind = [&](int32_t k, int slot) {
        exd.journal().mGetKVTFileFromDB(s.ID, k, 0, nullptr, text, file);
        if (slot == 1)
            e.SZBUFF1 = text, e.SZFILE1 = file;
        else if (slot == 2)
            e.SZBUFF2 = text, e.SZFILE2 = file;
        else
            e.SZBUFF3 = text, e.SZFILE3 = file;
    };
    kind(1, 1);
    std::string p1, p2, p3, p4;
    switch (form.lType) {
    case 13:
        if (subType == 0)
            e.LTYPEREC = 0, kind(2, 2);
        else
            e.LTYPEREC = subType == 2 ? 2 : 1, kind(13, 2);
        break;
    case 6:
        kind(subType <= 1 ? 2 : subType == 2 ? 4 : 5, 2);
        e.FBUFF1_XML = e.SZBUFF1.view().rfind("<", 0) == 0;
        e.FBUFF2_XML = e.SZBUFF2.view().rfind("<", 0) == 0;
        break;
    case 20:
        kind(2, 2);
        kind(3, 3);
        break;
    case 15:
    case 26: {
        std::string gf;
        if (s.ID_GF)
            exd.journal().mGet_GF_Name(s.ID_GF, gf);
        auto copyRecord = [&] {
            e.LCTRLSUM = uint32_t(s.lCtrlSum);
            e.SZRNKO = s.RNKO.view();
            e.SZDTMO = s.DTMO.view();
            e.SZDTMF = s.DTMF.view();
            e.SZDTMR = s.DTMR.view();
            e.SZDTMG = s.DTMG.view();
            e.ID_LIST = s.ID_List;
        };
        if (form.lType == 26) {
            e.SZFNTR = gf;
            e.SZRESULTAT1 = s.szSignBy.view();
            e.SZKVT4 = s.szKVT1_FN.view();
            copyRecord();
            kind(20, 1);
            break;
        }
        e.SZAFN = gf;
        const std::size_t len = gf.find('.') == std::string::npos ? gf.size() : gf.find('.');
        if (len == 32)
            e.LTYPEREC = 0, kind(6, 1);
        else if (len == 34)
            e.LTYPEREC = 1, kind(24, 1);
        else
            message("", "len(loc:szAFN) = " + std::to_string(len) + " ??");
        e.SZOKUD = s.OKUD.view();
        const char c = s.OKUD.empty() ? ' ' : s.OKUD.view()[0];
        if (c == '_') {
            e.LSUBTYPE = 1;
            e.SZFNTR = e.SZAFN.view();
            e.SZRESULTAT1 = s.szSignBy.view();
            e.SZKVT4 = s.szKVT1_FN.view();
        } else if (c == '1' || c == '2' || c == '3' || c == '4') {
            e.LSUBTYPE = c == '1' ? 2 : 3;
            std::string part[7];
            std::string_view rest = s.szStr.view();
            for (int i = 0; i < 7; ++i) {
                const std::size_t bar = rest.find('|');
                part[i] = std::string(rest.substr(0, bar));
                if (bar == std::string_view::npos)
                    break;
                rest.remove_prefix(bar + 1);
            }
            e.SZAFN = part[0];
            e.SZKVT5 = part[1];
            e.SZKVT4 = part[4];
            e.SZFNTR = e.SZAFN.view();
            kind(1, 1);
            kind(2, 2);
            kind(3, 3);
            e.SZRESULTAT1 = s.szTIED1.view();
            e.SZRESULTAT2 = s.szTIED2.view();
        }
        copyRecord();
        break;
    }
    default:
        kind(2, 2);
        exd.mSplitSentStr(s.szStr.view(), &p1, &p2, &p3, &p4);
        if (e.SZKVT4.empty())
            e.SZKVT4 = p4;
        if (e.SZKVT5.empty())
            e.SZKVT5 = p3;
        break;
    }
    if (fromFiles) {
        e.SZBUFF1.clear();
        e.SZBUFF2.clear();
    }
    for (int slot = 1; slot <= 2; ++slot) {
        ltext<128000> tmp;
        const std::string fn = slot == 1 ? s.szKVT1_FN.str() : s.szKVT2_FN.str();
        if ((slot == 1 ? e.SZBUFF1.empty() : e.SZBUFF2.empty()) && !fn.empty() &&
            fs::isPlainName(trimRight(fn))) {
            std::string raw;
            if (fs::readAll(dir + fn, raw).ok()) {
                std::string t = cp866ToCp1251(raw);
                if (form.lType == 1) {
                    if (std::size_t at = t.find("\r\n\r\n"); at != std::string::npos)
                        t.resize(at + 4);
                } else if (form.lType == 4) {
                    if (std::size_t at = t.find("o000"); at != std::string::npos) {
                        std::size_t crlf = t.rfind("\r\n", at);
                        if (crlf != std::string::npos)
                            t.resize(crlf + 2);
                    }
                }
                if (slot == 1)
                    e.SZBUFF1 = t.substr(0, 119999);
                else
                    e.SZBUFF2 = t.substr(0, 127999);
            }
        }
    }
    return 0;
}

int ExdIntake::mPrintKVTByID(int32_t idSent, int32_t subType, int32_t fromFiles, int32_t mode) {
    ZN_EXDSent s;
    if (exd.journal().mGet_EXDSent_ByID(s, idSent) != 0 || s.ID == 0) {
        message("mPrintKVTByID", "0");
        message("mPrintKVTByID",
                "Запись в Sent по ID =  " + std::to_string(idSent) + " не найдена.|Пропускаем!");
        return 0;
    }
    ZN_EXDList form;
    exd.journal().mGet_EXDList_rec(form, s.ID_List);
    if (form.ID == 0) {
        message("mPrintKVTByID",
                "Запись в List по ID =  " + std::to_string(s.ID_List) + " не найдена.|Пропускаем!");
        return 0;
    }
    std::string chosen;
    int32_t copies = 1, previewFlag = 1;
    if (mode != 1 && exd.mPrintSetupWindow("Печать", chosen, copies, previewFlag) == 0)
        return 0;
    Queue<QKVT> one;
    QKVT e;
    buildKvtOfSent(s, form, subType, fromFiles, e);
    e.FTOPRINT = 1;
    one.add(e);
    return mReportKVT(one, chosen, 0, copies);
}

} // namespace tq
