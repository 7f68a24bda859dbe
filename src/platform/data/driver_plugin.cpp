#include "platform/data/driver_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QSqlDriverPlugin>

namespace ph {

namespace {

// Read from the file's metadata, without loading it.
bool pluginOfDriver(const QPluginLoader& plugin, const QString& driverName) {
    const QJsonObject metaData = plugin.metaData();
    return metaData.value(QLatin1String("IID")).toString() == QLatin1String(QSqlDriverFactoryInterface_iid) &&
           metaData.value(QLatin1String("MetaData"))
               .toObject()
               .value(QLatin1String("Keys"))
               .toArray()
               .contains(driverName);
}

}  // namespace

QString driverPluginLoadError(const QString& driverName) {
    for (const QString& path : QCoreApplication::libraryPaths()) {
        const QDir folder(path + QLatin1String("/sqldrivers"));
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files)) {
            if (!pluginOfDriver(QPluginLoader(file.absoluteFilePath()), driverName)) continue;
            // As a plain library: Qt's plug-in loader gives no reason once its
            // own attempt has failed.
            QLibrary library(file.absoluteFilePath());
            if (!library.load()) return library.errorString();
            library.unload();
        }
    }
    return {};
}

}  // namespace ph
