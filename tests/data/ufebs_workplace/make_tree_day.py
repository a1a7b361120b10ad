#!/usr/bin/python3
"""Writes a sample UFEBS business day for the workplace's tree, index and window tests.

    make_tree_day.py ROOT       the day 2026-03-05 under ROOT/vp2603/05/, ROOT/zn_UFEBC.ini

The bank's BIC is 044525999 (participant code 4525999000, correspondent account
30101810400000000999). The day holds:
  - PacketEPD 100 from the Bank of Russia: ED101 1 (1500.00), 2 (2000.00), 3 (500.00),
    4 (700.00), credits to the bank's clients; ED206 credit 1 and 3 in session 2, 2 in session 5;
    4 has no ED206 and is listed in the statement of session 5;
  - PacketEPD 900 of the bank: ED101 101 (300.00, ED206 debit in session 2) and 102 (250.00,
    refused by an ED201; an ED207 entry with status 04 names it);
  - the ED205 on packet 900, ED211 statements: on another account (session 3) first, the
    bank's session 2 and 5 and the final statement (all but 102 and 4 listed);
  - PacketEID 300: ED113 20, ED114 21, ED113 23;
  - the test types: ED274 22 answering ED113 20, ED222 cash notice 40 (credit 100.00, no
    session), ED273 24, ED208 26 on the ED274;
  - ED101 1 again alone in a file (a copy).
The final statement's credit turnover (4000.00) differs from the credited documents.
File times are one minute apart in the order written, so the load order is fixed.
"""
import os
import sys
import time

NS = 'urn:cbr-ru:ed:v2.0'
BANK = '4525999000'
CBR = '4583001999'
DAY = '2026-03-05'
CORR = '30101810400000000999'


def ed101(no, summ, author=CBR, incoming=True, payee_acc='40702810900000000002'):
    payer_bic, payee_bic = ('044525000', '044525999') if incoming else ('044525999', '044525000')
    return (f'<ED101 EDNo="{no}" EDDate="{DAY}" EDAuthor="{author}" ChargeOffDate="{DAY}" '
            f'ReceiptDate="{DAY}" Priority="5" Sum="{summ}" TransKind="01" PaytKind="1" '
            f'SystemCode="02"><AccDoc AccDocNo="{no}" AccDocDate="{DAY}"/>'
            f'<Payer PersonalAcc="4070281000000000000{no % 10}" INN="7700000001">'
            f'<Name>ООО Плательщик {no}</Name><Bank BIC="{payer_bic}" '
            f'CorrespAcc="30101810000000000000"/></Payer>'
            f'<Payee PersonalAcc="{payee_acc}" INN="7700000002"><Name>АО Получатель {no}</Name>'
            f'<Bank BIC="{payee_bic}" CorrespAcc="{CORR}"/></Payee>'
            f'<Purpose>Оплата по счету {no}</Purpose></ED101>')


def ed103(no, root, summ):
    # The collection order ED113 (with its acceptance condition) or the order ED114.
    kind = ' TransKind="02" PaytCondition="1"' if root == 'ED113' else ' TransKind="06"'
    return (f'<{root} EDNo="{no}" EDDate="{DAY}" EDAuthor="{CBR}" EDReceiver="{BANK}" '
            f'Sum="{summ}"{kind} Priority="5" SystemCode="02">'
            f'<AccDoc AccDocNo="{no}" AccDocDate="{DAY}"/>'
            f'<Payer PersonalAcc="40702810000000000003"><Name>Плательщик {no}</Name>'
            f'<Bank BIC="044525999"/></Payer><Payee PersonalAcc="40702810000000000004">'
            f'<Name>Получатель {no}</Name><Bank BIC="044525000"/></Payee>'
            f'<Purpose>Требование {no}</Purpose></{root}>')


def ed206(no, ref_no, summ, dc, session, author=CBR, ref_author=CBR, time_='10:00:00'):
    return (f'<ED206 EDNo="{no}" EDDate="{DAY}" EDAuthor="{author}" EDReceiver="{BANK}" '
            f'Acc="{CORR}" BICCorr="044525000" Sum="{summ}" DC="{dc}" TransDate="{DAY}" '
            f'TransTime="{time_}"><AccDoc AccDocNo="{ref_no}" AccDocDate="{DAY}"/>'
            f'<EDRefID EDNo="{ref_no}" EDDate="{DAY}" EDAuthor="{ref_author}"/>'
            f'<ProcessingDetails><Session><SessionID>{session}</SessionID></Session>'
            f'</ProcessingDetails></ED206>')


def trans(no, summ, dc, author):
    return (f'<TransInfo AccDocNo="{no}" AccDocDate="{DAY}" BICCorr="044525000" DC="{dc}" '
            f'PayerPersonalAcc="4070281000000000000{no % 10}" Sum="{summ}" TransKind="01" '
            f'TurnoverKind="1"><EDRefID EDNo="{no}" EDDate="{DAY}" '
            f'EDAuthor="{author}"/></TransInfo>')


def ed211(no, kind, session, acc, enter, debit, credit, out, items, end='18:00:00'):
    # A turnover of nothing is left out: the sums are positive where given.
    turnover = (f' DebetSum="{debit}"' if debit else '') + (f' CreditSum="{credit}"' if credit else '')
    return (f'<ED211 EDNo="{no}" EDDate="{DAY}" EDAuthor="{CBR}" EDReceiver="{BANK}" '
            f'AbstractKind="{kind}" InquirySession="{session}" BIC="044525999" Acc="{acc}" EnterBal="{enter}"'
            f'{turnover} OutBal="{out}" AbstractDate="{DAY}" '
            f'EndTime="{end}">' + ''.join(items) + '</ED211>')


def packet(kind, no, items, receiver=BANK, author=CBR, extra=''):
    return (f'<{kind} xmlns="{NS}" EDNo="{no}" EDDate="{DAY}" EDAuthor="{author}" '
            f'EDReceiver="{receiver}"{extra}>' + ''.join(items) + f'</{kind}>')


def single(body):
    return body.replace('>', f' xmlns="{NS}">', 1) if 'xmlns' not in body.split('>')[0] else body


def doc(body):
    return f'<?xml version="1.0" encoding="windows-1251"?>\n{body}\n'


def files():
    epd = packet('PacketEPD', 100, [ed101(1, 150000), ed101(2, 200000), ed101(3, 50000),
                                    ed101(4, 70000)],
                 extra=' EDQuantity="4" Sum="470000" SystemCode="02"')
    own = packet('PacketEPD', 900,
                 [ed101(101, 30000, author=BANK, incoming=False, payee_acc='40101810800000010041'),
                  ed101(102, 25000, author=BANK, incoming=False)],
                 receiver=CBR, author=BANK, extra=' EDQuantity="2" Sum="55000" SystemCode="02"')
    credits = [trans(1, 150000, 2, CBR), trans(2, 200000, 2, CBR), trans(3, 50000, 2, CBR),
               trans(101, 30000, 1, BANK)]
    esid = packet('PacketESID', 200, [
        ed206(10, 1, 150000, 2, 2), ed206(11, 3, 50000, 2, 2, time_='10:05:00'),
        ed206(12, 2, 200000, 2, 5, time_='15:00:00'),
        ed206(13, 101, 30000, 1, 2, ref_author=BANK),
        f'<ED205 EDNo="14" EDDate="{DAY}" EDAuthor="{CBR}" EDReceiver="{BANK}" '
        f'StatusStateCode="30" CtrlTime="{DAY}T09:00:00Z">'
        f'<EDRefID EDNo="900" EDDate="{DAY}" EDAuthor="{BANK}"/>'
        f'<Session><SessionID>2</SessionID></Session></ED205>',
        f'<ED201 EDNo="15" EDDate="{DAY}" EDAuthor="{CBR}" EDReceiver="{BANK}" CtrlCode="3001" '
        f'CtrlTime="{DAY}T10:00:00Z"><Annotation>Отказ по реквизитам</Annotation>'
        f'<EDRefID EDNo="102" EDDate="{DAY}" EDAuthor="{BANK}"/></ED201>',
        f'<ED207 EDNo="16" EDDate="{DAY}" EDAuthor="{CBR}" EDReceiver="{BANK}" StatusCode="04" '
        f'QuantityED="1" Sum="25000"><EDInfo Sum="25000">'
        f'<EDRefID EDNo="102" EDDate="{DAY}" EDAuthor="{BANK}"/></EDInfo></ED207>',
    ], extra=' EDQuantity="7"')
    statements = [
        ed211(17, 1, 3, '30101810000000000111', 0, 0, 0, 0, []),
        ed211(18, 1, 2, CORR, 1000000, 30000, 200000, 1170000,
              [trans(1, 150000, 2, CBR), trans(3, 50000, 2, CBR), trans(101, 30000, 1, BANK)],
              end='12:00:00'),
        ed211(19, 1, 5, CORR, 1170000, 0, 270000, 1440000,
              [trans(2, 200000, 2, CBR), trans(4, 70000, 2, CBR)], end='16:30:00'),
        ed211(25, 0, 0, CORR, 1000000, 30000, 400000, 1370000, credits + [trans(4, 70000, 2, CBR)]),
    ]
    eid = packet('PacketEID', 300, [ed103(20, 'ED113', 11300), ed103(21, 'ED114', 11400),
                                    ed103(23, 'ED113', 11500)], extra=' EDQuantity="3"')
    ed274 = (f'<ED274 xmlns="{NS}" EDNo="22" EDDate="{DAY}" EDAuthor="{CBR}" EDReceiver="{BANK}" '
             f'InfoCode="1"><Annotation>Принято</Annotation>'
             f'<EDRefID EDNo="20" EDDate="{DAY}" EDAuthor="{CBR}"/></ED274>')
    ed222 = (f'<ED222 xmlns="{NS}" EDNo="40" EDDate="{DAY}" EDAuthor="{CBR}" CashDC="1" '
             f'CashDocNo="77" CashDocDate="{DAY}" Sum="10000" CashAcc="20202810000000000001" '
             f'BIC="044525000" CorrAcc="30101810000000000000">'
             f'<EDRefID EDNo="77" EDDate="{DAY}" EDAuthor="{BANK}"/></ED222>')
    ed208 = (f'<ED208 xmlns="{NS}" EDNo="26" EDDate="{DAY}" EDAuthor="{CBR}" EDReceiver="{BANK}" '
             f'ResultCode="0"><Annotation>Уведомление принято</Annotation>'
             f'<EDRefID EDNo="22" EDDate="{DAY}" EDAuthor="{CBR}"/></ED208>')
    ed273 = (f'<ED273 xmlns="{NS}" EDNo="24" EDDate="{DAY}" EDAuthor="{CBR}" '
             f'EDReceiver="{BANK}"/>')
    return [
        ('PEPD_05_000000100.xml', doc(epd)),
        ('PEPD_05_000000900.xml', doc(own)),
        ('PESID_05_000000200.xml', doc(esid)),
    ] + [
        # One statement a packet, as the statements come.
        (f'PESID_05_00000020{i + 1}.xml', doc(packet('PacketESID', 201 + i, [st],
                                                     extra=' EDQuantity="1"')))
        for i, st in enumerate(statements)
    ] + [
        ('PEID_05_000000300.xml', doc(eid)),
        ('ED274_05_000000022.xml', doc(ed274)),
        ('ED222_05_000000040.xml', doc(ed222)),
        ('ED273_05_000000024.xml', doc(ed273)),
        ('ED208_05_000000026.xml', doc(ed208)),
        # ED101 1 again alone in a file: a copy, registered but never in the index.
        ('ED101_05_000000001.xml', doc(single(ed101(1, 150000)))),
    ]


def write_day(root, files):
    """Writes `files` (name, text) into the day folder under `root`, one minute apart in that
    order, and the settings file that finds them."""
    folder = os.path.join(root, 'vp2603', '05')
    os.makedirs(folder, exist_ok=True)
    base = time.mktime((2026, 3, 5, 9, 0, 0, 0, 0, -1))
    for i, (name, text) in enumerate(files):
        path = os.path.join(folder, name)
        with open(path, 'wb') as f:
            f.write(text.encode('cp1251'))
        t = base + 60 * i
        os.utime(path, (t, t))
    with open(os.path.join(root, 'zn_UFEBC.ini'), 'w', encoding='cp1251', newline='\r\n') as f:
        f.write('[UFEBC]\nPathMask=' + root + '/vpГГММ/ДД/\nFileMask=*.xml\nBIC=044525999\n'
                'CorrAcc=' + CORR + '\n')


def main():
    write_day(os.path.abspath(sys.argv[1]), files())


if __name__ == '__main__':
    main()
