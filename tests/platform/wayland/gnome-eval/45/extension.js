// Test sessions only: lets org.gnome.Shell.Eval run, so that a test can focus a window through the Shell itself.
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

export default class QuilletTestEval extends Extension {
    enable() {
        global.context.unsafe_mode = true;
    }

    disable() {
        global.context.unsafe_mode = false;
    }
}
