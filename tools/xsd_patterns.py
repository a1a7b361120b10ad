"""The patterns of XML schemas as automata over the bytes of windows-1251 texts, for the tables
the generators make of the regulators' schemas (tools/ufebs_schema_shapes.py for the UFEBS
messages, tests/tools/fns440_schema_table.py for the 440-P documents).

A pattern of XML Schema is read whole (it matches the whole value): branches "|", groups,
character classes with ranges and negation, the escapes \\d \\s \\S and escaped characters, "."
and the quantifiers ? * + {n} {n,} {n,m}. A character stands for its byte in windows-1251 (one
the code page does not have matches no byte); a class range for every byte whose character falls
in it. The automaton is deterministic: checking a value costs one step a byte.
"""

BYTES = range(256)


def char_of(b):
    try:
        return bytes([b]).decode('cp1251')
    except UnicodeDecodeError:
        return None


def byte_set(lo, hi):
    """The bytes whose characters fall from lo to hi."""
    out = set()
    for b in BYTES:
        c = char_of(b)
        if c is not None and lo <= ord(c) <= hi:
            out.add(b)
    return out


DIGITS = byte_set(ord('0'), ord('9'))
SPACES = {0x20, 0x09, 0x0A, 0x0D}
ALL = {b for b in BYTES if char_of(b) is not None}


class Parser:
    def __init__(self, text):
        self.s, self.i = text, 0

    def peek(self):
        return self.s[self.i] if self.i < len(self.s) else None

    def take(self):
        c = self.s[self.i]
        self.i += 1
        return c

    def parse(self):
        node = self.branches()
        if self.i != len(self.s):
            raise SystemExit('pattern not read to its end: %r' % self.s)
        return node

    def branches(self):
        alts = [self.sequence()]
        while self.peek() == '|':
            self.take()
            alts.append(self.sequence())
        return ('alt', alts) if len(alts) > 1 else alts[0]

    def sequence(self):
        items = []
        while self.peek() not in (None, '|', ')'):
            items.append(self.piece())
        return ('seq', items)

    def piece(self):
        atom = self.atom()
        while self.peek() in ('?', '*', '+', '{'):
            c = self.take()
            if c == '?':
                atom = ('rep', atom, 0, 1)
            elif c == '*':
                atom = ('rep', atom, 0, None)
            elif c == '+':
                atom = ('rep', atom, 1, None)
            else:
                j = self.s.index('}', self.i)
                body = self.s[self.i:j]
                self.i = j + 1
                if ',' in body:
                    lo, hi = body.split(',')
                    atom = ('rep', atom, int(lo), int(hi) if hi else None)
                else:
                    atom = ('rep', atom, int(body), int(body))
        return atom

    def escape(self):
        c = self.take()
        if c == 'd':
            return set(DIGITS)
        if c == 's':
            return set(SPACES)
        if c == 'S':
            return ALL - SPACES
        if c in '\\|.-^?*+{}()[]':
            return byte_set(ord(c), ord(c))
        if c == 'n':
            return {0x0A}
        if c == 'r':
            return {0x0D}
        if c == 't':
            return {0x09}
        raise SystemExit('escape \\%s not known' % c)

    def atom(self):
        c = self.take()
        if c == '(':
            node = self.branches()
            if self.take() != ')':
                raise SystemExit('group not closed: %r' % self.s)
            return node
        if c == '[':
            return ('set', frozenset(self.klass()))
        if c == '\\':
            return ('set', frozenset(self.escape()))
        if c == '.':
            return ('set', frozenset(ALL - {0x0A, 0x0D}))
        return ('set', frozenset(byte_set(ord(c), ord(c))))

    def klass(self):
        negate = self.peek() == '^'
        if negate:
            self.take()
        out = set()
        first = True
        while first or self.peek() != ']':
            first = False
            c = self.take()
            if c == '\\':
                part = self.escape()
                out |= part
                continue
            if c == '[':
                raise SystemExit('class subtraction not read: %r' % self.s)
            if self.peek() == '-' and self.s[self.i + 1] != ']':
                self.take()
                hi = self.take()
                if hi == '\\':
                    hi = self.take()
                out |= byte_set(ord(c), ord(hi))
            else:
                out |= byte_set(ord(c), ord(c))
        self.take()
        return (ALL - out) if negate else out


class Nfa:
    def __init__(self):
        self.eps, self.moves = [], []  # per state: [targets], [(byte set, target)]

    def state(self):
        self.eps.append([])
        self.moves.append([])
        return len(self.eps) - 1

    def build(self, node, start):
        """The state reached after `node` from `start`."""
        kind = node[0]
        if kind == 'set':
            end = self.state()
            self.moves[start].append((node[1], end))
            return end
        if kind == 'seq':
            at = start
            for item in node[1]:
                at = self.build(item, at)
            return at
        if kind == 'alt':
            end = self.state()
            for a in node[1]:
                s = self.state()
                self.eps[start].append(s)
                self.eps[self.build(a, s)].append(end)
            return end
        _, inner, lo, hi = node
        at = start
        for _ in range(lo):
            at = self.build(inner, at)
        if hi is None:
            loop = self.state()
            self.eps[at].append(loop)
            self.eps[self.build(inner, loop)].append(loop)
            return loop
        end = self.state()
        self.eps[at].append(end)
        for _ in range(hi - lo):
            at = self.build(inner, at)
            self.eps[at].append(end)
        return end

    def closure(self, states):
        out, todo = set(states), list(states)
        while todo:
            for t in self.eps[todo.pop()]:
                if t not in out:
                    out.add(t)
                    todo.append(t)
        return frozenset(out)


def automaton(patterns):
    """The states of the automaton that takes a value any of `patterns` matches whole: per
    state, whether it accepts and its moves as (least byte, most byte, next state)."""
    nfa = Nfa()
    start = nfa.state()
    ends = []
    for p in patterns:
        s = nfa.state()
        nfa.eps[start].append(s)
        ends.append(nfa.build(Parser(p).parse(), s))
    first = nfa.closure([start])
    index, order, rows = {first: 0}, [first], []
    while len(rows) < len(order):
        cur = order[len(rows)]
        targets = []
        for b in BYTES:
            nxt = set()
            for s in cur:
                for bs, t in nfa.moves[s]:
                    if b in bs:
                        nxt.add(t)
            if not nxt:
                targets.append(None)
                continue
            nxt = nfa.closure(nxt)
            if nxt not in index:
                index[nxt] = len(order)
                order.append(nxt)
            targets.append(index[nxt])
        moves = []
        for b, t in enumerate(targets):
            if t is None:
                continue
            if moves and moves[-1][2] == t and moves[-1][1] == b - 1:
                moves[-1] = (moves[-1][0], b, t)
            else:
                moves.append((b, b, t))
        rows.append((any(e in cur for e in ends), moves))
        if len(order) > 2000:
            raise SystemExit('a pattern too large: %r' % (patterns,))
    return rows


class Automata:
    """The automata of several pattern sets in flat lists, as the tables carry them: states
    (first move, number of moves, accepting) and moves (least byte, most byte, next state), each
    set's states numbered on from those before it. A set made before is not made again."""

    def __init__(self):
        self.states, self.moves, self.first = [], [], {}

    def add(self, alts):
        """The first state of the automaton of `alts` (a value matches one of them whole)."""
        alts = tuple(alts)
        if alts not in self.first:
            first = len(self.states)
            for accepting, moves in automaton(alts):
                self.states.append((len(self.moves), len(moves), accepting))
                self.moves.extend((lo, hi, first + t) for lo, hi, t in moves)
            self.first[alts] = first
        return self.first[alts]
