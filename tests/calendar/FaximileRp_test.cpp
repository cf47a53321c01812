// The fax cover page printed on the fax printer of the settings, read back
// from PDF: the sender, recipient, subject, message and footer; an entry that
// is not a telephone entry prints nothing; without the fax printer the page
// still goes to a PDF file.
#include "WindowKit.h"

#include "app/Procedures.h"
#include "core/Globals.h"
#include "core/OwnerProfile.h"
#include "core/Procedures.h"
#include "data/Dictionary.h"
#include "platform/DateTime.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace ven::test {
namespace {

// Every test starts from one name entry numbered 7 and two diary entries, numbers 1 and 2, that
// both name it as caller; only entry 1 is expected to print a cover page.
class FaximileRpTest : public testing::Test {
protected:
    FaximileRpTest()
    {
        // The data files are set up and the procedures defined before any record is added or any
        // procedure is called through callProcedure.
        InitDataFiles();
        DefineProcedures();
        ReportDestination d = reportDestination();
        // The report destination lists one printer, FaxQueue, so a TelefaxDevice of that name
        // matches a listed printer, while "Nowhere" in a later test matches none.
        d.printers = {QStringLiteral("FaxQueue")};
        setReportDestination(d);
        Context ctx;
        KeyedFile& nam = ctx.file(VenNam);
        EXPECT_TRUE(nam.open());
        nam.rec().clear();
        // RECNO 7 is the value that DRY::CALLER holds below, which ties both diary entries to this
        // name entry.
        nam.rec().set(NAM::RECNO, 7);
        nam.rec().set(NAM::ORG, "Acme Oy");
        nam.rec().set(NAM::FIRSTNAME, "Ann");
        nam.rec().set(NAM::LASTNAME, "Roe");
        nam.rec().set(NAM::FAX, "555 77");
        nam.rec().set(NAM::CITY, "Turku");
        EXPECT_TRUE(nam.add());
        KeyedFile& dry = ctx.file(VenDry);
        EXPECT_TRUE(dry.open());
        for (int n : {1, 2}) {
            dry.rec().clear();
            dry.rec().set(DRY::NUMBER, n);
            // Entry 1 gets category 0 and entry 2 gets category 3. The second test expects entry 2
            // to print nothing and to show "No Records".
            dry.rec().set(DRY::CATEGORY, n == 1 ? 0 : 3);
            // Both entries fall on 2026-12-09, and the first test expects that date on the page.
            dry.rec().set(DRY::BDATE, dayNumber(2026, 12, 9));
            dry.rec().set(DRY::CALLER, 7);
            dry.rec().set(DRY::LEGEND, "Quotation");
            dry.rec().set(DRY::MEMORANDUM, "Please send the signed offer by Friday.");
            EXPECT_TRUE(dry.add());
        }
    }
    // TelefaxDevice is a global, so it is emptied here to keep one test's device from carrying
    // into the next; the procedures are cleared for the same reason.
    ~FaximileRpTest() override
    {
        clearProcedures();
        TelefaxDevice.clear();
    }
    // Runs FaximileRp on the diary entry with the given number, passed as its string argument, and
    // returns the text of the PDF it wrote, or an empty string when no report.pdf appeared.
    QString fax(int number)
    {
        // The old report is removed first, so a file found afterwards can only come from this
        // call, and an entry that prints nothing yields empty text.
        QFile::remove(kit.folder("report.pdf"));
        callProcedure(QStringLiteral("FaximileRp"), NoRequest, {}, QString::number(number));
        kit.settle();
        kit.wait(3000);
        if (!QFile::exists(kit.folder("report.pdf")))
            return {};
        QString text = WindowKit::pdfText(kit.folder("report.pdf"));
        // PDF text extraction can return the single ligature characters U+FB01 and U+FB00. Mapping
        // them back to "fi" and "ff" lets words such as "offer" match plain strings, and
        // simplified() joins lines so that phrases spanning two lines still match.
        text.replace(QChar(0xFB01), "fi").replace(QChar(0xFB00), "ff");
        return text.simplified();
    }
    WindowKit kit;
};

TEST_F(FaximileRpTest, CoverPageOnTheFaxPrinter)
{
    // Only the name and the telephone are set; the profile has no cellular number and no home page
    // yet.
    OwnerProfile me;
    me.FirstName = "John";
    me.LastName = "Doe";
    me.Telephone = "02 123";
    ASSERT_TRUE(writeOwnerProfile(me));
    TelefaxDevice = "FaxQueue";
    const QString text = fax(1);
    // No message box may appear when the device names a listed printer.
    EXPECT_TRUE(kit.boxes().empty());
    for (const char* part : {"Wednesday 2026-12-09 at 10.00", "From:", "John Doe", ", , ", "Telephone: 02 123", "To:",
                             "Ann Roe", "Acme Oy", ", Turku,", "Fax: 555 77", "Re: Quotation",
                             "Please send the signed offer by Friday.", "John Doe, , ,"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Cellular"));

    // With a home page the footer invites to it.
    me.HomePage = "doe.example";
    ASSERT_TRUE(writeOwnerProfile(me));
    EXPECT_TRUE(fax(1).contains("Please visit my home page at: doe.example"));
}

TEST_F(FaximileRpTest, NoTelephoneEntryPrintsNothing)
{
    TelefaxDevice = "FaxQueue";
    for (int number : {2, 99}) {  // a meeting, no such entry
        SCOPED_TRACE(number);
        // The boxes are cleared on each pass, so the count of exactly one belongs to this entry
        // number alone.
        kit.clearBoxes();
        // An empty result means fax() found no report.pdf, because the file was removed before the
        // call.
        EXPECT_TRUE(fax(number).isEmpty());
        ASSERT_EQ(kit.boxes().size(), 1u);
        EXPECT_EQ(kit.boxes()[0].caption, "No Records");
    }
}

// A PDF file needs no fax printer: without one (blank or unknown) the page
// is written all the same.
TEST_F(FaximileRpTest, WithoutAFaxPrinterThePageIsStillWrittenToPdf)
{
    // Both a blank device and one missing from the printer list must still give a page and no box.
    for (const char* device : {"", "Nowhere"}) {
        SCOPED_TRACE(device);
        kit.clearBoxes();
        TelefaxDevice = QString::fromUtf8(device);
        EXPECT_TRUE(fax(1).contains("Re: Quotation"));
        EXPECT_TRUE(kit.boxes().empty());
    }
}

// A fresh install names no fax printer: the preview says so and its Print
// offers a PDF file (or any printer), as every other report's does.
TEST_F(FaximileRpTest, WithoutAFaxPrinterThePreviewPrintsToAPdfFileChosen)
{
    // With no fax device and the output set to Preview, the procedure opens a print preview
    // instead of writing report.pdf.
    TelefaxDevice.clear();
    ReportDestination d = reportDestination();
    d.output = ReportOutput::Preview;
    setReportDestination(d);
    bool ended = false;
    uint8_t response = 0;
    // The completion callback records that the procedure ended and its response, which are checked
    // only after the print dialog has been answered.
    callProcedure(QStringLiteral("FaximileRp"), NoRequest, [&](uint8_t r) { ended = true, response = r; }, "1");
    QPrintPreviewDialog* preview = nullptr;
    // The top-level widgets are polled until a visible QPrintPreviewDialog shows up.
    kit.waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QPrintPreviewDialog*>(w); p && p->isVisible())
                preview = p;
        return preview != nullptr;
    }, 120000, 100);
    ASSERT_NE(preview, nullptr) << "no preview";
    EXPECT_TRUE(kit.boxes().empty());
    EXPECT_EQ(preview->windowTitle(), "No fax printer is set: print on another printer or to a PDF file");
    auto* pagesShown = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pagesShown, nullptr);
    EXPECT_EQ(pagesShown->pageCount(), 1);
    QAction* print = nullptr;
    // The Print action is found by its text with the mnemonic '&' removed, since Qt action texts
    // may carry one.
    for (QAction* a : preview->findChildren<QAction*>())
        if (QString(a->text()).remove('&') == "Print")
            print = a;
    ASSERT_NE(print, nullptr);

    // Print offers the printers and a PDF file; the PDF file is chosen,
    // its name typed and Print pressed.
    const QString chosen = kit.folder("cover.pdf");
    bool asked = false;
    // Triggering Print opens a modal print dialog that runs its own event loop, so
    // print->trigger() does not return until the dialog closes. This timer fires inside that loop
    // to find the dialog and answer it.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QPrintDialog*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            asked = true;
            // The timer is stopped at once, so the dialog is answered only once.
            answer.stop();
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            // "printers" and "filename" are the object names of Qt's own print dialog widgets. If
            // either is missing, the dialog is rejected so that trigger() can return and the test
            // can fail instead of hanging.
            if (!printers || !name || printers->findText("Print to File (PDF)") < 0) {
                ADD_FAILURE() << "the print dialog offers no PDF file";
                dialog->reject();
                return;
            }
            printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
            // The default file name is selected first, so the typed path replaces it.
            name->selectAll();
            QTest::keyClicks(name, chosen);
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text().remove('&') == "Print")
                    QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    answer.start(50);
    print->trigger();
    // asked proves that the dialog was really shown and answered inside trigger().
    EXPECT_TRUE(asked);
    kit.waitUntil([&] { return ended; }, 120000, 100);
    EXPECT_TRUE(kit.boxes().empty());
    EXPECT_EQ(response, RequestCompleted);
    // The page is read from the file chosen in the dialog, not from report.pdf.
    QString text = WindowKit::pdfText(chosen).simplified();
    EXPECT_TRUE(text.contains("Re: Quotation")) << text.toStdString();
}

} // namespace
} // namespace ven::test
