// A data file that was made in the program folder before and is missing now
// is told, and made again empty only when the user says so.
#pragma once

namespace ven {

// Installs the question the engine asks before making such a file again.
void AskBeforeRemakingMissingFiles();

} // namespace ven
