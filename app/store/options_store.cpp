#include "app/store/options_store.h"

#include "app/store/schema_form.h"
#include "app/store/statement_log.h"

#include <QSqlQuery>
#include <QVariant>

namespace quillet::store {
namespace {

// The fixed ids of the options; the name is stored beside each to tell a reader of the file what it is.
constexpr int kHoldId = 1;
constexpr int kDoubleId = 2;
constexpr int kNoForegroundToldId = 3;

bool in_range(uint32_t ms) { return ms >= GestureTimes::kMinMs && ms <= GestureTimes::kMaxMs; }

} // namespace

bool read_gesture_times(const QSqlDatabase& db, GestureTimes& times) {
    times = GestureTimes{};
    GestureTimes read;
    const bool readable =
        read_table(db, QStringLiteral("SELECT id,value FROM options WHERE id IN (%1,%2)").arg(kHoldId).arg(kDoubleId),
                   {}, QLatin1String(kOptionsTable), "failed to select options", [&read](const QSqlQuery& query) {
                       bool number = false;
                       const qlonglong value = query.value(1).toLongLong(&number);
                       if (!number || value < GestureTimes::kMinMs || value > GestureTimes::kMaxMs) {
                           return;
                       }
                       (query.value(0).toInt() == kHoldId ? read.hold_ms : read.double_ms) =
                           static_cast<uint32_t>(value);
                   });
    if (readable) {
        times = read;
    }
    return readable;
}

bool write_gesture_times(const QSqlDatabase& db, const GestureTimes& times) {
    if (!in_range(times.hold_ms) || !in_range(times.double_ms)) {
        return false;
    }
    QSqlQuery query(db);
    const char* const failed = "failed to update options";
    const QString statement = QStringLiteral("INSERT OR REPLACE INTO options(id,name,value) VALUES(%1,'%2',%3)");
    return exec_logged(query, options_table_statement(), failed) &&
           exec_logged(query, statement.arg(kHoldId).arg(QStringLiteral("hold_ms")).arg(times.hold_ms), failed) &&
           exec_logged(query, statement.arg(kDoubleId).arg(QStringLiteral("double_ms")).arg(times.double_ms), failed);
}

bool read_no_foreground_told(const QSqlDatabase& db) {
    bool told = false;
    read_table(db, QStringLiteral("SELECT value FROM options WHERE id=%1").arg(kNoForegroundToldId), {},
               QLatin1String(kOptionsTable), "failed to select options",
               [&told](const QSqlQuery& query) { told = query.value(0).toInt() == 1; });
    return told;
}

bool write_no_foreground_told(const QSqlDatabase& db) {
    QSqlQuery query(db);
    const char* const failed = "failed to update options";
    return exec_logged(query, options_table_statement(), failed) &&
           exec_logged(query,
                       QStringLiteral("INSERT OR REPLACE INTO options(id,name,value) VALUES(%1,'no_foreground_told',1)")
                           .arg(kNoForegroundToldId),
                       failed);
}

} // namespace quillet::store
