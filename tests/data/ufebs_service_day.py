#!/usr/bin/python3
"""A business day of service messages for the tests (5 March 2026, the bank 4525999000).

    ufebs_service_day.py OUT

writes OUT/zn_UFEBC.ini and the day folder OUT/vp2603/05/ with single files: ED217, ED218 with its ED219, ED220 answered by an ED205, ED221, ED222, ED240 with
its ED241 (two ED241 files), ED242 refused by an ED201, ED243 with two ED208, ED244 of another
bank, ED273 with two ED113 and one ED114, ED274, ED275, ED276, ED318, ED319,
ED330, ED333, ED373 with its ED374, and two more ED374 (their identifiers start again). Files are windows-1251, as the Bank of Russia sends them.
"""
import os
import sys

NS = 'xmlns="urn:cbr-ru:ed:v2.0"'
DAY = "2026-03-05"
BANK = "4525999000"
CBR = "4583001999"
OTHER = "4525000000"


def key(no, author=CBR, receiver=BANK):
    s = f'EDNo="{no}" EDDate="{DAY}" EDAuthor="{author}"'
    if receiver:
        s += f' EDReceiver="{receiver}"'
    return s


def ref(tag, no, author=BANK, date=DAY):
    return f'<{tag} EDNo="{no}" EDDate="{date}" EDAuthor="{author}"/>'


def payment(tag, no, sum_, payer):
    return (
        f'<{tag} EDNo="{no}" EDDate="{DAY}" EDAuthor="{OTHER}" EDReceiver="{BANK}" '
        f'Sum="{sum_}" TransKind="{"02" if tag == "ED113" else "06"}" Priority="5"'
        + (' PaytCondition="1">' if tag == "ED113" else ">")
        + f'<AccDoc AccDocNo="{no}" AccDocDate="{DAY}"/>'
        f'<Payer PersonalAcc="40702810000000000001" INN="7700000001"><Name>{payer}</Name>'
        f'<Bank BIC="044525999" CorrespAcc="30101810400000000999"/></Payer>'
        f'<Payee PersonalAcc="40702810900000000002" INN="7700000002"><Name>Получатель</Name>'
        f'<Bank BIC="044525000" CorrespAcc="30101810000000000000"/></Payee>'
        f'<Purpose>Требование {no}</Purpose></{tag}>'
    )


def ed374(no, initial=None, bics=("044525111", "044525222")):
    init = ref("InitialED", initial) if initial else ""
    customers = ""
    for i, bic in enumerate(bics):
        stop = 'StoppageMode="2" ' if i == 0 else 'StoppageMode="1" '
        customers += (
            f'<CustomerInfo OURBIC="044525000" BIC="{bic}" UIS="{bic[2:]}000" MemberType="1" '
            f'{stop}ForeignPaytsSystemMode="1"><Name>Банк &quot;{i}&quot;</Name>'
            f'<AdditionalConditions CrossPayments="1" SWIFTMode="2"/>'
            f'<PURBICInfo><BIC>044525333</BIC></PURBICInfo>'
            f'<ListAcc><Acc>30101810000000000{i:03d}</Acc></ListAcc></CustomerInfo>'
        )
    return (
        f'<ED374 {NS} {key(no)} DictionMode="1">{init}'
        f'<TUInfo TUCode="45" Participation="1"><Name>ГУ по ЦФО</Name>{customers}</TUInfo>'
        f'</ED374>'
    )


def files():
    f = {}
    f["ED217_1.xml"] = (
        f'<ED217 {NS} {key(1)} InfoDate="{DAY}" BIC="044525999" CorrespAcc="30101810400000000999">'
        f'<CreditInfo SessionID="1" CreditOperation="1" CreditLimit="150000000" EndTime="10:00:00">'
        f'<AccDocInfo AccDocNo="11" AccDocDate="{DAY}" Sum="1000" PaytKind="4"/>'
        f'<AccDocInfo AccDocNo="12" AccDocDate="{DAY}" Sum="2000"/></CreditInfo>'
        f'<CreditInfo SessionID="2" CreditOperation="0" CreditLimit="150000000" DebtBefore="500" '
        f'DebtAfter="0"><AccDocInfo AccDocNo="21" AccDocDate="{DAY}" Sum="3000"/></CreditInfo>'
        f'<CreditInfo SessionID="3" CreditOperation="1" CreditLimit="100000000">'
        f'<AccDocInfo AccDocNo="31" AccDocDate="{DAY}" Sum="4000"/></CreditInfo></ED217>'
    )
    f["ED218_1.xml"] = (
        f'<ED218 {NS} {key(218, BANK, CBR)} ReportID="0401318" ReportDate="{DAY}" '
        f'MakingStatusCode="1"/>'
    )
    lines = ["Ведомость 0401318"] + [f"Строка {i:02d} услуги расчетного обслуживания" for i in range(8)]
    lines += ["Счет 0401319", "Итого 10"]
    report = "\r\n".join(lines)
    f["ED219_1.xml"] = (
        f'<ED219 {NS} {key(2)} ReportID="0401318" ReportDate="{DAY}">'
        f'{ref("InitialED", 218)}<ReportContent>{report}</ReportContent></ED219>'
    )
    f["ED220_1.xml"] = (
        f'<ED220 {NS} {key(220, BANK, CBR)} InquiryPeriodCode="2" EDTypeCode="3" '
        f'InquiryDate="{DAY}"/>'
    )
    f["ED205_1.xml"] = (
        f'<ED205 {NS} {key(3)} StatusStateCode="01">{ref("InitialED", 220)}'
        f'{ref("EDRefID", 220)}</ED205>'
    )
    f["ED221_1.xml"] = (
        f'<ED221 {NS} {key(4)} Acc="30101810400000000999" AbstractDate="{DAY}" '
        f'EndTime="17:30:00" TransDate="{DAY}" EnterBal="100" OutBal="200">'
        f'<EDCopyBrf CtrlCode="0000" Sum="500">{ref("EDRefID", 9, OTHER)}</EDCopyBrf>'
        f'</ED221>'
    )
    f["ED222_1.xml"] = (
        f'<ED222 {NS} {key(5)} BIC="044525000" CashDocNo="77" CashDocDate="{DAY}" '
        f'CashAcc="20202810000000000001" CashDC="1" Sum="123456" CorrAcc="30101810400000000999">'
        f'{ref("EDRefID", 77, OTHER)}<RefDocInfo>Инкассация</RefDocInfo>'
        f'<Session><SessionID>2</SessionID></Session>'
        f'</ED222>'
    )
    f["ED240_1.xml"] = (
        f'<ED240 {NS} EDNo="240" EDDate="{DAY}" EDAuthor="{BANK}" ExchangeTypeCode="1" '
        f'InquiryDate="{DAY}"><TimeFromTo TimeFrom="{DAY}T06:00:00Z" TimeTo="{DAY}T09:30:00Z"/>'
        f'</ED240>'
    )
    for i, rows in ((1, (101, 102)), (2, (201,))):
        reqs = "".join(
            f'<EDRequisiteList EDNo="{n}" EDDate="{DAY}" EDAuthor="{CBR}" EDTypeNo="ED201" '
            f'TransportFileName="f{n}" EDProcessingTime="10:00:00"/>'
            for n in rows
        )
        f[f"ED241_{i}.xml"] = (
            f'<ED241 {NS} {key(240 + i * 10)}>{ref("InitialED", 240)}{reqs}</ED241>'
        )
    f["ED242_1.xml"] = (
        f'<ED242 {NS} EDNo="242" EDDate="{DAY}" EDAuthor="{BANK}" RepeatReceptInqCode="3" '
        f'EDTypeNo="ED211"/>'
    )
    f["ED201_1.xml"] = (
        f'<ED201 {NS} {key(6)} CtrlCode="0021" CtrlTime="{DAY}T10:00:00Z">'
        f'<Annotation>Отказ</Annotation>{ref("EDRefID", 242)}</ED201>'
    )
    f["ED243_1.xml"] = (
        f'<ED243 {NS} {key(243, BANK, OTHER)} EDDefineRequestCode="08">'
        f'{ref("OriginalEPD", 55, OTHER)}'
        f'<EDDefineRequestInfo AccDocNo="55" AccDocDate="{DAY}" Sum="150">'
        f'<PayerName>Плательщик</PayerName>'
        f'<EDFieldList><FieldNo>60</FieldNo><FieldValue>7700000001</FieldValue></EDFieldList>'
        f'<EDFieldList><FieldNo>61</FieldNo><FieldValue>7700000002</FieldValue></EDFieldList>'
        f'</EDDefineRequestInfo></ED243>'
    )
    for i, rc in ((1, "2"), (2, "3")):
        f[f"ED208_{i}.xml"] = (
            f'<ED208 {NS} {key(7 + i)} ResultCode="{rc}" CtrlCode="000{i}"><Annotation>Нет '
            f'{i}</Annotation>{ref("EDRefID", 243)}</ED208>'
        )
    f["ED244_1.xml"] = (
        f'<ED244 {NS} EDNo="244" EDDate="{DAY}" EDAuthor="4525111000" EDReceiver="{BANK}" '
        f'EDDefineRequestCode="08" EDDefineAnswerCode="08">{ref("OriginalEPD", 55, OTHER)}'
        f'<EDDefineAnswerInfo><Purpose>За &quot;товар&quot;</Purpose>'
        f'<EDFieldList><FieldNo>60</FieldNo><FieldValue>7700000001</FieldValue></EDFieldList>'
        f'</EDDefineAnswerInfo>{ref("InitialED", 243)}</ED244>'
    )
    f["ED273_1.xml"] = (
        f'<ED273 {NS} {key(273, OTHER)}>'
        + payment("ED113", 301, 50000, "Первый")
        + payment("ED113", 302, 70000, "Второй")
        + payment("ED114", 303, 30000, "Третий")
        + "</ED273>"
    )
    f["ED275_1.xml"] = (
        f'<ED275 {NS} {key(275, OTHER)} TransKind="02" Sum="12345" PayerBIC="044525999" '
        f'PayeeBIC="044525000">{ref("EDRefID", 301, OTHER)}</ED275>'
    )
    f["ED276_1.xml"] = (
        f'<ED276 {NS} {key(276, BANK, OTHER)} InfoCode="1">{ref("InitialED", 9, OTHER)}'
        f'{ref("EDRefID", 302, OTHER)}</ED276>'
    )
    f["ED274_1.xml"] = (
        f'<ED274 {NS} {key(274, BANK, OTHER)} InfoCode="4" SumPT="15000" AcptSum="10000">'
        f'<Annotation>Частично</Annotation>{ref("InitialED", 273, OTHER)}'
        f'{ref("EDRefID", 303, OTHER)}</ED274>'
    )
    f["ED318_1.xml"] = f'<ED318 {NS} {key(318)}/>'
    f["ED319_1.xml"] = f'<ED319 {NS} {key(319)}><SigValue>AAAA</SigValue></ED319>'
    f["ED330_1.xml"] = (
        f'<ED330 {NS} {key(330)} SystemRs="1"><CorrectionDescription>Продление'
        f'</CorrectionDescription></ED330>'
    )
    f["ED333_1.xml"] = (
        f'<ED333 {NS} {key(333)} ProcessCode="12"><ProcessDescription>Рейс'
        f'</ProcessDescription></ED333>'
    )
    f["ED373_1.xml"] = f'<ED373 {NS} {key(373, BANK, CBR)} DictionRequest="1"/>'
    f["ED374_1.xml"] = ed374(374, initial=373)
    f["ED374_3.xml"] = ed374(375, bics=("044525444",))
    f["ED374_4.xml"] = ed374(376, bics=("044525555", "044525111"))
    # A directory from another participant changes nothing.
    f["ED374_2.xml"] = ed374(377, bics=("044525666",)).replace(f'EDAuthor="{CBR}"', f'EDAuthor="{OTHER}"')
    return f


def main():
    out = sys.argv[1]
    folder = os.path.join(out, "vp2603", "05")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(out, "zn_UFEBC.ini"), "wb") as h:
        h.write(
            ("[UFEBC]\r\nPathMask=" + out + "/vpГГММ/ДД/\r\nFileMask=*.xml\r\nBIC=044525999\r\n")
            .encode("cp1251")
        )
    for name, body in files().items():
        text = '<?xml version="1.0" encoding="windows-1251"?>\n' + body + "\n"
        with open(os.path.join(folder, name), "wb") as h:
            h.write(text.encode("cp1251"))


if __name__ == "__main__":
    main()
