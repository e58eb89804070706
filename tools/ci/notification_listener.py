#!/usr/bin/python3
"""A stand-in for the desktop's notification service on the smoke run's session bus.

Owns org.freedesktop.Notifications, writes each Notify call to LOG as one line
(app|summary|body|actions) and, once the file LOG.click exists, invokes the last one's
default action as a click would.

    notification_listener.py LOG
"""
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
POLL_MS = 100


class Service(dbus.service.Object):
    def __init__(self, bus, log):
        self.name = dbus.service.BusName(NAME, bus)
        super().__init__(bus, PATH)
        self.log = log
        self.last = 0

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.last += 1
        print(f"{app}|{summary}|{body}|{','.join(actions)}", file=self.log, flush=True)
        GLib.timeout_add(POLL_MS, self.click, self.last)
        return self.last

    def click(self, number):
        if not os.path.exists(self.log.name + ".click"):
            return True
        os.remove(self.log.name + ".click")
        self.ActionInvoked(dbus.UInt32(number), "default")
        self.NotificationClosed(dbus.UInt32(number), dbus.UInt32(2))
        return False

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, number, key):
        pass

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, number, reason):
        pass

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(NAME, in_signature="u")
    def CloseNotification(self, number):
        pass

    @dbus.service.method(NAME, out_signature="ssss")
    def GetServerInformation(self):
        return ("orvex-smoke", "orvex", "1", "1.2")


def main():
    DBusGMainLoop(set_as_default=True)
    with open(sys.argv[1], "a", encoding="utf-8") as log:
        Service(dbus.SessionBus(), log)
        GLib.MainLoop().run()


if __name__ == "__main__":
    main()
