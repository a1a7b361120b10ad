#!/usr/bin/python3
"""Writes a business day of service messages for the service-message tests.

    make_service_day.py ROOT     the day 2026-03-05 under ROOT/vp2603/05/ and ROOT/zn_UFEBC.ini

The bank is 4525999000 (BIC 044525999), the Bank of Russia 4583001999. The day holds single
files, a PacketESID and a PacketEID: the requests the bank sent (ED202-ED204, ED210, ED218,
ED220, ED240, ED242, ED243) each with the answers the linking table names, two ED207 and two
ED211 in one PacketESID with rows of their own, an ED209 for the stop list, an ED213 with its
ED103, an ED215 with a copy, an ED245, an ED208 of another day inside the PacketEID, a
repeated ED208, and an ED245 and an ED211 outside their schemas.
"""
import os
import sys
import time

NS = 'urn:cbr-ru:ed:v2.0'
BANK = '4525999000'
CBR = '4583001999'
DAY = '2026-03-05'


def key(no, author=BANK, date=DAY):
    return f'EDNo="{no}" EDDate="{date}" EDAuthor="{author}"'


def el(name, attrs='', body=''):
    return f'<{name} xmlns="{NS}" {attrs}>{body}</{name}>' if body else \
        f'<{name} xmlns="{NS}" {attrs}/>'


def ref(tag, no, author=BANK, date=DAY):
    return f'<{tag} {key(no, author, date)}/>'


# Requests the bank sent.
def sent(t, no, extra=''):
    return el(t, f'{key(no)} EDReceiver="{CBR}" {extra}', ref('EDRefID', 9000 + no, CBR))


def ed201(no, ref_no, ctrl='3001', ann='Отказ', ctrl_time=f'{DAY}T10:00:00Z'):
    return el('ED201', f'{key(no, CBR)} EDReceiver="{BANK}" CtrlCode="{ctrl}" '
                       f'CtrlTime="{ctrl_time}"',
              f'<Annotation>{ann}</Annotation>' + ref('EDRefID', ref_no))


def ed205(no, initial):
    return el('ED205', f'{key(no, CBR)} EDReceiver="{BANK}" StatusStateCode="01" '
                       f'CtrlTime="{DAY}T09:00:00Z"',
              ref('InitialED', initial) + ref('EDRefID', 9000 + initial, CBR))


def answer(t, no, initial, extra='', body=''):
    return el(t, f'{key(no, CBR)} EDReceiver="{BANK}" {extra}', ref('InitialED', initial) + body)


def ed208(no, refno, code, ctrl='', ann='', date=DAY):
    a = f' CtrlCode="{ctrl}"' if ctrl else ''
    body = (f'<Annotation>{ann}</Annotation>' if ann else '') + ref('EDRefID', refno)
    return el('ED208', f'{key(no, CBR, date)} EDReceiver="{BANK}" ResultCode="{code}"{a}', body)


def trans(docno, dc, summ, payee="40702810900000000002"):
    return (f'<TransInfo AccDocNo="{docno}" AccDocDate="{DAY}" BICCorr="044525000" DC="{dc}" '
            f'Sum="{summ}" PayeePersonalAcc="{payee}" PayerPersonalAcc="40702810000000000001" '
            f'TransKind="01" TurnoverKind="1"><EDRefID {key(docno, CBR)}/></TransInfo>')


def ed211(no, acc, rows, initial=None):
    body = (ref('InitialED', initial) if initial else '') + ''.join(rows)
    return el('ED211', f'{key(no, CBR)} EDReceiver="{BANK}" AbstractKind="1" InquirySession="1" '
                       f'Acc="{acc}" EnterBal="1000000" DebetSum="30000" CreditSum="50000" '
                       f'OutBal="1020000" AbstractDate="{DAY}" EndTime="18:00:00" BIC="044525000"', body)


def ed207(no, initial, sums):
    rows = ''.join(f'<EDInfo Sum="{s}" FileDate="{DAY}">{ref("EDRefID", 700 + i + no, BANK)}'
                   f'</EDInfo>' for i, s in enumerate(sums))
    return answer('ED207', no, initial, f'StatusCode="01" QuantityED="5" Sum="100000"', rows)


def ed103(no):
    return (f'<ED103 {key(no, CBR)} Sum="20000" TransKind="02" PaytKind="1" Priority="5" PaytCondition="1" '
            f'SystemCode="02"><AccDoc AccDocNo="{no}" AccDocDate="{DAY}"/>'
            f'<Payer PersonalAcc="40702810000000000003"><Name>Плательщик</Name>'
            f'<Bank BIC="044525999"/></Payer><Payee PersonalAcc="40702810000000000004">'
            f'<Name>Получатель</Name><Bank BIC="044525000"/></Payee>'
            f'<Purpose>Требование</Purpose></ED103>')


def packet(kind, no, items):
    return (f'<{kind} xmlns="{NS}" {key(no, CBR)} EDReceiver="{BANK}" '
            f'EDQuantity="{len(items)}">' + ''.join(items) + f'</{kind}>')


def doc(body):
    return (f'<?xml version="1.0" encoding="windows-1251"?>\n{body}\n').encode('cp1251')


def files():
    out = []

    def single(name, body):
        out.append((name, doc(body)))

    # The linking table: each request with the answers the day holds for it.
    single('ED202_601.xml', sent('ED202', 601, 'EDInquiryCode="RSTS"'))
    single('ED205_801.xml', ed205(801, 601))
    single('ED201_802.xml', ed201(802, 601))
    single('ED202_602.xml', sent('ED202', 602, 'EDInquiryCode="RCPY"'))
    single('ED215_803.xml', answer('ED215', 803, 602, 'StatusStateCode="01" QuantityED="1" '
                                   'Sum="20000"', f'<EDCopy CtrlCode="0000">{ed103(40)}</EDCopy>'))
    single('ED202_603.xml', sent('ED202', 603, 'EDInquiryCode="RSTS"'))
    single('ED201_804.xml', ed201(804, 603, '0202', 'Нет ЭПС'))
    single('ED203_611.xml', el('ED203', f'{key(611)} EDReceiver="{CBR}" StatusCode="01" '
                                        f'GroupInquiryCode="1"'))
    single('ED203_612.xml', el('ED203', f'{key(612)} EDReceiver="{CBR}" StatusCode="01" '
                                        f'GroupInquiryCode="1"'))
    single('ED215_806.xml', answer('ED215', 806, 612, 'StatusStateCode="01" QuantityED="2" Sum="300"'))
    single('ED207_807.xml', ed207(807, 612, [100]))
    single('ED204_621.xml', sent('ED204', 621, 'Code="1"'))
    single('ED205_808.xml', ed205(808, 621))
    single('ED201_809.xml', ed201(809, 621))
    single('ED204_622.xml', sent('ED204', 622, 'Code="1"'))
    single('ED210_631.xml', el('ED210', f'{key(631)} EDReceiver="{CBR}" AbstractRequest="1" '
                                        f'AbstractDate="{DAY}" Acc="30101810400000000999"'))
    single('ED201_810.xml', ed201(810, 631))
    single('ED210_632.xml', el('ED210', f'{key(632)} EDReceiver="{CBR}" AbstractRequest="1" '
                                        f'AbstractDate="{DAY}"'))
    single('ED201_811.xml', ed201(811, 632, '3002', 'Нет счета'))
    single('ED218_641.xml', el('ED218', f'{key(641)} EDReceiver="{CBR}" ReportID="0000001" '
                                        f'ReportDate="{DAY}" MakingStatusCode="1"'))
    single('ED219_812.xml', answer('ED219', 812, 641, f'ReportID="0000001" ReportDate="{DAY}"',
                                   '<ReportContent>Отчет</ReportContent>'))
    single('ED220_651.xml', el('ED220', f'{key(651)} EDReceiver="{CBR}"'))
    single('ED211_813.xml', ed211(813, '30101810400000000999', [trans(1, 1, 100)], initial=651))
    single('ED240_661.xml', el('ED240', f'{key(661)} ExchangeTypeCode="1"'))
    single('ED241_814.xml', answer('ED241', 814, 661, '',
                                   f'<EDRequisiteList {key(101, CBR)} EDTypeNo="ED501" '
                                   f'EDProcessingTime="09:30:00"/>'))
    single('ED242_671.xml', el('ED242', f'{key(671)}', ref('EDRefID', 9671, CBR)))
    single('ED201_815.xml', ed201(815, 671))
    single('ED243_681.xml', el('ED243', f'{key(681)} EDReceiver="{CBR}" '
                                        f'EDDefineRequestCode="01"', ref('OriginalEPD', 401)))
    single('ED208_816.xml', ed208(816, 681, '1'))
    single('ED208_817.xml', ed208(817, 681, '3', '0100', 'Не доставлено'))
    # The ED201 of the ED210 answered by a statement: the statement wins.
    single('ED211_818.xml', ed211(818, '30101810400000000999', [trans(2, 2, 200)], initial=631))
    # A repeated ED208: refused with the trace line of the first file.
    single('ED208_816_copy.xml', ed208(816, 681, '1'))
    # A stop-list notice and an acceptance request with its payment request.
    single('ED209_820.xml', el('ED209', f'{key(820, CBR)} EDReceiver="{BANK}" '
                                        f'OperatingModeCode="3" BeginDate="{DAY}" BIC="044525000" '
                                        f'UIS="4525000000" StoppageReason="1"',
                               '<Annotation>' + 'А' * 100 + '</Annotation>'))
    single('ED213_821.xml', el('ED213', f'{key(821, CBR)} EDReceiver="{BANK}"', ed103(41)))
    single('ED245_822.xml', el('ED245', f'{key(822, CBR)} EDReceiver="{BANK}" IMQuantity="2"',
                               '<IMGroupInfo EDTypeNo="208" ReceiverTypeCode="2" '
                               'IMGroupQuantity="1">'
                               f'<IMInfo {key(816, CBR)}><RefPacketEID {key(900, CBR)}/></IMInfo>'
                               '</IMGroupInfo>'))
    # The same list with a group that names no type: refused whole.
    single('ED245_823.xml', el('ED245', f'{key(823, CBR)} EDReceiver="{BANK}" IMQuantity="1"',
                               '<IMGroupInfo ReceiverTypeCode="1" IMGroupQuantity="1">'
                               f'<IMInfo {key(817, CBR)}/></IMGroupInfo>'))
    # One PacketESID with two ED207 and two ED211, each with rows of its own.
    esid = packet('PacketESID', 830, [
        ed207(831, 611, [500, 700]),
        ed207(832, 9999, [900]),
        ed211(833, '30101810400000000999', [trans(11, 1, 1100), trans(12, 2, 1200)]),
        ed211(834, '40702810000000000077', [trans(21, 2, 2100)]),
    ])
    single('PESID_830.xml', esid)
    # A statement with a tag its schema does not have: refused whole.
    single('ED211_835.xml', ed211(835, '40702810000000000088', [trans(31, 2, 3100)]).replace(
        '<TransInfo', '<Bogus Tag="1"/><TransInfo', 1))
    # A PacketEID with an ED208 of the day before (filed: the packet carries other days).
    single('PEID_840.xml', packet('PacketEID', 840, [
        ed208(841, 681, '2', date='2026-03-04'),
    ]))
    return out


def main():
    root = os.path.abspath(sys.argv[1])
    folder = os.path.join(root, 'vp2603', '05')
    os.makedirs(folder, exist_ok=True)
    base = time.mktime((2026, 3, 5, 9, 0, 0, 0, 0, -1))
    for i, (name, data) in enumerate(files()):
        path = os.path.join(folder, name)
        with open(path, 'wb') as f:
            f.write(data)
        t = base + 60 * i
        os.utime(path, (t, t))
    with open(os.path.join(root, 'zn_UFEBC.ini'), 'w', encoding='cp1251', newline='\r\n') as f:
        f.write('[UFEBC]\nPathMask=' + root + '/vpГГММ/ДД/\nFileMask=*.xml\nBIC=044525999\n')


if __name__ == '__main__':
    main()
