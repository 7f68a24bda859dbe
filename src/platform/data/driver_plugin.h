#pragma once

#include <QString>

namespace ph {

// Why Qt could not make the SQL driver `driverName` from its plug-in: the
// loader's own text (the plug-in's file, and the library it needs that could
// not be loaded, such as an Oracle client library or one of its dependencies)
// for the first plug-in among the library paths whose keys name the driver
// and that does not load; empty when none does.
QString driverPluginLoadError(const QString& driverName);

}  // namespace ph
