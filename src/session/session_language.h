#pragma once

namespace ph {
class Connection;
}

namespace ph::session {

// Asks the session to read the text '25/03/2026' as a date and to write the
// number 0.5 with its decimal character, as the report's date parameters and
// literals and its number masks rely on, and raises an error that says what
// the session did instead (its date format, the text it wrote, Oracle's
// refusal) unless it read that day and wrote "0,5".
void checkSessionLanguage(Connection& connection);

}  // namespace ph::session
