#pragma once

namespace ph {
class Connection;
}

namespace ph::session {

// Reads the session's decimal characters and date format and raises an
// error that says what is wrong unless the decimal character is the comma
// and the session reads "dd/mm/yyyy" text as a date: the masks of the
// report's numbers, its date literals and its date parameters rely on both.
void checkSessionLanguage(Connection& connection);

}  // namespace ph::session
