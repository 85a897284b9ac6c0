#!/usr/bin/env python3
"""pySerial's RFC 2217 client against `controller-cli simulate`, as an independent peer.

Usage: pyserial_rfc2217_client.py CONTROLLER_CLI LINK_CONSTANTS_HEADER

Opens the simulator's server with pySerial's defaults (8N1), changes rate and parity as
a generic client would, makes contact with the simulated controller and polls the
modem state. The contact bytes are read from the header, where they are defined.
Exits 77 (skipped) when pySerial is not installed.
"""
import re
import signal
import subprocess
import sys
import time

try:
    import serial
except ImportError:
    print("SKIPPED: python3-serial is not installed (scripts/deps.sh installs it)")
    sys.exit(77)


def header_bytes(text, name):
    """The bytes of `inline constexpr std::array<...> NAME = {...};` in the header."""
    match = re.search(name + r"\s*=\s*\{([^}]*)\}", text)
    if not match:
        raise SystemExit("no " + name + " in the header")
    values = []
    for item in match.group(1).split(","):
        item = item.strip()
        values.append(ord(item[1]) if item.startswith("'") else int(item, 0))
    return bytes(values)


def wait_for_listening(process, seconds=10):
    """The rfc2217:// address simulate prints; a hung start fails after `seconds`."""
    def give_up(*_):
        raise SystemExit("simulate did not start listening within %d s" % seconds)
    signal.signal(signal.SIGALRM, give_up)
    signal.alarm(seconds)
    output = ""
    try:
        for line in process.stdout:
            output += line
            match = re.search(r"Listening on (rfc2217://\S+)", line)
            if match:
                return match.group(1)
    finally:
        signal.alarm(0)
    raise SystemExit("simulate ended before listening:\n" + output)


def check(condition, what):
    if not condition:
        raise SystemExit("FAILED: " + what)
    print("ok: " + what)


def main():
    cli, header_path = sys.argv[1], sys.argv[2]
    with open(header_path, encoding="utf-8") as header:
        constants = header.read()
    polls = header_bytes(constants, "kContactPoll")
    answer = header_bytes(constants, "kAnswerFirmware")

    process = subprocess.Popen([cli, "simulate", "--model", "digi32u", "--listen", "127.0.0.1:0"],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        url = wait_for_listening(process)
        # poll_modem: pySerial asks for the modem state instead of waiting for a notification.
        port = serial.serial_for_url(url + "?poll_modem", baudrate=2400, timeout=3)
        check(port.is_open, "opened with pySerial's defaults (8N1)")

        port.baudrate = 9600
        port.parity = serial.PARITY_EVEN
        check(True, "rate 9600 and even parity acknowledged")
        port.baudrate = 2400
        port.parity = serial.PARITY_SPACE
        port.rts = False
        port.reset_input_buffer()
        port.write(polls)
        received = port.read(len(answer))
        check(received == answer, "the controller answers the contact poll (got %r)" % received)

        check(port.cts is False, "CTS is low while RTS is off")
        port.close()
    finally:
        process.send_signal(signal.SIGINT)
        try:
            output, _ = process.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            raise SystemExit("simulate did not stop on Ctrl+C")
    check(process.returncode == 0, "simulate stopped cleanly")
    check("connected" in output and "disconnected" in output, "simulate logged the client")


if __name__ == "__main__":
    main()
