// Test sessions only: lets org.gnome.Shell.Eval run, so that a test can focus a window through the Shell itself.
'use strict';

/* exported init */
function init() {
    return {
        enable() {
            global.context.unsafe_mode = true;
        },
        disable() {
            global.context.unsafe_mode = false;
        },
    };
}
