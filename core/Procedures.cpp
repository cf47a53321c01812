// The table of defined procedures and the two ways of starting them.
#include "core/Procedures.h"

#include "platform/ErrorReporter.h"
#include "platform/Procedure.h"

#include <map>

namespace ven {
namespace {

// One name-to-maker map, made on first use, backs every call, and a std::map keeps
// definedProcedures in name order. Defining a name again replaces its maker. find shows error 24
// with the name as its text and returns null, so each starter only tests for null.
std::map<QString, ProcedureMaker>& table()
{
    static std::map<QString, ProcedureMaker> t;
    return t;
}

const ProcedureMaker* find(const QString& name)
{
    auto it = table().find(name);
    if (it != table().end())
        return &it->second;
    MessageArgs a;
    a.message = name;
    errors().show(24, a);
    return nullptr;
}

} // namespace

void defineProcedure(const QString& name, ProcedureMaker make)
{
    table()[name] = std::move(make);
}

bool procedureDefined(const QString& name)
{
    return table().count(name) > 0;
}

QStringList definedProcedures()
{
    QStringList names;
    for (const auto& entry : table())
        names << entry.first;
    return names;
}

void clearProcedures()
{
    table().clear();
}

int startProcedure(const QString& name, const QString& parameter, uint8_t request)
{
    const ProcedureMaker* make = find(name);
    if (!make)
        return 0;
    // The closure holds its own copy of the maker, so clearProcedures or a redefinition cannot
    // leave it pointing into the map.
    ProcedureMaker m = *make;
    return start([m, parameter, request] {
        // A request of 0 leaves CallRequest as it stands.
        if (request)
            CallRequest = request;
        return m(parameter);
    });
}

std::unique_ptr<WindowController> makeProcedure(const QString& name, const QString& parameter)
{
    const ProcedureMaker* make = find(name);
    return make ? (*make)(parameter) : nullptr;
}

void callProcedure(const QString& name, uint8_t request, Done done, const QString& parameter)
{
    const ProcedureMaker* make = find(name);
    if (!make) {
        // CallResponse is set before `done` runs, so it is already RequestCancelled if `done`
        // reads it.
        CallResponse = RequestCancelled;
        if (done)
            done(RequestCancelled);
        return;
    }
    call((*make)(parameter), request, std::move(done));
}

} // namespace ven
