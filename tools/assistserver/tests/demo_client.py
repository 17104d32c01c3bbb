#!/usr/bin/python3
"""The assistant demo's client: pings, sends a request for the host's
listener, and shows what comes back."""
import socket
import sys

port = int(sys.argv[1])
s = socket.create_connection(("127.0.0.1", port))
s.settimeout(3)


def ask(text, expect_end):
    print("client sends:", text)
    s.sendall(text.encode() + b"\r\n\r\n")
    data = b""
    while not data.endswith(expect_end):
        chunk = s.recv(4096)
        if not chunk:
            break
        data += chunk
    print("client got:  ", repr(data))
    return data


assert ask('{"cmd":"ping","requestID":"demo-1"}', b"\n\r\n") == \
    b'{"requestID":"demo-1","res":"ok"}\n\r\n'
ask('{"cmd":"place-door","width":900}', b"}\n")
ask('{"cmd":"ping"}', b"\n\r\n")
s.close()
