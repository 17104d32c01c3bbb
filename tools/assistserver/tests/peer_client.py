#!/usr/bin/python3
"""A client of the assistant server written apart from it: checks the exact
reply bytes, two requests in one segment and a request split over several."""
import socket
import sys
import time

port = int(sys.argv[1])


def ok(rid):
    return ('{"requestID":"%s","res":"ok"}\n\r\n' % rid).encode()


def read(sock, n):
    data = b""
    sock.settimeout(3)
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            break
        data += chunk
    return data


s = socket.create_connection(("127.0.0.1", port))
s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
s.sendall(b'{"cmd":"ping","requestID":"7"}\r\n\r\n')
got = read(s, len(ok("7")))
assert got == ok("7"), got
s.sendall(b'{"cmd":"ping","requestID":"a"}\r\n\r\n{"cmd":"ping","requestID":"b"}\r\n\r\n')
got = read(s, len(ok("a")) * 2)
assert got == ok("a") + ok("b"), got
for part in (b'{"cmd":', b'"ping","requestID":"c"}\r', b'\n\r', b'\n'):
    s.sendall(part)
    time.sleep(0.05)
got = read(s, len(ok("c")))
assert got == ok("c"), got
s.close()

# Every connection is answered from its first request on, without a
# preamble; a member the server does not know changes nothing.
t = socket.create_connection(("127.0.0.1", port))
t.sendall(b'{"cmd":"ping","requestID":"x","token":"anything"}\r\n\r\n')
got = read(t, len(ok("x")))
assert got == ok("x"), got
t.close()
print("peer client: ok")
