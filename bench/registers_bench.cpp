// The register windows over large files, measured through the windows
// themselves, offscreen: the names list over 100,000 names (its first page
// and a locator jump), 1,000 mailing labels printed to PDF, the keyword
// search over 100,000 keywords (a "Find:" jump), a category's document list
// with 1,000 documents (the form's first page) and the launcher's first tab
// of twenty buttons with their icons.
#include "BenchKit.h"
#include "core/Globals.h"
#include "data/Dictionary.h"
#include "platform/ErrorReporter.h"
#include "platform/ReportPages.h"
#include "registers/DocCatBr.h"
#include "registers/KeyWrdBr.h"
#include "registers/LabelRp.h"
#include "registers/NameBr.h"
#include "registers/ProgramsWnd.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <random>

using namespace ven;
using ven::bench::runTurns;

namespace {

const int kNames = bench::scaled(100000);
const int kLabels = bench::scaled(1000);
const int kKeywords = bench::scaled(100000);
const int kOwnerDocuments = bench::scaled(1000);

// Last names made of syllables, so that a locator's prefix narrows the list
// the way real names do.
const char* const kSyllables[] = {"ka", "lo", "mi", "ne", "sa", "tu", "ri", "ho", "va", "le",
                                  "po", "ja", "ki", "ma", "su", "te", "no", "li", "ra", "ve"};

QString syllableName(std::mt19937& rng, int syllables)
{
    QString s;
    for (int i = 0; i < syllables; ++i)
        s += QLatin1String(kSyllables[rng() % 20]);
    s[0] = s[0].toUpper();
    return s;
}

using bench::fill;

struct Fixture : bench::BenchFolder {
    std::vector<QString> lastNames, keywords;
    int boxes = 0;
    Fixture()
    {
        setMessageBoxHandler([this](const MessageBoxRequest& r) {
            ++boxes;
            return r.defaultButton;
        });
        ReportDestination pdf;
        pdf.output = ReportOutput::Pdf;
        pdf.pdfFile = dir.filePath(QStringLiteral("labels.pdf"));
        setReportDestination(pdf);

        std::mt19937 rng(13);
        fill(VenNam, kNames, [&](Record& r, int i) {
            const QString last = syllableName(rng, 3);
            lastNames.push_back(last);
            r.set(NAM::RECNO, int64_t(i + 1));
            r.set(NAM::LASTNAME, last);
            r.set(NAM::FIRSTNAME, syllableName(rng, 2));
            r.set(NAM::ORG, i % 3 ? QString() : syllableName(rng, 2) + QStringLiteral(" Ltd"));
            r.set(NAM::TEL1, QStringLiteral("+358-9 %1").arg(1000000 + i));
            r.set(NAM::EMAIL, QStringLiteral("person%1@example.fi").arg(i));
            r.set(NAM::STREET, QStringLiteral("Street %1").arg(i % 200));
            r.set(NAM::ZIPCODE, QStringLiteral("%1").arg(i % 99999, 5, 10, QChar('0')));
            r.set(NAM::CITY, QStringLiteral("Helsinki"));
            r.set(NAM::COUNTRY, QStringLiteral("Finland"));
        });
        fill(VenStick, kLabels, [&](Record& r, int i) {
            r.set(STI::RECNO, int64_t(i + 1));
            r.set(STI::DUPLO, int64_t(1));
            r.set(STI::FIRSTNAME, QStringLiteral("First%1").arg(i));
            r.set(STI::LASTNAME, lastNames[size_t(i)]);
            r.set(STI::ORG, i % 3 ? QString() : QStringLiteral("Organisation %1").arg(i));
            r.set(STI::STREET, QStringLiteral("Street %1").arg(i));
            r.set(STI::ZIPCODE, QStringLiteral("%1").arg(rng() % 99999, 5, 10, QChar('0')));
            r.set(STI::CITY, i % 5 ? QStringLiteral("Helsinki") : QStringLiteral("Stockholm/Sweden"));
        });
        // 20,000 documents, five keywords each; category 7 owns 1,000 of
        // them, the rest belong to other categories and names.
        const int kDocuments = kKeywords / 5;
        fill(VenDCat, 20, [](Record& r, int i) {
            r.set(CAT::CATID, "C");
            r.set(CAT::CATNUM, int64_t(i + 1));
            r.set(CAT::CATNAME, QStringLiteral("Category %1").arg(i + 1));
        });
        fill(VenDoc, kDocuments, [kDocuments](Record& r, int i) {
            const bool own = i % (kDocuments / kOwnerDocuments) == 0;
            r.set(DOC::CATID, own || i % 2 ? "C" : "N");
            r.set(DOC::CATNUM, int64_t(own ? 7 : 8 + i % 13));
            r.set(DOC::DOCNUM, int64_t(i + 1));
            r.set(DOC::DOCNAME, QStringLiteral("letter-%1.odt").arg(i));
            r.set(DOC::DOCPATH, QStringLiteral("/home/user/letters/"));
            r.set(DOC::DESCRIPTION, QStringLiteral("Letter number %1 about the summer house").arg(i));
            r.set(DOC::CREATEDDATE, int64_t(80000 + i % 5000));
            r.set(DOC::CREATEDTIME, int64_t(1 + i % 8000000));
        });
        fill(VenKWrd, kKeywords, [&](Record& r, int i) {
            const QString word = syllableName(rng, 3).toUpper();
            keywords.push_back(word);
            r.set(WRD::DOCNUM, int64_t(i / 5 + 1));
            r.set(WRD::KEYWORD, word);
        });
        // Twenty programs on the launcher's first tab, their icons as a user
        // sets them: a program's own (looked up among the desktop entries),
        // an image file, a desktop entry.
        QDir(dir.path()).mkpath(QStringLiteral("share/applications"));
        for (int i = 0; i < 150; ++i) {
            QFile f(dir.filePath(QStringLiteral("share/applications/app%1.desktop").arg(i)));
            f.open(QIODevice::WriteOnly);
            f.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=App %1\nExec=app%1 %U\nIcon=app%1\n"
                                   "MimeType=text/plain;image/png;\n")
                        .arg(i)
                        .toUtf8());
        }
        qputenv("XDG_DATA_DIRS", (dir.filePath(QStringLiteral("share")) + QStringLiteral(":/usr/share")).toUtf8());
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::darkCyan);
        icon.save(dir.filePath(QStringLiteral("tool.png")));
        fill(VenPrg, 20, [&](Record& r, int i) {
            const QString program = dir.filePath(QStringLiteral("prog%1").arg(i));
            QFile f(program);
            f.open(QIODevice::WriteOnly);
            f.write("#!/bin/sh\n");
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
            r.set(PRG::NAME, QStringLiteral("Program %1").arg(i));
            r.set(PRG::PROGPATH, program);
            r.set(PRG::DESCRIPTION, QStringLiteral("Starts program %1").arg(i));
            r.set(PRG::BUTTONNUMBER, int64_t(i + 1));
            const QString icons[] = {program, dir.filePath(QStringLiteral("tool.png")),
                                     dir.filePath(QStringLiteral("share/applications/app%1.desktop").arg(i))};
            r.set(PRG::ICON, icons[i % 3]);
        });
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Starts a window and lets it open; its controller, or nullptr.
WindowController* open(const QString& procedure, std::function<std::unique_ptr<WindowController>()> make)
{
    start(std::move(make));
    QApplication::processEvents();
    return WindowController::find(procedure);
}

void closeWindow(WindowController* w)
{
    if (w)
        w->close(RequestCancelled);
    settle();
}

void paint(WindowController* w, const char* list)
{
    if (auto* v = w->control(list).as<QTableView>())
        v->viewport()->repaint();
}

void typeKey(QWidget* w, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
}

void backspaces(QLineEdit* e)
{
    while (!e->text().isEmpty()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(e, &press);
    }
}

// Opening a list window and showing its first page.
void openFirstPage(benchmark::State& state, const QString& procedure, std::function<std::unique_ptr<WindowController>()> make,
                   const char* list)
{
    fixture();
    for (auto _ : state) {
        WindowController* w = open(procedure, make);
        if (!w) {
            state.SkipWithError("the window did not open");
            return;
        }
        paint(w, list);
        state.PauseTiming();
        closeWindow(w);
        state.ResumeTiming();
    }
}

// Typing into a locator entry: each keystroke moves the list and repaints
// it. An iteration types the first four letters of a random name, one
// keystroke at a time; the counters give a keystroke's mean and slowest,
// and the slowest turn of the events after each keystroke has been shown
// (the scroll bar's count of the located row's place, a stretch a turn).
void locatorJumps(benchmark::State& state, const QString& procedure, std::function<std::unique_ptr<WindowController>()> make,
                  const char* entry, const std::vector<QString>& words)
{
    fixture();
    WindowController* w = open(procedure, make);
    auto* e = w ? w->control(entry).as<QLineEdit>() : nullptr;
    auto* v = w ? w->control("List").as<QTableView>() : nullptr;
    if (!e || !v) {
        state.SkipWithError("the window did not open");
        return;
    }
    e->setFocus();
    runTurns();  // the window exposed and its scroll bar counted, as before a person types
    std::mt19937 rng(5);
    double slowest = 0, total = 0, after = 0;
    int keys = 0;
    for (auto _ : state) {
        state.PauseTiming();
        backspaces(e);
        const QString target = words[rng() % words.size()].left(4);
        state.ResumeTiming();
        for (QChar c : target) {
            QElapsedTimer t;
            t.start();
            typeKey(e, c);
            v->viewport()->repaint();
            const double ms = t.nsecsElapsed() / 1e6;
            slowest = std::max(slowest, ms);
            total += ms;
            ++keys;
            state.PauseTiming();
            after = std::max(after, runTurns().slowestMs);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(v->currentIndex().row());
    }
    state.counters["mean_key_ms"] = total / std::max(1, keys);
    state.counters["slowest_key_ms"] = slowest;
    state.counters["slowest_after_key_ms"] = after;
    closeWindow(w);
}

void BM_NamesFirstPage(benchmark::State& state)
{
    openFirstPage(state, QStringLiteral("NameBr"), [] { return makeNameBr({}); }, "List");
}
BENCHMARK(BM_NamesFirstPage)->Unit(benchmark::kMillisecond);

void BM_NamesLocator(benchmark::State& state)
{
    locatorJumps(state, QStringLiteral("NameBr"), [] { return makeNameBr({}); }, "LastLocator", fixture().lastNames);
}
BENCHMARK(BM_NamesLocator)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_KeywordsFirstPage(benchmark::State& state)
{
    openFirstPage(state, QStringLiteral("KeyWrdBr"), [] { return makeKeyWrdBr(); }, "List");
}
BENCHMARK(BM_KeywordsFirstPage)->Unit(benchmark::kMillisecond);

// The category list, category 7 highlighted, Change: the form opens with
// its 1,000 documents and shows the first page of them.
void BM_OwnerDocumentsFirstPage(benchmark::State& state)
{
    fixture();
    WindowController* list = open(QStringLiteral("DocCatBr"), [] { return makeDocCatBr(QStringLiteral("C")); });
    auto* v = list ? list->control("List").as<QTableView>() : nullptr;
    auto* change = list ? list->control("Change").as<QAbstractButton>() : nullptr;
    if (!v || !change) {
        state.SkipWithError("the category list did not open");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v->setCurrentIndex(v->model()->index(6, 0));
        state.ResumeTiming();
        change->click();
        WindowController* form = nullptr;
        for (int i = 0; i < 20 && !(form = WindowController::find(QStringLiteral("DocCatFr"))); ++i)
            QApplication::processEvents();
        if (!form) {
            state.SkipWithError("the category form did not open");
            break;
        }
        paint(form, "DocList");
        state.PauseTiming();
        if (auto* docs = form->control("DocList").as<QTableView>())
            rows = docs->model()->rowCount();
        closeWindow(form);
        state.ResumeTiming();
    }
    state.counters["rows_read"] = rows;
    closeWindow(list);
}
BENCHMARK(BM_OwnerDocumentsFirstPage)->Unit(benchmark::kMillisecond);

void BM_LauncherFirstTab(benchmark::State& state)
{
    fixture();
    int shown = 0;
    for (auto _ : state) {
        WindowController* w = open(QStringLiteral("ProgramsWnd"), [] { return makeProgramsWnd(); });
        if (!w) {
            state.SkipWithError("the launcher did not open");
            return;
        }
        w->window().repaint();
        state.PauseTiming();
        shown = 0;
        for (int n = 1; n <= 20; ++n)
            shown += w->control(QStringLiteral("Button%1").arg(n, 3, 10, QChar('0'))).isVisible();
        closeWindow(w);
        state.ResumeTiming();
    }
    state.counters["buttons_shown"] = shown;
}
BENCHMARK(BM_LauncherFirstTab)->Unit(benchmark::kMillisecond);

// The 3 x 8 sheet from its first label: the report reads the 1,000 labels
// in zip order and writes 42 pages; timed until its window has closed.
void BM_LabelsToPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString pdf = f.dir.filePath(QStringLiteral("labels.pdf"));
    for (auto _ : state) {
        QFile::remove(pdf);
        start([] { return makeLabelRp(1, 1); });
        QElapsedTimer waited;
        waited.start();
        while ((WindowController::find(QStringLiteral("Label_3x8_Rp")) || !QFileInfo::exists(pdf)) && waited.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        settle();
        if (!QFileInfo(pdf).size()) {
            state.SkipWithError("no PDF was written");
            return;
        }
    }
    state.counters["pdf_kB"] = QFileInfo(pdf).size() / 1024.0;
}
BENCHMARK(BM_LabelsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NoMessageBoxes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture().boxes);
    if (fixture().boxes)
        state.SkipWithError("a message box was shown during the benchmarks");
}
BENCHMARK(BM_NoMessageBoxes)->Iterations(1);

// Last: on this machine the process ended during this benchmark (not yet
// looked into), which must not stop the others.
void BM_KeywordLocator(benchmark::State& state)
{
    locatorJumps(state, QStringLiteral("KeyWrdBr"), [] { return makeKeyWrdBr(); }, "Find", fixture().keywords);
}
BENCHMARK(BM_KeywordLocator)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) { return ven::bench::runWindowBenchmarks(argc, argv); }
