#pragma once
// What the tray icon tells: whether the bindings are live and under which profile, whether the pause item is
// checked and can be used, and the notice shown near the tray when another profile becomes active.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace quillet::controllers {

class TrayController {
    Q_DECLARE_TR_FUNCTIONS(TrayController)

public:
    enum class Bindings {
        editing,          // the window is shown: the engine is stopped while the user edits
        on,               // the engine runs on the shown configuration
        paused,           // paused from the tray menu: the engine is stopped
        paused_by_button, // a "Pause bindings" button paused them: the engine runs, that button alone acts
        no_engine,        // the engine library is not loaded: the buttons keep their own job
        not_built,        // the configuration could not be read: the engine stays stopped
    };

    Bindings bindings() const { return state; }
    // The window was shown, the engine stopped or could not start. The active profile is not known until the
    // engine says it again.
    void set_bindings(Bindings bindings);
    // The engine was started on a block whose profiles are, in the block's order, `profile_names`; the bindings are
    // on, and the profile in force is named by the engine's first notice (an engine without notices names none).
    void engine_started(const QStringList& profile_names);

    // A notice of the engine (common/engine_extension.h) about the run started last. Returns the text to show near
    // the tray when `wanted` and it tells a change of the active profile after the first one; else empty.
    QString take_notice(int32_t notice, int32_t value, bool wanted);

    // The icon's tooltip, such as "quillet: bindings on, profile Desktop".
    QString tooltip() const;
    // The pause item: checked while paused (from the menu or by a button), usable only while the window is in the
    // tray with the engine loaded.
    bool pause_checked() const;
    bool pause_enabled() const;

private:
    Bindings state = Bindings::editing;
    QStringList names;
    // The place of the profile in force in `names`, -1 for none; nothing until the engine said it.
    std::optional<int32_t> active;
};

} // namespace quillet::controllers
