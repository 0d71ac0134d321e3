#pragma once
// What the recording engine (tests/app/ui/recording_engine.cpp, at QUILLET_TEST_ENGINE) was asked since the last
// look: one call a line, start_engine with a summary of its block.

#include <QLibrary>
#include <QString>

namespace quillet::test_support {

inline QString take_engine_calls() {
    QLibrary engine(QStringLiteral(QUILLET_TEST_ENGINE));
    const auto take = reinterpret_cast<const char* (*)()>(engine.resolve("take_recorded_calls"));
    return take != nullptr ? QString::fromUtf8(take()) : QStringLiteral("no recording engine");
}

} // namespace quillet::test_support
