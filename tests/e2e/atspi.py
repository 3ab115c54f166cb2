#!/usr/bin/python3
"""The window as a screen reader reads it: a small AT-SPI client for end-to-end tests.

Start it through lib.sh, which gives it a private accessibility bus (start_a11y) and a short
name (a11y):

    start_x; start_a11y             # Xvfb, then a private session bus with the AT-SPI bus on it
    start_menu log "$menu"          # the program finds the bus; QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    a11y wait 'frame:CD-menu'                          # until the window is in the tree
    a11y wait 'push button:Installeer' --description 'Klik om...' --action Press
    a11y wait 'list:Programmanaam > list item:Dammen' --state selected
    a11y wait 'status bar' --text 'Kies een programma dat u wilt installeren...'
    a11y action 'push button:E-mail' Press          # does the action, as a screen reader does
    a11y get 'push button:Homepage' description     # prints one property
    xdotool mousemove $(a11y get 'alert:Lumacrest > push button:OK' center) click 1
    a11y wait 'alert:Lumacrest' --gone               # until the box has closed
    a11y tree                                        # the whole tree, for a failing check

Commands:
    wait SELECTOR [CONDITIONS]  polls until an object matches the selector and every condition,
                                then prints it; fails, printing what it saw, at the deadline.
    get SELECTOR FIELD          waits for the object, prints one field: role, name, description,
                                text, states, actions, extents ("x y width height" on the
                                screen), center ("x y", where a person would click it) or
                                reading-order (the objects below it that can take the focus,
                                "role:name" a line, in the order the tree lists them).
    action SELECTOR ACTION      waits for the object and does its action (name without regard
                                to case), as a screen reader's command does.
    tree                        prints the application's tree: role, name, states, actions.

A SELECTOR is a path of steps from the application down, "ROLE:NAME > ROLE:NAME ...": each step
matches a descendant (at any depth) of the object the step before matched. ROLE is the AT-SPI
role name as a screen reader says it ("frame", "push button", "list item", "alert"); NAME
matches the object's name exactly, or as a regular expression (whole name) when it begins
with "~"; a step without ":" matches any name. The first match in tree order counts.

CONDITIONS (all must hold at once):
    --name TEXT            the name is exactly TEXT (for selectors that found it by role)
    --text TEXT            its text (Text interface, else its name) is exactly TEXT
    --text-contains TEXT   its text holds TEXT somewhere
    --description TEXT     its description is exactly TEXT
    --state STATE          it has the state ("focused", "selected", "showing", ...); repeatable
    --no-state STATE       it does not have the state; repeatable
    --action ACTION        it offers the action; repeatable
    --gone                 no object matches the selector (the others then make no sense)

Options: --app NAME (the application's name in the tree; default $ATSPI_APP or "lumacrest"),
--timeout SECONDS (default $ATSPI_TIMEOUT or 20). Every wait polls the tree afresh, with no
cache, every 50 ms until the deadline; the exit status is 0 when the condition held, 1 when
the deadline passed, 2 for a wrong command line.

"atspi.py serve REQUESTS REPLIES" answers commands through two named pipes, which saves the
start of Python at every command; lib.sh's a11y uses it once start_a11y has started it.

"atspi.py listen SPOKEN [LATE]" hears the application as Orca (43, Debian 12's) hears it, until
it is stopped: it takes the focus, caret and property events Orca takes, each as it comes or
LATE seconds after it (as a screen reader behind the keys, on a busy machine, reads the window
as it is by then), and writes to the file SPOKEN, a line each, what Orca says for them.
lib.sh's start_listening starts it before the program (so that the toolkit sends those events
from the start), and heard waits for texts in it. What Orca says, from its default script:
    the focus comes to an object     its name, "read only" for read-only text, its role, the
                                     line at its caret, its description; nothing when Orca's
                                     focus is there already (for a list, its selected item)
    the caret moves in an object     nothing; when the object has the focus and Orca's focus
    that is not Orca's focus         is elsewhere, Orca's focus moves to it, silently
    the name or description of       the new name or description, read afresh from the object
    Orca's focus changes             (Qt 6.4 sends the object in place of the text, on which
                                     Orca 43 itself then says nothing)
    text changes, without the user   nothing
    typing or pasting it
"""

import argparse
import contextlib
import io
import os
import re
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The interface getters we use are marked deprecated in newer libatspi, and still work.
warnings.filterwarnings("ignore", category=DeprecationWarning)


class Step:
    def __init__(self, text):
        role, colon, name = text.strip().partition(":")
        self.role = role.strip()
        self.name = name if colon else None
        self.text = text.strip()

    def matches(self, obj):
        if obj.get_role_name() != self.role:
            return False
        if self.name is None:
            return True
        name = obj.get_name() or ""
        if self.name.startswith("~"):
            return re.fullmatch(self.name[1:], name) is not None
        return name == self.name


def parse_selector(text):
    return [Step(part) for part in text.split(">") if part.strip()]


def children(obj):
    try:
        count = obj.get_child_count()
    except GLib.Error:
        return []
    found = []
    for i in range(count):
        try:
            child = obj.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is not None:
            found.append(child)
    return found


def descendants(obj):
    """Every object below obj, in tree order (depth first)."""
    for child in children(obj):
        yield child
        yield from descendants(child)


def find_app(name):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        try:
            if app.get_name() == name:
                # Every question goes to the application, so that a poll sees what is now.
                app.set_cache_mask(Atspi.Cache.NONE)
                app.clear_cache()
                return app
        except GLib.Error:
            continue
    return None


def find(app, steps):
    """The first object in tree order that the path of steps reaches, or None."""

    def walk(obj, rest):
        for node in descendants(obj):
            try:
                if rest[0].matches(node):
                    if len(rest) == 1:
                        return node
                    found = walk(node, rest[1:])
                    if found is not None:
                        return found
            except GLib.Error:
                continue
        return None

    return walk(app, steps)


def states(obj):
    state_set = obj.get_state_set()
    return sorted(
        Atspi.StateType(s).value_nick for s in range(Atspi.StateType.LAST_DEFINED) if state_set.contains(s)
    )


def actions(obj):
    iface = obj.get_action_iface()
    if iface is None:
        return []
    return [Atspi.Action.get_action_name(obj, i) for i in range(Atspi.Action.get_n_actions(obj))]


def text(obj):
    if obj.get_text_iface() is not None:
        return Atspi.Text.get_text(obj, 0, Atspi.Text.get_character_count(obj))
    return obj.get_name() or ""


def extents(obj):
    r = Atspi.Component.get_extents(obj, Atspi.CoordType.SCREEN)
    return r.x, r.y, r.width, r.height


def reading_order(obj):
    """The objects below obj that can take the focus, in the order a screen reader reads the
    tree; a list's items are the list's own."""
    found = []
    for child in children(obj):
        if "focusable" in states(child):
            found.append("%s:%s" % (child.get_role_name(), child.get_name() or ""))
        if "manages-descendants" not in states(child):
            found.extend(reading_order(child))
    return found


def center(obj):
    x, y, w, h = extents(obj)
    return "%d %d" % (x + w // 2, y + h // 2)


FIELDS = {
    "center": center,
    "extents": lambda o: "%d %d %d %d" % extents(o),
    "role": lambda o: o.get_role_name(),
    "name": lambda o: o.get_name() or "",
    "description": lambda o: o.get_description() or "",
    "text": text,
    "states": lambda o: " ".join(states(o)),
    "actions": lambda o: " ".join(actions(o)),
    "reading-order": lambda o: "\n".join(reading_order(o)),
}


def describe(obj):
    return "{role} '{name}' description='{desc}' states=[{states}] actions=[{actions}]".format(
        role=obj.get_role_name(),
        name=obj.get_name() or "",
        desc=obj.get_description() or "",
        states=" ".join(states(obj)),
        actions=" ".join(actions(obj)),
    )


def dump(obj, depth=0, out=sys.stderr):
    try:
        line = describe(obj)
        if obj.get_text_iface() is not None:
            line += " text='%s'" % text(obj)[:80].replace("\n", "\\n")
    except GLib.Error as e:
        line = "(gone: %s)" % e
    print("  " * depth + line, file=out)
    for child in children(obj):
        dump(child, depth + 1, out)


def holds(obj, args):
    """Why obj does not meet the conditions, or None when it does."""
    if args.name is not None and (obj.get_name() or "") != args.name:
        return "name is '%s'" % (obj.get_name() or "")
    if args.text is not None and text(obj) != args.text:
        return "text is '%s'" % text(obj)
    if args.text_contains is not None and args.text_contains not in text(obj):
        return "text is '%s'" % text(obj)[:200]
    if args.description is not None and (obj.get_description() or "") != args.description:
        return "description is '%s'" % (obj.get_description() or "")
    have = states(obj)
    for state in args.state or []:
        if state not in have:
            return "states are [%s], without %s" % (" ".join(have), state)
    for state in args.no_state or []:
        if state in have:
            return "states are [%s], with %s" % (" ".join(have), state)
    offered = [a.lower() for a in actions(obj)]
    for action in args.action or []:
        if action.lower() not in offered:
            return "actions are [%s], without %s" % (" ".join(actions(obj)), action)
    return None


def poll(args, check):
    """Calls check(app) every 50 ms until it returns something other than None or the deadline
    passes; returns (result, last reason)."""
    deadline = time.monotonic() + args.timeout
    reason = "application '%s' not in the tree" % args.app
    while True:
        app = find_app(args.app)
        if app is not None:
            try:
                result, reason = check(app)
                if result is not None:
                    return result, reason
            except GLib.Error as e:  # an object went away while we looked
                reason = str(e)
        if time.monotonic() >= deadline:
            return None, reason
        time.sleep(0.05)


def failed(args, message):
    print("atspi: %s (within %gs)" % (message, args.timeout), file=sys.stderr)
    app = find_app(args.app)
    if app is not None:
        print("the tree of '%s':" % args.app, file=sys.stderr)
        dump(app)
    return 1


def cmd_wait(args):
    steps = parse_selector(args.selector)

    def check(app):
        obj = find(app, steps)
        if args.gone:
            return (True, None) if obj is None else (None, "still there: " + describe(obj))
        if obj is None:
            return None, "nothing matches '%s'" % args.selector
        why = holds(obj, args)
        return (obj, None) if why is None else (None, "'%s': %s" % (args.selector, why))

    result, reason = poll(args, check)
    if result is None:
        return failed(args, reason)
    if not args.gone:
        print(describe(result))
    return 0


def cmd_get(args):
    steps = parse_selector(args.selector)
    obj, reason = poll(args, lambda app: (find(app, steps), "nothing matches '%s'" % args.selector))
    if obj is None:
        return failed(args, reason)
    print(FIELDS[args.field](obj))
    return 0


def cmd_action(args):
    steps = parse_selector(args.selector)

    def check(app):
        obj = find(app, steps)
        if obj is None:
            return None, "nothing matches '%s'" % args.selector
        names = [a.lower() for a in actions(obj)]
        if args.name.lower() not in names:
            return None, "'%s' offers [%s], not %s" % (args.selector, " ".join(names), args.name)
        return (Atspi.Action.do_action(obj, names.index(args.name.lower())), None)

    done, reason = poll(args, check)
    if not done:
        return failed(args, reason or "the action '%s' was refused" % args.name)
    return 0


def cmd_tree(args):
    app, reason = poll(args, lambda app: (app, None))
    if app is None:
        return failed(args, reason)
    dump(app, out=sys.stdout)
    return 0


def serve(requests, replies):
    """Answers command lines read from the pipe REQUESTS on the pipe REPLIES, so that a test
    starts Python and its AT-SPI library once: a request is the arguments separated by \\x1f,
    ending in a newline; the reply is what the command printed, then the line "\\x1e STATUS"."""
    with open(requests, "r") as inp, open(replies, "w") as out:
        for line in inp:
            printed = io.StringIO()
            with contextlib.redirect_stdout(printed):
                try:
                    status = main(line.rstrip("\n").split("\x1f"))
                except SystemExit as e:
                    status = e.code if isinstance(e.code, int) else 2
                except Exception as e:  # noqa: BLE001 - the test reads it as a failed check
                    print("atspi: %r" % e, file=sys.stderr)
                    status = 1
            out.write(printed.getvalue())
            out.write("\x1e %d\n" % status)
            out.flush()
    return 0


class Listener:
    """The speech of a screen reader that follows the focus as Orca does (see the module's
    help); each utterance is a line of the file it writes."""

    EVENTS = (
        "object:state-changed:focused",
        "object:text-caret-moved",
        "object:property-change:accessible-name",
        "object:property-change:accessible-description",
    )

    def __init__(self, spoken, late=0.0):
        self.out = open(spoken, "a", buffering=1)
        self.focus = None
        self.late = late
        self.queue = []  # events that came, not yet taken
        self.uncached = []  # applications asked afresh every time

    class Event:
        def __init__(self, event):
            self.type, self.detail1 = event.type, event.detail1
            self.any_data, self.source = event.any_data, event.source

    def on_arrival(self, event):
        # Read what is there when the event is taken, not what the library kept from before.
        app = event.source.get_application()
        if app is not None and app not in self.uncached:
            app.set_cache_mask(Atspi.Cache.NONE)
            app.clear_cache()
            self.uncached.append(app)
        if not self.late:
            return self.on_event(self.Event(event))
        self.queue.append(self.Event(event))
        GLib.timeout_add(int(self.late * 1000), self.take_oldest)

    def take_oldest(self):
        self.on_event(self.queue.pop(0))
        return False

    def say(self, *parts):
        text = " ".join(" ".join(str(p).split()) for p in parts if p)
        if text:
            self.out.write(text + "\n")

    def line_at_caret(self, obj):
        if obj.get_text_iface() is None:
            return ""
        caret = Atspi.Text.get_caret_offset(obj)
        # As Orca asks: Qt answers the older call only.
        return Atspi.Text.get_text_at_offset(obj, caret, Atspi.TextBoundaryType.LINE_START).content

    def present(self, obj):
        have = states(obj)
        role = obj.get_role_name()
        read_only = "read only" if role == "text" and "read-only" in have else ""
        name, description = obj.get_name() or "", obj.get_description() or ""
        if description and description.lower() in name.lower():
            description = ""
        self.say(name, read_only, role, self.line_at_caret(obj), description)

    def same(self, a, b):
        return a is not None and b is not None and a == b

    def on_event(self, event):
        try:
            source = event.source
            print("%s (%s) %s:%s" % (event.type, event.detail1, source.get_role_name(),
                                     source.get_name()), file=sys.stderr)
            if event.type.startswith("object:state-changed:focused"):
                if not event.detail1:
                    return
                target = source
                if "focused" in states(source) and source.get_child_count() and \
                        source.get_role_name() != "combo box":
                    selection = source.get_selection_iface()
                    if selection is not None and Atspi.Selection.get_n_selected_children(source):
                        target = Atspi.Selection.get_selected_child(source, 0)
                if self.same(target, self.focus):
                    return
                self.focus = target
                self.present(target)
            elif event.type.startswith("object:text-caret-moved"):
                if not self.same(source, self.focus) and "focused" in states(source):
                    self.focus = source
            elif event.type.startswith("object:property-change:accessible-"):
                if not self.same(source, self.focus):
                    return
                value = event.any_data if isinstance(event.any_data, str) else (
                    source.get_name() if event.type.endswith("name") else source.get_description())
                self.say(value)
        except GLib.Error as e:  # the object went away meanwhile
            print("(%s: %s)" % (event.type, e), file=sys.stderr)

    def run(self):
        listener = Atspi.EventListener.new(self.on_arrival)
        for kind in self.EVENTS:
            listener.register(kind)
        self.out.write("(listening)\n")
        Atspi.event_main()
        return 0


def main(argv=None):
    if argv is None and len(sys.argv) == 4 and sys.argv[1] == "serve":
        return serve(sys.argv[2], sys.argv[3])
    if argv is None and len(sys.argv) in (3, 4) and sys.argv[1] == "listen":
        return Listener(sys.argv[2], float(sys.argv[3]) if len(sys.argv) == 4 else 0.0).run()
    parser = argparse.ArgumentParser(description="AT-SPI client for end-to-end tests")
    parser.add_argument("--app", default=os.environ.get("ATSPI_APP", "lumacrest"))
    parser.add_argument("--timeout", type=float, default=float(os.environ.get("ATSPI_TIMEOUT", "20")))
    sub = parser.add_subparsers(dest="command", required=True)

    wait = sub.add_parser("wait")
    wait.add_argument("selector")
    wait.add_argument("--name")
    wait.add_argument("--text")
    wait.add_argument("--text-contains")
    wait.add_argument("--description")
    wait.add_argument("--state", action="append")
    wait.add_argument("--no-state", action="append")
    wait.add_argument("--action", action="append")
    wait.add_argument("--gone", action="store_true")
    wait.set_defaults(run=cmd_wait)

    get = sub.add_parser("get")
    get.add_argument("selector")
    get.add_argument("field", choices=sorted(FIELDS))
    get.set_defaults(run=cmd_get)

    action = sub.add_parser("action")
    action.add_argument("selector")
    action.add_argument("name")
    action.set_defaults(run=cmd_action)

    tree = sub.add_parser("tree")
    tree.set_defaults(run=cmd_tree)

    args = parser.parse_args(argv)
    return args.run(args)


if __name__ == "__main__":
    sys.exit(main())
