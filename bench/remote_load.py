#!/usr/bin/python3
"""Load on the web remote: CLIENTS WebSocket clients, each sending COMMAND at RATE a second
for SECONDS, every one with an id, while one more client (the probe) toggles the reading
aids twice a second and times each toggle until the status it is pushed shows it.

    remote_load.py URL [CLIENTS [RATE [SECONDS [COMMAND]]]]

Prints the commands sent, acknowledged and dropped (by reason), and the probe's
command-to-effect latency (p50, p99, max). The load's commands are meant to change
nothing on the screen (`delay` to the delay the display has: carried out on the program's
thread, no key), so that the display's motion can be measured meanwhile.
"""
import json
import multiprocessing
import sys
import time

import websocket

url = sys.argv[1]
clients = int(sys.argv[2]) if len(sys.argv) > 2 else 16
rate = float(sys.argv[3]) if len(sys.argv) > 3 else 20
seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 60
command = json.loads(sys.argv[5]) if len(sys.argv) > 5 else {"command": "delay", "value": 30}
ws_url = url.replace("http://", "ws://").split("?")[0].rstrip("/") + "/ws"
query = url.split("?", 1)[1] if "?" in url else ""
if query:
    ws_url += "?" + query

def load(index, start, results):
    socket = websocket.create_connection(ws_url, timeout=10)
    socket.settimeout(0.001)
    sent = ack = statuses = 0
    dropped = {}
    period = 1.0 / rate
    next_send = start + index * period / clients  # spread over the period
    end = start + seconds
    while True:
        now = time.monotonic()
        if now >= end:
            break
        if now >= next_send:
            message = dict(command)
            message["id"] = sent
            socket.send(json.dumps(message))
            sent += 1
            next_send += period
        try:
            reply = json.loads(socket.recv())
            if reply.get("type") == "ack":
                ack += 1
            elif reply.get("type") == "dropped":
                dropped[reply.get("reason")] = dropped.get(reply.get("reason"), 0) + 1
            elif reply.get("type") == "status":
                statuses += 1
        except websocket.WebSocketTimeoutException:
            time.sleep(min(0.002, max(0.0, next_send - time.monotonic())))
    # The answers still on their way.
    socket.settimeout(2)
    try:
        while ack + sum(dropped.values()) < sent:
            reply = json.loads(socket.recv())
            if reply.get("type") == "ack":
                ack += 1
            elif reply.get("type") == "dropped":
                dropped[reply.get("reason")] = dropped.get(reply.get("reason"), 0) + 1
    except websocket.WebSocketTimeoutException:
        pass
    socket.close()
    results.put((sent, ack, statuses, dropped))


def probe(start, latencies):
    socket = websocket.create_connection(ws_url, timeout=10)
    aids = None
    end = start + seconds
    while aids is None:  # the first status comes at once
        reply = json.loads(socket.recv())
        if reply.get("type") == "status":
            aids = reply["aids"]
    while time.monotonic() < end - 1:
        t0 = time.monotonic()
        socket.send(json.dumps({"command": "aids"}))
        while True:
            reply = json.loads(socket.recv())
            if reply.get("type") == "status" and reply["aids"] != aids:
                aids = reply["aids"]
                latencies.append((time.monotonic() - t0) * 1000)
                break
        time.sleep(max(0.0, t0 + 0.5 - time.monotonic()))
    # Leave the aids as they were.
    if len(latencies) % 2 == 1:
        socket.send(json.dumps({"command": "aids"}))
    socket.close()


# Each load client is a process of its own, so that none waits for another's turn (and
# the probe's timing is the remote's, not the interpreter's).
start = time.monotonic() + 1.0
results = multiprocessing.Queue()
processes = [multiprocessing.Process(target=load, args=(i, start, results)) for i in range(clients - 1)]
for process in processes:
    process.start()
latencies = []
probe(start, latencies)
totals = {"sent": 0, "ack": 0, "dropped": {}, "statuses": 0}
for _ in processes:
    sent, ack, statuses, dropped = results.get()
    totals["sent"] += sent
    totals["ack"] += ack
    totals["statuses"] += statuses
    for k, v in dropped.items():
        totals["dropped"][k] = totals["dropped"].get(k, 0) + v
for process in processes:
    process.join()
lat = sorted(latencies)
p = lambda q: lat[min(len(lat) - 1, int(q * len(lat)))] if lat else float("nan")
print(f"load: {clients - 1} clients at {rate:g} commands a second for {seconds:g} s, and a probe: "
      f"sent {totals['sent']}, acknowledged {totals['ack']}, dropped {totals['dropped'] or 0}, "
      f"statuses pushed to them {totals['statuses']}")
print(f"probe: {len(lat)} aids toggles, command to effect in the pushed status: "
      f"p50 {p(0.5):.1f} ms, p99 {p(0.99):.1f} ms, max {max(lat) if lat else float('nan'):.1f} ms")
