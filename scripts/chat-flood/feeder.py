"""Chat flood feeder for scripts/measure-chat-flood: a loopback server that speaks just enough
of the lobby protocol (frames of chat messages) or of IRC (registration, one channel, PRIVMSG)
to make a chat program show a flood of lines, and measures the program while it reads them.

The lines go out in segments (to line 1,000, to 20,000, to the last); each segment is written
as fast as the socket takes it. At the end of a segment the feeder waits until the program has
read every byte (its socket's receive queue and ours are empty) and until its main thread has
gone quiet, then samples the program's CPU time. So each figure covers exactly the lines of its
segment, read and shown, whatever the sizes of the socket buffers.

Writes one JSON object to --result; stays connected until the program closes the connection
or the feeder is stopped.
"""

import argparse
import json
import os
import signal
import socket
import subprocess
import sys
import threading
import time

CHANNEL = "#flood"
NICKS = ["Pilot%d" % n for n in range(1, 9)]
# Line colours: the lobby's 0x00BBGGRR values and the nearest IRC colour codes.
LOBBY_COLOURS = [255, 65280, 16711680, 65535, 16776960, 16777215, 33023, 8421504]
IRC_COLOURS = [4, 9, 12, 8, 11, 0, 7, 14]
CLOCK_TICK = os.sysconf("SC_CLK_TCK")


def line_text(i):
    """The text of line i (1-based): about 40 characters with the sender, a smiley every fifth."""
    text = "chat line %d of the evening" % i
    return text + " :)" if i % 5 == 0 else text


def lobby_frame(message):
    payload = message.encode("latin-1")
    total = len(payload) + 15
    return bytes([8, total // 256 + 15, total % 256, 0, 0, 9]) + payload + bytes([11])


def flood_bytes(protocol, count):
    """The whole flood, and the offset just past each line."""
    chunks, ends, size = [], [], 0
    for i in range(1, count + 1):
        nick, k = NICKS[i % len(NICKS)], i % len(LOBBY_COLOURS)
        if protocol == "lobby":
            chunk = lobby_frame("Chat\n%s: %s\n%d\n" % (nick, line_text(i), LOBBY_COLOURS[k]))
        else:
            chunk = (":%s!%s@127.0.0.1 PRIVMSG %s :\x03%02d%s\r\n" % (
                nick, nick.lower(), CHANNEL, IRC_COLOURS[k], line_text(i))).encode()
        chunks.append(chunk)
        size += len(chunk)
        ends.append(size)
    return b"".join(chunks), ends


# ---- the program, seen through /proc


def cpu_ticks(pid):
    """utime + stime of the whole process, in clock ticks."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def main_thread_ns(pid):
    """Time the main thread ran plus time it waited to run, in ns (a busy thread that the
    machine keeps waiting is not quiet)."""
    with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as f:
        ran, waited, _ = f.read().split()
    return int(ran) + int(waited)


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def tcp_queues(port_a, port_b):
    """(tx_queue of the socket on port_a, rx_queue of the socket on port_b) of the loopback
    connection between the two ports, from /proc/net/tcp."""
    a, b = "0100007F:%04X" % port_a, "0100007F:%04X" % port_b
    tx = rx = 0
    with open("/proc/net/tcp") as f:
        next(f)
        for line in f:
            fields = line.split()
            local, remote, queues = fields[1], fields[2], fields[4]
            tx_q, rx_q = (int(q, 16) for q in queues.split(":"))
            if local == a and remote == b:
                tx = tx_q
            elif local == b and remote == a:
                rx = rx_q
    return tx, rx


class Program:
    def __init__(self, pid, own_port, peer_port):
        self.pid, self.own_port, self.peer_port = pid, own_port, peer_port

    def unread_bytes(self):
        tx, rx = tcp_queues(self.own_port, self.peer_port)
        return tx + rx

    def wait_all_read(self, timeout):
        deadline = time.monotonic() + timeout
        while self.unread_bytes() > 0:
            if time.monotonic() > deadline:
                raise TimeoutError("the program stopped reading")
            time.sleep(0.002)

    def wait_quiet(self, timeout, window=0.05, busy=0.10):
        """Waits until the main thread used less than `busy` of a `window` (seconds) and
        returns the monotonic time the quiet window began."""
        deadline = time.monotonic() + timeout
        samples = []
        while True:
            now = time.monotonic()
            samples.append((now, main_thread_ns(self.pid)))
            while len(samples) > 1 and now - samples[1][0] >= window:
                samples.pop(0)
            start, used = samples[0]
            if now - start >= window and samples[-1][1] - used < busy * (now - start) * 1e9:
                return start
            if now > deadline:
                raise TimeoutError("the program never went quiet")
            time.sleep(0.01)


# ---- the connection


class Connection:
    def __init__(self, sock, protocol):
        self.sock, self.protocol = sock, protocol
        self.lock = threading.Lock()
        self.closed = threading.Event()

    def send(self, data):
        with self.lock:
            self.sock.sendall(data)

    def drain_forever(self):
        """Reads what the program says for the rest of the run; answers IRC pings."""
        pending = b""
        while True:
            try:
                data = self.sock.recv(65536)
            except OSError:
                data = b""
            if not data:
                self.closed.set()
                return
            if self.protocol != "irc":
                continue
            pending += data
            *lines, pending = pending.split(b"\n")
            for line in lines:
                if line.startswith(b"PING"):
                    self.send(b"PONG" + line[4:].rstrip(b"\r") + b"\r\n")


def lobby_handshake(conn):
    data = b""
    while b"Login" not in data:
        chunk = conn.sock.recv(4096)
        if not chunk:
            raise ConnectionError("the program closed the connection before logging in")
        data += chunk


def irc_handshake(conn):
    """Registration and the join of the one channel."""
    server = ":flood.local"
    nick, user, registered, data = None, False, False, b""
    while True:
        chunk = conn.sock.recv(4096)
        if not chunk:
            raise ConnectionError("the program closed the connection before joining")
        data += chunk
        *lines, data = data.split(b"\n")
        for raw in lines:
            words = raw.decode("utf-8", "replace").rstrip("\r").split(" ")
            command = words[0].upper()
            if command == "CAP" and len(words) > 1 and words[1].upper() == "LS":
                conn.send(("%s CAP * LS :\r\n" % server).encode())
            elif command == "NICK" and len(words) > 1:
                nick = words[1].lstrip(":")
            elif command == "USER":
                user = True
            elif command == "PING":
                conn.send(("%s PONG %s\r\n" % (server, " ".join(words[1:]))).encode())
            elif command == "JOIN" and registered:
                prefix = ":%s!%s@127.0.0.1" % (nick, nick.lower())
                names = " ".join([nick] + NICKS)
                conn.send(("%s JOIN :%s\r\n" % (prefix, CHANNEL) +
                           "%s 353 %s = %s :%s\r\n" % (server, nick, CHANNEL, names) +
                           "%s 366 %s %s :End of /NAMES list.\r\n" % (server, nick, CHANNEL)
                           ).encode())
                return
            if nick and user and not registered:
                registered = True
                welcome = [("001", "Welcome to the flood"), ("002", "Your host is flood.local"),
                           ("003", "This server was created today"),
                           ("004", "flood.local 1.0 io ntk"), ("375", "- MOTD -"),
                           ("372", "- a chat flood"), ("376", "End of /MOTD command.")]
                conn.send("".join("%s %s %s :%s\r\n" % (server, code, nick, text)
                                  for code, text in welcome).encode())


# ---- the run


def wait_for_file(path, timeout):
    deadline = time.monotonic() + timeout
    while not (os.path.exists(path) and os.path.getsize(path) > 0):
        if time.monotonic() > deadline:
            raise TimeoutError("no %s" % path)
        time.sleep(0.05)
    time.sleep(0.05)  # written whole by now
    with open(path) as f:
        return f.read().split()


def touch(path):
    if path:
        with open(path, "w") as f:
            f.write("%f\n" % time.time())


def read_watch(path):
    """The in-process event-loop watch's report as a dict, or None."""
    try:
        with open(path) as f:
            return dict(line.split(" ", 1) for line in f.read().splitlines() if " " in line)
    except OSError:
        return None


def watch_period(pid, path, timeout=10):
    """Asks the watch for a report (SIGUSR1) and returns it once written."""
    before = read_watch(path)
    os.kill(pid, signal.SIGUSR1)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        now = read_watch(path)
        if now and now.get("report") != (before or {}).get("report"):
            return now
        time.sleep(0.02)
    return None


def checkpoints(count):
    return [n for n in (1000, 20000) if n < count] + [count]


def run(args):
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    # A small send buffer: what the feeder has written is soon in the program's hands.
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 8192)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    own_port = listener.getsockname()[1]
    with open(args.port_file + ".tmp", "w") as f:
        f.write("%d\n" % own_port)
    os.rename(args.port_file + ".tmp", args.port_file)

    flood, ends = flood_bytes(args.protocol, args.lines)
    listener.settimeout(120)
    sock, peer = listener.accept()
    sock.settimeout(None)
    conn = Connection(sock, args.protocol)
    (lobby_handshake if args.protocol == "lobby" else irc_handshake)(conn)
    threading.Thread(target=conn.drain_forever, daemon=True).start()
    touch(args.connected_file)

    target = wait_for_file(args.target_file, 120)
    pid, window = int(target[0]), target[1] if len(target) > 1 else ""
    program = Program(pid, own_port, peer[1])
    result = {"protocol": args.protocol, "lines": args.lines, "bytes": len(flood)}

    time.sleep(args.idle)
    program.wait_quiet(30)
    result["rss_idle_kib"] = resident_kib(pid)

    watch = args.watch if args.watch and read_watch(args.watch) else None
    if watch:
        watch_period(pid, watch)
    prober = None
    if args.prober and window:
        prober = subprocess.Popen([args.prober, window, "5"], stdout=subprocess.PIPE, text=True)
        time.sleep(0.3)

    touch(args.started_file)
    sent, segments = 0, []
    cpu_before = cpu_ticks(pid)
    for last in checkpoints(args.lines):
        start = time.monotonic()
        end_offset = ends[last - 1]
        view = memoryview(flood)[sent:end_offset]
        for at in range(0, len(view), 16384):
            conn.send(view[at:at + 16384])
        sent = end_offset
        program.wait_all_read(600)
        quiet = program.wait_quiet(600)
        cpu = cpu_ticks(pid)
        segments.append({"to_line": last, "wall_s": quiet - start,
                         "cpu_s": (cpu - cpu_before) / CLOCK_TICK})
        cpu_before = cpu
    result["segments"] = segments
    result["wall_s"] = sum(s["wall_s"] for s in segments)
    result["rss_after_kib"] = resident_kib(pid)

    if prober:
        prober.send_signal(signal.SIGTERM)
        out, _ = prober.communicate(timeout=10)
        result["ping"] = dict(line.split(" ", 1) for line in out.splitlines() if " " in line)
    if watch:
        result["watch"] = watch_period(pid, watch)

    with open(args.result + ".tmp", "w") as f:
        json.dump(result, f)
    os.rename(args.result + ".tmp", args.result)
    conn.closed.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--protocol", choices=["lobby", "irc"], required=True)
    parser.add_argument("--lines", type=int, required=True)
    parser.add_argument("--port-file", required=True, help="where the listening port goes")
    parser.add_argument("--target-file", required=True,
                        help="the script writes the program's pid and window here once it runs")
    parser.add_argument("--result", required=True)
    parser.add_argument("--idle", type=float, default=5,
                        help="seconds connected and idle before the resident memory is taken")
    parser.add_argument("--connected-file", help="written once the program has logged in")
    parser.add_argument("--started-file", help="written when the first line goes out")
    parser.add_argument("--watch", help="report file of the program's event-loop watch")
    parser.add_argument("--prober", help="program that pings the program's window (wm_ping)")
    args = parser.parse_args()
    try:
        run(args)
    except (OSError, TimeoutError, ConnectionError) as e:
        print("feeder: %s" % e, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
