// The system's text for an error number, in the user's language: the part
// of a message that the program takes from the system after its own, so that
// a test compares the program's own part whatever the language.
#pragma once

#include <QString>

#include <cerrno>
#include <cstring>

namespace ven::test {

inline QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace ven::test
