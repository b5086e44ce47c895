#!/usr/bin/env python3
"""A local stand-in for the game service, answering as a browser needs it to
(cross-origin headers), for the browser build's online client.

    standin_service.py PRIVATE_KEY LOG_FILE

Prints its base URL (…/api/game/v1_2/) on the first line. Every request is
logged to LOG_FILE as "PATH SIGNATURE_OK" (the signature checked the way the
service checks it: MD5 of the URL without it, then the private key).
users/ answers with one user whose avatar is served here too.
"""
import hashlib
import http.server
import json
import sys
import urllib.parse

KEY = sys.argv[1]
LOG = sys.argv[2]
# 2x2 opaque PNG
AVATAR = bytes.fromhex(
    "89504e470d0a1a0a0000000d494844520000000200000002080600000072b60d24"
    "0000001149444154789c63f8dfa0f01f8419600c005f0a0a79a718b03800000000"
    "49454e44ae426082")


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, code, body, ctype):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()
        self.wfile.write(body)

    def do_OPTIONS(self):
        self.send_response(204)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Access-Control-Allow-Methods", "GET")
        self.end_headers()

    def do_GET(self):
        host = f"http://127.0.0.1:{self.server.server_address[1]}"
        url = host + self.path
        signed = False
        if "&signature=" in url:
            base, sig = url.rsplit("&signature=", 1)
            signed = hashlib.md5((base + KEY).encode()).hexdigest() == sig
        path = urllib.parse.urlparse(self.path).path
        with open(LOG, "a") as f:
            f.write(f"{path} {'signed' if signed else 'unsigned'}\n")
        if path.endswith("/users/"):
            q = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query)
            user = {"id": "7", "type": "User", "username": q.get("username", [""])[0],
                    "avatar_url": host + "/avatar.png", "status": "Active"}
            body = {"response": {"success": "true", "users": [user]}} if signed else \
                {"response": {"success": "false", "message": "The signature was wrong."}}
            self.answer(200, json.dumps(body).encode(), "application/json")
        elif path == "/avatar.png":
            self.answer(200, AVATAR, "image/png")
        else:
            self.answer(200, b'{"response":{"success":"false","message":"No such call."}}',
                        "application/json")


httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(f"http://127.0.0.1:{httpd.server_address[1]}/api/game/v1_2/", flush=True)
httpd.serve_forever()
