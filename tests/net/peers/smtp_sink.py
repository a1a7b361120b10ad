"""An SMTP server on 127.0.0.1 (or --host) for the mail tests (aiosmtpd): STARTTLS with the given
certificate, AUTH (PLAIN, LOGIN) after TLS when a user is given (without TLS too with
--plain-auth), every message saved as
<dir>/<n>.eml with its envelope in <dir>/<n>.env. Prints "READY <port>" and serves until
standard input closes or the time limit passes."""
import argparse, os, socket, ssl, sys, threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def free_port(host):
    with socket.socket() as s:
        s.bind((host, 0))
        return s.getsockname()[1]


class Sink:
    def __init__(self, folder, refuse):
        self.folder, self.refuse, self.n = folder, refuse, 0

    async def handle_RCPT(self, server, session, envelope, address, options):
        if address in self.refuse:
            return self.refuse[address]
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.n += 1
        base = os.path.join(self.folder, str(self.n))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".env", "w") as f:
            f.write(envelope.mail_from + "\n" + "\n".join(envelope.rcpt_tos) + "\n")
            f.write("tls=%d\n" % (session.ssl is not None))
            f.write("auth=%s\n" % (session.authenticated,))
        return "250 Message accepted for delivery"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--refuse", action="append", default=[], help="ADDRESS=REPLY")
    p.add_argument("--limit", type=float, default=60)
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--plain-auth", action="store_true")
    a = p.parse_args()
    ctx = None
    if a.cert:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(a.cert, a.key)
    kw = {}
    if a.user:
        def auth(server, session, envelope, mechanism, data):
            ok = data.login == a.user.encode() and data.password == a.password.encode()
            return AuthResult(success=ok, handled=False)
        kw = dict(authenticator=auth, auth_required=True, auth_require_tls=not a.plain_auth)
    refuse = dict(r.split("=", 1) for r in a.refuse)
    port = free_port(a.host)
    c = Controller(Sink(a.dir, refuse), hostname=a.host, port=port, tls_context=ctx,
                   require_starttls=False, decode_data=False, **kw)
    c.start()
    print("READY %d" % port, flush=True)
    done = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), done.set()), daemon=True).start()
    done.wait(a.limit)
    c.stop()


if __name__ == "__main__":
    main()
