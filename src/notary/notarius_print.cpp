// The printout "Залог Нотариат": each notification or registration certificate of a file list
// laid out section by section, with the results of its signature checks.
#include "notary/notarius.h"

#include "platform/clock.h"
#include "platform/report_lines.h"

#include <algorithm>
#include <cstdlib>

namespace tq {

namespace {

// The box of a notification whose form is none of FormUZ1, FormUP1, FormUI1 (1, 2, 3).
std::string unknownForm(int32_t form, std::string_view what) {
    return "Форма уведомления " + std::to_string(form) + " не известна: " + std::string(what) +
           ".||Подробности: " + std::to_string(form);
}

// Lays out one document at a time on a report::Lines it does not own. document() prints the outer
// frame, form() picks the kind of notification, and lists() prints what forms 1 and 3 have in
// common. The Lines object must outlive the Printout.
class Printout {
public:
    explicit Printout(report::Lines& l) : l_(l) {}

    // The row gives only the file name line; everything else comes from the parsed document. A
    // document whose LTYPE is neither 1 nor 2 prints nothing at all, not even its file name.
    void document(const tqNotaryRow& row, const gNotary& doc) {
        if (doc.LTYPE == 1) {
            l_.line(row.SZFN.view());
            l_.title("Уведомление, подаваемое нотариусу");
            const auto& a = doc.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONNOTARYADDRESS;
            // The notary's ID decides for the whole section: without it the district and the name
            // are not printed either.
            if (!a.SZNOTARYID.empty()) {
                l_.line("Данные нотариуса - адресата уведомления", 10, true);
                l_.field("Наименование нотариального округа получателя уведомления (в падеже, Какого)",
                         a.SZDISTRICTNAME.view());
                l_.field("ФИО нотариуса - получателя уведомления (в падеже, Кому)", a.SZNOTARYNAME.view());
                l_.field("ID нотариуса:", a.SZNOTARYID.view());
            }
            // A bare notification has no certificate around it, so the version stays empty and the
            // pointer is null. form() has to test that pointer before it uses it.
            form(doc.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA, {}, nullptr);
        } else if (doc.LTYPE == 2) {
            const auto& c = doc.GREGISTRATIONCERTIFICATE;
            const auto& cd = c.GREGISTRATIONCERTIFICATEDATA;
            l_.line(row.SZFN.view());
            l_.title("Свидетельство о регистрации уведомления");
            l_.field("Номер уведомления:", cd.SZNOTIFICATIONREFERENCENUMBER.view());
            l_.field("Время уведомления:", cd.SZREGISTRATIONTIME.view());
            // The certificate itself goes along because form() prints its two identifiers for form
            // 2. The version passed is that of the certificate data, not the one of the
            // notification inside.
            form(cd.GNOTIFICATIONDATA, cd.SZVERSION.view(), &c);
            const auto& nd = c.GREGISTRATIONCERTIFICATENOTARYDATA;
            l_.line("Данные нотариуса для свидетельства о регистрации уведомления", 10, true);
            l_.field("Место выдачи свидетельства:", nd.SZISSUEPLACE.view());
            l_.field("Дата выдачи свидетельства:", nd.SZISSUEDATE.view());
            l_.field("ФИО выдавшего св-ства:", nd.SZNOTARYNAME.view());
            l_.field("Должность (включая округ):", nd.SZNOTARYJOBTITLE.view());
            l_.field("Должность:", nd.SZNOTARYJOBTITLESHORT.view());
            l_.field("ID нотариуса:", nd.SZNOTARYID.view());
            l_.field("ID подписавшего документ:", nd.SZSIGNERID.view());
            l_.field("Реестровый номер св-ства:", nd.SZREGISTRYNUMBER.view());
            l_.field("Взыскано госпошлины (по тарифу):", nd.SZTARIFF.view());
        }
    }

    // Adds the check result below the document printed last. It opens no page of its own, so
    // mNotaryReport calls it only once a document has been printed.
    void signature(const tqNotaryRow& row) {
        l_.line("________________________________________________________________________________");
        l_.field("Проверка подписи:", row.SZDESC.view());
        l_.field("Подписано:", row.SZDESC2.view());
    }

private:
    // Prints the part that depends on the notification's form. The version appears in the headings
    // of forms 2 and 3 and is not used for form 1. The certificate pointer may be null.
    void form(const gNotificationData& d, std::string_view version, const gRegistrationCertificate* c) {
        if (d.LTYPE == 1) {
            l_.line("Уведомление о возникновении залога", 10, true);
            lists(d.GFORMUZ1);
        } else if (d.LTYPE == 2) {
            l_.line("Уведомление о прекращении залога " + std::string(version), 10, true);
            // The certificate's ID decides for both lines: when it is empty, the notification's ID
            // is left out as well.
            if (c && !c->SZREGISTRATIONCERTIFICATEID.empty()) {
                l_.field("RegistrationCertificateId", c->SZREGISTRATIONCERTIFICATEID.view());
                l_.field("NotificationId", c->SZNOTIFICATIONID.view());
            }
            l_.field("Регистрационный номер уведомления о возникновении залога",
                     d.GFORMUP1.SZCREATIONREFERENCENUMBER.view());
            // Either value is enough to print both lines. The XML reader fills neither of them for
            // this form, so they are present only when something else has set them.
            if (!d.GFORMUP1.SZCONTRACT.empty() || !d.GFORMUP1.SZCLIENT.empty()) {
                l_.field("Договор", d.GFORMUP1.SZCONTRACT.view());
                l_.field("Клиент", d.GFORMUP1.SZCLIENT.view());
            }
            applicant(d.GFORMUP1.GNOTIFICATIONAPPLICANT);
        } else if (d.LTYPE == 3) {
            l_.line("Уведомление об изменении залога " + std::string(version), 10, true);
            l_.field("Регистрационный номер уведомления о возникновении залога",
                     d.GFORMUI1.SZCREATIONREFERENCENUMBER.view());
            // Form 3 is passed as the form 1 it extends, so both get the same sections. Its own
            // creation reference number is not visible to lists() and is therefore printed
            // beforehand.
            lists(d.GFORMUI1);
        } else {
            message("", unknownForm(d.LTYPE, "его сведения не печатаются"));
        }
    }

    // Prints the sections in a fixed order: property, pledgors, pledgees, contract, applicant. The
    // three queues are optional, and an absent one is passed over together with its heading.
    void lists(const gFormUZ1& f) {
        if (f.PQPERSONALPROPERTY) {
            const auto& q = *f.PQPERSONALPROPERTY;
            l_.line("Движимое имущество", 10, true);
            // A single item is printed as labelled fields, any other number as a table. A queue
            // that is present but empty also takes the table branch and shows the heading row
            // alone.
            if (q.records() == 1) {
                const tqPersonalProperty& p = q[1];
                if (p.LTYPE == 1) {
                    l_.field("Тип:", "Иное движимое имущество");
                    l_.field("Идентификатор:", p.GOTHERPROPERTY.SZID.view());
                    l_.field("Описание:", p.GOTHERPROPERTY.SZDESCRIPTION.view());
                } else if (p.LTYPE == 2) {
                    l_.field("Тип:", "Транспортное средство");
                    l_.field("VIN:", p.GVEHICLEPROPERTY.SZVIN.view());
                    l_.field("Описание:", p.GVEHICLEPROPERTY.SZDESCRIPTION.view());
                }
            } else {
                std::vector<std::vector<std::string>> rows{{"Тип", "Идентификатор", "Описание"}};
                // Each kind fills the same three columns, with the VIN standing in the identifier
                // column. An item of an unknown kind adds no row.
                for (const tqPersonalProperty& p : q) {
                    if (p.LTYPE == 1)
                        rows.push_back({"Иное дв.имущ.", p.GOTHERPROPERTY.SZID.str(),
                                        p.GOTHERPROPERTY.SZDESCRIPTION.str()});
                    else if (p.LTYPE == 2)
                        rows.push_back({"Тр.средство", p.GVEHICLEPROPERTY.SZVIN.str(),
                                        p.GVEHICLEPROPERTY.SZDESCRIPTION.str()});
                }
                // One width for each of the three cells pushed above; a new column needs a width,
                // a heading and a cell in both kinds of row.
                l_.table({1300, 2200, 3700}, rows);
            }
        }
        if (f.PQPLEDGOR)
            for (const tqParty& p : *f.PQPLEDGOR)
                party("Залогодатель", p);
        if (f.PQPLEDGEE)
            for (const tqParty& p : *f.PQPLEDGEE)
                party("Залогодержатель", p);
        l_.line("Сведения о договоре залога, иной сделке, на основании которой возникает залог в силу закона",
                10, true);
        const gPledgeContract& c = f.GPLEDGECONTRACT;
        l_.field("Наименование договора:", c.SZNAME.view());
        l_.field("Дата договора:", c.SZDATE.view());
        l_.field("Срок исполнения основного обязательства:", c.SZTERMOFCONTRACT.view());
        l_.field("Номер:", c.SZNUMBER.view());
        applicant(f.GNOTIFICATIONAPPLICANT);
    }

    // The flag changes only the label of the first line. Organizations pass false, since only a
    // person's address is checked for the registration mark.
    void addressRF(const gNotaryAddressRF& a, bool registration) {
        l_.field("Адрес", registration ? "адрес регистрации" : "");
        l_.field("Код субъекта РФ:", a.SZREGIONCODE.str() + " " + a.SZREGION.str());
        l_.field("Район:", a.SZDISTRICT.view());
        l_.field("Город:", a.SZCITY.view());
        l_.field("Населенный пункт:", a.SZLOCALITY.view());
        l_.field("Улица:", a.SZSTREET.view());
        l_.field("Дом:", a.SZHOUSE.view());
        l_.field("Корпус:", a.SZBUILDING.view());
        l_.field("Квартира (офис):", a.SZAPARTMENT.view());
    }

    void name(const gNotaryName& n) {
        l_.field("Фамилия:", n.SZLAST.view());
        l_.field("Имя:", n.SZFIRST.view());
        l_.field("Отчество:", n.SZMIDDLE.view());
    }

    // The heading line with the party's description is printed for every party. The details follow
    // only for a known kind: LTYPE 1 is an organization, split again into Russian (1) and foreign
    // (2), and LTYPE 2 is a private person.
    void party(const char* heading, const tqParty& p) {
        l_.field(heading, p.SZDESCRIPTION.view());
        if (p.LTYPE == 1) {
            const gPartyOrganization& o = p.GORGANIZATION;
            if (o.LTYPE == 1) {
                const gRussianOrganization& r = o.GRUSSIANORGANIZATION;
                l_.field("Полное наименование:", r.SZNAMEFULL.view());
                l_.field("ОГРН:", r.SZOGRN.view());
                l_.field("ИНН:", r.SZINN.view());
                l_.field("EMail:", r.SZEMAIL.view());
                addressRF(r.GADDRESSRF, false);
            } else if (o.LTYPE == 2) {
                const gForeignOrganization& f = o.GFOREIGNORGANIZATION;
                l_.field("Полное наименование:", f.SZNAMEFULL.view());
                l_.field("Полное наименование(лат):", f.SZNAMEFULLLAT.view());
                l_.field("Реестр для регистрации ю/л:", f.SZFOREIGNREGISTERNAME.view());
                l_.field("Регистрационный № орг-ции:", f.SZRN.view());
                l_.field("ИНН:", f.SZINN.view());
                l_.field("EMail:", f.SZEMAIL.view());
                l_.field("Адрес", "");
                l_.field("Код страны:", f.GADDRESS.SZCOUNTRYCODE.str() + " " + f.GADDRESS.SZCOUNTRY.str());
                l_.field("Буквами русского алфавита:", f.GADDRESS.SZADDRESSRUS.view());
                l_.field("-- латинского алфавита:", f.GADDRESS.SZADDRESSLAT.view());
            }
        } else if (p.LTYPE == 2) {
            const gPartyPrivatePerson& pp = p.GPRIVATEPERSON;
            name(pp.GNAME);
            l_.field("Дата рождения:", pp.SZBIRTHDATE.view());
            l_.field("Адрес электронной почты:", pp.SZEMAIL.view());
            const gPersonDocument& d = pp.GPERSONDOCUMENT;
            l_.field("Документ:", d.SZPRIVATEPERSONDOCUMENTCODE.str() + " " + d.SZNAME.str());
            l_.field("Серия и номер:", d.SZSERIESNUMBER.view());
            const gPersonAddress& a = pp.GPERSONADDRESS;
            if (a.LTYPE == 1) {
                // The mark is kept as the text read from the document and compared exactly: "true"
                // adds the registration label, and any other text, the empty one included, leaves
                // the label blank.
                addressRF(a.GADDRESSRF, a.GADDRESSRF.SZREGISTRATION == "true");
            } else if (a.LTYPE == 2) {
                l_.field("Адрес", "");
                l_.field("Код страны:", a.GADDRESSFOREIGN.SZCOUNTRYCODE.str() + " " +
                                            a.GADDRESSFOREIGN.SZCOUNTRY.str());
                l_.field("Адрес:", a.GADDRESSFOREIGN.SZADDRESS.view());
            }
        }
    }

    // Shared by all three forms: lists() calls it for forms 1 and 3, form() calls it directly for
    // form 2. The role is printed as its code and its description, for example "1 Залогодатель".
    // An applicant of neither kind gets the role line only.
    void applicant(const gNotificationApplicant& a) {
        l_.line("Заявитель", 10, true);
        l_.field("Подающий уведомление:", a.SZROLE.str() + " " + a.SZROLEDESC.str());
        if (a.LTYPE == 1) {
            l_.field("Полное наименование:", a.GORGANIZATION.SZNAMEFULL.view());
            l_.field("Рег/номер юр.лица:", a.GORGANIZATION.SZURN.view());
            l_.field("ИНН:", a.GORGANIZATION.SZUINN.view());
            l_.field("EMail:", a.GORGANIZATION.SZEMAIL.view());
        } else if (a.LTYPE == 2) {
            name(a.GPRIVATEPERSON.GNAME);
            if (!a.GPRIVATEPERSON.SZEMAIL.empty())
                l_.field("EMail:", a.GPRIVATEPERSON.SZEMAIL.view());
        }
    }

    report::Lines& l_;
};

} // namespace

// Row 0 prints the whole list; any other value prints that row and the companion rows right after
// it. With a document in row 1, its companion in row 2 and a document in row 3, asking for row 1
// prints rows 1 and 2 and stops at row 3. The result is the number of pages in the report.
int cNotarius::mNotaryReport(report::Report& r, const Queue<tqNotaryRow>& list, std::size_t row) {
    report::Lines lines(r, "Залог Нотариат");
    Printout out(lines);
    bool first = true;
    // Every document but the first starts a new page, so the flag is cleared only after it has
    // been tested. The same flag tells the loop below whether there is a document for a signature
    // to follow.
    auto document = [&](const tqNotaryRow& d) {
        if (!first)
            lines.newPage();
        first = false;
        // A document already parsed and held by the row is printed as it is. Otherwise the file is
        // read into a local record that lasts for this printout only, and the row is not changed.
        if (d.GNOTARY) {
            out.document(d, *d.GNOTARY);
            return;
        }
        gNotary doc;
        mFile2gNotary(d.SZFFN.view(), doc);
        out.document(d, doc);
    };
    // Rows count from 1, so 0 is free to mean the whole list.
    const std::size_t from = row ? row : 1;
    for (std::size_t i = from; i <= list.records(); ++i) {
        const tqNotaryRow& d = list[i];
        // A companion row carries a signature check and no document of its own. It belongs to the
        // nearest document row above it, which makes the order of the list significant.
        const bool companion = d.LICON == 3;
        // The asked row itself is never the end, hence i > row. The first later row that is not a
        // companion starts another document.
        if (row && i > row && !companion)
            break;
        if (companion) {
            // A companion with no document printed before it is passed over, which happens when
            // the list, or the asked row, begins with one.
            if (!first)
                out.signature(d);
        } else {
            document(d);
        }
    }
    return static_cast<int>(r.pages.size());
}

// Mode 1 saves a single setting, the UIP, and returns the result of that write; the rest of the
// structure is not stored. Any other mode replaces the whole structure with the stored settings
// and returns 0.
int cNotarius::mPDSettings(gPDSettings& s, int mode) {
    if (mode == 1)
        return mPutINI("PD_UIP", s.SZUIP.view());
    // The loops below stop early, so the entries they do not reach have to be emptied here.
    // Otherwise they would keep the names of an earlier call.
    s = gPDSettings{};
    // The keys are numbered from 1 and must have no gaps: with PD_Boss_1 and PD_Boss_3 set but
    // PD_Boss_2 empty, only the first is loaded.
    for (int i = 0; i < 6; ++i) {
        s.SZABOSS[i] = mGetINI("PD_Boss_" + std::to_string(i + 1));
        if (s.SZABOSS[i].empty())
            break;
    }
    // The same rule holds for the users: the first empty key ends the list.
    for (int i = 0; i < 6; ++i) {
        s.SZAUSER[i] = mGetINI("PD_User_" + std::to_string(i + 1));
        if (s.SZAUSER[i].empty())
            break;
    }
    s.SZBANKNAME = mGetINI("PD_BankName");
    s.SZRECEIVER = mGetINI("PD_Receiver", "Федеральная нотариальная палата (ФНП)");
    s.SZINN = mGetINI("PD_INN", "", 31);
    s.SZKPP = mGetINI("PD_KPP", "", 31);
    s.SZACC = mGetINI("PD_Acc", "", 31);
    s.SZBIC = mGetINI("PD_BIC", "", 31);
    s.SZBICBANKNAME = mGetINI("PD_BICBankName");
    s.SZCORRACC = mGetINI("PD_CorrAcc", "", 31);
    s.SZUIP = mGetINI("PD_UIP", "", 31);
    // The sum is kept as text and read as a whole number by mOrderReport and mExport2ABS. Parsing
    // stops at the first character that is not a digit, so "600.50" would count as 600.
    s.SZSUM = mGetINI("PD_Sum", "600", 31);
    s.SZACCFROM = mGetINI("PD_AccFrom", "", 31);
    s.SZACC70606 = mGetINI("PD_Acc70606", "", 31);
    return 0;
}

namespace {

// The texts of a fee order and of the fee entry for the core system, by the notification's
// form; false for a form that is none of the three.
struct FeeTexts {
    // The lookup key is what mExport2ABS finds the contract by: the contract number for form 1,
    // the creation reference number for forms 2 and 3. The registration number stays empty for
    // form 1.
    std::string number, regNumber, lookupKey;
    // These point to string literals, so they stay valid after feeTexts returns. They are null
    // until it has returned true.
    const char *text1 = nullptr, *text2 = nullptr, *purpose = nullptr, *tail = nullptr;
    const char* expense = nullptr; // the fee entry's text when the fee is an expense
};

// The flag selects the expense wording of the two opening texts only. The purpose, its tail and
// the fee entry's text are filled either way, so a caller that needs just those may pass false.
bool feeTexts(const gNotificationData& d, bool e, FeeTexts& t) {
    struct Texts {
        const char *text1, *text1Expense, *text2, *purpose, *tail, *expense;
    };
    constexpr const char* kExpense = "необходимо списать в расход Банка уплаченный нотариальный тариф в размере:";
    constexpr const char* kFree = ") движимого имущества. НДС не обл.";
    // The rows stand in the order of the form numbers, because the lookup below uses LTYPE - 1. A
    // new form needs its row at the matching place and a branch in the chain after the table.
    static const Texts kForms[3] = {
        {"В связи с заключенным договора залога:",
         "В связи с регистрацией уведомления Банка о залоге по Договору c реквизитами:",
         "необходимо зарегистрировать в ФНП уведомление о залоге движимого имущества и "
         "оплатить нотариальный тариф по следующим реквизитам:",
         " Регистрация уведомления о залоге (", kFree,
         " Отнесен на расходы Банка уплаченный нотариальный тариф за регистрацию "
         "уведомления о возникновении залога ("},
        {"В связи с исполнением в полном объеме кредитных обязательств перед Банком, "
         "обеспечиваемых залогом по Договору залога c реквизитами:",
         "В связи с регистрацией уведомления Банка о прекращении залога по Договору залога c реквизитами:",
         "необходимо зарегистрировать уведомление Банка о снятии данного залога с клиента "
         "и оплатить нотариальный тариф по следующим реквизитам:",
         " Регистрация уведомления о снятии залога (",
         ") из реестра уведомлений о залоге движимого имущества. НДС не обл.",
         " Отнесен на расходы Банка уплаченный нотариальный тариф за регистрацию "
         "уведомления о прекращении залога ("},
        {"В связи с необхожимостью внесения изменений в уведомление о залоге:",
         "В связи с регистрацией уведомления Банка об изменении сведений о залоге по Договору c реквизитами:",
         "требуется зарегистрировать в ФНП уведомление об изменении сведений о залоге "
         "движимого имущества и оплатить нотариальный тариф по следующим реквизитам:",
         " Регистрация уведомления об изменении сведений о залоге (", kFree,
         " Отнесен на расходы Банка уплаченный нотариальный тариф за регистрацию "
         "уведомления об изменении сведений о залоге ("},
    };
    if (d.LTYPE == 1) {
        t.number = d.GFORMUZ1.GPLEDGECONTRACT.SZNUMBER.str();
        t.lookupKey = t.number;
    } else if (d.LTYPE == 2) {
        t.number = d.GFORMUP1.SZCONTRACT.str();
        t.regNumber = d.GFORMUP1.SZCREATIONREFERENCENUMBER.str();
        t.lookupKey = t.regNumber;
    } else if (d.LTYPE == 3) {
        t.number = d.GFORMUI1.GPLEDGECONTRACT.SZNUMBER.str();
        t.regNumber = d.GFORMUI1.SZCREATIONREFERENCENUMBER.str();
        t.lookupKey = t.regNumber;
    } else {
        // The caller's structure has not been touched at this point, and the table is not reached
        // with a number outside it.
        return false;
    }
    // LTYPE is 1, 2 or 3 here, so the index runs from 0 to 2.
    const Texts& x = kForms[d.LTYPE - 1];
    t.text1 = e ? x.text1Expense : x.text1;
    t.text2 = e ? kExpense : x.text2;
    t.purpose = x.purpose;
    t.tail = x.tail;
    t.expense = x.expense;
    return true;
}

// The purpose of the fee payment (254 characters at most).
std::string purposeText(const FeeTexts& f, const std::string& client, const std::string& object) {
    // The cut takes the end of the text, so a long client or object name costs the tail first and
    // then the contract number. For form 1 with number 12 and no client or object, the text begins
    // " Регистрация уведомления о залоге (, договор "12")".
    return (client + f.purpose + object + ", договор \"" + f.number + "\"" + f.tail).substr(0, 254);
}

} // namespace

// Both refusals come before the report::Lines object is created, so a document that is not printed
// leaves the report alone and returns -1. Only notifications are accepted, not certificates.
int cNotarius::mOrderReport(report::Report& r, const gNotary& doc, const gPDSettings& s,
                            const tqOrderChoice& c) {
    // Comes before the first use of PCIO further down.
    mInit();
    if (doc.LTYPE != 1) {
        message("Распоряжение не напечатано", "В распоряжении печатается только сообщения от Банка");
        return -1;
    }
    const gNotificationData& d = doc.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA;
    const bool e = c.expense;
    FeeTexts f;
    if (!feeTexts(d, e, f)) {
        message("Распоряжение не напечатано", unknownForm(d.LTYPE, "распоряжение не печатается"));
        return -1;
    }
    const std::string& number = f.number;
    const std::string& regNumber = f.regNumber;
    const char *text1 = f.text1, *text2 = f.text2;
    // The contract's date, client and pledged object are not delivered by the core system.
    const std::string client, object;
    // Takes "post|name" apart at the first bar and keeps at most 63 characters of each half.
    // Without a bar both results stay empty, so a choice that was not made prints as blank.
    auto split = [](const std::string& v, std::string& post, std::string& name) {
        const std::size_t bar = v.find('|');
        if (bar == std::string::npos)
            return;
        post = v.substr(0, std::min<std::size_t>(bar, 63));
        name = v.substr(bar + 1, 63);
    };
    std::string headPost, headName, userPost, userName;
    split(c.head, headPost, headName);
    split(c.executor, userPost, userName);
    // Zeroed so that the text is empty, not undefined, if nothing is written into it.
    char words[512] = {};
    const int64_t sum = std::strtoll(s.SZSUM.c_str(), nullptr, 10);
    // The setting is in whole units and the call gets hundredths: 600 is passed as 60000. The
    // figure printed beside the words is the setting's own text.
    PCIO->mSum2Words(sum * 100, words, sizeof words);
    const std::string sumText = s.SZSUM.str() + " (" + words + ")";

    report::Lines l(r, "Распоряжение в бухгалтерию");
    l.gap();
    l.line(s.SZBANKNAME.view(), 10, true);
    l.gap();
    l.line(headPost);
    // The name line is one of 63 characters, the underscores included.
    l.line(headPost.empty() && headName.empty() ? std::string()
                                                : ("_______________" + headName).substr(0, 63));
    l.gap();
    l.line("РАСПОРЯЖЕНИЕ", 14, true);
    l.line("БУХГАЛТЕРИИ", 14, true);
    l.line(PCIO->mDate2Words(c.date, 3));
    l.line(text1);
    l.field("№ договора", number);
    l.field("Дата", "");
    l.field("Клиент", client);
    l.field("Объект залога", object);
    if (!regNumber.empty())
        l.field("Рег.№ о возникновении", regNumber);
    l.line(text2);
    // An expense order moves no money to a payee, so the bank details, the UIP and the purpose are
    // left out. The sum has an empty label because text2 already ends with the words that
    // introduce it.
    if (e) {
        l.field("", sumText);
    } else {
        l.field("Сумма", sumText);
        l.field("БИК банка получателя", s.SZBIC.view());
        l.field("К\\С банка получателя", s.SZCORRACC.view());
        l.field("Банка получателя", s.SZBICBANKNAME.view());
        l.field("ИНН получателя", s.SZINN.view());
        l.field("КПП получателя", s.SZKPP.view());
        l.field("Счет получателя", s.SZACC.view());
        l.field("Наименование получателя", s.SZRECEIVER.view());
        // The UIP is taken from the choice made for this order, not from the stored settings.
        l.field("УИП", c.uip);
        l.field("Назначение платежа", purposeText(f, client, object));
    }
    l.gap();
    l.line(userPost + " " + userName);
    return 0;
}

// Asks the core system twice: first for the contract, then to create the fee entry. A refused
// document leaves the entry untouched. A failed contract lookup leaves it without number and text.
// After that the result is that of the second call, and the entry stays filled whatever it is.
int cNotarius::mExport2ABS(const gNotary& doc, int32_t date, bool expense, tqFeeEntry& entry) {
    mInit();
    if (doc.LTYPE != 1) {
        message("Выгрузка в АБС", "В распоряжении перчатется только сообщения от Банка");
        return -1;
    }
    const gNotificationData& d = doc.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA;
    FeeTexts f;
    // The expense wording needed here is f.expense, which does not depend on the flag, so false
    // serves both kinds of entry.
    if (!feeTexts(d, false, f)) {
        message("Выгрузка в АБС", unknownForm(d.LTYPE, "документ в АБС не создается"));
        return -1;
    }
    gPDSettings s;
    // Mode 0 reads the stored settings; of these only the sum is used.
    mPDSettings(s, 0);
    entry = tqFeeEntry{};
    entry.contract = d.LTYPE == 3 ? std::string() : f.number;
    entry.date = date;
    entry.sum = std::strtoll(s.SZSUM.c_str(), nullptr, 10);
    entry.expense = expense;
    // The core system's contract: its number in the core system, the date, the client and
    // the pledged object.
    std::vector<std::string> found;
    // A lookup that fails ends the export before anything is created in the core system.
    if (mCallABSOnce({"contract", f.lookupKey}, &found) != 0)
        return -1;
    // Pads a short answer with empty strings so that indexes 0 to 3 exist. It has to come before
    // the references below, because resizing may move the strings they refer to.
    found.resize(4);
    const std::string& client = found[2];
    const std::string& object = found[3];
    // Going through a number drops leading zeros and anything after the digits: "0012" becomes
    // Not_12.
    entry.docNumber = "Not_" + std::to_string(std::strtol(found[0].c_str(), nullptr, 10));
    entry.text = expense ? (client + f.expense + object + ") по дог. " + entry.contract).substr(0, 254)
                         : purposeText(f, client, object);
    // The date is sent as text with the year first, month and day padded to two digits.
    const Ymd y = ymdFromDate(date);
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", y.year, y.month, y.day);
    // All arguments travel as text, the expense flag as "1" or "0". The null pointer says that no
    // answer values are collected.
    return mCallABSOnce({"fee", entry.docNumber, entry.text, day, std::to_string(entry.sum),
                         expense ? "1" : "0"},
                        nullptr);
}

} // namespace tq
