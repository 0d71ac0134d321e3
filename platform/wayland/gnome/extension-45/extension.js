// quillet's foreground extension for GNOME Shell 45 and later, an ES module (extension-43/ holds the same for 43
// and 44). It follows the display's focus window and says its process id and app_id on the session bus, from the
// Shell's own connection: the signal Changed at each change, and the method Current for whoever asks first.
// quillet reads the executable from /proc/PID/exe. Process id 0 and an empty app_id mean no window is in front.

import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

const PATH = '/example/velkor/quillet/Foreground';
const INTERFACE = `
<node>
  <interface name="example.velkor.quillet.Foreground">
    <method name="Current">
      <arg type="u" direction="out" name="pid"/>
      <arg type="s" direction="out" name="app_id"/>
    </method>
    <signal name="Changed">
      <arg type="u" name="pid"/>
      <arg type="s" name="app_id"/>
    </signal>
  </interface>
</node>`;

export default class QuilletForeground extends Extension {
    enable() {
        this._said = null;
        this._bus = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
        this._bus.export(Gio.DBus.session, PATH);
        this._focusHandler = global.display.connect('notify::focus-window', () => this._tell());
        this._tell();
    }

    disable() {
        global.display.disconnect(this._focusHandler);
        this._said = null;
        this._emit([0, '']);
        this._bus.unexport();
        this._bus = null;
    }

    Current() {
        return this._focused();
    }

    _focused() {
        const window = global.display.focus_window;
        if (!window) {
            return [0, ''];
        }
        const pid = window.get_pid();
        return [pid > 0 ? pid : 0, window.get_wm_class() || ''];
    }

    _tell() {
        const focused = this._focused();
        if (this._said && this._said[0] === focused[0] && this._said[1] === focused[1]) {
            return;
        }
        this._said = focused;
        this._emit(focused);
    }

    _emit(focused) {
        this._bus.emit_signal('Changed', new GLib.Variant('(us)', focused));
    }
}
