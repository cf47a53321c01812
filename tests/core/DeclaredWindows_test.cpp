// Checks over every declared window of the procedure table.
#include "WindowKit.h"

#include "app/Procedures.h"
#include "core/Procedures.h"
#include "data/Dictionary.h"
#include "platform/Picture.h"
#include "platform/RecordForm.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

using namespace ven;
using namespace ven::test;

namespace {

// The characters the field named by `use` stores, 0 when it names none.
int capacityOf(const char* use)
{
    if (!use || !*use)
        return 0;
    for (const FileDef* f : dictionary().files)
        if (const int field = f->findField(QString::fromUtf8(use)); field >= 0)
            return fieldCapacity(f->fields[size_t(field)]);
    return 0;
}

} // namespace

// Every text box that takes input declares how many characters it holds:
// a text picture ("s2048"), or a record form's field whose size the form
// applies. The framework refuses a paste beyond it with a message; a box
// without a size would take any text and its field would cut it on the way
// to the file. A picture and a field that disagree are as wrong.
TEST(DeclaredWindows, EveryTextBoxThatTakesInputDeclaresItsFieldsSize)
{
    WindowKit kit;
    DefineProcedures();
    QStringList faults;
    int boxes = 0;
    for (const QString& procedure : definedProcedures()) {
        const std::unique_ptr<WindowController> c = makeProcedure(procedure);
        ASSERT_TRUE(c) << procedure.toStdString();
        const auto* form = dynamic_cast<const RecordForm*>(c.get());
        Window& w = c->window();
        for (const QString& name : w.controlNames()) {
            const ControlDef* d = w.controlDef(name);
            if (d->kind != Kind::Text || (d->flags & ReadOnly))
                continue;
            ++boxes;
            const Picture pic = Picture::parse(QString::fromUtf8(d->picture));
            const int declared = pic.kind == Picture::Kind::Text ? pic.size : 0;
            const int field = form && form->fileDef().findField(QString::fromUtf8(d->use)) >= 0 ? capacityOf(d->use) : 0;
            const QString where = procedure + " " + name;
            const int applied = w.control(name).widget()->property("venMaxChars").toInt();
            if (declared != 0 && applied != declared)
                faults << where + QStringLiteral(": declares %1, takes %2").arg(declared).arg(applied);
            if (declared == 0 && field == 0)
                faults << where + ": no size";
            else if (declared != 0 && field != 0 && declared != field)
                faults << where + QStringLiteral(": declares %1, its field holds %2").arg(declared).arg(field);
        }
    }
    EXPECT_GE(boxes, 10);  // the memos of the forms were found
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}
