#!/usr/bin/python3
"""The window as a screen reader reads it, through AT-SPI: a minimal client for end-to-end tests.

Used through lib.sh (start_a11y gives a private accessibility bus; a11y runs this):
    a11y wait 'frame:CD-menu'                       until the object is in the tree
    a11y wait 'list item:Dammen' --state selected   ... and has the state
    a11y wait 'text' --text-contains 'damspel'      ... and its text holds the words
    a11y action 'list item:Dammen' Toggle           does the object's action, as a screen reader
    a11y tree                                       prints the tree, for a failing check

A selector is "ROLE:NAME > ROLE:NAME ...", each step a descendant of the one before; a step
without ":NAME" matches any name. Every command polls the tree afresh every 50 ms until its
deadline (--timeout, default 20 s); exit status 0 when it held, 1 at the deadline.
"""

import argparse
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)


def children(obj):
    try:
        return [c for c in (obj.get_child_at_index(i) for i in range(obj.get_child_count())) if c]
    except Exception:  # an object that went away while we looked
        return []


def descendants(obj):
    for child in children(obj):
        yield child
        yield from descendants(child)


def matches(obj, step):
    role, colon, name = step.partition(":")
    try:
        return obj.get_role_name() == role.strip() and (not colon or obj.get_name() == name)
    except Exception:
        return False


def find(app, selector):
    found = [app]
    for step in [s.strip() for s in selector.split(">")]:
        found = [d for f in found for d in descendants(f) if matches(d, step)]
    return found[0] if found else None


def application(name):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app.get_name() == name:
            return app
    return None


def text_of(obj):
    iface = obj.get_text_iface()
    if iface:
        return Atspi.Text.get_text(obj, 0, Atspi.Text.get_character_count(obj))
    return obj.get_name() or ""


def state_names(obj):
    return [Atspi.StateType(s).value_nick for s in obj.get_state_set().get_states()]


def action_names(obj):
    if not obj.get_action_iface():
        return []
    return [Atspi.Action.get_action_name(obj, i) for i in range(Atspi.Action.get_n_actions(obj))]


def dump(obj, depth=0):
    try:
        print("%s%s '%s' [%s] actions=[%s]" % ("  " * depth, obj.get_role_name(), obj.get_name(),
                                               " ".join(state_names(obj)),
                                               " ".join(action_names(obj))), file=sys.stderr)
    except Exception:
        return
    for child in children(obj):
        dump(child, depth + 1)


def check(args, app):
    obj = find(app, args.selector)
    if obj is None:
        return None, "nothing matches '%s'" % args.selector
    for state in args.state or []:
        if state not in state_names(obj):
            return None, "'%s' has states [%s]" % (args.selector, " ".join(state_names(obj)))
    if args.text_contains and args.text_contains not in text_of(obj):
        return None, "'%s' reads '%s'" % (args.selector, text_of(obj)[:200])
    if args.command == "action":
        names = action_names(obj)
        if args.name not in names:
            return None, "'%s' offers [%s]" % (args.selector, " ".join(names))
        return (obj, None) if Atspi.Action.do_action(obj, names.index(args.name)) else (None, "refused")
    return obj, None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default="lumacrest")
    parser.add_argument("--timeout", type=float, default=20)
    sub = parser.add_subparsers(dest="command", required=True)
    for name in ("wait", "action"):
        command = sub.add_parser(name)
        command.add_argument("selector")
        if name == "action":
            command.add_argument("name")
        command.add_argument("--state", action="append")
        command.add_argument("--text-contains")
    sub.add_parser("tree")
    args = parser.parse_args()

    deadline = time.monotonic() + args.timeout
    why = "no application '%s' on the accessibility bus" % args.app
    while True:
        app = application(args.app)
        if app is not None:
            if args.command == "tree":
                dump(app)
                return 0
            obj, why = check(args, app)
            if obj is not None:
                return 0
        if time.monotonic() > deadline:
            print("a11y %s: %s" % (args.command, why), file=sys.stderr)
            if app is not None:
                dump(app)
            return 1
        time.sleep(0.05)


if __name__ == "__main__":
    sys.exit(main())
