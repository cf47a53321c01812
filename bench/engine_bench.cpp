// Keyed-file engine benchmarks on a file of 100,000 diary entries: reading
// in key order, random gets, a batch of adds and opening every file cold,
// with the same reads through SQLite's own API for comparison.
#include "BenchSize.h"
#include "data/Dictionary.h"
#include "platform/DateTime.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <random>

using namespace ven;

namespace {

// Both sizes are scaled together: with VEN_BENCH_DIVISOR=100 the file has 1000 entries and each
// run does 100 operations.
const int kRecords = bench::scaled(100000);
const int kOps = bench::scaled(10000);  // gets, adds and updates a run

// The diary's declaration without encryption, so that SQLite's own API can
// read the very same database.
const FileDef& plainDiary()
{
    // Made once on first use; the copy differs from VenDry only in encryption.
    static const FileDef d = [] {
        FileDef f = VenDry;
        f.encrypted = false;
        return f;
    }();
    return d;
}

struct Fixture {
    QTemporaryDir dir;
    Fixture()
    {
        Store::instance().setFolder(dir.path());
        Store::instance().setFixedFolder(dir.path());
        InitDataFiles();
        Context ctx;
        // The engine opens the file before the raw connection below inserts into its rec table.
        KeyedFile& dry = ctx.file(plainDiary());
        dry.open();
        std::mt19937 rng(1);
        // Filled in one transaction of the bench's own: the engine's adds
        // commit one by one, which is measured separately below.
        sqlite3* db = raw();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st;
        sqlite3_prepare_v2(db, "INSERT INTO rec(NUMBER, CATID, BDATE, BTIME, EDATE, ETIME, LEGEND) VALUES(?,?,?,?,?,?,?)", -1, &st, nullptr);
        for (int i = 1; i <= kRecords; ++i) {
            // Day numbers from 81000 to 83999, with the same day for begin and end.
            int day = 81000 + int(rng() % 3000);
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_text(st, 2, "D", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 3, day);
            // The raw integer is written as packTime gives it for a time of 1 to 8640000.
            sqlite3_bind_int(st, 4, int(packTime(int(rng() % 8640000) + 1)));
            sqlite3_bind_int(st, 5, day);
            sqlite3_bind_int(st, 6, 0);
            std::string legend = "Entry number " + std::to_string(i);
            // SQLITE_TRANSIENT because legend is destroyed at the end of each pass; the literal
            // "D" lives on, so it can be static.
            sqlite3_bind_text(st, 7, legend.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            // The reset lets the statement run again; the next pass rebinds all seven parameters.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Each call opens a new connection, which the caller must close.
    sqlite3* raw()
    {
        sqlite3* db;
        sqlite3_open(Store::instance().pathOf(plainDiary()).toUtf8().constData(), &db);
        // A negative cache_size is in KiB: −16384 gives a 16 MiB page cache.
        sqlite3_exec(db, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);  // as the engine's
        // The same comparison rule as the engine's text columns.
        sqlite3_create_collation(db, "VENTEXT", SQLITE_UTF8, nullptr,
                                 [](void*, int n1, const void* a, int n2, const void* b) {
                                     // Bytes are compared first, then the shorter text sorts
                                     // first: "ab" against "abc" gives memcmp 0, then 2 − 3 = −1.
                                     int r = memcmp(a, b, size_t(std::min(n1, n2)));
                                     return r ? r : n1 - n2;
                                 });
        return db;
    }
};

// A function-local static, so the file is filled once, on the first benchmark that calls this.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void EngineReadInChronoOrder(benchmark::State& state)
{
    fixture();
    Context ctx;
    KeyedFile& dry = ctx.file(plainDiary());
    dry.open();
    for (auto _ : state) {
        int n = 0;
        // Set again before each pass, so that next() reads the whole key order in every iteration.
        dry.set(DRY::CHRONOKEY);
        while (dry.next().ok())
            ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void SqliteReadInChronoOrder(benchmark::State& state)
{
    sqlite3* db = fixture().raw();
    sqlite3_stmt* st;
    // The columns are id and every field of the diary, quoted, so the row is as wide as the
    // engine's record.
    std::string cols = "id";
    for (const FieldDef& f : VenDry.fields)
        cols += std::string(", \"") + f.name + "\"";
    // The filter leaves out rows whose four date and time fields are all zero, and id breaks ties,
    // so the query reads the same rows in the same order as the engine's chronological key.
    sqlite3_prepare_v2(db, ("SELECT " + cols + " FROM rec WHERE (BDATE <> 0 OR BTIME <> 0 OR EDATE <> 0 OR ETIME <> 0)"
                            " ORDER BY BDATE, BTIME, EDATE, ETIME, id").c_str(), -1, &st, nullptr);
    for (auto _ : state) {
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Read every column, as the engine fills a whole record buffer.
            for (int c = 0; c < int(VenDry.fields.size()) + 1; ++c)
                benchmark::DoNotOptimize(sqlite3_column_type(st, c) == SQLITE_TEXT ? (void*)sqlite3_column_text(st, c)
                                                                                  : (void*)(intptr_t)sqlite3_column_int64(st, c));
            ++n;
        }
        // The reset makes the next iteration run the query from its first row again.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void EngineRandomGets(benchmark::State& state)
{
    fixture();
    Context ctx;
    KeyedFile& dry = ctx.file(plainDiary());
    dry.open();
    std::mt19937 rng(2);
    for (auto _ : state) {
        for (int i = 0; i < kOps; ++i) {
            // Numbers from 1 to kRecords; the seed is the same as SqliteRandomGets uses, so both
            // look up the same sequence.
            dry.rec().set(DRY::NUMBER, int64_t(rng() % kRecords + 1));
            benchmark::DoNotOptimize(dry.get(DRY::NUMBER_KEY).ok());
        }
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}

void SqliteRandomGets(benchmark::State& state)
{
    sqlite3* db = fixture().raw();
    sqlite3_stmt* st;
    std::string cols = "id";
    for (const FieldDef& f : VenDry.fields)
        cols += std::string(", \"") + f.name + "\"";
    // NUMBER <> 0, ORDER BY and LIMIT 1 make the query return at most one row, the one with the
    // lowest id for that number.
    sqlite3_prepare_v2(db, ("SELECT " + cols + " FROM rec WHERE NUMBER = ? AND (NUMBER <> 0) ORDER BY NUMBER, id LIMIT 1").c_str(), -1, &st, nullptr);
    std::mt19937 rng(2);
    for (auto _ : state) {
        for (int i = 0; i < kOps; ++i) {
            sqlite3_bind_int64(st, 1, int64_t(rng() % kRecords + 1));
            if (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < int(VenDry.fields.size()) + 1; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_type(st, c) == SQLITE_TEXT ? (void*)sqlite3_column_text(st, c)
                                                                                      : (void*)(intptr_t)sqlite3_column_int64(st, c));
            // A reset after every get, found or not, before the next binding.
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kOps);
}

// An empty data folder of its own with the encrypted diary open, for one
// iteration; end() closes it and goes back to the fixture's folder.
class FreshFolder {
public:
    // Only the folder changes; the fixed folder stays the fixture's.
    FreshFolder() { Store::instance().setFolder(dir_.path()); }
    KeyedFile& diary()
    {
        KeyedFile& dry = ctx_.file(VenDry);
        dry.open();
        return dry;
    }
    void end()
    {
        // The context's files are closed, then the store's idle ones, before the folder goes back
        // to the fixture's, for the benchmarks that follow.
        ctx_.closeAll();
        Store::instance().closeIdle();
        Store::instance().setFolder(fixture().dir.path());
    }

private:
    // Declared before ctx_, so ctx_ is destroyed first and the folder is removed after its files.
    QTemporaryDir dir_;
    Context ctx_;
};

// 10,000 diary entries added in one batch as a form adds them (auto-number,
// placeholder, rewrite), on the encrypted file.
void EngineAddBatch(benchmark::State& state)
{
    fixture();
    for (auto _ : state) {
        // The new folder and the opening of the file are kept out of the time.
        state.PauseTiming();
        FreshFolder folder;
        KeyedFile& dry = folder.diary();
        state.ResumeTiming();
        // Every add of the pass goes into this one batch and is committed once.
        WriteBatch batch(dry);
        for (int i = 0; i < kOps; ++i) {
            dry.primeRecord();
            dry.rec().set(DRY::LEGEND, "added");
            dry.insert();
        }
        batch.commit();
        state.PauseTiming();
        folder.end();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}

// A pass that changes every record it reads: 10,000 entries read in
// `DRY:CHRONOKEY` order, each updated as it is read, in one batch.
void EngineUpdateEachInOrder(benchmark::State& state)
{
    fixture();
    for (auto _ : state) {
        // The filling is not timed; its batch is scoped so that it is committed before the timed
        // batch begins.
        state.PauseTiming();
        FreshFolder folder;
        KeyedFile& dry = folder.diary();
        {
            WriteBatch batch(dry);
            for (int i = 0; i < kOps; ++i) {
                dry.primeRecord();
                // Forty entries per day: i = 85 gives BDATE 80002.
                dry.rec().set(DRY::BDATE, 80000 + i / 40);
                dry.rec().set(DRY::LEGEND, "read and changed");
                dry.insert();
            }
            batch.commit();
        }
        state.ResumeTiming();
        // Every update of the pass goes into this one batch, so only the single commit writes it
        // out.
        WriteBatch batch(dry);
        // Records are read in the same key order that is being updated.
        dry.set(DRY::CHRONOKEY);
        int n = 0;
        while (dry.next().ok()) {
            dry.rec().set(DRY::CATEGORY, "C");
            dry.update();
            ++n;
        }
        batch.commit();
        benchmark::DoNotOptimize(n);
        state.PauseTiming();
        folder.end();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}

// The benchmark uses a folder of its own in which every declared file has already been made, so
// each iteration opens existing files.
void EngineOpenAllFilesCold(benchmark::State& state)
{
    QTemporaryDir dir;
    Store::instance().setFolder(dir.path());
    Store::instance().setFixedFolder(dir.path());
    {
        Context made;  // made once; the benchmark opens existing files
        for (const FileDef* f : dictionary().files)
            made.file(*f).open();
    }
    // The store's idle files are closed, so that each iteration opens them cold.
    Store::instance().closeIdle();
    for (auto _ : state) {
        Context ctx;
        for (const FileDef* f : dictionary().files)
            ctx.file(*f).open();
        state.PauseTiming();
        ctx.closeAll();
        Store::instance().closeIdle();
        state.ResumeTiming();
    }
    // Benchmarks that run later find the fixture's folder again.
    Store::instance().setFolder(fixture().dir.path());
}

} // namespace

BENCHMARK(EngineReadInChronoOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteReadInChronoOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineRandomGets)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteRandomGets)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineAddBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineUpdateEachInOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineOpenAllFilesCold)->Unit(benchmark::kMillisecond);

namespace {

// The console's report, keeping each benchmark's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The time is in each benchmark's unit, here milliseconds, and is stored under its name before
    // the console prints the runs.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each ratio needs both of its benchmarks, so a filter that runs only one of them prints no
    // ratio.
    for (const char* what : {"ReadInChronoOrder", "RandomGets"}) {
        const auto e = reporter.times.find(std::string("Engine") + what);
        const auto q = reporter.times.find(std::string("Sqlite") + what);
        // A SQLite time of zero would divide by zero; with 30 ms against 20 ms the line reads
        // 1.50.
        if (e != reporter.times.end() && q != reporter.times.end() && q->second > 0)
            std::printf("%s: engine / SQLite = %.2f\n", what, e->second / q->second);
    }
    benchmark::Shutdown();
    return 0;
}
