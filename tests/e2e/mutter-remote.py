#!/usr/bin/python3
"""A headless mutter's screen and seat, through its remote-desktop and screen-cast interfaces.

mutter from 50 on has no nested mode: it draws into no X window that the harness could look at or
type into. Its own remote-desktop session gives what a person's screen and hands give: the monitor's
pictures as a PipeWire stream, and a virtual pointer and keyboard.

One request per line on standard input, one answer line on standard output:
    shot PATH          -> "ok WIDTH HEIGHT": the latest picture, as 32-bit BGRA rows, written to PATH
    move X Y           -> "ok": the pointer to this point of the monitor
    button N PRESSED   -> "ok": a pointer button (an evdev code) pressed (1) or released (0)
    key KEYS PRESSED   -> "ok": a key, or a chord such as ctrl+Home, pressed (1) or released (0)
Anything that fails answers "error ..." and ends the helper.
"""

import sys
import time

import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gio, GLib, Gst  # noqa: E402

REMOTE = "org.gnome.Mutter.RemoteDesktop"
CAST = "org.gnome.Mutter.ScreenCast"

# X keysyms of the keys the tests press; a single character is its own keysym.
KEYSYMS = {
    "BackSpace": 0xFF08, "Tab": 0xFF09, "Return": 0xFF0D, "Escape": 0xFF1B, "Delete": 0xFFFF,
    "Home": 0xFF50, "Left": 0xFF51, "Up": 0xFF52, "Right": 0xFF53, "Down": 0xFF54,
    "Page_Up": 0xFF55, "Page_Down": 0xFF56, "End": 0xFF57, "space": 0x20, "F4": 0xFFC1,
    "shift": 0xFFE1, "ctrl": 0xFFE3, "alt": 0xFFE9, "super": 0xFFEB,
}


REQUESTS = ("shot", "move", "button", "key")


def keysym(name):
    if name in KEYSYMS:
        return KEYSYMS[name]
    if len(name) == 1:
        return ord(name)
    raise ValueError("no keysym known for " + name)


class Remote:
    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        self.session = self.call(REMOTE, "/org/gnome/Mutter/RemoteDesktop", REMOTE, "CreateSession", None)[0]
        session_id = self.call(REMOTE, self.session, "org.freedesktop.DBus.Properties", "Get",
                               GLib.Variant("(ss)", (REMOTE + ".Session", "SessionId")))[0]
        cast = self.call(CAST, "/org/gnome/Mutter/ScreenCast", CAST, "CreateSession",
                         GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", session_id)},)))[0]
        # The primary monitor (""), without the pointer's cursor: a picture shows what is drawn.
        self.stream = self.call(CAST, cast, CAST + ".Session", "RecordMonitor",
                                GLib.Variant("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 0)})))[0]
        nodes = []
        loop = GLib.MainLoop()

        def added(_connection, _sender, _path, _interface, _signal, parameters):
            nodes.append(parameters.unpack()[0])
            loop.quit()

        self.bus.signal_subscribe(None, CAST + ".Stream", "PipeWireStreamAdded", self.stream, None,
                                  Gio.DBusSignalFlags.NONE, added)
        self.call(REMOTE, self.session, REMOTE + ".Session", "Start", None)
        GLib.timeout_add_seconds(20, loop.quit)
        loop.run()
        if not nodes:
            raise RuntimeError("mutter offered no stream of its monitor")
        Gst.init(None)
        self.pipeline = Gst.parse_launch(
            "pipewiresrc path=%d always-copy=true ! videoconvert ! video/x-raw,format=BGRA ! "
            "appsink name=sink max-buffers=1 drop=true sync=false" % nodes[0])
        self.sink = self.pipeline.get_by_name("sink")
        self.pipeline.set_state(Gst.State.PLAYING)
        # The stream sends a frame when the monitor changes, and one as it starts.
        if self.sink.emit("try-pull-sample", 20 * Gst.SECOND) is None:
            raise RuntimeError("mutter's stream of its monitor sent no picture")

    def call(self, name, path, interface, method, arguments):
        return self.bus.call_sync(name, path, interface, method, arguments, None, Gio.DBusCallFlags.NONE,
                                  10000, None).unpack()

    def notify(self, method, arguments):
        self.call(REMOTE, self.session, REMOTE + ".Session", method, arguments)

    def shot(self, path):
        sample = self.sink.get_property("last-sample")
        caps = sample.get_caps().get_structure(0)
        width, height = caps.get_value("width"), caps.get_value("height")
        buffer = sample.get_buffer()
        ok, mapped = buffer.map(Gst.MapFlags.READ)
        if not ok:
            raise RuntimeError("the picture cannot be read")
        try:
            with open(path, "wb") as file:
                file.write(mapped.data[: width * height * 4])
        finally:
            buffer.unmap(mapped)
        return "ok %d %d" % (width, height)

    def move(self, x, y):
        self.notify("NotifyPointerMotionAbsolute", GLib.Variant("(sdd)", (self.stream, float(x), float(y))))
        return "ok"

    def button(self, code, pressed):
        self.notify("NotifyPointerButton", GLib.Variant("(ib)", (int(code), pressed == "1")))
        return "ok"

    def key(self, keys, pressed):
        chord = [keysym(name) for name in keys.split("+")]
        # Modifiers go down first and come up last.
        for sym in chord if pressed == "1" else reversed(chord):
            self.notify("NotifyKeyboardKeysym", GLib.Variant("(ub)", (sym, pressed == "1")))
        return "ok"


def connect():
    # mutter names its interfaces on the bus a moment after its socket appears.
    deadline = time.monotonic() + 20
    while True:
        try:
            return Remote()
        except GLib.Error:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.2)


def main():
    try:
        remote = connect()
    except (GLib.Error, RuntimeError) as error:
        print("error " + str(error), flush=True)
        return 1
    print("ready", flush=True)
    for line in sys.stdin:
        request, *arguments = line.split()
        try:
            if request not in REQUESTS:
                raise ValueError("no such request")
            print(getattr(remote, request)(*arguments), flush=True)
        except (AttributeError, TypeError, ValueError, GLib.Error, RuntimeError, OSError) as error:
            print("error %s: %s" % (line.strip(), error), flush=True)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
