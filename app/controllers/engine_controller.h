#pragma once
// The hand-over between the window and the engine: going to the tray the whole configuration is read from the
// database into a new block (with its extension, for an engine that takes one) and the engine started on it;
// coming back the engine is stopped and its block freed. What the engine then tells by itself (the profile in force,
// a pause) reaches the window on its own thread.

#include "app/engine_library/engine_library.h"

#include <QSqlDatabase>
#include <QStringList>

namespace quillet::controllers {

class EngineController {
public:
    enum class Handover {
        started,
        no_engine, // the library is not loaded: nothing runs, nothing to tell
        not_built, // the configuration could not be read: the engine stays stopped, the buttons keep their job
    };
    // `on_notice` takes what the engine tells of the run started last (EngineLibrary::set_notice_handler).
    EngineController(QSqlDatabase& db, engine_library::EngineLibrary& engine,
                     engine_library::EngineLibrary::NoticeHandler on_notice = {});

    // Stops the engine and frees its block, then starts it on what the database holds now.
    Handover hand_over();
    // Stops the engine and frees its block.
    void take_back();

    // The names of the profiles of the block last started, in its order: what a notice's place stands for. Empty
    // for an engine without the extension, which tells nothing.
    const QStringList& profile_names() const { return names; }

private:
    QSqlDatabase& db;
    engine_library::EngineLibrary& engine;
    QStringList names;
};

} // namespace quillet::controllers
