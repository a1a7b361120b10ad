#!/usr/bin/python3
"""Writes a sample UFEBS business day for the day-load tests.

    make_day.py ROOT            the day 2026-03-05 under ROOT/vp2603/05/ and ROOT/zn_UFEBC.ini

The bank's BIC is 044525999, so its participant code is 4525999000. The files carry the
four packet kinds, single messages, a transport envelope, a signature envelope, seeded
duplicates, wrong dates, a packet for another bank, a CP866 file, a UTF-8 file with a BOM,
"ed:" names, an unknown type and a file that is not XML. File times are set one minute apart
in the order of the list, so the load order is fixed.
"""
import base64
import os
import sys
import time

NS = 'urn:cbr-ru:ed:v2.0'
BANK = '4525999000'
CBR = '4583001999'
DAY = '2026-03-05'


def ed101(no, author=CBR, date=DAY, payer='40702810000000000001', summ=150000, bic='044525999'):
    return (f'<ED101 xmlns="{NS}" EDNo="{no}" EDDate="{date}" EDAuthor="{author}" '
            f'ChargeOffDate="{date}" ReceiptDate="{date}" Priority="5" Sum="{summ}" TransKind="01" '
            f'PaytKind="1" SystemCode="02"><AccDoc AccDocNo="{no}" AccDocDate="{date}"/>'
            f'<Payer PersonalAcc="{payer}" INN="7700000001"><Name>ООО "Ромашка"</Name>'
            f'<Bank BIC="044525000" CorrespAcc="30101810000000000000"/></Payer>'
            f'<Payee PersonalAcc="40702810900000000002" INN="7700000002"><Name>АО Лютик</Name>'
            f'<Bank BIC="{bic}" CorrespAcc="30101810400000000999"/></Payee>'
            f'<Purpose>Оплата по счету {no}</Purpose></ED101>')


def ed103(no, author=CBR):
    return (f'<ED103 xmlns="{NS}" EDNo="{no}" EDDate="{DAY}" EDAuthor="{author}" '
            f'Sum="20000" TransKind="02" PaytKind="1" Priority="5" PaytCondition="1" '
            f'SystemCode="02"><AccDoc AccDocNo="{no}" AccDocDate="{DAY}"/>'
            f'<Payer PersonalAcc="40702810000000000003"><Name>Плательщик</Name>'
            f'<Bank BIC="044525000"/></Payer><Payee PersonalAcc="40702810000000000004">'
            f'<Name>Получатель</Name><Bank BIC="044525999"/></Payee>'
            f'<Purpose>Требование</Purpose></ED103>')


def ed113(no):
    return (f'<ED113 xmlns="{NS}" EDNo="{no}" EDDate="{DAY}" EDAuthor="{CBR}" '
            f'EDReceiver="{BANK}" Sum="20000" TransKind="02" Priority="5" PaytCondition="1">'
            f'<AccDoc AccDocNo="{no}" AccDocDate="{DAY}"/>'
            f'<Payer PersonalAcc="40702810000000000003"><Name>Плательщик</Name>'
            f'<Bank BIC="044525000"/></Payer><Payee PersonalAcc="40702810000000000004">'
            f'<Name>Получатель</Name><Bank BIC="044525999"/></Payee>'
            f'<Purpose>Требование</Purpose></ED113>')


def ed114(no):
    return (f'<ED114 xmlns="{NS}" EDNo="{no}" EDDate="{DAY}" EDAuthor="{CBR}" '
            f'EDReceiver="{BANK}" Sum="20000" TransKind="06" Priority="5">'
            f'<AccDoc AccDocNo="{no}" AccDocDate="{DAY}"/>'
            f'<Payer PersonalAcc="40702810000000000003"><Name>Плательщик</Name>'
            f'<Bank BIC="044525000"/></Payer><Payee PersonalAcc="40702810000000000004">'
            f'<Name>Получатель</Name><Bank BIC="044525999"/></Payee>'
            f'<Purpose>Инкассовое поручение</Purpose></ED114>')


def ed274(no, ref_no):
    return (f'<ED274 xmlns="{NS}" EDNo="{no}" EDDate="{DAY}" EDAuthor="{CBR}" '
            f'EDReceiver="{BANK}" InfoCode="1"><Annotation>Извещение</Annotation>'
            f'<EDRefID EDNo="{ref_no}" EDDate="{DAY}" EDAuthor="{BANK}"/></ED274>')


def ed283(no):
    return (f'<ED283 xmlns="{NS}" EDNo="{no}" EDDate="{DAY}" EDAuthor="{CBR}" '
            f'CashOperKind="1" CashOperDate="{DAY}" CashOperSum="500000" OrgBIC="044525999" '
            f'BICPBR="044525000" DocDate="{DAY}" AccSpec="30101810400000000999">'
            f'<OrgName>АО Банк</OrgName><BankNoteInfo CashType="1" Nominal="500000" Sum="500000"/>'
            f'<Annotation>Подкрепление</Annotation>'
            f'<ReqOfficialPersonInfo HoldPosition="Кассир" Name="Иванов И.И."/></ED283>')


def ed201(no, ref_no, date=DAY, author=CBR, prefix=''):
    return (f'<{prefix}ED201 xmlns{":" + prefix[:-1] if prefix else ""}="{NS}" EDNo="{no}" '
            f'EDDate="{date}" EDAuthor="{author}" EDReceiver="{BANK}" CtrlCode="3001" '
            f'CtrlTime="{DAY}T10:00:00Z"><{prefix}Annotation>Отказ</{prefix}Annotation>'
            f'<{prefix}EDRefID EDNo="{ref_no}" EDDate="{DAY}" EDAuthor="{BANK}"/></{prefix}ED201>')


def ed205(no, ref_no, prefix=''):
    return (f'<{prefix}ED205 xmlns{":" + prefix[:-1] if prefix else ""}="{NS}" EDNo="{no}" '
            f'EDDate="{DAY}" EDAuthor="{CBR}" EDReceiver="{BANK}" StatusStateCode="01" '
            f'CtrlTime="{DAY}T09:00:00Z"><{prefix}EDRefID EDNo="{ref_no}" EDDate="{DAY}" EDAuthor="{BANK}"/></{prefix}ED205>')


def ed206(no, ref_no, session=None, annotation=None):
    s = (f'<ProcessingDetails><Session><SessionID>{session}</SessionID></Session>'
         f'</ProcessingDetails>' if session else '')
    return (f'<ED206 xmlns="{NS}" EDNo="{no}" EDDate="{DAY}" EDAuthor="{CBR}" '
            f'EDReceiver="{BANK}" Acc="30101810400000000999" BICCorr="044525000" '
            f'Sum="150000" TransDate="{DAY}" TransTime="10:00:00" DC="1">'
            f'<AccDoc AccDocNo="{ref_no}" AccDocDate="{DAY}"/>'
            f'<EDRefID EDNo="{ref_no}" EDDate="{DAY}" EDAuthor="{BANK}"/>{s}</ED206>')


def ed211(no, kind, session, enter, debit, credit, out):
    return (f'<ED211 xmlns="{NS}" EDNo="{no}" EDDate="{DAY}" EDAuthor="{CBR}" EDReceiver="{BANK}" '
            f'AbstractKind="{kind}" InquirySession="{session}" Acc="30101810400000000999" '
            f'BIC="044525999" EndTime="18:00:00" '
            f'EnterBal="{enter}" DebetSum="{debit}" CreditSum="{credit}" OutBal="{out}" '
            f'AbstractDate="{DAY}"><TransInfo AccDocNo="7" AccDocDate="{DAY}" BICCorr="044525000" '
            f'PayerPersonalAcc="40702810000000000001" TransKind="01" DC="2" Sum="150000" '
            f'TurnoverKind="1"><EDRefID EDNo="1" EDDate="{DAY}" '
            f'EDAuthor="{CBR}"/></TransInfo></ED211>')


def ed999(no):
    return (f'<ED999 xmlns="{NS}" EDNo="{no}" EDDate="{DAY}" EDAuthor="{CBR}" '
            f'CreationDateTime="{DAY}T08:00:00Z"/>')


def packet(kind, no, items, receiver=BANK, author=CBR, extra=''):
    return (f'<{kind} xmlns="{NS}" EDNo="{no}" EDDate="{DAY}" EDAuthor="{author}" '
            f'EDReceiver="{receiver}"{extra}>' + ''.join(items) + f'</{kind}>')


def doc(body, encoding='windows-1251'):
    return f'<?xml version="1.0" encoding="{encoding}"?>\n{body}\n'


def files():
    epd = packet('PacketEPD', 100, [ed101(1), ed101(2), ed101(3), ed103(4)],
                 extra=' EDQuantity="4" Sum="470000" SystemCode="02"')
    # A service packet holds only the service messages its schema lists (no ED231, no ED999).
    esid = packet('PacketESID', 200, [ed201(10, 1), ed205(11, 2), ed206(12, 3),
                                     ed211(15, 1, 1, 1000000, 300000, 500000, 1200000)],
                  extra=' EDQuantity="4"><Session><SessionID>3</SessionID></Session')
    eid = packet('PacketEID', 300, [ed113(20), ed114(21), ed274(22, 4)], extra=' EDQuantity="3"')
    cash = packet('PacketCash', 400, [ed101(30), ed283(31)])
    other_bank = packet('PacketEPD', 500, [ed101(40, author='2222222000')],
                        receiver='1111111000', author='2222222000',
                        extra=' EDQuantity="1" Sum="150000" SystemCode="02"')
    inner = doc(packet('PacketESID', 600, [ed206(60, 5, session='1')],
                       extra=' EDQuantity="1"')).encode('cp1251')
    sig = (f'<SigEnvelope xmlns="urn:cbr-ru:dsig:env:v1.1"><SigContainer>'
           f'<MACValue>QUJD</MACValue></SigContainer>'
           f'<Object>{base64.b64encode(inner).decode()}</Object></SigEnvelope>')
    env = ('<Envelope xmlns="http://www.w3.org/2003/05/soap-envelope"><Header>'
           '<MessageInfo><To>uic:4525999000</To><From>uic:4583001999</From>'
           '<MessageID>guid:1234</MessageID><MessageType>3</MessageType>'
           f'<CreateTime>{DAY}T07:00:00Z</CreateTime></MessageInfo>'
           '<AcknowledgementInfo><AcknowledgementType>2</AcknowledgementType>'
           '<ResultCode>0</ResultCode><ResultText>Принят, имя файла: ED_0001.xml, ок</ResultText>'
           '</AcknowledgementInfo></Header><Body/></Envelope>')
    return [
        ('PEPD_05_000000100.xml', doc(epd).encode('cp1251')),
        ('PESID_05_000000200.xml', doc(esid).encode('cp1251')),
        ('PEID_05_000000300.xml', doc(eid).encode('cp1251')),
        ('Cash_05_000000400.xml', doc(cash).encode('cp1251')),
        # The same ED101 again as a single message: a copy, no log line.
        ('ED101_05_000000001.xml', doc(ed101(1)).encode('cp1251')),
        # The same ED205 again: level 8.
        ('ED205_05_000000011.xml', doc(ed205(11, 2)).encode('cp1251')),
        # An ED201 of the day before: level 2.
        ('ED201_04_000000050.xml', doc(ed201(50, 9, date='2026-03-04')).encode('cp1251')),
        # A packet for another bank: level 9.
        ('PEPD_05_000000500.xml', doc(other_bank).encode('cp1251')),
        # CP866 bytes, declared as such: an encoding the messages never come in, refused (read
        # as windows-1251 its texts would be others).
        ('ED201_05_000000051.xml', doc(ed201(51, 7), 'cp866').encode('cp866')),
        # UTF-8 with a byte-order mark.
        ('ED206_05_000000052.xml', b'\xef\xbb\xbf' + doc(ed206(52, 8), 'utf-8').encode('utf-8')),
        # Prefixed names.
        ('ED205_05_000000053.xml', doc(ed205(53, 9, prefix='ed:')).encode('cp1251')),
        ('junk.xml', b'\x00\x01\x02 not xml at all \xff\xfe'),
        ('SIG_05_000000600.xml', doc(sig).encode('cp1251')),
        ('ENV_05_1234.xml', doc(env, 'utf-8').encode('utf-8')),
        ('ED106_05_000000070.xml', doc(f'<ED106 xmlns="{NS}" EDNo="70" EDDate="{DAY}" '
                                       f'EDAuthor="{CBR}"/>').encode('cp1251')),
        # The same PacketEPD again in another file: level 8, nothing of it is taken.
        ('PEPD_05_000000100_copy.xml', doc(epd).encode('cp1251')),
        ('ED999_05_000000080.xml', doc(ed999(80)).encode('cp1251')),
    ]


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
