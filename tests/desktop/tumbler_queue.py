#!/usr/bin/env python3
"""Asks the thumbnail service on the session bus, as a file manager asks it, for thumbnails of
the files named, and prints what it answered: one line "ready URI" or "error URI: MESSAGE" for
each, then "finished". Waits for the service's name, then for Finished, for at most 60 s.

usage: tumbler_queue.py MIME-TYPE FILE...
"""
import sys

import gi

gi.require_version('Gio', '2.0')
from gi.repository import Gio, GLib  # noqa: E402

NAME = 'org.freedesktop.thumbnails.Thumbnailer1'
PATH = '/org/freedesktop/thumbnails/Thumbnailer1'


def main():
    mime, files = sys.argv[1], sys.argv[2:]
    uris = [Gio.File.new_for_path(name).get_uri() for name in files]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    loop = GLib.MainLoop()
    state = {'handle': None, 'lines': [], 'finished': False}

    def on_signal(connection, sender, path, interface, signal, parameters):
        values = parameters.unpack()
        if values[0] != state['handle']:
            return
        if signal == 'Ready':
            state['lines'] += ['ready ' + uri for uri in values[1]]
        elif signal == 'Error':
            state['lines'] += ['error %s: %s' % (uri, values[3]) for uri in values[1]]
        elif signal == 'Finished':
            state['finished'] = True
            loop.quit()

    bus.signal_subscribe(None, NAME, None, PATH, None, Gio.DBusSignalFlags.NONE, on_signal)
    # The service may still be starting: its name is waited for.
    deadline = GLib.get_monotonic_time() + 30 * 1000000
    while True:
        owner = bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus',
                              'org.freedesktop.DBus', 'NameHasOwner', GLib.Variant('(s)', (NAME,)),
                              GLib.VariantType('(b)'), Gio.DBusCallFlags.NONE, -1, None)
        if owner.unpack()[0] or GLib.get_monotonic_time() > deadline:
            break
        GLib.usleep(100000)
    reply = bus.call_sync(NAME, PATH, NAME, 'Queue',
                          GLib.Variant('(asasssu)', (uris, [mime] * len(uris), 'normal',
                                                    'foreground', 0)),
                          GLib.VariantType('(u)'), Gio.DBusCallFlags.NONE, 30000, None)
    state['handle'] = reply.unpack()[0]
    GLib.timeout_add_seconds(60, loop.quit)
    loop.run()
    for line in state['lines']:
        print(line)
    print('finished' if state['finished'] else 'no answer')
    return 0 if state['finished'] else 1


if __name__ == '__main__':
    sys.exit(main())
