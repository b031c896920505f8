#!/usr/bin/python3
"""Drives the real program through the accessibility bus, as a screen reader does.

    drive_dialog.py PROGRAM

Run on an X display and a session bus of its own (see CMakeLists.txt). Starts PROGRAM, finds
the dialog's controls by role and name, performs their actions, and checks what the program
did: the check marks read back over the bus, and the view's pixels read off the screen.
Every wait polls for what it waits for up to a deadline, then fails naming it. The program is
ended whatever happens.
"""
import os
import struct
import subprocess
import sys
import time
import unittest

import pyatspi

DEADLINE_S = 30.0
PROGRAM = None


def poll(what, probe, deadline_s=DEADLINE_S):
    """Returns probe()'s first true result; fails naming `what` when none came in time."""
    end = time.monotonic() + deadline_s
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > end:
            raise AssertionError(f"no {what} within {deadline_s:.0f} s")
        time.sleep(0.05)


def descendants(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == name:
            return application
    return None


def find_frame(application, title):
    if application is None:
        return None
    for child in descendants(application):
        if child.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG) and child.name == title:
            return child
    return None


def control(frame, name):
    found = [child for child in descendants(frame) if child.name == name]
    if len(found) != 1:
        raise AssertionError(f"{len(found)} controls named {name!r}, not one")
    return found[0]


def is_checked(accessible):
    return accessible.getState().contains(pyatspi.STATE_CHECKED)


def do_action(accessible, name):
    action = accessible.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    if name not in names:
        raise AssertionError(f"{accessible.name!r} offers {names}, not {name!r}")
    action.doAction(names.index(name))


def screen_area(x, y, width, height):
    """The pixels of a rectangle of the X root window, as bytes, read with xwd."""
    dump = subprocess.run(["xwd", "-root", "-silent"], check=True, capture_output=True).stdout
    header = struct.unpack(">25I", dump[:100])
    header_size, bits_per_pixel, bytes_per_line = header[0], header[11], header[12]
    colours = header[19]
    pixels = dump[header_size + colours * 12:]
    step = bits_per_pixel // 8
    rows = []
    for row in range(y, y + height):
        start = row * bytes_per_line + x * step
        rows.append(pixels[start:start + width * step])
    return b"".join(rows)


class DialogThroughAssistiveTechnology(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        cls.program = subprocess.Popen([PROGRAM], env=environment)
        try:
            cls.frame = poll("dialog \"Contoura\" on the accessibility bus",
                             lambda: find_frame(find_application("contoura"), "Contoura"))
            cls.view = poll("view control", cls.find_view)
        except BaseException:
            cls.end_program()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.end_program()

    @classmethod
    def end_program(cls):
        if cls.program.poll() is None:
            cls.program.kill()
        cls.program.wait()

    @classmethod
    def find_view(cls):
        # The view is the dialog's largest control without a name.
        unnamed = [child for child in descendants(cls.frame)
                   if not child.name and child.getRole() != pyatspi.ROLE_PANEL]
        areas = []
        for child in unnamed:
            extents = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            areas.append((extents.width * extents.height, tuple(extents)))
        return max(areas)[1] if areas else None

    def view_pixels(self):
        x, y, width, height = self.view
        return screen_area(x, y, width, height)

    def settled_view(self):
        """The view once it shows a picture: the same in two reads, and not one colour."""
        last = [self.view_pixels()]

        def settled():
            now = self.view_pixels()
            same = now == last[0] and now.count(now[:4]) * 4 != len(now)
            last[0] = now
            return now if same else None

        return poll("picture in the view", settled)

    def setUp(self):
        self.assertIsNone(self.program.poll(), "the program has ended")

    def tearDown(self):
        self.assertIsNone(self.program.poll(), "the program has ended")

    def test_controls_have_their_roles_and_names(self):
        expected = {
            "CPU": pyatspi.ROLE_RADIO_BUTTON,
            "GPU": pyatspi.ROLE_RADIO_BUTTON,
            "CartoonEffect": pyatspi.ROLE_CHECK_BOX,
            "About": pyatspi.ROLE_PUSH_BUTTON,
            "Save": pyatspi.ROLE_PUSH_BUTTON,
            "Load BMP": pyatspi.ROLE_PUSH_BUTTON,
        }
        for name, role in expected.items():
            with self.subTest(control=name):
                self.assertEqual(control(self.frame, name).getRole(), role)

    def toggle_and_see_the_view_change(self, name, want_checked):
        target = control(self.frame, name)
        before = self.settled_view()
        do_action(target, "Toggle")
        poll(f"check mark of {name} {'set' if want_checked else 'cleared'}",
             lambda: is_checked(target) == want_checked)
        poll(f"change of the view after toggling {name}", lambda: self.view_pixels() != before)

    def test_toggle_actions_change_the_mode_and_the_view(self):
        cpu, gpu = control(self.frame, "CPU"), control(self.frame, "GPU")
        cartoon = control(self.frame, "CartoonEffect")
        poll("GPU mode and CartoonEffect at start", lambda: is_checked(gpu) and is_checked(cartoon))
        self.toggle_and_see_the_view_change("CartoonEffect", False)
        self.toggle_and_see_the_view_change("CPU", True)
        self.assertFalse(is_checked(gpu))
        self.toggle_and_see_the_view_change("CartoonEffect", True)
        self.toggle_and_see_the_view_change("GPU", True)
        self.assertFalse(is_checked(cpu))

    def test_about_opens_and_its_ok_closes_it(self):
        do_action(control(self.frame, "About"), "Press")
        application = find_application("contoura")
        about = poll("About box on the accessibility bus",
                     lambda: find_frame(application, "About Contoura"))
        do_action(control(about, "OK"), "Press")
        poll("About box closed", lambda: find_frame(application, "About Contoura") is None)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
