#!/usr/bin/env python3
"""A throw-away FTP server on 127.0.0.1 for the transfer tests.

Usage: ftp_test_server.py HOME USER PASSWORD [no-mlsd] [no-mlst] [no-nlst] [list=FORM] [mlsd=plain] [slow-stor=SECONDS]
                          [log=FILE] [trace=FILE] [tls=CERTFILE] [stall=NAME] [refuse=NAME]
                          [refuse-store=NAME] [no-quit] [idle=SECONDS] [mute=COMMAND] [stall-list=NAME]
                          [no-replace-rename] [drop-stor=NAME] [log-files=FILE] [upload-rate=BYTES]
                          [rnto-drop=NAME] [rnto-slow=NAME] [rnto-gone=NAME] [stor-full=NAME] [slow-stored=SECONDS]
                          [hash-reply=FILE] [hash-algorithms=NAMES] [hash-slow=SECONDS] [refuse-dele-while=FILE]
                          [utf8-logon=NAME] [close-after=COMMAND]
Listens on a free port, prints "PORT <n>" on one line once it accepts connections, and serves
until it is killed or its standard input closes. Commands are read and listings sent in CP932, the
code page of the authoring program's file names; names on disk are the same characters in UTF-8.
Its FEAT does not offer UTF8 (RFC 2640), as a server that names its files in CP932.
With "no-mlsd" the server knows no machine listing, as older servers do. With "tls=CERTFILE" it
serves explicit FTPS, the logon and commands only over TLS (AUTH TLS), with a self-signed certificate
for 127.0.0.1 that it makes and writes to CERTFILE (PEM) before it prints its port, so that a client
can trust it as its CA. With "stall=NAME" a RETR of a file called NAME (in any folder) starts, sends
the first bytes of the file and then nothing more, as a server that hangs halfway; with
"refuse=NAME" such a RETR is refused with 550, with "refuse-store=NAME" a STOR. These options may be
given more than once. With "no-quit" the server never answers QUIT (the connection stays open until
the client closes it). With "idle=SECONDS" a control connection idle that long is closed (after a
421 reply), as servers close idle connections.
With "no-nlst" the server refuses the name listing (NLST). With "list=no-group" the plain listing
(LIST) leaves out the group column, as some servers do ("-rw-r--r-- 1 ftp 3447 Dec 14 22:00
pic.jpg"); with "list=unknown" its lines are of a form no client knows ("pic.jpg 3447 bytes"); with
"list=month-owner" every entry's owner is "jan" and its group "5" ("-rw-r--r-- 1 jan 5 3447 Dec 14
22:00 pic.jpg"); with "list=cut" the lines come sorted by name and the last one is cut short, its
last two characters and its line end missing, as a listing that stops half-way.
With "mlsd=plain" the machine listing (MLSD) is answered with the lines of the plain listing, as a
server that lies about it. With "list=empty" the plain listing (LIST) of every folder is sent empty
with a 226, as a server does for a folder it cannot open (vsftpd for one without read rights);
with "no-mlst" the server refuses MLST, as servers without the machine listing do. "no-mlsd
no-mlst list=empty" is a server that refuses MLSD and lists a folder it cannot open as empty.
With "slow-stor=SECONDS" each STOR is answered only after that many seconds, the file made then.
With "slow-stored=SECONDS" the last reply of each STOR (its 226) comes that many seconds after the
file came whole, as a server that writes a file out before it says so; with "log-files=FILE" too,
the line "replied NAME" goes to FILE as that reply is sent.
With "log=FILE" the server appends the name of each command it is sent to FILE, one a line; with
"trace=FILE" each command as it is answered, its argument (a password hidden) and the code of its
last reply after it ("CWD b5/ 550").
With "mute=COMMAND" (such as USER or AUTH) the server never answers that command, as a server that
stalls in the middle of a logon. With "stall-list=NAME" a listing (MLSD, LIST, NLST) of a folder
called NAME is never answered. These options may be given more than once.
With "no-replace-rename" a RNTO to a name a file bears already is refused with 550, as servers
that rename over no file. With "drop-stor=NAME" a STOR of a file called NAME takes its first bytes
and then the server closes the connection, as a connection that drops halfway. A name of these
options also matches the temporary name the program uploads a file under (".kxpart-", eight
letters or digits, "-" and the name). With "log-files=FILE" the server appends a line for each
file it sent or received whole ("sent NAME SIZE", "received NAME SIZE") to FILE. With
"upload-rate=BYTES" the files sent to the server arrive at that many bytes a second.
Each of "rnto-drop=NAME", "rnto-slow=NAME" and "rnto-gone=NAME" renames a file to NAME when sent
RNTO and then does not answer it: with "rnto-drop" the server closes the connection, with
"rnto-slow" the reply comes a minute later, with "rnto-gone" the server closes the connection and
from then on refuses every new one (a 421 for its greeting), as a server that went away. With "stor-full=NAME" a STOR of a file called NAME takes
every byte and keeps them, then is answered with 552 (the storage is full).
With "hash-reply=FILE" HASH is answered with "213 ", the text of FILE and the path (502 while FILE
is missing), and OPTS HASH takes SHA-256, or the algorithms of "hash-algorithms=A,B" (none with
"hash-algorithms="), and refuses any other with 501; with "hash-slow=SECONDS" each HASH is
answered that many seconds late. With "refuse-dele-while=FILE" every DELE is refused with 550 while
FILE exists.
With "utf8-logon=NAME" the server offers UTF8 (FEAT) and takes and gives names in CP932 until a
connection says "OPTS UTF8 ON", in UTF-8 after it, as servers that give the folder of PWD in their
own code page until then; each logon starts in the folder NAME, made in the home.
With "close-after=COMMAND" (such as MLST) the server closes the control connection once it has
answered that command, as a server that closes a connection between two requests.
"""
import os
import re
import sys
import logging
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class Cp932FS(AbstractedFS):
    """Sends folder listings in CP932 as well, the plain listing in the form list_form."""

    list_form = None
    mlsd_form = None

    def format_list(self, basedir, listing, ignore_err=True):
        if self.list_form == "empty":
            return
        if self.list_form == "cut":
            lines = sorted(super().format_list(basedir, sorted(listing), ignore_err))
            if lines:
                lines[-1] = lines[-1].rstrip(b"\r\n")[:-2]
            for line in lines:
                yield line.decode("utf8", "replace").encode("cp932", "replace")
            return
        for line in super().format_list(basedir, listing, ignore_err):
            text = line.decode("utf8", "replace")
            if self.list_form == "no-group":
                fields = text.split(None, 4)
                text = " ".join(fields[:3] + fields[4:])
            elif self.list_form == "month-owner":
                fields = text.split(None, 4)
                text = " ".join(fields[:2] + ["jan", "5"] + fields[4:])
            elif self.list_form == "unknown":
                fields = text.rstrip("\r\n").split(None, 8)
                text = "%s %s bytes\r\n" % (fields[8], fields[4])
            yield text.encode("cp932", "replace")

    def format_mlsx(self, basedir, listing, *args, **kwargs):
        if self.mlsd_form == "plain":
            yield from self.format_list(basedir, listing)
            return
        for line in super().format_mlsx(basedir, listing, *args, **kwargs):
            yield line.decode("utf8", "replace").encode("cp932", "replace")


class Cp932Handler(FTPHandler):
    def decode(self, data):
        return data.decode("cp932", self.unicode_errors)


def naming_in_cp932(handler):
    """handler, its FEAT without UTF8: its names are CP932."""

    class NamingInCp932(handler):
        def ftp_FEAT(self, line):
            features = {"TVFS"}
            features.update(f for f in ("EPRT", "EPSV", "MDTM", "MFMT", "SIZE") if f in self.proto_cmds)
            features.update(self._extra_feats)
            if "MLST" in self.proto_cmds or "MLSD" in self.proto_cmds:
                facts = "".join(f + ("*;" if f in self._current_facts else ";") for f in self._available_facts)
                features.add("MLST " + facts)
            if "REST" in self.proto_cmds:
                features.add("REST STREAM")
            self.push("211-Features supported:\r\n")
            self.push("".join(" %s\r\n" % f for f in sorted(features)))
            self.respond("211 End FEAT.")

    return NamingInCp932


def naming_in_utf8_after_opts(handler, logon):
    """handler, offering UTF8: its names CP932 until OPTS UTF8 ON and UTF-8 after; each logon
    starts in the folder logon."""

    class NamingInUtf8AfterOpts(handler):
        utf8_said = False

        def ftp_FEAT(self, line):
            self.push("211-Features supported:\r\n MLST type*;size*;modify*;\r\n SIZE\r\n UTF8\r\n")
            self.respond("211 End FEAT.")

        def ftp_OPTS(self, line):
            if line.upper().split() == ["UTF8", "ON"]:
                self.utf8_said = True
                self.respond("200 UTF8 set to on.")
                return
            super().ftp_OPTS(line)

        def decode(self, data):
            return data.decode("utf8" if self.utf8_said else "cp932", self.unicode_errors)

        def push(self, text):
            # The replies name folders in the connection's code page.
            if isinstance(text, str):
                text = text.encode("utf8" if self.utf8_said else "cp932", "replace")
            super(FTPHandler, self).push(text)

        def on_login(self, username):
            super().on_login(username)
            os.makedirs(os.path.join(self.fs.root, logon), exist_ok=True)
            self.fs.cwd = "/" + logon

    return NamingInUtf8AfterOpts


def own_name(path):
    """The name of the file at path, without the temporary prefix of an upload."""
    name = os.path.basename(path)
    return re.sub(r"^\.kxpart-[a-z0-9]{8}-", "", name)


def refusing_removals_while(handler, flag):
    """handler, refusing every DELE while the file at flag exists."""

    class RefusingRemovals(handler):
        def ftp_DELE(self, path):
            if os.path.exists(flag):
                self.respond("550 Not allowed.")
                return None
            return super().ftp_DELE(path)

    return RefusingRemovals


def renaming_over_nothing(handler):
    """handler, refusing a RNTO to a name a file bears already."""

    class RenamingOverNothing(handler):
        def ftp_RNTO(self, path):
            if os.path.exists(path):
                self.respond("550 File exists.")
                self._rnfr = None
                return None
            return super().ftp_RNTO(path)

    return RenamingOverNothing


def dropping_stores(handler, names):
    """handler, closing the connection once a STOR of a file of the given names has begun."""

    class DroppingStores(handler):
        def ftp_STOR(self, file, mode="w"):
            result = super().ftp_STOR(file, mode)
            if own_name(file) in names:
                self.ioloop.call_later(0.2, self.close)
            return result

    return DroppingStores


def unanswered_renames(handler, dropped, slow, gone):
    """handler, renaming to the names given and then not answering the RNTO as the sets say."""

    class UnansweredRenames(handler):
        away = False

        def handle(self):
            if UnansweredRenames.away:
                self.respond("421 Service not available, closing control connection.")
                self.close_when_done()
                return None
            return super().handle()

        def ftp_RNTO(self, path):
            name = os.path.basename(path)
            if not self._rnfr or name not in dropped | slow | gone:
                return super().ftp_RNTO(path)
            src = self._rnfr
            self._rnfr = None
            self.run_as_current_user(self.fs.rename, src, path)
            if name in slow:
                self.ioloop.call_later(60, lambda: not self._closed and self.respond("250 Renaming ok."))
                return None
            UnansweredRenames.away = UnansweredRenames.away or name in gone
            self.close()
            return None

    return UnansweredRenames


def storage_full(handler, names):
    """handler, answering a STOR of a file of the given names with 552 once every byte came."""

    class StorageFull(handler):
        full = False

        def ftp_STOR(self, file, mode="w"):
            self.full = own_name(file) in names
            return super().ftp_STOR(file, mode)

        def respond(self, resp, *args, **kwargs):
            if self.full and resp.startswith("226"):
                self.full = False
                resp = "552 Requested file action aborted. Exceeded storage allocation."
            return super().respond(resp, *args, **kwargs)

    return StorageFull


def slow_receiving(dtp_handler, rate):
    """dtp_handler, taking at most rate bytes a second (the server waits between blocks)."""
    block = 8192

    class SlowReceiving(dtp_handler):
        def recv(self, buffer_size):
            size = min(buffer_size, block)
            time.sleep(size / rate)
            return super().recv(size)

    return SlowReceiving


def logging_files(handler, path):
    """handler, noting each file sent or received whole in the file at path."""

    class LoggingFiles(handler):
        def on_file_sent(self, file):
            with open(path, "a") as log:
                log.write("sent %s %d\n" % (os.path.basename(file), os.path.getsize(file)))

        def on_file_received(self, file):
            with open(path, "a") as log:
                log.write("received %s %d\n" % (os.path.basename(file), os.path.getsize(file)))

    return LoggingFiles


def misbehaving(handler, stalled, refused, refused_stores, no_quit):
    """handler, stalling or refusing the RETR of the files of the given names, refusing the STOR
    of the others, and not answering QUIT when no_quit is set."""

    class Misbehaving(handler):
        def ftp_STOR(self, file, mode="w"):
            if own_name(file) in refused_stores:
                self.respond("550 Not allowed.")
                return None
            return super().ftp_STOR(file, mode)

        def ftp_QUIT(self, line):
            if no_quit:
                return None
            return super().ftp_QUIT(line)

        def ftp_RETR(self, file):
            name = os.path.basename(file)
            if name in refused:
                self.respond("550 Not allowed.")
                return None
            if name in stalled:
                self.respond("150 File status okay. About to open data connection.")
                channel = self.data_channel
                if channel is not None:
                    with open(file, "rb") as page:
                        channel.push(page.read(512))

                    def rest():
                        # Once its first bytes are out the connection waits for nothing: the
                        # loop no longer asks whether it could send more (it would spin). With
                        # no event asked for, a connection the client resets or drops is still
                        # reported, and closed.
                        if channel._closed:
                            return
                        if channel.producer_fifo:
                            self.ioloop.call_later(0.05, rest)
                            return
                        channel.modify_ioloop_events(0)

                    self.ioloop.call_later(0.05, rest)
                return None
            return super().ftp_RETR(file)

    return Misbehaving


def muting(handler, muted, stalled_lists):
    """handler, never answering the commands named in muted, nor a listing of a folder whose name
    is in stalled_lists."""

    class Muting(handler):
        def pre_process_command(self, line, cmd, arg):
            if cmd in muted:
                return None
            if cmd in ("MLSD", "LIST", "NLST") and self.fs is not None:
                folder = self.fs.ftp2fs(arg) if arg and not arg.startswith("-") else self.fs.cwd
                if os.path.basename(folder.rstrip("/")) in stalled_lists:
                    return None
            return super().pre_process_command(line, cmd, arg)

    return Muting


def slow_storing(handler, seconds):
    """handler, answering each STOR only after seconds (the file is made then)."""

    class SlowStoring(handler):
        def ftp_STOR(self, file, mode="w"):
            self.ioloop.call_later(seconds, super(SlowStoring, self).ftp_STOR, file, mode)

    return SlowStoring


def slow_stored(handler, seconds, log_path):
    """handler, sending the last reply of each STOR (its 226) seconds after the file came whole,
    noting it in the file at log_path (when given) as it goes."""

    class SlowStored(handler):
        _storing = False
        _stored = ""

        def ftp_STOR(self, file, mode="w"):
            self._storing = True
            self._stored = os.path.basename(file)
            return super().ftp_STOR(file, mode)

        def _reply_late(self, resp, *args, **kwargs):
            if log_path:
                with open(log_path, "a") as log:
                    log.write("replied %s\n" % self._stored)
            return super().respond(resp, *args, **kwargs)

        def respond(self, resp, *args, **kwargs):
            # The store's last reply: a 226 comes late, a refusal at once.
            if self._storing and not resp.startswith("1"):
                self._storing = False
                if resp.startswith("226"):
                    self.call_later(seconds, self._reply_late, resp, *args, **kwargs)
                    return None
            return super().respond(resp, *args, **kwargs)

    return SlowStored


def hashing_as_told(handler, reply_file, algorithms, delay):
    """handler, answering HASH with "213 " and the text of reply_file (read at each HASH) and the
    path asked; 502 while reply_file is missing. OPTS HASH takes an algorithm of algorithms
    ("200 ALGORITHM") and refuses any other with 501, as ProFTPD does one it was not given."""

    class HashingAsTold(handler):
        proto_cmds = dict(handler.proto_cmds)
        proto_cmds["HASH"] = dict(perm="r", auth=True, arg=True, help="Syntax: HASH <SP> file-name.")

        def ftp_OPTS(self, line):
            words = line.split()
            if len(words) == 2 and words[0].upper() == "HASH":
                if words[1].upper() in algorithms:
                    self.respond("200 %s" % words[1].upper())
                else:
                    self.respond("501 Unsupported algorithm.")
                return
            super().ftp_OPTS(line)

        def ftp_HASH(self, path):
            try:
                with open(reply_file, encoding="ascii") as f:
                    told = f.read().strip()
            except OSError:
                self.respond("502 Command not implemented.")
                return
            reply = "213 %s %s" % (told, self.fs.fs2ftp(path))
            if delay > 0:
                self.call_later(delay, self.respond, reply)
            else:
                self.respond(reply)

    return HashingAsTold


def closing_after(handler, commands):
    """handler, closing the control connection once it has answered a command named in commands."""

    class ClosingAfter(handler):
        _closing = False

        def pre_process_command(self, line, cmd, arg):
            self._closing = cmd in commands
            return super().pre_process_command(line, cmd, arg)

        def respond(self, resp, *args, **kwargs):
            super().respond(resp, *args, **kwargs)
            if self._closing and not resp.startswith("1"):
                self._closing = False
                # The reply went out whole as it was given (nothing waits to be sent): the
                # connection ends at once, its end on its way right after the reply.
                if self.producer_fifo:
                    self.close_when_done()
                else:
                    self.close()

    return ClosingAfter


def logging_commands(handler, path):
    """handler, noting the name of each command it is sent in the file at path."""

    class LoggingCommands(handler):
        def pre_process_command(self, line, cmd, arg):
            with open(path, "a") as log:
                log.write(cmd + "\n")
            return super().pre_process_command(line, cmd, arg)

    return LoggingCommands


def handshaking_data_handler():
    """pyftpdlib's TLS data connection handler, taking the client's TLS handshake before the
    transfer command. A client (libcurl among them) starts it as soon as the connection is open;
    pyftpdlib (1.5.7 at least) takes a data connection that is readable before that command for
    one the client closed, and resets it. libcurl then takes its passive mode for failed, asks
    for it again (PASV) with the reply of its last command still unread, and reads that reply as
    the answer: "Bad PASV/EPSV response: 200", and no TLS transfer works."""
    from pyftpdlib.handlers import TLS_DTPHandler

    class HandshakingDtpHandler(TLS_DTPHandler):
        def readable(self):
            return self._ssl_accepting or super().readable()

    return HandshakingDtpHandler


def tracing_commands(handler, path):
    """handler, noting each command it is sent in the file at path as it is answered, one a line:
    the command, its argument (a password hidden) and the code of its last reply ("CWD b5/ 550")."""

    class TracingCommands(handler):
        _traced = None

        def pre_process_command(self, line, cmd, arg):
            shown = "(hidden)" if cmd == "PASS" else arg
            self._traced = cmd + (" " + shown if shown else "")
            return super().pre_process_command(line, cmd, arg)

        def respond(self, resp, *args, **kwargs):
            super().respond(resp, *args, **kwargs)
            # A preliminary reply (1xx) is followed by the last one.
            if self._traced is not None and not resp.startswith("1"):
                with open(path, "a", encoding="utf-8") as trace:
                    trace.write("%s %s\n" % (self._traced, resp[:3]))
                self._traced = None

    return TracingCommands


def handing_over_connector():
    """pyftpdlib's connector of an active-mode data connection (the server connecting to the
    client after PORT or EPRT), done with once it has handed its connection over. pyftpdlib (1.5.7
    at least) keeps it after the hand-over and closes it at the session's next PORT or EPRT, or at
    its end; that close takes the number of the descriptor it handed over out of the server's
    loop. By then the data connection is closed and the number may be another client's control
    connection, whose commands are then never read: that client waits for a reply until the
    server closes the connection as idle."""
    from pyftpdlib.handlers import ActiveDTP

    class HandingOverConnector(ActiveDTP):
        _handed_over = False

        def handle_connect(self):
            super().handle_connect()
            # Every way that does not hand the socket over closes the connector or raises.
            self._handed_over = not self._closed

        def close(self):
            if self._handed_over:
                # The socket and its descriptor are the data connection's now.
                self._closed = True
                return
            super().close()

    return HandingOverConnector


def make_certificate(path):
    """A self-signed CA certificate for 127.0.0.1 and its key; the certificate goes to path."""
    from OpenSSL import crypto

    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.set_serial_number(int.from_bytes(os.urandom(8), "big"))
    cert.get_subject().CN = "127.0.0.1"
    cert.set_issuer(cert.get_subject())
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(2 * 24 * 3600)
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
    ])
    cert.sign(key, "sha256")
    with open(path, "wb") as out:
        out.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    key_path = path + ".key"
    with open(key_path, "wb") as out:
        out.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return key_path


def main():
    logging.basicConfig(level=logging.WARNING)
    home, user, password = sys.argv[1:4]
    options = sys.argv[4:]
    handler = Cp932Handler
    for option in options:
        if option.startswith("tls="):
            from pyftpdlib.handlers import TLS_FTPHandler

            cert_path = option[4:]
            key_path = make_certificate(cert_path)

            class Cp932TlsHandler(TLS_FTPHandler):
                dtp_handler = handshaking_data_handler()

                def decode(self, data):
                    return data.decode("cp932", self.unicode_errors)

            Cp932TlsHandler.certfile = cert_path
            Cp932TlsHandler.keyfile = key_path
            Cp932TlsHandler.tls_control_required = True
            handler = Cp932TlsHandler
    stalled = {o[6:] for o in options if o.startswith("stall=")}
    refused = {o[7:] for o in options if o.startswith("refuse=")}
    refused_stores = {o[13:] for o in options if o.startswith("refuse-store=")}
    no_quit = "no-quit" in options
    if stalled or refused or refused_stores or no_quit:
        handler = misbehaving(handler, stalled, refused, refused_stores, no_quit)
    muted = {o[5:].upper() for o in options if o.startswith("mute=")}
    stalled_lists = {o[11:] for o in options if o.startswith("stall-list=")}
    if muted or stalled_lists:
        handler = muting(handler, muted, stalled_lists)
    for option in options:
        if option.startswith("slow-stor="):
            handler = slow_storing(handler, float(option[10:]))
        if option.startswith("slow-stored="):
            files_log = next((o[10:] for o in options if o.startswith("log-files=")), None)
            handler = slow_stored(handler, float(option[12:]), files_log)
        if option.startswith("list="):
            Cp932FS.list_form = option[5:]
        if option.startswith("mlsd="):
            Cp932FS.mlsd_form = option[5:]
        if option.startswith("log="):
            handler = logging_commands(handler, option[4:])
        if option.startswith("log-files="):
            handler = logging_files(handler, option[10:])
        if option.startswith("hash-reply="):
            algorithms = {"SHA-256"}
            delay = 0.0
            for other in options:
                if other.startswith("hash-algorithms="):
                    algorithms = {a.upper() for a in other[16:].split(",") if a}
                if other.startswith("hash-slow="):
                    delay = float(other[10:])
            handler = hashing_as_told(handler, option[11:], algorithms, delay)
    for option in options:
        if option.startswith("upload-rate="):
            handler.dtp_handler = slow_receiving(handler.dtp_handler, int(option[12:]))
    for option in options:
        if option.startswith("refuse-dele-while="):
            handler = refusing_removals_while(handler, option[18:])
    closing = {o[12:].upper() for o in options if o.startswith("close-after=")}
    if closing:
        handler = closing_after(handler, closing)
    if "no-replace-rename" in options:
        handler = renaming_over_nothing(handler)
    dropped_stores = {o[10:] for o in options if o.startswith("drop-stor=")}
    if dropped_stores:
        handler = dropping_stores(handler, dropped_stores)
    renames = {kind: {o[len(kind) + 1:] for o in options if o.startswith(kind + "=")}
               for kind in ("rnto-drop", "rnto-slow", "rnto-gone")}
    if any(renames.values()):
        handler = unanswered_renames(handler, renames["rnto-drop"], renames["rnto-slow"], renames["rnto-gone"])
    full_stores = {o[10:] for o in options if o.startswith("stor-full=")}
    if full_stores:
        handler = storage_full(handler, full_stores)
    for option in options:
        if option.startswith("trace="):
            handler = tracing_commands(handler, option[6:])
    utf8_logon = next((o[11:] for o in options if o.startswith("utf8-logon=")), None)
    handler = naming_in_cp932(handler) if utf8_logon is None else naming_in_utf8_after_opts(handler, utf8_logon)
    handler.active_dtp = handing_over_connector()
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmwMT")
    handler.authorizer = authorizer
    handler.abstracted_fs = Cp932FS
    refused_commands = {"MLSD"} if "no-mlsd" in options else set()
    if "no-nlst" in options:
        refused_commands.add("NLST")
    if "no-mlst" in options:
        refused_commands.add("MLST")
    if refused_commands:
        handler.proto_cmds = {k: v for k, v in handler.proto_cmds.items() if k not in refused_commands}
    handler.banner = "kx test server"
    handler.timeout = 30
    for option in options:
        if option.startswith("idle="):
            handler.timeout = float(option[5:])
    # A refused password is answered at once, so the tests stay fast.
    handler.auth_failed_timeout = 0.01
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)

    # The test ends the server by closing our standard input (or by killing us).
    def wait_for_eof():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=wait_for_eof, daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
