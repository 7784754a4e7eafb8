#!/usr/bin/env python3
"""A misbehaving device on the range's network, started by FloodPeer (tests/support).

    flood_peer.py idle PORT COUNT    opens COUNT TCP connections to 127.0.0.1:PORT
                                     and never says a word on them
    flood_peer.py items PORT ITEMS   joins as a WebSocket client and sends, as fast
                                     as the socket takes them, RPC frames whose
                                     argument is a list of ITEMS zeros

Prints one line ("ready N") once the flood stands, and holds it until its
standard input closes.
"""
import base64
import os
import socket
import struct
import sys
import threading


def cbor_head(major, n):
    if n < 24:
        return bytes([major << 5 | n])
    if n < 256:
        return bytes([major << 5 | 24, n])
    if n < 65536:
        return bytes([major << 5 | 25]) + struct.pack(">H", n)
    return bytes([major << 5 | 26]) + struct.pack(">I", n)


def cbor_text(s):
    b = s.encode()
    return cbor_head(3, len(b)) + b


def tiny_items_frame(items):
    # [1, 3, 0, 1, "/root/Main/Network", "set_remote_version", [[0, 0, ...]]]
    head = cbor_head(4, 7) + bytes([1, 3, 0, 1]) + cbor_text("/root/Main/Network") + cbor_text("set_remote_version")
    return head + cbor_head(4, 1) + cbor_head(4, items) + bytes(items)


def ws_binary(payload):
    # A client's frame is masked; a zero key leaves the payload as it is.
    n = len(payload)
    if n < 126:
        head = bytes([0x82, 0x80 | n])
    elif n < 65536:
        head = bytes([0x82, 0x80 | 126]) + struct.pack(">H", n)
    else:
        head = bytes([0x82, 0x80 | 127]) + struct.pack(">Q", n)
    return head + b"\0\0\0\0" + payload


def ws_connect(port):
    s = socket.create_connection(("127.0.0.1", port))
    key = base64.b64encode(os.urandom(16)).decode()
    s.sendall(("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % key).encode())
    reply = b""
    while b"\r\n\r\n" not in reply:
        chunk = s.recv(4096)
        if not chunk:
            raise SystemExit("the server closed the connection during the handshake")
        reply += chunk
    if b" 101 " not in reply.split(b"\r\n")[0]:
        raise SystemExit("no upgrade: %r" % reply[:80])
    return s


def drain(s):
    try:
        while s.recv(65536):
            pass
    except OSError:
        pass


def main():
    mode, port, n = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    held = []
    stop = threading.Event()
    if mode == "idle":
        for _ in range(n):
            c = socket.socket()
            c.setblocking(False)
            c.connect_ex(("127.0.0.1", port))
            held.append(c)
        print("ready %d" % n, flush=True)
    else:
        s = ws_connect(port)
        threading.Thread(target=drain, args=(s,), daemon=True).start()
        frame = ws_binary(tiny_items_frame(n))
        sent = [0]

        def pour():
            try:
                while not stop.is_set():
                    s.sendall(frame)
                    sent[0] += 1
            except OSError:
                pass

        threading.Thread(target=pour, daemon=True).start()
        print("ready %d" % len(frame), flush=True)
    sys.stdin.read()
    stop.set()


if __name__ == "__main__":
    main()
