#pragma once

#include <QString>

// The password of the database role VORTA_USER is a setting of the library,
// read from the environment; it is never logged or shown.
namespace ph::session {

inline constexpr const char* kRolePasswordVariable = "PHREGISTRY_ROLE_PASSWORD";

// The setting's value. The role statement cannot bind it, so anything but a
// plain identifier (a letter, then letters, digits, _, $, #) is refused
// before it is sent.
QString rolePassword();

}  // namespace ph::session
