#!/usr/bin/python3
"""Two business days of presented orders for the ED274 report (the bank 4525999000).

    ufebs_ed274_days.py OUT

writes OUT/zn_UFEBC.ini and the day folders OUT/vp1709/20/ and OUT/vp1709/21/. On 20 September
2017 an ED273 of another participant carries an ED113 (301) and an ED114 (303). On 21 September
the bank's two ED274 answer those orders of the earlier ED273, and a third ED274 names an
ED273 of the 21st that the day does not hold. Files are windows-1251.
"""
import os
import sys

NS = 'xmlns="urn:cbr-ru:ed:v2.0"'
DAY1 = "2017-09-20"
DAY2 = "2017-09-21"
BANK = "4525999000"
OTHER = "4525000000"


def payment(tag, no, sum_, payer):
    return (
        f'<{tag} EDNo="{no}" EDDate="{DAY1}" EDAuthor="{OTHER}" EDReceiver="{BANK}" '
        f'Sum="{sum_}" TransKind="{"02" if tag == "ED113" else "06"}" Priority="5"'
        + (' PaytCondition="1">' if tag == "ED113" else ">")
        + f'<AccDoc AccDocNo="{no}" AccDocDate="{DAY1}"/>'
        f'<Payer PersonalAcc="40702810000000000001" INN="7700000001"><Name>{payer}</Name>'
        f'<Bank BIC="044525999" CorrespAcc="30101810400000000999"/></Payer>'
        f'<Payee PersonalAcc="40702810900000000002" INN="7700000002"><Name>Взыскатель</Name>'
        f'<Bank BIC="044525000" CorrespAcc="30101810000000000000"/></Payee>'
        f'<Purpose>Требование {no}</Purpose></{tag}>'
    )


def ed274(no, init_no, init_date, order_no):
    return (
        f'<ED274 {NS} EDNo="{no}" EDDate="{DAY2}" EDAuthor="{BANK}" EDReceiver="{OTHER}" '
        f'InfoCode="4" SumPT="30000"><Annotation>Отказ {no}</Annotation>'
        f'<InitialED EDNo="{init_no}" EDDate="{init_date}" EDAuthor="{OTHER}"/>'
        f'<EDRefID EDNo="{order_no}" EDDate="{DAY1}" EDAuthor="{OTHER}"/></ED274>'
    )


def main():
    out = sys.argv[1]
    days = {
        ("20",): {
            "ED273_1.xml": f'<ED273 {NS} EDNo="273" EDDate="{DAY1}" EDAuthor="{OTHER}" '
            f'EDReceiver="{BANK}">'
            + payment("ED113", 301, 50000, "Первый плательщик")
            + payment("ED114", 303, 30000, "Третий плательщик")
            + "</ED273>",
        },
        ("21",): {
            "ED274_1.xml": ed274(41, 273, DAY1, 303),
            "ED274_2.xml": ed274(42, 273, DAY1, 301),
            "ED274_3.xml": ed274(43, 99, DAY2, 301),
        },
    }
    with open(os.path.join(out, "zn_UFEBC.ini"), "wb") as h:
        h.write(
            ("[UFEBC]\r\nPathMask=" + out + "/vpГГММ/ДД/\r\nFileMask=*.xml\r\nBIC=044525999\r\n")
            .encode("cp1251")
        )
    for (day,), files in days.items():
        folder = os.path.join(out, "vp1709", day)
        os.makedirs(folder, exist_ok=True)
        for name, body in files.items():
            text = '<?xml version="1.0" encoding="windows-1251"?>\n' + body + "\n"
            with open(os.path.join(folder, name), "wb") as h:
                h.write(text.encode("cp1251"))


if __name__ == "__main__":
    main()
