#!/usr/bin/env python3
"""A throw-away FTP server on 127.0.0.1 for the transfer tests.

Usage: ftp_test_server.py HOME USER PASSWORD [no-mlsd]
Listens on a free port, prints "PORT <n>" on one line once it accepts connections, and serves
until it is killed or its standard input closes. Commands are read and listings sent in CP932, the
code page of the authoring program's file names; names on disk are the same characters in UTF-8.
With "no-mlsd" the server knows no machine listing, as older servers do.
"""
import os
import sys
import logging
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class Cp932FS(AbstractedFS):
    """Sends folder listings in CP932 as well."""

    def format_list(self, *args, **kwargs):
        for line in super().format_list(*args, **kwargs):
            yield line.decode("utf8", "replace").encode("cp932", "replace")

    def format_mlsx(self, *args, **kwargs):
        for line in super().format_mlsx(*args, **kwargs):
            yield line.decode("utf8", "replace").encode("cp932", "replace")


class Cp932Handler(FTPHandler):
    def decode(self, data):
        return data.decode("cp932", self.unicode_errors)


def main():
    logging.basicConfig(level=logging.WARNING)
    home, user, password = sys.argv[1:4]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmwMT")
    Cp932Handler.authorizer = authorizer
    Cp932Handler.abstracted_fs = Cp932FS
    if sys.argv[4:5] == ["no-mlsd"]:
        Cp932Handler.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k != "MLSD"}
    Cp932Handler.banner = "kx test server"
    Cp932Handler.timeout = 30
    # A refused password is answered at once, so the tests stay fast.
    Cp932Handler.auth_failed_timeout = 0.01
    server = FTPServer(("127.0.0.1", 0), Cp932Handler)
    print("PORT %d" % server.address[1], flush=True)

    # The test ends the server by closing our standard input (or by killing us).
    def wait_for_eof():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=wait_for_eof, daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
