"""What a screen reader sees of the program, read over AT-SPI with pyatspi.

  atspi_client.py tree              the program's accessible objects, one JSON object a line
  atspi_client.py table             the same, one tab-separated line each: role, name,
                                    description, value, labelled-by names (joined by "|"),
                                    focused (1 or 0), text
  atspi_client.py press NAME        presses the push button NAME, as a screen reader's user can
  atspi_client.py focused           the role and name of the object that has the focus
  atspi_client.py words NAME        for the text object NAME, the word and the sentence at each
                                    offset, the end included, as "offset<TAB>word<TAB>sentence"
  atspi_client.py announce NAME V   sets the slider or spin button NAME to V through its Value
                                    interface and
                                    prints each value change the program announces, as
                                    "name<TAB>value", for a second

Waits up to 20 s for the program to appear on the bus.
"""
import json
import sys
import time

import pyatspi


def find_program(limit=20.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "stemning" and app.childCount > 0:
                return app
        time.sleep(0.2)
    sys.exit("the program did not appear on the accessibility bus")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def describe(node):
    entry = {"role": node.getRoleName(), "name": node.name, "description": node.description}
    try:
        value = node.queryValue()
        entry["value"] = value.currentValue
        entry["minimum"] = value.minimumValue
        entry["maximum"] = value.maximumValue
    except NotImplementedError:
        pass
    try:
        text = node.queryText()
        entry["text"] = text.getText(0, -1)
    except NotImplementedError:
        pass
    try:
        extents = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        entry["extents"] = [extents.x, extents.y, extents.width, extents.height]
    except NotImplementedError:
        pass
    states = node.getState()
    entry["focused"] = states.contains(pyatspi.STATE_FOCUSED)
    entry["showing"] = states.contains(pyatspi.STATE_SHOWING)
    relations = {}
    for relation in node.getRelationSet():
        kind = pyatspi.relationToString(relation.getRelationType())
        # A toolkit may give each target a relation of its own: gather them by kind.
        relations.setdefault(kind, []).extend(relation.getTarget(i).name for i in range(relation.getNTargets()))
    entry["relations"] = relations
    return entry


def main():
    command = sys.argv[1]
    program = find_program()
    if command == "tree":
        for node in walk(program):
            print(json.dumps(describe(node), ensure_ascii=False))
    elif command == "table":
        for node in walk(program):
            entry = describe(node)
            value = entry.get("value")
            fields = [entry["role"], entry["name"], entry["description"],
                      "" if value is None else "%g" % value,
                      "|".join(entry["relations"].get("labelled by", [])),
                      "1" if entry["focused"] else "0",
                      entry.get("text", "")]
            print("\t".join(field.replace("\t", " ").replace("\n", " ") for field in fields))
    elif command == "press":
        for node in walk(program):
            if node.getRoleName() == "push button" and node.name == sys.argv[2]:
                node.queryAction().doAction(0)
                return
        sys.exit("no push button named " + sys.argv[2])
    elif command == "focused":
        for node in walk(program):
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                entry = describe(node)
                value = entry.get("value")
                print("%s\t%s\t%s" % (entry["role"], entry["name"], "" if value is None else "%g" % value))
    elif command == "words":
        field = next((node for node in walk(program) if node.name == sys.argv[2]
                      and "Text" in pyatspi.listInterfaces(node)), None)
        if field is None:
            sys.exit("no text object named " + sys.argv[2])
        text = field.queryText()
        for offset in range(text.characterCount + 1):
            word = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_WORD_START)[0]
            sentence = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_SENTENCE_START)[0]
            print("%d\t%s\t%s" % (offset, word, sentence))
    elif command == "announce":
        from gi.repository import GLib

        slider = next((node for node in walk(program)
                       if node.getRoleName() in ("slider", "spin button") and node.name == sys.argv[2]), None)
        if slider is None:
            sys.exit("no slider named " + sys.argv[2])
        heard = []

        def on_change(event):
            heard.append("%s\t%g" % (event.source.name, event.source.queryValue().currentValue))

        def change():
            slider.queryValue().currentValue = float(sys.argv[3])
            return False

        def stop():
            pyatspi.Registry.stop()
            return False

        pyatspi.Registry.registerEventListener(on_change, "object:property-change:accessible-value")
        GLib.timeout_add(300, change)
        GLib.timeout_add(1300, stop)
        pyatspi.Registry.start()
        for line in heard:
            print(line)
    else:
        sys.exit("unknown command " + command)


main()
