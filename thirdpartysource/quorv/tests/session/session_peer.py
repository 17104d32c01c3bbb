"""A peer of the engine-session transport on loopback, written apart from the
engine: `pull PORT` pulls the test object from the engine's object service,
`serve PORT` sends blocks to a connection the engine opens, `remote PORT`
joins the session a remote engine hosts. All also send short, oversized and
unknown input. Prints what went wrong and exits 1, or exits 0."""

import socket
import struct
import sys
import time


def fail(message):
    print("peer:", message)
    sys.exit(1)


def take(s, size):
    data = b""
    while len(data) < size:
        part = s.recv(size - len(data))
        if not part:
            fail("connection closed after %d of %d bytes" % (len(data), size))
        data += part
    return data


def take_as(s, fmt):
    return struct.unpack("<" + fmt, take(s, struct.calcsize("<" + fmt)))


def ask(s, request, fmt, *args):
    s.sendall(struct.pack("<i", request) + b"".join(struct.pack("<i", a) for a in args))
    return take_as(s, fmt)


def expect(what, got, wanted):
    if got != wanted:
        fail("%s: got %r, wanted %r" % (what, got, wanted))


def pull(port):
    s = socket.create_connection(("127.0.0.1", port), timeout=10)
    expect("object message", take_as(s, "i"), (4,))
    expect("object id", ask(s, 1, "Q"), (501,))
    expect("occluder", ask(s, 2, "B"), (1,))
    expect("auto-scale size", ask(s, 3, "d"), (2.25,))
    (count,) = ask(s, 5, "Q")
    expect("instances", count, 2)
    for i in range(count):
        record = take(s, 96)
        vis_id, group, layer, ref, path, transform = struct.unpack_from("<6Q", record)
        expect("instance key", (vis_id, group, path), (11, 12 if i == 0 else 112, 15))
        expect("matrix pointer", transform, 0)
        (scale,) = struct.unpack_from("<d", record, 88)
        expect("scale", scale, 1.5)
    expect("solid provider", ask(s, 6, "B", 0), (1,))
    expect("wire provider", ask(s, 6, "B", 1), (0,))

    s.sendall(struct.pack("<ii", 7, 0))
    expect("mesh message", take_as(s, "iq"), (25, 0))
    expect("vertex count", ask(s, 10, "I"), (4,))
    expect("primitive count", ask(s, 11, "I"), (2,))
    for i in range(4):
        expect("vertex %d" % i, ask(s, 14, "3d", i), (float(i), 2.0 * i, 3.0 * i))
    expect("indices", [ask(s, 15, "I", i)[0] for i in range(6)], [0, 1, 2, 2, 1, 3])
    # Out of range: zeros, never the mesh's own memory.
    expect("vertex beyond the end", ask(s, 14, "3d", 4), (0.0, 0.0, 0.0))
    expect("negative index", ask(s, 15, "I", -1), (0,))
    expect("solid attributes", ask(s, 18, "B4fQBB"), (1, 0.25, 0.5, 0.75, 1.0, 77, 1, 0))
    # Oversized input: three requests in one send are answered one by one.
    s.sendall(struct.pack("<iii", 21, 22, 23))
    expect("three answers", take_as(s, "BBi"), (0, 1, 0x400))
    # An unknown request is skipped without an answer: the next answer is the next request's.
    s.sendall(struct.pack("<i", 777))
    expect("after an unknown request", ask(s, 24, "i"), (-3,))
    s.sendall(struct.pack("<ii", 0, 0))
    expect("second mesh", take_as(s, "iq"), (25, 1))
    s.sendall(struct.pack("<ii", 0, 5))
    expect("end of the meshes", take_as(s, "ii"), (0, 0))
    # Short input: half a request, then the peer goes.
    s.sendall(struct.pack("<h", 1))
    time.sleep(0.1)
    s.close()


def serve(port):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(1)
    print("listening", flush=True)
    listener.settimeout(10)
    s, _ = listener.accept()
    s.settimeout(10)
    block = struct.pack("<3q", 1, -2, 1 << 40)
    for at in (0, 5, 13):  # a 24-byte block in three pieces
        s.sendall(block[at:{0: 5, 5: 13, 13: 24}[at]])
        time.sleep(0.05)
    s.sendall(struct.pack("<iii", 7, 8, 9))  # oversized: twelve bytes for an eight-byte read
    expect("engine's block", take_as(s, "2d"), (0.5, -4.0))
    s.sendall(struct.pack("<h", 3))  # short: two bytes of four
    expect("engine's goodbye", take_as(s, "i"), (99,))
    s.close()
    listener.close()


def join(port):
    """Joins the session at PORT; the session and back connections and the id."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(10)
    s = socket.create_connection(("127.0.0.1", port), timeout=10)
    s.sendall(struct.pack("<ii", 1, listener.getsockname()[1]))
    back, _ = listener.accept()
    back.settimeout(10)
    listener.close()
    (own,) = take_as(s, "q")
    while True:
        (other,) = take_as(s, "q")
        if other == -1:
            break
        take(s, 72)
    return s, back, own


def dropped(s, back, own, what):
    """The host tells the participant it left and closes its connection;
    cameras and avatar sizes forwarded before that are passed over."""
    while True:
        (code,) = take_as(back, "i")
        if code == 0:
            break
        if code not in (2, 5):
            fail(what + ": message %d on the back connection" % code)
        take(back, 80 if code == 5 else 16)
    expect(what + ": leave on the back connection", take_as(back, "q"), (own,))
    s.settimeout(10)
    try:
        rest = s.recv(1)
    except socket.timeout:
        fail(what + ": the host kept the connection")
    expect(what + ": connection closed", rest, b"")
    s.close()
    back.close()


def remote(port):
    # Unknown message code: reported, and the host reads on; then an object
    # whose instance count is 2^40: refused before anything is allocated.
    s, back, own = join(port)
    expect("first id", own, 1)
    s.sendall(struct.pack("<i", 77))
    s.sendall(struct.pack("<i", 4))
    while True:
        (request,) = take_as(s, "i")
        if request == 1:
            s.sendall(struct.pack("<Q", 601))
        elif request == 2:
            s.sendall(struct.pack("<B", 1))
        elif request == 5:
            s.sendall(struct.pack("<Q", 1 << 40))
            break
        else:
            fail("unexpected request %d" % request)
    dropped(s, back, own, "instance count")
    # The id comes back; a shared map of 2^40 pairs is refused too.
    s, back, own = join(port)
    expect("reused id", own, 1)
    s.sendall(struct.pack("<iQ", 3, 1 << 40))
    dropped(s, back, own, "shared map")
    # Short: half a message code, then the peer goes.
    s = socket.create_connection(("127.0.0.1", port), timeout=10)
    s.sendall(struct.pack("<h", 1))
    s.close()
    # Short and stalled: a join with half its port; the host gives up.
    s = socket.create_connection(("127.0.0.1", port), timeout=10)
    s.sendall(struct.pack("<ih", 1, 7))
    s.settimeout(10)
    try:
        rest = s.recv(1)
    except socket.timeout:
        fail("the host waited for the stalled join")
    expect("stalled join closed", rest, b"")
    s.close()
    print("ok", flush=True)


if __name__ == "__main__":
    {"pull": pull, "serve": serve, "remote": remote}[sys.argv[1]](int(sys.argv[2]))
    sys.exit(0)
