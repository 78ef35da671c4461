"""A headless LibreOffice of the driver's own: a fresh profile, a socket, the
extension installed into the profile through the extension manager, and
LibreOffice's standard error kept in a log file the cases can read."""
import os
import socket
import subprocess
import time

import uno
import unohelper
from com.sun.star.connection import NoConnectException
from com.sun.star.task import XInteractionHandler
from com.sun.star.ucb import XCommandEnvironment, XProgressHandler

SOFFICE = "/usr/lib/libreoffice/program/soffice"


def poll(condition, timeout, what):
    """Calls `condition` until it returns something true, and returns that;
    raises TimeoutError naming `what` after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError("timed out after %ds waiting for %s" % (timeout, what))
        time.sleep(0.05)


def property_value(name, value):
    prop = uno.createUnoStruct("com.sun.star.beans.PropertyValue")
    prop.Name, prop.Value = name, value
    return prop


class _ApprovingEnvironment(unohelper.Base, XCommandEnvironment, XInteractionHandler, XProgressHandler):
    """Says yes to the extension manager's questions (the licence, replacing
    an older version), as a person installing the extension would."""

    def getInteractionHandler(self):
        return self

    def getProgressHandler(self):
        return self

    def handle(self, request):
        approve = uno.getTypeByName("com.sun.star.task.XInteractionApprove")
        for choice in request.getContinuations():
            if choice.queryInterface(approve):
                choice.select()
                return

    def push(self, status):
        pass

    def update(self, status):
        pass

    def pop(self):
        pass


def _free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Office:
    def __init__(self, work, name, environment):
        self.profile = os.path.join(work, "profile-" + name)
        self.log_path = os.path.join(work, "soffice-%s.log" % name)
        self.port = _free_port()
        env = dict(os.environ, **environment)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        self._log = open(self.log_path, "wb")
        self.process = subprocess.Popen(
            [SOFFICE, "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
             "-env:UserInstallation=" + uno.systemPathToFileUrl(self.profile),
             "--accept=socket,host=127.0.0.1,port=%d;urp;StarOffice.ComponentContext" % self.port],
            stdout=self._log, stderr=subprocess.STDOUT, env=env)
        self.context = poll(self._connect, 180, "LibreOffice to accept connections")
        self.smgr = self.context.ServiceManager
        self.desktop = self.create("com.sun.star.frame.Desktop")

    def _connect(self):
        if self.process.poll() is not None:
            raise RuntimeError("LibreOffice ended with status %d; see %s" % (self.process.returncode, self.log_path))
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        try:
            return resolver.resolve(
                "uno:socket,host=127.0.0.1,port=%d;urp;StarOffice.ComponentContext" % self.port)
        except NoConnectException:
            return None

    def create(self, service):
        return self.smgr.createInstanceWithContext(service, self.context)

    def install(self, oxt):
        manager = self.context.getValueByName("/singletons/com.sun.star.deployment.ExtensionManager")
        manager.addExtension(uno.systemPathToFileUrl(os.path.abspath(oxt)), (), "user", None,
                             _ApprovingEnvironment())

    def log(self):
        with open(self.log_path, "rb") as log:
            return log.read().decode("utf-8", "replace")

    def alive(self):
        return self.process.poll() is None

    def set_setting(self, node, name, value):
        provider = self.create("com.sun.star.configuration.ConfigurationProvider")
        path = uno.createUnoStruct("com.sun.star.beans.NamedValue")
        path.Name, path.Value = "nodepath", node
        access = provider.createInstanceWithArguments("com.sun.star.configuration.ConfigurationUpdateAccess",
                                                      (path,))
        access.replaceByName(name, value)
        access.commitChanges()

    def new_document(self, kind):
        return self.desktop.loadComponentFromURL("private:factory/" + kind, "_blank", 0,
                                                 (property_value("Hidden", True),))

    def stop(self):
        try:
            self.desktop.terminate()
        except Exception:  # the bridge goes down with the office
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self._log.close()
