// A plug-in for Qt's Oracle driver name that needs a client library the
// loader cannot find, as on a machine with Qt's QOCI plug-in but without the
// Oracle client (or a library the client needs).
#include <QSqlDriverPlugin>

extern "C" int phtest_oracle_client_version();

class UnloadableOciPlugin : public QSqlDriverPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QSqlDriverFactoryInterface_iid FILE "plugin.json")

public:
    QSqlDriver* create(const QString&) override {
        phtest_oracle_client_version();  // what ties the plug-in to the library
        return nullptr;
    }
};

#include "plugin.moc"
