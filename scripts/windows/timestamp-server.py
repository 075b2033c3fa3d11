#!/usr/bin/python3
"""A throw-away RFC 3161 time-stamping authority on this machine's loopback,
for checking that the packages' signatures get their time stamps where no
real authority can be reached (CI):
    timestamp-server.py FOLDER
makes a self-signed time-stamping certificate in FOLDER (tsa.pem), answers
time-stamp queries over HTTP with "openssl ts -reply", and writes its URL
into FOLDER/url once it listens. It serves until it is ended."""
import http.server
import os
import subprocess
import sys
import tempfile

CONFIG = """
[tsa]
default_tsa = authority
[authority]
dir = {folder}
serial = $dir/serial
signer_cert = $dir/tsa.pem
signer_key = $dir/tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_chain = no
ess_cert_id_alg = sha256
"""


def make_authority(folder):
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                    "-subj", "/CN=Proftest time stamps (throw-away)",
                    "-addext", "extendedKeyUsage=critical,timeStamping",
                    "-keyout", f"{folder}/tsa.key", "-out", f"{folder}/tsa.pem"],
                   check=True, capture_output=True)
    with open(f"{folder}/serial", "w") as serial:
        serial.write("01\n")
    with open(f"{folder}/tsa.cnf", "w") as config:
        config.write(CONFIG.format(folder=folder))


class Authority(http.server.BaseHTTPRequestHandler):
    folder = ""

    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with tempfile.TemporaryDirectory() as work:
            with open(f"{work}/query", "wb") as file:
                file.write(query)
            answer = subprocess.run(["openssl", "ts", "-reply", "-config", f"{self.folder}/tsa.cnf",
                                     "-queryfile", f"{work}/query", "-out", f"{work}/reply"],
                                    capture_output=True)
            if answer.returncode != 0:
                self.send_error(500, answer.stderr.decode(errors="replace")[:200])
                return
            with open(f"{work}/reply", "rb") as file:
                reply = file.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *arguments):
        pass


def main(folder):
    folder = os.path.abspath(folder)
    make_authority(folder)
    Authority.folder = folder
    server = http.server.HTTPServer(("127.0.0.1", 0), Authority)
    with open(f"{folder}/url.tmp", "w") as url:
        url.write(f"http://127.0.0.1:{server.server_port}/\n")
    os.rename(f"{folder}/url.tmp", f"{folder}/url")
    server.serve_forever()


if __name__ == "__main__":
    main(sys.argv[1])
