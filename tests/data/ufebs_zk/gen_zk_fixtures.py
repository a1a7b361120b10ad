#!/usr/bin/python3
"""Payment messages for the protection-code tests, written in windows-1251 into a folder:
one message of each protected payment type with hostile texts (& < > " ' line breaks,
Cyrillic, "A&B<C>'", "&#65;&#66"), an ED108 whose register holds 500 transfers, and an ED999.

Usage: gen_zk_fixtures.py FOLDER
"""
import os
import sys

NS = 'urn:cbr-ru:ed:v2.0'
HOSTILE = ['A&B<C>\'', '&#65;&#66', 'Кириллица "в кавычках"', 'x < y > z', 'a\r\nb', "'&'"]


def esc(s, attr=True):
    s = s.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
    if attr:
        s = s.replace('"', '&quot;').replace('\r', '&#13;').replace('\n', '&#10;')
    else:
        s = s.replace('\r', '&#13;')
    return s


def el(name, attrs=(), kids=(), text=None):
    a = ''.join(' %s="%s"' % (k, esc(v)) for k, v in attrs if v is not None)
    if text is not None:
        return '<%s%s>%s</%s>' % (name, a, esc(text, False), name)
    if not kids:
        return '<%s%s/>' % (name, a)
    return '<%s%s>%s</%s>' % (name, a, ''.join(kids), name)


def doc(root):
    return '<?xml version="1.0" encoding="windows-1251"?>\r\n' + root + '\r\n'


def key(no):
    return [('xmlns', NS), ('EDNo', str(no)), ('EDDate', '2026-03-05'),
            ('EDAuthor', '4525999000'), ('EDReceiver', '4525000000')]


def party(name, n):
    return el(name, [('INN', '77%08d' % n), ('KPP', '770101001'),
                     ('PersonalAcc', '40702810%012d' % n)],
              [el('Name', text=HOSTILE[n % len(HOSTILE)] + ' ООО «Ромашка»'),
               el('Bank', [('BIC', '044525999'), ('CorrespAcc', '30101810400000000999')])])


def common(n, purpose):
    return [el('SettleNotEarlier', kids=[el('SessionID', text='1')]),
            el('AccDoc', [('AccDocNo', str(n)), ('AccDocDate', '2026-03-04')]),
            party('Payer', n), party('Payee', n + 1),
            el('ParticipantBusinessScenario', text='BS1'),
            el('SettlementCondition', [('ConditionCode', 'RSRV')],
               [el('LiquidityReservationSchemeParameters',
                   [('CancelIfNotReserved', '1'), ('ConfirmationMessageAuthor', '4525000000')])]),
            el('Purpose', text=purpose)]


def di():
    return el('DepartmentalInfo', [('CBC', '18210102010011000110'), ('DrawerStatus', '01'),
                                   ('TaxPeriod', 'МС.03.2026'), ('DocDate', '0')])


def pd():
    return el('ProcessingDetails', [('BusinessScenario', 'X1'), ('CreditDate', '2026-03-05')],
              [el('Session', [('SessionType', 'Рейс')],
                  [el('SessionID', text='2'), el('SettlementTime', text='10:00:00')])])


def initial():
    return el('InitialED', [('EDNo', '7'), ('EDDate', '2026-03-01'), ('EDAuthor', '4525999000')])


def ed101(no):
    attrs = key(no) + [('TransKind', '01'), ('Priority', '5'), ('ReceiptDate', '2026-03-05'),
                       ('SystemCode', '02'), ('PaymentID', 'ИД' + HOSTILE[0]),
                       ('PaytKind', '1'), ('Sum', '123456'), ('ResField', HOSTILE[1])]
    return el('ED101', attrs, common(no, ' '.join(HOSTILE)) + [di(), initial(), pd()])


def ed103(no):
    attrs = key(no) + [('TransKind', '02'), ('Priority', '3'), ('PaytCondition', '1'),
                       ('AcptTerm', '5'), ('AcptSum', '100'), ('SystemCode', '02'),
                       ('IPBIC', '044525111'), ('Sum', '777')]
    kids = common(no, HOSTILE[2])
    kids.insert(4, el('IndirectParticipantInfo', [('IPBIC', '044525111'),
                                                  ('AggrementID', 'Д1')]))
    return el('ED103', attrs, kids + [initial(), pd()])


def ed104(no):
    attrs = key(no) + [('TransKind', '06'), ('Priority', '4'), ('SystemCode', '02'),
                       ('Sum', '1'), ('ReceiptDateCollectBank', '2026-03-02')]
    return el('ED104', attrs, common(no, HOSTILE[3]) + [di()])


def ed105(no):
    attrs = key(no) + [('TransKind', '16'), ('Priority', '5'), ('SystemCode', '02'),
                       ('Sum', '250'), ('TransContent', 'Сод. & <опер.>')]
    pp = el('PartialPayt', [('PaytNo', '2'), ('TransKind', '01'), ('SumResidualPayt', '50')],
            [el('AccDoc', [('AccDocNo', '9'), ('AccDocDate', '2026-02-01')])])
    return el('ED105', attrs, common(no, HOSTILE[5]) + [di(), pp])


def ed107(no):
    attrs = key(no) + [('TransKind', '01'), ('Priority', '5'), ('SystemCode', '02'),
                       ('Sum', '99')]
    kids = [el('AccDoc', [('AccDocNo', '3'), ('AccDocDate', '2026-03-04')]),
            el('RelatedDoc', [('RelatedDocNo', '12'), ('RelatedDocDate', '2026-03-03')]),
            el('OrderingBank', [('BIC', '044525999'), ('BankAccount', '301')],
               [el('Name', text='Банк "А" & Ко')]),
            el('InstructingAgent', [('BIC', '044525999'),
                                    ('CorrespAcc', '30101810400000000999')]),
            el('InstructedAgent', [('BIC', '044525000')]),
            el('Beneficiary', [('SWBIC', 'SABRRUMM')]),
            el('Sndr2RecvrInfo', text='строка 1\r\nстрока 2 ' + HOSTILE[0])]
    return el('ED107', attrs, kids)


def ed108(no, count):
    attrs = key(no) + [('TransKind', '01'), ('Priority', '5'), ('SystemCode', '02'),
                       ('Sum', str(count * 100))]
    ctt = []
    for i in range(1, count + 1):
        h = HOSTILE[i % len(HOSTILE)]
        ctt.append(el('CreditTransferTransactionInfo',
                      [('TransactionID', str(i)), ('PayerDocNo', str(i)),
                       ('PayerDocDate', '2026-03-01'), ('OperationID', 'OP' + str(i)),
                       ('TransactionDate', '2026-03-02'), ('TransactionSum', '100')],
                      [el('TransactionPayerInfo', [('PersonalID', 'P%d' % i),
                                                   ('Acc', '40817810%012d' % i)],
                          [el('PersonName', text='Иванов И.И. ' + h)]),
                       el('TransactionPayeeInfo', [('INN', '7700000000')],
                          [el('TradeName', text='Магазин & <Ко>')]),
                       el('TransactionPurpose', text='Перевод ' + h),
                       el('CTTDepartmentalInfo', [('F101R', '01')])]))
    return el('ED108', attrs, common(no, 'Реестр ' + HOSTILE[4]) + ctt)


def ed109(no):
    attrs = key(no) + [('TransKind', '01'), ('Priority', '5'), ('SystemCode', '02'),
                       ('Sum', '10')]
    kids = [el('AccDoc', [('AccDocNo', '1'), ('AccDocDate', '2026-03-04')]),
            el('PayerOrd', [('BIC', '044525999'), ('Acc', '30101810400000000301')],
               [el('Name', text='Плательщик')]),
            el('PayeeOrd', [('BIC', '044525000')], [el('Name', text=HOSTILE[0])]),
            el('Purpose', text=HOSTILE[2]), el('Field7a', text='7a'),
            el('FreeFields', [('Field25', '25'), ('Field29', 'Поле')])]
    return el('ED109', attrs, kids)


def ed999(no):
    return el('ED999', key(no)[:4] + [('CreationDateTime', '2026-03-05T09:00:00Z')])


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    files = {'ed101.xml': ed101(101), 'ed103.xml': ed103(103), 'ed104.xml': ed104(104),
             'ed105.xml': ed105(105), 'ed107.xml': ed107(107), 'ed108_500.xml': ed108(108, 500),
             'ed109.xml': ed109(109), 'ed999.xml': ed999(999)}
    for name, root in files.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(doc(root).encode('cp1251'))


if __name__ == '__main__':
    main()
