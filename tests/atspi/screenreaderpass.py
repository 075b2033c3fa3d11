#!/usr/bin/python3
"""A whole keyboard pass through the program as a screen reader gets it.

The program runs under Xvfb with openbox (or, with --wayland, on Qt's wayland
platform in Weston's X11 window on Xvfb), on a private D-Bus session bus with
at-spi2-core's accessibility bus, and this script listens on that bus as a
screen reader does while it presses the keys a blind pupil would press:

- for every statement, the control that takes the focus carries the text the
  memo shows, in full, with its number;
- at completion the results window is active, with the focus on Result;
- after Result the focused object is the chart, whose name and description
  give the scores ranked from the highest;
- both windows are windows (frames) named by their titles, and every button's
  name holds its caption.

With --wayland it goes on to a second pass, the first results window left
open, and checks that the second completion brings the results window to the
front with the focus.

Exit status 77 (skipped) only where a tool the check needs is missing.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
STEP_TIMEOUT = 10  # seconds for any one thing to happen


def skip(why):
    print(f"SKIP: {why}")
    sys.exit(SKIPPED)


def fail(why):
    print(f"FAIL: {why}")
    sys.exit(1)


parser = argparse.ArgumentParser()
parser.add_argument("--program", required=True)
parser.add_argument("--qt-plugins", required=True, help="Qt's plugin folder")
parser.add_argument("--wayland", action="store_true")
parser.add_argument("--screenshot", help="a PNG of the display at the end (needs imagemagick)")
args = parser.parse_args()

# A private session bus: nothing of the desktop's is touched or heard.
if os.environ.get("PROFTEST_PRIVATE_BUS") != "1":
    if not shutil.which("dbus-run-session"):
        skip("dbus-run-session (package dbus-daemon) is missing")
    os.environ["PROFTEST_PRIVATE_BUS"] = "1"
    os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, Gio, GLib
except (ImportError, ValueError) as error:
    skip(f"the Atspi binding for {sys.executable} is missing ({error}); package python3-pyatspi")

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
tools = {"Xvfb": "xvfb", "xdotool": "xdotool"}
tools.update({"weston": "weston"} if args.wayland else {"openbox": "openbox"})
for tool, package in tools.items():
    if not shutil.which(tool):
        skip(f"{tool} (package {package}) is missing")
if not os.access(BUS_LAUNCHER, os.X_OK):
    skip(f"{BUS_LAUNCHER} (package at-spi2-core) is missing")
if args.wayland:
    platforms = os.path.join(args.qt_plugins, "platforms")
    if not os.path.isdir(platforms) or not any(n.startswith("libqwayland") for n in os.listdir(platforms)):
        skip(f"Qt's wayland platform is not in {platforms} (package qt6-wayland)")

scratch = tempfile.TemporaryDirectory(prefix="proftest-atspi-")
runtime = os.path.join(scratch.name, "runtime")
os.mkdir(runtime, 0o700)
environment = dict(os.environ)
for variable in ("WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME"):
    environment.pop(variable, None)
environment.update(
    HOME=scratch.name,
    XDG_RUNTIME_DIR=runtime,
    XDG_CONFIG_HOME=os.path.join(scratch.name, "config"),
    # No printing here, and none of the machine's printers.
    CUPS_SERVER=os.path.join(scratch.name, "no-print-server.sock"),
)
os.environ.update(environment)

children = []


def start(command, **options):
    child = subprocess.Popen(
        command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **options
    )
    children.append(child)
    return child


def end_children():
    for child in reversed(children):
        if child.poll() is None:
            child.send_signal(signal.SIGTERM)
            try:
                child.wait(5)
            except subprocess.TimeoutExpired:
                child.kill()


heard = []


def wait_until(condition, what, timeout=STEP_TIMEOUT):
    """Runs the event loop (the listener's callbacks) until condition() holds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + timeout
    while True:
        while context.pending():
            context.iteration(False)
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            for event in heard[-8:]:
                print("  heard:", event["type"], event["detail"], event["role"].value_nick,
                      repr(event["name"][:60]))
            fail(f"no {what} within {timeout} s")
        context.iteration(False) or time.sleep(0.002)


def session_has(name):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    reply = bus.call_sync(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        GLib.Variant("(s)", (name,)), None, Gio.DBusCallFlags.NONE, -1)
    return reply.unpack()[0]


try:
    start([BUS_LAUNCHER, "--launch-immediately"])
    wait_until(lambda: session_has("org.a11y.Bus"), "accessibility bus")
    Atspi.init()

    # A display of its own, numbered by the server.
    read_end, write_end = os.pipe()
    start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
          pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as display_number:
        environment["DISPLAY"] = ":" + display_number.readline().strip()
    if args.wayland:
        socket = "wayland-proftest"
        start(["weston", "--backend=x11-backend.so", f"--socket={socket}", "--idle-time=0",
               "--width=1200", "--height=950"])
        wait_until(lambda: os.path.exists(os.path.join(runtime, socket)), "Weston socket")
        environment["WAYLAND_DISPLAY"] = socket
        environment["QT_QPA_PLATFORM"] = "wayland"
    else:
        start(["openbox"])
        environment["QT_QPA_PLATFORM"] = "xcb"
    environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    # What a screen reader hears of: focus and activation.

    def listen(event):
        source = event.source
        try:
            heard.append({
                "type": event.type,
                "detail": event.detail1,
                "source": source,
                "role": source.get_role(),
                "name": source.get_name(),
                "description": source.get_description(),
            })
        except GLib.Error:
            pass  # an object gone by the time its event came

    listener = Atspi.EventListener.new(listen)
    for event_type in ("object:state-changed:focused", "object:state-changed:active",
                       "window:activate"):
        listener.register(event_type)

    program = start([args.program])

    def focused(role, name=None, start=0):
        """The first focus event from `start` on for an object of this role
        (and name, or name pattern), as the index after it and the event."""
        for index in range(start, len(heard)):
            event = heard[index]
            if (event["type"].startswith("object:state-changed:focused") and event["detail"] == 1
                    and (role is None or event["role"] == role)
                    and (name is None or (re.match(name, event["name"]) if isinstance(name, re.Pattern)
                                          else event["name"] == name))):
                return index + 1, event
        return None

    def activated(name_start, start=0):
        for index in range(start, len(heard)):
            event = heard[index]
            activation = event["type"].startswith("window:activate") or (
                event["type"].startswith("object:state-changed:active") and event["detail"] == 1)
            if activation and event["role"] == Atspi.Role.FRAME and event["name"].startswith(name_start):
                return index + 1, event
        return None

    def settle(seconds):
        """Lets the events of what has happened come in."""
        end = time.monotonic() + seconds
        wait_until(lambda: time.monotonic() > end, "pause")

    def last_focused():
        return [e for e in heard if e["type"].startswith("object:state-changed:focused") and e["detail"] == 1][-1]

    def keys(*names):
        subprocess.run(["xdotool", "key", "--delay", "1", *names], env=environment, check=True)

    if args.wayland:
        # Weston's window takes the keys under the pointer.
        subprocess.run(["xdotool", "mousemove", "600", "500"], env=environment, check=True)

    questionnaire_title = "Психологический тест"
    results_name = "Результаты тестирования"
    def application():
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app and app.get_process_id() == program.pid:
                return app
        return None

    app = wait_until(application, "program on the accessibility bus")

    def find(root, predicate, found=None):
        found = [] if found is None else found
        if predicate(root):
            found.append(root)
        for index in range(root.get_child_count()):
            child = root.get_child_at_index(index)
            if child:
                find(child, predicate, found)
        return found

    def focus_now():
        """The name of the object that has the focus now, as its state says."""
        owners = find(app, lambda o: o.get_state_set().contains(Atspi.StateType.FOCUSED))
        return owners[0].get_name() if owners else None

    def questionnaire_active():
        frames = find(app, lambda o: o.get_role() == Atspi.Role.FRAME
                      and o.get_name().startswith(questionnaire_title))
        if frames and frames[0].get_state_set().contains(Atspi.StateType.ACTIVE):
            return True
        if not args.wayland:
            # A window mapped before openbox was up is not given the focus.
            subprocess.run(["xdotool", "search", "--name", f"^{questionnaire_title}", "windowactivate"],
                           env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            settle(0.1)
        return False

    # The program may join the bus after its window took the focus: the
    # states tell where the focus is.
    wait_until(questionnaire_active, "questionnaire window active at start")
    wait_until(lambda: focus_now() == "Выход", "focus on Exit at start")
    position = len(heard)

    def memo_text():
        memos = find(app, lambda o: o.get_role() == Atspi.Role.TEXT and o.get_name() == "Текст вопроса")
        return Atspi.Text.get_text(memos[0], 0, Atspi.Text.get_character_count(memos[0]))

    def one_pass(position, pass_number):
        """From the focus on the track bar before statement 1 (or on Next),
        rates every statement and presses Enter; returns where it stopped."""
        for item in range(1, 101):
            found = wait_until(lambda: focused(Atspi.Role.SLIDER, re.compile(rf"{item}\. "), position),
                               f"statement {item} heard (pass {pass_number})")
            position, event = found
            shown = memo_text().strip()
            if event["name"] != shown:
                fail(f"statement {item}: heard {event['name']!r}, the memo shows {shown!r}")
            keys("Right" if item % 2 else "Left", "Return")
        return position

    # Exit has the focus; Tab reaches Next, whose Space brings statement 1.
    keys("Tab")
    position, _ = wait_until(lambda: focused(Atspi.Role.PUSH_BUTTON, "Далее", position), "focus on Next")
    keys("space")
    position = one_pass(position, 1)

    position, results_frame = wait_until(lambda: activated(results_name, position),
                                         "results window active at completion")
    position, result = wait_until(lambda: focused(Atspi.Role.PUSH_BUTTON, "Результат", position),
                                  "focus on Result at completion")
    if "Тест завершён" not in result["description"]:
        fail(f"Result does not say the test is complete: {result['description']!r}")

    # The windows: frames, named by what they are and their titles.
    frames = [app.get_child_at_index(i) for i in range(app.get_child_count())]
    names = [frame.get_name() for frame in frames if frame.get_role() == Atspi.Role.FRAME]
    if len(names) != 2 or not any(n.startswith(results_name) for n in names) \
            or not any(n.startswith(questionnaire_title) for n in names):
        fail(f"the windows are not two frames named by their titles: {names} "
             f"(roles {[frame.get_role_name() for frame in frames]})")

    keys("space")
    position, chart = wait_until(lambda: focused(Atspi.Role.CHART, None, position), "focus on the chart")
    # Place by place, equal scores sharing theirs: the places run 1..20 with
    # no gap, the scores fall from place to place.
    places = re.findall(r"(\d+)(?:–(\d+))? место: ([^;]+?) — (?:по )?(-?\d+) балл", chart["description"])
    covered = [n for first, last, _, _ in places for n in range(int(first), int(last or first) + 1)]
    scores = [int(score) for _, _, _, score in places]
    if not chart["name"].startswith("Результат. 1") or covered != list(range(1, 21)) \
            or scores != sorted(set(scores), reverse=True):
        fail(f"the chart does not give the 20 scores ranked: {chart['name']!r} / {chart['description']!r}")
    keys("Tab")
    position, _ = wait_until(lambda: focused(Atspi.Role.PUSH_BUTTON, "Exit", position), "Tab from the chart to Exit")

    # Every button's name holds its caption (without the arrows of Next).
    captions = ["Выход", "Далее", "Начать заново", "Результат", "Exit", "Распечатка"]
    buttons = [b.get_name() for b in find(app, lambda o: o.get_role() == Atspi.Role.PUSH_BUTTON)]
    for caption in captions:
        if not any(name == caption or name.startswith(caption + " ") for name in buttons):
            fail(f"no button named by its caption {caption!r}: {buttons}")

    if args.wayland:
        # Back to the questionnaire (Weston's window switcher), the results
        # window left open behind it; Start again, and a second pass.
        keys("super+Tab")
        position, _ = wait_until(lambda: activated(questionnaire_title, position), "questionnaire active again")
        settle(0.3)
        for _ in range(6):
            position = len(heard)
            keys("Tab")
            wait_until(lambda: focused(None, None, position), "focus moving on Tab")
            settle(0.1)
            if last_focused()["name"] == "Начать заново":
                break
        else:
            fail("Tab does not reach Start again")
        # With a screen reader, Start again hands the focus to Next, which
        # says that a new test has begun; Space there brings statement 1.
        position = len(heard)
        keys("space")
        position, next_button = wait_until(lambda: focused(Atspi.Role.PUSH_BUTTON, "Далее", position),
                                           "Next after Start again")
        if not next_button["description"].startswith("Начат новый тест"):
            fail(f"Start again does not say a new test has begun: {next_button['description']!r}")
        keys("space")
        position = one_pass(position, 2)
        position, _ = wait_until(lambda: activated(results_name, position),
                                 "results window brought to the front, active, at the second completion")
        wait_until(lambda: focused(Atspi.Role.PUSH_BUTTON, "Результат", position),
                   "focus on Result at the second completion")

    if program.poll() is not None:
        fail(f"the program ended with status {program.returncode}")
    if args.screenshot:
        settle(0.5)
        subprocess.run(["import", "-window", "root", args.screenshot], env=environment, check=True)
    print("PASS: every statement heard as it came, the ranked scores after Result"
          + (", and the second pass's results window in front on Wayland" if args.wayland else ""))
finally:
    end_children()
