#pragma once
// The hand-over between the window and the engine: going to the tray the whole configuration is read from the
// database into a new block (with its extension, for an engine that takes one) and the engine started on it;
// coming back the engine is stopped and its block freed.

#include "app/engine_library/engine_library.h"

#include <QSqlDatabase>

namespace quillet::controllers {

class EngineController {
public:
    enum class Handover {
        started,
        no_engine, // the library is not loaded: nothing runs, nothing to tell
        not_built, // the configuration could not be read: the engine stays stopped, the buttons keep their job
    };

    EngineController(QSqlDatabase& db, engine_library::EngineLibrary& engine);

    // Stops the engine and frees its block, then starts it on what the database holds now.
    Handover hand_over();
    // Stops the engine and frees its block.
    void take_back();

private:
    QSqlDatabase& db;
    engine_library::EngineLibrary& engine;
};

} // namespace quillet::controllers
