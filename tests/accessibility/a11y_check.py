#!/usr/bin/python3
"""Reads the program's accessibility tree the way a screen reader does, over AT-SPI, and fails
on controls a screen reader cannot use.

    a11y_check.py PROGRAM TRANSLATIONS_DIR [--time-limit SECONDS] [--verbose] [--dump]

It starts everything it needs on its own: an Xvfb on a free display, a private D-Bus session,
the accessibility bus and its registry, then the program with a fresh virtual mouse and an
empty data folder, in English. It walks to every screen and dialog by pressing controls through
the AT-SPI action interface (xdotool where no action reaches), and prints one line per finding:

    a11y: SCREEN: ROLE "NAME": RULE (DETAIL) -- WxH at X,Y in ROLE "NAME" > ROLE #INDEX > ...

followed by the reason of each rule that fired. Exit status: 0 clean, 1 findings, 2 the tour
could not be made (a screen that did not show, a helper that did not start, the time limit).

The program's texts are looked up in its English translation table, so the tour follows the
labels a person reads rather than object names.
"""

import argparse
import ctypes
import json
import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

# --- The rules ------------------------------------------------------------------------------
#
# One table: rule id -> why it matters. Node rules carry the test of one node of a snapshot;
# the others are checked while the tour presses tabs, hotspots and headings.

NON_CONTROL_ROLES = {"filler", "panel", "unknown", "label", "redundant object", "section",
                     "image", "frame", "invalid", "static"}
PRESS_ACTIONS = {"press", "click", "toggle", "activate", "jump", "open", "showmenu",
                 "show menu"}
# Qt answers these only once the menu they open has closed: such a button is clicked instead.
MENU_ACTIONS = {"showmenu", "show menu"}


def _focusable_shown(node):
    return "focusable" in node.states and "showing" in node.states


def _acts(node):
    return any(a.lower() in PRESS_ACTIONS for a in node.actions)


def _unnamed(node, _snapshot):
    return _focusable_shown(node) and not node.name.strip()


def _non_control_role(node, _snapshot):
    return node.role in NON_CONTROL_ROLES and "showing" in node.states and (
        "focusable" in node.states or _acts(node))


def _exclusive_as_checkboxes(node, snapshot):
    # Reported on the group's first box: two or more shown check boxes side by side of which
    # exactly one is ticked, as a row of choices looks.
    if node.role != "check box" or "showing" not in node.states:
        return False
    siblings = [s for s in snapshot.children(node.parent)
                if s.role == "check box" and "showing" in s.states]
    if len(siblings) < 2 or siblings[0] is not node:
        return False
    return sum("checked" in s.states for s in siblings) == 1


RULES = {
    "control-without-control-role": (
        "a focusable or pressable object says it is a filler, panel, label or unknown: a screen "
        "reader does not announce it as something to operate", _non_control_role),
    "unnamed-control": (
        "a focusable control that is shown has no name: a screen reader says only its role",
        _unnamed),
    "exclusive-choices-as-checkboxes": (
        "a row of choices of which exactly one is on is shown as check boxes: it must be radio "
        "buttons so that a screen reader says 'one of N' and which one is chosen",
        _exclusive_as_checkboxes),
    "tab-not-page-tab": (
        "a control that switches the page under it must have the page tab role (not push button "
        "or other), or a screen reader does not know it is one of a tab list", None),
    "tab-chosen-not-selected": (
        "the page tab that is open must carry the selected (or checked) state and the others "
        "must not, or a screen reader cannot tell which page shows", None),
    "hotspot-chosen-not-selected": (
        "the mouse button label that is chosen on the picture must carry the selected (or "
        "checked) state and the others must not, or a screen reader cannot tell which button "
        "is being assigned", None),
    "folding-heading-not-expandable": (
        "a heading that folds the entries under it must carry the expandable state with "
        "expanded or collapsed, or a screen reader cannot tell that it folds or how it is now",
        None),
}


class Findings:
    def __init__(self):
        self.lines = []
        self.seen = set()
        self.fired = set()

    def add(self, screen, node, rule, detail=""):
        key = (rule, node.role, node.name, node.path_text())
        if key in self.seen:
            return
        self.seen.add(key)
        self.fired.add(rule)
        extra = f" ({detail})" if detail else ""
        line = (f'a11y: {screen}: {node.role} "{node.name}": {rule}{extra} -- '
                f"{node.place()} in {node.path_text()}")
        self.lines.append(line)
        print(line, flush=True)

    def report(self, complete=True):
        if not self.lines:
            if complete:
                print("a11y: no findings", flush=True)
            return
        so_far = "" if complete else " before the tour stopped"
        print(f"a11y: {len(self.lines)} finding(s){so_far}; the rules that fired:", flush=True)
        for rule in RULES:
            if rule in self.fired:
                print(f"a11y:   {rule}: {RULES[rule][0]}", flush=True)


class TourError(Exception):
    """The tour could not reach a screen: the check cannot say anything about it."""


# --- Processes ------------------------------------------------------------------------------

_libc = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # A helper must not outlive this script even when the script is killed outright.
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class Processes:
    """What this script started, stopped in reverse order by saved pid."""

    def __init__(self):
        self.started = []

    def start(self, argv, stop=None, die_with_parent=True, **kwargs):
        """Starts argv; `stop` replaces the plain SIGTERM when the process needs another way
        to end (one that must not die before what it looks after)."""
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(argv, preexec_fn=_die_with_parent if die_with_parent else None,
                                   **kwargs)
        self.started.append((process, stop))
        return process

    def stop_all(self):
        for process, stop in reversed(self.started):
            if process.poll() is None:
                (stop or process.terminate)()
        deadline = time.monotonic() + 8
        for process, _stop in reversed(self.started):
            try:
                process.wait(max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.started.clear()


def _raise_on_signal(signum, _frame):
    raise SystemExit(128 + signum)


def _time_up(_signum, _frame):
    raise TourError("the time limit was reached")


# --- The outer run: a display and a session bus ----------------------------------------------

def stop_inner(pid_file, session):
    try:
        with open(pid_file, encoding="ascii") as f:
            os.kill(int(f.read()), signal.SIGTERM)
    except (OSError, ValueError):  # not started yet, or gone
        session.terminate()


def outer(args):
    processes = Processes()
    read_end, write_end = os.pipe()
    folder = tempfile.TemporaryDirectory(prefix="t3orb-a11y-session-")
    pid_file = os.path.join(folder.name, "inner.pid")
    try:
        xvfb = processes.start(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        write_end = None
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or xvfb.poll() is not None:
                print("a11y: Xvfb did not start", file=sys.stderr)
                return 2
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        env = dict(os.environ, DISPLAY=":" + number.decode().strip())
        # A desktop's own accessibility bus must not be the one read.
        env.pop("AT_SPI_BUS_ADDRESS", None)
        # The session's daemon talks on standard error about limits it cannot raise; the
        # check's own messages keep the real standard error through a copy of it.
        messages = os.dup(2)
        try:
            session = processes.start(
                ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                 "--inner", "--messages-fd", str(messages), "--pid-file", pid_file]
                + sys.argv[1:],
                # dbus-run-session ends its bus only when its command ends: a signal would
                # leave the bus behind. So the inner run is asked to stop, and the session
                # is not tied to this process either (the inner run stops at its own time
                # limit, and sooner once Xvfb has gone).
                stop=lambda: stop_inner(pid_file, session), die_with_parent=False,
                env=env, pass_fds=(messages,), stderr=subprocess.DEVNULL)
        finally:
            os.close(messages)
        try:
            # The inner run keeps its own time limit; this one only catches it hanging.
            return session.wait(args.time_limit + 20)
        except subprocess.TimeoutExpired:
            print("a11y: the check did not stop at its time limit", flush=True)
            return 2
    finally:
        if write_end is not None:
            os.close(write_end)
        os.close(read_end)
        processes.stop_all()
        folder.cleanup()


# --- The inner run: accessibility bus, program, tour -----------------------------------------

def wait_until(what, predicate, timeout=10.0, step=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TourError(f"timed out waiting for {what}")
        pump(step)


def pump(seconds=0.0):
    # Lets libatspi read what arrived on the bus, then sleeps the rest.
    from gi.repository import GLib
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        left = end - time.monotonic()
        if left <= 0:
            return
        time.sleep(min(left, 0.02))


def accessibility_bus_ready():
    # Asked without activating it: the launcher this script started must be the one.
    result = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return result.returncode == 0 and "boolean true" in result.stdout


def prepare_data_folder(root, translations):
    """An empty home whose store already says English (the program starts in Chinese)."""
    data = os.path.join(root, "data")
    folder = os.path.join(data, "ferronix", "t3orb")
    os.makedirs(folder)
    os.makedirs(os.path.join(root, "config"))
    english = "en_US"
    if not os.path.exists(os.path.join(translations, english + ".json")):
        raise TourError(f"no {english}.json in {translations}")
    with sqlite3.connect(os.path.join(folder, "local-store.sqlite")) as db:
        db.execute("CREATE TABLE local_store (key TEXT PRIMARY KEY NOT NULL, "
                   "value TEXT NOT NULL) WITHOUT ROWID")
        db.executemany("INSERT INTO local_store VALUES (?, ?)",
                       [("store_language", json.dumps(english)), ("lang", english),
                        ("language", english)])
    return {"HOME": root, "XDG_DATA_HOME": data, "XDG_CONFIG_HOME": os.path.join(root, "config")}


def inner(args):
    os.dup2(args.messages_fd, 2)
    os.close(args.messages_fd)
    with open(args.pid_file, "w", encoding="ascii") as f:
        f.write(str(os.getpid()))
    processes = Processes()
    signal.signal(signal.SIGTERM, _raise_on_signal)
    signal.signal(signal.SIGALRM, _time_up)
    signal.alarm(args.time_limit)
    _die_with_parent()
    with open(os.path.join(args.translations, "en_US.json"), encoding="utf-8") as f:
        texts = json.load(f)
    findings = Findings()
    with tempfile.TemporaryDirectory(prefix="t3orb-a11y-") as root:
        # The accessibility bus puts its socket in the runtime folder: one of its own.
        runtime = os.path.join(root, "runtime")
        os.mkdir(runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        try:
            processes.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_until("the accessibility bus", accessibility_bus_ready, 10, 0.1)
            processes.start(["/usr/libexec/at-spi2-registryd"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
            env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       LANG="C.UTF-8", LC_ALL="C.UTF-8",
                       **prepare_data_folder(root, args.translations))
            env.pop("T3ORB_LOG", None)
            program = processes.start([args.program, "--simulate-afresh"], env=env,
                                      stdout=subprocess.DEVNULL,
                                      stderr=None if args.verbose else subprocess.DEVNULL)
            tour = Tour(program, texts, findings, args.verbose, args.dump)
            tour.run()
        except TourError as error:
            findings.report(complete=False)
            print(f"a11y: the tour stopped: {error}", flush=True)
            return 2
        except SystemExit:
            print("a11y: stopped by a signal", flush=True)
            raise
        except Exception as error:  # pylint: disable=broad-except
            findings.report(complete=False)
            print(f"a11y: the tour failed: {type(error).__name__}: {error}", flush=True)
            if args.verbose:
                raise
            return 2
        finally:
            signal.alarm(0)
            processes.stop_all()
    findings.report()
    return 1 if findings.lines else 0


# --- The tree -------------------------------------------------------------------------------

class Node:
    __slots__ = ("acc", "role", "name", "states", "actions", "parent", "index", "ancestors")

    def __init__(self, acc, role, name, states, actions, parent, index, ancestors):
        self.acc = acc
        self.role = role
        self.name = name
        self.states = states
        self.actions = actions
        self.parent = parent
        self.index = index
        self.ancestors = ancestors

    def path_text(self):
        # An unnamed step says which child it is (counted from 0), to tell its siblings apart.
        parts = [f'{role} "{name}"' if name else f"{role} #{index}"
                 for role, name, index in self.ancestors]
        return " > ".join(parts) if parts else "(top)"

    def place(self):
        try:
            import pyatspi
            box = self.acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return f"{box.width}x{box.height} at {box.x},{box.y}"
        except Exception:  # no component, or gone
            return "nowhere"

    def __repr__(self):
        return f'{self.role} "{self.name}"'


def describe(acc):
    try:
        role = acc.getRoleName()
        name = acc.name or ""
        states = {s.value_nick.replace("-", " ") for s in acc.getState().getStates()}
    except Exception:  # the object went away while it was read
        return None
    actions = []
    try:
        action = acc.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except Exception:  # no action interface
        pass
    return role, name, states, actions


class Snapshot:
    """The shown part of the application's tree, read once."""

    def __init__(self, root, part_of=None):
        """Reads from `root` down; `part_of` is the node of an earlier snapshot that root is,
        so that a part of the tree read again keeps its place (paths, indexes)."""
        self.nodes = []
        self._children = {}
        if part_of is None:
            self._read(root, None, [], 0)
        else:
            self._read(root, None, list(part_of.ancestors), part_of.index)

    def _read(self, acc, parent, ancestors, index):
        described = describe(acc)
        if described is None:
            return
        role, name, states, actions = described
        node = Node(acc, role, name, states, actions, parent, index, ancestors)
        self.nodes.append(node)
        self._children.setdefault(id(parent), []).append(node)
        # Hidden parts (the pages of a stack that do not show) are not what a person meets.
        if parent is not None and "showing" not in states and role != "application":
            return
        try:
            count = acc.childCount
        except Exception:
            return
        below = ancestors + [(role, name, index)]
        for i in range(count):
            try:
                child = acc.getChildAtIndex(i)
            except Exception:
                continue
            if child is not None:
                self._read(child, node, below, i)

    def signature(self):
        return [(n.role, n.name, n.index, len(n.ancestors), frozenset(n.states))
                for n in self.nodes]

    def children(self, node):
        return self._children.get(id(node), [])

    def descendants(self, node):
        out = []
        for child in self.children(node):
            out.append(child)
            out.extend(self.descendants(child))
        return out

    def shown(self, nodes=None):
        return [n for n in (self.nodes if nodes is None else nodes) if "showing" in n.states]

    def find(self, name, roles=None, within=None):
        pool = self.shown(self.descendants(within) if within else None)
        return [n for n in pool if n.name == name and (roles is None or n.role in roles)]


# --- The tour -------------------------------------------------------------------------------

class Tour:
    SETTINGS_TABS = ["keySetting", "dpiSetting", "performanceSetting", "otherSetting"]
    PANEL_TABS = ["systemKey", "keyboardKey", "order", "recordMacro", "fireKey",
                  "combinationKey"]
    FOLDING_TABS = ["systemKey", "keyboardKey", "order"]

    def __init__(self, program, texts, findings, verbose, dump):
        import pyatspi
        self.pyatspi = pyatspi
        self.program = program
        self.texts = texts
        self.findings = findings
        self.verbose = verbose
        self.dump = dump
        self.app = None
        self.window_id = None
        self.focused = None
        self.listener = None

    def on_focus(self, event):
        if event.detail1 == 1:
            self.focused = event.source

    def t(self, key):
        if key not in self.texts:
            raise TourError(f"the English table has no text {key!r}")
        return self.texts[key]

    def log(self, text):
        if self.verbose:
            print(f"a11y: .. {text}", file=sys.stderr, flush=True)

    # Reading

    def find_app(self):
        if self.program.poll() is not None:
            raise TourError(f"the program exited with status {self.program.returncode}")
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.program.pid:
                    return app
            except Exception:
                continue
        return None

    def snapshot(self, part=None):
        """The whole application's tree, or only the part under node `part`."""
        if self.program.poll() is not None:
            raise TourError(f"the program exited with status {self.program.returncode}")
        try:
            self.app.clear_cache()
        except Exception:  # nothing cached
            pass
        return Snapshot(part.acc, part) if part is not None else Snapshot(self.app)

    def steady(self, part=None, timeout=4.0):
        """A snapshot taken once the tree stopped changing (two readings alike): what a press
        changes may take a few turns of the program's event loop."""
        last = self.snapshot(part)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            pump(0.1)
            snap = self.snapshot(part)
            if snap.signature() == last.signature():
                return snap
            last = snap
        return last

    def wait_for(self, what, test, timeout=10.0):
        """Snapshots until test(snapshot) gives something; returns (snapshot, that)."""
        found = {}

        def attempt():
            snap = self.snapshot()
            value = test(snap)
            if value:
                found["result"] = (snap, value)
            return bool(value)

        wait_until(what, attempt, timeout, 0.15)
        return found["result"]

    def wait_named(self, key, roles=None, timeout=10.0):
        """Waits for a shown object named with the English text of `key`."""
        name = self.t(key)
        snap, nodes = self.wait_for(f'"{name}" to show', lambda s: s.find(name, roles), timeout)
        return snap, nodes[0]

    # Acting

    def press(self, node):
        """Presses a control through its action, or clicks its middle where it has none."""
        self.log(f"press {node}")
        try:
            action = node.acc.queryAction()
            names = [action.getName(i).lower() for i in range(action.nActions)]
            for i, name in enumerate(names):
                if name in MENU_ACTIONS:
                    break
                if name in PRESS_ACTIONS:
                    action.doAction(i)
                    pump(0.3)
                    return
        except NotImplementedError:
            pass
        self.click(node)

    def click(self, node):
        x, y, w, h = self.extents(node)
        self.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        pump(0.1)
        self.xdotool("click", "1")
        pump(0.3)

    def extents(self, node):
        component = node.acc.queryComponent()
        box = component.getExtents(self.pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def key(self, name):
        self.xdotool("key", name)
        pump(0.3)

    def xdotool(self, *argv):
        subprocess.run(["xdotool", *argv], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=10)

    def focus_window(self):
        # Without a window manager nothing gives the window the keyboard; keys typed by xdotool
        # go to the focused window.
        if self.window_id is None:
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                     str(self.program.pid)], stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, text=True, timeout=10)
            ids = result.stdout.split()
            if not ids:
                raise TourError("the program's window is not on the display")
            self.window_id = ids[-1]
        self.xdotool("windowfocus", self.window_id)
        pump(0.2)

    # Checking

    def check(self, screen, snap=None):
        snap = snap or self.snapshot()
        if self.dump:
            print(f"a11y: -- tree of {screen}", file=sys.stderr)
            for node in snap.shown():
                print(f"a11y:    {'  ' * len(node.ancestors)}{node.role} \"{node.name}\" "
                      f"{sorted(node.states - {'showing', 'visible', 'enabled', 'sensitive'})} "
                      f"{node.actions}", file=sys.stderr, flush=True)
        # One finding per object: the first rule of the table that it breaks.
        for node in snap.nodes:
            for rule, (_reason, test) in RULES.items():
                if test is not None and test(node, snap):
                    unnamed = rule != "unnamed-control" and _unnamed(node, snap)
                    self.findings.add(screen, node, rule, "no name either" if unnamed else "")
                    break
        return snap

    def check_tabs(self, screen, snap, keys, chosen_key):
        for key in keys:
            name = self.t(key)
            nodes = snap.find(name)
            if not nodes:
                raise TourError(f'{screen}: the tab "{name}" is not shown')
            node = nodes[0]
            if node.role != "page tab":
                self.findings.add(screen, node, "tab-not-page-tab")
            on = "selected" in node.states or "checked" in node.states
            if on != (key == chosen_key):
                self.findings.add(screen, node, "tab-chosen-not-selected",
                                  "chosen, not marked" if key == chosen_key
                                  else "not chosen, marked")

    # The screens

    def run(self):
        from gi.repository import Atspi
        # A call the program does not answer (it sits in a modal loop) fails soon, not in 25 s.
        Atspi.set_timeout(5000, 20000)
        self.listener = Atspi.EventListener.new(self.on_focus)
        self.listener.register("object:state-changed:focused")
        self.app = wait_until("the program on the accessibility bus", self.find_app, 20, 0.2)
        # Nothing read is kept: every reading asks the program again.
        Atspi.Accessible.set_cache_mask(self.app, Atspi.Cache.NONE)
        self.wait_named("addDevice", timeout=20)
        self.focus_window()
        self.home(self.steady())
        self.device_screens()

    def home(self, snap):
        self.check("home", snap)

        # The header's two menu buttons: the background one bears the background's name.
        backgrounds = {self.texts[k] for k in self.texts if k.startswith("bg_")}
        openers = [n for n in snap.shown() if MENU_ACTIONS & {a.lower() for a in n.actions}]
        background = [n for n in openers if n.name in backgrounds]
        language = [n for n in openers if n.name not in backgrounds]
        if len(background) != 1 or len(language) != 1:
            raise TourError(f"home: expected a background and a language menu, found {openers}")
        self.press(language[0])
        self.menu("home: language menu", language[0])
        self.press(background[0])
        self.menu("home: background menu", background[0])

        _, add = self.wait_named("addDevice")
        self.press(add)
        snap, cancel = self.wait_named("cancel", roles=("push button",))
        self.check("home: device chooser", snap)
        self.press(cancel)
        self.wait_for("the device chooser to close", lambda s: not s.find(self.t("cancel")))

        # The mouse's card: the one control of home that is not in its header.
        snap = self.snapshot()
        header = {self.t("addDevice")}
        cards = [n for n in snap.shown() if n.role in ("push button", "button") and
                 n.name not in header and _acts(n) and
                 not MENU_ACTIONS & {a.lower() for a in n.actions}]
        if not cards:
            raise TourError("home: no device card")
        self.press(cards[0])
        self.wait_named("keySetting", timeout=15)

    def menu(self, screen, opener):
        """Checks the popup menu that `opener` opened, then closes it with Escape.

        A popup is no child of the application in the tree: a screen reader meets it through
        the focus moving onto its first item, and so does this."""
        self.focused = None
        self.key("Down")
        item = wait_until(f"{screen} to take the focus", lambda: self.focused_item(), 5, 0.1)
        menu = item.parent
        if menu is None:
            raise TourError(f"{screen}: its item has no parent in the tree")
        self.check(screen, Snapshot(menu))

        self.key("Escape")
        wait_until(f"{screen} to close", lambda: not self.showing(menu), 5, 0.1)

    def focused_item(self):
        acc = self.focused
        try:
            if acc is not None and "menu item" in acc.getRoleName():
                return acc
        except Exception:  # gone already
            pass
        return None

    def showing(self, acc):
        try:
            return acc.getState().contains(self.pyatspi.STATE_SHOWING)
        except Exception:
            return False

    def device_screens(self):
        for key in self.SETTINGS_TABS:
            _, tab = self.wait_named(key)
            self.press(tab)
            snap = self.steady()
            screen = f"device: {self.t(key)}"
            self.check(screen, snap)
            self.check_tabs(screen, snap, self.SETTINGS_TABS, key)
            if key == "keySetting":
                self.button_screen(screen)
            elif key == "dpiSetting":
                self.profile_panel(screen)
            elif key == "otherSetting":
                self.factory_reset(screen)

    def button_screen(self, screen):
        self.hotspots(screen)
        for key in self.PANEL_TABS:
            _, tab = self.wait_named(key)
            self.press(tab)
            snap = self.steady()
            here = f"{screen}: {self.t(key)}"
            self.check(here, snap)
            self.check_tabs(here, snap, self.PANEL_TABS, key)
            if key in self.FOLDING_TABS:
                self.folding_headings(here, snap)
            if key == "recordMacro":
                self.macro_creator(here)

    def hotspots(self, screen):
        """Chooses each button label around the mouse picture in turn; the chosen one alone
        must say so."""
        # Labels are told apart by name: a hovered or focused label adds its own small menu
        # of buttons to the picture.
        self.xdotool("mousemove", "0", "0")
        snap, restore = self.wait_named("restAllDefault")
        names = [n.name for n in snap.descendants(restore.parent)
                 if n is not restore and _focusable_shown(n)]
        if not names:
            raise TourError(f"{screen}: no button labels around the mouse picture")
        picture = restore.parent
        for chosen in names:
            label = self.hotspot_labels(names, screen, self.snapshot(picture)).get(chosen)
            self.press(label)
            for name, node in self.hotspot_labels(names, screen,
                                                  self.steady(picture)).items():
                on = "selected" in node.states or "checked" in node.states
                if on != (name == chosen):
                    self.findings.add(screen, node, "hotspot-chosen-not-selected",
                                      "chosen, not marked" if name == chosen else
                                      f'not chosen, marked while "{chosen}" is')
        # The pointer leaves the last label, and its menu with it.
        self.xdotool("mousemove", "0", "0")
        pump(0.3)

    @staticmethod
    def hotspot_labels(names, screen, picture):
        labels = {n.name: n for n in picture.nodes if n.name in names and _focusable_shown(n)}
        if len(labels) != len(names):
            raise TourError(f"{screen}: the button labels changed while chosen")
        return labels

    def folding_headings(self, screen, snap):
        """Presses each control that stands just above a box of controls; if the box comes and
        goes with it, the control is a heading that folds."""
        candidates = []
        tabs = {self.t(key) for key in self.PANEL_TABS}
        for node in snap.shown(snap.descendants(self.assignment_panel(snap))):
            if not _acts(node) or node.role == "text" or node.name in tabs:
                continue
            after = [s for s in snap.children(node.parent) if s.index == node.index + 1]
            # A folded box shows nothing of what it holds; an open one must hold controls.
            if after and after[0].role in NON_CONTROL_ROLES and (
                    "showing" not in after[0].states or
                    any(_acts(d) for d in snap.descendants(after[0]))):
                candidates.append((node.path_text(), node.name, node.index))
        panel = self.assignment_panel(snap)
        for path, name, index in candidates:
            node, before = self.heading_and_body(panel, path, name, index)
            if node is None:
                continue
            self.press(node)
            pressed, after = self.heading_and_body(panel, path, name, index)
            if pressed is None or before == after:
                continue
            expanded = "expanded" in pressed.states
            if "expandable" not in pressed.states or expanded != after:
                self.findings.add(screen, pressed, "folding-heading-not-expandable",
                                  "folded" if not after else "unfolded")
            self.press(pressed)  # as it was

    def assignment_panel(self, snap):
        """The panel beside the mouse picture: the smallest part holding the search field and
        the panel's tabs."""
        tab = snap.find(self.t(self.PANEL_TABS[0]))
        search = snap.find(self.t("search"), roles=("text",))
        if not tab or not search:
            raise TourError("the button screen shows no assignment panel")
        node = tab[0].parent
        while node is not None and search[0] not in snap.descendants(node):
            node = node.parent
        if node is None:
            raise TourError("the assignment panel's tabs and search field are apart")
        return node

    def heading_and_body(self, panel, path, name, index):
        """The heading at that place and whether the box after it shows."""
        snap = self.steady(panel)
        node = next((n for n in snap.shown() if n.index == index and n.name == name and
                     n.path_text() == path), None)
        if node is None:
            return None, None
        after = [s for s in snap.children(node.parent) if s.index == index + 1]
        return node, bool(after) and "showing" in after[0].states

    def macro_creator(self, screen):
        snap = self.snapshot()
        create = snap.find(self.t("newMacro"), ("push button",),
                           within=self.assignment_panel(snap))
        if not create:
            raise TourError(f'{screen}: no "{self.t("newMacro")}" in the macro tab')
        covers = len(self.window_layers(snap))
        self.press(create[0])
        # The creator is a layer over the whole window, beside the screens.
        snap, _ = self.wait_for("the macro creator to open",
                                lambda s: len(self.window_layers(s)) > covers)
        self.check(f"{screen}: macro creator", snap)
        self.key("Escape")
        snap = self.steady()
        if len(self.window_layers(snap)) > covers:
            leave = snap.find(self.t("exitMacro"))
            if not leave:
                raise TourError(f'{screen}: the macro creator shows no "{self.t("exitMacro")}"')
            self.press(leave[0])
        self.wait_for("the macro creator to close",
                      lambda s: len(self.window_layers(s)) == covers)

    @staticmethod
    def window_layers(snap):
        frames = [n for n in snap.children(snap.nodes[0]) if n.role == "frame"]
        return snap.shown(snap.children(frames[0])) if frames else []

    def profile_panel(self, screen):
        _, create = self.wait_named("createConfig", roles=("push button",))
        self.press(create)
        snap, cancel = self.wait_named("cancel", roles=("push button",))
        self.check(f"{screen}: profile create dialog", snap)
        self.press(cancel)
        self.wait_for("the create dialog to close", lambda s: not s.find(self.t("cancel")))

        # A row of the list is a focusable named part of the panel with a button of its own:
        # the "…" that opens the row's menu.
        snap, create = self.wait_named("createConfig", roles=("push button",))
        openers = [c for n in snap.shown(snap.descendants(create.parent))
                   if "focusable" in n.states and n.name
                   for c in snap.shown(snap.children(n)) if _acts(c)]
        if not openers:
            raise TourError(f"{screen}: no profile row with a menu button")
        self.press(openers[0])
        self.menu(f"{screen}: profile row menu", openers[0])
        self.programs_dialog(screen, openers[0])

    def programs_dialog(self, screen, opener):
        """Opens a profile's programs from its row menu by keyboard, checks the dialog and
        closes it with Escape."""
        self.press(opener)
        wanted = self.t("profilePrograms")
        for _ in range(6):
            self.focused = None
            self.key("Down")
            item = wait_until(f"{screen}: the row menu to take the focus",
                              lambda: self.focused_item(), 5, 0.1)
            if (describe(item) or ("", ""))[1] == wanted:
                break
        else:
            raise TourError(f'{screen}: the row menu has no "{wanted}"')
        self.key("Return")
        snap, _ = self.wait_named("addRunningProgram", roles=("push button",))
        self.check(f"{screen}: profile programs dialog", snap)
        self.key("Escape")
        self.wait_for("the programs dialog to close",
                      lambda s: not s.find(self.t("addRunningProgram")))

    def factory_reset(self, screen):
        _, reset = self.wait_named("factoryRecovery")
        self.press(reset)
        snap, cancel = self.wait_named("cancel", roles=("push button",))
        self.check(f"{screen}: factory reset question", snap)
        self.press(cancel)
        self.wait_for("the question to close", lambda s: not s.find(self.t("cancel")))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("translations")
    parser.add_argument("--time-limit", type=int, default=150)
    parser.add_argument("--verbose", action="store_true",
                        help="say what is pressed, and show the program's messages")
    parser.add_argument("--dump", action="store_true",
                        help="print the shown tree of every screen checked")
    parser.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--messages-fd", type=int, default=2, help=argparse.SUPPRESS)
    parser.add_argument("--pid-file", help=argparse.SUPPRESS)
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, _raise_on_signal)
    signal.signal(signal.SIGINT, _raise_on_signal)
    sys.exit(inner(args) if args.inner else outer(args))


if __name__ == "__main__":
    main()
