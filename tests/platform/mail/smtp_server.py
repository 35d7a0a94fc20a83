# SMTP server for the mail tests (Debian's python3-aiosmtpd), on loopback.
# Usage: smtp_server.py plain|starttls|tls OUTDIR [CERT KEY]
# Prints "READY <port>" once it listens; stops when its standard input closes.
# Each accepted message is written to OUTDIR/msg-N.eml with its envelope in
# OUTDIR/msg-N.json. Recipients starting with "recusado@" are refused with
# 550; the login "vendas@kolva.com.br" with the password "S3nh@ Forte" is
# the only one accepted.
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

mode, outdir = sys.argv[1], sys.argv[2]


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("recusado@"):
            return "550 5.1.1 Caixa postal inexistente: " + address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        n = len([f for f in os.listdir(outdir) if f.endswith(".eml")])
        with open(os.path.join(outdir, "msg-%d.eml" % n), "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(os.path.join(outdir, "msg-%d.json" % n), "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos,
                       "tls": session.ssl is not None
                              or server.transport.get_extra_info("ssl_object") is not None,
                       "authenticated": bool(getattr(session, "authenticated", False))}, f)
        return "250 2.0.0 Mensagem aceita"


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword)
          and auth_data.login == b"vendas@kolva.com.br"
          and auth_data.password == "S3nh@ Forte".encode())
    return AuthResult(success=ok, handled=False)


with socket.socket() as s:
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]

kwargs = dict(hostname="127.0.0.1", port=port, authenticator=authenticate)
if mode in ("starttls", "tls"):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    if mode == "starttls":
        kwargs.update(tls_context=context, require_starttls=True)
    else:
        # The connection is TLS from the start; aiosmtpd only knows of TLS
        # that began with STARTTLS, so login is allowed explicitly.
        kwargs.update(ssl_context=context, server_hostname="127.0.0.1", auth_require_tls=False)
else:
    kwargs.update(auth_require_tls=False)

controller = Controller(Handler(), **kwargs)
controller.start()
print("READY %d" % port, flush=True)
sys.stdin.read()
controller.stop()
