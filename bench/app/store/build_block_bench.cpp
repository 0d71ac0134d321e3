// Building the engine's block from a large database: 100 profiles with 9 bindings each (the five mouse buttons,
// three user macros, one paste text) over 200 recorded macros of 1000 steps. Reports the time of one build
// and its peak heap use, counted by replacing the global allocation functions.

#include "app/builder/engine_config_builder.h"
#include "app/store/database.h"
#include "app/store/keymap_store.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"
#include "app/store/profile_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Both counters hold the sizes callers asked for, headers left out. The peak only rises, until the
// benchmark sets it back to the live figure.
std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};

// Every block carries its size in front of it, so the delete side knows what to subtract.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// The returned pointer lies kHeader past malloc's, a multiple of the strictest ordinary alignment,
// so it stays aligned. With a 16-byte header a request for 100 bytes takes 116 from malloc and
// counts as 100.
void* counted_alloc(std::size_t size) {
    auto* raw = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (raw == nullptr) {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(raw) = size;
    const std::size_t now = live_bytes.fetch_add(size) + size;
    std::size_t peak = peak_bytes.load();
    // A failed exchange reloads `peak`. If now is 500 and another thread has just raised 400 to
    // 600, the loop ends and the higher figure stays.
    while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
    }
    return raw + kHeader;
}

// Only for blocks from counted_alloc: the size is read from the header in front of the block, and
// must be read before the free.
void counted_free(void* block) {
    if (block == nullptr) {
        return;
    }
    auto* raw = static_cast<unsigned char*>(block) - kHeader;
    live_bytes.fetch_sub(*reinterpret_cast<std::size_t*>(raw));
    std::free(raw);
}

constexpr int kProfiles = 100;
constexpr int kMacros = 200;
constexpr int kStepsPerMacro = 1000;

QSqlDatabase& large_database() {
    static QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/build-block-XXXXXX"));
    static QSqlDatabase db;
    if (db.isOpen()) {
        return db;
    }
    QDir(folder.path()).mkdir(QStringLiteral("config"));
    if (quillet::store::open_database(db, folder.path() + QStringLiteral("/config")) != 0) {
        std::fprintf(stderr, "cannot open database\n");
        std::exit(1);
    }
    using namespace quillet::store;
    // The first profile's insert fails by design before the table exists; its log line is no figure.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    db.transaction(); // only to fill the file quickly; the program itself writes one statement at a time
    QVector<QString> macro_names;
    for (int m = 0; m < kMacros; ++m) {
        const QString name = QStringLiteral("macro %1").arg(m);
        const int id = add_macro(db, name);
        const QString table = ensure_macro_data_table(db, id, QString());
        for (int s = 0; s < kStepsPerMacro; ++s) {
            append_macro_step(db, table, s % 2 == 0 ? kEventStep : kDelayStep, 0x1E + static_cast<uint32_t>(s));
        }
        macro_names.append(name);
    }
    const char* reserved[] = {"const_macro_mlb", "const_macro_mrb", "const_macro_mmb", "const_macro_mfb",
                              "const_macro_mbb"};
    for (const char* name : reserved) {
        const int id = add_macro(db, QString::fromLatin1(name));
        const QString table = ensure_macro_data_table(db, id, QString());
        append_macro_step(db, table, kEventStep, 0x201);
        append_macro_step(db, table, kEventStep, 0x1000201);
    }
    for (int p = 0; p < kProfiles; ++p) {
        const int id = add_profile(db, QStringLiteral("profile %1").arg(p), QStringLiteral("app%1.exe").arg(p));
        const QString table = load_keymap(db, id, QString()).table;
        for (int key = 1; key <= 5; ++key) {
            bind_button(db, table, key, 0x200 + static_cast<uint32_t>(key), static_cast<quillet::ActionCode>(key));
        }
        for (int key = 6; key <= 8; ++key) {
            bind_macro(db, table, key, 0x280 + static_cast<uint32_t>(key), macro_names[(p * 3 + key) % kMacros]);
        }
        bind_text(db, table, 9, 0x292, QStringLiteral("Привет, мир %1").arg(p));
    }
    db.commit();
    qInstallMessageHandler(previous);
    return db;
}

void BM_BuildEngineConfig(benchmark::State& state) {
    const QSqlDatabase& db = large_database();
    std::size_t peak_during_build = 0;
    std::size_t steps = 0;
    for (auto _ : state) {
        // Drops the peak left by filling the database or by an earlier iteration, so the
        // difference taken after the build is the build's own: 40 MiB live before and a peak of 55
        // give 15.
        peak_bytes.store(live_bytes.load());
        const std::size_t before = live_bytes.load();
        profile_node* block = nullptr;
        if (!quillet::builder::build_engine_config(db, block)) {
            state.SkipWithError("the database could not be read");
            break;
        }
        peak_during_build = peak_bytes.load() - before;
        // Walking the block only counts its steps, so it is kept out of the time. The count
        // restarts in each iteration, and the last one is reported.
        state.PauseTiming();
        steps = 0;
        for (const profile_node* p = block; p != nullptr; p = p->next) {
            for (const binding_node* b = p->bindings; b != nullptr; b = b->next) {
                for (const macro_step* s = b->steps; s != nullptr; s = s->next) {
                    ++steps;
                }
            }
        }
        // Resumed before the block is freed, so the measured time covers building and freeing.
        state.ResumeTiming();
        quillet::builder::free_engine_config(block);
    }
    state.counters["peak_heap_MiB"] = static_cast<double>(peak_during_build) / (1024.0 * 1024.0);
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_BuildEngineConfig)->Unit(benchmark::kMillisecond);

} // namespace

// The single, array and sized forms all go through one pair of functions, so a block has its
// header whichever of these deletes it. Memory taken straight from malloc is not counted.
void* operator new(std::size_t size) { return counted_alloc(size); }
void* operator new[](std::size_t size) { return counted_alloc(size); }
void operator delete(void* block) noexcept { counted_free(block); }
void operator delete[](void* block) noexcept { counted_free(block); }
void operator delete(void* block, std::size_t) noexcept { counted_free(block); }
void operator delete[](void* block, std::size_t) noexcept { counted_free(block); }

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed while the application object still exists; the static connection itself outlives
    // main's locals.
    quillet::store::close_database(large_database());
    return 0;
}
