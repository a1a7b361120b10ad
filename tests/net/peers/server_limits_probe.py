#!/usr/bin/python3
"""Peers that lean on the tool's test transport server and on its http-get, one case per run.

    server_limits_probe.py TQTOOL CASE

Each case starts what it needs (the test server with short limits, or a server of its own for
http-get), plays its peers on 127.0.0.1 and exits 0 when the tool behaved, else 1 with the
reason on standard error.
"""
import hashlib
import os
import resource
import socket
import subprocess
import sys
import tempfile
import threading
import time

TQTOOL = sys.argv[1]
CASE = sys.argv[2]
USER, PASSWORD, REALM = "svk", "s3cret", "svk-test"
PAGE = "/KbrInterface/System/Version.aspx"


def fail(why):
    sys.stderr.write(CASE + ": " + why + "\n")
    sys.exit(1)


class Server:
    """tqtool test-server as a child process; stopped by closing its standard input."""

    def __init__(self, *limits, user=USER, password=PASSWORD):
        self.dir = tempfile.mkdtemp(prefix="tqlimits")
        pw = os.path.join(self.dir, "pw")
        with open(pw, "w") as f:
            f.write(password + "\n")
        self.proc = subprocess.Popen(
            [TQTOOL, "test-server", "--port", "0", "--user", user, "--password-file", pw]
            + list(limits), stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        line = self.proc.stdout.readline().decode()
        if not line.startswith("READY "):
            fail("the test server did not start: " + line)
        self.port = int(line.split()[1])

    def alive(self):
        return self.proc.poll() is None

    def stop(self):
        self.proc.stdin.close()
        try:
            self.proc.wait(20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            fail("the test server did not stop")


def connect(port, timeout=5.0, source="127.0.0.1"):
    s = socket.create_connection(("127.0.0.1", port), timeout=timeout,
                                 source_address=(source, 0))
    return s


def read_reply(s):
    """The status line, header and body of one reply (Content-Length framing)."""
    data = b""
    while b"\r\n\r\n" not in data:
        b = s.recv(4096)
        if not b:
            return data.decode("latin-1")
        data += b
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(body) < length:
        b = s.recv(4096)
        if not b:
            break
        body += b
    return (head + b"\r\n\r\n" + body).decode("latin-1")


def status(reply):
    parts = reply.split(" ", 2)
    return parts[1] if len(parts) > 1 else ""


def ask(port, extra="", source="127.0.0.1"):
    s = connect(port, source=source)
    s.sendall(("GET " + PAGE + " HTTP/1.1\r\nHost: x\r\n" + extra + "\r\n").encode())
    r = read_reply(s)
    s.close()
    return r


def challenge(port, source="127.0.0.1"):
    r = ask(port, source=source)
    if status(r) != "401":
        fail("no challenge: " + r[:200])
    return r.split('nonce="', 1)[1].split('"', 1)[0]


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


def authorization(nonce, password=PASSWORD, nc="00000001", cnonce="0a4f113b", qop=True,
                  user=USER):
    if qop:
        ha1 = md5(md5(user + ":" + REALM + ":" + password) + ":" + nonce + ":" + cnonce)
        response = md5(ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":auth:" +
                       md5("GET:" + PAGE))
        return ('Authorization: Digest username="%s",realm="%s",nonce="%s",uri="%s",'
                'algorithm=MD5-sess,qop=auth,nc=%s,cnonce="%s",response="%s"\r\n'
                % (user, REALM, nonce, PAGE, nc, cnonce, response))
    ha1 = md5(user + ":" + REALM + ":" + password)
    response = md5(ha1 + ":" + nonce + ":" + md5("GET:" + PAGE))
    return ('Authorization: Digest username="%s",realm="%s",nonce="%s",uri="%s",'
            'response="%s"\r\n' % (user, REALM, nonce, PAGE, response))


def closed_within(s, seconds):
    """True when the server ends the connection within the time (nothing is sent)."""
    s.settimeout(seconds)
    try:
        return s.recv(16) == b""
    except socket.timeout:
        return False
    except ConnectionResetError:
        return True


def served_within(port, seconds):
    """The seconds until a request is answered, or None."""
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        try:
            if status(ask(port)) == "401":
                return time.monotonic() - start
        except OSError:
            pass
        time.sleep(0.05)
    return None


# ---- the test server -------------------------------------------------------------------------

def case_thread_limit():
    """A connection that gets no thread is refused alone; the port keeps listening."""
    srv = Server("--request-ms", "3000")
    if status(ask(srv.port)) != "401":
        fail("not served before the limit")
    with open("/proc/%d/status" % srv.proc.pid) as f:
        vm = [int(l.split()[1]) for l in f if l.startswith("VmSize:")][0] * 1024
    hard = resource.prlimit(srv.proc.pid, resource.RLIMIT_AS)[1]
    # Room for the heap to grow a little, none for the stack of another thread.
    resource.prlimit(srv.proc.pid, resource.RLIMIT_AS, (vm + (1 << 20), hard))
    held = [connect(srv.port) for _ in range(3)]
    refused = sum(closed_within(s, 1.0) for s in held)
    if refused == 0:
        fail("no connection was refused under the limit")
    for s in held:
        s.close()
    resource.prlimit(srv.proc.pid, resource.RLIMIT_AS, (hard, hard))
    if served_within(srv.port, 5) is None:
        fail("the port stopped listening after a refused connection")
    if not srv.alive():
        fail("the server ended")
    srv.stop()


def case_slow_peers():
    """Silent and dripping peers fill every slot; all are cut at the request deadline."""
    srv = Server("--request-ms", "800", "--connection-ms", "60000")
    silent = [connect(srv.port) for _ in range(8)]
    drip = [connect(srv.port) for _ in range(8)]
    start = time.monotonic()
    stop = threading.Event()

    def dripper():
        while not stop.is_set():
            for s in drip:
                try:
                    s.send(b"G")
                except OSError:
                    pass
            time.sleep(0.1)
    t = threading.Thread(target=dripper)
    t.start()
    try:
        waited = served_within(srv.port, 5)
        if waited is None:
            fail("another client was locked out")
        if waited > 3:
            fail("another client waited %.1f s" % waited)
        for s in drip:
            if not closed_within(s, 3):
                fail("a dripping peer was kept past its deadline")
        if time.monotonic() - start > 4:
            fail("the dripping peers were cut too late")
    finally:
        stop.set()
        t.join()
    for s in silent + drip:
        s.close()
    srv.stop()


def case_idle_peers():
    """With the default deadlines, peers that fill every slot and send nothing give their places
    to new clients."""
    srv = Server()
    silent = [connect(srv.port) for _ in range(16)]
    time.sleep(0.3)
    try:
        for _ in range(3):
            waited = served_within(srv.port, 3)
            if waited is None or waited > 1.5:
                fail("a client waited behind silent peers: %s" % waited)
        gone = sum(closed_within(s, 0.2) for s in silent)
        if gone == 0:
            fail("no silent peer gave its place")
    finally:
        for s in silent:
            s.close()
    srv.stop()


def case_connection_deadline():
    """A peer that keeps asking on one connection is cut at the connection's deadline."""
    srv = Server("--request-ms", "5000", "--connection-ms", "1500")
    s = connect(srv.port)
    start = time.monotonic()
    answers = 0
    try:
        while time.monotonic() - start < 6:
            s.sendall(("GET " + PAGE + " HTTP/1.1\r\nHost: x\r\n\r\n").encode())
            if status(read_reply(s)) != "401":
                break
            answers += 1
            time.sleep(0.2)
    except OSError:
        pass
    took = time.monotonic() - start
    if answers < 2 or took > 3:
        fail("%d answers in %.1f s" % (answers, took))
    srv.stop()


def case_replay():
    """A right answer is taken once: a copy is refused, a rising nonce count is let in."""
    srv = Server()
    nonce = challenge(srv.port)
    first = authorization(nonce)
    checks = [
        ("the answer", first, "200"),
        ("the same answer again", first, "401"),
        ("the next nonce count", authorization(nonce, nc="00000002"), "200"),
        ("a lower nonce count", authorization(nonce, nc="00000001", cnonce="77"), "401"),
        ("the count again", authorization(nonce, nc="00000002"), "401"),
    ]
    plain = challenge(srv.port)
    checks += [
        ("an answer without a count", authorization(plain, qop=False), "200"),
        ("the same again", authorization(plain, qop=False), "401"),
    ]
    for what, header, want in checks:
        got = status(ask(srv.port, header))
        if got != want:
            fail("%s: %s, not %s" % (what, got, want))
    srv.stop()


def case_throttle():
    """Wrong passwords in a row are answered ever more slowly; the right one still gets in."""
    srv = Server("--auth-delay-ms", "100")
    times = []
    for _ in range(8):
        nonce = challenge(srv.port)
        start = time.monotonic()
        got = status(ask(srv.port, authorization(nonce, password="wrong")))
        times.append(time.monotonic() - start)
        if got != "401":
            fail("a wrong password got " + got)
    if max(times[:4]) > 0.5:
        fail("the first refusals were slowed: %s" % times)
    if sum(times[4:]) < 1.2:
        fail("no slowdown: %s" % times)
    nonce = challenge(srv.port)
    got = status(ask(srv.port, authorization(nonce)))
    if got != "200":
        fail("the right password after the refusals got " + got)
    srv.stop()


def case_long_credentials():
    """A long user and password are checked whole: the password's first 63 characters are no
    key, the whole one is."""
    user = "u" * 70
    password = "".join(chr(ord("a") + i % 26) for i in range(100))
    srv = Server(user=user, password=password)
    for what, pw, want in [("the whole password", password, "200"),
                           ("its first 63 characters", password[:63], "401"),
                           ("a longer one", password + "x", "401")]:
        nonce = challenge(srv.port)
        got = status(ask(srv.port, authorization(nonce, password=pw, user=user)))
        if got != want:
            fail("%s: %s, not %s" % (what, got, want))
    nonce = challenge(srv.port)
    got = status(ask(srv.port, authorization(nonce, password=password, user=user[:63])))
    if got != "401":
        fail("the user's first 63 characters: " + got)
    srv.stop()


def case_no_password():
    """No server starts with an empty password file, or with a folder given as one."""
    d = tempfile.mkdtemp(prefix="tqnopw")
    empty = os.path.join(d, "empty")
    with open(empty, "w") as f:
        f.write("\n")
    for what, path in [("an empty password file", empty), ("a folder", d)]:
        p = subprocess.run([TQTOOL, "test-server", "--port", "0", "--user", USER,
                            "--password-file", path], stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=20)
        if p.returncode == 0 or p.stdout.startswith(b"READY"):
            fail("the server started with " + what)


def case_throttle_per_client():
    """Guessers from one address slow down themselves, not a client from another."""
    srv = Server("--auth-delay-ms", "100")
    stop = threading.Event()

    def guess():
        while not stop.is_set():
            try:
                nonce = challenge(srv.port, source="127.0.0.2")
                ask(srv.port, authorization(nonce, password="wrong"), source="127.0.0.2")
            except (OSError, SystemExit):
                pass

    guessers = [threading.Thread(target=guess) for _ in range(8)]
    for g in guessers:
        g.start()
    time.sleep(1.0)
    got = []
    for _ in range(6):
        nonce = challenge(srv.port)
        got.append(status(ask(srv.port, authorization(nonce))))
    stop.set()
    for g in guessers:
        g.join()
    if got != ["200"] * 6:
        fail("the right client beside the guessers got " + " ".join(got))
    srv.stop()


def case_refused_upload_body():
    """An upload without credentials is refused before its body: the refusal comes while the
    body is still unsent."""
    srv = Server()
    s = connect(srv.port)
    s.sendall(b"POST /KbrInterface/System/Main.aspx?Method=Upload&FileName=a.ed HTTP/1.1\r\n"
              b"Host: x\r\nContent-Length: 16000000\r\n\r\n")
    r = read_reply(s)
    if status(r) != "401":
        fail("no refusal before the body: " + r[:200])
    s.close()
    if not srv.alive():
        fail("the server ended")
    srv.stop()


def case_reconnecting_slow_peers():
    """32 slow peers of one address that come back as soon as they are cut cannot crowd out
    a client of another: every one of its 24 requests is answered."""
    srv = Server()
    stop = threading.Event()

    def slow():
        while not stop.is_set():
            try:
                s = connect(srv.port, timeout=2.0, source="127.0.0.2")
            except OSError:
                time.sleep(0.01)
                continue
            try:
                while not stop.is_set():
                    s.send(b"G")
                    time.sleep(0.2)
            except OSError:
                pass
            finally:
                s.close()

    peers = [threading.Thread(target=slow) for _ in range(32)]
    for p in peers:
        p.start()
    time.sleep(1.0)
    answered = 0
    try:
        for _ in range(24):
            try:
                s = connect(srv.port, timeout=5.0)
                s.sendall(("GET " + PAGE + " HTTP/1.1\r\nHost: x\r\n\r\n").encode())
                if status(read_reply(s)) == "401":
                    answered += 1
                s.close()
            except OSError:
                pass
    finally:
        stop.set()
        for p in peers:
            p.join()
    if answered != 24:
        fail("the client beside the slow peers got %d of 24 answers" % answered)
    if not srv.alive():
        fail("the server ended")
    srv.stop()


# ---- http-get --------------------------------------------------------------------------------

class OneShot:
    """A server that answers one connection with the bytes `send` yields, then closes."""

    def __init__(self, send):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(1)
        self.port = self.sock.getsockname()[1]
        self.send = send
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        c, _ = self.sock.accept()
        c.settimeout(10)
        data = b""
        while b"\r\n\r\n" not in data:
            b = c.recv(4096)
            if not b:
                break
            data += b
        try:
            for piece, pause in self.send():
                c.sendall(piece)
                time.sleep(pause)
        except OSError:
            pass
        c.close()


def http_get(port, *extra):
    start = time.monotonic()
    r = subprocess.run([TQTOOL, "http-get", "http://127.0.0.1:%d/x" % port] + list(extra),
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    return r, time.monotonic() - start


def case_http10_body():
    """An HTTP/1.0 reply without a length: its body is everything up to the close."""
    body = b"<ResponseInfo>" + b"x" * 5000 + b"</ResponseInfo>"
    srv = OneShot(lambda: [(b"HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n", 0.05),
                           (body[:100], 0.05), (body[100:], 0)])
    r, _ = http_get(srv.port)
    out = r.stdout.decode()
    if r.returncode != 0:
        fail("exit %d: %s" % (r.returncode, r.stderr.decode()))
    if "size %d\n" % len(body) not in out or hashlib.md5(body).hexdigest() not in out:
        fail("the body was not read whole: " + out)


def case_http_drip():
    """A server that sends a byte at a time is given up at the total deadline."""
    def drip():
        yield b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n", 0.3
        for _ in range(40):
            yield b"x", 0.3
    srv = OneShot(drip)
    r, took = http_get(srv.port, "--timeout", "2")
    if r.returncode == 0:
        fail("exit 0 for a reply that never completed")
    # The drip lasts 12 s; the margin over the deadline is for the tool's own start on a
    # loaded machine.
    if took > 8:
        fail("held for %.1f s with a 2 s deadline" % took)
    if "within 2 s" not in r.stderr.decode():
        fail("no word of the deadline: " + r.stderr.decode())


CASES = {
    "thread-limit": case_thread_limit,
    "slow-peers": case_slow_peers,
    "idle-peers": case_idle_peers,
    "connection-deadline": case_connection_deadline,
    "replay": case_replay,
    "throttle": case_throttle,
    "long-credentials": case_long_credentials,
    "no-password": case_no_password,
    "throttle-per-client": case_throttle_per_client,
    "reconnecting-slow-peers": case_reconnecting_slow_peers,
    "refused-upload-body": case_refused_upload_body,
    "http10-body": case_http10_body,
    "http-drip": case_http_drip,
}

if __name__ == "__main__":
    CASES[CASE]()
