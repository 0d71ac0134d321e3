#pragma once
// Why the program cannot start, in the words the start-up failure message shows.

#include "app/controllers/config_session.h"

#include <QCoreApplication>
#include <QString>

namespace quillet::controllers {

class StartupFailure {
    Q_DECLARE_TR_FUNCTIONS(StartupFailure)

public:
    // The code the program ends with when no model file is found.
    static constexpr int kNoModel = -2;

    // The message for `exit_code` (-1: the configuration, kNoModel: the models folder), naming the folder or file.
    static QString text(int exit_code, const ConfigSession& session);

private:
    static QString refusal_text(const store::SchemaVerdict& refused, const QString& database);
};

} // namespace quillet::controllers
