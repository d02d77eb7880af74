#!/usr/bin/env python3
"""The add-in macros of the presentation and spreadsheet conversions, for
the office suite run headless: the texts of a presentation or workbook
written to an XML file, or written back from it.

    quon_macro.py ExportPresentation|ImportPresentation|ExportWorkbook|ImportWorkbook DOCUMENT XML MARKER

The marker file is removed when the work is done; on failure it stays and
the exit status is not 0. The office has K63_OFFICE_START_SECONDS (60 when
not set) to take its pipe; a start given up ends it and removes its files.
"""
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

import uno
from com.sun.star.beans import PropertyValue

CONNECT_SECONDS = 60
# How long the office's processes are given to stop or to end when told.
ENDING_SECONDS = 10


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def start_seconds():
    try:
        return float(os.environ.get("K63_OFFICE_START_SECONDS", CONNECT_SECONDS))
    except ValueError:
        return CONNECT_SECONDS


def group_members():
    """The other processes of this script's process group that have not
    ended, with their states."""
    own, group = os.getpid(), os.getpgrp()
    members = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == own:
            continue
        try:
            with open("/proc/%s/stat" % entry) as status:
                text = status.read()
            # The program's name, in parentheses, may hold anything.
            state, _, process_group = text[text.rindex(")") + 2:].split()[:3]
        except (OSError, ValueError):
            continue  # ended meanwhile
        if int(process_group) == group and state not in ("Z", "X"):
            members[int(entry)] = state
    return members


def signal_each(pids, signum):
    """Sends the signal to each process; one that has ended meanwhile is passed over."""
    for pid in pids:
        try:
            os.kill(pid, signum)
        except ProcessLookupError:
            pass


def stop_group():
    """Stops the rest of the group, and what it starts meanwhile: a stopped
    process makes nothing more. The stopped processes."""
    deadline = time.monotonic() + ENDING_SECONDS
    while True:
        members = group_members()
        running = [pid for pid, state in members.items() if state not in ("T", "t")]
        if not running or time.monotonic() > deadline:
            return list(members)
        signal_each(running, signal.SIGSTOP)
        time.sleep(0.01)


def office_pipes_of(pids):
    """The office's pipes (named OSL_PIPE_...) among the sockets the
    processes hold."""
    sockets = set()
    for pid in pids:
        folder = "/proc/%d/fd" % pid
        try:
            descriptors = os.listdir(folder)
        except OSError:
            continue
        for descriptor in descriptors:
            try:
                target = os.readlink(folder + "/" + descriptor)
            except OSError:
                continue
            if target.startswith("socket:["):
                sockets.add(target[len("socket:["):-1])
    pipes = []
    try:
        with open("/proc/net/unix") as table:
            next(table)
            for line in table:
                fields = line.rstrip("\n").split(None, 7)
                if len(fields) == 8 and fields[6] in sockets and os.path.basename(fields[7]).startswith("OSL_PIPE_"):
                    pipes.append(fields[7])
    except OSError:
        pass
    return pipes


def end_group():
    """Ends the rest of this script's process group, which is the office it
    started (its program starts the office as a child of its own). The
    pipes the office had made, which a killed office leaves."""
    pipes = office_pipes_of(stop_group())
    deadline = time.monotonic() + ENDING_SECONDS
    while time.monotonic() < deadline:
        members = group_members()
        if not members:
            break
        signal_each(members, signal.SIGKILL)
        time.sleep(0.01)
    return pipes


class Office:
    """A private headless office process for one macro run."""

    def __init__(self):
        # The office gets this script's process group, which holds nothing
        # else: all the office's processes are ended with the group's rest.
        if os.getpgrp() != os.getpid():
            os.setpgid(0, 0)
        # The office's profile and temporary files, which an office ended
        # while it starts leaves, in one folder that goes with it.
        self.folder = tempfile.mkdtemp(prefix="k63office-")
        profile = os.path.join(self.folder, "profile")
        temporary = os.path.join(self.folder, "tmp")
        os.mkdir(temporary)
        self.pipe = "k63office%d" % os.getpid()
        self.process = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
             "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
             "--accept=pipe,name=%s;urp;" % self.pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=dict(os.environ, TMPDIR=temporary))
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + start_seconds()
        while True:
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                break
            except Exception:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    self.end()
                    raise RuntimeError("the office suite did not start")
                time.sleep(0.2)
        self.desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)

    def load(self, path):
        return self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0,
                                                 (prop("Hidden", True),))

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            pass
        self.end()

    def end(self):
        """Ends what still runs of the office, then removes what it made."""
        pipes = end_group()
        self.process.wait()
        for pipe in pipes:
            try:
                if stat.S_ISSOCK(os.lstat(pipe).st_mode):
                    os.unlink(pipe)
            except OSError:
                pass
        shutil.rmtree(self.folder, ignore_errors=True)


def shapes_of(document):
    pages = document.getDrawPages()
    for p in range(pages.getCount()):
        page = pages.getByIndex(p)
        for s in range(page.getCount()):
            shape = page.getByIndex(s)
            if hasattr(shape, "getString"):
                yield p + 1, s + 1, shape


def text_cells_of(document):
    sheets = document.getSheets()
    for name in sheets.getElementNames():
        sheet = sheets.getByName(name)
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        last = cursor.getRangeAddress()
        for row in range(last.EndRow + 1):
            for column in range(last.EndColumn + 1):
                cell = sheet.getCellByPosition(column, row)
                if cell.getType().value == "TEXT":
                    yield name, column, row, cell


def export_presentation(document, xml_path):
    root = ET.Element("quon-presentation")
    for slide, number, shape in shapes_of(document):
        ET.SubElement(root, "shape", slide=str(slide), number=str(number)).text = shape.getString()
    ET.ElementTree(root).write(xml_path, encoding="utf-8", xml_declaration=True)


def import_presentation(document, xml_path):
    texts = {(e.get("slide"), e.get("number")): e.text or "" for e in ET.parse(xml_path).getroot()}
    for slide, number, shape in shapes_of(document):
        key = (str(slide), str(number))
        if key in texts:
            shape.setString(texts[key])


def export_workbook(document, xml_path):
    root = ET.Element("quon-workbook")
    for sheet, column, row, cell in text_cells_of(document):
        ET.SubElement(root, "cell", sheet=sheet, column=str(column), row=str(row)).text = cell.getString()
    ET.ElementTree(root).write(xml_path, encoding="utf-8", xml_declaration=True)


def import_workbook(document, xml_path):
    texts = {(e.get("sheet"), e.get("column"), e.get("row")): e.text or "" for e in ET.parse(xml_path).getroot()}
    for sheet, column, row, cell in text_cells_of(document):
        key = (sheet, str(column), str(row))
        if key in texts:
            cell.setString(texts[key])


MACROS = {
    "ExportPresentation": (export_presentation, False),
    "ImportPresentation": (import_presentation, True),
    "ExportWorkbook": (export_workbook, False),
    "ImportWorkbook": (import_workbook, True),
}


def main(argv):
    if len(argv) != 5 or argv[1] not in MACROS:
        print(__doc__, file=sys.stderr)
        return 2
    work, stores = MACROS[argv[1]]
    document_path, xml_path, marker = argv[2], argv[3], argv[4]
    office = Office()
    try:
        document = office.load(document_path)
        if document is None:
            raise RuntimeError("cannot open " + document_path)
        try:
            work(document, xml_path)
            if stores:
                document.store()
        finally:
            document.close(True)
    finally:
        office.close()
    os.remove(marker)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Exception as error:  # the caller sees the status; the marker stays
        print(error, file=sys.stderr)
        sys.exit(1)
