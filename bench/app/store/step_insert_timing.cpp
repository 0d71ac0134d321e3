// Cost of one recorded-step insert as the recorder issues it: one statement, its own implicit transaction,
// into a macro data table of a database opened the way the program opens it. Prints median and p99 in
// microseconds, and the same for SQLite's default rollback journal with full sync for comparison.
// Usage: bench_step_insert [steps]   (default 2000)

#include "app/store/database.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Figures {
    double median_us;
    double p99_us;
    double max_us;
};

Figures time_inserts(const QSqlDatabase& db, const QString& table, int steps) {
    std::vector<double> costs;
    costs.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!quillet::store::append_macro_step(db, table, i % 2, 0x1E + static_cast<uint32_t>(i))) {
            std::fprintf(stderr, "insert failed\n");
            std::exit(1);
        }
        costs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(costs.begin(), costs.end());
    const auto at = [&](double q) { return costs[static_cast<std::size_t>(q * (costs.size() - 1))]; };
    return {at(0.5), at(0.99), costs.back()};
}

Figures run(const QString& folder, bool rollback_journal, int steps) {
    QDir().mkpath(folder + QStringLiteral("/config"));
    QSqlDatabase db;
    if (quillet::store::open_database(db, folder + QStringLiteral("/config")) != 0) {
        std::fprintf(stderr, "cannot open database\n");
        std::exit(1);
    }
    if (rollback_journal) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        query.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    }
    const int id = quillet::store::add_macro(db, QStringLiteral("recorded"));
    const QString table = quillet::store::ensure_macro_data_table(db, id, QString());
    const Figures figures = time_inserts(db, table, steps);
    quillet::store::close_database(db);
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
    // Beside the build rather than in /tmp, which may be a memory file system and would hide the disk's cost.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/step-insert-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const Figures wal = run(dir.path() + QStringLiteral("/wal"), false, steps);
    const Figures rollback = run(dir.path() + QStringLiteral("/rollback"), true, steps);
    std::printf("step insert, %d inserts each\n", steps);
    std::printf("  as opened by the program (WAL, synchronous=NORMAL): median %.1f us, p99 %.1f us, max %.1f us\n",
                wal.median_us, wal.p99_us, wal.max_us);
    std::printf("  rollback journal, synchronous=FULL:                 median %.1f us, p99 %.1f us, max %.1f us\n",
                rollback.median_us, rollback.p99_us, rollback.max_us);
    return 0;
}
