/*
 * Makes the config folder before opening the database in it, and gives -1 when either step fails;
 * the destructor passes the connection to close_database whatever open() returned.
 */
#include "app/controllers/config_session.h"

#include "app/store/database.h"

#include <utility>

namespace quillet::controllers {

ConfigSession::ConfigSession(store::ProgramFolders folders) : program_folders(std::move(folders)) {}

ConfigSession::~ConfigSession() { store::close_database(connection); }

int ConfigSession::open() {
    if (!store::prepare_config_folder(program_folders)) {
        qInfo("config folder not made");
        return -1;
    }
    return store::open_database(connection, program_folders.config, &refused) == 0 ? 0 : -1;
}

} // namespace quillet::controllers
