#!/usr/bin/env python3
"""The add-in macros of the presentation and spreadsheet conversions, for
the office suite run headless: the texts of a presentation or workbook
written to an XML file, or written back from it.

    quon_macro.py ExportPresentation|ImportPresentation|ExportWorkbook|ImportWorkbook DOCUMENT XML MARKER

The marker file is removed when the work is done; on failure it stays and
the exit status is not 0.
"""
import os
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

import uno
from com.sun.star.beans import PropertyValue

CONNECT_SECONDS = 60


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


class Office:
    """A private headless office process for one macro run."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="k63office-")
        self.pipe = "k63office%d" % os.getpid()
        self.process = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
             "-env:UserInstallation=" + uno.systemPathToFileUrl(self.profile),
             "--accept=pipe,name=%s;urp;" % self.pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.time() + CONNECT_SECONDS
        while True:
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                break
            except Exception:
                if time.time() > deadline or self.process.poll() is not None:
                    self.close()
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
        except Exception:
            self.process.kill()
        subprocess.run(["rm", "-rf", self.profile], check=False)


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
