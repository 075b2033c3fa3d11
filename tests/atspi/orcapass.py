#!/usr/bin/python3
"""What Orca says to a pupil who takes the test by ear, from start to the
printed page and on to a second pass.

Orca 43 runs headless on a private session bus, its speech going to
speech-dispatcher's dummy module (nothing is heard), and what it would have
said is read from its debug log. The keys come at a person's pace, 0.3 s
apart, as a blind pupil presses them: Tab and Space to begin, a rating and
Enter for each of the 100 statements, Result, Printout to a private print
server, Exit; Start again and a second pass; Result, and Exit, which asks
whether to let the unprinted results go.

Orca and everything it talks to run in a PID namespace of their own, so
that Orca neither sees nor stops the developer's own screen reader. Where no
namespace can be made and the user's own Orca runs, the test is skipped.

Exit status 77 (skipped) only where a tool the test needs is missing, as
above, or where it is not run as root, which the tests' private print server
needs. --transcript FILE keeps what was said, one utterance a line.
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
KEY_GAP = 0.3  # seconds between two keys: a person's pace
STEP_TIMEOUT = 15  # seconds for Orca to say what a key brings

parser = argparse.ArgumentParser()
parser.add_argument("--program", required=True)
parser.add_argument("--print-server", required=True, help="the tests' print-server tool")
parser.add_argument("--questions", required=True, help="the source of the statements' texts")
parser.add_argument("--transcript", help="a file for what Orca said")
args = parser.parse_args()


QUESTIONNAIRE = 'Психологический тест - Тэмвар&Дорфеш  ГЭР "Солмарта". 19/04/01 frame.'
SCALE = "0 — совсем не хочу, 10 — очень хочу"


def statements(source):
    """The 100 statements as the program holds them, by number."""
    found = {}
    with open(source, encoding="utf-8") as text:
        for line in text:
            match = re.match(r'\s*u"((\d+)\. .*)",$', line)
            if match and 1 <= int(match.group(2)) <= 100:
                found.setdefault(int(match.group(2)), match.group(1).replace('\\"', '"'))
    return found


QUESTIONS = statements(args.questions)


def skip(why):
    print(f"SKIP: {why}")
    sys.exit(SKIPPED)


def fail(why):
    print(f"FAIL: {why}")
    sys.exit(1)


def user_orcas():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           stdout=subprocess.PIPE, text=True)
    return found.stdout.split()


# A PID namespace of its own, then a private session bus: Orca finds other
# Orcas by their process names, and nothing of the desktop's is touched or
# heard.
stage = os.environ.get("PROFTEST_ORCA_STAGE", "")
if stage == "":
    for tool, package in {"orca": "orca", "dbus-run-session": "dbus-daemon",
                          "speech-dispatcher": "speech-dispatcher"}.items():
        if not shutil.which(tool):
            skip(f"{tool} (package {package}) is missing")
    # The tests' private print server runs as root only, as the print tests do.
    if os.geteuid() != 0:
        skip("the tests' private print server, which takes the printed page, runs only as root")
    os.environ["PROFTEST_ORCA_STAGE"] = "namespace"
    # As root a PID namespace needs no user namespace (in one, the print
    # server could not run its backends as another user).
    command = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
    if shutil.which("unshare") and subprocess.run(
            command + ["true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
        os.execvp(command[0], command + [sys.executable, *sys.argv])
    if user_orcas():
        skip("your own Orca runs and no PID namespace can be made for the test's Orca "
             "(unshare --pid); Orca 43 will not start beside another")
    stage = os.environ["PROFTEST_ORCA_STAGE"] = "shared"
if stage in ("namespace", "shared"):
    # Whether the test's Orca sees the user's processes.
    os.environ["PROFTEST_ORCA_PROCESSES"] = stage
    os.environ["PROFTEST_ORCA_STAGE"] = "bus"
    os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
for tool, package in {"Xvfb": "xvfb", "openbox": "openbox", "xdotool": "xdotool"}.items():
    if not shutil.which(tool):
        skip(f"{tool} (package {package}) is missing")
if not os.access(BUS_LAUNCHER, os.X_OK):
    skip(f"{BUS_LAUNCHER} (package at-spi2-core) is missing")
if not os.path.exists("/usr/lib/speech-dispatcher-modules/sd_dummy"):
    skip("speech-dispatcher's dummy module is missing (package speech-dispatcher)")

scratch = tempfile.TemporaryDirectory(prefix="proftest-orca-")
home = scratch.name
runtime = os.path.join(home, "runtime")
os.mkdir(runtime, 0o700)
config = os.path.join(home, "config")
os.makedirs(os.path.join(config, "speech-dispatcher"))
environment = dict(os.environ)
for variable in ("WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME",
                 "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "PRINTER", "LPDEST"):
    environment.pop(variable, None)
environment.update(
    HOME=home,
    XDG_RUNTIME_DIR=runtime,
    XDG_CONFIG_HOME=config,
    XDG_DATA_HOME=os.path.join(home, "data"),
    XDG_CACHE_HOME=os.path.join(home, "cache"),
    # Orca writes its log in the locale's encoding; CI sets no locale.
    LANG="C.UTF-8",
    LC_ALL="C.UTF-8",
)
# Speech to the dummy module and sound to libao's null driver: silence.
with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as conf:
    conf.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nAudioOutputMethod "libao"\n')
with open(os.path.join(home, ".libao"), "w") as libao:
    libao.write("default_driver=null\n")

children = []


def start(command, **options):
    child = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, **options)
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


def wait_for(condition, what, timeout=STEP_TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            fail(f"no {what} within {timeout} s")
        time.sleep(0.05)


log_path = os.path.join(home, "orca.log")
# Orca writes its debug log through a buffer that fills for many seconds:
# run as it is, with the log opened line by line, the test hears each thing
# said as Orca says it.
LINE_BY_LINE = """
import builtins, runpy, sys
log, orca = sys.argv[1], sys.argv[2]
opened = builtins.open
def line_by_line(file, mode="r", buffering=-1, *rest, **options):
    if file == log and "w" in mode:
        buffering = 1
    return opened(file, mode, buffering, *rest, **options)
builtins.open = line_by_line
sys.argv = [orca] + sys.argv[3:]
runpy.run_path(orca, run_name="__main__")
"""
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{'established': \w+\}", re.S)


def spoken():
    """What Orca has said so far, one utterance an item."""
    try:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            text = log.read()
    except FileNotFoundError:
        return []
    return [m.group(1).replace("\\'", "'") for m in SPEECH.finditer(text)]


class Transcript:
    """What Orca says, read from a mark on."""

    def __init__(self):
        self.mark = 0

    def since_mark(self):
        return spoken()[self.mark:]

    def set_mark(self):
        self.mark = len(spoken())

    def next_utterance(self, timeout=1.5):
        """The next thing said, which a focus presentation says at once
        (the description after the name); empty if nothing comes."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            said = self.since_mark()
            if said:
                self.mark += 1
                return said[0]
            time.sleep(0.02)
        return ""

    def wait_for(self, pattern, what, timeout=STEP_TIMEOUT, required=True):
        """Waits until something said since the mark matches; the mark moves
        past it. Returns the utterances up to and including the match; one
        not required returns what was said instead."""
        regex = re.compile(pattern)

        def found():
            said = self.since_mark()
            for index, text in enumerate(said):
                if regex.search(text):
                    return said[:index + 1]
            return None

        deadline = time.monotonic() + timeout
        while True:
            said = found()
            if said is not None:
                self.mark += len(said)
                return said
            if time.monotonic() > deadline:
                if not required:
                    said = self.since_mark()
                    self.mark += len(said)
                    return said
                recent = self.since_mark()[-12:]
                fail(f"Orca did not say {what} within {timeout} s; it said:\n  "
                     + "\n  ".join(repr(t) for t in recent))
            time.sleep(0.05)


problems = []


def expect(condition, what):
    """A fault in what is said: noted, and the pass goes on so that every
    such fault is told at the end."""
    if not condition:
        problems.append(what)
        print(f"  not said: {what}", flush=True)


def tab_to(utterance, limit=8):
    """Tabs until Orca says utterance, to go on past a status not said."""
    for _ in range(limit):
        key("Tab")
        said = transcript.wait_for(rf"^{re.escape(utterance)}$", utterance, timeout=2, required=False)
        if said and said[-1] == utterance:
            return
    fail(f"Tab does not reach {utterance!r}")


def key(name, gap=KEY_GAP):
    subprocess.run(["xdotool", "key", name], env=environment, check=True)
    time.sleep(gap)


try:
    start([BUS_LAUNCHER, "--launch-immediately"])
    read_end, write_end = os.pipe()
    start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
          pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as display_number:
        environment["DISPLAY"] = ":" + display_number.readline().strip()
    start(["openbox"])

    # The tests' own print server, with one queue, its default.
    server_env = os.path.join(home, "print-server.env")
    start([args.print_server, server_env])
    wait_for(lambda: os.path.exists(server_env), "print server")
    with open(server_env) as assignments:
        for line in assignments:
            name, _, value = line.strip().partition("=")
            environment[name] = value.strip("'")
    printed_folder = environment["PRINT_OUTPUT"]

    orca = start([sys.executable, "-c", LINE_BY_LINE, log_path, shutil.which("orca"),
                  f"--debug-file={log_path}"])
    transcript = Transcript()

    def orca_on():
        if orca.poll() is not None:
            # Beside another Orca of the user's, Orca 43 will not start.
            if os.environ.get("PROFTEST_ORCA_PROCESSES") == "shared" and user_orcas():
                skip("your own Orca started meanwhile, and the test's will not start beside it")
            fail(f"Orca ended with status {orca.returncode} before it was on")
        return any("Screen reader on" in text for text in spoken())

    wait_for(orca_on, "Orca saying that it is on", timeout=30)
    transcript.wait_for(r"Screen reader on", "that it is on")

    environment["QT_QPA_PLATFORM"] = "xcb"
    program = start([args.program])

    # At start: the window, Exit with the instructions and how to begin.
    said = transcript.wait_for(r"^Выход push button", "Exit at start", timeout=30)
    expect(any(QUESTIONNAIRE in text for text in said), "the window's title at start")
    first = transcript.next_utterance()
    expect("ЕЖЕДНЕВНО" in first and "Желаем Вам удачи!" in first,
           f"the instructions at start, without a key; heard {first!r}")
    expect("нажмите Tab, затем Пробел на кнопке «Далее»" in first,
           f"how to begin, at start; heard {first!r}")

    key("Tab")
    transcript.wait_for(r"^Далее push button", "Next after Tab")
    key("space")

    def rate_and_next(current, target):
        """The keys from rating current to target, then Enter."""
        ways = [(abs(target - current), ["Right" if target > current else "Left"] * abs(target - current)),
                (1 + target, ["Home"] + ["Right"] * target),
                (1 + 10 - target, ["End"] + ["Left"] * (10 - target))]
        for name in min(ways, key=lambda way: way[0])[1]:
            key(name)
        key("Return")

    def one_pass(number, ratings, rating, where_am_i=None):
        """Hears the 100 statements of a pass, rating each; returns the
        rating left on the track bar."""
        without_place = []
        scales = []
        for item in range(1, 101):
            said = transcript.wait_for(rf"^{item}\. .* slider \d+\.$", f"statement {item} (pass {number})")
            heard = said[-1]
            expected = f"{QUESTIONS[item]} slider {rating}."
            expect(heard == expected, f"statement {item} heard whole: {heard!r}, not {expected!r}")
            description = transcript.next_utterance()
            if f"Утверждение {item} из 100" not in description:
                without_place.append(item)
            if "не хочу" in description or "от 0 до 10" in description:
                scales.append(item)
            if item == 1:
                first_description = description
            if item == where_am_i:
                key("KP_Enter")
                said = transcript.wait_for(rf"^{item}\. .* slider", "where-am-I")
                place = transcript.next_utterance()
                expect(f"Утверждение {item} из 100" in " ".join(said + [place]),
                       f"where-am-I gives the place: {said[-1][-60:]!r} / {place!r}")
            rate_and_next(rating, ratings[item])
            rating = ratings[item]
        expect(not without_place, f"pass {number}: {len(without_place)} statements without "
               f"«Утверждение N из 100», the first {without_place[:3]}")
        expect(scales == [1], f"pass {number}: the scale once, at the first statement; "
               f"heard at {len(scales)} statements {scales[:3]}")
        expect(SCALE in first_description, f"pass {number}: the scale with both ends, «{SCALE}», "
               f"at the first statement; heard {first_description!r}")
        return rating

    # The ratings of the first pass: Духовность (5) and Художественное
    # творчество (13) at 28, Наука (2) at 25, every other category at 5.
    first_ratings = {item: 5 for item in range(1, 101)}
    for category in (5, 13):
        for item in (category, category + 40, category + 80):
            first_ratings[item] = 10
        for item in (category + 20, category + 60):
            first_ratings[item] = 1
    for item in (2, 42, 82):
        first_ratings[item] = 10
    first_ratings[22], first_ratings[62] = 5, 0

    rating = one_pass(1, first_ratings, 5, where_am_i=37)

    # Completion: the results window, Result; the chart, ties as shared places.
    said = transcript.wait_for(r"^Результат push button", "Result at completion")
    expect(any(text.startswith("Результаты тестирования") for text in said), "the results window")
    key("space")
    chart = transcript.wait_for(r" chart\.$", "the chart after Result")[-1]
    expected = ("Результат. 1–2 место: Духовность и Художественное творчество — по 28 баллов; "
                "3 место: Наука — 25 баллов chart.")
    expect(chart == expected, f"the best places, ties shared: {chart!r}, not {expected!r}")
    ranking = transcript.next_utterance()
    expect(ranking.endswith("; 4–20 место: Странствия, Медицина, Торговля, Инженеры, "
                            "Героический труд, Артисты, Рабочие, Юристы, политологи, "
                            "Тяжёлая промышленность, Экономика, Домашнее хозяйство, Авантюризм, "
                            "Управление, Свободные профессии, Сельское хозяйство, Образование и "
                            "Транспорт — по 5 баллов."),
           f"all twenty, places shared: {ranking!r}")

    # Printout, four Tabs on; the page goes to the print server.
    for _ in range(4):
        key("Tab")
    transcript.wait_for(r"^Распечатка push button", "Printout after four Tabs")
    key("space")
    said = transcript.wait_for(r"Страница отправлена на принтер «Results»",
                               "the printed page's status", timeout=30, required=False)
    expect(any("Страница отправлена на принтер «Results»" in text for text in said),
           f"the printed page's status; heard {said!r}")
    wait_for(lambda: any(name.endswith(".pdf") for name in os.listdir(printed_folder)),
             "page at the print server", timeout=20)

    # Exit of the results: printed, they go without a question; back in the
    # questionnaire, the test is over and Start again begins another.
    for _ in range(3):
        key("shift+Tab")
    transcript.wait_for(r"^Exit push button", "the results' Exit after three Shift+Tabs")
    key("space")
    said = transcript.wait_for(rf"^{re.escape(QUESTIONNAIRE)}", "the questionnaire again")
    said += transcript.wait_for(r"Тест окончен", "that the test is over", required=False)
    expect(any(text.startswith("Тест окончен") for text in said)
           and any(text == "Начать заново push button." for text in said),
           f"closing the results says the test is over, on Start again; heard {said!r}")
    if not any(text == "Начать заново push button." for text in said):
        tab_to("Начать заново push button.")
    key("space")
    said = transcript.wait_for(r"Начат новый тест", "that a new test has begun", required=False)
    expect(any(text == "Далее push button." for text in said) and said
           and said[-1].startswith("Начат новый тест. Нажмите Пробел"),
           f"Start again says a new test has begun, on Next; heard {said!r}")
    if not any(text == "Далее push button." for text in said):
        tab_to("Далее push button.")
    key("space")

    # The second pass, every statement at the rating left on the track bar:
    # all twenty categories tie, and the chart's name stays short.
    rating = one_pass(2, {item: rating for item in range(1, 101)}, rating)
    transcript.wait_for(r"^Результат push button", "Result at the second completion")
    key("space")
    chart = transcript.wait_for(r" chart\.$", "the chart after Result, second pass")[-1]
    expected = (f"Результат. 1–20 место: Странствия, Наука, Медицина, Торговля, Духовность и ещё "
                f"15 направлений с тем же баллом — по {rating} баллов chart.")
    expect(chart == expected, f"the second pass's results: {chart!r}, not {expected!r}")

    # Unprinted, the results ask before they go; Escape keeps them.
    key("Tab")
    transcript.wait_for(r"^Exit push button", "Exit after Tab from the chart")
    key("space")
    said = transcript.wait_for(r"Закрыть результаты\? Они не напечатаны и пропадут\.",
                               "the question before unprinted results go")
    said += transcript.wait_for(r"^Оставить результаты push button", "the question's default button")
    key("Escape")
    transcript.wait_for(r"^Exit push button", "Exit again once the question is answered")

    if program.poll() is not None:
        fail(f"the program ended with status {program.returncode}")
    if problems:
        fail("Orca did not say:\n  " + "\n  ".join(problems))
    print("PASS: Orca said the instructions and how to begin, every statement whole with its "
          "place, the scale once a pass, ties as shared places, the printed page, the end of "
          "the test, the new test, the question and the second pass's results")
finally:
    if args.transcript:
        with open(args.transcript, "w", encoding="utf-8") as out:
            out.write("\n".join(spoken()) + "\n")
        shutil.copy(log_path, args.transcript + ".log")
    end_children()
