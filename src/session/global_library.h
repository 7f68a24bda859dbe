#pragma once

#include "platform/data/connection.h"

#include <QObject>
#include <QString>

// The data module: the library's database connections and the set-up of each
// database session. Every statement of the library runs on DBXConnection.
class TGlobal_Library : public QObject {
public:
    explicit TGlobal_Library(QObject* owner);
    ~TGlobal_Library() override;

    ph::Connection SQLconectionThreads{QStringLiteral("OracleConnection")};
    ph::Connection DBXConnection{QStringLiteral("OracleConnection")};

    bool ePDVOFFLine() const { return FePDVOFFLine; }
    void setEPDVOFFLine(bool value) { FePDVOFFLine = value; }

    void FormCreate(QObject* Sender);
    void DBXConnectionAfterConnect(ph::Connection& Sender);
    void SQLconectionThreadsBeforeConnect(ph::Connection& Sender);

    // Selects the company in the main connection's session.
    void SetEmpresa(double codigo_empresa);
    // Appends a line to the daily log file.
    void SaveLog(const QString& msg, const QString& Nome);

private:
    bool FePDVOFFLine = false;
};

// The library-wide data module (owned by the library's application object).
extern TGlobal_Library* Global_Library;

// The data module and its main connection; both raise an error when the
// library has not been started or has been released.
TGlobal_Library& globalLibrary();
ph::Connection& mainConnection();

// The session's company parameter read as a number with the process format
// settings; empty or not a number gives 0.
double companyFromParameter(const QString& text);

// The rules by which the main connection delivers its columns.
ph::TypeMapping mainConnectionTypeMapping();
