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
request's path, always with a Content-Length:
  /status/<code>/<body>       that status and body (percent-encoded in the path)
  /redirect/<code>/<target>   that status with Location: <target> (percent-encoded)
  /bytes/<count>              200 with count bytes, byte i being i % 251
  /echo                       200 with the request line and header lines as received
  /stall/<count>              announces count + 1 body bytes, sends count, then holds on
Anything else is 404. Exits with the program's exit status.
"""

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


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 30  # a client that never finishes its request does not hold a thread forever

    def do_GET(self):
        parts = self.path.split("/", 3)
        kind = parts[1] if len(parts) > 1 else ""
        if kind == "status" and len(parts) == 4 and parts[2].isdigit():
            self.answer(int(parts[2]), urllib.parse.unquote_to_bytes(parts[3]))
        elif kind == "redirect" and len(parts) == 4 and parts[2].isdigit():
            self.answer(int(parts[2]), b"redirect", [("Location", urllib.parse.unquote(parts[3]))])
        elif kind == "bytes" and len(parts) == 3 and parts[2].isdigit():
            count = int(parts[2])
            self.answer(200, (bytes(range(251)) * (count // 251 + 1))[:count])
        elif self.path == "/echo":
            lines = [self.requestline] + [f"{name}: {value}" for name, value in self.headers.items()]
            self.answer(200, "".join(line + "\r\n" for line in lines).encode("latin-1"))
        elif kind == "stall" and len(parts) == 3 and parts[2].isdigit():
            self.stall(int(parts[2]))
        else:
            self.answer(404, b"no reply for this path\n")

    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def stall(self, count):
        self.send_response(200)
        self.send_header("Content-Length", str(count + 1))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(b"x" * count)
        self.wfile.flush()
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
