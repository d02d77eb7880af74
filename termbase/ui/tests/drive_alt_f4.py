#!/usr/bin/env python3
"""Ends the termbase program on the X display a test started by Alt+F4
alone, as soon as its main window has the keys: no click first, whatever
control has the keys.

drive_alt_f4.py <program> <result file> <termbase>
The result file holds "ended" when the program ended within the bound;
else the program is ended by the driver."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_menu_letters import ALT, type_until_ended  # noqa: E402


def main():
    program, result, termbase = sys.argv[1:4]
    type_until_ended([program, termbase], 'Zef TermBase - ' + termbase, [(ALT, b'F4')], result)


if __name__ == '__main__':
    main()
