"""Dovecot as the POP3 server of the mail tests: one user with a password-file login, STLS with
the given certificate (plain-text logins refused before it), the given messages in the user's
maildir. Everything lives in a private folder: configuration, state, logs and mail. Runs as
root with the package's own service users, or unprivileged as the calling user. Prints
"READY <port>" once dovecot accepts connections and stops it when standard input closes or
the time limit passes."""
import argparse, grp, os, pwd, select, shutil, socket, subprocess, sys, tempfile, time

DOVECOT = "/usr/sbin/dovecot"


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--message", action="append", default=[])
    p.add_argument("--limit", type=int, default=60)
    a = p.parse_args()

    root = tempfile.mkdtemp(prefix="tq-dovecot-")
    os.chmod(root, 0o755)
    me = pwd.getpwuid(os.getuid()).pw_name
    uid, gid = os.getuid(), os.getgid()
    group = grp.getgrgid(os.getgid()).gr_name
    if os.getuid() == 0:
        login_user, internal_user, group = "dovenull", "dovecot", "dovecot"
        # The mail is not root's: dovecot refuses to serve it as root.
        mail_uid = mail_gid = 65534
    else:
        login_user = internal_user = me
        mail_uid, mail_gid = uid, gid
    home = os.path.join(root, "home", a.user)
    for sub in ("new", "cur", "tmp"):
        os.makedirs(os.path.join(home, "Maildir", sub))
    for i, m in enumerate(a.message, 1):
        # Maildir names sort by their time stamp: the messages keep the order given.
        shutil.copy(m, os.path.join(home, "Maildir", "new", "%d.M%dP1.test" % (1700000000 + i, i)))
    for d, _, files in os.walk(os.path.join(root, "home")):
        os.chown(d, mail_uid, mail_gid)
        for f in files:
            os.chown(os.path.join(d, f), mail_uid, mail_gid)
    passwd = os.path.join(root, "passwd")
    with open(passwd, "w") as f:
        f.write("%s:{PLAIN}%s:%d:%d::%s\n" % (a.user, a.password, mail_uid, mail_gid, home))
    os.chmod(passwd, 0o644)
    shutil.copy(a.cert, os.path.join(root, "cert.pem"))
    shutil.copy(a.key, os.path.join(root, "key.pem"))
    port = free_port()
    conf = os.path.join(root, "dovecot.conf")
    with open(conf, "w") as f:
        f.write("""
base_dir = {root}/run
state_dir = {root}/state
log_path = {root}/dovecot.log
info_log_path = {root}/dovecot.log
protocols = pop3
listen = 127.0.0.1
ssl = yes
ssl_cert = <{root}/cert.pem
ssl_key = <{root}/key.pem
disable_plaintext_auth = yes
auth_mechanisms = plain
default_login_user = {login}
default_internal_user = {internal}
default_internal_group = {group}
mail_location = maildir:~/Maildir
first_valid_uid = 0
pop3_uidl_format = %08Xu%08Xv
passdb {{
  driver = passwd-file
  args = scheme=PLAIN username_format=%u {passwd}
}}
userdb {{
  driver = passwd-file
  args = username_format=%u {passwd}
}}
service pop3-login {{
  chroot =
  inet_listener pop3 {{
    address = 127.0.0.1
    port = {port}
  }}
  inet_listener pop3s {{
    port = 0
  }}
}}
service anvil {{
  chroot =
}}
service auth {{
  unix_listener auth-userdb {{
    mode = 0666
  }}
}}
""".format(root=root, login=login_user, internal=internal_user, group=group, passwd=passwd, port=port))
    proc = subprocess.Popen([DOVECOT, "-F", "-c", conf], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    try:
        deadline = time.time() + 15
        while time.time() < deadline:
            if proc.poll() is not None:
                sys.stderr.write(proc.stderr.read().decode(errors="replace"))
                sys.stderr.write(open(os.path.join(root, "dovecot.log")).read()
                                 if os.path.exists(os.path.join(root, "dovecot.log")) else "")
                return 1
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                time.sleep(0.1)
        else:
            return 1
        print("READY %d" % port, flush=True)
        end = time.time() + a.limit
        while time.time() < end:
            r, _, _ = select.select([sys.stdin], [], [], 0.5)
            if r and not sys.stdin.buffer.read1(1024):
                break
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
