#!/usr/bin/env python3
"""A stand-in for the office suite's program whose office never takes its
pipe, for the tests of a given-up start.

As the suite's program does, it starts the office as a child, which makes
its two pipes in /tmp (the one it was asked to accept on, left unanswered,
and the one of its own), a folder of its own in TMPDIR and writes its
profile, again and again. The file
K63_STALLED_OFFICE_READY names gets, a line each, the two programs' process
ids and the pipes' paths: with ".part" added before the child makes
anything, under the name itself once all is made. With
K63_STALLED_OFFICE_EXITS set the first program then ends, as one handing
over to its office does; else it waits for the child.
"""
import os
import signal
import socket
import sys
import time
import urllib.parse

PIPE_FOLDER = "/tmp"


def argument(prefix):
    return next((a[len(prefix):] for a in sys.argv[1:] if a.startswith(prefix)), "")


def pipe_path(name):
    return "%s/OSL_PIPE_%d_%s" % (PIPE_FOLDER, os.getuid(), name)


def make_pipe(path):
    pipe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    pipe.bind(path)  # bound and never listening: a connection is refused
    return pipe


def office(ready_signal):
    # The office ends only when killed, as one still starting does.
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    profile = urllib.parse.unquote(urllib.parse.urlparse(argument("-env:UserInstallation=")).path)
    paths = [pipe_path(argument("--accept=pipe,name=").split(";")[0]),
             pipe_path("SingleOfficeIPC_stalled%d" % os.getpid())]
    ready = os.environ["K63_STALLED_OFFICE_READY"]
    with open(ready + ".part", "w") as record:
        record.write("\n".join(["%d %d" % (os.getpid(), os.getppid())] + paths) + "\n")
    pipes = [make_pipe(path) for path in paths]  # held while it runs
    os.mkdir(os.path.join(os.environ.get("TMPDIR", "/tmp"), "lu%d.tmp" % os.getpid()))
    first = True
    while True:
        os.makedirs(profile + "/user", exist_ok=True)
        with open(profile + "/user/registrymodifications.xcu", "w") as settings:
            settings.write("<items/>\n")
        if first:
            os.rename(ready + ".part", ready)
            os.write(ready_signal, b"r")
            first = False
        time.sleep(0.05)


def main():
    readiness, ready_signal = os.pipe()
    child = os.fork()
    if child == 0:
        os.close(readiness)
        office(ready_signal)
    os.close(ready_signal)
    if os.environ.get("K63_STALLED_OFFICE_EXITS"):
        os.read(readiness, 1)
        return 0
    os.waitpid(child, 0)
    return 1


if __name__ == "__main__":
    sys.exit(main())
