"""An HTTPS server on 127.0.0.1 for the download tests: serves the files of a folder over TLS
with the given certificate and key, and logs the path and query of every request, one line
each, to a file. A request for .../NAME?tradeno=N is answered with the file NAME.N when there
is one, .../NAME with the file NAME; a missing file gives an empty 200 answer. --redirect PATH=URL answers
requests for PATH with a 302 to URL. --endless NAME=DAY answers NAME?tradeno=N, when no file
is there, with ten new trades N..N+9 of DAY (yyyy-mm-dd): a service that never runs dry.
Prints "READY <port>" and serves until standard input closes or the time limit passes."""
import argparse, http.server, os, ssl, sys, threading, urllib.parse


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--redirect", action="append", default=[])
    p.add_argument("--endless", action="append", default=[])
    p.add_argument("--limit", type=float, default=120)
    a = p.parse_args()
    redirects = dict(r.split("=", 1) for r in a.redirect)
    endless = dict(e.split("=", 1) for e in a.endless)
    log = open(a.log, "a", buffering=1)

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_GET(self):
            log.write(self.path + "\n")
            u = urllib.parse.urlsplit(self.path)
            if u.path in redirects:
                self.send_response(302)
                self.send_header("Location", redirects[u.path])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            name = os.path.basename(u.path)
            q = urllib.parse.parse_qs(u.query)
            body = b""
            candidates = [name + "." + q["tradeno"][0] if "tradeno" in q else name]
            for c in candidates:
                f = os.path.join(a.dir, c)
                if os.path.isfile(f):
                    with open(f, "rb") as fh:
                        body = fh.read()
                    break
            else:
                if name in endless and "tradeno" in q:
                    n, day = int(q["tradeno"][0]), endless[name]
                    body = ("\ntrades\nTRADENO;TRADETIME;BOARDID;SECID;PRICE;QUANTITY;VALUE;PERIOD;"
                            "TRADETIME_GRP;SYSTIME;BUYSELL;DECIMALS\n").encode()
                    for no in range(n, n + 10):
                        body += ("%d;11:59:00;CETS;USD000000TOD;70.00;1;1000;N;1000;%s 11:59:00;B;4\n"
                                 % (no, day)).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/csv")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    srv = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(a.cert, a.key)
    srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
    threading.Thread(target=srv.serve_forever, daemon=True).start()
    print("READY %d" % srv.server_address[1], flush=True)
    timer = threading.Timer(a.limit, lambda: os._exit(0))
    timer.daemon = True
    timer.start()
    sys.stdin.read()
    srv.shutdown()


if __name__ == "__main__":
    main()
