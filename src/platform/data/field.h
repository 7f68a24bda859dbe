#pragma once

#include "platform/data/query.h"

#include <QFlags>
#include <QString>

namespace ph {

// How a field takes part when changes are written back to the database.
enum class ProviderFlag { InUpdate = 0x1, InWhere = 0x2, InKey = 0x4, Hidden = 0x8 };
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

// A field of a data set: its definition, its update flags and its required mark.
class Field {
public:
    explicit Field(FieldDef def) : def_(std::move(def)) {}

    const QString& name() const { return def_.name; }
    const FieldDef& definition() const { return def_; }
    DataType dataType() const { return def_.type.type; }
    // A column whose type the rows read so far left open learns it later.
    void redefine(FieldDef def) { def_ = std::move(def); }

    ProviderFlags providerFlags() const { return providerFlags_; }
    void setProviderFlags(ProviderFlags flags) { providerFlags_ = flags; }
    bool required() const { return required_; }
    void setRequired(bool required) { required_ = required; }

private:
    FieldDef def_;
    ProviderFlags providerFlags_ = ProviderFlag::InUpdate | ProviderFlag::InWhere;
    bool required_ = false;
};

// The fields of a data set, in column order. fieldByName raises the
// field-not-found error when no field has the name.
class FieldList {
public:
    virtual ~FieldList() = default;
    virtual int fieldCount() const = 0;
    virtual Field& field(int index) = 0;
    Field* findField(const QString& name);
    Field& fieldByName(const QString& name);
};

}  // namespace ph
