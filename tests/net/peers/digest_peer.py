"""An HTTP server on 127.0.0.1 that asks for Digest authentication (RFC 7616, qop "auth",
algorithm MD5 or MD5-sess) and checks answers with hashlib. GET of any path answers 200 with
a fixed body when authorised, else 401 with a challenge. The nonce stays the same for the
server's life, so a rejected answer is challenged again with the same nonce. With --record,
every Authorization value received is appended to a file, one a line. With --http11 the
connection stays open between requests. With --forbid an authorised request is answered 403
(the user is known and has no right to the page). Prints
"READY <port>" and serves until standard input closes."""
import argparse, hashlib, os, sys, threading, urllib.request
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

BODY = b"<ResponseInfo><Description>digest-ok</Description></ResponseInfo>"


def md5(s):
    return hashlib.md5(s.encode("latin-1")).hexdigest()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--algorithm", default="MD5")
    p.add_argument("--realm", default="svk test realm")
    p.add_argument("--record")
    p.add_argument("--http11", action="store_true",
                   help="answer HTTP/1.1 and keep the connection between requests")
    p.add_argument("--forbid", action="store_true",
                   help="answer an authorised request 403 Forbidden")
    a = p.parse_args()
    nonce = os.urandom(16).hex()

    class H(BaseHTTPRequestHandler):
        if a.http11:
            protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def authorised(self):
            v = self.headers.get("Authorization", "")
            if a.record and v:
                with open(a.record, "a") as f:
                    f.write(v + "\n")
            if not v.lower().startswith("digest "):
                return False
            f = urllib.request.parse_keqv_list(urllib.request.parse_http_list(v[7:]))
            if f.get("nonce") != nonce or f.get("username") != a.user or f.get("qop") != "auth":
                return False
            if f.get("realm") != a.realm or f.get("uri") != self.path:
                return False
            if f.get("algorithm", "MD5").lower() != a.algorithm.lower():
                return False
            ha1 = md5("%s:%s:%s" % (a.user, a.realm, a.password))
            if a.algorithm.lower() == "md5-sess":
                ha1 = md5("%s:%s:%s" % (ha1, nonce, f["cnonce"]))
            ha2 = md5("GET:" + self.path)
            want = md5(":".join([ha1, nonce, f["nc"], f["cnonce"], "auth", ha2]))
            return f.get("response") == want

        def do_GET(self):
            ok = self.authorised()
            if ok and a.forbid:
                self.send_response(403)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if ok:
                self.send_response(200)
                self.send_header("Content-Length", str(len(BODY)))
                self.end_headers()
                self.wfile.write(BODY)
                return
            self.send_response(401)
            self.send_header("WWW-Authenticate",
                             'Digest realm="%s", qop="auth", algorithm=%s, nonce="%s", '
                             'opaque-free="1"' % (a.realm, a.algorithm, nonce))
            self.send_header("Content-Length", "0")
            self.end_headers()

    srv = ThreadingHTTPServer(("127.0.0.1", 0), H)
    threading.Thread(target=srv.serve_forever, daemon=True).start()
    print("READY %d" % srv.server_address[1], flush=True)
    sys.stdin.read()
    srv.shutdown()


if __name__ == "__main__":
    main()
