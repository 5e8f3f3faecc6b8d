#!/usr/bin/env python3
"""loopback_servers.py <program> [args...]: runs the program with loopback HTTP and HTTPS servers
on this (Linux) side, for the Windows tests under wine, which cannot host servers of their own.

The servers listen on 127.0.0.1 at ports the system picks, and are found through the environment
(wine passes it on to the Windows program):
  TONQUIL_TEST_HTTP_URL              http://127.0.0.1:<port>
  TONQUIL_TEST_HTTPS_URL             https://localhost:<port>, certificate for localhost
  TONQUIL_TEST_WRONG_HOST_HTTPS_URL  https://localhost:<port>, certificate for wrong.example
  TONQUIL_TEST_REFUSING_URL          http://127.0.0.1:<port> of a socket that never listens
  TONQUIL_TEST_CA_FILE               the CA that signed both certificates (PEM)
  TONQUIL_TEST_OTHER_CA_FILE         a CA that signed nothing here (PEM)
The files are named as wine sees them (drive Z: is the Linux root). Every server answers by the
request's path, always with a Content-Length. A path's first part names whom it serves (any
text, a test's own); the servers keep the heads of that one's requests and the body bytes its
stalling replies sent, and answer with them:
  /<who>/status/<code>/<body>[/<line>...]  that status and body, with those extra header lines
                                           (each part percent-encoded)
  /<who>/bytes/<count>                     200 with count bytes, byte i being i % 251
  /<who>/echo                              200 with the request line and header lines as received
  /<who>/stall/<count>/<body>              announces the body, sends count bytes of it, holds on
  /<who>/loop                              301 with Location: the same path
  /<who>/heads                             200 with the heads of who's requests so far, each
                                           followed by a blank line (this one not among them)
  /<who>/stalled                           200 with the count of body bytes who's stalls sent
Anything else is 404. Exits with the program's exit status.
"""

import collections
import http.server
import os
import select
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import urllib.parse

stopping = threading.Event()
NO_REPLY = b"no reply for this path\n"


class Record:
    def __init__(self):
        self.heads = []
        self.stalled_bytes = 0


records = collections.defaultdict(Record)
records_lock = threading.Lock()


def header_line(line):
    name, _, value = line.partition(":")
    return name, value.strip()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 30  # a client that never finishes its request does not hold a thread forever

    def do_GET(self):
        parts = self.path.split("/")
        if len(parts) < 3 or not parts[1]:
            self.answer(404, NO_REPLY)
            return
        who, kind, rest = parts[1], parts[2], parts[3:]
        if kind == "heads" and not rest:
            with records_lock:
                heads = list(records[who].heads)
            self.answer(200, b"".join(head + b"\r\n" for head in heads))
            return
        if kind == "stalled" and not rest:
            with records_lock:
                count = records[who].stalled_bytes
            self.answer(200, str(count).encode())
            return

        with records_lock:
            records[who].heads.append(self.head())
        if kind == "status" and len(rest) >= 2 and rest[0].isdigit():
            lines = [header_line(urllib.parse.unquote(line)) for line in rest[2:]]
            self.answer(int(rest[0]), urllib.parse.unquote_to_bytes(rest[1]), lines)
        elif kind == "bytes" and len(rest) == 1 and rest[0].isdigit():
            count = int(rest[0])
            self.answer(200, (bytes(range(251)) * (count // 251 + 1))[:count])
        elif kind == "echo" and not rest:
            self.answer(200, self.head())
        elif kind == "stall" and len(rest) == 2 and rest[0].isdigit():
            self.stall(who, int(rest[0]), urllib.parse.unquote_to_bytes(rest[1]))
        elif kind == "loop" and not rest:
            self.answer(301, b"again", [("Location", self.path)])
        else:
            self.answer(404, NO_REPLY)

    # The request line and header lines as received, each ending in CR LF.
    def head(self):
        lines = [self.requestline] + [f"{name}: {value}" for name, value in self.headers.items()]
        return "".join(line + "\r\n" for line in lines).encode("latin-1")

    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def stall(self, who, count, body):
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body[:count])
        self.wfile.flush()
        with records_lock:
            records[who].stalled_bytes += min(count, len(body))
        # Until the client gives up (its end closes, which makes the connection readable) or
        # the servers stop.
        while not stopping.is_set():
            readable, _, _ = select.select([self.connection], [], [], 0.1)
            if readable:
                break

    def log_message(self, format, *args):
        pass


class TlsHandler(Handler):
    # The handshake happens on the connection's own thread, so that a client that refuses the
    # certificate or stalls in the handshake holds up no one else.
    def setup(self):
        self.request.settimeout(self.timeout)
        self.request = self.server.tls.wrap_socket(self.request, server_side=True)
        super().setup()


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # refused handshakes and clients that hang up are what the tests are about


# Elliptic-curve keys: made in milliseconds, and wine's Schannel handles them.
NEW_KEY = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]


def openssl(*args, cwd):
    done = subprocess.run(["openssl", *args], cwd=cwd, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"openssl {' '.join(args)} failed:\n{done.stderr}")


def make_ca(folder, name, subject):
    openssl("req", "-x509", *NEW_KEY, "-days", "2", "-keyout", f"{name}.key", "-out", f"{name}.pem",
            "-subj", subject, "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=folder)


def make_server_certificate(folder, name, host, ca):
    with open(os.path.join(folder, f"{name}.ext"), "w") as ext:
        ext.write(f"subjectAltName=DNS:{host}\nbasicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n")
    openssl("req", "-new", *NEW_KEY, "-keyout", f"{name}.key", "-out", f"{name}.csr",
            "-subj", f"/CN={host}", cwd=folder)
    openssl("x509", "-req", "-in", f"{name}.csr", "-CA", f"{ca}.pem", "-CAkey", f"{ca}.key",
            "-CAcreateserial", "-days", "2", "-extfile", f"{name}.ext", "-out", f"{name}.pem",
            cwd=folder)


def start(server):
    # A short poll: stopping waits for the next one.
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
    return server.server_address[1]


def tls_server(folder, certificate):
    server = Server(("127.0.0.1", 0), TlsHandler)
    server.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    server.tls.load_cert_chain(os.path.join(folder, f"{certificate}.pem"),
                               os.path.join(folder, f"{certificate}.key"))
    return server


def windows_path(path):
    return "Z:" + path


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory(prefix="tonquil-servers-") as folder:
        make_ca(folder, "ca", "/CN=Tonquil Test CA")
        make_ca(folder, "other-ca", "/CN=Unrelated Test CA")
        make_server_certificate(folder, "localhost", "localhost", "ca")
        make_server_certificate(folder, "wrong-host", "wrong.example", "ca")

        servers = [Server(("127.0.0.1", 0), Handler), tls_server(folder, "localhost"),
                   tls_server(folder, "wrong-host")]
        http_port, https_port, wrong_host_port = (start(server) for server in servers)
        refusing = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        refusing.bind(("127.0.0.1", 0))

        environment = dict(os.environ)
        environment.update({
            "TONQUIL_TEST_HTTP_URL": f"http://127.0.0.1:{http_port}",
            "TONQUIL_TEST_HTTPS_URL": f"https://localhost:{https_port}",
            "TONQUIL_TEST_WRONG_HOST_HTTPS_URL": f"https://localhost:{wrong_host_port}",
            "TONQUIL_TEST_REFUSING_URL": f"http://127.0.0.1:{refusing.getsockname()[1]}",
            "TONQUIL_TEST_CA_FILE": windows_path(os.path.join(folder, "ca.pem")),
            "TONQUIL_TEST_OTHER_CA_FILE": windows_path(os.path.join(folder, "other-ca.pem")),
        })
        try:
            status = subprocess.run(sys.argv[1:], env=environment).returncode
        finally:
            stopping.set()
            for server in servers:
                server.shutdown()
                server.server_close()
            refusing.close()
    # A program ended by a signal counts as failed, as a shell would report it.
    sys.exit(status if status >= 0 else 128 - status)


if __name__ == "__main__":
    main()
