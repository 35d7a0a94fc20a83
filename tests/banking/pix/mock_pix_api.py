#!/usr/bin/env python3
"""A mock of bank 341's PIX API over TLS on loopback, for the PIX client tests.

Serves the token, /loc, /cob, /cobv and certificate addresses under any
prefix, keeps charges and locations in memory, and appends every request it
receives (method, path, query, headers, body, whether a client certificate
was presented) as one JSON line to the request log.

A test makes the bank misbehave with PUT /__mock/falha {"modo": M} (an empty
mode ends it): "cob-nao-json", "cob-sem-location", "cob-crc-quebrado",
"cob-location-longa", "cob-location-acentuada" and "cob-enorme" change the
answer to a new charge; "loc-sem-location" leaves the URL out of a new
location; "token-cortado" cuts the token answer inside the
refresh token; "silencio" answers nothing for 20 seconds; "401-eco" refuses
every API request with a 401 whose detail quotes the request's token;
"token-400-eco" issues one token, then answers every token request with a
400 whose detail quotes that token and the client secret received.

    mock_pix_api.py --cert S.pem --key S.key --ca CA.pem --port-file F --log R.jsonl
"""
import argparse
import binascii
import gzip
import json
import re
import ssl
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOCK = threading.Lock()
STATE = {"token": 0, "loc": 0, "locs": {}, "cob": {}, "cobv": {}, "falha": "", "eco": ""}
ARGS = None


def tlv(ident, value):
    return "%s%02d%s" % (ident, len(value), value)


def brcode(location, nome="KOLVA", cidade="CURITIBA"):
    """Dynamic BR Code of the mock's own, for answers that carry one."""
    conta = tlv("00", "br.gov.bcb.pix") + tlv("25", location)
    corpo = (tlv("00", "01") + tlv("01", "12") + tlv("26", conta) + tlv("52", "0000") + tlv("53", "986")
             + tlv("58", "BR") + tlv("59", nome) + tlv("60", cidade) + tlv("62", tlv("05", "***")) + "6304")
    return corpo + "%04X" % binascii.crc_hqx(corpo.encode("utf-8"), 0xFFFF)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def _record(self, body):
        cert = self.connection.getpeercert()
        entry = {
            "method": self.command,
            "path": urllib.parse.urlsplit(self.path).path,
            "query": urllib.parse.urlsplit(self.path).query,
            "headers": {k.lower(): v for k, v in self.headers.items()},
            "body": body.decode("utf-8", "replace"),
            "client_cert": bool(cert),
            "client_cn": dict(x[0] for x in cert.get("subject", ())).get("commonName", "") if cert else "",
        }
        with LOCK, open(ARGS.log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def _send(self, code, obj=None, raw=None, headers=None):
        data = raw if raw is not None else (json.dumps(obj, ensure_ascii=False).encode("utf-8") if obj is not None else b"")
        self.send_response(code)
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        if obj is not None:
            self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def _problem(self, code, title, detail):
        self._send(code, {"type": "https://pix.bcb.gov.br/api/v2/error/" + title.replace(" ", ""),
                          "title": title, "status": code, "detail": detail})

    def _handle(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        self._record(body)
        path = urllib.parse.urlsplit(self.path).path
        m = self.command

        if m == "PUT" and path == "/__mock/falha":
            with LOCK:
                STATE["falha"] = json.loads(body).get("modo", "")
                STATE["eco"] = ""
            return self._send(200, {})
        falha = STATE["falha"]
        if falha == "silencio":
            import time
            time.sleep(20)
            return self._send(200, {})

        if m == "PUT" and path.startswith("/__mock/"):  # the tests set a charge's state
            _, _, kind, txid = path.split("/", 3)
            with LOCK:
                STATE[kind][txid] = json.loads(body)
            return self._send(200, {})

        if m == "POST" and (path.endswith("/api/jwt") or path.endswith("/as/token.oauth2")):
            form = dict(urllib.parse.parse_qsl(body.decode()))
            if form.get("client_id") == "recusado":
                return self._problem(401, "Nao autorizado", "cliente desconhecido")
            if form.get("client_id") == "redireciona":  # to another host: never to be followed
                return self._send(307, {}, headers={"Location": "https://outro-host.test/as/token.oauth2"})
            if form.get("client_id") == "token-vazio":
                return self._send(200, {"access_token": "  ", "expires_in": 3600})
            if falha == "token-400-eco" and STATE["eco"]:
                return self._problem(400, "Requisicao invalida",
                                     "o token %s ainda vale; client secret recebido: %s"
                                     % (STATE["eco"], form.get("client_secret", "")))
            with LOCK:
                STATE["token"] += 1
                n = STATE["token"]
            answer = {"access_token": "tok-%d-%s" % (n, form.get("client_id", "")), "token_type": "Bearer",
                      "refresh_token": "ref-%d" % n}
            if falha == "token-cortado":
                texto = '{"access_token": "%s", "refresh_token": "ref-segredo-%d-do-banco' % (answer["access_token"], n)
                return self._send(200, raw=texto.encode(), headers={"Content-Type": "application/json"})
            if form.get("client_id") != "sem-validade":
                answer["expires_in"] = 3600
            if falha == "token-400-eco":
                with LOCK:
                    STATE["eco"] = answer["access_token"]
            return self._send(200, answer)

        if m == "POST" and re.search(r"/certificado/(solicitacao|renovacao)$", path):
            cert = b"-----BEGIN CERTIFICATE-----\nMOCKCERT\n-----END CERTIFICATE-----\n"
            return self._send(200, raw=gzip.compress(cert), headers={"Content-Encoding": "gzip"})

        auth = self.headers.get("Authorization", "")
        if not auth.startswith("Bearer tok-"):
            return self._problem(401, "Nao autorizado", "token ausente")
        if falha == "401-eco":
            return self._problem(401, "Nao autorizado", "token %s expirado" % auth)

        mm = re.search(r"/v2/loc(?:/(\d+))?$", path)
        if mm:
            if m == "POST":
                with LOCK:
                    STATE["loc"] += 1
                    lid = STATE["loc"]
                    loc = {"id": lid, "location": "pix.mock.test/qr/v2/loc%04d" % lid, "tipoCob": "cob",
                           "criacao": "2024-05-10T12:00:00.000Z"}
                    STATE["locs"][str(lid)] = loc
                if falha == "loc-sem-location":
                    return self._send(201, {k: v for k, v in loc.items() if k != "location"})
                return self._send(201, loc)
            if m == "GET" and mm.group(1):
                loc = STATE["locs"].get(mm.group(1))
                return self._send(200, loc) if loc else self._problem(404, "Location nao encontrada", mm.group(1))

        mm = re.search(r"/v2/(cobv?)/([A-Za-z0-9]+)$", path)
        if mm:
            kind, txid = mm.group(1), mm.group(2)
            store = STATE[kind]
            if m == "PUT":
                req = json.loads(body)
                with LOCK:
                    STATE["loc"] += 1
                    lid = STATE["loc"]
                location = "pix.mock.test/qr/v2/%s%04d" % (kind, lid)
                cob = dict(req, txid=txid, revisao=0, status="ATIVA", location=location,
                           loc={"id": lid, "location": location, "tipoCob": kind})
                if kind == "cobv":
                    cob["pixCopiaECola"] = brcode(location)
                if falha == "cob-nao-json":
                    return self._send(201, raw=b"<html><body>Servico temporariamente indisponivel</body></html>",
                                      headers={"Content-Type": "text/html"})
                if falha == "cob-sem-location":
                    for campo in ("location", "loc", "pixCopiaECola"):
                        cob.pop(campo, None)
                if falha == "cob-crc-quebrado":
                    payload = cob.get("pixCopiaECola") or brcode(location)
                    cob["pixCopiaECola"] = payload[:-4] + ("0000" if payload[-4:] != "0000" else "FFFF")
                if falha in ("cob-location-longa", "cob-location-acentuada"):
                    location = ("pix.mock.test/qr/v2/cobv/" + "9d36b84fc70b478fb95c12729b90ca25" * 2
                                if falha == "cob-location-longa" else "pix.mock.test/qr/v2/cobrança%04d" % lid)
                    cob["location"] = location
                    cob["loc"]["location"] = location
                    cob.pop("pixCopiaECola", None)
                if falha == "cob-enorme":
                    cob["infoAdicionais"] = [{"nome": "x", "valor": "y" * 1024}] * 3000
                with LOCK:
                    store[txid] = cob
                return self._send(201, cob)
            cob = store.get(txid)
            if cob is None:
                return self._problem(404, "Cobranca nao encontrada", txid)
            if m == "GET":
                return self._send(200, cob)
            if m == "PATCH":
                cob.update(json.loads(body))
                return self._send(200, cob)
        return self._problem(404, "Nao encontrado", path)

    do_GET = do_POST = do_PUT = do_PATCH = _handle


def main():
    global ARGS
    p = argparse.ArgumentParser()
    for a in ("--cert", "--key", "--ca", "--port-file", "--log"):
        p.add_argument(a, required=True)
    ARGS = p.parse_args()
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(ARGS.cert, ARGS.key)
    ctx.load_verify_locations(ARGS.ca)
    ctx.verify_mode = ssl.CERT_OPTIONAL
    httpd = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    httpd.socket = ctx.wrap_socket(httpd.socket, server_side=True)
    with open(ARGS.port_file + ".tmp", "w") as f:
        f.write(str(httpd.server_address[1]))
    import os
    os.replace(ARGS.port_file + ".tmp", ARGS.port_file)
    httpd.serve_forever()


if __name__ == "__main__":
    main()
