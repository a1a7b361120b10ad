"""A small POP3 server on 127.0.0.1 for the mail tests that read what the client sent (every
command goes to --log, PASS masked; dovecot_peer.py runs the real server): USER/PASS for one
mailbox, STLS with the given certificate (or TLS from the first byte with --implicit), LIST,
TOP, QUIT. Prints "READY <port>" and serves until standard input closes or the time limit
passes."""
import argparse, socket, socketserver, ssl, sys, threading

A = None


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        conn = self.request
        if A.implicit:
            conn = CTX.wrap_socket(conn, server_side=True)
        f = conn.makefile("rwb")
        def say(line):
            f.write(line.encode("latin-1") + b"\r\n"); f.flush()
        say("+OK POP3 test peer ready")
        user, authed = None, False
        while True:
            raw = f.readline(4096)
            if not raw:
                return
            line = raw.decode("latin-1").rstrip("\r\n")
            cmd, _, arg = line.partition(" ")
            cmd = cmd.upper()
            with open(A.log, "a") as log:
                log.write((cmd + " ******" if cmd == "PASS" else line) + "\n")
            if cmd == "STLS" and CTX and not isinstance(conn, ssl.SSLSocket):
                say("+OK begin TLS")
                f.close()
                conn = CTX.wrap_socket(conn, server_side=True)
                f = conn.makefile("rwb")
            elif cmd == "USER":
                user = arg; say("+OK")
            elif cmd == "PASS":
                if user == A.user and arg == A.password:
                    authed = True; say("+OK logged in")
                else:
                    say("-ERR [AUTH] Authentication failed.")
            elif cmd == "QUIT":
                say("+OK bye"); return
            elif not authed:
                say("-ERR log in first")
            elif cmd == "LIST":
                say("+OK %d messages" % len(MSGS))
                for i, m in enumerate(MSGS, 1):
                    say("%d %d" % (i, len(m)))
                say(".")
            elif cmd == "TOP":
                n = int(arg.split()[0])
                head = MSGS[n - 1].split(b"\r\n\r\n", 1)[0]
                say("+OK")
                for l in head.split(b"\r\n"):
                    f.write((b"." + l if l.startswith(b".") else l) + b"\r\n")
                say(""); say(".")
            else:
                say("-ERR unknown command")


def main():
    global A, CTX, MSGS
    p = argparse.ArgumentParser()
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--cert"); p.add_argument("--key")
    p.add_argument("--implicit", action="store_true")
    p.add_argument("--message", action="append", default=[])
    p.add_argument("--log", default="/dev/null")
    p.add_argument("--limit", type=float, default=60)
    A = p.parse_args()
    CTX = None
    if A.cert:
        CTX = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        CTX.load_cert_chain(A.cert, A.key)
    MSGS = [open(m, "rb").read() for m in A.message]
    socketserver.ThreadingTCPServer.daemon_threads = True
    srv = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=srv.serve_forever, daemon=True).start()
    print("READY %d" % srv.server_address[1], flush=True)
    done = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), done.set()), daemon=True).start()
    done.wait(A.limit)
    srv.shutdown()


if __name__ == "__main__":
    main()
