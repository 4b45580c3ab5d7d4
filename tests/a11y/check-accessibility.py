#!/usr/bin/env python3
"""What a screen reader finds in the real program, read over the accessibility bus (AT-SPI).

Run inside a session bus of its own:
  dbus-run-session -- check-accessibility.py <program> <caption> <exit> <update> <recipes tab> <about tab> <list>
with the design's names of the window and its controls.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE_12 = "巴戟酒方（二）-（痹证）"


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def walk(node, depth=0):
    yield node
    if depth > 40:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find_app(pid, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:
                pass
        time.sleep(0.3)
    fail("the program did not appear on the accessibility bus")


def named(app, role, name=None):
    return [n for n in walk(app) if n.getRole() == role and (name is None or n.name == name)]


def wait_for(predicate, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(0.3)
    return None


class Events:
    """What a screen reader is told: focus moves and name changes, as (kind, role, name)."""

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self._focused, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(self._renamed, "object:property-change:accessible-name")

    def _focused(self, event):
        if event.detail1 == 1:
            self.seen.append(("focus", event.source.getRole(), event.source.name))

    def _renamed(self, event):
        self.seen.append(("name", event.source.getRole(), event.source.name))

    def wait_for(self, wanted, timeout=10):
        """Turns the bus's events in until `wanted` (kind, role, name) has come; whether it did."""
        deadline = time.time() + timeout
        while time.time() < deadline and wanted not in self.seen:
            GLib.MainContext.default().iteration(False)
            time.sleep(0.01)
        return wanted in self.seen

    def settle(self, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            GLib.MainContext.default().iteration(False)
            time.sleep(0.01)


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_LOGGING_RULES="qt.accessibility.*=false")
    program = subprocess.Popen([sys.argv[1]], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        app = find_app(program.pid)
        caption, exit_button, update_button, recipes_tab, about_tab, list_name = sys.argv[2:8]
        frames = wait_for(lambda: named(app, pyatspi.ROLE_FRAME, caption))
        if not frames:
            fail(f"no frame named {caption}")
        for button in (exit_button, update_button):
            if not named(app, pyatspi.ROLE_PUSH_BUTTON, button):
                fail(f"no push button named {button}")
        for tab in (recipes_tab, about_tab):
            if not named(app, pyatspi.ROLE_PAGE_TAB, tab):
                fail(f"no tab named {tab}")
        lists = named(app, pyatspi.ROLE_LIST, list_name)
        if not lists:
            fail(f"no list named {list_name}")
        items = [lists[0].getChildAtIndex(i) for i in range(lists[0].childCount)]
        titles = [item.name for item in items if item.getRole() == pyatspi.ROLE_LIST_ITEM]
        if len(titles) != 200 or titles[11] != TITLE_12:
            fail(f"the list holds {len(titles)} titles; the twelfth is {titles[11] if len(titles) > 11 else None}")

        # A click where the bus says the twelfth title stands shows its page, whose document carries
        # the title.
        extents = items[11].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        time.sleep(0.2)
        subprocess.run(["xdotool", "click", "1"], check=True)
        document = wait_for(lambda: named(app, pyatspi.ROLE_DOCUMENT_WEB, TITLE_12))
        if not document:
            seen = sorted({n.name for n in walk(app) if n.getRole() == pyatspi.ROLE_DOCUMENT_WEB})
            fail(f"no page document named {TITLE_12}; documents seen: {seen}")

        # Ctrl+Tab from the list to the About tab and back, as a person goes: the reader hears the tab
        # row's name follow the selected tab, and the focus go from one page to the other, never by
        # way of a control beside them.
        events = Events()
        tab_list = named(app, pyatspi.ROLE_PAGE_TAB_LIST)[0]
        for tab, focus in ((about_tab, None), (recipes_tab, (pyatspi.ROLE_LIST, list_name))):
            events.seen.clear()
            subprocess.run(["xdotool", "key", "ctrl+Tab"], check=True)
            if not events.wait_for(("name", pyatspi.ROLE_PAGE_TAB_LIST, tab)):
                fail(f"the reader was not told the tab row's name became {tab}: {events.seen}")
            if focus and not events.wait_for(("focus",) + focus):
                fail(f"the focus did not come back to the list: {events.seen}")
            events.settle(1)
            strays = [seen for seen in events.seen if seen[0] == "focus" and seen[1] == pyatspi.ROLE_PUSH_BUTTON]
            if strays:
                fail(f"on the way to {tab} the focus passed by {strays}: {events.seen}")
            if tab_list.name != tab:
                fail(f"the tab row is named {tab_list.name} with {tab} selected")
        print(f"accessible: frame, 2 buttons, 2 tabs, list of {len(titles)} titles, page '{TITLE_12}';"
              " the tab row's name and focus follow Ctrl+Tab")
    finally:
        program.terminate()
        program.wait(timeout=15)


if __name__ == "__main__":
    main()
