/*
 * Runs the engine on a block built anew from the database. The constructor registers the notice
 * handler once; hand_over then stops, builds and starts in that order, while take_back only stops.
 * The kept profile names belong to the block last started, so a hand-over that fails leaves them
 * empty.
 */
#include "app/controllers/engine_controller.h"

#include "app/builder/engine_config_builder.h"

#include <exception>
#include <utility>

namespace quillet::controllers {

EngineController::EngineController(QSqlDatabase& db, engine_library::EngineLibrary& engine,
                                   engine_library::EngineLibrary::NoticeHandler on_notice)
    : db(db), engine(engine) {
    engine.set_notice_handler(std::move(on_notice));
}

EngineController::Handover EngineController::hand_over() {
    engine.stop();
    names.clear();
    if (!engine.can_start()) {
        return Handover::no_engine;
    }
    profile_node* block = nullptr;
    builder::EngineExtension extension;
    bool built = false;
    try {
        built = engine.takes_extension() ? builder::build_engine_config(db, block, extension)
                                         : builder::build_engine_config(db, block);
    } catch (const std::exception& error) {
        // `built` is still false after a throw, so this ends like a build that reports failure.
        qWarning("engine configuration not built: %s", error.what());
    }
    if (!built) {
        // Better the buttons keep their own job than do something other than what the user set.
        return Handover::not_built;
    }
    // Must come before the move below, which gives `extension` away.
    names = extension.profile_names();
    engine.start(block, std::move(extension));
    return Handover::started;
}

void EngineController::take_back() { engine.stop(); }

} // namespace quillet::controllers
